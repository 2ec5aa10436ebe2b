#pragma once

#include "GameTestSupport.h"
#include "events/Event.h"

#include <string>

namespace yb::test {

/// Play on the headless engine: games continued from a stored board (so that
/// no draws are needed to start), touches through the dispatcher, volleys
/// aimed at whole degrees, and frames stepped until the turn is over.
class PlayTest : public GameTest {
protected:
    void TearDown() override;

    /// A game continued from the stored `board` text at `stage` with `balls`
    /// balls and the launch point at x = `launchX`. Owned by the running scene.
    GameScene* continueGame(const std::string& board, int stage = 5, int balls = 1, int launchX = 621);
    /// The game layer of the running scene, or null.
    [[nodiscard]] static GameScene* runningGame();

    static void touch(TouchPhase phase, Vec2 location);
    /// A touch that goes down at `at` and comes up there.
    static void pressAndRelease(Vec2 at);
    /// A point 300 from the launch point in the direction of `degrees` and a
    /// half (90 straight up), where a drag aims at exactly `degrees`.
    [[nodiscard]] static Vec2 aimPoint(const GameScene& game, int degrees);
    /// Aims at `degrees` and releases: the volley starts.
    static void shoot(const GameScene& game, int degrees);

    /// Steps frames until the game is ready to aim again, at most `limit`;
    /// returns the frames stepped.
    static int stepUntilReady(const GameScene& game, int limit = 60 * 120);
    /// Scripts draws that make the next row of `game` all blank but for its
    /// extra-ball pickup in column 0.
    void scriptBlankRow(const GameScene& game);

    /// The first child of `parent` of type T, or null. Non-owning.
    template <typename T> [[nodiscard]] static T* childOf(const Node& parent)
    {
        for (Node* child : parent.getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }
};

} // namespace yb::test
