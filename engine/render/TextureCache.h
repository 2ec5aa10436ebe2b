#pragma once

#include "base/RefPtr.h"
#include "render/Texture.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace yb {

/// Textures by file, loaded once. Files are found through FileLookup and
/// keyed by the path they resolve to.
class TextureCache {
public:
    /// The running engine's cache; outside an engine, a standalone one.
    static TextureCache& instance();

    /// One per engine: use instance().
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of the package file `file`, decoded (now, or by the
    /// background decoder if it was preloaded); null (and one log line) when
    /// it is missing or not a usable picture. Non-owning: the cache holds it
    /// until purge().
    [[nodiscard]] Texture* addImage(std::string_view file);
    /// The same, but only the file's header is read now: the pixels are
    /// decoded when the texture is first drawn, unless preload() was
    /// quicker. Null (and one log line) when the file is missing or its
    /// header is no usable picture.
    [[nodiscard]] Texture* addImageDeferred(std::string_view file);
    /// Has the background decoder decode `file` before it is first drawn;
    /// false (and one log line) when addImageDeferred would give null.
    bool preload(std::string_view file);
    /// Decodes `bytes` (a downloaded picture, say) and keeps the texture under
    /// `key`, replacing an earlier one; null when the bytes are no picture.
    /// Non-owning: the cache holds it until purge() or the key is reused.
    [[nodiscard]] Texture* addImageFromBytes(std::string_view key, std::span<const std::uint8_t> bytes);
    /// The texture cached under a file or key, or null. Non-owning.
    [[nodiscard]] Texture* find(std::string_view fileOrKey) const;
    /// Drops the cache's references; textures in use elsewhere live on.
    void purge();
    [[nodiscard]] std::size_t size() const { return m_files.size() + m_keyed.size(); }

private:
    /// The cached or new deferred texture of the resolved package path `path`.
    [[nodiscard]] Texture* deferredAt(const std::string& path);

    /// By resolved path.
    std::unordered_map<std::string, RefPtr<Texture>> m_files;
    /// By the caller's key (pictures that are no package file).
    std::unordered_map<std::string, RefPtr<Texture>> m_keyed;
};

} // namespace yb
