/*
 * Holds the profile's values in memory and applies the rules that go with changing them. Update
 * runs two checks each frame: it pays out hearts for the time since m_dtCharge, and it zeroes the
 * day's win count when the login day differs from today. Hearts paid out there go through
 * heart(int), the same setter that spending uses, which also keeps the reminder scheduled. Indexed
 * slots share the InRange check, and best scores live in one ordered map. Outside the refill
 * clock, the daily reset and Save, saving is left to the caller.
 */
#include "profile/LumoUserManager.h"

#include <algorithm>
#include <limits>

#include "core/GText.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "profile/LumoPlayerPrefs.h"

namespace lumo {
namespace {

constexpr int kRefillBelow = LumoConfig::MAX_HEART - 1;  // the clock runs at this many hearts or fewer

// Floor, unlike a plain duration cast, also puts a time before the clock's epoch in the day it
// belongs to.
unsigned DayOfMonth(GDateTime when) {
    return static_cast<unsigned>(std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(when)).day());
}

}  // namespace

// ---- the reminder's timer -------------------------------------------------

void LumoPushTime::Reset(int addHour, int addMin, int addSec) {
    expiredTime = Time::LocalNow();
    AddTime(addHour, addMin, addSec);
}

// The parts are added to the stored expiry, not to the current time, so a timer that ran out long
// ago can still be expired afterwards; Reset moves it to now first. Zero and negative parts are
// ignored.
void LumoPushTime::AddTime(int addHour, int addMin, int addSec) {
    if (addHour > 0) expiredTime += std::chrono::hours(addHour);
    if (addMin > 0) expiredTime += std::chrono::minutes(addMin);
    if (addSec > 0) expiredTime += std::chrono::seconds(addSec);
}

int LumoPushTime::GetRemainSeconds() {
    // The clock counts whole seconds, so a remainder between 0 and 1 second
    // cannot occur.
    span = expiredTime - Time::LocalNow();
    if (span.count() <= 0) return 0;
    // Capped so that a very distant expiry still fits the int.
    return static_cast<int>(std::min<long long>(span.count(), std::numeric_limits<int>::max()));
}

// ---- profile ----------------------------------------------------------------

void LumoUserManager::Awake() {
    GSingletonMono<LumoUserManager>::Awake();
    // A value-initialised date would lie far in the past, and an Update before any date is loaded
    // would refill all missing hearts at once.
    m_dtCharge = Time::UtcNow();
}

void LumoUserManager::heart(int v) {
    const int old = m_cvHeart.value();
    // Only the step from full to below full starts the clock. Going from MAX_HEART to MAX_HEART -
    // 1 stamps the time; spending another heart after that keeps the stamp, so progress toward the
    // next heart is not lost.
    if (v <= kRefillBelow && old > kRefillBelow) {
        m_dtCharge = Time::UtcNow();
        LumoPlayerPrefs::Inst().SaveCharge();
    }
    // A timer that is still running is kept, so the reminder counts from the time left on it.
    if (m_lumopushTime.IsExpired()) m_lumopushTime.Reset(0, 0, LumoConfig::TIME_HEART_CHARGE);
    const int h = std::max(0, v);
    if (h == old) return;
    m_cvHeart.setValue(h);
    // The old reminder is withdrawn first, and a new one is set only while hearts are missing.
    // Dropping from MAX_HEART to MAX_HEART - 3 with a freshly reset timer gives one charge time
    // plus 2 more, three in all, one for each missing heart.
    _RemoveNotification();
    if (h <= kRefillBelow)
        _AddNotification(m_lumopushTime.GetRemainSeconds() + (kRefillBelow - h) * LumoConfig::TIME_HEART_CHARGE);
}

void LumoUserManager::Update() {
    if (heart() <= kRefillBelow) {
        const GDateTime now = Time::UtcNow();
        m_tsCharge = now - m_dtCharge;
        long long n = m_tsCharge.count();
        const int before = heart();
        // With three hearts missing and two charge times plus 5 seconds gone, this adds two hearts
        // and leaves n at 5. After a long absence it stops at MAX_HEART.
        while (n >= LumoConfig::TIME_HEART_CHARGE && heart() < LumoConfig::MAX_HEART) {
            heart(heart() + 1);
            n -= LumoConfig::TIME_HEART_CHARGE;
        }
        if (heart() != before) {
            // Seconds beyond the whole refill steps are dropped here.
            LumoPlayerPrefs& prefs = LumoPlayerPrefs::Inst();
            prefs.SaveHeart();
            // heart(int) does not touch m_dtCharge on the way up, so the clock is moved here;
            // otherwise the same time would be paid out again on the next frame.
            m_dtCharge = now;
            prefs.SaveCharge();
        }
    }
    // m_dtLogin is not changed here, so the flag is what keeps the reset from repeating every
    // frame; dtLogin(v) lowers it again.
    if (!m_IsRewardDaily && DayOfMonth(m_dtLogin) != DayOfMonth(Time::LocalNow())) {
        m_dayClearLevel = 0;
        m_IsRewardDaily = true;
        LumoPlayerPrefs::Inst().SaveDailyLvCleartCount();
    }
}

void LumoUserManager::newQuestCount(int v) {
    m_nNewQuestCount = v;
    // Calling an empty std::function throws, so each link is tested before use.
    if (links.newQuestBadge) links.newQuestBadge(v);
}

void LumoUserManager::isBGMMute(bool v) {
    m_IsBGMMute = v;
    if (links.bgmMute) links.bgmMute(v);
}

void LumoUserManager::isSFXMute(bool v) {
    m_IsSFXMute = v;
    if (links.sfxMute) links.sfxMute(v);
}

void LumoUserManager::isEVSMute(bool v) {
    m_IsEVSMute = v;
    if (links.evsMute) links.evsMute(v);
}

void LumoUserManager::dtLogin(GDateTime v) {
    m_dtLogin = v;
    m_IsRewardDaily = false;
}

// ---- scores -------------------------------------------------------------------

int LumoUserManager::GetScore(int nMapID) {
    if (GCryptValue<int>* entry = m_hashScore.find(nMapID)) return entry->value();
    m_hashScore.insert_or_assign(nMapID, GCryptValue<int>(0));
    return 0;
}

void LumoUserManager::SetScore(int nMapID, int nScore) {
    // GetScore adds a missing entry, so the find on the next line cannot return null. A new map
    // starts from 0, so a negative score is stored as 0.
    const int best = std::max(GetScore(nMapID), nScore);
    m_hashScore.find(nMapID)->setValue(best);
}

bool LumoUserManager::SetManyScore(int nScore) {
    // The record starts at 0, so neither a first score of 0 nor an equalled record counts as new.
    if (nScore <= m_cvManyScore) return false;
    m_cvManyScore = nScore;
    return true;
}

std::string LumoUserManager::GetScoreData() {
    std::string text;
    // Map 3 with 1200 followed by map 10002 with 500 gives "3&1200,10002&500".
    for (auto& [mapID, score] : m_hashScore) {
        if (!text.empty()) text += ',';
        text += std::to_string(mapID) + "&" + std::to_string(score.value());
    }
    return text;
}

void LumoUserManager::SetScoreData(const std::string& strData) {
    if (strData.empty()) return;
    // Cleared only after the empty check, so an empty text keeps the current scores. Because the
    // pieces go through SetScore, a repeated map id keeps its greater score: "3&100,3&250" ends as
    // 250 for map 3.
    m_hashScore.clear();
    for (const std::string& piece : GText::SplitNonEmpty(strData, ",")) {
        const std::vector<std::string> parts = GText::Split(piece, "&");
        if (parts.size() < 2) continue;
        SetScore(GValueParse::IntParse(parts[0]), GValueParse::IntParse(parts[1]));
    }
}

std::vector<int> LumoUserManager::ScoreMapIDs() const {
    std::vector<int> ids;
    // The ids are copied out, so a caller may call GetScore while walking them even though that
    // can add entries to the map.
    for (const auto& entry : m_hashScore) ids.push_back(entry.first);
    return ids;
}

// ---- indexed slots --------------------------------------------------------------

bool LumoUserManager::InRange(int index, int size, const char* what) {
    // Tested before callers cast the index to size_t, which would turn -1 into a huge one. For
    // size 5, index 5 is logged as outside 0..4.
    if (index >= 0 && index < size) return true;
    Log::Error(std::string("profile: ") + what + " index " + std::to_string(index) + " is outside 0.." +
               std::to_string(size - 1));
    return false;
}

void LumoUserManager::UpdateItem(int eItem, int nAmount, bool Update) {
    if (!InRange(eItem, ITEM_KIND_COUNT, "item")) return;
    auto& stock = m_cvHaveItem[static_cast<size_t>(eItem)];
    // With 3 in stock, an amount of -1 leaves 2 when Update is true, while an amount of 4 replaces
    // the stock with 4 when it is false. There is no lower limit.
    stock.setValue(Update ? stock.value() + nAmount : nAmount);
}

int LumoUserManager::GetItemAmount(int eItem) {
    return InRange(eItem, ITEM_KIND_COUNT, "item") ? m_cvHaveItem[static_cast<size_t>(eItem)].value() : 0;
}

void LumoUserManager::SetLockStage(int nLock, bool isLock) {
    // m_isRelease holds true for a locked stage, the reverse of what its name suggests.
    if (InRange(nLock, LumoConfig::LOCKSTAGE_COUNT, "stage lock")) m_isRelease[static_cast<size_t>(nLock)].setValue(isLock);
}

bool LumoUserManager::GetIsLockStage(int nLock) {
    return InRange(nLock, LumoConfig::LOCKSTAGE_COUNT, "stage lock") && m_isRelease[static_cast<size_t>(nLock)].value();
}

void LumoUserManager::SetUpgradePopCount(int nSel, int n) {
    if (InRange(nSel, LumoConfig::FAIRY_COUNT, "fairy")) m_UpgradePopCount[static_cast<size_t>(nSel)].setValue(n);
}

int LumoUserManager::GetUpgradePopCount(int nSel) {
    return InRange(nSel, LumoConfig::FAIRY_COUNT, "fairy") ? m_UpgradePopCount[static_cast<size_t>(nSel)].value() : 0;
}

void LumoUserManager::SetUpgradeDoneCount(int nSel, int n) {
    if (InRange(nSel, LumoConfig::FAIRY_COUNT, "fairy")) m_UpgradeDoneCount[static_cast<size_t>(nSel)].setValue(n);
}

int LumoUserManager::GetUpgradeDoneCount(int nSel) {
    return InRange(nSel, LumoConfig::FAIRY_COUNT, "fairy") ? m_UpgradeDoneCount[static_cast<size_t>(nSel)].value() : 0;
}

void LumoUserManager::SetKnightGuideHide(int nSel, const std::string& key) {
    // Writes the slot without moving m_GuideCheck. Code that fills slots this way has to set
    // GuidCheckNum as well, or HideKnightGuide will write over them.
    if (InRange(nSel, LumoConfig::KnightGuideMax, "guide slot")) KnightGuide[static_cast<size_t>(nSel)].setValue(key);
}

std::string LumoUserManager::GetKnightGuideHide(int nSel) {
    return InRange(nSel, LumoConfig::KnightGuideMax, "guide slot") ? KnightGuide[static_cast<size_t>(nSel)].value()
                                                                    : std::string();
}

bool LumoUserManager::HideKnightGuide(const std::string& key) {
    // GuidCheckNum(v) stores whatever it is given, so both ends are checked before the value is
    // used as an index.
    if (m_GuideCheck < 0 || m_GuideCheck >= LumoConfig::KnightGuideMax) return false;
    KnightGuide[static_cast<size_t>(m_GuideCheck)].setValue(key);
    ++m_GuideCheck;
    return true;
}

bool LumoUserManager::IsKnightGuideHidden(const std::string& key) {
    for (auto& slot : KnightGuide)
        if (slot.value() == key) return true;
    return false;
}

void LumoUserManager::SetWorldClearNum(int nSel, int n) {
    if (InRange(nSel, LumoConfig::WORLD_GET_NUM, "world")) m_WorldClearNum[static_cast<size_t>(nSel)].setValue(n);
}

int LumoUserManager::GetWorldClearNum(int nSel) {
    return InRange(nSel, LumoConfig::WORLD_GET_NUM, "world") ? m_WorldClearNum[static_cast<size_t>(nSel)].value() : 0;
}

void LumoUserManager::SetRewardFirst(int id, int MapNum) {
    if (InRange(id, LumoConfig::REWARD_MAP_COUNT, "reward map")) m_RewardCount[static_cast<size_t>(id)].setValue(MapNum);
}

int LumoUserManager::GetRewardFirst(int id) {
    return InRange(id, LumoConfig::REWARD_MAP_COUNT, "reward map") ? m_RewardCount[static_cast<size_t>(id)].value() : 0;
}

// ---- whole profile -------------------------------------------------------------

void LumoUserManager::Load(bool) {}

bool LumoUserManager::Save(bool cloud) {
    if (cloud) return false;
    LumoPlayerPrefs& prefs = LumoPlayerPrefs::Inst();
    // m_changed stays set while the saver is disabled, so a later call can still write the
    // profile.
    if (!m_changed || !prefs.enabled()) return false;
    prefs.SaveGold();
    prefs.SaveHeart();
    prefs.SavePlayerGetStar();
    prefs.SaveScore();
    prefs.SaveStageIdNow();
    prefs.SaveStageIDNext();
    prefs.SavePlayerFootCount();
    prefs.SaveFirstUpgrade();
    // This call and the next two are saves despite their names; LumoStageProgress::Success calls
    // the other two right after setting the marks.
    prefs.LastMapPrincess();
    prefs.LastMapMerchant();
    prefs.BossMapClear();
    prefs.SaveLang();
    prefs.SaveNewQuestCount();
    prefs.SaveBGM();
    prefs.SaveSFX();
    prefs.SaveEVS();
    prefs.SaveManyScore();
    prefs.SaveDailyLvCleartCount();
    for (int k = 0; k < ITEM_KIND_COUNT; ++k) prefs.SaveItem(k);
    for (int k = 0; k < LumoConfig::LOCKSTAGE_COUNT; ++k) prefs.SaveLockStage(k);
    for (int k = 0; k < LumoConfig::REWARD_MAP_COUNT; ++k) prefs.SaveFirstReward(k);
    for (int k = 0; k < LumoConfig::WORLD_GET_NUM; ++k) prefs.SaveWorldClear(k);
    m_changed = false;
    // True means the values were handed to the saver; nothing is flushed here.
    return true;
}

void LumoUserManager::_AddNotification(int fireAfterSec) {
    if (links.addNotification) links.addNotification(fireAfterSec);
}

void LumoUserManager::_RemoveNotification() {
    if (links.removeNotification) links.removeNotification();
}

}  // namespace lumo
