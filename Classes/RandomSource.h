#pragma once

#include <cstdint>
#include <functional>
#include <optional>

/// The one source of the game's random draws: fresh uniform unsigned 32-bit
/// numbers. By default they come from the C library's arc4random; a seeded
/// run (the runner's --seed) replaces it with a deterministic generator, and
/// tests replace it with scripted draws.
class RandomSource {
public:
    using Generator = std::function<std::uint32_t()>;

    /// Where a seeded generator stands: its seed and the draws taken since.
    struct Position {
        std::uint32_t seed = 0;
        std::uint64_t draws = 0;
        bool operator==(const Position&) const = default;
    };

    /// A fresh uniform 32-bit draw.
    [[nodiscard]] static std::uint32_t draw();
    /// A fresh draw reduced with the unsigned remainder. A divisor of 0
    /// cannot reduce anything and gives the draw as it is.
    [[nodiscard]] static std::uint32_t drawMod(std::uint32_t divisor);

    /// Replaces the generator; an empty one restores arc4random.
    static void setGenerator(Generator generator);
    /// A deterministic generator started from `seed`; 0 restores arc4random.
    static void useSeed(std::uint32_t seed);

    /// The seeded generator's position; nothing while the draws are not
    /// seeded (arc4random, or a generator set from outside).
    [[nodiscard]] static std::optional<Position> position();
    /// The generator of `position.seed` (not 0), `position.draws` draws on:
    /// the draws go on exactly as they did from there.
    static void seek(Position position);
    /// While the draws come from arc4random, a generator seeded from it takes
    /// over, so that what follows can be played again; a generator set from
    /// outside stays. The position, when seeded.
    static std::optional<Position> seedIfUnseeded();

private:
    struct State;
    static State& state();
};
