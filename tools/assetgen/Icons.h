#pragma once

#include "Palette.h"

#include <string_view>

namespace yb::assetgen {

class Canvas;

/// Flat pictograms drawn in one colour inside a square of side size centred
/// on (cx, cy): play, replay, home, share, trophy, heart, ball, video, close,
/// speaker, mute, lock, wifi, check, cross, people, globe, pause, back, clock,
/// star, plus, shuffle, arrows_h, arrows_v, fastforward, recall, gear. False
/// for an unknown name.
bool drawIcon(const Canvas& canvas, std::string_view name, double cx, double cy, double size, Rgb colour);

/// A five-pointed star path centred on (cx, cy) (not filled).
void starPath(const Canvas& canvas, double cx, double cy, double outer, double inner);

/// A coin: gold disc with a rim and an embossed star; radius r.
void drawCoin(const Canvas& canvas, double cx, double cy, double r);

} // namespace yb::assetgen
