#include "JniSoundBackend.h"

#include "JniEnvironment.h"

namespace yb {
namespace {

/// A Java string of `text`, dropped with the reference; null without a Java environment.
LocalRef<jstring> javaText(const std::string& text)
{
    JNIEnv* env = JniEnvironment::currentThread();
    return LocalRef<jstring>(env, env ? JniEnvironment::toJava(env, text) : nullptr);
}

jint javaId(unsigned id)
{
    // Ids are opaque to the host: the bits go over as they are.
    return static_cast<jint>(id);
}

} // namespace

bool JniSoundBackend::load(const std::string& path)
{
    const LocalRef<jstring> file = javaText(path);
    return file.get() && JniEnvironment::callHostVoid("loadEffect", "(Ljava/lang/String;)V", file.get());
}

bool JniSoundBackend::play(unsigned id, const SoundEffect& effect, float volume)
{
    if (m_hostVolume != volume) {
        setVolume(volume);
    }
    const LocalRef<jstring> file = javaText(effect.path);
    return file.get()
        && JniEnvironment::callHostVoid("playEffect", "(ILjava/lang/String;ZFFF)V", javaId(id), file.get(),
            effect.loop ? JNI_TRUE : JNI_FALSE, static_cast<jdouble>(effect.pitch), static_cast<jdouble>(effect.pan),
            static_cast<jdouble>(effect.gain));
}

void JniSoundBackend::stop(unsigned id)
{
    static_cast<void>(JniEnvironment::callHostVoid("stopEffect", "(I)V", javaId(id)));
}

void JniSoundBackend::stopAll()
{
    static_cast<void>(JniEnvironment::callHostVoid("stopAllEffects", "()V"));
}

void JniSoundBackend::setVolume(float volume)
{
    m_hostVolume = volume;
    static_cast<void>(JniEnvironment::callHostVoid("setEffectsVolume", "(F)V", static_cast<jdouble>(volume)));
}

} // namespace yb
