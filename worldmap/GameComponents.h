#pragma once
// Every component of the game, for the binaries and the tests: the stage's,
// the screens' and the world map's.
#include "screens/ScreenComponents.h"

namespace lumo {

void RegisterGameComponents();

}  // namespace lumo
