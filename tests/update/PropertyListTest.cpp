// Property lists: every value type round trip, and damaged or hostile texts refused whole.
#include "update/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace jurnith {
namespace {

TEST(PropertyListTest, EveryValueTypeSurvivesARoundTrip)
{
    // The integer is -(2^53 + 1), which a double cannot hold, so a detour through floating point
    // would change it and fail the comparison. The byte array states its length of 3 because it
    // starts with a zero byte, where a plain C string would end.
    const QVariantMap value {
        { "string", QStringLiteral("法令 <&> \"x\"") },
        { "lines", QStringLiteral("a\r\nb\rc\n") }, // titles are keys: a CR must stay a CR
        { "key\rwith CR", QStringLiteral("\r") },
        { "integer", qint64(-9007199254740993) },
        { "real", 2.5 },
        { "yes", true },
        { "no", false },
        { "date", QDateTime(QDate(2026, 12, 19), QTime(1, 2, 3), Qt::UTC) },
        { "data", QByteArray("\x00\x01\xff", 3) },
        { "array",
          QVariantList { QStringLiteral("a"), QVariantMap { { "k", qint64(1) } },
                         QVariantList {} } },
        { "empty", QVariantMap {} },
    };
    QTemporaryDir folder;
    const QString path = folder.filePath("list.plist");
    ASSERT_TRUE(PropertyList::write(path, value));
    const std::optional<QVariant> back = PropertyList::read(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toMap(), value);
    // A variant holding a C string pointer is not one of the value types above, so serialize()
    // must give no result instead of writing something in its place.
    EXPECT_FALSE(
        PropertyList::serialize(QVariant::fromValue(QObject::staticMetaObject.className())));
}

TEST(PropertyListTest, AServerListIsRead)
{
    // The document type line names an external DTD; the list must parse with that line present.
    const QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Example//DTD PLIST 1.0//EN" "http://example.invalid/plist.dtd">
<plist version="1.0"><array>
  <dict><key>date code</key><string>H310401</string><key>hore title</key><string>平成31年4月</string></dict>
</array></plist>)";
    const std::optional<QVariant> list = PropertyList::parse(text);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->toList().value(0).toMap().value("date code").toString(),
              QStringLiteral("H310401"));
}

TEST(PropertyListTest, DamagedTextsAreRefusedWhole)
{
    // Forty arrays inside each other, properly closed, so that the nesting depth is the only thing
    // left to refuse.
    QByteArray deep;
    for (int i = 0; i < 40; ++i)
        deep += "<array>";
    for (int i = 0; i < 40; ++i)
        deep += "</array>";
    // Each text has one kind of damage: no value, a key without a value or a value without a key,
    // malformed numbers, dates or data, broken or unknown tags, too much depth or size, a text cut
    // short, or content after the one value. The oversized text is one byte past MaxBytes.
    const QList<QByteArray> texts {
        "",
        "<html><body>502 Bad Gateway</body></html>",
        "<plist version=\"1.0\"></plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><integer>12x</integer></plist>",
        "<plist><date>yesterday</date></plist>",
        "<plist><array><string>unclosed</array></plist>",
        "<plist><unknown/></plist>",
        "<plist>" + deep + "</plist>",
        QByteArray(PropertyList::MaxBytes + 1, ' '),
        "<plist><dict><key>a</key><string>cut",
        "<plist><string>one</string><string>second value</string></plist>",
        "<plist><string>one</string></plist><plist><string>after the root</string></plist>",
        "<plist><string>one</string>text after</plist>",
        "<plist><data>not*base64!</data></plist>",
    };
    for (const QByteArray &text : texts) {
        // Fresh for each text, so a message left by the previous refusal cannot satisfy the check
        // below.
        QString error;
        // Only the first 60 bytes go into the failure message, which keeps the oversized text out
        // of the test log.
        EXPECT_FALSE(PropertyList::parse(text, &error)) << text.left(60).toStdString();
        EXPECT_FALSE(error.isEmpty()) << text.left(60).toStdString();
    }
    // A file that cannot be opened gives an empty result, just as a damaged text does.
    EXPECT_FALSE(PropertyList::read(QStringLiteral("/nonexistent/list.plist")));
    // White space and comments around the value stay allowed.
    EXPECT_EQ(PropertyList::parse("<plist>\n <!-- c --> <string>v</string> <!-- d -->\n</plist>\n"
                                  "<!-- after -->\n")
                  .value_or(QVariant())
                  .toString(),
              QStringLiteral("v"));
}

} // namespace
} // namespace jurnith
