#pragma once

#include "Brick.h"
#include "GameScene.h"
#include "Item.h"

#include <array>
#include <string>

namespace yb::test {

/// One row of the board as a text of seven cells, left to right: '.' empty,
/// 'b' extra ball, 'c' coin, 'p' plain brick, 'd' double-count brick, 'g'
/// golden brick, '?' anything else. `counts` holds each brick's count.
struct BoardRow {
    std::string cells = ".......";
    std::array<int, GameScene::columns> counts {};
};

/// The bricks and pickups of `game`'s board whose centre is at height `y`.
BoardRow readRow(const GameScene& game, float y);

/// The column of a board x, or -1 when x is no column centre.
int columnOf(float x);

} // namespace yb::test
