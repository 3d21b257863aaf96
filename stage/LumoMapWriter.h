#pragma once
// The level editor's map text: a 10 x 10 grid whatever the board size, ten
// colour flags, ten column flags and the values as the designer typed them.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "stage/LumoMapData.h"

namespace lumo {

class LumoMapWriter {
public:
    static constexpr int GRID = 10;

    LumoMapWriter();

    int nSize = 10;
    std::array<std::array<int, GRID>, GRID> m_nGrid{};  // [x][y], cell codes
    std::array<bool, GRID> m_IsColor{};
    std::array<bool, GRID> m_IsCreateBlock{};
    std::string strLimitMove = "40";
    std::string strMaxScore = "0";
    std::string strMaxBossHp = "0";
    std::string strMaxPrincessHp = "0";
    std::string strMaxSummon = "0";
    std::string strMaxWizard = "0";
    std::array<std::string, 3> strScore = {"10", "20", "30"};
    std::string strCompleteLog = "0";
    std::string strCompleteCoin = "0";
    std::string strMaxLimitLog = "0";
    std::string strMaxLimitCoin = "0";
    std::string strFileName = "1";
    // Point sets by set number; a number is either a mid-boss or a boss set.
    std::map<int, std::vector<LumoPoint>> m_hashMBossPoint;
    std::map<int, std::vector<LumoPoint>> m_hashBossPoint;
    int nPointSetCount = 0;

    // The map text with "\r\n" between lines. Refuses (false, with the
    // reason) unless the board holds exactly the knight and one goal and at
    // least one colour is set.
    bool Write(std::string& text, std::string& error) const;
};

}  // namespace lumo
