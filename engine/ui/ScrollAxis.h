#pragma once

namespace yb {

/// The motion of a scroll view's content along one axis: dragging with
/// resistance past the ends, inertia after release, bouncing back into
/// range, and timed scrolls. Positions are the container's offset in the
/// view; the valid range is [minimum, maximum].
class ScrollAxis {
public:
    /// Sets the valid range (minimum <= maximum) and the view's length along
    /// the axis, which bounds how far a drag may pull past an end.
    void setRange(float minimum, float maximum, float viewLength);
    [[nodiscard]] float minimum() const { return m_min; }
    [[nodiscard]] float maximum() const { return m_max; }

    [[nodiscard]] float position() const { return m_position; }
    /// Places the content at once, clamped into range; stops any motion.
    void jumpTo(float position);
    /// Moves to `target` (clamped) over `seconds`; decelerating when attenuated.
    void scrollTo(float target, float seconds, bool attenuated);

    void setBounceEnabled(bool enabled) { m_bounce = enabled; }
    [[nodiscard]] bool isBounceEnabled() const { return m_bounce; }
    void setInertiaEnabled(bool enabled) { m_inertia = enabled; }
    [[nodiscard]] bool isInertiaEnabled() const { return m_inertia; }

    /// A finger took hold of the content: motion stops.
    void grab();
    /// The finger moved by `delta`; past an end the content follows at half
    /// pace (with bounce) or stops at the end (without).
    void drag(float delta);
    /// The finger let go, the content moving at `velocity` units a second.
    void release(float velocity);

    /// Advances inertia, bounce-back and timed scrolls by dt seconds.
    void step(float dt);
    /// Still moving by itself (inertia, bounce-back or a timed scroll).
    [[nodiscard]] bool isMoving() const;
    [[nodiscard]] bool isOutOfRange() const { return m_position < m_min || m_position > m_max; }

    /// Seconds a bounce back into range takes.
    static constexpr float bounceSeconds = 0.3f;

private:
    [[nodiscard]] float clamped(float position) const;
    void stepGlide(float dt);
    void stepTimed(float dt);
    void settle();

    float m_min = 0;
    float m_max = 0;
    float m_overscrollLimit = 0;
    float m_position = 0;
    float m_velocity = 0;
    bool m_held = false;
    bool m_bounce = true;
    bool m_inertia = true;

    bool m_timed = false;
    bool m_attenuated = false;
    float m_from = 0;
    float m_to = 0;
    float m_elapsed = 0;
    float m_seconds = 0;
};

} // namespace yb
