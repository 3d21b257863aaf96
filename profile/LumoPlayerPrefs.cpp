/*
 * Moves the player's progress between the profile in LumoUserManager and the encrypted store
 * behind GCryptPlayerPrefs. A save method puts its value under a key and sets m_IsSave; Flush,
 * reached from LateUpdate, OnDestroy, SaveWholeProfile or a caller, writes the store out and
 * clears that mark, or leaves it set after a failure. Awake reads the start-up switches and
 * disables the saver, and Load reads the remaining keys. The typed reads all go through ReadRaw,
 * which notes the keys that do not decrypt, and CheckUnreadable reports them at the end of a load.
 */
#include "profile/LumoPlayerPrefs.h"

#include <limits>

#include "core/GCrypt.h"
#include "core/GCryptPlayerPrefs.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Time.h"
#include "data/LumoMapID.h"
#include "profile/LumoUserManager.h"

namespace lumo {

using Prefs = GCryptPlayerPrefs;

namespace {

// A numbered key outside its family is a caller's mistake: logged, and no
// key is written for it.
bool InFamily(const char* family, int index, int size) {
    // Indexes start at 0, so `size` itself is already outside: with five item kinds, 4 passes and
    // 5 is logged with "(indexes 0..4)".
    if (index >= 0 && index < size) return true;
    Log::Error(std::string("saved progress: no key ") + family + std::to_string(index) + " (indexes 0.." +
               std::to_string(size - 1) + ")");
    return false;
}

using Span = LumoPlayerPrefs::Span;

// Doubles as the mark for "no upper limit": SpansText prints a span ending here as "or more".
constexpr int kMaxInt = std::numeric_limits<int>::max();
// Counts and currencies.
constexpr Span kCount{0, kMaxInt};
// Each fairy's upgrade adds at most three footsteps, once.
constexpr Span kFootsteps{1, LumoConfig::PLAYER_FOOT_COUNT + 3 * LumoConfig::FAIRY_COUNT};
// Both ends are inclusive and the offset itself is not a valid id: with 12 reward maps the ids run
// from 10001 to 10012.
constexpr Span kRewardMapIDs{REWARD_MAP_ID_OFFSET + 1, REWARD_MAP_ID_OFFSET + LumoConfig::REWARD_MAP_COUNT};
// -1 before the first visit, 0 once a world is finished, or a level's map id.
constexpr std::initializer_list<Span> kStageIDs = {{-1, LumoConfig::WORLD_MAX_STAGE.back()}, kRewardMapIDs};

// Words the allowed values for the log. {0, 0} followed by the reward map ids gives "0 or
// 10001..10012", and kCount gives "0 or more".
std::string SpansText(std::initializer_list<Span> spans) {
    std::string text;
    for (const Span& s : spans) {
        if (!text.empty()) text += " or ";
        // The single-value test comes first, so a span with equal ends prints one number and not a
        // range.
        text += s.min == s.max         ? std::to_string(s.min)
                : s.max == kMaxInt     ? std::to_string(s.min) + " or more"
                                       : std::to_string(s.min) + ".." + std::to_string(s.max);
    }
    return text;
}

}  // namespace

LumoUserManager& LumoPlayerPrefs::User() { return LumoUserManager::Inst(); }

void LumoPlayerPrefs::Awake() {
    GSingletonMono<LumoPlayerPrefs>::Awake();
    // Runs before any read, so the quest callbacks are already in place when a later Load hands
    // the lists over.
    if (g_onAwake) g_onAwake(*this);
    LumoUserManager& user = User();
    user.isInit(ReadBool("init", true));
    user.isBGMMute(ReadBool("bgm", false));
    user.isSFXMute(ReadBool("sfx", false));
    user.isEVSMute(ReadBool("evs", false));
    // From here the gated saves return without writing until someone calls enabled(true).
    enabled(false);
}

// A flush that fails leaves m_IsSave set, so the next LateUpdate tries again without a new save.
void LumoPlayerPrefs::LateUpdate() {
    if (m_IsSave) Flush();
}

void LumoPlayerPrefs::OnDestroy() {
    // Ungated saves can set m_IsSave while the saver is still disabled, so the mark alone is not
    // enough here; a saver that was never enabled does not flush on its way out.
    if (m_IsSave && enabled()) Flush();
}

bool LumoPlayerPrefs::Flush() {
    // Nothing pending counts as success, so false always means that a write was tried and failed.
    if (!m_IsSave) return true;
    if (Prefs::Save()) {
        m_IsSave = false;
        // m_IsFlushFailing remembers the previous outcome, so a run of failed frames logs one
        // error at its start and one notice when writing works again, not a line per frame.
        if (m_IsFlushFailing) Log::Info("saved progress: the store is written again");
        m_IsFlushFailing = false;
        return true;
    }
    // A store that gave up on its file has said so; it is not tried again.
    if (!m_IsFlushFailing && !Platform::Settings().savesNothing())
        Log::Error("saved progress: the store could not be written; the changes are kept and tried again every frame");
    m_IsFlushFailing = true;
    return false;
}

void LumoPlayerPrefs::SaveWholeProfile() {
    // Both results are taken before they are combined: calling the two inside one || would skip
    // the quest save whenever the profile had written.
    const bool profileWrote = User().Save(false);
    const bool questsWrote = quests.save ? quests.save() : false;
    // Clears the pending mark on success, so LateUpdate does not write the same changes a second
    // time.
    if (profileWrote || questsWrote) Flush();
}

// ---- reading ------------------------------------------------------------------

std::optional<std::string> LumoPlayerPrefs::ReadRaw(const std::string& K) {
    try {
        return Prefs::ReadText(K);  // logs the key of a value that cannot be decrypted
    } catch (const GCryptPlayerPrefs::DecryptError&) {
        // Only a decryption failure is turned into a missing value; any other exception passes
        // through to the caller.
        m_listUnreadable.push_back(K);
        return std::nullopt;
    }
}

// An absent, undecryptable, empty or non-numeric text gives D without a range check or a log line
// of its own.
int LumoPlayerPrefs::ReadInt(const std::string& K, int D) {
    auto text = ReadRaw(K);
    if (!text || text->empty()) return D;
    return GValueParse::TryInteger<std::int32_t>(*text).value_or(D);
}

// The default passes through the same check, because the plain read returns it for a missing key.
// It must therefore lie inside `valid`, or each load without that key would log an error. A stored
// footstepCount of 25 is outside 1..18 and reads as 3.
int LumoPlayerPrefs::ReadInt(const std::string& K, int D, std::initializer_list<Span> valid) {
    const int value = ReadInt(K, D);
    for (const Span& s : valid)
        if (value >= s.min && value <= s.max) return value;
    // The value itself is not logged, as with a value that does not decrypt.
    Log::Error("saved progress: the stored \"" + K + "\" is outside " + SpansText(valid) + "; the default " +
               std::to_string(D) + " is used");
    return D;
}

bool LumoPlayerPrefs::ReadBool(const std::string& K, bool D) {
    auto text = ReadRaw(K);
    if (!text || text->empty()) return D;
    auto value = GValueParse::TryInteger<std::int32_t>(*text);
    // A number other than 1 is false even when the default is true: a stored 2 reads as false,
    // while text that is no number gives D.
    return value ? *value == 1 : D;
}

std::string LumoPlayerPrefs::ReadString(const std::string& K, const std::string& D) {
    auto text = ReadRaw(K);
    return text && !text->empty() ? *text : D;
}

GDateTime LumoPlayerPrefs::ReadDate(const std::string& K, GDateTime missing, bool emptyIsMin) {
    auto text = ReadRaw(K);
    if (!text) return missing;
    // With the same empty text, "login" becomes the minimum date and "charge" becomes the current
    // time, because they pass different emptyIsMin values.
    if (text->empty()) return emptyIsMin ? GValueParse::MinDate() : missing;
    if (auto date = GValueParse::TryDate(*text)) return *date;
    Log::Error("saved progress: the date of \"" + K + "\" does not parse; it is read as missing");
    return missing;
}

void LumoPlayerPrefs::Load() {
    // Drops the names noted by Awake's reads or by an earlier Load, so the list describes this
    // pass alone.
    m_listUnreadable.clear();
    LumoUserManager& user = User();
    user.gold(ReadInt("gold", LumoConfig::DEFAULT_GOLD, {kCount}));
    user.heartLoad(ReadInt("heart", LumoConfig::DEFAULT_HEART, {kCount}));
    user.Star(ReadInt("Star", LumoConfig::DEFAULT_STAR, {kCount}));
    user.SetScoreData(ReadString("score", ""));
    user.nStageIDNow(ReadInt("stageIdNow", -1, kStageIDs));
    user.nStageIDNext(ReadInt("stageIdNext", -1, kStageIDs));
    user.PlayerFootCount(ReadInt("footstepCount", LumoConfig::PLAYER_FOOT_COUNT, {kFootsteps}));
    user.isFirstUpgrade(ReadBool("isFirstUpgrade", true));
    user.LastPrincess(ReadBool("LastPrincessMap", LumoConfig::PRINCESS_LAST_MAP_CLEAR));
    user.LastMerchant(ReadBool("LastMerchantMap", LumoConfig::MERCHANT_LAST_MAP_CLEAR));
    user.BossMap(ReadBool("BossMap", LumoConfig::BOSS_MAP_CLEAR_CHECK));
    user.myLanguage(ReadString("mylang", ""));
    user.newQuestCount(ReadInt("newQuestCount", 0, {kCount}));
    user.dayClearLvCount(ReadInt("dailyLvClearCount", 0, {kCount}));
    user.manyScoreLoad(ReadInt("Manyscore", 0, {kCount}));
    for (int k = 0; k < LumoUserManager::ITEM_KIND_COUNT; ++k)
        user.UpdateItem(k, ReadInt(ItemKey(k), 0, {kCount}), false);
    for (int k = 0; k < LumoConfig::LOCKSTAGE_COUNT; ++k) user.SetLockStage(k, ReadBool(LockStageKey(k), true));
    // The index k runs over the reward maps from 0, but the value is 0 or a full map id, so a
    // stored 5 is rejected although 5 is a valid index.
    for (int k = 0; k < LumoConfig::REWARD_MAP_COUNT; ++k)
        user.SetRewardFirst(k, ReadInt(RewardFirstKey(k), 0, {{0, 0}, kRewardMapIDs}));
    // The index stops at WORLD_GET_NUM - 1 while the value may reach WORLD_GET_NUM: keys 0..6,
    // values 0..7.
    for (int k = 0; k < LumoConfig::WORLD_GET_NUM; ++k)
        user.SetWorldClearNum(k, ReadInt(WorldClearKey(k), 0, {{0, LumoConfig::WORLD_GET_NUM}}));
    // The fallback here is UTC, while "initTime" below falls back to local time; the two are not
    // interchangeable.
    user.dtCharge(ReadDate("charge", Time::UtcNow(), false));
    user.dtLogin(ReadDate("login", GValueParse::MinDate(), true));
    user.gmLogin(ReadDate("gamelogin", GValueParse::MinDate(), true));
    // Read even while the quest manager is absent, so that an unreadable
    // list is noticed; handed over only when it is there.
    const std::string accept = ReadString("questAccept", "");
    const std::string complete = ReadString("questComplete", "");
    if (quests.setAcceptData) quests.setAcceptData(accept);
    if (quests.setCompleteData) quests.setCompleteData(complete);
    for (int k = 0; k < LumoConfig::FAIRY_COUNT; ++k) {
        user.SetUpgradePopCount(k, ReadInt(GuidePopKey(k), 0, {kCount}));
        user.SetUpgradeDoneCount(k, ReadInt(GuideDoneKey(k), 0, {kCount}));
    }
    for (int k = 0; k < LumoConfig::KnightGuideMax; ++k) user.SetKnightGuideHide(k, ReadString(KnightGuideKey(k), ""));
    user.GuidCheckNum(ReadInt("GuideNum", 0, {{0, LumoConfig::KnightGuideMax}}));
    user.dtInitTime(ReadDate("initTime", Time::LocalNow(), true));
    // Has to come last: the reads above fill m_listUnreadable, from which the report takes its
    // names.
    CheckUnreadable();
}

// Entries that this build cannot read at all (written under another pass
// phrase, or damaged) are invisible to the typed reads when even their names
// do not decrypt, so the whole store is looked over once per load.
void LumoPlayerPrefs::CheckUnreadable() {
    StoredSettings& store = Platform::Settings();
    int unreadable = 0;
    for (const std::string& storedKey : store.Keys()) {
        auto name = GCrypt::TryAES_decrypt(storedKey, Prefs::key());
        auto value = GCrypt::TryAES_decrypt(store.GetText(storedKey).value_or(""), Prefs::key());
        // An entry counts once, even when both its name and its value fail.
        if (!name || !value) ++unreadable;
    }
    m_nUnreadableEntries = unreadable;
    // Reports only when the count differs from the last one logged. Loading twice with 3 bad
    // entries logs once; a fourth bad entry logs again. The early return also skips the store
    // copy.
    if (unreadable == 0 || unreadable == m_nUnreadableLogged) return;
    m_nUnreadableLogged = unreadable;
    std::string names;
    // This list can be shorter than the count, since it holds only keys that Load asked for and
    // failed to decrypt.
    for (const std::string& key : m_listUnreadable) names += (names.empty() ? "" : ", ") + key;
    std::string line = "saved progress: " + std::to_string(unreadable) + " stored entr" +
                       (unreadable == 1 ? "y" : "ies") + " cannot be read (another pass phrase, or damage)" +
                       (names.empty() ? "" : "; among them " + names) + "; the game uses defaults for them";
    if (keepUnreadableCopy) {
        // The path is added only when KeepCopy returns one, so the log never mentions a copy that
        // was not made.
        if (auto copy = store.KeepCopy("unreadable")) line += "; the store as it was is kept as " + copy->string();
    }
    Log::Error(line);
}

// ---- saving ---------------------------------------------------------------------

void LumoPlayerPrefs::SaveInit() {
    if (Gated()) return;
    Prefs::SetBool("init", User().isInit());
    // Two keys share one gate and one pending mark, so they are stored or dropped together.
    Prefs::SetString("initTime", GValueParse::DateToText(User().dtInitTime()));
    Wrote();
}

void LumoPlayerPrefs::SaveBGM() {
    if (Gated()) return;
    Prefs::SetBool("bgm", User().isBGMMute());
    Wrote();
}

void LumoPlayerPrefs::SaveSFX() {
    if (Gated()) return;
    Prefs::SetBool("sfx", User().isSFXMute());
    Wrote();
}

void LumoPlayerPrefs::SaveEVS() {
    if (Gated()) return;
    Prefs::SetBool("evs", User().isEVSMute());
    Wrote();
}

void LumoPlayerPrefs::SaveGold() {
    if (Gated()) return;
    Prefs::SetInt("gold", User().gold());
    Wrote();
}

// Has no gate: the value enters the store even while the saver is disabled, and the pending mark
// stays until a flush succeeds.
void LumoPlayerPrefs::SaveHeart() {
    Prefs::SetInt("heart", User().heart());
    Wrote();
}

void LumoPlayerPrefs::SavePlayerGetStar() {
    if (Gated()) return;
    Prefs::SetInt("Star", User().Star());
    Wrote();
}

void LumoPlayerPrefs::SaveScore() {
    if (Gated()) return;
    // The text must stay in the form SetScoreData accepts, because Load passes it back unchanged.
    Prefs::SetString("score", User().GetScoreData());
    Wrote();
}

void LumoPlayerPrefs::SaveStageIdNow() {
    if (Gated()) return;
    Prefs::SetInt("stageIdNow", User().nStageIDNow());
    Wrote();
}

void LumoPlayerPrefs::SaveStageIDNext() {
    if (Gated()) return;
    Prefs::SetInt("stageIdNext", User().nStageIDNext());
    Wrote();
}

// Ranges are checked on reading, not here. A count of 19 would be stored as it is and come back as
// the default 3 on the next Load, so a higher limit also needs a wider kFootsteps.
void LumoPlayerPrefs::SavePlayerFootCount() {
    if (Gated()) return;
    Prefs::SetInt("footstepCount", User().PlayerFootCount());
    Wrote();
}

void LumoPlayerPrefs::SaveFirstUpgrade() {
    Prefs::SetBool("isFirstUpgrade", User().isFirstUpgrade());
    Wrote();
}

void LumoPlayerPrefs::LastMapPrincess() {
    Prefs::SetBool("LastPrincessMap", User().LastPrincess());
    Wrote();
}

void LumoPlayerPrefs::LastMapMerchant() {
    Prefs::SetBool("LastMerchantMap", User().LastMerchant());
    Wrote();
}

void LumoPlayerPrefs::BossMapClear() {
    Prefs::SetBool("BossMap", User().BossMap());
    Wrote();
}

void LumoPlayerPrefs::SaveLang() {
    Prefs::SetString("mylang", User().myLanguage());
    Wrote();
}

void LumoPlayerPrefs::SaveNewQuestCount() {
    if (Gated()) return;
    Prefs::SetInt("newQuestCount", User().newQuestCount());
    Wrote();
}

void LumoPlayerPrefs::SaveDailyLvCleartCount() {
    if (Gated()) return;
    Prefs::SetInt("dailyLvClearCount", User().dayClearLvCount());
    Wrote();
}

void LumoPlayerPrefs::SaveManyScore() {
    if (Gated()) return;
    Prefs::SetInt("Manyscore", User().GetManyScore());
    Wrote();
}

void LumoPlayerPrefs::SaveItem(int eItem) {
    // The index is checked before the gate, so a wrong one is logged even while the saver is
    // disabled.
    if (!InFamily("item_", eItem, LumoUserManager::ITEM_KIND_COUNT)) return;
    if (Gated()) return;
    Prefs::SetInt(ItemKey(eItem), User().GetItemAmount(eItem));
    Wrote();
}

void LumoPlayerPrefs::SaveLockStage(int nLock) {
    if (!InFamily("isLockStage_", nLock, LumoConfig::LOCKSTAGE_COUNT)) return;
    if (Gated()) return;
    Prefs::SetBool(LockStageKey(nLock), User().GetIsLockStage(nLock));
    Wrote();
}

// Takes the reward map's index, not its map id: 10001 would be logged as outside the family and
// nothing written. Not gated.
void LumoPlayerPrefs::SaveFirstReward(int nIndex) {
    if (!InFamily("RewardFirst", nIndex, LumoConfig::REWARD_MAP_COUNT)) return;
    Prefs::SetInt(RewardFirstKey(nIndex), User().GetRewardFirst(nIndex));
    Wrote();
}

void LumoPlayerPrefs::SaveWorldClear(int nIndex) {
    if (!InFamily("ClearWorld_", nIndex, LumoConfig::WORLD_GET_NUM)) return;
    if (Gated()) return;
    Prefs::SetInt(WorldClearKey(nIndex), User().GetWorldClearNum(nIndex));
    Wrote();
}

void LumoPlayerPrefs::SaveCharge() {
    if (Gated()) return;
    // DateToText must produce what TryDate can parse, or the next Load logs the date and uses its
    // fallback.
    Prefs::SetString("charge", GValueParse::DateToText(User().dtCharge()));
    Wrote();
}

void LumoPlayerPrefs::SaveLogin() {
    if (Gated()) return;
    Prefs::SetString("login", GValueParse::DateToText(User().dtLogin()));
    Wrote();
}

void LumoPlayerPrefs::SaveLoginTime() {
    Prefs::SetString("gamelogin", GValueParse::DateToText(User().gmLogin()));
    Wrote();
}

void LumoPlayerPrefs::SaveQuestAccept() {
    // Calling an empty std::function throws, so the callback is tested first; without it the
    // stored list stays as it was.
    if (Gated() || !quests.acceptData) return;
    Prefs::SetString("questAccept", quests.acceptData());
    Wrote();
}

void LumoPlayerPrefs::SaveQuestComplete() {
    // Tests its own callback, so one list can be saved while the other's callback is not
    // installed.
    if (Gated() || !quests.completeData) return;
    Prefs::SetString("questComplete", quests.completeData());
    Wrote();
}

void LumoPlayerPrefs::SaveUpdateGuideCount(int nSel) {
    if (!InFamily("updateGuidePopCount_", nSel, LumoConfig::FAIRY_COUNT)) return;
    if (Gated()) return;
    Prefs::SetInt(GuidePopKey(nSel), User().GetUpgradePopCount(nSel));
    Wrote();
}

void LumoPlayerPrefs::SaveUpdateDoneCount(int nSel) {
    if (!InFamily("updateGuideDoneCount_", nSel, LumoConfig::FAIRY_COUNT)) return;
    if (Gated()) return;
    Prefs::SetInt(GuideDoneKey(nSel), User().GetUpgradeDoneCount(nSel));
    Wrote();
}

// Checks the slot but has no gate, unlike the two fairy counters above.
void LumoPlayerPrefs::SaveKnightGuide(int nSel) {
    if (!InFamily("KnightGuide", nSel, LumoConfig::KnightGuideMax)) return;
    Prefs::SetString(KnightGuideKey(nSel), User().GetKnightGuideHide(nSel));
    Wrote();
}

// Load accepts 0 up to and including KnightGuideMax, one more than the last slot index; a larger
// number would read back as 0.
void LumoPlayerPrefs::GuideCheckNum() {
    Prefs::SetInt("GuideNum", User().GuidCheckNum());
    Wrote();
}

}  // namespace lumo
