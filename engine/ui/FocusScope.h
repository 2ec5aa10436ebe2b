#pragma once

namespace yb {

class Node;

/// A layer the keyboard's and the gamepad's focus knows about; the layers
/// that implement it are found by walking the running scene.
///
/// A modal scope (a dialog) holds the focus while it is shown: only its own
/// widgets can be reached, and the top-most one shown wins. Without a modal
/// scope the focus moves over the whole screen, and a non-modal scope only
/// names its back widget and where the focus starts.
class FocusScope {
public:
    virtual ~FocusScope() = default;

    [[nodiscard]] virtual bool isFocusModal() const { return true; }
    /// The widget the back key presses (non-owning), or null when back does
    /// nothing here. Outside a modal scope the pause key presses it too.
    [[nodiscard]] virtual Node* focusBackWidget() const { return nullptr; }
    /// Where the focus starts (non-owning); null: the first widget in reading order.
    [[nodiscard]] virtual Node* initialFocus() const { return nullptr; }
};

} // namespace yb
