/*
 * Runs the title, the loading screen and the controls of the stage scene. The title loads the
 * profile, settles the language, shows one of its steps and hands its buttons on to
 * LumoChangeScene. The loading scene runs one routine that prepares what its static type asks for,
 * then switches to the target scene; the routine only sets a progress goal, and Update moves the
 * bar towards it. RegisterSceneComponents ties the components, their fields and their hooks to
 * names.
 */
#include "screens/LumoScenes.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/GCryptPlayerPrefs.h"
#include "core/GPoolManager.h"
#include "data/LumoCSVManager.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Screen.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoUserManager.h"
#include "screens/LumoChangeScene.h"
#include "screens/LumoUIOption.h"
#include "screens/LumoUIResult.h"
#include "stage/LumoConfig.h"
#include "stage/LumoMapData.h"
#include "stage/LumoMapEditor.h"
#include "stage/LumoStageManager.h"

namespace lumo {

namespace {

// The title's music is a short composed loop: it repeats while the title shows.
void Music(const char* cue) {
    if (LumoUIPopup::links.PlayMusic) LumoUIPopup::links.PlayMusic(cue, true);
}

}  // namespace

// ---- the title -------------------------------------------------------------------

std::string LumoSceneIntro::SettingLanguage() {
    // Only the first two letters count, in upper case: "ko-KR" gives KO, while "fr" is not among
    // the listed codes and gives EN.
    const std::string system = Screen::systemLanguage();
    std::string code = system.substr(0, 2);
    // The unsigned char parameter matters: toupper is undefined for a negative char value.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
    return code == "JA" || code == "KO" || code == "TH" ? code : "EN";
}

int LumoSceneIntro::DaysBetween(GDateTime from, GDateTime to) {
    // Counts whole spans of 24 hours, not calendar dates: 47 hours give 1. floor rounds down, so a
    // `to` one hour before `from` gives -1, not 0.
    return static_cast<int>(std::chrono::floor<std::chrono::days>(to - from).count());
}

void LumoSceneIntro::Awake() {
    LumoPlayerPrefs& prefs = LumoPlayerPrefs::Inst();
    LumoUserManager& user = LumoUserManager::Inst();
    prefs.Load();
    // Read after Load, because the language, the step shown and the path of OnClickStart all
    // depend on it.
    IsFirst = user.isInit();
    // The language: the system's on a first run that has chosen none, else
    // the one the player chose (kept in the profile).
    const auto& all = Localization::kLanguages;
    const bool chosen = std::find(all.begin(), all.end(), user.myLanguage()) != all.end();
    if (IsFirst && !chosen) {
        user.myLanguage(SettingLanguage());
        prefs.SaveLang();
    }
    // The override wins over both the system's and the player's language, and isn't saved here.
    if (!g_strLanguageOverride.empty()) user.myLanguage(g_strLanguageOverride);
    // A returning player whose stored code isn't a known language, with no override, keeps the
    // language already active.
    if (IsFirst || chosen || !g_strLanguageOverride.empty()) Localization::SetLanguage(user.myLanguage());
    // Must be copied before gmLogin is overwritten below, or the difference in days would be 0.
    LastLogin = user.gmLogin();
    if (!user.isGameLogin()) {
        user.gmLogin(Time::UtcNow());
        prefs.SaveLoginTime();
        user.isGameLogin(true);
    }
    TimeDiffDay = DaysBetween(LastLogin, user.gmLogin());
    // Away for more than 30 days: the knight's guide bubbles show again (from the next load).
    if (TimeDiffDay > 30 && user.GuidCheckNum() > 0) {
        for (int i = 0; i < user.GuidCheckNum(); ++i) GCryptPlayerPrefs::DeleteKey(LumoPlayerPrefs::KnightGuideKey(i));
        GCryptPlayerPrefs::DeleteKey("GuideNum");
    }
    // Only read here, to keep the music silent on the way out. Start still needs the flag for the
    // quit animation and clears it afterwards.
    const bool exit = LumoChangeScene::exit;
    for (size_t i = 0; i < goStep.size(); ++i) {
        GameObject* step = goStep[i];
        if (!step) continue;
        bool shown = false;
        // The position in goStep decides: 0 on a first run, 2 for a returning player, 3 once
        // BossMap is set. The others are hidden, and a null entry still takes up its position.
        if (IsFirst && i == 0) {
            Music("BGM (Opening)");
            shown = true;
        } else if (!IsFirst && i == 2 && !user.BossMap()) {
            if (!exit) Music("BGM (Intro)1");
            shown = true;
        } else if (!IsFirst && i == 3 && user.BossMap()) {
            if (!exit) Music("BGM (Intro)2");
            shown = true;
        }
        step->SetActive(shown);
        // The animators are taken from the step that is shown, so triggers reach the visible one.
        // A step may lack either child, which is why Start and OnClickFBLogout test before use.
        if (shown && (step->name() == "Step-3" || step->name() == "Step-4" || step->name() == "Step-2")) {
            for (GameObject* child : step->children()) {
                if (child->name() == "Animation") m_aniLogin = child->GetComponent<Animator>();
                if (child->name() == "Quit Game") m_aniQuit = child->GetComponent<Animator>();
            }
        }
    }
}

void LumoSceneIntro::Start() {
    if (appVer) appVer->text(FormatText("ver. {0}", Screen::applicationVersion()));
    LumoPlayerPrefs::Inst().enabled(true);
    if (LumoChangeScene::exit) {
        if (m_aniQuit) m_aniQuit->SetTrigger("ExitGame_Show");
        LumoChangeScene::exit = false;
    }
    if (LumoUIPopup::links.PlayAmbience) LumoUIPopup::links.PlayAmbience("ENV Forest");
}

void LumoSceneIntro::Update() {
    if (gameObject()->engine().uiStack().IsBackKeyForScene()) OnClickExit();
}

void LumoSceneIntro::OnClickStart() {
    LumoUserManager& user = LumoUserManager::Inst();
    if (!IsFirst) {
        LumoChangeScene::RunWorldMapIntro();
        return;
    }
    // A first run skips the world map: level 1 becomes the current one, is saved, and its stage is
    // loaded directly.
    user.nStageIDNow(1);
    LumoPlayerPrefs::Inst().SaveStageIdNow();
    LumoChangeScene::RunStage(1, false);
}

void LumoSceneIntro::OnClickExit() {
    // Repeated presses must not stack a second popup on the open one.
    if (!LumoUIPopupExit::Inst()) LumoUIPopupExit::Create();
}

void LumoSceneIntro::OnSetLang() {
    if (!HuxUIPopupSetLanguage::Inst()) HuxUIPopupSetLanguage::Create();
}

void LumoSceneIntro::ButtonSoundPlay() {
    if (LumoUIPopup::links.PlaySfx) LumoUIPopup::links.PlaySfx(kButtonWood, 1);
}

void LumoSceneIntro::OnClickFBLogout() {
    if (m_aniLogin) m_aniLogin->SetTrigger("StartIntro_FB(LogOut)");
}

// ---- loading ----------------------------------------------------------------------

LumoSceneLoading::PoolPlan LumoSceneLoading::PlanFor(int nStageID, bool IsReward) {
    // One plan serves all maps of the stage, so it takes the largest need of any map, not the sum,
    // and the union of their colours. Width and height are maximized separately, so the area may
    // exceed that of each single map: 9x7 and 7x9 are planned as 9x9.
    PoolPlan plan;
    std::vector<LumoMapData> maps = LumoMapData::LoadMap(nStageID, IsReward);
    std::set<int> colours;
    int width = 0, height = 0;
    for (LumoMapData& m : maps) {
        plan.logs = std::max(plan.logs, m.maxLimitLog());
        plan.coins = std::max(plan.coins, m.maxLimitCoin());
        for (int c : m.m_listUseBlock) colours.insert(c);
        width = std::max(width, m.width());
        height = std::max(height, m.height());
        plan.summon = plan.summon || m.maxSummon() > 0;
    }
    // The set has already removed duplicates and put the colours in ascending order.
    plan.colours.assign(colours.begin(), colours.end());
    // An even share of the cells, rounded up, plus 5 spare: 81 cells and 5 colours give (81 + 4) /
    // 5 = 17, then 22. Without colours the division must not run.
    if (!plan.colours.empty())
        plan.perColour = (width * height + static_cast<int>(plan.colours.size()) - 1) / static_cast<int>(plan.colours.size()) + 5;
    return plan;
}

void LumoSceneLoading::Message(const char* key) {
    if (loadingMsg) loadingMsg->text(Localization::Get(key));
}

void LumoSceneLoading::Start() {
    if (uiProgress) uiProgress->value(0);
    m_fAniProgress = 0;
    StartRoutine(Load());
}

void LumoSceneLoading::Update() {
    if (!uiProgress) return;
    const float v = uiProgress->value();
    // min keeps the bar from overshooting its goal. It also means that a goal below the bar, as
    // when Load goes from 0.5 to 0.15, pulls the bar down in one frame. The tolerance of 0.001 is
    // the one Load uses when it waits for a full bar.
    if (std::abs(v - m_fAniProgress) > 0.001f)
        uiProgress->value(std::min(v + LumoConfig::LOADING_PROGRESS_SPEED * static_cast<float>(Time::deltaTime()), m_fAniProgress));
}

void LumoSceneLoading::OnDestroy() {
    // The downloader has an object of its own, so it is destroyed explicitly when the loading
    // scene goes.
    if (LumoDataDownloader* d = m_downloader.get()) d->gameObject()->engine().Destroy(d->gameObject());
}

Routine LumoSceneLoading::DownloadTables() {
    LumoCSVManager& csv = LumoCSVManager::Inst();
    // With the tables in memory this ends at once, leaving bar and message untouched.
    if (csv.AllLoaded()) co_return;
    m_downloader = LumoDataDownloader::Create();
    for (;;) {
        LumoDataDownloader* d = m_downloader.get();
        // A downloader that no longer exists is taken as finished; this is the way out of the loop
        // once a download has begun.
        if (!d) {
            Message("Loading");
            co_return;
        }
        if (d->error()) {
            GameObject* popup = LumoUIPopupConnectFailed::Create(goPopup);
            // The wait lasts until the popup is hidden, which OnClickRetry does. Then the failed
            // downloader is replaced and the loop starts over with the new one.
            LumoUIPopupConnectFailed* failed = popup ? popup->GetComponent<LumoUIPopupConnectFailed>() : nullptr;
            while (failed && failed->IsShown()) co_await NextFrame();
            gameObject()->engine().Destroy(d->gameObject());
            m_downloader = LumoDataDownloader::Create();
            continue;
        }
        // Each completed item is worth a tenth of the bar: 4 give 0.4.
        m_fAniProgress = static_cast<float>(d->completeCount()) * 0.1f;
        co_await NextFrame();
    }
}

Routine LumoSceneLoading::Load() {
    // Unscaled time, like the wait at the end, so the game's time scale can't stretch or shorten
    // the minimum showing.
    m_start = Time::unscaledTime();
    std::string target;
    LumoUserManager& user = LumoUserManager::Inst();
    switch (type) {
        case E_TYPE::Intro:
            co_await DownloadTables();
            m_fAniProgress = 0.6f;
            Message("Loading-3");
            LumoPlayerPrefs::Inst().Load();
            m_fAniProgress = 0.8f;
            target = "Worldmap";
            break;
        case E_TYPE::InGame: {
            // The title sends a first run straight to a stage, past the Intro case that fetches
            // the tables, so they are fetched here before the profile is loaded.
            if (user.isInit()) {
                co_await DownloadTables();
                m_fAniProgress = 0.5f;
                LumoPlayerPrefs::Inst().Load();
            }
            m_fAniProgress = 0.15f;
            LumoMapError error;
            // Left in statics so that the maps outlast this scene. g_HasMapData is false when
            // loading gave no map.
            LumoMapEditor::g_listMapData =
                LumoMapData::LoadMap(LumoStageManager::g_nStageID, LumoStageManager::g_IsRewardMap, &error);
            LumoMapEditor::g_HasMapData = !LumoMapEditor::g_listMapData.empty();
            // Each NextFrame between the steps gives Update a chance to move the bar; without them
            // the whole preparation would run within one frame.
            co_await NextFrame();
            m_fAniProgress = 0.2f;
            Message("Loading-InGame-1");
            const PoolPlan plan = PlanFor(LumoStageManager::g_nStageID, LumoStageManager::g_IsRewardMap);
            co_await NextFrame();
            m_fAniProgress = 0.3f;
            Message("Loading-3");
            GPoolManager& pools = GPoolManager::Inst();
            if (plan.summon) pools.PreLoad("Prefabs_v2/Block/Fellow", 5);
            co_await NextFrame();
            m_fAniProgress = 0.4f;
            if (plan.logs >= 1) {
                pools.PreLoad("Prefabs_v2/Block/Log", plan.logs);
                co_await NextFrame();
            }
            m_fAniProgress = 0.5f;
            if (plan.coins > 0) {
                pools.PreLoad("Prefabs_v2/Block/Coin", plan.coins);
                co_await NextFrame();
            }
            // The colours share the second half of the bar: 4 of them add 0.125 each, from 0.5 up
            // to 1. Without colours the step is 0 and the loop doesn't run.
            const float step = plan.colours.empty() ? 0 : 0.5f / static_cast<float>(plan.colours.size());
            for (int c : plan.colours) {
                Message("Loading-InGame-2");
                m_fAniProgress += step;
                // Colours count from 0 and the block prefabs from 1, so colour 0 loads Block-1.
                pools.PreLoad("Prefabs_v2/Block/Block-" + std::to_string(c + 1), plan.perColour);
                co_await NextFrame();
            }
            target = "SceneStage";
            break;
        }
        case E_TYPE::WorldMap:
            Message("Loading");
            if (LumoStageManager::IsValid()) LumoStageManager::Inst().Reset(true);
            target = "Worldmap";
            break;
        case E_TYPE::BackIntro:
        // Total stands for no recorded destination and falls back to the title.
        case E_TYPE::Total:
            Message("Loading");
            target = "Intro";
            break;
    }
    // The scene changes only after the fade, the full bar and the minimum showing are all done. A
    // missing fade link or bar skips its own wait.
    m_fAniProgress = 1;
    if (LumoUIPopup::links.FadeOut) {
        LumoUIPopup::links.FadeOut();
        while (LumoUIPopup::links.IsFadedOut && !LumoUIPopup::links.IsFadedOut()) co_await NextFrame();
    }
    while (uiProgress && std::abs(uiProgress->value() - 1.0f) > 0.001f) co_await NextFrame();
    // The rest of the shortest showing of the loading screen.
    const double shown = Time::unscaledTime() - m_start;
    if (shown < LumoConfig::LOADING_MIN_DELAY) co_await WaitForSecondsRealtime(LumoConfig::LOADING_MIN_DELAY - shown);
    gameObject()->engine().LoadScene(target);
}

GameObject* LumoUIPopupConnectFailed::Create(GameObject* parent) {
    // An open popup is reused, so repeated failures don't pile up copies.
    if (LumoUIPopupConnectFailed* open = Inst()) {
        open->gameObject()->SetActive(true);
        return open->gameObject();
    }
    // A hidden one is shown again.
    if (parent)
        for (auto* hidden : parent->GetComponentsInChildren<LumoUIPopupConnectFailed>(true))
            if (!hidden->isClosing()) {
                hidden->gameObject()->SetActive(true);
                // Reactivating the object isn't enough here: the popup is also opened on the UI
                // stack again.
                hidden->gameObject()->engine().uiStack().Open(hidden);
                return hidden->gameObject();
            }
    return CreateUnder(parent);
}

// Hiding is the whole signal: DownloadTables polls IsShown and starts a new download once it turns
// false.
void LumoUIPopupConnectFailed::OnClickRetry() { gameObject()->SetActive(false); }

// A popup that is closing already counts as hidden, so the waiting download doesn't depend on the
// end of its closing.
bool LumoUIPopupConnectFailed::IsShown() const { return gameObject()->activeInHierarchy() && !isClosing(); }

// ---- the stage scene ----------------------------------------------------------------

void LumoSceneStage::Update() {
    Input& input = gameObject()->engine().input();
    // Everything below is for cheat mode only, which LumoBuildCheck sets.
    if (!LumoUserManager::Inst().IsCheatMode()) return;
    // Developer keys: ten pills, and the four languages.
    if (input.GetKeyDown(Key::Num1)) {
        LumoUserManager::Inst().UpdateItem(static_cast<int>(LumoCSVItem::E_ITEM::Sleep), 10, true);
        LumoPlayerPrefs::Inst().SaveItem(static_cast<int>(LumoCSVItem::E_ITEM::Sleep));
    }
    const std::pair<Key, const char*> langs[] = {{Key::A, "KO"}, {Key::S, "EN"}, {Key::D, "JA"}, {Key::F, "TH"}};
    for (const auto& [key, code] : langs)
        if (input.GetKeyDown(key)) {
            // Switches the shown texts at once, then stores the code in the profile, where the
            // title looks for the player's language.
            Localization::SetLanguage(code);
            LumoUserManager::Inst().myLanguage(code);
            LumoPlayerPrefs::Inst().SaveLang();
        }
}

void LumoSceneStage::OnClickPause() {
    if (LumoStageManager::IsValid() && LumoStageManager::Inst().MayPause()) LumoUIPopupPause::Create();
}

void LumoSceneStage::OnClickSkip() {
    // Only a developer build skips a stage.
    if (!LumoUserManager::Inst().IsCheatMode() || !LumoStageManager::IsValid()) return;
    LumoStageManager::Inst().SkipToSuccess();
}

// Either the component's own flag or a developer build is enough. The value is written both ways,
// so a scene with this component also turns cheat mode off when neither holds.
void LumoBuildCheck::Start() { LumoUserManager::Inst().IsCheatMode(isCheatBuild || Screen::isDeveloperBuild()); }

// The quoted names are separate from the C++ ones: a renamed member only needs its pointer changed
// here, while a changed string no longer matches whatever refers to it by name.
void RegisterSceneComponents(ComponentRegistry& r) {
    r.Register<LumoSceneIntro>("LumoSceneIntro")
        .Field("goStep", &LumoSceneIntro::goStep)
        .Field("appVer", &LumoSceneIntro::appVer)
        .Hook("OnClickStart", &LumoSceneIntro::OnClickStart)
        .Hook("OnClickExit", &LumoSceneIntro::OnClickExit)
        .Hook("OnSetLang", &LumoSceneIntro::OnSetLang)
        .Hook("ButtonSoundPlay", &LumoSceneIntro::ButtonSoundPlay)
        .Hook("OnClickFBLogout", &LumoSceneIntro::OnClickFBLogout)
        .Hook("OnClickFBLogin", &LumoSceneIntro::OnClickFBLogin);
    r.Register<LumoSceneLoading>("LumoSceneLoading")
        .Field("uiProgress", &LumoSceneLoading::uiProgress)
        .Field("goPopup", &LumoSceneLoading::goPopup)
        .Field("loadingMsg", &LumoSceneLoading::loadingMsg);
    RegisterPopup<LumoUIPopupConnectFailed>(r, "LumoUIPopupConnectFailed")
        .Hook("OnClickRetry", &LumoUIPopupConnectFailed::OnClickRetry);
    r.Register<LumoSceneStage>("LumoSceneStage")
        .Hook("OnClickPause", &LumoSceneStage::OnClickPause)
        .Hook("OnClickSkip", &LumoSceneStage::OnClickSkip);
    r.Register<LumoBuildCheck>("LumoBuildCheck").Field("isCheatBuild", &LumoBuildCheck::isCheatBuild);
}

}  // namespace lumo
