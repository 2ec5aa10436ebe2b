#pragma once

#include "DesktopHost.h"
#include "SDKManager.h"
#include "platform/RuntimeConfig.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace yb::test {

/// The services on an engine of their own: an in-memory settings store, a
/// scripted host stand-in that records the commands (the test answers for
/// it) and the log captured. The facade's process-wide flags and profile
/// start empty.
class ServicesTest : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs frames until `done` holds; false when `limit` of wall time ran out first.
    static bool pumpUntil(
        const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));
    /// Runs `count` frames.
    static void pumpFrames(int count);

    /// Sets the runner's view of the servers; empty addresses mean none.
    static void useServers(const std::string& ranking, const std::string& attribution = {});
    /// Gives the engine an HTTP client, with a short total time-out.
    static void startHttp(std::chrono::milliseconds totalTimeout = std::chrono::seconds(5));

    /// Replaces the host stand-in with a fresh one in `mode`.
    void useHost(RuntimeConfig::HostMode mode, DesktopHostAnswers answers = {});
    /// Leaves no host stand-in installed.
    void dropHost() { m_host.reset(); }
    [[nodiscard]] DesktopHost& host() { return *m_host; }
    /// The argument of the last command the host got, or nothing when it got none.
    [[nodiscard]] const DesktopHost::Command* lastCommand() const;

    LogCapture m_log;

private:
    std::unique_ptr<DesktopHost> m_host;
};

} // namespace yb::test
