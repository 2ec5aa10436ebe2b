// The natives of the JVM round-trip test: they drive the facade from the
// Java side and report what its callbacks received.
#include "HostChannel.h"
#include "JavaBridge.h"
#include "JniEnvironment.h"
#include "SDKManager.h"
#include "scene/Director.h"
#include "scheduler/Scheduler.h"

#include <string>
#include <vector>

namespace {

// The list is a function-local static, built on first use and kept for the life of the process.
// Nothing here empties it, so the calls of successive commands add up in the order they were made.
// It has no lock: recording and reading belong on one thread.
std::vector<std::string>& calls()
{
    static std::vector<std::string> recorded;
    return recorded;
}

void record(std::string call)
{
    calls().push_back(std::move(call));
}

} // namespace

extern "C" JNIEXPORT void JNICALL Java_app_yarrowbit_game_HostRoundTrip_sendEveryCommand(JNIEnv*, jclass)
{
    SDKManager::VidRequest();
    SDKManager::PlayVid([](int watched) { record("video " + std::to_string(watched)); });
    SDKManager::FBShare("Title", "Text ü", "http://pics/share.png");
    SDKManager::FBLogin([](bool ok) { record(ok ? "login true" : "login false"); });
    SDKManager::FBRealPic("alice", [](yb::Sprite*) { record("picture alice"); });
    SDKManager::FBRealPic("bob", [](yb::Sprite*) { record("picture bob"); });
    SDKManager::FBAppInvite([](bool invited) { record(invited ? "invite true" : "invite false"); });
    SDKManager::FBFunPage();
    SDKManager::GetIsPraise();
    SDKManager::TDinitAndroid();
    SDKManager::SetEvent(11, "3");
    SDKManager::SetEvent(99, "x");
    JavaBridge::getInstance().javaPreloadMiniGame([](const std::string& shown) { record("preload " + shown); });
    SDKManager::showMiniGame([](bool closed) { record(closed ? "promotion true" : "promotion false"); }, 2);
}

extern "C" JNIEXPORT jobjectArray JNICALL Java_app_yarrowbit_game_HostRoundTrip_callbackCalls(JNIEnv* env, jclass)
{
    const yb::LocalRef<jclass> stringClass(env, env->FindClass("java/lang/String"));
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(calls().size()), stringClass.get(), nullptr);
    // NewObjectArray gives null with a Java exception pending when it fails; the loop is then
    // skipped and the null goes back to Java.
    for (std::size_t at = 0; array && at < calls().size(); ++at) {
        // The reference is scoped to one pass, as the array keeps the string alive once it is
        // stored.
        const yb::LocalRef<jstring> call(env, yb::JniEnvironment::toJava(env, calls()[at]));
        env->SetObjectArrayElement(array, static_cast<jsize>(at), call.get());
    }
    return array;
}

extern "C" JNIEXPORT jboolean JNICALL Java_app_yarrowbit_game_HostRoundTrip_haveVideo(JNIEnv*, jclass)
{
    return SDKManager::isHaveVideo ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT jstring JNICALL Java_app_yarrowbit_game_HostRoundTrip_profileName(JNIEnv* env, jclass)
{
    return yb::JniEnvironment::toJava(env, SDKManager::MyFBData->getName());
}

extern "C" JNIEXPORT void JNICALL Java_app_yarrowbit_game_HostRoundTrip_runMainThreadTasks(JNIEnv*, jclass)
{
    // Runs the queued tasks on the calling Java thread, which stands in for the main loop here.
    // Callbacks that were posted as tasks record nothing before this call.
    yb::Director::instance().getScheduler().runPendingTasks();
}

extern "C" JNIEXPORT jstring JNICALL Java_app_yarrowbit_game_HostRoundTrip_callCommon(
    JNIEnv* env, jclass, jstring command, jstring argument)
{
    // Both arguments become C++ strings before the call, and the reply is turned back into a Java
    // string afterwards.
    const std::string reply
        = JAVA_Call_Common(yb::JniEnvironment::fromJava(env, command), yb::JniEnvironment::fromJava(env, argument));
    return yb::JniEnvironment::toJava(env, reply);
}
