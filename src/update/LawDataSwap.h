// Swaps staged law-data folders in as one: every target moves aside, every staged folder takes
// its target's name, and only then are the old folders removed. The update keeps all its work in
// places of its own: a work folder beside each target (".jurnith-update-" and six letters,
// marked by a file inside it) holds the download, the staged and the set-aside folders. A
// journal (LawSwapJournal) names the targets and their work folders before any of them is made,
// and records each step before the next one relies on it, so that an update cut short (a crash,
// a power cut, a recovery itself cut short) is completed or undone for all folders together at
// the next start: never new law data with an old gazette, and never anything removed but what
// the update made.
#pragma once

#include "LawSwapJournal.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace jurnith {

class LawDataSwap
{
public:
    // Chooses a work folder beside each target (its parent folder is made when missing), records
    // them in the journal and then makes them. Nothing when a journal of an earlier update is
    // still there (it is finished at the next start) or a folder cannot be made; *error then says
    // why, for the user.
    static std::optional<LawDataSwap> prepare(const QStringList &targets, const QString &journal,
                                              QString *error);

    // Where the archive of a target is unpacked and checked, and where the downloads go.
    QString stagingOf(int target) const;
    QString downloadFolder() const;
    QString workFolderOf(int target) const;
    const QString &journal() const { return journal_; }

    // The swap's file operations, in order; each one is a single rename, removal or journal
    // write, so a crash falls between two of them.
    int stepCount() const;
    bool runStep(int step, QString *error);
    // Runs the steps up to the commit: afterwards the new folders are in use. A failure undoes
    // the swap (every old folder in use again, the staged ones back in the work folders) and
    // answers false; finish() then removes the work folders.
    bool commit(QString *error);
    // Ends what the journal records: after a commit the old folders, after a failed one or
    // without one the staged folders and downloads, and the work folders and the journal go.
    // Slow for a large library; safe on a worker thread (it touches only the work folders and
    // the journal). Answers false when something is left for the next start (logged).
    bool finish() const;

    // One step of the recovery of the journal's update: Done when there is none (left), Ran when
    // one file operation ran, Stuck when the next one cannot be run or the folders are not in a
    // state the journal explains (nothing is changed then; logged). A journal that cannot be read
    // whole is set aside under a name of its own and nothing else changes.
    enum class Progress { Done, Ran, Stuck };
    static Progress recoverStep(const QString &journal);
    // At start-up, before anything reads the targets: runs the steps until none is left. Every
    // step is safe to repeat: a recovery cut at any point ends, at the next start, with every
    // old folder or every new one in use. Answers false when it got stuck (the journal then
    // stays for the next start).
    static bool recover(const QString &journal);
    // The part of recover() that the law data waits for: runs the steps until every target
    // holds its complete data (old or new, as the journal says) and only the work folders are
    // left to remove, which recover() then does on any thread. Answers false when it got stuck.
    static bool recoverTargets(const QString &journal);

private:
    LawDataSwap(LawSwapJournal::Record record, QString journal);

    LawSwapJournal::Record record_;
    QString journal_;
};

} // namespace jurnith
