/*
 * Ties clock, window, script and Director together, one pass per frame. The number given to the
 * script is the count of frames already finished, and its commands go in before mainLoop so that
 * the same frame can show their effect.
 */
#include "FrameLoop.h"

#include "ScriptPlayer.h"
#include "base/Log.h"
#include "platform/FrameClock.h"
#include "platform/InputRouter.h"
#include "platform/PlatformView.h"
#include "scene/Director.h"

#include <chrono>

namespace yb {

FrameLoop::FrameLoop(PlatformView& view, FrameClock& clock, InputRouter& router)
    : m_view(view)
    , m_clock(clock)
    , m_router(router)
{
}

std::uint64_t FrameLoop::run(ScriptPlayer& script, ScriptActions& actions, std::optional<std::uint64_t> frameLimit)
{
    Director& director = Director::instance();
    std::uint64_t frame = 0;
    while (!frameLimit || frame < *frameLimit) {
        const double dt = m_clock.nextFrame(director.getAnimationInterval());
        m_view.pumpEvents(m_router);
        // Events just pumped may have asked for the end; leaving here skips the frame and does not
        // count it.
        if (director.isEndRequested()) {
            break;
        }
        const bool quit = script.playFrame(frame, actions);
        director.mainLoop(static_cast<float>(dt));
        m_view.frameFinished();
        if (frame == 0) {
            // For start-up measurements: the moment the first frame is on the target.
            const double now
                = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
            logTagged("runner", "first frame drawn at wall clock %.6f", now);
        }
        ++frame;
        // The quitting frame is still run and counted: a quit at frame 5 returns 6.
        if (quit || director.isEndRequested()) {
            break;
        }
    }
    return frame;
}

} // namespace yb
