// The find field of a law tab: typing delay, Return, stepping through hits, Done and stale counts.
#include "platform/Localized.h"
#include "viewer/LawFindBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// Records what the bar asks of the page.
struct RecordingPage : LawFindTarget
{
    // One list takes the calls of all five overrides in order, so a single comparison checks which
    // requests came, their arguments and their sequence.
    QStringList calls;
    // Filled by startFind, so last() is the serial of the newest find. A test must start a find
    // before it reads last(), as the list is empty until then.
    QList<int> serials;
    void jumpAnchor(const QString &anchor) override { calls.append("jump " + anchor); }
    void startFind(const QString &text, int serial) override
    {
        calls.append("find " + text);
        serials.append(serial);
    }
    void scrollToHit(int index) override { calls.append(QStringLiteral("scroll %1").arg(index)); }
    void markCurrentHit(int index) override { calls.append(QStringLiteral("mark %1").arg(index)); }
    void endFind() override { calls.append(QStringLiteral("end")); }
};

// Drives a real bar against the recording page. The page never counts hits by itself: a test plays
// that part by handing reportHits a serial taken from page.serials, which lets it answer late,
// twice or with an old serial.
class FindBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 80 ms keeps the tests quick, and the later waits of 200 ms are long enough for a find
        // left pending to show itself.
        bar.setQueryDelay(80);
        bar.setAlertPresenter([this](const QString &title, const QString &message) {
            alerts.append(title + "|" + message);
        });
        // isVisible() of a child is true only while its window is shown, so the checks on the Done
        // button need the bar on screen.
        bar.show();
    }
    void type(const QString &text) { QTest::keyClicks(bar.jyoField(), text); }
    void textMode() { bar.changeSearch(LawFindBar::TextFind); }
    // A text find of three hits, shown.
    void findThree()
    {
        // The order matters: the mode is set before the text, Return makes the page record a
        // serial, and that serial carries the count back. Clearing the calls last leaves a test
        // with just the requests that follow.
        textMode();
        bar.jyoField()->setText(QStringLiteral("保安"));
        bar.returnPressed();
        bar.reportHits(page.serials.last(), 3);
        page.calls.clear();
    }

    // Declared before the bar, which takes it by reference: members are built in this order and
    // destroyed in reverse, so the page outlives the bar.
    RecordingPage page;
    LawFindBar bar { page };
    QStringList alerts;
};

TEST_F(FindBarTest, MenuTicksOneModeAndSetsThePlaceholder)
{
    const QList<QAction *> items = bar.searchMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    EXPECT_EQ(bar.jyoField()->placeholderText(), localized("JyoSearch"));
    items[1]->trigger();
    EXPECT_EQ(bar.mode(), LawFindBar::TextFind);
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_EQ(bar.jyoField()->placeholderText(), localized("TextSearch"));
    // 7 matches neither menu item; the mode set before it has to stay.
    bar.changeSearch(7);
    EXPECT_EQ(bar.mode(), LawFindBar::TextFind);
}

TEST_F(FindBarTest, KeysWithinTheDelayGiveOneFindAndReturnFindsAtOnce)
{
    textMode();
    type(QStringLiteral("abc"));
    EXPECT_TRUE(page.calls.isEmpty());
    // Runs the event loop so that the delay can expire, and returns as soon as the first request
    // arrives; 2000 ms is just the upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page.calls.isEmpty(); }, 2000));
    // If each key had its own delay, further finds would arrive in this wait and the list would
    // hold more than "find abc".
    QTest::qWait(200);
    EXPECT_EQ(page.calls, QStringList { "find abc" });

    page.calls.clear();
    type(QStringLiteral("d"));
    QTest::keyClick(bar.jyoField(), Qt::Key_Return);
    // Compared without running the event loop for a delay, so the find must have been sent while
    // Return was handled.
    EXPECT_EQ(page.calls, QStringList { "find abcd" });
    // The pending wait was dropped with the Return.
    QTest::qWait(200);
    EXPECT_EQ(page.calls, QStringList { "find abcd" });
}

TEST_F(FindBarTest, AFullWidthArticleNumberJumpsToItsAnchor)
{
    // The mode is still the initial one, whose menu item is ticked first. The full-width digits
    // become 12, の stays as it is, and "1:" goes in front, giving "1:12の3".
    bar.jyoField()->setText(QStringLiteral("１２の３"));
    bar.returnPressed();
    EXPECT_EQ(page.calls, QStringList { "jump 1:12の3" });
    // Article jumps leave a text find's controls alone.
    EXPECT_FALSE(bar.hitsShown());
}

TEST_F(FindBarTest, NextAndPreviousWrapAround)
{
    findThree();
    EXPECT_TRUE(bar.hitsShown());
    EXPECT_TRUE(bar.doneButton()->isVisible());
    EXPECT_EQ(bar.searchCounterField()->text(), QStringLiteral("1 / 3"));
    // 0 steps back and 1 steps forward. From index 0 of three hits the step back lands on index 2:
    // the page gets the zero-based 2, the counter shows 2 + 1 = 3.
    bar.actionMove(0);
    EXPECT_EQ(bar.searchCounterField()->text(), QStringLiteral("3 / 3"));
    EXPECT_EQ(page.calls, (QStringList { "scroll 2", "mark 2" }));
    bar.actionMove(1);
    EXPECT_EQ(bar.searchCounterField()->text(), QStringLiteral("1 / 3"));
    // Two steps forward from index 0 reach index 2, the last hit, so that the button click below
    // has to wrap to 0 again.
    bar.actionMove(1);
    bar.actionMove(1);
    EXPECT_EQ(bar.searchCounterField()->text(), QStringLiteral("3 / 3"));
    bar.nextButton()->click();
    EXPECT_EQ(bar.searchCounterField()->text(), QStringLiteral("1 / 3"));
    EXPECT_EQ(bar.idNum(), 0);
}

TEST_F(FindBarTest, DoneAndAnEmptiedFieldEndTheFindOnce)
{
    findThree();
    bar.doneButton()->click();
    EXPECT_EQ(page.calls, QStringList { "end" });
    EXPECT_FALSE(bar.hitsShown());
    EXPECT_FALSE(bar.doneButton()->isVisible());
    // Done while the controls are hidden does nothing.
    bar.actionDone();
    EXPECT_EQ(page.calls, QStringList { "end" });

    // A second find after Done brings the controls back, so the emptied field is tested from the
    // same state as the button was.
    findThree();
    bar.jyoField()->clear();
    EXPECT_EQ(page.calls, QStringList { "end" });
    EXPECT_FALSE(bar.hitsShown());
}

TEST_F(FindBarTest, NoHitShowsTheAlertAndLeavesNoControls)
{
    textMode();
    bar.jyoField()->setText(QStringLiteral("無い語"));
    bar.returnPressed();
    // Created after Return, so that signals sent while the find started are not counted with the
    // one for the result.
    QSignalSpy counted(&bar, &LawFindBar::findNumChanged);
    bar.reportHits(page.serials.last(), 0);
    EXPECT_EQ(alerts, QStringList { localized("TextSearch") + "|" + localized("Not item") });
    EXPECT_FALSE(bar.hitsShown());
    EXPECT_EQ(counted.size(), 1);
    EXPECT_EQ(bar.findNum(), 0);
}

TEST_F(FindBarTest, CountsOfOlderOrEndedFindsAreDropped)
{
    textMode();
    bar.jyoField()->setText(QStringLiteral("一"));
    bar.returnPressed();
    bar.jyoField()->setText(QStringLiteral("一二"));
    bar.returnPressed();
    ASSERT_EQ(page.serials.size(), 2);
    EXPECT_NE(page.serials[0], page.serials[1]);
    bar.reportHits(page.serials[0], 9);
    EXPECT_FALSE(bar.hitsShown());
    // -1 means that no count has been accepted yet, which keeps it apart from 0, a find without
    // hits.
    EXPECT_EQ(bar.findNum(), -1);
    bar.reportHits(page.serials[1], 2);
    EXPECT_EQ(bar.searchCounterField()->text(), QStringLiteral("1 / 2"));
    // The same count twice, or a count for no find, changes nothing.
    bar.reportHits(page.serials[1], 5);
    bar.reportHits(0, 5);
    EXPECT_EQ(bar.findNum(), 2);

    // A find emptied away before its count came: the count is dropped, no alert.
    bar.actionDone();
    bar.jyoField()->setText(QStringLiteral("三"));
    bar.returnPressed();
    bar.jyoField()->clear();
    bar.reportHits(page.serials.last(), 0);
    EXPECT_TRUE(alerts.isEmpty());
    // Still the 2 of the earlier find: had the late count been taken, this would be 0 and an alert
    // would have been recorded.
    EXPECT_EQ(bar.findNum(), 2);
}

} // namespace
} // namespace jurnith
