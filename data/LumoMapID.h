#pragma once
// The map id: the key of a level in scores, quests, missions and stage
// boosters. A normal stage's map id is its stage number; a reward stage's is
// its stage number plus REWARD_MAP_ID_OFFSET (reward stages are numbered
// from 1 like the normal ones).
namespace lumo {

inline constexpr int REWARD_MAP_ID_OFFSET = 10000;

constexpr int GetMapID(int nStageID, bool IsReward) { return IsReward ? nStageID + REWARD_MAP_ID_OFFSET : nStageID; }

}  // namespace lumo
