#include "platform/HostSession.h"

#include "base/Log.h"
#include "platform/Engine.h"
#include "platform/FrameStep.h"
#include "platform/HostFrameBuffer.h"
#include "platform/HostFrameClock.h"
#include "platform/HostView.h"
#include "platform/RuntimeConfig.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "sound/SoundBackend.h"

#include <cmath>
#include <cstdlib>
#include <system_error>

namespace yb {
namespace {

constexpr const char* tag = "hosted";

} // namespace

HostSession::HostSession() = default;

HostSession::~HostSession() = default;

bool HostSession::startUp(std::function<std::unique_ptr<Application>()> application)
{
    if (!admits("start-up", State::Idle, State::Idle)) {
        return false;
    }
    m_thread = std::this_thread::get_id();
    m_application = std::move(application);
    m_state = State::Started;
    return true;
}

bool HostSession::configure(Setup setup, Outputs outputs)
{
    if (!admits("configure", State::Started, State::Started) || !isUsable(setup)) {
        return false;
    }
    // The seed is logged so that any run can be replayed.
    logTagged(
        tag, "seed %u, resources in %s, settings in %s", setup.seed, setup.resources.c_str(), setup.settings.c_str());
    std::srand(setup.seed);
    EngineConfig config;
    config.runtime.seed = setup.seed;
    config.runtime.dataDirectory = setup.settings;
    config.searchPaths.push_back(setup.resources.string());
    config.language = std::move(setup.language);
    config.sound = std::move(outputs.sound);
    config.http = HttpClientSettings {};
    config.application = std::move(m_application);
    m_engine = std::make_unique<Engine>(std::move(config));
    m_clock = std::make_unique<HostFrameClock>(setup.ticksPerSecond);
    FrameStep::followClock(*m_clock);
    m_outputs = std::move(outputs);
    m_state = State::Configured;
    return true;
}

bool HostSession::isUsable(const Setup& setup) const
{
    if (!std::isfinite(setup.ticksPerSecond) || setup.ticksPerSecond < fewestTicksPerSecond
        || setup.ticksPerSecond > mostTicksPerSecond) {
        logTagged(tag, "configure refused: a frame tick of %g a second (%g to %g)", setup.ticksPerSecond,
            fewestTicksPerSecond, mostTicksPerSecond);
        return false;
    }
    std::error_code error;
    if (setup.resources.empty() || !std::filesystem::is_directory(setup.resources, error)) {
        logTagged(tag, "configure refused: no resource directory \"%s\"", setup.resources.c_str());
        return false;
    }
    return !setup.settings.empty() || refuse("configure", "no settings directory");
}

bool HostSession::setSurface(int width, int height)
{
    if (!admits("surface", State::Configured, State::Running)) {
        return false;
    }
    std::unique_ptr<HostView> view = HostView::create(width, height, m_outputs.keepScreenOn);
    if (!view) {
        return false;
    }
    m_view = view.get();
    Director::instance().setView(std::move(view));
    logTagged(tag, "surface of %dx%d", width, height);
    if (m_state == State::Configured) {
        launch();
    } else {
        m_step->setView(*m_view);
    }
    return true;
}

void HostSession::launch()
{
    Application* app = Application::instance();
    if (!app) {
        logTagged(tag, "launch refused: there is no application object");
        m_state = State::Ended;
        return;
    }
    const SurfaceAttributes asked = app->surfaceAttributes();
    // Frames go to the host as 8-bit colour; depth and stencil serve no
    // purpose in a software renderer.
    logTagged(tag, "surface attributes asked: red %d green %d blue %d alpha %d depth %d stencil %d", asked.red,
        asked.green, asked.blue, asked.alpha, asked.depth, asked.stencil);
    m_step = std::make_unique<FrameStep>(*m_view, *m_clock, m_router);
    if (!app->didFinishLaunching()) {
        logTagged(tag, "the application did not finish launching");
        m_state = State::Ended;
        return;
    }
    m_state = State::Running;
    if (m_awayAtLaunch) {
        m_router.enterBackground();
    }
}

HostSession::FrameResult HostSession::frame(std::int64_t frameNanos, HostFrameBuffer& buffer)
{
    if (!admits("frame", State::Running, State::Ended)) {
        return FrameResult::Refused;
    }
    if (m_state == State::Ended) {
        return FrameResult::Ended;
    }
    const std::optional<std::size_t> capacity = buffer.capacity();
    const auto needed = static_cast<std::size_t>(m_view->width()) * static_cast<std::size_t>(m_view->height());
    if (!capacity) {
        refuse("frame", "no pixel buffer");
        return FrameResult::Refused;
    }
    if (*capacity < needed) {
        logTagged(tag, "frame refused: a buffer of %zu pixels, the %dx%d surface needs %zu", *capacity, m_view->width(),
            m_view->height(), needed);
        return FrameResult::Refused;
    }
    m_clock->setFrameTime(frameNanos);
    const bool ran = m_step->run();
    if (ran && !buffer.fill([this](std::span<std::uint32_t> pixels) { return m_view->copyFrame(pixels); })) {
        logTagged(tag, "frame's pixels not delivered: the buffer could not be reached");
    }
    if (!ran || Director::instance().isEndRequested()) {
        logTagged(tag, "the app asked to end");
        m_state = State::Ended;
        return FrameResult::Ended;
    }
    return FrameResult::Drawn;
}

bool HostSession::touch(int pointerId, int phaseCode, float x, float y)
{
    if (!admits("touch", State::Running, State::Running)) {
        return false;
    }
    const std::optional<TouchPhase> phase = HostTouches::phaseOf(phaseCode);
    if (!phase) {
        logTagged(tag, "touch refused: unknown phase %d", phaseCode);
        return false;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return refuse("touch", "a point that is not a number");
    }
    std::vector<InputEvent> events;
    m_touches.translate(pointerId, *phase, Vec2(x, y), m_view->frameSize(), Director::instance().getFit(), events);
    deliver(events);
    return true;
}

bool HostSession::backKey()
{
    if (!admits("back key", State::Running, State::Running)) {
        return false;
    }
    m_router.keyStroke(KeyCode::Back);
    return true;
}

bool HostSession::pause()
{
    if (!admits("pause", State::Configured, State::Running)) {
        return false;
    }
    if (m_state == State::Configured) {
        m_awayAtLaunch = true;
        return true;
    }
    std::vector<InputEvent> events;
    m_touches.cancel(events);
    deliver(events);
    m_router.enterBackground();
    return true;
}

bool HostSession::resume()
{
    if (!admits("resume", State::Configured, State::Running)) {
        return false;
    }
    if (m_state == State::Configured) {
        m_awayAtLaunch = false;
        return true;
    }
    if (m_router.isInBackground()) {
        m_clock->restart();
    }
    m_router.enterForeground();
    return true;
}

bool HostSession::shutDown()
{
    if (!admits("shut-down", State::Started, State::Ended)) {
        return false;
    }
    m_engine.reset();
    m_step.reset();
    m_view = nullptr;
    m_clock.reset();
    m_state = State::ShutDown;
    logTagged(tag, "shut down");
    return true;
}

void HostSession::deliver(const std::vector<InputEvent>& events)
{
    for (const InputEvent& event : events) {
        m_router.deliver(event);
    }
}

bool HostSession::admits(const char* call, State lowest, State highest) const
{
    if (m_state != State::Idle && std::this_thread::get_id() != m_thread) {
        return refuse(call, "called from another thread than start-up's");
    }
    if (m_state >= lowest && m_state <= highest) {
        return true;
    }
    switch (m_state) {
    case State::Idle:
        return refuse(call, "the library has not started");
    case State::Started:
        return refuse(call, m_state < lowest ? "the host has not named its directories" : "it has run already");
    case State::Configured:
        return refuse(call, m_state < lowest ? "the surface is not named yet" : "it has run already");
    case State::Running:
        return refuse(call, "it has run already");
    case State::Ended:
        return refuse(call, "the app has ended");
    case State::ShutDown:
        return refuse(call, "the library has shut down");
    }
    return false;
}

bool HostSession::refuse(const char* call, const char* reason) const
{
    logTagged(tag, "%s refused: %s", call, reason);
    return false;
}

} // namespace yb
