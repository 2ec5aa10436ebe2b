// Node's geometry, colour and drawing; the tree and its life are in Node.cpp.
#include "scene/Node.h"

#include <algorithm>
#include <numbers>

namespace yb {
namespace {

// Treats 0 to 255 as 0 to 1. The product is computed as int, so it cannot overflow, and the
// division rounds down: 128 by 128 gives 64. A factor of 255 leaves the other unchanged.
std::uint8_t multiply(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>(a * b / 255);
}

Color3B multiply(Color3B a, Color3B b)
{
    return { multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b) };
}

} // namespace

void Node::setPosition(Vec2 position)
{
    m_position = position;
    transformChanged();
}

void Node::setAnchorPoint(Vec2 anchor)
{
    m_anchor = anchor;
    transformChanged();
}

void Node::setContentSize(Size size)
{
    m_contentSize = size;
    transformChanged();
}

void Node::setScale(float scale)
{
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY)
{
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    transformChanged();
}

void Node::setScaleX(float scaleX)
{
    setScale(scaleX, m_scaleY);
}

void Node::setScaleY(float scaleY)
{
    setScale(m_scaleX, scaleY);
}

void Node::setRotation(float degrees)
{
    m_rotation = degrees;
    transformChanged();
}

// The result is cached, so this const method stores a new matrix while m_transformDirty is set. A
// setter that changes a value read below has to call transformChanged().
Affine Node::nodeToParentTransform() const
{
    if (!m_transformDirty) {
        return m_localTransform;
    }
    // Scale, then rotate clockwise, both about the anchor point, which lands on the position.
    const double radians = static_cast<double>(m_rotation) * std::numbers::pi / 180.0;
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    Affine t;
    t.a = cosine * m_scaleX;
    t.b = -sine * m_scaleX;
    t.c = sine * m_scaleY;
    t.d = cosine * m_scaleY;
    const Vec2 anchorInPoints(m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height);
    // Solved so that the anchor maps to the position. With scale 1, rotation 90, size 100 x 50,
    // anchor (0.5, 0.5) and position (200, 100), the anchor is (50, 25) in points, tx is 200 - 25
    // = 175 and ty is 100 + 50 = 150.
    t.tx = m_position.x - (t.a * anchorInPoints.x + t.c * anchorInPoints.y);
    t.ty = m_position.y - (t.b * anchorInPoints.x + t.d * anchorInPoints.y);
    m_localTransform = t;
    m_transformDirty = false;
    return t;
}

Affine Node::nodeToWorldTransform() const
{
    Affine transform = nodeToParentTransform();
    for (const Node* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        // The ancestor goes on the left because the right-hand transform applies first: node to
        // parent, then parent to grandparent, up to the root.
        transform = ancestor->nodeToParentTransform() * transform;
    }
    return transform;
}

Affine Node::worldToNodeTransform() const
{
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const
{
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const
{
    return nodeToWorldTransform().apply(nodePoint);
}

// In the parent's coordinates and from this node's content size alone; children reaching beyond it
// are not counted.
Rect Node::getBoundingBox() const
{
    return nodeToParentTransform().boundsOf(m_contentSize);
}

void Node::setOpacity(std::uint8_t opacity)
{
    m_opacity = opacity;
}

// Climbs until a parent does not cascade, while visit() gets the same product by handing values
// down.
std::uint8_t Node::getDisplayedOpacity() const
{
    if (m_parent && m_parent->m_cascadeOpacity) {
        return multiply(m_opacity, m_parent->getDisplayedOpacity());
    }
    return m_opacity;
}

void Node::setColor(Color3B color)
{
    m_color = color;
}

Color3B Node::getDisplayedColor() const
{
    if (m_parent && m_parent->m_cascadeColor) {
        return multiply(m_color, m_parent->getDisplayedColor());
    }
    return m_color;
}

void Node::visit(Renderer& renderer, const Affine& parentTransform, std::uint8_t parentOpacity, Color3B parentColor)
{
    if (!m_visible) {
        return;
    }
    const DrawContext context { renderer, parentTransform * nodeToParentTransform(), multiply(m_opacity, parentOpacity),
        multiply(m_color, parentColor) };
    // Without cascading, children get 255 and white, the neutral factors of multiply().
    const std::uint8_t childOpacity = m_cascadeOpacity ? context.opacity : 255;
    const Color3B childColor = m_cascadeColor ? context.color : Color3B::white();
    // Children below z 0 are drawn under this node, the others over it.
    const auto firstAbove
        = std::find_if(m_children.begin(), m_children.end(), [](const Node* child) { return child->m_localZ >= 0; });
    // The split is right only while m_children is sorted by z. Its iterators are held across
    // draw() and the children's visits, so the list must not change during them.
    for (auto it = m_children.begin(); it != firstAbove; ++it) {
        (*it)->visit(renderer, context.transform, childOpacity, childColor);
    }
    draw(context);
    for (auto it = firstAbove; it != m_children.end(); ++it) {
        (*it)->visit(renderer, context.transform, childOpacity, childColor);
    }
}

void Node::draw(const DrawContext&)
{
}

} // namespace yb
