#include "platform/FrameStep.h"

#include "base/Log.h"
#include "platform/FrameClock.h"
#include "platform/PlatformView.h"
#include "scene/Director.h"

#include <chrono>

namespace yb {
namespace {

double wallClockSeconds()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

FrameStep::FrameStep(PlatformView& view, FrameClock& clock, InputRouter& router)
    : m_view(&view)
    , m_clock(clock)
    , m_router(router)
{
}

bool FrameStep::run(const std::function<void()>& commands)
{
    Director& director = Director::instance();
    const double dt = m_clock.nextFrame(director.getAnimationInterval());
    m_view->pumpEvents(m_router);
    if (director.isEndRequested()) {
        return false;
    }
    if (commands) {
        commands();
    }
    director.mainLoop(static_cast<float>(dt));
    m_view->frameFinished();
    if (m_frames == 0) {
        // For start-up measurements: the moment the first frame is on the target.
        logTagged("runner", "first frame drawn at wall clock %.6f", wallClockSeconds());
    }
    ++m_frames;
    return true;
}

void FrameStep::followClock(const FrameClock& clock)
{
    Director::instance().setClock([start = wallClockSeconds(), &clock] { return start + clock.elapsed(); });
}

} // namespace yb
