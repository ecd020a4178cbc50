// Writes a composed sample library into OUTDIR/HoreDB and OUTDIR/KanpouDB.
#include "LibraryWriter.h"

#include "DatabaseFiller.h"
#include "KanjiNumber.h"
#include "SampleFiles.h"

#include <db/LawTypes.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace jurnith {

namespace {

using Kind = LawSchema::Kind;
namespace fs = std::filesystem;

// Gives the law number one wording for the base tables, the link rows and the heading of a
// repealed page, so that they agree.
std::string publicationText(const LawNumberText &number)
{
    return KanjiNumber::lawNumber(number.era, number.year, number.institution, number.number);
}

// Stores an absent text as NULL instead of an empty string.
std::optional<std::string> orNull(const std::string &text)
{
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

// A kana takes three bytes in UTF-8, so three bytes are the first character: "みんぽう" gives "み". An
// empty text stays empty.
std::string firstKana(const std::string &kana)
{
    return kana.substr(0, 3);
}

// The first abbreviation's reading goes before the full one, so the order of the abbr lines in the
// law's file matters. The reference points into law.
const std::string &sortKana(const LawText &law)
{
    return law.abbreviations.empty() ? law.kana : law.abbreviations.front().kana;
}

// NULL for a law that was never amended.
std::optional<std::string> lastDate(const LawText &law)
{
    return law.lastAmended ? std::optional<std::string>(law.lastAmended->date) : std::nullopt;
}

// The page of a repealed law begins with its name and number in parentheses.
std::string repealedPage(const LawText &law, const ComposedLaw &page)
{
    std::string html
        = law.name + law.nameSub + "（" + publicationText(law.published) + "）<br />\n";
    html += "<div class=\"haishi\">" + KanjiNumber::eraDateFromIso(law.repealDate) + law.repealKind
        + "</div>\n";
    // The head record is left out because the lines above already give the name, number and
    // repeal.
    for (const PageRecord &record : page.records) {
        if (record.recType != RecordType::Head)
            html += record.html + "\n";
    }
    return html;
}

} // namespace

LibraryWriter::LibraryWriter(const SampleLibrary &library)
    : library_(library)
{
}

// Replaces both output folders and writes the databases one after the other. The chain stops at
// the first step that fails, with error set by that step, and the files written before it stay on
// disk.
bool LibraryWriter::write(const std::string &outDir, std::string &error, unsigned threads)
{
    // Has to be filled before writeLaws(), whose workers look up related laws in it and only read
    // it. The index serves for laws() and pages() alike, which run in parallel.
    keyIndex_.clear();
    for (std::size_t i = 0; i < library_.laws().size(); ++i)
        keyIndex_.emplace(library_.laws()[i].key, i);
    const fs::path root(outDir);
    const fs::path hore = root / "HoreDB";
    const fs::path kanpou = root / "KanpouDB";
    std::error_code code;
    // The old folders go first, and not just to drop stale files: create_directories answers false
    // for a folder that already exists, so one left in place would be reported as an error below.
    fs::remove_all(hore, code);
    fs::remove_all(kanpou, code);
    if (!fs::create_directories(hore / "image", code)
        || !fs::create_directories(kanpou / "Image", code)) {
        error = outDir + ": the folders cannot be made";
        return false;
    }
    return writeBase((hore / "hore_base.db").string(), error)
        && writeLaws(hore.string(), threads, error)
        && writeSearch((hore / "hore_search_a.db").string(), error)
        && writeHorejo((hore / "horejo_base.db").string(), error)
        && writeSummaries((kanpou / "hore_aramashi.db").string(), error)
        && writeGazette((kanpou / "hore_kanpou.db").string(), error)
        && writeImages((hore / "image").string(), (kanpou / "Image").string(), error);
}

// Puts each law in one table according to its status: t_hore when in force, t_miseko when not yet
// in force, t_haishi when repealed. Categories and the single t_config row follow. Values are
// bound in column order, so a bind added, dropped or moved shifts all those after it in the row.
bool LibraryWriter::writeBase(const std::string &path, std::string &error)
{
    DatabaseFiller db;
    if (!db.create(path, Kind::HoreBase, error))
        return false;
    const auto &laws = library_.laws();
    const auto &pages = library_.pages();
    for (std::size_t i = 0; i < laws.size(); ++i) {
        const LawText &law = laws[i];
        const ComposedLaw &page = pages[i];
        const std::string pubDesc = publicationText(law.published);
        switch (law.status) {
        case LawText::Status::InForce: {
            db.row("t_hore");
            db.bind(law.id);
            db.bind(law.type);
            db.bind(law.published.era);
            db.bind(law.published.year);
            db.bind(law.institution1);
            db.bind(law.institution2);
            db.bind(law.published.institution);
            db.bind(law.published.number);
            db.bind(law.published.date);
            db.bind(pubDesc);
            // Both branches must bind six values, or the name and everything after it would land
            // in the wrong columns.
            if (law.lastAmended) {
                const LawNumberText &last = *law.lastAmended;
                db.bind(last.era);
                db.bind(last.year);
                db.bind(last.institution);
                db.bind("第" + KanjiNumber::numeral(last.number) + "号");
                db.bind(last.date);
                db.bind(KanjiNumber::eraDate(last.era, last.year, last.date) + last.institution
                        + "第" + KanjiNumber::numeral(last.number) + "号");
            } else {
                for (int column = 0; column < 6; ++column)
                    db.bindNull();
            }
            db.bind(law.name);
            db.bind(orNull(law.nameSub));
            // Seven columns are filled whatever the number of abbreviations: a law with two gets
            // two texts and five NULLs. The readings further down follow the same pattern, so text
            // n and reading n belong together.
            for (std::size_t n = 0; n < 7; ++n) {
                if (n < law.abbreviations.size())
                    db.bind(law.abbreviations[n].text);
                else
                    db.bindNull();
            }
            db.bind(""); // f_abbr_user: the user's own, empty in shipped data
            db.bind("");
            db.bind(law.kana);
            for (std::size_t n = 0; n < 7; ++n) {
                if (n < law.abbreviations.size())
                    db.bind(law.abbreviations[n].kana);
                else
                    db.bindNull();
            }
            db.bind(law.category);
            db.bind(firstKana(law.kana));
            db.bind(page.kanaOrder);
            // The sort reading and its first kana come from the same choice of sortKana(), while
            // the pair before the order value uses the law's full reading.
            db.bind(sortKana(law));
            db.bind(firstKana(sortKana(law)));
            db.bind("1:" + std::to_string(law.id));
            db.bind(page.plain);
            if (!db.insert(error))
                return false;
            // One row for each part, with the title and description repeated; a revision without
            // rev lines leaves no row. The globalId is stored because the local number is unique
            // only within its law.
            for (const LawRevision &revision : law.revisions) {
                for (const std::string &part : revision.parts) {
                    db.row("t_miseko_rev");
                    db.bind(law.id);
                    db.bind(revision.globalId);
                    db.bind(revision.title);
                    db.bind(revision.description);
                    db.bind(part);
                    // The size is in bytes, not characters.
                    db.bind(std::int64_t(part.size()));
                    if (!db.insert(error))
                        return false;
                }
            }
            break;
        }
        // A law not yet in force gets no file of its own from writeLaws(), so its whole page is
        // stored here as HTML and plain text.
        case LawText::Status::NotYetInForce:
            db.row("t_miseko");
            db.bind(law.id);
            db.bind(law.type);
            db.bind(law.name);
            db.bind(orNull(law.nameSub));
            db.bind(pubDesc);
            db.bind(law.published.date);
            db.bind(lastDate(law));
            db.bind(page.plain);
            db.bind(page.html);
            db.bind(page.kanaOrder);
            if (!db.insert(error))
                return false;
            break;
        case LawText::Status::Repealed: {
            // Like a law not yet in force, a repealed one is kept whole in this row and has no
            // file of its own.
            const std::string html = repealedPage(law, page);
            db.row("t_haishi");
            db.bind(law.id);
            db.bind(law.type);
            db.bind(law.name);
            db.bind(orNull(law.nameSub));
            db.bind(pubDesc);
            db.bind(law.repealKind);
            db.bind(law.repealDate);
            // Taken from the finished HTML, so that the plain text also covers the name and the
            // repeal line added by repealedPage().
            db.bind(SampleLibrary::plainFromHtml(html));
            db.bind(html);
            if (!db.insert(error))
                return false;
            break;
        }
        }
    }
    for (const NamedValue &category : library_.categories()) {
        db.row("t_category");
        db.bind(category.id);
        db.bind(category.name);
        if (!db.insert(error))
            return false;
    }
    db.row("t_config");
    db.bind("2026-04-01");
    db.bind("2026-04-15");
    return db.insert(error) && db.finish(error);
}

// Writes one database for each law in force, shared out among threads. With threads at 0 the
// number of hardware threads is used, or 1 when the system does not report it.
bool LibraryWriter::writeLaws(const std::string &folder, unsigned threads, std::string &error)
{
    const auto &laws = library_.laws();
    std::error_code code;
    // All folders are made before the workers start, so none of them has to create one that
    // another needs at the same moment.
    for (const LawText &law : laws) {
        const std::string id = std::to_string(law.id);
        fs::create_directories(
            fs::path(folder) / (std::string(1, eraLetter(law.published.era)) + id.substr(1, 2)),
            code);
    }
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // More threads than laws would have nothing to do. The added 1 keeps the count above zero for
    // an empty library.
    threads = std::min<unsigned>(threads, unsigned(laws.size()) + 1);
    // Shared by the workers: each next++ hands out an index once, so no two threads write the same
    // law, and a thread that gets a short law simply takes the next one sooner.
    std::atomic<std::size_t> next { 0 };
    std::atomic<bool> failed { false };
    std::mutex errorMutex;
    const auto work = [&] {
        // Each worker has its own message, since writeLaw() writes to it without a lock.
        std::string message;
        // A failure in one worker ends the others after the law they are on; files already begun
        // are not cut short.
        for (std::size_t i = next++; i < laws.size() && !failed; i = next++) {
            if (laws[i].status != LawText::Status::InForce)
                continue;
            if (!writeLaw(folder, i, message)) {
                failed = true;
                // Several workers can fail before they see the flag. The lock keeps their writes
                // to error apart, and the last one remains.
                const std::lock_guard lock(errorMutex);
                error = message;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    // The calling thread works as well, which is why the pool starts at 1: with threads at 4,
    // three are started. With 1, everything runs here and no thread is started.
    work();
    // The threads use next, failed and errorMutex from this frame, so all must have ended before
    // it returns; only then is error settled.
    for (std::thread &thread : pool)
        thread.join();
    return !failed;
}

// Writes one law's file: all its page records, then a link row for each related law. It runs on
// several threads at once, so it uses a database object of its own and only reads the library and
// keyIndex_.
bool LibraryWriter::writeLaw(const std::string &folder, std::size_t index, std::string &error)
{
    const LawText &law = library_.laws()[index];
    const ComposedLaw &page = library_.pages()[index];
    const std::string id = std::to_string(law.id);
    // Must give the same folder as writeLaws() made: the era letter followed by the second and
    // third digits of the id. For an id of 10234 these are "02", and the file is 10234.db.
    const fs::path path = fs::path(folder)
        / (std::string(1, eraLetter(law.published.era)) + id.substr(1, 2)) / (id + ".db");
    DatabaseFiller db;
    if (!db.create(path.string(), Kind::Law, error))
        return false;
    for (const PageRecord &record : page.records) {
        db.row("t_page");
        db.bind(law.id);
        db.bind(record.recId);
        db.bind(record.recType);
        db.bind(record.titleNo);
        db.bind(record.titleSub);
        db.bind(record.textHead);
        db.bind(record.anchor);
        db.bind(record.html);
        // Sizes are in bytes, so for Japanese text they are larger than the number of characters.
        db.bind(std::int64_t(record.html.size()));
        db.bind(record.plain);
        db.bind(std::int64_t(record.plain.size()));
        db.bind(record.fusoku1);
        if (!db.insert(error))
            return false;
    }
    for (const LawRelation &relation : law.relations) {
        // The key must name a law of the library, since at() throws for an unknown one. The
        // related law may have any status; its name, number and order are copied into the row, so
        // the link can be shown without opening another file.
        const std::size_t other = keyIndex_.at(relation.key);
        const LawText &related = library_.laws()[other];
        db.row("t_LINK_hore");
        db.bind(related.id);
        db.bind(related.name + related.nameSub);
        db.bind(publicationText(related.published));
        db.bind(relation.strong ? 1 : 0);
        db.bind(library_.pages()[other].kanaOrder);
        if (!db.insert(error))
            return false;
    }
    return db.finish(error);
}

// Holds the plain text of each law in force as one row, next to the category, type and dates. Laws
// of the other two states have their plain text in the base database only.
bool LibraryWriter::writeSearch(const std::string &path, std::string &error)
{
    DatabaseFiller db;
    if (!db.create(path, Kind::HoreSearch, error))
        return false;
    const auto &laws = library_.laws();
    for (std::size_t i = 0; i < laws.size(); ++i) {
        const LawText &law = laws[i];
        if (law.status != LawText::Status::InForce)
            continue;
        db.row("t_hore");
        db.bind(law.id);
        db.bind(library_.pages()[i].plain);
        db.bind(law.category);
        db.bind(law.type);
        db.bind(law.published.date);
        db.bind(lastDate(law));
        db.bind(library_.pages()[i].kanaOrder);
        if (!db.insert(error))
            return false;
    }
    return db.finish(error);
}

// Stores the laws in force again, split by page record: one t_hore row for the law, then its
// records in page order.
bool LibraryWriter::writeHorejo(const std::string &path, std::string &error)
{
    DatabaseFiller db;
    if (!db.create(path, Kind::HorejoBase, error))
        return false;
    const auto &laws = library_.laws();
    for (std::size_t i = 0; i < laws.size(); ++i) {
        const LawText &law = laws[i];
        const ComposedLaw &page = library_.pages()[i];
        if (law.status != LawText::Status::InForce)
            continue;
        db.row("t_hore");
        db.bind(law.id);
        db.bind(law.type);
        db.bind(law.institution1);
        db.bind(law.institution2);
        db.bind(law.published.number);
        db.bind(publicationText(law.published));
        db.bind(law.published.date);
        db.bind(lastDate(law));
        db.bind(law.name);
        db.bind(orNull(law.nameSub));
        for (std::size_t n = 0; n < 7; ++n) {
            if (n < law.abbreviations.size())
                db.bind(law.abbreviations[n].text);
            else
                db.bindNull();
        }
        db.bind(law.category);
        db.bind(firstKana(law.kana));
        db.bind(page.kanaOrder);
        db.bind("");
        if (!db.insert(error))
            return false;
        for (const PageRecord &record : page.records) {
            // These records stand in the law's own file but are left out here, from both t_horejo
            // and t_horejomi.
            if (record.fusoku1 == 1)
                continue;
            // Category, type, dates and order are repeated from the law on each record, so a row
            // can be filtered and sorted without a join. The recId is the one used in t_page of
            // the law's file.
            db.row("t_horejo");
            db.bind(law.id);
            db.bind(record.recId);
            db.bind(record.recType);
            db.bind(record.titleNo);
            db.bind(record.titleSub);
            db.bind(record.anchor);
            db.bind(record.plain);
            db.bind(law.category);
            db.bind(law.type);
            db.bind(law.published.date);
            db.bind(lastDate(law));
            db.bind(page.kanaOrder);
            if (!db.insert(error))
                return false;
            // A record without a titleSub has its t_horejo row by now and is only kept out of
            // t_horejomi.
            if (!record.titleSub)
                continue;
            // The same record without its text; law id and recId lead back to the t_horejo row.
            db.row("t_horejomi");
            db.bind(law.id);
            db.bind(record.recId);
            db.bind(record.recType);
            db.bind(record.titleNo);
            db.bind(record.titleSub);
            db.bind(record.anchor);
            db.bind(law.category);
            db.bind(law.type);
            db.bind(law.published.date);
            db.bind(lastDate(law));
            db.bind(page.kanaOrder);
            if (!db.insert(error))
                return false;
        }
    }
    return db.finish(error);
}

bool LibraryWriter::writeSummaries(const std::string &path, std::string &error)
{
    DatabaseFiller db;
    if (!db.create(path, Kind::Aramashi, error))
        return false;
    // Runs on over all laws instead of starting again for each: if the first law has two
    // summaries, they get 1 and 2, and the next law's first gets 3.
    std::int64_t recId = 0;
    for (const LawText &law : library_.laws()) {
        if (law.status != LawText::Status::InForce)
            continue;
        for (const LawSummary &summary : law.summaries) {
            db.row("t_aramashi");
            db.bind(law.id);
            db.bind(++recId);
            db.bind(summary.date);
            db.bind("<div class=\"aramashi\"><b>" + law.name + law.nameSub + "</b><br />"
                    + summary.text + "</div>");
            if (!db.insert(error))
                return false;
        }
    }
    return db.finish(error);
}

// Copies the gazette records as the library prepared them, then the names of their kinds, whose
// ids are meant to match the kind bound in each record.
bool LibraryWriter::writeGazette(const std::string &path, std::string &error)
{
    DatabaseFiller db;
    if (!db.create(path, Kind::Kanpou, error))
        return false;
    for (const GazetteRecord &record : library_.gazette()) {
        db.row("t_kanpou");
        db.bind(record.id);
        db.bind(record.name);
        db.bind(record.nameSub);
        db.bind(record.date);
        db.bind(record.plain);
        db.bind(record.html);
        db.bind(record.kind);
        if (!db.insert(error))
            return false;
    }
    for (const NamedValue &kind : library_.gazetteKinds()) {
        db.row("t_hore_type");
        db.bind(kind.id);
        db.bind(kind.name);
        if (!db.insert(error))
            return false;
    }
    db.row("t_config");
    db.bind("令和八年一月五日～令和八年三月三十一日");
    return db.insert(error) && db.finish(error);
}

// Writes the files that the pages refer to by name. Both folders must exist already; write() makes
// them before any database.
bool LibraryWriter::writeImages(const std::string &lawFolder, const std::string &gazetteFolder,
                                std::string &error)
{
    for (const std::string &name : library_.images()) {
        if (!SampleFiles::writePng(fs::path(lawFolder) / name, 240, 120, error))
            return false;
    }
    // PDFs share the image folder of the laws. The name without its extension is passed along, so
    // form.pdf gives "form".
    for (const std::string &name : library_.pdfs()) {
        if (!SampleFiles::writePdf(fs::path(lawFolder) / name, fs::path(name).stem().string(),
                                   error))
            return false;
    }
    for (const std::string &name : library_.gazetteImages()) {
        if (!SampleFiles::writePng(fs::path(gazetteFolder) / name, 320, 160, error))
            return false;
    }
    return true;
}

} // namespace jurnith
