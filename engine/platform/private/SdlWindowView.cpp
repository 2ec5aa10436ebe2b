#include "SdlWindowView.h"

#include "base/Log.h"
#include "platform/InputRouter.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "scene/Director.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace yb {
namespace {

// Below this the fit's scale gets too small to show anything useful.
constexpr int minimumWidth = 135;
constexpr int minimumHeight = 240;

/// Whether the machine has a GPU device node; without one an accelerated
/// renderer would be OpenGL on the CPU, slower than SDL's own software path.
bool hasGpuDevice()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

SdlRendererPtr createRenderer(SDL_Window* window, bool& software)
{
    if (!software) {
        SdlRendererPtr renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED));
        if (renderer) {
            return renderer;
        }
        logTagged("platform", "no accelerated renderer (%s); drawing in software", SDL_GetError());
        software = true;
    }
    return SdlRendererPtr(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
}

/// Gives `window` the package picture `file` as its icon. A picture that
/// cannot be read leaves SDL's own icon, with a log line: the game plays on.
void setIcon(SDL_Window* window, const std::string& file)
{
    if (file.empty()) {
        return;
    }
    const std::optional<Image> icon = Image::load(file);
    if (!icon) {
        logTagged("platform", "no window icon: %s cannot be read", file.c_str());
        return;
    }
    // A surface over the picture's own pixels; SDL keeps a copy of them.
    const SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon->pixels()),
        icon->width(), icon->height(), 32, static_cast<int>(icon->pitch()), SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        logTagged("platform", "no window icon: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface.get());
    logTagged("platform", "window icon %s, %dx%d", file.c_str(), icon->width(), icon->height());
}

/// Each display's usable area, by SDL's index.
std::vector<Rect> displayAreas()
{
    std::vector<Rect> areas;
    for (int index = 0; index < SDL_GetNumVideoDisplays(); ++index) {
        SDL_Rect bounds {};
        if (SDL_GetDisplayUsableBounds(index, &bounds) != 0) {
            bounds = {};
        }
        areas.emplace_back(static_cast<float>(bounds.x), static_cast<float>(bounds.y), static_cast<float>(bounds.w),
            static_cast<float>(bounds.h));
    }
    return areas;
}

/// Where to open the window: the last run's placement on the screens there
/// are now, or centred at the size asked for.
WindowPlacement openingPlacement(const SdlWindowView::Options& options)
{
    if (!options.placement) {
        return { static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), options.width,
            options.height, false, 0 };
    }
    return options.placement->fittedTo(displayAreas());
}

} // namespace

std::unique_ptr<SdlWindowView> SdlWindowView::create(const Options& options)
{
    bool software = !hasGpuDevice();
    if (software) {
        // The window's framebuffer then goes straight to the display instead
        // of through an OpenGL texture drawn on the CPU.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logTagged("platform", "no display for a window: %s", SDL_GetError());
        return nullptr;
    }
    const WindowPlacement place = openingPlacement(options);
    SdlWindowPtr window(SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        logTagged("platform", "window of %dx%d not opened: %s", options.width, options.height, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window.get(), minimumWidth, minimumHeight);
    setIcon(window.get(), options.icon);
    if (place.fullscreen && SDL_SetWindowFullscreen(window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        logTagged("platform", "the window stays windowed: %s", SDL_GetError());
    }
    SdlRendererPtr sdlRenderer = createRenderer(window.get(), software);
    if (!sdlRenderer) {
        logTagged("platform", "no renderer for the window: %s", SDL_GetError());
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto view = std::make_unique<SdlWindowView>(
        Key(), std::move(window), std::move(sdlRenderer), SdlGamepads::open(options.gamepadMappings), software);
    if (place.fullscreen) {
        // Leaving fullscreen goes back to the last run's window.
        view->m_windowed = place;
        view->m_windowed.fullscreen = false;
    }
    return view;
}

SdlWindowView::SdlWindowView(
    Key, SdlWindowPtr window, SdlRendererPtr sdlRenderer, std::unique_ptr<SdlGamepads> gamepads, bool software)
    : m_window(std::move(window))
    , m_sdlRenderer(std::move(sdlRenderer))
    , m_renderer(std::make_unique<Renderer>(m_sdlRenderer.get()))
    , m_gamepads(std::move(gamepads))
    , m_software(software)
{
    if ((SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN) == 0) {
        m_windowed = placement();
    }
    SDL_RendererInfo info {};
    SDL_GetRendererInfo(m_sdlRenderer.get(), &info);
    const Size frame = frameSize();
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    logTagged(
        "platform", "window %gx%g pixels, video %s, renderer %s", frame.width, frame.height, driver.data(), info.name);
    // SDL falls back to these when there is no display; the run goes on unseen.
    if (driver == "offscreen" || driver == "dummy") {
        logTagged("platform", "no display: the window is not shown (use --headless for runs without one)");
    }
}

SdlWindowView::~SdlWindowView()
{
    m_gamepads.reset();
    m_renderer.reset();
    m_sdlRenderer.reset();
    m_window.reset();
    SDL_EnableScreenSaver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Size SdlWindowView::frameSize() const
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_sdlRenderer.get(), &width, &height);
    return { static_cast<float>(width), static_cast<float>(height) };
}

void SdlWindowView::pumpEvents(InputRouter& router)
{
    std::vector<InputEvent> events;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        events.clear();
        if (m_gamepads) {
            m_gamepads->handle(event);
        }
        // Per event: a resize earlier in the queue changes how later clicks map.
        m_translator.translate(event, surfaceNow(), events);
        for (const InputEvent& input : events) {
            if (input.kind == InputEvent::Kind::ToggleFullscreen) {
                toggleFullscreen();
            } else {
                router.deliver(input);
            }
        }
    }
}

void SdlWindowView::setKeepScreenOn(bool on)
{
    View::setKeepScreenOn(on);
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

WindowPlacement SdlWindowView::placement() const
{
    const bool fullscreen = (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    if (fullscreen) {
        WindowPlacement kept = m_windowed;
        kept.fullscreen = true;
        return kept;
    }
    WindowPlacement now;
    SDL_GetWindowPosition(m_window.get(), &now.x, &now.y);
    SDL_GetWindowSize(m_window.get(), &now.width, &now.height);
    now.display = std::max(0, SDL_GetWindowDisplayIndex(m_window.get()));
    return now;
}

void SdlWindowView::toggleFullscreen()
{
    const bool fullscreen = (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!fullscreen) {
        m_windowed = placement();
    }
    if (SDL_SetWindowFullscreen(m_window.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        logTagged("platform", "fullscreen not toggled: %s", SDL_GetError());
    }
}

void SdlWindowView::present()
{
    SDL_RenderPresent(m_sdlRenderer.get());
}

SdlInputTranslator::Surface SdlWindowView::surfaceNow() const
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window.get(), &width, &height);
    return { frameSize(), { static_cast<float>(width), static_cast<float>(height) }, Director::instance().getFit() };
}

} // namespace yb
