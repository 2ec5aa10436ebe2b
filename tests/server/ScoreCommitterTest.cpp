// Group commit: reports that arrive while a group commits go together in
// the next one, and each is answered only once its own group has committed.
#include "ScoreCommitter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace rankd::test {
namespace {

/// A store whose first write waits until the test lets it finish.
class HeldWrites {
public:
    std::optional<std::vector<bool>> write(std::span<const ScoreReport> reports)
    {
        std::unique_lock lock(m_mutex);
        m_groups.push_back(reports.size());
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released || m_groups.size() > 1; });
        return std::vector<bool>(reports.size(), reports.front().playerId != "unknown");
    }
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    void waitForGroups(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_groups.size() >= count; });
    }
    std::vector<std::size_t> groups()
    {
        const std::lock_guard lock(m_mutex);
        return m_groups;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::size_t> m_groups;
    bool m_released = false;
};

TEST(ScoreCommitterTest, ReportsQueuedDuringACommitGoTogetherAndAreAnsweredAfterIt)
{
    HeldWrites store;
    std::mutex mutex;
    std::vector<std::optional<bool>> answers;
    const auto answer = [&](std::optional<bool> counted) {
        const std::lock_guard lock(mutex);
        answers.push_back(counted);
    };
    {
        ScoreCommitter committer([&store](std::span<const ScoreReport> reports) { return store.write(reports); });
        committer.submit({ "first", 1, 0 }, answer);
        store.waitForGroups(1);
        for (int i = 0; i < 20; ++i) {
            committer.submit({ "p" + std::to_string(i), i, 0 }, answer);
        }
        {
            const std::lock_guard lock(mutex);
            EXPECT_TRUE(answers.empty()) << "answered before the commit ended";
        }
        store.release();
        store.waitForGroups(2);
        committer.submit({ "unknown", 1, 0 }, answer);
    }
    EXPECT_EQ(store.groups(), (std::vector<std::size_t> { 1, 20, 1 }));
    ASSERT_EQ(answers.size(), 22u);
    EXPECT_EQ(answers.back(), false);
}

} // namespace
} // namespace rankd::test
