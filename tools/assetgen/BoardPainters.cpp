/*
 * Draws the pictures of the playing field with Cairo: bricks, rings, pickups, coins, beams, aiming
 * aids and break particles. The painters share one signature, taking a canvas and the entry's
 * arguments, and return false when a required icon could not be drawn. Sizes are mostly fractions
 * of the canvas, so one painter serves several resolutions. Shapes are layered back to front, and
 * a plain fill or stroke uses up the current path, which is why outlines are often built twice.
 * Some painters leave a dash pattern or transform set on the context, which later drawing on the
 * same canvas would inherit.
 */
#include "Args.h"
#include "Canvas.h"
#include "Icons.h"
#include "PainterRegistry.h"

#include <algorithm>
#include <cmath>

namespace yb::assetgen {
namespace {

/// The plain brick: a light, neutral rounded square that the game tints by
/// multiplying, so it stays nearly white with only soft shading. The count is
/// a label drawn over it at run time.
bool paintBrick(const Canvas& canvas, const Args&)
{
    cairo_t* cr = canvas.cr();
    // Only the width is used, so the brick is laid out as a square of that side.
    double s = canvas.width();
    double r = s * 0.14;
    canvas.roundedRect(1, 1, s - 2, s - 2, r);
    canvas.verticalGradient(0, s, Rgb::bytes(252, 252, 252), Rgb::bytes(218, 221, 226));
    cairo_fill(cr);
    // The inner face sits high: it leaves 5% of the side free at the top but 13% at the bottom (1
    // - 0.05 - 0.82), and the darker base showing there reads as a thick lower edge.
    canvas.roundedRect(s * 0.06, s * 0.05, s * 0.88, s * 0.82, r * 0.8);
    canvas.verticalGradient(0, s, Rgb::bytes(255, 255, 255), Rgb::bytes(236, 238, 241));
    cairo_fill(cr);
    // A 3 px stroke centred on a path inset by 1.5 px covers exactly the outermost 3 px, so
    // nothing is cut off at the canvas edge.
    canvas.roundedRect(1.5, 1.5, s - 3, s - 3, r);
    canvas.colour(palette::kBlack, 0.10);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return true;
}

// Draws a four-pointed star of radius r. Both control points of a side lie close to the centre,
// 0.12 r away on either axis, which pulls the sides inwards and leaves thin points at the top,
// right, bottom and left.
void sparkle(const Canvas& canvas, double cx, double cy, double r)
{
    cairo_t* cr = canvas.cr();
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    canvas.colour(palette::kWhite, 0.9);
    cairo_fill(cr);
}

/// The golden brick keeps its own colours (it is never tinted): a bevelled
/// gold block with sparkles in the corners, the centre left clear for digits.
bool paintGoldBlock(const Canvas& canvas, const Args&)
{
    cairo_t* cr = canvas.cr();
    double s = canvas.width();
    double r = s * 0.14;
    canvas.roundedRect(1, 1, s - 2, s - 2, r);
    canvas.verticalGradient(0, s, Rgb::bytes(255, 224, 72), Rgb::bytes(214, 158, 6));
    cairo_fill(cr);
    canvas.roundedRect(s * 0.09, s * 0.08, s * 0.82, s * 0.8, r * 0.7);
    canvas.verticalGradient(0, s, Rgb::bytes(255, 234, 120), palette::kGold);
    cairo_fill(cr);
    // A translucent diagonal band across the upper left of the inner face acts as the reflection.
    // It is drawn before the outline and sparkles so that they stay on top of it.
    cairo_move_to(cr, s * 0.12, s * 0.62);
    cairo_line_to(cr, s * 0.62, s * 0.1);
    cairo_line_to(cr, s * 0.8, s * 0.1);
    cairo_line_to(cr, s * 0.12, s * 0.8);
    cairo_close_path(cr);
    canvas.colour(palette::kWhite, 0.22);
    cairo_fill(cr);
    canvas.roundedRect(2, 2, s - 4, s - 4, r);
    canvas.colour(palette::kBrown, 0.55);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    sparkle(canvas, s * 0.22, s * 0.2, s * 0.09);
    sparkle(canvas, s * 0.8, s * 0.78, s * 0.07);
    return true;
}

/// A glowing ring: the extra-ball pulse and the frame of the coin pickup.
bool paintRing(const Canvas& canvas, const Args& args)
{
    cairo_t* cr = canvas.cr();
    Rgb colour = palette::named(args.text("colour"), palette::kGreen);
    double width = args.number("width", canvas.width() * 0.07);
    double cx = canvas.width() / 2.0;
    // The radius leaves room for the glow outside the ring. On a 100 px canvas the default width
    // is 7 and r is 40; the widest glow stroke is 19, so it ends at 49.5, just inside the edge at
    // 50.
    double r = canvas.width() / 2.0 - width - 3;
    // Three strokes of falling width are stacked at 12% opacity. Where all of them overlap they
    // add up to about 32% (1 - 0.88³), and the glow thins out in steps to either side.
    for (int i = 3; i >= 1; --i) {
        canvas.circle(cx, cx, r);
        canvas.colour(colour, 0.12);
        cairo_set_line_width(cr, width + i * 4);
        cairo_stroke(cr);
    }
    canvas.circle(cx, cx, r);
    canvas.colour(colour);
    cairo_set_line_width(cr, width);
    if (args.flag("dashed")) {
        // A single dash length is used for both dash and gap, so the circumference splits into 12
        // dashes and 12 gaps. The divisor must stay even, or two dashes or two gaps would meet
        // where the circle closes.
        double dash = 2 * M_PI * r / 24;
        cairo_set_dash(cr, &dash, 1, 0);
    }
    cairo_stroke(cr);
    return true;
}

/// A pickup: a dark disc with a coloured rim and the pickup's pictogram.
bool paintPickup(const Canvas& canvas, const Args& args)
{
    cairo_t* cr = canvas.cr();
    Rgb colour = palette::named(args.text("colour"), palette::kCyan);
    double cx = canvas.width() / 2.0;
    // The 8 px margin holds the largest glow disc, which reaches r + 6.
    double r = cx - 8;
    for (int i = 3; i >= 1; --i) {
        canvas.circle(cx, cx, r + i * 2);
        canvas.colour(colour, 0.12);
        cairo_fill(cr);
    }
    canvas.circle(cx, cx, r);
    canvas.colour(palette::kBoard);
    // The path is kept so that the rim is stroked along the edge of the same disc, half of its
    // width inside and half outside.
    cairo_fill_preserve(cr);
    canvas.colour(colour);
    cairo_set_line_width(cr, std::max(3.0, r * 0.12));
    cairo_stroke(cr);
    // An icon box of 1.25 r has its corners about 0.88 r from the centre, within the rim's inner
    // edge at 0.94 r for larger discs. A failed icon fails the whole picture.
    return drawIcon(canvas, args.text("icon"), cx, cx, r * 1.25, colour);
}

/// A small white ball with a "+": the extra-ball pickup inside its ring.
bool paintExtraBall(const Canvas& canvas, const Args&)
{
    cairo_t* cr = canvas.cr();
    double cx = canvas.width() / 2.0;
    canvas.circle(cx, cx, cx - 3);
    canvas.colour(palette::kWhite);
    cairo_fill(cr);
    canvas.circle(cx, cx, cx - 3);
    canvas.colour(palette::kGreen);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return drawIcon(canvas, "plus", cx, cx, cx * 1.2, palette::kGreenDark);
}

bool paintCoin(const Canvas& canvas, const Args& args)
{
    double cx = canvas.width() / 2.0;
    double cy = canvas.height() / 2.0;
    // The smaller half side is used, so the coin stays round and whole on a canvas that is not
    // square.
    double r = std::min(cx, cy) - 2;
    drawCoin(canvas, cx, cy, r);
    if (args.flag("plus")) {
        double pr = r * 0.42;
        // The badge centre is 0.68 r right and down, about 0.96 r from the coin's centre, so the
        // badge straddles the rim at the lower right.
        canvas.circle(cx + r * 0.68, cy + r * 0.68, pr);
        canvas.colour(palette::kGreen);
        cairo_fill(canvas.cr());
        drawIcon(canvas, "plus", cx + r * 0.68, cy + r * 0.68, pr * 1.5, palette::kWhite);
    }
    return true;
}

/// A laser flash along the long side: white core, glow fading to nothing.
bool paintBeam(const Canvas& canvas, const Args& args)
{
    cairo_t* cr = canvas.cr();
    Rgb colour = palette::named(args.text("colour"), palette::kCyan);
    // The glow varies across the shorter side and is constant along the longer one. A square
    // canvas counts as horizontal.
    bool vertical = canvas.height() > canvas.width();
    double across = vertical ? canvas.width() : canvas.height();
    cairo_pattern_t* glow = vertical ? cairo_pattern_create_linear(0, 0, across, 0)
                                     : cairo_pattern_create_linear(0, 0, 0, across);
    // The stops mirror each other around 0.5. With 40 px across, the solid white core runs from 18
    // to 22 px. The end stops keep the beam colour at zero opacity, so the outer fade changes only
    // opacity and not hue.
    cairo_pattern_add_color_stop_rgba(glow, 0.0, colour.r, colour.g, colour.b, 0);
    cairo_pattern_add_color_stop_rgba(glow, 0.35, colour.r, colour.g, colour.b, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 0.45, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.55, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.65, colour.r, colour.g, colour.b, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    // Cairo holds its own reference to a source pattern, so this releases only the one taken at
    // creation.
    cairo_pattern_destroy(glow);
    return true;
}

/// The aim arrow points to -x (its anchor is the right end, at the ball).
bool paintArrow(const Canvas& canvas, const Args&)
{
    cairo_t* cr = canvas.cr();
    double w = canvas.width();
    double h = canvas.height();
    // The head's length comes from the height, so a wider canvas lengthens the shaft and leaves
    // the head's shape alone.
    double head = h * 1.1;
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1, 1, 1, 1, 0.25);
    cairo_set_source(cr, fade);
    // The outline starts at the tip and runs round the upper barb, the shaft and the lower barb.
    // The barbs sweep back because the shaft joins at 0.8 of the head length. The shaft tapers
    // from 28% of the height at the head (0.36 to 0.64) to 12% at the tail.
    cairo_move_to(cr, 2, h / 2);
    cairo_line_to(cr, head, 3);
    cairo_line_to(cr, head * 0.8, h * 0.36);
    cairo_line_to(cr, w - 4, h * 0.44);
    cairo_line_to(cr, w - 4, h * 0.56);
    cairo_line_to(cr, head * 0.8, h * 0.64);
    cairo_line_to(cr, head, h - 3);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    return true;
}

/// The dotted aim line; the game draws it translucent.
bool paintDots(const Canvas& canvas, const Args& args)
{
    cairo_t* cr = canvas.cr();
    double r = canvas.height() / 2.0 - 2;
    // The default spacing is six radii between centres, which leaves two dot diameters of empty
    // space between neighbours.
    double step = args.number("step", r * 6);
    canvas.colour(palette::kWhite);
    // Dots are laid from the right end, so that end stays fixed and any leftover space falls on
    // the left. At 200 x 20, r is 8 and the step 48, giving centres 190, 142, 94 and 46; the next
    // would be -2 and is dropped. The step must be positive for the loop to end.
    for (double x = canvas.width() - r - 2; x > r; x -= step) {
        canvas.circle(x, canvas.height() / 2.0, r);
        cairo_fill(cr);
    }
    return true;
}

/// The guide: a dashed swipe path with arrows at both ends over which the
/// hand moves from left to right.
bool paintGuideline(const Canvas& canvas, const Args&)
{
    cairo_t* cr = canvas.cr();
    double w = canvas.width();
    double h = canvas.height();
    // Round caps on the 12 px line add 6 px to both ends of a dash, so 26 on and 18 off appear as
    // 38 px dashes with 6 px gaps.
    double dash[] = {26, 18};
    cairo_move_to(cr, 50, h - 40);
    cairo_curve_to(cr, w * 0.3, 20, w * 0.7, 20, w - 50, h - 40);
    cairo_set_dash(cr, dash, 2, 0);
    canvas.colour(palette::kWhite, 0.9);
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // Fills a triangle with its tip 34 px from (x, y) in the given direction and its back corners
    // 30 px away at 2.3 radians to either side. As y grows downwards, an angle of 1.0 points down
    // and right, and π - 1.0 is its mirror image, down and left.
    auto head = [&](double x, double y, double angle) {
        cairo_move_to(cr, x + 34 * std::cos(angle), y + 34 * std::sin(angle));
        cairo_line_to(cr, x + 30 * std::cos(angle + 2.3), y + 30 * std::sin(angle + 2.3));
        cairo_line_to(cr, x + 30 * std::cos(angle - 2.3), y + 30 * std::sin(angle - 2.3));
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    head(w - 42, h - 30, 1.0);
    head(42, h - 30, M_PI - 1.0);
    return true;
}

/// A pointing hand (index finger up) in a 130 × 160 box; the angle turns it.
bool paintHand(const Canvas& canvas, const Args& args)
{
    cairo_t* cr = canvas.cr();
    double scale = std::min(canvas.width() / 130.0, canvas.height() / 160.0);
    double angle = args.number("angle", 0) * M_PI / 180;
    // From about 45° to 135°, and likewise on the opposite side, the hand lies nearer to
    // horizontal, so the fit is made against a box with its sides swapped.
    if (std::fabs(std::sin(angle)) > 0.7)
        scale = std::min(canvas.width() / 160.0, canvas.height() / 130.0);
    // Cairo applies the last transform to the points first. The box is therefore moved so that its
    // centre (65, 80) is the origin, then scaled, turned about that point and finally placed in
    // the middle of the canvas.
    cairo_translate(cr, canvas.width() / 2.0, canvas.height() / 2.0);
    cairo_rotate(cr, angle);
    cairo_scale(cr, scale * 0.92, scale * 0.92);
    cairo_translate(cr, -65, -80);
    auto shape = [&] {
        canvas.roundedRect(44, 6, 32, 92, 16);
        canvas.roundedRect(74, 56, 24, 52, 12);
        canvas.roundedRect(94, 64, 22, 48, 11);
        canvas.roundedRect(24, 72, 90, 82, 26);
        // Saving and restoring undoes only the thumb's rotation; the path is not part of the saved
        // state, so the thumb stays joined to the other pieces.
        cairo_save(cr);
        cairo_translate(cr, 26, 104);
        cairo_rotate(cr, -0.7);
        canvas.roundedRect(-34, -13, 56, 26, 13);
        cairo_restore(cr);
    };
    // The outline is stroked first and the white fill put over it. The fill hides the inner half
    // of the stroke and the seams between overlapping pieces, leaving one outline of 5 units
    // around the whole hand. The stroke consumes the path, so the shape is built again for the
    // fill.
    shape();
    canvas.colour(palette::kBlueGrey);
    cairo_set_line_width(cr, 10);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    shape();
    canvas.colour(palette::kWhite);
    cairo_fill(cr);
    return true;
}

/// A soft square shard for the break particles (tinted by the emitter).
bool paintShard(const Canvas& canvas, const Args&)
{
    cairo_t* cr = canvas.cr();
    double s = canvas.width();
    // Opacity is still 90% at 0.6 of the radius and reaches zero at half the side. The square's
    // corners lie beyond that, where the last stop carries on, so they fade out completely.
    cairo_pattern_t* soft = cairo_pattern_create_radial(s / 2, s / 2, 0, s / 2, s / 2, s / 2);
    cairo_pattern_add_color_stop_rgba(soft, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(soft, 0.6, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(soft, 1, 1, 1, 1, 0);
    canvas.roundedRect(2, 2, s - 4, s - 4, s * 0.2);
    cairo_set_source(cr, soft);
    cairo_fill(cr);
    cairo_pattern_destroy(soft);
    return true;
}

} // namespace

// The painters have internal linkage, so a new one cannot be reached from other files until it is
// added under a name here.
void registerBoardPainters(PainterRegistry& registry)
{
    registry.add("brick", paintBrick);
    registry.add("goldblock", paintGoldBlock);
    registry.add("ring", paintRing);
    registry.add("pickup", paintPickup);
    registry.add("extraball", paintExtraBall);
    registry.add("coin", paintCoin);
    registry.add("beam", paintBeam);
    registry.add("arrow", paintArrow);
    registry.add("dots", paintDots);
    registry.add("guideline", paintGuideline);
    registry.add("hand", paintHand);
    registry.add("shard", paintShard);
}

} // namespace yb::assetgen
