#pragma once

#include "MenuTestSupport.h"

#include <initializer_list>
#include <string>
#include <string_view>

class GameScene;

namespace yb::test {

/// The dialogs laid over a game, on the headless engine: MenuTest's set-up
/// with a new game running, and ways to bring the game to each dialog.
class InGameDialogTest : public MenuTest {
protected:
    /// Draws for the first row of a new game.
    static constexpr std::initializer_list<std::uint32_t> firstRow = { 0, 0, 20, 20, 20, 20, 20 };

    /// The centre of a row that has come down eight times, below the loss line.
    static constexpr float lossRowY = 495.5f;

    void SetUp() override;
    /// Replaces the running game with a new one, as the store holds it now.
    void startGame();

    /// The game layer of the running scene, or null (after a change of scene it is another one).
    [[nodiscard]] static GameScene* game();
    /// The first dialog of type T on the running game layer, or null. Non-owning.
    template <typename T> [[nodiscard]] static T* dialog()
    {
        const GameScene* layer = game();
        return layer ? childOf<T>(*layer) : nullptr;
    }

    /// Loses the running game at its next loss-line test; `videoReady` is
    /// whether the host has a video for the revive offer.
    static void lose(bool videoReady);
    /// Steps the frames of `seconds` at 60 a second.
    static void stepSeconds(float seconds);

    /// Host commands with this name, whatever their argument.
    [[nodiscard]] int countCommandsNamed(std::string_view name);
    /// Whether an effect with this name is playing now.
    [[nodiscard]] bool isPlaying(const std::string& effect);
    /// The stored integer, as a fresh start would read it (only what was flushed).
    [[nodiscard]] int flushedInt(const std::string& key, int fallback) const;
};

} // namespace yb::test
