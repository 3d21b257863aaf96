#pragma once
#include "platform/ComponentRegistry.h"

namespace lumo {

// The sound's components, and its handlers in the screens' and the stage's
// links (the cues they name play through the sound manager from then on).
void RegisterSoundComponents(ComponentRegistry& r);
void InstallSoundLinks();

}  // namespace lumo
