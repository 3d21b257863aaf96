/*
 * Hangs a tappable marker on the knight's block and on his partner's, and passes the player's
 * choice to the stage manager. CreateMoveButton makes each marker a child of its block's object,
 * and ChooseOne reads that parent to tell who was tapped, so a marker must stay under its block.
 * The two static references are shared by creation and removal.
 */
#include "stage/SelectMove.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "stage/LumoBlockManager.h"
#include "stage/LumoStageManager.h"

namespace lumo {

WeakRef<GameObject> SelectMove::KnightButton;
WeakRef<GameObject> SelectMove::PartnerButton;

void SelectMove::CreateMoveButton(LumoBlockManager& board) {
    auto marker = [&](LumoBlock* on) -> GameObject* {
        if (!on) return nullptr;
        GameObject* go = on->gameObject()->engine().Instantiate("Prefabs_v2/Notification/Notification (Myturn)", on->gameObject());
        if (!go) return nullptr;
        go->localPosition(Vec3{});
        go->localScale(Vec3{1, 1, 1});
        auto* select = go->GetComponent<SelectMove>();
        if (!select) select = go->AddComponent<SelectMove>();
        // The marker's cell and its arrow (a child of its own, see the template) both choose.
        auto choose = [select](GameObject*) { select->ChooseOne(); };
        TapListener::Get(go)->onClick = choose;
        if (GameObject* arrow = go->Find("Icon")) TapListener::Get(arrow)->onClick = choose;
        return go;
    };
    KnightButton = marker(board.blockKnight());
    PartnerButton = marker(board.blockWizard() ? board.blockWizard() : board.blockPrincess2());
}

void SelectMove::ChooseOne() {
    GameObject* on = gameObject()->parent();
    // A marker whose parent has no LumoBlock reports false, the same as the partner.
    const LumoBlock* piece = on ? on->GetComponent<LumoBlock>() : nullptr;
    if (LumoStageManager::IsValid())
        LumoStageManager::Inst().OnChooseWalker(piece && piece->type() == LumoBlock::E_TYPE::Knight);
}

void SelectMove::DestroyButtons() {
    for (auto* button : {&KnightButton, &PartnerButton}) {
        // The reference is empty when the board had no such piece.
        if (GameObject* go = button->get()) go->engine().Destroy(go);
        button->reset();
    }
}

}  // namespace lumo
