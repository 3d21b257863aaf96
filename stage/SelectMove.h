#pragma once
// The two "my turn" markers shown over the knight and his partner when a
// clear touched both: a tap on either tells the stage who walks.
#include "platform/SceneObject.h"

namespace lumo {

class LumoBlockManager;

class SelectMove : public Component {
public:
    // Shows the markers (the wizard when the board has one, else the
    // escorted princess) and remembers them.
    static void CreateMoveButton(LumoBlockManager& board);
    // The tap on a marker: the knight when it stands on the knight, else
    // the partner; the stage takes the choice on its turn.
    void ChooseOne();
    // The choice is made: both markers go.
    static void DestroyButtons();

    static WeakRef<GameObject> KnightButton, PartnerButton;
};

}  // namespace lumo
