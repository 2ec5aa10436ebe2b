#include "DemoScene.h"
#include "ViewTestSupport.h"
#include "platform/Engine.h"
#include "platform/HeadlessView.h"
#include "scene/Director.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace yb {
namespace {

/// Runs the demo on an engine of its own for two seconds with `seed` and
/// returns its last frame as PNG bytes.
std::string demoFrame(std::uint32_t seed, const std::filesystem::path& file)
{
    const char* res = std::getenv("YB_RES_DIR");
    EngineConfig config;
    config.runtime.seed = seed;
    config.searchPaths.emplace_back(res != nullptr ? res : YB_TEST_RES_DIR);
    Engine engine(std::move(config));
    auto view = HeadlessView::create(540, 960);
    HeadlessView* headless = view.get();
    Director& director = Director::instance();
    director.setView(std::move(view));
    director.setDesignResolution({ 1242, 2208 });
    director.runWithScene(DemoScene::create());
    for (int frame = 0; frame < 120; ++frame) {
        director.mainLoop(1.0f / 60);
    }
    EXPECT_TRUE(headless->saveScreenshot(file.string()));
    std::ifstream png(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>() };
}

class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_dir.path().empty()); }

    yb::test::TempDir m_dir;
};

// Balls, particles and all: a seed gives one run, frame for frame.
TEST_F(DemoSceneTest, TheSameSeedDrawsTheSameFrames)
{
    const std::string first = demoFrame(5, m_dir.path() / "a.png");
    // Two unreadable files would both come back empty and compare equal.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, demoFrame(5, m_dir.path() / "b.png"));
    // Guards against a demo that ignores its seed.
    EXPECT_NE(first, demoFrame(6, m_dir.path() / "c.png"));
}

} // namespace
} // namespace yb
