#pragma once

#include "base/Geometry.h"

#include <string_view>

namespace yb {

class Sprite;
struct DrawContext;

/// Where a widget's picture names point: picture files or cached atlas frames.
enum class ImageSource { File, SpriteFrame };

/// A sprite of `name` from `source`; null for an empty name, and null (with
/// the sprite's log line) for a missing picture. Owned by the frame's pool.
[[nodiscard]] Sprite* loadImage(std::string_view name, ImageSource source);

/// Draws `image` centred in the widget's `box`, scaled by `zoom` about the
/// box's centre, with the widget's colour and opacity.
void drawImageCentred(Sprite& image, const DrawContext& context, Size box, float zoom = 1);

} // namespace yb
