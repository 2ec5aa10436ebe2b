// The library's entry points: the loader hook, and the start-up hook that the
// host activity calls once with itself, which names the application the
// engine makes.
#include "GameApp.h"
#include "JniEnvironment.h"
#include "JniHostSession.h"
#include "base/Log.h"
#include "platform/HostSession.h"

#include <memory>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    yb::JniEnvironment::adopt(vm, env);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL Java_app_yarrowbit_game_GameActivity_nativeStartup(JNIEnv* env, jobject activity)
{
    // A second start-up is refused: the application lives once a process.
    if (!yb::JniHostSession::session().startUp([] { return std::make_unique<GameApp>(); })) {
        return;
    }
    const yb::LocalRef<jclass> activityClass(env, env->GetObjectClass(activity));
    yb::JniEnvironment::adoptHostClass(env, activityClass.get());
    yb::logTagged("main", "native start-up");
}
