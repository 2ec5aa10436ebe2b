#include "BakedCopies.h"

#include "render/Texture.h"

#include "SdlBlend.h"

#include <algorithm>
#include <cstring>

namespace yb {
namespace {

bool sameRect(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

std::uint32_t modulated(std::uint32_t argb, Color3B tint)
{
    const auto channel = [](std::uint32_t value, std::uint8_t factor) { return (value * factor + 127) / 255; };
    return (argb & 0xff000000u) | (channel((argb >> 16) & 0xff, tint.r) << 16) |
           (channel((argb >> 8) & 0xff, tint.g) << 8) | channel(argb & 0xff, tint.b);
}

/// Nearest-sample scaling of `source` of the picture at `pixels` (rows
/// `pitch` bytes apart) to `target` with the tint applied.
void paint(const void* pixels, int pitch, const SDL_Rect& source, SDL_Surface& target, Color3B tint)
{
    std::vector<int> columns(static_cast<std::size_t>(target.w));
    for (int x = 0; x < target.w; ++x) {
        columns[static_cast<std::size_t>(x)] = source.x + static_cast<int>((2LL * x + 1) * source.w / (2LL * target.w));
    }
    for (int y = 0; y < target.h; ++y) {
        const int sourceRow = source.y + static_cast<int>((2LL * y + 1) * source.h / (2LL * target.h));
        const auto* in = static_cast<const std::uint8_t*>(pixels) + sourceRow * pitch;
        auto* out = static_cast<std::uint8_t*>(target.pixels) + y * target.pitch;
        for (int x = 0; x < target.w; ++x) {
            std::uint32_t argb;
            std::memcpy(&argb, in + columns[static_cast<std::size_t>(x)] * 4, 4);
            argb = modulated(argb, tint);
            std::memcpy(out + x * 4, &argb, 4);
        }
    }
}

} // namespace

SDL_Texture* BakedCopies::find(SDL_Renderer* renderer, const Texture& texture, SDL_Texture* device,
                               const SDL_Rect& source, int width, int height, Color3B colour)
{
    if ((width == source.w && height == source.h && colour == Color3B::white()) || width <= 0 || height <= 0) {
        return nullptr;
    }
    std::vector<Variant>& variants = m_variants[&texture];
    const auto found = std::find_if(variants.begin(), variants.end(), [&](const Variant& v) {
        return v.width == width && v.height == height && v.tint == colour && sameRect(v.source, source);
    });
    if (found == variants.end()) {
        variants.push_back({source, width, height, colour, nullptr, m_frame});
        return nullptr;
    }
    Variant& variant = *found;
    const bool askedEarlier = variant.lastUsed < m_frame;
    variant.lastUsed = m_frame;
    if (!variant.baked && !(askedEarlier && bake(renderer, device, variant))) {
        return nullptr;
    }
    return variant.baked;
}

void BakedCopies::applyState(const Texture& texture, SDL_Texture* baked, std::uint8_t alpha, BlendMode blend,
                             std::size_t& stateChanges)
{
    std::vector<Variant>& variants = m_variants[&texture];
    const auto found =
        std::find_if(variants.begin(), variants.end(), [baked](const Variant& v) { return v.baked == baked; });
    if (found == variants.end()) {
        return;
    }
    if (found->alpha != alpha) {
        SDL_SetTextureAlphaMod(baked, alpha);
        found->alpha = alpha;
        ++stateChanges;
    }
    if (found->blend != blend) {
        SDL_SetTextureBlendMode(baked, toSdlBlendMode(blend));
        found->blend = blend;
        ++stateChanges;
    }
}

bool BakedCopies::bake(SDL_Renderer* renderer, SDL_Texture* device, Variant& variant)
{
    const std::size_t area = static_cast<std::size_t>(variant.width) * static_cast<std::size_t>(variant.height);
    if (m_pixels + area > pixelBudget) {
        return false;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, variant.width, variant.height, 32, SDL_PIXELFORMAT_ARGB8888);
    void* pixels = nullptr;
    int pitch = 0;
    // The software renderer locks a streaming texture in place: its pixels
    // are the picture's, not a blank buffer to fill.
    if (!target || SDL_LockTexture(device, nullptr, &pixels, &pitch) != 0) {
        SDL_FreeSurface(target);
        return false;
    }
    paint(pixels, pitch, variant.source, *target, variant.tint);
    SDL_UnlockTexture(device);
    variant.baked = SDL_CreateTextureFromSurface(renderer, target);
    SDL_FreeSurface(target);
    if (variant.baked) {
        SDL_SetTextureBlendMode(variant.baked, SDL_BLENDMODE_BLEND);
        variant.blend = BlendMode::Alpha;
        variant.alpha = 255;
        m_pixels += area;
    }
    return variant.baked != nullptr;
}

void BakedCopies::endFrame()
{
    for (auto entry = m_variants.begin(); entry != m_variants.end();) {
        std::erase_if(entry->second, [this](Variant& variant) {
            const std::uint64_t unused = m_frame - variant.lastUsed;
            const bool stale = variant.baked ? unused >= keepFrames : unused >= 1;
            if (stale) {
                free(variant);
            }
            return stale;
        });
        entry = entry->second.empty() ? m_variants.erase(entry) : std::next(entry);
    }
    ++m_frame;
}

void BakedCopies::forget(const Texture& texture)
{
    const auto found = m_variants.find(&texture);
    if (found == m_variants.end()) {
        return;
    }
    for (Variant& variant : found->second) {
        free(variant);
    }
    m_variants.erase(found);
}

void BakedCopies::clear()
{
    for (auto& [texture, variants] : m_variants) {
        for (Variant& variant : variants) {
            free(variant);
        }
    }
    m_variants.clear();
}

void BakedCopies::free(Variant& variant)
{
    if (variant.baked) {
        SDL_DestroyTexture(variant.baked);
        variant.baked = nullptr;
        m_pixels -= static_cast<std::size_t>(variant.width) * static_cast<std::size_t>(variant.height);
    }
}

} // namespace yb
