#include "MenuTestSupport.h"

#include "MainScene.h"
#include "SDKManager.h"
#include "events/EventDispatcher.h"
#include "files/FileLookup.h"
#include "http/HttpClient.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scheduler/Scheduler.h"

#include <fstream>

namespace yb::test {

void MenuTest::TearDown()
{
    // Nothing the HTTP worker posts may outlive the queue it posts to.
    HttpClient::setInstance(nullptr);
    Director::instance().getScheduler().discardPendingTasks();
    SDKManager::isFBLogin = false;
    SDKManager::isHaveVideo = false;
    GameTest::TearDown();
}

MainScene* MenuTest::runMenu()
{
    Scene* scene = MainScene::createScene();
    if (scene == nullptr) {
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
    const Vec2 at = centreOf(node);
    touch(TouchPhase::Began, at);
    touch(TouchPhase::Ended, at);
}

void MenuTest::useCatalogue(const std::string& json)
{
    std::ofstream(m_files.path() / "BallSkins.json", std::ios::binary) << json;
    FileLookup::instance().prependSearchPath(m_files.path().string());
}

std::string catalogueOf(int count)
{
    std::string json = "[";
    for (int n = 1; n <= count; ++n) {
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

void MenuTest::watchVideoThrough(const Node& button)
{
    host().answer("vidRequestcb", "1");
    tap(button);
    host().answer("playVidcb", "1");
}

} // namespace yb::test
