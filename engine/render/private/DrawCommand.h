#pragma once

#include "base/Color.h"
#include "render/RenderTypes.h"

#include <SDL.h>

#include <cstdint>

namespace yb {

class Texture;

/// One drawing the Renderer recorded for a frame, in target pixels: what
/// the frame's replay issues to SDL, and what the next frame compares with
/// to find what changed.
///
/// Two commands draw the same pixels when sameDrawing() says so; that
/// compares texture serials, never pointers, so a command of an earlier
/// frame may be compared after its texture is gone.
struct DrawCommand {
    enum class Kind : std::uint8_t {
        /// The frame's first command: the target filled with the clear colour.
        Clear,
        /// A solid axis-aligned rectangle.
        Fill,
        /// A texture region copied to an axis-aligned rectangle.
        Copy,
        /// A texture region copied turned and possibly mirrored.
        RotatedCopy,
        /// A triangle mesh, textured or flat (its vertices are in the DrawList).
        Geometry,
    };

    Kind kind = Kind::Fill;
    /// How it combines with what lies below (for copies, the effective mode).
    BlendMode blend = BlendMode::Alpha;
    /// The copy comes from a baked, pre-scaled and pre-tinted version.
    bool baked = false;
    /// Restricted to `clip`.
    bool clipped = false;
    /// Texture::serial() of the texture drawn; 0 for none.
    std::uint64_t textureSerial = 0;
    /// Copies: the source rectangle in texture pixels (unused when baked).
    SDL_Rect source {};
    /// Fills and copies: the destination rectangle in target pixels.
    SDL_FRect target {};
    /// Rotated copies: clockwise degrees about the target's centre, and the mirror.
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    /// Fills: the colour. Copies: the tint (colour and alpha modulation).
    Color4B color;
    SDL_Rect clip {};
    /// Geometry: where its vertices and indices lie in the DrawList, and a
    /// hash of their values.
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::uint64_t geometryHash = 0;

    /// The target pixels it may change (clip included).
    SDL_Rect bounds {};
    /// Drawn restricted to part of its bounds, it gives the same pixels
    /// there as drawn whole (fills and unscaled copies; SDL's scaled,
    /// turned and mesh paths sample differently when clipped).
    bool exactWhenClipped = false;
    /// It replaces every pixel of `cover`, whatever lay there.
    bool covers = false;
    SDL_Rect cover {};

    /// Replay only: the texture whose device state applies (null for fills
    /// and flat meshes) and the SDL texture copied (its device texture or a
    /// baked version). Valid for the frame that recorded them.
    Texture* texture = nullptr;
    SDL_Texture* device = nullptr;
};

/// The fields that decide a command's pixels, apart from a mesh's vertices,
/// are equal.
[[nodiscard]] bool sameShape(const DrawCommand& a, const DrawCommand& b);
/// A hash of what sameShape compares, and of the mesh's hash.
[[nodiscard]] std::uint64_t shapeHash(const DrawCommand& command);

} // namespace yb
