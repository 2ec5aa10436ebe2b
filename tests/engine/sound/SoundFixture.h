#pragma once

#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace yb::test {

/// An engine of the test's own whose file lookup searches a temporary
/// folder, and the log lines written meanwhile.
class SoundFixture : public EngineFixture {
protected:
    [[nodiscard]] EngineConfig engineConfig() const override
    {
        EngineConfig config;
        config.searchPaths.push_back(dir().string());
        return config;
    }

    [[nodiscard]] const std::filesystem::path& dir() const { return m_dir.path(); }

    void writeFile(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir() / name, std::ios::binary) << bytes;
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
    [[nodiscard]] int logLinesWith(const std::string& text) const { return m_log.count(text); }

private:
    static void appendLittle(std::string& out, std::uint32_t value, int bytes)
    {
        // Lowest byte first on any host: 1636 in 4 bytes becomes 64 06 00 00 in hex.
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    }

    TempDir m_dir;
    LogCapture m_log;
};

} // namespace yb::test
