/*
 * Runs each pairing of four callback kinds with three removals, twelve cases in all, to show that
 * a node can be removed from inside its own callback. SetUp puts a family of probe nodes on a new
 * scene, arm attaches act to the chosen kind of callback, and stepping frames fires it. The family
 * records how often it was called and which of its nodes died.
 */
#include "actions/Actions.h"
#include "scheduler/Scheduler.h"
#include "support/EngineTestSupport.h"

#include <functional>
#include <tuple>

namespace yb {
namespace {

using test::EngineTest;
using test::ProbeFamily;
using test::ProbeNode;
using test::Removes;

/// A probe whose per-frame update runs a function.
class UpdatingProbe : public ProbeNode {
public:
    static UpdatingProbe* create(bool* destroyed) { return createWith<UpdatingProbe>(destroyed); }
    void update(float) override
    {
        if (onUpdate) {
            // The function is a member of this node, so if the node died during the call, the
            // function would be destroyed while it is still running.
            onUpdate();
        }
    }
    std::function<void()> onUpdate;

protected:
    friend class Node;
    using ProbeNode::ProbeNode;
};

enum class Callback { Timer, Update, Action, MainThreadTask };

std::string caseName(const ::testing::TestParamInfo<std::tuple<Callback, Removes>>& info)
{
    // Indexed by the enum value, so the order has to match Callback.
    static const char* callbacks[] = { "Timer", "Update", "Action", "MainThreadTask" };
    return std::string(callbacks[static_cast<int>(std::get<0>(info.param))]) + "Removes"
        + test::removesName(std::get<1>(info.param));
}

/// A callback bound to the family's node removes the node, its parent or
/// the whole scene and then keeps using both.
class CallbackOwnershipTest : public EngineTest, public ::testing::WithParamInterface<std::tuple<Callback, Removes>> {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_family.placeOn(*runNewScene());
    }

    void act() { m_family.removeAndTouch(std::get<1>(GetParam())); }

    void arm()
    {
        UpdatingProbe& node = m_family.node();
        switch (std::get<0>(GetParam())) {
        case Callback::Timer:
            node.schedule([this](float) { act(); }, 0.05f, "t");
            break;
        case Callback::Update:
            node.onUpdate = [this] { act(); };
            node.scheduleUpdate();
            break;
        case Callback::Action:
            node.runAction(
                actions::repeatForever(actions::sequence({ actions::delay(0.05f), actions::call([this] { act(); }) })));
            break;
        case Callback::MainThreadTask:
            // Queued without naming a node, so this case depends on nothing that removing the node
            // could cancel.
            Director::instance().getScheduler().performInMainThread([this] { act(); });
            break;
        }
    }

    ProbeFamily<UpdatingProbe> m_family;
};

TEST_P(CallbackOwnershipTest, RemovedNodesLiveThroughTheCallbackAndAreNotCalledAgain)
{
    arm();
    stepFrames(10);
    // Exactly 1 rules out both a callback that never fired and one that fired again. The ten
    // frames therefore have to last longer than the 0.05 second delays.
    EXPECT_EQ(m_family.calls(), 1);
    EXPECT_TRUE(m_family.aliveInside());
    EXPECT_TRUE(m_family.nodeDestroyed());
    // Removing just the node leaves its parent in the scene; the other two removals take the
    // parent along.
    EXPECT_EQ(m_family.parentDestroyed(), std::get<1>(GetParam()) != Removes::Itself);
}

INSTANTIATE_TEST_SUITE_P(All, CallbackOwnershipTest,
    ::testing::Combine(::testing::Values(Callback::Timer, Callback::Update, Callback::Action, Callback::MainThreadTask),
        ::testing::Values(Removes::Itself, Removes::Parent, Removes::Scene)),
    caseName);

} // namespace
} // namespace yb
