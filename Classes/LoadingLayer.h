#pragma once

#include "Dialog.h"

namespace yb {
class Sprite;
}

/// The busy indicator shown while a social login runs: a spinning wait
/// picture with a network symbol over a half-dark cover that blocks the
/// screen below. On the answer a success or failure picture slides through
/// the middle of the screen (1.4 s) and the indicator removes itself. It
/// has no time-out: without an answer it stays.
class LoadingLayer : public Dialog {
public:
    /// Owned by the frame's pool; null if its creation step fails. The caller
    /// adds it to its screen and keeps a pointer for the answer.
    [[nodiscard]] static LoadingLayer* create();

    /// The success sequence, then the indicator removes itself.
    void succ();
    /// The failure sequence, then the indicator removes itself.
    void fail();

    /// Non-owning; children of the indicator.
    [[nodiscard]] yb::Sprite* getSpinner() const { return m_spinner; }
    [[nodiscard]] yb::Sprite* getNetworkPicture() const { return m_networkPicture; }
    [[nodiscard]] yb::Sprite* getSuccessPicture() const { return m_successPicture; }
    [[nodiscard]] yb::Sprite* getFailurePicture() const { return m_failurePicture; }

protected:
    friend class yb::Node;
    LoadingLayer() = default;
    bool init() override;

private:
    /// Hides the wait pictures and slides `picture` through the middle.
    void showAnswer(yb::Sprite& picture);
    /// An atlas picture at `position`, added at z 0.
    yb::Sprite* addPicture(const char* frame, yb::Vec2 position);

    yb::Size m_visibleSize;
    yb::Sprite* m_networkPicture = nullptr;
    yb::Sprite* m_spinner = nullptr;
    yb::Sprite* m_successPicture = nullptr;
    yb::Sprite* m_failurePicture = nullptr;
};
