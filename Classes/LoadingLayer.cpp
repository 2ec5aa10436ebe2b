/*
 * Shows a waiting picture over a dark cover until the caller reports the outcome. init() places a
 * turning spinner and a network symbol in the centre and parks both answer pictures above the top
 * edge. succ() or fail() then ends the wait through showAnswer(), which slides one answer through
 * and removes the layer itself.
 */
#include "LoadingLayer.h"

#include "MenuWidgets.h"
#include "actions/Actions.h"
#include "render/Sprite.h"
#include "scene/Director.h"

namespace actions = yb::actions;

namespace {

constexpr int coverOpacity = 160;
/// Where the answer pictures wait, and leave to: beyond the top and bottom edges.
constexpr float offScreen = 100;

} // namespace

LoadingLayer* LoadingLayer::create()
{
    return createWith<LoadingLayer>();
}

bool LoadingLayer::init()
{
    if (!Dialog::init()) {
        return false;
    }
    m_visibleSize = yb::Director::instance().getVisibleSize();
    setBlackLayerOpacity(coverOpacity);

    const yb::Vec2 centre(m_visibleSize.width / 2, m_visibleSize.height / 2);
    const yb::Vec2 aboveTop(m_visibleSize.width / 2, m_visibleSize.height + offScreen);
    // In this order, so the network symbol is drawn over the spinner.
    m_spinner = addPicture("loading.png", centre);
    m_networkPicture = addPicture("wifi.png", centre);
    m_successPicture = addPicture("successful.png", aboveTop);
    m_failurePicture = addPicture("failed.png", aboveTop);

    // Two half turns of one second each, repeated until the layer goes; one full turn takes two
    // seconds.
    m_spinner->runAction(
        actions::repeatForever(actions::sequence({ actions::rotateTo(1, 180), actions::rotateTo(1, 360) })));
    return true;
}

yb::Sprite* LoadingLayer::addPicture(const char* frame, yb::Vec2 position)
{
    yb::Sprite* picture = menus::frameSprite(frame);
    picture->setPosition(position);
    addChild(picture, 0);
    return picture;
}

void LoadingLayer::succ()
{
    showAnswer(*m_successPicture);
}

void LoadingLayer::fail()
{
    showAnswer(*m_failurePicture);
}

void LoadingLayer::showAnswer(yb::Sprite& picture)
{
    m_spinner->setVisible(false);
    m_networkPicture->setVisible(false);
    const float x = m_visibleSize.width / 2;
    // On a visible height of 960 the picture drops from 1060 to 480, rests for a second and leaves
    // to -100. The layer is removed as the last step, after 1.4 seconds, so the caller need not
    // remove it.
    picture.runAction(actions::sequence({
        actions::moveTo(0.2f, yb::Vec2(x, m_visibleSize.height / 2)),
        actions::delay(1),
        actions::moveTo(0.2f, yb::Vec2(x, -offScreen)),
        actions::call([this] { removeFromParent(); }),
    }));
}
