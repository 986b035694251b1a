#pragma once
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// A tiny offline synthesiser for the game's sound effects. Everything is
// computed from fixed seeds, so a build always produces the same bytes.
namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// xorshift: the same noise on every machine, unlike std:: distributions.
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 0x9e3779b9u) { next(); }
    uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    double uniform() { return (next() >> 8) / double(1u << 24); }  // [0, 1)
    double bipolar() { return uniform() * 2.0 - 1.0; }
    double range(double a, double b) { return a + (b - a) * uniform(); }

private:
    uint32_t s_;
};

enum class Wave { Sine, Triangle, Square, Saw };

// One-pole low-pass, the workhorse for taming noise.
struct LowPass {
    double y = 0;
    double step(double x, double cutoff) {
        double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
        y += a * (x - y);
        return y;
    }
};

struct HighPass {
    LowPass lp;
    double step(double x, double cutoff) { return x - lp.step(x, cutoff); }
};

// Band-pass biquad (constant peak gain), for formants and resonant noise.
struct BandPass {
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void set(double freq, double q) {
        double w = 2.0 * kPi * freq / kRate;
        double alpha = std::sin(w) / (2.0 * q);
        double a0 = 1.0 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2.0 * std::cos(w) / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double step(double x) {
        double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

class Clip {
public:
    explicit Clip(double seconds) : s_(std::size_t(seconds * kRate), 0.0f) {}
    std::size_t size() const { return s_.size(); }
    double seconds() const { return double(s_.size()) / kRate; }
    float& at(std::size_t i) { return s_[i]; }
    const std::vector<float>& samples() const { return s_; }
    void add(std::size_t i, double v) {
        if (i < s_.size()) s_[i] += float(v);
    }
    void truncate(std::size_t n) { s_.resize(std::min(n, s_.size())); }
    std::size_t index(double t) const { return std::size_t(std::max(0.0, t) * kRate); }

private:
    std::vector<float> s_;
};

// A tone gliding exponentially from f0 to f1, with an attack then an exponential decay.
struct Tone {
    double start = 0, dur = 0.2, f0 = 440, f1 = 440;
    Wave wave = Wave::Sine;
    double attack = 0.002, decay = 0.08, gain = 0.5;
    double vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the frequency
    double brightness = 0;                   // > 0: low-pass the wave at this many Hz
};
void tone(Clip& c, const Tone& t);

// A noise burst through a low-pass sweeping from lp0 to lp1 and a fixed high-pass.
struct Noise {
    double start = 0, dur = 0.1;
    double attack = 0.001, decay = 0.03, gain = 0.5;
    double lp0 = 8000, lp1 = 8000, hp = 20;
    uint32_t seed = 1;
};
void noise(Clip& c, const Noise& n);

// Band-passed noise, for rustles, crowds and hiss.
struct Hiss {
    double start = 0, dur = 0.2, attack = 0.01, decay = 0.1, gain = 0.5;
    double f0 = 2000, f1 = 2000, q = 2;
    double crackle = 0;  // 0..1: how grainy (sparse impulses instead of dense noise)
    double wobbleHz = 0, wobbleDepth = 0;
    uint32_t seed = 1;
};
void hiss(Clip& c, const Hiss& h);

// A struck object: a bank of decaying partials (bells, glass, metal, wood).
struct Partial {
    double freq, amp, decay;
};
struct Strike {
    double start = 0, gain = 0.5;
    std::vector<Partial> partials;
    double pitch = 1.0;                     // multiplies every partial
    double wobbleHz = 0, wobbleDepth = 0;  // amplitude wobble, for buckets
};
void strike(Clip& c, const Strike& s);

// A gunshot: a bright crack, a noisy body, a low thump and an optional tail.
struct Shot {
    double start = 0, gain = 1.0;
    double crackHp = 1500, crackDecay = 0.008;
    double bodyLp = 2000, bodyDecay = 0.04;
    double thumpF0 = 180, thumpF1 = 60, thumpDecay = 0.04, thumpGain = 0.7;
    double tailLp = 600, tailDecay = 0, tailGain = 0;
    uint32_t seed = 1;
};
void shot(Clip& c, const Shot& s);

// Feedback echo of the whole clip (the sniper's valley, a cheer's hall).
void echo(Clip& c, double delay, double feedback, double lowpass);

// Removes DC, scales to the house loudness, keeps peaks under the ceiling and fades the edges.
// A loopable clip keeps its edges, which are built to meet without a seam.
void finish(Clip& c, bool loopable = false);

// Loudest 30 ms root-mean-square and the sample peak, both as fractions of full scale.
double momentaryLoudness(const std::vector<float>& s);
double peak(const std::vector<float>& s);

bool writeWav(const std::string& path, const Clip& c);

// Note frequency from a MIDI number (69 = A4).
inline double note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

}  // namespace synth
