#pragma once

#include "platform/PlatformView.h"
#include "platform/Window.h"

#include "SdlGamepads.h"
#include "SdlHandles.h"
#include "SdlInputTranslator.h"

#include <memory>
#include <string>

namespace yb {

/// The desktop window that openWindow() opens, on SDL: resizable, portrait
/// by default, keeping the fixed-height fit as it changes size. The mouse is
/// the one touch, Escape and Backspace the back key, F11 toggles fullscreen
/// and minimising sends the app to the background. Gamepads play too (see
/// SdlGamepads).
class SdlWindowView final : public PlatformView {
public:
    using Options = WindowOptions;

    /// Opens the window; null (and one log line) when there is no display
    /// or SDL refuses. Initialises SDL's video for the view's lifetime.
    /// Caller owns the result.
    [[nodiscard]] static std::unique_ptr<SdlWindowView> create(const Options& options);

    /// Only create() can name the key, so only it constructs.
    class Key {
        friend class SdlWindowView;
        Key() = default;
    };
    SdlWindowView(
        Key, SdlWindowPtr window, SdlRendererPtr sdlRenderer, std::unique_ptr<SdlGamepads> gamepads, bool software);
    ~SdlWindowView() override;

    /// The drawable's size in pixels (larger than the window on high-density screens).
    [[nodiscard]] Size frameSize() const override;
    [[nodiscard]] std::string name() const override { return "window"; }
    void pumpEvents(InputRouter& router) override;
    [[nodiscard]] Renderer& renderer() override { return *m_renderer; }
    /// Keeps the screen saver away while on.
    void setKeepScreenOn(bool on) override;

    void toggleFullscreen();
    /// Where the window is now, for the next run to open it there.
    [[nodiscard]] WindowPlacement placement() const;
    /// Non-owning; valid while the view lives.
    [[nodiscard]] SDL_Window* sdlWindow() const { return m_window.get(); }
    /// True when drawing falls back to SDL's software renderer (no GPU).
    [[nodiscard]] bool isSoftware() const { return m_software; }

protected:
    void present() override;

private:
    [[nodiscard]] SdlInputTranslator::Surface surfaceNow() const;

    // Declared in the order they depend on each other; destroyed in reverse.
    SdlWindowPtr m_window;
    SdlRendererPtr m_sdlRenderer;
    std::unique_ptr<Renderer> m_renderer;
    SdlInputTranslator m_translator;
    /// Null when SDL offers no gamepads here.
    std::unique_ptr<SdlGamepads> m_gamepads;
    bool m_software;
    /// The window's place and size when it last was not fullscreen.
    WindowPlacement m_windowed;
};

} // namespace yb
