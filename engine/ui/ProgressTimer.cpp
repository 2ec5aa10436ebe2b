/*
 * Builds the visible part of a sprite's picture as a triangle mesh. buildMesh() gets triangles
 * over the whole content box from radialTriangles() or barTriangles(), clips each to the area the
 * picture really covers, and fans the remaining polygons into indexed vertices with texture
 * coordinates. draw() builds the mesh anew at each call and transforms it, so the setters only
 * store values and need no refresh.
 */
#include "ui/ProgressTimer.h"

#include "render/Renderer.h"
#include "render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace yb {

namespace {

constexpr float twoPi = 2 * std::numbers::pi_v<float>;
// Corners this close to the sweep's end are left to the end point itself.
constexpr float angleEpsilon = 1e-5f;

using Polygon = std::vector<Vec2>;

/// One Sutherland-Hodgman pass: keeps the part of `polygon` where
/// `inside(p)` holds; `cross(a, b)` is where edge a-b meets the boundary.
template <typename Inside, typename Cross> Polygon clipAgainst(const Polygon& polygon, Inside inside, Cross cross)
{
    Polygon kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        // The modulo joins the last point to the first, which closes the outline.
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        if (inside(a)) {
            kept.push_back(a);
            if (!inside(b)) {
                kept.push_back(cross(a, b));
            }
        } else if (inside(b)) {
            kept.push_back(cross(a, b));
        }
    }
    return kept;
}

/// The part of a convex polygon inside `rect` (itself convex).
Polygon clipToRect(Polygon polygon, const Rect& rect)
{
    // Called only for an edge with one end on each side of the line, so the divisor is not zero.
    // The boundary value itself is returned for its own axis, free of rounding: at x = 10, the
    // edge from (0, 0) to (20, 8) yields (10, 4).
    const auto atX
        = [](float x) { return [x](Vec2 a, Vec2 b) { return Vec2(x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)); }; };
    const auto atY
        = [](float y) { return [y](Vec2 a, Vec2 b) { return Vec2(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y); }; };
    // Each pass cuts the result of the one before. A cut adds at most one corner to a convex
    // polygon, so a triangle ends with at most seven points, or with none if it lies outside.
    polygon = clipAgainst(
        polygon, [&](Vec2 p) { return p.x >= rect.minX(); }, atX(rect.minX()));
    polygon = clipAgainst(
        polygon, [&](Vec2 p) { return p.x <= rect.maxX(); }, atX(rect.maxX()));
    polygon = clipAgainst(
        polygon, [&](Vec2 p) { return p.y >= rect.minY(); }, atY(rect.minY()));
    return clipAgainst(
        polygon, [&](Vec2 p) { return p.y <= rect.maxY(); }, atY(rect.maxY()));
}

/// Texture coordinates of a node-space point of the sprite's box.
Vec2 textureCoordinate(const SpriteFrame& frame, Vec2 point)
{
    const Rect quad = frame.quadInOriginal();
    // The size here is that of the upright picture even when it is stored rotated, which is why
    // the height then runs along the texture's x axis.
    const Rect& source = frame.getRect();
    const Texture& texture = *frame.getTexture();
    // s runs from the left and t from the bottom of the picture's quad. An empty quad gives 0 and
    // avoids a division by zero.
    const float s = quad.size.width > 0 ? (point.x - quad.minX()) / quad.size.width : 0;
    const float t = quad.size.height > 0 ? (point.y - quad.minY()) / quad.size.height : 0;
    // A rotated source is the picture turned 90 degrees clockwise.
    const Vec2 pixel = frame.isRotated()
        ? Vec2(source.minX() + t * source.size.height, source.minY() + s * source.size.width)
        : Vec2(source.minX() + s * source.size.width, source.minY() + (1 - t) * source.size.height);
    return { pixel.x / static_cast<float>(texture.pixelsWide()), pixel.y / static_cast<float>(texture.pixelsHigh()) };
}

} // namespace

ProgressTimer::ProgressTimer(Sprite* sprite)
    : m_sprite(sprite)
{
}

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    return createWith<ProgressTimer>(sprite);
}

bool ProgressTimer::init()
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({ 0.5f, 0.5f });
    setContentSize(m_sprite ? m_sprite->getContentSize() : Size());
    return true;
}

void ProgressTimer::setPercentage(float percentage)
{
    m_percentage = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(Vec2 midpoint)
{
    // Keeps the centre inside the box, which the distances in radialTriangles() rely on to stay
    // non-negative.
    m_midpoint = { std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f) };
}

// Makes a fan around the midpoint whose rim starts at 12 o'clock, takes in the box corners already
// swept, and ends where the sweep's edge meets the box. A centred 100 x 100 box at 25 % has the
// rim (50, 100), (100, 100), (100, 50), hence two triangles.
std::vector<Vec2> ProgressTimer::radialTriangles() const
{
    const Size box = getContentSize();
    const Vec2 centre(m_midpoint.x * box.width, m_midpoint.y * box.height);
    const float sign = m_reverse ? -1.0f : 1.0f;
    // Angles grow in the sweep's direction from 12 o'clock.
    const auto angleOf = [&](Vec2 point) {
        const Vec2 v = point - centre;
        // Passing x before y measures the angle from the upward axis instead of the x axis, and
        // the sign mirrors it for a reversed sweep. Negative results move up by a full turn, so
        // the corners can be compared with the sweep.
        const float angle = std::atan2(sign * v.x, v.y);
        return angle < 0 ? angle + twoPi : angle;
    };
    const auto boundaryAt = [&](float angle) {
        const Vec2 direction(sign * std::sin(angle), std::cos(angle));
        // The nearer of the two walls ahead limits the reach. A direction almost parallel to a
        // wall skips it to avoid dividing by nearly zero; as the direction has unit length, at
        // least one axis is used.
        float reach = std::numeric_limits<float>::max();
        if (std::fabs(direction.x) > angleEpsilon) {
            reach = std::min(reach, ((direction.x > 0 ? box.width : 0) - centre.x) / direction.x);
        }
        if (std::fabs(direction.y) > angleEpsilon) {
            reach = std::min(reach, ((direction.y > 0 ? box.height : 0) - centre.y) / direction.y);
        }
        return centre + direction * reach;
    };

    const float sweep = m_percentage / 100.0f * twoPi;
    std::vector<Vec2> corners { { 0, 0 }, { box.width, 0 }, { 0, box.height }, { box.width, box.height } };
    // A corner at the very end of the sweep would duplicate the point that boundaryAt() adds. At
    // 100 % with a centred midpoint all four corners stay and the rim returns to 12 o'clock.
    std::erase_if(corners, [&](Vec2 corner) { return angleOf(corner) >= sweep - angleEpsilon; });
    // The fan needs its rim in sweep order, and that order differs between the two directions.
    std::sort(corners.begin(), corners.end(), [&](Vec2 a, Vec2 b) { return angleOf(a) < angleOf(b); });

    std::vector<Vec2> rim { Vec2(centre.x, box.height) };
    rim.insert(rim.end(), corners.begin(), corners.end());
    rim.push_back(boundaryAt(sweep));
    std::vector<Vec2> triangles;
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        triangles.insert(triangles.end(), { centre, rim[i], rim[i + 1] });
    }
    return triangles;
}

std::vector<Vec2> ProgressTimer::barTriangles() const
{
    const Size box = getContentSize();
    const float shown = m_percentage / 100.0f;
    // Along an axis that changes, the shown span has `shown` of the length
    // and grows out of the midpoint.
    const auto span = [&](float rate, float midpoint, float length) {
        // With rate 1, 25 % shown, midpoint 0.5 and length 200, the fraction is 0.25 and the span
        // 75 to 125. With rate 0 the fraction is 1, so the whole length shows.
        const float fraction = 1 - std::clamp(rate, 0.0f, 1.0f) * (1 - shown);
        return std::pair { (midpoint - midpoint * fraction) * length, (midpoint + (1 - midpoint) * fraction) * length };
    };
    const auto [x0, x1] = span(m_barChangeRate.x, m_midpoint.x, box.width);
    const auto [y0, y1] = span(m_barChangeRate.y, m_midpoint.y, box.height);
    return { { x0, y0 }, { x1, y0 }, { x1, y1 }, { x0, y0 }, { x1, y1 }, { x0, y1 } };
}

ProgressMesh ProgressTimer::buildMesh(Color4B color) const
{
    ProgressMesh mesh;
    const SpriteFrame* frame = m_sprite ? m_sprite->getSpriteFrame() : nullptr;
    // Zero has to stop here: a bar with a change rate of 0 on both axes would otherwise be drawn
    // full.
    if (!frame || !frame->getTexture() || m_percentage <= 0) {
        return mesh;
    }
    // A trimmed picture covers only part of the box; nothing is drawn outside it.
    const Rect picture = frame->quadInOriginal();
    const std::vector<Vec2> triangles = m_type == Type::Radial ? radialTriangles() : barTriangles();
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Polygon part = clipToRect({ triangles[i], triangles[i + 1], triangles[i + 2] }, picture);
        // Clipping left nothing, or too few points to enclose an area.
        if (part.size() < 3) {
            continue;
        }
        const int first = static_cast<int>(mesh.vertices.size());
        for (const Vec2& point : part) {
            mesh.vertices.push_back({ point, textureCoordinate(*frame, point), color });
        }
        // The clipped polygon is convex, so a fan from its first point covers it: five points give
        // three triangles.
        for (int k = 1; k + 1 < static_cast<int>(part.size()); ++k) {
            mesh.indices.insert(mesh.indices.end(), { first, first + k, first + k + 1 });
        }
    }
    return mesh;
}

void ProgressTimer::draw(const DrawContext& context)
{
    ProgressMesh mesh = buildMesh(Color4B(context.color, context.opacity));
    // Indices exist only when there is a sprite with a frame and texture, so this check also
    // protects the use of m_sprite below.
    if (mesh.indices.empty()) {
        return;
    }
    for (Vertex& vertex : mesh.vertices) {
        vertex.position = context.transform.apply(vertex.position);
    }
    context.renderer.drawTriangles(m_sprite->getTexture(), mesh.vertices, mesh.indices);
}

} // namespace yb
