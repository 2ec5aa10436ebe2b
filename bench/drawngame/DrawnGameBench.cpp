// A whole seeded game as a player sees it: the headless engine draws every
// frame at 1080 x 1920 through the offscreen software renderer, from the
// app's start (the runner's GameApp) on the main menu, which a player looks
// at for a second while the background decoder catches up, through the tap
// on its play button to a bot's turns (PlayBot).
// Reports the cost of the first menu frame and of the frame that builds the
// game, the game frames' median, 99th percentile and worst (with their
// turns), by wall clock and by the main thread's CPU time (a shared machine
// stretches the first, not the second), memory after turn 50 and after the
// last turn, and the most balls that were in flight at once.
#include "GameApp.h"
#include "GameScene.h"
#include "PlayBot.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "platform/HeadlessView.h"
#include "platform/RuntimeConfig.h"
#include "render/PictureDecoder.h"
#include "scene/Director.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int turns = 1000;
    int revivals = 1;
    std::uint32_t seed = 1;
    int width = 1080;
    int height = 1920;
    /// Frames the menu shows before the tap on play: one second.
    int menuFrames = 60;
    /// How many of the worst game frames to list.
    int worstListed = 8;
    std::filesystem::path res;
    /// Where the settings store lives (a fresh directory is made in it): its
    /// durable flushes cost what this disk's syncs cost.
    std::filesystem::path dataParent = std::filesystem::temp_directory_path();
};

bool readSize(const std::string& text, Options& options)
{
    return std::sscanf(text.c_str(), "%dx%d", &options.width, &options.height) == 2 && options.width > 0
        && options.height > 0;
}

bool readOptions(int argc, char** argv, Options& options)
{
    if (const char* res = std::getenv("YB_RES_DIR")) {
        options.res = res;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--turns") {
            options.turns = std::atoi(value.c_str());
        } else if (name == "--seed") {
            options.seed = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (name == "--revivals") {
            options.revivals = std::atoi(value.c_str());
        } else if (name == "--size") {
            if (!readSize(value, options)) {
                return false;
            }
        } else if (name == "--menu-frames") {
            options.menuFrames = std::atoi(value.c_str());
        } else if (name == "--res") {
            options.res = value;
        } else if (name == "--data-in") {
            options.dataParent = value;
        } else {
            return false;
        }
    }
    return options.turns > 0 && options.menuFrames > 0 && !options.res.empty();
}

/// Resident and peak resident memory of this process in MiB, from the kernel.
struct Memory {
    double resident = 0;
    double peak = 0;
};

Memory memoryNow()
{
    Memory memory;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        double kib = 0;
        if (key == "VmRSS:" && status >> kib) {
            memory.resident = kib / 1024;
        } else if (key == "VmHWM:" && status >> kib) {
            memory.peak = kib / 1024;
        }
    }
    return memory;
}

double millisecondsOf(void (*step)())
{
    const auto before = Clock::now();
    step();
    return std::chrono::duration<double, std::milli>(Clock::now() - before).count();
}

/// CPU time of the calling thread in ms: on a shared machine a frame's wall
/// time also holds the time other processes had the core.
double threadCpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct GameFrame {
    double ms;
    double cpuMs;
    int turn;
};

GameFrame timedFrame(int turn)
{
    const double cpuBefore = threadCpuMilliseconds();
    const double ms = millisecondsOf(&HeadlessGame::stepFrame);
    return { ms, threadCpuMilliseconds() - cpuBefore, turn };
}

/// Everything measured while the bot plays.
struct GameRecord {
    std::vector<GameFrame> frames;
    Memory afterTurn50;
    int mostInFlight = 0;
    int volleyOfMost = 0;

    void noteBalls()
    {
        const GameScene* game = HeadlessGame::game();
        if (game == nullptr || game->isReady()) {
            return;
        }
        const int inFlight = game->getShotBalls() - game->getReturnedBalls();
        if (inFlight > mostInFlight) {
            mostInFlight = inFlight;
            volleyOfMost = game->getBallCount();
        }
    }
};

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

/// The `listed` frames costing most by `cost`, each with both its costs.
void printWorst(const char* title, std::vector<GameFrame> frames, int listed, double GameFrame::*cost)
{
    const auto shown = std::min<std::size_t>(static_cast<std::size_t>(listed), frames.size());
    std::partial_sort(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(shown), frames.end(),
        [cost](const GameFrame& a, const GameFrame& b) { return a.*cost > b.*cost; });
    std::printf("%s (wall/CPU):", title);
    for (std::size_t i = 0; i < shown; ++i) {
        std::printf(" %.2f/%.2f ms (turn %d)", frames[i].ms, frames[i].cpuMs, frames[i].turn);
    }
    std::printf("\n");
}

void printGame(const GameRecord& record, const PlayBot& bot, int listed)
{
    std::vector<double> costs;
    std::vector<double> cpuCosts;
    costs.reserve(record.frames.size());
    cpuCosts.reserve(record.frames.size());
    for (const GameFrame& frame : record.frames) {
        costs.push_back(frame.ms);
        cpuCosts.push_back(frame.cpuMs);
    }
    const GameScene* last = HeadlessGame::game();
    std::printf("game: %d turns (revivals %d, new games %d, last stage %d), %zu frames\n", bot.turns(), bot.revivals(),
        bot.replays(), last ? last->getStage() : 0, costs.size());
    std::printf("game frames: p50 %.3f ms, p99 %.3f ms, worst %.3f ms\n", percentile(costs, 0.5),
        percentile(costs, 0.99), percentile(costs, 1.0));
    std::printf("main thread's CPU time a game frame: p50 %.3f ms, p99 %.3f ms, worst %.3f ms\n",
        percentile(cpuCosts, 0.5), percentile(cpuCosts, 0.99), percentile(cpuCosts, 1.0));
    printWorst("worst game frames", record.frames, listed, &GameFrame::ms);
    printWorst("worst by CPU time", record.frames, listed, &GameFrame::cpuMs);
    std::printf("balls: at most %d in flight, in a volley of %d\n", record.mostInFlight, record.volleyOfMost);
}

/// The menu's play button, where a player taps it.
void tapPlay()
{
    const yb::Size visible = yb::Director::instance().getVisibleSize();
    const yb::Vec2 at(visible.width / 2, 0.43f * visible.height);
    yb::EventDispatcher& dispatcher = yb::Director::instance().getEventDispatcher();
    dispatcher.dispatchTouch(yb::TouchPhase::Began, at);
    dispatcher.dispatchTouch(yb::TouchPhase::Ended, at);
}

int playGame(const Options& options)
{
    yb::RuntimeConfig config = yb::RuntimeConfig::current();
    config.seed = options.seed;
    config.headless = true;
    yb::Engine::running()->replaceRuntimeConfig(std::move(config));
    yb::Director::instance().setView(yb::HeadlessView::create(options.width, options.height));
    GameApp app;
    if (!app.didFinishLaunching()) {
        return 1;
    }
    const double firstMenuFrame = millisecondsOf(&HeadlessGame::stepFrame);
    for (int i = 1; i < options.menuFrames; ++i) {
        HeadlessGame::stepFrame();
    }
    // The virtual clock runs faster than a player's second on the menu.
    const auto waitFrom = Clock::now();
    yb::PictureDecoder::instance().waitUntilIdle();
    const double decoderWait = std::chrono::duration<double, std::milli>(Clock::now() - waitFrom).count();
    tapPlay();
    const double buildFrame = millisecondsOf(&HeadlessGame::stepFrame);
    if (HeadlessGame::game() == nullptr) {
        std::fprintf(stderr, "bot: the play button did not start a game\n");
        return 1;
    }
    std::printf("%dx%d: first menu frame %.2f ms; waited %.1f ms for the background decoder after %d menu frames;"
                " the frame that builds the game %.2f ms\n",
        options.width, options.height, firstMenuFrame, decoderWait, options.menuFrames, buildFrame);

    PlayBot bot(options.seed);
    bot.setRevivalsPerGame(options.revivals);
    GameRecord record;
    bot.setStep([&] {
        record.frames.push_back(timedFrame(bot.turns() + 1));
        record.noteBalls();
    });
    for (int turn = 1; turn <= options.turns; ++turn) {
        if (!bot.playTurn()) {
            std::fprintf(stderr, "bot: turn %d did not end\n", turn);
            return 1;
        }
        if (turn == 50) {
            record.afterTurn50 = memoryNow();
        }
    }
    const Memory end = memoryNow();
    printGame(record, bot, options.worstListed);
    std::printf("memory after turn 50: %.1f MiB resident, %.1f MiB peak\n", record.afterTurn50.resident,
        record.afterTurn50.peak);
    std::printf("memory after turn %d: %.1f MiB resident, %.1f MiB peak\n", options.turns, end.resident, end.peak);
    return 0;
}

std::filesystem::path makeDataDir(const std::filesystem::path& parent)
{
    std::string pattern = (parent / "yb-drawn-XXXXXX").string();
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

} // namespace

int main(int argc, char** argv)
{
    yb::setLogSink([](std::string_view, std::string_view) {});
    Options options;
    if (!readOptions(argc, argv, options)) {
        std::fprintf(stderr,
            "usage: bench_drawn_game [--turns N] [--seed N] [--revivals N, -1 for no limit] [--size WxH]"
            " [--menu-frames N] [--data-in DIR] [--res DIR]  (or YB_RES_DIR)\n");
        return 2;
    }
    const std::filesystem::path data = makeDataDir(options.dataParent);
    int result = 1;
    {
        std::unique_ptr<HeadlessGame> engine = HeadlessGame::start(options.res, data / "data", options.seed);
        if (engine) {
            result = playGame(options);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return result;
}
