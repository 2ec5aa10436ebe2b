#include "RankTestSupport.h"

#include "MainScene.h"
#include "RankLayer.h"
#include "SDKManager.h"
#include "files/FileLookup.h"
#include "http/HttpClient.h"
#include "platform/RuntimeConfig.h"
#include "render/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scheduler/Scheduler.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

#include <thread>

namespace yb::test {
namespace {

// Strings go in unescaped, so a nickname or uuid must hold no quote or backslash.
std::string entryJson(const ListedPlayer& player, bool withStatus)
{
    std::string json = R"({"nickname":")" + player.nickname + R"(","uuid1":")" + player.uuid + R"(","score":)"
        + std::to_string(player.score);
    if (withStatus) {
        json += R"(,"status":)" + std::to_string(player.status);
    }
    return json + "}";
}

std::string entriesJson(const std::vector<ListedPlayer>& players, bool withStatus)
{
    std::string json = "[";
    for (std::size_t i = 0; i < players.size(); ++i) {
        json += (i > 0 ? "," : "") + entryJson(players[i], withStatus);
    }
    return json + "]";
}

void setProfile(const std::string& id, const std::string& name)
{
    SDKManager::MyFBData->setFBData(R"({"id":")" + id + R"(","name":")" + name + R"(","picture":{"data":{"url":""}}})");
}

} // namespace

void RankTest::SetUp()
{
    MenuTest::SetUp();
    Director::instance().setClock([this] { return static_cast<double>(m_now) + 0.25; });
    setProfile(playerId, "Ann");
    RuntimeConfig config = RuntimeConfig::current();
    config.rankingServer.clear();
    config.contentServer = contentServer;
    engine().replaceRuntimeConfig(std::move(config));
}

void RankTest::TearDown()
{
    setProfile("", "");
    MenuTest::TearDown();
    m_server.reset();
}

RankLayer* RankTest::openLoggedIn()
{
    SDKManager::isFBLogin = true;
    return openLeaderboard();
}

RankLayer* RankTest::openLeaderboard()
{
    MainScene* menu = runMenu();
    if (menu == nullptr) {
        return nullptr;
    }
    tap(*menu->getRankButton());
    RankLayer* rank = childOf<RankLayer>(*menu);
    // EXPECT, not ASSERT: a fatal assertion needs a function returning void. Callers get null and
    // must check for it.
    EXPECT_NE(rank, nullptr) << "the rank button opened no leaderboard";
    if (rank != nullptr) {
        EXPECT_EQ(rank->getLocalZOrder(), 10);
    }
    return rank;
}

void RankTest::closeLeaderboard(RankLayer& rank)
{
    // The close button is the first button of the background, the dialog's sprite child.
    for (Sprite* background : childrenOf<Sprite>(rank)) {
        const std::vector<Button*> buttons = childrenOf<Button>(*background);
        if (!buttons.empty()) {
            tap(*buttons.front());
            // Stops at once, since the tap may remove the dialog and leave the collected pointers
            // dangling.
            return;
        }
    }
    ADD_FAILURE() << "no close button";
}

void RankTest::pass(int seconds)
{
    for (int second = 0; second < seconds; ++second) {
        // The second moves before its 60 frames, so they already see the new time: pass(3) runs
        // 180 frames.
        ++m_now;
        stepFrames(60);
    }
}

RankingServer& RankTest::startServer(HttpClientSettings settings)
{
    m_server = std::make_unique<RankingServer>();
    const std::optional<std::vector<std::uint8_t>> picture = FileLookup::instance().readBytes("ui/item_0.png");
    EXPECT_TRUE(picture.has_value());
    RankingServer::Reply avatar;
    avatar.contentType = "image/png";
    avatar.body = picture ? std::string(picture->begin(), picture->end()) : std::string();
    m_server->reply(avatarPath, avatar);

    RuntimeConfig config = RuntimeConfig::current();
    config.rankingServer = m_server->base();
    engine().replaceRuntimeConfig(std::move(config));
    engine().replaceHttp(
        std::make_unique<HttpClient>([this](std::function<void()> task) { post(std::move(task)); }, settings));
    return *m_server;
}

void RankTest::post(std::function<void()> task)
{
    {
        // Flag and queue are handled under one lock, which is dropped before the task is
        // forwarded.
        std::lock_guard lock(m_heldMutex);
        if (m_holding) {
            m_held.push_back(std::move(task));
            return;
        }
    }
    Director::instance().getScheduler().performInMainThread(std::move(task));
}

void RankTest::holdAnswers()
{
    std::lock_guard lock(m_heldMutex);
    // Holds later answers; those already handed to the scheduler still run.
    m_holding = true;
}

bool RankTest::waitForHeldAnswers(std::size_t count) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(m_heldMutex);
            if (m_held.size() >= count) {
                return true;
            }
        }
        // Sleeps with the mutex free, so the worker can add its answer meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void RankTest::releaseAnswers()
{
    // Locked throughout: an answer arriving now waits in post() and lands behind the held ones,
    // keeping the order.
    std::lock_guard lock(m_heldMutex);
    m_holding = false;
    for (std::function<void()>& task : m_held) {
        Director::instance().getScheduler().performInMainThread(std::move(task));
    }
    m_held.clear();
}

void RankTest::serve(const std::string& path, const std::string& body)
{
    RankingServer::Reply reply;
    reply.body = body;
    m_server->reply(path, reply);
}

void RankTest::answerAvatar(int index)
{
    // The index comes before a bar and the JSON, as in 2|{"picture":…}.
    host().answer("picRealcb",
        std::to_string(index) + R"(|{"picture":{"data":{"url":")" + m_server->base() + avatarPath + R"("}}})");
}

std::string RankTest::friendsAnswer(const std::vector<ListedPlayer>& players)
{
    return R"({"code":"00","data":)" + entriesJson(players, false) + "}";
}

std::string RankTest::globalAnswer(const std::vector<ListedPlayer>& players, int rank, int score)
{
    // Unlike the friends answer's flat list, data is a pair here: the array of entries, then the
    // own object, as in [[…],{"rank":9,"score":9}].
    return R"({"code":"00","data":[)" + entriesJson(players, true) + R"(,{"rank":)" + std::to_string(rank)
        + R"(,"score":)" + std::to_string(score) + "}]}";
}

std::vector<ListedPlayer> RankTest::players(int count)
{
    std::vector<ListedPlayer> list;
    for (int i = 0; i < count; ++i) {
        // Scores fall by 10, so the list is sorted best first; the 101st player has 0.
        list.push_back({ "Player " + std::to_string(i), "p" + std::to_string(i), 1000 - 10 * i, 0 });
    }
    return list;
}

ScrollView* RankTest::listOf(const Node& panel)
{
    const std::vector<ScrollView*> lists = childrenOf<ScrollView>(panel);
    return lists.empty() ? nullptr : lists.front();
}

std::vector<Sprite*> RankTest::rowsOf(const ScrollView& list)
{
    // Rows hang in the inner container, not on the scroll view itself, and childrenOf looks one
    // level deep.
    return childrenOf<Sprite>(*list.getInnerContainer());
}

bool RankTest::shows(const Sprite& sprite, std::string_view frame)
{
    const SpriteFrame* cached = SpriteFrameCache::instance().getSpriteFrameByName(frame);
    // Compares frame pointers, so a frame missing from the cache matches nothing.
    return cached != nullptr && sprite.getSpriteFrame() == cached;
}

std::vector<Sprite*> RankTest::spritesShowing(const Node& parent, std::string_view frame)
{
    std::vector<Sprite*> found;
    for (Sprite* sprite : childrenOf<Sprite>(parent)) {
        if (shows(*sprite, frame)) {
            found.push_back(sprite);
        }
    }
    return found;
}

std::vector<Sprite*> RankTest::picturesAt(const Node& parent, Vec2 position)
{
    // One known frame stands for the whole atlas: a sprite with another texture counts as
    // downloaded. The position must match exactly.
    const SpriteFrame* atlasFrame = SpriteFrameCache::instance().getSpriteFrameByName("m_head114x114.png");
    const Texture* atlas = atlasFrame ? atlasFrame->getTexture() : nullptr;
    std::vector<Sprite*> found;
    for (Sprite* sprite : childrenOf<Sprite>(parent)) {
        if (sprite->getPosition() == position && sprite->getTexture() != atlas) {
            found.push_back(sprite);
        }
    }
    return found;
}

} // namespace yb::test
