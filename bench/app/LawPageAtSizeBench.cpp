// Law pages at the size of the largest real laws: the page build through the real USER.db reader
// with many annotations, one very long record, and the time until a real web view has jumped to a
// provision near the end of a 4 MB page.
#include "db/LawUserDBSql.h"
#include "services/CircledNumbers.h"
#include "services/UserDatabaseFile.h"
#include "platform/KXLawWebPage.h"
#include "viewer/LawPageBuilder.h"
#include "viewer/LawPageJump.h"
#include "viewer/LawUserAnnotations.h"

#include "SetupSql.h"
#include "WebBenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

using namespace jurnith;

namespace {

constexpr qint64 LawID = 340000000000033LL;
constexpr qint64 OtherLawID = 322000000000089LL;
constexpr int Paragraphs = 4;

QString pageHead()
{
    QFile head(QStringLiteral(":/html/KXLawBrowserJava.html"));
    return head.open(QIODevice::ReadOnly) ? QString::fromUtf8(head.readAll()) : QString();
}

QString paragraphAnchor(int article, int paragraph)
{
    return paragraph == 1 ? QStringLiteral("1:%1").arg(article)
                          : QStringLiteral("1:%1:%2").arg(article).arg(paragraph);
}

// One paragraph of about 370 characters with its name anchor and mark link.
QString paragraph(int article, int number)
{
    const QString anchor = paragraphAnchor(article, number);
    return QStringLiteral(
               "<div class=\"paragraph\"><a class=\"aname\" name=\"%1\"></a><a class=\"amark\" "
               "href=\"glossen_mark&&%1\"><b>%2</b></a>　居住者の各年分の所得税の額は、その年分の"
               "課税総所得金額又は課税退職所得金額を基礎として計算した金額とし、<a class=\"ahref\" "
               "href=\"glossen_ref&&1:%3\">第%3条</a>の規定の適用を受ける場合には、当該規定により"
               "計算した金額を控除した金額とする。ただし、政令で定める場合は、この限りでない。"
               "\n<table><tr><td>甲欄</td><td>乙欄</td></tr></table></div>")
        .arg(anchor,
             number == 1 ? QStringLiteral("第%1条").arg(article)
                         : CircledNumbers::reference(number))
        .arg(article > 1 ? article - 1 : 1);
}

// A law of the real record form: a head block, chapters, and articles of four paragraphs, about
// 2.4 KB a record, so that 1,700 records make a page of 4 MB.
QList<LawPageRecord> syntheticLaw(int records)
{
    QList<LawPageRecord> law;
    law.append(
        { 1, QStringLiteral("9"),
          QStringLiteral("<div class=\"header\"><a class=\"aname\" name=\"9\"><b>合成所得税法"
                         "</b><br />（昭和四十年法律第三十三号）<br /></div>") });
    for (int n = 1; law.size() < records; ++n) {
        if (n % 40 == 1)
            law.append({ law.size() + 1, QStringLiteral("11:%1").arg(n / 40 + 1),
                         QStringLiteral("<div class=\"chapter\"><a class=\"aname\" "
                                        "name=\"11:%1\"></a>第%1章　課税標準</div>")
                             .arg(n / 40 + 1) });
        QString text = QStringLiteral("<div class=\"article\"><div class=\"caption\">（税額の計算）"
                                      "</div>");
        for (int p = 1; p <= Paragraphs; ++p)
            text += paragraph(n, p);
        text += QStringLiteral("</div>");
        law.append({ law.size() + 1, QStringLiteral("1:%1").arg(n), text });
    }
    return law;
}

int articlesOf(const QList<LawPageRecord> &law)
{
    int articles = 0;
    for (const LawPageRecord &record : law)
        articles += record.anchor.startsWith(u"1:") ? 1 : 0;
    return articles;
}

// A USER.db of the application's own form with 1,000 notes, bookmarks and markers of the law,
// spread over its paragraphs, and a few hundred rows of another law. error() tells why it could
// not be made; a benchmark on it stops with that.
class AnnotatedUserDb
{
public:
    static constexpr int Annotations = 1000;
    static constexpr int OtherRows = 300;

    explicit AnnotatedUserDb(int articles)
    {
        const QString path = folder_.filePath(QStringLiteral("USER.db"));
        if (UserDatabaseFile::install(path) != UserDatabaseFile::Problem::None) {
            error_ = "USER.db not installed";
            return;
        }
        if (!fill(path.toStdString(), articles))
            return;
        if (!sql_.initSQL(path.toStdString())) {
            error_ = "USER.db not opened by its reader";
            return;
        }
        const int notes = sql_.countOfNote();
        const int bookmarks = sql_.countOfBookmark();
        const int markers = sql_.countOfMarker(LawUserDBSql::AllColours);
        if (notes != Annotations + OtherRows || bookmarks != Annotations
            || markers != Annotations + OtherRows)
            error_ = "USER.db holds " + std::to_string(notes) + " notes, "
                + std::to_string(bookmarks) + " bookmarks and " + std::to_string(markers)
                + " markers";
    }
    ~AnnotatedUserDb() { sql_.terminateSQL(); }

    bool ok() const { return error_.empty(); }
    const std::string &error() const { return error_; }
    LawUserDBSql &sql() { return sql_; }

private:
    // Written in one transaction of a connection of the bench's own: a commit per row would
    // take minutes.
    bool fill(const std::string &path, int articles)
    {
        bench::SetupDb db(path);
        db.exec("BEGIN;");
        bench::SetupStatement note(
            db,
            "INSERT INTO t_note (f_hore_id, f_anchor, f_order, f_note_no, f_note_text,"
            " f_sequence_no, f_name_full, f_title_no, f_abbr_user, f_update)"
            " VALUES (?1, ?2, ?3, 0, ?4, 0, '', '第一条', '', 0);");
        bench::SetupStatement bookmark(
            db,
            "INSERT INTO t_bookmark (f_hore_id, f_anchor, f_order, f_bookmark_no,"
            " f_bookmark_text, f_sequence_no, f_name_full, f_title_no)"
            " VALUES (?1, ?2, ?3, 0, ?4, 0, '合成所得税法', '第一条');");
        bench::SetupStatement marker(
            db,
            "INSERT INTO t_marker (f_hore_id, f_anchor, f_order, f_marker_no, f_marker_text,"
            " f_sequence_no, f_name_full, f_title_no, f_time_int, f_abbr_user, f_update)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, '合成所得税法', '第一条', 0, '', 0);");
        const int anchors = articles * Paragraphs;
        std::int64_t order = 1;
        for (int i = 0; db.ok() && i < Annotations; ++i, ++order) {
            const int k = (i * anchors) / Annotations;
            const std::string anchor
                = paragraphAnchor(1 + k / Paragraphs, 1 + k % Paragraphs).toStdString();
            note.run({ LawID, anchor, order, "注意 <すべき> & \"確認\"\n二行目" });
            bookmark.run({ LawID, anchor, order, "しおり" });
            marker.run({ LawID, anchor, order, std::int64_t { i % 6 },
                         i % 2 ? "課税総所得金額" : "政令", std::int64_t { i % 2 } });
        }
        for (int i = 0; db.ok() && i < OtherRows; ++i, ++order) {
            const std::string anchor = "1:" + std::to_string(i + 1);
            note.run({ OtherLawID, anchor, order, "別の法令" });
            marker.run({ OtherLawID, anchor, order, std::int64_t { 1 }, "の", std::int64_t { 0 } });
        }
        db.exec("COMMIT;");
        error_ = db.error();
        return db.ok();
    }

    QTemporaryDir folder_;
    LawUserDBSql sql_;
    std::string error_;
};

LawPageBuilder makeBuilder(const LawPageAnnotations &annotations)
{
    LawPageBuilder builder(annotations);
    builder.setHead(pageHead());
    builder.setFooter(QStringLiteral("</body></html>"));
    builder.setImageFolder(QStringLiteral("/usr/share/JurnithBrowser/HoreDB/image/"));
    builder.setFontSize(13);
    return builder;
}

// The annotations are read as the viewer reads them, once per build.
void BM_PageBuildThroughUserDb(benchmark::State &state)
{
    const QList<LawPageRecord> law = syntheticLaw(static_cast<int>(state.range(0)));
    AnnotatedUserDb userDb(articlesOf(law));
    if (!userDb.ok()) {
        state.SkipWithError(userDb.error().c_str());
        return;
    }
    QString page;
    for (auto _ : state) {
        const LawUserAnnotations annotations(&userDb.sql(), LawID);
        page = makeBuilder(annotations).buildLawPage(law);
        benchmark::DoNotOptimize(page.data());
    }
    const qint64 bytes = page.toUtf8().size();
    state.counters["page_MB"] = bytes / 1e6;
    state.counters["records"] = static_cast<double>(law.size());
    state.SetComplexityN(bytes);
}
BENCHMARK(BM_PageBuildThroughUserDb)
    ->Arg(212)
    ->Arg(425)
    ->Arg(850)
    ->Arg(1700)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// One record holding many paragraphs, as the longest records of real laws do (128 K characters
// with 600 anchors at the third size): its anchors are measured in one pass.
void BM_OneLongRecord(benchmark::State &state)
{
    const int paragraphs = static_cast<int>(state.range(0));
    QString text;
    for (int n = 0; n < paragraphs; ++n)
        text += paragraph(1 + n / Paragraphs, 1 + n % Paragraphs)
                    .replace(QStringLiteral("ただし、"),
                             QStringLiteral("この場合において、当該金額に一円未満の端数が"
                                            "あるときは、これを切り捨てる。ただし、"));
    const QList<LawPageRecord> law { { 1, QStringLiteral("1:1"), text } };
    AnnotatedUserDb userDb(paragraphs / Paragraphs);
    if (!userDb.ok()) {
        state.SkipWithError(userDb.error().c_str());
        return;
    }
    const LawUserAnnotations annotations(&userDb.sql(), LawID);
    const LawPageBuilder builder = makeBuilder(annotations);
    for (auto _ : state) {
        const QString page = builder.buildLawPage(law);
        benchmark::DoNotOptimize(page.data());
    }
    // Each paragraph has a name anchor and a mark link.
    state.counters["anchors"] = 2.0 * paragraphs;
    state.counters["record_K"] = text.size() / 1e3;
    state.SetComplexityN(text.size());
}
BENCHMARK(BM_OneLongRecord)
    ->Arg(75)
    ->Arg(150)
    ->Arg(300)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The vertical-writing copy that every build of a law page writes beside it, at 4 MB.
void BM_VerticalCopyOfALargePage(benchmark::State &state)
{
    const LawUserAnnotations none(nullptr, 0);
    LawPageBuilder builder = makeBuilder(none);
    const CircledNumbers circled;
    builder.setMaruToZen([&](const QString &text) { return circled.convertMaruToZen(text); });
    const QString page = builder.buildLawPage(syntheticLaw(1700));
    for (auto _ : state) {
        const QString copy = builder.verticalCopy(page);
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["page_MB"] = page.toUtf8().size() / 1e6;
}
BENCHMARK(BM_VerticalCopyOfALargePage)->Unit(benchmark::kMillisecond);

double scriptNumber(QWebEnginePage &page, const QString &script)
{
    double value = -1;
    bool done = false;
    page.runJavaScript(script, [&](const QVariant &result) {
        value = result.toDouble();
        done = true;
    });
    QDeadlineTimer deadline(30000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return value;
}

// From load() of a 4 MB page in a shown web view until the provision near its end stands at the
// top of the view. Argument 1: the page as the viewer writes and jumps it now; 0: one flow of
// records, jumped to when the view reports the page loaded.
void BM_JumpNearTheEndOfALargePage(benchmark::State &state)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        state.SkipWithError("no display");
        return;
    }
    const bool blocks = state.range(0) != 0;
    const QList<LawPageRecord> law = syntheticLaw(1700);
    const LawUserAnnotations none(nullptr, 0);
    LawPageBuilder builder = makeBuilder(none);
    builder.setRenderBlocks(blocks);
    const QString page = builder.buildLawPage(law);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("00001.html"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0) {
        state.SkipWithError("page not written");
        return;
    }
    file.close();
    const QString target = paragraphAnchor(articlesOf(law) - 3, 2);
    const QString where
        = QStringLiteral("(function () { var e = document.getElementsByName('%1')[0];"
                         " return e ? Math.abs(e.getBoundingClientRect().top) : -1;"
                         " })()")
              .arg(target);
    QWebEngineView view;
    auto *webPage = new KXLawWebPage(&view);
    view.setPage(webPage);
    view.resize(1000, 800);
    view.show();
    LawPageJump jump(webPage);
    for (auto _ : state) {
        webPage->setHtml(QString());
        QElapsedTimer timer;
        timer.start();
        QMetaObject::Connection connection;
        if (blocks) {
            // As the viewer does: the place is taken when the document is parsed, and again
            // when the load ends.
            jump.setPlace({ target, 0 });
            connection = QObject::connect(webPage, &QWebEnginePage::loadFinished,
                                          [&] { jump.finishLoad(); });
        } else {
            jump.clear();
            connection = QObject::connect(webPage, &QWebEnginePage::loadFinished, [&] {
                webPage->runJavaScript(LawPageJump::script({ target, 0 }));
            });
        }
        webPage->load(QUrl::fromLocalFile(path));
        bool there = false;
        while (!there && timer.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const double top = scriptNumber(*webPage, where);
            there = top >= 0 && top < 3
                && scriptNumber(*webPage, QStringLiteral("window.scrollY")) > 0;
        }
        state.SetIterationTime(timer.elapsed() / 1000.0);
        QObject::disconnect(connection);
        if (!there) {
            state.SkipWithError("the jump never came");
            return;
        }
    }
    state.counters["page_MB"] = page.toUtf8().size() / 1e6;
}
BENCHMARK(BM_JumpNearTheEndOfALargePage)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runWebBenchmarks(argc, argv);
}
