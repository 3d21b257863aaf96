#include "screens/LumoChangeScene.h"

#include <string>
#include <utility>

#include "data/LumoWorldMapTable.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/TextResources.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoUserManager.h"
#include "screens/LumoScenes.h"
#include "screens/LumoUIResult.h"
#include "screens/LumoUIShop.h"
#include "stage/LumoStageManager.h"

namespace lumo {

namespace {

using E_TYPE = LumoSceneLoading::E_TYPE;

// The stage controller outlives the scene: it lets go of the old one's boards first.
void LeaveStage() {
    if (LumoStageManager::IsValid()) LumoStageManager::Inst().Reset(false);
}

}  // namespace

bool LumoChangeScene::SceneExists(const std::string& name) {
    return Platform::Resources().Read("Scenes/" + name).has_value();
}

std::string LumoChangeScene::LoadingSceneFor(int nStageID, bool BossBeaten) {
    return nStageID == 175 && !BossBeaten ? "Loading (Boss)" : "Loading";
}

void LumoChangeScene::Load(const std::string& loading) {
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    if (SceneExists(loading)) {
        LeaveStage();
        engine.LoadScene(loading);
        return;
    }
    // No loading scene: straight to the target.
    const E_TYPE type = std::exchange(LumoSceneLoading::type, E_TYPE::Total);
    if (type == E_TYPE::InGame) {
        LeaveStage();
        engine.LoadScene("SceneStage");
    } else if (type == E_TYPE::WorldMap || type == E_TYPE::Intro) {
        if (SceneExists("Worldmap")) {
            LeaveStage();
            engine.LoadScene("Worldmap");
        } else if (std::exchange(heartShop, false)) {
            // The fail screen that asked lies in a layer drawn above the
            // shop's, and would show through the popups that follow it (hearts
            // added): it steps aside until every screen opened over the stage
            // has closed.
            if (LumoUILevelFail* fail = LumoUILevelFail::Inst()) {
                fail->gameObject()->SetActive(false);
                engine.uiStack().Queue([asking = WeakRef<LumoUILevelFail>(fail)]() -> UiScreen* {
                    LumoUILevelFail* back = asking.get();
                    if (back) back->gameObject()->SetActive(true);
                    return back;
                });
            }
            LumoUIHeartShop::Create(nullptr);
        } else {
            LumoStageManager::g_IsWorldMap = true;  // the same stage again
            LeaveStage();
            engine.LoadScene("SceneStage");
        }
    } else if (SceneExists("Intro")) {
        LeaveStage();
        engine.LoadScene("Intro");
    }
}

void LumoChangeScene::RunIntro(bool IsExit) {
    exit = IsExit;
    LumoSceneLoading::type = E_TYPE::BackIntro;
    Load("Loading");
}

void LumoChangeScene::RunWorldMapIntro() {
    LumoSceneLoading::type = E_TYPE::Intro;
    Load("Loading");
}

void LumoChangeScene::RunWorldMap(bool IsHeartShop) {
    heartShop = IsHeartShop;
    LumoSceneLoading::type = E_TYPE::WorldMap;
    Load("Loading");
}

void LumoChangeScene::RunWorldMapNext(int nStageID, bool IsReward, bool IsAutoPopup) {
    LumoUserManager& user = LumoUserManager::Inst();
    const int m = GetMapID(nStageID, IsReward);
    if (m == user.nStageIDNow()) {
        user.nStageIDNext(m == 1 ? 2 : LumoWorldMapTable::GetNextID(nStageID, IsReward));
        LumoPlayerPrefs::Inst().SaveStageIDNext();
    }
    autoPopup = IsAutoPopup;
    // Without a world map the next level is played at once.
    if (!SceneExists("Worldmap")) {
        const int next = IsAutoPopup && !IsReward && Platform::Resources().Read("Maps/" + std::to_string(nStageID + 1))
                             ? nStageID + 1
                             : nStageID;
        RunStage(next, IsReward);
        return;
    }
    LumoSceneLoading::type = E_TYPE::WorldMap;
    Load("Loading");
}

void LumoChangeScene::RunStage(int nStageID, bool IsReward) {
    LumoStageManager::g_IsWorldMap = true;
    LumoStageManager::g_nStageID = nStageID;
    LumoStageManager::g_IsRewardMap = IsReward;
    LumoSceneLoading::type = E_TYPE::InGame;
    Load(LoadingSceneFor(nStageID, LumoUserManager::Inst().BossMap()));
}

}  // namespace lumo
