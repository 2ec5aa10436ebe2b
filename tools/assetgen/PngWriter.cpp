#include "PngWriter.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include <png.h>

namespace yb::assetgen {
namespace {

/// Cairo's own un-premultiplication, so the pixels are the ones
/// cairo_surface_write_to_png would write.
uint8_t straight(uint32_t channel, uint32_t alpha)
{
    return uint8_t((channel * 255 + alpha / 2) / alpha);
}

void toStraightRgba(const uint32_t* in, int width, uint8_t* out)
{
    for (int x = 0; x < width; ++x) {
        const uint32_t pixel = in[x];
        const uint32_t alpha = pixel >> 24;
        uint8_t* rgba = out + size_t(x) * 4;
        if (alpha == 0) {
            rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
            continue;
        }
        rgba[0] = straight((pixel >> 16) & 0xff, alpha);
        rgba[1] = straight((pixel >> 8) & 0xff, alpha);
        rgba[2] = straight(pixel & 0xff, alpha);
        rgba[3] = uint8_t(alpha);
    }
}

struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWrite() { png_destroy_write_struct(&png, &info); }
};

bool isOpaque(const unsigned char* data, int width, int height, int stride)
{
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xff)
                return false;
    }
    return true;
}

/// Only plain data lives here: libpng leaves by longjmp on an error.
bool writeRows(PngWrite& write, std::FILE* out, int width, int height, bool opaque, const std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(write.png)) != 0)
        return false;
    png_init_io(write.png, out);
    // As Cairo does, an opaque picture has no alpha channel, which tells its
    // reader so without a look at every pixel.
    png_set_IHDR(write.png, write.info, png_uint_32(width), png_uint_32(height), 8,
        opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(write.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(write.png, 9);
    png_write_info(write.png, write.info);
    // The rows stay RGBA; libpng drops the alpha byte of an opaque picture.
    if (opaque)
        png_set_filler(write.png, 0, PNG_FILLER_AFTER);
    png_write_image(write.png, const_cast<png_bytepp>(rows.data()));
    png_write_end(write.png, write.info);
    return true;
}

} // namespace

bool writePng(cairo_surface_t* surface, const std::filesystem::path& file)
{
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const bool opaque = isOpaque(data, width, height, stride);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[size_t(y)] = pixels.data() + size_t(y) * size_t(width) * 4;
        toStraightRgba(reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride)), width, rows[size_t(y)]);
    }
    std::FILE* out = std::fopen(file.c_str(), "wb");
    PngWrite write;
    write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    write.info = write.png ? png_create_info_struct(write.png) : nullptr;
    const bool written = out && write.info && writeRows(write, out, width, height, opaque, rows);
    const bool closed = out && std::fclose(out) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

} // namespace yb::assetgen
