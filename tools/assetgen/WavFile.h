#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace yb::assetgen {

/// Writes 16-bit mono PCM in a RIFF/WAVE file; logs one line on failure.
[[nodiscard]] bool writeWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int sampleRate);

} // namespace yb::assetgen
