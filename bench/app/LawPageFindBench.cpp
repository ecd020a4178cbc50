// A law page at the size of the largest real laws in a real web view: the text find (the page
// script that marks every hit, from the call until its count comes back), and how well the page
// guesses the height of the parts of a 4 MB page not laid out yet.
#include "platform/KXLawWebPage.h"
#include "viewer/LawPageBuilder.h"
#include "viewer/LawUserAnnotations.h"
#include "viewer/ScriptLiteral.h"

#include "WebBenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineView>

using namespace jurnith;

namespace {

QString pageHead()
{
    QFile head(QStringLiteral(":/html/KXLawBrowserJava.html"));
    return head.open(QIODevice::ReadOnly) ? QString::fromUtf8(head.readAll()) : QString();
}

// An article of four paragraphs of the real record form, about 2.4 KB: its title in a mark
// link, then the text, a link to another article and a small table.
QString article(int n)
{
    QString text
        = QStringLiteral("<div class=\"article\"><div class=\"caption\">（税額の計算）</div>");
    for (int p = 1; p <= 4; ++p) {
        const QString anchor
            = p == 1 ? QStringLiteral("1:%1").arg(n) : QStringLiteral("1:%1:%2").arg(n).arg(p);
        text += QStringLiteral(
                    "<div class=\"paragraph\"><a class=\"aname\" name=\"%1\"></a><a "
                    "class=\"amark\" href=\"glossen_mark&&%1\"><b>%2</b></a>　この法律において"
                    "居住者の各年分の所得税の額は、その年分の課税総所得金額又は課税退職所得金額を"
                    "基礎として計算した金額とし、<a class=\"ahref\" "
                    "href=\"glossen_ref&&1:%3\">第%3条"
                    "</a>の規定の適用を受ける場合には、当該規定により計算した金額を控除した金額と"
                    "する。ただし、政令で定める場合は、この限りでない。\n<table><tr><td>甲欄</td>"
                    "<td>乙欄</td></tr></table></div>")
                    .arg(anchor, p == 1 ? QStringLiteral("第%1条").arg(n) : QStringLiteral("②"))
                    .arg(n > 1 ? n - 1 : 1);
    }
    return text + QStringLiteral("</div>");
}

QString largePage()
{
    QList<LawPageRecord> law;
    law.append(
        { 1, QStringLiteral("9"),
          QStringLiteral("<div class=\"header\"><a class=\"aname\" name=\"9\"><b>合成所得税法"
                         "</b><br />（昭和四十年法律第三十三号）<br /></div>") });
    for (int n = 1; law.size() < 1700; ++n)
        law.append({ law.size() + 1, QStringLiteral("1:%1").arg(n), article(n) });
    const LawUserAnnotations none(nullptr, 0);
    LawPageBuilder builder(none);
    builder.setHead(pageHead());
    builder.setFooter(QStringLiteral("</body></html>"));
    return builder.buildLawPage(law);
}

QVariant run(QWebEnginePage &page, const QString &script)
{
    QVariant value;
    bool done = false;
    page.runJavaScript(script, [&](const QVariant &result) {
        value = result;
        done = true;
    });
    QDeadlineTimer deadline(60000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return value;
}

void settle(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The 4 MB page written to a file and loaded in a shown view.
class LoadedPage
{
public:
    bool load(benchmark::State &state)
    {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            state.SkipWithError("no display");
            return false;
        }
        const QString page = largePage();
        megabytes_ = page.toUtf8().size() / 1e6;
        const QString path = folder_.filePath(QStringLiteral("00001.html"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0) {
            state.SkipWithError("page not written");
            return false;
        }
        file.close();
        page_ = new KXLawWebPage(&view_);
        view_.setPage(page_);
        view_.resize(1000, 800);
        view_.show();
        bool loaded = false;
        QObject::connect(page_, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
        page_->load(QUrl::fromLocalFile(path));
        QDeadlineTimer deadline(60000);
        while (!loaded && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!loaded)
            state.SkipWithError("the page did not load");
        return loaded;
    }
    QWebEnginePage *page() const { return page_; }
    double megabytes() const { return megabytes_; }

private:
    QTemporaryDir folder_;
    QWebEngineView view_;
    KXLawWebPage *page_ = nullptr;
    double megabytes_ = 0;
};

// Argument: the find text. "金額" is in every paragraph (about 34,000 hits); "条　この法律"
// crosses the end of the mark link of every article (about 1,700 hits); "該当なし" is nowhere,
// so the whole text is read without one mark.
void BM_FindOnALargePage(benchmark::State &state, const char16_t *word)
{
    LoadedPage loaded;
    if (!loaded.load(state))
        return;
    const QString script
        = QStringLiteral("findWord(%1)").arg(scriptLiteral(QString::fromUtf16(word)));
    int hits = -1;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Each find first drops the marks of the one before, as in the viewer.
        hits = run(*loaded.page(), script).toInt();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.counters["hits"] = hits;
    state.counters["page_MB"] = loaded.megabytes();
}
BENCHMARK_CAPTURE(BM_FindOnALargePage, manyHits, u"金額")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_FindOnALargePage, acrossElements, u"条　この法律")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_FindOnALargePage, noHit, u"該当なし")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// How well the blocks not laid out yet guess their height: the page's height once its first
// screen was laid out, against its height with every block laid out (ratio 1 is a perfect
// guess). Then, from the top, End is pressed (the view scrolls to the end of the page as it is
// laid out then) until the view stays at the end.
void BM_HeightGuessOfALargePage(benchmark::State &state)
{
    const QString height = QStringLiteral("document.documentElement.scrollHeight");
    const QString shortOfEnd = QStringLiteral(
        "document.documentElement.scrollHeight - window.scrollY - window.innerHeight");
    double ratio = 0;
    int presses = 0;
    for (auto _ : state) {
        LoadedPage loaded;
        if (!loaded.load(state))
            return;
        QWebEnginePage *page = loaded.page();
        settle(500);
        const double guessed = run(*page, height).toDouble();
        QElapsedTimer timer;
        timer.start();
        presses = 0;
        double left = 1e9;
        while (left > 2 && presses < 10) {
            run(*page,
                QStringLiteral("window.scrollTo(0, document.documentElement.scrollHeight);"));
            ++presses;
            settle(300);
            left = run(*page, shortOfEnd).toDouble();
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        run(*page,
            QStringLiteral("document.querySelectorAll('div.lawBlock').forEach(function (b)"
                           " { b.style.contentVisibility = 'visible'; });"));
        settle(300);
        ratio = run(*page, height).toDouble() / guessed;
    }
    state.counters["laid_out_per_guessed"] = ratio;
    state.counters["presses_to_end"] = presses;
}
BENCHMARK(BM_HeightGuessOfALargePage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runWebBenchmarks(argc, argv);
}
