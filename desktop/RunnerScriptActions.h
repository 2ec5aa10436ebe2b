#pragma once

#include "ScriptActions.h"

namespace yb {

class InputRouter;
class PlatformView;
class ScriptAnswerSink;

/// Carries a script's commands out on the running app, through the same
/// input path the window uses, and logs each one.
class RunnerScriptActions final : public ScriptActions {
public:
    /// All non-owning; they must outlive this object.
    RunnerScriptActions(InputRouter& router, PlatformView& view, ScriptAnswerSink& answers);

    void touch(TouchPhase phase, Vec2 location) override;
    void keyStroke(KeyCode key) override;
    void padStroke(PadButton button) override;
    void padStick(Vec2 position) override;
    void padUnplugged() override;
    void enterBackground() override;
    void enterForeground() override;
    void answer(const std::string& name, const std::string& payload) override;
    void screenshot(const std::string& file) override;

private:
    InputRouter& m_router;
    PlatformView& m_view;
    ScriptAnswerSink& m_answers;
};

} // namespace yb
