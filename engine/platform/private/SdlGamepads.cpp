#include "SdlGamepads.h"

#include "base/Log.h"

#include <SDL.h>

#include <system_error>

namespace yb {

std::unique_ptr<SdlGamepads> SdlGamepads::open(const std::filesystem::path& extraMappings)
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        logTagged("platform", "no gamepads: %s", SDL_GetError());
        return nullptr;
    }
    std::error_code error;
    if (!extraMappings.empty() && std::filesystem::is_regular_file(extraMappings, error)) {
        const int added = SDL_GameControllerAddMappingsFromFile(extraMappings.c_str());
        if (added < 0) {
            logTagged("platform", "gamepad mappings in %s not read: %s", extraMappings.c_str(), SDL_GetError());
        } else {
            logTagged("platform", "%d gamepad mappings from %s", added, extraMappings.c_str());
        }
    }
    auto pads = std::make_unique<SdlGamepads>(Key());
    // The pads already plugged in also arrive as device events, but only once
    // events are pumped; opening them now makes them usable from the first frame.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        pads->add(index);
    }
    return pads;
}

SdlGamepads::SdlGamepads(Key)
{
}

SdlGamepads::~SdlGamepads()
{
    m_pads.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::add(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || m_pads.contains(id)) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        logTagged("platform", "gamepad %d not opened: %s", deviceIndex, SDL_GetError());
        return;
    }
    m_pads[id].reset(controller);
    logTagged("platform", "gamepad %d: %s", static_cast<int>(id), SDL_GameControllerName(controller));
}

void SdlGamepads::handle(const SDL_Event& event)
{
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        add(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        m_pads.erase(event.cdevice.which);
    }
}

} // namespace yb
