#include "MenuTestSupport.h"

#include "MainScene.h"
#include "SDKManager.h"
#include "events/EventDispatcher.h"
#include "files/FileLookup.h"
#include "http/HttpClient.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scheduler/Scheduler.h"

#include <httplib.h>

#include <chrono>
#include <cmath>
#include <fstream>

namespace yb::test {

PictureServer::PictureServer(std::string picture)
    : m_picture(std::move(picture))
    , m_server(std::make_unique<httplib::Server>())
{
    const auto servePicture = [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(m_picture, "image/png");
        ++m_served;
    };
    m_server->Get("/icon.png", servePicture);
    m_server->Get("/vantu/YarrowbitFB/img/sistergame.png", servePicture);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running()) {
        std::this_thread::yield();
    }
}

PictureServer::~PictureServer()
{
    // Makes listen_after_bind return, which lets the join finish; the thread uses m_server and so
    // must end before the members go.
    m_server->stop();
    m_thread.join();
}

std::string PictureServer::base() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::string PictureServer::address() const
{
    return base() + "/icon.png";
}

void MenuTest::TearDown()
{
    SDKManager::isFBLogin = false;
    SDKManager::isHaveVideo = false;
    GameTest::TearDown();
}

MainScene* MenuTest::runMenu()
{
    Scene* scene = MainScene::createScene();
    if (scene == nullptr) {
        // The ASSERT macros need a void function, so a missing scene is recorded here and reported
        // as null.
        ADD_FAILURE() << "no menu scene";
        return nullptr;
    }
    Director::instance().runWithScene(scene);
    return runningMenu();
}

MainScene* MenuTest::runningMenu()
{
    const Scene* scene = Director::instance().getRunningScene();
    return scene ? childOf<MainScene>(*scene) : nullptr;
}

Vec2 MenuTest::centreOf(const Node& node)
{
    const Size size = node.getContentSize();
    return node.convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

void MenuTest::touch(TouchPhase phase, Vec2 location)
{
    Director::instance().getEventDispatcher().dispatchTouch(phase, location);
}

void MenuTest::tap(const Node& node)
{
    // Taken once, so the touch ends where it began even if the first half moves or removes the
    // node.
    const Vec2 at = centreOf(node);
    touch(TouchPhase::Began, at);
    touch(TouchPhase::Ended, at);
}

void MenuTest::expectSpinsClockwise(const Node& spinner, int frames)
{
    constexpr float degreesPerFrame = 180.0f / 60;
    for (int frame = 0; frame < frames; ++frame) {
        const float before = spinner.getRotation();
        stepFrames(1);
        // Clockwise is positive; the angle may come back into range at the end of a turn.
        const float turned = std::remainder(spinner.getRotation() - before, 360.0f);
        if (std::abs(turned - degreesPerFrame) > 0.01f) {
            ADD_FAILURE() << "frame " << frame << ": turned " << turned << " degrees, not " << degreesPerFrame;
            return;
        }
    }
}

void MenuTest::useCatalogue(const std::string& json)
{
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // path is searched.
    std::ofstream(m_files.path() / "BallSkins.json", std::ios::binary) << json;
    FileLookup::instance().prependSearchPath(m_files.path().string());
}

std::string catalogueOf(int count)
{
    std::string json = "[";
    for (int n = 1; n <= count; ++n) {
        // A count of 2 gives [{"price": "10"},{"price": "20"}], and 0 gives an empty array.
        json += (n > 1 ? "," : "") + std::string("{\"price\": \"") + std::to_string(10 * n) + "\"}";
    }
    return json + "]";
}

int MenuTest::countCommands(std::string_view name, std::string_view argument)
{
    int count = 0;
    for (const DesktopHost::Command& command : host().commands()) {
        count += command.name == name && command.argument == argument ? 1 : 0;
    }
    return count;
}

void MenuTest::useMainThreadHttpClient()
{
    engine().replaceHttp(std::make_unique<HttpClient>(engine().mainThreadPoster()));
}

bool MenuTest::pumpUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, so a condition met by the last frame before the deadline still counts.
    return done();
}

void MenuTest::watchVideoThrough(const Node& button)
{
    // The ready answer has to come before the tap, and the watched answer after it, as the tap is
    // what starts the video.
    host().answer("vidRequestcb", "1");
    tap(button);
    host().answer("playVidcb", "1");
}

} // namespace yb::test
