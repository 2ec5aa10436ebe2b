#include "render/Texture.h"

#include "render/PictureDecoder.h"
#include "render/PictureJob.h"
#include "render/Renderer.h"

#include <SDL.h>

namespace yb {
namespace {

std::uint64_t nextSerial()
{
    // Main thread only, like every texture.
    static std::uint64_t serial = 0;
    return ++serial;
}

} // namespace

Texture::Texture(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_serial(nextSerial())
{
}

Texture* Texture::create(Image image)
{
    auto* texture = new Texture(image.width(), image.height());
    texture->m_opaque = image.isOpaque();
    texture->m_image = std::move(image);
    texture->autorelease();
    return texture;
}

Texture* Texture::createDeferred(std::vector<std::uint8_t> bytes, std::string name)
{
    const std::optional<Image::Extent> extent = Image::probe(bytes, name);
    if (!extent) {
        return nullptr;
    }
    auto* texture = new Texture(extent->width, extent->height);
    texture->m_job = std::make_shared<PictureJob>(std::move(bytes), std::move(name));
    texture->autorelease();
    return texture;
}

Texture::~Texture()
{
    destroyDeviceTexture();
}

Size Texture::getContentSize() const
{
    return { static_cast<float>(m_width), static_cast<float>(m_height) };
}

void Texture::preload()
{
    if (m_job && !m_image && !m_device && !m_broken) {
        PictureDecoder::instance().enqueue(m_job);
    }
}

bool Texture::decode()
{
    return m_device || pixelsInMemory() != nullptr;
}

const Image* Texture::pixelsInMemory()
{
    if (m_image || m_broken) {
        return m_image ? &*m_image : nullptr;
    }
    if (m_device && m_deviceReadable) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(m_device, nullptr, &pixels, &pitch) == 0) {
            m_image = Image::copyOf(pixels, static_cast<std::size_t>(pitch), m_width, m_height, m_opaque);
            SDL_UnlockTexture(m_device);
            return &*m_image;
        }
    }
    if (m_job) {
        m_image = m_job->take();
    }
    if (!m_image) {
        m_broken = true;
        return nullptr;
    }
    m_opaque = m_image->isOpaque();
    return &*m_image;
}

void Texture::releasePixels()
{
    if (m_device && (m_deviceReadable || m_job)) {
        m_image.reset();
    }
}

void Texture::dropDeviceTexture()
{
    if (m_device && !m_image && !m_job) {
        // The device texture holds the only copy of the pixels.
        static_cast<void>(pixelsInMemory());
    }
    destroyDeviceTexture();
}

void Texture::destroyDeviceTexture()
{
    if (m_owner) {
        m_owner->forget(*this);
        m_owner = nullptr;
    }
    if (m_device) {
        SDL_DestroyTexture(m_device);
        m_device = nullptr;
    }
}

} // namespace yb
