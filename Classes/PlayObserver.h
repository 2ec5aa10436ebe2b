#pragma once

#include <cstdint>
#include <memory>
#include <string>

class GameScene;

/// What a game scene tells about its play, for a recording to be made of it
/// or checked against it. Steps are counted from 0 in each game scene, one
/// for each fixed step of game time; an event "at step n" happened after n
/// steps, before the next one.
class PlayObserver {
public:
    /// A turn's end as the store got it.
    struct StoredTurn {
        int stage = 0;
        int balls = 0;
        int launchX = 0;
        /// Coins the turn took, stored with its board.
        int coins = 0;
        std::string board;
    };

    virtual ~PlayObserver() = default;

    /// A game scene starts: a new game, or one continued from the store that
    /// fires `resumedAngle` again (0 for none). Before its first row or its
    /// stored board is made.
    virtual void gameEntered(GameScene& game, bool newGame, int resumedAngle) = 0;
    virtual void shotFired(std::uint64_t /*step*/, int /*angle*/) { }
    virtual void speedChanged(std::uint64_t /*step*/, int /*speed*/) { }
    virtual void recalled(std::uint64_t /*step*/) { }
    virtual void revived(std::uint64_t /*step*/) { }
    /// The coin bonus offer set the golden-brick flag and count.
    virtual void goldenChanged(std::uint64_t /*step*/, int /*flag*/, int /*count*/) { }
    /// Before the store commits it, so that a kill never leaves a stored turn unrecorded.
    virtual void turnStored(const StoredTurn&) { }
    virtual void gameLost(std::uint64_t /*step*/) { }
    /// False while a recording plays: no offer or game-over dialog opens,
    /// and the player's touches and keys do not play.
    [[nodiscard]] virtual bool isPlayerInput() const { return true; }

    /// The observer game scenes made from now on get (shared with them);
    /// null for none.
    [[nodiscard]] static std::shared_ptr<PlayObserver>& current();
};
