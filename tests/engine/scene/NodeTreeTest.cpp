/*
 * Checks how nodes are kept in a tree: drawing order, lookup, entering and leaving the stage,
 * lifetime, and what happens to actions, timers and listeners when a node is moved or removed.
 * Parents hold references to their children, and a removed child goes to the autorelease pool, so
 * it dies at the next drain unless something else holds it. ActivityTest counts what one running
 * node does in a frame, and its tests compare those gains before and after changes to the tree.
 * Removal without cleanup pauses such activity, while removal with cleanup ends it.
 */
#include "actions/Actions.h"
#include "base/AutoreleasePool.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "support/EngineTestSupport.h"

#include <array>

namespace yb {
namespace {

using test::EngineTest;
using test::ProbeNode;
using Log = std::vector<std::string>;

/// Logs its stage changes as "name enter" / "name exit".
class StageNode : public Node {
public:
    static StageNode* create(std::string name, Log& log) { return createWith<StageNode>(std::move(name), log); }

    void onEnter() override
    {
        Node::onEnter();
        m_log.push_back(getName() + " enter");
    }
    // Logs before calling the base, the reverse of onEnter, so a parent's exit is noted ahead of
    // its children's.
    void onExit() override
    {
        m_log.push_back(getName() + " exit");
        Node::onExit();
    }

protected:
    friend class Node;
    StageNode(std::string name, Log& log)
        : m_log(log)
    {
        setName(std::move(name));
    }

private:
    // A reference to the test's own log, which therefore has to exist for as long as the node can
    // change stage.
    Log& m_log;
};

// Reads the names in the order of getChildren, which the tests take as the drawing order.
std::vector<std::string> namesOf(const Node& parent)
{
    std::vector<std::string> names;
    for (const Node* child : parent.getChildren()) {
        names.push_back(child->getName());
    }
    return names;
}

class NodeTreeTest : public EngineTest {
protected:
    Node* named(Node* parent, std::string name, int localZ)
    {
        Node* node = Node::create();
        parent->addChild(node, localZ, name);
        return node;
    }
};

TEST_F(NodeTreeTest, ChildrenKeepDrawingOrderByZThenArrival)
{
    RefPtr<Node> parent = Node::create();
    named(parent.get(), "a", 2);
    named(parent.get(), "b", 0);
    Node* c = named(parent.get(), "c", 2);
    named(parent.get(), "d", -1);
    named(parent.get(), "e", 0);
    EXPECT_EQ(namesOf(*parent), (std::vector<std::string> { "d", "b", "e", "a", "c" }));
    parent->getChildByName("b")->setLocalZOrder(2);
    // A changed z counts as a new arrival, so b goes behind a and c, which already had z 2.
    EXPECT_EQ(namesOf(*parent), (std::vector<std::string> { "d", "e", "a", "c", "b" }));
    c->setLocalZOrder(5);
    // The detour over 5 makes both calls real changes, so c loses its old place and comes back as
    // the last one with z 2.
    c->setLocalZOrder(2);
    EXPECT_EQ(namesOf(*parent), (std::vector<std::string> { "d", "e", "a", "b", "c" }));
    parent->getChildByName("a")->setLocalZOrder(2); // unchanged z: stays where it is
    EXPECT_EQ(namesOf(*parent), (std::vector<std::string> { "d", "e", "a", "b", "c" }));
}

TEST_F(NodeTreeTest, LookupsByTagAndName)
{
    RefPtr<Node> parent = Node::create();
    Node* tagged = Node::create();
    // An integer as the third argument sets a tag, whereas the string passed in named sets a name.
    parent->addChild(tagged, 0, 42);
    named(parent.get(), "x", 0);
    EXPECT_EQ(parent->getChildByTag(42), tagged);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildByName("x")->getName(), "x");
    EXPECT_EQ(parent->getChildByName("y"), nullptr);
    parent->removeChildByTag(42);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(NodeTreeTest, StageChangesRunThroughTheWholeSubtree)
{
    Log log;
    Scene* scene = runNewScene();
    StageNode* parent = StageNode::create("parent", log);
    parent->addChild(StageNode::create("child", log));
    scene->addChild(parent);
    // The base onEnter reaches the children, so an override's own part comes after theirs.
    EXPECT_EQ(log, (Log { "child enter", "parent enter" }));
    EXPECT_TRUE(parent->getChildren().front()->isRunning());
    log.clear();
    parent->addChild(StageNode::create("late", log));
    // A child added to a parent on stage enters at once, without waiting for a frame.
    EXPECT_EQ(log, Log { "late enter" });
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (Log { "parent exit", "child exit", "late exit" }));
    EXPECT_FALSE(parent->isRunning());
}

TEST_F(NodeTreeTest, RemovedChildIsValidUntilThePoolDrains)
{
    bool destroyed = false;
    RefPtr<Node> parent = Node::create();
    ProbeNode* probe = ProbeNode::create(&destroyed);
    parent->addChild(probe);
    // Drops the reference left from creation, so that the parent is the sole owner. Finding the
    // probe in the pool later then proves that the removal put it there.
    AutoreleasePool::current().drain();
    ASSERT_FALSE(destroyed);
    probe->removeFromParent();
    EXPECT_TRUE(AutoreleasePool::current().contains(probe));
    probe->touch();
    EXPECT_FALSE(destroyed);
    AutoreleasePool::current().drain();
    EXPECT_TRUE(destroyed);
}

TEST_F(NodeTreeTest, RemoveAllChildrenReleasesEveryOne)
{
    bool first = false;
    bool second = false;
    RefPtr<Node> parent = Node::create();
    parent->addChild(ProbeNode::create(&first));
    parent->addChild(ProbeNode::create(&second));
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Both children were also in the pool from their creation, so neither can die before this
    // drain.
    AutoreleasePool::current().drain();
    EXPECT_TRUE(first && second);
}

TEST_F(NodeTreeTest, BadAdditionsAreRefused)
{
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> other = Node::create();
    Node* child = Node::create();
    // The one valid addition. The four that follow are refused for different reasons: the child
    // already has a parent, the addition would close a circle, a node cannot be its own child, and
    // null is no node. Each raises one assertion and leaves the tree as it was.
    parent->addChild(child);
    other->addChild(child);
    child->addChild(parent.get());
    parent->addChild(parent.get());
    parent->addChild(nullptr);
    EXPECT_EQ(takeAssertions().size(), 4u);
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(parent->getParent(), nullptr);
}

TEST_F(NodeTreeTest, GetSceneFindsTheRoot)
{
    Scene* scene = runNewScene();
    Node* deep = Node::create();
    Node* middle = Node::create();
    middle->addChild(deep);
    // Without a scene at the top of the chain there is nothing to find, even though the node has a
    // parent.
    EXPECT_EQ(deep->getScene(), nullptr);
    scene->addChild(middle);
    EXPECT_EQ(deep->getScene(), scene);
}

/// A node on stage with an action, a timer and a listener, each counting.
class ActivityTest : public NodeTreeTest {
protected:
    void SetUp() override
    {
        NodeTreeTest::SetUp();
        m_scene = runNewScene();
        m_node = Node::create();
        m_scene->addChild(m_node.get());
        // This action and the timer below both fire once per frame, which makes a gain of 1 the
        // normal result of a round.
        m_node->runAction(actions::repeatForever(actions::call([this] { ++m_actions; })));
        m_node->schedule([this](float) { ++m_timers; }, 0, "tick");
        m_listener = CustomListener::create("e", [this](CustomEvent&) { ++m_events; });
        Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(m_listener.get(), m_node.get());
    }

    /// One frame and one custom event; what each counter gained.
    std::array<int, 3> oneRound()
    {
        const std::array<int, 3> before { m_actions, m_timers, m_events };
        stepFrames(1);
        Director::instance().getEventDispatcher().dispatchCustomEvent("e");
        return { m_actions - before[0], m_timers - before[1], m_events - before[2] };
    }

    Scene* m_scene = nullptr;
    // Held here because the tests take the node out of the tree and step frames, and the pool
    // would otherwise destroy it.
    RefPtr<Node> m_node;
    // Held so that it can still be asked whether it is registered after the cleanup has dropped
    // it.
    RefPtr<CustomListener> m_listener;
    int m_actions = 0;
    int m_timers = 0;
    int m_events = 0;
};

using Gains = std::array<int, 3>;

TEST_F(ActivityTest, RemovalWithoutCleanupPausesAndReAddingResumes)
{
    EXPECT_EQ(oneRound(), (Gains { 1, 1, 1 }));
    m_node->removeFromParent(false);
    EXPECT_EQ(oneRound(), (Gains { 0, 0, 0 }));
    Node* elsewhere = Node::create();
    m_scene->addChild(elsewhere);
    // Resuming does not depend on the old parent; it is enough that the new one is on stage.
    elsewhere->addChild(m_node.get());
    EXPECT_EQ(oneRound(), (Gains { 1, 1, 1 }));
}

TEST_F(ActivityTest, RemovalWithCleanupStopsForGood)
{
    m_node->removeFromParent(true);
    EXPECT_EQ(m_node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(m_node->isScheduled("tick"));
    EXPECT_FALSE(m_listener->isRegistered());
    // Being back on stage revives nothing, because the cleanup ended the activities instead of
    // pausing them.
    m_scene->addChild(m_node.get());
    EXPECT_EQ(oneRound(), (Gains { 0, 0, 0 }));
}

TEST_F(ActivityTest, CleanupReachesDescendants)
{
    Node* holder = Node::create();
    m_scene->addChild(holder);
    // The node must leave the scene first, since a node with a parent is refused elsewhere.
    // Passing false keeps its activities, so the cleanup of holder is what ends them.
    m_node->removeFromParent(false);
    holder->addChild(m_node.get());
    holder->removeFromParent(true);
    // No frame runs between the removal and this call, so the pool still keeps holder alive.
    m_scene->addChild(holder);
    EXPECT_EQ(oneRound(), (Gains { 0, 0, 0 }));
}

TEST_F(ActivityTest, WhatAnOffStageNodeStartsWaitsForTheStage)
{
    // Held by a RefPtr because the node has no parent, and the drain at the end of the first frame
    // would destroy it.
    RefPtr<Node> fresh = Node::create();
    int updates = 0;
    fresh->schedule([&](float) { ++updates; }, 0, "t");
    fresh->runAction(actions::repeatForever(actions::call([&] { ++updates; })));
    stepFrames(3);
    EXPECT_EQ(updates, 0);
    m_scene->addChild(fresh.get());
    stepFrames(1);
    // One from the timer and one from the action; nothing is made up for the three frames spent
    // off stage.
    EXPECT_EQ(updates, 2);
}

TEST_F(ActivityTest, DestroyedNodeLeavesNothingBehind)
{
    bool destroyed = false;
    {
        ProbeNode* probe = ProbeNode::create(&destroyed);
        probe->runAction(actions::moveBy(1, { 1, 1 }));
        probe->schedule([](float) {}, 0, "t");
        probe->scheduleUpdate();
        Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(TouchListener::create(), probe);
    }
    // The probe has no parent, so the pool is its only owner and the drain in this frame destroys
    // it. If the scheduler, the action or the dispatcher held a reference of its own, the next
    // assertion would fail.
    stepFrames(1);
    ASSERT_TRUE(destroyed);
    // Nothing refers to the dead node: more frames and input are harmless.
    stepFrames(2);
    Director::instance().getEventDispatcher().dispatchTouch(TouchPhase::Began, { 1, 1 });
    Director::instance().getEventDispatcher().dispatchTouch(TouchPhase::Ended, { 1, 1 });
}

} // namespace
} // namespace yb
