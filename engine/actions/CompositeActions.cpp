// Sequences, spawns and repeats. Each hands the time one part leaves over
// to what comes next, so chains of actions keep to the clock; each checks
// after every part whether a callback stopped it meanwhile.
#include "actions/Actions.h"
#include "base/Log.h"
#include "base/RefPtr.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace yb {
namespace {

using Parts = std::vector<RefPtr<Action>>;

/// The non-null actions of the list; a null one (a failed factory) is logged and skipped.
Parts partsOf(std::initializer_list<Action*> actions, const char* what)
{
    Parts parts;
    for (Action* action : actions) {
        if (action) {
            parts.emplace_back(action);
        } else {
            logTagged("actions", "a null part of a %s was skipped", what);
        }
    }
    return parts;
}

// Parts keep their own progress, so each is cloned too: two composites sharing one part would
// start, step and stop it under each other.
Parts clonesOf(const Parts& parts)
{
    Parts clones;
    for (const auto& part : parts) {
        clones.emplace_back(part->clone());
    }
    return clones;
}

/// The reverses of `parts` (optionally in reverse order), or nothing if one cannot be reversed.
std::optional<Parts> reversesOf(const Parts& parts, bool backwards)
{
    Parts reverses;
    for (const auto& part : parts) {
        Action* reverse = part->reverse();
        if (!reverse) {
            return std::nullopt;
        }
        reverses.emplace_back(reverse);
    }
    if (backwards) {
        std::reverse(reverses.begin(), reverses.end());
    }
    return reverses;
}

// Runs its steps in order, with m_index at the step now started: those before it have been
// stopped, those after it not yet started. step() carries spare time through as many steps as it
// covers, and stop() has only the current step to deal with.
class Sequence final : public Action {
public:
    explicit Sequence(Parts steps)
        : m_steps(std::move(steps))
    {
    }

    void start(Node* target) override
    {
        Action::start(target);
        m_index = 0;
        m_done = false;
        if (!m_steps.empty()) {
            m_steps.front()->start(target);
        }
    }
    float step(float dt) override
    {
        while (m_index < m_steps.size()) {
            Action& current = *m_steps[m_index];
            // Each step gives back the time it did not need. With steps of 0.3 s and 0.5 s and a
            // first dt of 0.4, the first returns about 0.1 and the second gets that in the same
            // call.
            dt = current.step(dt);
            if (!getTarget()) {
                return 0; // stopped by a callback of the step
            }
            if (!current.isDone()) {
                return 0;
            }
            // Stopped before the next one starts, so an action listed twice in a row can be
            // started afresh.
            current.stop();
            if (++m_index < m_steps.size()) {
                m_steps[m_index]->start(getTarget());
            }
        }
        // An empty sequence comes straight here and hands back the whole dt.
        m_done = true;
        return dt;
    }
    void stop() override
    {
        // After the last step m_index equals the size, so nothing is left to stop; the target
        // check passes over a step that is not running.
        if (m_index < m_steps.size() && m_steps[m_index]->getTarget()) {
            m_steps[m_index]->stop();
        }
        Action::stop();
    }
    [[nodiscard]] bool isDone() const override { return m_done; }
    [[nodiscard]] float duration() const override
    {
        float total = 0;
        for (const auto& part : m_steps) {
            // A negative duration marks an endless part, which makes the total endless too.
            if (part->duration() < 0) {
                return -1;
            }
            total += part->duration();
        }
        return total;
    }
    [[nodiscard]] Action* clone() const override { return make<Sequence>(clonesOf(m_steps)); }
    [[nodiscard]] Action* reverse() const override
    {
        std::optional<Parts> reverses = reversesOf(m_steps, true);
        return reverses ? make<Sequence>(std::move(*reverses)) : nullptr;
    }

private:
    Parts m_steps;
    std::size_t m_index = 0;
    bool m_done = false;
};

// Starts all parts at once and gives each unfinished one the same dt. A part is stopped as soon as
// it is done, while the spawn goes on until none is left running.
class Spawn final : public Action {
public:
    explicit Spawn(Parts parts)
        : m_parts(std::move(parts))
    {
    }

    void start(Node* target) override
    {
        Action::start(target);
        m_done = false;
        for (const auto& part : m_parts) {
            part->start(target);
        }
    }
    float step(float dt) override
    {
        // The spawn ends with its longest part: the least time left over.
        float leftOver = dt;
        bool allDone = true;
        for (const auto& part : m_parts) {
            if (part->isDone()) {
                continue;
            }
            const float partLeftOver = part->step(dt);
            if (!getTarget()) {
                return 0;
            }
            if (part->isDone()) {
                part->stop();
                // With 0.2 s and 0.4 s still to run and a dt of 0.5, the parts leave about 0.3 and
                // 0.1, and 0.1 is passed on.
                leftOver = std::min(leftOver, partLeftOver);
            } else {
                allDone = false;
            }
        }
        m_done = allDone;
        return allDone ? leftOver : 0;
    }
    void stop() override
    {
        for (const auto& part : m_parts) {
            if (part->getTarget()) {
                part->stop();
            }
        }
        Action::stop();
    }
    [[nodiscard]] bool isDone() const override { return m_done; }
    [[nodiscard]] float duration() const override
    {
        float longest = 0;
        for (const auto& part : m_parts) {
            if (part->duration() < 0) {
                return -1;
            }
            longest = std::max(longest, part->duration());
        }
        return longest;
    }
    [[nodiscard]] Action* clone() const override { return make<Spawn>(clonesOf(m_parts)); }
    [[nodiscard]] Action* reverse() const override
    {
        std::optional<Parts> reverses = reversesOf(m_parts, false);
        return reverses ? make<Spawn>(std::move(*reverses)) : nullptr;
    }

private:
    Parts m_parts;
    bool m_done = false;
};

/// Runs the inner action `times` times, or for ever.
class Repeat final : public Action {
public:
    Repeat(Action* inner, std::optional<unsigned> times)
        : m_inner(inner)
        , m_times(times)
    {
    }

    void start(Node* target) override
    {
        Action::start(target);
        m_count = 0;
        // Only a count of 0 is done at once, without starting the inner action; an empty m_times
        // does not compare equal to 0.
        m_done = m_times == 0u;
        if (!m_done) {
            m_inner->start(target);
        }
    }
    float step(float dt) override
    {
        while (!m_done) {
            const float before = dt;
            // If the count allows, an inner action of 0.1 s given a dt of 0.25 runs twice here and
            // takes the last 0.05 into its third run, so no time is lost between runs.
            dt = m_inner->step(dt);
            if (!getTarget()) {
                return 0;
            }
            if (!m_inner->isDone()) {
                return 0;
            }
            // Stopping and starting again makes each run take its starting values anew, so a
            // repeated moveBy goes on from where the last run ended.
            m_inner->stop();
            ++m_count;
            if (m_times && m_count >= *m_times) {
                m_done = true;
                break;
            }
            m_inner->start(getTarget());
            // An instant inner action gives back all of dt, so without this exit the loop would
            // never end. A counted repeat needs none, as m_count ends it.
            if (!m_times && dt >= before) {
                return 0; // an endless repeat of something instant runs once a frame
            }
        }
        return dt;
    }
    void stop() override
    {
        if (m_inner->getTarget()) {
            m_inner->stop();
        }
        Action::stop();
    }
    [[nodiscard]] bool isDone() const override { return m_done; }
    [[nodiscard]] float duration() const override
    {
        // Reported as negative, so that a sequence or spawn holding this one counts as endless
        // too.
        if (!m_times || m_inner->duration() < 0) {
            return -1;
        }
        return m_inner->duration() * static_cast<float>(*m_times);
    }
    [[nodiscard]] Action* clone() const override { return make<Repeat>(m_inner->clone(), m_times); }
    [[nodiscard]] Action* reverse() const override
    {
        Action* innerReverse = m_inner->reverse();
        return innerReverse ? make<Repeat>(innerReverse, m_times) : nullptr;
    }

private:
    RefPtr<Action> m_inner;
    std::optional<unsigned> m_times;
    unsigned m_count = 0;
    bool m_done = false;
};

// Returns null so that the factories can pass the failure on; a sequence or spawn given that null
// skips it.
Action* refuseNull(const char* what)
{
    logTagged("actions", "%s of a null action refused", what);
    return nullptr;
}

} // namespace

namespace actions {

Action* sequence(std::initializer_list<Action*> steps)
{
    return Action::make<Sequence>(partsOf(steps, "sequence"));
}

Action* spawn(std::initializer_list<Action*> parts)
{
    return Action::make<Spawn>(partsOf(parts, "spawn"));
}

Action* repeat(Action* action, unsigned times)
{
    return action ? Action::make<Repeat>(action, times) : refuseNull("repeat");
}

Action* repeatForever(Action* action)
{
    return action ? Action::make<Repeat>(action, std::nullopt) : refuseNull("repeatForever");
}

} // namespace actions
} // namespace yb
