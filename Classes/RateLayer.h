#pragma once

#include "InGameDialog.h"

#include <array>

namespace yb {
class Button;
class Sprite;
} // namespace yb

/// Asks the player to rate the game in the store: a framed panel with five
/// gold stars lighting up one after another, a blinking hand, a rate button
/// and a close button. Rating stores "hasRated" = 1 (flushed at once) and
/// opens the store's review page, so that the prompt never opens again;
/// closing keeps it.
class RateLayer : public InGameDialog {
public:
    static constexpr int starCount = 5;

    /// Owned by the frame's pool; null if its creation step fails.
    [[nodiscard]] static RateLayer* create();

    /// Ends the star animation: every star lit for good, the hand gone.
    void stopActions();

    // State, for the tests ------------------------------------------------
    /// Non-owning; children of the panel.
    [[nodiscard]] yb::Sprite* getPanel() const { return m_panel; }
    [[nodiscard]] yb::Sprite* getStar(int index) const { return m_stars.at(index); }
    [[nodiscard]] yb::Button* getHandButton() const { return m_handButton; }
    [[nodiscard]] yb::Button* getRateButton() const { return m_rateButton; }
    /// The back key closes the prompt.
    [[nodiscard]] yb::Node* focusBackWidget() const override;

    [[nodiscard]] yb::Button* getCloseButton() const { return m_closeButton; }

protected:
    friend class yb::Node;
    RateLayer() = default;
    bool init() override;

private:
    void addStars();
    void addButtons();
    void animate();
    /// The button taps.
    void onHand();
    void onRate();
    void onClose();

    yb::Sprite* m_panel = nullptr;
    std::array<yb::Sprite*, starCount> m_stars {};
    yb::Button* m_handButton = nullptr;
    yb::Button* m_rateButton = nullptr;
    yb::Button* m_closeButton = nullptr;
};
