#include "FrameLoop.h"

#include "ScriptPlayer.h"
#include "platform/FrameStep.h"
#include "scene/Director.h"

namespace yb {

FrameLoop::FrameLoop(PlatformView& view, FrameClock& clock, InputRouter& router)
    : m_view(view)
    , m_clock(clock)
    , m_router(router)
{
}

std::uint64_t FrameLoop::run(ScriptPlayer& script, ScriptActions& actions, std::optional<std::uint64_t> frameLimit)
{
    FrameStep step(m_view, m_clock, m_router);
    while (!frameLimit || step.framesRun() < *frameLimit) {
        bool quit = false;
        const std::uint64_t frame = step.framesRun();
        if (!step.run([&] { quit = script.playFrame(frame, actions); })) {
            break;
        }
        if (quit || Director::instance().isEndRequested()) {
            break;
        }
    }
    return step.framesRun();
}

} // namespace yb
