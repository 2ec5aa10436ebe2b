#pragma once

#include "MyFaceBookData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace yb {
class Sprite;
}

/// The one place where screens ask for platform services: rewarded videos,
/// sharing, the social login, pictures, invitations, the fan page, store
/// review, analytics and the sister-game promotion (all through the host
/// bridge), and the ranking server (over HTTP). Static members only; main
/// thread only, and every callback runs on the main thread.
class SDKManager {
public:
    SDKManager() = delete;

    using BoolCallback = std::function<void(bool value)>;
    using IntCallback = std::function<void(int value)>;
    using TextCallback = std::function<void(const std::string& text)>;
    /// The sprite is held by the frame's pool (or null): attach it or lose it.
    using SpriteCallback = std::function<void(yb::Sprite* sprite)>;

    /// A rewarded video is ready: set by the host's answer, cleared by PlayVid.
    static inline bool isHaveVideo = false;
    /// The login with the ranking server succeeded in this run; never cleared.
    static inline bool isFBLogin = false;
    /// The logged-in player's profile; lives until the process ends.
    static const std::unique_ptr<MyFaceBookData> MyFBData;

    /// Asks the host to prepare a rewarded video.
    static void VidRequest();
    /// Shows the rewarded video; the callback gets 1 when it was watched to
    /// the end (grant the reward), anything else otherwise, at most once.
    static void PlayVid(IntCallback callback);
    /// Opens the share flow; `picture` is the address of the picture to share.
    static void FBShare(const std::string& title, const std::string& text, const std::string& picture);
    /// The profile picture of any user of the social network; not called
    /// back when the host has none, null when the download fails.
    static void FBRealPic(const std::string& userId, SpriteCallback callback);
    /// The friend invitation flow; true when friends were invited, at most once.
    static void FBAppInvite(BoolCallback callback);
    /// The app's fan page on the social network.
    static void FBFunPage();
    /// The app's store page, for a review.
    static void GetIsPraise();
    /// Starts the analytics service.
    static void TDinitAndroid();
    /// Records the analytics event `id`; ids 11 and 12 take `text` into the label.
    static void SetEvent(int id, const std::string& text);
    /// Prepares the sister-game promotion. When the host has one to show, the
    /// callback gets the address of its icon on the content server; it gets
    /// the empty text when the host has none or no content server is set.
    /// An empty callback clears the slot.
    static void preloadMiniGame(TextCallback callback);
    /// Shows the promotion opened from `place` (1 main menu, 2 game-over
    /// dialog); true when its icon is to be closed.
    static void showMiniGame(BoolCallback callback, int place);
    static void ShowGameCenter() { }
    static void ReportScoreToGameCenter(int) { }

    // The ranking operations below accept an empty callback: the request
    // still runs, and nobody hears of its result.

    /// The social login and the login exchange with the ranking server; true
    /// when the host login, the login request and the best-score request succeeded.
    static void FBLogin(BoolCallback callback);
    /// Reports a finished game's score; whether the request succeeded.
    static void FBReportScore(int score, BoolCallback callback);
    /// Raises the stored best score "top_point" to the server's; whether the request succeeded.
    static void FBBestScore(BoolCallback callback);
    /// The global rank list's whole answer when its "code" is "00", else empty.
    static void FBGlobalRank(TextCallback callback);
    /// The friends rank list's whole answer when its "code" is "00", else empty.
    static void FBFriendsRank(TextCallback callback);
    /// Downloads the picture at `address` and makes a sprite of it (null on failure).
    static void GetPicFromNetWork(const std::string& address, SpriteCallback callback);
    /// One ad-attribution report of `type` 0 (open) to 4 (close).
    static void ADAttribution(int type, const std::string& imei, const std::string& srcid, const std::string& destid,
        const std::string& plat);

    /// `text` cut at every `separator`, empty pieces kept: "a||b|" gives
    /// "a", "", "b", "" and the empty text one empty piece.
    [[nodiscard]] static std::vector<std::string> split(const std::string& text, const std::string& separator);

    /// The label SetEvent sends for `id` and `text`; empty for an id without one.
    [[nodiscard]] static std::string eventLabel(int id, const std::string& text);
};
