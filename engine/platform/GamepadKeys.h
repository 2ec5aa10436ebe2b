#pragma once

#include "events/Event.h"

#include <functional>
#include <map>

namespace yb {

/// The gamepad buttons the game uses, as SDL's game-controller API names
/// them for any pad its mapping database knows (A is the bottom face button).
enum class PadButton { A, B, X, Y, Back, Start, Up, Down, Left, Right };

/// Turns gamepad input into the keys the game and the focus already know, so
/// a pad plays through the same paths as the keyboard: the d-pad is the
/// arrows, A is Enter, B and Back are the back key, Start is Pause. The left
/// stick's sideways push holds the left or right arrow (the aim turns
/// smoothly, as with a held key). A pad taken away lets go of what it held
/// and presses Pause, so a game in progress stops. Each pad is separate.
class GamepadKeys {
public:
    /// Where the keys go: (key, pressed).
    using KeySink = std::function<void(KeyCode, bool)>;

    explicit GamepadKeys(KeySink sink);

    /// The stick must pass this far (of 1) to hold a key, and come back
    /// inside `releaseAt` to let it go, so a stick at the edge does not chatter.
    static constexpr float holdAt = 0.5f;
    static constexpr float releaseAt = 0.3f;

    /// Pads are told apart by `pad` (SDL's instance id).
    void button(int pad, PadButton button, bool pressed);
    /// The left stick's sideways position, from −1 (left) to 1; its up and
    /// down do not aim.
    void stick(int pad, float x);
    void removed(int pad);

    /// The key a button stands for; Unknown for those the game does not use.
    [[nodiscard]] static KeyCode keyFor(PadButton button);

private:
    /// The arrow the stick of each pad holds (Unknown: none).
    std::map<int, KeyCode> m_stickKeys;
    /// The keys each pad's buttons hold down.
    std::map<int, std::map<PadButton, KeyCode>> m_heldButtons;
    KeySink m_sink;
};

} // namespace yb
