/*
 * Holds up to three sprites and picks one at each draw from the enabled and selected flags, so a
 * state change only has to set a flag. The create overloads all end in createWithSprites, which
 * fills the item through its setters.
 */
#include "ui/MenuItemImage.h"

#include "render/Sprite.h"

namespace yb {

MenuItemImage* MenuItemImage::create(std::string_view normal, std::string_view selected, Callback callback)
{
    return create(normal, selected, {}, std::move(callback));
}

MenuItemImage* MenuItemImage::create(std::string_view normal, std::string_view selected, std::string_view disabled,
    Callback callback, ImageSource source)
{
    return createWithSprites(
        loadImage(normal, source), loadImage(selected, source), loadImage(disabled, source), std::move(callback));
}

MenuItemImage* MenuItemImage::createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback)
{
    MenuItemImage* item = createWith<MenuItemImage>();
    if (item) {
        item->setNormalImage(normal);
        item->setSelectedImage(selected);
        item->setDisabledImage(disabled);
        item->setCallback(std::move(callback));
    }
    return item;
}

bool MenuItemImage::init()
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({ 0.5f, 0.5f });
    return true;
}

void MenuItemImage::setNormalImage(Sprite* sprite)
{
    m_normalLook = sprite;
    // Without a sprite the size is zero, and isTouchOnNode then rejects the item.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void MenuItemImage::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        // Otherwise an item disabled during a press would show its selected look again once
        // re-enabled.
        m_selected = false;
    }
}

void MenuItemImage::activate()
{
    if (!m_enabled) {
        return;
    }
    // The callback may remove the item from its parent; this reference keeps it alive until the
    // call returns.
    const RefPtr<MenuItemImage> keepAlive(this);
    // A copy, so the callback may replace itself while it runs.
    const Callback callback = m_callback;
    if (callback) {
        callback(this);
    }
}

Sprite* MenuItemImage::currentLook() const
{
    // Disabled is tested before selected. With no disabled picture the choice falls through,
    // normally to the normal look because setEnabled cleared m_selected.
    if (!m_enabled && m_disabledLook) {
        return m_disabledLook.get();
    }
    if (m_selected && m_selectedLook) {
        return m_selectedLook.get();
    }
    return m_normalLook.get();
}

void MenuItemImage::draw(const DrawContext& context)
{
    Sprite* look = currentLook();
    if (!look) {
        return;
    }
    drawImageCentred(*look, context, getContentSize());
}

} // namespace yb
