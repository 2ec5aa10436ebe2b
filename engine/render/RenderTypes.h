#pragma once

#include "base/Color.h"
#include "base/Geometry.h"

#include <cstddef>

namespace yb {

class Texture;

/// How a drawing combines with what is already on the target.
enum class BlendMode {
    /// Source over destination with straight (non-premultiplied) alpha.
    Alpha,
    /// Source added to destination, weighted by source alpha (glows, particles).
    Additive,
    /// Source replaces destination.
    Opaque,
};

/// One corner of a triangle mesh for Renderer::drawTriangles.
struct Vertex {
    /// World position in design units (y up).
    Vec2 position;
    /// Texture coordinate, 0..1 across the whole texture, v down (row 0 at v = 0).
    Vec2 uv;
    Color4B color;
};

/// A textured rectangle to draw: part of a texture stretched over a
/// rectangle of the node's space.
struct TextureQuad {
    /// Non-owning; must stay alive for the call.
    Texture* texture = nullptr;
    /// Source rectangle in texture pixels (origin top-left, y down). For a
    /// rotated source it is the unrotated size: the pixels occupy height x width.
    Rect source;
    /// The source is stored turned 90 degrees clockwise (packed atlases).
    bool sourceRotated = false;
    /// Destination rectangle in node space (design units, y up).
    Rect quad;
    /// Multiplies the texture's colour and alpha.
    Color4B tint;
    BlendMode blend = BlendMode::Alpha;
};

/// What the renderer drew for the last frame, for tests and benchmarks.
struct RenderStats {
    /// Every SDL draw call issued (copies, fills, geometry).
    std::size_t drawCalls = 0;
    /// Axis-aligned texture copies (the fast path).
    std::size_t plainCopies = 0;
    /// Plain copies taken from a baked, pre-scaled and pre-tinted version.
    std::size_t bakedCopies = 0;
    /// Rotated or flipped texture copies.
    std::size_t rotatedCopies = 0;
    /// Triangle meshes (skewed quads, rotated atlas sources, meshes).
    std::size_t geometryCalls = 0;
    /// Solid rectangles.
    std::size_t fills = 0;
    /// Colour, alpha or blend-mode changes applied to a texture.
    std::size_t textureStateChanges = 0;
    /// Draws skipped because they were fully transparent or empty.
    std::size_t skipped = 0;
    /// Pixels filled by solid rectangles and the clear.
    std::size_t filledPixels = 0;
    /// Of those, pixels a translucent fill was blended into (elsewhere it
    /// was folded into the opaque colour below it).
    std::size_t blendedPixels = 0;
    /// Pixels of the regions drawn: all of the target, or what changed.
    std::size_t redrawnPixels = 0;
};

} // namespace yb
