#pragma once
// The scenes' controllers: the title ("Intro"), the loading screens
// ("Loading", "Loading (Boss)") that prepare what the next scene needs and
// then switch to it, the stage scene's keys, and the build's developer flag.
// Every switch between the title, the world map and a stage goes through a
// loading scene (LumoChangeScene says which and what for).
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/GValueParse.h"
#include "data/LumoDataDownloader.h"
#include "platform/Routine.h"
#include "screens/LumoUIBase.h"

namespace lumo {

class Animator;
class Label;
class LumoCSVTable;
class ProgressBar;

class LumoSceneIntro : public Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;

    void OnClickStart();
    void OnClickExit();
    void OnSetLang();
    void ButtonSoundPlay();
    void OnClickFBLogout();
    void OnClickFBLogin() {}

    // The language code for the system's language (JA, KO, TH, else EN).
    static std::string SettingLanguage();
    // Whole days between two login times, and whether the guide bubbles
    // show again (more than 30 days away, and some were seen).
    static int DaysBetween(GDateTime from, GDateTime to);

    std::vector<GameObject*> goStep;
    Label* appVer = nullptr;

    bool IsFirst = false;
    GDateTime LastLogin{};
    int TimeDiffDay = 0;

    // A language chosen for this run (lumo --language): it wins over the
    // profile's and the system's, and is not saved.
    static inline std::string g_strLanguageOverride;

private:
    Animator* m_aniLogin = nullptr;
    Animator* m_aniQuit = nullptr;
};

class LumoSceneLoading : public Component {
public:
    enum class E_TYPE { Intro = 0, InGame = 1, WorldMap = 2, BackIntro = 3, Total = 4 };
    static inline E_TYPE type = E_TYPE::Total;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    ProgressBar* uiProgress = nullptr;
    GameObject* goPopup = nullptr;
    Label* loadingMsg = nullptr;
    float m_fAniProgress = 0;

    // The pieces a stage's maps need ready in the pools: per colour a full
    // board of the largest map split evenly over the colours, plus 5.
    struct PoolPlan {
        bool summon = false;
        int logs = 0, coins = 0;
        std::vector<int> colours;  // block kinds 1..n
        int perColour = 0;
    };
    static PoolPlan PlanFor(int nStageID, bool IsReward);

private:
    Routine Load();
    Routine DownloadTables();
    void Message(const char* key);
    WeakRef<LumoDataDownloader> m_downloader;
    double m_start = 0;  // unscaled game time
};

// The connection-failed popup of the loading scene; Retry only hides it.
class LumoUIPopupConnectFailed : public LumoUIBase<LumoUIPopupConnectFailed> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Loading/ServerConnect (Fail)";
    static constexpr LumoUILayer kLayer = LumoUILayer::Parent;

    static GameObject* Create(GameObject* parent);
    void OnBack() override {}
    void OnClickRetry();
    bool IsShown() const;
};

// The stage scene's frame controller: the back key (a booster given back,
// else the pause), the pause button, and on a developer build its keys and the
// Skip button. The HUD's top and bottom holders keep to the safe area by their
// anchors in the scene.
class LumoSceneStage : public Component {
public:
    void Update() override;
    void OnClickPause();
    void OnClickSkip();
};

// The build's developer flag (a scene setting, or a developer build), copied
// into the profile when its scene starts.
class LumoBuildCheck : public Component {
public:
    void Start() override;
    bool isCheatBuild = false;
};

void RegisterSceneComponents(ComponentRegistry& r);

}  // namespace lumo
