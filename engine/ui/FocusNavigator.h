#pragma once

#include "base/RefPtr.h"
#include "events/Event.h"
#include "ui/FocusScan.h"

#include <set>
#include <utility>
#include <vector>

namespace yb {

class FocusRing;
class KeyListener;
class Node;
class TouchListener;

/// The keyboard's (and the gamepad's) way through every screen: a focus on
/// one widget of the top-most modal scope shown, or of the whole screen when
/// none is (see FocusScan and FocusScope), drawn as a ring over the scene.
///
/// Keys: Tab and BackTab step through the widgets in reading order; the
/// arrows move to the nearest widget that way; Enter and Space press the
/// focused widget by tapping its centre, the same path a touch takes; Back
/// presses the scope's back widget, and Pause does that outside a dialog.
/// The first key only shows the focus where it stands. A screen that listens
/// to keys itself (the game) keeps the arrows, Enter and Space while no
/// dialog is shown and its focus is hidden: there the arrows aim. A touch
/// hides the focus until the next key. Each scope remembers its focus, so a
/// closed dialog gives it back to the screen below.
///
/// It hears keys and touches before anything else, through the scene
/// driver's dispatcher, and owns the scene driver's overlay while it lives.
class FocusNavigator {
public:
    FocusNavigator();
    ~FocusNavigator();
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    /// The focused widget while the focus is shown, else null. Non-owning.
    [[nodiscard]] Node* shownFocus();
    /// The focus of the current scope, shown or not; null when it has no widgets.
    [[nodiscard]] Node* focus();
    [[nodiscard]] bool isShown() const { return m_shown; }
    /// What the focus can reach now.
    [[nodiscard]] FocusScan scan() const;

private:
    /// True when the key was the navigator's.
    bool keyPressed(KeyCode key);
    bool moveBy(const FocusScan& scan, KeyCode key);
    bool press(const FocusScan& scan);
    bool pressBack(const FocusScan& scan, KeyCode key);
    /// Shows the focus; true when it was hidden (the key only shows it).
    bool reveal();
    /// The remembered focus of the scan's scope when it is still a widget, else its first.
    [[nodiscard]] Node* focusIn(const FocusScan& scan);
    void setFocus(const FocusScan& scan, Node* widget);
    /// Taps the centre of `widget`, as a finger would.
    void tap(Node& widget);
    /// Forgets the scopes that have left the stage.
    void forgetGone();
    [[nodiscard]] Size visibleSize() const;

    RefPtr<KeyListener> m_keys;
    RefPtr<TouchListener> m_touches;
    RefPtr<FocusRing> m_ring;
    /// Per scope root, its focused widget; both retained.
    std::vector<std::pair<RefPtr<Node>, RefPtr<Node>>> m_memory;
    /// Keys whose press was the navigator's: their release is too.
    std::set<KeyCode> m_taken;
    bool m_shown = false;
    bool m_tapping = false;
};

} // namespace yb
