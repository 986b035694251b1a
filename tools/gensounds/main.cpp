// Writes the game's 56 sound effects as WAV files: gensounds <output folder>.
// Clip n is "zorv_gun_sound_<n>.wav"; each recipe below fits what the game plays it for.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Synth.h"

using namespace synth;

namespace {

// make has a case for each index from 0 to 55. Raising this without adding a recipe writes a
// silent clip from its default case.
constexpr int kClipCount = 56;
// The one index main passes to finish as loopable, so it must match the recipe in make that is
// built to loop.
constexpr int kLoopingBackground = 48;

// --- instruments -----------------------------------------------------------

void click(Clip& c, double at, double freq, double gain = 1.0) {
    // The pitch drops by 30% over the 40 ms, but the 8 ms decay means mostly the start of that
    // glide is heard.
    Tone t;
    t.start = at;
    t.dur = 0.04;
    t.f0 = freq;
    t.f1 = freq * 0.7;
    t.attack = 0.0008;
    t.decay = 0.008;
    t.gain = 0.8 * gain;
    tone(c, t);
    // The seed is the frequency cut to an integer, so clicks of equal pitch share the same noise
    // and clicks at 2400 and 2380 Hz do not.
    noise(c, {at, 0.012, 0.0003, 0.002, 0.25 * gain, 9000, 6000, 2500, uint32_t(freq)});
}

// Two square notes a fourth apart, the second 55 ms after the first: midi 95 plays 95 and then
// 100. The first lasts 60 ms, so they overlap by 5 ms and leave no gap.
void coin(Clip& c, double at, int midi, double gain = 1.0) {
    for (int i = 0; i < 2; ++i) {
        Tone t;
        t.start = at + i * 0.055;
        t.dur = i == 0 ? 0.06 : 0.28;
        t.f0 = t.f1 = note(midi + i * 5);
        t.wave = Wave::Square;
        t.brightness = 7000;
        t.attack = 0.001;
        t.decay = i == 0 ? 0.05 : 0.09;
        t.gain = 0.35 * gain;
        tone(c, t);
    }
    // Rings with the second note. The factor 3.01 sits just off the third harmonic, which keeps
    // the ring from fusing fully with the square wave.
    strike(c, {at + 0.055, 0.18 * gain, {{note(midi + 5) * 2, 1.0, 0.06}, {note(midi + 5) * 3.01, 0.5, 0.04}}});
}

// Glass-like partial ratios give the "glassy" colour gems and chimes share.
void chime(Clip& c, double at, double freq, double gain = 1.0, double length = 1.0) {
    // Higher partials die sooner, each in half the time of the one before, and length stretches
    // them all. For freq above about 2222 Hz, strike drops the 8.93 partial because it passes the
    // 19845 Hz limit.
    strike(c, {at, 0.45 * gain,
               {{freq, 1.0, 0.32 * length}, {freq * 2.76, 0.45, 0.16 * length}, {freq * 5.40, 0.25, 0.08 * length},
                {freq * 8.93, 0.12, 0.04 * length}}});
}

void pop(Clip& c, double at, double f0, double f1, double gain = 1.0) {
    Tone t;
    t.start = at;
    t.dur = 0.12;
    t.f0 = f0;
    t.f1 = f1;
    t.attack = 0.002;
    t.decay = 0.045;
    t.gain = 0.8 * gain;
    tone(c, t);
    // The copy keeps start, duration and envelope, so the quieter triangle layer moves in step
    // with the sine, one octave higher.
    Tone body = t;
    body.wave = Wave::Triangle;
    body.f0 *= 2;
    body.f1 *= 2;
    body.gain = 0.25 * gain;
    tone(c, body);
}

// A brassy note: two detuned saws through a low-pass, with a touch of vibrato.
void brass(Clip& c, double at, double dur, double freq, double gain = 1.0) {
    // The 0.4% spread makes the two saws beat slowly against each other: at 440 Hz the second is
    // at 441.76, a beat of about 1.8 Hz.
    for (double detune : {1.0, 1.004}) {
        Tone t;
        t.start = at;
        t.dur = dur;
        t.f0 = t.f1 = freq * detune;
        t.wave = Wave::Saw;
        // The cutoff follows the note, so low and high notes keep a similar tone colour instead of
        // high ones turning dull.
        t.brightness = freq * 5;
        t.attack = 0.025;
        // A decay longer than the note leaves it at a little over half level when it ends; the
        // release in tone closes it without a click.
        t.decay = dur * 1.6;
        t.gain = 0.3 * gain;
        t.vibratoHz = 5.5;
        t.vibratoDepth = 0.006;
        tone(c, t);
    }
}

// pitch scales the partials and the start of the noise sweep, while the sweep's end and the
// high-pass stay fixed. Callers that play several knocks pass different seeds so the noise does
// not repeat.
void woodKnock(Clip& c, double at, double pitch, double gain = 1.0, uint32_t seed = 3) {
    strike(c, {at, 0.7 * gain, {{420, 1.0, 0.045}, {1130, 0.55, 0.025}, {1950, 0.3, 0.015}, {3100, 0.12, 0.01}}, pitch});
    noise(c, {at, 0.05, 0.0005, 0.008, 0.45 * gain, 3000 * pitch, 1200, 150, seed});
}

// pitch scales the partial frequencies and ring their decay times. The ratios are not whole
// numbers, which is what makes the sound metallic rather than a musical note.
void ironClang(Clip& c, double at, double pitch, double gain = 1.0, double ring = 1.0, double wobbleHz = 0) {
    Strike s{at, 0.32 * gain,
             {{520, 1.0, 0.30 * ring},
              {1383, 0.7, 0.22 * ring},
              {2211, 0.55, 0.16 * ring},
              {3170, 0.4, 0.11 * ring},
              {4410, 0.25, 0.07 * ring},
              {5890, 0.12, 0.05 * ring}},
             pitch};
    s.wobbleHz = wobbleHz;
    // A depth of 0.5 swings the level between 0.5 and 1.5 times. Without a rate the depth stays 0
    // and strike's wobble factor is exactly 1.
    s.wobbleDepth = wobbleHz > 0 ? 0.5 : 0;
    strike(c, s);
    // Clangs of the same pitch share a seed and therefore the same noise; repeated clangs in a
    // recipe vary the pitch.
    noise(c, {at, 0.03, 0.0003, 0.004, 0.5 * gain, 12000, 8000, 2000, uint32_t(pitch * 100)});
}

// The partials are crowded high up, so pitch has little headroom: above about 1.8 the 11020 Hz one
// passes strike's limit and is dropped.
void glassTink(Clip& c, double at, double pitch, double gain = 1.0) {
    strike(c, {at, 0.35 * gain,
               {{3150, 1.0, 0.12}, {4730, 0.6, 0.09}, {6890, 0.45, 0.06}, {8260, 0.3, 0.04}, {11020, 0.15, 0.03}},
               pitch});
    noise(c, {at, 0.015, 0.0002, 0.002, 0.3 * gain, 14000, 12000, 4000, uint32_t(pitch * 1000)});
}

// Many small pieces landing: glass, pottery or metal bits.
void shards(Clip& c, double at, double spread, int count, double fLow, double fHigh, double decay, uint32_t seed,
            double gain = 1.0) {
    // One generator feeds every piece, in the order time, pitch, level. Adding or moving a draw
    // changes all the pieces after it.
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double t = at + spread * rng.uniform() * rng.uniform();  // denser at the start
        double f = rng.range(fLow, fHigh);
        // Later pieces are quieter: one landing near the end of spread keeps about 1 - 1/1.3 =
        // 0.23 of its level. Since the offset stays below spread, the factor cannot turn negative,
        // but spread must not be zero.
        double g = gain * rng.range(0.25, 0.7) * (1.0 - (t - at) / (spread * 1.3));
        strike(c, {t, 0.25 * g, {{f, 1.0, decay}, {f * 1.53, 0.5, decay * 0.7}, {f * 2.31, 0.25, decay * 0.5}}});
    }
}

void cardboardThud(Clip& c, double at, double gain = 1.0, uint32_t seed = 5) {
    // The sweep from 700 down to 250 Hz keeps only the dull part of the noise; the tone below adds
    // the weight. Its attack stays at Tone's default of 2 ms.
    noise(c, {at, 0.12, 0.001, 0.03, 0.9 * gain, 700, 250, 40, seed});
    Tone t;
    t.start = at;
    t.dur = 0.12;
    t.f0 = 130;
    t.f1 = 70;
    t.decay = 0.035;
    t.gain = 0.6 * gain;
    tone(c, t);
}

void rustle(Clip& c, double at, double dur, double gain, uint32_t seed) {
    // The decay is a share of dur, so short and long rustles fade alike. Crackle 0.6 thins the
    // noise to about 441 impulses a second.
    hiss(c, {at, dur, 0.005, dur * 0.35, gain, 3200, 1800, 1.2, 0.6, 0, 0, seed});
}

void whoosh(Clip& c, double at, double dur, double f0, double f1, double gain, uint32_t seed) {
    // The level peaks 45% of the way through and is down to about 0.16 at the end, so it swells
    // and passes instead of striking. f0 to f1 sets whether it seems to rise or fall.
    hiss(c, {at, dur, dur * 0.45, dur * 0.3, gain, f0, f1, 1.5, 0, 0, 0, seed});
}

// notes must not be empty: the chord below uses size() - 1 and back(). The sound ends at at + step
// * (count - 1) + hold, which the clip has to cover.
void fanfare(Clip& c, double at, const std::vector<int>& notes, double step, double hold, double gain = 1.0) {
    for (std::size_t i = 0; i < notes.size(); ++i) {
        bool last = i + 1 == notes.size();
        // Earlier notes last 10% longer than the step, so each runs slightly into the next; the
        // last is held.
        brass(c, at + step * double(i), last ? hold : step * 1.1, note(notes[i]), gain);
    }
    // the final chord under the last note
    double end = at + step * double(notes.size() - 1);
    // Five and eight semitones below the top note complete a major chord: 84 gets 79 and 76. It
    // starts with the last note and is held equally long.
    brass(c, end, hold, note(notes.back() - 5), 0.6 * gain);
    brass(c, end, hold, note(notes.back() - 8), 0.5 * gain);
}

// --- shots by family ---------------------------------------------------------

Shot pistol(double at, uint32_t seed) {
    // The tail gain stays at its default of 0, so shot adds no tail. Other recipes take this shot
    // and override some fields, so changes here reach them too.
    Shot s;
    s.start = at;
    s.crackHp = 1800;
    s.crackDecay = 0.006;
    s.bodyLp = 2600;
    s.bodyDecay = 0.03;
    s.thumpF0 = 200;
    s.thumpF1 = 80;
    s.thumpDecay = 0.028;
    s.seed = seed;
    return s;
}

// weight above 1 makes the shot darker and longer, below 1 lighter and shorter. At 1.3 the body
// low-pass falls from 2200 to about 1692 Hz and its decay grows from 30 to 39 ms. It divides, so
// it must not be zero.
Shot rifle(double at, uint32_t seed, double weight) {
    Shot s;
    s.start = at;
    s.crackHp = 1500;
    s.crackDecay = 0.007;
    s.bodyLp = 2200 / weight;
    s.bodyDecay = 0.03 * weight;
    s.thumpF0 = 170 / weight;
    s.thumpF1 = 60;
    s.thumpDecay = 0.03 * weight;
    s.seed = seed;
    return s;
}

void burst(Clip& c, double at, int rounds, double spacing, double weight, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < rounds; ++i) {
        // The jitter of up to 3 ms keeps the rounds from sounding mechanical. A first round pushed
        // below time 0 is clamped to the start by Clip::index. Seeds 31 apart cannot meet the +7
        // and +13 offsets that shot uses, so no two noise layers in a burst match.
        Shot s = rifle(at + spacing * i + rng.range(-0.003, 0.003), seed + uint32_t(i) * 31, weight);
        s.gain = rng.range(0.85, 1.0);
        shot(c, s);
        // Placed on the even grid, without the jitter of the shot it follows.
        click(c, at + spacing * i + 0.018, 4200, 0.15);  // the action cycling
    }
}

// --- the 56 recipes ------------------------------------------------------------

Clip make(int n) {
    // Each recipe picks the clip length first, and whatever its voices add past that is lost.
    // finish rescales the mix, so the gains in a recipe set only the balance between its layers,
    // not how loud the file ends up.
    switch (n) {
        case 0: {  // CLICK: a soft UI click
            Clip c(0.08);
            click(c, 0, 1500, 0.8);
            return c;
        }
        case 1: {  // WHEEL: a prize wheel's ratchet, slowing down
            Clip c(0.58);
            double t = 0, gap = 0.028;
            // Time ends this loop, not a count. With gaps growing 9% each, twelve clicks fit, the
            // last at about 0.49 s, and the pitch has fallen from 2400 to 2180 Hz by then.
            for (int i = 0; t < 0.52; ++i) {
                click(c, t, 2400 - i * 20.0, 0.7);
                t += gap;
                gap *= 1.09;
            }
            return c;
        }
        case 2: {  // CHEER: a crowd's cheer over a short fanfare
            Clip c(1.4);
            // Six voices start 20 ms apart, centred from 700 to 1800 Hz, each with its own seed
            // and wobble rate of 6 to 11 Hz, so they do not pulse together. The last ends exactly
            // at 1.4 s.
            for (uint32_t v = 0; v < 6; ++v)
                hiss(c, {0.02 * v, 1.3, 0.15, 0.5, 0.28, 700.0 + 220 * v, 900.0 + 260 * v, 5, 0, 6.0 + v, 0.5, 40 + v});
            fanfare(c, 0.05, {72, 76, 79, 84}, 0.11, 0.9, 0.8);
            return c;
        }
        case 3: {  // GET_GOLD: bright coin ticks
            Clip c(0.45);
            coin(c, 0, 95);
            coin(c, 0.09, 98, 0.6);
            return c;
        }
        case 4: {  // MERGE: the rising two-note pop
            Clip c(0.32);
            pop(c, 0, 520, 700);
            // One and a half times the first pop at both ends, a fifth higher: 520 to 780 and 700
            // to 1050. The chime sits an octave above that 1050.
            pop(c, 0.1, 780, 1050);
            chime(c, 0.1, 2100, 0.25, 0.5);
            return c;
        }
        case 5: {  // UNLOCK_NEW: a new gun unlocked
            Clip c(1.6);
            fanfare(c, 0, {67, 72, 76, 79, 84}, 0.1, 1.1);
            // The chimes begin just after the held note enters at 0.4 s and climb in whole tones
            // from 96 to 104.
            for (int i = 0; i < 5; ++i) chime(c, 0.45 + 0.08 * i, note(96 + i * 2), 0.35, 0.6);
            return c;
        }
        case 6: {  // OVEN: a furnace roar swelling and settling
            Clip c(0.56);
            // The 11 Hz wobble swings the roar between 0.65 and 1.35 times its level; the
            // crackling layer below has none.
            hiss(c, {0, 0.56, 0.18, 0.2, 0.9, 300, 900, 0.8, 0, 11, 0.35, 61});
            hiss(c, {0.05, 0.5, 0.05, 0.15, 0.35, 2500, 2500, 1, 0.7, 0, 0, 62});  // crackling
            return c;
        }
        case 7: {  // GIRL_LOL: a playful "hee-hee-hee" giggle
            Clip c(0.56);
            // Syllables start every 130 ms and last 100, leaving short gaps between them. Each is
            // a semitone lower than the one before.
            for (int i = 0; i < 4; ++i) {
                double at = 0.02 + 0.13 * i;
                double f = note(79 - i);
                // These values act as harmonic numbers. Every harmonic glides by the same ratio,
                // from 1.05 to 0.92, so they stay aligned and are heard as one voice.
                for (double formant : {1.0, 2.0, 3.0, 4.0}) {
                    Tone t;
                    t.start = at;
                    t.dur = 0.1;
                    t.f0 = f * formant * 1.05;
                    t.f1 = f * formant * 0.92;
                    t.attack = 0.012;
                    t.decay = 0.05;
                    t.gain = 0.35 / formant;
                    t.vibratoHz = 30;
                    t.vibratoDepth = 0.02;
                    tone(c, t);
                }
                hiss(c, {at, 0.09, 0.01, 0.03, 0.15, 3000, 3500, 3, 0, 0, 0, 70u + uint32_t(i)});  // breath
            }
            return c;
        }
        case 8: {  // SETDOUBLE: a power-up sweep
            Clip c(0.55);
            Tone t;
            t.dur = 0.5;
            t.f0 = 300;
            t.f1 = 1400;
            t.wave = Wave::Square;
            t.brightness = 5000;
            t.attack = 0.02;
            t.decay = 0.4;
            t.gain = 0.4;
            t.vibratoHz = 18;
            t.vibratoDepth = 0.05;
            tone(c, t);
            // Enters while the sweep is still sounding. At 2800 Hz its top partial would lie near
            // 25 kHz, so strike leaves it out.
            chime(c, 0.38, 2800, 0.4, 0.4);
            return c;
        }
        case 9: {  // GETNEWGUN: a short fanfare
            Clip c(1.2);
            fanfare(c, 0, {70, 74, 77, 82}, 0.09, 0.8);
            return c;
        }
        case 10: {  // SHOOT_HAND_GUN: a pistol's dry snap
            Clip c(0.28);
            shot(c, pistol(0, 100));
            return c;
        }
        case 11: {  // SHOOT_SHOT_GUN: a boom with a tail
            Clip c(0.58);
            Shot s;
            s.crackHp = 900;
            s.crackDecay = 0.012;
            s.bodyLp = 1100;
            s.bodyDecay = 0.07;
            s.thumpF0 = 120;
            s.thumpF1 = 40;
            s.thumpDecay = 0.09;
            s.thumpGain = 0.9;
            s.tailLp = 500;
            s.tailDecay = 0.2;
            // A low-pass at 500 Hz removes most of the noise's energy, so the tail needs a gain
            // far above 1 to be heard. It would run for 1 s, but the clip cuts it and finish fades
            // the cut.
            s.tailGain = 4.0;
            s.seed = 110;
            shot(c, s);
            click(c, 0.4, 1800, 0.25);  // the pump
            return c;
        }
        case 12: {  // SHOOT_SUBMACHINE: a light, quick rattle
            Clip c(0.36);
            burst(c, 0, 4, 0.062, 0.8, 120);
            return c;
        }
        case 13: {  // SHOOT_MACHINE: a heavier rattle
            Clip c(0.5);
            burst(c, 0, 5, 0.08, 1.3, 130);
            return c;
        }
        case 14: {  // SHOOT_GATLING: a whirring barrel and a stream of shots
            Clip c(0.58);
            Tone motor;
            motor.dur = 0.58;
            motor.f0 = 70;
            motor.f1 = 150;
            motor.wave = Wave::Saw;
            motor.brightness = 900;
            motor.attack = 0.08;
            motor.decay = 0.8;
            motor.gain = 0.35;
            motor.vibratoHz = 40;
            motor.vibratoDepth = 0.15;
            tone(c, motor);
            // The first shot falls where the motor's 80 ms attack reaches full level. Ten rounds
            // 45 ms apart put the last near 0.485 s, leaving room for its decay.
            burst(c, 0.08, 10, 0.045, 0.9, 140);
            return c;
        }
        case 15: {  // SHOOT_SNIPER: a sharp crack with an echo
            Clip c(0.58);
            // Fields not set below, such as the body decay and the thump's end frequency, keep the
            // pistol's values.
            Shot s = pistol(0, 150);
            s.crackHp = 2500;
            s.crackDecay = 0.005;
            s.bodyLp = 3500;
            s.thumpF0 = 240;
            s.thumpDecay = 0.035;
            shot(c, s);
            // Has to follow shot, or there would be nothing to repeat. Five echoes fit, 0.11 s
            // apart, at about 0.6, 0.36, 0.22, 0.13 and 0.08 of the shot, before the low-pass.
            echo(c, 0.11, 0.6, 6000);
            return c;
        }
        case 16: {  // SHOOT_ASSAULT_RIFLE: a three-round burst
            Clip c(0.34);
            burst(c, 0, 3, 0.075, 1.0, 160);
            return c;
        }
        case 17: {  // SHOOT_GUN_4: a heavy revolver with a metallic ring
            Clip c(0.45);
            Shot s = pistol(0, 170);
            s.bodyLp = 1800;
            s.bodyDecay = 0.045;
            s.thumpF0 = 150;
            s.thumpF1 = 50;
            s.thumpDecay = 0.05;
            s.thumpGain = 0.9;
            shot(c, s);
            // The higher pitch and a ring of 0.4 turn the clang into a small, short metallic tail;
            // its lowest partial decays in 0.12 s.
            ironClang(c, 0.002, 1.8, 0.15, 0.4);
            return c;
        }
        case 18: {  // SHOOT_GUN_5: a launcher's hollow thoomp and hiss
            Clip c(0.55);
            Tone t;
            t.dur = 0.3;
            t.f0 = 160;
            t.f1 = 55;
            t.decay = 0.08;
            t.gain = 1.0;
            tone(c, t);
            noise(c, {0, 0.1, 0.001, 0.02, 0.5, 1500, 600, 80, 180});
            // Starts behind the thump and peaks at about 0.24 s, when the thump has mostly died
            // away.
            whoosh(c, 0.04, 0.45, 2500, 900, 0.45, 181);
            return c;
        }
        case 19: {  // SHOOT_GUN_6: an energy blaster's zap
            Clip c(0.3);
            Tone t;
            t.dur = 0.22;
            t.f0 = 2200;
            // The fall from 2200 to 260 Hz spans about three octaves in 0.22 s, an even drop per
            // moment because tone glides exponentially.
            t.f1 = 260;
            t.wave = Wave::Square;
            t.brightness = 6000;
            t.attack = 0.001;
            t.decay = 0.08;
            t.gain = 0.5;
            tone(c, t);
            noise(c, {0, 0.05, 0.0005, 0.01, 0.4, 10000, 6000, 2000, 190});
            return c;
        }
        case 20: {  // SHOOT_GUN_7: a cannon's deep boom
            Clip c(0.58);
            Shot s;
            s.crackHp = 700;
            s.crackDecay = 0.01;
            s.bodyLp = 700;
            s.bodyDecay = 0.09;
            s.thumpF0 = 90;
            s.thumpF1 = 32;
            // The thump's length is six decays, 0.78 s, but the clip ends at 0.58 s. Its glide is
            // stretched over the full length, so it gets down to about 42 Hz, not 32.
            s.thumpDecay = 0.13;
            s.thumpGain = 1.0;
            s.tailLp = 350;
            s.tailDecay = 0.18;
            s.tailGain = 4.0;
            s.seed = 200;
            shot(c, s);
            return c;
        }
        case 21: {  // SLOT: reels spinning
            Clip c(0.56);
            // Even clicks are higher than odd ones. The last starts at 0.52 s and its 40 ms end
            // exactly with the clip.
            for (int i = 0; i < 14; ++i) click(c, 0.04 * i, i % 2 ? 1700 : 2100, 0.6);
            hiss(c, {0, 0.56, 0.05, 0.4, 0.15, 1200, 1200, 1, 0, 25, 0.6, 210});
            return c;
        }
        case 22: {  // SLOT_FAILED: a falling "wah-wah"
            Clip c(0.58);
            brass(c, 0, 0.22, note(62), 0.9);
            Tone t;
            t.start = 0.24;
            t.dur = 0.32;
            // Slides down three semitones, starting 20 ms after the brass note stops.
            t.f0 = note(58);
            t.f1 = note(55);
            t.wave = Wave::Saw;
            t.brightness = 900;
            t.attack = 0.02;
            t.decay = 0.25;
            t.gain = 0.55;
            t.vibratoHz = 6;
            t.vibratoDepth = 0.02;
            tone(c, t);
            return c;
        }
        case 23: {  // SLOT_RESULT: a winning jingle with coins
            Clip c(1.1);
            fanfare(c, 0, {76, 79, 84, 88}, 0.08, 0.7, 0.8);
            // The coin pitches cycle through 93, 95 and 97. The last coin ends at about 1.085 s,
            // just inside the clip.
            for (int i = 0; i < 6; ++i) coin(c, 0.3 + 0.09 * i, 93 + (i % 3) * 2, 0.45);
            return c;
        }
        case 24: {  // SUPPLY_WARN: two alert beeps
            Clip c(0.56);
            for (int i = 0; i < 2; ++i) {
                Tone t;
                t.start = 0.02 + 0.26 * i;
                t.dur = 0.2;
                t.f0 = 880;
                t.f1 = 880;
                t.wave = Wave::Square;
                t.brightness = 3500;
                t.attack = 0.005;
                // A decay five times the beep's length holds the level above 0.8 to the end, so
                // each beep sounds steady and stops sharply.
                t.decay = 1.0;
                t.gain = 0.4;
                tone(c, t);
            }
            return c;
        }
        case 25: {  // SUPPLY_PLANE: a propeller plane passing
            Clip c(0.59);
            Tone t;
            t.dur = 0.59;
            t.f0 = 110;
            t.f1 = 82;  // falling as it passes
            t.wave = Wave::Saw;
            t.brightness = 700;
            // The slow attack and the decay after it form the approach and departure: loudest at
            // 0.25 s, while the pitch falls throughout.
            t.attack = 0.25;
            t.decay = 0.3;
            t.gain = 0.6;
            t.vibratoHz = 32;
            t.vibratoDepth = 0.08;
            tone(c, t);
            whoosh(c, 0, 0.59, 900, 500, 0.3, 250);
            return c;
        }
        case 26: {  // MT_BREAK_GLASS: glass shattering
            Clip c(0.58);
            noise(c, {0, 0.1, 0.0003, 0.018, 0.6, 14000, 9000, 2500, 260});
            glassTink(c, 0, 1.0, 0.6);
            // Pieces land up to 0.46 s in. Those pitched above about 8590 Hz lose their third
            // partial to the limit in strike.
            shards(c, 0.01, 0.45, 26, 2600, 9000, 0.05, 261);
            return c;
        }
        case 27: {  // MT_BREAK_WOOD: a crack and splinters
            Clip c(0.5);
            woodKnock(c, 0, 0.8, 1.0, 270);
            noise(c, {0.005, 0.2, 0.001, 0.04, 0.5, 5000, 1500, 400, 271});
            // The extra 10 ms on odd knocks breaks the rhythm: 0.06, 0.125, 0.17, 0.235 and 0.28
            // s. Pitches cycle through three values, and seeds start at 272 to stay clear of the
            // two used above.
            for (int i = 0; i < 5; ++i) woodKnock(c, 0.06 + 0.055 * i + 0.01 * (i % 2), 1.1 + 0.15 * (i % 3), 0.35, 272u + i);
            return c;
        }
        case 28: {  // MT_BREAK_BOX: cardboard crushed and torn
            Clip c(0.45);
            cardboardThud(c, 0, 1.0, 280);
            rustle(c, 0.02, 0.38, 0.5, 281);
            cardboardThud(c, 0.16, 0.4, 282);
            return c;
        }
        case 29: {  // MT_BREAK_IRON: a heavy clang and falling bits
            Clip c(0.58);
            // At pitch 0.62 the lowest partial drops from 520 to about 322 Hz. The long ring
            // outlasts the clip and is cut there.
            ironClang(c, 0, 0.62, 1.0, 1.3);
            shards(c, 0.08, 0.4, 8, 1800, 4200, 0.06, 290, 0.6);
            return c;
        }
        case 30: {  // MT_HIT_WOOD: a knock
            Clip c(0.2);
            woodKnock(c, 0, 1.0, 1.0, 300);
            return c;
        }
        case 31: {  // MT_HIT_BOX: a cardboard thud
            Clip c(0.2);
            cardboardThud(c, 0, 1.0, 310);
            rustle(c, 0.005, 0.08, 0.2, 311);
            return c;
        }
        case 32: {  // MT_HIT_IRON: a clang
            Clip c(0.5);
            ironClang(c, 0, 1.0, 1.0, 1.0);
            return c;
        }
        case 33: {  // MT_BREAK_IRON_BUCKET: a wobbling bucket clang and a rattle
            Clip c(0.58);
            ironClang(c, 0, 0.85, 1.0, 1.2, 9);
            // The rattle leaves wobbleHz at 0, so only the main clang wobbles.
            for (int i = 0; i < 3; ++i) ironClang(c, 0.18 + 0.09 * i, 1.2 + 0.1 * i, 0.3, 0.3);
            return c;
        }
        case 34: {  // MT_HIT_GLASS: a glass tink
            Clip c(0.35);
            glassTink(c, 0, 1.0);
            return c;
        }
        case 35: {  // FINISH_GEM_TAEGET: a glassy gem chime
            Clip c(0.58);
            // Notes 88, 92 and 95 make a major chord, spread 70 ms apart and each softer than the
            // last.
            chime(c, 0, note(88));
            chime(c, 0.07, note(92), 0.8);
            chime(c, 0.14, note(95), 0.7);
            return c;
        }
        case 36: {  // NL_HIT_TARGET: a solid thock on a target board
            Clip c(0.22);
            woodKnock(c, 0, 1.3, 1.0, 360);
            cardboardThud(c, 0, 0.4, 361);
            return c;
        }
        case 37: {  // NL_BREAK_TARGET: a target board splitting
            Clip c(0.48);
            woodKnock(c, 0, 1.2, 1.0, 370);
            noise(c, {0.003, 0.2, 0.001, 0.05, 0.55, 6000, 1800, 500, 371});
            for (int i = 0; i < 4; ++i) woodKnock(c, 0.07 + 0.06 * i, 1.4 + 0.2 * (i % 2), 0.3, 372u + i);
            return c;
        }
        case 38: {  // NL_BREAK_JAR: a clay jar smashing
            Clip c(0.5);
            strike(c, {0, 0.5, {{980, 1.0, 0.05}, {2350, 0.6, 0.035}, {3900, 0.3, 0.02}}});
            noise(c, {0, 0.15, 0.0005, 0.03, 0.6, 6000, 2000, 300, 380});
            shards(c, 0.02, 0.4, 16, 1200, 4200, 0.03, 381, 0.8);
            return c;
        }
        case 39: {  // NL_BREAK_BUCKET: a bucket bursting
            Clip c(0.55);
            ironClang(c, 0, 1.05, 0.9, 0.9, 11);
            noise(c, {0, 0.12, 0.001, 0.03, 0.4, 4000, 1500, 200, 390});
            shards(c, 0.05, 0.4, 6, 2000, 3800, 0.05, 391, 0.5);
            return c;
        }
        case 40: {  // NL_BREAK_IRON_TARGET: an iron plate knocked down
            Clip c(0.58);
            ironClang(c, 0, 0.75, 1.0, 1.2);
            noise(c, {0.002, 0.1, 0.001, 0.025, 0.5, 5000, 2000, 300, 400});
            ironClang(c, 0.24, 0.9, 0.35, 0.5);
            return c;
        }
        case 41: {  // NL_HIT_BRICK: a dull thud with grit
            Clip c(0.25);
            cardboardThud(c, 0, 0.8, 410);
            noise(c, {0, 0.1, 0.0005, 0.02, 0.4, 4500, 2500, 600, 411});
            // Crackle 0.8 leaves about 265 impulses a second, sparse enough to be heard as
            // separate grains.
            hiss(c, {0.01, 0.15, 0.002, 0.05, 0.35, 3000, 2200, 1, 0.8, 0, 0, 412});
            return c;
        }
        case 42: {  // NL_42: a soft impact
            Clip c(0.22);
            noise(c, {0, 0.15, 0.001, 0.03, 0.8, 1500, 500, 60, 420});
            click(c, 0, 900, 0.4);
            return c;
        }
        case 43: {  // NL_43: a ricochet
            Clip c(0.45);
            noise(c, {0, 0.03, 0.0003, 0.006, 0.7, 12000, 9000, 2000, 430});
            Tone t;
            t.start = 0.01;
            t.dur = 0.38;
            t.f0 = 3400;
            t.f1 = 1500;
            t.decay = 0.12;
            t.gain = 0.35;
            t.vibratoHz = 45;
            t.vibratoDepth = 0.01;
            tone(c, t);
            return c;
        }
        case 44: {  // NL_WALK: two footsteps
            Clip c(0.5);
            for (int i = 0; i < 2; ++i) {
                // The two steps use seeds 440 and 441 here and 442 and 443 below, so no layer
                // repeats another's noise.
                noise(c, {0.02 + 0.25 * i, 0.1, 0.003, 0.025, 0.8, 1200, 500, 70, 440u + i});
                hiss(c, {0.03 + 0.25 * i, 0.07, 0.003, 0.02, 0.25, 2800, 2000, 1.5, 0.7, 0, 0, 442u + i});
            }
            return c;
        }
        case 45: {  // NL_FAILED: a sad falling phrase
            Clip c(1.3);
            const int notes[] = {67, 66, 65};
            // Three falling semitones, 0.3 s apart. The tone that follows at 0.9 s continues the
            // line from 64 and slides on to 62.
            for (int i = 0; i < 3; ++i) brass(c, 0.3 * i, 0.28, note(notes[i]), 0.8);
            Tone t;
            t.start = 0.9;
            t.dur = 0.4;
            t.f0 = note(64);
            t.f1 = note(62);
            t.wave = Wave::Saw;
            t.brightness = 1000;
            t.attack = 0.03;
            t.decay = 0.4;
            t.gain = 0.55;
            t.vibratoHz = 6;
            t.vibratoDepth = 0.03;
            tone(c, t);
            return c;
        }
        case 46: {  // MAIN_BTN_RANGE: a click and a swish to the range
            Clip c(0.4);
            click(c, 0, 1400);
            whoosh(c, 0.02, 0.34, 800, 3000, 0.45, 460);
            return c;
        }
        case 47: {  // MAIN_BTN_LEVEL: a click and a rising lift-off
            Clip c(0.42);
            click(c, 0, 1600);
            pop(c, 0.04, 400, 900, 0.5);
            whoosh(c, 0.05, 0.35, 1200, 4200, 0.35, 470);
            return c;
        }
        case 48: {  // MAIN_DOUBLE_BG: a soft pulsing shimmer that loops without a seam
            // Exactly 22050 samples. Changing this length or a frequency so that a partial no
            // longer fits whole cycles breaks the loop: 441 Hz would make 220.5 cycles and jump at
            // the seam.
            Clip c(0.5);
            // whole cycles in 0.5 s: 440 Hz, 660 Hz and an 8 Hz pulse
            for (std::size_t i = 0; i < c.size(); ++i) {
                double t = double(i) / kRate;
                // The pulse runs between 0.2 and 1.0. Samples are written directly because tone
                // would add an attack and a release, leaving the ends faded.
                double pulse = 0.6 + 0.4 * std::sin(2 * kPi * 8 * t);
                c.at(i) = float(pulse * (0.3 * std::sin(2 * kPi * 440 * t) + 0.2 * std::sin(2 * kPi * 660 * t) +
                                         0.08 * std::sin(2 * kPi * 1320 * t)));
            }
            return c;
        }
        case 49: {  // MAIN_MERGE_1: a merge pop
            Clip c(0.3);
            pop(c, 0, 440, 600);
            pop(c, 0.09, 660, 900);
            return c;
        }
        case 50: {  // MAIN_MERGE_2: a bigger merge pop with a sparkle
            Clip c(0.45);
            pop(c, 0, 560, 760);
            pop(c, 0.09, 840, 1150);
            chime(c, 0.16, note(96), 0.35, 0.6);
            chime(c, 0.22, note(100), 0.3, 0.6);
            return c;
        }
        case 51: {  // UNLOCK_SLIDE: a slide across
            Clip c(0.42);
            whoosh(c, 0, 0.4, 600, 2600, 0.8, 510);
            return c;
        }
        case 52: {  // REACH_GEM_LEVEL: a glassy fanfare of chimes
            Clip c(1.4);
            const int notes[] = {84, 88, 91, 96, 100};
            for (int i = 0; i < 5; ++i) chime(c, 0.09 * i, note(notes[i]), 0.9, 1.4);
            // The chord enters at 0.5 s, after the last run note at 0.36 s. It sounds 96, 100 and
            // 103, with length 2.0 so that it rings on after the run has faded.
            for (int n2 : {84, 88, 91}) chime(c, 0.5, note(n2 + 12), 0.5, 2.0);
            return c;
        }
        case 53: {  // LEVEL_SUCCESS: the victory fanfare
            Clip c(1.8);
            fanfare(c, 0, {60, 64, 67, 72, 76, 79}, 0.1, 1.2);
            // Rises in minor thirds from 91 to 100, starting 0.1 s after the held fanfare note
            // begins.
            for (int i = 0; i < 4; ++i) chime(c, 0.6 + 0.1 * i, note(91 + i * 3), 0.3, 0.8);
            return c;
        }
        case 54: {  // NL_UNLOCK_GROW: a rising shimmer
            Clip c(0.58);
            Tone t;
            t.dur = 0.5;
            t.f0 = 500;
            t.f1 = 1600;
            t.wave = Wave::Triangle;
            // The swell takes 0.3 s of the 0.5 s tone, so the glide is loudest past its middle.
            // The short chimes climbing beneath it mark the start, where the tone is still faint.
            t.attack = 0.3;
            t.decay = 0.2;
            t.gain = 0.5;
            t.vibratoHz = 12;
            t.vibratoDepth = 0.03;
            tone(c, t);
            for (int i = 0; i < 5; ++i) chime(c, 0.08 * i, note(84 + i * 3), 0.2, 0.4);
            return c;
        }
        case 55: {  // NL_UNLOCK_GET_ITEM: an item picked up
            Clip c(0.55);
            pop(c, 0, 700, 950, 0.6);
            chime(c, 0.05, note(91), 0.8, 0.9);
            chime(c, 0.12, note(98), 0.7, 0.9);
            return c;
        }
        default: return Clip(0.1);
    }
}

}  // namespace

// Renders, finishes and writes one clip at a time. Returns 2 for wrong arguments and 1 at the
// first file that cannot be written; files written before that stay in the folder.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gensounds <output folder>\n");
        return 2;
    }
    std::filesystem::path out(argv[1]);
    std::error_code ec;
    // The error_code form does not throw. If the folder cannot be made, the first writeWav fails
    // to open its file and reports it.
    std::filesystem::create_directories(out, ec);
    for (int n = 0; n < kClipCount; ++n) {
        Clip c = make(n);
        // Must come before writeWav, which clamps raw samples to full scale but does no levelling.
        // Only the looping clip skips the trim and fades.
        finish(c, n == kLoopingBackground);
        auto path = out / ("zorv_gun_sound_" + std::to_string(n) + ".wav");
        if (!writeWav(path.string(), c)) {
            std::fprintf(stderr, "gensounds: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
