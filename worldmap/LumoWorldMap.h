#pragma once
// The world map: seven world panels of level markers along a path, the
// knight's marker on the current level and the escort's ahead, the locks in
// front of locked stretches, the status bar, and the popups between the map
// and a stage (the stage start, the stage lock, the world list).
#include <functional>
#include <string>
#include <vector>

#include "data/LumoCSVItem.h"
#include "data/LumoCSVStageLock.h"
#include "data/LumoWorldMapTable.h"
#include "platform/Routine.h"
#include "screens/LumoUIBase.h"

namespace lumo {

class Animator;
class InputField;
class Label;
class ScrollView;
class Sprite;
class LumoUIWorldMapStartItem;
class LumoUIWorldMapLock;
class LumoWorldMap;

// A level on the map.
class LumoUIWorldMapLevel : public Component {
public:
    enum class E_ACTIVE { None = 0, Active = 1, DeActive = 2 };

    void SetStage(int nStageID, bool IsReward);
    void SetStars(int nStarCount);
    void eActive(E_ACTIVE state);
    E_ACTIVE eActive() const { return m_eActive; }
    int mapID() const;

    // A tap: the stage start popup (or the heart popup with no heart left),
    // unless the map takes no taps now.
    void OnClickStart();

    GameObject* goActive = nullptr;
    GameObject* goDeActive = nullptr;
    GameObject* goReward = nullptr;
    GameObject* goRewardDeActive = nullptr;
    GameObject* goClearMark = nullptr;
    Label* uiLevel = nullptr;
    Label* uiStarQty = nullptr;
    Label* uiClearLevel = nullptr;
    GameObject* goNavi = nullptr;

    int m_nStageID = 0;
    int m_nStarCount = 0;
    bool m_IsReward = false;
    bool m_IsEndStage = false;
    LumoWorldMap* m_worldMap = nullptr;

private:
    void Show();
    E_ACTIVE m_eActive = E_ACTIVE::None;
    GameObject* m_goClearMarkMade = nullptr;
};

// The knight's, the escort's or a friend's marker: a picture in a frame.
class LumoUIWorldMapNavi : public Component {
public:
    // Depth d: the frame at 2d + 33, the picture at 2d + 34.
    void Depth(int d);
    void OnClickPicture();

    Sprite* uiPicture = nullptr;
    Sprite* uiFrame = nullptr;
};

// A lock in front of a locked stretch, with its door keeper's talk box.
class LumoUIWorldMapLock : public Component {
public:
    enum class E_STATE { Lock = 0, Release = 1, Total = 2 };

    // The number after the '-' of its name.
    int id() const;
    // The state from the profile's lock flag.
    void Refresh();
    void eState(E_STATE state);
    E_STATE eState() const { return m_eState; }

    // Without settings, its sprite is its own or its child "Sprite"'s and its
    // talk box its child "Talkbox" (locks written inside a scene).
    void Awake() override;
    void Start() override { Refresh(); }
    void OnClickLock();

    Sprite* uiSprite = nullptr;
    GameObject* Talkbox = nullptr;
    LumoWorldMap* m_worldMap = nullptr;

private:
    E_STATE m_eState = E_STATE::Total;
};

// One world panel: builds its level list, shows the levels and stars, walks
// the knight's marker on and the escort ahead.
class LumoWorldMap : public Component {
public:
    struct S_UI {
        int nMapID = 0;
        LumoUIWorldMapLevel* uiLevel = nullptr;
        LumoUIWorldMapLock* uiLock = nullptr;
    };

    void Awake() override;
    void OnEnable() override;

    // The world is cleared (its clear number is the world's).
    bool IsCleared() const { return m_IsCleared; }
    // What happens on arrival at the map: a walk, the lock's talk, the end.
    void CheckLevel();
    Routine OnNextStage(int nNowMapID);
    void OnClickLock();
    // A lock was just opened: the next level is the one after the current.
    void isStageLockRelease(bool v);
    // Taps on the map (off while a marker walks).
    void isEnableScroll(bool v);
    bool isEnableScroll() const { return m_IsEnableScroll; }
    bool isMapMove() const { return m_IsMapMove; }
    // Springs the content so that the object is in the middle of the view
    // (within the content's limits); a strength of 1000 is at once.
    void ScrollTo(GameObject* target, float strength);

    const std::vector<S_UI>& levels() const { return m_listMapUI; }
    LumoUIWorldMapLevel* Level(int nMapID) const;
    GameObject* knightMarker() const { return m_uiWorldMapNavi.get(); }
    GameObject* escortMarker() const { return m_goNaviPrincess.get(); }
    int escortMapID() const { return m_nPrincessMapID; }

    // The panel shown now (of the seven); nullptr when none.
    static LumoWorldMap* Shown();

    int WorldNumber = 1;
    ScrollView* scrollView = nullptr;

    static inline int g_starCount = 0;
    static inline bool g_autoPopup = false;
    static inline bool g_nPrincessClear = false;
    static inline float g_fMaxScrollView = 0;

private:
    void Build();
    void ReadGroups(GameObject* positions, GameObject* locks);
    void ShowLevels(bool firstFill, bool reset);
    void PutMarker(GameObject* marker, LumoUIWorldMapLevel* level);
    void PutEscort(int index);
    int IndexOf(int nMapID) const;
    Routine OnCheckClearPrincessLv(int checkLv);
    Routine WalkMarker(GameObject* marker, GameObject* target, bool escort);
    Routine ScrollLater();
    Routine WaitForScroll();
    GameObject* Content() const;

    std::vector<S_UI> m_listMapUI;
    WeakRef<GameObject> m_uiWorldMapNavi;
    WeakRef<GameObject> m_goNaviPrincess;
    int m_nPrincessMapID = -1;
    int m_nPrincessNextMapID = -1;
    bool m_IsEnableScroll = true;
    bool m_IsMapMove = false;
    bool m_IsStageLockRelease = false;
    bool m_IsCleared = false;
    bool m_IsBuilt = false;
    float TravelTime = 0;
    std::vector<WeakRef<Component>> m_listCollider;
    friend class LumoSceneWorldMap;
};

// The scene's controller: music, the back key, the start step once every
// panel is built, the popup test.
class LumoSceneWorldMap : public Component {
public:
    // What the map asks of the systems that come later (the story
    // pictures, the quests, the guides, the daily gift, the get-reward popup,
    // the store rating); empty handlers do nothing.
    struct Links {
        std::function<void()> StillCutCheck;
        std::function<void()> DailyGift;
        std::function<void(int mapID, int stars)> RewardBonus;
        std::function<void()> AskRating;
    };
    static inline Links links;

    void Start() override;
    void Update() override;
    // A popup that holds the map is open.
    static bool IsTherePop();

    static inline bool g_IsFromTitle = false;

private:
    Routine StartStep();
    Routine AutoPopups(LumoWorldMap* map);
    bool m_IsStarted = false;
    friend class LumoWorldMap;
};

// The status bar: gold, hearts with the time to the next one, gold stars,
// and the heart shop, quest, options and world-list buttons.
class LumoUIWorldMapStatus : public LumoUIBase<LumoUIWorldMapStatus> {
public:
    void Start() override;
    void Update() override;
    void OnEnable() override {}
    void OnDisable() override {}
    void OnDestroy() override;
    // The quest button's mark: some quest waits for its reward.
    static void RefreshQuestMark();

    void OnClickHeart();
    void OnClickQuest();
    void OnClickSubMenu();
    void OnClickWolrdMap();
    void UpdateEnableQuest();

    Label* uiGold = nullptr;
    Label* uiHeart = nullptr;
    Label* uiChargeTime = nullptr;
    Label* uiStar = nullptr;
    GameObject* goRefill = nullptr;
    GameObject* goQuest = nullptr;
    GameObject* goQuestComplete = nullptr;
    GameObject* goOption = nullptr;
    GameObject* goWorldList = nullptr;
    GameObject* widgetTop = nullptr;
    GameObject* widgetBottom = nullptr;

    // The world shown (1 at start) and whether the first upgrade was offered.
    static inline int WorldMapNum = 1;
    static inline bool FirstUpgrade = false;

private:
    int m_nGold = -1, m_nHeart = -1, m_nStar = -1;
    long long m_nShownSecs = -1;
};

// The stage start popup: the level's stars so far, land or sea, its two
// boosters and Go.
class LumoUIWorldMapStart : public LumoUIBase<LumoUIWorldMapStart> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Start Level/Start";
    static constexpr LumoUILayer kLayer = LumoUILayer::FullScreen;
    static constexpr const char* kButtonCue = kButtonWood;

    static GameObject* Create(int nStageID, bool IsReward, int nStarCount);
    void SetUp(int nStageID, bool IsReward, int nStarCount);
    void OnEnable() override;
    void Start() override;
    void OnBack() override;

    void OnClickGo();
    void OnClickClose() { Close(); }

    Animator* animator = nullptr;
    GameObject* goLand = nullptr;
    GameObject* goSea = nullptr;
    Label* uiTitle = nullptr;
    std::vector<LumoUIWorldMapStartItem*> uiItems;
    GameObject* anchor = nullptr;

    int m_nStageID = 0;
    bool m_IsReward = false;
    int m_nStarCount = 0;
};

// The stage-locked popup: a lock opened for gold stars or for gold.
class LumoUIPopupStageLocked : public LumoUIBase<LumoUIPopupStageLocked> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Locked Stage/Stage Locked (Prefab)";
    static constexpr LumoUILayer kLayer = LumoUILayer::FullScreen;
    static constexpr const char* kOpenCue = "WorldScreenPop(unlock)";
    static constexpr const char* kButtonCue = kButtonGuide;
    static constexpr int STAGE_UNLOCK_GOLD = 30;

    enum class E_STATE { Default = 0, Gold = 1, Star = 2 };

    static GameObject* Create(LumoUIWorldMapLock* lock);
    void SetUp(LumoUIWorldMapLock* lock);
    void id(int nID);
    void OnBack() override { OnClickClose(); }

    void OnClickStar();
    void OnClickGold();
    void OnClickOK();
    void OnClickClose();

    Animator* animator = nullptr;
    Label* uiStarPrice = nullptr;
    Label* uiGoldPrice = nullptr;
    Label* uiStarNeed = nullptr;
    Label* uiGoldNeed = nullptr;
    Label* uiNotice = nullptr;

    int m_nID = 0;
    int m_nStar = 0;  // the lock's price in gold stars
    WeakRef<LumoUIWorldMapLock> m_uiLock;
    E_STATE m_eState = E_STATE::Default;

private:
    void Release(bool withGold);
};

// The world list: the worlds reached, the story so far, a tap opens a world.
class LumoUIWolrdMap : public LumoUIBase<LumoUIWolrdMap> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/WorldMap/WorldMap(List)";
    static constexpr const char* kOpenCue = "BasicPopout";

    static GameObject* Create();
    void OnEnable() override;
    void OpenWorld(const std::string& number);
};

// The world map's test panel: shown only on a developer build (the
// profile's developer flag). Hearts, gold and gold stars, the next levels
// cleared, and everything erased.
class LumoUIDeveloperPanel : public Component {
public:
    void Start() override;
    void AddHearts();
    void AddGold();
    void AddStars();
    // The current level and the four after it cleared with scores of two
    // stars, then the map opened again to walk on.
    void ClearLevels();
    // Every saved value erased; the game starts again at the title.
    void ResetAll();
    // The stage whose number is typed (or handed by Enter), when the game has it.
    void PlayStage(const std::string& typed);
    // The game's speed in turn: x1, x2, x4, x0.5.
    void ChangeTimeScale();

    InputField* uiStageNumber = nullptr;
    Label* uiTimeScale = nullptr;
};

void RegisterWorldMapComponents(ComponentRegistry& r);

}  // namespace lumo
