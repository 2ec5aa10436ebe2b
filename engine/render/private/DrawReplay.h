#pragma once

#include "render/RenderTypes.h"

#include "DrawList.h"

#include <SDL.h>

#include <array>
#include <optional>
#include <vector>

namespace yb {

class BakedCopies;
class BlendedColours;
class Texture;

/// Plays a recorded frame onto an SDL renderer, one region of the target at
/// a time, issuing only the commands that reach the region and, of those,
/// only what shows: a region is drawn from the last command that covers it
/// whole (the clear and what an opaque full-screen layer hides are skipped),
/// and a fill leaves out the part that a later opaque command covers. With
/// BlendedColours (SDL's software renderer), a translucent fill over pixels
/// that nothing but one opaque fill painted is an opaque fill of the blended
/// colour there. Texture colour, alpha and blend state is only changed when
/// it differs.
class DrawReplay {
public:
    /// `renderer` is not owned; `baked` and `colours` (either may be null)
    /// and `stats` must outlive this object.
    DrawReplay(SDL_Renderer* renderer, BakedCopies* baked, BlendedColours* colours, RenderStats& stats);

    /// Draws `list` restricted to `region` (target pixels).
    void play(const DrawList& list, const SDL_Rect& region);
    /// Lifts the clip the replay left on the renderer.
    void finish();

private:
    [[nodiscard]] static std::size_t firstShown(const DrawList& list, const SDL_Rect& region);
    void fill(const DrawList& list, std::size_t first, std::size_t index, const SDL_Rect& area);
    /// Part of a translucent fill's area still to be decided, and the
    /// translucent fills seen below it so far, nearest first.
    struct OpenArea {
        SDL_Rect rect;
        std::array<Color4B, 4> veils;
        int veilCount;
    };

    /// Fill `index`, translucent, over `piece`: folded where only an opaque
    /// fill (and translucent fills on it) lies below it since command
    /// `first`, blended elsewhere.
    void foldOver(const DrawList& list, std::size_t first, std::size_t index, const SDL_Rect& piece);
    /// The colour `veil` leaves over `solid` seen through `open`'s veils.
    [[nodiscard]] std::optional<Color4B> colourUnder(const OpenArea& open, Color4B solid, Color4B veil);
    /// `counted` in the draw statistics (the clear is not).
    void fillPiece(const SDL_Rect& piece, Color4B colour, BlendMode blend, bool counted);
    void issue(const DrawList& list, const DrawCommand& command);
    void copy(const DrawCommand& command);
    void mesh(const DrawList& list, const DrawCommand& command);
    void setClip(const SDL_Rect& clip);
    void applyTextureState(Texture& texture, SDL_Texture* device, Color4B tint, BlendMode blend);

    SDL_Renderer* m_renderer;
    BakedCopies* m_baked;
    BlendedColours* m_colours;
    RenderStats& m_stats;
    /// Scratch for foldOver.
    std::vector<OpenArea> m_open;
    std::vector<OpenArea> m_next;
    std::vector<SDL_Rect> m_rest;
    std::vector<SDL_Rect> m_blended;
    SDL_Rect m_clip {};
    bool m_clipSet = false;
};

} // namespace yb
