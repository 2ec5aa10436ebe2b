#include "UiFixture.h"

#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "files/FileLookup.h"
#include "render/Renderer.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <random>

namespace yb::test {

void UiFixture::SetUp()
{
    EngineTest::SetUp();
    const auto unique = std::to_string(std::random_device {}());
    m_dir = std::filesystem::temp_directory_path() / ("yb-ui-test-" + unique);
    std::filesystem::create_directories(m_dir);
    FileLookup::instance().clearSearchPaths();
    FileLookup::instance().addSearchPath(m_dir.string());
    setLogSink([this](std::string_view tag, std::string_view line) {
        m_log.push_back(std::string(tag) + ": " + std::string(line));
    });
    m_scene = runNewScene();
}

void UiFixture::TearDown()
{
    EngineTest::TearDown();
    TextureCache::instance().purge();
    SpriteFrameCache::instance().removeAll();
    FileLookup::instance().clearSearchPaths();
    setLogSink({});
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

void UiFixture::touch(TouchPhase phase, Vec2 location)
{
    Director::instance().getEventDispatcher().dispatchTouch(phase, location);
}

void UiFixture::tap(Vec2 location)
{
    down(location);
    up(location);
}

void UiFixture::frames(int count)
{
    stepFrames(count);
}

void UiFixture::listenBelow()
{
    Node* below = Node::create();
    m_scene->addChild(below, -1);
    TouchListener* listener = TouchListener::create();
    listener->onBegan = [this](Touch&, Event&) {
        ++m_touchesBelow;
        return true;
    };
    Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(listener, below);
}

void UiFixture::writePicture(const std::string& name, int width, int height, Color4B left, Color4B right)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const Color4B c = x < width / 2 ? left : right;
            std::uint8_t* p = row + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    const std::filesystem::path path = m_dir / name;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_EQ(IMG_SavePNG(surface, path.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

void UiFixture::writeFile(const std::string& name, std::string_view text)
{
    const std::filesystem::path path = m_dir / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

bool UiFixture::logged(std::string_view text) const
{
    for (const std::string& line : m_log) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

OffscreenCanvas::OffscreenCanvas(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888))
{
}

OffscreenCanvas::~OffscreenCanvas()
{
    SDL_FreeSurface(m_surface);
}

void OffscreenCanvas::draw(Node& root)
{
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(m_surface);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    {
        const Size size(static_cast<float>(m_width), static_cast<float>(m_height));
        Renderer renderer(sdl);
        renderer.beginFrame(ViewFit { 1, size }, size, Color4B(0, 0, 0, 255));
        root.visit(renderer, Affine::identity(), 255, Color3B::white());
        renderer.endFrame();
        m_geometryCalls = renderer.stats().geometryCalls;
    }
    SDL_DestroyRenderer(sdl);
}

Color4B OffscreenCanvas::pixel(int x, int y) const
{
    const auto* row = reinterpret_cast<const std::uint8_t*>(m_surface->pixels) + (m_height - 1 - y) * m_surface->pitch;
    std::uint32_t value = 0;
    std::memcpy(&value, row + x * 4, sizeof value);
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    SDL_GetRGBA(value, m_surface->format, &r, &g, &b, &a);
    return { r, g, b, a };
}

} // namespace yb::test
