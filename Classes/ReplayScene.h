#pragma once

#include "PlayObserver.h"
#include "ReplayFile.h"

#include <filesystem>
#include <memory>
#include <string>

namespace yb {
class Scene;
class SettingsStore;
} // namespace yb

/// Plays a recorded game back in game scenes of its own: the recording's
/// shots, speed changes, recalls and revivals at their steps, and every turn
/// the game stores checked against the recording's (stage, balls, launch x,
/// coins and board). A game that goes another way stops with a message
/// naming the turn. The player's own settings are put aside meanwhile: the
/// replay plays on a store of its own and leaves theirs as it was.
class ReplayScene final : public PlayObserver {
public:
    enum class Status { Playing, Same, Diverged, Refused };

    struct Outcome {
        Status status = Status::Playing;
        /// For the player and the log: what happened, naming the turn.
        std::string message;
        /// Turns checked and found as recorded.
        int turns = 0;
    };

    /// A scene that plays the recording in `file` back; owned by the frame's
    /// pool, hand it to the scene driver. Null (reason logged, and in
    /// outcome()) when the file cannot be read or is refused.
    [[nodiscard]] static yb::Scene* createScene(const std::filesystem::path& file);
    /// The same for a recording already read.
    [[nodiscard]] static yb::Scene* createScene(ReplayFile::Recording recording);
    /// How the last replay went (Playing while it plays).
    [[nodiscard]] static Outcome outcome();
    /// When the replay ends: leave the program (a command-line replay) rather
    /// than wait for a touch that returns to the main menu.
    static void setEndsProgram(bool ends);
    /// Puts the player's store and recorder back; the replay is over. Called
    /// on the way back to the menu, and by the runner at the end.
    static void leave();

    // PlayObserver.
    void gameEntered(GameScene& game, bool newGame, int resumedAngle) override;
    void turnStored(const StoredTurn& turn) override;
    void gameLost(std::uint64_t step) override;
    [[nodiscard]] bool isPlayerInput() const override { return false; }

    explicit ReplayScene(ReplayFile::Recording recording);
    ~ReplayScene() override;

private:
    using Event = ReplayFile::Event;

    /// Before each step: the events due in the running game.
    void beforeStep();
    /// Applies the events due at `step`; stops at a turn or loss the game must report.
    void applyDue(GameScene& game, std::uint64_t step);
    void apply(GameScene& game, const Event& event);
    /// Goes on after an event the game reported.
    void reported();
    /// Goes on in a new game scene from the store, as the resume event says.
    void resume();
    void finish(Status status, const std::string& message);
    void showEnd();
    [[nodiscard]] const Event* next() const;
    /// "turn N" of the turn being played.
    [[nodiscard]] std::string turnName() const;

    ReplayFile::Recording m_recording;
    std::size_t m_next = 0;
    Outcome m_outcome;
    /// The player's store and recorder while the replay plays.
    std::unique_ptr<yb::SettingsStore> m_playersStore;
    std::shared_ptr<PlayObserver> m_recorder;
};
