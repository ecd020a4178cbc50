// The preview lines of a result and the provision rows read from a law's own database.
#include "db/LawSql.h"
#include "panes/common/PreviewLine.h"
#include "platform/LawRecordKeys.h"
#include "support/LawFixture.h"

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// Checks how a provision record becomes coloured preview text, and how such records are read from
// a law's own database. The previewLine tests pass in hand-made rows with an indent unit and a
// text converter, so they need no database. The readPreviewRows test fills a temporary law
// database, opens it through LawSql and compares the rows. The path tests cover how a law id leads
// to its database file.
const QString kOneSpace = QString(QChar(0x3000));

QString maru(const QString &text)
{
    // QString::replace changes the string in place, so the const argument is copied first.
    QString result = text;
    return result.replace("&#x2460;", QString(QChar(0x2460)));
}

TEST(PreviewLine, IndentAndColourByRecordType)
{
    struct Case
    {
        int type;
        QString indent;
        QColor color;
    };
    // The indent is counted in units of kOneSpace: one for type 11, two for type 1, none for 0 and
    // 9. An invalid QColor() means that the colour of the first run is not checked.
    const Case cases[] = {
        { 11, kOneSpace, QColor(Qt::blue) },
        { 1, kOneSpace + kOneSpace, QColor() },
        { 0, QString(), QColor(Qt::black) },
        { 9, QString(), QColor(Qt::black) },
    };
    for (const Case &c : cases) {
        const QVariantMap row { { REC_TYPE, c.type },
                                { TITLE_NO, "第一条" },
                                { TITLE_SUB, "目的" },
                                { TEXT_HEAD, "この法律は&#x2460;" } };
        const TextRunList runs = previewLine(row, kOneSpace, maru);
        ASSERT_EQ(runs.size(), 3) << c.type;
        EXPECT_EQ(runs[0].text, c.indent + "第一条");
        if (c.color.isValid()) {
            EXPECT_EQ(runs[0].color, c.color) << c.type;
        }
        // Later parts carry a leading space as separator, while the indent goes on the first run
        // only.
        EXPECT_EQ(runs[1].text, " 目的");
        EXPECT_EQ(runs[2].text, QString(" この法律は") + QChar(0x2460)) << "circled number";
        EXPECT_EQ(runs[2].color, QColor(Qt::black));
    }
}

TEST(PreviewLine, EmptyPartsAreLeftOut)
{
    const QVariantMap row {
        { REC_TYPE, 0 }, { TITLE_NO, "第二条" }, { TITLE_SUB, "" }, { TEXT_HEAD, "" }
    };
    const TextRunList runs = previewLine(row, kOneSpace, maru);
    // An empty part must not leave a run holding just the separator space.
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].text, "第二条");
}

TEST(PreviewRows, ProvisionsWithTitleNumbersInRecordOrder)
{
    LawFixture fixture;
    const std::int64_t horeId = 405000000000000001;
    const std::string db = fixture.createLawDatabase(horeId);
    ASSERT_FALSE(db.empty());
    struct Page
    {
        int recId;
        int type;
        const char *titleNo;
        const char *titleSub;
        const char *head;
    };
    // Inserted as 3, 1, 2, 4 to show that the reader sorts. Record 1 has an empty title number and
    // drops out, which leaves 2, 3, 4.
    const Page pages[] = {
        { 3, 0, "第二条", nullptr, "定義" },
        { 1, 9, "", nullptr, "見出し" },
        { 2, 0, "第一条", "  目的\n", "この法律は" },
        { 4, 11, "附則", nullptr, nullptr },
    };
    for (const Page &p : pages) {
        ASSERT_TRUE(fixture.insert(
            db, "t_page",
            { { "f_hore_id", horeId },
              { "f_rec_id", p.recId },
              { "f_rec_type", p.type },
              { "f_title_no", std::string(p.titleNo) },
              { "f_title_sub", p.titleSub ? SqlValue(std::string(p.titleSub)) : SqlValue() },
              { "f_text_head", p.head ? SqlValue(std::string(p.head)) : SqlValue() },
              { "f_anchor", "a" + std::to_string(p.recId) } }));
    }
    EXPECT_EQ(perLawDatabasePath(QString::fromStdString(fixture.folder().string()), horeId),
              QString::fromStdString(db));
    LawSql law;
    ASSERT_TRUE(law.initSQL(db));
    const QList<QVariantMap> rows = readPreviewRows(law, horeId);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value(TITLE_NO).toString(), "第一条");
    EXPECT_EQ(rows[0].value(TITLE_SUB).toString(), "目的") << "spaces and line feed trimmed";
    EXPECT_EQ(rows[0].value(ANCHOR).toString(), "a2");
    EXPECT_EQ(rows[1].value(REC_ID).toLongLong(), 3);
    EXPECT_EQ(rows[2].value(REC_TYPE).toInt(), 11);
    // The head was stored without a value. A null QString also equals "", so this accepts either
    // form.
    EXPECT_EQ(rows[2].value(TEXT_HEAD).toString(), "");
}

TEST(PreviewRows, NoDatabaseForShortIds)
{
    EXPECT_TRUE(perLawDatabasePath("/x", 99).isEmpty());
    EXPECT_TRUE(perLawDatabasePath("", 405000000000000001).isEmpty());
    // In both paths the folder carries the id's second and third digits: 05 after an H for
    // 405000000000000001, and 23 for 12345. The id 99 has no third digit and gives an empty path.
    EXPECT_EQ(perLawDatabasePath("/x", 405000000000000001), "/x/H05/405000000000000001.db");
    EXPECT_EQ(perLawDatabasePath("/x", 12345), "/x/23/12345.db");
}

} // namespace
} // namespace jurnith
