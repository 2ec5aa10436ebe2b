#pragma once

#include <functional>
#include <map>
#include <string>

namespace yb {
class Sprite;
}

/// The one channel to the host activity: sends text commands, keeps the
/// callbacks of the requests that expect an answer and turns each host answer
/// into a call of the right callback. Main thread only; SDKManager is its
/// only user.
class JavaBridge {
public:
    using TextCallback = std::function<void(const std::string& text)>;
    using BoolCallback = std::function<void(bool value)>;
    using IntCallback = std::function<void(int value)>;
    using LoginCallback = std::function<void(const std::string& token, const std::string& profile, bool accepted)>;
    /// The sprite is held by the frame's pool (or null): attach it or lose it.
    using SpriteCallback = std::function<void(yb::Sprite* sprite)>;

    /// The bridge, created (and registered for the host's answers) on first
    /// use; it lives until the process ends. Its registration lives exactly
    /// as long: an answer that comes during exit, after it, is dropped.
    [[nodiscard]] static JavaBridge& getInstance();

    JavaBridge(const JavaBridge&) = delete;
    JavaBridge& operator=(const JavaBridge&) = delete;

    /// "preloadMiniGame"; the answer "showMiniIconCallback" gives "true" or "false".
    void javaPreloadMiniGame(TextCallback callback);
    /// "miniGame" with the place (1 main menu, 2 game-over dialog).
    void javaMiniGame(BoolCallback callback, int place);
    /// "FacebookLogin"; the answer "fbLogincb" gives (token, profile, accepted), at most once.
    void javaFBLogin(LoginCallback callback);
    /// "FacebookRealPic" with "INDEX|USERID"; the first answer "picRealcb" of that index downloads the picture.
    void javaFBRealPic(const std::string& userId, SpriteCallback callback);
    /// "fbShare" with "TITLE|TEXT|PICTURE"; a "|" in the title or the text goes as "¦".
    void javaFBShare(const std::string& title, const std::string& text, const std::string& picture);
    void javaInitTDAndroid();
    /// "fbInviteFriends"; the callback runs at most once, with whether friends were invited.
    void javaFBAppInvite(BoolCallback callback);
    void javaGetIsPraiseGoogleStore();
    void javaGetIsPraise();
    /// "traceSimpleEvent" with the label (may be empty).
    void javaSetEvent(const std::string& label);
    void javaVidRequest();
    /// "javaPlayVid"; the callback runs at most once, with 1 when the video was watched to the end.
    void javaPlayVid(IntCallback callback);

    /// The answer dispatcher: the host's answer `command` with its `payload`.
    void SDKCallBack(const std::string& command, const std::string& payload);

    /// The index the next picture request gets.
    [[nodiscard]] int nextPictureIndex() const { return m_realPicCallbackIndex; }
    /// Picture requests that have had no answer yet.
    [[nodiscard]] std::size_t waitingPictureCount() const { return m_pictureCallbacks.size(); }

private:
    JavaBridge();
    ~JavaBridge();
    void init();

    void onVideoReady(const std::string& payload);
    void onPromotionClosed(const std::string& payload);
    void onPromotionPreloaded(const std::string& payload);
    void onInvited(const std::string& payload);
    void onVideoPlayed(const std::string& payload);
    void onLogin(const std::string& payload);
    void onPicture(const std::string& payload);

    std::string m_loginToken;
    std::string m_loginProfile;
    std::string m_pictureAnswer;
    TextCallback m_preloadCallback;
    BoolCallback m_promotionCallback;
    /// Cleared when called: a video pays at most once per request.
    IntCallback m_videoCallback;
    /// Cleared when called: an invitation pays at most once per request.
    IntCallback m_inviteCallback;
    /// Cleared when called: a login goes on at most once per request.
    LoginCallback m_loginCallback;
    /// The picture requests not answered yet; an answer takes its entry out.
    std::map<int, SpriteCallback> m_pictureCallbacks;
    int m_realPicCallbackIndex = 0;
};
