#pragma once

#include "http/HttpClient.h"
#include "platform/RuntimeConfig.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace yb {

class Application;
class AutoreleasePool;
class Director;
class FileLookup;
class MixerOpener;
class PictureDecoder;
class SettingsStore;
class SoundBackend;
class SoundEngine;
class SpriteFrameCache;
class TextureCache;

/// What an engine is built from.
struct EngineConfig {
    /// The run's servers, seed and host mode. The settings store lives in
    /// runtime.dataDirectory; with none it lives in memory.
    RuntimeConfig runtime;
    /// Where package files are looked for, in order.
    std::vector<std::string> searchPaths;
    /// The device language as two letters; empty leaves the engine's guess.
    std::string language;
    /// Makes the backend sound effects go to; empty, or a null result, means
    /// they are recorded, not played.
    std::function<std::unique_ptr<SoundBackend>()> sound;
    /// Instead of `sound`: the effects are silent until the audio device is
    /// open, which a thread of its own opens once the first frame is drawn
    /// (so that the view, and SDL's video with it, is up, and probing for a
    /// device takes nothing from that frame); silent for good without one.
    bool openAudioDevice = false;
    /// The HTTP client's limits; nothing means no client (HttpClient::instance() is null).
    std::optional<HttpClientSettings> http;
    /// Makes the application object; empty for none (the caller may make one itself).
    std::function<std::unique_ptr<Application>()> application;
};

/// The engine context: the one owner of the objects the engine and the game
/// reach through Director::instance(), FileLookup::instance(),
/// SettingsStore::current() and the others, which are views of the running
/// engine. Building one sets the run up; destroying it tears the run down in
/// the reverse order of its members, so no part outlives what it uses.
///
/// One runs at a time: an engine built while another runs takes over until
/// it goes (last in, first out). Main thread only.
class Engine {
public:
    explicit Engine(EngineConfig config);
    /// Flushes the settings, drops every scene, timer and cached picture.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine, or null. Non-owning.
    [[nodiscard]] static Engine* running();

    [[nodiscard]] const RuntimeConfig& runtimeConfig() const { return m_runtime; }
    [[nodiscard]] Director& director() { return *m_director; }
    [[nodiscard]] SettingsStore& settings() { return *m_settings; }
    [[nodiscard]] SoundEngine& sound() { return *m_sound; }
    /// Null when the engine has no HTTP client.
    [[nodiscard]] HttpClient* http() { return m_http.get(); }
    /// Null when the engine made no application.
    [[nodiscard]] Application* application() { return m_application.get(); }

    /// Queues a task for the director's main-thread queue; what the engine's
    /// HTTP client posts its answers through. Valid while the engine lives.
    [[nodiscard]] HttpClient::MainThreadPoster mainThreadPoster();

    /// Parts a test replaces while the engine runs (a loopback server's
    /// address known only once it listens, a second client, a store
    /// reopened): the old part goes at once.
    void replaceRuntimeConfig(RuntimeConfig config);
    /// Null leaves the engine without a client.
    void replaceHttp(std::unique_ptr<HttpClient> client);
    void replaceSettings(std::unique_ptr<SettingsStore> store);
    /// Puts `store` in the place of the engine's store and hands that one
    /// back, flushed, to be put back later (a replay plays on a store of its
    /// own); null and nothing changed when `store` is null.
    [[nodiscard]] std::unique_ptr<SettingsStore> exchangeSettings(std::unique_ptr<SettingsStore> store);

private:
    /// Points the accessors' slots at `engine`'s parts, or empties them.
    static void bind(Engine* engine);
    template <typename T> static void point(T* object);
    [[nodiscard]] static std::unique_ptr<SettingsStore> openSettings(const RuntimeConfig& runtime);
    [[nodiscard]] static std::unique_ptr<SoundBackend> firstSoundBackend(const EngineConfig& config);
    void openAudioDeviceAfterFirstFrame();

    /// Declared first so that it goes last: until every part below is
    /// destroyed, the accessors still reach this engine's parts (the
    /// director's last drain, say, empties this engine's pool).
    struct Binding {
        Engine* self;
        Engine* previous;
        ~Binding();
    };
    /// An owned part whose accessor reaches it while it is destroyed and,
    /// once it is gone, no longer: what is torn down after it never finds a
    /// dead part.
    template <typename T> struct Part : std::unique_ptr<T> {
        Part() = default;
        Part(std::unique_ptr<T> object)
            : std::unique_ptr<T>(std::move(object))
        {
        }
        Part(const Part&) = delete;
        Part& operator=(const Part&) = delete;
        using std::unique_ptr<T>::operator=;
        ~Part();
    };

    Binding m_binding;
    // Dependency order: each part may use those above it while it lives.
    RuntimeConfig m_runtime;
    Part<AutoreleasePool> m_pool;
    Part<FileLookup> m_files;
    Part<SettingsStore> m_settings;
    Part<SoundEngine> m_sound;
    /// Decodes the pictures the texture cache queues.
    Part<PictureDecoder> m_pictures;
    Part<TextureCache> m_textures;
    Part<SpriteFrameCache> m_frames;
    Part<Director> m_director;
    /// Hands the audio device to the sound through the director's queue,
    /// where the device's mixer waits until its task runs or is dropped.
    Part<MixerOpener> m_mixerOpener;
    Part<Application> m_application;
    /// Posts into the director's queue: nothing it posts may outlive it.
    Part<HttpClient> m_http;
};

} // namespace yb
