#pragma once

#include "base/Geometry.h"
#include "physics/PhysicsMaterial.h"
#include "scene/Node.h"

#include <cstdint>
#include <memory>
#include <vector>

// Chipmunk's own typedefs name these structs; declaring them keeps its
// headers out of ours.
struct cpBody;
struct cpShape;
struct cpSpace;

namespace yb {

class PhysicsWorld;

/// A rigid body on a node. The body's origin is the node's position (its
/// anchor point); its shapes are placed around that point and keep their
/// size whatever the node's scale.
///
/// Ownership: reference counted; the create functions return a body owned by
/// the frame's pool, and Node::setPhysicsBody retains it. While its node is
/// in a running scene with a physics world, that world retains it too.
///
/// Following: before a step a static body takes its node's world position
/// and rotation (so it goes wherever the node or an ancestor is moved); a
/// dynamic body moves its node after a step, and jumps to its node when game
/// code moves the node itself.
///
/// Masks: a contact between two bodies is reported when each body's category
/// shares a bit with the other's contact-test mask; the bodies bounce off each
/// other when each category shares a bit with the other's collision mask.
class PhysicsBody final : public NodeAttachment {
public:
    static constexpr std::uint32_t allBits = 0xFFFFFFFFu;

    /// A dynamic circle centred `offset` from the node's position; null (and
    /// a log line) unless the radius is positive. Material values below 0 or
    /// not finite become 0 (logged), here and in the other create functions.
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = {}, Vec2 offset = {});
    /// A dynamic box of `size` centred `offset` from the node's position; null
    /// (and a log line) unless both sides are positive.
    static PhysicsBody* createBox(Size size, const PhysicsMaterial& material = {}, Vec2 offset = {});
    /// A static outline: four edges `borderWidth` thick along the sides of a
    /// box of `size` centred `offset` from the node's position; null (and a
    /// log line) unless the sides and the width are positive.
    static PhysicsBody* createEdgeBox(
        Size size, const PhysicsMaterial& material = {}, float borderWidth = 1, Vec2 offset = {});

    /// Dynamic bodies move under velocity, gravity and contacts; static ones
    /// stay where their node is.
    void setDynamic(bool dynamic);
    [[nodiscard]] bool isDynamic() const { return m_dynamic; }
    /// On by default; off, the world's gravity does not pull this body.
    void setGravityEnable(bool enabled);
    [[nodiscard]] bool isGravityEnabled() const { return m_gravityEnabled; }
    /// On by default; off, contacts cannot turn the body.
    void setRotationEnable(bool enabled);
    [[nodiscard]] bool isRotationEnabled() const { return m_rotationEnabled; }

    // Masks (all bits set by default) -----------------------------------------
    void setCategoryBitmask(std::uint32_t mask);
    [[nodiscard]] std::uint32_t getCategoryBitmask() const { return m_category; }
    void setContactTestBitmask(std::uint32_t mask);
    [[nodiscard]] std::uint32_t getContactTestBitmask() const { return m_contactTest; }
    void setCollisionBitmask(std::uint32_t mask);
    [[nodiscard]] std::uint32_t getCollisionBitmask() const { return m_collision; }
    /// Whether contacts between the two bodies are reported (the mask rule).
    [[nodiscard]] bool reportsContactWith(const PhysicsBody& other) const;
    /// Whether the two bodies bounce off each other (the mask rule).
    [[nodiscard]] bool collidesWith(const PhysicsBody& other) const;

    // Motion ------------------------------------------------------------------
    /// World units per second of simulation time. A resting or static body
    /// keeps the velocity for when it moves again. A non-finite velocity is
    /// refused with a log line.
    void setVelocity(Vec2 velocity);
    [[nodiscard]] Vec2 getVelocity() const;
    /// A resting body stands still and keeps its velocity; waking it resumes
    /// that velocity exactly.
    void setResting(bool resting);
    [[nodiscard]] bool isResting() const { return m_resting; }

    /// The body's origin in world (scene) coordinates.
    [[nodiscard]] Vec2 getPosition() const;
    /// World rotation in degrees, clockwise.
    [[nodiscard]] float getRotation() const;

    /// The node carrying the body, or null. Non-owning.
    [[nodiscard]] Node* getNode() const { return m_node; }
    /// The world simulating the body, or null. Non-owning.
    [[nodiscard]] PhysicsWorld* getWorld() const { return m_world; }
    /// Takes the body out of its world until its node enters a running scene
    /// again. Safe inside a contact callback: no further contacts arrive.
    void removeFromWorld();

    // NodeAttachment: called by the node.
    void attached(Node& node) override;
    void detached(Node& node) override;
    void enteredStage(Node& node) override;
    void exitedStage(Node& node) override;

private:
    friend class PhysicsWorld;

    struct Velocity {
        double x = 0;
        double y = 0;
        double angular = 0;
    };

    PhysicsBody(float mass, float moment, bool dynamic);
    ~PhysicsBody() override;

    static PhysicsBody* finish(PhysicsBody* body, const PhysicsMaterial& material);
    void addCircleShape(float radius, Vec2 offset);
    void addBoxShape(Size size, Vec2 offset);
    void addSegmentShape(Vec2 from, Vec2 to, float radius);

    void joinWorldOfNode();
    [[nodiscard]] bool isLive() const;
    void updateIntegration();
    void holdMotion();
    void releaseMotion();
    void updateFilter();
    void applyMass();
    /// Applies a type change that had to wait for the end of a step.
    void applyType();
    [[nodiscard]] bool isSpaceLocked() const;

    // Used by PhysicsWorld, always outside a step.
    [[nodiscard]] cpBody* handle() const { return m_body.get(); }
    [[nodiscard]] bool isInSpace() const;
    void addToSpace(cpSpace* space);
    void removeFromSpace();
    /// Takes the node's world place: `parentToWorld` and `parentRotation`
    /// describe the node's parent. `force` also moves a dynamic body that
    /// game code did not move. True when a static body in a space moved:
    /// the space's static shapes then need reindexing.
    bool followNode(const Affine& parentToWorld, float parentRotation, bool force);
    /// Moves a dynamic body's node to the body; `worldToParent` and
    /// `parentRotation` describe the node's parent.
    void moveNode(const Affine& worldToParent, float parentRotation);

    // Freed by Chipmunk's own functions, passed where they are made; the
    // body and its shapes must be out of their space by then.
    std::unique_ptr<cpBody, void (*)(cpBody*)> m_body;
    std::vector<std::unique_ptr<cpShape, void (*)(cpShape*)>> m_shapes;
    Node* m_node = nullptr;
    PhysicsWorld* m_world = nullptr;

    float m_mass;
    float m_moment;
    std::uint32_t m_category = allBits;
    std::uint32_t m_contactTest = allBits;
    std::uint32_t m_collision = allBits;
    bool m_dynamic;
    bool m_gravityEnabled = true;
    bool m_rotationEnabled = true;
    bool m_resting = false;
    Velocity m_held;

    // What the last sync wrote into a dynamic body's node, to tell moves by
    // game code from moves by the physics.
    bool m_synced = false;
    Vec2 m_nodePosition;
    float m_nodeRotation = 0;
    double m_bodyAngle = 0;
};

} // namespace yb
