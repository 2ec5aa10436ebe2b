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
    if (!path) {
        return nullptr;
    }
    if (const auto found = m_files.find(*path); found != m_files.end()) {
        return found->second.get();
    }
    auto image = Image::load(*path);
    if (!image) {
        return nullptr;
    }
    Texture* texture = Texture::create(std::move(*image));
    m_files.emplace(*path, texture);
    return texture;
}

Texture* TextureCache::addImageFromBytes(std::string_view key, std::span<const std::uint8_t> bytes)
{
    auto image = Image::decode(bytes, key);
    if (!image) {
        return nullptr;
    }
    Texture* texture = Texture::create(std::move(*image));
    m_keyed.insert_or_assign(std::string(key), RefPtr<Texture>(texture));
    return texture;
}

Texture* TextureCache::find(std::string_view fileOrKey) const
{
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
