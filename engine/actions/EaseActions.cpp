// Easing: a timed action whose progress passes through a curve first.
#include "actions/Actions.h"
#include "actions/TimedAction.h"
#include "base/Assert.h"
#include "base/RefPtr.h"

#include <cmath>
#include <numbers>

namespace yb {
namespace {

using Curve = float (*)(float);

float backOut(float t)
{
    // Overshoots by about 10 % before settling, the usual back-out curve.
    constexpr float overshoot = 1.70158f;
    const float u = t - 1;
    return u * u * ((overshoot + 1) * u + overshoot) + 1;
}

float sineIn(float t)
{
    return 1 - std::cos(t * std::numbers::pi_v<float> / 2);
}

float sineOut(float t)
{
    return std::sin(t * std::numbers::pi_v<float> / 2);
}

float sineInOut(float t)
{
    return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1);
}

class Ease final : public TimedAction {
public:
    Ease(TimedAction* inner, Curve curve)
        : TimedAction(inner->duration())
        , m_inner(inner)
        , m_curve(curve)
    {
    }

    void start(Node* target) override
    {
        TimedAction::start(target);
        m_inner->start(target);
    }
    void stop() override
    {
        if (m_inner->getTarget()) {
            m_inner->stop();
        }
        TimedAction::stop();
    }
    // The ends are passed as they are so that the inner action lands exactly.
    void update(float t) override { m_inner->update(t == 0 || t == 1 ? t : m_curve(t)); }
    [[nodiscard]] Action* clone() const override
    {
        return make<Ease>(static_cast<TimedAction*>(m_inner->clone()), m_curve);
    }

private:
    RefPtr<TimedAction> m_inner;
    Curve m_curve;
};

/// Eases a timed action; anything else is a programmer error and runs un-eased.
Action* ease(Action* inner, Curve curve)
{
    auto* timed = dynamic_cast<TimedAction*>(inner);
    YB_ASSERT(timed != nullptr, "easing needs a timed action (move, scale, rotate, fade, delay, Bezier)");
    return timed ? Action::make<Ease>(timed, curve) : inner;
}

} // namespace

namespace actions {

Action* easeBackOut(Action* inner)
{
    return ease(inner, backOut);
}

Action* easeSineIn(Action* inner)
{
    return ease(inner, sineIn);
}

Action* easeSineOut(Action* inner)
{
    return ease(inner, sineOut);
}

Action* easeSineInOut(Action* inner)
{
    return ease(inner, sineInOut);
}

} // namespace actions
} // namespace yb
