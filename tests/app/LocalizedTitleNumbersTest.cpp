// Provision numbers written with the words and numerals of the installed translation.
#include "services/LocalizedTitleNumbers.h"

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// A key missing from the translation would show as the key's own name.
TEST(LocalizedTitleNumbers, EveryWordComesFromTheTranslation)
{
    const TitleNumberText text = localizedTitleNumberText();
    EXPECT_EQ(text.createTitleNoFromAnchor("1:15-2:3"), "第十五条の二 第３項");
    EXPECT_EQ(text.createTitleNoFromAnchor("11:2_2"), "第二章の二");
    EXPECT_EQ(text.createTitleNoFromAnchor("9:1"), "前文");
    EXPECT_EQ(text.createTitleNoFromAnchor("0"), "目次");
    EXPECT_EQ(text.createTitleNoFromAnchor("1:1050"), "第千五十条");
    EXPECT_EQ(text.convertSubTitleNo("2:3-1"), "第２項第三号の一");
    EXPECT_EQ(text.convertSubTitleNo("1:123"), "第１項第百二十三号");
    EXPECT_EQ(text.convertSubTitleNo("1:12345"), "第１項第一万二千三百四十五号");
}

} // namespace
} // namespace jurnith
