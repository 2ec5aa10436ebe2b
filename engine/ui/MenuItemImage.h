#pragma once

#include "base/RefPtr.h"
#include "render/Sprite.h"
#include "scene/Node.h"
#include "ui/WidgetImage.h"

#include <functional>
#include <string_view>

namespace yb {

/// A picture item of a Menu, with normal, selected and disabled looks and a
/// callback the menu runs when a touch that began on the item ends on it.
///
/// The content size is the normal look's size and the anchor (0.5, 0.5).
/// The looks are held by the item (not children); a missing look falls back
/// to the normal one, and a missing normal picture leaves the item empty.
class MenuItemImage : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    /// Pictures by name; an empty name means "same as normal".
    [[nodiscard]] static MenuItemImage* create(std::string_view normal, std::string_view selected, Callback callback);
    [[nodiscard]] static MenuItemImage* create(std::string_view normal, std::string_view selected,
        std::string_view disabled, Callback callback, ImageSource source = ImageSource::File);
    /// Looks from sprites (each retained; null falls back to normal).
    [[nodiscard]] static MenuItemImage* createWithSprites(
        Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback);

    /// Each retained; the content size follows the normal look.
    void setNormalImage(Sprite* sprite);
    void setSelectedImage(Sprite* sprite) { m_selectedLook = sprite; }
    void setDisabledImage(Sprite* sprite) { m_disabledLook = sprite; }
    /// Non-owning; null when the look is not set.
    [[nodiscard]] Sprite* getNormalImage() const { return m_normalLook.get(); }

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    /// A disabled item shows its disabled look and ignores touches.
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] bool isSelected() const { return m_selected; }

    // Called by the menu.
    /// The touch is on the item: show the selected look.
    void selected() { m_selected = true; }
    void unselected() { m_selected = false; }
    /// Runs the callback if the item is enabled. The callback may remove the
    /// item, its menu or the whole scene.
    void activate();

    void draw(const DrawContext& context) override;

protected:
    friend class Node;
    MenuItemImage() = default;
    bool init() override;

private:
    [[nodiscard]] Sprite* currentLook() const;

    RefPtr<Sprite> m_normalLook;
    RefPtr<Sprite> m_selectedLook;
    RefPtr<Sprite> m_disabledLook;
    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

} // namespace yb
