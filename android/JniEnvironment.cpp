#include "JniEnvironment.h"

#include "base/Log.h"
#include "text/Utf8.h"

#include <cstdarg>
#include <vector>

namespace yb {
namespace {

JavaVM* g_vm = nullptr;
jclass g_hostClass = nullptr;

/// Detaches a thread that the bridge attached, when the thread ends.
struct AttachedThread {
    ~AttachedThread()
    {
        if (g_vm) {
            g_vm->DetachCurrentThread();
        }
    }
};

void appendUtf16(std::vector<jchar>& out, char32_t code)
{
    // Above U+FFFF a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, whose upper ten
    // bits (0x3D) give 0xD83D and lower ten (0x200) give 0xDE00.
    if (code >= 0x10000) {
        code -= 0x10000;
        out.push_back(static_cast<jchar>(0xD800 + (code >> 10)));
        out.push_back(static_cast<jchar>(0xDC00 + (code & 0x3FF)));
    } else {
        out.push_back(static_cast<jchar>(code));
    }
}

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool isHighSurrogate(jchar unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(jchar unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

void JniEnvironment::adopt(JavaVM* vm, JNIEnv* env)
{
    g_vm = vm;
    const LocalRef<jclass> found(env, env->FindClass(hostClassName));
    if (!found.get()) {
        // A failed FindClass leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        env->ExceptionClear();
        logTagged("bridge", "host class %s not found at load time", hostClassName);
        return;
    }
    adoptHostClass(env, found.get());
}

void JniEnvironment::adoptHostClass(JNIEnv* env, jclass hostClass)
{
    if (!g_hostClass && hostClass) {
        // The caller's reference is local and ends with its native call, so a global one is made
        // to outlive it.
        g_hostClass = static_cast<jclass>(env->NewGlobalRef(hostClass));
    }
}

JNIEnv* JniEnvironment::currentThread()
{
    if (!g_vm) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint state = g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) {
        return env;
    }
    if (state != JNI_EDETACHED || g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        logTagged("bridge", "no Java environment for this thread");
        return nullptr;
    }
    // Constructed when a thread first gets here, so the detaching destructor runs just for threads
    // attached above; one that was already attached returned earlier and is left alone.
    thread_local AttachedThread attached;
    return env;
}

jclass JniEnvironment::hostClass()
{
    return g_hostClass;
}

bool JniEnvironment::clearedException(JNIEnv* env, const char* what, const char* consequence)
{
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    logTagged("bridge", "%s threw; %s", what, consequence);
    return true;
}

bool JniEnvironment::callHostVoid(const char* name, const char* signature, ...)
{
    JNIEnv* env = currentThread();
    if (!env || !g_hostClass) {
        logTagged("bridge", "no host activity: %s not called", name);
        return false;
    }
    const jmethodID method = env->GetStaticMethodID(g_hostClass, name, signature);
    if (!method) {
        env->ExceptionClear();
        logTagged("bridge", "the host has no %s%s", name, signature);
        return false;
    }
    va_list args;
    va_start(args, signature);
    env->CallStaticVoidMethodV(g_hostClass, method, args);
    va_end(args);
    return !clearedException(env, name, "the call is dropped");
}

jstring JniEnvironment::toJava(JNIEnv* env, std::string_view text)
{
    std::vector<jchar> units;
    units.reserve(text.size());
    for (const char32_t code : decodeUtf8(text)) {
        appendUtf16(units, code);
    }
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

std::string JniEnvironment::fromJava(JNIEnv* env, jstring text)
{
    if (!text) {
        return {};
    }
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    std::string utf8;
    utf8.reserve(units.size());
    for (std::size_t at = 0; at < units.size(); ++at) {
        const jchar unit = units[at];
        // The bounds test comes before the look at the next unit, so a high surrogate at the very
        // end counts as a lone one.
        if (isHighSurrogate(unit) && at + 1 < units.size() && isLowSurrogate(units[at + 1])) {
            appendUtf8(utf8, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[at + 1] - 0xDC00));
            ++at;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(utf8, 0xFFFD);
        } else {
            appendUtf8(utf8, unit);
        }
    }
    return utf8;
}

} // namespace yb
