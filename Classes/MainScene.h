#pragma once

#include "base/RefPtr.h"
#include "scene/Layer.h"
#include "ui/FocusScope.h"

#include <memory>
#include <string>

namespace yb {
class BitmapLabel;
class Button;
class CustomListener;
class MenuItemImage;
class Scene;
class Sprite;
} // namespace yb

/// The main menu: best score, coin balance and logo, with the buttons that
/// start a game, open the skin shop, the coin shop and the leaderboard, log
/// in, share, open the fan page, toggle sound and open the sister game.
///
/// Its static coin operations are the only writers of the stored coin
/// balance; they need no menu instance.
class MainScene : public yb::Layer, public yb::FocusScope {
public:
    /// Tag of the coin label.
    static constexpr int coinLabelTag = 999;

    /// A new scene holding a fresh menu; owned by the frame's pool, for the
    /// scene driver to run. Null only if the engine fails.
    [[nodiscard]] static yb::Scene* createScene();
    /// The menu layer alone, owned by the frame's pool; null if its creation step fails.
    [[nodiscard]] static MainScene* create();

    /// Adds `n` to the stored balance, flushes, then posts "CoinChange".
    static void setCoinNumberAdd(int n);
    /// Takes `n` from the stored balance, flushes, then posts "CoinChange".
    /// The caller checks the balance first; nothing here stops at zero.
    static void setCoinNumberMinus(int n);

    /// The best-score line: the localised "TEXT_LANGUAGE_001" with `best` put
    /// in for its one integer conversion. Any other conversion in the text
    /// is shown as it stands, so a bad text table cannot misuse the format.
    [[nodiscard]] static std::string bestScoreText(int best);

    /// Shows `n` on the coin label at once.
    void updateCoinLabel(int n);

    // Button handlers.
    void enterCoinShop();
    void startGame();
    /// Social login behind the busy indicator.
    void onFBLogin();
    void enterShop();
    void onShare();
    void onFBlikebtn();
    void onRank();
    void onSound();
    /// Opens the settings panel over the menu.
    void openSettings();
    /// The sister-game icon was tapped.
    void onSisterGame();

    /// The keyboard's focus moves over the whole menu and starts on the play button.
    [[nodiscard]] bool isFocusModal() const override { return false; }
    [[nodiscard]] yb::Node* initialFocus() const override;

    /// A menu is on stage (process-wide).
    [[nodiscard]] static bool isMenuOnStage() { return s_onStage; }

    // State, for the tests ------------------------------------------------
    [[nodiscard]] int getCoinCount() const { return m_coinCount; }
    [[nodiscard]] bool isSoundOn() const { return m_soundOn; }
    /// Non-owning; children of the menu. The connect button is null when
    /// the menu was built logged in.
    [[nodiscard]] yb::BitmapLabel* getCoinLabel() const { return m_coinLabel; }
    [[nodiscard]] yb::BitmapLabel* getBestLabel() const { return m_bestLabel; }
    [[nodiscard]] yb::MenuItemImage* getSoundItem() const { return m_soundItem; }
    [[nodiscard]] yb::Button* getSettingsButton() const { return m_settingsButton; }
    [[nodiscard]] yb::Button* getCoinButton() const { return m_coinButton; }
    [[nodiscard]] yb::Button* getConnectButton() const { return m_connectButton; }
    [[nodiscard]] yb::Button* getPlayButton() const { return m_playButton; }
    [[nodiscard]] yb::Button* getShopButton() const { return m_shopButton; }
    [[nodiscard]] yb::Button* getShareButton() const { return m_shareButton; }
    [[nodiscard]] yb::Button* getSisterGameButton() const { return m_sisterGameButton; }
    [[nodiscard]] yb::Button* getLikeButton() const { return m_likeButton; }
    [[nodiscard]] yb::Button* getRankButton() const { return m_rankButton; }

    void onEnter() override;
    void onExit() override;

protected:
    friend class yb::Node;
    MainScene() = default;
    ~MainScene() override;
    bool init() override;

private:
    static void storeCoinNumber(long long balance);

    // Creation step.
    void addBackground();
    void addHeader(int best);
    void addButtons();
    void addSoundItem();
    /// The gear beside the sound switch, of the same size.
    void addSettingsButton();
    /// A button of atlas frames at `position`, acting on a touch's end.
    yb::Button* addButton(
        const char* normal, const char* pressed, yb::Vec2 position, void (MainScene::*handler)(), int localZ = 3);
    void runShopButtonAnimation();
    /// The sound switch's pictures and the effects volume for `m_soundOn`.
    void applySound();

    // Stage.
    void addListeners();
    void removeListeners();
    void preloadSisterGame();
    /// Downloads the icon at `address` and shows it when the menu still stands.
    void fetchSisterGameIcon(const std::string& address);
    /// Shows the sister-game button with `icon` (null: nothing) pulsing on it.
    void showSisterGameIcon(yb::Sprite* icon);
    /// Back to hidden: scale 0.8, enabled, no icon, no pulse.
    void resetSisterGameButton();

    static inline bool s_onStage = false;

    yb::Size m_visibleSize;
    yb::BitmapLabel* m_coinLabel = nullptr;
    int m_coinCount = 0;
    bool m_soundOn = true;
    yb::MenuItemImage* m_soundItem = nullptr;
    yb::Button* m_settingsButton = nullptr;
    yb::BitmapLabel* m_bestLabel = nullptr;
    yb::Button* m_coinButton = nullptr;
    yb::Button* m_connectButton = nullptr;
    yb::Button* m_playButton = nullptr;
    yb::Button* m_shopButton = nullptr;
    yb::Button* m_shareButton = nullptr;
    yb::Button* m_sisterGameButton = nullptr;
    yb::Button* m_likeButton = nullptr;
    yb::Button* m_rankButton = nullptr;
    /// "FBLoginSucc", "CoinChange", "OnSisGameHide", "OnSisGameShow", while on stage.
    yb::RefPtr<yb::CustomListener> m_listeners[4];
    /// Answers from the host and the network hold this weakly: one that
    /// arrives after the menu is gone finds it expired and touches nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
