/*
 * Builds a 44-byte header and the samples in memory, low byte first whatever the host's byte
 * order, then writes them in one call.
 */
#include "WavFile.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace yb::assetgen {
namespace {

void put32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xff);
}

void put16(std::string& out, uint16_t value)
{
    out += char(value & 0xff);
    out += char(value >> 8);
}

} // namespace

bool writeWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int sampleRate)
{
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string bytes;
    bytes += "RIFF";
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header, then the samples. For 44100 samples that is 36 + 88200 = 88236.
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1);
    put16(bytes, 1);
    put32(bytes, uint32_t(sampleRate));
    put32(bytes, uint32_t(sampleRate) * 2);
    put16(bytes, 2);
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, dataBytes);
    for (int16_t sample : samples)
        put16(bytes, uint16_t(sample));
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes the stream, so the check below catches a failed open, write or flush alike.
    out.close();
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

} // namespace yb::assetgen
