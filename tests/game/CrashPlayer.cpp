// The bot's game in a process of its own, for the crash test: `record` plays
// and prints every state the store passes through, `play` plays the same
// game silently (to be killed), `restore` starts a game from the store and
// prints what it rebuilt.
//
//   crash_player record|play DATA_DIR SEED TURNS
//   crash_player restore DATA_DIR
//
// The package files come from $YB_RES_DIR.
#include "GameScene.h"
#include "PlayBot.h"
#include "SettingsKeys.h"
#include "base/Log.h"
#include "settings/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

/// The stored game as one line: stage, balls, launch x, best, lost, board.
std::string storedGame()
{
    const yb::SettingsStore& store = yb::SettingsStore::current();
    return std::to_string(store.getInt(keys::nowStage, 0)) + "\t"
        + std::to_string(store.getInt(keys::nowBallCount, keys::defaultBallCount)) + "\t"
        + std::to_string(store.getInt(keys::firstPositionX, keys::defaultFirstPositionX)) + "\t"
        + std::to_string(store.getInt(keys::topPoint, 0)) + "\t" + std::to_string(store.getInt(keys::isOver, 0)) + "\t"
        + store.getText(keys::brickData, "");
}

int play(const char* data, std::uint32_t seed, int turns, bool record)
{
    const std::unique_ptr<HeadlessGame> engine = HeadlessGame::start(std::getenv("YB_RES_DIR"), data, seed);
    if (!engine) {
        return 1;
    }
    std::string last = storedGame();
    if (record) {
        std::printf("S\t%s\n", last.c_str());
    }
    HeadlessGame::runGame();
    PlayBot bot(seed);
    bot.setStep([&] {
        HeadlessGame::stepFrame();
        if (!record) {
            return;
        }
        // Every store write of the game is flushed in the frame that makes it.
        std::string now = storedGame();
        if (now != last) {
            std::printf("S\t%s\n", now.c_str());
            last = std::move(now);
        }
    });
    for (int turn = 0; turn < turns; ++turn) {
        if (!bot.playTurn()) {
            std::fprintf(stderr, "crash_player: turn %d did not end\n", turn + 1);
            return 1;
        }
    }
    if (record) {
        std::printf("END\n");
    }
    return 0;
}

int restore(const char* data)
{
    const std::unique_ptr<HeadlessGame> engine = HeadlessGame::start(std::getenv("YB_RES_DIR"), data, 1);
    if (!engine) {
        return 1;
    }
    HeadlessGame::runGame();
    const GameScene* game = HeadlessGame::game();
    if (game == nullptr) {
        return 1;
    }
    std::printf("R\t%d\t%d\t%d\t%d\t%s\n", game->getStage(), game->getBallCount(),
        static_cast<int>(game->getLaunchPoint().x), game->getTopPoint(), game->boardText().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    yb::setLogSink([](std::string_view, std::string_view) {});
    const std::string_view mode = argc > 2 ? argv[1] : "";
    if ((mode == "record" || mode == "play") && argc == 5) {
        return play(argv[2], static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)), std::atoi(argv[4]),
            mode == "record");
    }
    if (mode == "restore" && argc == 3) {
        return restore(argv[2]);
    }
    std::fprintf(stderr, "usage: crash_player record|play DATA_DIR SEED TURNS | restore DATA_DIR\n");
    return 2;
}
