// The table of every sound the game names and how each one is made.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/synth.h"

namespace soundgen {

// The loudness and encoding class of a cue (see finish() in main.cpp).
enum class Kind { Music, Ambience, Effect, Block, Voice };

struct Cue {
  std::string path;  // resource path without ".ogg", e.g. "Sounds/SFX/Button (Popup)"
  Kind kind;
  std::function<Clip(Rng&)> make;
};

const char* kindName(Kind kind);

std::vector<Cue> effectCues();
std::vector<Cue> voiceCues();
std::vector<Cue> musicCues();  // the music loops and the ambience
std::vector<Cue> allCues();

// Loops: stereo clip whose end joins its start.
Clip monoClip(Mono m);

}  // namespace soundgen
