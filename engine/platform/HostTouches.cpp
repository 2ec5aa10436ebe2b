#include "platform/HostTouches.h"

#include "platform/ScreenMapping.h"

namespace yb {

std::optional<TouchPhase> HostTouches::phaseOf(int code)
{
    switch (code) {
    case began:
        return TouchPhase::Began;
    case moved:
        return TouchPhase::Moved;
    case ended:
        return TouchPhase::Ended;
    case cancelled:
        return TouchPhase::Cancelled;
    default:
        return std::nullopt;
    }
}

void HostTouches::translate(
    int pointerId, TouchPhase phase, Vec2 pixel, Size framePixels, const ViewFit& fit, std::vector<InputEvent>& out)
{
    if (phase == TouchPhase::Began) {
        if (m_pointer && *m_pointer != pointerId) {
            return;
        }
        cancel(out);
        m_pointer = pointerId;
    } else if (m_pointer != pointerId) {
        return;
    }
    m_last = ScreenMapping::designFromPixel(pixel, framePixels, fit);
    out.push_back(InputEvent::touch(phase, m_last));
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        m_pointer.reset();
    }
}

void HostTouches::cancel(std::vector<InputEvent>& out)
{
    if (m_pointer) {
        m_pointer.reset();
        out.push_back(InputEvent::touch(TouchPhase::Cancelled, m_last));
    }
}

} // namespace yb
