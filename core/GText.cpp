/*
 * Byte-wise text helpers without shared state. Trim returns a view into the caller's text, which
 * must outlive it, while splitting and replacing return strings of their own.
 */
#include "core/GText.h"

namespace lumo::GText {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::vector<std::string> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // Runs one step past the end to emit the last piece, testing the end before reading text[i].
    // "a,,b" gives "a", "" and "b"; an empty text gives one empty piece.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
            pieces.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

std::vector<std::string> SplitNonEmpty(std::string_view text, std::string_view separators) {
    auto pieces = Split(text, separators);
    std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
    return pieces;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern matches everywhere without advancing, so the loop below would not end.
    if (from.empty()) return std::string(text);
    std::string out;
    size_t pos = 0;
    // The search resumes behind the match in the source, so inserted text is not searched again:
    // "aaa" with "aa" to "b" gives "ba".
    for (size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
        out.append(text.substr(pos, hit - pos));
        out.append(to);
    }
    out.append(text.substr(pos));
    return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace lumo::GText
