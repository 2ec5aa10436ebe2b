#include "platform/Engine.h"

#include "base/AutoreleasePool.h"
#include "files/FileLookup.h"
#include "render/PictureDecoder.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "settings/SettingsStore.h"
#include "sound/RecordingSoundBackend.h"
#include "sound/SoundEngine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yb {
namespace {

/// Which engine each accessor answers for, as one comparable record.
struct Reached {
    Director* director;
    FileLookup* files;
    PictureDecoder* pictures;
    TextureCache* textures;
    SpriteFrameCache* frames;
    SoundEngine* sound;
    HttpClient* http;
    SettingsStore* settings;
    const RuntimeConfig* runtime;
    AutoreleasePool* pool;

    bool operator==(const Reached&) const = default;
};

Reached reached()
{
    return { &Director::instance(), &FileLookup::instance(), &PictureDecoder::instance(), &TextureCache::instance(),
        &SpriteFrameCache::instance(), &SoundEngine::instance(), HttpClient::instance(), &SettingsStore::current(),
        &RuntimeConfig::current(), &AutoreleasePool::current() };
}

/// What a part of the run sees of the engine while it is destroyed.
struct Teardown {
    std::vector<std::string> events;
    bool storeReachable = false;
    bool soundReachable = false;
    bool directorReachable = false;
    bool clientGone = false;
};

/// A scene that records, as the director drops it, whether the parts it
/// uses are still the engine's.
class WitnessScene : public Scene {
public:
    static WitnessScene* create(Teardown* teardown, Engine* engine)
    {
        return createWith<WitnessScene>(teardown, engine);
    }

protected:
    friend class Node;
    WitnessScene(Teardown* teardown, Engine* engine)
        : m_teardown(teardown)
        , m_engine(engine)
    {
    }
    ~WitnessScene() override
    {
        m_teardown->events.push_back("scene");
        m_teardown->storeReachable = &SettingsStore::current() == &m_engine->settings();
        m_teardown->soundReachable = &SoundEngine::instance() == &m_engine->sound();
        m_teardown->clientGone = HttpClient::instance() == nullptr;
    }

private:
    Teardown* m_teardown;
    Engine* m_engine;
};

class WitnessApp final : public Application {
public:
    WitnessApp(Teardown* teardown, Engine** engine)
        : m_teardown(teardown)
        , m_engine(engine)
    {
    }
    ~WitnessApp() override
    {
        m_teardown->events.push_back("application");
        m_teardown->directorReachable = &Director::instance() == &(*m_engine)->director();
    }
    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override { }
    void willEnterForeground() override { }

private:
    Teardown* m_teardown;
    Engine** m_engine;
};

TEST(EngineContextTest, EveryAccessorAnswersForTheRunningEngineAndForNoneOnceItEnds)
{
    const Reached outside = reached();
    EXPECT_EQ(Engine::running(), nullptr);
    EXPECT_EQ(outside.http, nullptr);
    {
        EngineConfig config;
        config.http = HttpClientSettings {};
        Engine first(std::move(config));
        const Reached inFirst = reached();
        EXPECT_EQ(Engine::running(), &first);
        EXPECT_EQ(inFirst.director, &first.director());
        EXPECT_EQ(inFirst.settings, &first.settings());
        EXPECT_EQ(inFirst.sound, &first.sound());
        EXPECT_EQ(inFirst.http, first.http());
        EXPECT_EQ(inFirst.runtime, &first.runtimeConfig());
        for (bool same : { inFirst.files == outside.files, inFirst.pictures == outside.pictures,
                 inFirst.textures == outside.textures,
                 inFirst.frames == outside.frames, inFirst.pool == outside.pool }) {
            EXPECT_FALSE(same) << "a part shared with the process outside the engine";
        }
        {
            Engine second({});
            const Reached inSecond = reached();
            EXPECT_EQ(Engine::running(), &second);
            EXPECT_EQ(inSecond.director, &second.director());
            EXPECT_NE(inSecond.files, inFirst.files);
            EXPECT_EQ(inSecond.http, nullptr) << "the second engine was built without a client";
        }
        EXPECT_EQ(Engine::running(), &first);
        EXPECT_TRUE(reached() == inFirst) << "the first engine takes over again";
    }
    EXPECT_EQ(Engine::running(), nullptr);
    EXPECT_TRUE(reached() == outside);
}

TEST(EngineContextTest, IsBuiltFromItsConfiguration)
{
    test::TempDir dir;
    RecordingSoundBackend* recorder = nullptr;
    EngineConfig config;
    config.runtime.dataDirectory = dir.path() / "data";
    config.runtime.rankingServer = "https://ranks.example";
    config.runtime.seed = 42;
    config.searchPaths = { "first", "second" };
    config.language = "fr";
    config.sound = [&recorder] {
        auto backend = std::make_unique<RecordingSoundBackend>();
        recorder = backend.get();
        return backend;
    };
    Teardown ignored;
    Engine* built = nullptr;
    config.application = [&] { return std::make_unique<WitnessApp>(&ignored, &built); };
    Engine engine(std::move(config));
    built = &engine;
    EXPECT_EQ(RuntimeConfig::current().rankingServer, "https://ranks.example");
    EXPECT_EQ(RuntimeConfig::current().seed, 42u);
    EXPECT_EQ(FileLookup::instance().searchPaths(), (std::vector<std::string> { "first", "second" }));
    EXPECT_EQ(Director::instance().getLanguageCode(), "fr");
    EXPECT_TRUE(SettingsStore::current().isPersistent());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "settings.db"));
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(&SoundEngine::instance().backend(), recorder);
    EXPECT_EQ(HttpClient::instance(), nullptr);
    ASSERT_NE(engine.application(), nullptr);
    EXPECT_EQ(Application::instance(), engine.application());
}

TEST(EngineContextTest, ASettingsStorePutAsideComesBackAsItWas)
{
    test::TempDir dir;
    EngineConfig config;
    config.runtime.dataDirectory = dir.path() / "data";
    Engine engine(std::move(config));
    SettingsStore::current().setInt("coinNum", 70);
    std::unique_ptr<SettingsStore> aside = engine.exchangeSettings(SettingsStore::openInMemory());
    ASSERT_NE(aside, nullptr);
    EXPECT_FALSE(aside->hasPendingWrites()) << "flushed when put aside";
    EXPECT_FALSE(SettingsStore::current().isPersistent());
    SettingsStore::current().setInt("coinNum", 5);
    EXPECT_EQ(engine.exchangeSettings(nullptr), nullptr);
    const std::unique_ptr<SettingsStore> replaced = engine.exchangeSettings(std::move(aside));
    EXPECT_EQ(replaced->getInt("coinNum", 0), 5);
    EXPECT_EQ(&SettingsStore::current(), &engine.settings());
    EXPECT_EQ(SettingsStore::current().getInt("coinNum", 0), 70);
    EXPECT_EQ(SettingsStore::open(dir.path() / "data")->getInt("coinNum", 0), 70);
}

// The order of the members is the order of the teardown: the client goes
// first, then the application, then the scene, while the director, the
// store and the sound it uses are still the engine's.
TEST(EngineContextTest, EndsEachPartBeforeThePartsItUses)
{
    Teardown teardown;
    Engine* built = nullptr;
    EngineConfig config;
    config.http = HttpClientSettings {};
    config.application = [&] { return std::make_unique<WitnessApp>(&teardown, &built); };
    {
        Engine engine(std::move(config));
        built = &engine;
        Director::instance().runWithScene(WitnessScene::create(&teardown, &engine));
        Director::instance().mainLoop(1.0f / 60);
    }
    EXPECT_EQ(teardown.events, (std::vector<std::string> { "application", "scene" }));
    EXPECT_TRUE(teardown.directorReachable) << "the application outlived the director";
    EXPECT_TRUE(teardown.clientGone) << "the HTTP client outlived the director it posts to";
    EXPECT_TRUE(teardown.storeReachable) << "the settings store went before the scenes that use it";
    EXPECT_TRUE(teardown.soundReachable) << "the sound went before the scenes that use it";
    EXPECT_EQ(Application::instance(), nullptr);
}

} // namespace
} // namespace yb
