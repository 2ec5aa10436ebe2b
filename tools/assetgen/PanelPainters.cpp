/*
 * Draws the panels, shop and leaderboard pieces, countdown parts and small marks of the interface,
 * and registers them under their manifest names. Each painter builds a path on the canvas's Cairo
 * context, sets a source, then fills or strokes, layering from back to front. The context is
 * shared state: a source or line width stays in force until replaced, and a plain fill or stroke
 * consumes the path. Coordinates grow downwards, and margins are mostly fixed pixels while shapes
 * follow the canvas size. Only the trend painter can refuse its arguments.
 */
#include "Args.h"
#include "Canvas.h"
#include "Icons.h"
#include "PainterRegistry.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace yb::assetgen {
namespace {

/// Up to three text lines: textN, textNy (fraction of the height from the
/// top), textNsize, textNcolour.
void drawTextLines(const Canvas& canvas, const Args& args, double maxWidth)
{
    for (int i = 1; i <= 3; ++i) {
        std::string key = "text" + std::to_string(i);
        // Numbers may be skipped: text2 is drawn even without text1.
        if (!args.has(key))
            continue;
        std::string text = args.text(key);
        double size = canvas.fittedSize(text, args.number(key + "size", 48), maxWidth);
        Rgb colour = palette::named(args.text(key + "colour"), palette::kWhite);
        // Lines given no y all land at half the height, so several lines need their own values.
        canvas.centredText(text, canvas.width() / 2.0, canvas.height() * args.number(key + "y", 0.5), size, colour);
    }
}

/// A rounded panel: fill, optional border and shadow, optional text lines.
bool paintPanel(const Canvas& canvas, const Args& args)
{
    cairo_t* cr = canvas.cr();
    // The wider margin leaves room for the shadow, which is drawn 4 lower than the panel.
    double inset = args.flag("shadow") ? 14 : 2;
    double w = canvas.width() - 2 * inset;
    double h = canvas.height() - 2 * inset;
    double radius = args.number("radius", 28);
    if (args.flag("shadow"))
        canvas.softShadow(inset, inset + 4, w, h, radius, 10, 0.5);
    canvas.roundedRect(inset, inset, w, h, radius);
    canvas.colour(palette::named(args.text("fill"), palette::kBoard));
    cairo_fill(cr);
    double border = args.number("borderwidth", 0);
    if (border > 0) {
        // A stroke straddles its path, so the path moves in by half the border to keep the outer
        // edge on the fill's edge. A border of 6 moves it in by 3 and cuts a radius of 28 to 25.
        canvas.roundedRect(inset + border / 2, inset + border / 2, w - border, h - border, radius - border / 2);
        canvas.colour(palette::named(args.text("border"), palette::kBlueGrey));
        cairo_set_line_width(cr, border);
        cairo_stroke(cr);
    }
    // Keeps text clear of the rounded corners: a 400 wide panel without shadow and with radius 28
    // allows 396 - 56 = 340.
    drawTextLines(canvas, args, w - 2 * radius);
    return true;
}

/// The shop header: a board-coloured bar with a gold rule along its bottom.
bool paintTitleBar(const Canvas& canvas, const Args&)
{
    cairo_t* cr = canvas.cr();
    double w = canvas.width();
    double h = canvas.height();
    canvas.verticalGradient(0, h, palette::kBoard.mixed(palette::kBlueGrey, 0.12), palette::kBoard);
    cairo_rectangle(cr, 0, 0, w, h - 8);
    cairo_fill(cr);
    canvas.colour(palette::kGold);
    cairo_rectangle(cr, 0, h - 8, w, 6);
    cairo_fill(cr);
    canvas.colour(palette::kBlack, 0.35);
    cairo_rectangle(cr, 0, h - 2, w, 2);
    cairo_fill(cr);
    return true;
}

/// A skin cell of the shop; the selected look adds a gold frame and a tick.
bool paintCell(const Canvas& canvas, const Args& args)
{
    cairo_t* cr = canvas.cr();
    bool selected = args.flag("selected");
    double w = canvas.width();
    double h = canvas.height();
    canvas.roundedRect(4, 4, w - 8, h - 8, 30);
    canvas.verticalGradient(0, h, palette::kBoard.mixed(palette::kBlueGrey, 0.22), palette::kBoard);
    cairo_fill(cr);
    // A faint white glow that fades out at 45% of the width; past that radius the last,
    // transparent stop carries on. The cell outline is built again because the previous fill
    // consumed it.
    cairo_pattern_t* spot = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w * 0.45);
    cairo_pattern_add_color_stop_rgba(spot, 0, 1, 1, 1, 0.10);
    cairo_pattern_add_color_stop_rgba(spot, 1, 1, 1, 1, 0);
    cairo_set_source(cr, spot);
    canvas.roundedRect(4, 4, w - 8, h - 8, 30);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only the local one.
    cairo_pattern_destroy(spot);
    // The outer edge stays 4 from the picture's edge in both states; the thicker selected border
    // grows inwards, so the cell does not seem to change size.
    double border = selected ? 10 : 4;
    canvas.roundedRect(4 + border / 2, 4 + border / 2, w - 8 - border, h - 8 - border, 30 - border / 2);
    canvas.colour(selected ? palette::kGold : palette::kBlueGrey, selected ? 1.0 : 0.7);
    cairo_set_line_width(cr, border);
    cairo_stroke(cr);
    if (selected) {
        canvas.circle(w - 52, 52, 30);
        canvas.colour(palette::kGold);
        cairo_fill(cr);
        drawIcon(canvas, "check", w - 52, 52, 44, palette::kBoard);
    }
    return true;
}

/// A leaderboard row; rows use the full picture, items sit at y = height / 2.
bool paintRow(const Canvas& canvas, const Args& args)
{
    cairo_t* cr = canvas.cr();
    double w = canvas.width();
    double h = canvas.height();
    Rgb fill = palette::named(args.text("fill"), palette::kPaper);
    canvas.roundedRect(3, 3, w - 6, h - 10, 24);
    canvas.colour(fill.scaled(0.7));
    cairo_fill(cr);
    // This face is 4 shorter than the darker shape beneath it, which leaves a 4 pixel lip showing
    // along the bottom.
    canvas.roundedRect(3, 3, w - 6, h - 14, 24);
    canvas.verticalGradient(0, h, fill.mixed(palette::kWhite, 0.12), fill);
    cairo_fill(cr);
    return true;
}

/// The 2-coins offer of the coin shop: a card with a coin stack, two lines of
/// text and a green "WATCH" pill; pressed darkens and lowers the card.
bool paintOffer(const Canvas& canvas, const Args& args)
{
    cairo_t* cr = canvas.cr();
    bool pressed = args.flag("pressed");
    double w = canvas.width();
    double h = canvas.height();
    // Pressing moves the card down by 8 to y = 14, exactly where the shadow lies otherwise, so the
    // shadow is left out then.
    double shift = pressed ? 8 : 0;
    if (!pressed) {
        canvas.roundedRect(6, 14, w - 12, h - 20, 36);
        canvas.colour(palette::kBlack, 0.45);
        cairo_fill(cr);
    }
    canvas.roundedRect(6, 6 + shift, w - 12, h - 20, 36);
    Rgb face = palette::kBoard.mixed(palette::kBlueGrey, 0.3);
    canvas.colour(pressed ? face.scaled(0.8) : face);
    // Preserving the path lets the gold outline reuse it.
    cairo_fill_preserve(cr);
    canvas.colour(palette::kGold, 0.8);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Coins, text and pill are all placed from cy, so including shift here moves them together
    // with the card.
    double cy = (h - 14) / 2 + shift;
    // The coins climb to the right, at x 130, 154 and 178 and at y offsets 30, 0 and -30, each one
    // overlapping the one before.
    for (int i = 0; i < 3; ++i)
        drawCoin(canvas, 130 + i * 24, cy + 30 - i * 30, 62);
    canvas.centredText(args.text("text1", "FREE COINS"), w * 0.45, cy - 40, 64, palette::kGold);
    canvas.centredText(args.text("text2", "Watch a video: +20 coins"), w * 0.45, cy + 45, 42, palette::kWhite);
    const double pillW = 290;
    const double pillH = 110;
    // The pill ends 40 short of the right edge, and a radius of half its height gives it round
    // ends.
    double px = w - pillW - 40;
    canvas.roundedRect(px, cy - pillH / 2, pillW, pillH, pillH / 2);
    canvas.colour(pressed ? palette::kGreen.scaled(0.8) : palette::kGreen);
    cairo_fill(cr);
    drawIcon(canvas, "video", px + 62, cy, 52, palette::kWhite);
    // Centred at 185 with at most 160 of width, the word stays between 105 and 265 in the pill, to
    // the right of the icon.
    canvas.centredText("WATCH", px + 185, cy, canvas.fittedSize("WATCH", 40, 160), palette::kWhite);
    return true;
}

/// The revive countdown ring (a radial timer reveals it) and its track.
bool paintCountdownRing(const Canvas& canvas, const Args& args)
{
    cairo_t* cr = canvas.cr();
    double c = canvas.width() / 2.0;
    double width = args.number("width", 30);
    // Keeps the outer edge of the stroke 3 inside the picture. At 200 wide with width 30, c is 100
    // and the radius 82, so the ring covers 67 to 97. The centre uses the width for both axes, so
    // the picture should be square.
    canvas.circle(c, c, c - width / 2 - 3);
    canvas.colour(palette::named(args.text("colour"), palette::kGold));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    return true;
}

bool paintCountdownTrack(const Canvas& canvas, const Args&)
{
    cairo_t* cr = canvas.cr();
    double c = canvas.width() / 2.0;
    canvas.circle(c, c, c - 4);
    canvas.colour(palette::kBoard);
    cairo_fill(cr);
    // The ring is raised by 10 yet stays on the disc: its outer radius is c - 15, so it reaches at
    // most c - 5 from the disc's centre, inside c - 4.
    canvas.circle(c, c - 10, c - 30);
    canvas.colour(palette::kBlueGrey, 0.45);
    cairo_set_line_width(cr, 30);
    cairo_stroke(cr);
    drawIcon(canvas, "video", c, c - 10, c * 0.7, palette::kWhite);
    return true;
}

/// The busy spinner: twelve dots fading around a circle.
bool paintSpinner(const Canvas& canvas, const Args&)
{
    cairo_t* cr = canvas.cr();
    double c = canvas.width() / 2.0;
    double dot = c * 0.14;
    for (int i = 0; i < 12; ++i) {
        // Steps of 30 degrees, starting at the top and running clockwise.
        double angle = i * M_PI / 6 - M_PI / 2;
        // The radius grows from half of dot to all of it at i = 11. Placing centres at c - dot - 4
        // keeps even the largest dot 4 inside the edge.
        canvas.circle(c + (c - dot - 4) * std::cos(angle), c + (c - dot - 4) * std::sin(angle), dot * (0.5 + i / 22.0));
        // Opacity climbs from 0.15 to 1, so the gold dot is the brightest end of the tail.
        canvas.colour(i == 11 ? palette::kGold : palette::kWhite, 0.15 + 0.85 * i / 11.0);
        cairo_fill(cr);
    }
    return true;
}

/// A neutral avatar: head and shoulders in a circle.
bool paintAvatar(const Canvas& canvas, const Args&)
{
    cairo_t* cr = canvas.cr();
    double c = canvas.width() / 2.0;
    canvas.circle(c, c, c - 2);
    canvas.colour(palette::kGrey.mixed(palette::kPaper, 0.5));
    cairo_fill_preserve(cr);
    // The clip is confined by save and restore; otherwise it would also cut the rim stroked at the
    // end. It takes the circle preserved by the fill.
    cairo_save(cr);
    cairo_clip(cr);
    canvas.colour(palette::kWhite, 0.9);
    canvas.circle(c, c * 0.78, c * 0.36);
    cairo_fill(cr);
    // The shoulders are the top of a circle centred on the bottom edge. It starts at 1.22 c, just
    // below the head's end at 1.14 c, and the clip trims the rest.
    canvas.circle(c, c * 2.0, c * 0.78);
    cairo_fill(cr);
    cairo_restore(cr);
    // The stroke reaches from c - 5.5 to c - 0.5 and so covers the edge of the disc at c - 2.
    canvas.circle(c, c, c - 3);
    canvas.colour(palette::kWhite);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    return true;
}

/// A rank trend mark: up (green), level (grey) or down (red).
bool paintTrend(const Canvas& canvas, const Args& args)
{
    cairo_t* cr = canvas.cr();
    double s = canvas.width();
    std::string way = args.text("way");
    if (way == "up" || way == "down") {
        bool up = way == "up";
        // Down is up mirrored about the middle: at s = 100 the tip moves from 12 to 88 and the
        // base from 84 to 16.
        double tip = up ? s * 0.12 : s * 0.88;
        double base = up ? s * 0.84 : s * 0.16;
        cairo_move_to(cr, s / 2, tip);
        cairo_line_to(cr, s * 0.92, base);
        cairo_line_to(cr, s * 0.08, base);
        cairo_close_path(cr);
        canvas.colour(up ? palette::kGreen : palette::kRed);
        cairo_fill(cr);
        return true;
    }
    // A missing or misspelt way is refused before anything is drawn.
    if (way != "level")
        return false;
    canvas.roundedRect(s * 0.12, s * 0.38, s * 0.76, s * 0.24, s * 0.1);
    canvas.colour(palette::kGrey);
    cairo_fill(cr);
    return true;
}

/// The padlock over a locked skin.
bool paintLock(const Canvas& canvas, const Args&)
{
    cairo_t* cr = canvas.cr();
    double w = canvas.width();
    double h = canvas.height();
    // With y growing downwards, the angles from pi to 2 pi trace the upper half circle from left
    // to right. The next line continues into the right leg; the left leg needs a move of its own.
    cairo_arc(cr, w / 2, h * 0.38, w * 0.26, M_PI, 2 * M_PI);
    cairo_line_to(cr, w * 0.76, h * 0.5);
    cairo_move_to(cr, w * 0.24, h * 0.38);
    cairo_line_to(cr, w * 0.24, h * 0.5);
    canvas.colour(palette::kPaper.scaled(0.8));
    cairo_set_line_width(cr, w * 0.12);
    cairo_stroke(cr);
    // Drawn after the shackle so that the body, starting at 0.46 h, hides the leg ends at 0.5 h.
    canvas.roundedRect(w * 0.1, h * 0.46, w * 0.8, h * 0.5, w * 0.1);
    canvas.verticalGradient(h * 0.46, h * 0.96, palette::kGold, palette::kGoldDark);
    cairo_fill(cr);
    canvas.circle(w / 2, h * 0.66, w * 0.08);
    canvas.colour(palette::kBrown);
    cairo_fill(cr);
    // The slot is filled with the brown still set from the round part of the keyhole.
    cairo_rectangle(cr, w / 2 - w * 0.035, h * 0.68, w * 0.07, h * 0.14);
    cairo_fill(cr);
    return true;
}

/// The frame that holds a downloaded promotion icon.
bool paintIconFrame(const Canvas& canvas, const Args& args)
{
    cairo_t* cr = canvas.cr();
    double s = canvas.width();
    // Half of the 8 wide outline falls outside this path, leaving 2 pixels free at the picture's
    // edge.
    canvas.roundedRect(6, 6, s - 12, s - 12, s * 0.2);
    canvas.colour(args.flag("pressed") ? palette::kBlueGrey.scaled(0.75) : palette::kBlueGrey);
    cairo_fill_preserve(cr);
    canvas.colour(palette::kWhite);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    return true;
}

} // namespace

// Called while the registry is being built. Names share one map with the other painter families,
// so a repeated name would replace a painter without notice.
void registerPanelPainters(PainterRegistry& registry)
{
    registry.add("panel", paintPanel);
    registry.add("titlebar", paintTitleBar);
    registry.add("cell", paintCell);
    registry.add("row", paintRow);
    registry.add("offer", paintOffer);
    registry.add("countdown", paintCountdownRing);
    registry.add("countdowntrack", paintCountdownTrack);
    registry.add("spinner", paintSpinner);
    registry.add("avatar", paintAvatar);
    registry.add("trend", paintTrend);
    registry.add("lock", paintLock);
    registry.add("iconframe", paintIconFrame);
}

} // namespace yb::assetgen
