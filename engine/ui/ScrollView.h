#pragma once

#include "events/Event.h"
#include "scene/Layer.h"
#include "ui/ScrollAxis.h"

#include <string_view>

namespace yb {

/// A clipped window onto a larger inner container that a finger drags.
///
/// The view's content size is the window; the inner container (anchor
/// (0, 0), at least as large as the window) holds the scrolled nodes, and
/// addChild on the view puts them there (these overloads hide Node's, so
/// call them through a ScrollView pointer). A new container shows its
/// top-left corner. Dragging past an end pulls the content at half pace and bounces
/// back on release when bouncing is on; inertia carries a flick on.
///
/// Buttons inside the view hand their touches to it (interceptTouch): once
/// the finger has moved farther than dragThreshold the view takes the touch
/// over and the button reports it cancelled.
class ScrollView : public Layer {
public:
    enum class Direction { Vertical, Horizontal, Both };

    /// Distance (design units, along a scrolling axis) that makes a touch a drag.
    static constexpr float dragThreshold = 20.0f;

    /// Vertical, bounce off, inertia on, clipping on; the size of the visible area.
    [[nodiscard]] static ScrollView* create();

    void setDirection(Direction direction);
    [[nodiscard]] Direction getDirection() const { return m_direction; }

    /// Non-owning; the view's child for as long as the view lives.
    [[nodiscard]] Node* getInnerContainer() const { return m_container; }
    /// Grows to the window's size where `size` is smaller. The distance of the
    /// content's top edge from the window's top edge is kept.
    void setInnerContainerSize(Size size);
    [[nodiscard]] Size getInnerContainerSize() const;
    /// The window's size; the container is re-fitted.
    void setContentSize(Size size) override;

    // Scrolled content goes into the inner container (retained there).
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, int tag);
    void addChild(Node* child, int localZ, std::string_view name);

    void setBounceEnabled(bool enabled);
    [[nodiscard]] bool isBounceEnabled() const { return m_y.isBounceEnabled(); }
    void setInertiaEnabled(bool enabled);
    [[nodiscard]] bool isInertiaEnabled() const { return m_y.isInertiaEnabled(); }
    void setClippingEnabled(bool enabled) { m_clipping = enabled; }
    [[nodiscard]] bool isClippingEnabled() const { return m_clipping; }
    /// Touches are ignored while disabled.
    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    [[nodiscard]] bool isTouchEnabled() const { return m_touchEnabled; }

    /// Scrolls so the container's top edge meets the window's, over `seconds`
    /// (decelerating towards the end when attenuated).
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void jumpToTop();
    void jumpToBottom();

    /// Scrolls the least that shows all of `descendant` (a node inside the
    /// content) in the window, or its top part when it is taller; at once.
    void jumpToShow(const Node& descendant);

    /// A finger is dragging the content.
    [[nodiscard]] bool isDragging() const { return m_dragging; }
    /// The content is moving by itself (inertia, bounce-back, timed scroll).
    [[nodiscard]] bool isScrolling() const { return m_x.isMoving() || m_y.isMoving(); }
    /// The world point lies inside the window (and inside enclosing clips).
    [[nodiscard]] bool containsWorldPoint(Vec2 worldPoint) const;

    /// For widgets inside the view: the phases of a touch they claimed. True
    /// once the view has taken the touch over as a drag; the widget then
    /// reports it cancelled and keeps forwarding the rest of the touch.
    bool interceptTouch(TouchPhase phase, const Touch& touch);

    void update(float dt) override;
    void visit(
        Renderer& renderer, const Affine& parentTransform, std::uint8_t parentOpacity, Color3B parentColor) override;
    void onExit() override;

protected:
    friend class Node;
    ScrollView() = default;
    bool init() override;

private:
    void touchBegan(const Touch& touch);
    /// True while the touch is a drag.
    bool touchMoved(const Touch& touch);
    void touchEnded();
    /// Re-derives the scroll ranges from the window and container sizes,
    /// keeping the content's distance from the top edge.
    void refit(Size innerSize);
    [[nodiscard]] Vec2 localDelta(Vec2 fromWorld, Vec2 toWorld) const;
    void applyPosition();
    [[nodiscard]] bool scrollsX() const { return m_direction != Direction::Vertical; }
    [[nodiscard]] bool scrollsY() const { return m_direction != Direction::Horizontal; }

    Direction m_direction = Direction::Vertical;
    Node* m_container = nullptr;
    ScrollAxis m_x;
    ScrollAxis m_y;
    bool m_clipping = true;
    bool m_touchEnabled = true;

    bool m_tracking = false;
    bool m_dragging = false;
    Vec2 m_touchStart;
    Vec2 m_lastFramePosition;
    Vec2 m_velocity;
};

} // namespace yb
