#pragma once

#include "base/Geometry.h"
#include "base/RefPtr.h"
#include "scene/Scene.h"

#include <cstdint>
#include <memory>
#include <vector>

// Chipmunk's own typedefs name these structs; declaring them keeps its
// headers out of ours.
struct cpArbiter;
struct cpSpace;

namespace yb {

class PhysicsBody;

/// The physics of one scene, on a Chipmunk space.
///
/// The world advances in fixed steps of simulation time, so a run gives the
/// same result whatever its frame times are (windowed or headless). A frame
/// of `dt` seconds adds speed × dt of simulation time; whole steps are taken
/// and the remainder waits for the next frame.
///
/// Bodies join when their node enters the running scene and leave when it
/// leaves, when their node drops them, or on PhysicsBody::removeFromWorld.
///
/// Contacts: when two bodies start touching and the mask rule reports it, a
/// PhysicsContact goes through the scene driver's event dispatcher during the
/// step, in the order Chipmunk finds the contacts (the same for the same run).
/// A callback may remove nodes and bodies: their Chipmunk objects leave after
/// the step and they take part in no further contact.
class PhysicsWorld final : public SceneSimulation {
public:
    /// Seconds of simulation time per step unless set: a ball at 350 units a
    /// second moves under 6 units a step, far less than a ball's radius.
    static constexpr double defaultFixedStep = 1.0 / 60;
    /// A frame needing more steps drops the rest of its time (a stall, not
    /// a game frame).
    static constexpr int maxStepsPerFrame = 240;

    // Chipmunk settings of every world; public so that a benchmark can set up
    // a bare space the same way.
    /// A ball wedged between two bricks, or a brick and a wall, meets two
    /// contacts at once; the solver needs this many passes to reflect it
    /// without gaining or losing speed (Chipmunk's default of 10 lets elastic
    /// balls drift by over 1% in a long run).
    static constexpr int solverIterations = 30;
    /// A spatial hash with cells about a ball wide finds the pairs of many
    /// equal balls faster than Chipmunk's default tree.
    static constexpr double spatialHashCell = 60;
    static constexpr int spatialHashBuckets = 5000;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Gives `scene` a new world, owned by the scene, and returns it
    /// (non-owning; it lives as long as the scene). The bodies of nodes
    /// already on stage join it. Null (and a log line) for a null scene.
    static PhysicsWorld* attachTo(Scene* scene);

    /// Units per second squared; (0, -98) by default. Non-finite values are
    /// refused with a log line.
    void setGravity(Vec2 gravity);
    [[nodiscard]] Vec2 getGravity() const;
    /// Seconds of simulation time per second of frame time; 1 by default.
    /// Negative or non-finite values are refused with a log line.
    void setSpeed(float speed);
    [[nodiscard]] float getSpeed() const { return m_speed; }
    /// Seconds of simulation time per step; refused (logged) unless positive.
    void setFixedStep(double seconds);
    [[nodiscard]] double getFixedStep() const { return m_fixedStep; }

    /// Advances by a frame of `dt` seconds (see the class comment).
    void step(float dt) override;
    /// Steps taken since the world was made.
    [[nodiscard]] std::uint64_t getStepCount() const { return m_stepCount; }
    /// Bodies in the world, in the order they joined. Non-owning.
    [[nodiscard]] std::vector<PhysicsBody*> getBodies() const;

private:
    friend class PhysicsBody;

    // Called by PhysicsBody.
    void addBody(PhysicsBody& body);
    void removeBody(PhysicsBody& body);
    /// The body changed in a way Chipmunk accepts only between steps.
    void settleLater(PhysicsBody& body);
    [[nodiscard]] bool isLocked() const;

    void settle();
    void enterSpace(PhysicsBody& body);
    void followNodes();
    void moveNodes();
    bool beginContact(cpArbiter* arbiter);
    /// Sends the contact to the listeners; false when the bodies must pass
    /// through each other (ignored, or taken out of the world meanwhile).
    bool deliverContact(PhysicsBody& a, PhysicsBody& b);

    /// Freed by Chipmunk's own function, which the constructor passes.
    std::unique_ptr<cpSpace, void (*)(cpSpace*)> m_space;
    std::vector<RefPtr<PhysicsBody>> m_bodies;
    /// Bodies whose Chipmunk side waits for the end of the step; retained so
    /// that a body dropped by its node lives until it has left the space.
    std::vector<RefPtr<PhysicsBody>> m_unsettled;
    double m_fixedStep = defaultFixedStep;
    double m_pending = 0;
    std::uint64_t m_stepCount = 0;
    float m_speed = 1;
    /// A contact callback ran, so game code may have moved nodes.
    bool m_callbackRan = false;
};

} // namespace yb
