// Every character's voice and lines. A line is written in the syllable
// notation of speak() (synth.h): "[onset]vowel[>vowel]/seconds/start,peak,end pitch[/amp][!|~]".
#include "tools/soundgen/cues.h"

namespace soundgen {

namespace {

// Vibrato speed and jitter keep the Voice defaults, and growl, sub, sparkle and clicks stay at 0.
// The pitches in a line are semitones from f0: "hu/0.11/0,2,1" starts at 205 Hz, reaches 205 *
// 2^(2/12), about 230 Hz, at 40 % of its 0.11 s, and ends near 217 Hz.
Voice knight() {
  Voice v;  // young and brave: mid pitch, bright, steady
  v.f0 = 205;
  v.formants = 1.1;
  v.tilt = 1.05;
  v.breath = 0.035;
  v.vibrato = 0.12;
  return v;
}
// The vibrato of 0.55 semitones is the deepest of these voices, about 3.4 Hz at 104 Hz, and the
// jitter of 0.2 is well above the default 0.08, so long vowels waver. Formants below 1 move the
// resonances down, which suggests a larger head.
Voice wizard() {
  Voice v;  // old and grand: low, wide slow vibrato, breathy
  v.f0 = 104;
  v.formants = 0.92;
  v.tilt = 1.3;
  v.breath = 0.11;
  v.vibratoHz = 4.8;
  v.vibrato = 0.55;
  v.jitter = 0.2;
  return v;
}
// With f0 this high the lines reach far up: the peak of 9 semitones in "hu/0.3/7,9,6" is 820 *
// 2^(9/12), about 1379 Hz. Raising f0 raises that peak in proportion.
Voice fairy() {
  Voice v;  // tiny and high, with glints
  v.f0 = 820;
  v.formants = 1.45;
  v.tilt = 1.15;
  v.breath = 0.09;
  v.vibratoHz = 7;
  v.vibrato = 0.3;
  // No other voice in the table sets sparkle; the default of 0 leaves the glints out.
  v.sparkle = 1;
  return v;
}
// The questions are made by the contour alone: "hm/0.4/0,1,5" climbs from 82 Hz to about 109 Hz at
// its end, while the agreeing lines end below where they start.
Voice keeper() {
  Voice v;  // gruff, low, grumpy: rough and dark
  v.f0 = 82;
  v.formants = 0.86;
  v.tilt = 1.3;
  v.breath = 0.07;
  // Rate and amount of the roughness both default to 0, so a rough voice has to set the two
  // together.
  v.growlHz = 34;
  v.growl = 0.3;
  v.sub = 0.2;
  v.vibrato = 0.05;
  return v;
}
// The largest formant scale here, for the smallest head. A tilt below 1 lets the upper harmonics
// fall off more slowly, which keeps the voice thin and bright. The widest line, "wi/0.45/0,8,14",
// climbs 14 semitones, from 560 Hz to about 1257 Hz, more than an octave.
Voice fellow() {
  Voice v;  // small helpers: squeaky
  v.f0 = 560;
  v.formants = 1.55;
  v.tilt = 0.95;
  v.breath = 0.04;
  v.vibratoHz = 8;
  v.vibrato = 0.2;
  return v;
}
// The growl roughens the loudness 44 times a second, so one cycle takes about 23 ms and even a
// syllable of 0.12 s holds about five. Breath is not set and stays at the default 0.05.
Voice monster() {
  Voice v;  // cute small monsters: a mid growl
  v.f0 = 235;
  v.formants = 1.25;
  v.tilt = 1.0;
  v.growlHz = 44;
  v.growl = 0.45;
  v.sub = 0.12;
  v.vibrato = 0.1;
  return v;
}
// At 17 Hz a growl cycle lasts about 59 ms, slow enough to be heard as gurgling instead of a
// steady rasp; a syllable of 0.1 s gets less than two of them. Formants and tilt repeat the
// defaults of Voice, so those two lines matter only if the defaults change.
Voice crab() {
  Voice v;  // giant crab: gurgly voice with claw clicks and bubbles
  v.f0 = 128;
  v.formants = 1.0;
  v.tilt = 1.1;
  v.growlHz = 17;
  v.growl = 0.5;
  // Clicks are off by default, and this is the one voice that turns them on.
  v.clicks = 1;
  v.vibrato = 0.1;
  return v;
}
// The lowest f0 and the smallest formant scale of the table, with the strongest subharmonic. The
// last syllable of its dying line ends 9 semitones down, at 62 * 2^(-9/12), about 37 Hz, so
// lowering f0 further pushes the ends of such lines towards the edge of hearing.
Voice brute() {
  Voice v;  // big deep brute
  v.f0 = 62;
  v.formants = 0.78;
  v.tilt = 1.2;
  v.breath = 0.12;
  v.growlHz = 29;
  v.growl = 0.5;
  v.sub = 0.4;
  v.vibrato = 0.08;
  return v;
}
// The lowest tilt of these voices keeps the upper harmonics strong, which gives the sharp tone;
// the vowel A (ae) in many of the lines does the rest. The bends come from wide contours: the
// dying line falls from 3 to -10 semitones, about 440 Hz to 208 Hz.
Voice cat() {
  Voice v;  // sly villainous cat: nasal, bendy
  v.f0 = 370;
  v.formants = 1.2;
  v.tilt = 0.9;
  v.breath = 0.06;
  v.vibratoHz = 6;
  v.vibrato = 0.35;
  v.jitter = 0.15;
  return v;
}
// Close to the plain Voice: tilt and breath equal the defaults, so pitch, a slightly raised
// formant scale and a shallower vibrato make the character.
Voice merchant() {
  Voice v;  // chatty trader
  v.f0 = 165;
  v.formants = 1.04;
  v.tilt = 1.1;
  v.breath = 0.05;
  v.vibrato = 0.1;
  return v;
}
// The laugh is carried by its line: three "ho" start at 5, 4 and 3 semitones, each one step lower,
// and the last lands on f0. With the two pauses the written lengths add up to 0.22 + 0.04 + 0.22 +
// 0.04 + 0.4 = 0.92 s.
Voice king() {
  Voice v;  // deep and jolly
  v.f0 = 98;
  v.formants = 0.9;
  v.tilt = 1.2;
  v.breath = 0.05;
  v.vibratoHz = 5.2;
  v.vibrato = 0.25;
  return v;
}

// One clip to render. The voice is held as a function and not as a Voice, so the table is made of
// plain pointers to literals and functions, and several lines can share one character.
struct Line {
  const char* path;
  Voice (*voice)();
  const char* text;
};

// The path names the clip and also seeds its rendering, so renaming an entry can change how it
// sounds. To read a text: in "hx/0.18/0,0,-2 _0.06 x>u/0.4/-1,-2,-5~" an h on the vowel uh lasts
// 0.18 s, a pause of 0.06 s follows, then uh glides to u for 0.4 s while the pitch falls to 5
// semitones below f0.
const Line kLines[] = {
    // The knight.
    {"Knight/VOICE knight-0", knight, "hu/0.11/0,2,1! ha/0.22/3,5,2"},
    {"Knight/VOICE knight-1", knight, "ye>a/0.16/0,3,2 ho/0.32/4,7,3~"},
    {"Knight/VOICE knight-2", knight, "he>i/0.16/2,4,3 ya/0.26/5,7,4"},
    {"Knight/VOICE knight-3", knight, "a>i/0.14/0,2,1 ra>i/0.28/4,6,2"},
    {"Knight/VOICE knight-4", knight, "a/0.1/0,1,1 ho>i/0.34/3,6,2"},
    {"Knight/VOICE knight-5", knight, "wo/0.2/0,3,2 ho/0.26/5,7,3"},
    {"Knight/VOICE knight-6", knight, "yo/0.15/2,3,2 ho/0.32/4,6,1~"},
    {"Knight/VOICE knight-7", knight, "he>i/0.22/3,7,4 _0.06 ha/0.1/3,4,3! ha/0.14/4,5,2"},
    {"Knight/VOICE knight(disappointment)-0", knight, "a>u/0.55/2,0,-4~"},
    {"Knight/VOICE knight(disappointment)-1", knight, "m/0.5/0,-1,-4~"},
    {"Knight/VOICE knight(disappointment)-2", knight, "o/0.2/1,2,0 no/0.42/0,-1,-5~"},
    {"Knight/VOICE knight(disappointment)-3", knight, "hx/0.18/0,0,-2 _0.06 x>u/0.4/-1,-2,-5~"},
    {"Knight/VOICE knight (reach)-1", knight, "ha/0.25/3,6,4"},
    {"Knight/VOICE knight (reach)-2", knight, "ye/0.28/2,6,5"},
    {"Knight/VOICE knight (get)-4", knight, "ga/0.12/2,4,3! di/0.22/5,8,6"},
    {"Knight/VOICE knight(sure)-1", knight, "o/0.12/2,3,2 ke>i/0.25/4,7,5"},
    {"Knight/VOICE knight(sure)-6", knight, "m/0.14/2,3,2 _0.04 hm/0.2/3,6,5"},
    {"Knight/VOICE knight(sure)-10", knight, "ye>a/0.3/3,6,3"},
    {"Knight/VOICE knight(LevelClear)-4", knight, "ya>i/0.35/4,9,7 _0.05 hu/0.12/5,6,6 re>i/0.4/7,10,8"},
    {"Knight/VOICE knight(LevelClear)-5", knight, "wu/0.25/3,7,6 _0.03 hu/0.36/6,11,9"},
    {"Knight/VOICE knight(attack)-1", knight, "ha/0.2/4,6,1!"},
    {"Knight/VOICE knight(attack)-3", knight, "ta/0.18/3,5,0!"},
    {"Knight/VOICE knight(attack)-8", knight, "hi/0.1/2,3,3! ya/0.26/5,7,1!"},
    {"Knight/VOICE knight (surprise)-1", knight, "wo>a/0.3/0,6,8"},
    {"Knight/VOICE knight (surprise)-3", knight, "hx/0.14/5,3,0!"},
    {"Knight/VOICE knight(fighting)-4", knight, "hu/0.08/2,3,2! hu/0.08/3,4,3! ha/0.24/5,7,3"},
    {"knight/VOICE knight (Refresh)", knight, "hm/0.25/0,2,1 _0.05 hu/0.12/3,5,4!"},
    {"Knight/VOICE knight (Refresh) part", knight, "hx/0.25/0,2,5"},
    // The wizard.
    {"Wizard/VOICE Wizard (Finishing)", wizard, "hm/0.4/0,2,1 _0.05 ha/0.7/3,7,4~"},
    {"Wizard/VOICE Wizard (Attack)-5", wizard, "o>u/0.4/0,3,2 ma/0.45/4,7,2~"},
    {"Wizard/VOICE Wizard (Attack)-6", wizard, "ha/0.2/2,4,3 sa/0.6/5,9,5~"},
    // The fairy.
    {"Fairy/VOICE fairy(upgrade)-0", fairy, "o>u/0.3/0,4,5"},
    {"Fairy/VOICE fairy(upgrade)-1", fairy, "hi/0.09/4,5,4! hi/0.09/5,6,5! hi/0.14/6,7,4"},
    {"Fairy/VOICE fairy(upgrade)-2", fairy, "ya>i/0.35/2,6,8"},
    {"Fairy/VOICE fairy(upgrade)-3", fairy, "hi>e/0.18/3,5,5 ya/0.2/6,4,2"},
    {"Fairy/VOICE fairy(find)-0", fairy, "o/0.15/0,3,3 _0.05 ha>i/0.25/5,8,7"},
    {"Fairy/VOICE fairy(find)-1", fairy, "yu/0.2/3,5,4 hu/0.3/7,9,6~"},
    {"Fairy/VOICE fairy(find)-2", fairy, "hi/0.07/7,8,7! hi/0.07/6,7,6! hi/0.07/5,6,5! hi/0.12/4,5,2"},
    {"Fairy/VOICE fairy(worry)", fairy, "o>u/0.45/2,0,-2~ _0.08 m/0.2/0,2,4"},
    // The door keeper.
    {"DoorKeeper/VOICE Keeper (what)-1", keeper, "hm/0.4/0,1,5"},
    {"DoorKeeper/VOICE Keeper (what)-2", keeper, "hx/0.3/0,2,6"},
    {"DoorKeeper/VOICE Keeper (what)-4", keeper, "e/0.25/0,3,5 _0.05 m/0.3/2,0,-2"},
    {"DoorKeeper/VOICE Keeper (what)-6", keeper, "o>i/0.35/2,4,0"},
    {"DoorKeeper/VOICE Keeper (ok)-1", keeper, "m/0.18/1,2,1 _0.04 hm/0.28/3,2,-2"},
    {"DoorKeeper/VOICE Keeper (ok)-2", keeper, "hm/0.35/2,0,-3!"},
    {"DoorKeeper/VOICE Keeper (ok)-3", keeper, "a/0.3/2,1,-1 go/0.35/0,-1,-4~"},
    // The fellows.
    {"Fellow/VOICE Fellow (Disappear)-7", fellow, "ba>i/0.2/0,3,5 _0.02 i/0.2/6,9,12~"},
    {"Fellow/VOICE Fellow (Disappear)-8", fellow, "pi/0.08/2,3,3! pi/0.12/5,6,5!"},
    {"Fellow/VOICE Fellow (Disappear)-9", fellow, "wi/0.45/0,8,14~"},
    {"Fellow/VOICE Fellow (Attack)-1", fellow, "ha/0.16/3,6,2!"},
    {"Fellow/VOICE Fellow (Attack)-2", fellow, "ta/0.08/2,3,2! ta/0.14/5,6,4!"},
    {"Fellow/VOICE Fellow (Appear)-4", fellow, "ha>i/0.22/2,6,5"},
    {"Fellow/VOICE Fellow (Appear)-12", fellow, "pu/0.07/0,1,1! ya>i/0.25/4,7,6"},
    {"Fellow/VOICE Fellow (Appear)-13", fellow, "u>o/0.25/0,3,6"},
    // The small monsters.
    {"Monster/VOICE Monster(Defeat)-1", monster, "u>a/0.5/4,2,-6~"},
    {"Monster/VOICE Monster(Defeat)-2", monster, "i/0.3/7,9,3"},
    {"Monster/VOICE Monster(Defeat)-3", monster, "u/0.12/3,1,0! _0.06 o/0.4/1,-2,-6~"},
    {"Monster/VOICE Monster(Defeat)-7", monster, "be/0.35/2,-1,-5~"},
    {"Monster/VOICE Monster(Attack)-2", monster, "rx/0.35/0,2,-1"},
    {"Monster/VOICE Monster(Attack)-4", monster, "ra/0.25/2,5,1!"},
    {"Monster/VOICE Monster(Attack)-6", monster, "ga/0.12/0,2,1 ra/0.3/3,4,0"},
    {"Monster/VOICE Monster(Attack)-9", monster, "na>A/0.3/1,4,2!"},
    {"Monster/VOICE Monster(Attack)-12", monster, "rx/0.2/0,1,1 ra/0.22/3,5,1!"},
    // The giant crab.
    {"MBoss-1/VOICE mBoss-1 (attack)-1", crab, "ka/0.25/2,4,0!"},
    {"MBoss-1/VOICE mBoss-1 (attack)-2", crab, "bu/0.15/0,2,1 ba/0.25/3,4,0"},
    {"MBoss-1/VOICE mBoss-1 (attack)-3", crab, "ha/0.4/1,4,-1"},
    {"MBoss-1/VOICE mBoss-1 (attack)-6", crab, "ki/0.1/4,5,4! ki/0.15/5,6,3!"},
    {"MBoss-1/VOICE mBoss-1 (defeat)-3", crab, "bu/0.15/0,1,0 _0.05 bu/0.15/-1,0,-1 o/0.5/0,-3,-7~"},
    {"MBoss-1/VOICE mBoss-1 (defeat)-4", crab, "a>o/0.6/2,0,-6~"},
    {"MBoss-1/VOICE mBoss-1 (jump)-1", crab, "hu/0.18/0,5,7!"},
    {"MBoss-1/VOICE mBoss-1 (jump)-3", crab, "ha/0.2/2,6,6!"},
    {"MBoss-1/VOICE mBoss-1 (jump)-9", crab, "wu/0.2/0,4,6!"},
    {"MBoss-1/VOICE mBoss-1 (landing)-1", crab, "u/0.18/0,-2,-4!"},
    {"MBoss-1/VOICE mBoss-1 (landing)-4", crab, "m/0.2/0,-2,-3!"},
    {"MBoss-1/VOICE mBoss-1 (stress)-1", crab, "rx/0.3/0,1,0 bu/0.2/2,1,0"},
    {"MBoss-1/VOICE mBoss-1 (stress)-2", crab, "nx/0.3/3,5,4!"},
    {"MBoss-1/VOICE mBoss-1 (die)-2", crab, "u>a/0.5/5,6,2 a>o/0.8/2,-4,-9~"},
    // The brute.
    {"MBoss-2/VOICE mBoss-2 (attack)-1", brute, "ra/0.4/2,5,0!"},
    {"MBoss-2/VOICE mBoss-2 (attack)-3", brute, "hx/0.3/2,4,0!"},
    {"MBoss-2/VOICE mBoss-2 (attack)-4", brute, "ga/0.1/0,1,1 ra/0.4/3,4,-1"},
    {"MBoss-2/VOICE mBoss-2 (attack)-7", brute, "do/0.35/3,2,-2!"},
    {"MBoss-2/VOICE mBoss-2 (defeat)-1", brute, "o>a/0.7/4,2,-5~"},
    {"MBoss-2/VOICE mBoss-2 (defeat)-2", brute, "x/0.2/3,1,0! _0.05 x>u/0.5/0,-3,-6~"},
    {"MBoss-2/VOICE mBoss-2 (defeat)-5", brute, "no>u/0.8/2,0,-5~"},
    {"MBoss-2/VOICE mBoss-2 (jump)-2", brute, "hx/0.25/0,4,5!"},
    {"MBoss-2/VOICE mBoss-2 (jump)-5", brute, "ha/0.3/0,4,6"},
    {"MBoss-2/VOICE mBoss-2 (jump)-9", brute, "ya/0.3/1,5,4!"},
    {"MBoss-2/VOICE mBoss-2 (landing)-4", brute, "u/0.22/2,-1,-3!"},
    {"MBoss-2/VOICE mBoss-2 (landing)-6", brute, "m/0.25/1,-1,-2!"},
    {"MBoss-2/VOICE mBoss-2 (landing)-7", brute, "ho/0.25/1,-2,-3!"},
    {"MBoss-2/VOICE mBoss-2 (stress)-1", brute, "rx/0.6/0,2,-1"},
    {"MBoss-2/VOICE mBoss-2 (stress)-2", brute, "hm/0.55/2,3,0"},
    {"MBoss-2/VOICE mBoss-2 (die)-3", brute, "ra/0.4/4,6,3 a>u/1.0/3,-3,-9~"},
    // The cat.
    {"Cat/VOICE Cat(Kidnap ingame)", cat, "nA/0.3/0,3,2 ha/0.12/4,4,3! ha/0.12/3,3,2! ha/0.22/2,1,-2~"},
    {"Cat/VOICE Cat(Kidnap ingame)-2", cat, "mi>a/0.3/0,5,4 a>u/0.35/4,2,-3~"},
    {"Cat/VOICE Cat(stress)-2", cat, "sa/0.3/3,5,2 _0.03 ra>u/0.3/4,2,0"},
    {"Cat/VOICE Cat(stress)-3", cat, "mi>A/0.35/2,7,9"},
    {"Cat/VOICE Cat(stress)-6", cat, "nx/0.35/2,4,1"},
    {"Cat/VOICE Cat(Attack)-2", cat, "nA/0.25/3,6,2!"},
    {"Cat/VOICE Cat(Attack)-5", cat, "si/0.15/4,5,4 ya/0.25/6,8,3!"},
    {"Cat/VOICE Cat(Attack)-7", cat, "mi/0.15/2,5,6 ya>u/0.3/8,7,2"},
    {"Cat/VOICE Cat(Defeat)-2", cat, "ma>o/0.5/5,2,-2 o>u/0.5/-1,-4,-8~"},
    {"Cat/VOICE Cat(Defeat)-5", cat, "nA/0.8/6,3,-5~"},
    {"Cat/VOICE Cat(jump)-2", cat, "hu/0.1/0,3,3! nA/0.2/5,8,8"},
    {"Cat/VOICE Cat(jump)-3", cat, "mA/0.2/3,8,9!"},
    {"Cat/VOICE Cat(Landing)-3", cat, "mu/0.15/2,0,-1!"},
    {"Cat/VOICE Cat(Landing)-4", cat, "sA/0.2/2,0,-2!"},
    {"Cat/VOICE Cat(Die)-5", cat, "ya>o/0.6/5,8,4 o>u/0.9/3,-3,-10~"},
    {"Cat/VOICE Cat(laugh)", cat, "nA/0.22/3,6,5 _0.04 ha/0.11/7,7,6! ha/0.11/6,6,5! ha/0.11/5,5,4! ha/0.3/4,3,-2~"},
    // The merchant and the king.
    {"Merchant/VOICE Merchant(Surprise)-1", merchant, "o/0.14/2,5,5! ho/0.2/6,8,7 _0.05 a/0.25/4,6,9"},
    {"Merchant/VOICE Merchant(Bored)-4", merchant, "hm/0.4/0,-1,-2 _0.08 e>a/0.4/0,-2,-4~ _0.05 da/0.12/2,2,2! da/0.2/0,0,-2~"},
    {"King/VOICE King(Happy)-6", king, "ho/0.22/5,6,4 _0.04 ho/0.22/4,5,3 _0.04 ho/0.4/3,4,0~"},
};

}  // namespace

// Nothing is synthesised here: an entry becomes a Cue whose function calls speak() when the cue is
// rendered. The cues keep the order of the table.
std::vector<Cue> voiceCues() {
  std::vector<Cue> out;
  for (const Line& l : kLines) {
    std::string path = std::string("Sounds/VOICE/") + l.path;
    Voice v = l.voice();
    std::string text = l.text;
    // The lambda holds copies of the voice, the text and the path, because the cue outlives the
    // locals of this loop. The Rng it is handed stays unused: the seed comes from the path, so a
    // clip does not depend on which cues were rendered before it, and lines with equal text still
    // have seeds of their own.
    out.push_back({path, Kind::Voice, [v, text, path](Rng&) { return monoClip(speak(v, text, hashText(path))); }});
  }
  return out;
}

}  // namespace soundgen
