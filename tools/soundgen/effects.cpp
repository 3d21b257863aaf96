// The effects: interface cues, in-stage cues, block and obstacle breaks and
// the bosses' actions, each built from the blocks of synth.h.
#include <algorithm>

#include "tools/soundgen/cues.h"

namespace soundgen {

namespace {

// ---- small recipes ---------------------------------------------------------

// Notes of one instrument one after another (midi, start seconds, length, velocity).
struct NoteAt {
  double midi, at, len, vel;
};
// Every note is mixed at its own start, so notes longer than the gap to the next one overlap and
// ring together. The list need not be sorted by time.
Mono notes(Inst inst, const std::vector<NoteAt>& list, Rng& rng) {
  Mono out;
  for (const NoteAt& n : list) mixAt(out, playNote(inst, midiHz(n.midi), n.len, n.vel, rng), n.at);
  return out;
}

// A bubbly pop: a short rising sine with a touch of click.
Mono pop(double hz0, double hz1, double seconds, Rng& rng) {
  // The pitch moves from hz0 to hz1, so a caller that passes the higher value first gets a falling
  // pop, as the sleeping pill does with 600 and 300. The decay follows the length: 0.16 s gives
  // 0.056 s.
  Mono out = sweep(hz0, hz1, seconds, seconds * 0.35, 0.001);
  // The click keeps its 0.012 s whatever the length of the pop, so long and short pops start
  // alike.
  mixInto(out, noiseBurst(0.012, 2500, 2000, 0.9, 0.0005, 0.003, rng), 0, 0.15);
  return out;
}

// Air moving: band-passed noise sweeping, swelling to its middle.
Mono whoosh(double seconds, double hz0, double hz1, double q, Rng& rng) {
  size_t n = toSamples(seconds);
  Mono out(n);
  Svf f;
  for (size_t i = 0; i < n; ++i) {
    double u = double(i) / double(n);
    // The filter is retuned every 16th sample, which spares a pow and a set on the others; sample
    // 0 is included, so it is tuned before its first use. The glide is geometric, with equal
    // musical steps in equal times: from 600 to 2400 Hz it passes 1200 halfway. Both ends must
    // therefore be above zero.
    if ((i & 15) == 0) f.set(hz0 * std::pow(hz1 / hz0, u), q);
    // The power of 0.7 pulls the peak forward: the sine tops out where u^0.7 is 0.5, at u of about
    // 0.37, so a whoosh of 0.25 s is loudest near 0.09 s. Squaring it below softens both ends
    // without moving the peak.
    double env = std::sin(kPi * std::pow(u, 0.7));
    out[i] = float(env * env * f.band(rng.noise()));
  }
  return out;
}

// Glints: short high bell pings scattered over `seconds`, rising when up > 0.
Mono sparkle(double seconds, int count, double lowHz, double highHz, double up, Rng& rng) {
  Mono out;
  for (int k = 0; k < count; ++k) {
    // Runs evenly from 0 to 1 over the glints; a single glint gets 0, which avoids dividing by
    // zero.
    double u = count > 1 ? double(k) / (count - 1) : 0;
    // Even spacing plus a random shift. Ten glints over 0.6 s lie 0.051 s apart but shift by up to
    // 0.081 s, so neighbours may swap places. Starts stay within 0.9 of `seconds`, yet a glint is
    // 0.25 s long, so the tail can run past the requested time.
    double at = seconds * (0.85 * u + 0.15 * rng.uniform()) * 0.9;
    // The exponent picks a place between the two pitches: 0.5 between 3000 and 8000 Hz gives about
    // 4900. With up at 0 the place is random; above 0 it follows u plus a little chance, clamped
    // so that it cannot pass highHz. lowHz may be the larger of the two, and the glints then fall.
    double hz = lowHz * std::pow(highHz / lowHz, clamp01(up > 0 ? u * up + rng.range(0, 0.3) : rng.uniform()));
    Mono glint = modal(hz, {{1, 1, 0.18}, {2.76, 0.25, 0.06}}, 0.25);
    mixAt(out, glint, at, rng.range(0.4, 1.0));
  }
  return out;
}

// A dull impact: a falling sine with a low noise puff.
Mono thump(double hz, double seconds, Rng& rng) {
  // hz is a nominal pitch that the sine passes on its way down: thump(60, ...) slides from 108 to
  // 42 Hz.
  Mono out = sweep(hz * 1.8, hz * 0.7, seconds, seconds * 0.3, 0.001);
  mixInto(out, noiseBurst(seconds * 0.6, 600, 150, 0.7, 0.001, seconds * 0.15, rng), 0, 0.6);
  return out;
}

// Many tiny pieces: clicks of struck fragments over `seconds`.
Mono debris(double seconds, int count, double lowHz, double highHz, double decay, Rng& rng) {
  Mono out;
  for (int k = 0; k < count; ++k) {
    // The power crowds the pieces towards the start, as in a real break: a draw of 0.5 becomes
    // 0.33, so about half of them begin in the first third.
    double at = seconds * std::pow(rng.uniform(), 1.6);
    double hz = rng.range(lowHz, highHz);
    // The second partial sits at a random ratio, so no two pieces share a timbre. The added 0.01 s
    // keeps very short decays from being cut off: a decay of 0.02 gives a piece of 0.04 s.
    Mono piece = modal(hz, {{1, 1, decay}, {rng.range(1.4, 2.6), 0.5, decay * 0.6}}, decay * 1.5 + 0.01);
    // Later pieces are quieter, down to 0.4 of their random level at the very end. The division
    // needs `seconds` above zero.
    mixAt(out, piece, at, rng.range(0.3, 1.0) * (1 - 0.6 * at / seconds));
  }
  return out;
}

// A coin: two quick bright tones, the second ringing.
Mono coin(double midi, Rng& rng) {
  // The first tone lasts 0.07 s and the second, five semitones higher, enters at 0.06 s, so they
  // touch without a gap.
  Mono out = modal(midiHz(midi), {{1, 1, 0.08}, {3, 0.3, 0.05}}, 0.07);
  mixAt(out, modal(midiHz(midi + 5), {{1, 1, 0.5}, {3, 0.25, 0.2}, {5.0, 0.08, 0.1}}, 0.45), 0.06);
  mixInto(out, noiseBurst(0.01, 7000, 6000, 1.5, 0.0005, 0.002, rng), 0, 0.1);
  return out;
}

// Hooves or feet: short low-passed noise thuds.
Mono step(double hz, double seconds, double grit, Rng& rng) {
  // hz sets the noise, and the sine under it runs at half that: step(320, ...) has noise from 320
  // to 192 Hz over a sine from 160 to 96.
  Mono out = noiseBurst(seconds, hz, hz * 0.6, 0.8, 0.002, seconds * 0.25, rng);
  mixInto(out, sweep(hz * 0.5, hz * 0.3, seconds * 0.8, seconds * 0.2), 0, 0.6);
  // With grit at 0 the bright layer is not built at all, so such a step leaves rng untouched here.
  if (grit > 0) mixInto(out, noiseBurst(seconds * 0.7, 3500, 2500, 1.0, 0.001, seconds * 0.12, rng), 0, grit);
  return out;
}

// Each part is a start in seconds and a sound, and parts may overlap. The elements of a braced
// list are evaluated from left to right, so parts that use the same rng draw from it in the order
// written: swapping two of them changes the random numbers each one gets, even though their start
// times stay the same.
Mono join(std::initializer_list<std::pair<double, Mono>> parts) {
  Mono out;
  for (const auto& [at, m] : parts) mixAt(out, m, at);
  return out;
}

// Takes the sound by value and hands it back, so a recipe can set a level inside an expression;
// join has no level of its own for its parts.
Mono gain(Mono m, double g) {
  scale(m, g);
  return m;
}

// ---- block breaks ------------------------------------------------------------

// Ten colours on a pentatonic scale, each its own timbre; the variants move
// pitch and decay a little so repeats do not sound mechanical.
Mono blockBreak(int colour, int variant, Rng& rng) {
  // Both numbers count from 1, so colour must be 1 to 10 and variant 1 to 3, which is what the
  // loops in effectCues pass. A new colour or variant needs an entry in these tables as well as a
  // higher loop limit.
  static const double kMidi[10] = {67, 69, 72, 74, 76, 79, 81, 84, 86, 88};
  static const double kDetune[3] = {0, 0.4, -0.35};
  static const double kDecay[3] = {1.0, 0.82, 1.2};
  // The detune is in semitones and is added before the conversion. Colour 3, variant 2 is note
  // 72.4, about 535 Hz instead of 523, with its decay shortened to 0.82.
  double hz = midiHz(kMidi[colour - 1] + kDetune[variant - 1]);
  double d = kDecay[variant - 1];
  Mono body;
  // In each timbre d scales the main decay, while some of the quick upper partials keep theirs, so
  // the attack stays recognisable. The tone's length does not follow d: the three variants of a
  // colour last equally long.
  switch (colour) {
    case 1:  // wooden bar
      body = modal(hz, {{1, 1, 0.28 * d}, {3.93, 0.3, 0.06 * d}, {9.2, 0.08, 0.02}}, 0.45);
      break;
    case 2:  // glass bell
      body = fm(hz, 0.5, 2.0, 1.4, 0.2, 0.08 * d, 0.2 * d);
      break;
    case 3:  // bubble
      body = join({{0, sweep(hz * 0.7, hz * 1.3, 0.12, 0.05 * d)}, {0.02, gain(sweep(hz * 1.5, hz * 2.1, 0.12, 0.05 * d), 0.5)}});
      break;
    case 4:  // kalimba tine
      body = modal(hz, {{1, 1, 0.35 * d}, {5.9, 0.22, 0.05}, {14.1, 0.06, 0.015}}, 0.5);
      break;
    case 5:  // crystal
      body = modal(hz, {{1, 1, 0.3 * d}, {2.32, 0.4, 0.15 * d}, {4.25, 0.25, 0.08}, {6.63, 0.1, 0.04}}, 0.5);
      break;
    case 6:  // plucked
      body = pluck(hz, 0.45, 0.7, 0.35 * d, rng);
      break;
    case 7:  // soft bell
      body = fm(hz, 0.55, 1.0, 1.8, 0.1, 0.05, 0.22 * d);
      break;
    case 8:  // glockenspiel
      body = modal(hz, {{1, 1, 0.35 * d}, {2.76, 0.3, 0.12}, {5.4, 0.12, 0.05}}, 0.5);
      break;
    case 9:  // chime
      body = fm(hz, 0.6, 3.5, 1.2, 0.1, 0.05, 0.25 * d);
      break;
    // Colour 10 comes here.
    default:  // star: glock with a glint above
      body = modal(hz, {{1, 1, 0.3 * d}, {2.0, 0.3, 0.15}, {4.0, 0.1, 0.05}}, 0.5);
      mixAt(body, modal(hz * 2.5, {{1, 1, 0.08}}, 0.12), 0.03, 0.3);
      break;
  }
  // The crumble under the tone, pitched with the colour.
  Mono crumble = noiseBurst(0.06, 1200 + 250 * colour, 900 + 200 * colour, 1.2, 0.001, 0.014, rng);
  // Colour 1 crumbles from 1450 down to 1100 Hz and colour 10 from 3700 to 2900, so the noise
  // climbs along with the notes.
  mixInto(body, crumble, 0, 0.35);
  return body;
}

// ---- obstacle breaks -----------------------------------------------------------

Mono obstacle(int kind, Rng& rng) {
  // Kinds 1 to 9 have their own case and 10 takes the default. Other cues borrow from here: the
  // daily gift's box opens with kind 1 and the hammer lands with kind 2, so a change to either is
  // heard there too.
  switch (kind) {
    case 1:  // wooden crate: hollow knock and splinters
      return join({{0, modal(380, {{1, 1, 0.09}, {2.3, 0.5, 0.05}, {3.9, 0.3, 0.03}}, 0.2)},
                   {0, noiseBurst(0.25, 2500, 900, 1.0, 0.001, 0.05, rng)},
                   {0.02, gain(debris(0.3, 14, 900, 2500, 0.02, rng), 0.6)}});
    case 2:  // stone: thud and rubble
      return join({{0, thump(90, 0.3, rng)},
                   {0, gain(noiseBurst(0.35, 1400, 400, 0.7, 0.001, 0.08, rng), 0.9)},
                   {0.03, gain(debris(0.45, 18, 700, 2200, 0.025, rng), 0.5)}});
    case 3:  // ice: a glassy crack and tinkles
      return join({{0, modal(1700, {{1, 1, 0.3}, {2.32, 0.5, 0.2}, {4.25, 0.3, 0.1}}, 0.4)},
                   {0, gain(noiseBurst(0.2, 6000, 4000, 1.0, 0.0005, 0.04, rng), 0.7)},
                   {0.04, gain(debris(0.5, 16, 3000, 7000, 0.08, rng), 0.4)}});
    case 4:  // bush: leaves rustling and a twig snap
      return join({{0, gain(whoosh(0.45, 3000, 5000, 0.8, rng), 1.4)},
                   {0.01, modal(1100, {{1, 1, 0.02}, {2.1, 0.6, 0.015}}, 0.05)},
                   {0.05, gain(debris(0.35, 10, 2500, 5000, 0.01, rng), 0.5)}});
    case 5:  // metal: a clang
      return join({{0, modal(520, {{1, 1, 0.7}, {1.59, 0.6, 0.5}, {2.14, 0.5, 0.4}, {2.82, 0.3, 0.3}, {3.5, 0.2, 0.2}}, 0.8)},
                   {0, gain(noiseBurst(0.05, 4000, 3000, 1.0, 0.0005, 0.01, rng), 0.6)}});
    case 6: {  // jelly: a squelch
      // Both layers start together, a resonant noise sliding down and a sine falling with it from
      // 320 to 120 Hz; the shared downward slide makes it sound wet.
      Mono sq = noiseBurst(0.3, 2200, 250, 2.5, 0.005, 0.08, rng);
      mixInto(sq, sweep(320, 120, 0.25, 0.08), 0, 0.8);
      return sq;
    }
    case 7:  // big rock: deep crunch and a long rubble fall
      return join({{0, thump(60, 0.45, rng)},
                   {0, gain(noiseBurst(0.5, 900, 250, 0.6, 0.002, 0.12, rng), 1.0)},
                   {0.05, gain(debris(0.7, 26, 400, 1600, 0.03, rng), 0.5)}});
    case 8:  // crystal: a bright shatter with a bell
      return join({{0, notes(Inst::Bell, {{88, 0, 0.2, 0.8}, {95, 0.03, 0.2, 0.6}}, rng)},
                   {0, gain(noiseBurst(0.15, 8000, 5000, 1.0, 0.0005, 0.03, rng), 0.5)},
                   {0.02, gain(sparkle(0.5, 14, 3000, 8000, 0, rng), 0.5)}});
    case 9:  // barrel: a low hollow thunk and rattling hoops
      return join({{0, modal(170, {{1, 1, 0.18}, {1.52, 0.6, 0.12}, {2.7, 0.3, 0.06}}, 0.3)},
                   {0.01, gain(debris(0.3, 8, 1400, 2600, 0.06, rng), 0.5)},
                   {0, gain(noiseBurst(0.2, 1500, 600, 0.9, 0.001, 0.04, rng), 0.6)}});
    default:  // magic seal: a whoosh and falling glitter
      // The glitter falls because sparkle gets 6000 as its low pitch and 2500 as its high one; the
      // two bells drop as well, from note 84 to 79.
      return join({{0, gain(whoosh(0.5, 800, 4000, 2.0, rng), 1.2)},
                   {0.05, gain(sparkle(0.6, 16, 6000, 2500, 1, rng), 0.6)},
                   {0, notes(Inst::Glock, {{84, 0, 0.2, 0.5}, {79, 0.08, 0.2, 0.4}}, rng)}});
  }
}

// A fast rising or falling chord arpeggio on an instrument.
Mono arpeggio(Inst inst, std::vector<double> midis, double spacing, double len, double vel, Rng& rng) {
  // The order of the notes decides the direction; nothing is sorted. Three notes spaced 0.07 s
  // with a length of 0.3 start at 0, 0.07 and 0.14 and end at 0.44, so they build up into a chord.
  std::vector<NoteAt> list;
  for (size_t i = 0; i < midis.size(); ++i) list.push_back({midis[i], spacing * double(i), len, vel});
  return notes(inst, list, rng);
}

// Buzzy snore for the sleeping pill.
Mono snore(Rng& rng) {
  Mono out;
  // Three snores of 0.35 s start 0.38 s apart, which leaves a breath of 0.03 s between them. Each
  // is brighter and quieter than the one before: the filter sits at 900, 1200 and 1500 Hz and the
  // levels are 0.9, 0.75 and 0.6.
  for (int k = 0; k < 3; ++k) {
    double len = 0.35;
    size_t n = toSamples(len);
    Mono z(n);
    Svf f;
    f.set(900 + 300 * k, 2.0);
    double ph = 0;
    for (size_t i = 0; i < n; ++i) {
      double u = double(i) / double(n);
      // The pitch climbs by a quarter within a snore and by 12 percent from one to the next, so
      // they start at 160, 179 and 201 Hz.
      double hz = 160 * (1 + 0.25 * u) * std::pow(1.12, k);
      // The phase is summed step by step because hz changes with every sample; multiplying the
      // time by the current hz would bend the pitch wrongly. It counts cycles and is not wrapped
      // here, reaching about 63 in the first snore.
      ph += hz / kRate;
      double env = std::sin(kPi * u);
      // u * len is the time in seconds, so the level flutters 30 times a second between 0.4 and 1,
      // which gives the rattle.
      double buzz = polyBlepSaw(ph, hz / kRate) * (0.7 + 0.3 * std::sin(2 * kPi * 30 * u * len));
      z[i] = float(env * f.band(buzz + 0.3 * rng.noise()));
    }
    mixAt(out, z, 0.38 * k, 0.9 - 0.15 * k);
  }
  return out;
}

// Water lapping against a hull, with a creak.
Mono boat(Rng& rng) {
  size_t n = toSamples(1.6);
  Mono out(n);
  Svf f;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    // The centre swings between 150 and 850 Hz, 1.3 times a second, and so stays above zero.
    if ((i & 15) == 0) f.set(500 + 350 * std::sin(2 * kPi * 1.3 * t), 1.2);
    // Three factors: a fade-in over 0.1 s, a fade-out over the last 0.4 s, and a swell between 0.2
    // and 1 for the lapping. The 1.6 repeats the length given to toSamples above; change both
    // together, or the fade-out misses the end.
    double env = std::min(1.0, t / 0.1) * std::min(1.0, (1.6 - t) / 0.4) * (0.6 + 0.4 * std::sin(2 * kPi * 2.6 * t));
    out[i] = float(env * f.band(rng.noise()));
  }
  // Creak: a slow rasp of a bowed wooden resonance.
  Mono creak(toSamples(0.5));
  Svf r;
  // The high second argument, 8 against 1.2 for the water, makes a narrow filter that rings when a
  // pulse hits it.
  r.set(620, 8);
  for (size_t i = 0; i < creak.size(); ++i) {
    double t = double(i) / kRate;
    // The fractional part of a growing phase gives a pulse that is on for 8 percent of each cycle.
    // Because the phase holds a t squared term, the rate rises from 35 pulses a second to 60 at
    // the end of the half second, like a plank under growing strain.
    double pulse = std::fmod(t * (35 + 25 * t), 1.0) < 0.08 ? 1.0 : 0.0;
    creak[i] = float(std::sin(kPi * t / 0.5) * r.band(pulse));
  }
  // The creak fills 0.4 to 0.9 s, well inside the water, so it does not lengthen the cue.
  mixAt(out, creak, 0.4, 0.8);
  return out;
}

Mono gallop(Rng& rng) {
  Mono out;
  for (int bar = 0; bar < 4; ++bar) {
    // A bar holds three beats at 0, 0.075 and 0.15 s and then rests until 0.36; that rest makes
    // the gallop.
    double t0 = bar * 0.36;
    for (int k = 0; k < 3; ++k) {
      Mono clop = step(rng.range(700, 900), 0.07, 0.0, rng);
      mixInto(clop, modal(rng.range(1200, 1500), {{1, 1, 0.02}}, 0.04), 0, 0.5);
      // The comparison counts as 1 for the third beat, which lands at full level while the first
      // two stay at 0.7.
      mixAt(out, clop, t0 + 0.075 * k, 0.7 + 0.3 * (k == 2));
    }
  }
  return out;
}

Mono campfire(Rng& rng) {
  Mono out = gain(whoosh(0.6, 300, 1500, 0.9, rng), 1.3);
  mixAt(out, thump(70, 0.3, rng), 0, 0.5);
  for (int k = 0; k < 14; ++k) {
    // Crackles start between 0.15 and 1.05 s, so the fire goes on crackling after the 0.6 s whoosh
    // of its lighting has ended.
    double at = 0.15 + rng.uniform() * 0.9;
    Mono crackle = noiseBurst(0.015, rng.range(2000, 5000), 2000, 2.0, 0.0003, 0.003, rng);
    mixAt(out, crackle, at, rng.range(0.4, 1.0));
  }
  return out;
}

Mono failTune(Rng& rng) {
  // Four notes, each a semitone lower and softer than the last. They start 0.26 s apart and last
  // 0.22, so they are detached, except for the final one, which is held for 0.8 s.
  return notes(Inst::Brass, {{67, 0, 0.22, 0.6}, {66, 0.26, 0.22, 0.55}, {65, 0.52, 0.22, 0.5}, {64, 0.78, 0.8, 0.45}}, rng);
}

// ---- the table ------------------------------------------------------------------

struct Fx {
  // The path leaves out the leading "Sounds/", which effectCues adds. make is a plain function
  // pointer, so the table takes named functions such as boat directly, and lambdas only if they
  // capture nothing.
  const char* path;
  Mono (*make)(Rng&);
};

// Each path becomes part of the cue's name exactly as written, spaces, brackets and spelling
// included, so correcting a word here renames the sound.
const Fx kEffects[] = {
    // Interface.
    {"SFX/BasicPopout", [](Rng& r) { return join({{0, pop(420, 900, 0.16, r)}, {0.03, gain(sweep(900, 1400, 0.1, 0.03), 0.3)}}); }},
    {"SFX/WorldScreenPop", [](Rng& r) { return join({{0, gain(whoosh(0.25, 600, 2500, 1.2, r), 0.8)}, {0.08, pop(500, 1100, 0.18, r)}}); }},
    {"SFX/WorldScreenPop(unlock)", [](Rng& r) { return join({{0, pop(500, 1100, 0.18, r)}, {0.1, arpeggio(Inst::Glock, {79, 84, 88}, 0.07, 0.3, 0.7, r)}}); }},
    {"SFX/Button (Popup)", [](Rng& r) { return join({{0, pop(700, 1200, 0.09, r)}, {0, gain(modal(2400, {{1, 1, 0.02}}, 0.04), 0.3)}}); }},
    {"SFX/Button (Wood)", [](Rng& r) { return join({{0, modal(620, {{1, 1, 0.07}, {2.6, 0.4, 0.03}, {4.1, 0.2, 0.015}}, 0.15)}, {0, gain(noiseBurst(0.02, 1800, 1500, 1, 0.0005, 0.004, r), 0.4)}}); }},
    {"SFX/Button (Guide)", [](Rng& r) { return notes(Inst::Glock, {{84, 0, 0.2, 0.6}, {91, 0.06, 0.3, 0.5}}, r); }},
    {"SFX/Get rewardGold", [](Rng& r) {
       Mono out;
       // The pitches come in two groups of three, the second three semitones higher: notes 83, 85,
       // 87, then 86, 88, 90.
       for (int k = 0; k < 6; ++k) mixAt(out, coin(83 + (k % 3) * 2 + (k / 3) * 3, r), 0.07 * k, 0.8);
       mixAt(out, sparkle(0.6, 10, 4000, 8000, 0, r), 0.1, 0.4);
       return out;
     }},
    {"SFX/Get quests", [](Rng& r) { return join({{0, gain(whoosh(0.2, 2000, 5000, 1.0, r), 0.6)}, {0.08, arpeggio(Inst::Glock, {76, 81}, 0.1, 0.4, 0.7, r)}}); }},
    {"SFX/Get quest reward", [](Rng& r) { return join({{0, arpeggio(Inst::Bell, {72, 76, 79, 84}, 0.08, 0.6, 0.7, r)}, {0.25, gain(sparkle(0.6, 12, 3000, 8000, 1, r), 0.5)}}); }},
    {"SFX/GetHeart", [](Rng& r) { return join({{0, arpeggio(Inst::EPiano, {72, 79, 84}, 0.07, 0.35, 0.8, r)}, {0.05, gain(pop(300, 700, 0.2, r), 0.5)}, {0.15, gain(sparkle(0.4, 6, 4000, 7000, 1, r), 0.4)}}); }},
    {"SFX/Get Booter", [](Rng& r) { return join({{0, gain(sweep(300, 1200, 0.35, 0.3), 0.5)}, {0.25, arpeggio(Inst::Glock, {79, 86}, 0.08, 0.4, 0.7, r)}, {0.2, gain(sparkle(0.4, 8, 4000, 8000, 1, r), 0.4)}}); }},
    {"SFX/Footstep upgraded", [](Rng& r) { return join({{0, gain(sparkle(0.8, 18, 2000, 8000, 1, r), 0.7)}, {0.3, arpeggio(Inst::Bell, {84, 88, 91}, 0.06, 0.5, 0.5, r)}}); }},
    {"SFX/Unlock level", [](Rng& r) { return join({{0, modal(1800, {{1, 1, 0.03}, {2.4, 0.6, 0.02}}, 0.06)}, {0.07, modal(1300, {{1, 1, 0.04}, {2.1, 0.5, 0.03}}, 0.08)}, {0.15, arpeggio(Inst::Glock, {72, 76, 79, 84}, 0.07, 0.5, 0.7, r)}}); }},
    {"SFX/DailyGift getGold", [](Rng& r) {
       Mono out;
       // Notes 82, 85, 88 and 91 go round three times. The random delay of up to 0.02 s is less
       // than the 0.05 s step, so the coins spill unevenly but keep their order.
       for (int k = 0; k < 12; ++k) mixAt(out, coin(82 + 3 * (k % 4), r), 0.05 * k + r.range(0, 0.02), 0.5 + 0.5 * r.uniform());
       return out;
     }},
    {"SFX/DailyGift openBox", [](Rng& r) { return join({{0, obstacle(1, r)}, {0.12, pop(300, 800, 0.2, r)}, {0.2, arpeggio(Inst::Bell, {79, 84, 88, 91}, 0.06, 0.6, 0.6, r)}, {0.25, gain(sparkle(0.7, 14, 3000, 8000, 1, r), 0.5)}}); }},
    {"SFX/Boat", boat},
    {"SFX/HorseRun", gallop},
    {"SFX/Teleport (Cat)", [](Rng& r) { return join({{0, gain(whoosh(0.7, 3000, 300, 1.5, r), 1.2)}, {0, gain(fm(330, 0.8, 1.5, 4, 0.5, 0.3, 0.35), 0.5)}, {0.1, gain(sweep(900, 200, 0.6, 0.3), 0.3)}}); }},
    {"SFX/Teleport (Merchant)", [](Rng& r) { return join({{0, gain(whoosh(0.4, 500, 3000, 1.5, r), 1.0)}, {0.1, pop(400, 900, 0.2, r)}, {0.1, gain(sparkle(0.5, 10, 3000, 8000, 1, r), 0.5)}}); }},
    // In the stage.
    {"SFX/InGame/Knight Guide", [](Rng& r) { return notes(Inst::Glock, {{79, 0, 0.2, 0.6}, {84, 0.12, 0.35, 0.6}}, r); }},
    {"SFX/InGame/Guide fillsup", [](Rng& r) { return join({{0, gain(sweep(500, 1500, 0.5, 0.6, 0.05), 0.5)}, {0, gain(sparkle(0.5, 8, 2500, 6000, 1, r), 0.5)}}); }},
    {"SFX/InGame/Guide filled", [](Rng& r) { return join({{0, arpeggio(Inst::Bell, {72, 76, 79, 84}, 0.03, 0.8, 0.6, r)}, {0.05, gain(sparkle(0.8, 14, 3000, 8000, 0, r), 0.5)}}); }},
    {"SFX/InGame/GuideIcon (Get key)", [](Rng& r) { return join({{0, gain(debris(0.25, 6, 3000, 5000, 0.08, r), 0.8)}, {0.12, arpeggio(Inst::Glock, {84, 88, 91, 96}, 0.05, 0.4, 0.6, r)}}); }},
    {"SFX/InGame/level Fail", failTune},
    {"SFX/InGame/Booster/Booster (Hammer)", [](Rng& r) { return join({{0, gain(whoosh(0.2, 600, 1800, 1.2, r), 0.8)}, {0.16, thump(80, 0.35, r)}, {0.16, gain(obstacle(2, r), 0.6)}}); }},
    {"SFX/InGame/Booster/Booster (Sward)", [](Rng& r) { return join({{0, gain(whoosh(0.18, 2000, 7000, 2.0, r), 1.0)}, {0.1, modal(1900, {{1, 1, 0.5}, {2.71, 0.5, 0.3}, {5.1, 0.2, 0.1}}, 0.6)}}); }},
    {"SFX/InGame/Booster/Booster (Sleep pill)", [](Rng& r) { return join({{0, pop(600, 300, 0.15, r)}, {0.1, arpeggio(Inst::Glock, {84, 79, 76, 72}, 0.12, 0.4, 0.5, r)}}); }},
    {"SFX/InGame/Booster/Booster (Sleep pill) zzz", snore},
    {"SFX/InGame/FootStep", [](Rng& r) { return step(320, 0.12, 0.25, r); }},
    {"SFX/InGame/Collect (Coin)-1", [](Rng& r) { return coin(83, r); }},
    {"SFX/InGame/Collect (Log)-1", [](Rng& r) { return join({{0, modal(300, {{1, 1, 0.08}, {2.4, 0.5, 0.04}}, 0.15)}, {0.07, modal(360, {{1, 1, 0.08}, {2.4, 0.5, 0.04}}, 0.15)}, {0.12, pop(400, 900, 0.15, r)}}); }},
    {"SFX/InGame/Fellow Show", [](Rng& r) { return join({{0, pop(500, 1300, 0.15, r)}, {0.05, gain(sparkle(0.4, 8, 3000, 7000, 1, r), 0.5)}}); }},
    {"SFX/InGame/Fellow Bullet", [](Rng& r) { return join({{0, sweep(1600, 500, 0.18, 0.08)}, {0, gain(whoosh(0.15, 3000, 1000, 1.5, r), 0.5)}}); }},
    {"SFX/InGame/Wizrard Bullet", [](Rng& r) { return join({{0, gain(fm(700, 0.4, 2.01, 3, 0.5, 0.15, 0.15), 0.7)}, {0, gain(sweep(1200, 2400, 0.3, 0.1), 0.3)}, {0.03, gain(sparkle(0.35, 8, 3000, 7000, 1, r), 0.5)}}); }},
    {"SFX/InGame/Block Change", [](Rng& r) { return join({{0, gain(whoosh(0.16, 1500, 4000, 1.2, r), 0.8)}, {0.1, pop(700, 1000, 0.08, r)}}); }},
    {"SFX/InGame/Block Change (monsterAttack)", [](Rng& r) { return join({{0, gain(whoosh(0.25, 900, 300, 1.5, r), 1.0)}, {0.05, gain(fm(180, 0.3, 1.41, 3, 1, 0.1, 0.12), 0.6)}}); }},
    {"SFX/InGame/Overmatch", [](Rng& r) { return join({{0, arpeggio(Inst::Glock, {72, 76, 79, 84, 88, 91}, 0.045, 0.3, 0.7, r)}, {0, gain(whoosh(0.4, 800, 5000, 1.0, r), 0.5)}}); }},
    {"SFX/InGame/Block Change (overmatch)", [](Rng& r) { return join({{0, gain(whoosh(0.2, 2000, 6000, 1.2, r), 0.7)}, {0.05, gain(sparkle(0.3, 7, 4000, 8000, 1, r), 0.6)}, {0.1, pop(800, 1200, 0.08, r)}}); }},
    {"SFX/InGame/Campfire ON", campfire},
    {"SFX/InGame/Move_Knight", [](Rng& r) { return join({{0, step(300, 0.1, 0.2, r)}, {0.02, gain(debris(0.05, 3, 3500, 5000, 0.04, r), 0.3)}, {0.22, step(280, 0.1, 0.2, r)}}); }},
    {"SFX/InGame/Move_Princess", [](Rng& r) { return join({{0, gain(step(500, 0.07, 0.1, r), 0.7)}, {0.16, gain(step(520, 0.07, 0.1, r), 0.7)}, {0.05, gain(modal(2637, {{1, 1, 0.3}}, 0.3), 0.2)}}); }},
    {"SFX/InGame/Move_Wizard", [](Rng& r) { return join({{0, gain(whoosh(0.35, 800, 1600, 0.8, r), 1.2)}, {0.25, modal(700, {{1, 1, 0.05}, {2.5, 0.4, 0.03}}, 0.1)}}); }},
    {"SFX/InGame/Knight Attack-2", [](Rng& r) { return join({{0, gain(whoosh(0.18, 1500, 6000, 1.5, r), 1.0)}, {0.12, thump(110, 0.2, r)}, {0.12, gain(noiseBurst(0.1, 2500, 1200, 1.0, 0.001, 0.02, r), 0.6)}}); }},
    // The cat's actions.
    {"SFX/InGame/Boss/Boss (wing)", [](Rng& r) { return join({{0, gain(whoosh(0.25, 250, 700, 0.9, r), 1.3)}, {0.3, gain(whoosh(0.25, 250, 700, 0.9, r), 1.1)}}); }},
    {"SFX/InGame/Boss/Boss (attack)", [](Rng& r) { return join({{0, gain(whoosh(0.22, 1200, 5000, 1.5, r), 1.0)}, {0.15, gain(noiseBurst(0.15, 5000, 2500, 3.0, 0.001, 0.03, r), 0.8)}, {0.19, gain(noiseBurst(0.12, 4500, 2200, 3.0, 0.001, 0.03, r), 0.6)}}); }},
    {"SFX/InGame/Boss/Boss (attackDamage)", [](Rng& r) { return join({{0, thump(70, 0.45, r)}, {0, gain(noiseBurst(0.3, 1800, 500, 0.8, 0.001, 0.06, r), 0.8)}, {0.02, gain(debris(0.3, 10, 600, 2000, 0.03, r), 0.4)}}); }},
    {"SFX/InGame/Boss/Boss (jump)", [](Rng& r) { return join({{0, gain(whoosh(0.35, 300, 2000, 1.2, r), 1.2)}, {0, gain(sweep(200, 500, 0.3, 0.2), 0.3)}}); }},
    {"SFX/InGame/Boss/Boss (landing)", [](Rng& r) { return join({{0, thump(55, 0.6, r)}, {0.02, gain(noiseBurst(0.6, 400, 120, 0.6, 0.003, 0.2, r), 0.8)}}); }},
    {"SFX/InGame/Boss/Boss (move)", [](Rng& r) { return join({{0, gain(step(200, 0.15, 0.1, r), 0.8)}, {0, gain(whoosh(0.4, 400, 900, 0.8, r), 0.7)}, {0.25, gain(step(190, 0.15, 0.1, r), 0.7)}}); }},
    // The crab's actions.
    {"SFX/InGame/mBoss1/mBoss1 (attack)", [](Rng& r) { return join({{0, gain(whoosh(0.15, 800, 3000, 1.2, r), 0.8)}, {0.12, modal(2600, {{1, 1, 0.03}, {1.6, 0.7, 0.02}}, 0.05)}, {0.15, modal(2300, {{1, 1, 0.03}, {1.7, 0.7, 0.02}}, 0.05)}, {0.14, thump(120, 0.2, r)}}); }},
    {"SFX/InGame/mBoss1/mBoss1 (move)", [](Rng& r) {
       Mono out;
       // Eight leg taps whose levels alternate between 0.6 and 1.0, so they are heard in pairs.
       for (int k = 0; k < 8; ++k) mixAt(out, modal(r.range(1800, 2600), {{1, 1, 0.02}, {1.8, 0.5, 0.01}}, 0.04), 0.06 * k + r.range(0, 0.015), 0.6 + 0.4 * (k % 2));
       mixAt(out, gain(step(250, 0.1, 0, r), 0.5), 0);
       // Falls at the fifth tap's time, 4 * 0.06, so the two body steps divide the run in halves.
       mixAt(out, gain(step(250, 0.1, 0, r), 0.5), 0.24);
       return out;
     }},
    {"SFX/InGame/mBoss1/mBoss1 (changeBlock)", [](Rng& r) {
       Mono out;
       for (int k = 0; k < 10; ++k) {
         double hz = r.range(400, 1000);
         // Each bubble rises an octave from a random start. It lasts 0.06 s and the next follows
         // about 0.04 s later, so they run into a froth.
         mixAt(out, sweep(hz, hz * 2, 0.06, 0.025), 0.04 * k + r.range(0, 0.02), 0.6);
       }
       mixAt(out, gain(whoosh(0.35, 1000, 3000, 1.2, r), 0.6), 0.1);
       return out;
     }},
    {"SFX/InGame/mBoss1/mBoss1 (defeat)", [](Rng& r) {
       Mono out;
       for (int k = 0; k < 9; ++k) {
         // Every bubble rises, but each starts at 0.85 of the one before, from 900 Hz down to
         // about 245 for the ninth, so the whole sinks.
         double hz = 900 * std::pow(0.85, k);
         mixAt(out, sweep(hz, hz * 1.8, 0.07, 0.03), 0.07 * k, 0.6);
       }
       // Lands while the last bubble, from 0.56 to 0.63 s, is still sounding, which ties the fall
       // to the bubbles.
       mixAt(out, thump(70, 0.5, r), 0.6, 1.0);
       return out;
     }},
    // The brute's actions.
    {"SFX/InGame/mBoss2/mBoss2 (attack)", [](Rng& r) { return join({{0, gain(whoosh(0.3, 200, 800, 0.9, r), 1.2)}, {0.25, thump(60, 0.5, r)}}); }},
    {"SFX/InGame/mBoss2/mBoss2 (move)", [](Rng& r) { return join({{0, thump(55, 0.35, r)}, {0.38, gain(thump(52, 0.35, r), 0.9)}}); }},
    {"SFX/InGame/mBoss2/mBoss2 (changeBlock)", [](Rng& r) { return join({{0, thump(50, 0.6, r)}, {0.02, gain(noiseBurst(0.7, 300, 90, 0.5, 0.01, 0.25, r), 0.9)}, {0.05, gain(debris(0.5, 14, 500, 1500, 0.03, r), 0.4)}}); }},
    {"SFX/InGame/mBoss2/mBoss2 (defeat)", [](Rng& r) { return join({{0, gain(whoosh(0.4, 600, 150, 1.0, r), 1.0)}, {0.35, thump(45, 0.8, r)}, {0.37, gain(noiseBurst(0.8, 250, 80, 0.5, 0.01, 0.3, r), 0.9)}}); }},
    // Bonus picks after a won stage.
    {"SFX/InGame/ClearBonus-1", [](Rng& r) { return join({{0, arpeggio(Inst::Glock, {79, 84, 88}, 0.06, 0.5, 0.7, r)}, {0.1, gain(sparkle(0.5, 10, 4000, 8000, 0, r), 0.4)}}); }},
    {"SFX/InGame/ClearBonus-2", [](Rng& r) { return join({{0, arpeggio(Inst::Bell, {84, 88, 91, 96}, 0.05, 0.6, 0.6, r)}, {0.1, gain(sparkle(0.6, 12, 4000, 8000, 1, r), 0.4)}}); }},
};

}  // namespace

// Only builds the list; no sound is computed until a cue's make is called with a generator. The
// table comes first, then 30 block cues, ten obstacle cues and the popup.
std::vector<Cue> effectCues() {
  std::vector<Cue> out;
  for (const Fx& fx : kEffects) {
    // Copied so that the closure holds the function pointer itself and not the loop's reference.
    auto make = fx.make;
    out.push_back({std::string("Sounds/") + fx.path, Kind::Effect, [make](Rng& r) { return monoClip(make(r)); }});
  }
  // Names run from "Block-1-1" to "Block-10-3". Both numbers are captured by value, since the
  // closures outlive the loops.
  for (int colour = 1; colour <= 10; ++colour)
    for (int variant = 1; variant <= 3; ++variant)
      out.push_back({"Sounds/SFX/InGame/BlockBreak/Block-" + std::to_string(colour) + "-" + std::to_string(variant),
                     Kind::Block, [colour, variant](Rng& r) { return monoClip(blockBreak(colour, variant, r)); }});
  for (int kind = 1; kind <= 10; ++kind)
    out.push_back({"Sounds/SFX/InGame/ObstacleBreak/Obstacle-" + std::to_string(kind), Kind::Effect,
                   [kind](Rng& r) { return monoClip(obstacle(kind, r)); }});
  // The quit popup's cue sits outside Sounds/.
  out.push_back({"Sound/Popout", Kind::Effect, [](Rng& r) { return monoClip(join({{0, pop(360, 760, 0.18, r)}, {0.04, gain(sweep(760, 1150, 0.1, 0.03), 0.3)}})); }});
  return out;
}

}  // namespace soundgen
