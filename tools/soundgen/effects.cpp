#include "tools/soundgen/cues.h"
namespace soundgen {
std::vector<Cue> effectCues() { return {}; }
}
