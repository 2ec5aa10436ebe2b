// The board: the row generator, the descent, the laser sweeps.
#include "Brick.h"
#include "GameScene.h"
#include "Item.h"
#include "RandomSource.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "text/BitmapLabel.h"

using yb::Vec2;

namespace {

/// Draws at or below this leave an ordinary cell blank.
constexpr std::uint32_t blankDraws = 19;
constexpr int bricksPerTagRange = GameScene::lastBrickTag - GameScene::firstBrickTag + 1;
constexpr float descentTime = 0.5f;
/// Tags the descent's moves, so that a descent that comes before the last
/// one has finished can take their place.
constexpr int descentTag = 175;

bool isBrickTag(int tag)
{
    return tag >= GameScene::firstBrickTag && tag <= GameScene::lastBrickTag;
}

int drawColumn(std::uint32_t divisor)
{
    return static_cast<int>(RandomSource::drawMod(divisor));
}

} // namespace

void GameScene::SetBricks()
{
    ++m_stage;
    m_ballCount += m_newBalls;
    m_ballCountLabel->setString(ballCountText(m_ballCount));
    m_ballCountLabel->setPosition(m_launchPoint.x, m_launchPoint.y + 60);
    m_ballCountLabel->runAction(yb::actions::scaleTo(0.3f, 0.6f));

    // The coin column is always another column than the pickup's: to its
    // right when the pickup is in the left three, else to its left.
    const int pickupColumn = drawColumn(columns);
    const int coinColumn = pickupColumn <= 2 ? drawColumn(6 - pickupColumn) + pickupColumn + 1
                                             : drawColumn(static_cast<std::uint32_t>(pickupColumn));
    for (int column = 0; column < columns; ++column) {
        const Vec2 centre = newCellCentre(column);
        if (column == pickupColumn) {
            addPickup("ui/item_0.png", Item::typeExtraBall, centre);
        } else if (m_stage % 2 == 0 && column == coinColumn) {
            continue;
        } else if (m_stage % 3 == 1 && column == coinColumn) {
            addPickup("ui/p_coin.png", Item::typeCoin, centre);
        } else {
            fillBrickCell(centre);
        }
    }
    DownBricksLayer();
}

Vec2 GameScene::newCellCentre(int column) const
{
    const float x = m_brickGap + m_brickSize / 2 + cellPitch() * static_cast<float>(column);
    const float y = m_visibleSize.height - (m_brickGap + m_brickSize / 2) - m_bottomSpace / 2 + 100;
    return { x, y };
}

Item* GameScene::addPickup(const char* picture, int type, Vec2 centre)
{
    ++m_itemSerial;
    Item* item = Item::spriteWithFile(picture, type);
    if (item == nullptr) {
        return nullptr;
    }
    item->setPosition(centre);
    item->setTag(firstItemTag + m_itemSerial);
    m_board->addChild(item, 2);
    return item;
}

void GameScene::fillBrickCell(Vec2 centre)
{
    const int limit = m_stage / 4 + 45;
    if (RandomSource::drawMod(static_cast<std::uint32_t>(limit)) <= blankDraws) {
        yb::log("blank!");
        return;
    }
    ++m_brickSerial;
    if (m_stage % 30 == 0 && m_countGoldenBrick <= 0) {
        // One golden brick at a time, and none again until the bonus offer resets the flag.
        if (m_hasGoldenBrick == 0 && addBrick("ui/goldblock.png", Brick::typeGolden, 10, centre) != nullptr) {
            addcountGoldenBrick();
        }
        return;
    }
    if (m_stage % 5 != 0) {
        addBrick("ui/brick.png", Brick::typePlain, m_stage, centre);
    } else {
        addBrick("ui/brick.png", Brick::typeDoubleCount, 2 * m_stage, centre);
    }
}

Brick* GameScene::addBrick(const char* picture, int type, int count, Vec2 centre)
{
    Brick* brick = Brick::spriteWithFile(picture);
    if (brick == nullptr) {
        return nullptr;
    }
    brick->setPosition(centre);
    brick->setType(type);
    brick->setLabel();
    // Serials past the tag range start it again rather than spill into the
    // pickups' tags; bricks that far apart are never on the board together.
    brick->setTag(firstBrickTag + m_brickSerial % bricksPerTagRange);
    brick->setCount(count);
    m_board->addChild(brick, 0);
    return brick;
}

void GameScene::DownBricksLayer()
{
    yb::log("downBrick!!!!");
    const std::string stageText = thousandsText(m_stage);
    m_stageLabel->setString(stageText);
    if (m_stage >= m_topPoint) {
        m_topPoint = m_stage;
        m_bestLabel->setString(stageText);
    }
    // Where this descent leaves the board is the game the store gets next:
    // at the loss-line test, or when a volley is fired before it.
    m_settled = SettledGame::afterDescent(*m_board, m_settled, cellPitch(), settledNumbers());
    m_settledStored = false;
    const std::vector<yb::Node*> children = m_board->getChildren();
    for (yb::Node* child : children) {
        descend(*child);
        if (isBrickTag(child->getTag())) {
            if (auto* brick = dynamic_cast<Brick*>(child)) {
                brick->setColorBrick(child, 0);
            }
        }
    }
    m_dopingCount = 1;
    const int descent = ++m_descents;
    runAction(yb::actions::sequence({ yb::actions::delay(0.6f), yb::actions::call([this, descent]() {
                                         // A turn that ended within the test's delay has a test of its own,
                                         // on a board one row further down.
                                         if (descent == m_descents) {
                                             CheckGameOver();
                                         }
                                     }) }));
}

void GameScene::descend(yb::Node& child)
{
    yb::Action* move = nullptr;
    if (const std::optional<Vec2> settled = m_settled.positionOf(child);
        settled && *settled != child.getPosition() - Vec2(0, cellPitch())) {
        // Still coming down from the last descent, which a quick turn cut short.
        child.stopActionByTag(descentTag);
        move = yb::actions::moveTo(descentTime, *settled);
    } else {
        move = yb::actions::moveBy(descentTime, Vec2(0, -cellPitch()));
    }
    move->setTag(descentTag);
    child.runAction(move);
}

void GameScene::Break_H(float y)
{
    yb::log("break_h");
    hitBricks([y](const yb::Node& brick) { return brick.getPositionY() == y; });
}

void GameScene::Break_V(float x)
{
    yb::log("break_v");
    hitBricks([x](const yb::Node& brick) { return brick.getPositionX() == x; });
}

void GameScene::hitBricks(const std::function<bool(const yb::Node&)>& onLine)
{
    // Taken first: bricks that break leave the board during the sweep.
    std::vector<yb::RefPtr<Brick>> onTheLine;
    for (yb::Node* child : m_board->getChildren()) {
        if (isBrickTag(child->getTag()) && onLine(*child)) {
            if (auto* brick = dynamic_cast<Brick*>(child)) {
                onTheLine.emplace_back(brick);
            }
        }
    }
    for (const yb::RefPtr<Brick>& brick : onTheLine) {
        brick->SetDopingCount(m_dopingCount);
        brick->disCount(m_stage, 1);
    }
}
