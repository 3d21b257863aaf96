#pragma once
// What the world map knows of every level, for the whole run of the game:
// one record per map id (its place in its world's list, the level after it,
// the star thresholds and maximum score from its map file, whether the
// escort stands on it, whether its map file exists, whether a lock stands in
// front of it), and the sequence numbers that count levels across worlds.
// The world map fills it while it builds its panels; the scene switch and the
// stage start read it.
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumo {

class LumoWorldMapTable {
public:
    struct S_Map {
        int nIndex = 0;      // place in the world's list, from 0
        int nNextMapID = 0;  // the next level of the same world; 0 for the last
        std::array<int, 3> nScoreRate{};  // star thresholds, percent of nMaxScore
        int nMaxScore = 0;
        int nStarCount = 0;      // stars when the table was first filled
        bool IsPrincess = false; // the escort (princess or merchant) is on the stage
        bool IsEndStage = false; // no map file: the end of the content
        bool IsNextLock = false; // the first level of a locked stretch
    };

    // The record of a map id; nullptr when there is none.
    static S_Map* Find(int nMapID);
    static S_Map& Add(int nMapID, const S_Map& record);
    static bool Empty() { return g_hashMap.empty(); }
    static void Clear() { g_hashMap.clear(); }

    // nNextMapID of the record; 0 without one.
    static int GetNextID(int nMapID);
    static int GetNextID(int nStageID, bool IsReward);

    // The sequence numbers: world 1's levels count from 1, each later world
    // goes on after the levels of the worlds before it.
    static void SetSequence(int nMapID, int nSequence);
    static int GetC2SMapID(int nMapID);  // 0 when unknown
    static int GetS2CMapID(int nSequence);  // 0 when unknown

    // A record read from a stage's map text ("Maps/N", else "Maps/N-1" and
    // its linked maps "Maps/N-2", ...; a reward stage's "Maps/RN"): the
    // maximum score, the thresholds and whether the escort is on it; an end
    // stage when there is no map text at all.
    static S_Map ReadRecord(int nStageID, bool IsReward);
    // The same from map texts already read (the first, then the linked ones).
    static S_Map ReadRecordFrom(const std::vector<std::string>& texts);

    // Stars of a score: p = score * 100 / max(1, maxScore); the largest i of
    // 3, 2, 1 with threshold[i - 1] < p, else 0 (a score exactly on a
    // threshold does not reach it).
    static int StarsOf(const S_Map& record, int nScore);

private:
    static inline std::unordered_map<int, S_Map> g_hashMap;
    static inline std::unordered_map<int, int> g_hashC2SMapID, g_hashS2CMapID;
};

}  // namespace lumo
