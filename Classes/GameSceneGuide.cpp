// The guide laid over a new game until the first touch: a picture, a hand
// that sweeps along it once and back, and the instruction line.
#include "GameScene.h"
#include "LFStrings.h"
#include "actions/Actions.h"
#include "render/Sprite.h"
#include "text/BitmapLabel.h"

#include <cmath>

namespace actions = yb::actions;
using yb::Vec2;

namespace {

// Builds the guide as one picture on the scene, with the hand and the text as its children, so
// both are placed in the picture's coordinates and go when it is removed.
constexpr int guideZ = 99;

} // namespace

void GameScene::guide()
{
    m_guide = spriteOrEmpty(yb::Sprite::create("ui/guideline.png"));
    m_guide->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2 + 100);
    addChild(m_guide, guideZ);
    const yb::Size picture = m_guide->getContentSize();

    yb::Sprite* hand = spriteOrEmpty(yb::Sprite::create("ui/hand.png"));
    const yb::Size handSize = hand->getContentSize();
    const Vec2 from(0, -handSize.height / 2);
    const Vec2 to(picture.width + handSize.width / 2, -handSize.height / 2);
    hand->setPosition(from);
    m_guide->addChild(hand, guideZ);
    // The way back starts where the first sweep ended; after 4 s the hand rests at the left again.
    hand->runAction(actions::sequence({
        getEaseSineInOut(1.5f, from, to, 15, 75),
        actions::delay(1.0f),
        getEaseSineInOut(1.5f, to, from, 15, 75),
    }));

    yb::BitmapLabel* text
        = yb::BitmapLabel::create(LFStrings::getValue("TEXT_LANGUAGE_006"), hudFont, yb::TextHAlignment::Center);
    text->setAnchorPoint(Vec2(0.5f, 0.5f));
    text->setPosition(picture.width / 2, -picture.height - 150);
    m_guide->addChild(text);
}

// Bends the path with control points at 1/2.25 and 1/2 of the way. `start` only shapes the curve,
// so the node must already stand there. The lift grows with x itself, not with the distance
// covered: from (0, -50) to (450, -50) with rise 15 and tilt 75, the points are about (200, 17)
// and (225, 23).
yb::Action* GameScene::getEaseSineInOut(float duration, Vec2 start, Vec2 end, float rise, float tilt)
{
    const auto r = static_cast<float>(tilt * 3.14159 / 180);
    const auto x1 = static_cast<float>(start.x + (end.x - start.x) / 2.25);
    const float y1 = start.y + rise + std::cos(r) * x1;
    const auto x2 = static_cast<float>(start.x + (end.x - start.x) / 2.0);
    const float y2 = start.y + rise + std::cos(r) * x2;
    return actions::easeSineInOut(actions::bezierTo(duration, { Vec2(x1, y1), Vec2(x2, y2), end }));
}
