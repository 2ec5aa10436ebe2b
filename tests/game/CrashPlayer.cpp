// The bot's game in a process of its own, for the crash test: `record` plays
// and prints every state the store passes through, `play` plays the same
// game silently (to be killed), `restore` starts a game from the store and
// prints what it rebuilt.
//
//   crash_player record|play DATA_DIR SEED TURNS
//   crash_player restore DATA_DIR
//
// Between turns the bot buys in the skin shop the cheapest skin the balance
// covers. The package files come from $YB_RES_DIR.
#include "GameScene.h"
#include "PlayBot.h"
#include "SettingsKeys.h"
#include "ShopLayer.h"
#include "base/Log.h"
#include "files/FileLookup.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "settings/SettingsStore.h"
#include "ui/Button.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// The owned skins, as "1,2,5".
std::string ownedSkins()
{
    const yb::SettingsStore& store = yb::SettingsStore::current();
    std::string owned;
    for (int n = 1; n <= keys::skinCount; ++n) {
        if (store.getBool(keys::isUnlockedPrefix + std::to_string(n), false)) {
            owned += (owned.empty() ? "" : ",") + std::to_string(n);
        }
    }
    return owned;
}

/// The stored game as one line: stage, balls, launch x, best, lost, coins, owned skins, board.
std::string storedGame()
{
    const yb::SettingsStore& store = yb::SettingsStore::current();
    return std::to_string(store.getInt(keys::nowStage, 0)) + "\t"
        + std::to_string(store.getInt(keys::nowBallCount, keys::defaultBallCount)) + "\t"
        + std::to_string(store.getInt(keys::firstPositionX, keys::defaultFirstPositionX)) + "\t"
        + std::to_string(store.getInt(keys::topPoint, 0)) + "\t" + std::to_string(store.getInt(keys::isOver, 0)) + "\t"
        + std::to_string(store.getInt(keys::coinNum, 0)) + "\t" + ownedSkins() + "\t"
        + store.getText(keys::brickData, "");
}

/// Opens the skin shop over the game and taps the cheapest locked skin the
/// balance covers, which buys it; closes the shop again.
void buyCheapestSkin()
{
    yb::Scene* scene = yb::Director::instance().getRunningScene();
    ShopLayer* shop = scene ? ShopLayer::create() : nullptr;
    if (shop == nullptr) {
        return;
    }
    scene->addChild(shop, 100);
    const yb::SettingsStore& store = yb::SettingsStore::current();
    const std::vector<std::optional<std::string>> prices
        = ShopLayer::readCatalogue(yb::FileLookup::instance().readText("BallSkins.json"));
    for (int n = 2; n <= keys::skinCount && n <= static_cast<int>(prices.size()); ++n) {
        const int price = prices[n - 1] ? std::atoi(prices[n - 1]->c_str()) : 0;
        if (!store.getBool(keys::isUnlockedPrefix + std::to_string(n), false) && price > 0
            && price <= shop->getCoinCount()) {
            shop->selectItem(shop->getCell(n));
            break;
        }
    }
    shop->removeFromParent();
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
    const auto recordChange = [&] {
        if (!record) {
            return;
        }
        // Every store write of the game is flushed in the frame that makes it.
        std::string now = storedGame();
        if (now != last) {
            std::printf("S\t%s\n", now.c_str());
            last = std::move(now);
        }
    };
    HeadlessGame::runGame();
    PlayBot bot(seed);
    bot.setStep([&] {
        HeadlessGame::stepFrame();
        recordChange();
    });
    for (int turn = 0; turn < turns; ++turn) {
        if (!bot.playTurn()) {
            std::fprintf(stderr, "crash_player: turn %d did not end\n", turn + 1);
            return 1;
        }
        buyCheapestSkin();
        recordChange();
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
    std::printf("R\t%d\t%d\t%d\t%d\t%d\t%s\n", game->getStage(), game->getBallCount(),
        static_cast<int>(game->getLaunchPoint().x), game->getTopPoint(), game->getCoinNumber(),
        game->boardText().c_str());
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
