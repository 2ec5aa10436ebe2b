#pragma once

#include "platform/InputEvent.h"
#include "scene/View.h"

#include <optional>
#include <vector>

namespace yb {

/// The host's touches as the engine takes them: pointer ids and pixels
/// (origin top-left, y down) in, one touch at a time in design units out.
/// The first pointer down is the touch until it ends; other fingers are
/// not seen, as on a single-touch device.
class HostTouches {
public:
    /// The host's phase codes.
    enum Code : int { began = 0, moved = 1, ended = 2, cancelled = 3 };

    /// The phase a host code stands for; nothing for an unknown code.
    [[nodiscard]] static std::optional<TouchPhase> phaseOf(int code);

    /// Appends what the host's touch means to `out`: nothing for another
    /// pointer than the one down, or for a move or an end with none down.
    /// A second begin of the pointer down first cancels its touch (its end
    /// was lost). `framePixels` and `fit` are the surface's now.
    void translate(int pointerId, TouchPhase phase, Vec2 pixel, Size framePixels, const ViewFit& fit,
        std::vector<InputEvent>& out);
    /// Ends the touch down, if any, as cancelled where it last was: the app
    /// leaves the screen, and the host may never send its end.
    void cancel(std::vector<InputEvent>& out);

    [[nodiscard]] bool isTouchDown() const { return m_pointer.has_value(); }

private:
    std::optional<int> m_pointer;
    Vec2 m_last;
};

} // namespace yb
