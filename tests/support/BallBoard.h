#pragma once

#include "base/Geometry.h"
#include "scene/Node.h"

#include <cstdint>
#include <vector>

namespace yb::test {

/// The game's playfield in design units (a 1242 × 2208 screen): the wall
/// outline, a 7 × 7 grid of bricks at the cell pitch leaving the launch zone
/// below free, and balls flying in the launch zone.
struct BoardLayout {
    static constexpr float width = 1242;
    static constexpr float height = 2208;
    static constexpr Size wallSize { width, height - 615 };
    static constexpr Vec2 wallCentre { width / 2, height / 2 + 100 };
    static constexpr float wallBorder = 3;
    static constexpr float brickSize = 162;
    static constexpr float pitch = 175.5f;
    static constexpr int gridSide = 7;
    static constexpr float ballRadius = 20;
    /// Units per second of simulation time; the world runs at speed 2.
    static constexpr float ballSpeed = 350;
    static constexpr float worldSpeed = 2;
    /// Ball-centre box of the launch zone, below the lowest row of bricks.
    static constexpr Rect launchZone { 60, 440, width - 120, 300 };

    static Vec2 brickCentre(int column, int row);
    /// The wall outline's inside.
    static Rect playfield();
    /// Inside the walls and outside every brick.
    static bool isInPlay(Vec2 ballCentre);
};

struct BallStart {
    Vec2 position;
    Vec2 velocity;
};

/// `count` balls at seeded places of the launch zone, at the ball speed in
/// seeded directions.
std::vector<BallStart> ballStarts(int count, std::uint32_t seed);

/// Builds the board under `parent` with the game's bodies: walls (tag -1),
/// bricks (10000 + n) and balls (1 + n) with their masks and materials.
class BallBoard {
public:
    BallBoard(Node& parent, const std::vector<BallStart>& balls, bool withBricks = true);

    /// Non-owning; the nodes belong to the parent's child list.
    [[nodiscard]] const std::vector<Node*>& balls() const { return m_balls; }
    [[nodiscard]] const std::vector<Node*>& bricks() const { return m_bricks; }
    [[nodiscard]] Node* walls() const { return m_walls; }

    static Node* makeBall(Vec2 position, Vec2 velocity, int tag);
    static Node* makeBrick(Vec2 position, int tag);
    static Node* makeWalls();
    /// A pickup: reported by balls, passed through.
    static Node* makePickup(Vec2 position, float radius, int tag);

private:
    std::vector<Node*> m_balls;
    std::vector<Node*> m_bricks;
    Node* m_walls = nullptr;
};

} // namespace yb::test
