// The natives through which the host activity drives the game: its
// directories and frame tick, the surface, one call a frame for the pixels
// in an int array it owns (Java ARGB, row after row from the top-left),
// touches, the back key, pause, resume and shut-down. Each returns whether
// the call was taken; a refused one is logged and changes nothing.
#include "JniHostSession.h"

#include "JniEnvironment.h"
#include "JniSoundBackend.h"
#include "platform/HostFrameBuffer.h"
#include "platform/HostSession.h"

namespace yb {
namespace {

/// The int array the host passed to a frame call.
class JavaIntArrayBuffer final : public HostFrameBuffer {
public:
    JavaIntArrayBuffer(JNIEnv* env, jintArray array)
        : m_env(env)
        , m_array(array)
    {
    }

    [[nodiscard]] std::optional<std::size_t> capacity() const override
    {
        if (!m_array) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(m_env->GetArrayLength(m_array));
    }

    bool fill(const std::function<bool(std::span<std::uint32_t>)>& write) override
    {
        const std::optional<std::size_t> length = capacity();
        if (!length) {
            return false;
        }
        // A critical region: nothing in it may call into Java.
        void* pixels = m_env->GetPrimitiveArrayCritical(m_array, nullptr);
        if (!pixels) {
            static_cast<void>(JniEnvironment::clearedException(m_env, "pinning the frame's array", "no pixels"));
            return false;
        }
        const bool written = write({ static_cast<std::uint32_t*>(pixels), *length });
        m_env->ReleasePrimitiveArrayCritical(m_array, pixels, 0);
        return written;
    }

private:
    JNIEnv* m_env;
    jintArray m_array;
};

void keepScreenOn(bool on)
{
    static_cast<void>(JniEnvironment::callHostVoid("keepScreenOn", "(Z)V", on ? JNI_TRUE : JNI_FALSE));
}

/// The frame call's answer to the host, as GameActivity names them.
jint frameAnswer(HostSession::FrameResult result)
{
    switch (result) {
    case HostSession::FrameResult::Refused:
        return 0;
    case HostSession::FrameResult::Drawn:
        return 1;
    case HostSession::FrameResult::Ended:
        return 2;
    }
    return 0;
}

jboolean answer(bool taken)
{
    return taken ? JNI_TRUE : JNI_FALSE;
}

} // namespace

HostSession& JniHostSession::session()
{
    static HostSession session;
    return session;
}

} // namespace yb

using yb::JniHostSession;

extern "C" JNIEXPORT jboolean JNICALL Java_app_yarrowbit_game_GameActivity_nativeConfigure(
    JNIEnv* env, jclass, jstring resources, jstring settings, jfloat framesPerSecond, jstring language, jint seed)
{
    yb::HostSession::Setup setup;
    setup.resources = yb::JniEnvironment::fromJava(env, resources);
    setup.settings = yb::JniEnvironment::fromJava(env, settings);
    setup.ticksPerSecond = framesPerSecond;
    setup.language = yb::JniEnvironment::fromJava(env, language);
    setup.seed = static_cast<std::uint32_t>(seed);
    yb::HostSession::Outputs outputs;
    outputs.sound = [] { return std::make_unique<yb::JniSoundBackend>(); };
    outputs.keepScreenOn = yb::keepScreenOn;
    return yb::answer(JniHostSession::session().configure(std::move(setup), std::move(outputs)));
}

extern "C" JNIEXPORT jboolean JNICALL Java_app_yarrowbit_game_GameActivity_nativeSurface(
    JNIEnv*, jclass, jint width, jint height)
{
    return yb::answer(JniHostSession::session().setSurface(width, height));
}

extern "C" JNIEXPORT jint JNICALL Java_app_yarrowbit_game_GameActivity_nativeFrame(
    JNIEnv* env, jclass, jlong frameTimeNanos, jintArray pixels)
{
    yb::JavaIntArrayBuffer buffer(env, pixels);
    return yb::frameAnswer(JniHostSession::session().frame(frameTimeNanos, buffer));
}

extern "C" JNIEXPORT jboolean JNICALL Java_app_yarrowbit_game_GameActivity_nativeTouch(
    JNIEnv*, jclass, jint pointerId, jint phase, jfloat x, jfloat y)
{
    return yb::answer(JniHostSession::session().touch(pointerId, phase, x, y));
}

extern "C" JNIEXPORT jboolean JNICALL Java_app_yarrowbit_game_GameActivity_nativeBackKey(JNIEnv*, jclass)
{
    return yb::answer(JniHostSession::session().backKey());
}

extern "C" JNIEXPORT jboolean JNICALL Java_app_yarrowbit_game_GameActivity_nativePause(JNIEnv*, jclass)
{
    return yb::answer(JniHostSession::session().pause());
}

extern "C" JNIEXPORT jboolean JNICALL Java_app_yarrowbit_game_GameActivity_nativeResume(JNIEnv*, jclass)
{
    return yb::answer(JniHostSession::session().resume());
}

extern "C" JNIEXPORT jboolean JNICALL Java_app_yarrowbit_game_GameActivity_nativeShutdown(JNIEnv*, jclass)
{
    return yb::answer(JniHostSession::session().shutDown());
}
