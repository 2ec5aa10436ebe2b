#include "RandomSource.h"

#include <cstdlib>
#include <random>

struct RandomSource::State {
    Generator replaced;
    /// mt19937 yields exactly 32 uniform bits per call, the same on every platform.
    std::mt19937 engine;
    std::optional<Position> seeded;
};

std::uint32_t RandomSource::draw()
{
    State& current = state();
    if (current.seeded) {
        ++current.seeded->draws;
        return static_cast<std::uint32_t>(current.engine());
    }
    return current.replaced ? current.replaced() : arc4random();
}

std::uint32_t RandomSource::drawMod(std::uint32_t divisor)
{
    const std::uint32_t value = draw();
    return divisor == 0 ? value : value % divisor;
}

void RandomSource::setGenerator(Generator replacement)
{
    State& current = state();
    current.replaced = std::move(replacement);
    current.seeded.reset();
}

void RandomSource::useSeed(std::uint32_t seed)
{
    if (seed == 0) {
        setGenerator({});
        return;
    }
    seek({ seed, 0 });
}

std::optional<RandomSource::Position> RandomSource::position()
{
    return state().seeded;
}

void RandomSource::seek(Position position)
{
    if (position.seed == 0) {
        return;
    }
    State& current = state();
    current.replaced = {};
    current.engine.seed(position.seed);
    current.engine.discard(position.draws);
    current.seeded = position;
}

std::optional<RandomSource::Position> RandomSource::seedIfUnseeded()
{
    State& current = state();
    if (!current.seeded && !current.replaced) {
        std::uint32_t seed = 0;
        while (seed == 0) {
            seed = arc4random();
        }
        seek({ seed, 0 });
    }
    return current.seeded;
}

RandomSource::State& RandomSource::state()
{
    static State current;
    return current;
}
