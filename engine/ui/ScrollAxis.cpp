/*
 * Keeps one scroll position that a finger, a timed scroll or a glide can move. step() does nothing
 * while the axis is held, and otherwise advances a timed scroll in preference to a glide. settle()
 * links the two: a glide that has become slow outside the range turns into a timed bounce back.
 * Each grab() needs a release(), or the axis stays frozen.
 */
#include "ui/ScrollAxis.h"

#include <algorithm>
#include <cmath>

namespace yb {

namespace {

// Fraction of the view a drag may pull the content past an end.
constexpr float overscrollFraction = 0.4f;
// Per-second decay of the gliding speed in range, and the much harder
// braking past an end.
constexpr float glideFriction = 2.5f;
constexpr float overscrollBrake = 25.0f;
// Below this speed (units a second) gliding stops.
constexpr float restSpeed = 8.0f;

float easeOut(float t)
{
    // Cubic curve, fast at first: halfway through the time, 0.875 of the way is done.
    return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
}

} // namespace

void ScrollAxis::setRange(float minimum, float maximum, float viewLength)
{
    m_min = std::min(minimum, maximum);
    m_max = std::max(minimum, maximum);
    m_overscrollLimit = std::max(0.0f, viewLength) * overscrollFraction;
    // A held or moving position is left as it is, so a new range does not make it jump.
    if (!m_held && !isMoving()) {
        m_position = clamped(m_position);
    }
}

float ScrollAxis::clamped(float position) const
{
    return std::clamp(position, m_min, m_max);
}

void ScrollAxis::jumpTo(float position)
{
    m_timed = false;
    m_velocity = 0;
    m_position = clamped(position);
}

void ScrollAxis::scrollTo(float target, float seconds, bool attenuated)
{
    // Leaves m_seconds above zero for every timed scroll, as stepTimed() divides by it.
    if (seconds <= 0) {
        jumpTo(target);
        return;
    }
    m_velocity = 0;
    m_timed = true;
    m_attenuated = attenuated;
    // The start is not clamped, because a bounce begins outside the range.
    m_from = m_position;
    m_to = clamped(target);
    m_elapsed = 0;
    m_seconds = seconds;
}

void ScrollAxis::grab()
{
    m_held = true;
    m_timed = false;
    m_velocity = 0;
}

void ScrollAxis::drag(float delta)
{
    if (!m_bounce) {
        m_position = clamped(m_position + delta);
        return;
    }
    // Track where the finger would have taken the content; the content covers
    // only half of the finger's way beyond an end.
    const float inRange = clamped(m_position);
    // Undoes the halving of earlier drags before adding the new one. At 10 past the end the finger
    // is 20 past; 10 more makes 30, and the content goes to 15.
    const float finger = inRange + 2 * (m_position - inRange) + delta;
    const float fingerInRange = clamped(finger);
    const float moved = fingerInRange + (finger - fingerInRange) / 2;
    m_position = std::clamp(moved, m_min - m_overscrollLimit, m_max + m_overscrollLimit);
}

void ScrollAxis::release(float velocity)
{
    m_held = false;
    m_velocity = m_inertia ? velocity : 0;
    // A slow release past an end starts the bounce right here, without waiting for a step.
    settle();
}

void ScrollAxis::step(float dt)
{
    if (m_held || dt <= 0) {
        return;
    }
    if (m_timed) {
        stepTimed(dt);
    } else if (m_velocity != 0) {
        stepGlide(dt);
    }
}

void ScrollAxis::stepTimed(float dt)
{
    m_elapsed += dt;
    const float t = std::min(1.0f, m_elapsed / m_seconds);
    m_position = m_from + (m_to - m_from) * (m_attenuated ? easeOut(t) : t);
    if (t >= 1.0f) {
        m_timed = false;
        m_position = m_to;
    }
}

void ScrollAxis::stepGlide(float dt)
{
    m_position += m_velocity * dt;
    if (isOutOfRange() && !m_bounce) {
        m_position = clamped(m_position);
        m_velocity = 0;
        return;
    }
    const float limited = std::clamp(m_position, m_min - m_overscrollLimit, m_max + m_overscrollLimit);
    // Hitting the overscroll limit kills the speed, so settle() below starts the bounce in the
    // same step.
    if (limited != m_position) {
        m_position = limited;
        m_velocity = 0;
    }
    // Exponential decay makes the slowdown independent of the frame rate: two half steps brake as
    // much as one whole step.
    m_velocity *= std::exp(-(isOutOfRange() ? overscrollBrake : glideFriction) * dt);
    settle();
}

void ScrollAxis::settle()
{
    if (std::fabs(m_velocity) >= restSpeed) {
        return;
    }
    m_velocity = 0;
    if (isOutOfRange()) {
        scrollTo(clamped(m_position), bounceSeconds, true);
    }
}

bool ScrollAxis::isMoving() const
{
    return m_timed || m_velocity != 0;
}

} // namespace yb
