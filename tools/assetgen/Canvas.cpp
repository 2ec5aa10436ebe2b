/*
 * Wraps an in-memory Cairo image and its context and provides the shape, colour and text helpers
 * used for drawing. Shape helpers only add to the current path and colour helpers only set the
 * source, so nothing shows until the caller fills or strokes; the shadow and the centred text do
 * their own painting. Methods are const although they change the context, since the object itself
 * holds just pointers and sizes. Text is measured and drawn with the font set up once in the
 * constructor.
 */
#include "Canvas.h"

#include "Typeface.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace yb::assetgen {

// The surface must exist before its context, which holds because members are initialised in the
// order they are declared. Hinting is switched off so that text widths grow in proportion to the
// size, which fittedSize depends on.
Canvas::Canvas(int width, int height, const Typeface& typeface)
    : m_width(width), m_height(height), m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_cr(cairo_create(m_surface))
{
    cairo_set_font_face(m_cr, typeface.cairoFace());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(m_cr, options);
    cairo_font_options_destroy(options);
}

Canvas::~Canvas()
{
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

cairo_surface_t* Canvas::surface() const
{
    cairo_surface_flush(m_surface);
    return m_surface;
}

bool Canvas::ok() const
{
    // Cairo keeps the first error of a context and turns later calls into no-ops, so one check
    // after drawing covers what went before. Failed creation also shows up here, as Cairo returns
    // an object in an error state instead of null.
    return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS && cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
}

void Canvas::colour(Rgb c, double alpha) const
{
    cairo_set_source_rgba(m_cr, c.r, c.g, c.b, alpha);
}

void Canvas::roundedRect(double x, double y, double w, double h, double radius) const
{
    // The radius is limited to half the shorter side, so a value that is too large gives a pill
    // shape instead of crossing arcs.
    double r = std::min({radius, w / 2, h / 2});
    // Starting a new sub-path avoids a stray line from the previous point and lets callers combine
    // several shapes. The arcs then run clockwise, and Cairo joins them with the straight edges.
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(m_cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(m_cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(m_cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(m_cr);
}

void Canvas::circle(double cx, double cy, double radius) const
{
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_close_path(m_cr);
}

void Canvas::verticalGradient(double y0, double y1, Rgb top, Rgb bottom, double alpha) const
{
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(m_cr, gradient);
    cairo_pattern_destroy(gradient);
}

void Canvas::softShadow(double x, double y, double w, double h, double radius, double spread, double alpha) const
{
    // The layers grow outwards in equal steps and share the opacity. A spread of 3 at 0.3 gives
    // three layers of 0.1, which build up to about 0.27 beneath the rectangle and 0.1 in the
    // outermost ring.
    const int steps = std::max(1, int(spread));
    for (int i = steps; i >= 1; --i) {
        double grow = spread * i / steps;
        roundedRect(x - grow, y - grow, w + 2 * grow, h + 2 * grow, radius + grow);
        colour(palette::kBlack, alpha / steps);
        cairo_fill(m_cr);
    }
}

double Canvas::textWidth(std::string_view text, double size) const
{
    // Cairo needs a terminated string, which a string_view does not promise, hence the copy. The
    // font size set here stays in force on the context afterwards.
    std::string line(text);
    cairo_set_font_size(m_cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(m_cr, line.c_str(), &extents);
    return extents.x_advance;
}

double Canvas::fittedSize(std::string_view text, double size, double maxWidth) const
{
    double width = textWidth(text, size);
    // Width is proportional to size, so one division is enough: text 200 wide at size 20 fits 150
    // at size 15. Text that already fits is never enlarged.
    return width > maxWidth && width > 0 ? size * maxWidth / width : size;
}

void Canvas::centredText(std::string_view text, double cx, double cy, double size, Rgb fill, double outlineWidth,
                         Rgb outline) const
{
    std::string line(text);
    cairo_save(m_cr);
    cairo_set_font_size(m_cr, size);
    cairo_text_extents_t ink;
    cairo_text_extents(m_cr, line.c_str(), &ink);
    // Centre the advance box horizontally and the cap height vertically, so
    // captions with and without descenders sit at the same height.
    double capHeight = size * 0.73;
    // The point given to Cairo is on the baseline, so it lies half a cap height below cy: 14.6 px
    // for size 40.
    cairo_move_to(m_cr, cx - ink.x_advance / 2, cy + capHeight / 2);
    cairo_text_path(m_cr, line.c_str());
    if (outlineWidth > 0) {
        colour(outline);
        // The stroke is centred on the glyph edge and the fill then covers its inner half, so
        // doubling the width leaves outlineWidth visible outside.
        cairo_set_line_width(m_cr, outlineWidth * 2);
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(m_cr);
    }
    colour(fill);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

} // namespace yb::assetgen
