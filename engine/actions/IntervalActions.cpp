// Moves, scales, rotations, fades, delays and Bezier paths: timed actions
// that set one property of the target from their progress. Each takes its
// starting value when it starts and lands exactly on its end value.
#include "actions/Actions.h"
#include "actions/TimedAction.h"
#include "scene/Node.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace yb {
namespace {

// At t = 1 rounding can leave this a hair off `to`, so updates that must land exactly use the end
// value itself. A t outside [0, 1] goes past the ends, as an overshooting curve needs: from 0 to
// 10 at 1.1 gives 11.
float lerp(float from, float to, float t)
{
    return from + (to - from) * t;
}

Vec2 lerp(Vec2 from, Vec2 to, float t)
{
    return { lerp(from.x, to.x, t), lerp(from.y, to.y, t) };
}

// The starting point is read in start(), not when the action is made, so within a sequence the
// move begins wherever the step before left the node.
class MoveTo final : public TimedAction {
public:
    MoveTo(float duration, Vec2 end)
        : TimedAction(duration)
        , m_end(end)
    {
    }

    void start(Node* target) override
    {
        TimedAction::start(target);
        m_start = target->getPosition();
    }
    void update(float t) override { getTarget()->setPosition(t == 1 ? m_end : lerp(m_start, m_end, t)); }
    [[nodiscard]] Action* clone() const override { return make<MoveTo>(duration(), m_end); }

private:
    Vec2 m_start;
    Vec2 m_end;
};

// Each update sets the start plus a share of the delta instead of adding to the current position,
// so rounding does not build up over the frames. It overwrites what others set meanwhile, so two
// moves run together do not add up.
class MoveBy final : public TimedAction {
public:
    MoveBy(float duration, Vec2 delta)
        : TimedAction(duration)
        , m_delta(delta)
    {
    }

    void start(Node* target) override
    {
        TimedAction::start(target);
        m_start = target->getPosition();
    }
    void update(float t) override { getTarget()->setPosition(m_start + m_delta * t); }
    [[nodiscard]] Action* clone() const override { return make<MoveBy>(duration(), m_delta); }
    [[nodiscard]] Action* reverse() const override { return make<MoveBy>(duration(), -m_delta); }

private:
    Vec2 m_start;
    Vec2 m_delta;
};

/// Scales to given values, or (relative) by factors of the starting scale.
class Scale final : public TimedAction {
public:
    Scale(float duration, float x, float y, bool relative)
        : TimedAction(duration)
        , m_x(x)
        , m_y(y)
        , m_relative(relative)
    {
    }

    void start(Node* target) override
    {
        TimedAction::start(target);
        m_startX = target->getScaleX();
        m_startY = target->getScaleY();
        // Factors can only be turned into end values here, once the starting scale is known: a
        // scale of 2 with a factor of 1.5 ends at 3, and the reverse factor of 1 / 1.5 leads from
        // 3 back to 2.
        m_endX = m_relative ? m_startX * m_x : m_x;
        m_endY = m_relative ? m_startY * m_y : m_y;
    }
    void update(float t) override
    {
        if (t == 1) {
            getTarget()->setScale(m_endX, m_endY);
        } else {
            getTarget()->setScale(lerp(m_startX, m_endX, t), lerp(m_startY, m_endY, t));
        }
    }
    [[nodiscard]] Action* clone() const override { return make<Scale>(duration(), m_x, m_y, m_relative); }
    /// Scaling by factors undoes by their inverses; a zero factor cannot be undone.
    [[nodiscard]] Action* reverse() const override
    {
        if (!m_relative || m_x == 0 || m_y == 0) {
            return nullptr;
        }
        return make<Scale>(duration(), 1 / m_x, 1 / m_y, true);
    }

private:
    float m_x;
    float m_y;
    bool m_relative;
    float m_startX = 1;
    float m_startY = 1;
    float m_endX = 1;
    float m_endY = 1;
};

/// Rotates by an angle, or to an angle the shorter way round.
class Rotate final : public TimedAction {
public:
    Rotate(float duration, float degrees, bool relative)
        : TimedAction(duration)
        , m_degrees(degrees)
        , m_relative(relative)
    {
    }

    void start(Node* target) override
    {
        TimedAction::start(target);
        m_start = target->getRotation();
        if (m_relative) {
            m_turn = m_degrees;
            return;
        }
        // The difference brought into (-180, 180]: the shorter way, and an
        // exact half turn clockwise, so that turning to +180 turns clockwise.
        m_turn = std::fmod(m_degrees - m_start, 360.0f);
        if (m_turn > 180) {
            m_turn -= 360;
        } else if (m_turn <= -180) {
            m_turn += 360;
        }
    }
    void update(float t) override
    {
        const float end = m_relative ? m_start + m_degrees : m_degrees;
        getTarget()->setRotation(t == 1 ? end : m_start + m_turn * t);
    }
    [[nodiscard]] Action* clone() const override { return make<Rotate>(duration(), m_degrees, m_relative); }
    [[nodiscard]] Action* reverse() const override
    {
        return m_relative ? make<Rotate>(duration(), -m_degrees, true) : nullptr;
    }

private:
    float m_degrees;
    bool m_relative;
    float m_start = 0;
    float m_turn = 0;
};

/// Fades to an opacity; fade-in and fade-out know each other as reverses.
class FadeTo final : public TimedAction {
public:
    FadeTo(float duration, std::uint8_t opacity, std::optional<std::uint8_t> undoOpacity)
        : TimedAction(duration)
        , m_end(opacity)
        , m_undo(undoOpacity)
    {
    }

    void start(Node* target) override
    {
        TimedAction::start(target);
        m_start = target->getOpacity();
    }
    void update(float t) override
    {
        // An overshooting curve can leave the byte range, which the cast could not hold: 0 to 255
        // at 1.1 is 280.5, kept here at 255.
        const float value = std::clamp(lerp(m_start, m_end, t), 0.0f, 255.0f);
        getTarget()->setOpacity(t == 1 ? m_end : static_cast<std::uint8_t>(std::lround(value)));
    }
    [[nodiscard]] Action* clone() const override { return make<FadeTo>(duration(), m_end, m_undo); }
    [[nodiscard]] Action* reverse() const override
    {
        // The two values change places, so reversing twice gives the first fade again.
        return m_undo ? make<FadeTo>(duration(), *m_undo, m_end) : nullptr;
    }

private:
    std::uint8_t m_end;
    std::optional<std::uint8_t> m_undo;
    std::uint8_t m_start = 255;
};

// Changes nothing on the target; the clock in TimedAction::step does the waiting and hands on the
// time left over.
class Delay final : public TimedAction {
public:
    explicit Delay(float duration)
        : TimedAction(duration)
    {
    }

    void update(float) override { }
    [[nodiscard]] Action* clone() const override { return make<Delay>(duration()); }
    [[nodiscard]] Action* reverse() const override { return make<Delay>(duration()); }
};

/// A cubic Bezier curve from the target's starting position.
class Bezier final : public TimedAction {
public:
    Bezier(float duration, actions::BezierPath path, bool relative)
        : TimedAction(duration)
        , m_path(path)
        , m_relative(relative)
    {
    }

    void start(Node* target) override
    {
        TimedAction::start(target);
        m_start = target->getPosition();
        // Both kinds are brought to offsets from the starting point, so update() needs one
        // formula. Starting at (100, 50), an absolute end of (300, 50) becomes (200, 0), while
        // relative points stay as they are.
        const Vec2 origin = m_relative ? Vec2() : m_start;
        m_offsets = { m_path.control1 - origin, m_path.control2 - origin, m_path.end - origin };
    }
    void update(float t) override
    {
        if (t == 1) {
            // The end is taken from the path itself, as subtracting the start and adding it again
            // could round it off.
            getTarget()->setPosition(m_relative ? m_start + m_path.end : m_path.end);
            return;
        }
        const float u = 1 - t;
        // These are the cubic Bernstein weights; the starting point's u * u * u term is left out
        // because its offset is zero. At t = 0.5 the weights are 0.375, 0.375 and 0.125.
        const Vec2 offset
            = m_offsets.control1 * (3 * u * u * t) + m_offsets.control2 * (3 * u * t * t) + m_offsets.end * (t * t * t);
        getTarget()->setPosition(m_start + offset);
    }
    [[nodiscard]] Action* clone() const override { return make<Bezier>(duration(), m_path, m_relative); }

private:
    actions::BezierPath m_path;
    bool m_relative;
    Vec2 m_start;
    actions::BezierPath m_offsets;
};

} // namespace

namespace actions {

Action* moveTo(float duration, Vec2 position)
{
    return Action::make<MoveTo>(duration, position);
}

Action* moveBy(float duration, Vec2 delta)
{
    return Action::make<MoveBy>(duration, delta);
}

Action* scaleTo(float duration, float scale)
{
    return scaleTo(duration, scale, scale);
}

Action* scaleTo(float duration, float scaleX, float scaleY)
{
    return Action::make<Scale>(duration, scaleX, scaleY, false);
}

Action* scaleBy(float duration, float scale)
{
    return scaleBy(duration, scale, scale);
}

Action* scaleBy(float duration, float scaleX, float scaleY)
{
    return Action::make<Scale>(duration, scaleX, scaleY, true);
}

Action* rotateTo(float duration, float degrees)
{
    return Action::make<Rotate>(duration, degrees, false);
}

Action* rotateBy(float duration, float degrees)
{
    return Action::make<Rotate>(duration, degrees, true);
}

Action* fadeIn(float duration)
{
    // The fade starts from the node's current opacity, not from 0: a node already at 255 shows no
    // change, so set it to 0 first for a visible fade-in.
    return Action::make<FadeTo>(duration, 255, 0);
}

Action* fadeOut(float duration)
{
    return Action::make<FadeTo>(duration, 0, 255);
}

Action* fadeTo(float duration, std::uint8_t opacity)
{
    return Action::make<FadeTo>(duration, opacity, std::nullopt);
}

Action* delay(float duration)
{
    return Action::make<Delay>(duration);
}

Action* bezierTo(float duration, BezierPath path)
{
    return Action::make<Bezier>(duration, path, false);
}

Action* bezierBy(float duration, BezierPath path)
{
    return Action::make<Bezier>(duration, path, true);
}

} // namespace actions
} // namespace yb
