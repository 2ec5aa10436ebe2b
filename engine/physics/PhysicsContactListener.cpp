/*
 * Passes contacts to onContactBegin and records a refusal on the event, which PhysicsWorld reads
 * after dispatch.
 */
#include "physics/PhysicsContactListener.h"

namespace yb {

PhysicsContactListener* PhysicsContactListener::create()
{
    auto* listener = new PhysicsContactListener();
    listener->autorelease();
    return listener;
}

void PhysicsContactListener::handle(Event& event)
{
    // Without a callback the contact stands and the collision masks decide.
    if (event.getType() != Event::Type::PhysicsContact || !onContactBegin) {
        return;
    }
    auto& contact = static_cast<PhysicsContact&>(event);
    if (!onContactBegin(contact)) {
        contact.ignore();
    }
}

} // namespace yb
