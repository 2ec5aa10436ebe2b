#pragma once

#include "base/RefPtr.h"
#include "render/SpriteFrame.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace yb {

class PlistValue;

/// Sprite frames by name, filled from atlas files.
///
/// An atlas is a property list (XML plist) with a "frames" dictionary of
/// name -> {frame "{{x,y},{w,h}}", offset "{x,y}", rotated, sourceSize
/// "{w,h}"} (or the newer textureRect / spriteOffset / textureRotated /
/// spriteSourceSize keys) and "metadata" naming the page picture, which is
/// looked for next to the atlas. Only the page picture's header is read when
/// the atlas loads: its pixels are decoded when a frame of it is first drawn,
/// or before that by TextureCache::preload.
class SpriteFrameCache {
public:
    /// The running engine's cache; outside an engine, a standalone one.
    static SpriteFrameCache& instance();

    /// One per engine: use instance().
    SpriteFrameCache() = default;
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    /// Loads every frame of the atlas `plistFile` (found through FileLookup).
    /// False (and one "atlas:" log line) when the file, its page picture's
    /// header or its structure is unusable (a page whose pixels prove broken
    /// later draws nothing); single frames that do not fit their page
    /// are refused with a log line while the others load. A name loaded
    /// before is replaced.
    [[nodiscard]] bool addSpriteFramesWithFile(std::string_view plistFile);
    /// The same with the page picture given instead of the metadata's.
    [[nodiscard]] bool addSpriteFramesWithFile(std::string_view plistFile, std::string_view textureFile);
    /// Keeps `frame` (retained) under `name`.
    void addSpriteFrame(SpriteFrame* frame, std::string name);

    /// Non-owning (the cache holds it until removed); null and one log line
    /// when no frame has the name.
    [[nodiscard]] SpriteFrame* getSpriteFrameByName(std::string_view name) const;
    [[nodiscard]] bool hasSpriteFrame(std::string_view name) const;
    void removeSpriteFrameByName(std::string_view name);
    /// Drops every frame; sprites showing one keep it alive.
    void removeAll() { m_frames.clear(); }
    [[nodiscard]] std::size_t size() const { return m_frames.size(); }

private:
    [[nodiscard]] bool addFrames(const PlistValue& plist, std::string_view plistFile, Texture* texture);

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, RefPtr<SpriteFrame>, NameHash, std::equal_to<>> m_frames;
};

} // namespace yb
