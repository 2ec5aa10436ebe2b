#pragma once

#include "base/Color.h"
#include "render/RenderTypes.h"

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace yb {

class Texture;

/// Baked copies of pictures for SDL's software renderer, used by Renderer.
///
/// That renderer blits a scaled or colour-modulated picture through slow
/// generic per-pixel loops, while an unscaled, unmodulated copy takes its
/// fast blitter. A picture drawn at the same pixel size and tint in two
/// frames running (a brick, a panel under the view fit) is therefore baked
/// once into a texture of exactly that size and colour; sizes that change
/// every frame (a scale action) are never baked. Copies not drawn for a few
/// frames are freed, and the total is held under a pixel budget.
class BakedCopies {
public:
    /// Pixels of baked copies kept at most (32 MiB of ARGB).
    static constexpr std::size_t pixelBudget = 8u * 1024 * 1024;
    /// Frames a baked copy survives without being drawn.
    static constexpr std::uint64_t keepFrames = 10;

    BakedCopies() = default;
    BakedCopies(const BakedCopies&) = delete;
    BakedCopies& operator=(const BakedCopies&) = delete;
    ~BakedCopies() { clear(); }

    /// The baked copy of `source` of `texture` (whose pixels `device`, a
    /// streaming texture, holds) at `width` x `height` pixels tinted with
    /// `colour`, made now if it was asked for in an earlier frame. Null means
    /// "copy the original". Owned by this object; valid until endFrame() or
    /// forget().
    [[nodiscard]] SDL_Texture* find(SDL_Renderer* renderer, const Texture& texture, SDL_Texture* device,
                                    const SDL_Rect& source, int width, int height, Color3B colour);
    /// Gives the baked copy `baked` of `texture` this alpha and blend mode
    /// before it is drawn, counting the changes in `stateChanges`.
    void applyState(const Texture& texture, SDL_Texture* baked, std::uint8_t alpha, BlendMode blend,
                    std::size_t& stateChanges);
    /// Ends the frame: frees copies and candidates that went unused.
    void endFrame();
    /// Frees everything made from `texture`.
    void forget(const Texture& texture);
    void clear();

private:
    struct Variant {
        SDL_Rect source;
        int width;
        int height;
        Color3B tint;
        /// Owned; null while only a candidate.
        SDL_Texture* baked = nullptr;
        std::uint64_t lastUsed = 0;
        std::uint8_t alpha = 255;
        BlendMode blend = BlendMode::Alpha;
    };

    /// False when over budget or the device refused.
    bool bake(SDL_Renderer* renderer, SDL_Texture* device, Variant& variant);
    void free(Variant& variant);

    std::unordered_map<const Texture*, std::vector<Variant>> m_variants;
    std::uint64_t m_frame = 1;
    std::size_t m_pixels = 0;
};

} // namespace yb
