// The saved board: written after every turn, read back when a game is continued.
#include "BoardText.h"
#include "Brick.h"
#include "GameScene.h"
#include "Item.h"
#include "SettingsKeys.h"
#include "base/Log.h"
#include "settings/SettingsStore.h"

using yb::Vec2;

namespace {

constexpr int pickupKinds = 10;
constexpr int coinKind = pickupKinds + Item::typeCoin;

} // namespace

void GameScene::SaveBricksToDB()
{
    if (!m_playing) {
        return;
    }
    // During a volley the launch point may already have moved to where its
    // first ball landed; a volley fired again after a restart leaves from
    // where this one started.
    const Vec2 launch = m_ready ? m_launchPoint : m_shootPosition;
    yb::SettingsStore& store = yb::SettingsStore::current();
    store.setInt(keys::nowBallCount, m_ballCount);
    store.setInt(keys::firstPositionX, static_cast<int>(launch.x));
    store.setInt(keys::nowStage, m_stage);
    store.setInt(keys::topPoint, m_topPoint);
    store.setText(keys::brickData, boardText());
    store.flush();
}

std::string GameScene::boardText() const
{
    std::vector<BoardText::Record> records;
    for (const yb::Node* child : m_board->getChildren()) {
        const int tag = child->getTag();
        const int x = static_cast<int>(child->getPositionX());
        const int y = static_cast<int>(child->getPositionY());
        if (tag >= firstBrickTag && tag <= lastBrickTag) {
            if (const auto* brick = dynamic_cast<const Brick*>(child)) {
                records.push_back({ x, y, brick->getType(), brick->getCount() });
            }
        } else if (tag >= firstItemTag) {
            if (const auto* item = dynamic_cast<const Item*>(child)) {
                records.push_back({ x, y, item->getType() + pickupKinds, 0 });
            }
        }
    }
    return BoardText::format(records);
}

void GameScene::GetBricksFromDB()
{
    const std::string text = yb::SettingsStore::current().getText(keys::brickData, "");
    if (text.empty()) {
        return;
    }
    yb::log("%s", text.c_str());
    const std::optional<std::vector<BoardText::Record>> records = BoardText::parse(text);
    if (!records) {
        return;
    }
    for (const BoardText::Record& record : *records) {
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
