#pragma once

#include "GameTestSupport.h"
#include "events/Event.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

class MainScene;
class ShopLayer;

namespace httplib {
class Server;
} // namespace httplib

namespace yb::test {

/// A catalogue text of `count` skins, skin n priced 10·n.
[[nodiscard]] std::string catalogueOf(int count);

/// A loopback server with one picture on it, at "/icon.png" and where a
/// content server keeps the promotion icon.
class PictureServer {
public:
    explicit PictureServer(std::string picture);
    ~PictureServer();
    PictureServer(const PictureServer&) = delete;
    PictureServer& operator=(const PictureServer&) = delete;

    /// "http://127.0.0.1:PORT", no trailing slash.
    [[nodiscard]] std::string base() const;
    /// The picture's address at "/icon.png".
    [[nodiscard]] std::string address() const;
    /// How many times the picture was sent.
    [[nodiscard]] int served() const { return m_served; }

private:
    std::string m_picture;
    std::atomic<int> m_served = 0;
    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
    std::thread m_thread;
};

/// The menus on the headless engine: GameTest's set-up, the menu as the
/// running scene, taps on nodes, a catalogue of the test's own, and the
/// facade's process-wide flags cleared after each test.
class MenuTest : public GameTest {
protected:
    void TearDown() override;

    /// A new menu scene, running. Returns its menu layer (owned by the scene).
    MainScene* runMenu();
    /// The menu layer of the running scene, or null.
    [[nodiscard]] static MainScene* runningMenu();

    /// A touch that begins and ends on the centre of `node`.
    static void tap(const Node& node);
    static void touch(TouchPhase phase, Vec2 location);
    [[nodiscard]] static Vec2 centreOf(const Node& node);

    /// The first child of `parent` of type T, or null. Non-owning.
    template <typename T> [[nodiscard]] static T* childOf(const Node& parent)
    {
        for (Node* child : parent.getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    /// Runs `frames` frames, one at a time, and checks that `spinner` turns
    /// clockwise at the spinners' pace, half a turn a second, in every one.
    static void expectSpinsClockwise(const Node& spinner, int frames);

    /// Makes `json` the catalogue "BallSkins.json" the shop reads.
    void useCatalogue(const std::string& json);

    /// A real HTTP client whose answers arrive on the main thread's queue.
    static void useMainThreadHttpClient();
    /// Runs frames until `done`, for at most ten seconds of waiting for the network.
    static bool pumpUntil(const std::function<bool()>& done);

    /// Host commands with this name and argument.
    [[nodiscard]] int countCommands(std::string_view name, std::string_view argument);
    /// The video the host says is ready, then a touch on `button` that plays
    /// it, then the host's answer that it was watched to the end.
    void watchVideoThrough(const Node& button);

private:
    TempDir m_files;
};

} // namespace yb::test
