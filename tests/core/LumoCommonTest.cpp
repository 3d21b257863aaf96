/*
 * Checks how containers of protected values become flat text and come back, and how they are
 * copied to and from plain containers. Maps are written as key@value pieces parted by spaces, and
 * lists as values parted by at signs. The maps keep insertion order, so the same contents added in
 * the same order give the same text.
 */
#include "core/LumoCommon.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(LumoCommon, MapsWriteInInsertionOrder) {
    GCryptIntMap scores;
    scores.insert_or_assign(102, GCryptValue<int>(820));
    scores.insert_or_assign(101, GCryptValue<int>(3500));
    scores.insert_or_assign(102, GCryptValue<int>(900));  // replacing keeps the place
    EXPECT_EQ(LumoCommon::Dic2String(scores), "102@900 101@3500");

    GCryptBoolMap flags;
    flags.insert_or_assign(3, GCryptValue<bool>(true));
    flags.insert_or_assign(1, GCryptValue<bool>(false));
    EXPECT_EQ(LumoCommon::Dic2String(flags), "3@True 1@False");

    GCryptNamedBoolMap named;
    named.insert_or_assign("intro", GCryptValue<bool>(true));
    EXPECT_EQ(LumoCommon::Dic2String(named), "intro@True");
}

TEST(LumoCommon, MapsReadBack) {
    GCryptIntMap scores;
    LumoCommon::String2Dic(scores, "101@3500 102@820 10005@-3");
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ(scores.find(101)->value(), 3500);
    EXPECT_EQ(scores.find(10005)->value(), -3);
    EXPECT_EQ(LumoCommon::Dic2String(scores), "101@3500 102@820 10005@-3");

    GCryptNamedBoolMap named;
    // Flags are read whatever their case, and "x" still creates an entry, with the value false.
    LumoCommon::String2Dic(named, "a@True b@false c@x");
    EXPECT_TRUE(named.find("a")->value());
    EXPECT_FALSE(named.find("b")->value());
    EXPECT_FALSE(named.find("c")->value());

    // Reading clears what was there; the empty text leaves an empty map.
    LumoCommon::String2Dic(scores, "");
    EXPECT_TRUE(scores.empty());
    EXPECT_EQ(LumoCommon::Dic2String(scores), "");
}

TEST(LumoCommon, MalformedPiecesAreSkipped) {
    GCryptIntMap scores;
    // "junk" has no at sign and the double space makes an empty piece; both are skipped. The
    // second 5 replaces the first, which leaves two entries.
    LumoCommon::String2Dic(scores, "5@1 junk  7@2 5@9");
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores.find(5)->value(), 9);
    EXPECT_EQ(scores.find(7)->value(), 2);
}

TEST(LumoCommon, ListsUseAtSigns) {
    GCryptIntList list;
    LumoCommon::String2List(list, "3@-1@0@12");
    EXPECT_EQ(LumoCommon::Crypt2Value(&list), (std::vector<int>{3, -1, 0, 12}));
    EXPECT_EQ(LumoCommon::List2String(list), "3@-1@0@12");
    LumoCommon::String2List(list, "");
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(LumoCommon::List2String(list), "");
}

TEST(LumoCommon, PlainAndProtectedCopies) {
    // The cast picks the overload, and a null container is read as an empty one.
    EXPECT_TRUE(LumoCommon::Crypt2Value(static_cast<GCryptIntList*>(nullptr)).empty());
    EXPECT_TRUE(LumoCommon::Crypt2Value(static_cast<GCryptIntMap*>(nullptr)).empty());
    GCryptIntMap map;
    // This entry must be gone afterwards, which shows that Value2Crypt clears its target before
    // filling it.
    map.insert_or_assign(9, GCryptValue<int>(9));
    LumoCommon::Value2Crypt(std::map<int, int>{{1, 10}, {2, 20}}, map);
    EXPECT_EQ(LumoCommon::Crypt2Value(&map), (std::map<int, int>{{1, 10}, {2, 20}}));
    GCryptIntList list;
    LumoCommon::Value2Crypt(std::vector<int>{4, 5}, list);
    EXPECT_EQ(LumoCommon::List2String(list), "4@5");
}

TEST(GOrderedMap, EraseKeepsOrderAndIndex) {
    GOrderedMap<int, int> map;
    for (int k : {5, 1, 9, 3}) map.insert_or_assign(k, k * 10);
    EXPECT_TRUE(map.erase(1));
    EXPECT_FALSE(map.erase(1));
    std::vector<int> keys;
    for (auto& [k, v] : map) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<int>{5, 9, 3}));
    // Erasing 1 moves the entry for 3 from the fourth place to the third, so a lookup finds 30
    // only if the stored places were adjusted.
    EXPECT_EQ(*map.find(3), 30);
    EXPECT_EQ(map.find(1), nullptr);
}

}  // namespace
}  // namespace lumo
