#include "SdlInputTranslator.h"

#include "platform/ScreenMapping.h"

namespace yb {

void SdlInputTranslator::translate(const SDL_Event& event, const Surface& surface, std::vector<InputEvent>& out)
{
    switch (event.type) {
    case SDL_QUIT:
        out.push_back(InputEvent::of(InputEvent::Kind::Quit));
        break;
    case SDL_WINDOWEVENT:
        translateWindowEvent(event.window, out);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translateKey(event.key, out);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !m_touchDown) {
            m_touchDown = true;
            m_lastTouch = designPoint(event.button.x, event.button.y, surface);
            out.push_back(InputEvent::touch(TouchPhase::Began, m_lastTouch));
        }
        break;
    case SDL_MOUSEMOTION:
        if (m_touchDown) {
            m_lastTouch = designPoint(event.motion.x, event.motion.y, surface);
            out.push_back(InputEvent::touch(TouchPhase::Moved, m_lastTouch));
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        translatePadButton(event.cbutton, out);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            out.push_back(InputEvent::padStick(event.caxis.which, static_cast<float>(event.caxis.value) / 32767.0f));
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        out.push_back(InputEvent::padRemoved(event.cdevice.which));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_touchDown) {
            m_touchDown = false;
            m_lastTouch = designPoint(event.button.x, event.button.y, surface);
            out.push_back(InputEvent::touch(TouchPhase::Ended, m_lastTouch));
        }
        break;
    default:
        break;
    }
}

void SdlInputTranslator::translateWindowEvent(const SDL_WindowEvent& event, std::vector<InputEvent>& out)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        out.push_back(InputEvent::of(InputEvent::Kind::Resized));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The button's release may never arrive once another window has the mouse.
        cancelTouch(out);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!m_minimised) {
            cancelTouch(out);
            m_minimised = true;
            out.push_back(InputEvent::of(InputEvent::Kind::Background));
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        if (m_minimised) {
            m_minimised = false;
            out.push_back(InputEvent::of(InputEvent::Kind::Foreground));
        }
        break;
    default:
        break;
    }
}

void SdlInputTranslator::translateKey(const SDL_KeyboardEvent& event, std::vector<InputEvent>& out)
{
    // A held key repeats on the desktop; a phone's back key does not.
    if (event.repeat != 0) {
        return;
    }
    const bool pressed = event.type == SDL_KEYDOWN;
    if (event.keysym.sym == SDLK_F11) {
        if (pressed) {
            out.push_back(InputEvent::of(InputEvent::Kind::ToggleFullscreen));
        }
        return;
    }
    KeyCode key = keyFor(event.keysym.sym);
    if (key == KeyCode::Tab) {
        // The release reports what the press did, whatever Shift does meanwhile.
        if (pressed) {
            m_tabKey = (event.keysym.mod & KMOD_SHIFT) != 0 ? KeyCode::BackTab : KeyCode::Tab;
        }
        key = m_tabKey;
    }
    if (key != KeyCode::Unknown) {
        out.push_back(InputEvent::keyChange(key, pressed));
    }
}

void SdlInputTranslator::translatePadButton(const SDL_ControllerButtonEvent& event, std::vector<InputEvent>& out)
{
    static constexpr std::pair<SDL_GameControllerButton, PadButton> buttons[] = {
        { SDL_CONTROLLER_BUTTON_A, PadButton::A },
        { SDL_CONTROLLER_BUTTON_B, PadButton::B },
        { SDL_CONTROLLER_BUTTON_X, PadButton::X },
        { SDL_CONTROLLER_BUTTON_Y, PadButton::Y },
        { SDL_CONTROLLER_BUTTON_BACK, PadButton::Back },
        { SDL_CONTROLLER_BUTTON_START, PadButton::Start },
        { SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up },
        { SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down },
        { SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left },
        { SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::Right },
    };
    for (const auto& [sdl, button] : buttons) {
        if (sdl == event.button) {
            out.push_back(InputEvent::padChange(event.which, button, event.type == SDL_CONTROLLERBUTTONDOWN));
            return;
        }
    }
}

void SdlInputTranslator::cancelTouch(std::vector<InputEvent>& out)
{
    if (m_touchDown) {
        m_touchDown = false;
        out.push_back(InputEvent::touch(TouchPhase::Cancelled, m_lastTouch));
    }
}

KeyCode SdlInputTranslator::keyFor(SDL_Keycode key)
{
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_PAUSE:
    case SDLK_p:
        return KeyCode::Pause;
    case SDLK_f:
        return KeyCode::F;
    case SDLK_r:
        return KeyCode::R;
    default:
        return KeyCode::Unknown;
    }
}

Vec2 SdlInputTranslator::designPoint(int x, int y, const Surface& surface)
{
    const Vec2 pixel = ScreenMapping::pixelFromWindow(
        Vec2(static_cast<float>(x), static_cast<float>(y)), surface.windowUnits, surface.framePixels);
    return ScreenMapping::designFromPixel(pixel, surface.framePixels, surface.fit);
}

} // namespace yb
