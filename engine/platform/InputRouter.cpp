#include "platform/InputRouter.h"

#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "scene/Application.h"
#include "scene/Director.h"

namespace yb {

InputRouter::InputRouter()
    : m_gamepads([this](KeyCode key, bool pressed) { this->key(key, pressed); })
{
}

void InputRouter::deliver(const InputEvent& event)
{
    switch (event.kind) {
    case InputEvent::Kind::Touch:
        touch(event.phase, event.location);
        break;
    case InputEvent::Kind::Key:
        key(event.key, event.pressed);
        break;
    case InputEvent::Kind::Background:
        enterBackground();
        break;
    case InputEvent::Kind::Foreground:
        enterForeground();
        break;
    case InputEvent::Kind::Resized:
        Director::instance().frameSizeChanged();
        break;
    case InputEvent::Kind::Quit:
        Director::instance().end();
        break;
    case InputEvent::Kind::PadButton:
        m_gamepads.button(event.pad, event.padButton, event.pressed);
        break;
    case InputEvent::Kind::PadStick:
        m_gamepads.stick(event.pad, event.axis);
        break;
    case InputEvent::Kind::PadRemoved:
        logTagged("platform", "gamepad %d removed", event.pad);
        m_gamepads.removed(event.pad);
        break;
    case InputEvent::Kind::ToggleFullscreen:
        // The window handles this itself; nothing in the engine cares.
        break;
    }
}

void InputRouter::touch(TouchPhase phase, Vec2 location)
{
    Director::instance().getEventDispatcher().dispatchTouch(phase, location);
}

void InputRouter::key(KeyCode key, bool pressed)
{
    Director::instance().getEventDispatcher().dispatchKey(key, pressed);
}

void InputRouter::keyStroke(KeyCode key)
{
    // The parameter hides the method of the same name, so the calls need this->.
    this->key(key, true);
    this->key(key, false);
}

void InputRouter::enterBackground()
{
    if (m_inBackground) {
        return;
    }
    // The flag changes before the application is told and even when there is none, so a repeated
    // or nested call returns early and the matching enterForeground() still gets through.
    m_inBackground = true;
    logTagged("platform", "app entered the background");
    if (Application* app = Application::instance()) {
        app->didEnterBackground();
    }
}

void InputRouter::enterForeground()
{
    if (!m_inBackground) {
        return;
    }
    m_inBackground = false;
    logTagged("platform", "app will enter the foreground");
    if (Application* app = Application::instance()) {
        app->willEnterForeground();
    }
}

} // namespace yb
