#pragma once

namespace yb {

/// Colour, depth and stencil bits the drawing surface should have.
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

/// The game's application object. Exactly one exists; the platform's
/// start-up code creates it and calls these hooks.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The one application, or null before it is created. Non-owning.
    static Application* instance();

    [[nodiscard]] virtual SurfaceAttributes surfaceAttributes() const { return {}; }
    /// Called once when the platform is ready; false aborts the start.
    virtual bool didFinishLaunching() = 0;
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;
};

} // namespace yb
