#include "GameTestSupport.h"

#include "LFStrings.h"
#include "RandomSource.h"
#include "base/Assert.h"
#include "base/Log.h"
#include "files/FileLookup.h"
#include "render/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "sound/SoundEngine.h"

#include <cstdlib>
#include <string>

namespace yb::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "yb-game-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary directory";
        return;
    }
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    if (!m_path.empty()) {
        std::filesystem::remove_all(m_path, ignored);
    }
}

std::filesystem::path GameTest::resDir()
{
    const char* dir = std::getenv("YB_RES_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

void GameTest::SetUp()
{
    ASSERT_FALSE(resDir().empty()) << "YB_RES_DIR is not set";
    Director::instance().reset();
    setAssertHandler([](const char* expression, const char* message, const char* file, int line) {
        ADD_FAILURE_AT(file, line) << "engine assertion " << expression << ": " << message;
    });
    setLogSink([this](std::string_view tag, std::string_view line) {
        m_log.push_back(std::string(tag) + ": " + std::string(line));
    });
    FileLookup& files = FileLookup::instance();
    files.clearSearchPaths();
    files.addSearchPath(resDir().string());
    SettingsStore::setCurrent(SettingsStore::open(m_data.path() / "data"));
    SoundEngine::instance().setBackend(nullptr);
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/menu.plist"));
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/rank.plist"));
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/coinshop.plist"));
    ASSERT_TRUE(LFStrings::init());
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
    Director::instance().reset();
    m_host.reset();
    RandomSource::setGenerator({});
    SettingsStore::setCurrent(nullptr);
    FileLookup::instance().clearSearchPaths();
    setLogSink({});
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
    return static_cast<RecordingSoundBackend&>(SoundEngine::instance().backend());
}

int GameTest::countGameLine(std::string_view line) const
{
    const std::string wanted = "yarrowbit: " + std::string(line);
    int count = 0;
    for (const std::string& logged : m_log) {
        count += logged == wanted ? 1 : 0;
    }
    return count;
}

int GameTest::countLogContaining(std::string_view text) const
{
    int count = 0;
    for (const std::string& logged : m_log) {
        count += logged.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

} // namespace yb::test
