/*
 * Turns the protected collections into their text forms and back, and copies them to and from
 * plain ints. The public map overloads only pick the key and value parsers; two templates do the
 * walking, so all three map kinds share one format. Filling a collection replaces what it held.
 */
#include "core/LumoCommon.h"

#include "core/GText.h"
#include "core/GValueParse.h"

namespace lumo {
namespace {

std::string ValueText(int value) { return std::to_string(value); }
// Without this overload a bool would convert to int and be written as 1 or 0.
std::string ValueText(bool value) { return value ? "True" : "False"; }
std::string KeyText(int key) { return std::to_string(key); }
const std::string& KeyText(const std::string& key) { return key; }

// Nothing is escaped, so a named key must hold neither a space nor "@" to read back as written.
template <class K, class V>
std::string MapToText(GOrderedMap<K, GCryptValue<V>>& map) {
    std::string text;
    for (auto& [key, value] : map) {
        if (!text.empty()) text += ' ';
        text += KeyText(key);
        text += '@';
        text += ValueText(value.value());
    }
    return text;
}

template <class K, class V, class KeyParse, class ValueParse>
void TextToMap(GOrderedMap<K, GCryptValue<V>>& map, const std::string& text, KeyParse keyParse,
               ValueParse valueParse) {
    map.clear();
    for (const auto& piece : GText::SplitNonEmpty(text, " ")) {
        // The first "@" divides the piece: "7@12" has it at 1, giving key "7" and value "12".
        size_t at = piece.find('@');
        if (at == std::string::npos) continue;
        // The number parsers never fail, so in a map with int keys "x@5" is stored under key 0.
        map.insert_or_assign(keyParse(piece.substr(0, at)), GCryptValue<V>(valueParse(piece.substr(at + 1))));
    }
}

int ParseInt(const std::string& text) { return GValueParse::IntParse(text); }
bool ParseBool(const std::string& text) { return GValueParse::BoolParse(text); }
std::string ParseName(const std::string& text) { return text; }

}  // namespace

std::string LumoCommon::Dic2String(GCryptIntMap& map) { return MapToText(map); }
std::string LumoCommon::Dic2String(GCryptBoolMap& map) { return MapToText(map); }
std::string LumoCommon::Dic2String(GCryptNamedBoolMap& map) { return MapToText(map); }

void LumoCommon::String2Dic(GCryptIntMap& map, const std::string& text) { TextToMap(map, text, ParseInt, ParseInt); }
void LumoCommon::String2Dic(GCryptBoolMap& map, const std::string& text) { TextToMap(map, text, ParseInt, ParseBool); }
void LumoCommon::String2Dic(GCryptNamedBoolMap& map, const std::string& text) {
    TextToMap(map, text, ParseName, ParseBool);
}

std::string LumoCommon::List2String(GCryptIntList& list) {
    std::string text;
    for (auto& value : list) {
        // A number's text is never empty, so empty text here means the first value.
        if (!text.empty()) text += '@';
        text += std::to_string(value.value());
    }
    return text;
}

void LumoCommon::String2List(GCryptIntList& list, const std::string& text) {
    list.clear();
    // Empty text is what List2String gives for an empty list, so it reads back as one.
    if (text.empty()) return;
    for (const auto& piece : GText::Split(text, "@")) list.emplace_back(GValueParse::IntParse(piece));
}

std::vector<int> LumoCommon::Crypt2Value(GCryptIntList* list) {
    std::vector<int> values;
    if (!list) return values;
    for (auto& value : *list) values.push_back(value.value());
    return values;
}

std::map<int, int> LumoCommon::Crypt2Value(GCryptIntMap* map) {
    std::map<int, int> values;
    if (!map) return values;
    // The result is sorted by key, whatever order the source keeps.
    for (auto& [key, value] : *map) values[key] = value.value();
    return values;
}

void LumoCommon::Value2Crypt(const std::vector<int>& values, GCryptIntList& result) {
    result.clear();
    for (int value : values) result.emplace_back(value);
}

void LumoCommon::Value2Crypt(const std::map<int, int>& values, GCryptIntMap& result) {
    result.clear();
    for (const auto& [key, value] : values) result.insert_or_assign(key, GCryptValue<int>(value));
}

}  // namespace lumo
