// The application icon the desktop shows in its launcher: the playfield in a
// rounded tile, a row of bricks under the top edge, the ball on the floor
// line and its dotted aim towards them.

#include "Args.h"
#include "Canvas.h"
#include "PainterRegistry.h"

#include <algorithm>
#include <cmath>

namespace yb::assetgen {
namespace {

void drawTile(const Canvas& canvas, double s)
{
    canvas.roundedRect(s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.2);
    canvas.verticalGradient(0, s, palette::kBackdrop.scaled(1.25), palette::kBoard);
    cairo_fill(canvas.cr());
}

/// Three bricks side by side, the middle one gold.
void drawBricks(const Canvas& canvas, double s)
{
    const Rgb colours[] = { palette::kCyan, palette::kGold, palette::kMagenta };
    const double side = s * 0.22;
    const double gap = s * 0.045;
    const double left = (s - 3 * side - 2 * gap) / 2;
    for (int i = 0; i < 3; ++i) {
        const double x = left + i * (side + gap);
        const double y = s * (i == 1 ? 0.17 : 0.22);
        canvas.roundedRect(x, y, side, side, side * 0.18);
        canvas.verticalGradient(y, y + side, colours[i].scaled(1.15), colours[i].scaled(0.8));
        cairo_fill(canvas.cr());
    }
}

/// The aim from the ball at the bottom towards the gold brick, as dots that
/// stay visible down to the smallest size.
void drawAim(const Canvas& canvas, double s, double ballX, double ballY)
{
    const double targetX = s * 0.5;
    const double targetY = s * 0.45;
    const int dots = 4;
    for (int i = 1; i <= dots; ++i) {
        const double t = static_cast<double>(i) / (dots + 1);
        canvas.circle(ballX + (targetX - ballX) * t, ballY + (targetY - ballY) * t, std::max(0.6, s * 0.022));
    }
    canvas.colour(palette::kWhite, 0.85);
    cairo_fill(canvas.cr());
}

bool paintAppIcon(const Canvas& canvas, const Args&)
{
    const double s = canvas.width();
    drawTile(canvas, s);
    drawBricks(canvas, s);
    const double ballX = s * 0.36;
    const double ballY = s * 0.78;
    drawAim(canvas, s, ballX, ballY);
    canvas.circle(ballX, ballY, s * 0.075);
    canvas.colour(palette::kWhite);
    cairo_fill(canvas.cr());
    return true;
}

} // namespace

void registerAppIconPainters(PainterRegistry& registry)
{
    registry.add("appicon", paintAppIcon);
}

} // namespace yb::assetgen
