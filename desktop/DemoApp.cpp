/*
 * Sets the search path and the design resolution before creating the scene, whose init loads
 * pictures by relative path and places nodes by the visible size, and stops the animation while in
 * the background.
 */
#include "DemoApp.h"

#include "DemoScene.h"
#include "files/FileLookup.h"
#include "scene/Director.h"

namespace yb {

bool DemoApp::didFinishLaunching()
{
    FileLookup::instance().addSearchPath("res");
    Director& director = Director::instance();
    director.setKeepScreenOn(true);
    director.setDesignResolution({ 1242, 2208 });
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.runWithScene(DemoScene::create());
    return true;
}

void DemoApp::didEnterBackground()
{
    Director::instance().stopAnimation();
}

void DemoApp::willEnterForeground()
{
    Director::instance().startAnimation();
}

} // namespace yb
