/*
 * Draws lettering, icons, a star, medals, rays, coins, a logo and a menu backdrop with cairo. A
 * painter receives the canvas and the arguments of one picture, derives most positions from the
 * canvas size and returns false when an argument names something it cannot draw.
 * registerEmblemPainters binds the painters to their names in the registry. Shapes are painted
 * back to front on one cairo context, so the order of the fills decides what stays visible.
 */
#include "Args.h"
#include "Canvas.h"
#include "Icons.h"
#include "PainterRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace yb::assetgen {
namespace {

/// A picture of words: line 1 (text, size, colour, outline), optional line 2
/// below it (text2, size2, colour2). Both fit the width.
bool paintText(const Canvas& canvas, const Args& args)
{
    double w = canvas.width();
    double h = canvas.height();
    std::string first = args.text("text");
    std::string second = args.text("text2");
    double size = canvas.fittedSize(first, args.number("size", h * 0.6), w - 24);
    // The second line defaults to half the size the first was fitted to, so a long first line
    // shrinks both.
    double size2 = second.empty() ? 0 : canvas.fittedSize(second, args.number("size2", size * 0.5), w - 24);
    double gap = second.empty() ? 0 : size * 0.3;
    // Both lines and the gap are centred as one block. With h = 100, size 40 and size2 20 the gap
    // is 12, top is 14 and the lines centre on y = 34 and y = 76; a single line lands on h / 2.
    double top = (h - (size + gap + size2)) / 2;
    Rgb outline = palette::named(args.text("outline"), palette::kBoard);
    double outlineWidth = args.number("outlinewidth", 0);
    canvas.centredText(first, w / 2, top + size / 2, size, palette::named(args.text("colour"), palette::kGold),
                       outlineWidth, outline);
    if (!second.empty())
        canvas.centredText(second, w / 2, top + size + gap + size2 / 2, size2,
                           palette::named(args.text("colour2"), palette::kWhite), outlineWidth, outline);
    return true;
}

/// One pictogram centred on the picture, optionally on a disc.
bool paintIcon(const Canvas& canvas, const Args& args)
{
    double cx = canvas.width() / 2.0;
    double cy = canvas.height() / 2.0;
    // The shorter side decides: a 200 × 120 picture gives a 108 pixel icon at the default scale.
    double size = std::min(cx, cy) * 2 * args.number("scale", 0.9);
    if (args.has("disc")) {
        canvas.circle(cx, cy, std::min(cx, cy) - 3);
        canvas.colour(palette::named(args.text("disc"), palette::kBoard));
        cairo_fill(canvas.cr());
    }
    return drawIcon(canvas, args.text("icon"), cx, cy, size, palette::named(args.text("colour"), palette::kWhite));
}

/// The gold star of the rate prompt.
bool paintStar(const Canvas& canvas, const Args&)
{
    cairo_t* cr = canvas.cr();
    double cx = canvas.width() / 2.0;
    // The centre sits below the middle because a five-pointed star reaches r upwards but only
    // about 0.81 r down.
    double cy = canvas.height() * 0.53;
    double r = std::min(canvas.width(), canvas.height()) / 2.0 - 6;
    starPath(canvas, cx, cy, r, r * 0.45);
    canvas.colour(palette::kGoldDark);
    cairo_set_line_width(cr, 10);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The path is kept for the fill, which covers the inner half of the stroke and leaves a rim of
    // 5 pixels; the inset of 6 in r makes room for it.
    cairo_stroke_preserve(cr);
    canvas.verticalGradient(cy - r, cy + r, Rgb::bytes(255, 236, 130), palette::kGold);
    cairo_fill(cr);
    return true;
}

/// A medal of the leaderboard's first three: disc with ribbon and number.
bool paintMedal(const Canvas& canvas, const Args& args)
{
    static const std::array<Rgb, 3> kMetals = {palette::kGold, Rgb::bytes(200, 208, 220), Rgb::bytes(214, 140, 72)};
    // A missing place reads as 0 and is refused, which also keeps the index into kMetals within 0
    // to 2.
    int place = args.integer("place", 0);
    if (place < 1 || place > 3)
        return false;
    cairo_t* cr = canvas.cr();
    double w = canvas.width();
    double h = canvas.height();
    Rgb metal = kMetals[size_t(place - 1)];
    // The ribbon comes first so that the disc hides its lower end: at 100 × 120 the ribbon ends at
    // y = 54 and the disc starts at y = 36.
    cairo_move_to(cr, w * 0.28, 0);
    cairo_line_to(cr, w * 0.46, h * 0.45);
    cairo_line_to(cr, w * 0.54, h * 0.45);
    cairo_line_to(cr, w * 0.72, 0);
    cairo_close_path(cr);
    canvas.colour(palette::kRed);
    cairo_fill(cr);
    double r = w * 0.4;
    double cy = h - r - 4;
    canvas.circle(w / 2, cy, r);
    canvas.colour(metal.scaled(0.72));
    cairo_fill(cr);
    canvas.circle(w / 2, cy, r * 0.82);
    canvas.colour(metal);
    cairo_fill(cr);
    canvas.centredText(std::to_string(place), w / 2, cy, r * 1.1, metal.scaled(0.45));
    return true;
}

/// Sun rays behind the bonus coins; they fade outwards and turn at run time.
bool paintRays(const Canvas& canvas, const Args& args)
{
    cairo_t* cr = canvas.cr();
    // Half the width serves as centre and radius on both axes, so the picture is expected to be
    // square.
    double c = canvas.width() / 2.0;
    int count = args.integer("count", 16);
    for (int i = 0; i < count; ++i) {
        // Ray and gap are equally wide: a count of 16 gives rays of 11.25° that start every 22.5°.
        // A count of 0 adds no ray and paints nothing.
        double a0 = 2 * M_PI * i / count;
        double a1 = a0 + M_PI / count;
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, c, a0, a1);
        cairo_close_path(cr);
    }
    // One gradient fills all the rays at once and reaches zero alpha at radius c, where the arcs
    // end, so no edge shows.
    cairo_pattern_t* fade = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(fade, 0, 1, 0.93, 0.55, 0.9);
    cairo_pattern_add_color_stop_rgba(fade, 1, 1, 0.83, 0.1, 0);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    return true;
}

/// A heap of coins for the bonus offer.
bool paintCoinPile(const Canvas& canvas, const Args&)
{
    double w = canvas.width();
    double h = canvas.height();
    double r = h * 0.22;
    const std::array<std::array<double, 2>, 9> spots = {{{0.2, 0.76}, {0.4, 0.8}, {0.6, 0.8}, {0.8, 0.76},
                                                         {0.3, 0.56}, {0.5, 0.58}, {0.7, 0.56}, {0.4, 0.36},
                                                         {0.6, 0.36}}};
    // The lower rows come first in the list, so each higher row overlaps the one beneath it.
    for (const auto& spot : spots)
        drawCoin(canvas, w * spot[0], h * spot[1], r);
    drawCoin(canvas, w * 0.5, h * 0.24, r * 1.05);
    return true;
}

/// The game's title: "YARROWBIT" in gold under a ball and a row of tinted bricks.
bool paintLogo(const Canvas& canvas, const Args& args)
{
    static const std::array<Rgb, 7> kTints = {Rgb::bytes(245, 181, 46), Rgb::bytes(144, 207, 46),
                                              Rgb::bytes(234, 34, 94),  Rgb::bytes(212, 15, 186),
                                              Rgb::bytes(89, 15, 246),  Rgb::bytes(46, 197, 163),
                                              Rgb::bytes(64, 214, 240)};
    cairo_t* cr = canvas.cr();
    double w = canvas.width();
    double h = canvas.height();
    // Nine cells span the width: the bricks take cells 1 to 7 and the ball sits in cell 0. At w =
    // 900 the first brick starts at x = 106 and is 88 wide.
    double cell = w / 9.0;
    for (size_t i = 0; i < kTints.size(); ++i) {
        double x = cell * (1 + double(i)) + 6;
        canvas.roundedRect(x, h * 0.06, cell - 12, cell - 12, cell * 0.16);
        canvas.colour(kTints[i]);
        cairo_fill(cr);
    }
    std::string title = args.text("text", "YARROWBIT");
    canvas.centredText(title, w / 2, h * 0.58, canvas.fittedSize(title, h * 0.36, w - 80), palette::kGold, 8,
                       palette::kBoard);
    canvas.centredText(args.text("text2", "BREAK THE BLOCKS"), w / 2, h * 0.86, h * 0.1, palette::kPaper);
    canvas.circle(cell * 0.55, h * 0.06 + (cell - 12) / 2, cell * 0.22);
    canvas.colour(palette::kWhite);
    cairo_fill(cr);
    return true;
}

/// The menu backdrop: the game's backdrop colour with a faint board of
/// bricks, a few balls and a vignette (saved as JPEG, so fully opaque).
bool paintMenuBackground(const Canvas& canvas, const Args&)
{
    cairo_t* cr = canvas.cr();
    double w = canvas.width();
    double h = canvas.height();
    canvas.colour(palette::kBackdrop);
    cairo_paint(cr);
    // Seven bricks of 162 at this pitch, with 13.5 left at both sides, make 1242, the width these
    // fixed coordinates suit.
    const double pitch = 175.5;
    // A fixed pattern of cells (no random source) keeps the picture reproducible.
    const uint32_t pattern = 0x2d6b5a93u;
    int bit = 0;
    for (double y = 60; y < h; y += pitch) {
        for (int c = 0; c < 7; ++c, ++bit) {
            // A set bit leaves its cell empty. The low byte 0x93 has bits 0, 1 and 4 set, so the
            // first row shows cells 2, 3, 5 and 6. After 32 cells bit / 32 becomes 1 and inverts
            // the pattern instead of repeating it.
            if (((pattern >> (bit % 32)) ^ (bit / 32)) & 1)
                continue;
            canvas.roundedRect(13.5 + c * pitch, y, 162, 162, 22);
            canvas.colour(palette::kBoard, 0.55);
            cairo_fill(cr);
        }
    }
    for (auto [x, y] : {std::pair{180.0, 1900.0}, {1010.0, 1280.0}, {320.0, 700.0}, {880.0, 420.0}}) {
        canvas.circle(x, y, 20);
        canvas.colour(palette::kWhite, 0.18);
        cairo_fill(cr);
    }
    // Clear within 0.2 h of the centre, then darkening to 0.45 black at 0.75 h; cairo extends the
    // last stop outwards, so anything beyond stays that dark.
    cairo_pattern_t* vignette = cairo_pattern_create_radial(w / 2, h * 0.45, h * 0.2, w / 2, h * 0.45, h * 0.75);
    cairo_pattern_add_color_stop_rgba(vignette, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(vignette, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, vignette);
    cairo_paint(cr);
    cairo_pattern_destroy(vignette);
    return true;
}

} // namespace

void registerEmblemPainters(PainterRegistry& registry)
{
    registry.add("text", paintText);
    registry.add("icon", paintIcon);
    registry.add("star", paintStar);
    registry.add("medal", paintMedal);
    registry.add("rays", paintRays);
    registry.add("coinpile", paintCoinPile);
    registry.add("logo", paintLogo);
    registry.add("menubg", paintMenuBackground);
}

} // namespace yb::assetgen
