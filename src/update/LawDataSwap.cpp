// The swap of the law-data folders as one, and its recovery.
#include "LawDataSwap.h"

#include "LawDataInstaller.h"
#include "platform/Localized.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>
#include <utility>

#include <unistd.h>

namespace jurnith {

namespace {

using Journal = LawSwapJournal;
using Step = LawSwapJournal::Step;

// The file that marks a work folder as the update's own, with its one line.
const QString MarkerName = QStringLiteral(".jurnith-update");
const QByteArray MarkerText = QByteArrayLiteral("work folder of a law-data update\n");

// The most recovery steps of one journal: a rename or two per target, a removal per target, the
// journal writes. More means the folders keep changing under it.
constexpr int MaxRecoverySteps = 8 * Journal::MaxTargets + 8;

QString parentOf(const QString &target)
{
    return QFileInfo(target).path();
}

QString workOf(const Journal::Target &target)
{
    const QString parent = parentOf(target.path);
    return parent.endsWith(u'/') ? parent + target.work : parent + u'/' + target.work;
}

QString stagedOf(const Journal::Target &target)
{
    return workOf(target) + QStringLiteral("/staged");
}

QString oldOf(const Journal::Target &target)
{
    return workOf(target) + QStringLiteral("/old");
}

bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool rename(const QString &from, const QString &to)
{
    if (!QDir().rename(from, to)) {
        qWarning().noquote() << "Cannot move" << from << "to" << to;
        return false;
    }
    LawDataInstaller::syncFolder(parentOf(from));
    if (parentOf(from) != parentOf(to))
        LawDataInstaller::syncFolder(parentOf(to));
    return true;
}

QString randomWorkName()
{
    static constexpr char Letters[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = QStringLiteral(".jurnith-update-");
    for (int n = 0; n < 6; ++n)
        name += QChar::fromLatin1(Letters[QRandomGenerator::system()->bounded(62)]);
    return name;
}

bool isMarked(const QString &work)
{
    QFile marker(work + u'/' + MarkerName);
    return !QFileInfo(marker.fileName()).isSymLink() && marker.open(QIODevice::ReadOnly)
        && marker.read(MarkerText.size() + 1) == MarkerText;
}

bool makeWorkFolder(const QString &work)
{
    if (!QDir().mkdir(work))
        return false;
    QFile marker(work + u'/' + MarkerName);
    // The mark reaches the disk before anything is put beside it: a folder whose mark a power
    // cut emptied could not be told from a user's.
    if (!marker.open(QIODevice::NewOnly | QIODevice::WriteOnly)
        || marker.write(MarkerText) != MarkerText.size() || !marker.flush()
        || ::fsync(marker.handle()) != 0)
        return false;
    marker.close();
    return LawDataInstaller::syncFolder(work) && LawDataInstaller::syncFolder(parentOf(work));
}

// Removes a work folder the journal names, only when it is the update's own: a real folder
// holding the update's marker, or one holding nothing but a plain file of the marker's name
// (made, the marker not yet written whole). Its contents go first and the marker last, so that
// a removal cut short is still known as the update's.
bool removeWorkFolder(const QString &work)
{
    const QFileInfo info(work);
    if (info.isSymLink() || !info.isDir()) {
        qWarning().noquote() << work << "is not the update's work folder; it is left as it is";
        return false;
    }
    QDir folder(work);
    const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                       | QDir::Hidden | QDir::System);
    const bool onlyMarker = entries.size() == 1 && entries.first().fileName() == MarkerName
        && entries.first().isFile() && !entries.first().isSymLink();
    if (!entries.isEmpty() && !onlyMarker && !isMarked(work)) {
        qWarning().noquote() << work << "does not hold the update's mark; it is left as it is";
        return false;
    }
    bool removed = true;
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() != MarkerName)
            removed = LawDataInstaller::removeFolder(entry.filePath()) && removed;
    }
    if (removed && !folder.remove(MarkerName))
        removed = !exists(work + u'/' + MarkerName);
    if (!removed || !QDir().rmdir(work)) {
        qWarning().noquote() << "Cannot remove all of" << work << "; it is left for the next start";
        return false;
    }
    LawDataInstaller::syncFolder(parentOf(work));
    return true;
}

LawDataSwap::Progress ran(bool done)
{
    return done ? LawDataSwap::Progress::Ran : LawDataSwap::Progress::Stuck;
}

LawDataSwap::Progress stuck(const QString &journal, const QString &why)
{
    qWarning().noquote() << "The law-data update of" << journal << "cannot go on:" << why
                         << "; the folders are left as they are";
    return LawDataSwap::Progress::Stuck;
}

// Undoing a swap, one operation per call: a target whose staged folder moved in gives it back
// to its work folder, then its old folder returns. A target that held no data loses the new one
// again. Nothing is done unless its old folder (or, for a first installation, its absence) is
// there to take its place.
LawDataSwap::Progress undoStep(const QString &journal, Journal::Record record)
{
    for (const Journal::Target &target : record.targets) {
        const bool live = exists(target.path);
        const bool staged = exists(stagedOf(target));
        const bool old = exists(oldOf(target));
        if (target.hadOld) {
            if (!live && old)
                return ran(rename(oldOf(target), target.path));
            if (live && old && !staged)
                return ran(rename(target.path, stagedOf(target)));
            if (live && !old)
                continue; // the old data is in use
            return stuck(journal,
                         QStringLiteral("%1 is neither the old nor the new data").arg(target.path));
        }
        if (old)
            return stuck(journal,
                         QStringLiteral("%1 had no data, yet a folder is aside").arg(target.path));
        if (live && !staged)
            return ran(rename(target.path, stagedOf(target)));
        // Absent as before the swap (or made by someone else since: left alone).
    }
    record.step = Step::Undone;
    return ran(Journal::write(journal, record));
}

// Removing the work folders of an ended update, one per call, then the journal. A target whose
// data is not in place (cut short before a move the journal already records) gets it first;
// a work folder holding the only copy of a target's data is never removed.
LawDataSwap::Progress cleanupStep(const QString &journal, const Journal::Record &record)
{
    for (const Journal::Target &target : record.targets) {
        const QString work = workOf(target);
        if (!exists(work))
            continue;
        const bool live = exists(target.path);
        if (record.step == Step::Committed && !live) {
            if (!exists(stagedOf(target)))
                return stuck(journal, QStringLiteral("%1 is missing").arg(target.path));
            return ran(rename(stagedOf(target), target.path));
        }
        if (record.step == Step::Undone && target.hadOld && !live) {
            if (!exists(oldOf(target)))
                return stuck(journal, QStringLiteral("%1 is missing").arg(target.path));
            return ran(rename(oldOf(target), target.path));
        }
        if (record.step == Step::Staging && exists(oldOf(target)))
            return stuck(journal, QStringLiteral("%1 holds a folder set aside").arg(work));
        return ran(removeWorkFolder(work));
    }
    return ran(Journal::remove(journal));
}

// Whether every target holds the data the journal's step leaves in use, so that what is left
// of the recovery only removes work folders.
bool targetsInPlace(const Journal::Record &record)
{
    return std::all_of(record.targets.cbegin(), record.targets.cend(),
                       [&](const Journal::Target &target) {
                           switch (record.step) {
                           case Step::Staging:
                               return true;
                           case Step::Swapping:
                               return false;
                           case Step::Committed:
                               return exists(target.path);
                           case Step::Undone:
                               return !target.hadOld || exists(target.path);
                           }
                           return false;
                       });
}

} // namespace

LawDataSwap::LawDataSwap(LawSwapJournal::Record record, QString journal)
    : record_(std::move(record))
    , journal_(std::move(journal))
{
}

std::optional<LawDataSwap> LawDataSwap::prepare(const QStringList &targets, const QString &journal,
                                                QString *error)
{
    const auto fail = [error](const char *key) {
        if (error)
            *error = localized(key);
        return std::nullopt;
    };
    if (Journal::read(journal).exists) {
        qWarning().noquote() << "An earlier law-data update is recorded in" << journal;
        return fail("LawUpdatePending");
    }
    if (targets.isEmpty() || targets.size() > Journal::MaxTargets)
        return fail("LawUpdateNoFolder");
    Journal::Record record;
    record.step = Step::Staging;
    for (const QString &each : targets) {
        Journal::Target target;
        target.path = QDir::cleanPath(QFileInfo(each).absoluteFilePath());
        if (!QDir().mkpath(parentOf(target.path)))
            return fail("LawUpdateNoFolder");
        const auto taken = [&] {
            return exists(workOf(target))
                || std::any_of(record.targets.cbegin(), record.targets.cend(),
                               [&](const Journal::Target &other) {
                                   return workOf(other) == workOf(target);
                               });
        };
        do
            target.work = randomWorkName();
        while (taken());
        for (const Journal::Target &other : std::as_const(record.targets)) {
            if (other.path == target.path)
                return fail("LawUpdateNoFolder");
        }
        record.targets.append(target);
    }
    // Recorded before it is made, so that every work folder is known to the next start.
    if (!Journal::write(journal, record))
        return fail("LawUpdateNoFolder");
    LawDataSwap swap(record, journal);
    for (const Journal::Target &target : std::as_const(record.targets)) {
        if (!makeWorkFolder(workOf(target))) {
            qWarning().noquote() << "Cannot make the work folder" << workOf(target);
            swap.finish();
            return fail("LawUpdateNoFolder");
        }
    }
    if (!QDir().mkdir(swap.downloadFolder())) {
        swap.finish();
        return fail("LawUpdateNoFolder");
    }
    return swap;
}

QString LawDataSwap::stagingOf(int target) const
{
    return stagedOf(record_.targets.at(target));
}

QString LawDataSwap::workFolderOf(int target) const
{
    return workOf(record_.targets.at(target));
}

QString LawDataSwap::downloadFolder() const
{
    return workOf(record_.targets.first()) + QStringLiteral("/download");
}

int LawDataSwap::stepCount() const
{
    return int(3 * record_.targets.size() + 3);
}

bool LawDataSwap::runStep(int step, QString *error)
{
    const int n = int(record_.targets.size());
    bool done = true;
    if (step == 0) {
        // Only with every staged folder ready does any target move.
        Journal::Record swapping = record_;
        swapping.step = Step::Swapping;
        for (Journal::Target &target : swapping.targets) {
            if (!QFileInfo(stagedOf(target)).isDir() || exists(oldOf(target)))
                done = false;
            target.hadOld = exists(target.path);
        }
        done = done && Journal::write(journal_, swapping);
        if (done)
            record_ = swapping;
    } else if (step <= n) {
        const Journal::Target &target = record_.targets.at(step - 1);
        done = !target.hadOld || rename(target.path, oldOf(target));
    } else if (step <= 2 * n) {
        const Journal::Target &target = record_.targets.at(step - 1 - n);
        done = rename(stagedOf(target), target.path);
    } else if (step == 2 * n + 1) {
        Journal::Record committed = record_;
        committed.step = Step::Committed;
        done = Journal::write(journal_, committed);
        if (done)
            record_ = committed;
    } else if (step <= 3 * n + 1) {
        done = removeWorkFolder(workOf(record_.targets.at(step - 2 - 2 * n)));
    } else {
        done = Journal::remove(journal_);
    }
    if (!done && error)
        *error = localized("LawUpdateNoFolder");
    return done;
}

bool LawDataSwap::commit(QString *error)
{
    const int committed = 2 * int(record_.targets.size()) + 1;
    for (int step = 0; step <= committed; ++step) {
        if (runStep(step, error))
            continue;
        // What the journal says is what a start would do: a swap it records as begun is undone
        // now, every old folder in use again; one whose commit reached the journal stands.
        for (int undo = 0; undo < MaxRecoverySteps; ++undo) {
            const Journal::Read read = Journal::read(journal_);
            if (read.record && read.record->step == Step::Committed)
                return true;
            if (!read.record || read.record->step != Step::Swapping)
                break;
            if (undoStep(journal_, *read.record) != Progress::Ran)
                break;
        }
        return false;
    }
    return true;
}

bool LawDataSwap::finish() const
{
    return recover(journal_);
}

LawDataSwap::Progress LawDataSwap::recoverStep(const QString &journal)
{
    const Journal::Read read = Journal::read(journal);
    if (!read.exists)
        return Progress::Done;
    if (!read.record) {
        const std::optional<QString> aside = Journal::setAside(journal);
        qWarning().noquote() << "The law-data update journal" << journal << "cannot be followed ("
                             << read.problem << "); it is kept as"
                             << aside.value_or(QStringLiteral("it was"))
                             << "and the law data is left as it is";
        return aside ? Progress::Ran : Progress::Stuck;
    }
    if (read.record->step == Step::Swapping)
        return undoStep(journal, *read.record);
    return cleanupStep(journal, *read.record);
}

namespace {

// Runs the recovery's steps until none is left, or until enough (the record as it stands then)
// says the rest may wait.
bool recoverUntil(const QString &journal,
                  const std::function<bool(const LawSwapJournal::Record &)> &enough)
{
    for (int step = 0; step < MaxRecoverySteps; ++step) {
        if (enough) {
            const Journal::Read read = Journal::read(journal);
            if (read.record && enough(*read.record))
                return true;
        }
        switch (LawDataSwap::recoverStep(journal)) {
        case LawDataSwap::Progress::Done:
            return true;
        case LawDataSwap::Progress::Stuck:
            return false;
        case LawDataSwap::Progress::Ran:
            break;
        }
    }
    qWarning().noquote() << "The law-data update of" << journal
                         << "did not end; left for the next start";
    return false;
}

} // namespace

bool LawDataSwap::recoverTargets(const QString &journal)
{
    return recoverUntil(journal, targetsInPlace);
}

bool LawDataSwap::recover(const QString &journal)
{
    return recoverUntil(journal, {});
}

} // namespace jurnith
