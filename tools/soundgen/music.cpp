// The music loops and the forest ambience. A piece is a key, a tempo, a chord
// per bar and parts written as step strings; it is rendered with a tail that
// is folded back onto the start, and the reverb runs over two passes of the
// loop so its state at the seam is the loop's own: the end joins the start.
#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "tools/soundgen/cues.h"

namespace soundgen {

namespace {

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

struct Song {
  double bpm = 100;
  int beatsPerBar = 4;
  int bars = 16;
  int key = 60;  // midi of degree 1
  const int* scale = kMajor;
  std::vector<std::string> chords;  // one token per bar, "1", "6", "4+5" (half bars)
  Mono left, right;

  double beat() const { return 60.0 / bpm; }
  double length() const { return bars * beatsPerBar * beat(); }
  size_t frames() const { return toSamples(length()); }

  // Degree (1-based, may exceed 7) to midi.
  int degree(int d, int accidental = 0) const {
    int idx = d - 1;
    int oct = idx >= 0 ? idx / 7 : -((-idx + 6) / 7);
    int pos = idx - oct * 7;
    return key + 12 * oct + scale[pos] + accidental;
  }
  // The chord root degree at a time (in beats).
  std::string chordAt(double beatPos) const {
    int bar = int(beatPos / beatsPerBar) % bars;
    const std::string& tok = chords[size_t(bar) % chords.size()];
    size_t plus = tok.find('+');
    if (plus == std::string::npos) return tok;
    double inBar = beatPos - double(int(beatPos / beatsPerBar) * beatsPerBar);
    return inBar < beatsPerBar / 2.0 ? tok.substr(0, plus) : tok.substr(plus + 1);
  }
  // Chord tone: 1 root, 3 third, 5 fifth, 7 seventh, 8 octave, of the chord at beatPos.
  int chordTone(double beatPos, int tone, int octave) const {
    std::string c = chordAt(beatPos);
    int acc = 0;
    size_t i = 0;
    if (c[0] == 'b') {
      acc = -1;
      i = 1;
    }
    int root = std::atoi(c.c_str() + i);
    bool forceMinor = c.find('m') != std::string::npos;
    bool forceMajor = acc != 0 || c.find('M') != std::string::npos;
    int step = tone == 8 ? 7 : tone - 1;
    int midi = degree(root + step, 0) + acc;
    if (tone == 3 && (forceMinor || forceMajor)) {
      int rootMidi = degree(root) + acc;
      midi = rootMidi + (forceMinor ? 3 : 4);
    }
    if (tone == 5 && forceMajor) midi = degree(root) + acc + 7;
    return midi + 12 * octave;
  }

  void place(const Mono& note, double beatPos, double pan, double gain) {
    size_t at = toSamples(beatPos * beat());
    size_t need = at + note.size();
    if (left.size() < need) {
      left.resize(need, 0.0f);
      right.resize(need, 0.0f);
    }
    double gl = std::cos((pan + 1) * kPi / 4) * gain, gr = std::sin((pan + 1) * kPi / 4) * gain;
    for (size_t i = 0; i < note.size(); ++i) {
      left[at + i] += float(note[i] * gl);
      right[at + i] += float(note[i] * gr);
    }
  }
};

// A melody: whitespace-separated steps of `stepBeats`; a step is a degree
// ("5", "5'" an octave up, "5," down, "#4", "b7"), "-" holding the last note,
// "." a rest; "|" is ignored (bar lines for the reader).
void melody(Song& s, Inst inst, const std::string& text, double stepBeats, int octave, double pan, double gain,
            uint64_t seed, double velocity = 0.7) {
  std::istringstream in(text);
  std::string tok;
  struct Pending {
    int midi;
    double start, len;
    double vel;
  };
  std::vector<Pending> notes;
  double pos = 0;
  while (in >> tok) {
    if (tok == "|") continue;
    if (tok == "-") {
      if (!notes.empty()) notes.back().len += stepBeats;
      pos += stepBeats;
      continue;
    }
    if (tok == ".") {
      pos += stepBeats;
      continue;
    }
    int acc = 0;
    size_t i = 0;
    if (tok[0] == '#') acc = 1, i = 1;
    if (tok[0] == 'b') acc = -1, i = 1;
    int d = std::atoi(tok.c_str() + i);
    int oct = octave;
    for (char c : tok) {
      if (c == '\'') ++oct;
      if (c == ',') --oct;
    }
    if (d < 1 || d > 7) throw std::runtime_error("bad melody step '" + tok + "'");
    // Accents on the beat, a little softer between.
    double beatFrac = pos - std::floor(pos);
    double vel = velocity * (beatFrac < 1e-6 ? 1.0 : 0.85);
    notes.push_back({s.degree(d, acc) + 12 * oct, pos, stepBeats, vel});
    pos += stepBeats;
  }
  Rng rng(seed);
  for (const Pending& p : notes) {
    Mono m = playNote(inst, midiHz(p.midi), p.len * s.beat() * 0.95, p.vel, rng);
    s.place(m, p.start, pan, gain);
  }
}

// Chord tones on a pattern repeating every bar: tokens are chord tones ("1 3 5 8",
// "5," an octave down, "." rest, "-" hold), or "c" for the whole chord struck together.
void pattern(Song& s, Inst inst, const std::string& text, double stepBeats, int octave, double pan, double gain,
             uint64_t seed, double velocity = 0.6, int fromBar = 0, int toBar = -1) {
  std::vector<std::string> toks;
  std::istringstream in(text);
  std::string tok;
  while (in >> tok)
    if (tok != "|") toks.push_back(tok);
  Rng rng(seed);
  if (toBar < 0) toBar = s.bars;
  double barBeats = s.beatsPerBar;
  for (int bar = fromBar; bar < toBar; ++bar) {
    double pos = bar * barBeats;
    size_t idx = 0;
    while (pos < (bar + 1) * barBeats - 1e-9 && !toks.empty()) {
      const std::string& t = toks[idx % toks.size()];
      double len = stepBeats;
      for (size_t k = idx + 1; k < idx + toks.size() && toks[k % toks.size()] == "-"; ++k) len += stepBeats;
      if (t != "." && t != "-") {
        std::vector<int> tones;
        int oct = octave;
        for (char c : t) {
          if (c == '\'') ++oct;
          if (c == ',') --oct;
        }
        if (t[0] == 'c') tones = {1, 3, 5};
        else tones = {std::atoi(t.c_str())};
        double beatFrac = pos - std::floor(pos);
        double vel = velocity * (beatFrac < 1e-6 ? 1.0 : 0.8);
        for (int tone : tones) {
          int midi = s.chordTone(pos, tone, oct);
          Mono m = playNote(inst, midiHz(midi), len * s.beat() * 0.92, vel, rng);
          s.place(m, pos + (tones.size() > 1 ? 0.012 * tone / 3 : 0), pan, gain / std::sqrt(double(tones.size())));
        }
      }
      pos += stepBeats;
      ++idx;
    }
  }
}

// Drums: one string per bar of 16 steps ("x" hit, "o" soft, "." rest).
void drums(Song& s, Drum drum, const std::string& steps, double pan, double gain, uint64_t seed, int fromBar = 0,
           int toBar = -1) {
  Rng rng(seed);
  if (toBar < 0) toBar = s.bars;
  double stepBeats = double(s.beatsPerBar) / double(steps.size());
  for (int bar = fromBar; bar < toBar; ++bar)
    for (size_t i = 0; i < steps.size(); ++i) {
      if (steps[i] == '.') continue;
      Mono hit = playDrum(drum, steps[i] == 'x' ? 0.9 : 0.5, rng);
      s.place(hit, bar * s.beatsPerBar + double(i) * stepBeats, pan, gain);
    }
}

// Folds the tail onto the start and runs the reverb over two passes.
Clip finishLoop(Song& s, double wet, double size) {
  size_t n = s.frames();
  Mono l(n, 0.0f), r(n, 0.0f);
  for (size_t i = 0; i < s.left.size(); ++i) {
    l[i % n] += s.left[i];
    r[i % n] += s.right[i];
  }
  Mono l2 = l, r2 = r;
  l2.insert(l2.end(), l.begin(), l.end());
  r2.insert(r2.end(), r.begin(), r.end());
  reverb(l2, r2, wet, size, 0.4);
  Clip c;
  c.left.assign(l2.begin() + long(n), l2.end());
  c.right.assign(r2.begin() + long(n), r2.end());
  return c;
}

// ---- the pieces ------------------------------------------------------------------

// Opening: gentle and hopeful. 3/4, harp arpeggios under a flute.
Clip opening() {
  Song s;
  s.bpm = 84;
  s.beatsPerBar = 3;
  s.bars = 16;
  s.key = 62;  // D major
  s.chords = {"1", "5", "6", "4", "1", "2", "4", "5", "6", "4", "1", "5", "4", "1", "2", "5"};
  melody(s, Inst::Flute,
         "3 - - | 2 - 1 | 1 - - | 6, - . | 3 - 5 | 4 - 3 | 2 - - | - - . | "
         "1' - 7 | 6 - 5 | 5 - 3 | 2 - . | 4 - 3 | 3 - 5 | 4 - 2 | 5, - . ",
         1.0, 1, 0.1, 0.5, 11);
  pattern(s, Inst::Harp, "1, 5, 3 5 8 5", 0.5, 0, -0.35, 0.4, 12, 0.55);
  pattern(s, Inst::Pad, "c - -", 1.0, 0, 0.3, 0.22, 13, 0.5);
  pattern(s, Inst::Bass, "1,, - -", 1.0, 0, 0, 0.45, 14, 0.6);
  drums(s, Drum::Shaker, "..x...x...x.", 0.4, 0.12, 15, 8);
  return finishLoop(s, 0.45, 0.8);
}

// Title 1: adventurous. Driving 4/4 with a brass lead, strings and toms.
Clip title1() {
  Song s;
  s.bpm = 128;
  s.bars = 16;
  s.key = 62;  // D minor-ish adventure in D dorian colours
  s.scale = kMinor;
  s.chords = {"1", "7", "6", "7", "1", "7", "4", "5M", "6", "7", "1", "1", "6", "7", "5M", "5M"};
  melody(s, Inst::Brass,
         "1 - 5 - 4 3 4 5 | 7, - 2 - 4 - 2 - | 3 - 1 - 6, - 1 - | 2 - - - . . 5, - | "
         "1 - 5 - 4 3 4 5 | 6 - 5 - 4 - 2 - | 1 - 3 - 4 - 6 - | 5 - - - #7, - - - | "
         "3 - 4 - 5 - 6 - | 7 - 6 - 5 - 4 - | 5 - - - 1' - 7 - | 5 - - - . . 5 - | "
         "6 - 5 - 4 - 3 - | 4 - 5 - 6 - 4 - | #7, - 2 - 5 - 4 - | 2 - - - #7, - - - ",
         0.5, 0, 0.05, 0.45, 21);
  pattern(s, Inst::Strings, "c - - - - - - - ", 0.5, 0, -0.3, 0.25, 22, 0.55);
  pattern(s, Inst::Pluck, "1 5 8 5 1 5 8 5", 0.5, 0, 0.4, 0.22, 23, 0.5);
  pattern(s, Inst::SynthBass, "1, . 1, 1, . 1, 5,, 1,", 0.5, 0, 0, 0.42, 24, 0.6);
  drums(s, Drum::Kick, "x.....x.x.......", 0, 0.5, 25);
  drums(s, Drum::Snare, "....x.......x...", 0.1, 0.3, 26);
  drums(s, Drum::Hat, "x.o.x.o.x.o.x.oo", 0.3, 0.12, 27);
  drums(s, Drum::Tom, "..............xo", -0.3, 0.3, 28, 3, 4);
  drums(s, Drum::Tom, "............xoxo", -0.3, 0.3, 29, 15, 16);
  return finishLoop(s, 0.25, 0.6);
}

// Title 2: triumphant, after the boss. Major key brass fanfare, timpani.
Clip title2() {
  Song s;
  s.bpm = 112;
  s.bars = 16;
  s.key = 60;  // C major
  s.chords = {"1", "4", "5", "1", "6", "4", "2", "5", "1", "4", "5", "6", "4", "5", "1", "5"};
  melody(s, Inst::Brass,
         "5, - 1 - 3 - 5 - | 6 - 5 - 4 - 3 - | 2 - 5 - 7 - 2' - | 1' - - - 5 - - - | "
         "6 - 1' - 6 - 3 - | 4 - 6 - 1' - 6 - | 5 - 4 - 2 - 6 - | 5 - - - . . 5 - | "
         "1' - 7 - 1' - 5 - | 6 - 5 - 4 - 1' - | 7 - 5 - 2' - 7 - | 1' - 6 - 3 - 1' - | "
         "6 - 5 - 4 - 6 - | 5 - 7 - 2' - 7 - | 1' - - - - - 5 - | 7 - 5 - 2 - 5, - ",
         0.5, 0, 0.05, 0.45, 31);
  pattern(s, Inst::Brass, "c - - - c - c -", 0.5, -1, -0.35, 0.2, 32, 0.5);
  pattern(s, Inst::Strings, "c - - - - - - -", 0.5, 0, 0.35, 0.2, 33, 0.5);
  pattern(s, Inst::Harp, "1 3 5 8 5 3 5 8", 0.5, 0, 0.45, 0.18, 34, 0.45);
  pattern(s, Inst::Bass, "1, - . 1, 5,, - 5,, -", 0.5, 0, 0, 0.45, 35, 0.65);
  drums(s, Drum::Timpani, "x.......x.....o.", -0.2, 0.35, 36);
  drums(s, Drum::Snare, "....x.......x.oo", 0.15, 0.25, 37);
  drums(s, Drum::Hat, "x.x.x.x.x.x.x.x.", 0.3, 0.08, 38);
  drums(s, Drum::Crash, "x...............", 0.2, 0.12, 39, 0, 1);
  drums(s, Drum::Crash, "x...............", 0.2, 0.12, 40, 8, 9);
  return finishLoop(s, 0.3, 0.65);
}

// World map: light and walking. Bouncy marimba and pizzicato bass.
Clip worldmap() {
  Song s;
  s.bpm = 108;
  s.bars = 12;
  s.key = 65;  // F major
  s.chords = {"1", "6", "2", "5", "1", "6", "4", "5", "4", "1", "2+5", "1"};
  melody(s, Inst::Marimba,
         "1 . 3 . 5 . 3 . | 6 . 5 . 3 - - . | 2 . 4 . 6 . 4 . | 5 - - . 7, . 2 . | "
         "1 . 3 . 5 . 1' . | 7 . 6 . 5 - - . | 4 . 6 . 1' . 6 . | 5 . 4 . 3 . 2 . | "
         "1' . 6 . 4 . 6 . | 5 . 3 . 1 - - . | 2 . 4 . 5 . 7, . | 1 - - . . . . . ",
         0.5, 0, 0.15, 0.32, 41);
  melody(s, Inst::Flute,
         ". . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . . | "
         "3 - - - 5 - - - | 3 - - - 1 - - - | 6 - - - 4 - - - | 2 - - - 7, - - - | "
         "6 - - - 4 - - - | 3 - - - 5 - - - | 4 - - - 2 - - - | 3 - - - - - - - ",
         0.5, 0, -0.25, 0.3, 42, 0.5);
  pattern(s, Inst::Pluck, ". c . c . c . c", 0.5, 0, -0.4, 0.25, 43, 0.45);
  pattern(s, Inst::Bass, "1, . 5,, . 1, . 5,, .", 0.5, 0, 0, 0.5, 44, 0.6);
  drums(s, Drum::Rim, "....x.......x...", 0.3, 0.12, 45);
  drums(s, Drum::Shaker, "x.o.x.o.x.o.x.o.", -0.3, 0.1, 46);
  drums(s, Drum::Kick, "x.......x.......", 0, 0.3, 47);
  return finishLoop(s, 0.22, 0.5);
}

// Boss level: tense and driving. Minor, fast ostinato, taiko and low strings.
Clip bossLevel() {
  Song s;
  s.bpm = 148;
  s.bars = 16;
  s.key = 57;  // A minor
  s.scale = kMinor;
  s.chords = {"1", "1", "6", "6", "4", "4", "5M", "5M", "1", "1", "6", "7", "4", "6", "5M", "5M"};
  pattern(s, Inst::SynthBass, "1, 1, 1' 1, 1, 1' 1, 5,", 0.5, 0, 0, 0.4, 51, 0.7);
  pattern(s, Inst::Strings, "1 8 5 8 1 8 5 8", 0.5, 0, -0.35, 0.2, 52, 0.6);
  melody(s, Inst::Lead,
         "1' - - - 7 - 1' - | 5 - - - - - - - | 3' - - - 2' - 1' - | 7 - - - - - - - | "
         "6 - - - 5 - 6 - | 1' - - - 6 - - - | 7 - - - #7 - 2' - | #7 - - - - - - - | "
         "1' - - - 7 - 1' - | 3' - - - 2' - 1' - | 6 - 5 - 6 - 1' - | 7 - 1' - 2' - - - | "
         "1' - 6 - 4 - 6 - | 1' - 3' - 1' - 6 - | 2' - - - 7 - 5 - | #7 - - - - - - - ",
         0.5, 0, 0.15, 0.32, 53, 0.7);
  drums(s, Drum::Taiko, "x.....x...x.....", -0.15, 0.5, 54);
  drums(s, Drum::Kick, "x...x...x...x...", 0, 0.35, 55);
  drums(s, Drum::Snare, "....x.......x..o", 0.1, 0.25, 56);
  drums(s, Drum::Hat, "xoxoxoxoxoxoxoxo", 0.35, 0.1, 57);
  drums(s, Drum::LowTom, "............xxoo", -0.3, 0.3, 58, 7, 8);
  drums(s, Drum::LowTom, "........xoxoxxxx", -0.3, 0.3, 59, 15, 16);
  return finishLoop(s, 0.2, 0.55);
}

// ---- the forest --------------------------------------------------------------------

// A bird call: a few quick chirps of a fast sine sweep with a touch of harmonic.
Mono chirp(Rng& rng) {
  Mono call;
  int count = 2 + int(rng.uniform() * 4);
  double base = rng.range(2600, 4200);
  double up = rng.uniform() < 0.5 ? 1.0 : -1.0;
  double len = rng.range(0.05, 0.11);
  for (int k = 0; k < count; ++k) {
    double hz0 = base * (1 - 0.15 * up), hz1 = base * (1 + 0.25 * up);
    size_t n = toSamples(len);
    Mono c(n);
    double ph = 0;
    for (size_t i = 0; i < n; ++i) {
      double u = double(i) / double(n);
      double hz = hz0 * std::pow(hz1 / hz0, u) * (1 + 0.03 * std::sin(2 * kPi * 40 * u * len));
      ph += hz / kRate;
      double env = std::sin(kPi * u);
      c[i] = float(env * env * (std::sin(2 * kPi * ph) + 0.15 * std::sin(4 * kPi * ph)));
    }
    mixAt(call, c, k * (len + rng.range(0.03, 0.07)), 1 - 0.1 * k);
    base *= rng.range(0.92, 1.08);
  }
  return call;
}

Clip forest() {
  const double seconds = 32;
  const size_t n = toSamples(seconds);
  Rng rng(0xF0E57);
  // White noise of one loop, filtered over two passes: the second pass is periodic.
  Mono white(n), whiteR(n);
  for (size_t i = 0; i < n; ++i) white[i] = float(rng.noise());
  for (size_t i = 0; i < n; ++i) whiteR[i] = float(rng.noise());
  Clip c;
  c.left.assign(n, 0.0f);
  c.right.assign(n, 0.0f);
  for (int side = 0; side < 2; ++side) {
    const Mono& w = side ? whiteR : white;
    Mono& out = side ? c.right : c.left;
    Svf wind, leaves;
    OnePole brown;
    brown.setLowpass(400);
    for (int pass = 0; pass < 2; ++pass)
      for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        // Gusts: slow periodic swells with whole cycles per loop.
        double gust = 0.55 + 0.25 * std::sin(2 * kPi * 2 * t / seconds + side) + 0.2 * std::sin(2 * kPi * 5 * t / seconds + 1.3);
        if ((i & 31) == 0) {
          wind.set(350 + 250 * gust, 0.7);
          leaves.set(4200 + 800 * std::sin(2 * kPi * 7 * t / seconds), 0.9);
        }
        double x = w[i];
        double windS = wind.band(brown.low(x) * 6) * gust;
        double rustle = leaves.band(x) * std::pow(std::max(0.0, std::sin(2 * kPi * 3 * t / seconds + 0.5 * side)), 4) *
                        (0.6 + 0.4 * std::sin(2 * kPi * 37 * t / seconds));
        if (pass == 1) out[i] = float(0.8 * windS + 0.15 * rustle);
      }
  }
  // Birds at fixed places in the loop; calls that run past the end wrap round.
  Mono birdsL(n, 0.0f), birdsR(n, 0.0f);
  for (int k = 0; k < 11; ++k) {
    double at = seconds * (k + rng.range(0.1, 0.8)) / 11;
    Mono call = chirp(rng);
    double pan = rng.range(-0.8, 0.8);
    double gain = rng.range(0.12, 0.26);
    size_t start = toSamples(at);
    double gl = std::cos((pan + 1) * kPi / 4) * gain, gr = std::sin((pan + 1) * kPi / 4) * gain;
    for (size_t i = 0; i < call.size(); ++i) {
      birdsL[(start + i) % n] += float(call[i] * gl);
      birdsR[(start + i) % n] += float(call[i] * gr);
    }
  }
  Mono l2 = birdsL, r2 = birdsR;
  l2.insert(l2.end(), birdsL.begin(), birdsL.end());
  r2.insert(r2.end(), birdsR.begin(), birdsR.end());
  reverb(l2, r2, 0.5, 0.7, 0.3);
  for (size_t i = 0; i < n; ++i) {
    c.left[i] += l2[n + i];
    c.right[i] += r2[n + i];
  }
  return c;
}

}  // namespace

std::vector<Cue> musicCues() {
  return {
      {"Sounds/BGM/BGM (Opening)", Kind::Music, [](Rng&) { return opening(); }},
      {"Sounds/BGM/BGM (Intro)1", Kind::Music, [](Rng&) { return title1(); }},
      {"Sounds/BGM/BGM (Intro)2", Kind::Music, [](Rng&) { return title2(); }},
      {"Sounds/BGM/BGM (Worldmap)", Kind::Music, [](Rng&) { return worldmap(); }},
      {"Sounds/BGM/BGM(BossLv)", Kind::Music, [](Rng&) { return bossLevel(); }},
      {"Sounds/ENV/ENV Forest", Kind::Ambience, [](Rng&) { return forest(); }},
  };
}

}  // namespace soundgen
