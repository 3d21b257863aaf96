#pragma once
// What a stage takes from and gives to the player's profile, each change
// saved at once. The stage controller calls these; the profile never reaches
// into the stage.
//
//   Load:       m_nHeartsAtStart = LumoStageProgress::TakeHeart();
//               playerFootCount = LumoStageProgress::FootCount();
//   Success:    LastPrincess = LumoStageProgress::Success(mapID, bossBeaten);
//   won stage:  NewScore = LumoStageProgress::Won(stage, reward, score, m_nHeartsAtStart);
namespace lumo {

class LumoStageProgress {
public:
    static constexpr int LAST_PRINCESS_MAP = 174;

    // At the start of a stage: takes one heart, unless the profile's
    // test-build flag is set, and saves the hearts. Returns the hearts the
    // player had before when a heart was actually taken, else 0 (a test
    // build, or no heart left); only such a heart is given back on a win.
    static int TakeHeart();

    // The knight's footstep count for the stage.
    static int FootCount();

    // Boosters: the player's count of a kind (1 hammer .. 4 sword); taking one
    // when it is chosen (false, and nothing taken, when there is none); giving
    // one back when its use is cancelled. Each change is saved.
    static int BoosterCount(int eItem);
    static bool TakeBooster(int eItem);
    static void GiveBoosterBack(int eItem);

    // The success step of a won stage (before the bonus clearing): clears
    // and saves the first-run flag at the first win; on map 280 sets and
    // saves the last-merchant mark when it is not set, else, with a boss
    // beaten, sets and saves the boss mark when it is not set. Returns true
    // when this is the first clear of the last princess stage (map 174 while
    // the profile's mark is still unset); the stage keeps that in its
    // LastPrincess field for the level-clear screen, and the world map sets
    // the profile's mark later.
    static bool Success(int nMapID, bool bossBeaten);

    // The end of a won stage: gives back the heart taken at the start (when
    // heartsAtStart, TakeHeart's answer, is above 0) without rising above
    // the greater of the maximum and what the player had at the start: a
    // heart the refill clock already gave back during play is not given
    // twice. Counts the stage among today's wins, keeps the best
    // single-stage score and the stage's best score; everything saved.
    // Returns true on a new single-stage record (the stage's NewScore).
    static bool Won(int nStageID, bool IsReward, int nScore, int heartsAtStart);
};

}  // namespace lumo
