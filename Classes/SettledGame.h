#pragma once

#include "BoardText.h"
#include "base/Geometry.h"
#include "base/RefPtr.h"
#include "scene/Node.h"

#include <optional>
#include <vector>

/// The game between two volleys: the board's bricks and pickups where the
/// last descent leaves them, and the numbers stored beside the board. It is
/// what the store keeps and what the loss-line test judges.
///
/// While no volley flies, that is the board on screen. But the player may
/// fire while the rows still come down, before the loss-line test of the
/// turn that just ended; that volley takes pickups and breaks bricks of a
/// board that is then no longer the one its turn left. This keeps that one.
class SettledGame {
public:
    /// A brick centre below this line ends the game; a pickup there vanishes.
    static constexpr float lossLine = 600;

    struct Numbers {
        int stage = 0;
        int ballCount = 1;
        /// The launch x, truncated towards zero.
        int launchX = 0;
        int topPoint = 0;
    };

    SettledGame() = default;

    /// The bricks and pickups of `board` where they are now.
    [[nodiscard]] static SettledGame ofBoard(const yb::Node& board, Numbers numbers);
    /// The bricks and pickups of `board` where a descent of `drop` that
    /// starts now leaves them. One still coming down from the descent that
    /// made `previous` starts from where that one leaves it.
    [[nodiscard]] static SettledGame afterDescent(
        const yb::Node& board, const SettledGame& previous, float drop, Numbers numbers);

    /// A brick lies below the loss line: the test ends the game.
    [[nodiscard]] bool isLost() const { return m_lost; }
    /// The pickups below the loss line, left out of this board: the test
    /// takes them off the one on screen. Kept alive until this goes.
    [[nodiscard]] const std::vector<yb::RefPtr<yb::Node>>& sunkPickups() const { return m_sunk; }
    /// Where this board has `node`, or nothing when it lacks it.
    [[nodiscard]] std::optional<yb::Vec2> positionOf(const yb::Node& node) const;
    /// Takes away every brick and pickup whose centre lies below `top`.
    void clearBelow(float top);

    /// The records of the bricks and pickups, in the board's child order.
    [[nodiscard]] std::vector<BoardText::Record> records() const;
    [[nodiscard]] const Numbers& numbers() const { return m_numbers; }

private:
    struct Piece {
        /// Kept alive for as long as this board is, so that no other node
        /// can take its address meanwhile.
        yb::RefPtr<yb::Node> node;
        yb::Vec2 position;
        BoardText::Record record;
    };

    /// The record of a brick or pickup at `position`, or nothing for any other node.
    [[nodiscard]] static std::optional<BoardText::Record> recordOf(const yb::Node& node, yb::Vec2 position);
    void add(yb::Node& node, yb::Vec2 position);

    std::vector<Piece> m_pieces;
    std::vector<yb::RefPtr<yb::Node>> m_sunk;
    Numbers m_numbers;
    bool m_lost = false;
};
