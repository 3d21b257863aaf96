/*
 * Names the cue kinds, wraps mono sound as a clip and joins the cue tables: music first, then
 * effects, then voices.
 */
#include "tools/soundgen/cues.h"

namespace soundgen {

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Music: return "music";
    case Kind::Ambience: return "ambience";
    case Kind::Effect: return "effect";
    case Kind::Block: return "block";
    case Kind::Voice: return "voice";
  }
  // Only a value outside the enum gets here.
  return "?";
}

Clip monoClip(Mono m) {
  Clip c;
  c.left = std::move(m);
  return c;
}

std::vector<Cue> allCues() {
  std::vector<Cue> all = musicCues();
  for (auto* part : {&effectCues, &voiceCues})
    for (Cue& c : (*part)()) all.push_back(std::move(c));
  return all;
}

}  // namespace soundgen
