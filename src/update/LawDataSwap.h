// Swaps staged law-data folders in as one: every target moves aside, every staged folder takes
// its target's name, and only then are the old folders removed. A journal written before the
// first move says how far the swap got, so that a swap cut short (a crash, a power cut) is
// completed or undone for all folders together at the next start: never new law data with an old
// gazette.
#pragma once

#include <QString>
#include <QStringList>

namespace jurnith {

class LawDataSwap
{
public:
    // targets: the folders to replace, each with its ready "<target>.new"; journal: the file that
    // records the swap (beside the library).
    LawDataSwap(QStringList targets, QString journal);

    // The swap's file operations, in order; each one is a single rename, removal or journal
    // write, so a crash falls between two of them.
    int stepCount() const;
    bool runStep(int step, QString *error);
    // Runs the steps up to the commit: afterwards the new folders are in use. A failure undoes
    // the swap (both old folders in use, the staged ones removed) and answers false.
    bool commit(QString *error);
    // The steps after the commit: the old folders and the journal are removed (slow for a large
    // library; safe on a worker thread, it touches only the old folders). What it cannot remove
    // is logged and left to the next start.
    void removeOld();
    // commit(), then removeOld() when it succeeded.
    bool run(QString *error);

    // At start-up, before anything reads the targets: completes a committed swap or undoes one
    // that was not, then removes every staging, unpacking and old folder of the targets and the
    // journal. Answers false when a folder could not be put back (the journal then stays for the
    // next start).
    static bool recover(const QStringList &targets, const QString &journal);

private:
    enum class Kind { WriteBegun, MoveAside, MoveIn, WriteCommitted, RemoveOld, RemoveJournal };
    struct Step
    {
        Kind kind;
        int target;
    };
    Step stepAt(int step) const;

    QStringList targets_;
    QString journal_;
};

} // namespace jurnith
