/*
 * Routes a touch to the item it began on. The began handler finds the item and stores it in
 * m_pressed, moves switch its selected look, and the end takes it out of m_pressed and may
 * activate it. The test in isOnItem runs again at each phase, so an item disabled, hidden or
 * removed during the touch does not fire.
 */
#include "ui/Menu.h"

#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "ui/HitTest.h"
#include "ui/MenuItemImage.h"

#include <utility>

namespace yb {

Menu* Menu::create()
{
    return createWith<Menu>();
}

Menu* Menu::create(std::initializer_list<MenuItemImage*> items)
{
    Menu* menu = create();
    if (menu) {
        for (MenuItemImage* item : items) {
            if (item) {
                menu->addChild(item);
            }
        }
    }
    return menu;
}

bool Menu::init()
{
    if (!Layer::init()) {
        return false;
    }
    TouchListener* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](Touch& touch, Event&) { return touchBegan(touch); };
    listener->onMoved = [this](Touch& touch, Event&) { touchMoved(touch); };
    listener->onEnded = [this](Touch& touch, Event&) { touchEnded(touch, false); };
    listener->onCancelled = [this](Touch& touch, Event&) { touchEnded(touch, true); };
    Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool Menu::isOnItem(const MenuItemImage& item, Vec2 worldPoint) const
{
    // The parent check matters after the press: m_pressed keeps a removed item alive, but it must
    // no longer count as hit.
    return m_enabled && item.isEnabled() && item.getParent() == this && isTouchOnNode(item, worldPoint);
}

MenuItemImage* Menu::itemAt(Vec2 worldPoint) const
{
    const std::vector<Node*>& children = getChildren();
    // Walked backwards, so of two overlapping items the later child wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        if (item && isOnItem(*item, worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& touch)
{
    MenuItemImage* item = itemAt(touch.location);
    if (!item) {
        return false;
    }
    m_pressed = item;
    item->selected();
    return true;
}

void Menu::touchMoved(const Touch& touch)
{
    if (!m_pressed) {
        return;
    }
    if (isOnItem(*m_pressed, touch.location)) {
        m_pressed->selected();
    } else {
        m_pressed->unselected();
    }
}

void Menu::touchEnded(const Touch& touch, bool cancelled)
{
    // Emptied before the callback runs, so an onExit it triggers finds no press to undo.
    const RefPtr<MenuItemImage> item = std::exchange(m_pressed, nullptr);
    if (!item) {
        return;
    }
    item->unselected();
    if (!cancelled && isOnItem(*item, touch.location)) {
        // The callback may release the menu's last other reference while this handler is still
        // running.
        const RefPtr<Menu> keepAlive(this);
        item->activate();
    }
}

void Menu::onExit()
{
    // Dropping the press here means a late end event finds m_pressed null and activates nothing.
    if (m_pressed) {
        std::exchange(m_pressed, nullptr)->unselected();
    }
    Layer::onExit();
}

} // namespace yb
