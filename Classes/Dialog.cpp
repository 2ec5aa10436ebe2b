#include "Dialog.h"

#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "render/ColorLayer.h"
#include "scene/Director.h"

Dialog* Dialog::create()
{
    return createWith<Dialog>();
}

Dialog::Dialog()
    : m_touchBlock(true)
{
}

bool Dialog::init()
{
    if (!Layer::init()) {
        return false;
    }
    yb::EventDispatcher& dispatcher = yb::Director::instance().getEventDispatcher();

    m_touchListener = yb::TouchListener::create();
    m_touchListener->setSwallowTouches(true);
    m_touchListener->onBegan = [this](yb::Touch& touch, yb::Event& event) { return blockTouch(touch, event); };
    dispatcher.addListenerWithSceneGraphPriority(m_touchListener, this);

    yb::KeyListener* keys = yb::KeyListener::create();
    keys->onReleased = [this](yb::KeyCode key, yb::Event& event) { onKeyReleased(key, event); };
    dispatcher.addListenerWithSceneGraphPriority(keys, this);

    const yb::Size window = yb::Director::instance().getVisibleSize();
    m_blackLayer = yb::ColorLayer::create(yb::Color4B(0, 0, 0, 255), window.width, window.height);
    addChild(m_blackLayer, 0);
    return true;
}

void Dialog::onKeyReleased(yb::KeyCode, yb::Event&)
{
}

yb::ColorLayer* Dialog::getBlackLayer() const
{
    return m_blackLayer;
}

bool Dialog::blockTouch(yb::Touch&, yb::Event&)
{
    return m_touchBlock;
}

void Dialog::setBlackLayerOpacity(int opacity)
{
    m_blackLayer->setOpacity(static_cast<std::uint8_t>(opacity & 0xff));
}
