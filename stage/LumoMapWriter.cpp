/*
 * Turns the editor's board and settings into map text. Write first checks the board and the
 * colours, then collects the lines in a fixed order (size, point sets, flags, values, grid rows)
 * and joins them at the end. A refused board therefore leaves the caller's text as it was.
 */
#include "stage/LumoMapWriter.h"

namespace lumo {
namespace {

bool IsKnightOrGoal(int code) {
    switch (code) {
        case 2: case 3: case 5: case 43: case 45: case 46: case 47: case 51: case 52: case 53:
            return true;
        default:
            return false;
    }
}

// Writes x and y with nothing between them, so points (3,4) and (5,6) of set 0 give "MBossPoint 0
// 34 56". Coordinates must stay within 0 to 9, or the pair can no longer be split without doubt.
std::string PointLine(const char* keyword, int n, const std::vector<LumoPoint>& points) {
    std::string line = std::string(keyword) + " " + std::to_string(n);
    for (const LumoPoint& p : points) {
        line += ' ';
        line += std::to_string(p.x);
        line += std::to_string(p.y);
    }
    return line;
}

}  // namespace

LumoMapWriter::LumoMapWriter() {
    for (auto& column : m_nGrid) column.fill(static_cast<int>(LumoMapData::E_BLOCK_TYPE::Block));
    // Columns 0 to 6 start switched on; 7 to 9 keep the false of their initialiser.
    for (int x = 0; x <= 6; ++x) m_IsCreateBlock[static_cast<size_t>(x)] = true;
}

bool LumoMapWriter::Write(std::string& text, std::string& error) const {
    int marked = 0;
    for (int y = 0; y < nSize && y < GRID; ++y) {
        for (int x = 0; x < nSize && x < GRID; ++x) {
            // Cells beyond nSize do not count here, though the grid rows below still write them.
            if (IsKnightOrGoal(m_nGrid[static_cast<size_t>(x)][static_cast<size_t>(y)])) ++marked;
        }
    }
    if (marked != 2) {
        error = "the board needs the knight and exactly one goal (found " + std::to_string(marked) +
                " knight or goal cells)";
        return false;
    }
    bool anyColour = false;
    for (bool c : m_IsColor) anyColour |= c;
    if (!anyColour) {
        error = "choose at least one block colour";
        return false;
    }

    std::vector<std::string> lines;
    lines.push_back("Size " + std::to_string(nSize));
    // Set numbers run from 0 to nPointSetCount - 1. A number found in both maps is written as a
    // mid-boss set, and one found in neither gives no line.
    for (int n = 0; n < nPointSetCount; ++n) {
        if (auto it = m_hashMBossPoint.find(n); it != m_hashMBossPoint.end())
            lines.push_back(PointLine("MBossPoint", n, it->second));
        else if (auto jt = m_hashBossPoint.find(n); jt != m_hashBossPoint.end())
            lines.push_back(PointLine("BossPoint", n, jt->second));
    }
    std::string flags = "CheckBlock";
    for (bool c : m_IsColor) flags += c ? " 1" : " 0";
    lines.push_back(flags);
    flags = "CreateBlock";
    for (bool c : m_IsCreateBlock) flags += c ? " 1" : " 0";
    lines.push_back(flags);
    lines.push_back("LMT " + strLimitMove);
    lines.push_back("MaxScore " + strMaxScore);
    lines.push_back("MaxBossHp " + strMaxBossHp);
    lines.push_back("MaxPrincessHp " + strMaxPrincessHp);
    lines.push_back("MaxSummon " + strMaxSummon);
    lines.push_back("MaxWizard " + strMaxWizard);
    lines.push_back("Score " + strScore[0] + " " + strScore[1] + " " + strScore[2]);
    lines.push_back("C_LOG " + strCompleteLog);
    lines.push_back("C_COIN " + strCompleteCoin);
    lines.push_back("LOG " + strMaxLimitLog);
    lines.push_back("COIN " + strMaxLimitCoin);
    // The grid is stored as [x][y] but written row by row, so y is the outer loop.
    for (int y = 0; y < GRID; ++y) {
        std::string row;
        for (int x = 0; x < GRID; ++x) {
            if (x) row += ' ';
            row += std::to_string(m_nGrid[static_cast<size_t>(x)][static_cast<size_t>(y)]);
        }
        lines.push_back(row);
    }

    text.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        // The break goes before each line but the first, so the text does not end with one.
        if (i) text += "\r\n";
        text += lines[i];
    }
    return true;
}

}  // namespace lumo
