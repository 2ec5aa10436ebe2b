#include "render/Image.h"

#include "base/Log.h"
#include "files/FileLookup.h"

#include "PictureCodecs.h"

#include <SDL.h>

#include <cstring>

namespace yb {
namespace {

constexpr Uint32 engineFormat = SDL_PIXELFORMAT_ARGB8888;

bool sizeAllowed(std::uint64_t width, std::uint64_t height)
{
    return width > 0 && height > 0 && width <= Image::maxSide && height <= Image::maxSide
        && width * height * 4 <= Image::maxBytes;
}

void logRefusal(std::string_view name, const char* reason)
{
    logTagged("image", "cannot use %.*s: %s", static_cast<int>(name.size()), name.data(), reason);
}

std::optional<PictureHeader> usableHeader(std::span<const std::uint8_t> bytes, std::string_view name)
{
    const std::optional<PictureHeader> header = readPictureHeader(bytes);
    if (!header) {
        logRefusal(name, "not a PNG or JPEG picture");
        return std::nullopt;
    }
    if (!sizeAllowed(header->width, header->height)) {
        logTagged("image", "cannot use %.*s: %ux%u is beyond the size limit", static_cast<int>(name.size()),
            name.data(), header->width, header->height);
        return std::nullopt;
    }
    return header;
}

} // namespace

Image::Image(int width, int height)
    : m_width(width)
    , m_height(height)
    // Every byte is written by whoever made the picture: no need to clear it first.
    , m_pixels(std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(height) * pitch()))
{
}

std::optional<Image::Extent> Image::probe(std::span<const std::uint8_t> bytes, std::string_view name)
{
    const std::optional<PictureHeader> header = usableHeader(bytes, name);
    if (!header) {
        return std::nullopt;
    }
    return Extent { static_cast<int>(header->width), static_cast<int>(header->height) };
}

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes, std::string_view name)
{
    const std::optional<PictureHeader> header = usableHeader(bytes, name);
    if (!header) {
        return std::nullopt;
    }
    Image image(static_cast<int>(header->width), static_cast<int>(header->height));
    const DecodeResult decoded = decodePicture(bytes, *header, { image.m_pixels.get(), image.pitch() });
    if (!decoded.ok) {
        logTagged("image", "cannot decode %.*s: %s", static_cast<int>(name.size()), name.data(), decoded.error.c_str());
        return std::nullopt;
    }
    image.m_opaque = !decoded.mayHaveAlpha || image.scanOpaque();
    return image;
}

std::optional<Image> Image::load(std::string_view file)
{
    const auto bytes = FileLookup::instance().readBytes(file);
    if (!bytes) {
        return std::nullopt;
    }
    return decode(*bytes, file);
}

std::optional<Image> Image::adopt(SDL_Surface* surface, std::string_view name)
{
    struct SurfaceDeleter {
        void operator()(SDL_Surface* owned) const { SDL_FreeSurface(owned); }
    };
    const std::unique_ptr<SDL_Surface, SurfaceDeleter> owned(surface);
    if (!owned) {
        logRefusal(name, "no pixels");
        return std::nullopt;
    }
    if (!sizeAllowed(static_cast<std::uint64_t>(owned->w), static_cast<std::uint64_t>(owned->h))) {
        logRefusal(name, "beyond the size limit");
        return std::nullopt;
    }
    Image image(owned->w, owned->h);
    if (SDL_ConvertPixels(owned->w, owned->h, owned->format->format, owned->pixels, owned->pitch, engineFormat,
            image.m_pixels.get(), static_cast<int>(image.pitch()))
        != 0) {
        logRefusal(name, SDL_GetError());
        return std::nullopt;
    }
    image.m_opaque = image.scanOpaque();
    return image;
}

Image Image::copyOf(const void* pixels, std::size_t pitch, int width, int height, bool opaque)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.row(y), static_cast<const std::uint8_t*>(pixels) + static_cast<std::size_t>(y) * pitch,
            image.pitch());
    }
    image.m_opaque = opaque;
    return image;
}

Color4B Image::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return { 0, 0, 0, 0 };
    }
    std::uint32_t value;
    std::memcpy(&value, m_pixels.get() + static_cast<std::size_t>(y) * pitch() + static_cast<std::size_t>(x) * 4, 4);
    return { static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 24) };
}

bool Image::scanOpaque() const
{
    const std::size_t count = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    const std::uint8_t* bytes = m_pixels.get();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t value;
        std::memcpy(&value, bytes + i * 4, 4);
        if ((value >> 24) != 0xff) {
            return false;
        }
    }
    return true;
}

} // namespace yb
