#include "physics/PhysicsBody.h"

#include "base/Log.h"
#include "physics/PhysicsWorld.h"
#include "scene/Scene.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace yb {

namespace {

constexpr double degreesPerRadian = 180.0 / std::numbers::pi;

// Chipmunk aborts on a dynamic body without a finite, positive mass; a body
// of zero density still gets a trace of it.
constexpr float minimumMass = 1e-6f;
constexpr float maximumMass = 1e30f;

// Serves moments as well as masses: 0 becomes 1e-6, and a product that overflowed to infinity
// becomes 1e30.
float usableMass(float mass)
{
    return std::clamp(mass, minimumMass, maximumMass);
}

cpVect toCp(Vec2 v)
{
    return cpv(v.x, v.y);
}

Vec2 fromCp(cpVect v)
{
    return { static_cast<float>(v.x), static_cast<float>(v.y) };
}

// Bodies take no forces of their own and the space has no damping, so a body
// that gravity does not pull keeps its velocity between contacts.
void keepVelocity(cpBody*, cpVect, cpFloat, cpFloat)
{
}

// A resting body stays put even when something pushes it.
void stayPut(cpBody*, cpFloat)
{
}

bool positive(float value)
{
    return std::isfinite(value) && value > 0;
}

bool finite(Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

float nonNegative(float value)
{
    return std::isfinite(value) && value >= 0 ? value : 0;
}

/// Chipmunk aborts on negative or non-finite surface values; they become 0.
PhysicsMaterial checked(const PhysicsMaterial& material)
{
    const PhysicsMaterial usable { nonNegative(material.density), nonNegative(material.restitution),
        nonNegative(material.friction) };
    // NaN compares unequal to everything, so a NaN replaced by 0 is noticed here too.
    if (usable.density != material.density || usable.restitution != material.restitution
        || usable.friction != material.friction) {
        logTagged("physics", "material (%g, %g, %g) has values below 0 or not finite; using 0 for them",
            static_cast<double>(material.density), static_cast<double>(material.restitution),
            static_cast<double>(material.friction));
    }
    return usable;
}

} // namespace

PhysicsBody::PhysicsBody(float mass, float moment, bool dynamic)
    : m_body(cpBodyNew(usableMass(mass), usableMass(moment)), cpBodyFree)
    , m_mass(usableMass(mass))
    , m_moment(usableMass(moment))
    , m_dynamic(dynamic)
{
    cpBodySetUserData(m_body.get(), this);
    if (!dynamic) {
        cpBodySetType(m_body.get(), CP_BODY_TYPE_STATIC);
    }
}

PhysicsBody::~PhysicsBody()
{
    // The world retains every body whose objects are in its space, so none
    // is left there by now.
    m_shapes.clear();
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& given, Vec2 offset)
{
    if (!positive(radius) || !finite(offset)) {
        logTagged("physics", "refusing a circle of radius %g", static_cast<double>(radius));
        return nullptr;
    }
    const PhysicsMaterial material = checked(given);
    // Density times area: radius 10 at density 1 gives a mass of about 314.16 and, with no offset,
    // a moment of 314.16 * 100 / 2, about 15708. An offset adds mass times its squared length.
    const float mass = material.density * std::numbers::pi_v<float> * radius * radius;
    const auto moment = static_cast<float>(cpMomentForCircle(mass, 0, radius, toCp(offset)));
    auto* body = new PhysicsBody(mass, moment, true);
    body->addCircleShape(radius, offset);
    return finish(body, material);
}

PhysicsBody* PhysicsBody::createBox(Size size, const PhysicsMaterial& given, Vec2 offset)
{
    if (!positive(size.width) || !positive(size.height) || !finite(offset)) {
        logTagged(
            "physics", "refusing a box of %g x %g", static_cast<double>(size.width), static_cast<double>(size.height));
        return nullptr;
    }
    const PhysicsMaterial material = checked(given);
    // A 20 x 10 box at density 1 has mass 200 and, centred on the body, a moment of 200 * (400 +
    // 100) / 12, about 8333.
    const float mass = material.density * size.width * size.height;
    const cpBB box = cpBBNewForExtents(toCp(offset), size.width / 2, size.height / 2);
    auto* body = new PhysicsBody(mass, static_cast<float>(cpMomentForBox2(mass, box)), true);
    body->addBoxShape(size, offset);
    return finish(body, material);
}

PhysicsBody* PhysicsBody::createEdgeBox(Size size, const PhysicsMaterial& given, float borderWidth, Vec2 offset)
{
    if (!positive(size.width) || !positive(size.height) || !positive(borderWidth) || !finite(offset)) {
        logTagged("physics", "refusing an edge box of %g x %g with border %g", static_cast<double>(size.width),
            static_cast<double>(size.height), static_cast<double>(borderWidth));
        return nullptr;
    }
    const PhysicsMaterial material = checked(given);
    const float halfW = size.width / 2;
    const float halfH = size.height / 2;
    // Corners in order around the outline, so that each edge joins a corner to the next and the
    // modulo closes the last edge back to the first. A 20 x 10 box without offset gives (-10, -5),
    // (10, -5), (10, 5), (-10, 5).
    const Vec2 corners[4] = { offset + Vec2(-halfW, -halfH), offset + Vec2(halfW, -halfH), offset + Vec2(halfW, halfH),
        offset + Vec2(-halfW, halfH) };
    float mass = 0;
    double moment = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 from = corners[i];
        const Vec2 to = corners[(i + 1) % 4];
        // Each edge weighs as a strip of its length times the border: 20 x 10 with border 2 at
        // density 1 gives 40 + 20 + 40 + 20 = 120.
        const float edgeMass = material.density * from.distance(to) * borderWidth;
        mass += edgeMass;
        moment += cpMomentForSegment(edgeMass, toCp(from), toCp(to), borderWidth / 2);
    }
    // Edge boxes start static; their mass and moment only matter after setDynamic(true).
    auto* body = new PhysicsBody(mass, static_cast<float>(moment), false);
    for (int i = 0; i < 4; ++i) {
        // A segment's radius reaches to both sides of its line, so half the border gives the full
        // width, centred on the outline.
        body->addSegmentShape(corners[i], corners[(i + 1) % 4], borderWidth / 2);
    }
    return finish(body, material);
}

// Must run after the shapes are added, because Chipmunk keeps user data, material and filter per
// shape; a shape added later would have none of them.
PhysicsBody* PhysicsBody::finish(PhysicsBody* body, const PhysicsMaterial& material)
{
    for (const auto& shape : body->m_shapes) {
        cpShapeSetUserData(shape.get(), body);
        cpShapeSetElasticity(shape.get(), material.restitution);
        cpShapeSetFriction(shape.get(), material.friction);
    }
    body->updateFilter();
    body->autorelease();
    return body;
}

void PhysicsBody::addCircleShape(float radius, Vec2 offset)
{
    m_shapes.emplace_back(cpCircleShapeNew(m_body.get(), radius, toCp(offset)), cpShapeFree);
}

void PhysicsBody::addBoxShape(Size size, Vec2 offset)
{
    const cpBB box = cpBBNewForExtents(toCp(offset), size.width / 2, size.height / 2);
    m_shapes.emplace_back(cpBoxShapeNew2(m_body.get(), box, 0), cpShapeFree);
}

void PhysicsBody::addSegmentShape(Vec2 from, Vec2 to, float radius)
{
    m_shapes.emplace_back(cpSegmentShapeNew(m_body.get(), toCp(from), toCp(to), radius), cpShapeFree);
}

// Type, rotation and masks ---------------------------------------------------

void PhysicsBody::setDynamic(bool dynamic)
{
    if (m_dynamic == dynamic) {
        return;
    }
    m_dynamic = dynamic;
    // Chipmunk forbids a type change while its space is stepping. m_dynamic already holds the
    // wish, and the world is asked to settle the body later; until then the Chipmunk type lags
    // behind.
    if (isSpaceLocked()) {
        m_world->settleLater(*this);
        return;
    }
    applyType();
}

void PhysicsBody::applyType()
{
    // Compares with Chipmunk's own type, so a body switched there and back during one step needs
    // no work.
    const bool dynamicNow = cpBodyGetType(m_body.get()) == CP_BODY_TYPE_DYNAMIC;
    if (dynamicNow == m_dynamic) {
        return;
    }
    if (!m_dynamic) {
        // A resting body has already parked its velocity; holding again would overwrite it with
        // zeros. For others the hold must come before the type change, which clears the velocity.
        if (!m_resting) {
            holdMotion();
        }
        cpBodySetType(m_body.get(), CP_BODY_TYPE_STATIC);
        return;
    }
    cpBodySetType(m_body.get(), CP_BODY_TYPE_DYNAMIC);
    // Changing the type does not bring the mass back, so it is set again before the body can be
    // stepped.
    applyMass();
    if (!m_resting) {
        releaseMotion();
    }
    // The node is where the body must start.
    m_synced = false;
}

void PhysicsBody::applyMass()
{
    cpBodySetMass(m_body.get(), m_mass);
    // With an infinite moment no torque or contact can turn the body.
    cpBodySetMoment(m_body.get(), m_rotationEnabled ? m_moment : INFINITY);
}

void PhysicsBody::setGravityEnable(bool enabled)
{
    m_gravityEnabled = enabled;
    updateIntegration();
}

// Resting replaces both integrators, so neither velocity nor position changes in a step; gravity
// switched off replaces only the velocity one, so the body still travels. Must be called after
// either flag changes.
void PhysicsBody::updateIntegration()
{
    // Chipmunk's own integrators unless a body needs less.
    cpBodySetVelocityUpdateFunc(m_body.get(), m_resting || !m_gravityEnabled ? keepVelocity : cpBodyUpdateVelocity);
    cpBodySetPositionUpdateFunc(m_body.get(), m_resting ? stayPut : cpBodyUpdatePosition);
}

void PhysicsBody::setRotationEnable(bool enabled)
{
    m_rotationEnabled = enabled;
    // On a static body only the flag is stored; applyType() passes it on through applyMass() when
    // the body turns dynamic.
    if (cpBodyGetType(m_body.get()) == CP_BODY_TYPE_DYNAMIC) {
        applyMass();
        if (!enabled) {
            cpBodySetAngularVelocity(m_body.get(), 0);
        }
    }
}

void PhysicsBody::setCategoryBitmask(std::uint32_t mask)
{
    m_category = mask;
    updateFilter();
}

void PhysicsBody::setContactTestBitmask(std::uint32_t mask)
{
    m_contactTest = mask;
    updateFilter();
}

void PhysicsBody::setCollisionBitmask(std::uint32_t mask)
{
    m_collision = mask;
    updateFilter();
}

void PhysicsBody::updateFilter()
{
    // Chipmunk drops a pair early unless each category meets the other's
    // mask; the mask here is the union of what may bounce or be reported, and
    // the contact callback applies the exact rule.
    const cpShapeFilter filter = cpShapeFilterNew(CP_NO_GROUP, m_category, m_collision | m_contactTest);
    for (const auto& shape : m_shapes) {
        cpShapeSetFilter(shape.get(), filter);
    }
}

// Both sides must agree: category 1 testing for 2 against category 2 testing for 1 is reported,
// but not if either test mask is 0.
bool PhysicsBody::reportsContactWith(const PhysicsBody& other) const
{
    return (m_category & other.m_contactTest) != 0 && (other.m_category & m_contactTest) != 0;
}

// The same two-way rule on the collision masks. It is independent of reporting, so a pair may be
// reported without bouncing, or bounce unreported.
bool PhysicsBody::collidesWith(const PhysicsBody& other) const
{
    return (m_category & other.m_collision) != 0 && (other.m_category & m_collision) != 0;
}

// Motion -----------------------------------------------------------------------

bool PhysicsBody::isLive() const
{
    // Asks Chipmunk instead of m_dynamic, because the two differ while a type change waits for the
    // space to unlock.
    return cpBodyGetType(m_body.get()) == CP_BODY_TYPE_DYNAMIC && !m_resting;
}

// Parks the velocity in m_held and stops the body. Call it only on a moving body about to become
// static or resting, since a second call would store zeros.
void PhysicsBody::holdMotion()
{
    const cpVect v = cpBodyGetVelocity(m_body.get());
    m_held = { v.x, v.y, cpBodyGetAngularVelocity(m_body.get()) };
    cpBodySetVelocity(m_body.get(), cpvzero);
    cpBodySetAngularVelocity(m_body.get(), 0);
}

void PhysicsBody::releaseMotion()
{
    cpBodySetVelocity(m_body.get(), cpv(m_held.x, m_held.y));
    cpBodySetAngularVelocity(m_body.get(), m_held.angular);
}

void PhysicsBody::setVelocity(Vec2 velocity)
{
    if (!finite(velocity)) {
        logTagged("physics", "refusing a velocity that is not finite");
        return;
    }
    if (isLive()) {
        cpBodySetVelocity(m_body.get(), toCp(velocity));
    } else {
        // The body may not move now, so the velocity waits in m_held until releaseMotion(); the
        // held spin is left alone.
        m_held.x = velocity.x;
        m_held.y = velocity.y;
    }
}

Vec2 PhysicsBody::getVelocity() const
{
    if (isLive()) {
        return fromCp(cpBodyGetVelocity(m_body.get()));
    }
    return { static_cast<float>(m_held.x), static_cast<float>(m_held.y) };
}

void PhysicsBody::setResting(bool resting)
{
    if (m_resting == resting) {
        return;
    }
    // isLive() depends on m_resting, so this test must come before the flag changes and the one
    // for release after it. A static body fails both and keeps its held motion until applyType()
    // makes it dynamic.
    if (resting && isLive()) {
        holdMotion();
    }
    m_resting = resting;
    updateIntegration();
    if (!resting && isLive()) {
        releaseMotion();
    }
}

Vec2 PhysicsBody::getPosition() const
{
    return fromCp(cpBodyGetPosition(m_body.get()));
}

float PhysicsBody::getRotation() const
{
    // Node rotation is in degrees and runs opposite to Chipmunk's angle: pi / 2 radians reads as
    // -90.
    return static_cast<float>(-cpBodyGetAngle(m_body.get()) * degreesPerRadian);
}

// Node and world -----------------------------------------------------------------

void PhysicsBody::attached(Node& node)
{
    // The node follows with enteredStage when it is on stage.
    m_node = &node;
    m_synced = false;
}

void PhysicsBody::detached(Node& node)
{
    // followNode() and moveNode() use m_node unchecked, so the body leaves its world before the
    // pointer is cleared.
    removeFromWorld();
    if (m_node == &node) {
        m_node = nullptr;
    }
}

void PhysicsBody::enteredStage(Node& node)
{
    joinWorldOfNode();
}

void PhysicsBody::exitedStage(Node& node)
{
    removeFromWorld();
}

void PhysicsBody::joinWorldOfNode()
{
    // A body without a node, scene or physics world simply stays outside any space.
    Scene* scene = m_node ? m_node->getScene() : nullptr;
    if (PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr) {
        world->addBody(*this);
    }
}

void PhysicsBody::removeFromWorld()
{
    if (m_world) {
        m_world->removeBody(*this);
    }
}

bool PhysicsBody::isSpaceLocked() const
{
    return m_world && m_world->isLocked();
}

// Chipmunk side, driven by the world ----------------------------------------------

bool PhysicsBody::isInSpace() const
{
    return cpBodyGetSpace(m_body.get()) != nullptr;
}

void PhysicsBody::addToSpace(cpSpace* space)
{
    cpSpaceAddBody(space, m_body.get());
    for (const auto& shape : m_shapes) {
        cpSpaceAddShape(space, shape.get());
    }
}

void PhysicsBody::removeFromSpace()
{
    // The body must be in a space, as the pointer is used unchecked. It is read up front because
    // removing the body, done last, clears it.
    cpSpace* space = cpBodyGetSpace(m_body.get());
    for (const auto& shape : m_shapes) {
        cpSpaceRemoveShape(space, shape.get());
    }
    cpSpaceRemoveBody(space, m_body.get());
}

// Returns true only when a static body inside a space was moved: a step does not refresh the index
// entries of static shapes, so the caller has to know.
bool PhysicsBody::followNode(const Affine& parentToWorld, float parentRotation, bool force)
{
    const Vec2 position = m_node->getPosition();
    const float rotation = m_node->getRotation();
    if (m_dynamic) {
        // A dynamic body leads its node; it follows only where game code
        // moved the node since the last sync.
        if (!force && m_synced && position == m_nodePosition && rotation == m_nodeRotation) {
            return false;
        }
        m_synced = true;
        m_nodePosition = position;
        m_nodeRotation = rotation;
    }
    const Vec2 place = parentToWorld.apply(position);
    if (!finite(place)) {
        return false; // a node at no real place leaves its body where it was
    }
    const cpVect worldPosition = toCp(place);
    // Parent and node rotation add up before the sign flips: 30 and 60 degrees give -90 / 57.2958,
    // about -1.5708 radians.
    const double angle = -(static_cast<double>(parentRotation) + rotation) / degreesPerRadian;
    // Remembered so that moveNode() can tell whether the simulation has turned the body since.
    m_bodyAngle = angle;
    cpBody* body = m_body.get();
    // An unchanged body is left untouched, since setting its position would wake it if it sleeps.
    if (cpveql(cpBodyGetPosition(body), worldPosition) && cpBodyGetAngle(body) == angle) {
        return false;
    }
    cpBodySetPosition(body, worldPosition);
    cpBodySetAngle(body, angle);
    return !m_dynamic && cpBodyGetSpace(body) != nullptr;
}

void PhysicsBody::moveNode(const Affine& worldToParent, float parentRotation)
{
    cpBody* body = m_body.get();
    const Vec2 position = worldToParent.apply(fromCp(cpBodyGetPosition(body)));
    if (position != m_node->getPosition()) {
        m_node->setPosition(position);
    }
    // Read back from the node, so that the next followNode() compares against exactly what the
    // node stores.
    m_nodePosition = m_node->getPosition();
    const double angle = cpBodyGetAngle(body);
    // An unturned body leaves the node's rotation as it was, sparing it the rounding of a trip
    // through radians. Otherwise the parent's share comes off: -1.5708 radians under a parent at
    // 30 degrees gives 90 - 30 = 60.
    if (angle != m_bodyAngle) {
        m_node->setRotation(static_cast<float>(-angle * degreesPerRadian) - parentRotation);
        m_bodyAngle = angle;
    }
    m_nodeRotation = m_node->getRotation();
    m_synced = true;
}

} // namespace yb
