#include "Brick.h"

#include "GameScene.h"
#include "base/Log.h"
#include "physics/PhysicsBody.h"
#include "render/SpriteFrame.h"
#include "render/TextureCache.h"
#include "sound/SoundEngine.h"
#include "text/BitmapLabel.h"
#include "ui/ParticleSystem.h"

#include <cstdint>
#include <string>

namespace {

constexpr int contactWithBalls = 8;

/// A channel value as the tint table gives it: truncated towards zero, low 8 bits.
template <typename Real> std::uint8_t channel(Real value)
{
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(value) & 0xFF);
}

} // namespace

Brick* Brick::spriteWithFile(std::string_view file)
{
    yb::Texture* texture = yb::TextureCache::instance().addImage(file);
    return texture ? createWith<Brick>(yb::SpriteFrame::create(texture)) : nullptr;
}

void Brick::setType(int type)
{
    m_type = type;
    yb::PhysicsBody* body = yb::PhysicsBody::createBox(getContentSize(), yb::PhysicsMaterial { 1, 1, 0 });
    if (body == nullptr) {
        return;
    }
    body->setGravityEnable(false);
    body->setDynamic(false);
    body->setRotationEnable(true);
    body->setContactTestBitmask(contactWithBalls);
    setPhysicsBody(body);
}

void Brick::setLabel()
{
    const bool golden = m_type == typeGolden;
    m_countLabel = yb::BitmapLabel::create(
        "0", golden ? "fonts/goldblocknumber.fnt" : "fonts/zibbo_zh.fnt", yb::TextHAlignment::Center);
    if (!golden) {
        m_countLabel->setColor(yb::Color3B::black());
    }
    m_countLabel->setAnchorPoint(yb::Vec2(0.5f, 0.5f));
    const yb::Size size = getContentSize();
    m_countLabel->setPosition(size.width / 2, size.height / 2 - 5);
    addChild(m_countLabel);
}

void Brick::setCount(int count)
{
    if (m_startCount == 0) {
        m_startCount = count;
    }
    m_count = count;
    showCount();
}

void Brick::disCount(int, int times)
{
    yb::SoundEngine::instance().playEffect("music/break.wav", false, 1.0f, 0.0f, 1.0f);
    m_count -= m_dopingCount * times;
    if (m_count <= 0) {
        m_count = 0;
    }
    showCount();
    setColorBrick();
    if (m_count == 0) {
        playParticle();
    }
}

void Brick::setColorBrick()
{
    if (m_type != typeGolden) {
        setColor(tintFor(m_startCount, m_count));
    }
}

void Brick::setColorBrick(yb::Node*, int)
{
    setColorBrick();
}

void Brick::playParticle()
{
    yb::Node* board = getParent();
    if (m_type == typeGolden) {
        if (auto* game = dynamic_cast<GameScene*>(board ? board->getParent() : nullptr)) {
            game->setHasGoldenBrick(1);
            game->minuscountGoldenBrick();
        }
        yb::log("Brick::playParticle!!!");
    }
    if (board == nullptr) {
        return;
    }
    explodeAt(*board, getPosition());
    // The brick stays valid until the frame ends: the caller may still use it.
    removeFromParent(true);
}

void Brick::explodeAt(yb::Node& board, yb::Vec2 position)
{
    yb::ParticleSystem* explosion = yb::ParticleSystem::create("particle_explosion.plist");
    if (explosion != nullptr) {
        explosion->setBlendAdditive(false);
        explosion->setAutoRemoveOnFinish(true);
        explosion->setPosition(position);
        board.addChild(explosion, 2);
    }
}

yb::Color3B Brick::tintFor(int startCount, int count)
{
    // An unset start count (no count given yet) counts as undamaged.
    const float r = startCount == 0 ? 0.0f : static_cast<float>(startCount - count) / static_cast<float>(startCount);
    if (count <= 5) {
        return { 245, 181, 46 };
    }
    if (count <= 12) {
        return { channel(144 + 101 * r), channel(207 - 26 * r), channel(46 - 35 * r) };
    }
    if (count <= 30) {
        return { channel(234 - 90 * r), channel(34 + 173 * r), channel(94 - 83 * r) };
    }
    if (count <= 49) {
        return { channel(212 + 22 * r), channel(15 + 19 * r), channel(186 - 92 * r) };
    }
    if (count >= 51 && count <= 69) {
        return { channel(89 + 123 * r), channel(15 + 57 * r), channel(246 - 60 * r) };
    }
    return { channel(46.0 + static_cast<double>(43 * r)), channel(197 - 125 * r), channel(163 - 83 * r) };
}

void Brick::showCount()
{
    if (m_countLabel != nullptr) {
        m_countLabel->setString(std::to_string(m_count));
    }
}
