// Pictures decoded ahead of their first draw: once the app has drawn its
// first frame and the background decoder has caught up, neither a new game
// nor any dialog laid over it waits for a picture to decode.
#include "BonusLayer.h"
#include "EndLayer.h"
#include "GameApp.h"
#include "GameTestSupport.h"
#include "OverLayer.h"
#include "PauseLayer.h"
#include "RateLayer.h"
#include "platform/HeadlessView.h"
#include "render/PictureDecoder.h"
#include "render/PictureJob.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Director.h"

#include <functional>

namespace yb::test {
namespace {

struct DialogCase {
    const char* name;
    std::function<Node*()> create;
};

class PicturePreloadTest : public GameTest {
protected:
    /// The app as the runner starts it, two frames drawn, the decoder idle.
    void startApp()
    {
        TextureCache::instance().purge();
        SpriteFrameCache::instance().removeAll();
        Director::instance().setView(HeadlessView::create(1080, 1920));
        GameApp app;
        ASSERT_TRUE(app.didFinishLaunching());
        stepFrames(2);
        PictureDecoder::instance().waitUntilIdle();
    }
};

TEST_F(PicturePreloadTest, NeitherAGameNorItsDialogsWaitForADecode)
{
    startApp();
    const std::uint64_t before = PictureJob::decodesByTakers();
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    stepFrames(2);
    EXPECT_EQ(PictureJob::decodesByTakers(), before) << "the game's first frames";

    const DialogCase dialogs[] = {
        { "pause", [] { return PauseLayer::create(); } },
        { "game over", [] { return OverLayer::create(12); } },
        { "revive offer", [] { return EndLayer::create(12); } },
        { "coin bonus", [] { return BonusLayer::create(); } },
        { "rate prompt", [] { return RateLayer::create(); } },
    };
    for (const DialogCase& dialog : dialogs) {
        Node* shown = dialog.create();
        ASSERT_NE(shown, nullptr) << dialog.name;
        game->addChild(shown, 100);
        stepFrames(2);
        EXPECT_EQ(PictureJob::decodesByTakers(), before) << dialog.name;
        shown->removeFromParent(true);
    }
}

} // namespace
} // namespace yb::test
