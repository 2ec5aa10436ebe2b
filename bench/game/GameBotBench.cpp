// A bot plays seeded games headless as fast as the machine allows: turns a
// second, the longest volley in game time, the frame cost at the largest
// volley reached, the cost of the frames that end a turn and that store it,
// peak memory.
// Exits 1 when a volley never ends or the game cannot start.
#include "GameScene.h"
#include "PlayBot.h"
#include "base/Log.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int turns = 300;
    /// Revivals a game may have, negative for no limit.
    int revivals = 1;
    // Seeds both the engine's draws and the bot's aim, so one number fixes the whole run.
    std::uint32_t seed = 1;
    std::filesystem::path res;
};

// Arguments are read as pairs of name and value; an unknown name fails. The environment variable
// is read first, so that --res overrides it. A --turns value that is not a number becomes 0
// through atoi and is refused by the final test.
bool readOptions(int argc, char** argv, Options& options)
{
    if (const char* res = std::getenv("YB_RES_DIR")) {
        options.res = res;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--turns") {
            options.turns = std::atoi(argv[i + 1]);
        } else if (name == "--seed") {
            options.seed = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        } else if (name == "--revivals") {
            options.revivals = std::atoi(argv[i + 1]);
        } else if (name == "--res") {
            options.res = argv[i + 1];
        } else {
            return false;
        }
    }
    return options.turns > 0 && !options.res.empty();
}

/// Frame costs of the volley with the most balls seen so far.
struct LargestVolley {
    int balls = 0;
    std::vector<double> frameMicros;
};

/// The volley that took the most frames, from its release to its last landing.
struct LongestVolley {
    int frames = 0;
    int turn = 0;
    int balls = 0;
    int stage = 0;
};

/// The median and the 99th percentile of `micros`, sorted here.
std::pair<double, double> medianAndP99(std::vector<double>& micros)
{
    if (micros.empty()) {
        return { 0, 0 };
    }
    std::sort(micros.begin(), micros.end());
    return { micros[micros.size() / 2], micros[micros.size() * 99 / 100] };
}

// mkdtemp writes the chosen name over the X's in place, hence the modifiable string; the path is
// empty when it fails.
std::filesystem::path makeDataDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "yb-bot-XXXXXX").string();
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

} // namespace

int main(int argc, char** argv)
{
    yb::setLogSink([](std::string_view, std::string_view) {});
    Options options;
    if (!readOptions(argc, argv, options)) {
        std::fprintf(stderr,
            "usage: bench_game [--turns N] [--seed N] [--revivals N, -1 for no limit] [--res DIR]  (or YB_RES_DIR)\n");
        return 2;
    }
    const std::filesystem::path data = makeDataDir();
    int result = 0;
    {
        std::unique_ptr<HeadlessGame> engine = HeadlessGame::start(options.res, data / "data", options.seed);
        if (!engine) {
            return 1;
        }
        HeadlessGame::runGame();
        PlayBot bot(options.seed);
        bot.setRevivalsPerGame(options.revivals);
        LargestVolley largest;
        LongestVolley longest;
        // The frame in which a volley's last ball lands, and the dearest of
        // the frames after it, the loss-line test's among them.
        std::vector<double> landingFrames;
        std::vector<double> testFrames;
        std::vector<double> volley;
        std::uint64_t frames = 0;
        bot.setStep([&] {
            const auto before = Clock::now();
            HeadlessGame::stepFrame();
            volley.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
            ++frames;
        });
        const auto start = Clock::now();
        for (int turn = 0; turn < options.turns; ++turn) {
            const GameScene* game = HeadlessGame::game();
            const int balls = game ? game->getBallCount() : 0;
            const int stage = game ? game->getStage() : 0;
            volley.clear();
            const std::optional<int> turnFrames = bot.playTurn();
            if (!turnFrames) {
                std::fprintf(stderr, "bot: turn %d did not end\n", turn + 1);
                result = 1;
                break;
            }
            const int flight = *turnFrames - PlayBot::framesAfterTurn;
            if (flight > longest.frames) {
                longest = { flight, turn + 1, balls, stage };
            }
            if (flight > 0 && volley.size() == static_cast<std::size_t>(*turnFrames)) {
                landingFrames.push_back(volley[static_cast<std::size_t>(flight) - 1]);
                testFrames.push_back(*std::max_element(volley.begin() + flight, volley.end()));
            }
            if (balls >= largest.balls) {
                largest = { balls, volley };
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        double sum = 0;
        double worst = 0;
        for (const double micros : largest.frameMicros) {
            sum += micros;
            worst = std::max(worst, micros);
        }
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        const GameScene* last = HeadlessGame::game();
        std::printf("turns %d (revivals %d, new games %d, last stage %d) in %.2f s: %.1f turns/s, %.0f frames/s\n",
            bot.turns(), bot.revivals(), bot.replays(), last ? last->getStage() : 0, seconds, bot.turns() / seconds,
            static_cast<double>(frames) / seconds);
        std::printf("longest volley %.1f s of game time (turn %d, %d balls, stage %d)\n", longest.frames / 60.0,
            longest.turn, longest.balls, longest.stage);
        std::printf("largest volley %d balls: %zu frames, mean %.1f us, worst %.1f us a frame\n", largest.balls,
            largest.frameMicros.size(), largest.frameMicros.empty() ? 0.0 : sum / largest.frameMicros.size(), worst);
        const auto [landingMedian, landingP99] = medianAndP99(landingFrames);
        const auto [testMedian, testP99] = medianAndP99(testFrames);
        std::printf("last landing's frame: median %.1f us, p99 %.1f us; dearest frame after it (the loss-line "
                    "test's): median %.1f us, p99 %.1f us\n",
            landingMedian, landingP99, testMedian, testP99);
        std::printf("peak memory %ld MiB\n", usage.ru_maxrss / 1024);
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return result;
}
