// lumo-soundgen: synthesises every sound of the game into Ogg Vorbis files.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "tools/soundgen/cues.h"
#include "tools/soundgen/output.h"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

// Renders the selected cues to finished Ogg bytes, then writes, compares, measures or pictures
// them. main reads the arguments, filters the cues by path and, for every command but --list,
// passes each to render, which makes the clip, levels it with finish and encodes it. The random
// seed and the stream serial come from the cue's path, so a sound does not depend on which others
// are rendered, and --check can compare whole files byte for byte. The exit code is 0 on success,
// 1 for a failed write or a file that is not current, and 2 for bad arguments.
const char* kUsage =
    "usage: lumo-soundgen [--only TEXT] COMMAND\n"
    "  --out DIR        write every sound under DIR (DIR = resources/ updates them in place)\n"
    "  --check DIR      regenerate in memory; exit 1 listing every file that differs or is missing\n"
    "  --list           print the resource path of every sound\n"
    "  --report         per sound: length, peak and RMS in dBFS; then the totals\n"
    "  --sheet FILE.png waveform and spectrogram of every sound on one picture\n"
    "  --only TEXT      restrict any command to the sounds whose path contains TEXT\n"
    "  --excerpt S      with --sheet: picture only the first S seconds of each sound\n";

// Levels are in dB relative to full scale. Loops carry 0 as maxSeconds, which finish does not read
// for them.
struct Target {
  double peakDb;   // ceiling of the peaks
  double loudDb;   // short sounds: RMS of their loudest 100 ms; loops: their RMS
  double quality;  // Vorbis quality
  double maxSeconds;  // short sounds longer than this fade out to it
};

Target targetOf(Kind kind) {
  switch (kind) {
    case Kind::Music: return {-1.0, -17.0, 0.3, 0};
    case Kind::Ambience: return {-3.0, -24.0, 0.3, 0};
    case Kind::Effect: return {-3.0, -13.0, 0.35, 2.0};
    case Kind::Block: return {-5.0, -16.0, 0.35, 0.6};  // they play constantly: a little softer
    case Kind::Voice: return {-3.0, -13.0, 0.35, 2.5};
  }
  return {-3, -13, 0.35, 2.0};
}

// A memoryless soft knee below the ceiling: transients round off instead of
// clipping, and a loop stays seamless.
void softLimit(Mono& m, double ceiling) {
  // Samples up to 70% of the ceiling pass unchanged; only louder ones are bent.
  const double knee = ceiling * 0.7;
  for (float& s : m) {
    double a = std::fabs(s);
    if (a > knee) {
      // The curve leaves the knee with slope 1, so there is no corner, and flattens towards the
      // ceiling. With a ceiling of 0.7 the knee is 0.49, and a sample of 0.7 becomes 0.49 + 0.21 *
      // tanh(1), about 0.65.
      a = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
      s = float(s < 0 ? -a : a);
    }
  }
}

// Keeps a running sum of squares over the last 100 ms and remembers the largest, so the cost does
// not grow with the window.
double loudestWindow(const Mono& m) {
  const size_t w = toSamples(0.1);
  double best = 0, sum = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    sum += double(m[i]) * m[i];
    if (i >= w) sum -= double(m[i - w]) * m[i - w];
    best = std::max(best, sum);
  }
  // A clip shorter than the window is averaged over its own length; otherwise a 50 ms click would
  // measure too quiet and be boosted too far. The inner max avoids dividing by zero for an empty
  // clip.
  return std::sqrt(best / double(std::min(w, std::max<size_t>(1, m.size()))));
}

// Pools the samples of both channels into one figure; an empty right channel adds nothing.
double rmsOf(const Clip& c) {
  double sum = 0;
  size_t n = 0;
  for (const Mono* ch : {&c.left, &c.right})
    for (float s : *ch) {
      sum += double(s) * s;
      ++n;
    }
  return n ? std::sqrt(sum / double(n)) : 0;
}

void applyGain(Clip& c, double g) {
  scale(c.left, g);
  scale(c.right, g);
}

// Trims, fades and normalises a clip to its kind's loudness.
void finish(Clip& c, Kind kind) {
  const Target t = targetOf(kind);
  const double ceiling = dbGain(t.peakDb);
  if (kind == Kind::Music || kind == Kind::Ambience) {
    // Loops keep every sample (the end joins the start); only the level moves.
    double rms = rmsOf(c);
    // One gain for both channels keeps the stereo balance. The limiter runs afterwards, so a loop
    // with high peaks ends slightly below its target.
    if (rms > 0) applyGain(c, dbGain(t.loudDb) / rms);
    softLimit(c.left, ceiling);
    softLimit(c.right, ceiling);
    return;
  }
  // Short sounds are trimmed, faded and measured on the left channel alone.
  Mono& m = c.left;
  double peak = peakOf(m);
  // Silence stays as it is: it has no level to scale from, and the thresholds below would be zero.
  if (peak <= 0) return;
  // Leading silence off (a crisp start), the inaudible tail off.
  size_t first = 0;
  while (first < m.size() && std::fabs(m[first]) < peak * 0.003) ++first;
  // Both thresholds follow the clip's own peak: at a peak of 0.5 the start is cut below 0.0015 and
  // the end below 0.001. The peak sample passes both tests, so something is left.
  size_t last = m.size();
  while (last > first && std::fabs(m[last - 1]) < peak * 0.002) --last;
  m = Mono(m.begin() + long(first), m.begin() + long(last));
  // An effect longer than 2 s is cut there and fades over its last 0.6 s.
  if (double(m.size()) / kRate > t.maxSeconds) {
    m.resize(toSamples(t.maxSeconds));
    fadeOut(m, t.maxSeconds * 0.3);
  }
  // Trimming can leave the first and last samples away from zero, so short ramps prevent clicks.
  // They come before the level is measured because they can lower it.
  fadeIn(m, 0.0008);
  fadeOut(m, 0.006);
  // Level by the loudest moment, never more than 6 dB of rounding off the peaks.
  double g = dbGain(t.loudDb) / loudestWindow(m);
  // Holds the peak to twice the ceiling before limiting, so a sound with one sharp spike stays
  // quieter than its target instead of being flattened.
  g = std::min(g, 2.0 * ceiling / peakOf(m));
  applyGain(c, g);
  softLimit(m, ceiling);
}

// Points at its cue without owning it, so the cue list must outlive this and must not be
// reallocated meanwhile.
struct Rendered {
  const Cue* cue;
  Clip clip;
  std::string bytes;
};

Rendered render(const Cue& cue) {
  // Renaming a cue changes its random sequence, and so any sound that draws on it.
  Rng rng(hashText(cue.path));
  Rendered r{&cue, cue.make(rng), {}};
  finish(r.clip, cue.kind);
  // A fixed serial per file: the bytes depend on the cue alone.
  r.bytes = encodeOgg(r.clip, targetOf(cue.kind).quality, int(hashText(cue.path) & 0x7fffffff));
  return r;
}

fs::path fileOf(const fs::path& dir, const Cue& cue) { return dir / (cue.path + ".ogg"); }

bool readFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command, arg, only;
  double excerpt = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read the value as an
    // option. With none left it ends the program with code 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "lumo-soundgen: " << a << " needs a value\n" << kUsage;
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--only") {
      only = value();
    } else if (a == "--excerpt") {
      excerpt = std::atof(value().c_str());
    } else if (a == "--out" || a == "--check" || a == "--sheet") {
      // A later command replaces an earlier one; only the last is carried out.
      command = a;
      arg = value();
    } else if (a == "--list" || a == "--report") {
      command = a;
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << "lumo-soundgen: unknown argument " << a << "\n" << kUsage;
      return 2;
    }
  }
  if (command.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  // The filtered list serves every command below, so the counts and totals printed cover the
  // selection, not the whole game.
  std::vector<Cue> cues;
  for (Cue& c : allCues())
    if (only.empty() || c.path.find(only) != std::string::npos) cues.push_back(std::move(c));

  if (command == "--list") {
    for (const Cue& c : cues) std::cout << c.path << "\n";
    return 0;
  }
  if (command == "--out") {
    // Stops at the first file that cannot be written; files already written stay.
    for (const Cue& c : cues) {
      Rendered r = render(c);
      fs::path p = fileOf(arg, c);
      fs::create_directories(p.parent_path());
      std::ofstream out(p, std::ios::binary | std::ios::trunc);
      out.write(r.bytes.data(), std::streamsize(r.bytes.size()));
      if (!out) {
        std::cerr << "lumo-soundgen: cannot write " << p << "\n";
        return 1;
      }
    }
    std::cout << "lumo-soundgen: wrote " << cues.size() << " sounds under " << arg << "\n";
    return 0;
  }
  if (command == "--check") {
    int bad = 0;
    for (const Cue& c : cues) {
      Rendered r = render(c);
      std::string have;
      fs::path p = fileOf(arg, c);
      if (!readFile(p, have)) {
        std::cout << "missing: " << p.string() << "\n";
        ++bad;
      } else if (have != r.bytes) {
        std::cout << "differs: " << p.string() << "\n";
        ++bad;
      }
    }
    if (bad) {
      std::cout << bad << " of " << cues.size()
                << " sounds are not current; run lumo-soundgen --out " << arg << "\n";
      return 1;
    }
    std::cout << "all " << cues.size() << " sounds are current\n";
    return 0;
  }
  if (command == "--report") {
    size_t totalBytes = 0;
    struct Range {
      double lo = 1e9, hi = -1e9, plo = 1e9, phi = -1e9;
      int n = 0;
    };
    // Indexed by the value of Kind, one slot for each of the five kinds; a new kind needs a larger
    // array and a higher bound in the summary loop.
    Range ranges[5];
    std::printf("%-62s %7s %8s %8s %7s\n", "sound", "seconds", "peak dB", "rms dB", "bytes");
    for (const Cue& c : cues) {
      Rendered r = render(c);
      Level lv = measure(r.clip);
      totalBytes += r.bytes.size();
      Range& g = ranges[int(c.kind)];
      g.lo = std::min(g.lo, lv.rmsDb);
      g.hi = std::max(g.hi, lv.rmsDb);
      g.plo = std::min(g.plo, lv.peakDb);
      g.phi = std::max(g.phi, lv.peakDb);
      ++g.n;
      std::printf("%-62s %7.2f %8.2f %8.2f %7zu%s", c.path.c_str(), lv.seconds, lv.peakDb, lv.rmsDb, r.bytes.size(),
                  lv.peakDb > -0.1 ? "  CLIPS" : "");
      if (c.kind == Kind::Music || c.kind == Kind::Ambience) {
        // The step across the seam against the largest step inside the loop.
        const Mono& m = r.clip.left;
        double inside = 0;
        for (size_t i = 1; i < m.size(); ++i) inside = std::max(inside, double(std::fabs(m[i] - m[i - 1])));
        // A seam step no larger than the steps inside means the jump from last sample to first
        // does not stand out when the loop repeats.
        std::printf("  seam step %.4f (largest inside %.4f)", std::fabs(m.front() - m.back()), inside);
      }
      std::printf("\n");
    }
    for (int k = 0; k < 5; ++k) {
      // A kind with no sounds still holds its starting limits of ±1e9, so it is not printed.
      if (!ranges[k].n) continue;
      std::printf("%-9s %3d sounds: rms %6.1f .. %6.1f dBFS, peak %6.1f .. %6.1f dBFS\n", kindName(Kind(k)),
                  ranges[k].n, ranges[k].lo, ranges[k].hi, ranges[k].plo, ranges[k].phi);
    }
    std::printf("total %zu sounds, %.2f MB\n", cues.size(), double(totalBytes) / 1e6);
    return 0;
  }
  if (command == "--sheet") {
    std::vector<Rendered> all;
    all.reserve(cues.size());
    for (const Cue& c : cues) {
      all.push_back(render(c));
      Clip& clip = all.back().clip;
      // The cut comes after levelling and encoding, so the excerpt keeps the loudness it has in
      // the full sound, while the figures measured below describe the excerpt.
      if (excerpt > 0 && clip.frames() > toSamples(excerpt)) {
        clip.left.resize(toSamples(excerpt));
        if (clip.stereo()) clip.right.resize(toSamples(excerpt));
      }
    }
    std::vector<SheetItem> items;
    // The items point into all, so they are built once it is complete and its elements no longer
    // move.
    for (const Rendered& r : all) items.push_back({r.cue->path, &r.clip, measure(r.clip)});
    if (!writeSheet(arg, items)) {
      std::cerr << "lumo-soundgen: cannot write " << arg << "\n";
      return 1;
    }
    std::cout << "lumo-soundgen: " << items.size() << " sounds pictured in " << arg << "\n";
    return 0;
  }
  return 2;
}
