/*
 * Builds pool-held textures and, on destruction, has the owning renderer forget the texture before
 * SDL destroys its device copy.
 */
#include "render/Texture.h"

#include "render/Renderer.h"

#include <SDL.h>

namespace yb {

Texture* Texture::create(Image image)
{
    auto* texture = new Texture(std::move(image));
    texture->autorelease();
    return texture;
}

Texture::~Texture()
{
    dropDeviceTexture();
}

Size Texture::getContentSize() const
{
    return {static_cast<float>(pixelsWide()), static_cast<float>(pixelsHigh())};
}

void Texture::dropDeviceTexture()
{
    if (m_owner) {
        // The renderer is told while m_device is still a live handle.
        m_owner->forget(*this);
        m_owner = nullptr;
    }
    if (m_device) {
        SDL_DestroyTexture(m_device);
        m_device = nullptr;
    }
}

} // namespace yb
