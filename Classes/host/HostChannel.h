#pragma once

#include <functional>
#include <string>

/// The text channel to the host activity. Two builds provide these functions:
/// the Android library routes them through JNI to the Java host, the desktop
/// build to its host stand-in. The game reaches them only through JavaBridge.

/// Receives every host answer: (answer name, payload).
using HostCommonCallback = std::function<void(const std::string& command, const std::string& payload)>;

// Both sides of the channel are C++; C linkage only fixes the exported names.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" {

/// Sends one command with its argument to the host and returns the host's
/// reply text: empty when the host has no such method or replies with nothing.
std::string JAVA_Call_Common(const std::string& command, const std::string& argument);

/// Keeps a copy of `callback` as the receiver of the host's answers; an empty
/// function makes the answers be dropped.
void JAVA_Set_Common_CallBack(const HostCommonCallback& callback);
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
