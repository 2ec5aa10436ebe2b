#pragma once

#include "Palette.h"

#include <filesystem>
#include <string_view>

#include <cairo.h>

namespace yb::assetgen {

class Typeface;

/// A transparent ARGB picture with a Cairo context and the drawing helpers
/// the painters share. Text uses the one typeface all assets are made from.
class Canvas {
public:
    /// typeface must outlive the canvas.
    Canvas(int width, int height, const Typeface& typeface);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    /// Owned by the canvas.
    cairo_t* cr() const { return m_cr; }
    /// Owned by the canvas; flushed before it is returned.
    cairo_surface_t* surface() const;
    bool ok() const;

    void colour(Rgb c, double alpha = 1.0) const;
    void roundedRect(double x, double y, double w, double h, double radius) const;
    void circle(double cx, double cy, double radius) const;
    /// A vertical gradient from top to bottom colour over [y0, y1] as the source.
    void verticalGradient(double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0) const;
    /// A soft, blurred-looking shadow under a rounded rectangle (stacked translucent outlines).
    void softShadow(double x, double y, double w, double h, double radius, double spread, double alpha) const;

    /// Width of a text line at a pixel size.
    double textWidth(std::string_view text, double size) const;
    /// Largest size not above size at which the text fits maxWidth.
    double fittedSize(std::string_view text, double size, double maxWidth) const;
    /// A text line centred on (cx, cy) by its ink box; optional outline drawn under the fill.
    void centredText(std::string_view text, double cx, double cy, double size, Rgb fill, double outlineWidth = 0,
                     Rgb outline = {}) const;

private:
    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

} // namespace yb::assetgen
