/*
 * Turns a live board into a row of text that a test can compare. It walks the board's children,
 * keeps those at the asked height that stand on a column centre, and writes one letter for each by
 * its class and type. Cells that no child claims keep the row's default dot and a count of 0.
 */
#include "BoardReading.h"

#include <cmath>

namespace yb::test {
namespace {

char brickCell(const Brick& brick)
{
    switch (brick.getType()) {
    case Brick::typePlain:
        return 'p';
    case Brick::typeDoubleCount:
        return 'd';
    case Brick::typeGolden:
        return 'g';
    default:
        return '?';
    }
}

char itemCell(const Item& item)
{
    switch (item.getType()) {
    case Item::typeExtraBall:
        return 'b';
    case Item::typeCoin:
        return 'c';
    default:
        return '?';
    }
}

} // namespace

int columnOf(float x)
{
    const float column = (x - 94.5f) / 175.5f;
    const float rounded = std::round(column);
    // The tolerance is in columns, about 0.02 board units: 621 gives column 3, while 94 gives
    // -0.003 and is turned down with -1.
    return std::fabs(column - rounded) < 1e-4f && rounded >= 0 && rounded < GameScene::columns
        ? static_cast<int>(rounded)
        : -1;
}

BoardRow readRow(const GameScene& game, float y)
{
    BoardRow row;
    for (const Node* child : game.getBoard()->getChildren()) {
        const int column = columnOf(child->getPositionX());
        if (std::fabs(child->getPositionY() - y) > 1e-3f || column < 0) {
            continue;
        }
        if (const auto* brick = dynamic_cast<const Brick*>(child)) {
            row.cells[static_cast<std::size_t>(column)] = brickCell(*brick);
            row.counts[static_cast<std::size_t>(column)] = brick->getCount();
        } else if (const auto* item = dynamic_cast<const Item*>(child)) {
            row.cells[static_cast<std::size_t>(column)] = itemCell(*item);
        }
    }
    return row;
}

} // namespace yb::test
