#pragma once
// The quests' screens: the quest screen with its pending and completed
// pages, a quest's row, the new-quest popup, the banners of the quests a won
// stage advanced, and the stage HUD's mission slots.
#include <functional>
#include <string>
#include <vector>

#include "data/LumoCSVQuest.h"
#include "quests/LumoMissionManager.h"
#include "screens/LumoUIBase.h"

namespace lumo {

class Animator;
class Grid;
class Label;
class ProgressBar;

// A quest's description in the current language (English for any other).
std::string QuestDescription(const LumoCSVQuest::S_Data& record);

class LumoUIQuestItem : public Component {
public:
    enum class E_STATE { Progress = 0, Complete = 1, Reward = 2, Total = 3 };
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Quest/Quest-List";

    int id() const { return m_nID; }
    void id(int nID);
    E_STATE eState() const { return m_eState; }
    void eState(E_STATE state);

    void OnEnable() override;
    // Collecting the reward of a complete quest.
    void OnClickReward();
    void ButtonSoundPlay();

    GameObject* goProgress = nullptr;
    GameObject* goComplete = nullptr;
    GameObject* goReward = nullptr;
    Label* uiLabelSubject = nullptr;
    Label* uiProgressRate = nullptr;
    Label* uiLabelProgressGold = nullptr;
    Label* uiLabelCompleteGold = nullptr;
    Label* uiLabelTitle = nullptr;
    Label* uiLabelMsg = nullptr;
    ProgressBar* uiProgressBar = nullptr;

private:
    void UpdateProgress();
    void ShowPage(GameObject* page);
    int m_nID = 0;
    E_STATE m_eState = E_STATE::Total;
};

class LumoUIQuest : public LumoUIBase<LumoUIQuest> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Quest/Quest";
    static constexpr LumoUILayer kLayer = LumoUILayer::FullScreen;
    static constexpr const char* kOpenCue = "WorldScreenPop";
    static constexpr const char* kButtonCue = kButtonWood;

    static GameObject* Create();

    void OnEnable() override;
    void OnClickList() { ShowPages(true); }
    void OnDefaultShow() { ShowPages(true); }
    void OnClickComplete();
    void OnClickClose();
    void OnBack() override { OnClickClose(); }

    // Refills both pages (always with IsUpdate, else only when new quests
    // came); the new-quest count is read then.
    void _UpdateList(bool IsUpdate);

    Grid* uiGridList = nullptr;
    Grid* uiGridComplete = nullptr;
    GameObject* goPending = nullptr;
    GameObject* goComplete = nullptr;
    bool m_IsUpdate = false;

    // The world map's status bar checks its quest mark again when the
    // screen closes.
    static inline std::function<void()> onClosed;

private:
    GameObject* _AddItem(int nID, Grid* parent);
    void ShowPages(bool pending);
    void ShowEmptyHints();
    std::vector<WeakRef<GameObject>> m_listItem;
};

class LumoUIPopupNewQuest : public LumoUIBase<LumoUIPopupNewQuest> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Quest/Quest (Add)";
    static constexpr const char* kOpenCue = "Get quests";

    static GameObject* Create() { return CreateWith(); }

    void OnClickQuest();
    void OnClickClose() { Close(); }
};

// A quest a won stage advanced: its bar rises from where the stage found it
// to where it is now, then it goes.
class LumoUIInGameQuest : public Component {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Quest/Quest (InGame)";
    static constexpr double kShowSeconds = 2;

    void Update() override;

    ProgressBar* uiProgressBar = nullptr;
    Label* uiLabel = nullptr;
    float fRate = 0;
    bool ValueCheck = false;
    double DelayTime = 0;
};

// The banners of the quests the stage advanced, shown when it is won; the
// stage waits while any shows.
struct LumoUIQuestList {
    static void QuestListRenewal();
    static bool IsShowing();
    static inline std::vector<WeakRef<GameObject>> m_QuestObject;
    static inline float m_Distance = 0;
    static constexpr float kSpacing = 100;
};

class LumoUIMissionSlot : public Component {
public:
    static constexpr const char* kEmptyIcon = "Prefabs_v2/HUD(InGame) Puzzle Navi/Main Mission/Mission (Empty)";

    void mark(LumoMissionManager::E_MARK m) { m_eMark = m; }
    // The slot's mission (-1: none): its icon, and its count while it counts.
    void id(int nID);
    int id() const { return m_nID; }
    bool isComplete() const { return m_IsComplete; }
    int remaining() const { return m_nAmount; }

    void Update() override;

    Label* uiLabelCount = nullptr;
    Animator* animator = nullptr;

private:
    void Refresh();
    WeakRef<GameObject> m_goItem;
    int m_nID = -1;
    int m_nAmount = -1;
    LumoMissionManager::E_MARK m_eMark = LumoMissionManager::E_MARK::Total;
    bool m_IsComplete = false;
    bool m_IsCounting = false;
};

// The stage HUD's mission slots for the map being played (filled again
// when the stage moves to another map).
class LumoUIMission : public Component {
public:
    void Start() override { Load(); }
    void Update() override;
    void Load();
    std::vector<LumoUIMissionSlot*> uiSlot() const;

private:
    int m_nLoadedMapID = 0;
};

// Installs the quests' and missions' handlers of the stage's and the
// screens' links while a scene that reports to them is up.
class LumoUIQuestLinks : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
};

void RegisterQuestScreens(ComponentRegistry& r);

}  // namespace lumo
