#pragma once

#include "base/RefPtr.h"
#include "events/Event.h"
#include "physics/PhysicsBody.h"
#include "scene/Node.h"

namespace yb {

/// Two bodies that have just started touching, delivered to
/// PhysicsContactListener during the world's step.
///
/// The contact retains both bodies and their nodes while it is delivered, so
/// a callback may remove either node or body: the pointers stay valid until
/// the callback returns.
class PhysicsContact final : public Event {
public:
    PhysicsContact(PhysicsBody& bodyA, PhysicsBody& bodyB);

    /// Non-owning; valid while the contact is delivered.
    [[nodiscard]] PhysicsBody* getBodyA() const { return m_bodyA.get(); }
    [[nodiscard]] PhysicsBody* getBodyB() const { return m_bodyB.get(); }
    /// The bodies' nodes at the moment of contact, or null. Non-owning; valid
    /// while the contact is delivered.
    [[nodiscard]] Node* getNodeA() const { return m_nodeA.get(); }
    [[nodiscard]] Node* getNodeB() const { return m_nodeB.get(); }

    /// The bodies pass through each other until they part, whatever their
    /// collision masks say (a begin callback returned false).
    void ignore() { m_ignored = true; }
    [[nodiscard]] bool isIgnored() const { return m_ignored; }

private:
    RefPtr<PhysicsBody> m_bodyA;
    RefPtr<PhysicsBody> m_bodyB;
    RefPtr<Node> m_nodeA;
    RefPtr<Node> m_nodeB;
    bool m_ignored = false;
};

} // namespace yb
