#include "SettledGame.h"

#include "Brick.h"
#include "GameScene.h"
#include "Item.h"

#include <algorithm>

namespace {

/// Pickups are stored as their type plus this.
constexpr int pickupKinds = 10;

} // namespace

SettledGame SettledGame::ofBoard(const yb::Node& board, Numbers numbers)
{
    SettledGame game;
    game.m_numbers = numbers;
    for (yb::Node* child : board.getChildren()) {
        game.add(*child, child->getPosition());
    }
    return game;
}

SettledGame SettledGame::afterDescent(const yb::Node& board, const SettledGame& previous, float drop, Numbers numbers)
{
    SettledGame game;
    game.m_numbers = numbers;
    for (yb::Node* child : board.getChildren()) {
        const yb::Vec2 from = previous.positionOf(*child).value_or(child->getPosition());
        game.add(*child, yb::Vec2(from.x, from.y - drop));
    }
    return game;
}

void SettledGame::add(yb::Node& node, yb::Vec2 position)
{
    const std::optional<BoardText::Record> record = recordOf(node, position);
    if (!record) {
        return;
    }
    const bool isBrick = node.getTag() <= GameScene::lastBrickTag;
    if (position.y < lossLine) {
        if (isBrick) {
            m_lost = true;
        } else {
            m_sunk.emplace_back(&node);
            return;
        }
    }
    m_pieces.push_back({ yb::RefPtr<yb::Node>(&node), position, *record });
}

std::optional<BoardText::Record> SettledGame::recordOf(const yb::Node& node, yb::Vec2 position)
{
    const int tag = node.getTag();
    const int x = static_cast<int>(position.x);
    const int y = static_cast<int>(position.y);
    if (tag >= GameScene::firstBrickTag && tag <= GameScene::lastBrickTag) {
        if (const auto* brick = dynamic_cast<const Brick*>(&node)) {
            return BoardText::Record { x, y, brick->getType(), brick->getCount() };
        }
    } else if (tag >= GameScene::firstItemTag) {
        if (const auto* item = dynamic_cast<const Item*>(&node)) {
            return BoardText::Record { x, y, item->getType() + pickupKinds, 0 };
        }
    }
    return std::nullopt;
}

std::optional<yb::Vec2> SettledGame::positionOf(const yb::Node& node) const
{
    const auto piece
        = std::find_if(m_pieces.begin(), m_pieces.end(), [&node](const Piece& p) { return p.node.get() == &node; });
    if (piece != m_pieces.end()) {
        return piece->position;
    }
    return std::nullopt;
}

void SettledGame::clearBelow(float top)
{
    std::erase_if(m_pieces, [top](const Piece& piece) { return piece.position.y < top; });
    m_lost = std::any_of(m_pieces.begin(), m_pieces.end(), [](const Piece& piece) {
        return piece.position.y < lossLine && piece.node->getTag() <= GameScene::lastBrickTag;
    });
}

std::vector<BoardText::Record> SettledGame::records() const
{
    std::vector<BoardText::Record> records;
    records.reserve(m_pieces.size());
    for (const Piece& piece : m_pieces) {
        records.push_back(piece.record);
    }
    return records;
}
