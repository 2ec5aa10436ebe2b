#include "actions/Actions.h"
#include "scheduler/Scheduler.h"
#include "support/EngineTestSupport.h"

#include <functional>
#include <tuple>

namespace yb {
namespace {

using test::EngineTest;
using test::ProbeNode;

/// A probe whose per-frame update runs a function.
class UpdatingProbe : public ProbeNode {
public:
    static UpdatingProbe* create(bool* destroyed) { return createWith<UpdatingProbe>(destroyed); }
    void update(float) override
    {
        if (onUpdate) {
            onUpdate();
        }
    }
    std::function<void()> onUpdate;

protected:
    friend class Node;
    using ProbeNode::ProbeNode;
};

enum class Callback { Timer, Update, Action, MainThreadTask };
enum class Removes { Itself, Parent, Scene };

std::string caseName(const ::testing::TestParamInfo<std::tuple<Callback, Removes>>& info)
{
    static const char* callbacks[] = { "Timer", "Update", "Action", "MainThreadTask" };
    static const char* removals[] = { "Itself", "Parent", "Scene" };
    return std::string(callbacks[static_cast<int>(std::get<0>(info.param))]) + "Removes"
        + removals[static_cast<int>(std::get<1>(info.param))];
}

/// A callback bound to `m_node` (a child of `m_parent`) removes the node, the
/// parent or the whole scene and then keeps using both.
class CallbackOwnershipTest : public EngineTest, public ::testing::WithParamInterface<std::tuple<Callback, Removes>> {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Scene* scene = runNewScene();
        m_parent = ProbeNode::create(&m_parentDestroyed);
        m_node = UpdatingProbe::create(&m_nodeDestroyed);
        scene->addChild(m_parent);
        m_parent->addChild(m_node);
    }

    void act()
    {
        ++m_calls;
        switch (std::get<1>(GetParam())) {
        case Removes::Itself:
            m_node->removeFromParent();
            break;
        case Removes::Parent:
            m_parent->removeFromParent();
            break;
        case Removes::Scene:
            Director::instance().replaceScene(Scene::create());
            break;
        }
        m_node->touch();
        m_parent->touch();
        m_aliveInside = !m_nodeDestroyed && !m_parentDestroyed;
    }

    void arm()
    {
        switch (std::get<0>(GetParam())) {
        case Callback::Timer:
            m_node->schedule([this](float) { act(); }, 0.05f, "t");
            break;
        case Callback::Update:
            m_node->onUpdate = [this] { act(); };
            m_node->scheduleUpdate();
            break;
        case Callback::Action:
            m_node->runAction(
                actions::repeatForever(actions::sequence({ actions::delay(0.05f), actions::call([this] { act(); }) })));
            break;
        case Callback::MainThreadTask:
            Director::instance().getScheduler().performInMainThread([this] { act(); });
            break;
        }
    }

    ProbeNode* m_parent = nullptr;
    UpdatingProbe* m_node = nullptr;
    bool m_parentDestroyed = false;
    bool m_nodeDestroyed = false;
    bool m_aliveInside = false;
    int m_calls = 0;
};

TEST_P(CallbackOwnershipTest, RemovedNodesLiveThroughTheCallbackAndAreNotCalledAgain)
{
    arm();
    stepFrames(10);
    EXPECT_EQ(m_calls, 1);
    EXPECT_TRUE(m_aliveInside);
    EXPECT_TRUE(m_nodeDestroyed);
    EXPECT_EQ(m_parentDestroyed, std::get<1>(GetParam()) != Removes::Itself);
}

INSTANTIATE_TEST_SUITE_P(All, CallbackOwnershipTest,
    ::testing::Combine(::testing::Values(Callback::Timer, Callback::Update, Callback::Action, Callback::MainThreadTask),
        ::testing::Values(Removes::Itself, Removes::Parent, Removes::Scene)),
    caseName);

} // namespace
} // namespace yb
