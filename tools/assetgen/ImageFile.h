#pragma once

#include <filesystem>
#include <memory>

#include <cairo.h>

namespace yb::assetgen {

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
/// An owned Cairo image surface.
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

/// Writes a PNG, or a JPEG when the path ends in ".jpg" (the surface is then
/// flattened: JPEG has no alpha). Logs one "assetgen: ..." line on failure.
[[nodiscard]] bool writeImage(cairo_surface_t* surface, const std::filesystem::path& file);

/// Decodes any picture SDL2_image reads into an ARGB32 surface; null (and a
/// log line) on failure.
[[nodiscard]] SurfacePtr loadImage(const std::filesystem::path& file);

} // namespace yb::assetgen
