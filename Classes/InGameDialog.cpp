#include "InGameDialog.h"

#include "GameScene.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "render/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"

namespace {

/// The covers are not pure black: RGB (1, 1, 1).
constexpr std::uint8_t coverShade = 1;

} // namespace

bool InGameDialog::init()
{
    if (!Layer::init()) {
        return false;
    }
    m_touchListener = yb::TouchListener::create();
    m_touchListener->onBegan = [this](yb::Touch& touch, yb::Event& event) { return onTouchBegan(touch, event); };
    m_touchListener->onMoved = [this](yb::Touch& touch, yb::Event& event) { onTouchMoved(touch, event); };
    m_touchListener->onEnded = [this](yb::Touch& touch, yb::Event& event) { onTouchEnded(touch, event); };
    yb::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(m_touchListener, this);
    m_touchListener->setSwallowTouches(true);

    m_visibleSize = yb::Director::instance().getVisibleSize();
    return true;
}

bool InGameDialog::onTouchBegan(yb::Touch&, yb::Event&)
{
    // Claiming the touch is what lets the swallowing listener keep it from the listeners after it.
    return true;
}

void InGameDialog::onTouchMoved(yb::Touch&, yb::Event&)
{
}

void InGameDialog::onTouchEnded(yb::Touch&, yb::Event&)
{
}

GameScene* InGameDialog::runningGame()
{
    const yb::Scene* scene = yb::Director::instance().getRunningScene();
    // A node of that name but of another class also gives null.
    return scene ? dynamic_cast<GameScene*>(scene->getChildByName("GameScene")) : nullptr;
}

yb::ColorLayer* InGameDialog::addCover(std::uint8_t opacity)
{
    // All the screen shows, which under the whole-width fit is more than the visible size.
    const yb::Rect shown = yb::Director::instance().getFit().shownArea();
    yb::ColorLayer* cover = yb::ColorLayer::create(
        yb::Color4B(coverShade, coverShade, coverShade, opacity), shown.size.width, shown.size.height);
    cover->setPosition(shown.origin);
    addChild(cover, 0);
    return cover;
}

yb::Menu* InGameDialog::addMenu(std::initializer_list<yb::MenuItemImage*> items, int localZ)
{
    yb::Menu* menu = yb::Menu::create(items);
    menu->setAnchorPoint(yb::Vec2(0, 0));
    menu->setPosition(0, 0);
    addChild(menu, localZ);
    return menu;
}

GameScene* InGameDialog::parentGame() const
{
    // Null as well while the dialog has not been added to a parent yet.
    return dynamic_cast<GameScene*>(getParent());
}
