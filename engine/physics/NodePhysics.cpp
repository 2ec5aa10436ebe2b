// The physics halves of Node and Scene: the scene tree knows bodies and
// worlds only by name, so that it builds without Chipmunk.

#include "base/Log.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace yb {

void Node::setPhysicsBody(PhysicsBody* body)
{
    if (body && body->getNode() && body->getNode() != this) {
        logTagged("physics", "a body already on another node was refused");
        return;
    }
    setAttachment(body);
}

PhysicsBody* Node::getPhysicsBody() const
{
    return dynamic_cast<PhysicsBody*>(getAttachment());
}

PhysicsWorld* Scene::getPhysicsWorld() const
{
    return dynamic_cast<PhysicsWorld*>(m_simulation.get());
}

} // namespace yb
