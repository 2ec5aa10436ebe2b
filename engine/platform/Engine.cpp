#include "platform/Engine.h"

#include "base/Assert.h"
#include "base/AutoreleasePool.h"
#include "base/EngineSlot.h"
#include "base/Log.h"
#include "files/FileLookup.h"
#include "render/PictureDecoder.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scheduler/Scheduler.h"
#include "settings/SettingsStore.h"
#include "sound/MixerOpener.h"
#include "sound/SilentSoundBackend.h"
#include "sound/SoundBackend.h"
#include "sound/SoundEngine.h"

namespace yb {
namespace {

Engine*& runningEngine()
{
    static Engine* engine = nullptr;
    return engine;
}

} // namespace

template <typename T> void Engine::point(T* object)
{
    EngineSlot<T>::s_object = object;
}

template <typename T> Engine::Part<T>::~Part()
{
    T* const object = this->get();
    this->reset();
    if (object != nullptr && EngineSlot<T>::get() == object) {
        point<T>(nullptr);
    }
}

Engine::Engine(EngineConfig config)
    : m_binding { this, runningEngine() }
    , m_runtime(std::move(config.runtime))
    , m_pool(std::make_unique<AutoreleasePool>())
    , m_files(std::make_unique<FileLookup>())
    , m_settings(openSettings(m_runtime))
    , m_sound(std::make_unique<SoundEngine>(firstSoundBackend(config)))
    , m_pictures(std::make_unique<PictureDecoder>())
    , m_textures(std::make_unique<TextureCache>())
    , m_frames(std::make_unique<SpriteFrameCache>())
    , m_director(std::make_unique<Director>())
{
    for (std::string& path : config.searchPaths) {
        m_files->addSearchPath(std::move(path));
    }
    if (!config.language.empty()) {
        m_director->setLanguageCode(std::move(config.language));
    }
    // The application and the client are made once the parts they reach are.
    bind(this);
    if (config.application) {
        m_application = config.application();
    }
    if (config.http) {
        m_http = std::make_unique<HttpClient>(mainThreadPoster(), *config.http);
    }
    if (config.openAudioDevice) {
        openAudioDeviceAfterFirstFrame();
    }
    bind(this);
}

Engine::~Engine() = default;

Engine::Binding::~Binding()
{
    YB_ASSERT(runningEngine() == self, "engines must end in the reverse order of their start");
    bind(previous);
}

Engine* Engine::running()
{
    return runningEngine();
}

std::unique_ptr<SettingsStore> Engine::openSettings(const RuntimeConfig& runtime)
{
    if (runtime.dataDirectory.empty()) {
        return SettingsStore::openInMemory();
    }
    return SettingsStore::open(runtime.dataDirectory);
}

std::unique_ptr<SoundBackend> Engine::firstSoundBackend(const EngineConfig& config)
{
    if (config.openAudioDevice) {
        return std::make_unique<SilentSoundBackend>();
    }
    return config.sound ? config.sound() : nullptr;
}

void Engine::openAudioDeviceAfterFirstFrame()
{
    // Main-thread tasks run as a frame begins: this one at the first, the
    // one it queues at the second.
    Scheduler& scheduler = m_director->getScheduler();
    scheduler.performInMainThread([this, &scheduler] {
        scheduler.performInMainThread(
            [this] { m_mixerOpener = std::make_unique<MixerOpener>(*m_sound, mainThreadPoster()); });
    });
}

HttpClient::MainThreadPoster Engine::mainThreadPoster()
{
    // The worker thread calls this: it holds the director itself rather than
    // asking for the running one.
    return [director = m_director.get()](
               std::function<void()> task) { director->getScheduler().performInMainThread(std::move(task)); };
}

void Engine::replaceRuntimeConfig(RuntimeConfig config)
{
    m_runtime = std::move(config);
}

void Engine::replaceHttp(std::unique_ptr<HttpClient> client)
{
    m_http = std::move(client);
    if (running() == this) {
        point(m_http.get());
    }
}

void Engine::replaceSettings(std::unique_ptr<SettingsStore> store)
{
    YB_ASSERT(store != nullptr, "an engine always has a settings store");
    if (!store) {
        return;
    }
    m_settings = std::move(store);
    if (running() == this) {
        point(m_settings.get());
    }
}

std::unique_ptr<SettingsStore> Engine::exchangeSettings(std::unique_ptr<SettingsStore> store)
{
    if (!store) {
        return nullptr;
    }
    std::unique_ptr<SettingsStore> previous(m_settings.release());
    m_settings = std::move(store);
    previous->flush();
    if (running() == this) {
        point(m_settings.get());
    }
    return previous;
}

void Engine::bind(Engine* engine)
{
    runningEngine() = engine;
    point(engine ? &engine->m_runtime : nullptr);
    point(engine ? engine->m_pool.get() : nullptr);
    point(engine ? engine->m_files.get() : nullptr);
    point(engine ? engine->m_settings.get() : nullptr);
    point(engine ? engine->m_sound.get() : nullptr);
    point(engine ? engine->m_pictures.get() : nullptr);
    point(engine ? engine->m_textures.get() : nullptr);
    point(engine ? engine->m_frames.get() : nullptr);
    point(engine ? engine->m_director.get() : nullptr);
    point(engine ? engine->m_http.get() : nullptr);
}

} // namespace yb
