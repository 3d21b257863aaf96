#include "screens/LumoChangeScene.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/TextResources.h"
#include "screens/LumoUIResult.h"
#include "screens/LumoUIShop.h"
#include "stage/LumoStageManager.h"

namespace lumo {

LumoChangeScene::Links LumoChangeScene::links;

namespace {

void LoadStage(int nStageID, bool IsReward) {
    if (!Engine::HasCurrent()) return;
    // The stage controller outlives the scene: it lets go of the old one's boards first.
    if (LumoStageManager::IsValid()) LumoStageManager::Inst().Reset(false);
    LumoStageManager::g_nStageID = nStageID;
    LumoStageManager::g_IsRewardMap = IsReward;
    LumoStageManager::g_IsWorldMap = true;
    Engine::Current().LoadScene("SceneStage");
}

}  // namespace

int LumoChangeScene::NextStage(int nStageID, bool IsReward) {
    if (IsReward || nStageID < 1) return nStageID;
    const int next = nStageID + 1;
    return Platform::Resources().Read("Maps/" + std::to_string(next)) ? next : nStageID;
}

void LumoChangeScene::RunWorldMap(bool IsHeartShop) {
    if (links.RunWorldMap) return links.RunWorldMap(IsHeartShop);
    if (IsHeartShop) {
        // The fail screen that asked lies in a layer drawn above the shop's,
        // and would show through the popups that follow it (hearts added): it
        // steps aside until every screen opened over the stage has closed.
        if (LumoUILevelFail* fail = LumoUILevelFail::Inst()) {
            fail->gameObject()->SetActive(false);
            fail->gameObject()->engine().uiStack().Queue([asking = WeakRef<LumoUILevelFail>(fail)]() -> UiScreen* {
                LumoUILevelFail* back = asking.get();
                if (back) back->gameObject()->SetActive(true);
                return back;
            });
        }
        LumoUIHeartShop::Create(nullptr);
        return;
    }
    if (LumoStageManager::IsValid()) {
        LumoStageManager& stage = LumoStageManager::Inst();
        LoadStage(stage.stageID(), stage.isReward());
    }
}

void LumoChangeScene::RunWorldMapNext(int nStageID, bool IsReward, bool IsNext) {
    if (links.RunWorldMapNext) return links.RunWorldMapNext(nStageID, IsReward, IsNext);
    LoadStage(IsNext ? NextStage(nStageID, IsReward) : nStageID, IsReward);
}

}  // namespace lumo
