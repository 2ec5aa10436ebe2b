#include "JavaBridge.h"

#include "HostChannel.h"
#include "JsonReader.h"
#include "SDKManager.h"
#include "base/Log.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string_view>
#include <utility>
#include <vector>

namespace {

/// The payload's leading decimal integer (blanks skipped, optional sign),
/// clamped to the int range; 0 when there is none.
int leadingInt(std::string_view text)
{
    // Reading stops at the first character that is not a digit: " -12x" gives -12, and "abc" gives
    // 0.
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        // Capping at INT_MAX + 1 on every digit keeps the product far from overflowing however
        // long the number is, and still leaves room for INT_MIN: "-99999999999" stops at
        // 2147483648 and becomes -2147483648.
        value = std::min<long long>(value * 10 + (text[at] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

/// The payload cut at its first `count - 1` "|" into exactly `count` pieces,
/// the missing ones empty. The last piece keeps any further "|": it is the
/// JSON text, and a "|" in a player's name must not cut the profile.
std::vector<std::string> pieces(std::string_view payload, std::size_t count)
{
    std::vector<std::string> cut;
    // With a count of 3, "1|tok|a|b" becomes "1", "tok" and "a|b": the loop ends after two cuts,
    // and the rest is added whole. A payload of just "0" gives "0" and two empty pieces, so
    // callers may index up to count - 1 without a check.
    for (std::size_t bar = payload.find('|'); cut.size() + 1 < count && bar != std::string_view::npos;
         bar = payload.find('|')) {
        cut.emplace_back(payload.substr(0, bar));
        payload.remove_prefix(bar + 1);
    }
    cut.emplace_back(payload);
    cut.resize(count);
    return cut;
}

/// `text` with every "|" replaced by the look-alike "¦": a player's name in
/// a share text must not shift the pieces the host cuts the argument into.
std::string withoutBars(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (const char character : text) {
        if (character == '|') {
            kept += "¦";
        } else {
            kept += character;
        }
    }
    return kept;
}

void send(const std::string& command, const std::string& argument)
{
    // The host's direct reply is dropped; results arrive as separate answers through
    // SDKCallBack().
    static_cast<void>(JAVA_Call_Common(command, argument));
}

/// Calls a copy: a callback may place a new request of its kind, which replaces the slot it runs from.
template <typename Callback, typename... Args> void callCopy(const Callback& slot, Args&&... args)
{
    Callback callback = slot;
    callback(std::forward<Args>(args)...);
}

} // namespace

JavaBridge& JavaBridge::getInstance()
{
    static JavaBridge bridge;
    return bridge;
}

JavaBridge::JavaBridge()
{
    init();
}

JavaBridge::~JavaBridge()
{
    // The channel's holder of the common callback was made no later than
    // this bridge (the constructor registers with it), so it is still there.
    JAVA_Set_Common_CallBack({});
}

void JavaBridge::init()
{
    // The receiver holds a plain pointer to the bridge, which stays valid because the only
    // instance is a static one that cannot be copied.
    JAVA_Set_Common_CallBack(
        [this](const std::string& command, const std::string& payload) { SDKCallBack(command, payload); });
    m_realPicCallbackIndex = 0;
}

void JavaBridge::javaPreloadMiniGame(TextCallback callback)
{
    // Stored before the command goes out, so that an answer given during the call already finds
    // it. A second request replaces the callback of the first.
    m_preloadCallback = std::move(callback);
    send("preloadMiniGame", "");
    yb::log("javaPreloadMiniGame is called %d", 1);
}

void JavaBridge::javaMiniGame(BoolCallback callback, int place)
{
    m_promotionCallback = std::move(callback);
    send("miniGame", std::to_string(place));
    yb::log("javaMiniGame is called %d", 1);
}

void JavaBridge::javaFBLogin(LoginCallback callback)
{
    m_loginCallback = std::move(callback);
    send("FacebookLogin", "");
}

void JavaBridge::javaFBRealPic(const std::string& userId, SpriteCallback callback)
{
    // The index travels to the host and comes back at the front of the answer, which ties the
    // picture to its request.
    const int index = m_realPicCallbackIndex;
    send("FacebookRealPic", std::to_string(index) + "|" + userId);
    yb::log("realPicCallbackIndex is %d", index);
    m_pictureCallbacks[index] = std::move(callback);
    ++m_realPicCallbackIndex;
}

void JavaBridge::javaFBShare(const std::string& title, const std::string& text, const std::string& picture)
{
    send("fbShare", withoutBars(title) + "|" + withoutBars(text) + "|" + picture);
}

void JavaBridge::javaInitTDAndroid()
{
    send("initTD", "");
}

void JavaBridge::javaFBAppInvite(BoolCallback callback)
{
    // The wrapper turns the host's number into a bool, any non-zero value meaning true. It fills
    // the slot even when the given callback is empty, so the answer still counts as expected.
    m_inviteCallback = [callback = std::move(callback)](int invited) {
        if (callback) {
            callback(invited != 0);
        }
    };
    send("fbInviteFriends", "");
}

void JavaBridge::javaGetIsPraiseGoogleStore()
{
    send("reviewUsGooglestore", "");
}

void JavaBridge::javaGetIsPraise()
{
    send("reviewUs", "");
}

void JavaBridge::javaSetEvent(const std::string& label)
{
    send("traceSimpleEvent", label);
}

void JavaBridge::javaVidRequest()
{
    send("vidRequest", "");
}

void JavaBridge::javaPlayVid(IntCallback callback)
{
    m_videoCallback = std::move(callback);
    send("javaPlayVid", "");
}

void JavaBridge::SDKCallBack(const std::string& command, const std::string& payload)
{
    using Handler = void (JavaBridge::*)(const std::string&);
    static const std::pair<std::string_view, Handler> answers[] = {
        { "vidRequestcb", &JavaBridge::onVideoReady },
        { "closeMiniIconCallback", &JavaBridge::onPromotionClosed },
        { "showMiniIconCallback", &JavaBridge::onPromotionPreloaded },
        { "invitecb", &JavaBridge::onInvited },
        { "playVidcb", &JavaBridge::onVideoPlayed },
        { "fbLogincb", &JavaBridge::onLogin },
        { "picRealcb", &JavaBridge::onPicture },
    };
    yb::log("SDKCallBack return %s", command.c_str());
    // Names must match exactly; an answer with an unknown name is logged above and then ignored.
    for (const auto& [name, handler] : answers) {
        if (command == name) {
            (this->*handler)(payload);
            return;
        }
    }
}

void JavaBridge::onVideoReady(const std::string& payload)
{
    // Only the exact text "1" counts as yes; an empty payload or any other text means no video.
    SDKManager::isHaveVideo = payload == "1";
    yb::log("vidRequestcb return %s", payload.c_str());
}

void JavaBridge::onPromotionClosed(const std::string& payload)
{
    if (m_promotionCallback) {
        // The slot is not cleared, so a later answer of this kind runs the same callback again.
        callCopy(m_promotionCallback, payload == "1");
        yb::log("closeMiniIconCallback in game is called,");
    }
}

void JavaBridge::onPromotionPreloaded(const std::string& payload)
{
    if (m_preloadCallback) {
        callCopy(m_preloadCallback, std::string(payload == "1" ? "true" : "false"));
        yb::log("showIconMini return %s", payload.c_str());
    }
}

void JavaBridge::onInvited(const std::string& payload)
{
    if (!m_inviteCallback) {
        yb::logTagged("bridge", "invitecb without an invitation waiting, ignored");
        return;
    }
    // The slot is emptied before the callback runs. A repeated answer then finds nothing to call,
    // and a new invitation placed from inside the callback is not wiped afterwards.
    std::exchange(m_inviteCallback, {})(leadingInt(payload));
}

void JavaBridge::onVideoPlayed(const std::string& payload)
{
    yb::log("playVidcb return %s", payload.c_str());
    if (!m_videoCallback) {
        yb::logTagged("bridge", "playVidcb without a video waiting, ignored");
        return;
    }
    // Emptied first, as in onInvited(), so the callback may ask for the next video.
    std::exchange(m_videoCallback, {})(leadingInt(payload));
}

void JavaBridge::onLogin(const std::string& payload)
{
    if (!m_loginCallback) {
        yb::logTagged("bridge", "fbLogincb without a login waiting, ignored");
        return;
    }
    const std::vector<std::string> answer = pieces(payload, 3);
    m_loginToken = answer[1];
    m_loginProfile = answer[2];
    std::exchange(m_loginCallback, {})(std::string(m_loginToken), std::string(m_loginProfile), answer[0] == "1");
}

void JavaBridge::onPicture(const std::string& payload)
{
    const std::vector<std::string> answer = pieces(payload, 2);
    const int index = leadingInt(answer[0]);
    yb::log("picRealcb return %d", index);
    const auto waiting = m_pictureCallbacks.find(index);
    if (waiting == m_pictureCallbacks.end()) {
        yb::logTagged("bridge", "picRealcb for %d without a request waiting, ignored", index);
        return;
    }
    SpriteCallback callback = std::move(waiting->second);
    m_pictureCallbacks.erase(waiting);
    m_pictureAnswer = answer[1];
    if (m_pictureAnswer == "null") {
        return;
    }
    const std::optional<std::string> address = JsonReader(m_pictureAnswer).stringAt({ "picture", "data", "url" });
    if (address && *address != "null") {
        SDKManager::GetPicFromNetWork(*address, std::move(callback));
    }
}
