// Encoding, measuring and picturing the rendered clips.
#pragma once

#include <string>
#include <vector>

#include "tools/soundgen/synth.h"

namespace soundgen {

// Ogg Vorbis bytes of a clip. The stream serial is fixed by the caller and
// libvorbis is deterministic, so the same clip always gives the same bytes.
std::string encodeOgg(const Clip& clip, double quality, int serial);

struct Level {
  double seconds = 0;
  double peakDb = -120;
  double rmsDb = -120;
};
Level measure(const Clip& clip);

struct SheetItem {
  std::string name;
  const Clip* clip;
  Level level;
};
// One tile per clip: its name, figures, waveform and spectrogram. Returns false when the PNG
// could not be written.
bool writeSheet(const std::string& pngPath, const std::vector<SheetItem>& items);

}  // namespace soundgen
