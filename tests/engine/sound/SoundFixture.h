/*
 * Gives sound tests a private folder that the file lookup searches first, and collects the log
 * lines written during a test. SetUp changes the global search paths and log sink and TearDown
 * puts the paths back, so a derived fixture that overrides them must call the base SetUp first and
 * the base TearDown last. Test sounds are built in memory and written to the folder.
 */
#pragma once

#include "base/Log.h"
#include "files/FileLookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace yb::test {

/// A temporary folder at the front of the file lookup, and the log lines
/// written meanwhile.
class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path()
            / ("yb-sound-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The same seed and test name give the same folder, so leftovers from an earlier run are
        // cleared.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        // Saved before the folder is added, so that restoring leaves it out.
        m_savedPaths = FileLookup::instance().searchPaths();
        FileLookup::instance().prependSearchPath(m_dir.string());
        setLogSink([this](std::string_view tag, std::string_view line) {
            m_log.push_back(std::string(tag) + ": " + std::string(line));
        });
    }

    void TearDown() override
    {
        // The sink captures this fixture and must be gone before the fixture is destroyed.
        setLogSink({});
        // Clearing and adding again in saved order keeps the lookup priority.
        FileLookup::instance().clearSearchPaths();
        for (const std::string& path : m_savedPaths) {
            FileLookup::instance().addSearchPath(path);
        }
        std::filesystem::remove_all(m_dir);
    }

    void writeFile(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return.
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }

    /// A short 16-bit mono tone in RIFF/WAVE form.
    void writeWav(const std::string& name) const
    {
        constexpr std::uint32_t rate = 8000;
        // 800 samples at 8000 per second last 0.1 seconds.
        std::vector<std::int16_t> samples(800);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // The sign flips every 10 samples, which makes a 400 Hz square wave.
            samples[i] = static_cast<std::int16_t>((i / 10) % 2 == 0 ? 8000 : -8000);
        }
        const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
        std::string wav = "RIFF";
        // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8, plus 1600 of
        // data, is 1636.
        appendLittle(wav, 36 + dataBytes, 4);
        wav += "WAVEfmt ";
        appendLittle(wav, 16, 4);
        appendLittle(wav, 1, 2); // PCM
        appendLittle(wav, 1, 2); // mono
        appendLittle(wav, rate, 4);
        appendLittle(wav, rate * 2, 4);
        appendLittle(wav, 2, 2);
        appendLittle(wav, 16, 2);
        wav += "data";
        appendLittle(wav, dataBytes, 4);
        for (const std::int16_t sample : samples) {
            appendLittle(wav, static_cast<std::uint16_t>(sample), 2);
        }
        writeFile(name, wav);
    }

    /// Log lines that mention `text`.
    [[nodiscard]] int logLinesWith(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : m_log) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::filesystem::path m_dir;
    std::vector<std::string> m_log;

private:
    static void appendLittle(std::string& out, std::uint32_t value, int bytes)
    {
        // Lowest byte first on any host: 1636 in 4 bytes becomes 64 06 00 00 in hex.
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    }

    std::vector<std::string> m_savedPaths;
};

} // namespace yb::test
