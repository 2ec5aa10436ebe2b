#include "ServicesTest.h"

#include "base/Log.h"
#include "http/HttpClient.h"
#include "scene/Director.h"
#include "scheduler/Scheduler.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <thread>

namespace yb::test {

LogCapture::LogCapture()
{
    // The sink holds `this`, so the object must stay at one address while the sink is installed.
    setLogSink([this](std::string_view tag, std::string_view line) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(std::string(tag) + ": " + std::string(line));
    });
}

LogCapture::~LogCapture()
{
    // Drops the sink before the members are destroyed; a later log line would otherwise write to a
    // dead vector.
    setLogSink({});
}

std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

int LogCapture::count(std::string_view text) const
{
    // Searches a copy, so the mutex is held for the copying alone and not for the search.
    const std::vector<std::string> all = lines();
    return static_cast<int>(std::count_if(
        all.begin(), all.end(), [text](const std::string& line) { return line.find(text) != line.npos; }));
}

int LogCapture::countLine(std::string_view line) const
{
    const std::vector<std::string> all = lines();
    return static_cast<int>(std::count(all.begin(), all.end(), line));
}

void ServicesTest::SetUp()
{
    Director::instance().reset();
    SettingsStore::setCurrent(SettingsStore::openInMemory());
    useServers({});
    useHost(RuntimeConfig::HostMode::Scripted);
    SDKManager::isHaveVideo = false;
    SDKManager::isFBLogin = false;
    SDKManager::MyFBData->setToken("");
    SDKManager::MyFBData->setFBData(R"({"id":"","name":"","picture":{"data":{"url":""}}})");
}

void ServicesTest::TearDown()
{
    // Nothing the HTTP worker posts may outlive the queue it posts to.
    HttpClient::setInstance(nullptr);
    m_host.reset();
    // Tasks already queued are thrown away unrun, since they may refer to things this test owned.
    Director::instance().getScheduler().discardPendingTasks();
    Director::instance().reset();
    SettingsStore::setCurrent(nullptr);
    RuntimeConfig::set({});
}

bool ServicesTest::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so one that already holds gives true even with a
    // limit of zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Director::instance().mainLoop(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ServicesTest::pumpFrames(int count)
{
    for (int frame = 0; frame < count; ++frame) {
        Director::instance().mainLoop(1.0f / 60);
    }
}

void ServicesTest::useServers(const std::string& ranking, const std::string& attribution)
{
    RuntimeConfig config = RuntimeConfig::current();
    config.rankingServer = ranking;
    config.attributionServer = attribution;
    RuntimeConfig::set(std::move(config));
}

void ServicesTest::startHttp(std::chrono::milliseconds totalTimeout)
{
    HttpClientSettings settings;
    // Connecting may not take longer than the whole request: a total of 200 ms caps the connect
    // limit at 200 ms.
    settings.connectTimeout = std::min(settings.connectTimeout, totalTimeout);
    settings.totalTimeout = totalTimeout;
    HttpClient::setInstance(std::make_unique<HttpClient>(
        [](std::function<void()> task) { Director::instance().getScheduler().performInMainThread(std::move(task)); },
        settings));
}

void ServicesTest::useHost(RuntimeConfig::HostMode mode, DesktopHostAnswers answers)
{
    m_host.reset();
    m_host = std::make_unique<DesktopHost>(mode, std::move(answers));
}

const DesktopHost::Command* ServicesTest::lastCommand() const
{
    // The pointer refers into the host's own record, so use it before the host is replaced or gets
    // another command. A host must be installed.
    return m_host->commands().empty() ? nullptr : &m_host->commands().back();
}

} // namespace yb::test
