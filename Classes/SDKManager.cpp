#include "SDKManager.h"

#include "JavaBridge.h"
#include "ServerAddresses.h"

#include <string_view>
#include <utility>

namespace {

/// Where the content server keeps the sister game's icon.
constexpr std::string_view promotionIconPath = "/vantu/YarrowbitFB/img/sistergame.png";

} // namespace

// The pointer is constant but the profile can be changed. It is made during static initialisation,
// so static initialisers in other sources must not use it.
const std::unique_ptr<MyFaceBookData> SDKManager::MyFBData = std::make_unique<MyFaceBookData>();

void SDKManager::VidRequest()
{
    JavaBridge::getInstance().javaVidRequest();
}

void SDKManager::PlayVid(IntCallback callback)
{
    // Cleared before the video starts, so one ready video cannot be offered twice.
    isHaveVideo = false;
    JavaBridge::getInstance().javaPlayVid(std::move(callback));
}

void SDKManager::FBShare(const std::string& title, const std::string& text, const std::string& picture)
{
    JavaBridge::getInstance().javaFBShare(title, text, picture);
}

void SDKManager::FBRealPic(const std::string& userId, SpriteCallback callback)
{
    JavaBridge::getInstance().javaFBRealPic(userId, std::move(callback));
}

void SDKManager::FBAppInvite(BoolCallback callback)
{
    JavaBridge::getInstance().javaFBAppInvite(std::move(callback));
}

// The bridge names cross over here: the fan page uses javaGetIsPraise, and the store review in
// GetIsPraise uses javaGetIsPraiseGoogleStore.
void SDKManager::FBFunPage()
{
    JavaBridge::getInstance().javaGetIsPraise();
}

void SDKManager::GetIsPraise()
{
    JavaBridge::getInstance().javaGetIsPraiseGoogleStore();
}

void SDKManager::TDinitAndroid()
{
    JavaBridge::getInstance().javaInitTDAndroid();
}

void SDKManager::SetEvent(int id, const std::string& text)
{
    // Only the label is passed on, not the id, and an id without a label still sends an empty one.
    JavaBridge::getInstance().javaSetEvent(eventLabel(id, text));
}

void SDKManager::preloadMiniGame(TextCallback callback)
{
    if (!callback) {
        JavaBridge::getInstance().javaPreloadMiniGame({});
        return;
    }
    JavaBridge::getInstance().javaPreloadMiniGame([callback = std::move(callback)](const std::string& shown) {
        callback(shown == "true" ? ServerAddresses::contentPicture(promotionIconPath) : std::string());
    });
}

void SDKManager::showMiniGame(BoolCallback callback, int place)
{
    JavaBridge::getInstance().javaMiniGame(std::move(callback), place);
}

std::vector<std::string> SDKManager::split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    // An empty separator is found at every position without moving start, so the loop below would
    // never end.
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (std::size_t found = text.find(separator); found != std::string::npos; found = text.find(separator, start)) {
        pieces.push_back(text.substr(start, found - start));
        // Continues behind the whole separator, so matches never overlap: "aaa" cut at "aa" gives
        // "" and "a".
        start = found + separator.size();
    }
    // After a separator at the very end, start equals the text's size, which substr allows and
    // answers with an empty piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string SDKManager::eventLabel(int id, const std::string& text)
{
    switch (id) {
    case 1:
        return "试玩游戏按钮点击";
    case 11:
        return "拥有了" + text + "个皮肤";
    case 12:
        return "购买了第" + text + "个皮肤";
    case 13:
        return "成功观看激励视频领取金币";
    case 14:
        return "成功观看激励视频复活";
    case 15:
        return "成功领取邀请好友奖励";
    case 16:
        return "30关观看激励视频领取金币成功";
    case 17:
        return "30关观看激励视频领取金币失败";
    default:
        return {};
    }
}
