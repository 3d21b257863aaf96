/*
 * Synthesises notes and drum hits as mono float buffers and adds reverb to a stereo pair. playNote
 * and playDrum choose a generator, layer extra parts over it with mixInto or mixAt, and scale the
 * sum by velocity last. Oscillators and filters carry their state from one sample to the next, so
 * samples have to be produced in order. Noise is drawn from the Rng the caller passes in, so
 * adding or reordering noisy sounds changes what later ones receive.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>

namespace soundgen {

uint64_t hashText(const std::string& text) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  // The unsigned type matters: a signed char would sign-extend bytes from 0x80 up and give a
  // different hash. The multiplication wraps modulo 2^64 by design of the unsigned type, and empty
  // text returns the starting constant.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Adds to what is already there and extends dst with silence when src runs past its end: 50
// samples mixed at 80 into a buffer of 100 leave 130. It does not limit the sum, so overlapping
// parts can exceed 1.0.
void mixInto(Mono& dst, const Mono& src, size_t at, double gain) {
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += float(src[i] * gain);
}

void mixAt(Mono& dst, const Mono& src, double atSeconds, double gain) {
  mixInto(dst, src, toSamples(atSeconds), gain);
}

void scale(Mono& m, double gain) {
  for (float& s : m) s = float(s * gain);
}

// Works backwards from the last sample, which becomes exactly zero; over four samples the gains
// are 0.75, 0.5, 0.25 and 0. A fade longer than the buffer is cut to its length, and with n = 0
// the loop does not run, so nothing is divided by zero.
void fadeOut(Mono& m, double seconds) {
  size_t n = std::min(m.size(), toSamples(seconds));
  for (size_t i = 0; i < n; ++i) m[m.size() - 1 - i] *= float(double(i) / double(n));
}

void fadeIn(Mono& m, double seconds) {
  size_t n = std::min(m.size(), toSamples(seconds));
  for (size_t i = 0; i < n; ++i) m[i] *= float(double(i) / double(n));
}

double peakOf(const Mono& m) {
  double p = 0;
  for (float s : m) p = std::max(p, double(std::fabs(s)));
  return p;
}

// Changes the coefficients but leaves ic1_ and ic2_ alone, so the cutoff can move in mid-sound
// without a reset. The upper clamp keeps tan away from its pole at half the sample rate, and the
// floor on q avoids a division by zero.
void Svf::set(double hz, double q) {
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  double g = std::tan(kPi * hz / kRate);
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

// Advances the two integrator states by one sample, so it must be called once per sample. The
// result holds the low, band and high outputs in that order, and low + k_ * band + high gives back
// the input.
Svf::Out Svf::process(double x) {
  double v3 = x - ic2_;
  double v1 = a1_ * ic1_ + a2_ * v3;
  double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  return {v2, v1, x - k_ * v1 - v2};
}

void Resonator::set(double hz, double bandwidth) {
  hz = std::min(hz, kRate * 0.45);
  double t = 1.0 / kRate;
  c_ = -std::exp(-2 * kPi * bandwidth * t);
  b_ = 2 * std::exp(-kPi * bandwidth * t) * std::cos(2 * kPi * hz * t);
  // Making the three coefficients add up to 1 gives unit gain at 0 Hz in the usual two-pole form,
  // whatever the frequency and bandwidth.
  a_ = 1 - b_ - c_;
}

// Takes phase in cycles and inc in cycles per sample. A plain saw jumps from 1 to -1 at each wrap,
// which aliases, so a polynomial rounds off the sample on either side. At t = 0 the correction
// turns -1 into 0, the middle of the jump.
double polyBlepSaw(double phase, double inc) {
  double t = phase - std::floor(phase);
  double y = 2 * t - 1;
  if (t < inc) {
    double x = t / inc;
    y -= x + x - x * x - 1;
  } else if (t > 1 - inc) {
    double x = (t - 1) / inc;
    y -= x * x + x + x + 1;
  }
  return y;
}

// Plucked string as a noise-filled delay line, read in a circle: each pass averages neighbouring
// samples, applies the loop gain and writes the result back.
Mono pluck(double hz, double seconds, double brightness, double decay, Rng& rng) {
  size_t n = toSamples(seconds);
  Mono out(n, 0.0f);
  double damp = 0.5 - 0.25 * (1 - brightness);  // weight of the neighbour
  // The averaging in the loop itself delays by about damp samples, so the line is made shorter by
  // that much. A remaining period of 100.4 gives len = 100 and frac = 0.4, which the all-pass
  // supplies with apc of about 0.43.
  double period = kRate / hz - damp;
  size_t len = std::max<size_t>(2, size_t(period));
  double frac = period - double(len);
  std::vector<double> line(len + 2, 0.0);
  // Excite with noise low-passed by the brightness: darker strings start softer.
  OnePole lp;
  lp.setLowpass(400 + 9000 * brightness * brightness);
  for (size_t i = 0; i < line.size(); ++i) line[i] = lp.low(rng.noise());
  // The averaging passes a constant offset unchanged, so it would die away only through g.
  // Removing the mean first keeps that offset out of the note.
  double mean = 0;
  for (double v : line) mean += v;
  mean /= double(line.size());
  for (double& v : line) v -= mean;
  // Loop gain per period so the string reaches -60 dB after `decay` seconds.
  double g = std::pow(0.001, 1.0 / (decay * hz));
  size_t idx = 0;
  double prev = 0, ap = 0;
  double apc = (1 - frac) / (1 + frac);  // fractional delay all-pass keeps it in tune
  for (size_t i = 0; i < n; ++i) {
    double cur = line[idx];
    double nxt = line[(idx + 1) % len];
    double y = ((1 - damp) * cur + damp * nxt) * g;
    double a = apc * (y - ap) + prev;
    prev = y;
    ap = a;
    line[idx] = a;
    idx = (idx + 1) % len;
    out[i] = float(cur);
  }
  fadeOut(out, std::min(0.02, seconds * 0.3));
  return out;
}

Mono fm(double hz, double seconds, double ratio, double index0, double index1, double indexDecay,
        double ampDecay, double attack) {
  size_t n = toSamples(seconds);
  Mono out(n);
  double pc = 0, pm = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    // The modulation depth glides from index0 to index1, so the timbre changes as the note rings.
    // From 2.2 to 0.3 with a decay of 0.4 s, it is about 1.0 after 0.4 s.
    double idx = index1 + (index0 - index1) * std::exp(-t / indexDecay);
    double env = std::min(1.0, t / attack) * std::exp(-t / ampDecay);
    out[i] = float(env * std::sin(2 * kPi * pc + idx * std::sin(2 * kPi * pm)));
    pc += hz / kRate;
    pm += hz * ratio / kRate;
    // Both phases count cycles, so dropping whole ones leaves the sines unchanged and keeps their
    // arguments small and precise.
    pc -= std::floor(pc);
    pm -= std::floor(pm);
  }
  fadeOut(out, std::min(0.03, seconds * 0.3));
  return out;
}

Mono modal(double hz, const std::vector<Partial>& partials, double seconds, double attack) {
  size_t n = toSamples(seconds);
  Mono out(n, 0.0f);
  for (const Partial& p : partials) {
    double f = hz * p.ratio;
    // Partials close to or above half the sample rate are left out, since they would alias to
    // wrong pitches.
    if (f >= kRate * 0.45) continue;
    double w = 2 * kPi * f / kRate;
    double r = std::exp(-1.0 / (p.decay * kRate) * 6.9);  // -60 dB after decay
    // Recursive sine: y[n] = 2 r cos(w) y[n-1] - r^2 y[n-2].
    double y1 = 0, y2 = 0, c = 2 * r * std::cos(w), r2 = r * r;
    // This seed makes sample i equal to gain * r^i * sin((i + 1) * w), so the recursion needs no
    // sine call per sample.
    y1 = std::sin(w) * p.gain;
    for (size_t i = 0; i < n; ++i) {
      double y = c * y1 - r2 * y2;
      y2 = y1;
      y1 = y;
      out[i] += float(y2);
    }
  }
  size_t na = toSamples(attack);
  for (size_t i = 0; i < na && i < n; ++i) out[i] *= float(double(i) / double(na));
  fadeOut(out, std::min(0.03, seconds * 0.3));
  return out;
}

// White noise through a band-pass whose centre glides from hz0 to hz1 by equal ratios: halfway
// from 3500 to 2500 Hz it is about 2958. Both frequencies must be above zero.
Mono noiseBurst(double seconds, double hz0, double hz1, double q, double attack, double decay, Rng& rng) {
  size_t n = toSamples(seconds);
  Mono out(n);
  Svf f;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double u = double(i) / double(std::max<size_t>(1, n - 1));
    // Retuning costs a tan and a pow, so it is done every 16 samples. Sample 0 is included, which
    // sets the filter before its first use.
    if ((i & 15) == 0) f.set(hz0 * std::pow(hz1 / hz0, u), q);
    double env = std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-std::max(0.0, t - attack) / decay);
    out[i] = float(env * f.band(rng.noise()));
  }
  fadeOut(out, std::min(0.01, seconds * 0.2));
  return out;
}

Mono sweep(double hz0, double hz1, double seconds, double decay, double attack) {
  size_t n = toSamples(seconds);
  Mono out(n);
  double ph = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double u = double(i) / double(std::max<size_t>(1, n - 1));
    double f = hz0 * std::pow(hz1 / hz0, u);
    double env = std::min(1.0, t / attack) * std::exp(-t / decay);
    out[i] = float(env * std::sin(2 * kPi * ph));
    // The phase is summed step by step because the frequency moves; multiplying the current
    // frequency by t would give the wrong pitch.
    ph += f / kRate;
    ph -= std::floor(ph);
  }
  fadeOut(out, std::min(0.01, seconds * 0.2));
  return out;
}

namespace {

// A tone from an oscillator function with an ADSR envelope and a low-pass.
template <typename Osc>
Mono shaped(double seconds, double attack, double decay, double sustain, double release, Osc osc) {
  // The release comes after the held time, so the result is longer than `seconds`.
  size_t hold = toSamples(seconds);
  size_t n = hold + toSamples(release);
  Mono out(n);
  double level = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double env;
    if (i < hold) {
      env = t < attack ? t / attack : sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
      // Remembers the last held value so that the release starts there without a jump, even if the
      // note ends during its attack.
      level = env;
    } else {
      // exp(-4.6) is about 0.01, so the release ends near 1 % of its starting level and fadeOut
      // takes it to zero.
      env = level * std::exp(-(double(i - hold) / kRate) / (release / 4.6));
    }
    // Called exactly once per sample, in order; the oscillators below advance their captured
    // phases and filters on that basis.
    out[i] = float(env * osc(i, t));
  }
  fadeOut(out, std::min(0.01, double(n) / kRate * 0.2));
  return out;
}

}  // namespace

// Velocity 0..1 maps to a gain of 0.35..1, and for several instruments it also brightens the tone.
// The buffer outlasts `seconds` by a tail that depends on the instrument, so callers should mix it
// and not assume its length.
Mono playNote(Inst inst, double hz, double seconds, double vel, Rng& rng) {
  double v = 0.35 + 0.65 * vel;
  Mono out;
  switch (inst) {
    case Inst::Pluck:
      // Low notes ring longer: the decay is 3.2 s at 100 Hz and 1.7 s at 400 Hz.
      out = pluck(hz, seconds + 0.6, 0.35 + 0.35 * vel, 1.2 + 200.0 / hz, rng);
      break;
    case Inst::Harp:
      out = pluck(hz, seconds + 1.2, 0.55 + 0.3 * vel, 1.8 + 300.0 / hz, rng);
      break;
    case Inst::EPiano: {
      out = fm(hz, seconds + 0.8, 1.0, 1.6 * v, 0.25, 0.25, 0.9 + 150.0 / hz);
      Mono tine = fm(hz * 4, std::min(0.3, seconds + 0.2), 1.0, 0.5, 0.0, 0.05, 0.05);
      mixInto(out, tine, 0, 0.08 * v);
      break;
    }
    case Inst::Bell:
      // A ratio of 3.5 puts sidebands at non-integer multiples of hz, such as 2.5 and 4.5, which
      // gives the metallic sound.
      out = fm(hz, seconds + 1.5, 3.5, 2.2 * v, 0.3, 0.4, 1.2);
      break;
    case Inst::Marimba:
      out = modal(hz, {{1, 1, 0.5 + 60 / hz}, {3.93, 0.25, 0.12}, {9.2, 0.06, 0.04}}, seconds + 0.6);
      break;
    case Inst::Glock:
      out = modal(hz, {{1, 1, 1.6}, {2.76, 0.35, 0.5}, {5.4, 0.15, 0.2}, {8.93, 0.06, 0.08}}, seconds + 1.2);
      break;
    case Inst::Kalimba: {
      out = modal(hz, {{1, 1, 0.9}, {5.9, 0.18, 0.08}, {14.1, 0.05, 0.02}}, seconds + 0.8);
      Mono click = noiseBurst(0.01, 3000, 3000, 1.5, 0.0005, 0.002, rng);
      mixInto(out, click, 0, 0.3);
      break;
    }
    case Inst::Flute: {
      double ph = 0;
      OnePole breathLp;
      breathLp.setLowpass(3000);
      out = shaped(seconds, 0.05, 0.3, 0.8, 0.12, [&](size_t, double t) {
        // The vibrato depth follows smooth, whose argument reaches 0 at 0.2 s and 1 at 0.5 s, so
        // the note starts steady.
        double vib = 1 + 0.004 * smooth((t - 0.2) / 0.3) * std::sin(2 * kPi * 5.2 * t);
        ph += hz * vib / kRate;
        ph -= std::floor(ph);
        double s = std::sin(2 * kPi * ph) + 0.22 * std::sin(4 * kPi * ph) + 0.06 * std::sin(6 * kPi * ph);
        return s + 0.04 * breathLp.low(rng.noise());
      });
      break;
    }
    case Inst::Lead: {
      double ph = 0;
      Svf f;
      f.set(std::min(hz * 5, 5000.0), 0.8);
      out = shaped(seconds, 0.015, 0.2, 0.75, 0.1, [&](size_t, double t) {
        double vib = 1 + 0.005 * smooth((t - 0.25) / 0.3) * std::sin(2 * kPi * 5.5 * t);
        double inc = hz * vib / kRate;
        ph += inc;
        double saw = polyBlepSaw(ph, inc);
        // Subtracting a saw half a cycle ahead cancels the ramps and leaves a square wave: -1 in
        // the first half, +1 in the second.
        double sq = saw - polyBlepSaw(ph + 0.5, inc);
        return f.low(0.5 * saw + 0.35 * sq);
      });
      break;
    }
    case Inst::Brass: {
      double p1 = 0, p2 = 0.3;
      Svf f;
      out = shaped(seconds, 0.04, 0.25, 0.8, 0.12, [&](size_t i, double t) {
        // The cutoff starts at 1.5 times the pitch, opens within a few hundredths of a second and
        // then eases back. Since v scales the opening, louder notes are also brighter.
        if ((i & 15) == 0) f.set(hz * (1.5 + 4.0 * v * (1 - std::exp(-t / 0.06)) * (0.6 + 0.4 * std::exp(-t / 0.4))), 0.9);
        double vib = 1 + 0.004 * smooth((t - 0.3) / 0.3) * std::sin(2 * kPi * 5 * t);
        // The second saw runs 0.4 % sharp, so at 250 Hz the pair beats about once per second.
        double i1 = hz * vib / kRate, i2 = hz * vib * 1.004 / kRate;
        p1 += i1;
        p2 += i2;
        return f.low(0.5 * (polyBlepSaw(p1, i1) + polyBlepSaw(p2, i2)));
      });
      break;
    }
    case Inst::Strings: {
      double p[3] = {0, 0.33, 0.66};
      const double det[3] = {0.997, 1.0, 1.0035};
      Svf f;
      f.set(std::min(hz * 4, 4500.0), 0.6);
      out = shaped(seconds, 0.12, 0.5, 0.85, 0.3, [&](size_t, double) {
        double s = 0;
        for (int k = 0; k < 3; ++k) {
          double inc = hz * det[k] / kRate;
          p[k] += inc;
          s += polyBlepSaw(p[k], inc);
        }
        return f.low(s / 3);
      });
      break;
    }
    case Inst::Pad: {
      double p[2] = {0, 0.5};
      Svf f;
      f.set(std::min(hz * 3, 2500.0), 0.5);
      out = shaped(seconds, 0.25, 0.6, 0.9, 0.5, [&](size_t, double t) {
        double s = 0;
        for (int k = 0; k < 2; ++k) {
          double inc = hz * (k ? 1.003 : 0.998) / kRate;
          p[k] += inc;
          // Triangle from the distance to the nearest whole cycle: 1 on a whole cycle, -1 halfway
          // between two.
          double tri = 1 - 4 * std::fabs(p[k] - std::floor(p[k] + 0.5));
          s += 0.7 * tri + 0.3 * polyBlepSaw(p[k], inc);
        }
        return f.low(s * 0.5) * (1 + 0.08 * std::sin(2 * kPi * 0.7 * t));
      });
      break;
    }
    case Inst::Bass: {
      double ph = 0;
      Svf f;
      out = shaped(seconds, 0.006, 0.35, 0.55, 0.08, [&](size_t i, double t) {
        if ((i & 15) == 0) f.set(hz * (2 + 5 * std::exp(-t / 0.08)), 0.7);
        double inc = hz / kRate;
        ph += inc;
        // The sine bypasses the filter, so the fundamental keeps its level while the cutoff falls
        // from 7 to 2 times the pitch.
        return 0.7 * std::sin(2 * kPi * ph) + 0.35 * f.low(polyBlepSaw(ph, inc));
      });
      break;
    }
    case Inst::SynthBass: {
      double ph = 0;
      Svf f;
      out = shaped(seconds, 0.004, 0.2, 0.6, 0.06, [&](size_t i, double t) {
        if ((i & 15) == 0) f.set(hz * (1.5 + 10 * v * std::exp(-t / 0.07)), 2.2);
        double inc = hz / kRate;
        ph += inc;
        return 0.5 * f.low(polyBlepSaw(ph, inc)) + 0.4 * std::sin(2 * kPi * ph);
      });
      break;
    }
    case Inst::Organ: {
      double ph = 0;
      out = shaped(seconds, 0.01, 0.3, 0.9, 0.08, [&](size_t, double) {
        ph += hz / kRate;
        ph -= std::floor(ph);
        double w = 2 * kPi * ph;
        return 0.6 * std::sin(w) + 0.3 * std::sin(2 * w) + 0.15 * std::sin(3 * w) + 0.08 * std::sin(4 * w);
      });
      break;
    }
  }
  scale(out, v);
  return out;
}

// Pitches and lengths are fixed per drum; velocity 0..1 only sets the gain, from 0.3 to 1.
Mono playDrum(Drum drum, double vel, Rng& rng) {
  double v = 0.3 + 0.7 * vel;
  Mono out;
  switch (drum) {
    case Drum::Kick: {
      out = sweep(140, 42, 0.35, 0.12);
      Mono click = noiseBurst(0.01, 2500, 1500, 0.8, 0.0003, 0.002, rng);
      mixInto(out, click, 0, 0.25);
      break;
    }
    case Drum::Snare: {
      out = noiseBurst(0.22, 3500, 2500, 0.6, 0.001, 0.05, rng);
      Mono body = sweep(240, 180, 0.12, 0.04);
      mixInto(out, body, 0, 0.6);
      break;
    }
    case Drum::Hat:
      out = noiseBurst(0.06, 9000, 8000, 1.2, 0.0005, 0.012, rng);
      break;
    case Drum::OpenHat:
      out = noiseBurst(0.3, 8500, 7500, 1.0, 0.001, 0.09, rng);
      break;
    case Drum::Shaker:
      out = noiseBurst(0.08, 6500, 7000, 1.5, 0.015, 0.02, rng);
      break;
    case Drum::Tom:
      out = sweep(190, 120, 0.35, 0.12);
      break;
    case Drum::LowTom:
      out = sweep(120, 75, 0.45, 0.16);
      break;
    case Drum::Timpani: {
      out = modal(98, {{1, 1, 1.0}, {1.5, 0.4, 0.6}, {1.98, 0.2, 0.4}}, 1.2, 0.003);
      Mono thud = sweep(90, 60, 0.2, 0.06);
      mixInto(out, thud, 0, 0.6);
      break;
    }
    case Drum::Clap: {
      out.assign(toSamples(0.25), 0.0f);
      // Three short bursts 11 ms apart imitate several hands, and the longer one at 33 ms is the
      // tail. It ends at about 0.233 s, inside the 0.25 s buffer.
      for (int k = 0; k < 3; ++k) mixAt(out, noiseBurst(0.03, 1500, 1400, 1.2, 0.0005, 0.006, rng), 0.011 * k, 0.8);
      mixAt(out, noiseBurst(0.2, 1400, 1200, 1.0, 0.001, 0.05, rng), 0.033, 0.7);
      break;
    }
    case Drum::Crash:
      out = noiseBurst(1.6, 7000, 5000, 0.5, 0.002, 0.5, rng);
      break;
    case Drum::Rim:
      out = modal(1700, {{1, 1, 0.03}, {2.3, 0.4, 0.02}}, 0.06);
      break;
    case Drum::Taiko: {
      out = sweep(95, 55, 0.7, 0.22);
      Mono skin = noiseBurst(0.08, 400, 250, 0.8, 0.001, 0.02, rng);
      mixInto(out, skin, 0, 0.5);
      break;
    }
  }
  scale(out, v);
  return out;
}

// Works in place and keeps the length, so echoes past the end are cut off; a caller that wants the
// tail has to append silence first. right must have at least as many samples as left, whose size
// sets every loop.
void reverb(Mono& left, Mono& right, double wet, double size, double damp) {
  // Comb and all-pass lengths in samples (mutually prime, right side spread).
  static const int kCombs[4] = {1557, 1617, 1491, 1422};
  static const int kAll[2] = {556, 441};
  size_t n = left.size();
  Mono in(n);
  // Mixed down before either side is written, because the first pass overwrites left and the
  // second still needs the dry signal.
  for (size_t i = 0; i < n; ++i) in[i] = 0.5f * (left[i] + right[i]);
  for (int side = 0; side < 2; ++side) {
    Mono& ch = side ? right : left;
    Mono acc(n, 0.0f);
    for (int c = 0; c < 4; ++c) {
      // The right side's delays are 23 samples longer, so the two sides decay differently and the
      // reverb sounds wide.
      size_t len = size_t(kCombs[c] + side * 23);
      std::vector<double> buf(len, 0.0);
      // Size 0..1 gives a feedback of 0.7..0.98. It has to stay below 1 or the echoes would grow.
      double store = 0, fb = 0.7 + 0.28 * size;
      size_t idx = 0;
      for (size_t i = 0; i < n; ++i) {
        double out = buf[idx];
        // Low-pass inside the feedback path: each trip loses more treble as damp rises, and damp =
        // 0 turns it off.
        store = out * (1 - damp) + store * damp;
        buf[idx] = in[i] + store * fb;
        idx = (idx + 1) % len;
        acc[i] += float(out * 0.25);
      }
    }
    for (int a = 0; a < 2; ++a) {
      size_t len = size_t(kAll[a] + side * 23);
      std::vector<double> buf(len, 0.0);
      size_t idx = 0;
      for (size_t i = 0; i < n; ++i) {
        double b = buf[idx];
        double x = acc[i];
        buf[idx] = x + b * 0.5;
        // An input sample leaves at once with its sign flipped, then returns after len samples and
        // repeats at half the level each trip, which thickens the comb echoes.
        acc[i] = float(b - x);
        idx = (idx + 1) % len;
      }
    }
    for (size_t i = 0; i < n; ++i) ch[i] = float(ch[i] + wet * acc[i]);
  }
}

}  // namespace soundgen
