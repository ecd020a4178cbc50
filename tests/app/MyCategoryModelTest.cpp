// The folder model over a real USER.db: rebuilding, adding, moving, renaming and removing, and
// every refusal leaving the file as it was.
#include "db/UserDbFiles.h"

#include "db/LawUserDBSql.h"
#include "platform/Localized.h"
#include "services/KXLawMyCategoryObject.h"

#include <gtest/gtest.h>

#include <QObject>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace jurnith {
namespace {

using test::TempFolder;
using test::TestDb;
using Rows = std::vector<std::string>;

// Key of the root folder and first part of the paths below it. It stays the same whatever
// localized title the root shows, so the tests build paths from it and not from the title.
const std::string R = "マイカテゴリ";

// Gives each test its own copy of the user database. The model edits it through user_, while the
// tests seed and check it through separate TestDb connections, so a check sees what reached the
// file and not what the model holds in memory. The members are declared in order of need: the
// copy's folder first, and model_ last because its callback hands out user_.
class MyCategoryModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path_ = test::copyUserDb(folder_);
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // database that did not open.
        ASSERT_TRUE(user_.initSQL(path_));
    }

    // Makes a new TestDb on each call. Used as a temporary, it lasts for one full expression, so a
    // test that must hold a transaction open keeps a named TestDb instead.
    TestDb db() const { return TestDb(path_); }

    // Adds folder rows: each path's parent and title follow from it.
    void folders(std::initializer_list<std::pair<std::string, int>> rows)
    {
        TestDb file(path_);
        for (const auto &[path, order] : rows) {
            // The last colon splits the path: R:A:X gives the parent R:A and the title X. A path
            // needs at least one colon. Neither the parent's existence nor the order is checked,
            // which lets tests seed orphans. Paths go into the SQL unescaped, so they must not
            // contain an apostrophe.
            const auto at = path.rfind(':');
            file.exec("INSERT INTO t_favo_info VALUES ('" + path + "', '" + path.substr(0, at)
                      + "', '" + path.substr(at + 1) + "', " + std::to_string(order)
                      + ", 0, 0, 0);");
        }
    }
    // Files a law under a folder. Only the folder path and the id matter to these tests, as laws()
    // reads back just those two; the other columns are filler.
    void law(const std::string &belong, int id)
    {
        db().exec("INSERT INTO t_favo_list VALUES ('" + belong + "', " + std::to_string(id)
                  + ", 'law', '', '', '', 1);");
    }

    // "path|belong|title|order" of every folder below the root, sorted.
    Rows folderRows() const
    {
        Rows rows = db().rows("SELECT f_hierarchy, f_belong, f_title, f_order FROM t_favo_info"
                              " WHERE f_belong <> 'Root';");
        // Sorting here compares bytes and leaves SQLite's row order out of the comparison.
        // Expected lists go through sorted() for the same ordering, so they can be written in any
        // order.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static Rows sorted(Rows rows)
    {
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // One column of a parent's children, in order, as one string.
    std::string childColumn(const std::string &parent, const std::string &column) const
    {
        // The values are joined without a separator, so "123" means the orders 1, 2 and 3. Titles
        // longer than one letter run together: A, C and BC read as "ACBC".
        std::string joined;
        for (const std::string &value :
             db().rows("SELECT " + column + " FROM t_favo_info WHERE f_belong = '" + parent
                       + "' ORDER BY f_order;"))
            joined += value;
        return joined;
    }
    std::string titles(const std::string &parent) const { return childColumn(parent, "f_title"); }
    std::string orders(const std::string &parent) const { return childColumn(parent, "f_order"); }
    // Ordered by law id, which a move or rename of folders leaves alone, so each law keeps its
    // place in the list while its path changes.
    Rows laws() const
    {
        return db().rows("SELECT f_belong, f_hore_id FROM t_favo_list ORDER BY f_hore_id;");
    }

    static QString q(const std::string &text) { return QString::fromStdString(text); }

    TempFolder folder_;
    std::string path_;
    LawUserDBSql user_;
    // The model takes a function that returns the database, not the database itself, so a test can
    // also build a model whose function returns null.
    KXLawMyCategoryObject model_ { [this] { return &user_; } };
};

TEST_F(MyCategoryModelTest, RebuildsTheTreeUnderTheFixedRootKey)
{
    // The fresh copy holds a root row and no folders, so the first rebuild yields a childless root
    // with its three search flags adding up to 3.
    model_.createOutlineFromDB();
    const MyCategoryNode &empty = model_.outlineDictionary();
    EXPECT_EQ(empty.hierarchy.toStdString(), R);
    EXPECT_EQ(empty.title, localized("MyCategoryTitle"));
    EXPECT_EQ(empty.belong, QStringLiteral("Root"));
    EXPECT_EQ(empty.searchf + empty.searchs + empty.searchn, 3);
    EXPECT_TRUE(empty.child.empty());

    db().exec("UPDATE t_favo_info SET f_searchf = 0 WHERE f_belong = 'Root';");
    // B is inserted before A but has the higher order, so a tree in insertion order would fail.
    // The last two rows hang from parents that have no row, one under another root name and one
    // under a missing folder; neither may show up among the root's children.
    folders({ { R + ":B", 2 },
              { R + ":A", 1 },
              { R + ":A:X", 1 },
              { "My Category:C", 1 },
              { R + ":Gone:Y", 1 } });
    model_.createOutlineFromDB();
    // The root is fetched again after the rebuild, and x below is used only while no further
    // rebuild takes place.
    const MyCategoryNode &root = model_.outlineDictionary();
    EXPECT_EQ(root.searchf, 0);
    ASSERT_EQ(root.child.size(), 2u);
    EXPECT_EQ(root.child[0]->title, QStringLiteral("A"));
    EXPECT_EQ(root.child[1]->title, QStringLiteral("B"));
    ASSERT_EQ(root.child[0]->child.size(), 1u);
    const MyCategoryNode *x = root.child[0]->child[0].get();
    EXPECT_EQ(x->hierarchy.toStdString(), R + ":A:X");
    // With a null start node the search covers the whole tree and returns the very node held by
    // it, hence the comparison of pointers.
    EXPECT_EQ(model_.findOutlineDictionary(nullptr, q(R + ":A:X")), x);
    EXPECT_EQ(model_.findOutlineDictionary(nullptr, q("My Category:C")), nullptr);
    // row() is the zero-based place among the siblings, not the stored order: B has order 2 and
    // row 1.
    EXPECT_EQ(x->row(), 0);
    EXPECT_EQ(root.child[1]->row(), 1);

    // A model without a database still has a usable, empty tree after a rebuild.
    KXLawMyCategoryObject closed { [] { return nullptr; } };
    closed.createOutlineFromDB();
    EXPECT_TRUE(closed.outlineDictionary().child.empty());
}

TEST_F(MyCategoryModelTest, AddsAtThePositionAndRefusesBadTitles)
{
    folders({ { R + ":A", 1 }, { R + ":C", 2 } });
    // Positions count from 0 and stored orders from 1. B at position 0 gets order 1, and A and C
    // shift from 1 and 2 to 2 and 3. No tree has been built yet, so adding works from the file
    // alone.
    EXPECT_TRUE(model_.addOutlineToDB(q(R), 0, QStringLiteral("B")));
    EXPECT_EQ(titles(R), "BAC");
    EXPECT_EQ(orders(R), "123");
    // A position past the end appends: with three children, 9 puts E fourth.
    EXPECT_TRUE(model_.addOutlineToDB(q(R), 9, QStringLiteral("E")));
    EXPECT_EQ(titles(R), "BACE");
    EXPECT_TRUE(model_.addOutlineToDB(q(R + ":A"), 0, QStringLiteral("Sub")));
    // The value reads as parent, bar, order, flag: "|10" is order 1 followed by a search flag of
    // 0, so a new folder starts out not selected for search.
    EXPECT_EQ(db().value("SELECT f_belong || '|' || f_order || f_searchf FROM t_favo_info"
                         " WHERE f_hierarchy = '"
                         + R + ":A:Sub';"),
              R + ":A|10");

    const Rows before = db().snapshot();
    // "A" is already taken among the root's children, and the others are empty or contain a dot,
    // colon or slash. A colon would also break the path, where it separates the levels.
    for (const char *title : { "A", "", "a.b", "a:b", "a/b" })
        EXPECT_FALSE(model_.addOutlineToDB(q(R), 0, QString::fromUtf8(title))) << title;
    EXPECT_FALSE(model_.addOutlineToDB(q(R + ":Missing"), 0, QStringLiteral("N")));
    EXPECT_EQ(db().snapshot(), before);

    model_.createOutlineFromDB();
    EXPECT_TRUE(model_.hasChildTitled(q(R), QStringLiteral("A")));
    // The third argument names a folder to leave out of the comparison, so that A does not clash
    // with its own title.
    EXPECT_FALSE(model_.hasChildTitled(q(R), QStringLiteral("A"), q(R + ":A")));
    EXPECT_FALSE(model_.hasChildTitled(q(R), QStringLiteral("Z")));
}

// Moves of each of A, B, C, D of one parent to every drop index, which counts the moved folder
// where it stands.
TEST_F(MyCategoryModelTest, MovesWithinAParentToEveryIndex)
{
    // Each row of five holds one folder's results for drops 0 to 4. Dropping B at 3 counts B
    // itself, so after B is lifted out the slot is 2 and the result is ACBD. A drop at the
    // folder's own index or the one after it changes nothing.
    const std::pair<const char *, const char *> cases[] = {
        { "A", "ABCD" }, { "A", "ABCD" }, { "A", "BACD" }, { "A", "BCAD" }, { "A", "BCDA" },
        { "B", "BACD" }, { "B", "ABCD" }, { "B", "ABCD" }, { "B", "ACBD" }, { "B", "ACDB" },
        { "C", "CABD" }, { "C", "ACBD" }, { "C", "ABCD" }, { "C", "ABCD" }, { "C", "ABDC" },
        { "D", "DABC" }, { "D", "ADBC" }, { "D", "ABDC" }, { "D", "ABCD" }, { "D", "ABCD" },
    };
    const std::string parent = R + ":P";
    folders({ { parent, 1 } });
    int index = 0;
    for (const auto &[title, expected] : cases) {
        // The position in the table gives the drop index, so entries must stay in groups of five:
        // entry 8 is B, the second group, at drop 3.
        const int drop = index++ % 5;
        // Each case starts from a fresh ABCD; otherwise the result of one move would be the start
        // of the next. P's own row survives because it belongs to the root.
        db().exec("DELETE FROM t_favo_info WHERE f_belong = '" + parent + "';");
        folders({ { parent + ":A", 1 },
                  { parent + ":B", 2 },
                  { parent + ":C", 3 },
                  { parent + ":D", 4 } });
        EXPECT_TRUE(model_.moveOutlineToDB(q(parent + ":" + title), q(parent), drop))
            << title << drop;
        EXPECT_EQ(titles(parent), expected) << title << " to " << drop;
        EXPECT_EQ(orders(parent), "1234") << title << " to " << drop;
    }
}

TEST_F(MyCategoryModelTest, MovesAcrossParentsWithSubtreeAndLaws)
{
    const std::string p = R + ":P";
    const std::string qf = R + ":Q";
    // One result per drop index from 0 to 5. The target holds four folders, so 4 is the end, and 5
    // lies beyond it and lands in the same place.
    const char *expected[] = { "MABCD", "AMBCD", "ABMCD", "ABCMD", "ABCDM", "ABCDM" };
    for (int drop = 0; drop < 6; ++drop) {
        db().exec("DELETE FROM t_favo_info WHERE f_belong <> 'Root';");
        db().exec("DELETE FROM t_favo_list;");
        folders({ { p, 1 },
                  { qf, 2 },
                  { p + ":A", 1 },
                  { p + ":B", 2 },
                  { p + ":C", 3 },
                  { p + ":D", 4 },
                  { qf + ":K", 1 },
                  { qf + ":M", 2 },
                  { qf + ":N", 3 },
                  { qf + ":M:S", 1 } });
        law(qf + ":M", 1);
        law(qf + ":M:S", 2);
        // MX begins with the same text as M but is a sibling path, not a descendant. Its law has
        // to stay put when M leaves, which a bare prefix comparison would get wrong.
        law(qf + ":MX", 3);
        EXPECT_TRUE(model_.moveOutlineToDB(q(qf + ":M"), q(p), drop)) << drop;
        EXPECT_EQ(titles(p), expected[drop]) << drop;
        EXPECT_EQ(orders(p), "12345") << drop;
        EXPECT_EQ(titles(qf), "KN") << drop;
        // M leaves a gap between K at 1 and N at 3, and the old parent is renumbered to 1 and 2 as
        // well as the new one.
        EXPECT_EQ(orders(qf), "12") << drop;
        // A descendant stores its parent's path too, so S needs both its own key and its f_belong
        // rewritten.
        EXPECT_EQ(
            db().value("SELECT f_belong FROM t_favo_info WHERE f_hierarchy = '" + p + ":M:S';"),
            p + ":M");
        EXPECT_EQ(laws(), (Rows { p + ":M|1", p + ":M:S|2", qf + ":MX|3" })) << drop;
    }
    // A folder can move to the root, and up out of its parent.
    EXPECT_TRUE(model_.moveOutlineToDB(q(p + ":M:S"), q(R), 0));
    // This goes on from the last round, where P and Q have orders 1 and 2. S takes the first place
    // at the root and pushes them back.
    EXPECT_EQ(titles(R), "SPQ");
}

TEST_F(MyCategoryModelTest, RefusedMovesLeaveTheFileUnchanged)
{
    folders({ { R + ":A", 1 },
              { R + ":B", 2 },
              { R + ":A:X", 1 },
              { R + ":A:X:Y", 1 },
              { R + ":B:X", 1 } });
    law(R + ":A", 1);
    // Taken once for all the cases, so a stray write by any refused move shows up at that move.
    const Rows before = db().snapshot();
    const std::pair<std::string, std::string> refused[] = {
        { R + ":A", R + ":A" }, // into itself
        { R + ":A", R + ":A:X:Y" }, // into a descendant
        { R, R + ":B" }, // the root
        { R + ":A", "" }, // beside the root
        { R + ":A:X", R + ":B" }, // B already holds an X
        { R + ":Gone", R + ":B" }, // no such folder
        { R + ":A", R + ":Gone" }, // no such parent
    };
    for (const auto &[folder, parent] : refused) {
        EXPECT_FALSE(model_.moveOutlineToDB(q(folder), q(parent), 0)) << folder << " " << parent;
        EXPECT_EQ(db().snapshot(), before) << folder << " into " << parent;
    }
}

TEST_F(MyCategoryModelTest, RenameRekeysTheSubtreeAndItsLawsOnly)
{
    // The neighbours are chosen to catch loose matching of R:A. R:AB and R:A_B share its
    // beginning, and R:a with its child differs only in case, which SQLite's LIKE ignores for
    // ASCII letters by default.
    folders({ { R + ":A", 1 },
              { R + ":a", 2 },
              { R + ":A_B", 3 },
              { R + ":AB", 4 },
              { R + ":A:X", 1 },
              { R + ":A:X:Y", 1 },
              { R + ":a:x", 1 },
              { R + ":AB:C", 1 } });
    law(R + ":A", 1);
    law(R + ":A:X", 2);
    law(R + ":A:X:Y", 3);
    law(R + ":a", 4);
    law(R + ":A_B", 5);
    law(R + ":AB:C", 6);
    ASSERT_TRUE(model_.renameOutlineToDB(q(R + ":A"), QStringLiteral("Z")));
    // Z keeps order 1, and X and Y get new paths and parents but keep their titles and orders. The
    // rows of a, A_B and AB are as they were seeded.
    EXPECT_EQ(
        folderRows(),
        sorted({ R + ":A_B|" + R + "|A_B|3", R + ":AB|" + R + "|AB|4", R + ":a|" + R + "|a|2",
                 R + ":Z|" + R + "|Z|1", R + ":AB:C|" + R + ":AB|C|1", R + ":Z:X|" + R + ":Z|X|1",
                 R + ":Z:X:Y|" + R + ":Z:X|Y|1", R + ":a:x|" + R + ":a|x|1" }));
    EXPECT_EQ(laws(),
              (Rows { R + ":Z|1", R + ":Z:X|2", R + ":Z:X:Y|3", R + ":a|4", R + ":A_B|5",
                      R + ":AB:C|6" }));

    const Rows before = db().snapshot();
    // Renaming a folder to the title it already has counts as success and writes nothing that the
    // snapshot below would show. The titles after it are refused: a sibling's, an empty one and
    // one with a colon.
    EXPECT_TRUE(model_.renameOutlineToDB(q(R + ":Z"), QStringLiteral("Z")));
    for (const char *title : { "AB", "", "x:y" })
        EXPECT_FALSE(model_.renameOutlineToDB(q(R + ":Z"), QString::fromUtf8(title))) << title;
    EXPECT_FALSE(model_.renameOutlineToDB(q(R), QStringLiteral("Top")));
    EXPECT_EQ(db().snapshot(), before);
}

TEST_F(MyCategoryModelTest, ARenameThatFailsHalfwayLeavesTheFileUnchanged)
{
    folders({ { R + ":A", 1 }, { R + ":A:X", 1 }, { R + ":A:W", 2 } });
    law(R + ":A:W", 1);
    // The trigger fails just the update that would give W its new path. RAISE(ABORT) undoes that
    // one statement and leaves earlier ones of the transaction in place, so rows already rekeyed
    // return to their old paths only if the model rolls the whole edit back.
    db().exec("CREATE TRIGGER refuse BEFORE UPDATE ON t_favo_info WHEN NEW.f_hierarchy = '" + R
              + ":Z:W' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const Rows before = db().snapshot();
    EXPECT_FALSE(model_.renameOutlineToDB(q(R + ":A"), QStringLiteral("Z")));
    EXPECT_EQ(db().snapshot(), before);
    // With Z now a real folder, moving W into it also leads to the path R:Z:W and trips the same
    // trigger. W must then still be the second child of A.
    folders({ { R + ":Z", 2 } });
    EXPECT_FALSE(model_.moveOutlineToDB(q(R + ":A:W"), q(R + ":Z"), 0));
    EXPECT_EQ(titles(R + ":A"), "XW");
}

TEST_F(MyCategoryModelTest, RemovalClosesTheGapAndTakesTheSubtreeAndLaws)
{
    folders(
        { { R + ":A", 1 }, { R + ":B", 2 }, { R + ":C", 3 }, { R + ":B:X", 1 }, { R + ":BC", 4 } });
    law(R + ":B", 1);
    law(R + ":B:X", 2);
    law(R + ":BC", 3);
    ASSERT_TRUE(model_.removeOutlineFromDB(q(R + ":B")));
    // The titles are A, C and BC, now at orders 1, 2 and 3. BC shares B's first letter but is no
    // part of its subtree, so both the folder and its law stay.
    EXPECT_EQ(titles(R), "ACBC");
    EXPECT_EQ(orders(R), "123");
    EXPECT_TRUE(db().rows("SELECT 1 FROM t_favo_info WHERE f_belong = '" + R + ":B';").empty());
    EXPECT_EQ(laws(), (Rows { R + ":BC|3" }));
    // A new B gets the same path as the removed one. Any child row left behind under that path
    // would turn up beneath it, so the rebuilt B has to be empty.
    ASSERT_TRUE(model_.addOutlineToDB(q(R), 0, QStringLiteral("B")));
    model_.createOutlineFromDB();
    EXPECT_TRUE(model_.outlineDictionary().child[0]->child.empty());

    const Rows before = db().snapshot();
    EXPECT_FALSE(model_.removeOutlineFromDB(q(R)));
    EXPECT_EQ(db().snapshot(), before);
}

TEST_F(MyCategoryModelTest, EditsOfAFolderRemovedMeanwhileAnswerNo)
{
    folders({ { R + ":A", 1 }, { R + ":B", 2 } });
    model_.createOutlineFromDB();
    // The row is deleted behind the model's back, so its tree still lists A. The edits below have
    // to be judged by the file: A fails as the folder to change, as the folder to move and as the
    // target parent.
    db().exec("DELETE FROM t_favo_info WHERE f_hierarchy = '" + R + ":A';");
    const Rows before = db().snapshot();
    EXPECT_FALSE(model_.renameOutlineToDB(q(R + ":A"), QStringLiteral("Z")));
    EXPECT_FALSE(model_.removeOutlineFromDB(q(R + ":A")));
    EXPECT_FALSE(model_.moveOutlineToDB(q(R + ":A"), q(R + ":B"), 0));
    EXPECT_FALSE(model_.moveOutlineToDB(q(R + ":B"), q(R + ":A"), 0));
    EXPECT_FALSE(model_.addOutlineToDB(q(R + ":A"), 0, QStringLiteral("N")));
    EXPECT_EQ(db().snapshot(), before);
}

TEST_F(MyCategoryModelTest, SearchFlagsAreWrittenTogetherOrNotAtAll)
{
    folders({ { R + ":A", 1 }, { R + ":B", 2 } });
    EXPECT_TRUE(model_.setSearchFlags({ { q(R + ":A"), true }, { q(R), false } }));
    // Sorted by path the rows are the root, A and B. B was not in the saved set and keeps the 0 it
    // was seeded with.
    EXPECT_EQ(db().rows("SELECT f_searchf FROM t_favo_info ORDER BY f_hierarchy;"),
              (Rows { "0", "1", "0" }));
    db().exec("CREATE TRIGGER refuse BEFORE UPDATE ON t_favo_info WHEN NEW.f_hierarchy = '" + R
              + ":B' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const Rows before = db().snapshot();
    // A comes first in the set and would go from 1 to 0, then B's update is refused by the
    // trigger. An unchanged snapshot means that A's flag is 1 again.
    EXPECT_FALSE(model_.setSearchFlags({ { q(R + ":A"), false }, { q(R + ":B"), true } }));
    EXPECT_EQ(db().snapshot(), before);
    // A folder that is no longer there refuses the whole save; a file without a root row keeps
    // the root's flags without one.
    EXPECT_FALSE(model_.setSearchFlags({ { q(R + ":A"), false }, { q(R + ":Gone"), true } }));
    EXPECT_EQ(db().snapshot(), before);
    db().exec("DROP TRIGGER refuse; DELETE FROM t_favo_info WHERE f_belong = 'Root';");
    EXPECT_TRUE(model_.setSearchFlags({ { q(R), false }, { q(R + ":A"), false } }));
}

// Another connection (a second copy of the browser, say) holds the file while a large edit runs:
// the edit waits for its lock no longer than its deadline in all, answers NO and leaves the file,
// and the tree, as they were. The file's suggested page cache is tiny, so the edit spills its
// cache many times on the way, each spill one more wait.
TEST_F(MyCategoryModelTest, EditsBlockedByAnotherConnectionEndAtTheirDeadline)
{
    {
        TestDb file(path_);
        file.exec("PRAGMA default_cache_size = 10;");
        file.exec("BEGIN;");
        file.exec("INSERT INTO t_favo_info VALUES ('" + R + ":A', '" + R + "', 'A', 1, 0, 0, 0), ('"
                  + R + ":B', '" + R + "', 'B', 2, 0, 0, 0);");
        // 300 folders below A, in chains 8 deep, each holding five laws.
        const std::string pad(40, 'x');
        // Folders come in groups of eight, each group one chain. Folder 10 is in the chain of 8 at
        // level 2, so its parent path runs through c8-0 and c8-1 and its own title starts with
        // c8-2. A parent is inserted before its children.
        for (int folder = 0; folder < 300; ++folder) {
            std::string parent = R + ":A";
            for (int level = 0; level < folder % 8; ++level)
                parent += ":c" + std::to_string(folder - folder % 8) + "-" + std::to_string(level)
                    + pad;
            const std::string title = "c" + std::to_string(folder - folder % 8) + "-"
                + std::to_string(folder % 8) + pad;
            file.exec("INSERT INTO t_favo_info VALUES ('" + parent + ":" + title + "', '" + parent
                      + "', '" + title + "', 1, 0, 0, 0);");
            // Ids are ten times the folder number plus 0 to 4, so they do not collide: folder 12
            // holds 120 to 124. The padding makes the rows larger, so that the edit touches more
            // pages.
            for (int law = 0; law < 5; ++law)
                file.exec("INSERT INTO t_favo_list VALUES ('" + parent + ":" + title + "', "
                          + std::to_string(folder * 10 + law) + ", '" + pad + pad
                          + "', '', '', '', 1);");
        }
        file.exec("COMMIT;");
        // With a rollback journal an open reader keeps a writer from committing. In WAL mode it
        // would not, and the read transaction below would block nothing.
        ASSERT_EQ(file.value("PRAGMA journal_mode;"), "delete");
    }
    // The object reads the suggested cache size when it opens the file.
    user_.terminateSQL();
    ASSERT_TRUE(user_.initSQL(path_));
    model_.setEditDeadline(std::chrono::milliseconds(200));
    ASSERT_TRUE(model_.createOutlineFromDB());
    const MyCategoryNode *a = model_.findOutlineDictionary(nullptr, q(R + ":A"));
    ASSERT_NE(a, nullptr);
    // 300 folders in chains of eight make 37 full chains and a last one of four, and the first
    // folder of each chain sits directly under A.
    ASSERT_EQ(a->child.size(), 38u);
    const Rows before = db().snapshot();

    struct Lock
    {
        const char *name;
        const char *sql;
        bool treeReadable;
    };
    // BEGIN alone takes no lock, so the SELECT is what obtains the shared one, and others can
    // still read. BEGIN EXCLUSIVE shuts out readers too, so the tree cannot be reloaded either.
    const Lock locks[] = {
        { "a read transaction", "BEGIN; SELECT COUNT(*) FROM t_favo_list;", true },
        { "an exclusive lock", "BEGIN EXCLUSIVE;", false },
    };
    struct Edit
    {
        const char *name;
        std::function<bool()> run;
    };
    const Edit edits[] = {
        { "rename", [&] { return model_.renameOutlineToDB(q(R + ":A"), QStringLiteral("Z")); } },
        { "move", [&] { return model_.moveOutlineToDB(q(R + ":A"), q(R + ":B"), 0); } },
        { "remove", [&] { return model_.removeOutlineFromDB(q(R + ":A")); } },
        { "add", [&] { return model_.addOutlineToDB(q(R + ":A"), 0, QStringLiteral("N")); } },
    };
    for (const Lock &lock : locks) {
        for (const Edit &edit : edits) {
            SCOPED_TRACE(std::string(edit.name) + " under " + lock.name);
            TestDb other(path_);
            ASSERT_TRUE(other.exec(lock.sql));
            const auto start = std::chrono::steady_clock::now();
            EXPECT_FALSE(edit.run());
            EXPECT_EQ(model_.createOutlineFromDB(), lock.treeReadable);
            // The bound covers the edit and the rebuild together. It is far above the 200 ms
            // deadline to allow for slow machines, yet would catch a wait that starts afresh at
            // each spill.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
            // Rebuilt or not, the tree is the one shown before.
            const MyCategoryNode *kept = model_.findOutlineDictionary(nullptr, q(R + ":A"));
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->child.size(), 38u);
            // The lock has to go before the snapshot, since the exclusive one would keep db() from
            // reading the file.
            other.exec("ROLLBACK;");
            EXPECT_EQ(db().snapshot(), before);
        }
    }
    // Once the other connection lets go, the same edit goes through.
    EXPECT_TRUE(model_.renameOutlineToDB(q(R + ":A"), QStringLiteral("Z")));
    // 300 folders with five laws each. All of them lie below A and none in A itself, so the
    // pattern with the colon after Z finds every one.
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM t_favo_list WHERE f_belong LIKE '" + R + ":Z:%';"),
              "1500");
}

TEST_F(MyCategoryModelTest, PathsKeptByViewsFollowTheirFolder)
{
    // Here R is a plain letter, as followPath works on the text alone. A path under the old one
    // keeps its tail: with R:A becoming R:X:A, R:A:B:C turns into R:X:A:B:C. R:AB is left alone
    // because no colon follows the matching part, and the empty path stays empty.
    const struct
    {
        const char *path, *oldPath, *newPath, *followed;
    } cases[] = {
        { "R:A", "R:A", "R:Z", "R:Z" },   { "R:A:B:C", "R:A", "R:X:A", "R:X:A:B:C" },
        { "R:AB", "R:A", "R:Z", "R:AB" }, { "R:B", "R:A", "R:Z", "R:B" },
        { "R", "R:A", "R:Z", "R" },       { "", "R:A", "R:Z", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(KXLawMyCategoryObject::followPath(QString::fromLatin1(c.path),
                                                    QString::fromLatin1(c.oldPath),
                                                    QString::fromLatin1(c.newPath)),
                  QString::fromLatin1(c.followed))
            << c.path;

    folders({ { R + ":A", 1 }, { R + ":A:X", 1 }, { R + ":B", 2 } });
    std::vector<std::pair<QString, QString>> changes;
    QObject::connect(
        &model_, &KXLawMyCategoryObject::folderPathChanged,
        [&](const QString &from, const QString &to) { changes.emplace_back(from, to); });
    ASSERT_TRUE(model_.renameOutlineToDB(q(R + ":A"), QStringLiteral("Z")));
    ASSERT_TRUE(model_.moveOutlineToDB(q(R + ":Z"), q(R + ":B"), 0));
    EXPECT_FALSE(model_.renameOutlineToDB(q(R + ":Gone"), QStringLiteral("Y")));
    // One signal per successful edit, in order, naming the folder that was edited. Its child X
    // gets no signal of its own, so listeners derive such paths with followPath. The refused
    // rename adds nothing.
    EXPECT_EQ(changes,
              (std::vector<std::pair<QString, QString>> { { q(R + ":A"), q(R + ":Z") },
                                                          { q(R + ":Z"), q(R + ":B:Z") } }));
}

} // namespace
} // namespace jurnith
