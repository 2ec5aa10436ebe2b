#pragma once

#include "events/EventListener.h"
#include "physics/PhysicsContact.h"

#include <functional>

namespace yb {

/// Hears the contacts of the running scene's physics world. Register it with
/// scene-graph priority so that it follows its node (pauses off stage, goes
/// with the node's clean-up).
class PhysicsContactListener final : public EventListener {
public:
    /// A new listener owned by the frame's pool; registering retains it.
    static PhysicsContactListener* create();

    /// Called when two reported bodies start touching. Returning false lets
    /// them pass through each other until they part.
    std::function<bool(PhysicsContact&)> onContactBegin;

    void handle(Event& event) override;

private:
    PhysicsContactListener()
        : EventListener(Event::Type::PhysicsContact)
    {
    }
};

} // namespace yb
