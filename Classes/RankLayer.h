#pragma once

#include "Dialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace yb {
class Button;
class Sprite;
class SystemLabel;
} // namespace yb

/// The leaderboard: a modal dialog with a friends tab and a global tab, each
/// a panel with the ranked players of the ranking server and the player's
/// own row with a share button. Logged out, the friends panel offers the
/// social login instead. The friends list also holds the invite row, whose
/// button pays 50 coins at most once in 24 hours and counts the rest down.
///
/// A list that cannot be loaded (the server fails, times out or answers
/// what is no list) says so in its panel, and a tap on the panel asks again.
///
/// The lists, the avatars and the invitation answer asynchronously; an answer
/// that arrives once the dialog has closed touches nothing of it (the
/// invitation reward is still paid when the cool-down allows it: the player
/// did invite friends).
class RankLayer : public Dialog {
public:
    /// The invitation reward in coins, and the cool-down after it.
    static constexpr int inviteReward = 50;
    static constexpr std::int64_t inviteCooldownSeconds = 86400;

    /// The dialog, ready, owned by the frame's pool (null if its creation step
    /// fails). The opener adds it; it removes itself when closed.
    [[nodiscard]] static RankLayer* create();

    /// 0 shows the friends panel, anything else the global panel.
    void switchTab(int tab);
    /// Logged in: a spinner in each panel and both lists requested. Logged
    /// out: the login offer in the friends panel.
    void downloadRankData();
    /// Builds the friends list from a friends rank-list answer; false, and
    /// nothing built, when the answer is no list or the dialog has closed.
    bool showFriendsScrollview(const std::string& answer);
    /// Builds the global list from a global rank-list answer; false as above.
    bool showGlobalScrollview(const std::string& answer);
    /// Timer step of the invitation countdown; the argument is ignored.
    void updateAppInviteLabel(float);

    /// The back key closes the leaderboard.
    [[nodiscard]] yb::Node* focusBackWidget() const override;
    /// The focus starts on the friends tab.
    [[nodiscard]] yb::Node* initialFocus() const override;

    /// A leaderboard is on stage (process-wide).
    [[nodiscard]] static bool isOnStage() { return s_onStage; }
    /// The stored cool-down has run out at `now` (seconds since the epoch).
    [[nodiscard]] static bool inviteCooledDown(std::int64_t now);

    // State, for the tests (all non-owning; children of the dialog's tree,
    // null where they do not exist) ------------------------------------
    [[nodiscard]] yb::Button* getShareButton() const { return m_shareButton; }
    [[nodiscard]] yb::Button* getLoginButton() const { return m_loginButton; }
    [[nodiscard]] yb::Sprite* getLoginPicture() const { return m_loginPicture; }
    [[nodiscard]] yb::Sprite* getInvitePicture() const { return m_invitePicture; }
    [[nodiscard]] yb::Sprite* getTitle() const { return m_title; }
    [[nodiscard]] yb::Button* getFriendsTab() const { return m_friendsTab; }
    [[nodiscard]] yb::Button* getGlobalTab() const { return m_globalTab; }
    /// Cleared when the dialog closes.
    [[nodiscard]] yb::Sprite* getGlobalPanel() const { return m_globalPanel; }
    [[nodiscard]] yb::Sprite* getFriendsPanel() const { return m_friendsPanel; }
    [[nodiscard]] yb::SystemLabel* getCountdownLabel() const { return m_countdownLabel; }
    [[nodiscard]] yb::Button* getInviteButton() const { return m_inviteButton; }
    [[nodiscard]] bool isInviteReady() const { return m_inviteReady; }

    void onEnter() override;
    void onExit() override;

protected:
    friend class yb::Node;
    RankLayer() = default;
    bool init() override;

private:
    // Creation step.
    /// A button of atlas frames at `position` in `parent`, running `action`
    /// on a touch's end.
    static yb::Button* addButton(
        yb::Node& parent, const char* normal, const char* pressed, yb::Vec2 position, std::function<void()> action);
    yb::Sprite* addPanel(yb::Sprite& background);
    void close();

    // Lists.
    /// A spinner in `panel` until the list's answer comes.
    void requestList(yb::Sprite& panel, bool friends);
    /// Says in `panel` that its list could not be loaded; a tap on the panel asks again.
    void showListFailure(yb::Sprite& panel, bool friends);
    void showLoginOffer();
    void logIn();
    /// Asks for the avatar of `userId`, for `row` of `panel` (and for the
    /// panel's own row when it is the player's).
    void requestAvatar(yb::Sprite& panel, yb::Sprite& row, const std::string& userId);

    // Invitation.
    void addInviteButton(yb::Sprite& row);
    void invite();
    /// The cooling-down looks, the countdown label and its timer.
    void startCooldown();
    /// A fresh countdown label on the invite button.
    void addCountdownLabel();
    void setInviteLooks(bool ready);

    void shareFriends();
    void shareGlobal();

    static inline bool s_onStage = false;

    yb::Size m_size;
    yb::Button* m_closeButton = nullptr;
    yb::Button* m_shareButton = nullptr;
    yb::Button* m_loginButton = nullptr;
    yb::Sprite* m_loginPicture = nullptr;
    yb::Sprite* m_invitePicture = nullptr;
    yb::Sprite* m_title = nullptr;
    yb::Button* m_friendsTab = nullptr;
    yb::Button* m_globalTab = nullptr;
    yb::Sprite* m_globalPanel = nullptr;
    yb::Sprite* m_friendsPanel = nullptr;
    yb::SystemLabel* m_countdownLabel = nullptr;
    yb::Button* m_inviteButton = nullptr;
    bool m_inviteReady = false;
    /// Answers hold this weakly: one that arrives after the dialog is gone
    /// finds it expired and touches nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
