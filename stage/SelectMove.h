#pragma once
// The two "my turn" markers shown over the knight and his partner when a
// clear touched both: a tap on either decides who walks.
#include <functional>

#include "platform/SceneObject.h"

namespace lumo {

class LumoBlockManager;

class SelectMove : public Component {
public:
    // Shows the markers (the wizard when the board has one, else the
    // escorted princess) and remembers them.
    static void CreateMoveButton(LumoBlockManager& board);
    // The tap on a marker: the knight walks when it stands on the knight,
    // else the partner. Both markers go.
    void ChooseOne();

    static WeakRef<GameObject> KnightButton, PartnerButton;
    // The explaining guide and the knight's voice, from the guide system
    // and the sound catalogue.
    static std::function<void()> onShowChoice;
    static std::function<void()> onChosen;
};

}  // namespace lumo
