#pragma once
// Text forms of the protected collections kept in the progress store:
// maps as "key@value key@value", lists as "v@v@v".
#include <map>
#include <string>
#include <vector>

#include "core/GCryptValue.h"
#include "core/GOrderedMap.h"

namespace lumo {

using GCryptIntMap = GOrderedMap<int, GCryptValue<int>>;
using GCryptBoolMap = GOrderedMap<int, GCryptValue<bool>>;
using GCryptNamedBoolMap = GOrderedMap<std::string, GCryptValue<bool>>;
using GCryptIntList = std::vector<GCryptValue<int>>;

class LumoCommon {
public:
    static std::string Dic2String(GCryptIntMap& map);
    static std::string Dic2String(GCryptBoolMap& map);
    static std::string Dic2String(GCryptNamedBoolMap& map);

    // Pieces without "@" are skipped; a repeated key keeps its last value.
    static void String2Dic(GCryptIntMap& map, const std::string& text);
    static void String2Dic(GCryptBoolMap& map, const std::string& text);
    static void String2Dic(GCryptNamedBoolMap& map, const std::string& text);

    static std::string List2String(GCryptIntList& list);
    static void String2List(GCryptIntList& list, const std::string& text);

    static std::vector<int> Crypt2Value(GCryptIntList* list);
    static std::map<int, int> Crypt2Value(GCryptIntMap* map);
    static void Value2Crypt(const std::vector<int>& values, GCryptIntList& result);
    static void Value2Crypt(const std::map<int, int>& values, GCryptIntMap& result);
};

}  // namespace lumo
