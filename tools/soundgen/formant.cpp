// The wordless voices: a band-limited glottal buzz (additive harmonics with a
// roll-off) and aspiration noise through a cascade of formant resonators that
// glide between vowels, with a pitch contour per syllable.
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "tools/soundgen/synth.h"

namespace soundgen {

namespace {

// Turns a line of text tokens into wordless singing. speak has parse split the line into syllables
// and pauses, renders each syllable sample by sample through the vowel resonators, and mixes it
// into one growing buffer at a running time. A single random generator runs through the syllables
// and then the glints, clicks and bubbles, so adding or removing one draw changes the noise of
// what follows. A malformed token throws before any sound is made, but an unknown second vowel
// throws only when its syllable is rendered.
struct Vowel {
  double f[4];
  double bw[4];
};

// Adult formants (Hz); the voice's formant scale shifts them for small heads.
Vowel vowelOf(char v) {
  switch (v) {
    case 'a': return {{730, 1090, 2440, 3400}, {90, 100, 130, 180}};
    case 'e': return {{530, 1840, 2480, 3500}, {70, 100, 130, 180}};
    case 'i': return {{280, 2250, 3000, 3700}, {60, 100, 140, 180}};
    case 'o': return {{480, 820, 2500, 3400}, {70, 90, 130, 180}};
    case 'u': return {{310, 870, 2240, 3300}, {60, 90, 120, 180}};
    case 'x': return {{600, 1200, 2500, 3400}, {80, 100, 130, 180}};
    case 'A': return {{690, 1660, 2490, 3500}, {90, 100, 130, 180}};
    case 'm': return {{260, 1100, 2300, 3300}, {60, 200, 300, 400}};
  }
  throw std::runtime_error(std::string("unknown vowel '") + v + "'");
}

bool isVowel(char c) { return std::string("aeiouxAm").find(c) != std::string::npos; }

struct Syllable {
  char onset = 0;
  char v0 = 'a', v1 = 'a';
  double dur = 0.2;
  double p0 = 0, p1 = 0, p2 = 0;
  double amp = 1;
  char end = 0;  // '!' crisp, '~' fading
  double pause = -1;  // >= 0: a pause token
};

// Splits on spaces. "ha>o/0.3/0,4,-2/0.8~" gives onset h, a glide from a to o, 0.3 s, pitches 0, 4
// and -2 semitones, amplitude 0.8 and a fading end; "_0.3" is a pause of 0.3 s.
std::vector<Syllable> parse(const std::string& line) {
  std::vector<Syllable> out;
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (pos >= line.size()) break;
    size_t end = line.find(' ', pos);
    std::string tok = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? line.size() : end;
    Syllable s;
    if (tok[0] == '_') {
      s.pause = std::atof(tok.c_str() + 1);
      out.push_back(s);
      continue;
    }
    size_t i = 0;
    // A consonant counts as an onset only when a vowel follows it. That keeps "m/..." a hum on the
    // vowel m, while "ma/..." starts with the onset m.
    if (tok.size() > 1 && std::string("hktpbdgmnwyrs").find(tok[0]) != std::string::npos && isVowel(tok[1]) &&
        !(tok[0] == 'm' && tok[1] == '/')) {
      s.onset = tok[0];
      i = 1;
    }
    if (i >= tok.size() || !isVowel(tok[i])) throw std::runtime_error("bad syllable '" + tok + "'");
    s.v0 = s.v1 = tok[i++];
    if (i < tok.size() && tok[i] == '>') {
      s.v1 = tok[++i];
      ++i;
    }
    // The end mark must come off before the numbers are read, or it would stay attached to the
    // last one.
    if (!tok.empty() && (tok.back() == '!' || tok.back() == '~')) {
      s.end = tok.back();
      tok.pop_back();
    }
    std::vector<double> nums;
    std::string cur;
    // Runs one step past the end with a made-up '/', which flushes the last number. Empty fields
    // are dropped, not read as zero, so the slash right after the vowel adds nothing, but a number
    // left out shifts the later ones forward.
    for (size_t k = i; k <= tok.size(); ++k) {
      char c = k < tok.size() ? tok[k] : '/';
      if (c == '/' || c == ',') {
        if (!cur.empty()) nums.push_back(std::atof(cur.c_str()));
        cur.clear();
      } else {
        cur += c;
      }
    }
    if (nums.size() < 4) throw std::runtime_error("syllable needs /dur/p0,p1,p2: '" + tok + "'");
    s.dur = nums[0];
    s.p0 = nums[1];
    s.p1 = nums[2];
    s.p2 = nums[3];
    if (nums.size() > 4) s.amp = nums[4];
    out.push_back(s);
  }
  return out;
}

// Pitch offset in semitones at u, the voiced fraction from 0 to 1. It moves from p0 to p1 over the
// first 40% and on to p2 over the rest; both branches meet at p1.
double contour(const Syllable& s, double u) {
  if (u < 0.4) return lerp(s.p0, s.p1, smooth(u / 0.4));
  return lerp(s.p1, s.p2, smooth((u - 0.4) / 0.6));
}

Mono renderSyllable(const Voice& v, const Syllable& s, Rng& rng) {
  // Time before voicing for breathy or hissed onsets.
  double pre = s.onset == 'h' ? 0.05 : s.onset == 's' ? 0.11 : (s.onset == 'k' || s.onset == 't' || s.onset == 'p') ? 0.03 : 0.0;
  size_t np = toSamples(pre);
  size_t nv = toSamples(s.dur);
  size_t n = np + nv;
  Mono out(n, 0.0f);
  Vowel a = vowelOf(s.v0), b = vowelOf(s.v1);
  // The formants the mouth leaves from: w starts at u, y at i, and voiced stops and nasals start
  // with a low first formant. Other onsets begin on the vowel itself.
  Vowel start = a;
  if (s.onset == 'w') start = vowelOf('u');
  if (s.onset == 'y') start = vowelOf('i');
  if (s.onset == 'b' || s.onset == 'd' || s.onset == 'g' || s.onset == 'm' || s.onset == 'n') {
    start = a;
    start.f[0] = 250;
    start.f[1] = s.onset == 'g' ? 1800 : s.onset == 'd' ? 1600 : 900;
  }
  Resonator res[4];
  Resonator nasal;
  nasal.set(std::max(260 * std::sqrt(v.formants), 1.1 * v.f0), 80);
  OnePole aspLp;
  aspLp.setLowpass(6000);
  Svf hiss;
  hiss.set(6500, 1.2);
  double phase = 0, subPhase = 0, growlPhase = 0;
  double drift = 0, driftTarget = 0;
  double release = s.end == '!' ? 0.015 : s.end == '~' ? s.dur * 0.45 : 0.05;
  double attack = (s.onset == 'b' || s.onset == 'd' || s.onset == 'g' || s.onset == 'k' || s.onset == 't' || s.onset == 'p') ? 0.006 : 0.02;
  const double maxHarmonicHz = 9000;
  // The weight table reaches down to a quarter of the base pitch, two octaves below it. For f0 =
  // 200 that is 9000 / 50 + 2 = 182 entries; a lower pitch is held to maxK harmonics further down.
  int maxK = int(maxHarmonicHz / (v.f0 * 0.25)) + 2;
  std::vector<double> weight(size_t(maxK) + 1);
  for (int k = 1; k <= maxK; ++k) weight[size_t(k)] = std::pow(double(k), -v.tilt);
  for (size_t i = 0; i < n; ++i) {
    // Negative during the onset noise. u is clamped to 0 there, so pitch contour and vowel wait at
    // their starting values until voicing begins.
    double tv = (double(i) - double(np)) / kRate;  // time since voicing
    double u = clamp01(tv / s.dur);
    // Formants move slowly, so the filters are retuned every 16th sample only. The drift target
    // below changes every 1024 samples; that test works inside this block because 1024 is a
    // multiple of 16.
    if ((i & 15) == 0) {
      double ft = smooth(u);
      double onsetMix = (s.onset == 'w' || s.onset == 'y' || s.onset == 'b' || s.onset == 'd' || s.onset == 'g' || s.onset == 'm' || s.onset == 'n')
                            ? 1 - smooth(tv / 0.07)
                            : 0;
      for (int k = 0; k < 4; ++k) {
        double f = lerp(a.f[k], b.f[k], ft);
        f = lerp(f, start.f[k], onsetMix) * v.formants;
        // High voices raise the first formant above their pitch, as singers do;
        // otherwise close vowels would filter their own fundamental away.
        if (k == 0) f = std::max(f, 1.15 * v.f0 * std::pow(2.0, contour(s, u) / 12.0));
        double bw = lerp(a.bw[k], b.bw[k], ft) * std::sqrt(v.formants);
        res[k].set(f, bw);
      }
      if ((i & 1023) == 0) driftTarget = rng.noise() * v.jitter;
    }
    // Closes 1/2000 of the gap per sample, so the pitch wanders smoothly instead of jumping to
    // each new random target.
    drift += (driftTarget - drift) * 0.0005;
    double semis = contour(s, u) + drift + v.vibrato * std::sin(2 * kPi * v.vibratoHz * std::max(0.0, tv)) * smooth(tv / 0.15);
    double f0 = v.f0 * std::pow(2.0, semis / 12.0);
    double inc = f0 / kRate;
    phase += inc;
    phase -= std::floor(phase);
    // Half the speed gives the octave below. It needs its own phase: half of the wrapped main
    // phase would jump back once per cycle.
    subPhase += inc * 0.5;
    subPhase -= std::floor(subPhase);
    // Additive buzz by the sine recurrence, harmonics rolled off before 9 kHz.
    double theta = 2 * kPi * phase;
    double c2 = 2 * std::cos(theta);
    double sk = std::sin(theta), skm = 0;
    // The harmonic count follows the current pitch: at 440 Hz, 9000 / 440 gives 20.
    int harmonics = std::min(maxK, int(maxHarmonicHz / f0));
    double buzz = 0;
    for (int k = 1; k <= harmonics; ++k) {
      double hz = k * f0;
      double w = weight[size_t(k)];
      // Fades linearly from full weight at 6300 Hz to none at 9000 Hz, with half left at 7650 Hz.
      // Without it harmonics would click in and out as a glide changes their count.
      if (hz > maxHarmonicHz * 0.7) w *= (maxHarmonicHz - hz) / (maxHarmonicHz * 0.3);
      buzz += w * sk;
      // sin((k+1)θ) = 2 cos θ sin(kθ) - sin((k-1)θ): one multiplication per harmonic in place of a
      // sine call.
      double nk = c2 * sk - skm;
      skm = sk;
      sk = nk;
    }
    if (v.sub > 0) buzz += v.sub * std::sin(2 * kPi * subPhase) * (0.6 + 0.4 * std::sin(theta));
    double voicing;
    if (tv < 0) {
      voicing = 0;
    } else {
      double rel = s.dur - tv;
      voicing = std::min(1.0, tv / attack) * (1 - 0.25 * u) * std::min(1.0, rel / release);
      // Squares the release ramp, so halfway through it a fading syllable is at 0.5 * 0.5 = 0.25
      // of its level.
      if (s.end == '~') voicing *= std::min(1.0, rel / release);
    }
    // A rolled r: the level trembles at 27 Hz, by up to 70%, and the tremble dies away over the
    // first 140 ms.
    if (s.onset == 'r') voicing *= 1 - 0.7 * (1 - smooth(tv / 0.14)) * (0.5 + 0.5 * std::sin(2 * kPi * 27 * tv));
    if (v.growl > 0) {
      growlPhase += v.growlHz * (1 + 0.2 * drift) / kRate;
      voicing *= 1 - v.growl * (0.5 + 0.5 * std::sin(2 * kPi * growlPhase));
    }
    double noise = aspLp.low(rng.noise());
    double asp = 0;
    // Breath swells up to the start of voicing, then falls to nothing over the next 30 ms, so it
    // overlaps the voice.
    if (s.onset == 'h' && i < np + toSamples(0.03)) asp = 0.9 * smooth(double(i) / double(np + 1)) * (i < np ? 1.0 : 1 - double(i - np) / toSamples(0.03));
    if ((s.onset == 'k' || s.onset == 't' || s.onset == 'p') && i < np) asp = 0.6 * (1 - double(i) / double(np));
    double x = buzz * voicing * 0.3 + noise * (asp + v.breath * voicing);
    double y = x;
    // In series: each resonator filters the output of the one before.
    for (Resonator& r : res) y = r.process(y);
    // Hum and nasal onsets: mostly the low nasal resonance.
    double nasalMix = s.v0 == 'm' && s.v1 == 'm' ? 0.85 : (s.onset == 'm' || s.onset == 'n') ? 0.8 * (1 - smooth(tv / 0.08)) : 0;
    if (nasalMix > 0) y = lerp(y, nasal.process(buzz * voicing * 0.3) * 2.0, nasalMix);
    else nasal.process(0);
    // The hiss is added after the resonators, so the vowel does not colour it. It lasts 20 ms into
    // the voice to hide the join.
    if (s.onset == 's' && i < np + toSamples(0.02)) y += 0.25 * hiss.band(rng.noise()) * smooth(double(i) / double(np / 2 + 1));
    if ((s.onset == 'k' || s.onset == 't' || s.onset == 'p') && i < toSamples(0.008)) y += 0.5 * hiss.band(rng.noise());
    out[i] = float(y);
  }
  return out;
}

}  // namespace

Mono speak(const Voice& v, const std::string& line, uint64_t seed) {
  Rng rng(seed);
  std::vector<Syllable> syl = parse(line);
  Mono out;
  double t = 0;
  for (const Syllable& s : syl) {
    // A pause only moves the clock; at the end of the line it adds no silence.
    if (s.pause >= 0) {
      t += s.pause;
      continue;
    }
    Mono part = renderSyllable(v, s, rng);
    scale(part, s.amp);
    // Onset breath runs ahead of the syllable's time so voicing lands on the beat.
    double pre = double(part.size()) / kRate - s.dur;
    mixAt(out, part, std::max(0.0, t - pre));
    // Syllables overlap by 10 ms. With t = 0.5 and an h onset the part starts at 0.45, voicing
    // falls on 0.5, and the next time is 0.5 + dur - 0.01. At the very start there is no room
    // ahead, so the voice comes in late by the onset's length.
    t = std::max(0.0, t - pre) + double(part.size()) / kRate - 0.01;
  }
  if (v.sparkle > 0) {
    double len = double(out.size()) / kRate;
    // A one-second line with sparkle 0.5 gets 7 + 2 = 9 glints; the constant gives very short
    // lines some too.
    int count = int(len * 14 * v.sparkle) + 2;
    for (int k = 0; k < count; ++k) {
      double at = rng.range(0, len * 0.9);
      double hz = rng.range(3500, 7500);
      Mono glint = modal(hz, {{1, 1, 0.12}, {2.01, 0.3, 0.05}}, 0.15);
      mixAt(out, glint, at, 0.05 * v.sparkle);
    }
  }
  if (v.clicks > 0) {
    // Measured again, because glints near the end may have lengthened the buffer.
    double len = double(out.size()) / kRate;
    // Claw clicks in quick pairs, and bubbles rising.
    int pairs = int(len * 5 * v.clicks) + 1;
    for (int k = 0; k < pairs; ++k) {
      double at = rng.range(0, len * 0.85);
      for (int c = 0; c < 2; ++c) {
        Mono click = modal(rng.range(2200, 3400), {{1, 1, 0.015}, {1.7, 0.5, 0.01}}, 0.03);
        // The gap is drawn for the first click as well but multiplied by 0, so that click lands
        // exactly on at.
        mixAt(out, click, at + c * rng.range(0.035, 0.06), 0.35 * v.clicks);
      }
    }
    int bubbles = int(len * 8 * v.clicks) + 2;
    for (int k = 0; k < bubbles; ++k) {
      double at = rng.range(0, len * 0.9);
      double hz = rng.range(350, 900);
      Mono bub = sweep(hz, hz * 2.2, 0.05, 0.02);
      mixAt(out, bub, at, 0.12 * v.clicks);
    }
  }
  fadeOut(out, 0.01);
  return out;
}

}  // namespace soundgen
