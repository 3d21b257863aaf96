// The synthesis building blocks of lumo-soundgen: a deterministic random
// source, oscillators, filters, envelopes, plucked strings, FM and modal
// tones, the instruments the music and the effects share, and the formant
// voice. Everything is plain arithmetic on float buffers at 44.1 kHz, so the
// same build always produces the same samples.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<float>;

// A rendered clip: one channel (left only) or two.
struct Clip {
  Mono left;
  Mono right;  // empty for mono clips
  bool stereo() const { return !right.empty(); }
  size_t frames() const { return left.size(); }
};

// splitmix64: the same sequence on every platform and library, which the
// standard distributions do not promise.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double a, double b) { return a + (b - a) * uniform(); }
  double noise() { return uniform() * 2.0 - 1.0; }

 private:
  uint64_t state_;
};

uint64_t hashText(const std::string& text);

inline size_t toSamples(double seconds) { return seconds <= 0 ? 0 : size_t(seconds * kRate + 0.5); }
inline double midiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
inline double dbGain(double db) { return std::pow(10.0, db / 20.0); }
inline double clamp01(double x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
inline double smooth(double x) {
  x = clamp01(x);
  return x * x * (3 - 2 * x);
}
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Adds src into dst starting at sample `at`, growing dst when needed.
void mixInto(Mono& dst, const Mono& src, size_t at, double gain = 1.0);
void mixAt(Mono& dst, const Mono& src, double atSeconds, double gain = 1.0);
void scale(Mono& m, double gain);
void fadeOut(Mono& m, double seconds);
void fadeIn(Mono& m, double seconds);
double peakOf(const Mono& m);

// Zero-delay-feedback state variable filter: stays stable while its cutoff
// moves every sample, which the sweeps and the voices need.
class Svf {
 public:
  void set(double hz, double q);
  struct Out {
    double low, band, high;
  };
  Out process(double x);
  double low(double x) { return process(x).low; }
  double band(double x) { return process(x).band; }
  double high(double x) { return process(x).high; }

 private:
  double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1, ic1_ = 0, ic2_ = 0;
};

class OnePole {
 public:
  void setLowpass(double hz) { a_ = std::exp(-2.0 * kPi * hz / kRate); }
  double low(double x) { return y_ = x + a_ * (y_ - x); }
  double high(double x) { return x - low(x); }

 private:
  double a_ = 0, y_ = 0;
};

// A two-pole resonator with unity gain at 0 Hz (the formant filter's cell).
class Resonator {
 public:
  void set(double hz, double bandwidth);
  double process(double x) {
    double y = a_ * x + b_ * y1_ + c_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double a_ = 1, b_ = 0, c_ = 0, y1_ = 0, y2_ = 0;
};

// Band-limited sawtooth (polyBLEP) on a running phase in cycles.
double polyBlepSaw(double phase, double increment);

// Instruments shared by the music and the effects. `vel` is 0..1.
enum class Inst {
  Pluck,    // Karplus-Strong nylon string
  Harp,     // brighter, longer string
  EPiano,   // FM, warm tine
  Bell,     // FM, inharmonic bell
  Marimba,  // modal wooden bar
  Glock,    // modal metal bar, bright
  Kalimba,  // modal tine with a thumb click
  Flute,    // sine-rich lead with breath and delayed vibrato
  Lead,     // soft square-saw lead, low-passed
  Brass,    // saws through an opening filter
  Strings,  // detuned saw ensemble, slow attack
  Pad,      // soft triangle-saw pad
  Bass,     // round plucked bass
  SynthBass,// resonant saw bass
  Organ,    // additive drawbar tone
};
Mono playNote(Inst inst, double hz, double seconds, double vel, Rng& rng);

enum class Drum { Kick, Snare, Hat, OpenHat, Shaker, Tom, LowTom, Timpani, Clap, Crash, Rim, Taiko };
Mono playDrum(Drum drum, double vel, Rng& rng);

// A plucked string (Karplus-Strong). brightness 0..1; decay is the time to -60 dB.
Mono pluck(double hz, double seconds, double brightness, double decay, Rng& rng);
// Two-operator FM: carrier hz, modulator hz*ratio, index decaying from index0 to index1.
Mono fm(double hz, double seconds, double ratio, double index0, double index1, double indexDecay,
        double ampDecay, double attack = 0.002);
// A struck object: partials (ratio to hz, gain, decay seconds) excited at once.
struct Partial {
  double ratio, gain, decay;
};
Mono modal(double hz, const std::vector<Partial>& partials, double seconds, double attack = 0.001);
// Filtered noise burst: band-pass sweep from hz0 to hz1, q, with an attack/decay envelope.
Mono noiseBurst(double seconds, double hz0, double hz1, double q, double attack, double decay, Rng& rng);
// A sine sweeping (exponentially) from hz0 to hz1 with an exponential decay.
Mono sweep(double hz0, double hz1, double seconds, double decay, double attack = 0.002);

// Simple stereo reverb (parallel combs into all-passes per side).
void reverb(Mono& left, Mono& right, double wet, double size, double damp);

// The wordless voice: formant synthesis of vowels with pitch contours.
struct Voice {
  double f0 = 200;           // base pitch, Hz
  double formants = 1.0;     // formant scale (small heads are > 1)
  double tilt = 1.1;         // harmonic roll-off exponent (larger is darker)
  double breath = 0.05;      // aspiration mixed into voicing
  double vibratoHz = 5.5;
  double vibrato = 0.15;     // semitones
  double jitter = 0.08;      // semitones of slow random pitch drift
  double growlHz = 0;        // amplitude roughness
  double growl = 0;          // 0..1
  double sub = 0;            // subharmonic amount (brutes)
  double sparkle = 0;        // glints over the voice (the fairy)
  double clicks = 0;         // claw clicks and bubbles (the crab)
};
// line: syllables separated by spaces, each "[onset]vowel[>vowel]/dur/p0,p1,p2[/amp][!|~]"
// (onsets h k t p b d g m n w y r s; vowels a e i o u x(uh) A(ae) m(hum));
// "_0.1" is a pause. Pitches are semitones from the voice's f0 at the start, 40 % and the end.
Mono speak(const Voice& voice, const std::string& line, uint64_t seed);

}  // namespace soundgen
