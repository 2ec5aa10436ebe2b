#include "ServicesTest.h"

#include "http/HttpClient.h"
#include "scene/Director.h"

#include <algorithm>
#include <thread>

namespace yb::test {

void ServicesTest::SetUp()
{
    EngineFixture::SetUp();
    useHost(RuntimeConfig::HostMode::Scripted);
    SDKManager::isHaveVideo = false;
    SDKManager::isFBLogin = false;
    SDKManager::MyFBData->setToken("");
    SDKManager::MyFBData->setFBData(R"({"id":"","name":"","picture":{"data":{"url":""}}})");
}

void ServicesTest::TearDown()
{
    m_host.reset();
    EngineFixture::TearDown();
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
    engine().replaceRuntimeConfig(std::move(config));
}

void ServicesTest::startHttp(std::chrono::milliseconds totalTimeout)
{
    HttpClientSettings settings;
    settings.connectTimeout = std::min(settings.connectTimeout, totalTimeout);
    settings.totalTimeout = totalTimeout;
    engine().replaceHttp(std::make_unique<HttpClient>(engine().mainThreadPoster(), settings));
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
