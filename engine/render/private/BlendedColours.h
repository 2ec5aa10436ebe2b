#pragma once

#include "base/Color.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace yb {

/// The colour SDL's software renderer leaves where a translucent colour is
/// blended over an opaque one, found by having it blend one pixel and kept.
/// Filling with it gives the very pixels that blending would, at the cost
/// of an opaque fill.
class BlendedColours {
public:
    /// `over` (its alpha blends) on opaque `under`; the result is opaque.
    /// Nothing when SDL cannot be asked (no memory for a pixel).
    [[nodiscard]] std::optional<Color4B> blend(Color4B under, Color4B over);

private:
    [[nodiscard]] static std::optional<Color4B> blendOnePixel(Color4B under, Color4B over);

    std::unordered_map<std::uint64_t, Color4B> m_known;
};

} // namespace yb
