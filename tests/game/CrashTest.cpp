// The game killed at random moments: the store always holds one whole saved
// game, the next start rebuilds exactly that one, and no coin is paid twice
// or lost: the balance plus the prices of the skins owned is the
// uninterrupted game's at the same turn.
#include "GameTestSupport.h"
#include "SettingsKeys.h"
#include "ShopLayer.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace yb::test {
namespace {

constexpr const char* seed = "11";
constexpr const char* turns = "30";
constexpr int kills = 25;
/// The kills' delays are drawn from this; a failure names it with the delay.
constexpr std::uint32_t delaySeed = 20240611;
/// Each game starts with coins enough for a few skins.
constexpr int startingBalance = 700;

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

/// The fields of a stored game as the player prints them.
enum Field { stage, balls, launchX, best, lost, coins, skins, board, fieldCount };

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

/// The game as the store in `data` holds it, in the player's format.
std::string storedGame(const std::filesystem::path& data)
{
    const std::unique_ptr<SettingsStore> store = SettingsStore::open(data);
    std::string owned;
    for (int n = 1; n <= keys::skinCount; ++n) {
        if (store->getBool(keys::isUnlockedPrefix + std::to_string(n), false)) {
            owned += (owned.empty() ? "" : ",") + std::to_string(n);
        }
    }
    return std::to_string(store->getInt(keys::nowStage, 0)) + "\t"
        + std::to_string(store->getInt(keys::nowBallCount, keys::defaultBallCount)) + "\t"
        + std::to_string(store->getInt(keys::firstPositionX, keys::defaultFirstPositionX)) + "\t"
        + std::to_string(store->getInt(keys::topPoint, 0)) + "\t" + std::to_string(store->getInt(keys::isOver, 0))
        + "\t" + std::to_string(store->getInt(keys::coinNum, 0)) + "\t" + owned + "\t"
        + store->getText(keys::brickData, "");
}

/// The turn a stored game is at: every field but the coins and the skins.
std::string turnOf(const std::vector<std::string>& game)
{
    return game[stage] + " " + game[balls] + " " + game[launchX] + " " + game[best] + " " + game[lost] + " "
        + game[board];
}

/// The balance plus the prices of the skins owned.
int wealthOf(const std::vector<std::string>& game, const std::vector<int>& prices)
{
    int wealth = std::stoi(game[coins]);
    std::stringstream owned(game[skins]);
    for (std::string n; std::getline(owned, n, ',');) {
        wealth += prices.at(static_cast<std::size_t>(std::stoi(n) - 1));
    }
    return wealth;
}

std::vector<int> skinPrices()
{
    const char* res = std::getenv("YB_RES_DIR");
    std::ifstream file(std::filesystem::path(res ? res : "") / "BallSkins.json");
    const std::string catalogue((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<int> prices;
    for (const std::optional<std::string>& price : ShopLayer::readCatalogue(catalogue)) {
        prices.push_back(price ? std::stoi(*price) : 0);
    }
    return prices;
}

/// A store in `data` holding the starting balance.
void giveStartingBalance(const std::filesystem::path& data)
{
    const std::unique_ptr<SettingsStore> store = SettingsStore::open(data);
    store->setInt(keys::coinNum, startingBalance);
    store->flush();
}

/// Starts the player on `data` and kills it after `delay`.
void killAfter(const std::filesystem::path& data, std::chrono::microseconds delay)
{
    giveStartingBalance(data);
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

/// How long the player's uninterrupted game takes on this machine now.
std::chrono::microseconds playTime(const std::filesystem::path& data)
{
    giveStartingBalance(data);
    const auto start = std::chrono::steady_clock::now();
    linesOf(std::string(YB_CRASH_PLAYER) + " play " + data.string() + " " + seed + " " + turns);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

TEST(CrashTest, AfterAKillTheNextStartRebuildsOneWholeSavedGameWithEveryCoin)
{
    std::printf("CrashTest: kill delays drawn with seed %u\n", delaySeed);
    TempDir dir;
    const std::string player = YB_CRASH_PLAYER;
    giveStartingBalance(dir.path() / "record");
    const std::vector<std::string> record
        = linesOf(player + " record " + (dir.path() / "record").string() + " " + seed + " " + turns);
    ASSERT_FALSE(record.empty()) << "the player did not run";
    ASSERT_EQ(record.back(), "END");
    const std::vector<int> prices = skinPrices();
    std::set<std::string> saved;
    std::map<std::string, std::set<int>> wealthAtTurn;
    std::set<std::string> owned;
    for (const std::string& line : record) {
        if (line.rfind("S\t", 0) == 0) {
            const std::vector<std::string> game = fields(line.substr(2));
            ASSERT_EQ(game.size(), fieldCount) << line;
            saved.insert(line.substr(2));
            wealthAtTurn[turnOf(game)].insert(wealthOf(game, prices));
            owned.insert(game[skins]);
        }
    }
    ASSERT_GT(saved.size(), 20u);
    ASSERT_GT(owned.size(), 3u) << "the game buys skins";

    std::mt19937 random(delaySeed);
    // Process start-up takes a part of the run; a few kills land before any save.
    std::uniform_real_distribution<double> share(0, 1);
    const std::chrono::microseconds whole = playTime(dir.path() / "timed");
    std::set<std::string> seen;
    for (int i = 0; i < kills; ++i) {
        const std::filesystem::path data = dir.path() / ("run" + std::to_string(i));
        const std::chrono::microseconds delay(
            static_cast<long long>(share(random) * static_cast<double>(whole.count())));
        killAfter(data, delay);
        const std::string stored = storedGame(data);
        const std::vector<std::string> want = fields(stored);
        ASSERT_EQ(want.size(), fieldCount);
        ASSERT_EQ(saved.count(stored), 1u) << "kill " << i << " after " << delay.count() << " us (delay seed "
                                           << delaySeed << "), the store holds " << stored;
        EXPECT_EQ(wealthAtTurn[turnOf(want)], std::set<int> { wealthOf(want, prices) })
            << "kill " << i << ": coins and skins worth another sum than at the same turn uninterrupted";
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
        ASSERT_EQ(got.size(), 7u);
        EXPECT_EQ(got[5], want[coins]) << "coins shown";
        if (want[stage] == "0" || want[lost] == "1") {
            // No game, or a lost one: a new game begins.
            EXPECT_EQ(got[1], "1") << restored[0];
            continue;
        }
        EXPECT_EQ(got[1], want[stage]) << "stage";
        EXPECT_EQ(got[2], want[balls]) << "balls";
        EXPECT_EQ(got[3], want[launchX]) << "launch x";
        EXPECT_EQ(got[4], want[best]) << "best";
        EXPECT_EQ(got[6], want[board]) << "board";
    }
    // The kills found the game at different points.
    EXPECT_GT(seen.size(), 3u);
}

} // namespace
} // namespace yb::test
