#include "Icons.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace yb::assetgen {
namespace {

// Every icon draws in a 100 × 100 box centred on the origin; the colour is set.
using IconFn = void (*)(cairo_t*);

// Strokes and clears the current path. The width is in box units: 12 becomes 6 pixels when an icon
// is drawn at size 50.
void strokeRound(cairo_t* cr, double width)
{
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A filled triangle around (x, y): the tip lies size ahead along angle, the other corners 2.4 rad
// to either side of it. The fill takes the whole current path, so a line must be stroked before
// this is called.
void arrowHead(cairo_t* cr, double x, double y, double angle, double size)
{
    cairo_move_to(cr, x + std::cos(angle) * size, y + std::sin(angle) * size);
    cairo_line_to(cr, x + std::cos(angle + 2.4) * size, y + std::sin(angle + 2.4) * size);
    cairo_line_to(cr, x + std::cos(angle - 2.4) * size, y + std::sin(angle - 2.4) * size);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void play(cairo_t* cr)
{
    cairo_move_to(cr, -26, -36);
    cairo_line_to(cr, 38, 0);
    cairo_line_to(cr, -26, 36);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 10);
    // The stroke rounds the corners and grows the triangle by 5 units.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void replay(cairo_t* cr)
{
    // A clockwise circle arrow: open at the top, the head on its end.
    const double start = -M_PI / 2 + 0.7;
    // The gap is 1.1 rad wide: 0.7 to the right of the top and 0.4 to the left.
    const double end = start + 2 * M_PI - 1.1;
    cairo_arc(cr, 0, 0, 30, start, end);
    strokeRound(cr, 12);
    // On a clockwise arc the direction of travel is the angle plus a quarter turn.
    arrowHead(cr, 30 * std::cos(end), 30 * std::sin(end), end + M_PI / 2, 24);
}

void home(cairo_t* cr)
{
    cairo_move_to(cr, -42, -2);
    cairo_line_to(cr, 0, -40);
    cairo_line_to(cr, 42, -2);
    strokeRound(cr, 11);
    cairo_rectangle(cr, -28, -4, 56, 42);
    cairo_fill(cr);
}

void share(cairo_t* cr)
{
    cairo_move_to(cr, -26, -4);
    cairo_line_to(cr, 26, -30);
    cairo_move_to(cr, -26, 4);
    cairo_line_to(cr, 26, 30);
    strokeRound(cr, 9);
    for (auto [x, y] : {std::pair{-28.0, 0.0}, {28.0, -30.0}, {28.0, 30.0}}) {
        cairo_arc(cr, x, y, 13, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void trophy(cairo_t* cr)
{
    cairo_move_to(cr, -28, -40);
    cairo_line_to(cr, 28, -40);
    cairo_curve_to(cr, 28, 0, 14, 12, 0, 12);
    cairo_curve_to(cr, -14, 12, -28, 0, -28, -40);
    cairo_fill(cr);
    cairo_arc(cr, -30, -22, 13, M_PI * 0.5, M_PI * 1.5);
    // Without a new sub-path cairo would join the two handles with a line. The second arc runs in
    // the negative direction so that it bulges to the right.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 30, -22, 13, M_PI * 0.5, -M_PI * 0.5);
    strokeRound(cr, 7);
    cairo_rectangle(cr, -6, 10, 12, 18);
    cairo_rectangle(cr, -24, 28, 48, 12);
    cairo_fill(cr);
}

void heart(cairo_t* cr)
{
    cairo_move_to(cr, 0, 38);
    cairo_curve_to(cr, -60, -2, -34, -56, 0, -22);
    cairo_curve_to(cr, 34, -56, 60, -2, 0, 38);
    cairo_fill(cr);
}

void ball(cairo_t* cr)
{
    // A disc with a glint cut out of it, so it reads as a ball, not a hole.
    cairo_arc(cr, 0, 0, 38, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -13, -13, 10, 0, 2 * M_PI);
    // Both circles run the same way, so the default winding rule would fill the glint too.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

void video(cairo_t* cr)
{
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, -44, -26, 62, 52);
    cairo_fill(cr);
    cairo_move_to(cr, 22, -6);
    cairo_line_to(cr, 46, -24);
    cairo_line_to(cr, 46, 24);
    cairo_line_to(cr, 22, 6);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void cross(cairo_t* cr)
{
    cairo_move_to(cr, -28, -28);
    cairo_line_to(cr, 28, 28);
    cairo_move_to(cr, 28, -28);
    cairo_line_to(cr, -28, 28);
    strokeRound(cr, 15);
}

// Shared by speaker and mute; its fill leaves an empty path for the waves or the cross that
// follow.
void speakerBody(cairo_t* cr)
{
    cairo_move_to(cr, -44, -14);
    cairo_line_to(cr, -26, -14);
    cairo_line_to(cr, -2, -36);
    cairo_line_to(cr, -2, 36);
    cairo_line_to(cr, -26, 14);
    cairo_line_to(cr, -44, 14);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void speaker(cairo_t* cr)
{
    speakerBody(cr);
    cairo_arc(cr, 2, 0, 20, -M_PI / 3.5, M_PI / 3.5);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 2, 0, 38, -M_PI / 3.5, M_PI / 3.5);
    strokeRound(cr, 8);
}

void mute(cairo_t* cr)
{
    speakerBody(cr);
    cairo_move_to(cr, 14, -16);
    cairo_line_to(cr, 44, 16);
    cairo_move_to(cr, 44, -16);
    cairo_line_to(cr, 14, 16);
    strokeRound(cr, 8);
}

void lock(cairo_t* cr)
{
    cairo_arc(cr, 0, -12, 22, M_PI, 2 * M_PI);
    cairo_line_to(cr, 22, 2);
    cairo_move_to(cr, -22, -12);
    cairo_line_to(cr, -22, 2);
    strokeRound(cr, 10);
    // The body starts at y = -2 and so covers the ends of the shackle's legs at y = 2.
    cairo_rectangle(cr, -34, -2, 68, 44);
    cairo_fill(cr);
}

void wifi(cairo_t* cr)
{
    for (double r : {20.0, 40.0, 60.0}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 34, r, -M_PI * 0.75, -M_PI * 0.25);
    }
    strokeRound(cr, 9);
    cairo_arc(cr, 0, 34, 7, 0, 2 * M_PI);
    cairo_fill(cr);
}

void check(cairo_t* cr)
{
    cairo_move_to(cr, -32, 2);
    cairo_line_to(cr, -8, 26);
    cairo_line_to(cr, 34, -24);
    strokeRound(cr, 14);
}

void people(cairo_t* cr)
{
    for (auto [x, r, body] : {std::tuple{-18.0, 14.0, 24.0}, {20.0, 16.0, 28.0}}) {
        cairo_arc(cr, x, -14, r, 0, 2 * M_PI);
        cairo_fill(cr);
        // The fill closes the half circle along its base, giving shoulders cut flat at y = 40.
        cairo_arc(cr, x, 40, body, M_PI, 2 * M_PI);
        cairo_fill(cr);
    }
}

void globe(cairo_t* cr)
{
    cairo_arc(cr, 0, 0, 38, 0, 2 * M_PI);
    // cairo_move_to starts a new sub-path, so the lines inside are not joined to the circle's end.
    cairo_move_to(cr, -38, 0);
    cairo_line_to(cr, 38, 0);
    cairo_move_to(cr, 0, -38);
    cairo_curve_to(cr, 24, -20, 24, 20, 0, 38);
    cairo_curve_to(cr, -24, 20, -24, -20, 0, -38);
    strokeRound(cr, 7);
}

void pauseBars(cairo_t* cr)
{
    cairo_rectangle(cr, -26, -32, 18, 64);
    cairo_rectangle(cr, 8, -32, 18, 64);
    cairo_fill(cr);
}

void back(cairo_t* cr)
{
    cairo_move_to(cr, 12, -30);
    cairo_line_to(cr, -18, 0);
    cairo_line_to(cr, 12, 30);
    strokeRound(cr, 14);
}

void clock(cairo_t* cr)
{
    cairo_arc(cr, 0, 0, 36, 0, 2 * M_PI);
    cairo_move_to(cr, 0, -20);
    cairo_line_to(cr, 0, 0);
    cairo_line_to(cr, 16, 10);
    strokeRound(cr, 8);
}

void star(cairo_t* cr)
{
    for (int i = 0; i < 10; ++i) {
        double angle = -M_PI / 2 + i * M_PI / 5;
        double r = i % 2 ? 19 : 44;
        // The shift by 4 balances the star in its box: the tip reaches y = -40 and the lower
        // points about y = 40.
        cairo_line_to(cr, r * std::cos(angle), r * std::sin(angle) + 4);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

void plus(cairo_t* cr)
{
    cairo_move_to(cr, 0, -30);
    cairo_line_to(cr, 0, 30);
    cairo_move_to(cr, -30, 0);
    cairo_line_to(cr, 30, 0);
    strokeRound(cr, 14);
}

void shuffle(cairo_t* cr)
{
    cairo_move_to(cr, -40, -24);
    cairo_curve_to(cr, -6, -24, 6, 24, 32, 24);
    cairo_move_to(cr, -40, 24);
    cairo_curve_to(cr, -6, 24, 6, -24, 32, -24);
    strokeRound(cr, 9);
    arrowHead(cr, 36, 24, 0, 16);
    arrowHead(cr, 36, -24, 0, 16);
}

void arrowsH(cairo_t* cr)
{
    cairo_move_to(cr, -34, 0);
    cairo_line_to(cr, 34, 0);
    strokeRound(cr, 10);
    arrowHead(cr, 38, 0, 0, 18);
    arrowHead(cr, -38, 0, M_PI, 18);
}

void gear(cairo_t* cr)
{
    // Eight square teeth round a wheel, with a hole cut through the middle.
    constexpr int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * 2 * M_PI / teeth);
        cairo_rectangle(cr, -9, -45, 18, 20);
        cairo_restore(cr);
    }
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, 31, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 13, 0, 2 * M_PI);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

void arrowsV(cairo_t* cr)
{
    // A quarter turn of the context makes the horizontal arrow vertical; drawIcon undoes it.
    cairo_rotate(cr, M_PI / 2);
    arrowsH(cr);
}

void fastForward(cairo_t* cr)
{
    for (const double x : { -38.0, 2.0 }) {
        cairo_move_to(cr, x, -30);
        cairo_line_to(cr, x + 36, 0);
        cairo_line_to(cr, x, 30);
        cairo_close_path(cr);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void recall(cairo_t* cr)
{
    // Straight down onto the floor line.
    cairo_move_to(cr, 0, -38);
    cairo_line_to(cr, 0, 8);
    strokeRound(cr, 11);
    arrowHead(cr, 0, 18, M_PI / 2, 22);
    cairo_move_to(cr, -36, 36);
    cairo_line_to(cr, 36, 36);
    strokeRound(cr, 10);
}

const std::map<std::string, IconFn, std::less<>> kIcons = {
    {"play", play},       {"replay", replay}, {"home", home},     {"share", share},     {"trophy", trophy},
    {"heart", heart},     {"ball", ball},     {"video", video},   {"close", cross},     {"speaker", speaker},
    {"mute", mute},       {"lock", lock},     {"wifi", wifi},     {"check", check},     {"cross", cross},
    {"people", people},   {"globe", globe},   {"pause", pauseBars}, {"back", back},     {"clock", clock},
    {"star", star},       {"plus", plus},     {"shuffle", shuffle}, {"arrows_h", arrowsH}, {"arrows_v", arrowsV},
    {"fastforward", fastForward}, {"recall", recall}, {"gear", gear},
};

} // namespace

bool drawIcon(const Canvas& canvas, std::string_view name, double cx, double cy, double size, Rgb colour)
{
    auto it = kIcons.find(name);
    if (it == kIcons.end())
        return false;
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The size must not be 0: cairo takes a zero scale for an invalid matrix, and the context then
    // stays in error.
    cairo_scale(cr, size / 100.0, size / 100.0);
    canvas.colour(colour);
    // The path is not part of the state cairo_save keeps, so points left by a caller would join
    // the icon's first shape.
    cairo_new_path(cr);
    it->second(cr);
    cairo_restore(cr);
    return true;
}

// Adds ten corners 36° apart, starting at the top and switching between the outer and inner
// radius. The caller strokes or fills the path, or does both as paintStar does.
void starPath(const Canvas& canvas, double cx, double cy, double outer, double inner)
{
    cairo_t* cr = canvas.cr();
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        double angle = -M_PI / 2 + i * M_PI / 5;
        double r = i % 2 ? inner : outer;
        cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    cairo_close_path(cr);
}

void drawCoin(const Canvas& canvas, double cx, double cy, double r)
{
    cairo_t* cr = canvas.cr();
    canvas.circle(cx, cy, r);
    canvas.colour(palette::kGoldDark);
    cairo_fill(cr);
    // The face is lifted by 0.06 r, so its top meets the rim's and the rim shows below: at r = 50
    // the face has radius 47 and leaves 6 pixels at the bottom.
    canvas.circle(cx, cy - r * 0.06, r * 0.94);
    canvas.colour(palette::kGold);
    cairo_fill(cr);
    canvas.circle(cx, cy - r * 0.06, r * 0.72);
    canvas.colour(palette::kGoldDark.mixed(palette::kGold, 0.45));
    // The ring stays at least 1 wide, a floor that takes effect below r = 12.5.
    cairo_set_line_width(cr, std::max(1.0, r * 0.08));
    cairo_stroke(cr);
    starPath(canvas, cx, cy - r * 0.06, r * 0.46, r * 0.2);
    canvas.colour(palette::kGoldDark.mixed(palette::kGold, 0.3));
    cairo_fill(cr);
    cairo_arc(cr, cx - r * 0.35, cy - r * 0.45, r * 0.16, 0, 2 * M_PI);
    canvas.colour(palette::kWhite, 0.55);
    cairo_fill(cr);
}

} // namespace yb::assetgen
