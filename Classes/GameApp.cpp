#include "GameApp.h"

#include "LFStrings.h"
#include "GameRecorder.h"
#include "MainScene.h"
#include "PicturePreload.h"
#include "ReplayScene.h"
#include "RandomSource.h"
#include "files/FileLookup.h"
#include "platform/RuntimeConfig.h"
#include "platform/Window.h"
#include "render/SpriteFrameCache.h"
#include "scene/Director.h"

GameApp::~GameApp() = default;

yb::SurfaceAttributes GameApp::surfaceAttributes() const
{
    return { .red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8 };
}

bool GameApp::didFinishLaunching()
{
    yb::FileLookup::instance().addSearchPath("res");
    // A missing or broken text table leaves every caption empty; the game still starts.
    static_cast<void>(LFStrings::init());

    yb::Director& director = yb::Director::instance();
    director.setKeepScreenOn(true);
    if (director.getView() == nullptr) {
        yb::WindowOptions window;
        window.title = "My Game";
        director.setView(yb::openWindow(window));
    }
    director.setDesignResolution(yb::Size(designWidth, designHeight));
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);

    // A seeded run replays the same rows.
    RandomSource::useSeed(yb::RuntimeConfig::current().seed);
    // Game time in whole fixed steps, in a window as headless: a recorded
    // game plays back the same however its frames came.
    director.setFixedTicks(true);
    loadAtlases();
    const ReplayLibrary library = ReplayLibrary::current();
    if (!library.folder().empty()) {
        PlayObserver::current() = std::make_shared<GameRecorder>(library);
    }
    // No frame waits for a decode: the menu's page decodes in the background
    // while the menu is built, and what a game shows after the first frame.
    PicturePreload::startForMenu();
    director.runWithScene(firstScene());
    PicturePreload::startAfterFirstFrame();
    return true;
}

yb::Scene* GameApp::firstScene()
{
    const yb::RuntimeConfig& config = yb::RuntimeConfig::current();
    if (!config.replayFile.empty()) {
        ReplayScene::setEndsProgram(config.headless);
        if (yb::Scene* replay = ReplayScene::createScene(config.replayFile)) {
            return replay;
        }
        // Refused (and said so): nothing to play.
        yb::Director::instance().end();
    }
    return MainScene::createScene();
}

void GameApp::didEnterBackground()
{
    yb::Director::instance().stopAnimation();
}

void GameApp::willEnterForeground()
{
    yb::Director::instance().startAnimation();
}

void GameApp::loadAtlases()
{
    yb::SpriteFrameCache& frames = yb::SpriteFrameCache::instance();
    // Each logs its own failure; the screens then show empty pictures. Only
    // the pages' headers are read here: a page is decoded when first drawn.
    static_cast<void>(frames.addSpriteFramesWithFile("ui/menu.plist"));
    static_cast<void>(frames.addSpriteFramesWithFile("ui/rank.plist"));
    static_cast<void>(frames.addSpriteFramesWithFile("ui/coinshop.plist"));
}
