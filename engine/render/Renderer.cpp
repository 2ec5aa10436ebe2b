#include "render/Renderer.h"

#include "base/Assert.h"
#include "base/Log.h"
#include "render/Texture.h"

#include "BakedCopies.h"
#include "BlendedColours.h"
#include "DirtyRegion.h"
#include "DrawList.h"
#include "DrawReplay.h"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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
    if (blend == BlendMode::Alpha && tint.a == 255 && texture.isOpaque()) {
        return BlendMode::Opaque;
    }
    return blend;
}

/// Pixel rectangles snap their edges to whole pixels so neighbouring quads
/// meet without gaps or overlaps.
SDL_FRect snapped(float x, float y, float w, float h)
{
    // Both edges are rounded, not the width. With x = 10.4 and w = 5.3 the edges become 10 and 16,
    // and a neighbour starting at 15.7 also starts at 16; rounding the width to 5 would leave a
    // gap.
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
    // A 30 x 10 picture stored at the origin fills a region 10 wide and 30 high. Its top-left
    // corner then lies at (10, 0), top-right at (10, 30), bottom-right at (0, 30) and bottom-left
    // at (0, 0), before division by the texture size.
    return {Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1), Vec2(x0, y0)};
}

// Two triangles sharing the diagonal from corner 0 to corner 2.
constexpr std::array<int, 6> quadIndices{0, 1, 2, 0, 2, 3};

/// Pictures, device textures and SDL's scratch surfaces are big buffers of
/// many sizes. glibc raises its mmap threshold to the size of each such
/// buffer freed, after which freed buffers stay in the heap, where they
/// fragment it and a long game's memory creeps up; a fixed threshold hands
/// every big buffer back to the system when it is freed.
void returnBigBuffersToTheSystem()
{
#ifdef __GLIBC__
    static const bool set = mallopt(M_MMAP_THRESHOLD, 128 * 1024) != 0;
    static_cast<void>(set);
#endif
}

/// The whole pixels a float rectangle with whole-pixel edges covers.
SDL_Rect pixelsOf(const SDL_FRect& rect)
{
    return {static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w), static_cast<int>(rect.h)};
}

/// A box around the points `pointOf` gives for `items`, with a pixel to
/// spare on each side, for drawings whose exact edge SDL's rasteriser decides.
template <typename Items, typename PointOf>
SDL_Rect boxAround(const Items& items, PointOf pointOf)
{
    const SDL_FPoint first = pointOf(*items.begin());
    float left = first.x;
    float top = first.y;
    float right = left;
    float bottom = top;
    for (const auto& item : items) {
        const SDL_FPoint point = pointOf(item);
        left = std::min(left, point.x);
        top = std::min(top, point.y);
        right = std::max(right, point.x);
        bottom = std::max(bottom, point.y);
    }
    const int x = static_cast<int>(std::floor(left)) - 1;
    const int y = static_cast<int>(std::floor(top)) - 1;
    return {x, y, static_cast<int>(std::ceil(right)) + 1 - x, static_cast<int>(std::ceil(bottom)) + 1 - y};
}

/// The corners of `target` turned by `degrees` about its centre.
std::array<SDL_FPoint, 4> turnedCorners(const SDL_FRect& target, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    const float cx = target.x + target.w / 2;
    const float cy = target.y + target.h / 2;
    const float hw = target.w / 2;
    const float hh = target.h / 2;
    const std::array<SDL_FPoint, 4> offsets{SDL_FPoint{-hw, -hh}, SDL_FPoint{hw, -hh}, SDL_FPoint{hw, hh},
                                            SDL_FPoint{-hw, hh}};
    std::array<SDL_FPoint, 4> corners{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = {cx + offsets[i].x * c - offsets[i].y * s, cy + offsets[i].x * s + offsets[i].y * c};
    }
    return corners;
}

} // namespace

Renderer::Renderer(SDL_Renderer* renderer)
    : m_renderer(renderer)
    , m_frame(std::make_unique<DrawList>())
    , m_previous(std::make_unique<DrawList>())
    , m_dirty(std::make_unique<DirtyRegion>())
{
    YB_ASSERT(renderer != nullptr, "a renderer needs an SDL renderer");
    returnBigBuffersToTheSystem();
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        m_baked = std::make_unique<BakedCopies>();
        m_blendedColours = std::make_unique<BlendedColours>();
    }
}

Renderer::~Renderer()
{
    m_baked.reset();
    // The textures may outlive this renderer, so their device textures are dropped here. The loop
    // runs over a set already moved out of m_textures, so changes to that member cannot disturb
    // it.
    for (Texture* texture : std::exchange(m_textures, {})) {
        texture->dropDeviceTexture();
    }
}

void Renderer::forget(Texture& texture)
{
    m_textures.erase(&texture);
    // Baked copies are keyed by the texture's address, so they must go before another texture can
    // take that address.
    if (m_baked) {
        m_baked->forget(texture);
    }
}

void Renderer::beginFrame(const ViewFit& fit, Size framePixels, Color4B clear)
{
    // A frame begun and never ended may have drawn nothing: the target shows no known frame.
    if (m_inFrame || framePixels.width != m_framePixels.width || framePixels.height != m_framePixels.height) {
        m_previousShown = false;
    }
    m_inFrame = true;
    m_fit = fit;
    m_framePixels = framePixels;
    m_stats = {};
    m_clips.clear();
    applyClip();
    m_frame->clear();
    DrawCommand command;
    command.kind = DrawCommand::Kind::Clear;
    command.blend = BlendMode::Opaque;
    command.color = clear;
    command.target = {0, 0, framePixels.width, framePixels.height};
    command.exactWhenClipped = true;
    command.covers = true;
    record(command, pixelsOf(command.target));
}

void Renderer::endFrame()
{
    DrawReplay replay(m_renderer, m_baked.get(), m_blendedColours.get(), m_stats);
    for (const SDL_Rect& region : regionsToDraw()) {
        replay.play(*m_frame, region);
    }
    replay.finish();
    SDL_RenderFlush(m_renderer);
    if (m_baked) {
        m_baked->endFrame();
    }
    m_previous.swap(m_frame);
    m_previousShown = m_keepsFrames;
    m_inFrame = false;
}

void Renderer::setKeepsFrames(bool keeps)
{
    m_keepsFrames = keeps;
    m_previousShown = false;
}

std::vector<SDL_Rect> Renderer::regionsToDraw()
{
    m_dirty->reset(static_cast<int>(m_framePixels.width), static_cast<int>(m_framePixels.height));
    if (m_previousShown) {
        m_dirty->markChanges(*m_previous, *m_frame);
    } else {
        m_dirty->markAll();
    }
    return m_dirty->rectangles(*m_frame);
}

Affine Renderer::worldToPixelTransform() const
{
    const float s = m_fit.scale;
    return {s, 0, 0, -s, -m_fit.origin.x * s, m_framePixels.height + m_fit.origin.y * s};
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
    // A fully transparent tint draws nothing, except in Opaque mode, where the source replaces the
    // target whatever its alpha.
    if (!quad.texture || (quad.tint.a == 0 && quad.blend != BlendMode::Opaque) || m_clipEmpty) {
        ++m_stats.skipped;
        return;
    }
    SDL_Texture* device = deviceTexture(*quad.texture);
    // deviceTexture has already logged the failure; the draw is not counted as skipped.
    if (!device) {
        return;
    }
    const Affine m = worldToPixelTransform() * nodeToWorld;
    // The picture's own axes in pixels: u runs right along its top edge, v down its left edge.
    const Vec2 uAxis(m.a, m.b);
    // Node space has y up while v runs down the picture, hence the minus signs on the transform's
    // y column.
    const Vec2 vAxis(-m.c, -m.d);
    const Vec2 topLeft = m.apply(Vec2(quad.quad.minX(), quad.quad.maxY()));
    const Size size = quad.quad.size;
    // A source stored turned clockwise starts at the picture's bottom-left
    // corner, runs up the picture along its x and right along its y.
    const StoredRect stored = quad.sourceRotated
                                  ? StoredRect{topLeft + vAxis * size.height, -vAxis, uAxis, Size(size.height, size.width)}
                                  : StoredRect{topLeft, uAxis, vAxis, size};
    // False means the quad is skewed and nothing was drawn yet. True also covers quads too small
    // to draw, so those do not reach the mesh path.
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
        recordPlainCopy(quad, device, source, target, blend);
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
    DrawCommand command;
    command.kind = DrawCommand::Kind::RotatedCopy;
    command.blend = blend;
    command.textureSerial = quad.texture->serial();
    command.source = source;
    command.target = {centre.x - pixelWidth / 2, centre.y - pixelHeight / 2, pixelWidth, pixelHeight};
    command.angle = angle * 180.0 / std::numbers::pi;
    command.flip = yScale < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    command.color = quad.tint;
    command.texture = quad.texture;
    command.device = device;
    record(command, boxAround(turnedCorners(command.target, command.angle), [](SDL_FPoint point) { return point; }));
    return true;
}

void Renderer::recordPlainCopy(const TextureQuad& quad, SDL_Texture* device, const SDL_Rect& source,
                               const SDL_FRect& target, BlendMode blend)
{
    DrawCommand command;
    command.kind = DrawCommand::Kind::Copy;
    command.blend = blend;
    command.textureSerial = quad.texture->serial();
    command.source = source;
    command.target = target;
    command.color = quad.tint;
    command.texture = quad.texture;
    command.device = device;
    const int width = static_cast<int>(target.w);
    const int height = static_cast<int>(target.h);
    const Color3B colour{quad.tint.r, quad.tint.g, quad.tint.b};
    if (SDL_Texture* baked =
            m_baked ? m_baked->find(m_renderer, *quad.texture, device, source, width, height, colour) : nullptr) {
        command.baked = true;
        command.device = baked;
    }
    // An unscaled copy gives the same pixels however it is clipped; SDL's
    // scaled copy samples from where its clipped part begins.
    command.exactWhenClipped = command.baked || (width == source.w && height == source.h);
    command.covers = blend == BlendMode::Opaque;
    record(command, pixelsOf(target));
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
    DrawCommand command;
    command.blend = effectiveBlend(*quad.texture, quad.tint, quad.blend);
    command.textureSerial = quad.texture->serial();
    command.texture = quad.texture;
    command.device = device;
    recordMesh(command, vertices, quadIndices);
}

void Renderer::drawRect(const Affine& nodeToWorld, Size size, Color4B color)
{
    if (color.a == 0 || size.width <= 0 || size.height <= 0 || m_clipEmpty) {
        ++m_stats.skipped;
        return;
    }
    const Affine m = worldToPixelTransform() * nodeToWorld;
    const BlendMode blend = color.a == 255 ? BlendMode::Opaque : BlendMode::Alpha;
    if (std::abs(m.b) <= axisEpsilon && std::abs(m.c) <= axisEpsilon && m.a > 0 && m.d < 0) {
        const Vec2 topLeft = m.apply(Vec2(0, size.height));
        DrawCommand command;
        command.kind = DrawCommand::Kind::Fill;
        command.blend = blend;
        command.color = color;
        command.target = snapped(topLeft.x, topLeft.y, m.a * size.width, -m.d * size.height);
        command.exactWhenClipped = true;
        command.covers = blend == BlendMode::Opaque;
        record(command, pixelsOf(command.target));
        return;
    }
    const auto corners = quadCorners(Rect(Vec2(), size));
    std::array<SDL_Vertex, 4> vertices{};
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec2 p = m.apply(corners[i]);
        vertices[i] = {{p.x, p.y}, {color.r, color.g, color.b, color.a}, {0, 0}};
    }
    DrawCommand command;
    command.blend = blend;
    recordMesh(command, vertices, quadIndices);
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
    DrawCommand command;
    command.blend = blend;
    if (texture) {
        command.device = deviceTexture(*texture);
        if (!command.device) {
            return;
        }
        command.texture = texture;
        command.textureSerial = texture->serial();
    }
    const Affine m = worldToPixelTransform();
    m_vertices.resize(vertices.size());
    std::transform(vertices.begin(), vertices.end(), m_vertices.begin(), [&](const Vertex& vertex) {
        const Vec2 p = m.apply(vertex.position);
        return SDL_Vertex{{p.x, p.y},
                          {vertex.color.r, vertex.color.g, vertex.color.b, vertex.color.a},
                          {vertex.uv.x, vertex.uv.y}};
    });
    recordMesh(command, m_vertices, indices.first(indexCount));
}

void Renderer::record(DrawCommand command, const SDL_Rect& reach)
{
    if (clipToTarget(command, reach)) {
        if (command.covers) {
            command.cover = command.bounds;
        }
        m_frame->add(command);
    }
}

void Renderer::recordMesh(DrawCommand command, std::span<const SDL_Vertex> vertices, std::span<const int> indices)
{
    if (clipToTarget(command, boxAround(vertices, [](const SDL_Vertex& vertex) { return vertex.position; }))) {
        m_frame->addMesh(command, vertices, indices);
    }
}

bool Renderer::clipToTarget(DrawCommand& command, const SDL_Rect& reach) const
{
    const SDL_Rect target{0, 0, static_cast<int>(m_framePixels.width), static_cast<int>(m_framePixels.height)};
    if (SDL_IntersectRect(&reach, &target, &command.bounds) != SDL_TRUE) {
        return false;
    }
    if (m_clips.empty()) {
        return true;
    }
    command.clipped = true;
    command.clip = toSdlRect(m_clips.back());
    return SDL_IntersectRect(&command.bounds, &command.clip, &command.bounds) == SDL_TRUE;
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
        // The top entry is already cut down by the clips below it, so intersecting with it alone
        // is enough.
        const Rect& outer = m_clips.back();
        left = std::max(left, outer.minX());
        top = std::max(top, outer.minY());
        right = std::min(right, outer.maxX());
        bottom = std::min(bottom, outer.maxY());
    }
    // Clips that do not overlap give a negative extent, which becomes zero: an outer clip ending
    // at 100 and an inner one starting at 120 leave width 0, and applyClip then blocks drawing.
    m_clips.emplace_back(left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top));
    applyClip();
}

void Renderer::popClip()
{
    YB_ASSERT(!m_clips.empty(), "popClip without pushClip");
    if (!m_clips.empty()) {
        m_clips.pop_back();
    }
    // Restores the enclosing clip, or switches clipping off when none is left.
    applyClip();
}

void Renderer::applyClip()
{
    // An empty clip hides everything until it is popped.
    m_clipEmpty = !m_clips.empty() && (m_clips.back().size.width <= 0 || m_clips.back().size.height <= 0);
}

SDL_Texture* Renderer::deviceTexture(Texture& texture)
{
    if (texture.m_device && texture.m_owner == this) {
        return texture.m_device;
    }
    const Image* image = texture.pixelsInMemory();
    if (!image) {
        // A picture that cannot be decoded draws nothing; the decoder said why.
        return nullptr;
    }
    texture.dropDeviceTexture();
    // The software renderer's textures are plain memory that a lock reads
    // back, so they may hold the only copy of the pixels.
    const bool readable = m_baked != nullptr;
    SDL_Texture* device =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                          readable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, texture.pixelsWide(),
                          texture.pixelsHigh());
    if (!device || SDL_UpdateTexture(device, nullptr, image->pixels(), static_cast<int>(image->pitch())) != 0) {
        logTagged("render", "cannot make a %dx%d texture: %s", texture.pixelsWide(), texture.pixelsHigh(),
                  SDL_GetError());
        if (device) {
            SDL_DestroyTexture(device);
        }
        return nullptr;
    }
    SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
    texture.m_device = device;
    texture.m_owner = this;
    texture.m_deviceReadable = readable;
    texture.m_deviceTint = Color4B();
    texture.m_deviceBlend = BlendMode::Alpha;
    texture.releasePixels();
    m_textures.insert(&texture);
    return device;
}

} // namespace yb
