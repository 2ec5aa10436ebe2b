#pragma once

#include "ScriptAnswerSink.h"
#include "platform/RuntimeConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace yb {

/// What a cooperative host answers. The defaults let a person play.
struct DesktopHostAnswers {
    /// "vidRequestcb" "1" (ready) or "0".
    bool videoReady = true;
    /// "playVidcb" "1" (watched to the end) or "0".
    bool videoWatched = true;
    /// "fbLogincb" with a token and the profile below, or "0".
    bool loginAccepted = true;
    std::string playerId = "desktop-player";
    std::string playerName = "Player";
    /// The profile picture, also the answer to every picture request: an
    /// http(s) address, or empty for "no picture" ("null").
    std::string pictureAddress;
    /// "invitecb" with this count.
    int invitedFriends = 3;
    /// "showMiniIconCallback" "1" or "0".
    bool promotionShown = true;
    /// "closeMiniIconCallback" "1" or "0".
    bool promotionClosed = true;
    /// Main-thread queue turns (one a frame) between a command and its answer; at least one.
    int delayFrames = 12;
};

/// Stands in for the Java host activity on the desktop: the bridge's
/// commands reach it instead of JNI. It logs every command as
/// "host: COMMAND ARGUMENT" and records it. In the cooperative mode it
/// answers the way the host must, on the main thread a few frames later; in
/// the scripted mode it answers nothing by itself and only answer() (a
/// script's `answer` lines) reaches the game.
///
/// One at a time: constructing installs it as the host the commands reach,
/// destroying uninstalls it and drops the answers still on their way.
class DesktopHost final : public ScriptAnswerSink {
public:
    /// One command as the game sent it.
    struct Command {
        std::string name;
        std::string argument;
    };

    explicit DesktopHost(RuntimeConfig::HostMode mode, DesktopHostAnswers answers = {});
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// The installed host, or null. Non-owning.
    [[nodiscard]] static DesktopHost* current();

    /// A command from the game: logged, recorded and, when cooperative,
    /// answered later. The host's reply text, which the game ignores, is empty.
    std::string receive(const std::string& command, const std::string& argument);

    /// Hands an answer to the game now, through the bridge. Main thread only.
    void answer(const std::string& name, const std::string& payload);
    /// A script's answer, handed to the game now.
    void deliverAnswer(const std::string& callback, const std::string& payload) override;

    [[nodiscard]] const std::vector<Command>& commands() const { return m_commands; }
    [[nodiscard]] RuntimeConfig::HostMode mode() const { return m_mode; }
    [[nodiscard]] const DesktopHostAnswers& answers() const { return m_answers; }

private:
    /// The answer `command` gets from a cooperative host, if any.
    void answerCooperatively(const std::string& command, const std::string& argument);
    void answerLater(std::string name, std::string payload);
    [[nodiscard]] std::string loginPayload() const;
    [[nodiscard]] std::string pictureJson() const;

    const RuntimeConfig::HostMode m_mode;
    const DesktopHostAnswers m_answers;
    /// The login's access token, made fresh for each host and never logged.
    const std::string m_token;
    std::vector<Command> m_commands;
    /// Answers on their way hold it weakly, so none arrives once the host is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace yb
