#pragma once

#include "DesktopHost.h"
#include "GameScene.h"
#include "settings/SettingsStore.h"
#include "sound/RecordingSoundBackend.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PlayBot;

namespace yb::test {

/// Plays `turns` turns with `bot`; a turn that does not end fails the test.
[[nodiscard]] bool playTurns(PlayBot& bot, int turns);

/// The game on an engine of its own, headless: the package files of
/// $YB_RES_DIR, a settings store in a temporary directory, sound effects
/// recorded, the three atlases and the text table loaded, a scripted host
/// stand-in, the log captured, and random draws scripted by the test.
class GameTest : public EngineFixture {
protected:
    static constexpr float frameTime = 1.0f / 60;

    void SetUp() override;
    void TearDown() override;
    [[nodiscard]] EngineConfig engineConfig() const override;
    void engineStarted() override;

    /// The next random draws, in order; a draw beyond them fails the test.
    void scriptDraws(std::initializer_list<std::uint32_t> draws);
    [[nodiscard]] std::size_t drawsLeft() const { return m_draws.size(); }

    /// A new game scene, running. Returns its game layer (owned by the scene).
    GameScene* runGame();
    /// The game layer of `scene`, or null.
    static GameScene* gameLayerOf(yb::Scene* scene);
    static void stepFrames(int count);

    [[nodiscard]] SettingsStore& store() { return SettingsStore::current(); }
    /// A second store on the same directory: it sees only what was flushed.
    [[nodiscard]] std::unique_ptr<SettingsStore> reopenStore() const;
    [[nodiscard]] RecordingSoundBackend& sounds();
    [[nodiscard]] DesktopHost& host() { return *m_host; }

    /// Game log lines ("yarrowbit" tag) equal to `line`.
    [[nodiscard]] int countGameLine(std::string_view line) const { return m_log.countGameLine(line); }
    /// Log lines, as "tag: text", that contain `text`.
    [[nodiscard]] int countLogContaining(std::string_view text) const { return m_log.count(text); }

    [[nodiscard]] static std::filesystem::path resDir();

private:
    TempDir m_data;
    std::deque<std::uint32_t> m_draws;
    LogCapture m_log;
    std::unique_ptr<DesktopHost> m_host;
};

} // namespace yb::test
