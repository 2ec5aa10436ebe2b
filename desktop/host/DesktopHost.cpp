#include "DesktopHost.h"

#include "HostChannel.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "scheduler/Scheduler.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <utility>

namespace yb {
namespace {

// The static sits inside a function, so it is ready whenever it is first used, whatever the order
// of static initialization.
DesktopHost*& installedHost()
{
    static DesktopHost* host = nullptr;
    return host;
}

// Independent of any host: a registered callback outlives the host and serves the next one.
HostCommonCallback& commonCallback()
{
    static HostCommonCallback callback;
    return callback;
}

// Four words of eight hex digits make 32 characters. The zero padding keeps that length fixed:
// 0x2a becomes 0000002a. The ninth byte of hex holds the terminator.
std::string freshToken()
{
    std::random_device device;
    std::string token;
    for (int word = 0; word < 4; ++word) {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(device()));
        token += hex;
    }
    return token;
}

/// Runs `task` on the main thread after `turns` turns of its queue (one a frame), unless `alive` has expired.
void runAfterTurns(std::weak_ptr<int> alive, int turns, std::function<void()> task)
{
    Director::instance().getScheduler().performInMainThread(
        [alive = std::move(alive), turns, task = std::move(task)]() mutable {
            // Tested on every turn and before the task, since the task may use an object that is
            // gone by then.
            if (alive.expired()) {
                return;
            }
            // With turns at 3 the task is queued again with 2, then with 1, and runs on the third
            // turn.
            if (turns <= 1) {
                task();
                return;
            }
            runAfterTurns(std::move(alive), turns - 1, std::move(task));
        });
}

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Passes the length explicitly, so text with a zero byte inside is written whole.
void writeText(JsonWriter& writer, const std::string& text)
{
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

/// {"data":{"url":ADDRESS}}, the address "null" when there is none.
void writePicture(JsonWriter& writer, const std::string& address)
{
    writer.StartObject();
    writer.Key("data");
    writer.StartObject();
    writer.Key("url");
    // This is the string "null" in quotes, not a JSON null.
    writeText(writer, address.empty() ? std::string("null") : address);
    writer.EndObject();
    writer.EndObject();
}

/// The log line of a command or answer; an argument may be left out.
void logLine(const char* what, const std::string& name, const std::string& argument)
{
    if (argument.empty()) {
        logTagged("host", "%s%s", what, name.c_str());
    } else {
        logTagged("host", "%s%s %s", what, name.c_str(), argument.c_str());
    }
}

} // namespace

DesktopHost::DesktopHost(RuntimeConfig::HostMode mode, DesktopHostAnswers answers)
    : m_mode(mode)
    , m_answers(std::move(answers))
    , m_token(freshToken())
{
    // The replaced host stays alive but no longer receives commands.
    if (installedHost()) {
        logTagged("host", "a second host stand-in replaces the first");
    }
    installedHost() = this;
    logTagged("host", "stand-in ready, %s", mode == RuntimeConfig::HostMode::Scripted ? "scripted" : "cooperative");
}

DesktopHost::~DesktopHost()
{
    // A host that was replaced earlier must not uninstall its successor.
    if (installedHost() == this) {
        installedHost() = nullptr;
    }
}

DesktopHost* DesktopHost::current()
{
    return installedHost();
}

std::string DesktopHost::receive(const std::string& command, const std::string& argument)
{
    logLine("", command, argument);
    // Recorded before any answer is queued, and in both modes.
    m_commands.push_back({ command, argument });
    if (m_mode == RuntimeConfig::HostMode::Cooperative) {
        answerCooperatively(command, argument);
    }
    return {};
}

void DesktopHost::answer(const std::string& name, const std::string& payload)
{
    // The login answer carries the access token.
    logLine("answer ", name, name == "fbLogincb" ? std::string() : payload);
    // Works on a copy, so a callback that registers another one while it runs does not replace the
    // object being called. Without a callback the answer is logged and dropped.
    if (const HostCommonCallback callback = commonCallback()) {
        callback(name, payload);
    }
}

void DesktopHost::deliverAnswer(const std::string& callback, const std::string& payload)
{
    answer(callback, payload);
}

// Maps a command to its callback name and builds the payload right away; only the delivery waits.
// Unknown commands get no answer.
void DesktopHost::answerCooperatively(const std::string& command, const std::string& argument)
{
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    if (command == "vidRequest") {
        answerLater("vidRequestcb", flag(m_answers.videoReady));
    } else if (command == "javaPlayVid") {
        answerLater("playVidcb", flag(m_answers.videoWatched));
    } else if (command == "FacebookLogin") {
        answerLater("fbLogincb", m_answers.loginAccepted ? loginPayload() : "0");
    } else if (command == "FacebookRealPic") {
        // The part before the first bar is sent back so the game can match the answer to its
        // request: 3|abc gives 3|null when there is no picture. Without a bar the whole argument
        // is used.
        const std::string index = argument.substr(0, argument.find('|'));
        answerLater("picRealcb", index + "|" + (m_answers.pictureAddress.empty() ? "null" : pictureJson()));
    } else if (command == "fbInviteFriends") {
        answerLater("invitecb", std::to_string(m_answers.invitedFriends));
    } else if (command == "preloadMiniGame") {
        answerLater("showMiniIconCallback", flag(m_answers.promotionShown));
    } else if (command == "miniGame") {
        answerLater("closeMiniIconCallback", flag(m_answers.promotionClosed));
    }
    // Sharing, analytics and review are recorded only: the host answers none of them.
}

void DesktopHost::answerLater(std::string name, std::string payload)
{
    // A delay of zero or less becomes one turn, so the answer never arrives inside the call that
    // sent the command. The lambda holds a plain this, which m_alive guards.
    runAfterTurns(m_alive, std::max(m_answers.delayFrames, 1),
        [this, name = std::move(name), payload = std::move(payload)] { answer(name, payload); });
}

std::string DesktopHost::loginPayload() const
{
    rapidjson::StringBuffer buffer;
    JsonWriter profile(buffer);
    profile.StartObject();
    profile.Key("id");
    writeText(profile, m_answers.playerId);
    profile.Key("name");
    writeText(profile, m_answers.playerName);
    profile.Key("picture");
    writePicture(profile, m_answers.pictureAddress);
    profile.EndObject();
    // The form is 1|TOKEN|PROFILE. The token is all hex digits and the JSON comes last, so a bar
    // in the player's name cannot shift the first two fields.
    return "1|" + m_token + "|" + buffer.GetString();
}

// Gives {"picture":{"data":{"url":ADDRESS}}}, the same picture shape as in the login profile.
std::string DesktopHost::pictureJson() const
{
    rapidjson::StringBuffer buffer;
    JsonWriter answer(buffer);
    answer.StartObject();
    answer.Key("picture");
    writePicture(answer, m_answers.pictureAddress);
    answer.EndObject();
    return buffer.GetString();
}

} // namespace yb

std::string JAVA_Call_Common(const std::string& command, const std::string& argument)
{
    if (yb::DesktopHost* host = yb::DesktopHost::current()) {
        return host->receive(command, argument);
    }
    // Without a host the command is neither recorded nor answered, and the caller gets an empty
    // string.
    yb::logTagged("host", "no stand-in installed, %s not answered", command.c_str());
    return {};
}

void JAVA_Set_Common_CallBack(const HostCommonCallback& callback)
{
    // Replaces the earlier callback. Answers still waiting go to the new one, because answer()
    // looks it up on delivery.
    yb::commonCallback() = callback;
}
