#pragma once

#include "InGameDialog.h"

namespace yb {
class BitmapLabel;
class MenuItemImage;
class ProgressTimer;
} // namespace yb

/// The revive offer at game over: the final and the best score, a revive
/// button and a five-second ring with a looping tick. Reviving plays a
/// rewarded video, and watching it to the end revives the game once; the
/// ring running out, or a video not watched to the end, leads to the
/// game-over dialog.
class EndLayer : public InGameDialog {
public:
    /// Seconds the offer stands.
    static constexpr float countdownSeconds = 5;

    /// The offer for a game lost with `score`; owned by the frame's pool,
    /// null if its creation step fails. Making it starts the tick.
    [[nodiscard]] static EndLayer* create(int score);

    /// Revive button: the offer goes and the video plays.
    void ContinueGame();
    /// The host's answer to the revival video (1: watched to the end). It
    /// acts on the running game, found by its name, since the offer is gone by then.
    static void onVideoPlayed(int result);

    /// The tick stops with the offer, whichever way it goes.
    void onExit() override;

    // State, for the tests ------------------------------------------------
    /// Non-owning; children of the offer (the item: of its menu).
    [[nodiscard]] yb::MenuItemImage* getReviveItem() const { return m_reviveItem; }
    [[nodiscard]] yb::ProgressTimer* getCountdownRing() const { return m_countdownRing; }
    [[nodiscard]] yb::BitmapLabel* getBestLabel() const { return m_bestLabel; }
    [[nodiscard]] yb::BitmapLabel* getScoreLabel() const { return m_scoreLabel; }

protected:
    friend class yb::Node;
    explicit EndLayer(int score)
        : m_score(score)
    {
    }
    bool init() override;

private:
    void addCountdown();
    /// The ring ran out: the game-over dialog replaces the offer.
    void timeOut();

    int m_score;
    yb::MenuItemImage* m_reviveItem = nullptr;
    yb::ProgressTimer* m_countdownRing = nullptr;
    yb::BitmapLabel* m_bestLabel = nullptr;
    yb::BitmapLabel* m_scoreLabel = nullptr;
    /// The looping tick's effect id (0: none).
    unsigned m_tick = 0;
};
