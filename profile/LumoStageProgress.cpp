/*
 * Applies a stage's costs and rewards to the profile singleton and hands each change to the saver
 * straight after it. A stage first calls TakeHeart, whose answer must be kept and passed to Won,
 * since that is how Won knows whether a heart is owed. Success handles the first-run flag and
 * story marks, Won the hearts, daily count and scores. Values are set before the matching save,
 * because the save calls are not given the value.
 */
#include "profile/LumoStageProgress.h"

#include <algorithm>

#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoUserManager.h"
#include "stage/LumoConfig.h"

namespace lumo {

int LumoStageProgress::TakeHeart() {
    LumoUserManager& user = LumoUserManager::Inst();
    if (user.IsCheatMode()) return 0;
    const int before = user.heart();
    user.heart(before - 1);
    LumoPlayerPrefs::Inst().SaveHeart();
    // With 3 hearts the setter stores 2 and 3 is returned; with 0 it clamps -1 to 0, nothing was
    // taken and 0 is returned.
    return user.heart() < before ? before : 0;
}

int LumoStageProgress::FootCount() { return LumoUserManager::Inst().PlayerFootCount(); }

int LumoStageProgress::BoosterCount(int eItem) { return LumoUserManager::Inst().GetItemAmount(eItem); }

bool LumoStageProgress::TakeBooster(int eItem) {
    LumoUserManager& user = LumoUserManager::Inst();
    // UpdateItem does not stop at 0, so this check keeps the count from going negative.
    if (user.GetItemAmount(eItem) < 1) return false;
    user.UpdateItem(eItem, -1, true);
    LumoPlayerPrefs::Inst().SaveItem(eItem);
    return true;
}

void LumoStageProgress::GiveBoosterBack(int eItem) {
    LumoUserManager::Inst().UpdateItem(eItem, 1, true);
    LumoPlayerPrefs::Inst().SaveItem(eItem);
}

bool LumoStageProgress::Success(int nMapID, bool bossBeaten) {
    LumoUserManager& user = LumoUserManager::Inst();
    LumoPlayerPrefs& prefs = LumoPlayerPrefs::Inst();
    if (user.isInit()) {
        user.isInit(false);
        prefs.SaveInit();
    }
    const bool lastPrincess = nMapID == LAST_PRINCESS_MAP && !user.LastPrincess();
    if (nMapID == LumoConfig::LAST_MERCHANT_LEVEL && !user.LastMerchant()) {
        user.LastMerchant(true);
        prefs.LastMapMerchant();
    } else if (bossBeaten && !user.BossMap()) {
        user.BossMap(true);
        prefs.BossMapClear();
    }
    return lastPrincess;
}

bool LumoStageProgress::Won(int nStageID, bool IsReward, int nScore, int heartsAtStart) {
    LumoUserManager& user = LumoUserManager::Inst();
    LumoPlayerPrefs& prefs = LumoPlayerPrefs::Inst();
    // A player who started with MAX_HEART + 2 hearts has MAX_HEART + 1 after paying; a ceiling of
    // MAX_HEART alone would refuse the heart back.
    const int ceiling = std::max(LumoConfig::MAX_HEART, heartsAtStart);
    if (heartsAtStart > 0 && user.heart() < ceiling) {
        user.heart(user.heart() + 1);
        prefs.SaveHeart();
    }
    user.dayClearLvCount(user.dayClearLvCount() + 1);
    prefs.SaveDailyLvCleartCount();
    const bool record = user.SetManyScore(nScore);
    prefs.SaveManyScore();
    user.SetScore(nStageID, IsReward, nScore);
    prefs.SaveScore();
    return record;
}

}  // namespace lumo
