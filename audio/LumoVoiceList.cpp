/*
 * Builds the resource paths of the game's cues and turns requests from scenes into calls on the
 * sound manager. Groups are made once from a prefix and a set of numbers, then looked up by name;
 * SfxPath instead works out a path from the form of the cue's name, without consulting the
 * catalogue. AllPaths joins the single cues and the groups into one list. The two components at
 * the end prepend a root to a clip's name and pass the result on, so the names have to match the
 * resources exactly.
 */
#include "audio/LumoVoiceList.h"

#include <algorithm>

#include "audio/GSoundManager.h"
#include "platform/Engine.h"

namespace lumo {

namespace {

using Paths = std::vector<std::string>;

// Plain concatenation, so the root has to bring its own closing slash.
Paths Under(const char* root, const Paths& names) {
    Paths out;
    for (const std::string& n : names) out.push_back(root + n);
    return out;
}

// "prefix" followed by each number.
Paths Numbered(const std::string& prefix, std::initializer_list<int> numbers, const std::string& suffix = "") {
    Paths out;
    for (int n : numbers) out.push_back(prefix + std::to_string(n) + suffix);
    return out;
}

// Keys and file names are looked up as spelled, including the space that some names have before
// the bracket and others lack. The numbers are those of the files used, not a range: "sure" gives
// the paths ending in -1, -6 and -10. Groups may share a member, as "clear" and "sure" do with two
// of theirs.
std::map<std::string, Paths> MakeGroups() {
    const char* V = LumoVoiceList::rootVOICE;
    std::map<std::string, Paths> g;
    g["landLevelStartVoice"] = Under(V, Numbered("Knight/VOICE knight-", {0, 1, 2, 3}));
    g["seaLevelStartVoice"] = Under(V, Numbered("Knight/VOICE knight-", {4, 5, 6, 7}));
    g["disappointment"] = Under(V, Numbered("Knight/VOICE knight(disappointment)-", {0, 1, 2, 3}));
    g["reach"] = Under(V, {"Knight/VOICE knight (reach)-1", "Knight/VOICE knight (reach)-2", "Knight/VOICE knight (get)-4"});
    g["sure"] = Under(V, Numbered("Knight/VOICE knight(sure)-", {1, 6, 10}));
    g["clear"] = Under(V, {"Knight/VOICE knight(sure)-1", "Knight/VOICE knight(sure)-6", "Knight/VOICE knight(LevelClear)-4",
                           "Knight/VOICE knight(LevelClear)-5"});
    g["knightAttack"] = Under(V, Numbered("Knight/VOICE knight(attack)-", {1, 3, 8}));
    g["knightSurprise"] = Under(V, Numbered("Knight/VOICE knight (surprise)-", {1, 3}));
    g["wizardAttack"] = Under(V, {"Wizard/VOICE Wizard (Finishing)", "Wizard/VOICE Wizard (Attack)-5", "Wizard/VOICE Wizard (Attack)-6"});
    g["fairyUpgrade"] = Under(V, Numbered("Fairy/VOICE fairy(upgrade)-", {0, 1, 2, 3}));
    g["fairyFind"] = Under(V, Numbered("Fairy/VOICE fairy(find)-", {0, 1, 2}));
    g["doorKeeperWhat"] = Under(V, Numbered("DoorKeeper/VOICE Keeper (what)-", {1, 2, 6}));
    g["doorNeedCoin"] = Under(V, Numbered("DoorKeeper/VOICE Keeper (what)-", {4, 6}));
    g["doorOK"] = Under(V, Numbered("DoorKeeper/VOICE Keeper (ok)-", {1, 2, 3}));
    g["fellowGone"] = Under(V, Numbered("Fellow/VOICE Fellow (Disappear)-", {7, 8, 9}));
    g["fellowAttackVoice"] = Under(V, Numbered("Fellow/VOICE Fellow (Attack)-", {1, 2}));
    g["fellowShow"] = Under(V, Numbered("Fellow/VOICE Fellow (Appear)-", {4, 12, 13}));
    g["monsterDie"] = Under(V, Numbered("Monster/VOICE Monster(Defeat)-", {1, 2, 3, 7}));
    g["monsterAttack"] = Under(V, Numbered("Monster/VOICE Monster(Attack)-", {2, 4, 6, 9, 12}));
    g["mBosss1Attack"] = Under(V, Numbered("MBoss-1/VOICE mBoss-1 (attack)-", {1, 2, 3, 6}));
    g["mBosss1Defeat"] = Under(V, Numbered("MBoss-1/VOICE mBoss-1 (defeat)-", {3, 4}));
    g["mBosss1Jump"] = Under(V, Numbered("MBoss-1/VOICE mBoss-1 (jump)-", {1, 3, 9}));
    g["mBosss1Land"] = Under(V, Numbered("MBoss-1/VOICE mBoss-1 (landing)-", {1, 4}));
    g["mBosss1stressed"] = Under(V, Numbered("MBoss-1/VOICE mBoss-1 (stress)-", {1, 2}));
    g["mBosss2Attack"] = Under(V, Numbered("MBoss-2/VOICE mBoss-2 (attack)-", {1, 3, 4, 7}));
    g["mBosss2Defeat"] = Under(V, Numbered("MBoss-2/VOICE mBoss-2 (defeat)-", {1, 2, 5}));
    g["mBosss2Jump"] = Under(V, Numbered("MBoss-2/VOICE mBoss-2 (jump)-", {2, 5, 9}));
    g["mBosss2Land"] = Under(V, Numbered("MBoss-2/VOICE mBoss-2 (landing)-", {4, 6, 7}));
    g["mBosss2stressed"] = Under(V, Numbered("MBoss-2/VOICE mBoss-2 (stress)-", {1, 2}));
    g["gallyKidnap"] = Under(V, {"Cat/VOICE Cat(Kidnap ingame)", "Cat/VOICE Cat(Kidnap ingame)-2"});
    g["gallyStressed"] = Under(V, Numbered("Cat/VOICE Cat(stress)-", {2, 3, 6}));
    g["gallyAttack"] = Under(V, Numbered("Cat/VOICE Cat(Attack)-", {2, 5, 7}));
    g["gallyDefeat"] = Under(V, Numbered("Cat/VOICE Cat(Defeat)-", {2, 5}));
    g["gallyJump"] = Under(V, Numbered("Cat/VOICE Cat(jump)-", {2, 3}));
    g["gallyLanding"] = Under(V, Numbered("Cat/VOICE Cat(Landing)-", {3, 4}));
    // Ten groups of three paths: "block4" holds Block-4-1, Block-4-2 and Block-4-3 under the block
    // root.
    for (int n = 1; n <= 10; ++n)
        g["block" + std::to_string(n)] = Under(LumoVoiceList::rootSFXBlock, Numbered("Block-" + std::to_string(n) + "-", {1, 2, 3}));
    g["bonusMark"] = Under(LumoVoiceList::rootSFX, {"InGame/ClearBonus-1", "InGame/ClearBonus-2"});
    return g;
}

// The single cues the game names.
Paths Singles() {
    // Written by hand, and read only by AllPaths: a cue played by name works without an entry
    // here, but is then absent from that list unless a group has it.
    Paths out = Under(LumoVoiceList::rootBGM, {"BGM (Opening)", "BGM (Intro)1", "BGM (Intro)2", "BGM (Worldmap)", "BGM(BossLv)"});
    // The root is a plain character pointer and so is the name; one of them must become a
    // std::string before + can join them.
    out.push_back(std::string(LumoVoiceList::rootENV) + "ENV Forest");
    Paths sfx = {"BasicPopout", "WorldScreenPop", "WorldScreenPop(unlock)", "Button (Popup)", "Button (Wood)",
                 "Button (Guide)", "Get rewardGold", "Get quests", "Get quest reward", "GetHeart", "Get Booter",
                 "Footstep upgraded", "Unlock level", "DailyGift getGold", "DailyGift openBox", "Boat", "HorseRun",
                 "Teleport (Cat)", "Teleport (Merchant)", "InGame/Knight Guide", "InGame/Guide fillsup",
                 "InGame/Guide filled", "InGame/GuideIcon (Get key)", "InGame/level Fail",
                 "InGame/Booster/Booster (Hammer)", "InGame/Booster/Booster (Sward)",
                 "InGame/Booster/Booster (Sleep pill)", "InGame/Booster/Booster (Sleep pill) zzz", "InGame/FootStep",
                 "InGame/Collect (Coin)-1", "InGame/Collect (Log)-1", "InGame/Fellow Show", "InGame/Fellow Bullet",
                 "InGame/Wizrard Bullet", "InGame/Block Change", "InGame/Block Change (monsterAttack)",
                 "InGame/Overmatch", "InGame/Block Change (overmatch)", "InGame/Campfire ON", "InGame/Move_Knight",
                 "InGame/Move_Princess", "InGame/Move_Wizard", "InGame/Knight Attack-2"};
    // Numbers run from 1, giving Obstacle-1 to Obstacle-10.
    for (int n = 1; n <= 10; ++n) sfx.push_back("InGame/ObstacleBreak/Obstacle-" + std::to_string(n));
    for (const char* w : {"wing", "attack", "attackDamage", "jump", "landing", "move"})
        sfx.push_back(std::string("InGame/Boss/Boss (") + w + ")");
    // Two bosses with four cues each make eight paths, such as "InGame/mBoss1/mBoss1 (attack)";
    // the number appears in both the folder and the file name.
    for (const char* k : {"1", "2"})
        for (const char* w : {"attack", "move", "changeBlock", "defeat"})
            sfx.push_back(std::string("InGame/mBoss") + k + "/mBoss" + k + " (" + w + ")");
    // The effect names above are relative and get their root here, all at once.
    for (const std::string& p : Under(LumoVoiceList::rootSFX, sfx)) out.push_back(p);
    for (const std::string& p : Under(LumoVoiceList::rootVOICE,
                                      {"Knight/VOICE knight(fighting)-4", "Knight/VOICE knight(sure)-1",
                                       "knight/VOICE knight (Refresh)", "Knight/VOICE knight (Refresh) part",
                                       "Fairy/VOICE fairy(worry)", "MBoss-1/VOICE mBoss-1 (die)-2",
                                       "MBoss-2/VOICE mBoss-2 (die)-3", "Cat/VOICE Cat(Die)-5", "Cat/VOICE Cat(laugh)",
                                       "Merchant/VOICE Merchant(Surprise)-1", "Merchant/VOICE Merchant(Bored)-4",
                                       "King/VOICE King(Happy)-6"}))
        out.push_back(p);
    // Lies outside the five roots, so it goes in as a full path; SfxPath has a matching case for
    // "Sound/".
    out.push_back("Sound/Popout");
    return out;
}

}  // namespace

const std::map<std::string, std::vector<std::string>>& LumoVoiceList::Groups() {
    // Built on the first call and kept until the program ends, so references handed out by Groups
    // and Group stay valid.
    static const std::map<std::string, Paths> groups = MakeGroups();
    return groups;
}

const std::vector<std::string>& LumoVoiceList::Group(const std::string& name) {
    // Static because a reference to it is returned; a local list would be gone by the time the
    // caller reads it.
    static const Paths none;
    auto it = Groups().find(name);
    return it == Groups().end() ? none : it->second;
}

std::string LumoVoiceList::SfxPath(const std::string& cue) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It has to come first: a full voice path also contains "/VOICE " and would otherwise get the
    // root twice.
    if (cue.rfind("Sounds/", 0) == 0 || cue.rfind("Sound/", 0) == 0) return cue;
    // The folder's slash is part of the test: "Cat/VOICE Cat(laugh)" becomes
    // "Sounds/VOICE/Cat/VOICE Cat(laugh)", while "InGame/Overmatch" falls through to the effect
    // root.
    if (cue.find("/VOICE ") != std::string::npos) return rootVOICE + cue;
    return rootSFX + cue;
}

std::vector<std::string> LumoVoiceList::AllPaths() {
    Paths out = Singles();
    // Singles come first, then groups in the map's key order, where "block10" sorts before
    // "block2". A path already listed is skipped, so "Knight/VOICE knight(sure)-1", a single and a
    // member of two groups, appears once. The search is linear over a growing list, so the cost
    // rises with the square of the catalogue.
    for (const auto& [name, members] : Groups())
        for (const std::string& p : members)
            if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    return out;
}

// ---- animation hooks -------------------------------------------------------------------

namespace {

// Plays a one-shot without delay under the manager's own object. The path must be complete, as
// SfxPath is not applied; without a running engine the call does nothing.
void Play(const std::string& path) {
    if (Engine::HasCurrent()) GSoundManager::Inst().Add(path);
}

}  // namespace

// The clip's name keeps its own "VOICE" word and only the folder is added: "VOICE Cat(laugh)"
// plays "Sounds/VOICE/Cat/VOICE Cat(laugh)".
void LumoVoicePlay::CatVoice(const std::string& clip) { Play(std::string(LumoVoiceList::rootVOICE) + "Cat/" + clip); }
void LumoVoicePlay::KnightVoice(const std::string& clip) { Play(std::string(LumoVoiceList::rootVOICE) + "Knight/" + clip); }
void LumoVoicePlay::WizardVoice(const std::string& clip) { Play(std::string(LumoVoiceList::rootVOICE) + "Wizard/" + clip); }
void LumoVoicePlay::MerchantVoice(const std::string& clip) {
    Play(std::string(LumoVoiceList::rootVOICE) + "Merchant/" + clip);
}
// Draws from a group instead of taking a clip, so the spoken line can vary from one clear to the
// next.
void LumoVoicePlay::KnightLevelClear() {
    if (Engine::HasCurrent()) GSoundManager::Inst().AddRnd(LumoVoiceList::Group("clear"));
}
void LumoVoicePlay::BossWing() { Play(std::string(LumoVoiceList::rootSFX) + "InGame/Boss/Boss (wing)"); }
void LumoVoicePlay::RewardBoxOpen() { Play(std::string(LumoVoiceList::rootSFX) + "DailyGift openBox"); }
// Adds the "InGame/" folder itself, so the clip's name must not repeat it; PlaySFX takes names
// from the effect root down.
void LumoVoicePlay::InGameSFX(const std::string& clip) { Play(std::string(LumoVoiceList::rootSFX) + "InGame/" + clip); }
void LumoVoicePlay::PlaySFX(const std::string& clip) { Play(std::string(LumoVoiceList::rootSFX) + clip); }

void LumoEvsPlay::Start() {
    // The loop is made under this component's object instead of the manager's. FalseAudio
    // therefore finds it through the manager's list of environment loops, not among its children.
    // An empty name starts nothing.
    if (!evs.empty()) GSoundManager::Inst().AddEVS(std::string(LumoVoiceList::rootENV) + evs, true, gameObject());
}

}  // namespace lumo
