#pragma once

#include <cstdint>
#include <functional>

/// The one source of the game's random draws: fresh uniform unsigned 32-bit
/// numbers. By default they come from the C library's arc4random; a seeded
/// run (the runner's --seed) replaces it with a deterministic generator, and
/// tests replace it with scripted draws.
class RandomSource {
public:
    using Generator = std::function<std::uint32_t()>;

    /// A fresh uniform 32-bit draw.
    [[nodiscard]] static std::uint32_t draw();
    /// A fresh draw reduced with the unsigned remainder. A divisor of 0
    /// cannot reduce anything and gives the draw as it is.
    [[nodiscard]] static std::uint32_t drawMod(std::uint32_t divisor);

    /// Replaces the generator; an empty one restores arc4random.
    static void setGenerator(Generator generator);
    /// A deterministic generator started from `seed`; 0 restores arc4random.
    static void useSeed(std::uint32_t seed);

private:
    static Generator& generator();
};
