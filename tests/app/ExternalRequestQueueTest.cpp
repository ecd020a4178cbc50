// The gathering of other applications' requests, on a clock the test moves: which text is
// searched and when, and which links of a burst are opened.
#include "app/ExternalRequestQueue.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <ostream>
#include <utility>
#include <memory>
#include <vector>

namespace jurnith {
namespace {

// A clock that moves only when the test says so; a due call runs as its moment is passed.
class ManualClock final : public GatherClock
{
public:
    qint64 now() const override { return now_; }
    // Holds a single call. A second request overwrites the first together with its due moment, so
    // at most one call is ever pending.
    void callAfter(qint64 milliseconds, std::function<void()> call) override
    {
        dueAt_ = now_ + milliseconds;
        call_ = std::move(call);
    }
    // Only the call is dropped; dueAt_ keeps its old value, which does no harm because moveTo
    // looks at call_ first.
    void cancel() override { call_ = {}; }
    // Moves to the moment, running the calls that fall due on the way, each at its own moment.
    void moveTo(qint64 moment)
    {
        // A loop, because a call may ask for another one while it runs. With a call due at 100
        // that asks for 100 more, moveTo(10'000) runs the first at 100 and the second at 200.
        while (call_ && dueAt_ <= moment) {
            // The time stands at the due moment while the call runs, so the callbacks record 100
            // and not the moment of the step that moved the clock.
            now_ = dueAt_;
            // The slot is emptied before the call runs; emptying it afterwards would lose a
            // callAfter made inside the call.
            std::exchange(call_, {})();
        }
        now_ = std::max(now_, moment);
    }

private:
    qint64 now_ = 0;
    qint64 dueAt_ = 0;
    std::function<void()> call_;
};

// Law 3, article 9 gives "law3/9".
QString linkTo(int law, int article)
{
    return QStringLiteral("law%1/%2").arg(law).arg(article);
}

// One step of a case: at a moment, a request comes or the search starts or ends.
struct Step
{
    enum Kind { Text, Link, SearchStarts, SearchEnds } kind;
    // Moments must not decrease within a case: the clock never goes back, so an earlier one would
    // act at the time already reached.
    qint64 at;
    QString text = {};
    int law = 0;
};

struct Searched
{
    // The moment at which the search callback took the text. A refused offer is not recorded.
    qint64 at;
    QString text;
    bool operator==(const Searched &) const = default;
};

struct Case
{
    const char *name;
    std::vector<Step> steps;
    std::vector<Searched> searched = {};
    QStringList links = {};
    int lawsLeft = 0;
    // When the links were handed over.
    qint64 linksAt = -1;
};

// Found by GoogleTest through the type's namespace, so a failed comparison prints entries such as
// "t19 at 1000".
std::ostream &operator<<(std::ostream &out, const Searched &searched)
{
    return out << searched.text.toStdString() << " at " << searched.at;
}

// textEvery(50, 45) gives "t0" at 0 up to "t44" at 2200.
std::vector<Step> textEvery(qint64 gap, int count)
{
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i)
        steps.push_back({ Step::Text, i * gap, QStringLiteral("t%1").arg(i) });
    return steps;
}

std::vector<Step> linksToLaws(int count, qint64 at = 0)
{
    std::vector<Step> steps;
    for (int law = 1; law <= count; ++law)
        steps.push_back({ Step::Link, at, linkTo(law, 1), law });
    return steps;
}

// Both ends are included, in the order in which the laws first came.
QStringList linksOfLaws(int from, int to)
{
    QStringList links;
    for (int law = from; law <= to; ++law)
        links.append(linkTo(law, 1));
    return links;
}

template<class T>
std::vector<T> joined(std::vector<T> first, const std::vector<T> &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(ExternalRequestQueue, WhichTextAndWhichLinksStand)
{
    constexpr int Gather = ExternalRequestQueue::GatherMilliseconds;
    constexpr int Longest = ExternalRequestQueue::LongestGatherMilliseconds;
    constexpr int Bound = ExternalRequestQueue::MaxLinksPerBurst;
    // The cases write their moments as plain numbers (a text at 150 is searched at 250), so a
    // changed constant has to stop the build here, or the expected values would no longer match
    // their layout.
    static_assert(Gather == 100 && Longest == 1000 && Bound == 20, "the cases are laid out so");

    // Every link names the law of its step; a step's text, when given, is its link.
    const std::vector<Case> cases = {
        { "one text goes after a quiet moment",
          { { Step::Text, 0, "a" } },
          { { 100, "a" } } },
        { "a text in the window replaces the one before and restarts it",
          { { Step::Text, 0, "a" }, { Step::Text, 60, "b" }, { Step::Text, 150, "c" } },
          { { 250, "c" } } },
        { "texts over several windows with quiet moments between: one search each",
          { { Step::Text, 0, "a" }, { Step::Text, 300, "b" }, { Step::Text, 350, "c" } },
          { { 100, "a" }, { 450, "c" } } },
        { "a steady stream still runs once the longest gathering is over",
          textEvery(50, 45),
          { { 1000, "t19" }, { 2000, "t39" }, { 2300, "t44" } } },
        { "a text while a search runs waits and is searched when it ends",
          { { Step::SearchStarts, 0 }, { Step::Text, 10, "a" }, { Step::SearchEnds, 500 } },
          { { 500, "a" } } },
        { "a later text replaces the waiting one",
          { { Step::SearchStarts, 0 },
            { Step::Text, 10, "a" },
            { Step::Text, 300, "b" },
            { Step::Text, 320, "c" },
            { Step::SearchEnds, 800 } },
          { { 800, "c" } } },
        { "a search that ends within a gathering leaves the text to its end",
          { { Step::SearchStarts, 0 },
            { Step::Text, 10, "a" },
            { Step::Text, 150, "b" },
            { Step::SearchEnds, 200 } },
          { { 250, "b" } } },
        { "the end of a search with no text waiting searches nothing",
          { { Step::Text, 0, "a" }, { Step::SearchStarts, 200 }, { Step::SearchEnds, 300 } },
          { { 100, "a" } } },
        { "links to more laws than the bound: the first laws open, the others are counted",
          joined(linksToLaws(Bound + 5), { { Step::Link, 30, linkTo(3, 9), 3 },
                                           { Step::Link, 40, linkTo(Bound + 2, 9), Bound + 2 } }),
          {},
          [] {
              // Laws 21 to 25 are beyond the bound and make up the 5 left over. The second link to
              // law 22 is for a law already counted, so the number stays 5.
              QStringList links = linksOfLaws(1, Bound);
              // Index 2 is law 3. Its later link to article 9 replaces the one to article 1 but
              // keeps the place of the first.
              links[2] = linkTo(3, 9);
              return links;
          }(),
          5,
          100 },
        { "links do not lengthen the gathering",
          { { Step::Link, 0, linkTo(1, 1), 1 },
            { Step::Link, 90, linkTo(2, 1), 2 },
            { Step::Text, 150, "a" } },
          { { 250, "a" } },
          { linkTo(1, 1), linkTo(2, 1) },
          0,
          100 },
        { "a text lengthens a gathering of links and is handed on after them",
          joined(linksToLaws(3), { { Step::Text, 50, "a" }, { Step::Link, 90, linkTo(1, 2), 1 } }),
          { { 150, "a" } },
          { linkTo(1, 2), linkTo(2, 1), linkTo(3, 1) },
          0,
          150 },
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = std::make_unique<ManualClock>();
        // The clock is handed to the queue below, so this reference serves only as long as the
        // queue keeps it. The queue is declared after all that its callbacks capture and is
        // therefore destroyed before them.
        ManualClock &clock = *owned;
        bool searchRuns = false;
        std::vector<Searched> searched;
        QStringList links;
        int lawsLeft = 0;
        int linkHandOvers = 0;
        qint64 linksAt = -1;
        ExternalRequestQueue queue(
            [&](const QString &text) {
                // A text refused here has to be offered again by retryText. The expected moment is
                // that of the offer taken: 500 for a text that came at 10, when the search ends at
                // 500.
                if (searchRuns)
                    return ExternalRequestQueue::TextTaken::Busy;
                searched.push_back({ clock.now(), text });
                return ExternalRequestQueue::TextTaken::Searched;
            },
            [&](const QStringList &handed, int left) {
                // Two hand-overs would run together in the one list below; only this count tells
                // them apart.
                ++linkHandOvers;
                linksAt = clock.now();
                links += handed;
                lawsLeft += left;
            },
            std::move(owned));
        for (const Step &step : c.steps) {
            // The clock moves before the request is made, so a call due at the same moment runs
            // first. In the steady stream the gathering ends at 1000 with t19, and t20, also at
            // 1000, begins the next one.
            clock.moveTo(step.at);
            switch (step.kind) {
            case Step::Text:
                queue.addText(step.text);
                break;
            case Step::Link:
                queue.addLink(step.law, 0, step.text);
                break;
            case Step::SearchStarts:
                searchRuns = true;
                break;
            case Step::SearchEnds:
                // The flag must fall before the retry, or the callback would answer Busy once
                // more.
                searchRuns = false;
                queue.retryText();
                break;
            }
        }
        // Far beyond the last expected moment, 2300, so that a call still pending runs and a
        // search too many shows up.
        clock.moveTo(10'000);
        EXPECT_EQ(searched, c.searched);
        EXPECT_EQ(links, c.links);
        EXPECT_EQ(lawsLeft, c.lawsLeft);
        EXPECT_EQ(linksAt, c.linksAt);
        // Zero for a case without links: the callback must not be called with an empty list
        // either.
        EXPECT_EQ(linkHandOvers, c.links.isEmpty() ? 0 : 1) << "one hand-over per burst";
        // Every search started in a case also ends in it, so neither a gathering nor a refused
        // text may remain.
        EXPECT_FALSE(queue.isPending());
        EXPECT_FALSE(queue.heldText());
    }
}

} // namespace
} // namespace jurnith
