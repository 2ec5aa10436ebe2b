// The content server's pictures: the cards that go with a share, and the
// promotion icon of the sister game. They are served by the ranking server
// (--content), not shipped with the game.
#include "Args.h"
#include "Canvas.h"
#include "Icons.h"
#include "PainterRegistry.h"

#include <array>
#include <cmath>
#include <string>

namespace yb::assetgen {
namespace {

constexpr std::array<Rgb, 7> kBrickTints
    = { Rgb::bytes(245, 181, 46), Rgb::bytes(144, 207, 46), Rgb::bytes(234, 34, 94), Rgb::bytes(212, 15, 186),
          Rgb::bytes(89, 15, 246), Rgb::bytes(46, 197, 163), Rgb::bytes(64, 214, 240) };

/// A row of tinted bricks with counts, as at the top of a board.
void brickRow(const Canvas& canvas, double top, double cell)
{
    double left = (canvas.width() - cell * double(kBrickTints.size())) / 2;
    for (size_t i = 0; i < kBrickTints.size(); ++i) {
        double x = left + cell * double(i) + cell * 0.06;
        canvas.roundedRect(x, top, cell * 0.88, cell * 0.88, cell * 0.14);
        canvas.colour(kBrickTints[i]);
        cairo_fill(canvas.cr());
        canvas.centredText(
            std::to_string(3 + 7 * int(i) % 11), x + cell * 0.44, top + cell * 0.44, cell * 0.42, palette::kWhite);
    }
}

/// A volley rising from the floor line: a dotted aim and its balls.
void volley(const Canvas& canvas, double fromX, double fromY, double toX, double toY, int balls)
{
    for (int i = 0; i < balls; ++i) {
        double t = double(i) / double(balls);
        canvas.circle(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t, canvas.height() * 0.018);
        canvas.colour(palette::kWhite, 0.35 + 0.65 * t);
        cairo_fill(canvas.cr());
    }
}

/// A card that goes with a share: the game's board colours, a row of
/// bricks, a volley, "YARROWBIT" and one line of words (text=).
bool paintShareCard(const Canvas& canvas, const Args& args)
{
    cairo_t* cr = canvas.cr();
    double w = canvas.width();
    double h = canvas.height();
    canvas.verticalGradient(0, h, palette::kBackdrop, palette::kBoard);
    cairo_paint(cr);
    brickRow(canvas, h * 0.07, w / 10.0);
    volley(canvas, w * 0.05, h * 0.95, w * 0.1, h * 0.3, 7);
    std::string title = args.text("title", "YARROWBIT");
    canvas.centredText(
        title, w / 2, h * 0.55, canvas.fittedSize(title, h * 0.2, w * 0.8), palette::kGold, 6, palette::kBoard);
    std::string line = args.text("text");
    canvas.centredText(line, w / 2, h * 0.75, canvas.fittedSize(line, h * 0.075, w * 0.78), palette::kPaper);
    double size = h * 0.11;
    return drawIcon(canvas, args.text("icon", "trophy"), w - size, h - size, size, palette::kGold);
}

/// The sister game's icon: a rounded square of its own colours with a stack
/// of rings and a ball, so that it reads as another game beside ours.
bool paintSisterIcon(const Canvas& canvas, const Args&)
{
    cairo_t* cr = canvas.cr();
    double w = canvas.width();
    double h = canvas.height();
    canvas.roundedRect(4, 4, w - 8, h - 8, w * 0.2);
    canvas.verticalGradient(0, h, Rgb::bytes(122, 58, 214), Rgb::bytes(46, 18, 104));
    cairo_fill(cr);
    for (int ring = 0; ring < 4; ++ring) {
        double y = h * (0.74 - 0.13 * ring);
        cairo_save(cr);
        cairo_translate(cr, w / 2, y);
        cairo_scale(cr, 1.0, 0.36);
        cairo_arc(cr, 0, 0, w * (0.34 - 0.05 * ring), 0, 2 * M_PI);
        cairo_restore(cr);
        canvas.colour(kBrickTints[size_t(ring) * 2 % kBrickTints.size()]);
        cairo_set_line_width(cr, h * 0.05);
        cairo_stroke(cr);
    }
    canvas.circle(w / 2, h * 0.24, w * 0.09);
    canvas.colour(palette::kWhite);
    cairo_fill(cr);
    return true;
}

} // namespace

void registerContentPainters(PainterRegistry& registry)
{
    registry.add("sharecard", &paintShareCard);
    registry.add("sistericon", &paintSisterIcon);
}

} // namespace yb::assetgen
