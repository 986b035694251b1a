/*
 * Mixes synthesised voices into a Clip's samples, then levels the result and writes it as 16-bit
 * mono WAV. tone, noise, hiss and strike add through Clip::add, which drops samples beyond the
 * end, so voices may overlap or overrun the clip. shot is built from noise and tone. echo repeats
 * only what is already mixed, so it must follow the voices it should repeat. finish measures the
 * whole mix, so it belongs after every voice and before writeWav.
 */
#include "Synth.h"

#include <algorithm>
#include <cstdio>

namespace synth {

namespace {

// Rises linearly to 1 at t = attack, then falls to about 0.37 after one further decay. A zero
// attack skips the division.
double envelope(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Phase counts cycles, not radians; only its fraction matters.
double oscillator(Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(2.0 * kPi * p);
        case Wave::Triangle: return 4.0 * std::abs(p - 0.5) - 1.0;
        case Wave::Square: return p < 0.5 ? 0.8 : -0.8;
        case Wave::Saw: return 2.0 * p - 1.0;
    }
    return 0;
}

constexpr double kTargetLoudness = 0.22;  // about -13 dBFS over the loudest 30 ms
constexpr double kCeiling = 0.89;         // about -1 dBFS

}  // namespace

void tone(Clip& c, const Tone& t) {
    std::size_t first = c.index(t.start);
    std::size_t count = std::size_t(t.dur * kRate);
    double phase = 0;
    LowPass lp;
    for (std::size_t k = 0; k < count; ++k) {
        double tt = double(k) / kRate;
        double f = t.f0 * std::pow(t.f1 / t.f0, std::min(1.0, tt / t.dur));
        if (t.vibratoHz > 0) f *= 1.0 + t.vibratoDepth * std::sin(2.0 * kPi * t.vibratoHz * tt);
        // Summing f / kRate keeps the wave continuous while f glides or wavers; computing f * tt
        // would bend the pitch wrongly.
        phase += f / kRate;
        double v = oscillator(t.wave, phase);
        if (t.brightness > 0) v = lp.step(v, t.brightness);
        // a short release so a tone cut by its duration does not click
        double release = std::min(1.0, (t.dur - tt) / 0.004);
        c.add(first + k, t.gain * v * envelope(tt, t.attack, t.decay) * release);
    }
}

void noise(Clip& c, const Noise& n) {
    Rng rng(n.seed);
    LowPass lp;
    HighPass hp;
    std::size_t first = c.index(n.start);
    std::size_t count = std::size_t(n.dur * kRate);
    for (std::size_t k = 0; k < count; ++k) {
        double tt = double(k) / kRate;
        double cutoff = n.lp0 * std::pow(n.lp1 / n.lp0, tt / n.dur);
        double v = hp.step(lp.step(rng.bipolar(), cutoff), n.hp);
        double release = std::min(1.0, (n.dur - tt) / 0.004);
        c.add(first + k, n.gain * v * envelope(tt, n.attack, n.decay) * release);
    }
}

void hiss(Clip& c, const Hiss& h) {
    Rng rng(h.seed);
    BandPass bp;
    std::size_t first = c.index(h.start);
    std::size_t count = std::size_t(h.dur * kRate);
    for (std::size_t k = 0; k < count; ++k) {
        double tt = double(k) / kRate;
        // Refreshed every 64 samples, about 1.5 ms, to save work. k = 0 must set it, since the
        // default coefficients output silence. set leaves the filter history alone, so the sweep
        // stays smooth.
        if (k % 64 == 0) bp.set(h.f0 * std::pow(h.f1 / h.f0, tt / h.dur), h.q);
        double x = rng.bipolar();
        // Crackle 0.7 gives a chance of 0.02 * 0.3 + 0.002 = 0.008 per sample, about 353 impulses
        // a second, boosted because they are sparse.
        if (h.crackle > 0) x = rng.uniform() < 0.02 * (1.0 - h.crackle) + 0.002 ? x * 6.0 : 0.0;
        double wobble = 1.0 + h.wobbleDepth * std::sin(2.0 * kPi * h.wobbleHz * tt);
        double release = std::min(1.0, (h.dur - tt) / 0.006);
        c.add(first + k, h.gain * 3.0 * bp.step(x) * wobble * envelope(tt, h.attack, h.decay) * release);
    }
}

void strike(Clip& c, const Strike& s) {
    std::size_t first = c.index(s.start);
    for (const auto& p : s.partials) {
        double f = p.freq * s.pitch;
        // Skips partials from 19845 Hz up; beyond 22050 Hz they would alias to false lower
        // pitches.
        if (f >= kRate * 0.45) continue;
        // After seven decays a partial is down to about 0.0009 of its level.
        std::size_t count = std::min<std::size_t>(std::size_t(p.decay * 7.0 * kRate), c.size());
        for (std::size_t k = 0; k < count; ++k) {
            double tt = double(k) / kRate;
            double wobble = 1.0 + s.wobbleDepth * std::sin(2.0 * kPi * s.wobbleHz * tt);
            c.add(first + k, s.gain * p.amp * std::sin(2.0 * kPi * f * tt) * envelope(tt, 0.0005, p.decay) * wobble);
        }
    }
}

void shot(Clip& c, const Shot& s) {
    // Noise fields are filled by position. The seed offsets 0, 7 and 13 give crack, body and tail
    // different noise.
    noise(c, {s.start, 0.06, 0.0003, s.crackDecay, 0.9 * s.gain, 12000, 9000, s.crackHp, s.seed});
    noise(c, {s.start, s.bodyDecay * 6, 0.001, s.bodyDecay, 0.8 * s.gain, s.bodyLp, s.bodyLp * 0.4, 60, s.seed + 7});
    Tone thump;
    thump.start = s.start;
    thump.dur = s.thumpDecay * 6;
    thump.f0 = s.thumpF0;
    thump.f1 = s.thumpF1;
    thump.attack = 0.001;
    thump.decay = s.thumpDecay;
    thump.gain = s.thumpGain * s.gain;
    tone(c, thump);
    if (s.tailGain > 0)
        noise(c, {s.start + 0.01, s.tailDecay * 5, 0.02, s.tailDecay, s.tailGain * s.gain, s.tailLp, s.tailLp * 0.5,
                  40, s.seed + 13});
}

void echo(Clip& c, double delay, double feedback, double lowpass) {
    std::size_t d = std::size_t(delay * kRate);
    LowPass lp;
    // Ascending order matters: at(i - d) already holds earlier echoes, so a repeat at 2d comes
    // back at about feedback squared.
    for (std::size_t i = d; i < c.size(); ++i) c.at(i) += float(feedback * lp.step(c.at(i - d), lowpass));
}

double momentaryLoudness(const std::vector<float>& s) {
    const std::size_t window = kRate * 30 / 1000;
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += double(s[i]) * s[i];
        if (i >= window) sum -= double(s[i - window]) * s[i - window];
        best = std::max(best, sum);
    }
    // The running sum can round slightly below zero, hence the max. Clips shorter than the
    // 1323-sample window are averaged over their own length.
    return std::sqrt(std::max(0.0, best) / double(std::min(window, std::max<std::size_t>(1, s.size()))));
}

double peak(const std::vector<float>& s) {
    double p = 0;
    for (float v : s) p = std::max(p, double(std::abs(v)));
    return p;
}

void finish(Clip& c, bool loopable) {
    HighPass dc;
    for (std::size_t i = 0; i < c.size(); ++i) c.at(i) = float(dc.step(c.at(i), 25.0));
    double loud = momentaryLoudness(c.samples());
    // Silence has no loudness to scale from; going on would divide by zero.
    if (loud <= 0) return;
    double gain = kTargetLoudness / loud;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double v = c.at(i) * gain;
        // gentle limiting: transparent well under the ceiling, never past it
        c.at(i) = float(kCeiling * std::tanh(v / kCeiling));
    }
    if (loopable) return;
    // Trailing near-silence would only keep a player of the fixed pool busy.
    std::size_t end = c.size();
    while (end > kRate / 20 && std::abs(c.at(end - 1)) < 0.003f) --end;
    // Gives back up to 10 ms after the last audible sample, so the fade-out falls mostly on the
    // quiet tail.
    c.truncate(std::min(c.size(), end + kRate / 100));
    std::size_t fadeIn = std::min<std::size_t>(c.size(), 32), fadeOut = std::min<std::size_t>(c.size(), kRate / 100);
    for (std::size_t i = 0; i < fadeIn; ++i) c.at(i) *= float(i) / fadeIn;
    for (std::size_t i = 0; i < fadeOut; ++i) c.at(c.size() - 1 - i) *= float(i) / fadeOut;
}

bool writeWav(const std::string& path, const Clip& c) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) {
        // Shifting the bytes out writes little-endian, as WAV needs, on any host.
        unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint16_t v) {
        unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    uint32_t dataBytes = uint32_t(c.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size excludes its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (float v : c.samples()) {
        double x = std::clamp(double(v), -1.0, 1.0) * 32767.0;
        u16(uint16_t(int16_t(std::lround(x))));
    }
    bool ok = std::ferror(f) == 0;
    // fclose comes first in the condition so the file is closed even after a write error, and a
    // failed final flush also counts.
    return std::fclose(f) == 0 && ok;
}

}  // namespace synth
