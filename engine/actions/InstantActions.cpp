// Actions that act once and take no time: calls and self-removal.
#include "actions/Actions.h"
#include "base/RefPtr.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scheduler/Scheduler.h"

namespace yb {
namespace {

class InstantAction : public Action {
public:
    void start(Node* target) override
    {
        Action::start(target);
        m_done = false;
    }
    /// Acts once; all of dt is left over, and it is how late the act came.
    float step(float dt) override
    {
        if (!m_done) {
            m_done = true;
            // The target may lose its last owner inside the act.
            RefPtr<Node> keepAlive(getTarget());
            perform(*keepAlive, dt);
        }
        return dt;
    }
    [[nodiscard]] bool isDone() const override { return m_done; }
    [[nodiscard]] float duration() const override { return 0; }

protected:
    virtual void perform(Node& target, float lateness) = 0;

private:
    bool m_done = false;
};

class Call final : public InstantAction {
public:
    explicit Call(std::function<void()> function)
        : m_function(std::move(function))
    {
    }

    [[nodiscard]] Action* clone() const override { return make<Call>(m_function); }
    [[nodiscard]] Action* reverse() const override { return make<Call>(m_function); }

protected:
    void perform(Node&, float lateness) override
    {
        if (!m_function) {
            return;
        }
        // The function may stop this action and so drop the manager's reference to it.
        RefPtr<Action> keepAlive(this);
        Scheduler::LatenessScope scope(Director::instance().getScheduler(), lateness);
        m_function();
    }

private:
    std::function<void()> m_function;
};

class RemoveSelf final : public InstantAction {
public:
    [[nodiscard]] Action* clone() const override { return make<RemoveSelf>(); }

protected:
    void perform(Node& target, float) override { target.removeFromParent(true); }
};

} // namespace

namespace actions {

Action* call(std::function<void()> function)
{
    return Action::make<Call>(std::move(function));
}

Action* removeSelf()
{
    return Action::make<RemoveSelf>();
}

} // namespace actions
} // namespace yb
