// Full-width ASCII forms written as ASCII.
#include "platform/FullWidthText.h"

#include <gtest/gtest.h>

namespace jurnith {
namespace {

TEST(FullWidthText, MapsTheFullWidthBlockAndTheIdeographicSpaceOnly)
{
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        { QStringLiteral("５"), QStringLiteral("5") },
        { QStringLiteral("１２の３"), QStringLiteral("12の3") },
        { QStringLiteral("！～ＡＺａｚ"), QStringLiteral("!~AZaz") },
        { QStringLiteral("第　五条"), QStringLiteral("第 五条") },
        // Half-width katakana, the yen sign and characters beside the block stay.
        { QStringLiteral("ｶﾅ￥\uFF00\uFF5F"), QStringLiteral("ｶﾅ￥\uFF00\uFF5F") },
        { QString(), QString() },
    };
    for (const auto &c : cases)
        EXPECT_EQ(toHalfWidth(c.in), c.out) << c.in.toStdString();
}

} // namespace
} // namespace jurnith
