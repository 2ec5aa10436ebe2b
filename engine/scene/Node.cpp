/*
 * Implements the scene tree: child lists, stage entry and exit, and each node's actions, timers
 * and listeners, which live in the director's managers with the node as their target. Entering the
 * stage resumes them, leaving pauses them, and cleanup removes them, so work started off stage
 * waits for onEnter. Child lists hold raw pointers with a manual reference each: addChild takes
 * it, and detachChild or releaseChildren gives it back. Callbacks may change the tree at almost
 * any point, so loops walk retained snapshots and check each child's state again.
 */
#include "scene/Node.h"

#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/Assert.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scheduler/Scheduler.h"

#include <algorithm>

namespace yb {
namespace {

/// Arrival stamps order children of equal z; one counter for the process.
std::uint64_t nextArrival()
{
    static std::uint64_t counter = 0;
    return ++counter;
}

// Walks up from `node` to the root, so its cost grows with depth.
bool isAncestorOrSelf(const Node* candidate, const Node* node)
{
    for (; node; node = node->getParent()) {
        if (node == candidate) {
            return true;
        }
    }
    return false;
}

} // namespace

Node* Node::create()
{
    return createWith<Node>();
}

Node::Node() = default;

Node::~Node()
{
    // Children are released directly here, not through the pool. Derived parts of this node are
    // already destroyed, so the calls below see only a plain Node.
    releaseChildren();
    stopOwnActivities();
    if (m_attachment) {
        RefPtr<NodeAttachment> attachment = std::move(m_attachment);
        attachment->detached(*this);
    }
}

bool Node::init()
{
    return true;
}

void Node::addChild(Node* child)
{
    // Keeps the z the child already has; a null child gets 0 and is turned away by the overload
    // below.
    addChild(child, child ? child->m_localZ : 0);
}

void Node::addChild(Node* child, int localZ)
{
    YB_ASSERT(child != nullptr, "addChild of a null node");
    if (!child) {
        return;
    }
    YB_ASSERT(child->m_parent == nullptr, "addChild of a node that already has a parent");
    YB_ASSERT(!isAncestorOrSelf(child, this), "addChild would make a cycle");
    // The cycle test is needed besides the parent test: a root has no parent, yet adding it under
    // its own grandchild would close a loop.
    if (child->m_parent || isAncestorOrSelf(child, this)) {
        return;
    }
    child->retain();
    child->m_parent = this;
    // The child is linked before onEnter, so its callbacks already see the parent and the
    // siblings.
    insertChild(child, localZ);
    if (m_running) {
        child->onEnter();
    }
}

void Node::addChild(Node* child, int localZ, int tag)
{
    if (child) {
        // Set before the child is added, so onEnter can read the tag; it stays set even if the
        // child is then refused.
        child->setTag(tag);
    }
    addChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, std::string_view name)
{
    if (child) {
        child->setName(std::string(name));
    }
    addChild(child, localZ);
}

void Node::insertChild(Node* child, int localZ)
{
    child->m_localZ = localZ;
    child->m_arrival = nextArrival();
    // The newest arrival goes after every sibling of the same or lower z.
    const auto place = std::upper_bound(
        m_children.begin(), m_children.end(), localZ, [](int z, const Node* sibling) { return z < sibling->m_localZ; });
    // With sibling z values -1, 0, 0, 2, a new child of z 0 goes to index 3, just before the 2.
    // The search relies on the list being sorted, so m_localZ of a listed child must change only
    // together with its place.
    m_children.insert(place, child);
}

void Node::setLocalZOrder(int localZ)
{
    // An unchanged z keeps the node's place among its equals; it does not count as a new arrival.
    if (localZ == m_localZ) {
        return;
    }
    if (!m_parent) {
        m_localZ = localZ;
        return;
    }
    auto& siblings = m_parent->m_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The node goes behind its equals: with A at 0 and B and C at 1, moving A to 1 gives B, C, A.
    // The parent's reference is untouched, as the node only changes place.
    m_parent->insertChild(this, localZ);
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (child && child->m_parent == this) {
        detachChild(child, cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    // An unknown tag yields null, which removeChild ignores.
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren(bool cleanup)
{
    // Reads the list afresh on each pass because callbacks may change it; children added by them
    // are removed too.
    while (!m_children.empty()) {
        detachChild(m_children.back(), cleanup);
    }
}

void Node::removeFromParent(bool cleanup)
{
    if (m_parent) {
        m_parent->removeChild(this, cleanup);
    }
}

void Node::detachChild(Node* child, bool cleanup)
{
    // Hold the child so that onExit and cleanup overrides may drop references.
    RefPtr<Node> keepAlive(child);
    if (child->m_running) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // onExit or cleanup overrides may already have moved the child.
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    // Whoever took the child out of the list also dealt with this parent's reference, so handing
    // it to the pool again would release it twice.
    if (it == m_children.end()) {
        return;
    }
    m_children.erase(it);
    child->m_parent = nullptr;
    // The parent's reference goes to the pool: a node removed inside a
    // callback stays valid until the frame ends.
    child->autorelease();
}

void Node::releaseChildren()
{
    std::vector<Node*> children;
    // The list is emptied before the first release, so code run by a child's destructor finds no
    // half-released siblings.
    children.swap(m_children);
    for (Node* child : children) {
        // A child may outlive this node through other references and must not point back to it.
        child->m_parent = nullptr;
        child->release();
    }
}

std::vector<RefPtr<Node>> Node::childrenSnapshot() const
{
    return { m_children.begin(), m_children.end() };
}

Node* Node::getChildByTag(int tag) const
{
    // Searches direct children only. Tags start at 0, so looking for 0 finds the first child whose
    // tag was never set.
    const auto it
        = std::find_if(m_children.begin(), m_children.end(), [tag](const Node* c) { return c->m_tag == tag; });
    return it == m_children.end() ? nullptr : *it;
}

Node* Node::getChildByName(std::string_view name) const
{
    const auto it
        = std::find_if(m_children.begin(), m_children.end(), [name](const Node* c) { return c->m_name == name; });
    return it == m_children.end() ? nullptr : *it;
}

Scene* Node::getScene() const
{
    const Node* root = this;
    while (root->m_parent) {
        root = root->m_parent;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::onEnter()
{
    // Set before the callbacks, so a child added by one of them enters through addChild; the loop
    // below then skips it as already running.
    m_running = true;
    Director& director = Director::instance();
    director.getScheduler().resumeTarget(this);
    director.getActionManager().resumeTarget(this);
    director.getEventDispatcher().resumeListenersForNode(this, false);
    if (m_attachment) {
        m_attachment->enteredStage(*this);
    }
    for (const RefPtr<Node>& child : childrenSnapshot()) {
        // An earlier callback may have moved this child, already entered it, or taken this node
        // off stage; in each case it must not enter here.
        if (child->m_parent == this && !child->m_running && m_running) {
            child->onEnter();
        }
    }
}

void Node::onExit()
{
    Director& director = Director::instance();
    director.getScheduler().pauseTarget(this);
    director.getActionManager().pauseTarget(this);
    director.getEventDispatcher().pauseListenersForNode(this, false);
    // Cleared before the children leave, so a child added by their callbacks is not entered.
    m_running = false;
    if (m_attachment) {
        m_attachment->exitedStage(*this);
    }
    for (const RefPtr<Node>& child : childrenSnapshot()) {
        // Skips children that were moved away or have already left during the loop.
        if (child->m_parent == this && child->m_running) {
            child->onExit();
        }
    }
}

void Node::cleanup()
{
    stopOwnActivities();
    for (const RefPtr<Node>& child : childrenSnapshot()) {
        child->cleanup();
    }
}

void Node::stopOwnActivities()
{
    Director& director = Director::instance();
    director.getActionManager().removeAllActionsFromTarget(this);
    // The update callback captures a raw `this`, so the destructor must come through here before
    // the memory goes.
    director.getScheduler().unscheduleAllFor(this);
    director.getEventDispatcher().removeListenersForNode(this, false);
}

Action* Node::runAction(Action* action)
{
    YB_ASSERT(action != nullptr, "runAction of a null action");
    if (action) {
        // Off stage the action is added paused, and onEnter resumes it.
        Director::instance().getActionManager().addAction(action, this, !m_running);
    }
    return action;
}

void Node::stopAllActions()
{
    Director::instance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    // An action running on another node is left alone.
    if (action && action->getTarget() == this) {
        Director::instance().getActionManager().removeAction(action);
    }
}

void Node::stopActionByTag(int tag)
{
    Director::instance().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return Director::instance().getActionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return Director::instance().getActionManager().getNumberOfRunningActions(this);
}

void Node::scheduleUpdate()
{
    Scheduler& scheduler = Director::instance().getScheduler();
    if (!m_running) {
        // scheduleUpdate takes no paused flag here, unlike schedule(), so an off-stage node pauses
        // itself as a target first.
        scheduler.pauseTarget(this);
    }
    scheduler.scheduleUpdate(this, 0, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate()
{
    Director::instance().getScheduler().unscheduleUpdate(this);
}

void Node::update(float)
{
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay, std::string key)
{
    Director::instance().getScheduler().schedule(
        this, std::move(key), std::move(callback), interval, repeat, delay, !m_running);
}

void Node::schedule(std::function<void(float)> callback, float interval, std::string key)
{
    schedule(std::move(callback), interval, Scheduler::repeatForever, 0, std::move(key));
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, std::string key)
{
    // Interval 0 and repeat 0 mean one call after the delay and none after it.
    schedule(std::move(callback), 0, 0, delay, std::move(key));
}

void Node::unschedule(std::string_view key)
{
    Director::instance().getScheduler().unschedule(this, key);
}

bool Node::isScheduled(std::string_view key) const
{
    return Director::instance().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks()
{
    Director::instance().getScheduler().unscheduleAllFor(this);
}

void Node::setAttachment(NodeAttachment* attachment)
{
    if (attachment == m_attachment.get()) {
        return;
    }
    RefPtr<NodeAttachment> previous = std::move(m_attachment);
    // The new attachment is in place before the old one is told, so getAttachment() called from
    // those callbacks returns the new one; `previous` keeps the old one alive until they are done.
    m_attachment = attachment;
    if (previous) {
        if (m_running) {
            previous->exitedStage(*this);
        }
        previous->detached(*this);
    }
    if (m_attachment) {
        m_attachment->attached(*this);
        if (m_running) {
            m_attachment->enteredStage(*this);
        }
    }
}

} // namespace yb
