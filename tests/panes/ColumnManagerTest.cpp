// Column widths of the masks, default and saved layouts, and the process-wide sort states.
#include "panes/common/ColumnManager.h"
#include "panes/common/ColumnStatus.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <sstream>

namespace jurnith {
namespace {

// Saves the five process-wide column states when constructed and puts them back when destroyed.
// The tests declare one first, so the states are restored even when an ASSERT leaves the test
// early, and no test sees the states of another.
struct ColumnStates
{
    ColumnStates()
    {
        for (auto *state : all())
            saved.push_back(state->load());
    }
    ~ColumnStates()
    {
        // Values are matched to states by index, so all() has to list the states in the same order
        // on both calls.
        for (std::size_t i = 0; i < saved.size(); ++i)
            all()[i]->store(saved[i]);
    }
    // Hands out pointers because a std::atomic cannot be copied; loads and stores through them
    // reach the shared states themselves.
    static std::vector<std::atomic<int> *> all()
    {
        return { &columnStatusHoreName, &columnStatusHoreType, &columnStatusPubDate,
                 &columnStatusLastDate, &columnStatusTitleNo };
    }
    std::vector<int> saved;
};

struct WidthCase
{
    quint32 mask;
    double tableWidth;
    // Width of the name column after manageTableColumn() alone, when it is the one column shown.
    double managedName;
    // Width of the name column once readColumnInfo() with an invalid QVariant has laid out the
    // defaults.
    double defaultName;
    QStringList defaultOrder;
};

// GoogleTest finds this overload by the type of its argument and prints it for a failing case;
// without it the report would show raw bytes.
void PrintTo(const WidthCase &c, std::ostream *out)
{
    *out << "mask 0x" << std::hex << c.mask << std::dec << ", table width " << c.tableWidth;
}

// A parameter name may hold only letters, digits and underscores and must be unique within the
// suite. Mask and width together do that: 0xF at 600 becomes Mask0xFWidth600. The stream goes back
// to decimal before the width, or 600 would read 258.
std::string widthCaseName(const testing::TestParamInfo<WidthCase> &info)
{
    std::ostringstream name;
    name << "Mask0x" << std::hex << std::uppercase << info.param.mask << std::dec << "Width"
         << int(info.param.tableWidth);
    return name.str();
}

class ColumnWidths : public testing::TestWithParam<WidthCase>
{
};

TEST_P(ColumnWidths, ManagedAndDefaultLayout)
{
    const ColumnStates keep;
    const WidthCase &c = GetParam();
    ColumnManager columns;
    columns.manageTableColumn(c.mask, c.tableWidth, 20);
    EXPECT_EQ(columns.shownColumns(), QStringList { "horeName" });
    EXPECT_DOUBLE_EQ(columns.column("horeName")->width, c.managedName);
    // An invalid QVariant stands for no saved layout and brings the default columns in.
    columns.readColumnInfo(QVariant());
    EXPECT_DOUBLE_EQ(columns.column("horeName")->width, c.defaultName);
    EXPECT_EQ(columns.shownColumns(), c.defaultOrder);
}

// At width 600 with mask 0xF, the margin argument 20 and 207 for the other three columns leave
// 373. Mask 0x1F starts with the same 373 and gives 100 to titleNo once it is laid out, so 273.
// Mask 0x113 goes from 600 - 20 - 47 = 533 to 353, less 180 for titleNo and histDate. At width 150
// the sum is -77, which the default layout raises to 80. The high bit of 0x1000000F changes
// nothing here.
INSTANTIATE_TEST_SUITE_P(
    Masks, ColumnWidths,
    testing::Values(
        WidthCase { 0xF, 600, 373, 373, { "horeType", "horeName", "pubDate", "lastDate" } },
        WidthCase {
            0x1F, 600, 373, 273, { "horeType", "horeName", "pubDate", "lastDate", "titleNo" } },
        WidthCase { 0x1000000F, 600, 373, 373, { "horeType", "horeName", "pubDate", "lastDate" } },
        WidthCase { 0xF, 150, -77, 80, { "horeType", "horeName", "pubDate", "lastDate" } },
        WidthCase { 0x113, 600, 533, 353, { "horeType", "horeName", "titleNo", "histDate" } }),
    widthCaseName);

// Builds one column in the form that columnInfoToSave() writes and readColumnInfo() takes.
QVariantMap entry(const QString &name, double width, int status)
{
    return { { "headerName", name }, { "headerWidth", width }, { "headerStatus", status } };
}

TEST(SavedLayout, RoundTripKeepsOrderWidthsAndSortStates)
{
    const ColumnStates keep;
    ColumnManager columns;
    columns.manageTableColumn(0xF, 600, 20);
    columns.readColumnInfo(QVariant());
    // 95 differs from the default of 80, so the width found after reading can only come from the
    // saved layout.
    columns.setColumnWidth("pubDate", 95);
    columnStatusPubDate = ColumnState::Descending;
    columnStatusHoreType = ColumnState::Ascending;
    const QVariantList saved = columns.columnInfoToSave();
    // The columns are saved in the order shown: type, name, pubDate, lastDate. Index 2 below is
    // therefore pubDate.
    ASSERT_EQ(saved.size(), 4);
    // Stored with the two sorted states exchanged.
    EXPECT_EQ(saved[2].toMap().value("headerStatus").toInt(), ColumnState::Ascending);

    // Both states are reset so that the read has to bring them back. The exchange is undone on
    // reading: Descending is stored as Ascending and read as Descending again.
    columnStatusPubDate = ColumnState::Shown;
    columnStatusHoreType = ColumnState::Shown;
    ColumnManager next;
    next.manageTableColumn(0xF, 600, 20);
    // An indicator is set beforehand to show that reading a layout clears it, although the sort
    // state itself comes back as Descending.
    next.setIndicator("pubDate", ColumnState::Descending);
    next.readColumnInfo(saved);
    EXPECT_EQ(next.shownColumns(), columns.shownColumns());
    EXPECT_DOUBLE_EQ(next.column("pubDate")->width, 95);
    EXPECT_EQ(columnStatusPubDate.load(), ColumnState::Descending);
    EXPECT_EQ(columnStatusHoreType.load(), ColumnState::Ascending);
    EXPECT_EQ(next.column("pubDate")->indicator, 0) << "no header indicator after a read";
}

// A layout without one usable entry counts as no layout and gives the defaults, whereas a single
// known entry is enough to be taken as it stands: lastDate alone yields just that column. horeMemo
// is a column name that the mask 0xF does not offer, so it is skipped like an unknown one.
TEST(SavedLayout, EmptyUnknownAndRepeatedEntries)
{
    const ColumnStates keep;
    const QStringList defaultOrder { "horeType", "horeName", "pubDate", "lastDate" };
    struct Case
    {
        const char *what;
        QVariantList saved;
        QStringList expected;
    };
    const Case cases[] = {
        { "empty", {}, defaultOrder },
        { "all unknown", { entry("nothing", 50, 1), entry("horeMemo", 50, 1) }, defaultOrder },
        { "repeated",
          { entry("pubDate", 90, 1), entry("horeName", 300, 1), entry("pubDate", 40, 1) },
          { "pubDate", "horeName" } },
        { "unknown skipped", { entry("x", 1, 1), entry("lastDate", 70, 1) }, { "lastDate" } },
    };
    for (const Case &c : cases) {
        ColumnManager columns;
        columns.manageTableColumn(0xF, 600, 20);
        columns.readColumnInfo(c.saved);
        EXPECT_EQ(columns.shownColumns(), c.expected) << c.what;
        if (QString(c.what) == "repeated") {
            EXPECT_DOUBLE_EQ(columns.column("pubDate")->width, 90) << "the first entry counts";
        }
    }
}

// State and width are checked separately from the rest of the entry: a bad value falls back to
// Shown or to 80, and the column keeps its place. The string 2147483648 is one above the largest
// int, so it fails to convert instead of wrapping to a negative state.
TEST(SavedLayout, DamagedStatesAndWidthsGiveTheColumnsDefaults)
{
    const ColumnStates keep;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        QVariant status;
        QVariant width;
        int expectedStatus;
        double expectedWidth;
    } cases[] = {
        { -5, 1e308, ColumnState::Shown, 80 },
        { 4, QStringLiteral("inf"), ColumnState::Shown, 80 },
        { 99, nan, ColumnState::Shown, 80 },
        { 2147483647, 1e10, ColumnState::Shown, 80 },
        { QStringLiteral("2147483648"), -3, ColumnState::Shown, 80 },
        { QStringLiteral("x"), QStringLiteral("wide"), ColumnState::Shown, 80 },
        // Good values; sorted states are stored exchanged.
        { ColumnState::Descending, 95, ColumnState::Ascending, 95 },
        { ColumnState::Hidden, 120.5, ColumnState::Hidden, 120.5 },
    };
    for (const auto &c : cases) {
        // The state is process-wide, so it is reset on each turn; otherwise the value left by the
        // case before could pass for the result of this one.
        columnStatusPubDate = ColumnState::Shown;
        ColumnManager columns;
        columns.manageTableColumn(0xF, 600, 20);
        // The name entry has no headerStatus at all, and its width of 300 must still be taken.
        columns.readColumnInfo(
            QVariantList { QVariantMap { { "headerName", "horeName" }, { "headerWidth", 300 } },
                           QVariantMap { { "headerName", "pubDate" },
                                         { "headerWidth", c.width },
                                         { "headerStatus", c.status } } });
        const std::string what
            = c.status.toString().toStdString() + " / " + c.width.toString().toStdString();
        EXPECT_EQ(columnStatusPubDate.load(), c.expectedStatus) << what;
        EXPECT_DOUBLE_EQ(columns.column("pubDate")->width, c.expectedWidth) << what;
        // The rest of the layout stands.
        EXPECT_EQ(columns.shownColumns(), QStringList({ "horeName", "pubDate" })) << what;
        EXPECT_DOUBLE_EQ(columns.column("horeName")->width, 300) << what;
        // What is saved again is the repaired layout.
        const QVariantMap saved = columns.columnInfoToSave().at(1).toMap();
        // Index 1 is pubDate, as in the layout read above. Saving must write the replaced values,
        // so a damaged layout does not come back at the next read.
        EXPECT_DOUBLE_EQ(saved.value("headerWidth").toDouble(), c.expectedWidth) << what;
        const int savedStatus = saved.value("headerStatus").toInt();
        // Relies on Hidden being the lowest and Ascending the highest of the ColumnState values.
        EXPECT_TRUE(savedStatus >= ColumnState::Hidden && savedStatus <= ColumnState::Ascending)
            << what;
    }
}

// The name column takes up the slack. It starts at 273, grows to 373 when titleNo goes and returns
// to 273 when it comes back. Removing the type column adds its width of 47 and 3 more, which makes
// 323.
TEST(ShowAndHide, NameColumnGivesAndTakesWidth)
{
    const ColumnStates keep;
    ColumnManager columns;
    columns.manageTableColumn(0x1F, 600, 20);
    columns.readColumnInfo(QVariant());
    const double name = columns.column("horeName")->width;
    EXPECT_TRUE(columns.addNumberTableColumn(false));
    EXPECT_FALSE(columns.isNumberTableColumn());
    EXPECT_DOUBLE_EQ(columns.column("horeName")->width, name + 100);
    // The return value tells whether the layout changed; hiding a hidden column does nothing and
    // gives false.
    EXPECT_FALSE(columns.addNumberTableColumn(false));
    EXPECT_TRUE(columns.addNumberTableColumn(true));
    EXPECT_EQ(columns.shownColumns().last(), "titleNo");
    EXPECT_DOUBLE_EQ(columns.column("horeName")->width, name);

    EXPECT_TRUE(columns.addTypeTableColumn(false));
    EXPECT_DOUBLE_EQ(columns.column("horeName")->width, name + 47 + 3);
    EXPECT_TRUE(columns.addTypeTableColumn(true));
    // The type column stood at the left in the default layout, so hiding and showing it again does
    // not bring back its old place.
    EXPECT_EQ(columns.shownColumns().last(), "horeType") << "a column shown goes to the right end";
    EXPECT_FALSE(columns.addMemoTableColumn(true)) << "the mask has no memo column";
    EXPECT_FALSE(columns.addNameTableColumn()) << "already shown";
}

// The name column must not stay hidden under a default layout, so the read overwrites the
// process-wide state as well.
TEST(ShowAndHide, DefaultLayoutShowsTheNameStateWhenHidden)
{
    const ColumnStates keep;
    columnStatusHoreName = ColumnState::Hidden;
    ColumnManager columns;
    columns.manageTableColumn(0x3, 600, 20);
    columns.readColumnInfo(QVariant());
    EXPECT_EQ(columnStatusHoreName.load(), ColumnState::Shown);
}

} // namespace
} // namespace jurnith
