// A game played by the runner, killed at moments drawn from a seed that the
// test prints and continued in the next run, replays from its recording to
// the end of the last run; the replay leaves the player's settings as they
// were.
#include "GameTestSupport.h"
#include "SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace yb::test {
namespace {

/// The kills' delays and the script's aims come from this.
constexpr std::uint32_t killSeed = 20270103;
constexpr int kills = 3;
constexpr int shotsPerRun = 10;

/// A run's script: the menu's play button (a new game, or the stored one
/// going on), then a shot every five seconds at an aim from `aims`.
std::string runScript(std::mt19937& aims)
{
    std::ostringstream script;
    script << "at 10 tap 621 949\n";
    int frame = 120;
    for (int shot = 0; shot < shotsPerRun; ++shot, frame += 300) {
        const int x = 100 + static_cast<int>(aims() % 1040);
        const int y = 1100 + static_cast<int>(aims() % 800);
        script << "at " << frame << " down 621 1000\nat " << frame + 5 << " move " << x << " " << y << "\nat "
               << frame + 10 << " up " << x << " " << y << "\n";
    }
    script << "at " << frame << " quit\n";
    return script.str();
}

std::vector<std::string> runnerArgs(const std::filesystem::path& dir, const std::filesystem::path& script, int run)
{
    // A small screen: the drawing of each frame is most of a run's time.
    return { YB_RUNNER, "--headless", "--size", "180x320", "--script", script.string(), "--data-dir", (dir / "data").string(), "--seed",
        std::to_string(100 + run), "--log", (dir / ("run" + std::to_string(run) + ".log")).string() };
}

/// Starts the runner with `args`; kills it after `delay` when given. Its exit status.
int run(const std::vector<std::string>& args, std::optional<std::chrono::milliseconds> delay = std::nullopt)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        // The runner's own output is in its log.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0) {
        return -1;
    }
    if (delay) {
        std::this_thread::sleep_for(*delay);
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// What `command` prints on its standard output, with its exit status.
std::pair<int, std::string> outputOf(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return { -1, output };
    }
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        output += static_cast<char>(c);
    }
    const int status = pclose(pipe);
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, output };
}

TEST(ReplayKillTest, AGameKilledAndContinuedReplaysToTheEndOfItsLastRun)
{
    std::printf("kill seed %u\n", killSeed);
    std::mt19937 draws(killSeed);
    TempDir dir;

    // How long an uninterrupted run takes here, on a directory of its own.
    TempDir timing;
    std::ofstream(timing.path() / "run.script") << runScript(draws);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(run(runnerArgs(timing.path(), timing.path() / "run.script", 0)), 0);
    const auto runTime
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();

    for (int kill = 1; kill <= kills + 1; ++kill) {
        const std::filesystem::path script = dir.path() / ("run" + std::to_string(kill) + ".script");
        std::ofstream(script) << runScript(draws);
        if (kill > kills) {
            ASSERT_EQ(run(runnerArgs(dir.path(), script, kill)), 0);
            break;
        }
        const auto delay = std::chrono::milliseconds(runTime * (30 + static_cast<long>(draws() % 60)) / 100);
        std::printf("run %d killed after %lld ms (a run takes %lld ms)\n", kill,
            static_cast<long long>(delay.count()), static_cast<long long>(runTime));
        run(runnerArgs(dir.path(), script, kill), delay);
    }

    std::vector<std::filesystem::path> recordings;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "data" / "replays")) {
        recordings.push_back(entry.path());
    }
    ASSERT_FALSE(recordings.empty());
    const int coinsBefore = SettingsStore::open(dir.path() / "data")->getInt(keys::coinNum, 0);
    int resumes = 0;
    for (const std::filesystem::path& recording : recordings) {
        const std::string text = readFile(recording);
        for (std::size_t at = text.find("\nresume "); at != std::string::npos; at = text.find("\nresume ", at + 1)) {
            ++resumes;
        }
        const auto [status, output] = outputOf(std::string(YB_RUNNER) + " --headless --size 180x320 --data-dir "
            + (dir.path() / "data").string() + " --replay " + recording.string() + " 2>&1");
        EXPECT_EQ(status, 0) << recording << "\n" << output << "\n" << text;
        EXPECT_NE(output.find("replay: the same game"), std::string::npos) << output;
    }
    EXPECT_GT(resumes, 0) << "a killed game went on in its recording";
    const std::unique_ptr<SettingsStore> after = SettingsStore::open(dir.path() / "data");
    EXPECT_EQ(after->getInt(keys::coinNum, 0), coinsBefore) << "the replays left the player's coins alone";
}

} // namespace
} // namespace yb::test
