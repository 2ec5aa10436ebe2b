// The cost of a frame while a big volley flies, at 1 and at the top
// fast-forward speed (8 steps of game time a frame), with 300 and 1,000
// balls: the scene driver's whole frame (the game's update, actions, physics
// and drawing at 1080 x 1920 in the offscreen renderer). The 1 × frame of the
// same volley, in the same run, is the baseline: 8 × does eight of its steps.
// Goal: at 8 × with 300 balls the median frame stays under 16 ms.
#include "GameScene.h"
#include "PlayBot.h"
#include "RandomSource.h"
#include "SettingsKeys.h"
#include "VolleyControls.h"
#include "base/Log.h"
#include "platform/HeadlessView.h"
#include "scene/Director.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

/// A few bricks of large counts high up and a row of pickups; the balls
/// leave almost level and cross the board for long, so that most of a
/// volley flies at once.
constexpr const char* board = "{\"data\": [[94,1197,11,0],[445,1197,12,0],[621,1197,13,0],[796,1197,10,0],"
                              "[972,1197,14,0],[270,1548,5,900],[621,1548,4,500],[445,1724,4,900],[1147,1724,4,900]]}";
constexpr int angle = 16;
constexpr std::uint32_t drawSeed = 99;

struct Figures {
    int frames = 0;
    /// The most balls in flight at once.
    int peak = 0;
    /// Balls in flight, on average over the frames measured.
    double flying = 0;
    double median = 0;
    double p99 = 0;
    double max = 0;
};

/// The frames of a volley of `balls` at `speed` while at least half as many
/// balls fly as at its peak, in milliseconds.
Figures measure(const std::filesystem::path& res, const std::filesystem::path& data, int balls, int speed)
{
    const std::unique_ptr<HeadlessGame> engine = HeadlessGame::start(res, data, drawSeed);
    if (!engine) {
        std::exit(1);
    }
    yb::Director::instance().setView(yb::HeadlessView::create(1080, 1920));
    yb::SettingsStore& store = yb::SettingsStore::current();
    store.setText(keys::brickData, board);
    store.setInt(keys::nowStage, balls + 10);
    store.setInt(keys::nowBallCount, balls);
    store.flush();
    HeadlessGame::runGame();
    GameScene* game = HeadlessGame::game();
    if (game == nullptr || !game->fireVolley(angle)) {
        std::fprintf(stderr, "no volley to measure\n");
        std::exit(1);
    }
    game->getVolleyControls()->setSpeed(speed);
    std::vector<std::pair<int, double>> frames;
    while (!game->isReady()) {
        const auto start = Clock::now();
        HeadlessGame::stepFrame();
        const double spent = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        frames.emplace_back(game->getShotBalls() - game->getReturnedBalls(), spent);
    }
    int peak = 0;
    for (const auto& [flying, spent] : frames) {
        peak = std::max(peak, flying);
    }
    std::vector<double> millis;
    double flyingSum = 0;
    for (const auto& [flying, spent] : frames) {
        if (2 * flying >= peak) {
            millis.push_back(spent);
            flyingSum += flying;
        }
    }
    std::sort(millis.begin(), millis.end());
    if (millis.empty()) {
        return {};
    }
    const auto measured = static_cast<int>(millis.size());
    return { measured, peak, flyingSum / measured, millis[millis.size() / 2], millis[millis.size() * 99 / 100],
        millis.back() };
}

} // namespace

int main()
{
    const char* res = std::getenv("YB_RES_DIR");
    if (res == nullptr) {
        std::fprintf(stderr, "YB_RES_DIR is not set\n");
        return 1;
    }
    yb::setLogSink([](std::string_view, std::string_view) {});
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "yb-fast-forward-bench";
    std::printf("%6s %6s %7s %6s %7s %9s %9s %9s\n", "balls", "speed", "frames", "peak", "flying", "median", "p99",
        "max");
    for (const int balls : { 300, 1000 }) {
        for (const int speed : { 1, VolleyControls::topSpeed }) {
            std::filesystem::remove_all(data);
            const Figures figures = measure(res, data, balls, speed);
            std::printf("%6d %5dx %7d %6d %7.0f %7.2fms %7.2fms %7.2fms\n", balls, speed, figures.frames, figures.peak,
                figures.flying, figures.median, figures.p99, figures.max);
        }
    }
    std::filesystem::remove_all(data);
    return 0;
}
