#include "PictureCodecs.h"

#include <SDL_endian.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <png.h>

namespace yb {
namespace {

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t { p[0] } << 24) | (std::uint32_t { p[1] } << 16) | (std::uint32_t { p[2] } << 8) | p[3];
}

std::uint32_t bigEndian16(const std::uint8_t* p)
{
    return (std::uint32_t { p[0] } << 8) | p[1];
}

/// PNG: the signature, then the IHDR chunk with width and height.
std::optional<PictureHeader> readPngHeader(std::span<const std::uint8_t> bytes)
{
    static constexpr std::array<std::uint8_t, 8> signature { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    if (bytes.size() < 24 || std::memcmp(bytes.data(), signature.data(), signature.size()) != 0
        || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    return PictureHeader { PictureHeader::Format::Png, bigEndian32(bytes.data() + 16), bigEndian32(bytes.data() + 20) };
}

bool isStartOfFrame(std::uint8_t marker)
{
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

/// JPEG: walks the marker segments up to the first start-of-frame.
std::optional<PictureHeader> readJpegHeader(std::span<const std::uint8_t> bytes)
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
        if (marker == 0xff) {
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            pos += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) {
            return std::nullopt;
        }
        const std::size_t length = bigEndian16(bytes.data() + pos + 2);
        if (isStartOfFrame(marker)) {
            if (length < 7 || pos + 9 > bytes.size()) {
                return std::nullopt;
            }
            return PictureHeader { PictureHeader::Format::Jpeg, bigEndian16(bytes.data() + pos + 7),
                bigEndian16(bytes.data() + pos + 5) };
        }
        if (length < 2) {
            return std::nullopt;
        }
        pos += 2 + length;
    }
    return std::nullopt;
}

// ARGB8888 as bytes in memory order: B, G, R, A on a little-endian machine.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
constexpr bool alphaLast = true;
constexpr J_COLOR_SPACE jpegEngineFormat = JCS_EXT_BGRA;
#else
constexpr bool alphaLast = false;
constexpr J_COLOR_SPACE jpegEngineFormat = JCS_EXT_ARGB;
#endif

/// Where libpng reads from, and the message of its fault.
struct PngSource {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::string error;
};

void readPngBytes(png_structp png, png_bytep out, std::size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->bytes.size() - source->at) {
        png_error(png, "the picture ends early");
    }
    std::memcpy(out, source->bytes.data() + source->at, count);
    source->at += count;
}

void leavePng(png_structp png, png_const_charp message)
{
    static_cast<PngSource*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp)
{
}

/// Whatever the stored form (palette, grey, 16 bits, transparent colour,
/// interlaced), libpng hands over 8-bit rows in the engine's byte order.
/// Returns whether the picture carries alpha.
bool convertPngToEngineRows(png_structp png, png_infop info)
{
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    const bool alpha
        = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (!alpha) {
        png_set_filler(png, 0xff, alphaLast ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
    }
    if (alphaLast) {
        png_set_bgr(png);
    } else {
        png_set_swap_alpha(png);
    }
    png_read_update_info(png, info);
    return alpha;
}

/// Only trivially destructible objects live here: libpng leaves by longjmp.
bool decodePngRows(png_structp png, png_infop info, const PictureHeader& header, PixelTarget target, bool& alpha)
{
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    // zlib's own checks find a broken stream; its running checksum over
    // every byte would only cost time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != header.width || png_get_image_height(png, info) != header.height) {
        png_error(png, "decoded size differs from its header");
    }
    const int passes = png_set_interlace_handling(png);
    alpha = convertPngToEngineRows(png, info);
    for (int pass = 0; pass < passes; ++pass) {
        for (std::uint32_t y = 0; y < header.height; ++y) {
            png_read_row(png, target.pixels + static_cast<std::size_t>(y) * target.pitch, nullptr);
        }
    }
    png_read_end(png, nullptr);
    return true;
}

DecodeResult decodePng(std::span<const std::uint8_t> bytes, const PictureHeader& header, PixelTarget target)
{
    PngSource source { bytes, 0, {} };
    DecodeResult result;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, leavePng, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        result.error = "out of memory";
        return result;
    }
    png_set_read_fn(png, &source, readPngBytes);
    result.ok = decodePngRows(png, info, header, target, result.mayHaveAlpha);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!result.ok) {
        result.error = source.error;
    }
    return result;
}

/// libjpeg reports a fault by calling error_exit, which must not return.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

void leaveJpeg(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->escape, 1);
}

void ignoreJpegMessage(j_common_ptr)
{
}

/// Only trivially destructible objects live here: the error path leaves by longjmp.
bool decodeJpegRows(jpeg_decompress_struct& info, JpegErrors& errors, std::span<const std::uint8_t> bytes,
    const PictureHeader& header, PixelTarget target)
{
    if (setjmp(errors.escape) != 0) {
        return false;
    }
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width != header.width || info.image_height != header.height) {
        std::snprintf(errors.message, sizeof errors.message, "decoded size differs from its header");
        return false;
    }
    info.out_color_space = jpegEngineFormat;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = target.pixels + static_cast<std::size_t>(info.output_scanline) * target.pitch;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

DecodeResult decodeJpeg(std::span<const std::uint8_t> bytes, const PictureHeader& header, PixelTarget target)
{
    jpeg_decompress_struct info {};
    JpegErrors errors {};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leaveJpeg;
    // Warnings (a few bytes of garbage, say) would go to stderr.
    errors.manager.output_message = ignoreJpegMessage;
    jpeg_create_decompress(&info);
    DecodeResult result;
    result.ok = decodeJpegRows(info, errors, bytes, header, target);
    if (!result.ok) {
        result.error = errors.message;
    }
    jpeg_destroy_decompress(&info);
    return result;
}

} // namespace

std::optional<PictureHeader> readPictureHeader(std::span<const std::uint8_t> bytes)
{
    if (auto png = readPngHeader(bytes)) {
        return png;
    }
    return readJpegHeader(bytes);
}

DecodeResult decodePicture(std::span<const std::uint8_t> bytes, const PictureHeader& header, PixelTarget target)
{
    return header.format == PictureHeader::Format::Png ? decodePng(bytes, header, target)
                                                       : decodeJpeg(bytes, header, target);
}

} // namespace yb
