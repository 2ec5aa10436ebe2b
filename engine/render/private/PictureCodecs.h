#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace yb {

/// What a PNG or JPEG header says, read without decoding.
struct PictureHeader {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

/// The header of PNG or JPEG bytes; nothing for anything else.
[[nodiscard]] std::optional<PictureHeader> readPictureHeader(std::span<const std::uint8_t> bytes);

/// Where a decoder writes: `header`'s width × height pixels in the engine's
/// ARGB8888 (one 32-bit word a pixel, alpha in the top byte), rows `pitch`
/// bytes apart.
struct PixelTarget {
    std::uint8_t* pixels = nullptr;
    std::size_t pitch = 0;
};

/// How a decode went: `error` names the fault when it failed.
struct DecodeResult {
    bool ok = false;
    /// The picture may have pixels that are not opaque (a PNG with an alpha
    /// channel or a transparent colour); false means every pixel is opaque.
    bool mayHaveAlpha = false;
    std::string error;
};

/// Decodes PNG or JPEG `bytes`, whose header is `header`, straight into
/// `target` with libpng or libjpeg: no intermediate picture, no conversion.
/// Fails when the stream is broken or its size is not the header's.
/// Safe to call from any thread.
[[nodiscard]] DecodeResult decodePicture(
    std::span<const std::uint8_t> bytes, const PictureHeader& header, PixelTarget target);

} // namespace yb
