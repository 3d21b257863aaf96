#pragma once
// What the stage controller asks of the systems around it: the guides, the
// quests and missions, the result screens, the sound and the analytics. Each
// system installs its handlers when it exists; an empty handler does nothing,
// so the stage plays the same with or without them (and tests can listen).
#include <functional>
#include <string>

#include "data/LumoCSVItem.h"
#include "data/LumoCSVQuest.h"

namespace lumo {

// The values the level-clear screen shows.
struct LumoLevelClearResult {
    bool IsPrincess = false;
    int nStarCount = 0;
    int nScore = 0;
    int nStageID = 0;
    bool IsReward = false;
    bool IsRescuer = false;
    bool IsBoss = false;
    bool IsLastPrincess = false;
    bool NewScore = false;

    bool operator==(const LumoLevelClearResult&) const = default;
};

struct LumoStageLinks {
    // Guides and tutorials.
    std::function<void()> ShowBlockDrogGuide;  // asks for a tap on a footstep
    std::function<void()> ShowCreateFoot;      // how footsteps are made
    std::function<void()> ShowFoot;            // the footsteps just shown
    std::function<void()> WizardAttackGuide;
    std::function<void()> KeyBelongToKnight;   // a key beside the partner
    std::function<void()> ShowLackMoveGuide;   // five moves or fewer left
    std::function<void()> DeleteGuide;         // closes an open guide
    std::function<void()> MoveSelectOverlap;   // explains the choice of who walks
    std::function<void()> OnShowGuide;         // shows the guide waiting for its moment (a boss stage's)
    std::function<bool()> IsGuideShowing;      // a guide popup is open
    std::function<void()> ShowItemCancleGuide; // how to cancel a chosen booster
    std::function<void()> ResetGuides;         // a new stage: its level guide may show again
    std::function<void()> CloseLevelGuide;     // as its button does (a replay reads on)

    // Popups: a booster was given back; the pill cannot be used on a sleeping
    // monster; the player has none of a booster and may buy some.
    std::function<void()> ShowItemCancelPopup;
    std::function<void()> ShowSleepPillDisable;
    std::function<void(LumoCSVItem::E_ITEM)> ShowItemBuyPopup;

    // Quests and missions: (kind, amount, target).
    std::function<void(LumoCSVQuest::E_TYPE, int, int)> UpdateQuest;
    std::function<void(LumoCSVQuest::E_TYPE, int, int)> UpdateMission;
    // The in-stage quest popups are still queued (a won stage waits for them).
    std::function<bool()> QuestPopupsQueued;
    // A won stage's level-clear effect shows the quests it advanced; a stage
    // reset forgets what the last one advanced.
    std::function<void()> QuestListRenewal;
    std::function<void()> ClearQuestProgress;

    // Result screens.
    std::function<void(const LumoLevelClearResult&)> ShowLevelClear;
    std::function<void()> ShowLevelFail;
    // The pause menu (the back key, when nothing else takes it).
    std::function<void()> ShowPause;

    // Sound: a cue by catalogue name ("InGame/Block Change"), a random voice
    // of a named set ("reach"), a voice cue, music once at a volume, a looping
    // ambience.
    std::function<void(const std::string&)> PlaySfx;
    std::function<void(const std::string&)> PlayVoiceSet;
    std::function<void(const std::string&)> PlayVoice;
    std::function<void(const std::string&, float)> PlayMusicOnce;
    std::function<void(const std::string&)> PlayMusic;  // looping music
    std::function<void(const std::string&)> PlayAmbience;

    // Analytics: a won stage's clear time in seconds and boosters used; a
    // lost stage forgets the boosters it used.
    std::function<void(double, int)> TrackClear;
    // A booster aimed: its slot (hammer 0, summon 1, pill 2, sword 3).
    std::function<void(int)> CountBoosterUse;
    std::function<void()> ResetUsedItem;
};

// Calls a handler when one is installed.
template <class F, class... A>
auto Call(const std::function<F>& handler, A&&... args) {
    using R = typename std::function<F>::result_type;
    if (!handler) return R();
    return handler(std::forward<A>(args)...);
}

}  // namespace lumo
