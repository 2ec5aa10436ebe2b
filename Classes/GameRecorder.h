#pragma once

#include "PlayObserver.h"
#include "ReplayFile.h"
#include "ReplayLibrary.h"

#include <filesystem>
#include <fstream>

/// Records every game played into the replay library: a new game gets a
/// file of its own, named in the stored game, and a game continued from the
/// store (after the program stopped, or from the main menu) goes on in the
/// same file. Each line is written as it happens and before the store
/// commits what it records, so a kill leaves a file that holds at least the
/// stored game's turns; what it holds beyond them is dropped when the game
/// goes on.
class GameRecorder final : public PlayObserver {
public:
    explicit GameRecorder(ReplayLibrary library);

    void gameEntered(GameScene& game, bool newGame, int resumedAngle) override;
    void shotFired(std::uint64_t step, int angle) override;
    void speedChanged(std::uint64_t step, int speed) override;
    void recalled(std::uint64_t step) override;
    void revived(std::uint64_t step) override;
    void goldenChanged(std::uint64_t step, int flag, int count) override;
    void turnStored(const StoredTurn& turn) override;
    void gameLost(std::uint64_t step) override;

    /// The file of the game being recorded; empty when none is.
    [[nodiscard]] const std::filesystem::path& file() const { return m_file; }

private:
    void startRecording();
    void continueRecording(int stage, int resumedAngle);
    /// The recording's lines up to the turn the store holds, with the
    /// resume; false (logged) when the file has no such turn.
    [[nodiscard]] bool rewriteUpTo(int stage, int resumedAngle);
    void append(const ReplayFile::Event& event);
    void stop();

    ReplayLibrary m_library;
    std::filesystem::path m_file;
    std::ofstream m_out;
};
