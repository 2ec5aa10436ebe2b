#pragma once

#include "base/Geometry.h"
#include "scene/Node.h"

#include <functional>

namespace yb {
class BitmapLabel;
class Menu;
class MenuItemImage;
} // namespace yb

/// The fast-forward and recall buttons at the top of the playfield. They
/// appear once the volley's last ball has flown for a while and go at the
/// end of its turn, which also brings the speed back to 1.
///
/// Speed is the scene driver's time scale: more fixed steps a frame, so a
/// volley sped up ends exactly as it would have at 1.
class VolleyControls : public yb::Node {
public:
    /// Seconds of game time after the last ball has left before the buttons show.
    static constexpr float showAfter = 4;
    static constexpr int topSpeed = 8;

    struct Callbacks {
        /// A press changed the speed to the one given (1, 2, 4 or 8).
        std::function<void(int)> speedChanged;
        /// The recall button was pressed.
        std::function<void()> recall;
    };

    /// Laid out for a layer of `visible` size; `enabled` false keeps the
    /// buttons hidden for good (the player's setting). Owned by the frame's pool.
    [[nodiscard]] static VolleyControls* create(yb::Size visible, bool enabled, Callbacks callbacks);

    /// The volley's last ball has left: the wait for the buttons starts.
    void lastBallLaunched();
    /// Game time passes (one step of the scene driver).
    void advance(float seconds);
    /// The volley's turn has ended: hidden, back to 1.
    void turnEnded();

    /// Doubles the speed up to topSpeed, then back to 1; only while shown.
    void pressFastForward();
    /// Asks for the recall; only while shown.
    void pressRecall();
    /// Sets the speed (a replay's recorded change); shows nothing.
    void setSpeed(int speed);

    [[nodiscard]] bool isShown() const;
    [[nodiscard]] int getSpeed() const { return m_speed; }
    /// Non-owning; children of this node.
    [[nodiscard]] yb::MenuItemImage* getFastForwardButton() const { return m_fastForward; }
    [[nodiscard]] yb::MenuItemImage* getRecallButton() const { return m_recall; }
    [[nodiscard]] yb::BitmapLabel* getSpeedLabel() const { return m_speedLabel; }

    void onExit() override;

protected:
    friend class yb::Node;
    VolleyControls(yb::Size visible, bool enabled, Callbacks callbacks);
    bool init() override;

private:
    void show(bool shown);
    void applySpeed(int speed);

    yb::Size m_visible;
    bool m_enabled;
    Callbacks m_callbacks;
    int m_speed = 1;
    /// Seconds since the last ball left; negative while none has.
    float m_flown = -1;
    // Children of this node.
    yb::Menu* m_menu = nullptr;
    yb::MenuItemImage* m_fastForward = nullptr;
    yb::MenuItemImage* m_recall = nullptr;
    yb::BitmapLabel* m_speedLabel = nullptr;
};
