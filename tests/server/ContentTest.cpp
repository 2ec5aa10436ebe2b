// The content server's pictures: the drawn ones at the paths the game asks
// for, and no way out of the directory by dots, escapes, links or odd names.
#include "InProcessServer.h"
#include "RawConnection.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace rankd::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

/// The answer to a GET of exactly `target`.
std::string get(int port, const std::string& target, const std::string& method = "GET")
{
    RawConnection connection(port);
    connection.send(method + " " + target + " HTTP/1.1\r\nHost: content\r\nContent-Length: 0\r\n\r\n");
    return connection.readAnswer(5s).value_or("");
}

std::string bodyOf(const std::string& answer)
{
    const std::size_t start = answer.find("\r\n\r\n");
    return start == std::string::npos ? std::string() : answer.substr(start + 4);
}

class ContentTest : public ::testing::Test {
protected:
    [[nodiscard]] bool start(const fs::path& content)
    {
        FrontSettings front;
        front.content = content;
        m_server = std::make_unique<InProcessServer>(
            (m_scratch.path() / "rankd.sqlite").string(), m_clock, ServiceSettings {}, HttpSettings {}, front);
        return m_server->running();
    }

    yb::test::TempDir m_scratch;
    ManualClock m_clock;
    std::unique_ptr<InProcessServer> m_server;
};

TEST_F(ContentTest, ServesTheDrawnPicturesAtThePathsTheGameAsksFor)
{
    ASSERT_TRUE(start(RANKD_CONTENT_DIR));
    for (const char* path :
        { "/vantu/quibbleton/share.png", "/vantu/YarrowbitFB/img/share2.png", "/vantu/YarrowbitFB/img/share3.png",
            "/vantu/YarrowbitFB/img/share4.png", "/vantu/YarrowbitFB/img/sistergame.png" }) {
        const std::string answer = get(m_server->port(), path);
        EXPECT_EQ(statusOf(answer), 200) << path;
        EXPECT_NE(answer.find("Content-Type: image/png"), std::string::npos) << path;
        EXPECT_NE(answer.find("Cache-Control: public, max-age=86400"), std::string::npos) << path;
        EXPECT_TRUE(bodyOf(answer).starts_with("\x89PNG\r\n")) << path;
    }
}

TEST_F(ContentTest, NothingOutsideTheDirectoryNorAnythingButPicturesIsServed)
{
    const fs::path root = m_scratch.path() / "content";
    fs::create_directories(root / "vantu" / "img");
    fs::create_directories(root / "dir.png");
    std::ofstream(root / "vantu" / "img" / "a.png") << "picture";
    std::ofstream(m_scratch.path() / "secret.png") << "secret";
    std::ofstream(root / ".hidden.png") << "hidden";
    std::ofstream(root / "notes.txt") << "notes";
    fs::create_symlink(m_scratch.path() / "secret.png", root / "vantu" / "out.png");
    fs::create_symlink(root / "vantu" / "img" / "a.png", root / "vantu" / "in.png");
    ASSERT_TRUE(start(root));
    const std::vector<std::tuple<std::string, std::string, int>> requests = {
        { "GET", "/vantu/img/a.png", 200 },
        { "GET", "/vantu/img/a.png?size=2", 200 },
        { "GET", "/vantu/in.png", 200 },
        { "GET", "/vantu/out.png", 404 },
        { "GET", "/../secret.png", 404 },
        { "GET", "/vantu/../../secret.png", 404 },
        { "GET", "/vantu/%2e%2e/%2e%2e/secret.png", 404 },
        { "GET", "/vantu/img/a%2Epng", 404 },
        { "GET", "//vantu/img/a.png", 404 },
        { "GET", "/vantu/img/a.png/", 404 },
        { "GET", "/.hidden.png", 404 },
        { "GET", "/notes.txt", 404 },
        { "GET", "/dir.png", 404 },
        { "GET", "/", 404 },
        { "POST", "/vantu/img/a.png", 404 },
    };
    for (const auto& [method, target, status] : requests) {
        const std::string answer = get(m_server->port(), target, method);
        EXPECT_EQ(statusOf(answer), status) << method << " " << target << ":\n" << answer;
        EXPECT_EQ(answer.find("secret"), std::string::npos) << target;
    }
    EXPECT_EQ(bodyOf(get(m_server->port(), "/vantu/img/a.png")), "picture");
}

TEST_F(ContentTest, WithoutAContentDirectoryPicturesAreNotFoundAndAMissingOneStopsTheStart)
{
    m_server = std::make_unique<InProcessServer>((m_scratch.path() / "rankd.sqlite").string(), m_clock);
    ASSERT_TRUE(m_server->running());
    EXPECT_EQ(statusOf(get(m_server->port(), "/vantu/YarrowbitFB/img/share2.png")), 404);
    EXPECT_FALSE(start(m_scratch.path() / "missing"));
}

} // namespace
} // namespace rankd::test
