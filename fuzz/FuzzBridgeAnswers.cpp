// The host's answers, as the bridge's dispatcher gets them: "NAME\nPAYLOAD".
// Every kind of request is waiting, so each answer reaches its handler; a
// picture answer's JSON reaches the download whatever index it names.
#include "DesktopHost.h"
#include "JavaBridge.h"
#include "SDKManager.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "scheduler/Scheduler.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

/// What the waiting picture request is answered with: the input's JSON when
/// the input is a picture answer, else "null".
std::string pictureJson(const std::string& name, const std::string& payload)
{
    if (name != "picRealcb") {
        return "null";
    }
    const std::size_t bar = payload.find('|');
    return bar == std::string::npos ? std::string() : payload.substr(bar + 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    yb::setLogSink([](std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string name(input.substr(0, newline));
    const std::string payload(newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1));

    // A fresh host each time: it records every command it is sent.
    const yb::DesktopHost host(yb::RuntimeConfig::HostMode::Scripted);
    SDKManager::PlayVid([](int) {});
    SDKManager::FBAppInvite([](bool) {});
    SDKManager::preloadMiniGame([](const std::string&) {});
    SDKManager::showMiniGame([](bool) {}, 1);
    SDKManager::FBLogin([](bool) {});
    const int pictureIndex = JavaBridge::getInstance().nextPictureIndex();
    SDKManager::FBRealPic("user", [](yb::Sprite*) {});
    JavaBridge::getInstance().SDKCallBack(name, payload);
    // Then the picture request waiting is answered, so that none is left over.
    JavaBridge::getInstance().SDKCallBack("picRealcb", std::to_string(pictureIndex) + "|" + pictureJson(name, payload));
    // Failed requests and downloads answer through the main-thread queue.
    yb::Director::instance().getScheduler().runPendingTasks();
    return 0;
}
