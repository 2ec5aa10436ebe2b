#include "PhysicsFixture.h"

#include "support/BallBoard.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"

#include <algorithm>

namespace yb::test {

void PhysicsFixture::SetUp()
{
    EngineFixture::SetUp();
    startScene();
}

void PhysicsFixture::startScene()
{
    m_scene = Scene::create();
    m_world = PhysicsWorld::attachTo(m_scene);
    m_world->setSpeed(BoardLayout::worldSpeed);
    m_world->setGravity({ 0, -98 });
    Director::instance().runWithScene(m_scene);
    // Counts start afresh with each scene. The listener is tied to the scene it was added for, so
    // call listen() again after startScene().
    m_contacts.clear();
}

void PhysicsFixture::runFrames(int count, float dt)
{
    for (int i = 0; i < count; ++i) {
        Director::instance().mainLoop(dt);
    }
}

void PhysicsFixture::listen(std::function<bool(PhysicsContact&)> callback)
{
    PhysicsContactListener* listener = PhysicsContactListener::create();
    listener->onContactBegin = [this, callback = std::move(callback)](PhysicsContact& contact) {
        const int a = contact.getNodeA() ? contact.getNodeA()->getTag() : 0;
        const int b = contact.getNodeB() ? contact.getNodeB()->getTag() : 0;
        // Recorded before the callback decides, so refused contacts count too.
        m_contacts.emplace_back(std::min(a, b), std::max(a, b));
        return callback ? callback(contact) : true;
    };
    Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(listener, m_scene);
}

int PhysicsFixture::contactsBetween(int tagA, int tagB) const
{
    const std::pair pair(std::min(tagA, tagB), std::max(tagA, tagB));
    return static_cast<int>(std::count(m_contacts.begin(), m_contacts.end(), pair));
}

int PhysicsFixture::contactsOf(int tag) const
{
    // A pair holding the tag on both sides counts once.
    return static_cast<int>(std::count_if(m_contacts.begin(), m_contacts.end(),
        [tag](const auto& pair) { return pair.first == tag || pair.second == tag; }));
}

} // namespace yb::test
