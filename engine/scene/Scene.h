#pragma once

#include "scene/Node.h"
#include "scene/View.h"

#include <memory>

namespace yb {

/// Something a scene advances once a frame after the timers and actions:
/// the physics world is one.
class SceneSimulation {
public:
    virtual ~SceneSimulation() = default;
    /// Advances by the frame's time in seconds.
    virtual void step(float dt) = 0;
};

/// The root of a tree the scene driver runs. Its content size is the
/// visible size.
class Scene : public Node {
public:
    static Scene* create();

    /// Takes ownership of the simulation; it lives as long as the scene.
    void setSimulation(std::unique_ptr<SceneSimulation> simulation);
    /// Non-owning; null when the scene has none.
    [[nodiscard]] SceneSimulation* getSimulation() const { return m_simulation.get(); }

    /// The physics world, or null. Defined by the physics module.
    [[nodiscard]] class PhysicsWorld* getPhysicsWorld() const;

    /// How the screen shows this scene while it runs; the fixed-height fit
    /// by default. Both fits give the same visible size, so the scene's
    /// layout does not depend on it.
    void setFitPolicy(FitPolicy policy);
    [[nodiscard]] FitPolicy getFitPolicy() const { return m_fitPolicy; }

protected:
    Scene() = default;
    ~Scene() override;
    bool init() override;

private:
    friend class Node;
    std::unique_ptr<SceneSimulation> m_simulation;
    FitPolicy m_fitPolicy = FitPolicy::FixedHeight;
};

} // namespace yb
