#pragma once
// Small text helpers shared by the parsers.
#include <string>
#include <string_view>
#include <vector>

namespace lumo::GText {

// White space as the data files use it: space, tab, CR, LF, VT, FF.
bool IsSpace(char c);
std::string_view Trim(std::string_view text);
// Splits at every separator character; two separators in a row give an empty piece.
std::vector<std::string> Split(std::string_view text, std::string_view separators);
// As Split, with empty pieces dropped.
std::vector<std::string> SplitNonEmpty(std::string_view text, std::string_view separators);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
bool StartsWith(std::string_view text, std::string_view prefix);

}  // namespace lumo::GText
