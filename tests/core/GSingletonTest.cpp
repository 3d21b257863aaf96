/*
 * Checks that the instance is built by the first Inst call, not by IsValid, and that later calls
 * return the same object with its state.
 */
#include "core/GSingleton.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

struct Counter : GSingleton<Counter> {
    Counter() { ++s_constructed; }
    int value = 0;
    static inline int s_constructed = 0;
};

TEST(GSingleton, CreatesOneInstanceOnFirstAccess) {
    EXPECT_FALSE(Counter::IsValid());
    EXPECT_EQ(Counter::s_constructed, 0);
    Counter::Inst().value = 5;
    EXPECT_TRUE(Counter::IsValid());
    EXPECT_EQ(Counter::Inst().value, 5);
    EXPECT_EQ(&Counter::Inst(), &Counter::Inst());
    EXPECT_EQ(Counter::s_constructed, 1);
}

}  // namespace
}  // namespace lumo
