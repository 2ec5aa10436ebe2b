#include "ImageFile.h"

#include "PngWriter.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

namespace yb::assetgen {
namespace {

bool writeJpeg(cairo_surface_t* surface, const std::filesystem::path& file)
{
    // Finishes pending drawing first, since the pixels are read directly from memory below.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by stride, not width * 4, because Cairo may pad them.
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            // Premultiplied over black: the same as flattening on black.
            uint32_t pixel = row[x];
            uint8_t* out = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            out[0] = uint8_t(pixel >> 16);
            out[1] = uint8_t(pixel >> 8);
            out[2] = uint8_t(pixel);
        }
    }
    // SDL borrows the pixels of rgb here, so the vector has to outlive flat.
    SDL_Surface* flat =
        SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
    if (!flat) {
        std::fprintf(stderr, "assetgen: %s: %s\n", file.string().c_str(), SDL_GetError());
        return false;
    }
    int result = IMG_SaveJPG(flat, file.c_str(), 92);
    SDL_FreeSurface(flat);
    if (result != 0) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", file.string().c_str(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace

bool writeImage(cairo_surface_t* surface, const std::filesystem::path& file)
{
    if (file.extension() == ".jpg")
        return writeJpeg(surface, file);
    return writePng(surface, file);
}

SurfacePtr loadImage(const std::filesystem::path& file)
{
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        std::fprintf(stderr, "assetgen: cannot read %s: %s\n", file.string().c_str(), IMG_GetError());
        return nullptr;
    }
    // ARGB8888 has the same word layout as Cairo's ARGB32, which leaves only premultiplication to
    // the loop below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        std::fprintf(stderr, "assetgen: cannot convert %s: %s\n", file.string().c_str(), SDL_GetError());
        return nullptr;
    }
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rgba->w, rgba->h));
    // Cairo reports a failed creation through an error surface, not null, so the status is what
    // tells.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: no memory for %s\n", file.string().c_str());
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < rgba->h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) +
                                                           size_t(y) * size_t(rgba->pitch));
        auto* out = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < rgba->w; ++x) {
            uint32_t p = in[x];
            uint32_t a = p >> 24;
            // Adding 127 rounds to nearest: channel 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100. Alpha 255 leaves a channel unchanged and alpha 0 clears it.
            auto pre = [a](uint32_t channel) { return (channel * a + 127) / 255; };
            out[x] = (a << 24) | (pre((p >> 16) & 0xff) << 16) | (pre((p >> 8) & 0xff) << 8) | pre(p & 0xff);
        }
    }
    SDL_FreeSurface(rgba);
    // Cairo has to be told that its pixels were changed behind its back.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

} // namespace yb::assetgen
