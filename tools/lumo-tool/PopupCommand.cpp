// lumo-tool render popup NAME FILE.png: one of the game's screens or popups
// over stage 1, as the game opens it, on a fresh profile in memory, so that
// its look can be checked in every language and at every size.
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "core/GValueParse.h"
#include "platform/Headless.h"
#include "platform/Localization.h"
#include "profile/LumoProfileStore.h"
#include "profile/LumoUserManager.h"
#include "screens/LumoScenes.h"
#include "screens/LumoUIOption.h"
#include "screens/LumoUIQuest.h"
#include "quests/LumoQuestManager.h"
#include "screens/LumoUIResult.h"
#include "screens/LumoUIShop.h"
#include "worldmap/GameComponents.h"
#include "stage/LumoStageManager.h"
#include "tools/lumo-tool/Commands.h"
#include "worldmap/LumoWorldMap.h"

namespace lumo::tool {
namespace {

// One entry of the table below: `what` is the text the usage message prints after the name, and
// `open` puts the screen up. `open` works on `Engine::Current()` and the user manager, so
// RenderPopup calls it only after the scene is loaded and the profile is open.
struct PopupSample {
    const char* what;
    std::function<void(const ToolArgs&)> open;
};

// A missing option and one that is not an integer both give the fallback without a message:
// `--stars abc` opens the clear screen with 3 stars. The range is not checked here.
int IntArg(const ToolArgs& args, const char* name, int fallback) {
    if (auto v = args.value(name))
        if (auto n = GValueParse::TryInteger<int>(*v)) return *n;
    return fallback;
}

// Any variant but "normal" counts as a princess stage, and only "fallen" passes 0 instead of 1 to
// TemplateFor. So "princess" asks for (true, 1.0) and "fallen" for (true, 0.0), and the template
// that comes back is what the UI stack opens.
void OpenFail(const char* variant) {
    const bool princess = std::string(variant) != "normal";
    const std::string tmpl = LumoUILevelFail::TemplateFor(princess, std::string(variant) == "fallen" ? 0.0f : 1.0f);
    Engine::Current().uiStack().Open<LumoUILevelFail>(tmpl, FindUILayer(LumoUILevelFail::kLayer));
}

// The four bools follow the order princess, rescuer, boss, last; the samples pass them as bare
// literals, so a change of order here must be made in each clear entry too.
void OpenClear(const ToolArgs& args, bool princess, bool rescuer, bool boss, bool last) {
    // The boss flag lives in the user manager as well as in Show's arguments, and it is set before
    // the screen is built. Nothing here clears it again, which suits a run that renders a single
    // popup.
    if (boss) LumoUserManager::Inst().BossMap(true);
    LumoUILevelClear::Show(princess, IntArg(args, "--stars", 3), IntArg(args, "--score", 12340),
                           IntArg(args, "--stage", 1), args.flag("--reward"), rescuer, boss, last,
                           args.flag("--new-score"));
}

// Built on the first call and kept for the life of the program, so the iterator RenderPopup holds
// stays valid. Being a std::map, it also lists the names alphabetically in the usage text.
const std::map<std::string, PopupSample>& Samples() {
    static const std::map<std::string, PopupSample> samples = {
        {"clear", {"the level-clear screen (--stars N, --score N, --stage N, --reward, --new-score)",
                   [](const ToolArgs& a) { OpenClear(a, false, false, false, false); }}},
        {"clear-princess", {"the clear screen of a princess stage", [](const ToolArgs& a) { OpenClear(a, true, false, false, false); }}},
        {"clear-wizard", {"the clear screen of a rescuer stage", [](const ToolArgs& a) { OpenClear(a, false, true, false, false); }}},
        {"clear-boss", {"the clear screen of the final boss", [](const ToolArgs& a) { OpenClear(a, false, false, true, false); }}},
        {"clear-last", {"the clear screen of the last princess stage", [](const ToolArgs& a) { OpenClear(a, true, false, false, true); }}},
        {"fail", {"the level-fail screen (--no-hearts: after Retry with no heart)", [](const ToolArgs& a) {
                      OpenFail("normal");
                      if (!a.flag("--no-hearts")) return;
                      // The hearts are emptied only once the fail screen is open, then its Retry
                      // handler is called directly in place of a click. This overrides whatever
                      // `--hearts` set earlier.
                      LumoUserManager::Inst().heartLoad(0);
                      if (LumoUILevelFail* fail = LumoUILevelFail::Inst()) fail->OnClickRetry();
                  }}},
        {"fail-princess", {"the fail screen of a princess stage", [](const ToolArgs&) { OpenFail("princess"); }}},
        {"fail-fallen", {"the fail screen when the princess has fallen", [](const ToolArgs&) { OpenFail("fallen"); }}},
        {"pause", {"the pause menu", [](const ToolArgs&) { LumoUIPopupPause::Create(); }}},
        {"max-clear", {"every level cleared", [](const ToolArgs&) { LumoUIPopupMaxLevelClear::Create(); }}},
        {"heart-shop", {"the heart shop (--hearts N)", [](const ToolArgs&) { LumoUIHeartShop::Create(nullptr); }}},
        {"heart-added", {"hearts added", [](const ToolArgs&) { LumoUIHeartAdded::Create("4"); }}},
        {"not-enough-gold", {"not enough gold", [](const ToolArgs&) { LumoUIPopupNotEnoughGold::Create(); }}},
        {"not-enough-star", {"not enough gold stars", [](const ToolArgs&) { LumoUIPopupNotEnoughGoldStar::Create(); }}},
        {"not-enough-heart", {"not enough hearts", [](const ToolArgs&) { LumoUIPopupNotEnoughHeart::Create(nullptr, false); }}},
        {"stage-start", {"a level's start (--stage N, --reward, --stars N)", [](const ToolArgs& a) {
                             LumoUIWorldMapStart::Create(IntArg(a, "--stage", 1), a.flag("--reward"), IntArg(a, "--stars", 2));
                         }}},
        {"stage-locked", {"a locked stretch's gate (lock 1)", [](const ToolArgs&) {
                              // The gate popup is created from a lock component, and this run
                              // builds one on a new object instead of taking it from a world map.
                              GameObject* lock = Engine::Current().CreateObject("Lock-1");
                              LumoUIPopupStageLocked::Create(lock->AddComponent<LumoUIWorldMapLock>());
                          }}},
        {"world-list", {"the list of worlds", [](const ToolArgs&) { LumoUIWolrdMap::Create(); }}},
        {"connect-failed", {"the loading screen's lost connection", [](const ToolArgs&) {
                                LumoUIPopupConnectFailed::Create(FindUILayer(LumoUILayer::Popup));
                            }}},
        {"quests", {"the quest screen (--completed: its completed page), with the quests of maps 1 to 3, "
                    "one ready, one collected",
                    [](const ToolArgs& a) {
                        LumoUserManager& user = LumoUserManager::Inst();
                        // The scores of maps 1 to 3 come first, then quests are accepted, advanced
                        // and one collected, and only then is the screen created, so it opens on
                        // the finished quest state.
                        for (int map = 1; map <= 3; ++map) user.SetScore(map, 100);
                        LumoQuestManager& quests = LumoQuestManager::Inst();
                        quests.UpdateAccept();
                        quests.Update(LumoCSVQuest::E_TYPE::StageClear, 1, 1);
                        quests.Update(LumoCSVQuest::E_TYPE::Key, 1, 0);
                        quests.Update(LumoCSVQuest::E_TYPE::Item, 1, 1);
                        quests.Collect(5);
                        GameObject* go = LumoUIQuest::Create();
                        // The condition covers both a null object and a missing `--completed`; in
                        // either case `screen` is null and the page stays as it opened.
                        if (auto* screen = go && a.flag("--completed") ? go->GetComponent<LumoUIQuest>() : nullptr)
                            screen->OnClickComplete();
                    }}},
        {"new-quest", {"new quests announced", [](const ToolArgs&) { LumoUIPopupNewQuest::Create(); }}},
        {"options", {"the world map's options", [](const ToolArgs&) { LumoUISubMenu::Create(); }}},
        {"language", {"the title's language choice", [](const ToolArgs&) { HuxUIPopupSetLanguage::Create(); }}},
        {"quit", {"the title's quit question", [](const ToolArgs&) { LumoUIPopupExit::Create(); }}},
        {"buy-item", {"buying a booster (--item 1..4, --buy: after buying)", [](const ToolArgs& a) {
                          GameObject* go = LumoUIPopupBuyItem::Create(
                              static_cast<LumoCSVItem::E_ITEM>(IntArg(a, "--item", 1)));
                          // The buy handler runs in the same call that created the popup, before
                          // any frame has been stepped; without `--buy` the popup stays at its
                          // offer.
                          if (a.flag("--buy") && go) go->GetComponent<LumoUIPopupBuyItem>()->OnClickBuy();
                      }}},
    };
    return samples;
}

}  // namespace

// Checks the name, size and language before the engine is started, so a bad argument ends the run
// early. It then loads stage 1, opens the sample over it, steps some frames and saves the picture.
int RenderPopup(const ToolArgs& args) {
    const auto& p = args.positional();
    const auto& samples = Samples();
    // `p[2]` is NAME and `p[3]` is FILE.png, hence at least four words. Too few words and an
    // unknown name both end at `samples.end()` and print the usage.
    const auto it = p.size() >= 4 ? samples.find(p[2]) : samples.end();
    if (it == samples.end()) {
        std::string usage =
            "usage: lumo-tool render popup NAME FILE.png [--language EN|KO|JA|TH] [--size WxH] [--gold N]\n"
            "       [--hearts N] [--frames N] and the options of each screen; NAME is one of:\n";
        for (const auto& [name, sample] : samples) usage += "  " + name + ": " + sample.what + "\n";
        return Fail(usage);
    }
    int w = 720, h = 1280;
    if (auto s = args.value("--size")) {
        const auto x = s->find('x');
        // `1080x1920` has its x at index 4 and gives 1080 and 1920. Without an x, `npos + 1` would
        // wrap to 0 and `720` would be read as the height too, so the height is left empty and the
        // size is refused.
        auto pw = GValueParse::TryInteger<int>(s->substr(0, x)), ph = x == std::string::npos ? std::nullopt : GValueParse::TryInteger<int>(s->substr(x + 1));
        // Both sides must lie in 16 to 4096, ends included.
        if (!pw || !ph || *pw < 16 || *ph < 16 || *pw > 4096 || *ph > 4096)
            return Fail("--size needs WIDTHxHEIGHT in pixels, for example 1080x1920");
        w = *pw, h = *ph;
    }
    // SetLanguage does the switch inside the condition, before any scene is loaded; without
    // `--language` the current language stays.
    if (auto l = args.value("--language"); l && !Localization::SetLanguage(*l))
        return Fail("unknown language " + *l + " (use EN, KO, JA or TH)");
    RegisterGameComponents();
    HeadlessRunner runner(1);
    // The profile is opened before the user manager is first used here, so the gold and hearts
    // below go into the one in memory.
    OpenMemoryProfile();
    LumoUserManager& user = LumoUserManager::Inst();
    user.gold(IntArg(args, "--gold", user.gold()));
    user.heartLoad(IntArg(args, "--hearts", 1));
    // These statics are set before LoadScene, so the scene finds its stage number and mode in
    // place when it starts.
    LumoStageManager::g_nStageID = 1;
    LumoStageManager::g_IsRewardMap = false;
    LumoStageManager::g_IsWorldMap = true;
    runner.engine().LoadScene("SceneStage");
    // The screen takes the picture's size first, so anchored parts sit where a phone of that shape shows them.
    runner.CaptureFrame(w, h);
    runner.Step(60);
    // Stage 1's level guide opens with the stage; the picture is of the popup alone.
    Call(LumoStageManager::links.CloseLevelGuide);
    runner.Step(2);
    it->second.open(args);
    // The popup gets 90 frames by default before the picture; a smaller `--frames` catches it
    // earlier, for instance during an opening animation.
    runner.Step(IntArg(args, "--frames", 90));
    std::string error;
    if (!runner.SaveFrame(p[3], error, w, h)) return Fail(error);
    std::cout << "wrote " << p[3] << " (" << it->first << ", " << w << "x" << h << ", " << Localization::language()
              << ", open: ";
    // The names on the UI stack are printed because `open` returns nothing: a sample that failed
    // to open still yields a picture, and this list shows it.
    for (const std::string& name : runner.engine().uiStack().Names()) std::cout << name << " ";
    std::cout << ")\n";
    return 0;
}

}  // namespace lumo::tool
