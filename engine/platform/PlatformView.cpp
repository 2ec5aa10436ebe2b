#include "platform/PlatformView.h"

#include "base/Log.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"

#include "SdlHandles.h"

#include <SDL_image.h>

namespace yb {

namespace {

/// Fills the parts of a `frame`-sized target outside `viewport` (the bars of
/// a letterboxed fit) with `colour`.
void fillBars(SDL_Renderer* renderer, Size frame, const SDL_Rect& viewport, Color4B colour)
{
    const int width = static_cast<int>(frame.width);
    const int height = static_cast<int>(frame.height);
    const int below = viewport.y + viewport.h;
    const int right = viewport.x + viewport.w;
    const SDL_Rect bars[] = {
        { 0, 0, width, viewport.y },
        { 0, below, width, height - below },
        { 0, viewport.y, viewport.x, viewport.h },
        { right, viewport.y, width - right, viewport.h },
    };
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_RenderFillRect(renderer, &bar);
        }
    }
}

} // namespace

void PlatformView::render(Scene& scene, const ViewFit& fit)
{
    Renderer& target = renderer();
    // Drawing, clearing included, is relative to the viewport; the bars
    // around it are filled anew every frame, so a letterboxed game has plain
    // bars and nothing of an earlier fit stays in them.
    const Rect& area = fit.viewport;
    const SDL_Rect viewport { static_cast<int>(area.minX()), static_cast<int>(area.minY()),
        static_cast<int>(area.size.width), static_cast<int>(area.size.height) };
    if (area.size.height > 0) {
        fillBars(target.sdlRenderer(), frameSize(), viewport, clearColor);
    }
    SDL_RenderSetViewport(target.sdlRenderer(), area.size.height > 0 ? &viewport : nullptr);
    target.beginFrame(fit, area.size.height > 0 ? area.size : frameSize(), clearColor);
    scene.visit(target, Affine::identity(), 255, Color3B::white());
    if (Node* overlay = Director::instance().getOverlay()) {
        overlay->visit(target, Affine::identity(), 255, Color3B::white());
    }
    target.endFrame();
    // Read back before presenting: a presented back buffer may be undefined.
    writePendingShots();
    present();
}

void PlatformView::frameFinished()
{
    writePendingShots();
}

void PlatformView::writePendingShots()
{
    for (const std::string& path : m_pendingShots) {
        if (!saveScreenshot(path)) {
            ++m_failedShots;
        }
    }
    // Failed paths are dropped too, so each request is tried once and counted at most once.
    m_pendingShots.clear();
}

bool PlatformView::saveScreenshot(const std::string& path)
{
    SDL_Renderer* target = renderer().sdlRenderer();
    // The whole frame, bars and all, not only the viewport.
    SDL_RenderSetViewport(target, nullptr);
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(target, &width, &height) != 0 || width <= 0 || height <= 0) {
        logTagged("platform", "screenshot %s not written: no drawing surface (%s)", path.c_str(), SDL_GetError());
        return false;
    }
    const SdlSurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
    if (!shot || SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch) != 0) {
        logTagged("platform", "screenshot %s not written: cannot read the frame (%s)", path.c_str(), SDL_GetError());
        return false;
    }
    if (IMG_SavePNG(shot.get(), path.c_str()) != 0) {
        logTagged("platform", "screenshot %s not written: %s", path.c_str(), IMG_GetError());
        return false;
    }
    logTagged("platform", "screenshot written: %s (%dx%d)", path.c_str(), width, height);
    return true;
}

} // namespace yb
