/*
 * Builds the world map, decides which levels are open, and walks the knight and his escort between
 * them. A panel's Build reads the levels out of the scene's object names, fills LumoWorldMapTable
 * and places the markers; a frame later StartStep calls CheckLevel. That compares the user's
 * nStageIDNow and nStageIDNext: equal means there is nothing to walk, otherwise the knight walks
 * on, stops at a lock or has reached the end. Paying for a lock sets the release flag and runs
 * CheckLevel again. Progress lives in the user manager and is written through Prefs, while the
 * popups and the status bar read the same state.
 */
#include "worldmap/LumoWorldMap.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/GCryptPlayerPrefs.h"
#include "core/GValueParse.h"
#include "data/LumoCSVManager.h"
#include "data/LumoCSVQuest.h"
#include "data/LumoMapID.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoPurchase.h"
#include "profile/LumoUserManager.h"
#include "screens/LumoChangeScene.h"
#include "screens/LumoUIItem.h"
#include "screens/LumoUIOption.h"
#include "screens/LumoUIQuest.h"
#include "screens/LumoShowGuide.h"
#include "quests/LumoQuestManager.h"
#include "screens/LumoUIResult.h"
#include "screens/LumoUIShop.h"
#include "stage/LumoConfig.h"

namespace lumo {

namespace {

using C = LumoConfig;

LumoUserManager& User() { return LumoUserManager::Inst(); }
LumoPlayerPrefs& Prefs() { return LumoPlayerPrefs::Inst(); }

// Empty parts are kept, so "a--b" gives three. The result has at least one part, which is why
// callers may take back() without a check.
std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> out;
    std::string part;
    for (char c : s) {
        if (c == by) {
            out.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    out.push_back(part);
    return out;
}

// Accepts null, and leaves an object alone that already has the wanted state, so calling it on
// each refresh does not switch anything off and on again.
void SetActive(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// Skips a null label and an unchanged text, so callers can set labels freely without causing
// needless updates.
void Text(Label* label, std::string text) {
    if (label && label->text() != text) label->text(std::move(text));
}

// The links are hooks that may be unset; the cue is then dropped silently. Voices() works the same
// way.
void Cue(const char* cue) {
    if (LumoUIPopup::links.PlaySfx) LumoUIPopup::links.PlaySfx(cue, 1);
}

void Voices(const char* set) {
    if (LumoUIPopup::links.PlayVoiceSet) LumoUIPopup::links.PlayVoiceSet(set);
}

// Null when no engine runs or the scene lacks that panel. Callers either test the result or hand
// it to SetActive(), which accepts null.
GameObject* WorldPanel(int world) {
    return Engine::HasCurrent() ? Engine::Current().Find("UI Root/Panel (Worldmap)/WorldMap " + std::to_string(world))
                                : nullptr;
}

// The walk's speed: half a world unit a second.
constexpr float kNaviSpeed = C::NAVI_WORLDMAP_MOVE_SPEED * C::WORLD_UNIT_PIXELS;

}  // namespace

// ---- a level on the map ---------------------------------------------------------------

void LumoUIWorldMapLevel::SetStage(int nStageID, bool IsReward) {
    // Both number labels are filled, because Show() swaps between them when the level is cleared.
    // The reward flag has to be set before SetStars(), which makes no clear mark for a reward
    // level.
    m_nStageID = nStageID;
    m_IsReward = IsReward;
    Text(uiLevel, std::to_string(nStageID));
    Text(uiClearLevel, std::to_string(nStageID));
    Show();
}

void LumoUIWorldMapLevel::SetStars(int nStarCount) {
    m_nStarCount = nStarCount;
    // The mark is instantiated once and remembered, so a later SetStars() does not stack a second
    // one on it. Whether it is seen is decided in Show(), through its parent goClearMark.
    if (nStarCount > 0 && !m_IsReward && goClearMark && !m_goClearMarkMade) {
        m_goClearMarkMade = gameObject()->engine().Instantiate("Prefabs_v2/Worldmap/Clear Mark (Get)", goClearMark);
        if (m_goClearMarkMade) {
            m_goClearMarkMade->localPosition(Vec3{});
            m_goClearMarkMade->localScale(Vec3{1, 1, 1});
        }
    }
    Text(uiStarQty, FormatText("x{0}", nStarCount));
    Show();
}

void LumoUIWorldMapLevel::eActive(E_ACTIVE state) {
    m_eActive = state;
    Show();
}

int LumoUIWorldMapLevel::mapID() const { return GetMapID(m_nStageID, m_IsReward); }

// The one place where state, reward flag and stars become visible parts. An active plain level
// with 2 stars shows goActive, the clear mark, "x2" and uiClearLevel, and hides uiLevel; the same
// level in grey shows goDeActive and uiLevel. None hides the lot. A reward level does not count as
// cleared here, whatever its stars.
void LumoUIWorldMapLevel::Show() {
    const bool active = m_eActive == E_ACTIVE::Active, grey = m_eActive == E_ACTIVE::DeActive;
    const bool cleared = m_nStarCount > 0 && !m_IsReward;
    SetActive(goActive, active && !m_IsReward);
    SetActive(goReward, active && m_IsReward);
    SetActive(goDeActive, grey && !m_IsReward);
    SetActive(goRewardDeActive, grey && m_IsReward);
    SetActive(goClearMark, active && cleared);
    if (uiStarQty) SetActive(uiStarQty->gameObject(), active && cleared);
    if (uiClearLevel) SetActive(uiClearLevel->gameObject(), active && cleared);
    if (uiLevel) SetActive(uiLevel->gameObject(), m_eActive != E_ACTIVE::None && !(active && cleared));
    // Taps reach active levels only; grey ones have their collider off.
    if (auto* collider = GetComponent<BoxCollider2D>()) collider->enabled(active);
}

void LumoUIWorldMapLevel::OnClickStart() {
    // Only a level reached is played: a grey one ahead is not yet open.
    if (m_eActive != E_ACTIVE::Active) return;
    // Scrolling is off while the knight walks, and the tap is ignored then. OnNextStage() also
    // calls this method, so it must switch scrolling back on first.
    if (m_worldMap && !m_worldMap->isEnableScroll()) return;
    if (User().heart() <= 0) {
        LumoUIPopupNotEnoughHeart::Create(gameObject(), false);
        return;
    }
    LumoUIWorldMapStart::Create(m_nStageID, m_IsReward, m_nStarCount);
}

// ---- markers ----------------------------------------------------------------------------

void LumoUIWorldMapNavi::Depth(int d) {
    // Two depths for each step of d keep a marker's picture directly over its own frame and clear
    // of its neighbours: d = 1 gives 35 and 36, d = 2 gives 37 and 38.
    if (uiFrame) uiFrame->depth(2 * d + 33);
    if (uiPicture) uiPicture->depth(2 * d + 34);
}

void LumoUIWorldMapNavi::OnClickPicture() {
    // Markers sharing a level spread out on a tap and fold back on the next.
    GameObject* anchor = gameObject()->parent();
    if (!anchor) return;
    // No flag records whether the markers are spread; it is read from the last one's position.
    // Folded, marker i sits at i times the normal gap, so with three markers the last is at two
    // gaps. More than one unit beyond that counts as spread, the extra unit absorbing rounding.
    const auto& markers = anchor->children();
    const bool spread = markers.size() > 1 && std::abs(markers.back()->localPosition().x) >
                                                  C::NAVI_WORLDMAP_GAP.x * static_cast<float>(markers.size() - 1) + 1;
    for (size_t i = 0; i < markers.size(); ++i) {
        const float gap = spread ? C::NAVI_WORLDMAP_GAP.x : C::NAVI_WORLDMAP_OPEN_GAP.x;
        markers[i]->localPosition(Vec3{gap * static_cast<float>(i), 0, 0});
    }
}

// ---- locks ------------------------------------------------------------------------------

void LumoUIWorldMapLock::Awake() {
    // Fields set by the scene win. Otherwise a child named "Sprite" is used, and failing that the
    // object's own sprite.
    if (!uiSprite) {
        GameObject* child = gameObject()->FindDeep("Sprite");
        uiSprite = child ? child->GetComponent<Sprite>() : GetComponent<Sprite>();
    }
    if (!Talkbox) Talkbox = gameObject()->FindDeep("Talkbox");
}

// The number comes from the object's name: "Lock-3" gives 3. A name without a dash gives 0, which
// Refresh() treats as locked.
int LumoUIWorldMapLock::id() const {
    const std::vector<std::string> parts = Split(gameObject()->name(), '-');
    return parts.size() >= 2 ? GValueParse::IntParse(parts[1]) : 0;
}

// Lock numbers start at 1 and the saved flags at 0, so Lock-1 reads flag 0. A number outside
// 1..LOCKSTAGE_COUNT stays locked and no flag is read for it.
void LumoUIWorldMapLock::Refresh() {
    const int n = id();
    eState(n >= 1 && n <= C::LOCKSTAGE_COUNT && !User().GetIsLockStage(n - 1) ? E_STATE::Release : E_STATE::Lock);
}

void LumoUIWorldMapLock::eState(E_STATE state) {
    // An unchanged state returns early, so the picture and the talk box are touched on a real
    // change only.
    if (state == m_eState) return;
    m_eState = state;
    if (uiSprite) uiSprite->image(state == E_STATE::Lock ? "Worldmap/Stage-Lock" : "Worldmap/Stage-release");
    if (state == E_STATE::Release) SetActive(Talkbox, false);
}

void LumoUIWorldMapLock::OnClickLock() {
    if (m_worldMap) m_worldMap->OnClickLock();
}

// ---- a world panel ----------------------------------------------------------------------

LumoWorldMap* LumoWorldMap::Shown() {
    // Takes the first panel from 1 to 7 that is active and carries a map, so the code that
    // switches worlds should leave one panel on.
    for (int w = 1; w <= 7; ++w)
        if (GameObject* p = WorldPanel(w); p && p->activeInHierarchy())
            if (auto* map = p->GetComponent<LumoWorldMap>()) return map;
    return nullptr;
}

// The object that levels and markers hang under. Without a scroll view the panel itself serves,
// and ScrollTo() then does nothing.
GameObject* LumoWorldMap::Content() const { return scrollView ? scrollView->m_goContent : gameObject(); }

void LumoWorldMap::Awake() {
    if (!scrollView) scrollView = gameObject()->GetComponentInChildren<ScrollView>(true);
    Build();
}

void LumoWorldMap::OnEnable() {
    // Skipped before Build() has run, and for a cleared world, which has no knight marker to
    // scroll to.
    if (m_IsBuilt && !m_IsCleared) StartRoutine(ScrollLater());
}

Routine LumoWorldMap::ScrollLater() {
    co_await WaitForSeconds(C::MOVE_CAMERA_TO_PLAYER);
    ScrollTo(m_uiWorldMapNavi.get(), 6);
}

void LumoWorldMap::Build() {
    m_IsBuilt = true;
    LumoUserManager& user = User();
    // The clamp keeps a wrong WorldNumber from indexing outside the per-world tables.
    const int w = std::clamp(WorldNumber, 1, 7);
    const int lastStage = C::WORLD_MAX_STAGE[static_cast<size_t>(w - 1)];
    // 1. Is the world cleared?
    m_IsCleared = user.GetWorldClearNum(w - 1) == w;
    // Standing on the world's last stage with 0 as the next one means it has just been finished.
    // The result is saved, so later visits recognise the world as cleared after the two IDs have
    // moved on.
    if (!m_IsCleared && user.nStageIDNow() == lastStage && user.nStageIDNext() == 0) {
        user.SetWorldClearNum(w - 1, w);
        Prefs().SaveWorldClear(w - 1);
        m_IsCleared = true;
    }
    // A cleared world hands over to the next panel; world 7 has none and stays. Build() carries on
    // afterwards, so the cleared panel still gets its levels, though no markers.
    if (m_IsCleared && w < 7) {
        gameObject()->SetActive(false);
        LumoUIWorldMapStatus::WorldMapNum = w + 1;
        if (GameObject* next = WorldPanel(w + 1)) next->SetActive(true);
    }
    // 2. A world just finished: the table is built afresh.
    bool reset = false;
    // True on the panel after the finished world. When world 1 ends, nStageIDNow is its last stage
    // and the next is 0: panel 1 finds itself cleared and drops the reset below, while panel 2 is
    // not cleared and keeps it.
    for (int i = 0; i + 1 < 7; ++i)
        if (user.nStageIDNow() == C::WORLD_MAX_STAGE[static_cast<size_t>(i)] && user.nStageIDNext() == 0) reset = true;
    reset = reset && !m_IsCleared;
    // Clearing has to come before Empty() is asked, so that a reset also counts as a first fill
    // and the records get their links and stars again.
    if (reset) LumoWorldMapTable::Clear();
    const bool firstFill = LumoWorldMapTable::Empty();
    Engine& engine = gameObject()->engine();
    GameObject* content = Content();
    if (!m_IsCleared && content) {
        m_uiWorldMapNavi = engine.Instantiate("Prefabs_v2/Worldmap/Navi(Mine)", content);
        // The merchant is the escort on the boss map until LastMerchant is set; otherwise it is
        // the princess until LastPrincess is set. With both behind the player there is no escort,
        // and ShowLevels() then reveals the whole panel.
        const char* escort = user.BossMap() && !user.LastMerchant() ? "Prefabs_v2/Worldmap/Navi (Merchant)"
                             : !user.LastPrincess()                  ? "Prefabs_v2/Worldmap/Navi (Princess)"
                                                                     : nullptr;
        if (escort) {
            m_goNaviPrincess = engine.Instantiate(escort, content);
            // Hidden until PutMarker() places it, because this panel may hold no level for the
            // escort.
            if (GameObject* e = m_goNaviPrincess.get()) e->SetActive(false);
        }
    }
    GameObject* positions = gameObject()->FindDeep("Level (Position)");
    GameObject* locks = gameObject()->FindDeep("Stage Lock");
    if (positions) ReadGroups(positions, locks);
    // Restores the boss mark on later visits, between the princess's last level and the boss map.
    // OnCheckClearPrincessLv() adds the same mark at the moment that level is cleared.
    if (user.LastPrincess() && !user.BossMap())
        if (GameObject* boss = gameObject()->FindDeep("Level-175"))
            if (GameObject* mark = engine.Instantiate("Prefabs_v2/Worldmap/Boss (Mark)", boss)) mark->localPosition(Vec3{});
    // Needs the list that ReadGroups() has just filled, and places the knight. The scroll after it
    // uses strength 1000, which jumps, so the map opens on him without a glide.
    ShowLevels(firstFill, reset);
    if (!m_IsCleared) ScrollTo(m_uiWorldMapNavi.get(), 1000);
}

void LumoWorldMap::ReadGroups(GameObject* positions, GameObject* locks) {
    const int w = std::clamp(WorldNumber, 1, 7);
    // Levels in the worlds before this one. The sequence numbers set below continue from it: the
    // list has already grown by one when its size is read, so the first level here gets before +
    // 1.
    const int before = w > 1 ? C::WORLD_MAX_NUM[static_cast<size_t>(w - 2)] : 0;
    for (GameObject* group : positions->children()) {
        const std::vector<std::string> gparts = Split(group->name(), '-');
        const int g = gparts.size() >= 2 ? GValueParse::IntParse(gparts[1]) : 0;
        const auto& cells = group->children();
        for (size_t k = 0; k < cells.size(); ++k) {
            GameObject* cell = cells[k];
            const std::vector<std::string> parts = Split(cell->name(), '-');
            // "Level-175" splits into two parts and is plain level 175. A name with a further dash
            // has three parts and marks a reward level. In both cases the stage number is the last
            // part.
            const bool reward = parts.size() > 2;
            const int stage = GValueParse::IntParse(parts.back());
            GameObject* go = gameObject()->engine().Instantiate("Prefabs_v2/Worldmap/Level", cell);
            auto* level = go ? go->GetComponent<LumoUIWorldMapLevel>() : nullptr;
            if (!level) continue;
            go->localPosition(Vec3{});
            go->localScale(Vec3{1, 1, 1});
            level->m_worldMap = this;
            level->SetStage(stage, reward);
            const int mapID = GetMapID(stage, reward);
            S_UI ui{mapID, level, nullptr};
            // The first cell of a group lies behind a lock, except for the very first cell of the
            // world. This must be worked out before the level joins m_listMapUI. The lock has the
            // number of the group being left: the first level of group 2 waits behind Lock-1.
            const bool locked = k == 0 && !m_listMapUI.empty();
            if (locked && locks)
                if (GameObject* l = locks->FindDeep("Lock-" + std::to_string(g - 1)))
                    if ((ui.uiLock = l->GetComponent<LumoUIWorldMapLock>())) ui.uiLock->m_worldMap = this;
            m_listMapUI.push_back(ui);
            LumoWorldMapTable::SetSequence(mapID, before + static_cast<int>(m_listMapUI.size()));
            LumoWorldMapTable::S_Map* record = LumoWorldMapTable::Find(mapID);
            // An existing record is kept, with the star count it remembers; StartStep() later
            // compares that count with the stars now shown. Missing records alone are read and
            // added.
            if (!record) {
                LumoWorldMapTable::S_Map fresh = LumoWorldMapTable::ReadRecord(stage, reward);
                fresh.IsNextLock = locked;
                record = &LumoWorldMapTable::Add(mapID, fresh);
            }
            level->m_IsEndStage = record->IsEndStage;
        }
    }
}

// Position in this panel's list, or -1 for a map ID that is not on it, such as a level of another
// world or the -1 that stands for no escort level.
int LumoWorldMap::IndexOf(int nMapID) const {
    for (size_t i = 0; i < m_listMapUI.size(); ++i)
        if (m_listMapUI[i].nMapID == nMapID) return static_cast<int>(i);
    return -1;
}

LumoUIWorldMapLevel* LumoWorldMap::Level(int nMapID) const {
    const int i = IndexOf(nMapID);
    return i < 0 ? nullptr : m_listMapUI[static_cast<size_t>(i)].uiLevel;
}

void LumoWorldMap::ShowLevels(bool firstFill, bool reset) {
    LumoUserManager& user = User();
    // Two passes follow. The first settles the current level and finds where the knight and the
    // escort stand; the second needs the escort's position before it can say which levels are
    // revealed.
    if (firstFill) g_starCount = 0;
    int knight = -1;
    for (size_t i = 0; i < m_listMapUI.size(); ++i) {
        S_UI& ui = m_listMapUI[i];
        LumoWorldMapTable::S_Map* record = LumoWorldMapTable::Find(ui.nMapID);
        if (!record) continue;
        // Links a record to its follower in list order; the last level gets 0, meaning no next
        // level.
        if (firstFill) {
            record->nNextMapID = i + 1 < m_listMapUI.size() ? m_listMapUI[i + 1].nMapID : 0;
            record->nIndex = static_cast<int>(i);
        }
        // -1 means no level has been chosen yet. Writing the first level's ID ends that condition
        // and reset is cleared below, so the branch is taken once in this loop. It stands before
        // the comparison that finds the knight, so he is found on the level just set.
        if (user.nStageIDNow() == -1 || reset) {
            // A new world starts with the knight on its first level, to be
            // played like world 1's: naming the second one as the next made
            // him walk past the first at once, and its level was skipped.
            user.nStageIDNow(ui.nMapID);
            user.nStageIDNext(ui.nMapID);
            Prefs().SaveStageIdNow();
            Prefs().SaveStageIDNext();
            reset = false;
        }
        if (ui.nMapID == user.nStageIDNow()) knight = static_cast<int>(i);
        // Picks the first escort level at or after the knight's, since knight is still -1 for the
        // levels before him. Once an ID is stored, later escort levels are passed over.
        if (knight >= 0 && m_nPrincessMapID == -1 && m_goNaviPrincess && record->IsPrincess)
            m_nPrincessMapID = ui.nMapID;
    }
    const int escort = m_nPrincessMapID == -1 ? -1 : IndexOf(m_nPrincessMapID);
    for (size_t i = 0; i < m_listMapUI.size(); ++i) {
        S_UI& ui = m_listMapUI[i];
        LumoWorldMapTable::S_Map* record = LumoWorldMapTable::Find(ui.nMapID);
        if (!record || !ui.uiLevel) continue;
        // Levels up to the escort are revealed in grey and those beyond it hidden. With the escort
        // at index 8, indices 0 to 8 show and 9 onwards do not; without an escort the whole panel
        // shows. The steps below then raise the knight's level and those with a score to active,
        // so their order matters.
        const bool revealed = escort < 0 || static_cast<int>(i) <= escort;
        ui.uiLevel->eActive(revealed ? LumoUIWorldMapLevel::E_ACTIVE::DeActive : LumoUIWorldMapLevel::E_ACTIVE::None);
        if (static_cast<int>(i) == knight) ui.uiLevel->eActive(LumoUIWorldMapLevel::E_ACTIVE::Active);
        const int score = user.GetScore(ui.nMapID);
        if (score > 0) {
            const int b = LumoWorldMapTable::StarsOf(*record, score);
            g_starCount += b;
            ui.uiLevel->SetStars(b);
            ui.uiLevel->eActive(LumoUIWorldMapLevel::E_ACTIVE::Active);
            // The record takes the stars on a first fill only. On later visits it keeps the old
            // count, and the difference from the level's new count tells StartStep() that a reward
            // level has earned more.
            if (firstFill) record->nStarCount = b;
        }
    }
    if (knight >= 0) PutMarker(m_uiWorldMapNavi.get(), m_listMapUI[static_cast<size_t>(knight)].uiLevel);
    if (escort >= 0) PutEscort(escort);
}

void LumoWorldMap::PutMarker(GameObject* marker, LumoUIWorldMapLevel* level) {
    if (!marker || !level) return;
    GameObject* anchor = level->goNavi ? level->goNavi : level->gameObject();
    // Counts the other objects on the level, leaving out the marker itself, so placing it again
    // where it already stands does not shift it. With one marker there already, the new one goes
    // one gap to the right.
    const int already = static_cast<int>(std::count_if(anchor->children().begin(), anchor->children().end(),
                                                       [marker](GameObject* c) { return c != marker; }));
    marker->SetParent(anchor, false);
    marker->localPosition(Vec3{C::NAVI_WORLDMAP_GAP.x * static_cast<float>(already), 0, 0});
    marker->localScale(Vec3{1, 1, 1});
    marker->SetActive(true);
    int n = 0;
    for (GameObject* c : anchor->children())
        if (auto* navi = c->GetComponent<LumoUIWorldMapNavi>()) {
            // Earlier children get the higher depth: with two markers on the level, the first gets
            // 2 and the second 1, so the first lies on top.
            navi->Depth(static_cast<int>(anchor->children().size()) - n++);
            // A lone marker takes no taps, as OnClickPicture() would have nothing to spread.
            if (auto* collider = c->GetComponent<BoxCollider2D>()) collider->enabled(anchor->children().size() > 1);
        }
}

void LumoWorldMap::PutEscort(int index) {
    GameObject* escort = m_goNaviPrincess.get();
    if (!escort || index < 0) return;
    LumoUIWorldMapLevel* level = m_listMapUI[static_cast<size_t>(index)].uiLevel;
    PutMarker(escort, level);
    m_nPrincessMapID = m_listMapUI[static_cast<size_t>(index)].nMapID;
    m_nPrincessNextMapID = -1;
    // Looks ahead for the escort level after this one. If the panel has no more, the ID stays -1,
    // and OnCheckClearPrincessLv() later finds no index for it and starts no walk.
    for (size_t i = static_cast<size_t>(index) + 1; i < m_listMapUI.size(); ++i)
        if (const auto* r = LumoWorldMapTable::Find(m_listMapUI[i].nMapID); r && r->IsPrincess) {
            m_nPrincessNextMapID = m_listMapUI[i].nMapID;
            break;
        }
}

// The strength sets how the spring pulls the target to the centre: the callers use 6 for a glide.
// From 1000 up the content is put at its goal at once and the spring switched off, so
// WaitForScroll() does not wait for it.
void LumoWorldMap::ScrollTo(GameObject* target, float strength) {
    if (!scrollView || !target) return;
    if (SpringPosition* spring = scrollView->CenterOn(target)) {
        spring->m_fStrength = strength;
        if (strength >= 1000) {
            spring->gameObject()->localPosition(spring->m_vTarget);
            spring->enabled(false);
        }
    }
}

Routine LumoWorldMap::WaitForScroll() {
    GameObject* content = Content();
    // Returns straight away when there is no spring or it has come to rest.
    auto* spring = content ? content->GetComponent<SpringPosition>() : nullptr;
    while (spring && spring->enabled()) co_await NextFrame();
}

void LumoWorldMap::isEnableScroll(bool v) {
    m_IsEnableScroll = v;
    // Colliders are held weakly and their objects may be gone by now. The dead entries must be
    // dropped first, because the loop below dereferences each one unchecked. StartStep() fills the
    // list.
    std::erase_if(m_listCollider, [](const WeakRef<Component>& c) { return !c; });
    for (const auto& c : m_listCollider) c.get()->enabled(v);
}

void LumoWorldMap::isStageLockRelease(bool v) {
    m_IsStageLockRelease = v;
    if (!v) return;
    // Looks the next level up again from the table, so that the CheckLevel() called after a
    // release finds somewhere to walk. Setting the flag to false changes nothing else.
    User().nStageIDNext(LumoWorldMapTable::GetNextID(User().nStageIDNow()));
    Prefs().SaveStageIDNext();
}

void LumoWorldMap::CheckLevel() {
    LumoUserManager& user = User();
    // Nothing to walk for the knight; the escort may still have to move on from a level cleared
    // meanwhile.
    if (user.nStageIDNow() == user.nStageIDNext()) {
        StartRoutine(OnCheckClearPrincessLv(user.nStageIDNow()));
        return;
    }
    LumoWorldMapTable::S_Map* next = LumoWorldMapTable::Find(user.nStageIDNext());
    if (!next) return;
    // The next level is the end marker and cannot be played. Setting next back to now makes later
    // visits take the branch above, so the popup is not raised again each time.
    if (next->IsEndStage) {
        user.nStageIDNext(user.nStageIDNow());
        Prefs().SaveStageIDNext();
        LumoUIPopupMaxLevelClear::Create();
        return;
    }
    if (!next->IsNextLock || m_IsStageLockRelease) {
        // The release is good for one walk: it is used up here, and the next lock has to be opened
        // by itself.
        m_IsStageLockRelease = false;
        // The map and the level are parameters and not captures on purpose. A coroutine copies its
        // parameters into its own frame, while captures live in the lambda object, which is gone
        // once this statement ends and the routine is still waiting. The level is also read now,
        // before OnNextStage() overwrites it.
        StartRoutine([](LumoWorldMap* self, int now) -> Routine {
            if (auto* scene = self->gameObject()->engine().FindByName("SceneWorldMap"))
                if (auto* controller = scene->GetComponent<LumoSceneWorldMap>()) co_await controller->AutoPopups(self);
            co_await self->OnNextStage(now);
        }(this, user.nStageIDNow()));
        return;
    }
    // A lock stops the knight but not the escort, who may still walk ahead. The lock then reads
    // its saved flag again, and the keeper speaks only if it is really shut.
    StartRoutine(OnCheckClearPrincessLv(user.nStageIDNow()));
    const int i = IndexOf(user.nStageIDNext());
    LumoUIWorldMapLock* lock = i >= 0 ? m_listMapUI[static_cast<size_t>(i)].uiLock : nullptr;
    if (!lock) return;
    lock->Refresh();
    if (lock->eState() == LumoUIWorldMapLock::E_STATE::Lock) {
        Voices("doorKeeperWhat");
        SetActive(lock->Talkbox, true);
    }
}

void LumoWorldMap::OnClickLock() {
    // Whichever lock was tapped, the popup is about the one before the next level. Taps are
    // ignored while the knight walks or when a release is waiting to be used.
    if (m_IsMapMove || m_IsStageLockRelease) return;
    const int i = IndexOf(User().nStageIDNext());
    if (i < 0) return;
    const S_UI& ui = m_listMapUI[static_cast<size_t>(i)];
    const auto* record = LumoWorldMapTable::Find(ui.nMapID);
    if (!record || !record->IsNextLock || !ui.uiLock) return;
    if (ui.uiLock->eState() != LumoUIWorldMapLock::E_STATE::Lock) return;
    LumoUIPopupStageLocked::Create(ui.uiLock);
}

Routine LumoWorldMap::WalkMarker(GameObject* marker, GameObject* target, bool escort) {
    if (!marker || !target) co_return;
    GameObject* content = Content();
    // The marker leaves its level and hangs under the content for the walk; PutMarker() later ties
    // it to the level it reached.
    marker->SetParent(content, true);
    for (;;) {
        // Both positions are read afresh in each frame, since scrolling moves the map during the
        // walk.
        const Vec3 at = marker->position(), to = target->position();
        const Vec3 d{to.x - at.x, to.y - at.y, 0};
        const float left = std::sqrt(d.x * d.x + d.y * d.y);
        if (left < 0.5f) break;
        // The step is cut to the distance left, so the marker cannot overshoot: 10 units away with
        // 4 a frame, it moves 4, 4 and 2. The division below is sound because distances under 0.5
        // have already ended the loop.
        const float stepLen = std::min(left, static_cast<float>(Time::deltaTime()) * kNaviSpeed);
        marker->position(Vec3{at.x + d.x / left * stepLen, at.y + d.y / left * stepLen, at.z});
        if (escort) {
            // The time adds up over the legs of one journey, and the caller sets it to 0 first.
            // When the limit is reached the walk stops where it is, and the caller finishes the
            // journey with a teleport. The knight has no limit; the map scrolls along with him.
            TravelTime += static_cast<float>(Time::deltaTime());
            if (TravelTime >= C::MAX_WORLDMAP_MOVE_TIME) co_return;
        } else {
            ScrollTo(marker, 6);
        }
        co_await NextFrame();
    }
}

Routine LumoWorldMap::OnNextStage(int nNowMapID) {
    LumoUserManager& user = User();
    // Progress is saved before the walk, so leaving the scene halfway does not lose the step. The
    // old level arrives as nNowMapID, because the user's current ID no longer holds it.
    user.nStageIDNow(user.nStageIDNext());
    Prefs().SaveStageIdNow();
    const int from = IndexOf(nNowMapID);
    // The walk goes to the neighbour in this panel's list. At the list's end there is none, and
    // the popup is shown instead.
    LumoUIWorldMapLevel* target =
        from >= 0 && from + 1 < static_cast<int>(m_listMapUI.size()) ? m_listMapUI[static_cast<size_t>(from) + 1].uiLevel : nullptr;
    m_IsMapMove = true;
    if (!target) {
        LumoUIPopupMaxLevelClear::Create();
        m_IsMapMove = false;
        co_return;
    }
    // Input is switched off before waiting for open popups to close, so the map cannot be tapped
    // or scrolled in between.
    isEnableScroll(false);
    while (LumoSceneWorldMap::IsTherePop()) co_await NextFrame();
    // The escort's walk runs beside the knight's and is not awaited here.
    StartRoutine(OnCheckClearPrincessLv(nNowMapID));
    target->eActive(LumoUIWorldMapLevel::E_ACTIVE::Active);
    co_await WaitForSeconds(C::DELAY_WORLDMAP_NEXT_LEVEL);
    GameObject* knight = m_uiWorldMapNavi.get();
    if (auto* a = knight ? knight->GetComponent<Animator>() : nullptr) a->SetBool("isNaviMoving", true);
    co_await WalkMarker(knight, target->goNavi ? target->goNavi : target->gameObject(), false);
    if (auto* a = knight ? knight->GetComponent<Animator>() : nullptr) a->SetBool("isNaviMoving", false);
    PutMarker(knight, target);
    // If the escort has just been sent on, its own routine opens the next level when it has
    // finished, so the start popup is left to that one. Scrolling must be back on before
    // OnClickStart(), which otherwise returns without doing anything.
    if (LumoChangeScene::autoPopup && !g_nPrincessClear) {
        co_await WaitForSeconds(C::DELAY_WORLDMAP_AUTO_POPUP);
        isEnableScroll(true);
        if (LumoSceneWorldMap::IsTherePop()) {
            // The news shown on arrival (new quests) is read first; the
            // next level's start waits behind it.
            gameObject()->engine().uiStack().Queue([level = WeakRef<LumoUIWorldMapLevel>(target)]() -> UiScreen* {
                if (LumoUIWorldMapLevel* l = level.get()) l->OnClickStart();
                return LumoUIWorldMapStart::Inst();
            });
        } else {
            target->OnClickStart();
        }
        // The request is for one arrival; without this, later walks would open the start popup
        // too.
        LumoChangeScene::autoPopup = false;
    } else {
        isEnableScroll(true);
    }
    m_IsMapMove = false;
}

Routine LumoWorldMap::OnCheckClearPrincessLv(int checkLv) {
    LumoUserManager& user = User();
    // Goes on only when the escort stands on the level given and that level has a score.
    // CheckLevel() can therefore call this in several of its cases without moving the escort too
    // early.
    if (m_nPrincessMapID != checkLv || user.GetScore(checkLv) <= 0) co_return;
    Engine& engine = gameObject()->engine();
    // Level 174 is the princess's last. The fact is saved, she is hidden and the boss mark appears
    // on 175, the same mark Build() restores on later visits.
    if (m_nPrincessMapID == 174 && !user.LastPrincess()) {
        user.LastPrincess(true);
        Prefs().LastMapPrincess();
        SetActive(m_goNaviPrincess.get(), false);
        if (GameObject* boss = gameObject()->FindDeep("Level-175"))
            if (GameObject* mark = engine.Instantiate("Prefabs_v2/Worldmap/Boss (Mark)", boss)) mark->localPosition(Vec3{});
    }
    // Tells OnNextStage(), which runs at the same time, to leave the next level's start popup
    // alone.
    g_nPrincessClear = true;
    const int begin = IndexOf(m_nPrincessMapID), end = IndexOf(m_nPrincessNextMapID);
    if (begin < 0 || end < 0) co_return;
    GameObject* escort = m_goNaviPrincess.get();
    // Covers the screen during the walk. It is held weakly since it is destroyed in one of two
    // places below, and the later one must notice that it is already gone.
    WeakRef<GameObject> blocker = engine.Instantiate("Prefabs_v2/Worldmap/NaviScreen", engine.Find("UI Root Pop/Panel (HUD)"));
    if (auto* a = escort ? escort->GetComponent<Animator>() : nullptr) a->SetBool("isNaviMoving", true);
    // Worlds 1 to 3 have the princess as escort and the later ones the merchant; this selects the
    // laugh, the teleport sound and the effect.
    const bool princess = WorldNumber <= 3;
    if (princess && LumoUIPopup::links.PlaySfx) LumoUIPopup::links.PlaySfx("Cat/VOICE Cat(laugh)", 1);
    // Starts the shared time budget for the whole journey, which WalkMarker() adds to on each leg.
    TravelTime = 0;
    for (int i = begin + 1; i <= end && escort; ++i) {
        LumoUIWorldMapLevel* level = m_listMapUI[static_cast<size_t>(i)].uiLevel;
        co_await WalkMarker(escort, level->goNavi ? level->goNavi : level->gameObject(), true);
        if (TravelTime >= C::MAX_WORLDMAP_MOVE_TIME) {
            // Too far to walk: she vanishes in a puff and appears at the end.
            escort->SetActive(false);
            Cue(princess ? "Teleport (Cat)" : "Teleport (Merchant)");
            if (GameObject* fx = engine.Instantiate(princess ? "Prefabs_v2/Fx/Fx Navi(Princess)" : "Prefabs_v2/Fx/Fx Navi(Merchant)", Content()))
                fx->position(escort->position());
            TravelTime = 0;
            break;
        }
    }
    co_await WaitForScroll();
    // Puts the escort on its new level and switches it on again, which also brings it back after a
    // teleport.
    PutEscort(end);
    if (auto* a = escort ? escort->GetComponent<Animator>() : nullptr) a->SetBool("isNaviMoving", false);
    ScrollTo(m_uiWorldMapNavi.get(), 6);
    co_await WaitForScroll();
    // Reveals the newly reachable levels in grey, one after the other. With the escort going from
    // index 4 to 9 these are 6 to 9; index 5 is left out because the knight walks there and
    // OnNextStage() makes it active. The cover goes at the first reveal.
    for (int i = begin + 2; i <= end; ++i) {
        if (GameObject* b = blocker.get()) engine.Destroy(b);
        m_listMapUI[static_cast<size_t>(i)].uiLevel->eActive(LumoUIWorldMapLevel::E_ACTIVE::DeActive);
        co_await WaitForSeconds(C::DELAY_WORLDMAP_LEVEL_ACTIVE);
    }
    // Needed when the loop above had no turn, as when the escort moved by a single level.
    if (GameObject* b = blocker.get()) engine.Destroy(b);
    // Takes over the start popup that OnNextStage() held back, then clears both flags so that it
    // opens once.
    if (LumoChangeScene::autoPopup && g_nPrincessClear) {
        co_await WaitForSeconds(C::DELAY_WORLDMAP_AUTO_POPUP);
        isEnableScroll(true);
        if (LumoUIWorldMapLevel* level = Level(user.nStageIDNow())) level->OnClickStart();
        LumoChangeScene::autoPopup = false;
        g_nPrincessClear = false;
    }
}

// ---- the scene ----------------------------------------------------------------------------

bool LumoSceneWorldMap::IsTherePop() {
    if (!Engine::HasCurrent()) return false;
    const UiStack& stack = Engine::Current().uiStack();
    // A popup that is waiting to open counts as well as one on screen, so nothing slips in between
    // the two.
    return !stack.Names().empty() || stack.hasPendingOpen();
}

void LumoSceneWorldMap::Start() {
    // Reads and clears the flag in one step, so the title's arrival counts once. The music also
    // starts when the day's clears are a multiple of 8: at 0, 8 or 16 it does, at 5 whatever is
    // playing goes on.
    const bool fromTitle = std::exchange(g_IsFromTitle, false);
    if (LumoUIPopup::links.PlayMusic && (fromTitle || User().dayClearLvCount() % 8 == 0))
        LumoUIPopup::links.PlayMusic("BGM (Worldmap)", true);
    StartRoutine(StartStep());
}

void LumoSceneWorldMap::Update() {
    // The back key leaves for the intro only with no popup open or pending, so closing a popup
    // does not also leave the map.
    if (gameObject()->engine().uiStack().IsBackKeyForScene() && !IsTherePop()) LumoChangeScene::RunIntro(true);
}

Routine LumoSceneWorldMap::StartStep() {
    co_await NextFrame();  // every panel has been built
    // Looked up after the frame has passed, since Build() may have switched to the next world's
    // panel.
    LumoWorldMap* map = LumoWorldMap::Shown();
    if (!map) co_return;
    LumoUserManager& user = User();
    // The store-rating request (nothing on the desktop): a player of more
    // than three days who cleared more than five levels today.
    const bool veteran = Time::LocalNow() - user.dtInitTime() > std::chrono::days(3);
    if (veteran && user.dayClearLvCount() > 5 && !IsTherePop() && links.AskRating) links.AskRating();
    // Records the colliders that are on now, for isEnableScroll() to switch off and on. It has to
    // happen before CheckLevel() below, whose walk disables them; those already off stay out of
    // the list and are not switched on by mistake.
    for (GameObject* root : gameObject()->engine().roots())
        for (auto* collider : root->GetComponentsInChildren<BoxCollider2D>())
            if (collider->enabled()) map->m_listCollider.emplace_back(collider);
    for (const auto& ui : map->levels()) {
        if (!ui.uiLevel || !ui.uiLevel->m_IsReward) continue;
        LumoWorldMapTable::S_Map* record = LumoWorldMapTable::Find(ui.nMapID);
        // Unequal counts mean the stars changed since the record was filled. The bonus gets the
        // difference: 1 in the record and 3 on the level gives 2.
        if (!record || record->nStarCount == ui.uiLevel->m_nStarCount) continue;
        // Reward map IDs start just above the offset, so the first, offset + 1, has slot 0. A slot
        // that already holds this ID has been paid, and is skipped; it is saved before the bonus
        // is given.
        const int slot = ui.nMapID - (REWARD_MAP_ID_OFFSET + 1);
        if (user.GetRewardFirst(slot) == ui.nMapID) continue;
        user.SetRewardFirst(slot, ui.nMapID);
        Prefs().SaveFirstReward(slot);
        if (links.RewardBonus) links.RewardBonus(ui.nMapID, ui.uiLevel->m_nStarCount - record->nStarCount);
        record->nStarCount = ui.uiLevel->m_nStarCount;
    }
    if (user.nStageIDNow() == user.nStageIDNext()) LumoUIWorldMapStatus::RefreshQuestMark();
    map->CheckLevel();
}

// Runs before the walk, while nStageIDNow still names the level being left; the test for 3 and 4
// below depends on that. The popups raised here are not awaited: OnNextStage() waits until they
// are closed.
Routine LumoSceneWorldMap::AutoPopups(LumoWorldMap*) {
    LumoUserManager& user = User();
    if (links.StillCutCheck) links.StillCutCheck();
    // Quests whose maps now have a score: counted, and announced.
    if (const int n = LumoQuestManager::Inst().UpdateAccept(); n > 0) {
        user.newQuestCount(user.newQuestCount() + n);
        Prefs().SaveNewQuestCount();
        LumoUIPopupNewQuest::Create();
    }
    LumoUIWorldMapStatus::RefreshQuestMark();
    // Stays back when another popup is up, such as the new quest notice just above.
    if (user.heart() <= 0 && !IsTherePop()) LumoUIPopupNotEnoughHeart::Create(nullptr, false);
    // The knight's word on the first reward level and on a new world.
    if (user.nStageIDNow() == 3 && user.nStageIDNext() == 4) LumoShowGuide::ShowRewardLevel();
    if (user.nStageIDNext() == 61) LumoShowGuide::ShowWorldChanged();
    if (links.DailyGift) links.DailyGift();
    co_return;
}

// ---- the status bar -------------------------------------------------------------------------

void LumoUIWorldMapStatus::Start() {
    // Fills the labels at once, so the bar does not show the scene's placeholder texts.
    Update();
    if (std::exchange(LumoChangeScene::heartShop, false)) LumoUIHeartShop::Create(nullptr);
    UpdateEnableQuest();
    RefreshQuestMark();
    // A plain static hook that captures nothing and finds the bar through Inst(). OnDestroy()
    // takes it away with the bar.
    LumoUIQuest::onClosed = [] { RefreshQuestMark(); };
}

void LumoUIWorldMapStatus::OnDestroy() { LumoUIQuest::onClosed = nullptr; }

void LumoUIWorldMapStatus::RefreshQuestMark() {
    // Static and tolerant of a missing bar, so the scene can call it at any point.
    if (LumoUIWorldMapStatus* bar = Inst()) SetActive(bar->goQuestComplete, LumoQuestManager::Inst().AnyComplete());
}

void LumoUIWorldMapStatus::Update() {
    LumoUserManager& user = User();
    // Runs each frame, so a label is rewritten only when its value differs from the copy kept
    // here. Code that changes gold, stars or hearts therefore needs no call to the bar.
    if (user.gold() != m_nGold) {
        m_nGold = user.gold();
        Text(uiGold, FormatText("[b]{0:N0}[/b]", m_nGold));
    }
    if (user.Star() != m_nStar) {
        m_nStar = user.Star();
        Text(uiStar, FormatText("[b]{0}[/b]", m_nStar));
    }
    if (user.heart() != m_nHeart) {
        m_nHeart = user.heart();
        Text(uiHeart, FormatText("[b]{0:N0}[/b]", m_nHeart));
        SetActive(goRefill, m_nHeart <= 0);
    }
    // -1 stands for full hearts and shows MAX. Otherwise it is the time left, clamped because the
    // time charged can run past the full charge: with 300 s to charge, 100 s gone leaves 200 and
    // 310 s gone leaves 0. The value decides when the text is redrawn; the text itself comes from
    // HeartChargeText().
    long long secs = -1;
    if (m_nHeart < C::MAX_HEART)
        secs = std::clamp<long long>(C::TIME_HEART_CHARGE - user.tsCharge().count(), 0, C::TIME_HEART_CHARGE);
    if (secs != m_nShownSecs) {
        m_nShownSecs = secs;
        Text(uiChargeTime, secs < 0 ? std::string("[b]MAX[/b]") : HeartChargeText());
    }
}

void LumoUIWorldMapStatus::OnClickHeart() { LumoUIHeartShop::Create(nullptr); }

void LumoUIWorldMapStatus::OnClickQuest() { LumoUIQuest::Create(); }

void LumoUIWorldMapStatus::OnClickSubMenu() {
    // A menu hidden (not closed) comes back as it was.
    if (GameObject* menu = LumoUISubMenu::go.get(); menu && !menu->isDestroying()) {
        // Showing the object is not enough: it must go back on the UI stack, or the back key and
        // IsTherePop() would not know of it.
        menu->SetActive(true);
        if (auto* popup = menu->GetComponent<LumoUISubMenu>()) menu->engine().uiStack().Open(popup);
        return;
    }
    LumoUISubMenu::Create();
}

void LumoUIWorldMapStatus::OnClickWolrdMap() { LumoUIWolrdMap::Create(); }

void LumoUIWorldMapStatus::UpdateEnableQuest() {
    // The quest button shows once the first quest's level is behind the player.
    int first = 0;
    for (auto& [id, row] : LumoCSVManager::Inst().quest().hashData())
        if (first == 0 || row.nMapID < first) first = row.nMapID;
    // first is the smallest map ID of the quest rows, with 0 meaning none found. Rows with 12, 7
    // and 9 give 7, and the button appears once the next level is 8 or higher.
    SetActive(goQuest, first > 0 && first < User().nStageIDNext());
}

// ---- the stage start ------------------------------------------------------------------------

GameObject* LumoUIWorldMapStart::Create(int nStageID, bool IsReward, int nStarCount) {
    return CreateWith(nStageID, IsReward, nStarCount);
}

// Stores what Start() and OnClickGo() read later, then chooses picture, cue and voice by whether
// the level lies at sea. The voice follows half a second later, so it does not cover the cue.
void LumoUIWorldMapStart::SetUp(int nStageID, bool IsReward, int nStarCount) {
    m_nStageID = nStageID;
    m_IsReward = IsReward;
    m_nStarCount = nStarCount;
    if (uiTitle) uiTitle->text(FormatText(Localization::Get("Level {0}"), nStageID));
    const bool sea = LumoUILevelClearLandCheck::IsSea(nStageID, IsReward);
    SetActive(goSea, sea);
    SetActive(goLand, !sea);
    PlayCue(sea ? "Boat" : "HorseRun");
    PlayVoiceSetLater(sea ? "seaLevelStartVoice" : "landLevelStartVoice", 0.5);
}

void LumoUIWorldMapStart::OnEnable() {
    // The HUD joins the list of things to hide before the base class's OnEnable() is run below.
    if (Engine::HasCurrent())
        if (GameObject* hud = Engine::Current().Find("UI Root Pop/Panel (HUD)")) m_listHide.emplace_back(hud);
    LumoUIPopup::OnEnable();
}

void LumoUIWorldMapStart::Start() {
    // Triggers are sent for 1 to 3 stars: 2 stars send "LevelResult-GS2". A level not yet cleared
    // sends none.
    if (animator && m_nStarCount >= 1 && m_nStarCount <= 3)
        animator->SetTrigger(FormatText("LevelResult-GS{0}", m_nStarCount));
    LumoCSVStageItem::S_Data& row = LumoCSVManager::Inst().stageItem().GetData(GetMapID(m_nStageID, m_IsReward));
    const LumoCSVItem::E_ITEM kinds[] = {row.eItemFirst, row.eItemSecond};
    // Bounded by the two item kinds of a stage row and by the slots the scene provides, whichever
    // is fewer; empty slots are passed over.
    for (size_t i = 0; i < uiItems.size() && i < 2; ++i)
        if (LumoUIWorldMapStartItem* slot = uiItems[i]) {
            slot->isWorldMap = true;
            slot->id(kinds[i]);
        }
}

void LumoUIWorldMapStart::OnBack() { Close(); }

void LumoUIWorldMapStart::OnClickGo() {
    // A second tap while the popup closes must not start the stage again. Hearts are tested here
    // as well, although the level's tap already did so, because this is the last step before the
    // stage runs.
    if (isClosing()) return;
    if (User().heart() <= 0) {
        LumoUIPopupNotEnoughHeart::Create(gameObject(), true);
        return;
    }
    LumoChangeScene::RunStage(m_nStageID, m_IsReward);
}

// ---- the stage lock -------------------------------------------------------------------------

GameObject* LumoUIPopupStageLocked::Create(LumoUIWorldMapLock* lock) {
    // The routine that lets the knight speak a second later captures nothing, so it does not
    // depend on the lambda object after this statement.
    GameObject* go = CreateWith(lock);
    if (auto* popup = go ? go->GetComponent<LumoUIPopupStageLocked>() : nullptr)
        popup->StartRoutine([]() -> Routine {
            co_await WaitForSeconds(1);
            if (links.PlaySfx) links.PlaySfx("Knight/VOICE knight(sure)-1", 1);
        }());
    return go;
}

void LumoUIPopupStageLocked::SetUp(LumoUIWorldMapLock* lock) {
    m_uiLock = lock;
    if (Engine::HasCurrent())
        for (const char* path : {"UI Root Pop/Panel (HUD)/Bottom", "UI Root Pop/Panel (HUD)/Top/Hud (Heart)"})
            Hide(Engine::Current().Find(path));
    // Setting the number also fills the price texts. Without a lock the popup keeps its default
    // number and texts.
    if (lock) id(lock->id());
}

void LumoUIPopupStageLocked::id(int nID) {
    if (nID == m_nID) return;
    m_nID = nID;
    // The star price comes from the lock's row, while the gold price is the same for all locks.
    // With 12 stars and a price of 20, uiStarNeed shows "12/20".
    m_nStar = LumoCSVManager::Inst().stageLock().GetData(nID).cvStar.value();
    Text(uiGoldPrice, FormatText("{0}", STAGE_UNLOCK_GOLD));
    Text(uiStarPrice, FormatText("{0}", m_nStar));
    Text(uiStarNeed, FormatText("[b]{0}/{1}[/b]", User().Star(), m_nStar));
    Text(uiGoldNeed, FormatText("[b]x{0}[/b]", STAGE_UNLOCK_GOLD));
    Text(uiNotice, FormatText(Localization::Get("Lockstage mgs"), m_nStar, STAGE_UNLOCK_GOLD));
}

void LumoUIPopupStageLocked::OnClickStar() {
    if (isClosing()) return;
    // Remembers which notice is up, so that OK and Close fold the notice first. Too few stars
    // leave the popup open; OnClickGold() follows the same pattern.
    m_eState = E_STATE::Star;
    if (User().Star() < m_nStar) {
        if (animator) animator->SetTrigger("Star for locked stage");
        Voices("disappointment");
        return;
    }
    Release(false);
}

void LumoUIPopupStageLocked::OnClickGold() {
    if (isClosing()) return;
    m_eState = E_STATE::Gold;
    if (User().gold() < STAGE_UNLOCK_GOLD) {
        if (animator) animator->SetTrigger("Gold for locked stage");
        Voices("disappointment");
        return;
    }
    Release(true);
}

void LumoUIPopupStageLocked::Release(bool withGold) {
    LumoUserManager& user = User();
    // Lock numbers start at 1, flags at 0. An impossible number returns before anything is changed
    // or charged.
    const int flag = m_nID - 1;
    if (flag < 0 || flag >= C::LOCKSTAGE_COUNT) return;
    // The lock's flag and the price are written in one flush (or neither).
    user.SetLockStage(flag, false);
    Prefs().SaveLockStage(flag);
    if (withGold) {
        // The flag was cleared ahead of the purchase so that both are stored together. If the
        // purchase fails, the flag is set again and saved, and the popup stays open.
        if (LumoBuyWithGold(STAGE_UNLOCK_GOLD, {}) != LumoPurchaseResult::Bought) {
            user.SetLockStage(flag, true);
            Prefs().SaveLockStage(flag);
            return;
        }
    } else {
        // Relies on OnClickStar() having checked that there are enough stars; nothing here keeps
        // the count from going below zero.
        user.Star(user.Star() - m_nStar);
        Prefs().SavePlayerGetStar();
    }
    LumoUIWorldMapLock* lock = m_uiLock.get();
    if (lock) lock->eState(LumoUIWorldMapLock::E_STATE::Release);
    LumoQuestManager::Inst().Update(LumoCSVQuest::E_TYPE::Lock, 1, m_nID);
    // The lock is held weakly. If it is gone, the panel on show takes its place.
    LumoWorldMap* map = lock ? lock->m_worldMap : LumoWorldMap::Shown();
    // Must come before the CheckLevel() at the end, which would otherwise take the locked branch
    // again. Closing in between matters too, as the walk waits until no popup is open.
    if (map) map->isStageLockRelease(true);
    Close();
    if (lock) SetActive(lock->Talkbox, false);
    if (links.AdvanceAchievement) links.AdvanceAchievement("achievement-4");
    PlayCue("Unlock level");
    if (links.PlayMusic) links.PlayMusic("BGM (Worldmap)", true);
    if (map) map->CheckLevel();
}

void LumoUIPopupStageLocked::OnClickOK() {
    // With no notice up, OK closes the popup. Otherwise it folds the notice and returns to the
    // choice of prices.
    if (m_eState == E_STATE::Default) {
        Close();
        return;
    }
    if (animator) animator->SetTrigger("Close sub notice");
    m_eState = E_STATE::Default;
}

void LumoUIPopupStageLocked::OnClickClose() {
    // Same two steps as OK, but really closing also brings the keeper's talk box back, because the
    // lock is still shut.
    if (m_eState != E_STATE::Default) {
        if (animator) animator->SetTrigger("Close sub notice");
        m_eState = E_STATE::Default;
    } else {
        Close();
        if (LumoUIWorldMapLock* lock = m_uiLock.get()) SetActive(lock->Talkbox, true);
    }
    Voices("doorKeeperWhat");
}

// ---- the world list --------------------------------------------------------------------------

GameObject* LumoUIWolrdMap::Create() {
    // Made once, then shown again.
    if (Engine::HasCurrent())
        if (GameObject* layer = FindUILayer(kLayer))
            for (auto* hidden : layer->GetComponentsInChildren<LumoUIWolrdMap>(true))
                if (!hidden->isClosing() && !hidden->gameObject()->activeSelf()) {
                    // A hidden list is reused. It has to be opened on the UI stack again as well
                    // as shown, so that it counts as an open popup.
                    PlayCue(kOpenCue);
                    hidden->gameObject()->SetActive(true);
                    hidden->gameObject()->engine().uiStack().Open(hidden);
                    return hidden->gameObject();
                }
    return CreateWith();
}

void LumoUIWolrdMap::OnEnable() {
    LumoUIPopup::OnEnable();
    const int shown = LumoUIWorldMapStatus::WorldMapNum;
    Engine& engine = gameObject()->engine();
    // The story so far: every entry up to the current level.
    LumoUserManager& user = User();
    int level = user.nStageIDNow();
    // Reward IDs lie above the offset and cannot be compared with the levels of the story entries.
    // The level before the next one is used instead: if level 4 comes after the reward, the story
    // runs up to 3.
    if (level > REWARD_MAP_ID_OFFSET) level = LumoWorldMapTable::GetNextID(level) - 1;
    std::set<std::string> keys;
    for (GameObject* row : gameObject()->FindDeep("Rows") ? gameObject()->FindDeep("Rows")->children() : gameObject()->children()) {
        const std::vector<std::string> words = Split(row->name(), ' ');
        // Takes rows named like "World 3" and passes over other children.
        if (words.size() < 2 || words[0] != "World") continue;
        const int n = GValueParse::IntParse(words[1]);
        row->SetActive(n <= shown);
        // The knight's pin goes into the sixth child of the current world's row, and only if that
        // child is empty, so opening the list again does not add a second pin.
        if (n == shown && row->children().size() >= 6 && !row->children()[5]->FindDeep("WorldPosition (Knight)(Clone)") &&
            row->children()[5]->children().empty())
            if (GameObject* pin = engine.Instantiate("Prefabs_v2/Popup/WorldMap/WorldPosition (Knight)", row->children()[5]))
                pin->localPosition(Vec3{});
        GameObject* history = row->FindDeep("History");
        if (!history) continue;
        // Walks a copy of the child list, since destroying a child may alter the original. The
        // entries are then rebuilt from scratch on each opening.
        for (GameObject* old : std::vector<GameObject*>(history->children())) engine.Destroy(old);
        for (auto& [id, entry] : LumoCSVManager::Inst().histroy().hashData()) {
            // insert() is tried last on purpose: an entry refused for its world or level must not
            // use up its key. A key that several entries share gives one line in the whole list.
            if (entry.WorldNum != n || entry.nLevel > level || !keys.insert(entry.HistroyKey).second) continue;
            if (GameObject* line = engine.Instantiate("Prefabs_v2/Popup/WorldMap/WorldMap(History)", history))
                if (auto* label = line->GetComponentInChildren<Label>(true)) label->text(Localization::Get(entry.HistroyKey));
        }
        // Laid out now, before the list around it measures the rows.
        if (auto* table = history->GetComponent<Table>()) table->Reposition();
    }
}

void LumoUIWolrdMap::OpenWorld(const std::string& number) {
    const int n = GValueParse::IntParse(number);
    // Refuses worlds beyond the one reached, and numbers below 1.
    if (n < 1 || n > LumoUIWorldMapStatus::WorldMapNum) return;
    LumoUIWorldMapStatus::WorldMapNum = n;
    // All panels go off before the chosen one goes on, because LumoWorldMap::Shown() takes the
    // first active panel it meets.
    for (int w = 1; w <= 7; ++w) SetActive(WorldPanel(w), false);
    SetActive(WorldPanel(n), true);
    Close();
}

// ---- the developer's panel -------------------------------------------------------------------

void LumoUIDeveloperPanel::Start() { gameObject()->SetActive(User().IsCheatMode()); }

// No refresh is needed after this: the status bar's Update() notices the new value. The same holds
// for gold and stars.
void LumoUIDeveloperPanel::AddHearts() {
    User().heart(User().heart() + 10);
    Prefs().SaveHeart();
}

void LumoUIDeveloperPanel::AddGold() {
    User().gold(User().gold() + 100);
    Prefs().SaveGold();
}

void LumoUIDeveloperPanel::AddStars() {
    User().Star(User().Star() + 50);
    Prefs().SavePlayerGetStar();
}

void LumoUIDeveloperPanel::ClearLevels() {
    LumoUserManager& user = User();
    int id = user.nStageIDNow();
    // Clears up to five levels from the current one. From 10, with plain successors, it ends with
    // now = 14 and next = 15, so the reloaded map shows the walk from 14 to 15. It stops early at
    // the end marker or when no level follows.
    for (int i = 0; i < 5 && id > 0; ++i) {
        const LumoWorldMapTable::S_Map* record = LumoWorldMapTable::Find(id);
        if (!record || record->IsEndStage) break;
        // Just over one point above the second rate's percentage: a maximum of 1000 and a rate of
        // 60 give 1000 * 61 / 100 + 1 = 611.
        user.SetScore(id, record->nMaxScore * (record->nScoreRate[1] + 1) / 100 + 1);
        const int next = LumoWorldMapTable::GetNextID(id);
        if (next == 0) break;
        user.nStageIDNow(id);
        user.nStageIDNext(next);
        id = next;
    }
    Prefs().SaveScore();
    Prefs().SaveStageIdNow();
    Prefs().SaveStageIDNext();
    LumoChangeScene::RunWorldMap(false);
}

void LumoUIDeveloperPanel::ResetAll() {
    // The order matters: the stored values are deleted and flushed before Load() reads them back,
    // so memory ends up with a new player's values. Clearing the table makes the next map a first
    // fill.
    GCryptPlayerPrefs::DeleteAll();
    LumoQuestManager::Inst().Clear();
    Prefs().Flush();
    Prefs().Load();
    LumoWorldMapTable::Clear();
    LumoChangeScene::RunIntro(false);
}

void LumoUIDeveloperPanel::PlayStage(const std::string& typed) {
    // Typed text wins; without it the panel's own label is read. Text that is no whole number
    // finds no record and ends in the log line, as does a stage missing from the table.
    const std::string text = typed.empty() && uiStageNumber ? uiStageNumber->text() : typed;
    const auto n = GValueParse::TryInteger<int>(text);
    const LumoWorldMapTable::S_Map* record = n ? LumoWorldMapTable::Find(LumoUserManager::GetMapID(*n, false)) : nullptr;
    if (!record || record->IsEndStage) {
        Log::Info("developer panel: the game has no stage \"" + text + "\"");
        return;
    }
    LumoChangeScene::RunStage(*n, false);
}

void LumoUIDeveloperPanel::ChangeTimeScale() {
    constexpr float kScales[] = {1, 2, 4, 0.5f};
    const float now = Time::timeScale();
    size_t at = 0;
    while (at < std::size(kScales) && kScales[at] != now) ++at;
    // Steps through 1, 2, 4, 0.5 and back to 1. A scale that is not in the list leaves at past the
    // end, and the choice falls to 1.
    const float next = kScales[at < std::size(kScales) ? (at + 1) % std::size(kScales) : 0];
    Time::timeScale(next);
    // Half speed has its own text because the cast to int would show it as 0.
    if (uiTimeScale) uiTimeScale->text(next == 0.5f ? "Speed x0.5" : "Speed x" + std::to_string(static_cast<int>(next)));
}

// ---- registration ------------------------------------------------------------------------------

void RegisterWorldMapComponents(ComponentRegistry& r) {
    // The strings are the names by which scene data can find components, fields and hooks, so
    // renaming a C++ member leaves its string as it is.
    r.Register<LumoUIWorldMapLevel>("LumoUIWorldMapLevel")
        .Field("goActive", &LumoUIWorldMapLevel::goActive)
        .Field("goDeActive", &LumoUIWorldMapLevel::goDeActive)
        .Field("goReward", &LumoUIWorldMapLevel::goReward)
        .Field("goRewardDeActive", &LumoUIWorldMapLevel::goRewardDeActive)
        .Field("goClearMark", &LumoUIWorldMapLevel::goClearMark)
        .Field("uiLevel", &LumoUIWorldMapLevel::uiLevel)
        .Field("uiStarQty", &LumoUIWorldMapLevel::uiStarQty)
        .Field("uiClearLevel", &LumoUIWorldMapLevel::uiClearLevel)
        .Field("goNavi", &LumoUIWorldMapLevel::goNavi)
        .Hook("OnClickStart", &LumoUIWorldMapLevel::OnClickStart);
    r.Register<LumoUIWorldMapNavi>("LumoUIWorldMapNavi")
        .Field("uiPicture", &LumoUIWorldMapNavi::uiPicture)
        .Field("uiFrame", &LumoUIWorldMapNavi::uiFrame)
        .Hook("OnClickPicture", &LumoUIWorldMapNavi::OnClickPicture);
    r.Register<LumoUIWorldMapLock>("LumoUIWorldMapLock")
        .Field("uiSprite", &LumoUIWorldMapLock::uiSprite)
        .Field("Talkbox", &LumoUIWorldMapLock::Talkbox)
        .Hook("OnClickLock", &LumoUIWorldMapLock::OnClickLock);
    // RegisterGameComponents() looks for this name to tell whether the whole set is registered, so
    // it has to stay in step with that check.
    r.Register<LumoWorldMap>("LumoWorldMap")
        .Field("WorldNumber", &LumoWorldMap::WorldNumber)
        .Field("scrollView", &LumoWorldMap::scrollView);
    r.Register<LumoSceneWorldMap>("LumoSceneWorldMap");
    r.Register<LumoUIWorldMapStatus>("LumoUIWorldMapStatus")
        .Field("uiGold", &LumoUIWorldMapStatus::uiGold)
        .Field("uiHeart", &LumoUIWorldMapStatus::uiHeart)
        .Field("uiChargeTime", &LumoUIWorldMapStatus::uiChargeTime)
        .Field("uiStar", &LumoUIWorldMapStatus::uiStar)
        .Field("goRefill", &LumoUIWorldMapStatus::goRefill)
        .Field("goQuest", &LumoUIWorldMapStatus::goQuest)
        .Field("goQuestComplete", &LumoUIWorldMapStatus::goQuestComplete)
        .Field("goOption", &LumoUIWorldMapStatus::goOption)
        .Field("goWorldList", &LumoUIWorldMapStatus::goWorldList)
        .Field("widgetTop", &LumoUIWorldMapStatus::widgetTop)
        .Field("widgetBottom", &LumoUIWorldMapStatus::widgetBottom)
        .Hook("OnClickHeart", &LumoUIWorldMapStatus::OnClickHeart)
        .Hook("OnClickQuest", &LumoUIWorldMapStatus::OnClickQuest)
        .Hook("OnClickSubMenu", &LumoUIWorldMapStatus::OnClickSubMenu)
        .Hook("OnClickWolrdMap", &LumoUIWorldMapStatus::OnClickWolrdMap);
    RegisterPopup<LumoUIWorldMapStart>(r, "LumoUIWorldMapStart")
        .Field("animator", &LumoUIWorldMapStart::animator)
        .Field("goLand", &LumoUIWorldMapStart::goLand)
        .Field("goSea", &LumoUIWorldMapStart::goSea)
        .Field("uiTitle", &LumoUIWorldMapStart::uiTitle)
        .Field("uiItems", &LumoUIWorldMapStart::uiItems)
        .Field("anchor", &LumoUIWorldMapStart::anchor)
        .Hook("OnClickGo", &LumoUIWorldMapStart::OnClickGo)
        .Hook("OnClickClose", &LumoUIWorldMapStart::OnClickClose);
    RegisterPopup<LumoUIPopupStageLocked>(r, "LumoUIPopupStageLocked")
        .Field("animator", &LumoUIPopupStageLocked::animator)
        .Field("uiStarPrice", &LumoUIPopupStageLocked::uiStarPrice)
        .Field("uiGoldPrice", &LumoUIPopupStageLocked::uiGoldPrice)
        .Field("uiStarNeed", &LumoUIPopupStageLocked::uiStarNeed)
        .Field("uiGoldNeed", &LumoUIPopupStageLocked::uiGoldNeed)
        .Field("uiNotice", &LumoUIPopupStageLocked::uiNotice)
        .Hook("OnClickStar", &LumoUIPopupStageLocked::OnClickStar)
        .Hook("OnClickGold", &LumoUIPopupStageLocked::OnClickGold)
        .Hook("OnClickOK", &LumoUIPopupStageLocked::OnClickOK)
        .Hook("OnClickClose", &LumoUIPopupStageLocked::OnClickClose);
    // PlayStage, like OpenWorld further down, goes through a lambda because it takes the hook's
    // text as its argument.
    r.Register<LumoUIDeveloperPanel>("LumoUIDeveloperPanel")
        .Hook("AddHearts", &LumoUIDeveloperPanel::AddHearts)
        .Hook("AddGold", &LumoUIDeveloperPanel::AddGold)
        .Hook("AddStars", &LumoUIDeveloperPanel::AddStars)
        .Hook("ClearLevels", &LumoUIDeveloperPanel::ClearLevels)
        .Hook("ResetAll", &LumoUIDeveloperPanel::ResetAll)
        .Hook("PlayStage", [](LumoUIDeveloperPanel& p, const HookArg& a) { p.PlayStage(a.text); })
        .Hook("ChangeTimeScale", &LumoUIDeveloperPanel::ChangeTimeScale)
        .Field("uiStageNumber", &LumoUIDeveloperPanel::uiStageNumber)
        .Field("uiTimeScale", &LumoUIDeveloperPanel::uiTimeScale);
    RegisterPopup<LumoUIWolrdMap>(r, "LumoUIWolrdMap")
        .Hook("OpenWorld", [](LumoUIWolrdMap& list, const HookArg& arg) { list.OpenWorld(arg.text); });
}

}  // namespace lumo
