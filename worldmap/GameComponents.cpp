/*
 * Registers the screens' components, then the world map's and the sound's, skipping either set
 * when a probe finds its component registered.
 */
#include "worldmap/GameComponents.h"

#include "audio/SoundComponents.h"
#include "platform/ComponentRegistry.h"
#include "worldmap/LumoWorldMap.h"

namespace lumo {

void RegisterGameComponents() {
    RegisterScreenComponents();
    ComponentRegistry& r = ComponentRegistry::Instance();
    if (!r.Find("LumoWorldMap")) RegisterWorldMapComponents(r);
    if (!r.Find("GSoundManager")) RegisterSoundComponents(r);
}

}  // namespace lumo
