#pragma once

#include "events/Event.h"
#include "scene/Layer.h"
#include "ui/FocusScope.h"

namespace yb {
class ColorLayer;
class TouchListener;
} // namespace yb

/// The base of the full-screen modal dialogs (the shops, the busy indicator,
/// the leaderboard): a black cover over the whole window and a swallowing
/// touch blocker, so that nothing below reacts while the dialog is shown.
/// The dialog's own children sit above the blocker and still get their
/// touches first. Keys are ignored and passed on. It holds the keyboard's
/// focus while shown.
class Dialog : public yb::Layer, public yb::FocusScope {
public:
    /// An empty dialog, owned by the frame's pool; null if its creation step fails.
    [[nodiscard]] static Dialog* create();

    /// Every key, the back key included, is ignored; the event goes on to other listeners.
    virtual void onKeyReleased(yb::KeyCode key, yb::Event& event);
    /// The full-window cover (non-owning; the dialog's child).
    [[nodiscard]] virtual yb::ColorLayer* getBlackLayer() const;

    /// Claims every touch that reaches the dialog: always true.
    bool blockTouch(yb::Touch& touch, yb::Event& event);
    /// The cover's opacity, from the low 8 bits of `opacity`.
    void setBlackLayerOpacity(int opacity);

protected:
    friend class yb::Node;
    Dialog();
    bool init() override;

private:
    yb::ColorLayer* m_blackLayer = nullptr;
    bool m_touchBlock;
    /// Registered for this node; the dispatcher owns it.
    yb::TouchListener* m_touchListener = nullptr;
};
