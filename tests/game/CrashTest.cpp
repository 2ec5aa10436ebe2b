// The game killed at random moments: the store always holds one whole saved
// game, and the next start rebuilds exactly that one.
#include "GameTestSupport.h"
#include "SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace yb::test {
namespace {

constexpr const char* seed = "11";
constexpr const char* turns = "30";
constexpr int kills = 25;

/// The lines `command` prints, or nothing when it fails.
std::vector<std::string> linesOf(const std::string& command)
{
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return lines;
    }
    std::string line;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (pclose(pipe) != 0) {
        lines.clear();
    }
    return lines;
}

/// The game as the store in `data` holds it, in the player's format.
std::string storedGame(const std::filesystem::path& data)
{
    const std::unique_ptr<SettingsStore> store = SettingsStore::open(data);
    return std::to_string(store->getInt(keys::nowStage, 0)) + "\t"
        + std::to_string(store->getInt(keys::nowBallCount, keys::defaultBallCount)) + "\t"
        + std::to_string(store->getInt(keys::firstPositionX, keys::defaultFirstPositionX)) + "\t"
        + std::to_string(store->getInt(keys::topPoint, 0)) + "\t" + std::to_string(store->getInt(keys::isOver, 0))
        + "\t" + store->getText(keys::brickData, "");
}

std::vector<std::string> fields(const std::string& line)
{
    // An empty last field (no board) counts too.
    std::vector<std::string> parts(1);
    for (const char c : line) {
        if (c == '\t') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

/// Starts the player on `data` and kills it after `delay`.
void killAfter(const std::filesystem::path& data, std::chrono::microseconds delay)
{
    const pid_t child = fork();
    if (child == 0) {
        execl(YB_CRASH_PLAYER, YB_CRASH_PLAYER, "play", data.c_str(), seed, turns, static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

TEST(CrashTest, AfterAKillTheNextStartRebuildsOneWholeSavedGame)
{
    TempDir dir;
    const std::string player = YB_CRASH_PLAYER;
    const auto recordStart = std::chrono::steady_clock::now();
    const std::vector<std::string> record
        = linesOf(player + " record " + (dir.path() / "record").string() + " " + seed + " " + turns);
    const auto recordTime = std::chrono::steady_clock::now() - recordStart;
    ASSERT_FALSE(record.empty()) << "the player did not run";
    ASSERT_EQ(record.back(), "END");
    std::set<std::string> saved;
    for (const std::string& line : record) {
        if (line.rfind("S\t", 0) == 0) {
            saved.insert(line.substr(2));
        }
    }
    ASSERT_GT(saved.size(), 20u);

    std::mt19937 random(std::random_device {}());
    // Process start-up takes a part of the run; a few kills land before any save.
    std::uniform_int_distribution<long long> delays(
        0, std::chrono::duration_cast<std::chrono::microseconds>(recordTime).count());
    std::set<std::string> seen;
    for (int i = 0; i < kills; ++i) {
        const std::filesystem::path data = dir.path() / ("run" + std::to_string(i));
        const std::chrono::microseconds delay(delays(random));
        killAfter(data, delay);
        const std::string stored = storedGame(data);
        ASSERT_EQ(saved.count(stored), 1u) << "killed after " << delay.count() << " us, the store holds " << stored;
        seen.insert(stored);

        // Chipmunk greets on stdout too.
        std::vector<std::string> restored;
        for (const std::string& line : linesOf(player + " restore " + data.string())) {
            if (line.rfind("R\t", 0) == 0) {
                restored.push_back(line);
            }
        }
        ASSERT_EQ(restored.size(), 1u);
        const std::vector<std::string> got = fields(restored[0]);
        const std::vector<std::string> want = fields(stored);
        ASSERT_EQ(got.size(), 6u);
        ASSERT_EQ(want.size(), 6u);
        if (want[0] == "0" || want[4] == "1") {
            // No game, or a lost one: a new game begins.
            EXPECT_EQ(got[1], "1") << restored[0];
            continue;
        }
        EXPECT_EQ(got[1], want[0]) << "stage";
        EXPECT_EQ(got[2], want[1]) << "balls";
        EXPECT_EQ(got[3], want[2]) << "launch x";
        EXPECT_EQ(got[4], want[3]) << "best";
        EXPECT_EQ(got[5], want[5]) << "board";
    }
    // The kills found the game at different points.
    EXPECT_GT(seen.size(), 5u);
}

} // namespace
} // namespace yb::test
