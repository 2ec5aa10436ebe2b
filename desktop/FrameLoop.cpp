#include "FrameLoop.h"

#include "ScriptPlayer.h"
#include "platform/FrameClock.h"
#include "platform/InputRouter.h"
#include "platform/PlatformView.h"
#include "scene/Director.h"

namespace yb {

FrameLoop::FrameLoop(PlatformView& view, FrameClock& clock, InputRouter& router)
    : m_view(view), m_clock(clock), m_router(router)
{
}

std::uint64_t FrameLoop::run(ScriptPlayer& script, ScriptActions& actions, std::optional<std::uint64_t> frameLimit)
{
    Director& director = Director::instance();
    std::uint64_t frame = 0;
    while (!frameLimit || frame < *frameLimit) {
        const double dt = m_clock.nextFrame(director.getAnimationInterval());
        m_view.pumpEvents(m_router);
        if (director.isEndRequested()) {
            break;
        }
        const bool quit = script.playFrame(frame, actions);
        director.mainLoop(static_cast<float>(dt));
        m_view.frameFinished();
        ++frame;
        if (quit || director.isEndRequested()) {
            break;
        }
    }
    return frame;
}

} // namespace yb
