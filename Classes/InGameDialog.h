#pragma once

#include "events/Event.h"
#include "scene/Layer.h"
#include "ui/FocusScope.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

class GameScene;

namespace yb {
class ColorLayer;
class Menu;
class MenuItemImage;
class TouchListener;
} // namespace yb

/// The base of the dialogs laid over a game (pause, game over, revive offer,
/// coin bonus offer, rate prompt). Unlike Dialog it draws nothing itself: it
/// is a layer whose swallowing touch listener claims every touch that
/// reaches it, so nothing below reacts while it is shown; its own menus and
/// buttons sit above that listener and still get their touches first. It
/// holds the keyboard's focus while shown.
class InGameDialog : public yb::Layer, public yb::FocusScope {
public:
    /// The dialog's touch callbacks: began claims every touch, moved and ended do nothing.
    virtual bool onTouchBegan(yb::Touch& touch, yb::Event& event);
    virtual void onTouchMoved(yb::Touch& touch, yb::Event& event);
    virtual void onTouchEnded(yb::Touch& touch, yb::Event& event);

    /// The game layer of the running scene, found by its node name; null
    /// when no game runs. Non-owning.
    [[nodiscard]] static GameScene* runningGame();

    /// The visible size when the dialog was made; the layout derives from it.
    [[nodiscard]] yb::Size getVisibleSize() const { return m_visibleSize; }

protected:
    InGameDialog() = default;
    /// The layer's creation step, the touch listener and the visible size.
    bool init() override;

    /// The near-black cover over the whole visible area at local z 0.
    /// Non-owning; the dialog's child.
    yb::ColorLayer* addCover(std::uint8_t opacity);
    /// The items, in order, in one menu at (0, 0), so that their positions
    /// are screen positions; added at local z `localZ`. Non-owning.
    yb::Menu* addMenu(std::initializer_list<yb::MenuItemImage*> items, int localZ);
    /// The game layer this dialog is laid on (its parent), or null. Non-owning.
    [[nodiscard]] GameScene* parentGame() const;
    /// `part` of `length`, multiplied in double precision and then rounded to a float.
    [[nodiscard]] static float partOf(double part, float length) { return static_cast<float>(part * length); }

    /// A test for answers that may come after the dialog is gone (from the
    /// host or the network): true while the dialog still exists and is on
    /// stage. It may be kept and called after the dialog is destroyed.
    [[nodiscard]] std::function<bool()> shownCheck() const
    {
        return [this, alive = std::weak_ptr<int>(m_alive)] { return !alive.expired() && isRunning(); };
    }
    /// `callback`, run only while shownCheck() holds and dropped otherwise.
    template <typename Callback> [[nodiscard]] auto whileShown(Callback callback) const
    {
        return [shown = shownCheck(), callback = std::move(callback)](auto&&... args) {
            if (shown()) {
                callback(std::forward<decltype(args)>(args)...);
            }
        };
    }

    yb::Size m_visibleSize;

private:
    /// Registered for this node; the dispatcher owns it.
    yb::TouchListener* m_touchListener = nullptr;
    /// Answers hold it weakly: one that comes after the dialog is destroyed finds it expired.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
