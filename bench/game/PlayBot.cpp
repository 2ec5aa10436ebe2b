#include "PlayBot.h"

#include "GameScene.h"
#include "LFStrings.h"
#include "RandomSource.h"
#include "SettingsKeys.h"
#include "events/EventDispatcher.h"
#include "platform/Engine.h"
#include "render/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "settings/SettingsStore.h"

#include <cstdio>

namespace {

constexpr float frameTime = 1.0f / 60;
constexpr float topBand = 209;
// Least height of an aim point above the launch point; fire() adds one more unit.
constexpr float deadZone = 40;

} // namespace

std::unique_ptr<HeadlessGame> HeadlessGame::start(
    const std::filesystem::path& res, const std::filesystem::path& data, std::uint32_t seed)
{
    yb::EngineConfig config;
    config.runtime.dataDirectory = data;
    config.searchPaths.push_back(res.string());
    auto game = std::make_unique<HeadlessGame>(Key {});
    game->m_engine = std::make_unique<yb::Engine>(std::move(config));
    yb::SpriteFrameCache& frames = yb::SpriteFrameCache::instance();
    if (!frames.addSpriteFramesWithFile("ui/rank.plist") || !frames.addSpriteFramesWithFile("ui/coinshop.plist")
        || !LFStrings::init()) {
        std::fprintf(stderr, "bot: the package files in %s cannot be read\n", res.string().c_str());
        return nullptr;
    }
    RandomSource::useSeed(seed);
    game->m_host = std::make_unique<yb::DesktopHost>(yb::RuntimeConfig::HostMode::Scripted);
    return game;
}

HeadlessGame::~HeadlessGame()
{
    RandomSource::setGenerator({});
}

void HeadlessGame::runGame()
{
    yb::Director::instance().runWithScene(GameScene::createScene());
}

void HeadlessGame::stepFrame()
{
    yb::Director::instance().mainLoop(frameTime);
}

GameScene* HeadlessGame::game()
{
    yb::Scene* scene = yb::Director::instance().getRunningScene();
    return scene ? dynamic_cast<GameScene*>(scene->getChildByName("GameScene")) : nullptr;
}

PlayBot::PlayBot(std::uint32_t seed)
    : m_step(&HeadlessGame::stepFrame)
    , m_state(seed)
{
}

std::uint32_t PlayBot::next()
{
    // SplitMix64: the same aims on every platform.
    m_state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

// A touch that begins and ends at one point is the whole shot. With a launch point at y 400 and a
// visible height of 2208, y runs from 441 to 1997 in whole units; the range must not be empty,
// since its length is the divisor.
void PlayBot::fire(GameScene& game)
{
    const yb::Size visible = yb::Director::instance().getVisibleSize();
    const yb::Vec2 launch = game.getLaunchPoint();
    const auto lowest = static_cast<std::uint32_t>(launch.y + deadZone + 1);
    const auto highest = static_cast<std::uint32_t>(visible.height - topBand - 1);
    const yb::Vec2 at(static_cast<float>(next() % static_cast<std::uint32_t>(visible.width)),
        static_cast<float>(lowest + next() % (highest - lowest)));
    yb::EventDispatcher& dispatcher = yb::Director::instance().getEventDispatcher();
    dispatcher.dispatchTouch(yb::TouchPhase::Began, at);
    dispatcher.dispatchTouch(yb::TouchPhase::Ended, at);
}

std::optional<int> PlayBot::playTurn()
{
    GameScene* game = HeadlessGame::game();
    if (game == nullptr) {
        return std::nullopt;
    }
    fire(*game);
    int frames = 0;
    // A loss ends the wait as well as a finished volley does. The limit is tested before the step,
    // so at most volleyFrameLimit frames are run here.
    while (!game->isReady() && game->isPlaying()) {
        if (frames == volleyFrameLimit) {
            return std::nullopt;
        }
        m_step();
        ++frames;
    }
    // 40 frames are 0.67 s, just past the loss-line test, so isPlaying() below already shows its
    // result.
    for (int i = 0; i < framesAfterTurn; ++i) {
        m_step();
    }
    ++m_turns;
    if (!game->isPlaying()) {
        afterLoss(*game);
    }
    return frames + framesAfterTurn;
}

void PlayBot::afterLoss(GameScene& game)
{
    if (m_revivalsPerGame < 0 || m_gameRevivals < m_revivalsPerGame) {
        // What the revive offer does after a video watched to the end: the
        // revival's save commits "connect" with the cleared board.
        yb::SettingsStore::current().setInt(keys::connect, 1);
        game.ContinueGame();
        ++m_gameRevivals;
        ++m_revivals;
        return;
    }
    game.ResetGame();
    m_step();
    m_gameRevivals = 0;
    ++m_replays;
}
