// The side panels of a law (related laws, abbreviation choice) and the window's action button.
#include "db/LawAbbrSql.h"
#include "db/LawDetailSql.h"
#include "db/LawGlobals.h"
#include "db/LawKanpouSql.h"
#include "db/LawOutlineSql.h"
#include "db/LawSql.h"
#include "db/LawSqlRenovate.h"
#include "db/LawUserDBSql.h"
#include "document/KXLawDocument.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "services/AppGlobals.h"
#include "services/AppServices.h"
#include "support/LawFixture.h"
#include "viewer/KXLawAbbrPanelController.h"
#include "viewer/KXLawRelativePanelController.h"
#include "viewer/LawPageContextMenu.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace jurnith {
namespace {

// Both ids need 64-bit integers from end to end. They differ by one, and at this size neighbouring
// doubles are 64 apart, so a detour through double would turn both into 417010000000000000 and mix
// up the two laws.
constexpr std::int64_t kLawA = 417010000000000001;
constexpr std::int64_t kLawB = 417010000000000002;

// App-wide objects of a test: hore_base.db and the abbreviation store of a fixture.
class TestServices : public AppServices
{
public:
    // An empty store path leaves abbrSql_ unset, which is how a test runs without an abbreviation
    // store. writableBase is needed where a choice must also update the sort key in hore_base.db.
    TestServices(const std::string &base, const std::string &store, bool writableBase = false)
    {
        databases_.lawSql = std::make_unique<LawSql>();
        databases_.lawSql->initSQL(base, writableBase);
        if (!store.empty()) {
            abbrSql_ = std::make_unique<LawAbbrSql>();
            abbrSql_->initSQL(store);
        }
    }
};

// Gives each test fresh databases: the base with the law records, the store with the abbreviation
// choices, and a database per law for its links. Tests fill these first, then open readers or
// panels on them and call reloadData, since the panels show what was read at the last reload.
class SidePanels : public testing::Test
{
protected:
    void SetUp() override
    {
        base = fixture.createDatabase(LawSchema::Kind::HoreBase);
        store = fixture.path("abbr.db");
        ASSERT_TRUE(LawAbbrSql::ensureStore(store));
        // Both globals are shared by the whole process. They are set here and reset in TearDown,
        // as one test turns abbreviation naming on and would otherwise change the names seen by
        // later tests.
        gHoreDbPath = fixture.folder().string();
        gAbbrName = false;
    }
    void TearDown() override
    {
        gHoreDbPath.clear();
        gAbbrName = false;
    }
    void addLaw(std::int64_t id, const char *name, std::initializer_list<const char *> abbrs)
    {
        // Names fill the columns from the left, so a law can be given at most seven. An empty
        // string still takes its column: "一略", "", "三略" leaves f_abbr2 empty and puts 三略 into
        // f_abbr3.
        static const char *const columns[]
            = { "f_abbr1", "f_abbr2", "f_abbr3", "f_abbr4", "f_abbr5", "f_abbr6", "f_abbr7" };
        // A failed ASSERT leaves this helper but not the calling test, which goes on with the
        // failure recorded. The two kana values are the same for every law, so a sort key shows
        // whether it came from the name or from abbreviation 1.
        ASSERT_TRUE(fixture.insert(base, "t_hore",
                                   { { "f_hore_id", id },
                                     { "f_name", name },
                                     { "f_name_kana", "めい" },
                                     { "f_abbr1_kana", "りゃく" } }));
        int n = 0;
        for (const char *abbr : abbrs) {
            ASSERT_TRUE(fixture.run(base,
                                    std::string("UPDATE t_hore SET ") + columns[n++]
                                        + " = ? WHERE f_hore_id = ?;",
                                    { abbr, id }));
        }
    }
    // A link row of a law's own database: id, name, publication, strength, kana order.
    void addLink(const std::string &db, std::int64_t id, const char *name, std::int64_t strong,
                 std::int64_t kana)
    {
        // A strength of 1 puts the law into the strong list, 0 into the weak one; the kana number
        // orders the laws within a list.
        ASSERT_TRUE(fixture.insertRow(db, "t_LINK_hore", { id, name, "公布", strong, kana }));
    }
    static QStringList names(const QList<QVariantMap> &rows)
    {
        QStringList list;
        for (const QVariantMap &row : rows)
            list.append(row.value(HORE_NAME).toString());
        return list;
    }
    static int checkedRow(const KXLawAbbrPanelController &panel)
    {
        // Gives the first checked row, or -1 when none is checked. Column 0 must hold an item in
        // every row.
        for (int row = 0; row < panel.abbrTable()->rowCount(); ++row) {
            if (panel.abbrTable()->item(row, 0)->checkState() == Qt::Checked)
                return row;
        }
        return -1;
    }
    // The kana sort key of a law in hore_base.db.
    std::string tempKana(std::int64_t id) const
    {
        sqlite3 *db = nullptr;
        std::string kana = "<none>";
        if (sqlite3_open_v2(base.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(db, "SELECT f_temp_kana FROM t_hore WHERE f_hore_id = ?;", -1,
                               &statement, nullptr);
            sqlite3_bind_int64(statement, 1, id);
            // The second test guards against NULL, since a std::string must not be built from a
            // null pointer.
            if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
                kana = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
            sqlite3_finalize(statement);
        }
        // Outside the if because SQLite usually hands out a handle even when opening fails, and
        // that handle must be closed too.
        sqlite3_close(db);
        return kana;
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        // processEvents alone may leave deleteLater requests waiting when no event loop runs, so
        // they are delivered explicitly. The pass before runs queued work that may ask for a
        // deletion; the pass after handles what the deletions posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    LawFixture fixture;
    std::string base;
    std::string store;
};

TEST_F(SidePanels, RelatedLawsAreSplitStrongAndWeakAndNamedRowByRow)
{
    addLaw(11, "強い法律", { "強法" });
    addLaw(12, "弱い法律", {});
    addLaw(13, "別の弱い法律", { "別法" });
    const std::string db = fixture.createLawDatabase(kLawA);
    // Neither the order of the rows nor the kana order alone gives the lists.
    addLink(db, 13, "別の弱い法律", 0, 2);
    addLink(db, 12, "弱い法律", 0, 1);
    // The rows go in as 13, 12, 11 with kana orders 2, 1, 3. Row order would give the weak list as
    // 13, 12, and kana order alone would be 12, 13, 11 with no split. Expected are 11 as strong
    // and 12, 13 as weak.
    addLink(db, 11, "強い法律", 1, 3);
    TestServices services(base, store);
    LawDetailSql detail;
    ASSERT_TRUE(detail.initSQL(db));

    QWidget window;
    KXLawRelativePanelController panel(&window);
    panel.setDetailSql(&detail);
    panel.reloadData();
    EXPECT_EQ(names(panel.strongArray()), QStringList { "強い法律" });
    EXPECT_EQ(names(panel.weakArray()), QStringList({ "弱い法律", "別の弱い法律" }));
    EXPECT_EQ(panel.weakRelativeTable()->item(1, 0)->text(), "別の弱い法律");

    // With abbreviation naming a law without an abbreviation keeps its name, whatever the row
    // before it showed.
    gAbbrName = true;
    panel.reloadData();
    EXPECT_EQ(names(panel.strongArray()), QStringList { "強法" });
    // Only the shown names change: the weak list keeps its order 12, 13 although 13 now appears as
    // 別法.
    EXPECT_EQ(names(panel.weakArray()), QStringList({ "弱い法律", "別法" }));

    // A panel without a link reader lists nothing.
    KXLawRelativePanelController empty(&window);
    empty.reloadData();
    EXPECT_TRUE(empty.strongArray().isEmpty());
    EXPECT_TRUE(empty.weakArray().isEmpty());
}

TEST_F(SidePanels, ADoubleClickEndsTheSheetAndOpensTheLaw)
{
    const std::string db = fixture.createLawDatabase(kLawA);
    // Law 21 has no row in t_hore, so the record handed to the opener has to get its id and
    // publication from this link row.
    addLink(db, 21, "弱い法律", 0, 1);
    LawDetailSql detail;
    ASSERT_TRUE(detail.initSQL(db));
    QWidget window;
    KXLawRelativePanelController panel(&window);
    panel.setDetailSql(&detail);
    QList<QVariantMap> opened;
    panel.setLawOpener([&](const QVariantMap &record) { opened.append(record); });
    panel.reloadData();
    QSignalSpy finished(&panel, &QDialog::finished);
    // open() returns at once, unlike exec(), so the test can go on while the sheet is shown.
    panel.open();

    // Without a selected row nothing happens.
    panel.relatibeDoubleAction(panel.weakRelativeTable());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(panel.isVisible());

    panel.weakRelativeTable()->selectRow(0);
    panel.relatibeDoubleAction(panel.weakRelativeTable());
    ASSERT_EQ(finished.size(), 1);
    // The sheet ends with -1, which differs from both QDialog::Accepted (1) and QDialog::Rejected
    // (0).
    EXPECT_EQ(finished.first().first().toInt(), -1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().value(HORE_ID).toLongLong(), 21);
    EXPECT_EQ(opened.first().value(PUB_DESC).toString(), "公布");
}

TEST_F(SidePanels, AbbreviationRowsEndAtTheFirstGap)
{
    addLaw(31, "第三十一の法律", { "一略", "", "三略" });
    addLaw(32, "略称のない法律", {});
    TestServices services(base, store);
    QWidget window;
    KXLawAbbrPanelController panel(&window);
    panel.setHoreID(31);
    panel.reloadData();
    // Row 0 is the full name and row n is abbreviation n. The empty second abbreviation ends the
    // list, so 三略 in the third column is not reached.
    EXPECT_EQ(panel.abbrArray(), QStringList({ "第三十一の法律", "一略" }));
    EXPECT_EQ(checkedRow(panel), 1) << "no stored choice shows abbreviation 1";

    panel.setHoreID(32);
    panel.reloadData();
    EXPECT_EQ(panel.abbrArray(), QStringList { "略称のない法律" });
    EXPECT_EQ(checkedRow(panel), -1) << "row 1 does not exist";
}

TEST_F(SidePanels, AChoiceIsStoredAndShownInTheOtherPanel)
{
    addLaw(41, "第四十一の法律", { "四一略", "四一別" });
    // A writable law-record object shows whether the kana sort key followed the choice.
    TestServices services(base, store, true);
    QWidget window;
    KXLawAbbrPanelController viewerPanel(&window);
    KXLawAbbrPanelController windowPanel(&window);
    // Both panels show the same law and share the store, but each keeps its own table and
    // selection.
    for (KXLawAbbrPanelController *panel : { &viewerPanel, &windowPanel }) {
        panel->setHoreID(41);
        panel->reloadData();
    }
    // A click in the check column chooses; the row's new check state does not matter.
    viewerPanel.abbrTable()->item(2, 0)->setCheckState(Qt::Unchecked);
    viewerPanel.abbrTable()->item(2, 0)->setCheckState(Qt::Checked);
    // The choice is the row number: row 2 is 四一別, the second abbreviation. The store is then asked
    // directly, to show that the choice went beyond the panel.
    EXPECT_EQ(viewerPanel.abbrSelect(), 2);
    EXPECT_EQ(checkedRow(viewerPanel), 2);
    EXPECT_EQ(services.abbrSql()->abbrSelect(41), 2);
    // The other panel takes over the new choice when it reads again.
    windowPanel.reloadData();
    EXPECT_EQ(checkedRow(windowPanel), 2);

    // Row 0 stands for the full name, so 0 is a real stored choice and must not be taken for a
    // missing one, which would show row 1.
    windowPanel.chooseRow(0);
    EXPECT_EQ(services.abbrSql()->abbrSelect(41), 0);
    viewerPanel.reloadData();
    EXPECT_EQ(checkedRow(viewerPanel), 0);
    // めい is the kana of the name; with abbreviation 1 chosen the key would be expected to be りゃく.
    EXPECT_EQ(tempKana(41), "めい");

    // A write the store refuses leaves the check mark and the sort key as they were.
    ASSERT_TRUE(fixture.run(store, "DROP TABLE t_abbr;"));
    viewerPanel.chooseRow(1);
    EXPECT_EQ(viewerPanel.abbrSelect(), 0);
    EXPECT_EQ(checkedRow(viewerPanel), 0);
    EXPECT_EQ(tempKana(41), "めい");
}

TEST(SimplePageTexts, HeadAndStyleAreTranslated)
{
    // The summary pages are framed by these texts; a missing translation would show the keys.
    EXPECT_TRUE(localized("HeadHtml").startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(localized("StyleHtml").contains("<body>"));
}

TEST(PageContextMenu, TheDictionaryItemComesOnTopOnlyWithCopy)
{
    QMenu menu;
    QAction back(QStringLiteral("back"));
    QAction copy(QStringLiteral("copy"));
    menu.addAction(&back);
    QStringList looked;
    const LawPageContextMenu::LookUp lookUp = [&](const QString &text) { looked.append(text); };
    // The copy action is not in the menu yet, so no item is made and the menu keeps its single
    // action.
    EXPECT_EQ(LawPageContextMenu::addDictionaryItem(&menu, &copy, "語", lookUp), nullptr);
    EXPECT_EQ(menu.actions().size(), 1);

    menu.addAction(&copy);
    QAction *item = LawPageContextMenu::addDictionaryItem(&menu, &copy, "善意の第三者", lookUp);
    ASSERT_NE(item, nullptr);
    // The four are the new item, a separator, back and copy: the item goes to the top, not next to
    // copy.
    ASSERT_EQ(menu.actions().size(), 4);
    EXPECT_EQ(menu.actions().at(0), item);
    EXPECT_TRUE(menu.actions().at(1)->isSeparator());
    EXPECT_EQ(menu.actions().at(2), &back);
    EXPECT_EQ(item->text(), localized("MenuGlossenReference"));
    item->trigger();
    EXPECT_EQ(looked, QStringList { "善意の第三者" });
}

TEST_F(SidePanels, WithoutAStoreTheFirstAbbreviationStaysChosen)
{
    addLaw(51, "第五十一の法律", { "五一略" });
    // The empty path leaves the services without a store. The panel falls back to abbreviation 1,
    // and choosing row 0 cannot be recorded, so the check mark must not move.
    TestServices services(base, {});
    QWidget window;
    KXLawAbbrPanelController panel(&window);
    panel.setHoreID(51);
    panel.reloadData();
    EXPECT_EQ(checkedRow(panel), 1);
    panel.chooseRow(0);
    EXPECT_EQ(checkedRow(panel), 1);
}

TEST_F(SidePanels, AReportWaitsWhileTheRelatedLawSheetIsOpen)
{
    const std::string dbA = fixture.createLawDatabase(kLawA);
    // Law A has one strong link and law B one weak link, so the list that is filled tells which
    // database a panel reads.
    addLink(dbA, 61, "甲の関連法", 1, 1);
    const std::string dbB = fixture.createLawDatabase(kLawB);
    addLink(dbB, 62, "乙の関連法", 0, 1);
    // A QPointer becomes null when its object is deleted, which lets the test follow the lifetime
    // of the window and its panels without owning them.
    QPointer<KXLawDocument> window = new KXLawDocument;

    // The flag sets just the state of the button; the law id and its connections move even when it
    // is false.
    window->actionButtonControl(false, kLawA);
    EXPECT_FALSE(window->actionButton()->isEnabled());
    EXPECT_EQ(window->abbrHoreID(), kLawA);
    ASSERT_NE(window->relativeDetailSql(), nullptr) << "a report with NO still moves them";
    window->actionButtonControl(true, kLawA);
    window->actionAction(1);
    QPointer<KXLawRelativePanelController> panel = window->relativePanelConteoller();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(names(panel->strongArray()), QStringList { "甲の関連法" });

    // The report for B comes while the sheet reads A. Moving the connections now would take them
    // from under the panel, so the window must stay on A until the sheet is closed.
    window->actionButtonControl(true, kLawB);
    settle();
    ASSERT_TRUE(panel) << "an open sheet is never taken away";
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(window->abbrHoreID(), kLawA);
    // Reading again proves that the connection to A still works; the list alone could be left over
    // from the first read.
    panel->reloadData();
    EXPECT_EQ(names(panel->strongArray()), QStringList { "甲の関連法" });

    panel->actionClose();
    // Closing lets the waiting report through: the panel is deleted and the window moves to B
    // without a second report.
    settle();
    EXPECT_FALSE(panel) << "the panel goes with the connections it read";
    EXPECT_EQ(window->abbrHoreID(), kLawB);
    window->actionAction(1);
    ASSERT_TRUE(window->relativePanelConteoller());
    EXPECT_EQ(names(window->relativePanelConteoller()->weakArray()), QStringList { "乙の関連法" });

    // A law without its own database closes the connections and opens none.
    window->relativePanelConteoller()->actionClose();
    // The test made databases for A and B but none for 42, so both readers must end up null and
    // not stay on B.
    window->actionButtonControl(true, 42);
    EXPECT_EQ(window->relativeLawSql(), nullptr);
    EXPECT_EQ(window->relativeDetailSql(), nullptr);
    // Other tags do nothing.
    window->actionAction(7);
    EXPECT_FALSE(window->relativePanelConteoller());

    // Closing the window with the sheet open ends the sheet before the connections go.
    window->actionButtonControl(true, kLawA);
    window->actionAction(1);
    QPointer<KXLawRelativePanelController> last = window->relativePanelConteoller();
    QSignalSpy finished(last.data(), &QDialog::finished);
    window->close();
    // Checked before settle(), so the sheet must have finished during close() itself. The window
    // is deleted later, in settle().
    EXPECT_EQ(finished.size(), 1);
    settle();
    EXPECT_FALSE(window);
}

} // namespace
} // namespace jurnith
