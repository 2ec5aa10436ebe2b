#include "GameTestSupport.h"

#include "LFStrings.h"
#include "PlayBot.h"
#include "RandomSource.h"
#include "base/Assert.h"
#include "base/Log.h"
#include "render/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "sound/SoundEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace yb::test {

std::filesystem::path GameTest::resDir()
{
    const char* dir = std::getenv("YB_RES_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

EngineConfig GameTest::engineConfig() const
{
    EngineConfig config;
    config.runtime.dataDirectory = m_data.path() / "data";
    config.searchPaths.push_back(resDir().string());
    return config;
}

void GameTest::engineStarted()
{
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/menu.plist"));
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/rank.plist"));
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/coinshop.plist"));
    ASSERT_TRUE(LFStrings::init());
}

void GameTest::SetUp()
{
    ASSERT_FALSE(resDir().empty()) << "YB_RES_DIR is not set";
    setAssertHandler([](const char* expression, const char* message, const char* file, int line) {
        ADD_FAILURE_AT(file, line) << "engine assertion " << expression << ": " << message;
    });
    EngineFixture::SetUp();
    RandomSource::setGenerator([this]() -> std::uint32_t {
        if (m_draws.empty()) {
            ADD_FAILURE() << "a random draw beyond the scripted ones";
            return 0;
        }
        const std::uint32_t draw = m_draws.front();
        m_draws.pop_front();
        return draw;
    });
    m_host = std::make_unique<DesktopHost>(RuntimeConfig::HostMode::Scripted);
}

void GameTest::TearDown()
{
    EngineFixture::TearDown();
    m_host.reset();
    RandomSource::setGenerator({});
    setAssertHandler({});
}

void GameTest::scriptDraws(std::initializer_list<std::uint32_t> draws)
{
    m_draws.insert(m_draws.end(), draws);
}

GameScene* GameTest::runGame()
{
    Scene* scene = GameScene::createScene();
    if (scene == nullptr) {
        ADD_FAILURE() << "no game scene";
        return nullptr;
    }
    Director::instance().runWithScene(scene);
    return gameLayerOf(scene);
}

GameScene* GameTest::gameLayerOf(Scene* scene)
{
    return scene ? dynamic_cast<GameScene*>(scene->getChildByName("GameScene")) : nullptr;
}

void GameTest::stepFrames(int count)
{
    for (int i = 0; i < count; ++i) {
        Director::instance().mainLoop(frameTime);
    }
}

std::unique_ptr<SettingsStore> GameTest::reopenStore() const
{
    return SettingsStore::open(m_data.path() / "data");
}

RecordingSoundBackend& GameTest::sounds()
{
    // The cast is unchecked: it relies on the recording backend that is in place after SetUp
    // passes null.
    return static_cast<RecordingSoundBackend&>(SoundEngine::instance().backend());
}

bool playTurns(PlayBot& bot, int turns)
{
    for (int turn = 0; turn < turns; ++turn) {
        if (!bot.playTurn()) {
            ADD_FAILURE() << "turn " << turn + 1 << " did not end";
            return false;
        }
    }
    return true;
}

} // namespace yb::test
