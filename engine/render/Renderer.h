#pragma once

#include "render/RenderTypes.h"
#include "scene/View.h"

#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

// SDL's own typedefs name these structs; declaring them keeps its headers
// out of ours.
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace yb {

class BakedCopies;
class BlendedColours;
class DirtyRegion;
class DrawList;
class Texture;
struct DrawCommand;

/// Draws the scene tree through an SDL renderer: a window's, or a software
/// renderer on an offscreen surface (the headless view); the code path is
/// the same.
///
/// World coordinates are design units with the origin at the bottom-left of
/// the visible area and y up; the view fit scales them to pixels and the
/// renderer flips y. Quads that stay axis-aligned take SDL's plain copy.
/// On SDL's software renderer, pictures drawn at a steady size and tint are
/// copied from baked versions of that size and tint, which its fast blitter
/// handles (see BakedCopies).
///
/// A frame's drawing is recorded and played at endFrame() (see DrawReplay),
/// which skips what later opaque drawing hides. On a target that keeps its
/// pixels from one frame to the next (setKeepsFrames), only the region where
/// the frame's drawing differs from the last one's is drawn again; the
/// pixels are the same as a whole redraw's.
class Renderer {
public:
    /// Draws through `renderer`, which is not owned and must outlive this
    /// object. Device textures made for it are freed by the destructor.
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Starts a frame cleared to `clear` with the mapping `fit`.
    /// `framePixels` is the target's size in pixels. Resets stats().
    void beginFrame(const ViewFit& fit, Size framePixels, Color4B clear);
    /// Draws the recorded frame so the target holds it; presenting it is the
    /// view's job. stats() then tell what was drawn.
    void endFrame();

    /// Whether the target still holds the last frame when the next begins
    /// (an offscreen surface does; a window's back buffer need not). When it
    /// does, each frame redraws only what changed. Off at the start.
    void setKeepsFrames(bool keeps);

    /// Draws `quad` (node space) transformed by `nodeToWorld`.
    void drawTexture(const TextureQuad& quad, const Affine& nodeToWorld);
    /// Draws `sourcePixels` of `texture` over the node-space rectangle
    /// (0, 0, quadSize) transformed by `nodeToWorld`.
    void drawTexture(Texture& texture, const Rect& sourcePixels, Size quadSize, const Affine& nodeToWorld, Color4B tint,
                     BlendMode blend = BlendMode::Alpha);
    /// A solid rectangle (0, 0, size) in node space; alpha blends.
    void drawRect(const Affine& nodeToWorld, Size size, Color4B color);
    /// A triangle mesh; `texture` may be null for flat colours. Vertex
    /// positions are world coordinates; indices pick vertices three at a time.
    void drawTriangles(Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend = BlendMode::Alpha);

    /// Restricts drawing to `worldRect` (intersected with any enclosing clip)
    /// until the matching popClip().
    void pushClip(const Rect& worldRect);
    void popClip();

    /// World (design units) to target pixels for the current frame.
    [[nodiscard]] Vec2 worldToPixel(Vec2 world) const;
    [[nodiscard]] const ViewFit& fit() const { return m_fit; }
    [[nodiscard]] Size framePixels() const { return m_framePixels; }
    [[nodiscard]] const RenderStats& stats() const { return m_stats; }
    /// Non-owning: the renderer passed to the constructor.
    [[nodiscard]] SDL_Renderer* sdlRenderer() const { return m_renderer; }

private:
    friend class Texture;

    /// The device texture of `texture` for this renderer, made on first use;
    /// null if the device refused it. Owned by `texture`.
    SDL_Texture* deviceTexture(Texture& texture);
    /// Called by a texture that drops its device texture.
    void forget(Texture& texture);
    /// The source rectangle's placement in pixels: its top-left corner, the
    /// pixel step of one node unit along its x and y, and its size in units.
    struct StoredRect {
        Vec2 topLeft;
        Vec2 xAxis;
        Vec2 yAxis;
        Size size;
    };
    /// Records a plain or rotated copy; false when only a mesh can (skew).
    bool copyStoredRect(const TextureQuad& quad, SDL_Texture* device, const StoredRect& stored);
    void recordPlainCopy(const TextureQuad& quad, SDL_Texture* device, const SDL_Rect& source,
                         const SDL_FRect& target, BlendMode blend);
    void drawQuadAsMesh(const TextureQuad& quad, SDL_Texture* device, const Affine& nodeToPixel);
    /// Records `command` reaching `reach` (target pixels it may touch),
    /// within the clip; dropped when that leaves nothing.
    void record(DrawCommand command, const SDL_Rect& reach);
    void recordMesh(DrawCommand command, std::span<const SDL_Vertex> vertices, std::span<const int> indices);
    /// The target pixels `command` may touch, within the clip; false for none.
    [[nodiscard]] bool clipToTarget(DrawCommand& command, const SDL_Rect& reach) const;
    void applyClip();
    /// The regions endFrame() draws: all of the target, or what changed.
    [[nodiscard]] std::vector<SDL_Rect> regionsToDraw();
    [[nodiscard]] Affine worldToPixelTransform() const;

    SDL_Renderer* m_renderer;
    ViewFit m_fit;
    Size m_framePixels;
    RenderStats m_stats;
    /// Clip rectangles in pixels, innermost last.
    std::vector<Rect> m_clips;
    /// The innermost clip is empty: nothing may be drawn.
    bool m_clipEmpty = false;
    /// Scratch for meshes: their vertices in pixels.
    std::vector<SDL_Vertex> m_vertices;
    /// Textures holding a device texture made by this renderer (non-owning).
    std::unordered_set<Texture*> m_textures;
    /// Pre-scaled, pre-tinted copies and blended fill colours; only for
    /// SDL's software renderer, whose blending these reproduce.
    std::unique_ptr<BakedCopies> m_baked;
    std::unique_ptr<BlendedColours> m_blendedColours;
    /// This frame's drawing, and the last frame's (what the target shows).
    std::unique_ptr<DrawList> m_frame;
    std::unique_ptr<DrawList> m_previous;
    std::unique_ptr<DirtyRegion> m_dirty;
    bool m_keepsFrames = false;
    /// m_previous is what the target shows: it was drawn whole at this size.
    bool m_previousShown = false;
    bool m_inFrame = false;
};

} // namespace yb
