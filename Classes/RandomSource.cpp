/*
 * Hands out random numbers through one replaceable generator shared by the whole program. draw()
 * looks it up on each call and falls back to arc4random when it is empty, so clearing it is enough
 * to restore the default.
 */
#include "RandomSource.h"

#include <cstdlib>
#include <random>

std::uint32_t RandomSource::draw()
{
    const Generator& current = generator();
    return current ? current() : arc4random();
}

std::uint32_t RandomSource::drawMod(std::uint32_t divisor)
{
    const std::uint32_t value = draw();
    return divisor == 0 ? value : value % divisor;
}

void RandomSource::setGenerator(Generator replacement)
{
    generator() = std::move(replacement);
}

void RandomSource::useSeed(std::uint32_t seed)
{
    if (seed == 0) {
        setGenerator({});
        return;
    }
    // mt19937 yields exactly 32 uniform bits per call, the same on every platform.
    setGenerator([engine = std::mt19937(seed)]() mutable { return static_cast<std::uint32_t>(engine()); });
}

RandomSource::Generator& RandomSource::generator()
{
    static Generator current;
    return current;
}
