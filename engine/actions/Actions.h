#pragma once

#include "actions/Action.h"
#include "base/Geometry.h"

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace yb::actions {

// Every function returns a new action owned by the frame's pool; pass it to
// Node::runAction (or into another action, which retains it).

Action* moveTo(float duration, Vec2 position);
Action* moveBy(float duration, Vec2 delta);
Action* scaleTo(float duration, float scale);
Action* scaleTo(float duration, float scaleX, float scaleY);
/// Multiplies the scale; reverse() divides it back.
Action* scaleBy(float duration, float scale);
Action* scaleBy(float duration, float scaleX, float scaleY);
/// Degrees, clockwise; rotateTo takes the shorter way round, and an exact
/// half turn clockwise.
Action* rotateTo(float duration, float degrees);
Action* rotateBy(float duration, float degrees);
Action* fadeIn(float duration);
Action* fadeOut(float duration);
Action* fadeTo(float duration, std::uint8_t opacity);
Action* delay(float duration);

/// Runs the actions one after another; an empty list finishes at once.
Action* sequence(std::initializer_list<Action*> steps);
/// Runs the actions together; lasts as long as the longest.
Action* spawn(std::initializer_list<Action*> parts);
Action* repeat(Action* action, unsigned times);
Action* repeatForever(Action* action);

/// Calls `function` once. The target is retained while it runs, so the
/// function may remove the node that runs it.
Action* call(std::function<void()> function);
/// Removes the target from its parent with clean-up.
Action* removeSelf();

/// A cubic Bezier path from the target's position: two control points and
/// the end point, all relative (bezierBy) or absolute (bezierTo).
struct BezierPath {
    Vec2 control1;
    Vec2 control2;
    Vec2 end;
};
Action* bezierTo(float duration, BezierPath path);
Action* bezierBy(float duration, BezierPath path);

// Easing wraps a timed action and reshapes its progress.
Action* easeBackOut(Action* inner);
Action* easeSineIn(Action* inner);
Action* easeSineOut(Action* inner);
Action* easeSineInOut(Action* inner);

} // namespace yb::actions
