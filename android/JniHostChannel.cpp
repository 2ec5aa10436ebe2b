// The host channel of the Android build: commands go to the host activity's
// static jniCallCommon, answers come back through its native javaCallBackCommon.
#include "HostChannel.h"
#include "JniEnvironment.h"
#include "base/Log.h"

namespace {

constexpr const char* callMethod = "jniCallCommon";
constexpr const char* callSignature = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/Object;";

HostCommonCallback& commonCallback()
{
    static HostCommonCallback callback;
    return callback;
}

/// True (and the exception cleared and logged) when Java code threw.
bool clearedException(JNIEnv* env, const char* what)
{
    return yb::JniEnvironment::clearedException(env, what, "the command gets no reply");
}

std::string callHost(JNIEnv* env, jclass host, const std::string& command, const std::string& argument)
{
    const jmethodID method = env->GetStaticMethodID(host, callMethod, callSignature);
    if (!method) {
        env->ExceptionClear();
        yb::logTagged("bridge", "the host has no %s%s: %s not sent", callMethod, callSignature, command.c_str());
        return {};
    }
    const yb::LocalRef<jstring> javaCommand(env, yb::JniEnvironment::toJava(env, command));
    const yb::LocalRef<jstring> javaArgument(env, yb::JniEnvironment::toJava(env, argument));
    if (!javaCommand.get() || !javaArgument.get()) {
        static_cast<void>(clearedException(env, "making the command's strings"));
        return {};
    }
    const yb::LocalRef<jobject> reply(
        env, env->CallStaticObjectMethod(host, method, javaCommand.get(), javaArgument.get()));
    if (clearedException(env, callMethod) || !reply.get()) {
        return {};
    }
    const yb::LocalRef<jclass> stringClass(env, env->FindClass("java/lang/String"));
    if (!stringClass.get() || !env->IsInstanceOf(reply.get(), stringClass.get())) {
        env->ExceptionClear();
        return {};
    }
    return yb::JniEnvironment::fromJava(env, static_cast<jstring>(reply.get()));
}

} // namespace

std::string JAVA_Call_Common(const std::string& command, const std::string& argument)
{
    JNIEnv* env = yb::JniEnvironment::currentThread();
    const jclass host = yb::JniEnvironment::hostClass();
    if (!env || !host) {
        yb::logTagged("bridge", "no host activity: %s not sent", command.c_str());
        return {};
    }
    return callHost(env, host, command, argument);
}

void JAVA_Set_Common_CallBack(const HostCommonCallback& callback)
{
    commonCallback() = callback;
}

/// The host's answers. The host calls it on the engine's main thread.
extern "C" JNIEXPORT void JNICALL Java_app_yarrowbit_game_GameActivity_javaCallBackCommon(
    JNIEnv* env, jobject, jstring command, jstring payload)
{
    // A copy: the answer may replace the callback while it runs.
    const HostCommonCallback callback = commonCallback();
    if (callback) {
        callback(yb::JniEnvironment::fromJava(env, command), yb::JniEnvironment::fromJava(env, payload));
    }
}
