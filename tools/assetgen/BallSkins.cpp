/*
 * Draws a ball in one of 21 skins, at the size of the canvas. paintBall moves the origin to the
 * ball's centre, scales the radius to 1 and clips to the disc; the chosen skin function then
 * paints its pattern in those units. Light and shade go over the pattern, and the rim is stroked
 * last in pixel units with the clip gone. Cairo's y axis points down, so negative y is the upper
 * half.
 */
#include "Args.h"
#include "Canvas.h"
#include "Icons.h"
#include "PainterRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace yb::assetgen {
namespace {

// Every skin draws its pattern in a unit disc (radius 1, centre 0) clipped to
// the ball; shading and outline are added on top by paintBall.
using SkinFn = void (*)(const Canvas&);

// Paints the whole clip area, which inside paintBall is the disc, and so needs no path.
void fill(const Canvas& canvas, Rgb colour)
{
    canvas.colour(colour);
    cairo_paint(canvas.cr());
}

void disc(const Canvas& canvas, double x, double y, double r, Rgb colour)
{
    canvas.circle(x, y, r);
    canvas.colour(colour);
    cairo_fill(canvas.cr());
}

// Spans x from -1 to 1, the full width of the disc; the clip rounds off the ends.
void band(const Canvas& canvas, double y0, double y1, Rgb colour)
{
    cairo_rectangle(canvas.cr(), -1, y0, 2, y1 - y0);
    canvas.colour(colour);
    cairo_fill(canvas.cr());
}

// Strokes the path the caller has built and clears it, so it comes after the path calls. The width
// is in disc units: 0.1 is a tenth of half the radius's double, that is, a tenth of the radius.
void strokeColour(const Canvas& canvas, Rgb colour, double width)
{
    canvas.colour(colour);
    cairo_set_line_width(canvas.cr(), width);
    cairo_set_line_cap(canvas.cr(), CAIRO_LINE_CAP_ROUND);
    cairo_stroke(canvas.cr());
}

void classic(const Canvas& c) { fill(c, Rgb::bytes(246, 246, 246)); }
void ruby(const Canvas& c) { fill(c, Rgb::bytes(226, 52, 60)); }

void sunset(const Canvas& c)
{
    fill(c, palette::kGold);
    // The triangle covers the upper left half, cut along the diagonal from top right to bottom
    // left.
    cairo_move_to(c.cr(), -1, -1);
    cairo_line_to(c.cr(), 1, -1);
    cairo_line_to(c.cr(), -1, 1);
    cairo_close_path(c.cr());
    c.colour(Rgb::bytes(255, 120, 30));
    cairo_fill(c.cr());
}

void dotty(const Canvas& c)
{
    fill(c, Rgb::bytes(255, 224, 60));
    for (auto [x, y] : {std::pair{-0.45, -0.4}, {0.35, -0.5}, {0.0, 0.05}, {-0.5, 0.45}, {0.5, 0.35}, {0.05, 0.7}})
        disc(c, x, y, 0.2, Rgb::bytes(40, 90, 200));
}

void banded(const Canvas& c)
{
    fill(c, Rgb::bytes(40, 170, 80));
    band(c, -0.28, 0.28, palette::kWhite);
    // Repainting the middle in the base colour splits the white band into two stripes, each 0.18
    // high.
    band(c, -0.1, 0.1, Rgb::bytes(40, 170, 80));
}

void target(const Canvas& c)
{
    // Larger discs come first so that smaller ones stay visible: the radii are 1.0, 0.74, 0.48 and
    // 0.22, with blue and white alternating.
    for (int i = 0; i < 4; ++i)
        disc(c, 0, 0, 1.0 - i * 0.26, i % 2 ? palette::kWhite : Rgb::bytes(30, 190, 220));
}

void starry(const Canvas& c)
{
    fill(c, Rgb::bytes(40, 80, 210));
    starPath(c, 0, 0.05, 0.72, 0.3);
    c.colour(palette::kWhite);
    cairo_fill(c.cr());
}

void checker(const Canvas& c)
{
    fill(c, Rgb::bytes(150, 70, 210));
    c.colour(Rgb::bytes(220, 180, 250));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if ((row + col) % 2)
                cairo_rectangle(c.cr(), -1 + col * 0.5, -1 + row * 0.5, 0.5, 0.5);
    cairo_fill(c.cr());
}

void hearty(const Canvas& c)
{
    fill(c, Rgb::bytes(255, 150, 200));
    cairo_t* cr = c.cr();
    // Starts at the lower tip, curves up the left side to the notch at y -0.35 and returns down
    // the mirrored right side.
    cairo_move_to(cr, 0, 0.62);
    cairo_curve_to(cr, -1.05, -0.05, -0.55, -0.95, 0, -0.35);
    cairo_curve_to(cr, 0.55, -0.95, 1.05, -0.05, 0, 0.62);
    c.colour(Rgb::bytes(220, 30, 70));
    cairo_fill(cr);
}

void golden(const Canvas& c)
{
    fill(c, palette::kGold);
    c.circle(0, 0, 0.62);
    // The stroke is centred on radius 0.62, so the ring reaches from 0.55 to 0.69.
    strokeColour(c, palette::kGoldDark, 0.14);
    disc(c, -0.32, -0.36, 0.14, palette::kWhite);
}

void eightBall(const Canvas& c)
{
    fill(c, Rgb::bytes(24, 24, 28));
    disc(c, 0, 0, 0.52, palette::kWhite);
    c.centredText("8", 0, 0.02, 0.8, Rgb::bytes(24, 24, 28));
}

void spiral(const Canvas& c)
{
    fill(c, Rgb::bytes(170, 230, 40));
    cairo_t* cr = c.cr();
    // The angle runs to 5 pi, two and a half turns, while the radius grows evenly from 0 towards
    // 0.95. With no current point, the first line_to only sets the start.
    for (double t = 0; t < 5 * M_PI; t += 0.1) {
        double r = t / (5 * M_PI) * 0.95;
        cairo_line_to(cr, r * std::cos(t), r * std::sin(t));
    }
    strokeColour(c, Rgb::bytes(30, 110, 30), 0.16);
}

void melon(const Canvas& c)
{
    fill(c, Rgb::bytes(80, 190, 70));
    cairo_t* cr = c.cr();
    for (double x : {-0.66, -0.22, 0.22, 0.66}) {
        // Ends are pulled in to 0.6 x and the control points pushed out to 1.5 x, so the stripes
        // bulge like meridians on a sphere.
        cairo_move_to(cr, x * 0.6, -1);
        cairo_curve_to(cr, x * 1.5, -0.4, x * 1.5, 0.4, x * 0.6, 1);
    }
    strokeColour(c, Rgb::bytes(20, 90, 30), 0.18);
}

void beach(const Canvas& c)
{
    static const std::array<Rgb, 6> kSegments = {Rgb::bytes(230, 50, 50), palette::kWhite, Rgb::bytes(40, 110, 220),
                                                 palette::kGold,          palette::kWhite, Rgb::bytes(40, 180, 90)};
    cairo_t* cr = c.cr();
    for (size_t i = 0; i < kSegments.size(); ++i) {
        cairo_move_to(cr, 0, 0);
        // Each wedge covers 60 degrees. The radius of 1.5 goes well past the disc, and the clip
        // trims it to the round edge.
        cairo_arc(cr, 0, 0, 1.5, i * M_PI / 3, (i + 1) * M_PI / 3);
        cairo_close_path(cr);
        c.colour(kSegments[i]);
        cairo_fill(cr);
    }
    disc(c, 0, 0, 0.16, palette::kWhite);
}

void planet(const Canvas& c)
{
    fill(c, Rgb::bytes(60, 120, 230));
    band(c, -0.55, -0.35, Rgb::bytes(110, 170, 250));
    band(c, 0.3, 0.45, Rgb::bytes(40, 90, 190));
    cairo_t* cr = c.cr();
    // The rotation and squash apply while the path is built. Restoring before the stroke keeps the
    // tilted ring's line equally thick all round.
    cairo_save(cr);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 1.0, 0.28);
    c.circle(0, 0, 0.98);
    cairo_restore(cr);
    strokeColour(c, Rgb::bytes(255, 200, 90), 0.16);
}

void eye(const Canvas& c)
{
    fill(c, palette::kWhite);
    disc(c, 0.08, 0.05, 0.5, Rgb::bytes(40, 150, 220));
    disc(c, 0.08, 0.05, 0.24, Rgb::bytes(10, 10, 20));
    disc(c, -0.04, -0.08, 0.09, palette::kWhite);
}

void smiley(const Canvas& c)
{
    fill(c, Rgb::bytes(255, 210, 30));
    disc(c, -0.32, -0.25, 0.13, Rgb::bytes(60, 40, 10));
    disc(c, 0.32, -0.25, 0.13, Rgb::bytes(60, 40, 10));
    // Angles grow clockwise on screen, so 45 to 135 degrees is the lower part of the circle, which
    // makes a smile.
    cairo_arc(c.cr(), 0, 0.05, 0.52, 0.25 * M_PI, 0.75 * M_PI);
    strokeColour(c, Rgb::bytes(60, 40, 10), 0.13);
}

void hoop(const Canvas& c)
{
    fill(c, Rgb::bytes(235, 120, 30));
    cairo_t* cr = c.cr();
    cairo_move_to(cr, -1, 0);
    cairo_line_to(cr, 1, 0);
    cairo_move_to(cr, 0, -1);
    cairo_line_to(cr, 0, 1);
    cairo_move_to(cr, -0.62, -0.85);
    cairo_curve_to(cr, -0.2, -0.3, -0.2, 0.3, -0.62, 0.85);
    cairo_move_to(cr, 0.62, -0.85);
    cairo_curve_to(cr, 0.2, -0.3, 0.2, 0.3, 0.62, 0.85);
    strokeColour(c, Rgb::bytes(40, 20, 10), 0.09);
}

void fuzzy(const Canvas& c)
{
    fill(c, Rgb::bytes(200, 235, 50));
    cairo_t* cr = c.cr();
    cairo_arc(cr, -1.25, 0, 0.85, -M_PI / 2.6, M_PI / 2.6);
    // Starts a separate path; without it, cairo would join the end of the first arc to the start
    // of the second with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 1.25, 0, 0.85, M_PI - M_PI / 2.6, M_PI + M_PI / 2.6);
    strokeColour(c, palette::kWhite, 0.14);
}

void rainbow(const Canvas& c)
{
    static const std::array<Rgb, 6> kBands = {Rgb::bytes(230, 50, 50), Rgb::bytes(255, 150, 30),
                                              Rgb::bytes(255, 220, 40), Rgb::bytes(60, 190, 80),
                                              Rgb::bytes(50, 120, 230), Rgb::bytes(140, 70, 210)};
    // Painted from the outside in, with radii 1.0, 0.84, 0.68, 0.52, 0.36 and 0.2, each disc
    // covering the middle of the one before.
    for (size_t i = 0; i < kBands.size(); ++i)
        disc(c, 0, 0, 1.0 - i * 0.16, kBands[i]);
}

void galaxy(const Canvas& c)
{
    fill(c, Rgb::bytes(40, 20, 80));
    disc(c, 0.2, 0.2, 0.55, Rgb::bytes(90, 40, 150));
    for (auto [x, y, r] : {std::tuple{-0.5, -0.35, 0.1}, {0.35, -0.55, 0.07}, {0.1, 0.1, 0.12}, {-0.3, 0.5, 0.07},
                           {0.6, 0.35, 0.08}}) {
        starPath(c, x, y, r * 2, r * 0.7);
        c.colour(palette::kWhite);
        cairo_fill(c.cr());
    }
}

// Position is the skin number minus one, so reordering or inserting entries changes which skin a
// manifest number gives.
const std::array<SkinFn, 21> kSkins = {classic, ruby,  sunset, dotty,  banded, target, starry,
                                       checker, hearty, golden, eightBall, spiral, melon, beach,
                                       planet,  eye,   smiley, hoop,   fuzzy,  rainbow, galaxy};

/// Ball skin N (1 … 21) at any size: pattern, soft light from the top left, rim.
bool paintBall(const Canvas& canvas, const Args& args)
{
    // A missing skin reads as 0 and is refused below, like any number outside the table.
    int skin = args.integer("skin", 0);
    if (skin < 1 || skin > int(kSkins.size()))
        return false;
    cairo_t* cr = canvas.cr();
    // Half the width serves as the centre on both axes, so the canvas is taken to be square.
    double c = canvas.width() / 2.0;
    // Leaves room for the rim. At width 100, c is 50 and r is 48; the 2.4 wide rim then ends at
    // 49.2, inside the canvas.
    double r = c - std::max(1.0, c * 0.04);
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_scale(cr, r, r);
    canvas.circle(0, 0, 1);
    cairo_clip(cr);
    kSkins[size_t(skin - 1)](canvas);
    // The light starts in a small circle at the upper left and spreads to one just larger than the
    // ball. White fades out by 0.45, and black sets in from 0.8 to darken the edge.
    cairo_pattern_t* light = cairo_pattern_create_radial(-0.35, -0.4, 0.05, 0, 0, 1.05);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(light, 0.45, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(light, 0.8, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(light, 1, 0, 0, 0, 0.3);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this releases only the one made here.
    cairo_pattern_destroy(light);
    // Removes the clip and the scaling together. The rim needs both gone: the clip would cut off
    // its outer half, and c and r are in pixels.
    cairo_restore(cr);
    canvas.circle(c, c, r);
    canvas.colour(palette::kBlack, 0.35);
    cairo_set_line_width(cr, std::max(1.0, r * 0.05));
    cairo_stroke(cr);
    return true;
}

} // namespace

void registerBallPainters(PainterRegistry& registry)
{
    registry.add("ball", paintBall);
}

} // namespace yb::assetgen
