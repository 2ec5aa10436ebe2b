#include "platform/WindowPlacement.h"
#include "support/TempDir.h"

#include "SdlWindowView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <unistd.h>

namespace yb {
namespace {

TEST(WindowPlacement, ATextRoundTripsAndDamagedTextsAreRefused)
{
    const WindowPlacement placement { -40, 30, 540, 960, true, 1 };
    EXPECT_EQ(WindowPlacement::parse(placement.format()), placement);
    for (const char* bad : { "", "x 1\ny 2\n", "x 1\nwidth 500\nheight 0\n", "width 500\nheight 9e9\n",
             "width 500\nheight 900\nx one\n", "width 500 height 900\n", "width 99999\nheight 900\n" }) {
        EXPECT_FALSE(WindowPlacement::parse(bad)) << bad;
    }
}

TEST(WindowPlacement, TheFileIsReplacedWholeAndAMissingOneIsNoPlacement)
{
    const test::TempDir dir;
    const std::filesystem::path file = dir.path() / "window.txt";
    EXPECT_FALSE(WindowPlacement::read(file));
    const WindowPlacement placement { 10, 20, 300, 500, false, 0 };
    ASSERT_TRUE(placement.write(file));
    EXPECT_EQ(WindowPlacement::read(file), placement);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
    std::filesystem::remove(file);
}

TEST(WindowPlacement, ItOpensOnTheScreenItWasOnAndStaysOnTheScreensThereAre)
{
    // Two displays side by side: 1920 x 1050 usable, then 1280 x 1000 to its right.
    const std::vector<Rect> displays { { 0, 0, 1920, 1050 }, { 1920, 0, 1280, 1000 } };
    struct Case {
        WindowPlacement last;
        WindowPlacement opened;
    };
    const Case cases[] = {
        // Where it was, on the second display.
        { { 2000, 40, 540, 960, false, 1 }, { 2000, 40, 540, 960, false, 1 } },
        // Its top edge off that display: centred on it.
        { { 3000, 40, 540, 960, false, 1 }, { 2290, 20, 540, 960, false, 1 } },
        // A display that is gone: centred on the first, and no taller than it.
        { { 4000, 40, 540, 1200, true, 2 }, { 690, 0, 540, 1050, true, 0 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.last.fittedTo(displays), c.opened) << c.last.format();
    }
}

TEST(WindowPlacement, TheWindowOpensWhereItWasAndKeepsItsWindowedSizeWhileFullscreen)
{
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlWindowView::Options options;
    options.placement = WindowPlacement { 0, 0, 300, 500, false, 0 };
    std::unique_ptr<SdlWindowView> view = SdlWindowView::create(options);
    ASSERT_NE(view, nullptr);
    WindowPlacement now = view->placement();
    EXPECT_EQ(now.width, 300);
    EXPECT_EQ(now.height, 500);
    EXPECT_FALSE(now.fullscreen);
    SDL_SetWindowSize(view->sdlWindow(), 320, 560);
    view->toggleFullscreen();
    now = view->placement();
    EXPECT_TRUE(now.fullscreen);
    EXPECT_EQ(now.width, 320);
    EXPECT_EQ(now.height, 560);
}

} // namespace
} // namespace yb
