#include "PicturePreload.h"

#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scheduler/Scheduler.h"

namespace {

constexpr const char* menuPage = "ui/menu.png";

constexpr const char* gameFiles[] = {
    "ui/coinshop.png",
    "ui/brick.png",
    "ui/goldblock.png",
    "ui/item_0.png",
    "ui/item_1.png",
    "ui/item_2.png",
    "ui/item_3.png",
    "ui/item_coin.png",
    "ui/p_coin.png",
    "ui/p_coinframe.png",
    "ui/laser_h.png",
    "ui/laser_v.png",
    "balls/ball_2.png",
    "ui/arrow.png",
    "ui/help_line.png",
    "ui/pause.png",
    "ui/fastforward.png",
    "ui/recall.png",
    "ui/guideline.png",
    "ui/hand.png",
    "particle_texture.png",
    "fonts/goldblocknumber.png",
    "fonts/white.png",
};

constexpr const char* dialogFiles[] = {
    // Pause.
    "ui/pauselogo.png",
    "ui/p_continue.png",
    "ui/p_continue_pressed.png",
    "ui/p_replay.png",
    "ui/p_replay_pressed.png",
    "ui/p_menu.png",
    "ui/p_menu_pressed.png",
    // Game over.
    "ui/t_replay.png",
    "ui/t_replay_pressed.png",
    "ui/t_mainmenu.png",
    "ui/t_mainmenu_pressed.png",
    "ui/t_share.png",
    "ui/t_share_pressed.png",
    // Revive offer.
    "ui/btn_revive.png",
    "ui/btn_revive_pressed.png",
    "ui/countdownbg.png",
    "ui/countdown.png",
    // Coin bonus offer.
    "ui/getcoins_sunshine.png",
    "ui/getcoins_coins.png",
    "ui/btn_getcoins.png",
    "ui/btn_getcoins_pressed.png",
    "ui/btn_getcoins_close.png",
    // Rate prompt.
    "ui/rateframe.png",
    "ui/goldstar.png",
    "ui/rate_hand.png",
    "ui/btn_rate.png",
    "ui/btn_rate_pressed.png",
    "ui/rate_close.png",
};

} // namespace

void PicturePreload::startForMenu()
{
    static_cast<void>(yb::TextureCache::instance().preload(menuPage));
}

void PicturePreload::startAfterFirstFrame()
{
    yb::Scheduler& scheduler = yb::Director::instance().getScheduler();
    // Tasks run at the start of the next frame, before it is drawn: this one
    // runs at the first frame and queues the preloading for the second.
    scheduler.performInMainThread([&scheduler] {
        scheduler.performInMainThread([] {
            preload(gamePictures());
            preload(dialogPictures());
        });
    });
}

std::span<const char* const> PicturePreload::gamePictures()
{
    return gameFiles;
}

std::span<const char* const> PicturePreload::dialogPictures()
{
    return dialogFiles;
}

void PicturePreload::preload(std::span<const char* const> files)
{
    yb::TextureCache& cache = yb::TextureCache::instance();
    for (const char* file : files) {
        // A missing file logs its line; the screen then shows nothing there.
        static_cast<void>(cache.preload(file));
    }
}
