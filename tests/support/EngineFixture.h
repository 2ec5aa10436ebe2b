#pragma once

#include "platform/Engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace yb::test {

/// The base of every fixture on the engine: each test runs on an engine of
/// its own, built from engineConfig() before it and ended after it, so no
/// test sees what another left in the director, the caches, the settings or
/// the configuration.
class EngineFixture : public ::testing::Test {
protected:
    /// Drains the pool outside the engine: what a fixture's members made
    /// before SetUp went there.
    ~EngineFixture() override;

    void SetUp() override;
    void TearDown() override;

    /// What the engine is built from; by default every part at its default
    /// (settings in memory, sound recorded, no HTTP client).
    [[nodiscard]] virtual EngineConfig engineConfig() const { return {}; }
    /// Runs once the engine is built, for what a fixture loads into it.
    virtual void engineStarted() { }

    /// The running engine. Owned by the fixture until the test ends.
    [[nodiscard]] static Engine& engine();
    /// Ends the engine and builds a new one from engineConfig(): what a new
    /// process on the same files would find.
    void restartEngine();

private:
    void startEngine();

    std::unique_ptr<Engine> m_engine;
};

} // namespace yb::test
