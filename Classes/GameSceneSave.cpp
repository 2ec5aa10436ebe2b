// The saved board: written after every turn, read back when a game is continued.
#include "BoardText.h"
#include "Brick.h"
#include "GameScene.h"
#include "Item.h"
#include "MainScene.h"
#include "PlayObserver.h"
#include "RandomSource.h"
#include "SettingsKeys.h"
#include "base/Log.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <utility>

using yb::Vec2;

namespace {

constexpr int pickupKinds = 10;
constexpr int coinKind = pickupKinds + Item::typeCoin;
/// A board from play holds at most seven rows of seven cells and the odd
/// random bounce, under 2 KiB of text; a stored one beyond either of these
/// did not come from play, and reading or building it all would hold up the
/// start for seconds (minutes under the sanitizers).
constexpr std::size_t mostRecords = 500;
constexpr std::size_t mostTextBytes = 64 * 1024;

} // namespace

void GameScene::SaveBricksToDB()
{
    if (!m_playing) {
        return;
    }
    if (!m_volleyOpen) {
        settleBoard();
    }
    storeSettledGame(resumableAngle());
}

void GameScene::storeSettledGame(int angle)
{
    const SettledGame::Numbers& numbers = m_settled.numbers();
    yb::SettingsStore& store = yb::SettingsStore::current();
    store.setInt(keys::nowBallCount, numbers.ballCount);
    store.setInt(keys::firstPositionX, numbers.launchX);
    store.setInt(keys::nowStage, numbers.stage);
    store.setInt(keys::topPoint, numbers.topPoint);
    const std::string board = BoardText::format(m_settled.records());
    store.setText(keys::brickData, board);
    store.setInt(keys::gameAngle, angle);
    // No draws are taken between a turn's descent and its store: a restart
    // goes on from here with the draws the next volley would have had.
    if (const std::optional<RandomSource::Position> draws = RandomSource::position()) {
        store.setText(keys::randomPosition, std::to_string(draws->seed) + " " + std::to_string(draws->draws));
    }
    if (m_observer) {
        m_observer->turnStored({ numbers.stage, numbers.ballCount, numbers.launchX, m_settledCoins, board });
    }
    // The coins go with the board they were taken from: a kill leaves both or neither.
    commitWithCoins(std::exchange(m_settledCoins, 0));
    m_settledStored = true;
}

void GameScene::commitWithCoins(int coins)
{
    if (coins == 0) {
        yb::SettingsStore::current().flush();
        return;
    }
    // The coin operation's flush commits the writes made before it too.
    MainScene::setCoinNumberAdd(coins);
}

int GameScene::takeUnstoredCoins()
{
    return std::exchange(m_settledCoins, 0) + std::exchange(m_volleyCoins, 0);
}

int GameScene::resumableAngle() const
{
    return m_volleyOpen && m_volleyResumable ? m_shootAngle : 0;
}

void GameScene::storeLooseCoins()
{
    if (!m_volleyResumable && m_volleyCoins != 0) {
        MainScene::setCoinNumberAdd(std::exchange(m_volleyCoins, 0));
    }
}

SettledGame::Numbers GameScene::settledNumbers() const
{
    return { m_stage, m_ballCount, static_cast<int>(m_launchPoint.x), m_topPoint };
}

void GameScene::settleBoard()
{
    m_settled = SettledGame::ofBoard(*m_board, settledNumbers());
}

std::string GameScene::boardText() const
{
    return BoardText::format(SettledGame::ofBoard(*m_board, {}).records());
}

void GameScene::GetBricksFromDB()
{
    const std::string text = yb::SettingsStore::current().getText(keys::brickData, "");
    if (text.empty()) {
        return;
    }
    if (text.size() > mostTextBytes) {
        yb::log("GetBricksFromDB: a board text of %zu bytes is not restored", text.size());
        return;
    }
    yb::log("%s", text.c_str());
    const std::optional<std::vector<BoardText::Record>> records = BoardText::parse(text);
    if (!records) {
        return;
    }
    if (records->size() > mostRecords) {
        yb::log("GetBricksFromDB: %zu records, the first %zu restored", records->size(), mostRecords);
    }
    const std::size_t restored = std::min(records->size(), mostRecords);
    for (std::size_t i = 0; i < restored; ++i) {
        const BoardText::Record& record = (*records)[i];
        restoreRecord(record.kind, record.count, Vec2(static_cast<float>(record.x), static_cast<float>(record.y)));
    }
}

void GameScene::restoreRecord(int kind, int count, Vec2 position)
{
    if (kind >= Brick::typePlain && kind <= Brick::typeGolden) {
        ++m_brickSerial;
        const char* picture = kind == Brick::typeGolden ? "ui/goldblock.png" : "ui/brick.png";
        if (Brick* brick = addBrick(picture, kind, count, position)) {
            // The restored count is the start count: the undamaged tint.
            brick->setColorBrick();
        }
    } else if (kind >= pickupKinds && kind < coinKind) {
        const std::string picture = "ui/item_" + IntToString(kind - pickupKinds) + ".png";
        addPickup(picture.c_str(), kind - pickupKinds, position);
    } else if (kind >= coinKind) {
        // At the z of every pickup: the board lists its children by z, and a
        // coin above the others would move its record behind theirs at the
        // next save.
        addPickup("ui/p_coin.png", Item::typeCoin, position);
    }
}
