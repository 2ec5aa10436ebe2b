#include "UiFixture.h"

#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "scene/Scene.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

namespace yb::test {

EngineConfig UiFixture::engineConfig() const
{
    EngineConfig config;
    config.searchPaths.push_back(m_dir.path().string());
    return config;
}

void UiFixture::SetUp()
{
    EngineTest::SetUp();
    m_scene = runNewScene();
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
        // Counts only the start of a touch, so a tap adds one.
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
    const std::filesystem::path path = m_dir.path() / name;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_EQ(IMG_SavePNG(surface, path.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

void UiFixture::writeFile(const std::string& name, std::string_view text)
{
    const std::filesystem::path path = m_dir.path() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

bool UiFixture::logged(std::string_view text) const
{
    return m_log.count(text) > 0;
}

} // namespace yb::test
