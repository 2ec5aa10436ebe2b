#include "Args.h"
#include "Canvas.h"
#include "Icons.h"
#include "PainterRegistry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace yb::assetgen {
namespace {

// The colour pair of a style: face fills the button, ink draws its icon and caption. Darker lips
// and pressed faces are computed from face and need no entries of their own.
struct ButtonStyle {
    Rgb face;
    Rgb ink;
};

/// Face and caption colours of the button styles; the lip is a darker face.
bool styleOf(const std::string& name, ButtonStyle& style)
{
    // Built once, on the first call. For a name not listed here, style is left untouched.
    static const std::map<std::string, ButtonStyle> kStyles = {
        {"gold", {palette::kGold, palette::kBoard}},
        {"blue", {palette::kBlueGrey, palette::kWhite}},
        {"green", {palette::kGreen, palette::kWhite}},
        {"red", {palette::kRed, palette::kWhite}},
        {"grey", {palette::kGrey, palette::kWhite}},
        {"board", {palette::kBoard.mixed(palette::kBlueGrey, 0.18), palette::kBlueGrey.mixed(palette::kWhite, 0.3)}},
        {"paper", {palette::kPaper, palette::kDeepBlue}},
    };
    auto it = kStyles.find(name);
    if (it == kStyles.end())
        return false;
    style = it->second;
    return true;
}

/// Icon and caption side by side, centred on (cx, cy) within maxWidth; false
/// for an unknown icon.
bool drawLabel(const Canvas& canvas, const Args& args, double cx, double cy, double faceHeight, double maxWidth,
               Rgb ink)
{
    std::string caption = args.text("caption");
    std::string icon = args.text("icon");
    double textSize = args.number("textsize", faceHeight * 0.46);
    double iconSize = icon.empty() ? 0 : args.number("iconsize", faceHeight * 0.56);
    // Space is added only between two parts; an icon or a caption alone is centred without it.
    double gap = icon.empty() || caption.empty() ? 0 : faceHeight * 0.16;
    // The icon keeps its size and only the text gives way. With a face height of 100 and a
    // maxWidth of 300, the default icon takes 56 and the gap 16, which leaves 228 for the caption.
    textSize = canvas.fittedSize(caption, textSize, maxWidth - iconSize - gap);
    double textWidth = caption.empty() ? 0 : canvas.textWidth(caption, textSize);
    // The parts are centred as one block. If the caption in that example measures 128, the block
    // is 200 wide and starts 100 left of cx.
    double left = cx - (iconSize + gap + textWidth) / 2;
    if (!icon.empty() && !drawIcon(canvas, icon, left + iconSize / 2, cy, iconSize, ink))
        return false;
    if (!caption.empty())
        canvas.centredText(caption, left + iconSize + gap + textWidth / 2, cy, textSize, ink);
    return true;
}

/// A face with a lip below it; pressed sinks the face onto the lip and darkens it.
void drawRaisedFace(const Canvas& canvas, double x, double y, double w, double h, double radius, double lip,
                    Rgb face, bool pressed)
{
    // h covers face and lip together, so the face itself is h - lip high. Both states end at the
    // same bottom edge, y + h, and only the top edge moves.
    cairo_t* cr = canvas.cr();
    canvas.softShadow(x, y + lip, w, h - lip, radius, 3, pressed ? 0.15 : 0.3);
    // The lip is a copy of the face shifted down by lip, and the face drawn over it leaves just
    // the bottom strip visible. A pressed face would cover it entirely, so it is left out.
    if (!pressed) {
        canvas.roundedRect(x, y + lip, w, h - lip, radius);
        canvas.colour(face.scaled(0.68));
        cairo_fill(cr);
    }
    Rgb top = pressed ? face.scaled(0.8) : face;
    double faceY = pressed ? y + lip : y;
    canvas.roundedRect(x, faceY, w, h - lip, radius);
    canvas.colour(top);
    cairo_fill(cr);
    // A faint sheen on the upper half keeps the flat look from reading as a hole.
    canvas.roundedRect(x + 4, faceY + 3, w - 8, (h - lip) * 0.45, std::max(0.0, radius - 4));
    canvas.colour(palette::kWhite, pressed ? 0.06 : 0.14);
    cairo_fill(cr);
}

bool paintButton(const Canvas& canvas, const Args& args)
{
    ButtonStyle style;
    if (!styleOf(args.text("style", "blue"), style))
        return false;
    bool pressed = args.flag("pressed");
    const double margin = 4;
    double w = canvas.width() - 2 * margin;
    double h = canvas.height() - 2 * margin;
    // The lip is a whole number of pixels and at least 4, so it still shows on small buttons. A
    // height of 100 gives 8.
    double lip = std::max(4.0, std::round(h * 0.08));
    double radius = args.number("radius", (h - lip) * 0.32);
    drawRaisedFace(canvas, margin, margin, w, h, radius, lip, style.face, pressed);
    // This has to match the shift drawRaisedFace applies to a pressed face, or the label would no
    // longer sit in its middle.
    double faceTop = margin + (pressed ? lip : 0);
    // The label is kept to the straight part between the rounded corners, with 4 px to spare at
    // either side.
    return drawLabel(canvas, args, canvas.width() / 2.0, faceTop + (h - lip) / 2, h - lip, w - 2 * radius - 8,
                     style.ink);
}

/// A round button with a pictogram and an optional small caption under it.
bool paintRoundButton(const Canvas& canvas, const Args& args)
{
    ButtonStyle style;
    if (!styleOf(args.text("style", "blue"), style))
        return false;
    cairo_t* cr = canvas.cr();
    bool pressed = args.flag("pressed");
    double size = std::min(canvas.width(), canvas.height());
    double lip = std::max(3.0, std::round(size * 0.05));
    // Face and lip are centred as a pair with a 4 px margin. For a size of 200 the lip is 10, r is
    // 91 and cy is 95: the face spans 4 to 186 and the lip reaches 196. Pressed, cy becomes 105
    // and the face itself ends at 196.
    double r = size / 2 - lip / 2 - 4;
    double cx = canvas.width() / 2.0;
    double cy = canvas.height() / 2.0 - lip / 2 + (pressed ? lip : 0);
    if (!pressed) {
        canvas.circle(cx, cy + lip, r);
        canvas.colour(style.face.scaled(0.68));
        cairo_fill(cr);
    }
    canvas.circle(cx, cy, r);
    canvas.colour(pressed ? style.face.scaled(0.8) : style.face);
    cairo_fill(cr);
    canvas.circle(cx, cy, r - std::max(2.0, r * 0.06));
    canvas.colour(palette::kWhite, pressed ? 0.1 : 0.22);
    cairo_set_line_width(cr, std::max(2.0, r * 0.04));
    cairo_stroke(cr);
    std::string caption = args.text("caption");
    std::string icon = args.text("icon");
    // A caption needs the lower part of the disc, so the icon is made smaller and raised to make
    // room for it.
    double iconSize = r * (caption.empty() ? 1.05 : 0.8);
    double iconY = caption.empty() ? cy : cy - r * 0.18;
    if (!icon.empty() && !drawIcon(canvas, icon, cx, iconY, iconSize, style.ink))
        return false;
    if (!caption.empty()) {
        // At half a radius below the centre the disc is about 1.73 r wide, so a limit of 1.3 r
        // keeps the caption clear of the edge.
        double textSize = canvas.fittedSize(caption, r * 0.3, r * 1.3);
        canvas.centredText(caption, cx, cy + r * 0.5, textSize, style.ink);
    }
    return true;
}

/// A tab of the leaderboard: a selected tab is a raised gold face, the other
/// one a flat board face with a blue-grey caption.
bool paintTab(const Canvas& canvas, const Args& args)
{
    bool selected = args.flag("selected");
    cairo_t* cr = canvas.cr();
    const double margin = 4;
    double w = canvas.width() - 2 * margin;
    double h = canvas.height() - 2 * margin;
    double radius = h * 0.3;
    double lip = std::round(h * 0.08);
    Rgb ink;
    if (selected) {
        drawRaisedFace(canvas, margin, margin, w, h, radius, lip, palette::kGold, false);
        ink = palette::kBoard;
    } else {
        // The extra 2 px inset takes up the outer half of the 4 px stroke. The outlined tab
        // therefore ends at margin + h, level with the bottom of a selected one.
        canvas.roundedRect(margin + 2, margin + lip + 2, w - 4, h - lip - 4, radius);
        canvas.colour(palette::kBoard);
        cairo_fill_preserve(cr);
        canvas.colour(palette::kBlueGrey);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        ink = palette::kBlueGrey.mixed(palette::kWhite, 0.25);
    }
    // An unselected tab starts one lip lower, in the position of a pressed face, and its label
    // moves down with it.
    double faceTop = margin + (selected ? 0 : lip);
    return drawLabel(canvas, args, canvas.width() / 2.0, faceTop + (h - lip) / 2, h - lip, w - 2 * radius, ink);
}

/// An on/off switch: a pill track, green with the knob at the right when
/// on, grey with the knob at the left when off.
bool paintToggle(const Canvas& canvas, const Args& args)
{
    cairo_t* cr = canvas.cr();
    const bool on = args.flag("on");
    const double margin = 4;
    const double w = canvas.width() - 2 * margin;
    const double h = canvas.height() - 2 * margin;
    const double radius = h / 2;
    canvas.softShadow(margin, margin + 2, w, h - 2, radius, 3, 0.3);
    canvas.roundedRect(margin, margin, w, h, radius);
    const Rgb track = on ? palette::kGreen : palette::kGrey;
    canvas.colour(track.scaled(0.75));
    cairo_fill(cr);
    canvas.roundedRect(margin + 3, margin + 3, w - 6, h - 6, radius - 3);
    canvas.colour(track);
    cairo_fill(cr);
    const double knobR = radius - 9;
    const double knobX = on ? margin + w - radius : margin + radius;
    canvas.circle(knobX, margin + radius + 2, knobR);
    canvas.colour(palette::kBlack, 0.25);
    cairo_fill(cr);
    canvas.circle(knobX, margin + radius, knobR);
    canvas.colour(palette::kWhite);
    cairo_fill(cr);
    // The state's mark on the bare side of the track, for those who do not read colour.
    const double markX = on ? margin + radius * 1.1 : margin + w - radius * 1.1;
    return drawIcon(canvas, on ? "check" : "cross", markX, margin + radius, radius * 0.8, palette::kWhite);
}

} // namespace

void registerButtonPainters(PainterRegistry& registry)
{
    registry.add("toggle", paintToggle);
    registry.add("button", paintButton);
    registry.add("roundbutton", paintRoundButton);
    registry.add("tab", paintTab);
}

} // namespace yb::assetgen
