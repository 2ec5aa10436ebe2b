#include "BlendedColours.h"

#include <SDL.h>

namespace yb {
namespace {

/// Few pairs occur (a veil over a few backgrounds); the list stays bounded anyway.
constexpr std::size_t colourPairsKept = 256;

std::uint64_t keyOf(Color4B under, Color4B over)
{
    return (std::uint64_t { under.r } << 48) | (std::uint64_t { under.g } << 40) | (std::uint64_t { under.b } << 32)
        | (std::uint64_t { over.r } << 24) | (std::uint64_t { over.g } << 16) | (std::uint64_t { over.b } << 8)
        | over.a;
}

} // namespace

std::optional<Color4B> BlendedColours::blend(Color4B under, Color4B over)
{
    const std::uint64_t key = keyOf(under, over);
    if (const auto found = m_known.find(key); found != m_known.end()) {
        return found->second;
    }
    const std::optional<Color4B> blended = blendOnePixel(under, over);
    if (blended) {
        if (m_known.size() >= colourPairsKept) {
            m_known.clear();
        }
        m_known.emplace(key, *blended);
    }
    return blended;
}

std::optional<Color4B> BlendedColours::blendOnePixel(Color4B under, Color4B over)
{
    // The same code path as the frame's fills: SDL's blend is per pixel, and
    // the same for targets with and without alpha.
    SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = pixel ? SDL_CreateSoftwareRenderer(pixel) : nullptr;
    std::optional<Color4B> result;
    if (renderer) {
        const SDL_FRect whole { 0, 0, 1, 1 };
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, under.r, under.g, under.b, 255);
        SDL_RenderFillRectF(renderer, &whole);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, over.r, over.g, over.b, over.a);
        SDL_RenderFillRectF(renderer, &whole);
        SDL_RenderFlush(renderer);
        Color4B blended;
        SDL_GetRGB(*static_cast<const Uint32*>(pixel->pixels), pixel->format, &blended.r, &blended.g, &blended.b);
        blended.a = 255;
        result = blended;
        SDL_DestroyRenderer(renderer);
    }
    SDL_FreeSurface(pixel);
    return result;
}

} // namespace yb
