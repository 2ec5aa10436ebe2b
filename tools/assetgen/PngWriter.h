#pragma once

#include <filesystem>

#include <cairo.h>

namespace yb::assetgen {

/// Writes a Cairo ARGB32 surface as an 8-bit RGBA PNG, with the same
/// straight-alpha pixels cairo_surface_write_to_png gives, but laid out for
/// the game's start-up: no row filters and the strongest compression. The
/// pictures are flat-shaded art, for which unfiltered rows both compress
/// better and decode about twice as fast as filtered ones. Logs one
/// "assetgen: ..." line on failure.
[[nodiscard]] bool writePng(cairo_surface_t* surface, const std::filesystem::path& file);

} // namespace yb::assetgen
