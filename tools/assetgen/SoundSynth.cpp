/*
 * Renders short sound effects as doubles and returns them as 16-bit samples. A recipe starts from
 * a zeroed buffer, mixes decaying tones and noise into it by addition or computes a sweep
 * directly, and passes it to finish for the fade, scaling and rounding. Since finish divides by
 * the measured peak, the gains in a recipe set only the balance between its layers, not the final
 * loudness.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace yb::assetgen {
namespace {

using Signal = std::vector<double>;
constexpr double kRate = SoundSynth::kSampleRate;

Signal silence(double seconds)
{
    return Signal(size_t(std::lround(seconds * kRate)), 0.0);
}

/// A sine whose frequency glides exponentially from f0 to f1 over the
/// signal, with an exponential decay of time constant tau.
void addGlide(Signal& out, double start, double length, double f0, double f1, double tau, double gain)
{
    // The phase is summed sample by sample because f changes; sin(2 * pi * f * t) with the current
    // f would bend the pitch away from the intended glide.
    double phase = 0;
    size_t first = size_t(start * kRate);
    size_t count = size_t(length * kRate);
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = double(i) / kRate;
        // Both frequencies must be positive. Going from 1500 to 700, the halfway point is their
        // geometric mean, about 1025 Hz, so the pitch falls evenly to the ear.
        double f = f0 * std::pow(f1 / f0, t / length);
        phase += 2 * M_PI * f / kRate;
        double attack = std::min(1.0, t / 0.002);
        out[first + i] += gain * attack * std::exp(-t / tau) * (std::sin(phase) + 0.25 * std::sin(2 * phase));
    }
}

/// Deterministic white noise (xorshift) shaped by a fast decay.
void addNoise(Signal& out, double tau, double gain)
{
    // Xorshift needs a non-zero seed, as zero would stay zero forever. Reseeding on each call
    // gives every recipe the same noise sequence.
    uint32_t state = 0x9e3779b9u;
    double previous = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        double white = double(state) / 4294967295.0 * 2 - 1;
        double t = double(i) / kRate;
        // The first difference tilts the noise towards the highs: a crisp tap.
        out[i] += gain * std::min(1.0, t / 0.0005) * std::exp(-t / tau) * (white - previous) * 0.5;
        previous = white;
    }
}

/// Fades the last seconds to exact silence and scales the peak to -3 dBFS.
std::vector<int16_t> finish(Signal signal, double fadeSeconds)
{
    // The cap keeps the loop inside a signal shorter than the fade. The loop runs backwards from
    // the last sample, which is multiplied by 0.
    size_t fade = std::min(signal.size(), size_t(fadeSeconds * kRate));
    for (size_t i = 0; i < fade; ++i)
        signal[signal.size() - 1 - i] *= double(i) / double(fade);
    double peak = 0;
    for (double v : signal)
        peak = std::max(peak, std::fabs(v));
    // About 23197. An all-zero signal has no peak to divide by and stays zero.
    const double target = std::pow(10.0, -3.0 / 20.0) * 32767.0;
    std::vector<int16_t> samples(signal.size());
    for (size_t i = 0; i < signal.size(); ++i)
        samples[i] = int16_t(std::lround(peak > 0 ? signal[i] / peak * target : 0));
    if (!samples.empty())
        samples.front() = 0;
    return samples;
}

std::vector<int16_t> click()
{
    Signal s = silence(0.07);
    addGlide(s, 0, 0.07, 1500, 700, 0.014, 1.0);
    addNoise(s, 0.002, 0.5);
    return finish(s, 0.01);
}

std::vector<int16_t> knock()
{
    Signal s = silence(0.09);
    addGlide(s, 0, 0.09, 660, 560, 0.018, 1.0);
    addGlide(s, 0, 0.09, 1010, 900, 0.01, 0.45);
    addNoise(s, 0.004, 0.8);
    return finish(s, 0.015);
}

std::vector<int16_t> chime()
{
    // The second note enters at 0.07 s while the first still rings until 0.12 s, and its 0.19 s
    // end exactly with the buffer.
    Signal s = silence(0.26);
    addGlide(s, 0, 0.12, 1046.5, 1046.5, 0.05, 0.8);
    addGlide(s, 0.07, 0.19, 1568.0, 1568.0, 0.06, 0.9);
    return finish(s, 0.03);
}

std::vector<int16_t> tick()
{
    // The buffer length, 44100 samples, sets the loop period. The tone is over after 0.05 s, so
    // the long fade, which begins at 0.1 s, leaves it untouched.
    Signal s = silence(1.0);
    addGlide(s, 0, 0.05, 1900, 1700, 0.007, 1.0);
    addNoise(s, 0.0015, 0.35);
    return finish(s, 0.9);
}

std::vector<int16_t> whoosh()
{
    Signal s = silence(0.18);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double u = t / 0.18;
        // Sweeps from 500 to 1500 Hz as u goes from 0 to 1. The 0.18 in u must match the buffer
        // length, or the envelope would not return to zero at the end.
        phase += 2 * M_PI * (500 * std::pow(3.0, u)) / kRate;
        double envelope = std::pow(std::sin(M_PI * u), 2);
        s[i] = envelope * (std::sin(phase) + 0.3 * std::sin(3 * phase));
    }
    return finish(s, 0.005);
}

} // namespace

std::optional<std::vector<int16_t>> SoundSynth::render(const std::string& recipe)
{
    // The table holds functions, not samples, so only the requested sound is rendered, anew on
    // each call.
    static const std::map<std::string, std::vector<int16_t> (*)()> kRecipes = {
        {"click", click}, {"knock", knock}, {"chime", chime}, {"tick", tick}, {"whoosh", whoosh}};
    auto it = kRecipes.find(recipe);
    if (it == kRecipes.end())
        return std::nullopt;
    return it->second();
}

} // namespace yb::assetgen
