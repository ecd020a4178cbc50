// The record of a law-data update in progress: the folders it replaces, the work folder it keeps
// beside each, and how far it got. Written whole and atomically at each step; read back at the
// next start, where only a record read whole (its version, every line, its checksum) is followed.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace jurnith {

class LawSwapJournal
{
public:
    enum class Step {
        Staging, // work folders made; downloads and unpacking go there; no target touched
        Swapping, // every staged folder is ready; targets move aside and staged folders move in
        Committed, // every staged folder is in use; the work folders (with the old data) go
        Undone, // every target holds its old data again; the work folders (with the new) go
    };
    struct Target
    {
        QString path; // the folder the update replaces, absolute and clean
        QString work; // the name of its work folder, in the same parent folder
        bool hadOld = false; // the target held data when the swap began
    };
    struct Record
    {
        Step step = Step::Staging;
        QList<Target> targets;
    };

    // What reading a journal found: no journal, a record, or one that cannot be followed
    // (the reason for the log).
    struct Read
    {
        bool exists = false;
        std::optional<Record> record;
        QString problem;
    };

    // The most targets a record holds, and the most bytes of a journal.
    static constexpr int MaxTargets = 8;
    static constexpr qint64 MaxBytes = 64 * 1024;

    static QByteArray serialize(const Record &record);
    // The record of a journal's text; nothing when the text is not one record whole.
    static std::optional<Record> parse(const QByteArray &text, QString *problem = nullptr);

    static Read read(const QString &path);
    // Replaces the journal with the record and makes that durable before it answers.
    static bool write(const QString &path, const Record &record);
    // Removes the journal (durably); true when it is gone.
    static bool remove(const QString &path);
    // Moves a journal that cannot be followed to a name of its own beside it, never replacing a
    // file; answers that name, or nothing when it could not be moved.
    static std::optional<QString> setAside(const QString &path);

    // Whether a name is one the update gives its work folders (".jurnith-update-" and six letters
    // or digits).
    static bool isWorkFolderName(QStringView name);
    static QString stepName(Step step);
};

} // namespace jurnith
