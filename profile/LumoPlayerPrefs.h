#pragma once
// The saver of the player's progress: writes the profile (LumoUserManager)
// and the quest lists into the encrypted store one key at a time, right after
// a caller changed a value, and reads them all back at once (Load). The store
// is flushed to disk at most once per frame, in the saver's LateUpdate, so
// that every save of one frame goes out in one transaction.
//
// The saver is disabled from its creation until the intro screen starts it
// (enabled(true)); while disabled, the saves marked "gated" below are
// dropped and nothing is flushed. There is no way back to disabled.
//
// Keys, with their defaults on load: "gold" 30, "heart" 3, "Star" 0, "score"
// "", "stageIdNow" -1, "stageIdNext" -1, "footstepCount" 3, "isFirstUpgrade"
// true, "LastPrincessMap", "LastMerchantMap", "BossMap" false, "mylang" "",
// "newQuestCount" 0, "dailyLvClearCount" 0, "Manyscore" 0, "item_0".."item_4"
// 0, "isLockStage_0".."isLockStage_13" true, "RewardFirst0".."RewardFirst11"
// 0, "ClearWorld_0".."ClearWorld_6" 0, "charge" (now, UTC), "login" and
// "gamelogin" (the minimum date), "questAccept", "questComplete" "",
// "updateGuidePopCount_0".."4" and "updateGuideDoneCount_0".."4" 0,
// "KnightGuide0".."KnightGuide4" "", "GuideNum" 0, "initTime" (now, local);
// read when the saver is created: "init" true, "bgm", "sfx", "evs" false.
//
// A value that cannot be decrypted, or a date that does not parse, reads as
// missing and is logged by its key name (never its value); the loader always
// reads every key. Numbers the game relies on are checked against the values
// they can hold, and one outside them reads as the default, logged by key:
// footsteps 1..18 (three for each of the five fairies' upgrades at most),
// stage ids -1, 0 (a world finished), a stage 1..380 or a reward map id
// 10001..10012, "GuideNum" 0..5 (the guide slots), "ClearWorld_" 0..7,
// "RewardFirst" 0 or a reward map id, and 0 or more for gold, hearts, gold
// stars, boosters, the record score and the other counters. When the store holds entries that cannot be read, a copy
// of the store file is kept beside it once (StoredSettings::KeepCopy).
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/GSingletonMono.h"
#include "core/GValueParse.h"

namespace lumo {

class LumoUserManager;

class LumoPlayerPrefs : public GSingletonMono<LumoPlayerPrefs> {
public:
    // The quest manager's side: it hands its two lists over as texts and
    // writes its own changes through Save. Until it installs these, the
    // quest keys are left untouched (never overwritten with nothing).
    struct QuestTexts {
        std::function<std::string()> acceptData, completeData;
        std::function<void(const std::string&)> setAcceptData, setCompleteData;
        // The quest manager's Save(false): true when it wrote its lists.
        std::function<bool()> save;
    };
    QuestTexts quests;
    // Called by every new saver's Awake: the quest manager attaches there.
    static inline std::function<void(LumoPlayerPrefs&)> g_onAwake;

    // Reads "init", "bgm", "sfx", "evs" into the profile and disables itself.
    void Awake() override;
    // The one flush of the frame, when a save asked for it.
    void LateUpdate() override;
    // The last frame's saves are flushed when the game ends.
    void OnDestroy() override;

    // Reads every key into the profile and the quest manager.
    void Load();
    // Whether this store copies itself aside when it holds entries it cannot
    // read (the game: yes; a support tool that only looks: no).
    bool keepUnreadableCopy = true;
    // The key names the last Load could not read.
    const std::vector<std::string>& unreadableKeys() const { return m_listUnreadable; }
    // Stored entries the last Load found but could not decrypt (name or
    // value), the known keys among them included.
    int unreadableEntries() const { return m_nUnreadableEntries; }

    // Values a stored number may hold (the loader checks them).
    struct Span {
        int min, max;
    };

    // A flush is pending.
    bool isSave() const { return m_IsSave; }
    // Flushes now when a flush is pending; false when the store could not be
    // written (the changes stay pending).
    bool Flush();

    // The write after a cloud load: the profile's and the quest manager's
    // Save(false), then one flush when either wrote.
    void SaveWholeProfile();

    // ---- one save per key or family ("gated": dropped while disabled)
    void SaveInit();          // "init" and "initTime"; gated
    void SaveBGM();           // "bgm"; gated
    void SaveSFX();           // "sfx"; gated
    void SaveEVS();           // "evs"; gated
    void SaveGold();          // gated
    void SaveHeart();
    void SavePlayerGetStar(); // "Star"; gated
    void SaveScore();         // gated
    void SaveStageIdNow();    // gated
    void SaveStageIDNext();   // gated
    void SavePlayerFootCount();  // "footstepCount"; gated
    void SaveFirstUpgrade();
    void LastMapPrincess();   // "LastPrincessMap"
    void LastMapMerchant();   // "LastMerchantMap"
    void BossMapClear();      // "BossMap"
    void SaveLang();          // "mylang"
    void SaveNewQuestCount(); // gated
    void SaveDailyLvCleartCount();  // "dailyLvClearCount"; gated
    void SaveManyScore();     // "Manyscore"; gated
    void SaveItem(int eItem);         // "item_" + kind; gated
    void SaveLockStage(int nLock);    // "isLockStage_" + lock index; gated
    void SaveFirstReward(int nIndex); // "RewardFirst" + reward map index
    void SaveWorldClear(int nIndex);  // "ClearWorld_" + world index; gated
    void SaveCharge();        // gated
    void SaveLogin();         // gated
    void SaveLoginTime();     // "gamelogin"
    void SaveQuestAccept();   // gated
    void SaveQuestComplete(); // gated
    void SaveUpdateGuideCount(int nSel);  // "updateGuidePopCount_" + fairy; gated
    void SaveUpdateDoneCount(int nSel);   // "updateGuideDoneCount_" + fairy; gated
    void SaveKnightGuide(int nSel);       // "KnightGuide" + slot
    void GuideCheckNum();     // "GuideNum"

    // The names of the numbered keys.
    static std::string ItemKey(int eItem) { return "item_" + std::to_string(eItem); }
    static std::string LockStageKey(int nLock) { return "isLockStage_" + std::to_string(nLock); }
    static std::string RewardFirstKey(int nIndex) { return "RewardFirst" + std::to_string(nIndex); }
    static std::string WorldClearKey(int nIndex) { return "ClearWorld_" + std::to_string(nIndex); }
    static std::string GuidePopKey(int nSel) { return "updateGuidePopCount_" + std::to_string(nSel); }
    static std::string GuideDoneKey(int nSel) { return "updateGuideDoneCount_" + std::to_string(nSel); }
    static std::string KnightGuideKey(int nSel) { return "KnightGuide" + std::to_string(nSel); }

private:
    bool Gated() const { return !enabled(); }
    void Wrote() { m_IsSave = true; }
    LumoUserManager& User();

    // Typed reads that treat a value which cannot be decrypted as missing.
    int ReadInt(const std::string& K, int D);
    // Also the default, logged by key, for a number outside `valid`.
    int ReadInt(const std::string& K, int D, std::initializer_list<Span> valid);
    bool ReadBool(const std::string& K, bool D);
    std::string ReadString(const std::string& K, const std::string& D);
    // A date: `missing` when the key is absent, unreadable or does not
    // parse; the minimum date for an empty stored text when emptyIsMin,
    // else `missing` too.
    GDateTime ReadDate(const std::string& K, GDateTime missing, bool emptyIsMin);
    std::optional<std::string> ReadRaw(const std::string& K);
    void CheckUnreadable();

    bool m_IsSave = false;
    bool m_IsFlushFailing = false;
    std::vector<std::string> m_listUnreadable;
    int m_nUnreadableEntries = 0;
    int m_nUnreadableLogged = 0;
};

}  // namespace lumo
