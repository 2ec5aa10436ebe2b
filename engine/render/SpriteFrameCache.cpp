#include "render/SpriteFrameCache.h"

#include "base/EngineSlot.h"
#include "base/Log.h"
#include "render/PackagePath.h"
#include "render/PlistValue.h"
#include "render/TextureCache.h"

#include <array>
#include <charconv>
#include <filesystem>

namespace yb {
namespace {

/// Reads the numbers of a "{{x,y},{w,h}}" or "{x,y}" text; false unless
/// there are exactly out.size() of them.
bool readNumbers(const PlistValue* value, std::span<float> out)
{
    const std::string* text = value ? value->asString() : nullptr;
    if (!text) {
        return false;
    }
    std::size_t count = 0;
    const char* p = text->data();
    const char* end = p + text->size();
    while (p < end) {
        // Braces, commas and spaces are all plain separators, so nesting is not checked:
        // "{{2,3},{4,5}}" and "2 3 4 5" both give four numbers.
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        float number = 0;
        const auto result = std::from_chars(p, end, number);
        // The count test comes before the store, so a surplus number fails instead of writing past
        // the span.
        if (result.ec != std::errc() || count == out.size()) {
            return false;
        }
        out[count++] = number;
        p = result.ptr;
    }
    return count == out.size();
}

// A missing key counts as 0, which lets readFrame treat the offsets and original size of format 0
// as optional.
float numberOf(const PlistValue& frame, std::string_view key)
{
    const PlistValue* value = frame.find(key);
    return value ? static_cast<float>(value->toNumber(0)) : 0.0f;
}

// The rectangle keeps the unrotated size even when rotated is set, as SpriteFrame::fits and create
// expect.
struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

/// Understands the keys of the usual atlas formats: frame/offset/rotated/
/// sourceSize (format 1 and 2), textureRect/spriteOffset/textureRotated/
/// spriteSourceSize (format 3), and x/y/width/height/offsetX/offsetY/
/// originalWidth/originalHeight (format 0).
std::optional<FrameGeometry> readFrame(const PlistValue& frame)
{
    std::array<float, 4> rect{};
    std::array<float, 2> offset{};
    std::array<float, 2> original{};
    FrameGeometry geometry;
    if (frame.find("frame") || frame.find("textureRect")) {
        // textureRect wins when an entry has both keys, and the choice also picks the names of the
        // other three.
        const bool modern = frame.find("textureRect") != nullptr;
        if (!readNumbers(frame.find(modern ? "textureRect" : "frame"), rect)) {
            return std::nullopt;
        }
        const PlistValue* rotated = frame.find(modern ? "textureRotated" : "rotated");
        geometry.rotated = rotated && rotated->toBool(false);
        if (!readNumbers(frame.find(modern ? "spriteOffset" : "offset"), offset)) {
            // readNumbers may have stored one number before failing, as with "{3,?}", so both are
            // reset.
            offset = {0, 0};
        }
        if (!readNumbers(frame.find(modern ? "spriteSourceSize" : "sourceSize"), original)) {
            // Falls back to the rectangle's own size, meaning nothing was trimmed.
            original = {rect[2], rect[3]};
        }
    } else if (frame.find("x") && frame.find("width")) {
        // Only x and width are required by the branch; a missing height reads as 0, and addFrames
        // then refuses the frame as empty.
        rect = {numberOf(frame, "x"), numberOf(frame, "y"), numberOf(frame, "width"), numberOf(frame, "height")};
        offset = {numberOf(frame, "offsetX"), numberOf(frame, "offsetY")};
        original = {numberOf(frame, "originalWidth"), numberOf(frame, "originalHeight")};
    } else {
        return std::nullopt;
    }
    geometry.rect = Rect(rect[0], rect[1], rect[2], rect[3]);
    geometry.offset = Vec2(offset[0], offset[1]);
    geometry.originalSize = Size(original[0], original[1]);
    return geometry;
}

/// The page picture named by the metadata (or the atlas's own name with
/// .png), next to the atlas.
std::optional<std::string> pageFileOf(const PlistValue& plist, std::string_view plistFile)
{
    const PlistValue* metadata = plist.find("metadata");
    const PlistValue* name = metadata ? metadata->find("textureFileName") : nullptr;
    // The second key is consulted only when textureFileName is absent, not when it holds something
    // other than text.
    if (!name && metadata) {
        name = metadata->find("realTextureFileName");
    }
    if (name && name->asString()) {
        return siblingPackageFile(plistFile, *name->asString());
    }
    // For "ui/hero.plist" this gives "hero.png"; the folder comes back through siblingPackageFile.
    const std::string own = std::filesystem::path(plistFile).filename().replace_extension(".png").string();
    return siblingPackageFile(plistFile, own);
}

} // namespace

SpriteFrameCache& SpriteFrameCache::instance()
{
    if (SpriteFrameCache* running = EngineSlot<SpriteFrameCache>::get()) {
        return *running;
    }
    static SpriteFrameCache standalone;
    return standalone;
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plistFile)
{
    const auto plist = PlistValue::load(plistFile);
    if (!plist) {
        return false;
    }
    const auto pageFile = pageFileOf(*plist, plistFile);
    if (!pageFile) {
        logTagged("atlas", "%.*s names an unusable page picture", static_cast<int>(plistFile.size()),
                  plistFile.data());
        return false;
    }
    Texture* texture = TextureCache::instance().addImageDeferred(*pageFile);
    return texture && addFrames(*plist, plistFile, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plistFile, std::string_view textureFile)
{
    const auto plist = PlistValue::load(plistFile);
    if (!plist) {
        return false;
    }
    Texture* texture = TextureCache::instance().addImageDeferred(textureFile);
    return texture && addFrames(*plist, plistFile, texture);
}

bool SpriteFrameCache::addFrames(const PlistValue& plist, std::string_view plistFile, Texture* texture)
{
    const PlistValue* frames = plist.find("frames");
    if (!frames || !frames->asDict()) {
        logTagged("atlas", "%.*s has no frames dictionary", static_cast<int>(plistFile.size()), plistFile.data());
        return false;
    }
    for (const auto& [name, entry] : *frames->asDict()) {
        const auto geometry = readFrame(entry);
        // Readability is tested first because the bounds check dereferences geometry.
        const char* problem = !geometry ? "is unreadable"
                              : !SpriteFrame::fits(*texture, geometry->rect, geometry->rotated)
                                  ? "does not lie inside its page"
                                  : nullptr;
        if (problem) {
            logTagged("atlas", "%.*s: frame %s %s; refused", static_cast<int>(plistFile.size()), plistFile.data(),
                      name.c_str(), problem);
            continue;
        }
        // fits has already passed, so create does not refuse the frame here, and a refusal is
        // logged above with the atlas and frame name.
        addSpriteFrame(
            SpriteFrame::create(texture, geometry->rect, geometry->rotated, geometry->offset, geometry->originalSize),
            name);
    }
    // Reached even if every entry was refused, so true does not promise that a given name exists.
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, std::string name)
{
    if (frame) {
        // Replacing a name drops the cache's reference to the earlier frame; a sprite still
        // showing it keeps its own and does not switch to the new one.
        m_frames.insert_or_assign(std::move(name), RefPtr<SpriteFrame>(frame));
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(std::string_view name) const
{
    // The transparent NameHash and equal_to<> let a string_view be looked up without building a
    // std::string.
    const auto found = m_frames.find(name);
    if (found == m_frames.end()) {
        logTagged("atlas", "no sprite frame named %.*s", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    return found->second.get();
}

bool SpriteFrameCache::hasSpriteFrame(std::string_view name) const
{
    // Stays silent on a miss, unlike getSpriteFrameByName, so it suits probing for optional names.
    return m_frames.find(name) != m_frames.end();
}

void SpriteFrameCache::removeSpriteFrameByName(std::string_view name)
{
    if (const auto found = m_frames.find(name); found != m_frames.end()) {
        // Erases by iterator, since the transparent lookup that takes a string_view is find's.
        m_frames.erase(found);
    }
}

} // namespace yb
