/*
 * Turns PNG or JPEG bytes into a surface of one fixed 32-bit format. load fetches the bytes for
 * decode, which reads the size from the header itself, refuses sizes out of range and then lets
 * SDL_image decode. The surface ends in adopt, which owns it from then on, checks its size,
 * converts it and records whether it is fully opaque. pixel and scanOpaque read through rawPixel
 * and so rely on that conversion.
 */
#include "render/Image.h"

#include "base/Log.h"
#include "files/FileLookup.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>

namespace yb {
namespace {

constexpr Uint32 engineFormat = SDL_PIXELFORMAT_ARGB8888;

struct HeaderInfo {
    const char* type;
    std::uint32_t width;
    std::uint32_t height;
};

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t bigEndian16(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 8) | p[1];
}

/// PNG: the signature, then the IHDR chunk with width and height.
std::optional<HeaderInfo> readPngHeader(std::span<const std::uint8_t> bytes)
{
    static constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Width and height end at byte 24: 8 bytes of signature, 4 of chunk length, 4 of chunk type,
    // then two 4-byte numbers.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), signature.data(), signature.size()) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    return HeaderInfo{"PNG", bigEndian32(bytes.data() + 16), bigEndian32(bytes.data() + 20)};
}

bool isStartOfFrame(std::uint8_t marker)
{
    // The three codes left out lie in the same range but carry Huffman tables, a reserved
    // extension and arithmetic-coding settings, not a picture size.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

/// JPEG: walks the marker segments up to the first start-of-frame.
std::optional<HeaderInfo> readJpegHeader(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 4 || bytes[0] != 0xff || bytes[1] != 0xd8) {
        return std::nullopt;
    }
    std::size_t pos = 2;
    while (pos + 4 <= bytes.size()) {
        if (bytes[pos] != 0xff) {
            return std::nullopt;
        }
        const std::uint8_t marker = bytes[pos + 1];
        // Extra 0xff fill bytes may precede a marker, so step one byte and look again.
        if (marker == 0xff) {
            ++pos;
            continue;
        }
        // These markers stand alone without a length field; reading one would take unrelated bytes
        // for a length.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            pos += 2;
            continue;
        }
        // The picture ended, or its compressed data began, before a frame header gave the size.
        if (marker == 0xd9 || marker == 0xda) {
            return std::nullopt;
        }
        const std::size_t length = bigEndian16(bytes.data() + pos + 2);
        if (isStartOfFrame(marker)) {
            // The length counts its own 2 bytes, 1 of precision, 2 of height and 2 of width, hence
            // 7. With the 2 marker bytes before it, the read ends at pos + 9. Height is stored
            // before width.
            if (length < 7 || pos + 9 > bytes.size()) {
                return std::nullopt;
            }
            return HeaderInfo{"JPG", bigEndian16(bytes.data() + pos + 7), bigEndian16(bytes.data() + pos + 5)};
        }
        if (length < 2) {
            return std::nullopt;
        }
        pos += 2 + length;
    }
    return std::nullopt;
}

bool sizeAllowed(std::uint64_t width, std::uint64_t height)
{
    // The 64-bit product cannot wrap once both sides are within maxSide. A 4096 x 4096 picture
    // needs 67108864 bytes, exactly maxBytes, and still passes.
    return width > 0 && height > 0 && width <= Image::maxSide && height <= Image::maxSide &&
           width * height * 4 <= Image::maxBytes;
}

void logRefusal(std::string_view name, const char* reason)
{
    logTagged("image", "cannot use %.*s: %s", static_cast<int>(name.size()), name.data(), reason);
}

} // namespace

void Image::SurfaceDeleter::operator()(SDL_Surface* surface) const
{
    SDL_FreeSurface(surface);
}

Image::~Image() = default;

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes, std::string_view name)
{
    auto header = readPngHeader(bytes);
    if (!header) {
        header = readJpegHeader(bytes);
    }
    if (!header) {
        logRefusal(name, "not a PNG or JPEG picture");
        return std::nullopt;
    }
    if (!sizeAllowed(header->width, header->height)) {
        logTagged("image", "cannot use %.*s: %ux%u is beyond the size limit", static_cast<int>(name.size()),
                  name.data(), header->width, header->height);
        return std::nullopt;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The argument 1 makes SDL_image close the stream, even when decoding fails.
    SDL_Surface* surface = stream ? IMG_LoadTyped_RW(stream, 1, header->type) : nullptr;
    if (!surface) {
        logTagged("image", "cannot decode %.*s: %s", static_cast<int>(name.size()), name.data(), IMG_GetError());
        return std::nullopt;
    }
    // The header was read here and the pixels by SDL_image; a picture on which the two disagree is
    // refused.
    if (static_cast<std::uint32_t>(surface->w) != header->width ||
        static_cast<std::uint32_t>(surface->h) != header->height) {
        SDL_FreeSurface(surface);
        logRefusal(name, "decoded size differs from its header");
        return std::nullopt;
    }
    return adopt(surface, name);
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
    std::unique_ptr<SDL_Surface, SurfaceDeleter> owned(surface);
    if (!owned) {
        logRefusal(name, "no pixels");
        return std::nullopt;
    }
    if (!sizeAllowed(static_cast<std::uint64_t>(owned->w), static_cast<std::uint64_t>(owned->h))) {
        logRefusal(name, "beyond the size limit");
        return std::nullopt;
    }
    if (owned->format->format != engineFormat) {
        // The conversion reads the old surface before reset frees it. If it fails, reset stores
        // null and the old surface is freed all the same.
        owned.reset(SDL_ConvertSurfaceFormat(surface, engineFormat, 0));
        if (!owned) {
            logRefusal(name, SDL_GetError());
            return std::nullopt;
        }
    }
    SDL_SetSurfaceBlendMode(owned.get(), SDL_BLENDMODE_NONE);
    Image image(std::move(owned));
    // Must follow the conversion, because rawPixel expects 4 bytes per pixel with alpha in the top
    // byte.
    image.m_opaque = image.scanOpaque();
    return image;
}

int Image::width() const
{
    return m_surface->w;
}

int Image::height() const
{
    return m_surface->h;
}

Color4B Image::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        return {0, 0, 0, 0};
    }
    const std::uint32_t value = rawPixel(x, y);
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 24)};
}

std::uint32_t Image::rawPixel(int x, int y) const
{
    std::uint32_t value;
    std::memcpy(&value, static_cast<const std::uint8_t*>(m_surface->pixels) + y * m_surface->pitch + x * 4, 4);
    return value;
}

bool Image::scanOpaque() const
{
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            if ((rawPixel(x, y) >> 24) != 0xff) {
                return false;
            }
        }
    }
    return true;
}

} // namespace yb
