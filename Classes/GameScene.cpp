#include "GameScene.h"

#include "LFStrings.h"
#include "MainScene.h"
#include "PlayObserver.h"
#include "RandomSource.h"
#include "SDKManager.h"
#include "SettingsKeys.h"
#include "VolleyControls.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"
#include "render/ColorLayer.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "settings/SettingsStore.h"
#include "text/BitmapLabel.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

namespace actions = yb::actions;
using yb::Vec2;

namespace {

constexpr float worldSpeed = 2.0f;
constexpr Vec2 worldGravity { 0, -98 };
/// The wall outline is this much lower than the screen, with the ceiling
/// above the HUD band and the bottom just under the floor line.
constexpr float wallHeightInset = 615;
constexpr float wallBorderWidth = 3;
constexpr std::uint32_t contactWithBalls = 8;
constexpr yb::Color3B hudBlueGrey { 67, 103, 166 };
/// The HUD's top line, below the screen's top edge.
constexpr float hudTopOffset = 100;
/// Far beyond any game played (one turn a second for four months), and
/// far enough from the int range that twice it, a brick's count, fits.
constexpr int highestStage = 10'000'000;

void addWalls(yb::Scene& scene, yb::Size visible)
{
    // The height H of the screen cancels out at the bottom: H/2 + 100 − (H − 615)/2 is 407.5,
    // which is 6.5 under the floor line at 414. The top edge is at H − 207.5, so on a screen 2208
    // high the outline spans 407.5 to 2000.5. Changing the inset or the offset of 100 moves both
    // edges.
    yb::PhysicsBody* body
        = yb::PhysicsBody::createEdgeBox(yb::Size(GameScene::playfieldWidth, visible.height - wallHeightInset),
            yb::PhysicsMaterial { 1, 1, 0 }, wallBorderWidth);
    if (body == nullptr) {
        return;
    }
    body->setGravityEnable(false);
    body->setContactTestBitmask(contactWithBalls);
    yb::Node* walls = yb::Node::create();
    walls->setTag(GameScene::wallTag);
    walls->setPosition(visible.width / 2, visible.height / 2 + 100);
    walls->setPhysicsBody(body);
    scene.addChild(walls);
}

} // namespace

yb::Scene* GameScene::createScene()
{
    yb::Scene* scene = yb::Scene::create();
    if (scene == nullptr) {
        return nullptr;
    }
    // Only the view changes: the layout, and so the play, is the same either way.
    const bool wholeBoard = yb::SettingsStore::current().getBool(keys::wholeBoardOnTall, false);
    scene->setFitPolicy(wholeBoard ? yb::FitPolicy::WholeWidth : yb::FitPolicy::FixedHeight);
    yb::PhysicsWorld* world = yb::PhysicsWorld::attachTo(scene);
    if (world == nullptr) {
        return nullptr;
    }
    world->setGravity(worldGravity);
    world->setSpeed(worldSpeed);
    addWalls(*scene, yb::Director::instance().getVisibleSize());

    GameScene* layer = create();
    if (layer == nullptr) {
        return nullptr;
    }
    layer->setName("GameScene");
    layer->setPhyWorld(world);
    scene->addChild(layer);
    return scene;
}

GameScene* GameScene::create()
{
    return createWith<GameScene>();
}

GameScene::~GameScene() = default;

yb::Sprite* GameScene::spriteOrEmpty(yb::Sprite* sprite)
{
    return sprite ? sprite : yb::Sprite::createEmpty();
}

bool GameScene::init()
{
    if (!Layer::init()) {
        return false;
    }
    m_visibleSize = yb::Director::instance().getVisibleSize();
    m_ballCount = 1;
    m_brickGap = 13.5f;
    m_brickSize = 162;
    m_bottomSpace = 628;
    m_ballSpeed = 350;
    m_dopingCount = 1;
    m_ballKind = 1;

    m_observer = PlayObserver::current();
    readStoredGame();
    addBoardAndBackground();
    addPauseMenu();
    addVolleyControls();

    yb::log("restart GAME!!!!");
    const int interruptedAngle = m_stage == 0 ? 0 : storedInRange(keys::gameAngle, 0, lowestShootAngle, highestShootAngle);
    if (m_observer) {
        m_observer->gameEntered(*this, m_stage == 0, interruptedAngle);
    }
    StartGame();
    resumeInterruptedVolley(interruptedAngle);
    addPlayListeners();
    return true;
}

bool GameScene::takesPlayerInput() const
{
    return !m_observer || m_observer->isPlayerInput();
}

void GameScene::resumeInterruptedVolley(int angle)
{
    if (angle != 0) {
        m_ready = false;
        m_shootAngle = angle;
        StartShoot();
    }
}

int GameScene::storedInRange(const char* key, int fallback, int lowest, int highest)
{
    // Read within what play writes: a tampered or damaged store must not
    // overflow the row generator, fire a volley that never lands or start
    // a game of a billion balls.
    const int stored = yb::SettingsStore::current().getInt(key, fallback);
    if (stored == fallback) {
        return stored;
    }
    const int value = std::clamp(stored, lowest, highest);
    if (value != stored) {
        yb::log("stored %s %d is out of play's range; %d used", key, stored, value);
    }
    return value;
}

void GameScene::readStoredGame()
{
    yb::SettingsStore& store = yb::SettingsStore::current();
    m_skinIndex = store.getInt(keys::selectedSkin, keys::defaultSkin);
    if (m_skinIndex < 1 || m_skinIndex > keys::skinCount) {
        // No such ball: its picture would be empty, a ball of no size that never lands.
        yb::log("stored %s %d is no skin; %d used", keys::selectedSkin, m_skinIndex, keys::defaultSkin);
        m_skinIndex = keys::defaultSkin;
    }
    m_ballImage = "ballskin_" + IntToString(m_skinIndex) + "_small" + ".png";
    // A lost game is cleared before anything of it is read.
    if (store.getInt(keys::isOver, 0) > 0) {
        clearStoredGame();
    }
    m_topPoint = store.getInt(keys::topPoint, 0);
    m_stage = storedInRange(keys::nowStage, 0, 0, highestStage);
    // One ball to start with and at most one more for each row since.
    m_ballCount = storedInRange(keys::nowBallCount, keys::defaultBallCount, 1, m_stage + 1);
    m_firstPositionX = store.getInt(keys::firstPositionX, keys::defaultFirstPositionX);
    if (m_stage != 0) {
        resumeRandomDraws();
    }
}

void GameScene::resumeRandomDraws() const
{
    // The draws go on from where the stored game's turn left them, so that
    // the game goes on as it would have without the stop; draws set from
    // outside (a test's) are left alone.
    const std::string stored = yb::SettingsStore::current().getText(keys::randomPosition, "");
    unsigned long long seed = 0;
    unsigned long long draws = 0;
    char end = 0;
    if (stored.empty() || std::sscanf(stored.c_str(), "%llu %llu%c", &seed, &draws, &end) != 2 || seed == 0
        || seed > UINT32_MAX) {
        return;
    }
    if (RandomSource::seedIfUnseeded()) {
        RandomSource::seek({ static_cast<std::uint32_t>(seed), draws });
    }
}

void GameScene::addBoardAndBackground()
{
    m_board = yb::Layer::create();
    m_board->setContentSize(yb::Size(playfieldWidth, m_visibleSize.height));
    m_board->setPosition((m_visibleSize.width - playfieldWidth) / 2, 0);
    addChild(m_board, 2);

    // Wide enough for the whole playfield too: the whole-width fit shows
    // the parts of it that reach past a narrow screen's edges.
    const float left = std::min(0.0f, m_board->getPositionX());
    const float width = std::max(m_visibleSize.width, playfieldWidth);
    m_background = yb::ColorLayer::create(yb::Color4B(44, 48, 55, 255), width, m_visibleSize.height);
    m_background->setPosition(left, 0);
    addChild(m_background, 1);
}

void GameScene::addPauseMenu()
{
    m_pauseButton = yb::MenuItemImage::create("ui/pause.png", "ui/pause.png", [this](yb::Ref*) { PauseGame(); });
    m_pauseButton->setPosition(-100, m_visibleSize.height - hudTopOffset);
    m_pauseMenu = yb::Menu::create({ m_pauseButton });
    m_pauseMenu->setAnchorPoint(Vec2(0, 0));
    m_pauseMenu->setPosition(0, 0);
    addChild(m_pauseMenu, 11);
    // A recording that plays has no pause: its dialog leads to other games.
    m_pauseMenu->setVisible(takesPlayerInput());
}

void GameScene::addVolleyControls()
{
    const bool shown = takesPlayerInput()
        && yb::SettingsStore::current().getBool(keys::fastForwardShown, keys::defaultFastForwardShown);
    VolleyControls::Callbacks callbacks;
    callbacks.speedChanged = [this](int speed) {
        if (m_observer) {
            m_observer->speedChanged(m_steps, speed);
        }
    };
    callbacks.recall = [this]() { recallBalls(); };
    m_volleyControls = VolleyControls::create(m_visibleSize, shown, std::move(callbacks));
    addChild(m_volleyControls, 11);
}

void GameScene::StartGame()
{
    m_ready = true;
    m_playing = true;
    addBoardBackdrop();
    slideInPauseButton();
    addStageLabel();
    addBestLabels();
    addCoinDisplay();
    InitBall();
    if (m_stage == 0) {
        SetBricks();
        guide();
    } else {
        GetBricksFromDB();
        settleBoard();
        m_settledStored = true;
    }
}

void GameScene::addBoardBackdrop()
{
    // Integer arithmetic on purpose: the backdrop is 1242 wide on every screen.
    const int extra = static_cast<int>(m_visibleSize.width - playfieldWidth);
    yb::ColorLayer* backdrop = yb::ColorLayer::create(
        yb::Color4B(30, 35, 44, 255), m_visibleSize.width - extra, m_visibleSize.height - m_bottomSpace);
    // The halving is integer division as well: a margin of 415 puts the left edge at 207, not
    // 207.5.
    backdrop->setPosition(static_cast<float>(extra / 2), floorLine());
    addChild(backdrop, 1);
}

void GameScene::slideInPauseButton()
{
    const Vec2 shown(100, m_visibleSize.height - hudTopOffset);
    m_pauseButton->runAction(
        actions::sequence({ actions::delay(1.0f), actions::easeBackOut(actions::moveTo(1.0f, shown)) }));
}

void GameScene::addStageLabel()
{
    const float top = m_visibleSize.height - hudTopOffset;
    m_stageLabel = addHudLabel(
        thousandsText(m_stage), Vec2(0.5f, 0.5f), yb::TextHAlignment::Center, Vec2(m_visibleSize.width / 2, top));
    // It unfolds vertically.
    m_stageLabel->setScale(1.5f, 0);
    m_stageLabel->runAction(actions::scaleTo(0.8f, 1.5f, 1.5f));
}

void GameScene::addBestLabels()
{
    // Both labels are anchored at their right end, so they come to rest with their right edges 160
    // and 50 from the screen edge, and a longer score grows to the left.
    const float top = m_visibleSize.height - hudTopOffset;
    const Vec2 offScreen(m_visibleSize.width + 300, top);
    m_bestCaption
        = addHudLabel(LFStrings::getValue("TEXT_LANGUAGE_003"), Vec2(1, 0.5f), yb::TextHAlignment::Right, offScreen);
    m_bestCaption->setScale(0.8f);
    m_bestCaption->runAction(actions::easeBackOut(actions::moveTo(0.3f, Vec2(m_visibleSize.width - 160, top))));

    m_bestLabel = addHudLabel(thousandsText(m_topPoint), Vec2(1, 0.5f), yb::TextHAlignment::Right, offScreen);
    m_bestLabel->runAction(actions::easeBackOut(actions::moveTo(0.3f, Vec2(m_visibleSize.width - 50, top))));
}

yb::BitmapLabel* GameScene::addHudLabel(
    const std::string& text, Vec2 anchor, yb::TextHAlignment alignment, Vec2 position)
{
    yb::BitmapLabel* label = yb::BitmapLabel::create(text, hudFont, alignment);
    label->setAnchorPoint(anchor);
    label->setColor(hudBlueGrey);
    label->setAlignment(alignment, yb::TextVAlignment::Center);
    label->setPosition(position);
    addChild(label, 2);
    return label;
}

void GameScene::addCoinDisplay()
{
    m_coinIcon = spriteOrEmpty(yb::Sprite::createWithSpriteFrameName("bs_number_coin.png"));
    m_coinIcon->setPosition(100, 300);
    m_coinIcon->setScale(1, 0);
    addChild(m_coinIcon, 2);
    m_coinIcon->runAction(actions::scaleTo(0.5f, 1, 1));

    m_coinNumber = yb::SettingsStore::current().getInt(keys::coinNum, 0);
    m_coinLabel = yb::BitmapLabel::create(IntToString(m_coinNumber), hudFont, yb::TextHAlignment::Left);
    m_coinLabel->setAnchorPoint(Vec2(0, 0.5f));
    m_coinLabel->setColor(yb::Color3B::white());
    m_coinLabel->setScale(1, 0);
    m_coinLabel->setPosition(m_coinIcon->getPositionX() + 50, m_coinIcon->getPositionY() - 10);
    addChild(m_coinLabel, 2);
    m_coinLabel->runAction(actions::scaleTo(0.8f, 1, 1));
}

void GameScene::InitBall()
{
    yb::Sprite* ball = spriteOrEmpty(yb::Sprite::createWithSpriteFrameName(m_ballImage));
    const float x = m_stage == 0 ? m_visibleSize.width / 2 : launchXOnTheFloor(ball->getContentSize().width);
    ball->setPosition(x, floorLine() + ball->getContentSize().height / 2);
    ball->setTag(1);
    addChild(ball, 4);
    m_launchPoint = ball->getPosition();
    m_landedBallTag = 1;

    m_arrow = spriteOrEmpty(yb::Sprite::create("ui/arrow.png"));
    m_arrow->setAnchorPoint(Vec2(1, 0.5f));
    m_arrow->setPosition(m_launchPoint);
    m_arrow->setScale(0);
    addChild(m_arrow, 3);

    m_helpLine = spriteOrEmpty(yb::Sprite::create("ui/help_line.png"));
    m_helpLine->setScale(0);
    m_helpLine->setAnchorPoint(Vec2(1, 0.5f));
    m_helpLine->setOpacity(100);
    m_helpLine->setPosition(-20, m_arrow->getContentSize().height / 2);
    m_arrow->addChild(m_helpLine, 5);

    m_ballCountLabel = yb::BitmapLabel::create(ballCountText(m_ballCount), hudFont, yb::TextHAlignment::Center);
    m_ballCountLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_ballCountLabel->setColor(yb::Color3B::white());
    m_ballCountLabel->setPosition(m_launchPoint.x, m_launchPoint.y + 70);
    m_ballCountLabel->setScale(0.6f);
    addChild(m_ballCountLabel, 5);
}

float GameScene::launchXOnTheFloor(float ballWidth) const
{
    // Where a ball can land: between the side walls.
    const float left = (m_visibleSize.width - playfieldWidth) / 2 + ballWidth / 2;
    const float right = (m_visibleSize.width + playfieldWidth) / 2 - ballWidth / 2;
    const float x = std::clamp(static_cast<float>(m_firstPositionX), left, right);
    if (x != static_cast<float>(m_firstPositionX)) {
        yb::log("stored %s %d is off the floor; %d used", keys::firstPositionX, m_firstPositionX, static_cast<int>(x));
    }
    return x;
}

void GameScene::AddCoin(int n)
{
    m_coinNumber += n;
    // Shown as it is, not counted up to.
    m_coinShown = m_coinNumber;
    m_coinTarget = m_coinNumber;
    m_coinLabel->setString(IntToString(m_coinNumber));
    if (m_volleyOpen) {
        // Not from inside the volley's contacts: a durable flush there would
        // cost the frame, and a kill would leave it paid beside a board that
        // still holds the coin. Stored with the board its turn ends in, or,
        // for a volley no restart fires again, at the next frame.
        m_volleyCoins += n;
    } else {
        MainScene::setCoinNumberAdd(n);
    }
}

void GameScene::updateCoinLabel(int target)
{
    // Counting starts from the number on the label, not from m_coinNumber: with 120 shown and a
    // target of 150, update() needs 30 frames.
    m_coinShown = parseInt(m_coinLabel->getString());
    m_coinTarget = target;
    if (m_coinShown != m_coinTarget) {
        // A step of 1 lands on the target exactly; a larger one could jump over it, and update()
        // stops only when both numbers are equal.
        m_coinStep = 1;
    }
}

void GameScene::update(float dt)
{
    ++m_steps;
    turnHeldKey(dt);
    storeLooseCoins();
    watchForStalledBalls(dt);
    m_volleyControls->advance(dt);
    if (m_coinShown == m_coinTarget) {
        return;
    }
    m_coinShown += m_coinTarget > m_coinShown ? m_coinStep : -m_coinStep;
    m_coinLabel->setString(IntToString(m_coinShown));
}

void GameScene::onEnter()
{
    Layer::onEnter();
    scheduleUpdate();
    m_coinListener = yb::CustomListener::create(events::coinChange, [this](yb::CustomEvent&) {
        // The stored balance and what this game took and did not store yet.
        m_coinNumber = yb::SettingsStore::current().getInt(keys::coinNum, 0) + getUnstoredCoins();
        updateCoinLabel(m_coinNumber);
    });
    yb::Director::instance().getEventDispatcher().addListenerWithFixedPriority(
        m_coinListener.get(), events::listenerPriority);
    SDKManager::VidRequest();
    SDKManager::preloadMiniGame([](const std::string&) {});
    m_hasGoldenBrick = 0;
    m_countGoldenBrick = 0;
}

void GameScene::onExit()
{
    storeLooseCoins();
    if (m_coinListener) {
        yb::Director::instance().getEventDispatcher().removeListener(m_coinListener.get());
        m_coinListener.reset();
    }
    unscheduleUpdate();
    Layer::onExit();
}

void GameScene::clearStoredGame(std::optional<int> topPoint, int coins)
{
    yb::SettingsStore& store = yb::SettingsStore::current();
    store.setText(keys::brickData, "");
    store.setInt(keys::connect, 0);
    store.setInt(keys::nowBallCount, keys::defaultBallCount);
    store.setInt(keys::firstPositionX, keys::resetFirstPositionX);
    store.setInt(keys::nowStage, 0);
    // A volley in flight belongs to the game being cleared, and so do its
    // recording and its random draws.
    store.setInt(keys::gameAngle, 0);
    store.setText(keys::replayFile, "");
    store.setText(keys::randomPosition, "");
    if (topPoint) {
        store.setInt(keys::topPoint, *topPoint);
    }
    store.setInt(keys::isOver, 0);
    commitWithCoins(coins);
}

std::string GameScene::IntToString(int value)
{
    return std::to_string(value);
}

std::string GameScene::thousandsText(int value)
{
    const std::string digits = IntToString(value);
    // A minus sign is no digit: groups are counted from the right up to it.
    const std::size_t firstDigit = value < 0 ? 1 : 0;
    std::string text = digits.substr(0, firstDigit);
    for (std::size_t i = firstDigit; i < digits.size(); ++i) {
        const std::size_t left = digits.size() - i;
        // A comma goes before a digit when a multiple of three digits remains, but not before the
        // first one: "-1234" becomes "-1,234", while "-123" stays as it is.
        if (i > firstDigit && left % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

std::string GameScene::ballCountText(int balls)
{
    return "x" + IntToString(balls);
}

float GameScene::floorLine() const
{
    // With a bottom space of 628 this is 314 + 100 = 414. The walls are placed by their own
    // constants, so a change here must be matched there.
    return m_bottomSpace / 2 + 100;
}

int GameScene::parseInt(const std::string& text)
{
    int value = 0;
    // Reading stops at the first character that is no digit, and value stays 0 if no number fits.
    // "1,234" would give 1, so the coin label has to be written with IntToString() and not
    // thousandsText().
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
