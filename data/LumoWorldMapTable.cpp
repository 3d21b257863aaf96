/*
 * Keeps one record per level in static maps and derives such records from the map texts.
 * ReadRecord gathers a stage's texts from the resources, ReadRecordFrom merges them, and ReadText
 * takes the scores and the escort out of each. The result is stored only when a caller passes it
 * to Add; Find and the id functions then look it up in maps shared by the whole program.
 */
#include "data/LumoWorldMapTable.h"

#include <algorithm>
#include <sstream>

#include "core/GValueParse.h"
#include "data/LumoMapID.h"
#include "platform/Platform.h"
#include "platform/TextResources.h"

namespace lumo {

// unordered_map keeps its elements in place, so the pointer survives later Add calls, but not
// Clear.
LumoWorldMapTable::S_Map* LumoWorldMapTable::Find(int nMapID) {
    auto it = g_hashMap.find(nMapID);
    return it == g_hashMap.end() ? nullptr : &it->second;
}

LumoWorldMapTable::S_Map& LumoWorldMapTable::Add(int nMapID, const S_Map& record) {
    return g_hashMap[nMapID] = record;
}

int LumoWorldMapTable::GetNextID(int nMapID) {
    const S_Map* r = Find(nMapID);
    return r ? r->nNextMapID : 0;
}

int LumoWorldMapTable::GetNextID(int nStageID, bool IsReward) { return GetNextID(GetMapID(nStageID, IsReward)); }

void LumoWorldMapTable::SetSequence(int nMapID, int nSequence) {
    g_hashC2SMapID[nMapID] = nSequence;
    g_hashS2CMapID[nSequence] = nMapID;
}

int LumoWorldMapTable::GetC2SMapID(int nMapID) {
    auto it = g_hashC2SMapID.find(nMapID);
    return it == g_hashC2SMapID.end() ? 0 : it->second;
}

int LumoWorldMapTable::GetS2CMapID(int nSequence) {
    auto it = g_hashS2CMapID.find(nSequence);
    return it == g_hashS2CMapID.end() ? 0 : it->second;
}

namespace {

bool StartsWithAny(const std::string& line) {
    static const char* const kSkipped[] = {"Size", "CheckBlock", "MaxSummon", "MaxBossHp", "MaxPrincessHp",
                                           "MBossPoint", "BossPoint", "MaxWizard", "LMT", "LOG", "COIN",
                                           "C_LOG", "C_COIN", "CreateBlock"};
    for (const char* k : kSkipped)
        if (line.rfind(k, 0) == 0) return true;
    return false;
}

// Reads one map text into the record; true when a row decided the escort.
bool ReadText(const std::string& text, LumoWorldMapTable::S_Map& r, bool scores) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF line end, which would make a blank line
        // look filled.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.rfind("MaxScore", 0) == 0) {
            if (scores) r.nMaxScore = GValueParse::IntParse(line.substr(8));
            continue;
        }
        if (line.rfind("Score", 0) == 0) {
            if (scores) {
                std::istringstream s(line.substr(5));
                std::string word;
                for (int i = 0; i < 3 && s >> word; ++i) r.nScoreRate[static_cast<size_t>(i)] = GValueParse::IntParse(word);
            }
            continue;
        }
        if (StartsWithAny(line)) continue;
        std::istringstream row(line);
        std::string code;
        while (row >> code) {
            // The first 3, 52 or 5 in the text settles the escort and ends the reading, so score
            // lines have to stand above that row.
            const int c = GValueParse::IntParse(code);
            if (c == 3 || c == 52) {
                r.IsPrincess = true;
                return true;
            }
            if (c == 5) {
                r.IsPrincess = false;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

LumoWorldMapTable::S_Map LumoWorldMapTable::ReadRecordFrom(const std::vector<std::string>& texts) {
    S_Map r;
    if (texts.empty()) {
        r.IsEndStage = true;
        return r;
    }
    // Only the first text gives scores. A text that settles the escort as absent does not end the
    // search; a linked one can still have it.
    for (size_t i = 0; i < texts.size(); ++i)
        if (ReadText(texts[i], r, i == 0) && r.IsPrincess) break;
    return r;
}

LumoWorldMapTable::S_Map LumoWorldMapTable::ReadRecord(int nStageID, bool IsReward) {
    const std::string base = std::string("Maps/") + (IsReward ? "R" : "") + std::to_string(nStageID);
    std::vector<std::string> texts;
    if (auto one = Platform::Resources().Read(base)) {
        texts.push_back(*one);
    } else {
        // Linked texts are numbered without gaps: after N-1 and N-2, a missing N-3 ends the search
        // even if N-4 exists.
        for (int n = 1;; ++n) {
            auto linked = Platform::Resources().Read(base + "-" + std::to_string(n));
            if (!linked) break;
            texts.push_back(*linked);
        }
    }
    return ReadRecordFrom(texts);
}

int LumoWorldMapTable::StarsOf(const S_Map& record, int nScore) {
    if (nScore <= 0) return 0;
    // Widened first, as score * 100 leaves the 32-bit range above 21,474,836. With a maximum of
    // 1000 and rates 30, 60, 90, a score of 609 gives p = 60, which is not above 60: one star; 610
    // gives two.
    const long long p = static_cast<long long>(nScore) * 100 / std::max(1, record.nMaxScore);
    for (int i = 3; i >= 1; --i)
        if (record.nScoreRate[static_cast<size_t>(i - 1)] < p) return i;
    return 0;
}

}  // namespace lumo
