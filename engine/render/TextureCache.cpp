#include "render/TextureCache.h"

#include "base/EngineSlot.h"
#include "files/FileLookup.h"

namespace yb {

TextureCache& TextureCache::instance()
{
    if (TextureCache* running = EngineSlot<TextureCache>::get()) {
        return *running;
    }
    static TextureCache standalone;
    return standalone;
}

Texture* TextureCache::addImage(std::string_view file)
{
    const auto path = FileLookup::instance().fullPath(file);
    Texture* texture = path ? deferredAt(*path) : nullptr;
    if (texture && !texture->decode()) {
        // Not kept: each later try logs again, as a missing file does.
        m_files.erase(*path);
        return nullptr;
    }
    return texture;
}

Texture* TextureCache::addImageDeferred(std::string_view file)
{
    const auto path = FileLookup::instance().fullPath(file);
    return path ? deferredAt(*path) : nullptr;
}

Texture* TextureCache::deferredAt(const std::string& path)
{
    if (const auto found = m_files.find(path); found != m_files.end()) {
        return found->second.get();
    }
    auto bytes = FileLookup::instance().readBytes(path);
    Texture* texture = bytes ? Texture::createDeferred(std::move(*bytes), path) : nullptr;
    if (texture) {
        m_files.emplace(path, texture);
    }
    return texture;
}

bool TextureCache::preload(std::string_view file)
{
    Texture* texture = addImageDeferred(file);
    if (texture) {
        texture->preload();
    }
    return texture != nullptr;
}

Texture* TextureCache::addImageFromBytes(std::string_view key, std::span<const std::uint8_t> bytes)
{
    Texture* texture = Texture::createDeferred(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), std::string(key));
    if (!texture || !texture->decode()) {
        return nullptr;
    }
    m_keyed.insert_or_assign(std::string(key), RefPtr<Texture>(texture));
    return texture;
}

Texture* TextureCache::find(std::string_view fileOrKey) const
{
    // Keys win over files of the same name.
    if (const auto keyed = m_keyed.find(std::string(fileOrKey)); keyed != m_keyed.end()) {
        return keyed->second.get();
    }
    const FileLookup& files = FileLookup::instance();
    if (!files.exists(fileOrKey)) {
        return nullptr;
    }
    const auto found = m_files.find(*files.fullPath(fileOrKey));
    return found != m_files.end() ? found->second.get() : nullptr;
}

void TextureCache::purge()
{
    m_files.clear();
    m_keyed.clear();
}

} // namespace yb
