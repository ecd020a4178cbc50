// Law page building: the largest sample law, synthetic laws of growing size with many annotations,
// and the time until a web view reports a built page loaded.
#include "viewer/LawPageBuilder.h"
#include "viewer/LawPageSource.h"

#include "db/LawSql.h"
#include "platform/AppFolders.h"

#include "WebBenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>

using namespace jurnith;

namespace {

// Answers the builder's lookups from three hashes that the benchmarks fill before building. Keys
// are whole anchors, so "1:7" (article 7) and "1:7:2" (its second paragraph) are separate entries.
// Each lookup copies the anchor into a QString for the hash.
class MapAnnotations : public LawPageAnnotations
{
public:
    std::optional<QString> note(QStringView anchor) const override
    {
        const auto it = notes.find(anchor.toString());
        // An unknown anchor gives nullopt, which stays distinct from a note that is present but
        // empty.
        return it == notes.end() ? std::nullopt : std::optional<QString>(*it);
    }
    bool hasBookmark(QStringView anchor) const override
    {
        return bookmarks.contains(anchor.toString());
    }
    QList<LawPageMarker> markers(QStringView anchor) const override
    {
        // value() gives an empty list for an unknown anchor and adds no entry.
        return markerRows.value(anchor.toString());
    }

    QHash<QString, QString> notes;
    QSet<QString> bookmarks;
    QHash<QString, QList<LawPageMarker>> markerRows;
};

// Answers an empty string when the resource cannot be opened; the page is then built with an empty
// head instead of failing.
QString pageHead()
{
    QFile head(QStringLiteral(":/html/KXLawBrowserJava.html"));
    return head.open(QIODevice::ReadOnly) ? QString::fromUtf8(head.readAll()) : QString();
}

// A law of the sample library's record form: a head block, chapters and articles of two
// paragraphs with circled numbers, links and an image now and then.
QList<LawPageRecord> syntheticLaw(int articles)
{
    QList<LawPageRecord> records;
    records.append({ 1, QStringLiteral("9"),
                     QStringLiteral("<div class=\"header\"><a class=\"aname\" name=\"9\"><b>合成"
                                    "基本法</b><br />（令和八年法律第一号）<br /></div>") });
    // The head block took id 1. Chapters and articles share this counter, so ids rise in page
    // order without gaps: 250 articles give 1 + 5 + 250 = 256 records.
    qint64 recId = 2;
    for (int n = 1; n <= articles; ++n) {
        // True for articles 1, 51, 101 and so on, so a chapter record comes before its first
        // article. For n = 51 the integer division gives 51 / 50 + 1 = chapter 2.
        if (n % 50 == 1) {
            const int chapter = n / 50 + 1;
            records.append({ recId++, QStringLiteral("11:%1").arg(chapter),
                             QStringLiteral("<div class=\"chapter\"><a class=\"aname\" "
                                            "name=\"11:%1\"></a>第%1章　通則</div>")
                                 .arg(chapter) });
        }
        // The first arg() fills every %1 with the article's number, the second fills %2 with the
        // article referred to: the one before, or article 1 itself for n = 1, so that no link
        // names an article 0.
        QString text
            = QStringLiteral(
                  "<div class=\"article\"><div class=\"caption\">（定義）</div><a class=\"aname\" "
                  "name=\"1:%1\"></a><a class=\"amark\" "
                  "href=\"glossen_mark&&1:%1\"><b>第%1条</b></a>"
                  "　この法律において、届出とは、事業者が行う届出をいい、届出の様式は省令で定める。"
                  "事業者は、届出に係る事項に変更があったときは、遅滞なく、その旨を届け出なければ"
                  "ならない。\n<div class=\"paragraph\"><a class=\"aname\" name=\"1:%1:2\"></a><a "
                  "class=\"amark\" href=\"glossen_mark&&1:%1:2\">&#x2461;</a>　前項の届出は、"
                  "<a class=\"ahref\" href=\"glossen_ref&&1:%2\">第%2条</a>の規定にかかわらず、"
                  "電子情報処理組織を使用して行うことができる。</div>")
                  .arg(n)
                  .arg(n > 1 ? n - 1 : 1);
        if (n % 100 == 0)
            text += QStringLiteral("<img src=\"zu_%1.png\" alt=\"図\" />").arg(n);
        text += QStringLiteral("</div>");
        records.append({ recId++, QStringLiteral("1:%1").arg(n), text });
    }
    return records;
}

// 200 notes, 200 bookmarks and 500 markers spread over the articles.
void annotate(MapAnnotations &annotations, int articles)
{
    for (int i = 0; i < 200; ++i) {
        // Spreads the 200 steps evenly from article 1: with 250 articles i = 4 gives article 6 and
        // i = 199 gives 249. Below 200 articles, steps would share an anchor and a later note
        // would replace the earlier one.
        const int n = 1 + (i * articles) / 200;
        annotations.notes.insert(QStringLiteral("1:%1").arg(n),
                                 QStringLiteral("注意 <%1> & \"確認\"\n二行目").arg(i));
        annotations.bookmarks.insert(QStringLiteral("1:%1:2").arg(n));
    }
    for (int i = 0; i < 500; ++i) {
        const int n = 1 + (i * articles) / 500;
        // operator[] creates the list at first use, so markers that fall on the same article add
        // up: with 250 articles, i = 0 and i = 1 both land on article 1. Even steps mark the
        // circled number, which the record holds as a numeric character reference and not as the
        // character itself.
        annotations.markerRows[QStringLiteral("1:%1").arg(n)].append(
            { i % 6, i % 2 ? QStringLiteral("届出") : QStringLiteral("②"), i % 3 });
    }
}

LawPageBuilder makeBuilder(const LawPageAnnotations &annotations)
{
    LawPageBuilder builder(annotations);
    builder.setHead(pageHead());
    builder.setFooter(QStringLiteral("</body></html>"));
    builder.setImageFolder(QStringLiteral("/usr/share/JurnithBrowser/HoreDB/image/"));
    // This word stands twice in each synthetic article, so search hits grow with the law.
    builder.setSearchWord(QStringLiteral("事業者"));
    builder.setFontSize(13);
    return builder;
}

// Call it after the timing loop, when iterations() is the number of runs made. pageBytes is the
// UTF-8 size of one page, not the memory of its QString.
void setBytes(benchmark::State &state, qint64 pageBytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * pageBytes);
    state.counters["page_MB"] = pageBytes / 1e6;
}

void BM_SyntheticLaw(benchmark::State &state)
{
    const int articles = static_cast<int>(state.range(0));
    const QList<LawPageRecord> records = syntheticLaw(articles);
    MapAnnotations annotations;
    annotate(annotations, articles);
    const LawPageBuilder builder = makeBuilder(annotations);
    // One build outside the loop gives the page's size, so the UTF-8 conversion is not timed.
    const qint64 bytes = builder.buildLawPage(records).toUtf8().size();
    for (auto _ : state) {
        const QString page = builder.buildLawPage(records);
        benchmark::DoNotOptimize(page.data());
    }
    setBytes(state, bytes);
    // The fit is against page bytes, not articles. The annotations stay at 200, 200 and 500 for
    // every size, so only the law's text grows.
    state.SetComplexityN(bytes);
}
BENCHMARK(BM_SyntheticLaw)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

QString largestSampleLaw()
{
    QString largest;
    // Starting at -1 lets even a file of 0 bytes count as found.
    qint64 size = -1;
    QDirIterator it(AppFolders::lawDataFolder(), { QStringLiteral("*.db") }, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        // Only databases directly in a folder with a three-character name count; of equal sizes
        // the first one met stays.
        if (file.dir().dirName().size() == 3 && file.size() > size) {
            size = file.size();
            largest = file.absoluteFilePath();
        }
    }
    return largest;
}

// Many markers on one anchor of a long record, each on a later occurrence of its word, as a
// reader who marks a long table of one provision makes them: the cost grows with the markers.
void BM_ManyMarkersOnOneAnchor(benchmark::State &state)
{
    const int markers = static_cast<int>(state.range(0));
    QString text = QStringLiteral("<div class=\"article\"><a class=\"aname\" name=\"1:1\"></a>");
    // Each row holds both marked words once. 400 markers get 800 rows, so the highest index, 399,
    // still has an occurrence to land on.
    for (int row = 0; row < 2 * markers; ++row)
        text += QStringLiteral(
                    "<div class=\"item\">%1　課税標準額に税率を乗じて計算した金額</div>\n")
                    .arg(row + 1);
    text += QStringLiteral("</div>");
    MapAnnotations annotations;
    QList<LawPageMarker> &rows = annotations.markerRows[QStringLiteral("1:1")];
    for (int i = 0; i < markers; ++i)
        rows.append({ i % 6, i % 2 ? QStringLiteral("税率") : QStringLiteral("課税標準額"), i });
    // No head, footer or search word is set, which keeps the time to the record and its markers.
    LawPageBuilder builder(annotations);
    const QList<LawPageRecord> law { { 1, QStringLiteral("1:1"), text } };
    for (auto _ : state) {
        const QString page = builder.buildLawPage(law);
        benchmark::DoNotOptimize(page.data());
    }
    // Text and markers double together, so work that walks the whole text once per marker would
    // show as fourfold time per step, against twofold for a linear build.
    state.SetComplexityN(markers);
}
BENCHMARK(BM_ManyMarkersOnOneAnchor)
    ->Arg(400)
    ->Arg(800)
    ->Arg(1600)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_LargestSampleLaw(benchmark::State &state)
{
    const QString path = largestSampleLaw();
    LawSql sql;
    if (path.isEmpty() || !sql.initSQL(path.toStdString())) {
        state.SkipWithError("no sample library");
        return;
    }
    // The file's base name is the law's id: 123.db gives 123.
    const qint64 horeID = QFileInfo(path).completeBaseName().toLongLong();
    const QList<LawPageRecord> records
        = LawPageSource::contentRecords(sql, horeID).value_or(QList<LawPageRecord>());
    MapAnnotations annotations;
    for (const LawPageRecord &record : records) {
        if (record.anchor.startsWith(u"1:")) {
            annotations.notes.insert(record.anchor, QStringLiteral("メモ"));
            annotations.markerRows[record.anchor].append({ 1, QStringLiteral("の"), 0 });
        }
    }
    const LawPageBuilder builder = makeBuilder(annotations);
    const qint64 bytes = builder.buildLawPage(records).toUtf8().size();
    for (auto _ : state) {
        const QString page = builder.buildLawPage(records);
        benchmark::DoNotOptimize(page.data());
    }
    setBytes(state, bytes);
    // A failed read leaves the list empty and shows here as 0.
    state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(BM_LargestSampleLaw)->Unit(benchmark::kMillisecond);

// From load() to loadFinished of a synthetic page in a real web engine page.
void BM_WebViewLoad(benchmark::State &state)
{
    const int articles = static_cast<int>(state.range(0));
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        state.SkipWithError("no display");
        return;
    }
    // Declared before the web page, so the folder is removed only after the page is destroyed.
    QTemporaryDir folder;
    MapAnnotations annotations;
    annotate(annotations, articles);
    const QString page = makeBuilder(annotations).buildLawPage(syntheticLaw(articles));
    const QString path = folder.filePath(QStringLiteral("00001.html"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0) {
        state.SkipWithError("page not written");
        return;
    }
    // Closing flushes the buffered text, so the engine reads the complete page.
    file.close();
    QWebEnginePage webPage;
    for (auto _ : state) {
        QEventLoop loop;
        bool ok = false;
        // The lambda refers to loop and ok, which live for one iteration, while webPage lives on;
        // hence the disconnect below before they go.
        const auto connection
            = QObject::connect(&webPage, &QWebEnginePage::loadFinished, [&](bool result) {
                  ok = result;
                  loop.quit();
              });
        // On a timeout ok is still false and the run ends as a failed load. With loop as its
        // context, the timer does nothing once that loop is gone.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        webPage.load(QUrl::fromLocalFile(path));
        loop.exec();
        QObject::disconnect(connection);
        if (!ok) {
            state.SkipWithError("load failed");
            return;
        }
    }
}
BENCHMARK(BM_WebViewLoad)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runWebBenchmarks(argc, argv);
}
