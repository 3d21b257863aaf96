#pragma once
// The player's profile: everything the game knows about the player between
// stages (gold, gold stars, hearts, boosters, world-map progress, best scores,
// stage locks, fairy and guide counters, daily counters, language and mute
// flags). It lives on a scene object that survives scene changes and does not
// persist itself: a caller that changes a value calls the matching save of
// LumoPlayerPrefs. Two things run here every frame, whatever screen is open:
// the heart refill clock (UTC) and the daily reset (local day of the month).
//
// Dates are seconds (GDateTime); "dtCharge" holds UTC, the others the local
// wall time (Clock::LocalNow).
#include <array>
#include <chrono>
#include <functional>
#include <string>

#include "core/GCryptValue.h"
#include "core/GOrderedMap.h"
#include "core/GSingletonMono.h"
#include "core/GValueParse.h"
#include "data/LumoMapID.h"
#include "stage/LumoConfig.h"

namespace lumo {

// The heart-full reminder's timer: a local expiry time. A new timer is
// expired (its time is the minimum date).
class LumoPushTime {
public:
    // expiredTime = now, then AddTime with the same parts.
    void Reset(int addHour, int addMin, int addSec);
    // Adds each part greater than 0 (hours, then minutes, then seconds).
    void AddTime(int addHour, int addMin, int addSec);
    // Whole seconds from now until expiredTime; 0 when it has passed.
    int GetRemainSeconds();
    bool IsExpired() { return GetRemainSeconds() == 0; }

    GDateTime expiredTime = GValueParse::MinDate();
    std::chrono::seconds span{0};
};

class LumoUserManager : public GSingletonMono<LumoUserManager> {
public:
    static constexpr int ITEM_KIND_COUNT = 5;  // None, Hammer, Summon, Sleep, Sword

    // Calls into parts of the game that come later (the heart-full
    // reminder, the world map's new-quest badge, the sound manager). Each
    // does nothing until that part installs it.
    struct Links {
        std::function<void(int fireAfterSec)> addNotification;
        std::function<void()> removeNotification;
        std::function<void(int count)> newQuestBadge;
        std::function<void(bool mute)> bgmMute, sfxMute, evsMute;
    };
    Links links;

    void Awake() override;
    // The refill clock and the daily reset.
    void Update() override;

    // ---- properties
    int gold() { return m_cvGold.value(); }
    void gold(int v) { m_cvGold.setValue(v); }
    int heart() { return m_cvHeart.value(); }
    // Runs the heart rules: the refill clock starts when the count drops
    // below the maximum, the reminder is rescheduled, a value below 0 stores
    // 0. The caller saves the count (SaveHeart).
    void heart(int v);
    // A plain store without the heart rules, for the loaders.
    void heartLoad(int v) { m_cvHeart.setValue(v); }
    int Star() { return m_cvStar.value(); }
    void Star(int v) { m_cvStar.setValue(v); }
    int nStageIDNow() { return m_cvStageIDNow.value(); }
    void nStageIDNow(int v) { m_cvStageIDNow.setValue(v); }
    int nStageIDNext() { return m_cvStageIDNext.value(); }
    void nStageIDNext(int v) { m_cvStageIDNext.setValue(v); }
    // The knight's footstep count (upgrades raise it).
    int PlayerFootCount() { return m_cvFoot.value(); }
    void PlayerFootCount(int v) { m_cvFoot.setValue(v); }
    bool isFirstUpgrade() const { return m_isFirstUpgrade; }
    void isFirstUpgrade(bool v) { m_isFirstUpgrade = v; }
    // Story marks: the world map has handled the last princess stage
    // (map 174); a stage with a boss has been won; the last merchant stage
    // (map 280) has been won.
    bool LastPrincess() const { return m_LastPrincess; }
    void LastPrincess(bool v) { m_LastPrincess = v; }
    bool BossMap() const { return m_BossMap; }
    void BossMap(bool v) { m_BossMap = v; }
    bool LastMerchant() const { return m_LastMerchant; }
    void LastMerchant(bool v) { m_LastMerchant = v; }
    int newQuestCount() const { return m_nNewQuestCount; }
    // Also refreshes the world map's new-quest badge.
    void newQuestCount(int v);
    const std::string& myLanguage() const { return m_myLanguage; }
    void myLanguage(std::string v) { m_myLanguage = std::move(v); }
    // Writing a mute flag also sets the sound manager's.
    bool isBGMMute() const { return m_IsBGMMute; }
    void isBGMMute(bool v);
    bool isSFXMute() const { return m_IsSFXMute; }
    void isSFXMute(bool v);
    bool isEVSMute() const { return m_IsEVSMute; }
    void isEVSMute(bool v);
    GDateTime dtCharge() const { return m_dtCharge; }
    void dtCharge(GDateTime v) { m_dtCharge = v; }
    GDateTime dtLogin() const { return m_dtLogin; }
    // Also clears the daily-gift flag (the next frame's daily check raises it
    // again when the day differs).
    void dtLogin(GDateTime v);
    GDateTime gmLogin() const { return m_gmLogin; }
    void gmLogin(GDateTime v) { m_gmLogin = v; }
    GDateTime dtInitTime() const { return m_dtInitTime; }
    void dtInitTime(GDateTime v) { m_dtInitTime = v; }
    // Time since dtCharge, refreshed every frame while hearts are below the
    // maximum; the refill countdown shows TIME_HEART_CHARGE minus it.
    std::chrono::seconds tsCharge() const { return m_tsCharge; }
    // First run: true until the first won stage.
    bool isInit() const { return m_IsInit; }
    void isInit(bool v) { m_IsInit = v; }
    bool isGameLogin() const { return m_IsGameLogin; }
    void isGameLogin(bool v) { m_IsGameLogin = v; }
    // Hidden knight guides, and the next free guide slot.
    int GuidCheckNum() const { return m_GuideCheck; }
    void GuidCheckNum(int v) { m_GuideCheck = v; }
    // Test build: starting a stage costs no heart.
    bool IsCheatMode() const { return m_isCheatBuild; }
    void IsCheatMode(bool v) { m_isCheatBuild = v; }
    // Stages won since the last daily reset.
    int dayClearLvCount() const { return m_dayClearLevel; }
    void dayClearLvCount(int v) { m_dayClearLevel = v; }
    // The whole profile was replaced by a cloud load and is to be written
    // to the local store.
    bool changed() const { return m_changed; }
    void changed(bool v) { m_changed = v; }
    bool isRewardDaily() const { return m_IsRewardDaily; }
    LumoPushTime& pushTime() { return m_lumopushTime; }

    // ---- scores
    // The stage number, or the stage number + 10000 for a reward stage.
    static int GetMapID(int nStageID, bool IsReward) { return lumo::GetMapID(nStageID, IsReward); }
    // The best score; reading a map without an entry adds one holding 0.
    int GetScore(int nMapID);
    int GetScore(int nStageID, bool IsReward) { return GetScore(GetMapID(nStageID, IsReward)); }
    // Keeps the greater of the stored best and nScore.
    void SetScore(int nMapID, int nScore);
    void SetScore(int nStageID, bool IsReward, int nScore) { SetScore(GetMapID(nStageID, IsReward), nScore); }
    // The best single-stage score ever: keeps the greater. True when nScore
    // is a new record (strictly greater); the stage raises its NewScore.
    bool SetManyScore(int nScore);
    int GetManyScore() const { return m_cvManyScore; }
    // A plain store of the record, for the loaders.
    void manyScoreLoad(int v) { m_cvManyScore = v; }
    // "{map id}&{score}" for every entry in the order they were added,
    // joined by ","; "" when there is none.
    std::string GetScoreData();
    // The reverse; an empty text changes nothing. Pieces without "&" are
    // skipped.
    void SetScoreData(const std::string& strData);
    // Map ids with an entry, in the order they were added.
    std::vector<int> ScoreMapIDs() const;

    // ---- boosters, locks, fairies, guides, worlds, reward maps
    // Indexes outside their ranges are a caller's mistake: logged, a write
    // is ignored and a read gives 0, false or "".
    void UpdateItem(int eItem, int nAmount, bool Update);
    int GetItemAmount(int eItem);
    // Lock index 0..13 (lock id - 1); true = still locked.
    void SetLockStage(int nLock, bool isLock);
    bool GetIsLockStage(int nLock);
    void SetUpgradePopCount(int nSel, int n);
    int GetUpgradePopCount(int nSel);
    void SetUpgradeDoneCount(int nSel, int n);
    int GetUpgradeDoneCount(int nSel);
    void SetKnightGuideHide(int nSel, const std::string& key);
    std::string GetKnightGuideHide(int nSel);
    // Hides a guide: its key goes into the next free slot and the slot
    // count grows. False, and nothing written, when all slots are used.
    bool HideKnightGuide(const std::string& key);
    // A guide is hidden when any slot holds its key.
    bool IsKnightGuideHidden(const std::string& key);
    // World index 0..6: w once world w + 1's last stage is cleared, else 0.
    void SetWorldClearNum(int nSel, int n);
    int GetWorldClearNum(int nSel);
    // Reward map index 0..11 (map id - 10001): the map id once its first
    // clear has been rewarded, else 0.
    void SetRewardFirst(int id, int MapNum);
    int GetRewardFirst(int id);

    // ---- whole profile
    // The cloud half comes with the cloud store: Load(true) does nothing yet.
    // Load(false) does nothing (the saver loads the local store).
    void Load(bool cloud);
    // Save(false): when `changed` is set and the saver is enabled, writes
    // every local key through the saver, clears `changed` and returns true;
    // otherwise false (nothing written, `changed` kept). Save(true) returns
    // false until the cloud store exists: nothing was written.
    bool Save(bool cloud);

    // The heart-full reminder (scheduled through links).
    void _AddNotification(int fireAfterSec);
    void _RemoveNotification();

private:
    static bool InRange(int index, int size, const char* what);

    GOrderedMap<int, GCryptValue<int>> m_hashScore;
    GCryptValue<int> m_cvGold{LumoConfig::DEFAULT_GOLD};
    GCryptValue<int> m_cvHeart{LumoConfig::DEFAULT_HEART};
    GDateTime m_dtCharge{};
    GDateTime m_dtLogin = GValueParse::MinDate();
    GDateTime m_gmLogin = GValueParse::MinDate();
    GDateTime m_dtInitTime = GValueParse::MinDate();
    std::chrono::seconds m_tsCharge{0};
    GCryptValue<int> m_cvStageIDNow{-1};
    GCryptValue<int> m_cvStageIDNext{-1};
    std::array<GCryptValue<int>, ITEM_KIND_COUNT> m_cvHaveItem;
    int m_nNewQuestCount = 0;
    int m_dayClearLevel = 0;
    int m_GuideCheck = 0;
    bool m_IsRewardDaily = false;
    bool m_IsGameLogin = false;
    bool m_IsInit = true;
    bool m_IsBGMMute = false, m_IsSFXMute = false, m_IsEVSMute = false;
    bool m_LastPrincess = false;
    bool m_BossMap = false;
    bool m_LastMerchant = false;
    std::string m_myLanguage = "EN";
    std::array<GCryptValue<bool>, LumoConfig::LOCKSTAGE_COUNT> m_isRelease;
    bool m_isFirstUpgrade = true;
    GCryptValue<int> m_cvFoot{LumoConfig::PLAYER_FOOT_COUNT};
    std::array<GCryptValue<int>, LumoConfig::FAIRY_COUNT> m_UpgradePopCount;
    std::array<GCryptValue<int>, LumoConfig::FAIRY_COUNT> m_UpgradeDoneCount;
    std::array<GCryptValue<std::string>, LumoConfig::KnightGuideMax> KnightGuide;
    std::array<GCryptValue<int>, LumoConfig::WORLD_GET_NUM> m_WorldClearNum;
    GCryptValue<int> m_cvStar{LumoConfig::DEFAULT_STAR};
    bool m_changed = false;
    std::array<GCryptValue<int>, LumoConfig::REWARD_MAP_COUNT> m_RewardCount;
    LumoPushTime m_lumopushTime;
    int m_cvManyScore = 0;
    bool m_isCheatBuild = false;
};

}  // namespace lumo
