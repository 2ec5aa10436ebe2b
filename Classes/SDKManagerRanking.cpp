// The ranking server's protocol, the picture download and the ad-attribution
// reports: the HTTP half of SDKManager.
#include "FormEncoder.h"
#include "JavaBridge.h"
#include "RankingAnswers.h"
#include "SDKManager.h"
#include "ServerAddresses.h"
#include "base/Log.h"
#include "http/HttpClient.h"
#include "render/Image.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "scene/Director.h"
#include "scheduler/Scheduler.h"
#include "settings/SettingsStore.h"

#include <cstdint>
#include <span>
#include <utility>

namespace {

constexpr const char* loginPath = "/vantu/Zephrix?ch=facebook";
constexpr const char* globalRankPath = "/globalrank/vantu/Zephrix/facebook";
constexpr const char* friendRankPath = "/friendrank/vantu/Zephrix/facebook";
// The score is appended straight to this text, so "score=" must stay at its end: 1200 gives
// "...?score=1200".
constexpr const char* reportScorePath = "/gamescore/vantu/Zephrix/facebook?score=";
constexpr const char* bestScorePath = "/bestscore/vantu/Zephrix/facebook";

// Both names must match keys::session and keys::topPoint in SettingsKeys.h. With a different text
// here, the server's best score would be stored where the rest of the game does not read it.
constexpr const char* sessionKey = "Session";
constexpr const char* bestScoreKey = "top_point";

/// `callback`, or one that does nothing when the caller passed none.
template <typename Callback> Callback orIgnore(Callback callback)
{
    if (!callback) {
        callback = [](const auto&...) {};
    }
    return callback;
}

/// A request to the server at `base`, or one that cannot go out when no address is set.
yb::HttpRequest requestTo(const std::string& base, std::string path, const char* tag)
{
    yb::HttpRequest request;
    request.tag = tag;
    // With no base the url stays empty but the request is still returned, so the caller sends it
    // as usual and its callback learns of the failure.
    if (base.empty()) {
        yb::logTagged("services", "no server address set, %s not sent", tag);
    } else {
        // ServerAddresses strips trailing slashes from the base and the paths here start with one,
        // so exactly one slash joins them.
        request.url = base + std::move(path);
    }
    return request;
}

// Reads the address anew for each request. Login uses this directly and so goes out without the
// stored session; the score and rank calls go through sessionRequest().
yb::HttpRequest rankingRequest(std::string path, const char* tag)
{
    return requestTo(ServerAddresses::ranking(), std::move(path), tag);
}

/// A ranking request that carries the stored session, if there is one.
yb::HttpRequest sessionRequest(std::string path, const char* tag)
{
    yb::HttpRequest request = rankingRequest(std::move(path), tag);
    const std::string session = yb::SettingsStore::current().getText(sessionKey, "");
    if (!session.empty()) {
        // A header is one whole line, name and value together, and the stored session text is its
        // value unchanged.
        request.headers.push_back("cookie: " + session);
    }
    return request;
}

/// Sends through the game's HTTP client. A request without an address is
/// refused by the client; without a client the refusal is posted here.
/// Either way the callback runs exactly once, on the main thread.
void send(yb::HttpRequest request, yb::HttpClient::Callback callback)
{
    if (yb::HttpClient* client = yb::HttpClient::instance()) {
        client->send(std::move(request), std::move(callback));
        return;
    }
    yb::logTagged("services", "no HTTP client, %s not sent", request.tag.c_str());
    yb::HttpResponse refused;
    // The failure code takes the place of an HTTP status, so callers handle a missing client in
    // the same branch as a failed transfer.
    refused.status = static_cast<long>(yb::HttpFailure::InvalidRequest);
    refused.error = "no HTTP client";
    refused.tag = request.tag;
    yb::Director::instance().getScheduler().performInMainThread(
        [callback = std::move(callback), refused = std::move(refused)] { callback(refused); });
}

/// The sprite of a downloaded picture, held by the frame's pool; null when the bytes are no picture.
yb::Sprite* spriteFromBytes(const std::string& bytes)
{
    // The span only views the string's bytes without copying them, so `bytes` must stay alive
    // until decode() returns.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::optional<yb::Image> image = yb::Image::decode(std::span(data, bytes.size()), "downloaded picture");
    if (!image) {
        return nullptr;
    }
    yb::Texture* texture = yb::Texture::create(std::move(*image));
    return texture ? yb::Sprite::createWithTexture(texture) : nullptr;
}

void storeSession(const std::string& session)
{
    yb::SettingsStore& settings = yb::SettingsStore::current();
    settings.setText(sessionKey, session);
    static_cast<void>(settings.flush());
}

// Merges the server's best score into the local one and never lowers it. With 30 stored, 50 from
// the server is written; with 50 stored, 30 is only logged and the local value stays; equal scores
// do nothing.
void raiseBestScore(int serverScore)
{
    yb::SettingsStore& settings = yb::SettingsStore::current();
    const int stored = settings.getInt(bestScoreKey, 0);
    if (serverScore > stored) {
        settings.setInt(bestScoreKey, serverScore);
        static_cast<void>(settings.flush());
    } else if (serverScore < stored) {
        yb::log("best score is less than local");
    }
}

/// The login exchange's POST, made of the profile the host's login brought.
yb::HttpRequest loginRequest()
{
    const MyFaceBookData& profile = *SDKManager::MyFBData;
    yb::HttpRequest request = rankingRequest(loginPath, "FBLogin");
    request.method = yb::HttpMethod::Post;
    request.body = FormEncoder()
                       .add("token", profile.getToken())
                       .add("id", profile.getUserID())
                       .add("name", profile.getName())
                       .add("picture", profile.getPicture())
                       .text();
    return request;
}

/// The ranking server's answer to the login: the session kept, then the best score fetched.
void onLoginAnswer(const yb::HttpResponse& response, const SDKManager::BoolCallback& callback)
{
    if (!response.succeeded()) {
        yb::log("POST FAIL");
        callback(false);
        return;
    }
    const std::optional<std::string> session = RankingAnswers::sessionCookie(response.headerBlock);
    if (session && session->size() > RankingAnswers::maxSessionCookieBytes) {
        yb::logTagged("services", "the login's session cookie is over %zu bytes, login refused",
            RankingAnswers::maxSessionCookieBytes);
        callback(false);
        return;
    }
    SDKManager::isFBLogin = true;
    yb::log("POST SUCCESS");
    if (session) {
        storeSession(*session);
    }
    SDKManager::FBBestScore(callback);
}

/// Both rank lists: the whole body when it is an object with "code" "00", else the empty text.
void fetchRankList(const char* path, const char* name, SDKManager::TextCallback callback)
{
    yb::log("%s !", name);
    send(
        sessionRequest(path, name), [name, callback = orIgnore(std::move(callback))](const yb::HttpResponse& response) {
            if (!response.succeeded()) {
                callback({});
                return;
            }
            yb::log("%s: %s", name, response.body.c_str());
            callback(RankingAnswers::isAcceptedRankList(response.body) ? response.body : std::string());
        });
}

/// The address after the attribution server's base for a report of `type`, or nothing for an unknown type.
std::optional<std::string> attributionPath(
    int type, const std::string& imei, const std::string& srcid, const std::string& destid, const std::string& plat)
{
    // `type` is the index into this table, so the range check below must follow its length. Type 1
    // gives "/click?" with srcid, imei, destid and plat in that order; type 0 gives "/open?" with
    // the same fields but no destid.
    static constexpr const char* reports[] = { "/open?", "/click?", "/download?", "/display?", "/close?" };
    if (type < 0 || type > 4) {
        return std::nullopt;
    }
    FormEncoder query;
    query.add("srcid", srcid).add("imei", imei);
    // Opening and closing name no destination.
    if (type != 0 && type != 4) {
        query.add("destid", destid);
    }
    query.add("plat", plat);
    return reports[type] + query.text();
}

} // namespace

void SDKManager::FBLogin(BoolCallback callback)
{
    JavaBridge::getInstance().javaFBLogin([callback = orIgnore(std::move(callback))](
                                              const std::string& token, const std::string& profile, bool accepted) {
        if (!accepted) {
            callback(false);
            return;
        }
        yb::log("FBLogin: the access token arrived");
        MyFBData->setToken(token);
        MyFBData->setFBData(profile);
        send(loginRequest(), [callback](const yb::HttpResponse& response) { onLoginAnswer(response, callback); });
    });
}

void SDKManager::FBReportScore(int score, BoolCallback callback)
{
    yb::log("FBReportScore: %d", score);
    send(sessionRequest(reportScorePath + std::to_string(score), "FBReportScore"),
        [callback = orIgnore(std::move(callback))](
            const yb::HttpResponse& response) { callback(response.succeeded()); });
}

void SDKManager::FBBestScore(BoolCallback callback)
{
    yb::log("FBBestScore!");
    send(sessionRequest(bestScorePath, "FBBestScore"),
        [callback = orIgnore(std::move(callback))](const yb::HttpResponse& response) {
            if (!response.succeeded()) {
                callback(false);
                return;
            }
            yb::log("FBBestScore: %s", response.body.c_str());
            const RankingAnswers::BestScore answer = RankingAnswers::readBestScore(response.body);
            if (answer.score) {
                raiseBestScore(*answer.score);
            }
            callback(answer.isObject);
        });
}

void SDKManager::FBGlobalRank(TextCallback callback)
{
    fetchRankList(globalRankPath, "FBGlobalRank", std::move(callback));
}

void SDKManager::FBFriendsRank(TextCallback callback)
{
    fetchRankList(friendRankPath, "FBFriendsRank", std::move(callback));
}

void SDKManager::GetPicFromNetWork(const std::string& address, SpriteCallback callback)
{
    yb::HttpRequest request;
    request.url = address;
    request.tag = "GetPicFromNetWork";
    // A picture request carries nothing secret, and profile pictures often
    // live on another host than the address the profile names.
    request.redirects = yb::HttpRedirects::AnyOrigin;
    send(std::move(request), [callback = std::move(callback)](const yb::HttpResponse& response) {
        yb::Sprite* sprite = response.succeeded() ? spriteFromBytes(response.body) : nullptr;
        if (callback) {
            callback(sprite);
        }
    });
}

void SDKManager::ADAttribution(
    int type, const std::string& imei, const std::string& srcid, const std::string& destid, const std::string& plat)
{
    yb::log("ADAttribution %d---%s", type, imei.c_str());
    std::optional<std::string> path = attributionPath(type, imei, srcid, destid, plat);
    // An unknown type ends here with a log line. For known types the outcome is only logged as
    // well, so the caller never learns whether a report arrived.
    if (!path) {
        yb::logTagged("services", "unknown attribution report type %d, not sent", type);
        return;
    }
    send(requestTo(ServerAddresses::attribution(), std::move(*path), "ADAttribution"),
        [](const yb::HttpResponse& response) {
            yb::log("%s", response.succeeded() ? "ADAttribution succ" : "ADAttribution fail");
        });
}
