#pragma once

#include "DesktopHost.h"
#include "platform/Engine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class GameScene;

/// The game on the headless engine, for bots outside the test fixtures: the
/// package files, a settings store in a directory, sounds recorded, the
/// atlases and the text table, a host stand-in that answers nothing (so no
/// video is ever ready), and seeded draws. One at a time; its engine ends
/// when it goes.
class HeadlessGame {
public:
    /// Null (and a line on stderr) when the package files cannot be read.
    [[nodiscard]] static std::unique_ptr<HeadlessGame> start(
        const std::filesystem::path& res, const std::filesystem::path& data, std::uint32_t seed);
    /// Use start().
    struct Key {
        explicit Key() = default;
    };
    explicit HeadlessGame(Key) { }
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    /// Runs a new game scene (as the store says: continued or new).
    static void runGame();
    /// One frame of 1/60 s.
    static void stepFrame();
    /// The game layer of the running scene, or null. Non-owning.
    [[nodiscard]] static GameScene* game();

private:
    std::unique_ptr<yb::DesktopHost> m_host;
    /// Last, so that it goes first: the game ends before the host stand-in goes.
    std::unique_ptr<yb::Engine> m_engine;
};

/// A player that aims at random inside the fire zone, fires and waits for
/// the turn. A lost game is revived (as a watched video would) as often as
/// allowed, once by default, then replayed from scratch.
class PlayBot {
public:
    /// Frames of a volley after which it counts as stuck.
    static constexpr int volleyFrameLimit = 60 * 600;
    /// Frames a turn runs on after its last landing: the loss-line test
    /// comes 0.6 s after the descent starts.
    static constexpr int framesAfterTurn = 40;

    /// `seed` drives the aim only; the game's draws are the engine's.
    explicit PlayBot(std::uint32_t seed);

    /// How a frame is run; by default HeadlessGame::stepFrame.
    void setStep(std::function<void()> step) { m_step = std::move(step); }
    /// Revivals a game may have; negative for no limit (one game goes on for ever).
    void setRevivalsPerGame(int revivals) { m_revivalsPerGame = revivals; }

    /// Fires a volley, runs it to the end and past the loss-line test, and
    /// deals with a loss. The frames it took (framesAfterTurn of them after
    /// the last landing), or nothing when there was no game or the volley
    /// did not end within volleyFrameLimit.
    std::optional<int> playTurn();

    [[nodiscard]] int turns() const { return m_turns; }
    [[nodiscard]] int revivals() const { return m_revivals; }
    [[nodiscard]] int replays() const { return m_replays; }

private:
    /// The next aim point: above the launch point, below the top band.
    void fire(GameScene& game);
    void afterLoss(GameScene& game);
    std::uint32_t next();

    std::function<void()> m_step;
    std::uint64_t m_state;
    int m_turns = 0;
    int m_revivals = 0;
    int m_replays = 0;
    int m_revivalsPerGame = 1;
    /// Revivals of the game being played.
    int m_gameRevivals = 0;
};
