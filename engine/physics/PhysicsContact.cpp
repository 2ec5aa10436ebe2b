/*
 * Reads each body's node once at construction, so detaching a body later leaves the contact's
 * nodes unchanged.
 */
#include "physics/PhysicsContact.h"

namespace yb {

PhysicsContact::PhysicsContact(PhysicsBody& bodyA, PhysicsBody& bodyB)
    : Event(Type::PhysicsContact)
    , m_bodyA(&bodyA)
    , m_bodyB(&bodyB)
    , m_nodeA(bodyA.getNode())
    , m_nodeB(bodyB.getNode())
{
}

} // namespace yb
