#include "support/BallBoard.h"

#include "physics/PhysicsBody.h"

#include <cmath>
#include <numbers>
#include <random>

namespace yb::test {

namespace {

constexpr PhysicsMaterial elastic { 1, 1, 0 };
constexpr std::uint32_t ballCategory = 8;
constexpr std::uint32_t pickupCategory = 2;

Node* nodeWithBody(Vec2 position, int tag, PhysicsBody* body)
{
    Node* node = Node::create();
    node->setPosition(position);
    node->setTag(tag);
    node->setPhysicsBody(body);
    return node;
}

} // namespace

Vec2 BoardLayout::brickCentre(int column, int row)
{
    return { 13.5f + brickSize / 2 + pitch * static_cast<float>(column),
        height - 308.5f - pitch * static_cast<float>(row) };
}

Rect BoardLayout::playfield()
{
    return { wallCentre.x - wallSize.width / 2, wallCentre.y - wallSize.height / 2, wallSize.width, wallSize.height };
}

bool BoardLayout::isInPlay(Vec2 ballCentre)
{
    if (!playfield().contains(ballCentre)) {
        return false;
    }
    for (int row = 0; row < gridSide; ++row) {
        for (int column = 0; column < gridSide; ++column) {
            const Vec2 d = ballCentre - brickCentre(column, row);
            if (std::abs(d.x) < brickSize / 2 && std::abs(d.y) < brickSize / 2) {
                return false;
            }
        }
    }
    return true;
}

std::vector<BallStart> ballStarts(int count, std::uint32_t seed)
{
    // Raw engine draws only, so that the layout is the same with every
    // standard library.
    std::mt19937 random(seed);
    const auto unit = [&random] { return static_cast<float>(random() % 100000) / 100000.0f; };
    std::vector<BallStart> starts;
    for (int i = 0; i < count; ++i) {
        const Rect& zone = BoardLayout::launchZone;
        const Vec2 position(zone.minX() + unit() * zone.size.width, zone.minY() + unit() * zone.size.height);
        const double angle = unit() * 2 * std::numbers::pi;
        const Vec2 velocity(static_cast<float>(BoardLayout::ballSpeed * std::cos(angle)),
            static_cast<float>(BoardLayout::ballSpeed * std::sin(angle)));
        starts.push_back({ position, velocity });
    }
    return starts;
}

BallBoard::BallBoard(Node& parent, const std::vector<BallStart>& balls, bool withBricks)
{
    m_walls = makeWalls();
    parent.addChild(m_walls);
    if (withBricks) {
        for (int row = 0; row < BoardLayout::gridSide; ++row) {
            for (int column = 0; column < BoardLayout::gridSide; ++column) {
                Node* brick
                    = makeBrick(BoardLayout::brickCentre(column, row), 10000 + static_cast<int>(m_bricks.size()));
                parent.addChild(brick);
                m_bricks.push_back(brick);
            }
        }
    }
    for (const BallStart& start : balls) {
        Node* ball = makeBall(start.position, start.velocity, 1 + static_cast<int>(m_balls.size()));
        parent.addChild(ball, 5);
        m_balls.push_back(ball);
    }
}

Node* BallBoard::makeBall(Vec2 position, Vec2 velocity, int tag)
{
    PhysicsBody* body = PhysicsBody::createCircle(BoardLayout::ballRadius, elastic);
    body->setGravityEnable(false);
    body->setCategoryBitmask(ballCategory);
    body->setContactTestBitmask(pickupCategory);
    body->setCollisionBitmask(1);
    body->setVelocity(velocity);
    return nodeWithBody(position, tag, body);
}

Node* BallBoard::makeBrick(Vec2 position, int tag)
{
    PhysicsBody* body = PhysicsBody::createBox({ BoardLayout::brickSize, BoardLayout::brickSize }, elastic);
    body->setDynamic(false);
    body->setGravityEnable(false);
    body->setContactTestBitmask(ballCategory);
    return nodeWithBody(position, tag, body);
}

Node* BallBoard::makeWalls()
{
    PhysicsBody* body = PhysicsBody::createEdgeBox(BoardLayout::wallSize, elastic, BoardLayout::wallBorder);
    body->setGravityEnable(false);
    body->setContactTestBitmask(ballCategory);
    return nodeWithBody(BoardLayout::wallCentre, -1, body);
}

Node* BallBoard::makePickup(Vec2 position, float radius, int tag)
{
    PhysicsBody* body = PhysicsBody::createCircle(radius, elastic);
    body->setDynamic(false);
    body->setGravityEnable(false);
    body->setCategoryBitmask(pickupCategory);
    body->setContactTestBitmask(ballCategory);
    return nodeWithBody(position, tag, body);
}

} // namespace yb::test
