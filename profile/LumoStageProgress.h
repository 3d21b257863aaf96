#pragma once
// What a stage takes from and gives to the player's profile, each change
// saved at once. The stage controller calls these; the profile never reaches
// into the stage.
//
//   Load:       m_IsHeartTaken = LumoStageProgress::TakeHeart();
//               playerFootCount = LumoStageProgress::FootCount();
//   Success:    LastPrincess = LumoStageProgress::Success(mapID, bossBeaten);
//   won stage:  NewScore = LumoStageProgress::Won(stage, reward, score, m_IsHeartTaken);
namespace lumo {

class LumoStageProgress {
public:
    static constexpr int LAST_PRINCESS_MAP = 174;

    // At the start of a stage: takes one heart, unless the profile's
    // test-build flag is set, and saves the hearts. True when a heart was
    // actually taken (none in a test build, none when the player had none);
    // only such a heart is given back on a win.
    static bool TakeHeart();

    // The knight's footstep count for the stage.
    static int FootCount();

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
    // heartTaken), counts the stage among today's wins, keeps the best
    // single-stage score and the stage's best score; everything saved.
    // Returns true on a new single-stage record (the stage's NewScore).
    static bool Won(int nStageID, bool IsReward, int nScore, bool heartTaken);
};

}  // namespace lumo
