#include "render/Renderer.h"

#include "base/Assert.h"
#include "base/Log.h"
#include "render/Texture.h"

#include "BakedCopies.h"
#include "SdlBlend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

namespace yb {
namespace {

/// Transform terms this small count as zero: float noise from sin/cos.
constexpr float axisEpsilon = 1e-4f;
/// Quads thinner than this (in pixels) draw nothing.
constexpr float minimumExtent = 1e-3f;

/// Blending an opaque picture at full alpha changes nothing but costs much in
/// the software renderer.
BlendMode effectiveBlend(const Texture& texture, Color4B tint, BlendMode blend)
{
    if (blend == BlendMode::Alpha && tint.a == 255 && texture.image().isOpaque()) {
        return BlendMode::Opaque;
    }
    return blend;
}

/// Pixel rectangles snap their edges to whole pixels so neighbouring quads
/// meet without gaps or overlaps.
SDL_FRect snapped(float x, float y, float w, float h)
{
    const float left = std::round(x);
    const float top = std::round(y);
    return {left, top, std::round(x + w) - left, std::round(y + h) - top};
}

SDL_Rect toSdlRect(const Rect& rect)
{
    return {static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y), static_cast<int>(rect.size.width),
            static_cast<int>(rect.size.height)};
}

/// The four corners of `quad` in image order (top-left, top-right,
/// bottom-right, bottom-left as the picture is seen) in node space.
std::array<Vec2, 4> quadCorners(const Rect& quad)
{
    return {Vec2(quad.minX(), quad.maxY()), Vec2(quad.maxX(), quad.maxY()), Vec2(quad.maxX(), quad.minY()),
            Vec2(quad.minX(), quad.minY())};
}

/// Texture coordinates (0..1) of the same corners.
std::array<Vec2, 4> sourceCorners(const Texture& texture, const Rect& source, bool rotated)
{
    const float w = static_cast<float>(texture.pixelsWide());
    const float h = static_cast<float>(texture.pixelsHigh());
    const float x0 = source.minX() / w;
    const float y0 = source.minY() / h;
    if (!rotated) {
        const float x1 = source.maxX() / w;
        const float y1 = source.maxY() / h;
        return {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1)};
    }
    // Stored turned clockwise: the picture's top edge runs down the region's right side.
    const float x1 = (source.minX() + source.size.height) / w;
    const float y1 = (source.minY() + source.size.width) / h;
    return {Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1), Vec2(x0, y0)};
}

constexpr std::array<int, 6> quadIndices{0, 1, 2, 0, 2, 3};

} // namespace

Renderer::Renderer(SDL_Renderer* renderer) : m_renderer(renderer)
{
    YB_ASSERT(renderer != nullptr, "a renderer needs an SDL renderer");
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        m_baked = std::make_unique<BakedCopies>();
    }
}

Renderer::~Renderer()
{
    m_baked.reset();
    for (Texture* texture : std::exchange(m_textures, {})) {
        texture->dropDeviceTexture();
    }
}

void Renderer::forget(Texture& texture)
{
    m_textures.erase(&texture);
    if (m_baked) {
        m_baked->forget(texture);
    }
}

void Renderer::beginFrame(const ViewFit& fit, Size framePixels, Color4B clear)
{
    m_fit = fit;
    m_framePixels = framePixels;
    m_stats = {};
    m_clips.clear();
    applyClip();
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m_renderer);
}

void Renderer::endFrame()
{
    SDL_RenderFlush(m_renderer);
    if (m_baked) {
        m_baked->endFrame();
    }
}

Affine Renderer::worldToPixelTransform() const
{
    return {m_fit.scale, 0, 0, -m_fit.scale, 0, m_framePixels.height};
}

Vec2 Renderer::worldToPixel(Vec2 world) const
{
    return worldToPixelTransform().apply(world);
}

void Renderer::drawTexture(Texture& texture, const Rect& sourcePixels, Size quadSize, const Affine& nodeToWorld,
                           Color4B tint, BlendMode blend)
{
    drawTexture(TextureQuad{&texture, sourcePixels, false, Rect(Vec2(), quadSize), tint, blend}, nodeToWorld);
}

void Renderer::drawTexture(const TextureQuad& quad, const Affine& nodeToWorld)
{
    if (!quad.texture || (quad.tint.a == 0 && quad.blend != BlendMode::Opaque) || m_clipEmpty) {
        ++m_stats.skipped;
        return;
    }
    SDL_Texture* device = deviceTexture(*quad.texture);
    if (!device) {
        return;
    }
    const Affine m = worldToPixelTransform() * nodeToWorld;
    // The picture's own axes in pixels: u runs right along its top edge, v down its left edge.
    const Vec2 uAxis(m.a, m.b);
    const Vec2 vAxis(-m.c, -m.d);
    const Vec2 topLeft = m.apply(Vec2(quad.quad.minX(), quad.quad.maxY()));
    const Size size = quad.quad.size;
    // A source stored turned clockwise starts at the picture's bottom-left
    // corner, runs up the picture along its x and right along its y.
    const StoredRect stored = quad.sourceRotated
                                  ? StoredRect{topLeft + vAxis * size.height, -vAxis, uAxis, Size(size.height, size.width)}
                                  : StoredRect{topLeft, uAxis, vAxis, size};
    if (!copyStoredRect(quad, device, stored)) {
        drawQuadAsMesh(quad, device, m);
    }
}

bool Renderer::copyStoredRect(const TextureQuad& quad, SDL_Texture* device, const StoredRect& stored)
{
    const Vec2 x = stored.xAxis;
    const Vec2 y = stored.yAxis;
    const float tolerance = axisEpsilon * std::max(x.length(), y.length());
    const Rect& picture = quad.source;
    const SDL_Rect source = toSdlRect(quad.sourceRotated ? Rect(picture.origin, Size(picture.size.height, picture.size.width))
                                                         : picture);
    const BlendMode blend = effectiveBlend(*quad.texture, quad.tint, quad.blend);

    if (std::abs(x.y) <= tolerance && std::abs(y.x) <= tolerance && x.x > 0 && y.y > 0) {
        const SDL_FRect target =
            snapped(stored.topLeft.x, stored.topLeft.y, x.x * stored.size.width, y.y * stored.size.height);
        if (target.w <= 0 || target.h <= 0) {
            ++m_stats.skipped;
            return true;
        }
        SDL_Texture* baked =
            m_baked ? m_baked->find(m_renderer, *quad.texture, source, static_cast<int>(target.w),
                                    static_cast<int>(target.h), quad.tint, blend, m_stats.textureStateChanges)
                    : nullptr;
        if (baked) {
            SDL_RenderCopyF(m_renderer, baked, nullptr, &target);
            ++m_stats.bakedCopies;
        } else {
            applyTextureState(*quad.texture, device, quad.tint, blend);
            SDL_RenderCopyF(m_renderer, device, &source, &target);
        }
        ++m_stats.plainCopies;
        ++m_stats.drawCalls;
        return true;
    }
    // Rotation (clockwise on screen), scale and at most a mirror: SDL's rotated copy.
    const float angle = std::atan2(x.y, x.x);
    const Vec2 xDirection(std::cos(angle), std::sin(angle));
    const Vec2 yDirection(-xDirection.y, xDirection.x);
    const float yScale = y.dot(yDirection);
    const float pixelWidth = x.length() * stored.size.width;
    const float pixelHeight = std::abs(yScale) * stored.size.height;
    if (pixelWidth < minimumExtent || pixelHeight < minimumExtent) {
        ++m_stats.skipped;
        return true;
    }
    if (std::abs(y.dot(xDirection)) > tolerance) {
        return false;
    }
    const Vec2 centre = stored.topLeft + x * (stored.size.width / 2) + y * (stored.size.height / 2);
    const SDL_FRect target{centre.x - pixelWidth / 2, centre.y - pixelHeight / 2, pixelWidth, pixelHeight};
    const double degrees = angle * 180.0 / std::numbers::pi;
    applyTextureState(*quad.texture, device, quad.tint, blend);
    SDL_RenderCopyExF(m_renderer, device, &source, &target, degrees, nullptr,
                      yScale < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    ++m_stats.rotatedCopies;
    ++m_stats.drawCalls;
    return true;
}

void Renderer::drawQuadAsMesh(const TextureQuad& quad, SDL_Texture* device, const Affine& nodeToPixel)
{
    const auto corners = quadCorners(quad.quad);
    const auto uvs = sourceCorners(*quad.texture, quad.source, quad.sourceRotated);
    std::array<SDL_Vertex, 4> vertices{};
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec2 p = nodeToPixel.apply(corners[i]);
        vertices[i] = {{p.x, p.y}, {quad.tint.r, quad.tint.g, quad.tint.b, quad.tint.a}, {uvs[i].x, uvs[i].y}};
    }
    // Only skewed quads come here: SDL's software renderer turns meshes that
    // form an upright rectangle into a plain copy that ignores a turned source.
    // Vertex colours carry the tint; the texture's own modulation stays neutral.
    applyTextureState(*quad.texture, device, Color4B(), effectiveBlend(*quad.texture, quad.tint, quad.blend));
    SDL_RenderGeometry(m_renderer, device, vertices.data(), static_cast<int>(vertices.size()), quadIndices.data(),
                       static_cast<int>(quadIndices.size()));
    ++m_stats.geometryCalls;
    ++m_stats.drawCalls;
}

void Renderer::drawRect(const Affine& nodeToWorld, Size size, Color4B color)
{
    if (color.a == 0 || size.width <= 0 || size.height <= 0 || m_clipEmpty) {
        ++m_stats.skipped;
        return;
    }
    const Affine m = worldToPixelTransform() * nodeToWorld;
    const SDL_BlendMode blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (std::abs(m.b) <= axisEpsilon && std::abs(m.c) <= axisEpsilon && m.a > 0 && m.d < 0) {
        const Vec2 topLeft = m.apply(Vec2(0, size.height));
        const SDL_FRect target = snapped(topLeft.x, topLeft.y, m.a * size.width, -m.d * size.height);
        SDL_SetRenderDrawBlendMode(m_renderer, blend);
        SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(m_renderer, &target);
        ++m_stats.fills;
        ++m_stats.drawCalls;
        return;
    }
    const auto corners = quadCorners(Rect(Vec2(), size));
    std::array<SDL_Vertex, 4> vertices{};
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec2 p = m.apply(corners[i]);
        vertices[i] = {{p.x, p.y}, {color.r, color.g, color.b, color.a}, {0, 0}};
    }
    SDL_SetRenderDrawBlendMode(m_renderer, blend);
    SDL_RenderGeometry(m_renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), quadIndices.data(),
                       static_cast<int>(quadIndices.size()));
    ++m_stats.geometryCalls;
    ++m_stats.drawCalls;
}

void Renderer::drawTriangles(Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                             BlendMode blend)
{
    const std::size_t indexCount = indices.size() - indices.size() % 3;
    const bool indicesValid = std::all_of(indices.begin(), indices.end(), [&](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < vertices.size();
    });
    YB_ASSERT(indicesValid, "triangle index out of range");
    if (indexCount == 0 || !indicesValid || m_clipEmpty) {
        ++m_stats.skipped;
        return;
    }
    SDL_Texture* device = nullptr;
    if (texture) {
        device = deviceTexture(*texture);
        if (!device) {
            return;
        }
        applyTextureState(*texture, device, Color4B(), blend);
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, toSdlBlendMode(blend));
    }
    const Affine m = worldToPixelTransform();
    m_positions.resize(vertices.size());
    std::transform(vertices.begin(), vertices.end(), m_positions.begin(),
                   [&](const Vertex& vertex) { return m.apply(vertex.position); });
    static_assert(sizeof(Color4B) == sizeof(SDL_Color) && sizeof(Vec2) == 2 * sizeof(float));
    SDL_RenderGeometryRaw(m_renderer, device, &m_positions.front().x, sizeof(Vec2),
                          reinterpret_cast<const SDL_Color*>(&vertices.front().color), sizeof(Vertex),
                          &vertices.front().uv.x, sizeof(Vertex), static_cast<int>(vertices.size()), indices.data(),
                          static_cast<int>(indexCount), sizeof(int));
    ++m_stats.geometryCalls;
    ++m_stats.drawCalls;
}

void Renderer::pushClip(const Rect& worldRect)
{
    const Vec2 topLeft = worldToPixel(Vec2(worldRect.minX(), worldRect.maxY()));
    const Vec2 bottomRight = worldToPixel(Vec2(worldRect.maxX(), worldRect.minY()));
    float left = std::round(topLeft.x);
    float top = std::round(topLeft.y);
    float right = std::round(bottomRight.x);
    float bottom = std::round(bottomRight.y);
    if (!m_clips.empty()) {
        const Rect& outer = m_clips.back();
        left = std::max(left, outer.minX());
        top = std::max(top, outer.minY());
        right = std::min(right, outer.maxX());
        bottom = std::min(bottom, outer.maxY());
    }
    m_clips.emplace_back(left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top));
    applyClip();
}

void Renderer::popClip()
{
    YB_ASSERT(!m_clips.empty(), "popClip without pushClip");
    if (!m_clips.empty()) {
        m_clips.pop_back();
    }
    applyClip();
}

void Renderer::applyClip()
{
    if (m_clips.empty()) {
        m_clipEmpty = false;
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    // SDL treats an empty clip rectangle as no clipping at all, so an empty
    // clip is kept here and drawing is skipped instead.
    const SDL_Rect clip = toSdlRect(m_clips.back());
    m_clipEmpty = clip.w <= 0 || clip.h <= 0;
    if (!m_clipEmpty) {
        SDL_RenderSetClipRect(m_renderer, &clip);
    }
}

SDL_Texture* Renderer::deviceTexture(Texture& texture)
{
    if (texture.m_device && texture.m_owner == this) {
        return texture.m_device;
    }
    texture.dropDeviceTexture();
    SDL_Texture* device = SDL_CreateTextureFromSurface(m_renderer, texture.m_image.surface());
    if (!device) {
        logTagged("render", "cannot make a %dx%d texture: %s", texture.pixelsWide(), texture.pixelsHigh(),
                  SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(device, 255, 255, 255);
    SDL_SetTextureAlphaMod(device, 255);
    texture.m_device = device;
    texture.m_owner = this;
    texture.m_deviceTint = Color4B();
    texture.m_deviceBlend = BlendMode::Alpha;
    m_textures.insert(&texture);
    return device;
}

void Renderer::applyTextureState(Texture& texture, SDL_Texture* device, Color4B tint, BlendMode blend)
{
    const Color4B current = texture.m_deviceTint;
    if (current.r != tint.r || current.g != tint.g || current.b != tint.b) {
        SDL_SetTextureColorMod(device, tint.r, tint.g, tint.b);
        ++m_stats.textureStateChanges;
    }
    if (current.a != tint.a) {
        SDL_SetTextureAlphaMod(device, tint.a);
        ++m_stats.textureStateChanges;
    }
    texture.m_deviceTint = tint;
    if (texture.m_deviceBlend != blend) {
        SDL_SetTextureBlendMode(device, toSdlBlendMode(blend));
        texture.m_deviceBlend = blend;
        ++m_stats.textureStateChanges;
    }
}

} // namespace yb
