#include "scene/Scene.h"

#include "scene/Director.h"

namespace yb {

Scene* Scene::create()
{
    return createWith<Scene>();
}

Scene::~Scene()
{
    // The tree goes first: its nodes' attachments may still talk to the simulation.
    releaseChildren();
    m_simulation.reset();
}

bool Scene::init()
{
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::instance().getVisibleSize());
    return true;
}

void Scene::setFitPolicy(FitPolicy policy)
{
    m_fitPolicy = policy;
    Director& director = Director::instance();
    if (director.getRunningScene() == this) {
        director.frameSizeChanged();
    }
}

void Scene::setSimulation(std::unique_ptr<SceneSimulation> simulation)
{
    m_simulation = std::move(simulation);
}

} // namespace yb
