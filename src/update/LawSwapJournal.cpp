// The journal of a law-data update.
#include "LawSwapJournal.h"

#include "LawDataInstaller.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <unistd.h>

namespace jurnith {

namespace {

// Turns a swap record into checksummed text and back, and keeps that text on disk. write() checks
// the targets, serialize() lays out the lines and closes them with a hash, and read() hands the
// bytes to parse(), which refuses the whole text at the first thing that does not fit. Both
// directions share one table of step names and the same checks of paths and work names. Nothing is
// kept in memory between calls; a journal that cannot be followed is moved away by setAside()
// rather than deleted.
constexpr int Version = 2;
const QByteArray Header = QByteArrayLiteral("jurnith law-data swap ");
const QByteArray WorkPrefix = QByteArrayLiteral(".jurnith-update-");

// These words are part of the file format: parse() compares them byte for byte, so renaming one
// makes journals already on disk unreadable.
constexpr struct
{
    LawSwapJournal::Step step;
    const char *name;
} StepNames[] = { { LawSwapJournal::Step::Staging, "staging" },
                  { LawSwapJournal::Step::Swapping, "swapping" },
                  { LawSwapJournal::Step::Committed, "committed" },
                  { LawSwapJournal::Step::Undone, "undone" } };

// Hex keeps the digest on one text line: 32 bytes become 64 characters.
QByteArray checksum(QByteArrayView text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}

bool fail(QString *problem, const QString &reason)
{
    if (problem)
        *problem = reason;
    return false;
}

// A line break would split the target's line in the journal. Demanding the cleaned form refuses
// "/a/" and "/a/../b", so that parse() can find a repeated folder by comparing text.
bool isCleanTarget(const QString &path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path) && QDir::cleanPath(path) == path
        && path != QLatin1String("/") && !path.contains(u'\n') && !path.contains(u'\r');
}

bool parseTarget(QByteArrayView line, LawSwapJournal::Target *target, QString *problem)
{
    // "target <0|1> <work folder name> <path>": the path last, as it may hold spaces.
    const QByteArrayView prefix("target ");
    if (!line.startsWith(prefix))
        return fail(problem, QStringLiteral("a line that names no target"));
    line = line.sliced(prefix.size());
    if (line.size() < 2 || (line[0] != '0' && line[0] != '1') || line[1] != ' ')
        return fail(problem, QStringLiteral("a target without its state"));
    target->hadOld = line[0] == '1';
    line = line.sliced(2);
    // The first space ends the work name, which cannot hold one; later spaces belong to the path.
    // "1 .jurnith-update-Ab3xY9 /data/My Law" gives hadOld true, that work name and "/data/My
    // Law".
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return fail(problem, QStringLiteral("a target without its path"));
    target->work = QString::fromUtf8(line.first(space));
    target->path = QString::fromUtf8(line.sliced(space + 1));
    if (!LawSwapJournal::isWorkFolderName(target->work))
        return fail(problem, QStringLiteral("a work folder of another name"));
    // Encoding the path again catches invalid UTF-8: decoding replaces the bad bytes, and the
    // result would name another folder than the journal does.
    if (!isCleanTarget(target->path) || target->path.toUtf8() != line.sliced(space + 1))
        return fail(problem, QStringLiteral("a target that is no clean absolute path"));
    return true;
}

} // namespace

bool LawSwapJournal::isWorkFolderName(QStringView name)
{
    // The length is tested first so that the slice below stays in range: 16 characters of prefix
    // and six more make 22. As no slash can follow the prefix, the name cannot lead into another
    // folder.
    if (name.size() != WorkPrefix.size() + 6 || !name.startsWith(QLatin1String(WorkPrefix)))
        return false;
    for (const QChar c : name.sliced(WorkPrefix.size())) {
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

QString LawSwapJournal::stepName(Step step)
{
    for (const auto &each : StepNames) {
        if (each.step == step)
            return QString::fromLatin1(each.name);
    }
    return {};
}

QByteArray LawSwapJournal::serialize(const Record &record)
{
    QByteArray text = Header + QByteArray::number(Version) + '\n';
    text += "step " + stepName(record.step).toLatin1() + '\n';
    for (const Target &target : record.targets) {
        text += "target ";
        text += target.hadOld ? "1 " : "0 ";
        text += target.work.toUtf8() + ' ' + target.path.toUtf8() + '\n';
    }
    // The hash covers every byte so far, including the line break before the sum line; parse()
    // recomputes it over the same span.
    text += "sum " + checksum(text) + '\n';
    return text;
}

std::optional<LawSwapJournal::Record> LawSwapJournal::parse(const QByteArray &text,
                                                            QString *problem)
{
    if (text.isEmpty())
        return fail(problem, QStringLiteral("it is empty")), std::nullopt;
    // The final line break guarantees that each search in the loop below finds an end; without it,
    // end would be -1 and the slice length negative.
    if (!text.endsWith('\n'))
        return fail(problem, QStringLiteral("its last line is cut short")), std::nullopt;
    QList<QByteArrayView> lines;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = text.indexOf('\n', start);
        lines.append(QByteArrayView(text).sliced(start, end - start));
        start = end + 1;
    }
    if (!lines.first().startsWith(Header))
        return fail(problem, QStringLiteral("it is no law-data journal")), std::nullopt;
    // Checked before the line count and the checksum, so a journal of another version is reported
    // as that and not as damaged.
    if (lines.first() != Header + QByteArray::number(Version))
        return fail(problem,
                    QStringLiteral("it is of version %1")
                        .arg(QString::fromUtf8(lines.first().sliced(Header.size())).left(20))),
               std::nullopt;
    // Header, step, one to MaxTargets targets and the checksum of all before it.
    if (lines.size() < 4 || lines.size() > 3 + MaxTargets)
        return fail(problem, QStringLiteral("it has %1 lines").arg(lines.size())), std::nullopt;
    const QByteArrayView sum = lines.last();
    // The 1 is the line break after the sum line. In a text of 200 bytes with a sum line of 68,
    // the hash covers the first 131.
    const qsizetype summed = text.size() - sum.size() - 1;
    if (sum != "sum " + checksum(QByteArrayView(text).first(summed)))
        return fail(problem, QStringLiteral("its checksum does not match")), std::nullopt;
    Record record;
    bool known = false;
    for (const auto &each : StepNames) {
        if (lines[1] == QByteArray("step ") + each.name) {
            record.step = each.step;
            known = true;
        }
    }
    if (!known)
        return fail(problem, QStringLiteral("it names no known step")), std::nullopt;
    for (qsizetype n = 2; n < lines.size() - 1; ++n) {
        Target target;
        if (!parseTarget(lines[n], &target, problem))
            return std::nullopt;
        // Two targets may share a work name under different parents, but under one parent it would
        // be a single folder serving both.
        for (const Target &other : record.targets) {
            if (other.path == target.path
                || (other.work == target.work
                    && QFileInfo(other.path).path() == QFileInfo(target.path).path()))
                return fail(problem, QStringLiteral("it names a folder twice")), std::nullopt;
        }
        record.targets.append(target);
    }
    return record;
}

// Once something stands at the path, exists stays true whatever fails later, so a caller can tell
// a missing journal from an unusable one.
LawSwapJournal::Read LawSwapJournal::read(const QString &path)
{
    Read read;
    const QFileInfo info(path);
    // exists() follows links and answers false for a dangling one; the second test keeps such a
    // link from passing as no journal.
    if (!info.exists() && !info.isSymLink())
        return read;
    read.exists = true;
    QFile file(path);
    if (!info.isFile() || info.isSymLink()) {
        read.problem = QStringLiteral("it is no plain file");
        return read;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        read.problem = file.errorString();
        return read;
    }
    // One byte past the limit is enough to tell that the file is too large, without loading the
    // rest.
    const QByteArray text = file.read(MaxBytes + 1);
    if (text.size() > MaxBytes) {
        read.problem = QStringLiteral("it is larger than %1 bytes").arg(MaxBytes);
        return read;
    }
    read.record = parse(text, &read.problem);
    return read;
}

bool LawSwapJournal::write(const QString &path, const Record &record)
{
    // A count, path or work name that parse() would refuse is stopped here, before the old journal
    // is touched.
    if (record.targets.isEmpty() || record.targets.size() > MaxTargets)
        return false;
    for (const Target &target : record.targets) {
        if (!isCleanTarget(target.path) || !isWorkFolderName(target.work))
            return false;
    }
    const QByteArray text = serialize(record);
    QSaveFile file(path);
    // QSaveFile fills a temporary file and renames it in commit(), so a failure up to there leaves
    // the previous journal in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return false;
    // The rename is a change to the parent folder, which is therefore synced too. False at this
    // point means that the new journal is in place but its durability is not confirmed.
    return LawDataInstaller::syncFolder(QFileInfo(path).path());
}

bool LawSwapJournal::remove(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return QFile::remove(path) && LawDataInstaller::syncFolder(info.path());
}

std::optional<QString> LawSwapJournal::setAside(const QString &path)
{
    const QString stamp
        = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmss"));
    // The stamp counts whole seconds, so journals set aside within one second need the number: the
    // first has none, then come "-1", "-2" and so on up to "-99".
    for (int n = 0; n < 100; ++n) {
        const QString aside = path + QStringLiteral(".unreadable-") + stamp
            + (n > 0 ? QStringLiteral("-%1").arg(n) : QString());
        const QFileInfo info(aside);
        if (info.exists() || info.isSymLink())
            continue;
        // A hard link then the removal of the old name, so that a file of that name is never
        // replaced; where the file system has no hard links, a rename to the free name.
        const QByteArray from = QFile::encodeName(path);
        const QByteArray to = QFile::encodeName(aside);
        if (::link(from.constData(), to.constData()) == 0) {
            if (!QFile::remove(path))
                return std::nullopt;
        } else if (errno == EEXIST) {
            // The name was taken between the check above and link(), so the next number is tried.
            continue;
        } else if (!QFile::rename(path, aside)) {
            return std::nullopt;
        }
        LawDataInstaller::syncFolder(QFileInfo(path).path());
        return aside;
    }
    return std::nullopt;
}

} // namespace jurnith
