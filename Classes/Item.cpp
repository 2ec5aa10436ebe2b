/*
 * Builds the pickups of the board and carries out their effects. spriteWithFile() makes the
 * sprite, sets its type, then adds the child picture and the circle body, whose radius may depend
 * on that picture. getItem() acts through the game layer found two levels up, and then the pickup
 * either leaves the board or pulses and stays for the next ball.
 */
#include "Item.h"

#include "GameScene.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "physics/PhysicsBody.h"
#include "render/SpriteFrame.h"
#include "render/TextureCache.h"
#include "sound/SoundEngine.h"

namespace {

constexpr std::uint32_t pickupCategory = 2;
constexpr std::uint32_t contactWithBalls = 8;

/// The game layer a pickup on the board belongs to, or null. Non-owning.
GameScene* gameOf(const yb::Node& item)
{
    const yb::Node* board = item.getParent();
    return dynamic_cast<GameScene*>(board ? board->getParent() : nullptr);
}

} // namespace

Item* Item::spriteWithFile(std::string_view file, int type)
{
    yb::Texture* texture = yb::TextureCache::instance().addImage(file);
    if (texture == nullptr) {
        return nullptr;
    }
    Item* item = createWith<Item>(yb::SpriteFrame::create(texture));
    if (item == nullptr) {
        return nullptr;
    }
    // The type must be set before the child picture is added, because addChildPicture() chooses
    // its file by m_type.
    item->setType(type);
    const yb::Sprite* picture = item->addChildPicture();
    // The extra ball's body is its pulsing ring, wider than the pickup itself.
    const float width
        = type == typeExtraBall && picture ? picture->getContentSize().width : item->getContentSize().width;
    // The body takes a radius, so a width of 60 gives a circle of radius 30.
    item->addBody(width / 2);
    return item;
}

yb::Sprite* Item::addChildPicture()
{
    const char* file = m_type == typeExtraBall ? "ui/item_coin.png"
        : m_type == typeCoin                   ? "ui/p_coinframe.png"
                                               : nullptr;
    yb::Sprite* picture = file ? yb::Sprite::create(file) : nullptr;
    if (picture == nullptr) {
        return nullptr;
    }
    const yb::Size size = getContentSize();
    picture->setPosition(size.width / 2, size.height / 2);
    addChild(picture);
    if (m_type == typeExtraBall) {
        // Half a second down to 0.8 of the size and half a second back: each cycle takes one
        // second and ends at the scale it began with.
        yb::Action* shrink = yb::actions::scaleBy(0.5f, 0.8f);
        picture->runAction(yb::actions::repeatForever(yb::actions::sequence({ shrink, shrink->reverse() })));
    }
    return picture;
}

void Item::addBody(float radius)
{
    yb::PhysicsBody* body = yb::PhysicsBody::createCircle(radius, yb::PhysicsMaterial { 1, 1, 0 });
    if (body == nullptr) {
        return;
    }
    // Without gravity and not dynamic, the pickup stays in its cell when balls reach it.
    body->setGravityEnable(false);
    body->setDynamic(false);
    body->setRotationEnable(true);
    body->setContactTestBitmask(contactWithBalls);
    body->setCategoryBitmask(pickupCategory);
    body->setCollisionBitmask(yb::PhysicsBody::allBits);
    setPhysicsBody(body);
}

void Item::getItem()
{
    if (m_type < typeExtraBall || m_type > typeCoin) {
        return;
    }
    yb::log("getItem - %d", m_type);
    // Looked up while the pickup is still on the board, since the way to the game leads through
    // its parent. Without a game layer the count or sweep is skipped, but the pickup still pulses
    // or leaves.
    GameScene* game = gameOf(*this);
    switch (m_type) {
    case typeExtraBall:
        yb::SoundEngine::instance().playEffect("music/hitball.wav", false, 1.0f, 0.0f, 1.0f);
        if (game) {
            game->AddBall();
        }
        collect();
        break;
    case typeLaserH:
        if (game) {
            game->Break_H(getPositionY());
        }
        pulse();
        break;
    case typeLaserV:
        if (game) {
            game->Break_V(getPositionX());
        }
        pulse();
        break;
    case typeRandomBounce:
        pulse();
        break;
    case typeCoin:
        if (game) {
            game->AddCoin();
        }
        collect();
        break;
    }
}

void Item::pulse()
{
    // Both steps scale to fixed values rather than by a factor, so repeated hits do not add up; a
    // pulse lasts 0.1 seconds and ends at 1.0.
    runAction(yb::actions::sequence({ yb::actions::scaleTo(0.05f, 1.1f), yb::actions::scaleTo(0.05f, 1.0f) }));
}

void Item::collect()
{
    // The body leaves the physics world first; removing the node comes last because it may free
    // the pickup.
    if (yb::PhysicsBody* body = getPhysicsBody()) {
        body->removeFromWorld();
    }
    removeFromParent(true);
}
