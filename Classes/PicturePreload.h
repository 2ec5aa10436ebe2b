#pragma once

#include <span>

/// Which pictures the background decoder decodes ahead of their first draw,
/// and when, so that no frame waits for a decode: the menu's atlas page
/// while the menu is built, then, once its first frame is drawn, everything
/// a game and its dialogs show. The leaderboard's page is left to its first
/// use: a game never shows it, and held decoded it would weigh as much as
/// all the others together.
class PicturePreload {
public:
    /// Starts on the menu's atlas page; call before building the menu.
    static void startForMenu();
    /// Queues the game's and its dialogs' pictures to start after the frame
    /// now coming is drawn.
    static void startAfterFirstFrame();

    /// The pictures a game shows: the shop page with the ball skins, the board's and the HUD's pictures.
    [[nodiscard]] static std::span<const char* const> gamePictures();
    /// The pictures of the dialogs laid over a game.
    [[nodiscard]] static std::span<const char* const> dialogPictures();

private:
    static void preload(std::span<const char* const> files);
};
