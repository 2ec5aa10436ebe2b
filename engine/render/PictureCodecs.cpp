#include "render/PictureCodecs.h"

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

// ARGB8888 as bytes in memory order.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
constexpr png_uint_32 pngEngineFormat = PNG_FORMAT_BGRA;
constexpr J_COLOR_SPACE jpegEngineFormat = JCS_EXT_BGRA;
#else
constexpr png_uint_32 pngEngineFormat = PNG_FORMAT_ARGB;
constexpr J_COLOR_SPACE jpegEngineFormat = JCS_EXT_ARGB;
#endif

DecodeResult decodePng(std::span<const std::uint8_t> bytes, const PictureHeader& header, PixelTarget target)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    DecodeResult result;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        result.error = image.message;
        return result;
    }
    if (image.width != header.width || image.height != header.height) {
        png_image_free(&image);
        result.error = "decoded size differs from its header";
        return result;
    }
    result.mayHaveAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // 16-bit pictures without colour-space chunks are taken as sRGB, like the
    // 8-bit ones, instead of as linear light.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    image.format = pngEngineFormat;
    // For 8-bit output the row stride counts bytes.
    result.ok
        = png_image_finish_read(&image, nullptr, target.pixels, static_cast<png_int_32>(target.pitch), nullptr) != 0;
    if (!result.ok) {
        result.error = image.message;
    }
    png_image_free(&image);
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
