#pragma once

#include "base/RefPtr.h"
#include "events/Event.h"
#include "scene/Layer.h"

#include <initializer_list>

namespace yb {

class MenuItemImage;

/// A layer of MenuItemImage children that share one touch listener.
///
/// A touch that begins on an enabled item is claimed and swallowed; the item
/// shows its selected look while the touch stays on it and is activated when
/// the touch ends on it. Touches elsewhere pass to the nodes below. Like any
/// layer it starts at (0, 0) with anchor (0, 0), so item positions are
/// screen positions.
class Menu : public Layer {
public:
    [[nodiscard]] static Menu* create();
    /// Adds the items (null entries are skipped) in order.
    [[nodiscard]] static Menu* create(std::initializer_list<MenuItemImage*> items);

    /// A disabled menu ignores touches, and a press in progress does not fire.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

    void onExit() override;

protected:
    friend class Node;
    Menu() = default;
    bool init() override;

private:
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch, bool cancelled);
    /// The top-most enabled item under the world point, or null. Non-owning.
    [[nodiscard]] MenuItemImage* itemAt(Vec2 worldPoint) const;
    [[nodiscard]] bool isOnItem(const MenuItemImage& item, Vec2 worldPoint) const;

    /// The item the current touch began on.
    RefPtr<MenuItemImage> m_pressed;
    bool m_enabled = true;
};

} // namespace yb
