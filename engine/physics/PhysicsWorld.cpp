#include "physics/PhysicsWorld.h"

#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "scene/Director.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace yb {

namespace {

// Frame times are floats: a frame of 1/30 s must add exactly the steps two
// frames of 1/60 s add, so a step is due a hair before its full length.
constexpr double stepTolerance = 1e-3;

float clockwiseDegrees(const Affine& transform)
{
    if (transform.b == 0 && transform.a > 0) {
        return 0;
    }
    return static_cast<float>(std::atan2(-transform.b, transform.a) * 180.0 / std::numbers::pi);
}

/// The world transform of the parent of the node being synced, computed once
/// for a run of siblings.
class ParentFrames {
public:
    struct Frame {
        Affine toWorld;
        Affine toParent;
        float rotation = 0;
    };

    const Frame& of(const Node* node)
    {
        const Node* parent = node->getParent();
        if (!m_valid || parent != m_parent) {
            m_parent = parent;
            m_frame.toWorld = parent ? parent->nodeToWorldTransform() : Affine::identity();
            m_frame.toParent = m_frame.toWorld.inverse();
            m_frame.rotation = clockwiseDegrees(m_frame.toWorld);
            m_valid = true;
        }
        return m_frame;
    }

    /// A node that has children moved: cached frames may be out of date.
    void nodeMoved(const Node* node)
    {
        if (node->getChildrenCount() > 0) {
            m_valid = false;
        }
    }

private:
    const Node* m_parent = nullptr;
    Frame m_frame;
    bool m_valid = false;
};

PhysicsBody* bodyOf(const cpShape* shape)
{
    return static_cast<PhysicsBody*>(cpShapeGetUserData(shape));
}

} // namespace

PhysicsWorld::PhysicsWorld()
    : m_space(cpSpaceNew(), cpSpaceFree)
{
    cpSpaceSetGravity(m_space.get(), cpv(0, -98));
    cpSpaceSetIterations(m_space.get(), solverIterations);
    cpSpaceUseSpatialHash(m_space.get(), spatialHashCell, spatialHashBuckets);
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(m_space.get());
    handler->userData = this;
    handler->beginFunc = [](cpArbiter* arbiter, cpSpace*, cpDataPointer world) -> cpBool {
        return static_cast<PhysicsWorld*>(world)->beginContact(arbiter) ? cpTrue : cpFalse;
    };
}

PhysicsWorld::~PhysicsWorld()
{
    for (const auto& body : m_unsettled) {
        if (body->isInSpace()) {
            body->removeFromSpace();
        }
    }
    for (const auto& body : m_bodies) {
        if (body->isInSpace()) {
            body->removeFromSpace();
        }
        body->m_world = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::attachTo(Scene* scene)
{
    if (!scene) {
        logTagged("physics", "no scene to attach a world to");
        return nullptr;
    }
    auto owned = std::make_unique<PhysicsWorld>();
    PhysicsWorld* world = owned.get();
    scene->setSimulation(std::move(owned));
    // Nodes already on stage joined no world; walk the tree for their bodies.
    std::vector<Node*> pending { scene };
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (PhysicsBody* body = node->getPhysicsBody(); body && node->isRunning()) {
            world->addBody(*body);
        }
        pending.insert(pending.end(), node->getChildren().rbegin(), node->getChildren().rend());
    }
    return world;
}

void PhysicsWorld::setGravity(Vec2 gravity)
{
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        logTagged("physics", "refusing a gravity that is not finite");
        return;
    }
    cpSpaceSetGravity(m_space.get(), cpv(gravity.x, gravity.y));
}

Vec2 PhysicsWorld::getGravity() const
{
    const cpVect gravity = cpSpaceGetGravity(m_space.get());
    return { static_cast<float>(gravity.x), static_cast<float>(gravity.y) };
}

void PhysicsWorld::setSpeed(float speed)
{
    if (!std::isfinite(speed) || speed < 0) {
        logTagged("physics", "refusing simulation speed %g", static_cast<double>(speed));
        return;
    }
    m_speed = speed;
}

void PhysicsWorld::setFixedStep(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0) {
        logTagged("physics", "refusing a fixed step of %g s", seconds);
        return;
    }
    m_fixedStep = seconds;
}

std::vector<PhysicsBody*> PhysicsWorld::getBodies() const
{
    std::vector<PhysicsBody*> bodies;
    bodies.reserve(m_bodies.size());
    for (const auto& body : m_bodies) {
        bodies.push_back(body.get());
    }
    return bodies;
}

// Stepping ---------------------------------------------------------------------

void PhysicsWorld::step(float dt)
{
    if (!(dt > 0) || !std::isfinite(dt)) {
        return;
    }
    settle();
    m_pending += static_cast<double>(dt) * m_speed;
    const double due = m_fixedStep * (1 - stepTolerance);
    int steps = 0;
    bool nodesFollowed = false;
    while (m_pending >= due) {
        if (steps == maxStepsPerFrame) {
            m_pending = 0;
            break;
        }
        if (!nodesFollowed) {
            followNodes();
            nodesFollowed = true;
        }
        m_callbackRan = false;
        cpSpaceStep(m_space.get(), m_fixedStep);
        m_pending -= m_fixedStep;
        ++m_stepCount;
        ++steps;
        settle();
        nodesFollowed = nodesFollowed && !m_callbackRan;
    }
    if (steps > 0) {
        moveNodes();
    }
}

void PhysicsWorld::followNodes()
{
    ParentFrames frames;
    bool staticMoved = false;
    for (const auto& body : m_bodies) {
        const auto& frame = frames.of(body->m_node);
        staticMoved = body->followNode(frame.toWorld, frame.rotation, false) || staticMoved;
    }
    // One rehash for all: reindexing static shapes one by one leaves their
    // old entries in the spatial hash's cells until a rehash, so a board
    // that moves every step would slow every later step down.
    if (staticMoved) {
        cpSpaceReindexStatic(m_space.get());
    }
}

void PhysicsWorld::moveNodes()
{
    ParentFrames frames;
    for (const auto& body : m_bodies) {
        if (body->m_dynamic && !body->m_resting) {
            const auto& frame = frames.of(body->m_node);
            body->moveNode(frame.toParent, frame.rotation);
            frames.nodeMoved(body->m_node);
        }
    }
}

// Membership -----------------------------------------------------------------------

bool PhysicsWorld::isLocked() const
{
    return cpSpaceIsLocked(m_space.get());
}

void PhysicsWorld::addBody(PhysicsBody& body)
{
    if (body.m_world == this) {
        return;
    }
    if (body.m_world) {
        body.m_world->removeBody(body);
    }
    body.m_world = this;
    m_bodies.emplace_back(&body);
    if (isLocked() || body.isInSpace()) {
        settleLater(body);
        return;
    }
    enterSpace(body);
}

void PhysicsWorld::removeBody(PhysicsBody& body)
{
    if (body.m_world != this) {
        return;
    }
    body.m_world = nullptr;
    if (isLocked()) {
        settleLater(body);
    } else if (body.isInSpace()) {
        body.removeFromSpace();
    }
    // May drop the last reference: nothing touches the body after this.
    std::erase(m_bodies, RefPtr<PhysicsBody>(&body));
}

void PhysicsWorld::settleLater(PhysicsBody& body)
{
    m_unsettled.emplace_back(&body);
}

void PhysicsWorld::settle()
{
    for (const auto& body : std::exchange(m_unsettled, {})) {
        const bool wanted = body->m_world == this;
        const bool inSpace = cpBodyGetSpace(body->handle()) == m_space.get();
        if (!wanted && inSpace) {
            body->removeFromSpace();
        } else if (wanted && !inSpace) {
            if (body->isInSpace()) {
                // Still leaving another world's space; try after our next step.
                settleLater(*body);
                continue;
            }
            enterSpace(*body);
        }
        if (wanted) {
            body->applyType();
        }
    }
}

void PhysicsWorld::enterSpace(PhysicsBody& body)
{
    body.applyType();
    if (Node* node = body.m_node) {
        const Affine toWorld = node->getParent() ? node->getParent()->nodeToWorldTransform() : Affine::identity();
        body.followNode(toWorld, clockwiseDegrees(toWorld), true);
    }
    body.addToSpace(m_space.get());
}

// Contacts ---------------------------------------------------------------------------

bool PhysicsWorld::beginContact(cpArbiter* arbiter)
{
    CP_ARBITER_GET_SHAPES(arbiter, shapeA, shapeB);
    PhysicsBody* a = bodyOf(shapeA);
    PhysicsBody* b = bodyOf(shapeB);
    // A body removed earlier in this step waits here for the step to end.
    if (a->m_world != this || b->m_world != this) {
        return false;
    }
    const bool collide = a->collidesWith(*b);
    if (!a->reportsContactWith(*b)) {
        return collide;
    }
    return deliverContact(*a, *b) && collide;
}

bool PhysicsWorld::deliverContact(PhysicsBody& a, PhysicsBody& b)
{
    // The callback sees the nodes where the bodies are now.
    for (PhysicsBody* body : { &a, &b }) {
        if (body->m_node && body->m_dynamic && !body->m_resting) {
            const Node* parent = body->m_node->getParent();
            const Affine toWorld = parent ? parent->nodeToWorldTransform() : Affine::identity();
            body->moveNode(toWorld.inverse(), clockwiseDegrees(toWorld));
        }
    }
    PhysicsContact contact(a, b);
    m_callbackRan = true;
    Director::instance().getEventDispatcher().dispatchEvent(contact);
    // A body the callback took out of the world has no more contacts.
    return !contact.isIgnored() && a.m_world == this && b.m_world == this;
}

} // namespace yb
