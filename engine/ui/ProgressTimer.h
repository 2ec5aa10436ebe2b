#pragma once

#include "base/RefPtr.h"
#include "render/RenderTypes.h"
#include "scene/Node.h"

#include <vector>

namespace yb {

class Sprite;

/// Triangles of a progress timer in its node space, ready to transform.
struct ProgressMesh {
    std::vector<Vertex> vertices;
    /// Three per triangle.
    std::vector<int> indices;
};

/// Shows part of a sprite's picture according to a percentage: a radial
/// sweep clockwise from 12 o'clock (counter-clockwise when reversed), or a
/// bar growing from the midpoint. The content size is the sprite's and the
/// anchor (0.5, 0.5). The timer's colour and opacity tint the picture.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    /// A radial timer at 0 % over `sprite` (retained, not a child). A null
    /// sprite (a missing picture) gives a timer that shows nothing.
    [[nodiscard]] static ProgressTimer* create(Sprite* sprite);

    void setType(Type type) { m_type = type; }
    [[nodiscard]] Type getType() const { return m_type; }
    /// Clamped to 0..100.
    void setPercentage(float percentage);
    [[nodiscard]] float getPercentage() const { return m_percentage; }
    /// Radial only: sweep counter-clockwise.
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    [[nodiscard]] bool isReverseDirection() const { return m_reverse; }
    /// In 0..1 of the content box: the radial centre, or where a bar grows from.
    /// Default (0.5, 0.5).
    void setMidpoint(Vec2 midpoint);
    [[nodiscard]] Vec2 getMidpoint() const { return m_midpoint; }
    /// Bar only: 1 on an axis makes the bar grow along it, 0 keeps it full.
    /// Default (1, 0): a horizontal bar.
    void setBarChangeRate(Vec2 rate) { m_barChangeRate = rate; }
    [[nodiscard]] Vec2 getBarChangeRate() const { return m_barChangeRate; }

    /// Non-owning; null for a timer without a picture.
    [[nodiscard]] Sprite* getSprite() const { return m_sprite.get(); }

    /// The visible part as triangles in node space with texture coordinates
    /// of the sprite's texture, each vertex coloured `color`.
    [[nodiscard]] ProgressMesh buildMesh(Color4B color = {}) const;

    void draw(const DrawContext& context) override;

protected:
    friend class Node;
    explicit ProgressTimer(Sprite* sprite);
    bool init() override;

private:
    /// The outline of the visible part as triangles (three points each).
    [[nodiscard]] std::vector<Vec2> radialTriangles() const;
    [[nodiscard]] std::vector<Vec2> barTriangles() const;

    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Radial;
    float m_percentage = 0;
    bool m_reverse = false;
    Vec2 m_midpoint { 0.5f, 0.5f };
    Vec2 m_barChangeRate { 1, 0 };
};

} // namespace yb
