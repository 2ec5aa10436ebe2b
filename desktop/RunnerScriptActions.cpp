#include "RunnerScriptActions.h"

#include "ScriptAnswerSink.h"
#include "ScriptCommand.h"
#include "base/Log.h"
#include "platform/InputRouter.h"
#include "platform/PlatformView.h"

namespace yb {
namespace {

const char* phaseName(TouchPhase phase)
{
    switch (phase) {
    case TouchPhase::Began:
        return "down";
    case TouchPhase::Moved:
        return "move";
    case TouchPhase::Ended:
        return "up";
    case TouchPhase::Cancelled:
        return "cancel";
    }
    // Reached only by a value outside the four phases.
    return "?";
}

std::string_view keyName(KeyCode key)
{
    // Searches the table of script key names backwards, from code to name, so the log shows the
    // script's own word.
    for (const auto& [name, code] : scriptKeyNames) {
        if (code == key) {
            return name;
        }
    }
    return "unknown";
}

std::string_view padButtonName(PadButton button)
{
    for (const auto& [name, code] : scriptPadButtonNames) {
        if (code == button) {
            return name;
        }
    }
    return "unknown";
}

/// The gamepad a script plays with.
constexpr int scriptPad = 0;

} // namespace

RunnerScriptActions::RunnerScriptActions(InputRouter& router, PlatformView& view, ScriptAnswerSink& answers)
    : m_router(router)
    , m_view(view)
    , m_answers(answers)
{
}

void RunnerScriptActions::touch(TouchPhase phase, Vec2 location)
{
    logTagged("script", "touch %s %g %g", phaseName(phase), location.x, location.y);
    m_router.touch(phase, location);
}

void RunnerScriptActions::keyStroke(KeyCode key)
{
    const std::string_view name = keyName(key);
    // A string_view need not end in a null, so the length is passed along, as the int that
    // printf-style precision requires.
    logTagged("script", "key %.*s", static_cast<int>(name.size()), name.data());
    m_router.keyStroke(key);
}

void RunnerScriptActions::padStroke(PadButton button)
{
    const std::string_view name = padButtonName(button);
    logTagged("script", "pad %.*s", static_cast<int>(name.size()), name.data());
    m_router.deliver(InputEvent::padChange(scriptPad, button, true));
    m_router.deliver(InputEvent::padChange(scriptPad, button, false));
}

void RunnerScriptActions::padStick(Vec2 position)
{
    logTagged("script", "pad axis %g %g", position.x, position.y);
    m_router.deliver(InputEvent::padStick(scriptPad, position.x));
}

void RunnerScriptActions::padUnplugged()
{
    logTagged("script", "pad unplug");
    m_router.deliver(InputEvent::padRemoved(scriptPad));
}

void RunnerScriptActions::enterBackground()
{
    logTagged("script", "background");
    m_router.enterBackground();
}

void RunnerScriptActions::enterForeground()
{
    logTagged("script", "foreground");
    m_router.enterForeground();
}

void RunnerScriptActions::answer(const std::string& name, const std::string& payload)
{
    m_answers.deliverAnswer(name, payload);
}

void RunnerScriptActions::screenshot(const std::string& file)
{
    logTagged("script", "shot %s", file.c_str());
    m_view.requestScreenshot(file);
}

} // namespace yb
