#include "support/TempDir.h"

#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace yb {
namespace {

namespace fs = std::filesystem;

constexpr int groupInts = 5;
constexpr int kills = 220;

std::string intKey(int index)
{
    return "group.int" + std::to_string(index);
}

std::string blobFor(int generation)
{
    // Generation 0 stands for a store nothing was flushed to, where getText() gives the empty
    // default.
    if (generation == 0) {
        return {};
    }
    // The letter repeats every 26 generations, so 1 and 27 both give 'b'; the number at the end
    // tells them apart.
    std::string blob(5 * 1024, static_cast<char>('a' + generation % 26));
    return blob + "#" + std::to_string(generation);
}

/// The child's life: numbered flush groups, each generation acknowledged on
/// the pipe once flush() has returned true. Ends only by the parent's SIGKILL.
[[noreturn]] void writeGroupsUntilKilled(const fs::path& directory, int acknowledgements)
{
    std::unique_ptr<SettingsStore> store = SettingsStore::open(directory);
    // Continues after the generation on disk, so a new store starts at 1 and a reopened one never
    // reuses a number.
    for (int generation = store->getInt("group.generation", 0) + 1;; ++generation) {
        for (int i = 0; i < groupInts; ++i) {
            store->setInt(intKey(i), generation);
        }
        store->setText("group.blob", blobFor(generation));
        store->setInt("group.generation", generation);
        // A failed flush is not acknowledged. A failed write ends the child with status 3, which
        // the parent tells apart from a kill.
        if (store->flush() && ::write(acknowledgements, &generation, sizeof generation) != sizeof generation) {
            ::_exit(3);
        }
    }
}

/// The last generation the child acknowledged before it died, or -1.
int lastAcknowledged(int pipe)
{
    int last = -1;
    int generation = 0;
    // The read returns 0 once every write end is closed. The parent must therefore have closed its
    // own copy and the child must be dead, or this would block.
    while (::read(pipe, &generation, sizeof generation) == sizeof generation) {
        last = generation;
    }
    return last;
}

/// Every key of the group must hold the same generation; returns it.
int checkedGeneration(const SettingsStore& store)
{
    // The defaults of 0 and an empty blob make a store without any group pass as a consistent
    // generation 0.
    const int generation = store.getInt("group.generation", 0);
    for (int i = 0; i < groupInts; ++i) {
        EXPECT_EQ(store.getInt(intKey(i), 0), generation) << intKey(i);
    }
    EXPECT_EQ(store.getText("group.blob", ""), blobFor(generation));
    return generation;
}

TEST(SettingsKillTest, AKilledWriterLeavesTheLastFlushedGroupOrALaterWholeOne)
{
    test::TempDir temp;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 15000);
    int seen = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeGroupsUntilKilled(temp.path(), fds[1]);
        }
        ::close(fds[1]);
        const int delay = delayMicroseconds(random);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        const int acknowledged = lastAcknowledged(fds[0]);
        ::close(fds[0]);

        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(delay) + " us");
        std::unique_ptr<SettingsStore> store = SettingsStore::open(temp.path());
        ASSERT_TRUE(store->isPersistent());
        const int generation = checkedGeneration(*store);
        ASSERT_FALSE(::testing::Test::HasFailure()) << "a mixed group at generation " << generation;
        // The child resumes from what it found, so everything up to its last
        // acknowledged flush must be there, and at most the one it was making.
        const int floor = std::max(seen, acknowledged);
        ASSERT_GE(generation, floor) << "a flushed group was lost or the store went back";
        ASSERT_LE(generation, floor + 1) << "a generation appeared that was never flushed";
        seen = generation;
    }
    EXPECT_GT(seen, 0) << "the writer never completed a flush";
    for (const fs::directory_entry& entry : fs::directory_iterator(temp.path())) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }
}

} // namespace
} // namespace yb
