#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace yb {

/// The gamepads plugged in, opened through SDL's game-controller API so that
/// every pad its mapping database knows reports the same buttons. Pads
/// plugged in later open as they come (hot-plug) and close as they go.
/// Initialises SDL's game-controller part for its lifetime.
class SdlGamepads {
public:
    /// Null (and one log line) when SDL has no game-controller support here;
    /// the game then plays without pads. `extraMappings`, when it names a
    /// file, adds its lines to SDL's database (the community's
    /// gamecontrollerdb.txt format); SDL itself also reads the
    /// SDL_GAMECONTROLLERCONFIG variable. Caller owns the result.
    [[nodiscard]] static std::unique_ptr<SdlGamepads> open(const std::filesystem::path& extraMappings);

    /// Only open() can name the key, so only it constructs.
    class Key {
        friend class SdlGamepads;
        Key() = default;
    };
    explicit SdlGamepads(Key);
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    /// Opens or closes a pad for a device event; other events are ignored.
    void handle(const SDL_Event& event);
    [[nodiscard]] std::size_t count() const { return m_pads.size(); }

private:
    void add(int deviceIndex);

    struct CloseController {
        void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
    };
    /// By joystick instance id, which the pads' events carry.
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, CloseController>> m_pads;
};

} // namespace yb
