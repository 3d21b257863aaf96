#pragma once
// Map texts shared by the map tests.
#include <string>

namespace lumo::test {

// The level editor's 6 x 6 example: knight (0, 5), key (2, 1), princess (5, 2).
inline const std::string kEditorSixBySix =
    "Size 6\r\n"
    "CheckBlock 1 1 1 1 0 0 0 0 0 0\r\n"
    "CreateBlock 1 1 1 1 1 1 1 0 0 0\r\n"
    "LMT 25\r\n"
    "MaxScore 4000\r\n"
    "MaxBossHp 0\r\n"
    "MaxPrincessHp 0\r\n"
    "MaxSummon 0\r\n"
    "MaxWizard 0\r\n"
    "Score 30 60 90\r\n"
    "C_LOG 0\r\n"
    "C_COIN 0\r\n"
    "LOG 0\r\n"
    "COIN 0\r\n"
    "1 1 1 1 1 1 1 1 1 1\r\n"
    "1 1 6 1 1 1 1 1 1 1\r\n"
    "1 1 1 1 1 3 1 1 1 1\r\n"
    "1 1 1 1 1 1 1 1 1 1\r\n"
    "1 1 1 1 1 1 1 1 1 1\r\n"
    "2 1 1 1 1 1 1 1 1 1\r\n"
    "1 1 1 1 1 1 1 1 1 1\r\n"
    "1 1 1 1 1 1 1 1 1 1\r\n"
    "1 1 1 1 1 1 1 1 1 1\r\n"
    "1 1 1 1 1 1 1 1 1 1";

// A small well-formed map with a given grid (rows separated by '\n').
inline std::string SmallMap(int size, const std::string& rows, const std::string& extra = "") {
    return "Size " + std::to_string(size) + "\nCheckBlock 1 1 1\nLMT 20\nMaxScore 1000\nScore 30 60 90\n" + extra +
           rows;
}

}  // namespace lumo::test
