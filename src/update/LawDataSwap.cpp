// The swap of the law-data folders as one.
#include "LawDataSwap.h"

#include "LawDataInstaller.h"
#include "platform/Localized.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace jurnith {

namespace {

const QByteArray Begun = QByteArrayLiteral("law-data swap: begun\n");
const QByteArray Committed = QByteArrayLiteral("law-data swap: committed\n");

// Makes a rename in a folder durable before the next step relies on it.
void syncFolder(const QString &path)
{
    const int descriptor
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

bool writeJournal(const QString &path, const QByteArray &state)
{
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(state) == state.size()
        && file.commit();
    if (written)
        syncFolder(QFileInfo(path).path());
    return written;
}

enum class JournalState { None, Begun, Committed, Unreadable };

JournalState readJournal(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return JournalState::None;
    if (!file.open(QIODevice::ReadOnly))
        return JournalState::Unreadable;
    const QByteArray state = file.read(256);
    if (state == Committed)
        return JournalState::Committed;
    // A journal that is not the committed one was written before the commit: the swap is undone.
    return JournalState::Begun;
}

bool rename(const QString &from, const QString &to)
{
    if (!QDir().rename(from, to))
        return false;
    syncFolder(QFileInfo(to).path());
    return true;
}

bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

LawDataSwap::LawDataSwap(QStringList targets, QString journal)
    : targets_(std::move(targets))
    , journal_(std::move(journal))
{
}

int LawDataSwap::stepCount() const
{
    return int(3 * targets_.size() + 3);
}

LawDataSwap::Step LawDataSwap::stepAt(int step) const
{
    const int n = int(targets_.size());
    if (step == 0)
        return { Kind::WriteBegun, -1 };
    if (step <= n)
        return { Kind::MoveAside, step - 1 };
    if (step <= 2 * n)
        return { Kind::MoveIn, step - 1 - n };
    if (step == 2 * n + 1)
        return { Kind::WriteCommitted, -1 };
    if (step <= 3 * n + 1)
        return { Kind::RemoveOld, step - 2 - 2 * n };
    return { Kind::RemoveJournal, -1 };
}

bool LawDataSwap::runStep(int step, QString *error)
{
    const Step at = stepAt(step);
    const QString target = at.target >= 0 ? targets_.at(at.target) : QString();
    bool done = true;
    switch (at.kind) {
    case Kind::WriteBegun:
        for (const QString &each : targets_) {
            if (!QFileInfo(LawDataInstaller::stagingOf(each)).isDir()
                || !LawDataInstaller::removeFolder(LawDataInstaller::asideOf(each)))
                done = false;
        }
        done = done && writeJournal(journal_, Begun);
        break;
    case Kind::MoveAside:
        done = !exists(target) || rename(target, LawDataInstaller::asideOf(target));
        break;
    case Kind::MoveIn:
        done = rename(LawDataInstaller::stagingOf(target), target);
        break;
    case Kind::WriteCommitted:
        done = writeJournal(journal_, Committed);
        break;
    case Kind::RemoveOld:
        done = LawDataInstaller::removeFolder(LawDataInstaller::asideOf(target));
        break;
    case Kind::RemoveJournal:
        done = QFile::remove(journal_) || !QFileInfo::exists(journal_);
        break;
    }
    if (!done && error)
        *error = localized("LawUpdateNoFolder");
    return done;
}

bool LawDataSwap::commit(QString *error)
{
    const int committed = 2 * int(targets_.size()) + 1;
    for (int step = 0; step <= committed; ++step) {
        if (runStep(step, error))
            continue;
        // Nothing of the new data stays in use: the old folders go back, the staged ones away.
        if (step == 0)
            QFile::remove(journal_);
        recover(targets_, journal_);
        for (const QString &target : targets_)
            LawDataInstaller::discardStaging(target);
        return false;
    }
    return true;
}

void LawDataSwap::removeOld()
{
    for (int step = 2 * int(targets_.size()) + 2; step < stepCount(); ++step) {
        if (!runStep(step, nullptr)) {
            qWarning().noquote() << "The replaced law data could not all be removed";
            recover(targets_, journal_);
            return;
        }
    }
}

bool LawDataSwap::run(QString *error)
{
    if (!commit(error))
        return false;
    removeOld();
    return true;
}

bool LawDataSwap::recover(const QStringList &targets, const QString &journal)
{
    const JournalState state = readJournal(journal);
    if (state == JournalState::Unreadable) {
        qWarning().noquote() << "The law-data swap journal" << journal << "cannot be read";
        return false;
    }
    bool restored = true;
    for (const QString &target : targets) {
        const QString staging = LawDataInstaller::stagingOf(target);
        const QString aside = LawDataInstaller::asideOf(target);
        if (state == JournalState::Committed) {
            // Every staged folder was moved in before the commit was written.
            if (!exists(target) && exists(staging))
                restored = rename(staging, target) && restored;
        } else if (state == JournalState::Begun) {
            // A staged folder that is gone was moved in: it goes back out before the old one
            // returns. Without an old one (a first installation) the new one is simply removed.
            if (!exists(staging) && exists(target) && !rename(target, staging))
                restored = false;
            if (!exists(target) && exists(aside) && !rename(aside, target))
                restored = false;
        } else if (!exists(target) && QFileInfo(aside).isDir()) {
            // No swap under way, yet the old folder is aside: it is the last data known whole.
            restored = rename(aside, target) && restored;
        }
    }
    if (!restored) {
        qWarning().noquote() << "The law-data folders could not be put back; kept for the next start";
        return false;
    }
    for (const QString &target : targets) {
        LawDataInstaller::discardStaging(target);
        if (exists(target))
            LawDataInstaller::removeFolder(LawDataInstaller::asideOf(target));
    }
    QFile::remove(journal);
    return true;
}

} // namespace jurnith
