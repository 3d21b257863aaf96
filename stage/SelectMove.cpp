#include "stage/SelectMove.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "stage/LumoBlockManager.h"
#include "stage/LumoConfig.h"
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
        TapListener::Get(go)->onClick = [select](GameObject*) { select->ChooseOne(); };
        // The marker's collider reaches up over its icon, into the cell above,
        // which may be the other walker's: a tap inside a walker's own cell
        // chooses that walker, as the rules read a tap on a cell.
        GameObject* cell = go->engine().CreateObject("Cell", go);
        auto* box = cell->AddComponent<BoxCollider2D>();
        box->m_vSize = Vec2{LumoConfig::BLOCK_WIDTH, LumoConfig::BLOCK_WIDTH};
        const auto* marker = go->GetComponent<BoxCollider2D>();
        const bool depthSet = marker && marker->m_nDepth != BoxCollider2D::kWidgetDepth;
        box->m_nDepth = (depthSet ? marker->m_nDepth : 60) + 1;  // the template's marker depth is 60
        TapListener::Get(cell)->onClick = [select](GameObject*) { select->ChooseOne(); };
        return go;
    };
    KnightButton = marker(board.blockKnight());
    PartnerButton = marker(board.blockWizard() ? board.blockWizard() : board.blockPrincess2());
}

void SelectMove::ChooseOne() {
    GameObject* on = gameObject()->parent();
    const LumoBlock* piece = on ? on->GetComponent<LumoBlock>() : nullptr;
    if (LumoStageManager::IsValid())
        LumoStageManager::Inst().OnChooseWalker(piece && piece->type() == LumoBlock::E_TYPE::Knight);
}

void SelectMove::DestroyButtons() {
    for (auto* button : {&KnightButton, &PartnerButton}) {
        if (GameObject* go = button->get()) go->engine().Destroy(go);
        button->reset();
    }
}

}  // namespace lumo
