#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace yb {

/// The Java side as the native code sees it: the virtual machine that loaded
/// the library, the host activity's class, and text conversion between
/// UTF-8 and Java strings.
class JniEnvironment {
public:
    /// The host activity class, by its package path.
    static constexpr const char* hostClassName = "app/yarrowbit/game/GameActivity";

    /// Keeps the machine that loaded the library and looks the host class up
    /// through the loader that is loading it (other threads could not find it).
    static void adopt(JavaVM* vm, JNIEnv* env);
    /// Keeps `hostClass` when no host class was found at load time.
    static void adoptHostClass(JNIEnv* env, jclass hostClass);

    /// The calling thread's environment, attaching the thread when it is not
    /// attached yet (it is detached again when it ends); null before adopt().
    [[nodiscard]] static JNIEnv* currentThread();
    /// A global reference owned by this class, or null when the class was not found.
    [[nodiscard]] static jclass hostClass();

    /// True, with the exception cleared and one log line saying `what`
    /// threw and `consequence`, when Java code threw.
    static bool clearedException(JNIEnv* env, const char* what, const char* consequence);
    /// Calls the host class's static void method `name` of JNI `signature`
    /// with the JNI arguments that follow, on the calling thread. False (and
    /// one log line) when there is no environment or host class, the host
    /// has no such method, or it threw.
    static bool callHostVoid(const char* name, const char* signature, ...);

    /// A new local reference to a Java string of `text`; malformed UTF-8
    /// becomes U+FFFD. Null when the machine is out of memory.
    [[nodiscard]] static jstring toJava(JNIEnv* env, std::string_view text);
    /// The UTF-8 text of `text`; empty for null. Characters outside the basic
    /// plane arrive whole (not in Java's modified UTF-8); a lone surrogate
    /// becomes U+FFFD.
    [[nodiscard]] static std::string fromJava(JNIEnv* env, jstring text);
};

/// Drops a local reference when it goes out of scope.
template <typename Reference> class LocalRef {
public:
    LocalRef(JNIEnv* env, Reference reference)
        : m_env(env)
        , m_reference(reference)
    {
    }
    ~LocalRef()
    {
        if (m_reference) {
            m_env->DeleteLocalRef(m_reference);
        }
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    [[nodiscard]] Reference get() const { return m_reference; }

private:
    JNIEnv* m_env;
    Reference m_reference;
};

} // namespace yb
