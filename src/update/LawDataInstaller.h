// Puts downloaded law data in place: each archive is unpacked whole into a staging folder in its
// target's work folder and checked there; the staged folders are then swapped in together
// (LawDataSwap).
#pragma once

#include "platform/UnzipArchive.h"

#include <QByteArray>
#include <QString>

namespace jurnith {

class LawDataInstaller
{
public:
    // What a folder must hold to be used: the law data (hore_base.db with its tables) or the
    // gazette (hore_kanpou.db with its tables).
    enum class Content { Law, Gazette };

    // archive: a downloaded zip; staging: the folder it is unpacked to, in the work folder beside
    // the folder it replaces (LawDataSwap::stagingOf); marker: the database a usable folder
    // holds ("hore_base.db", "hore_kanpou.db").
    struct Archive
    {
        QString archive;
        QString staging;
        QString marker;
        Content content = Content::Law;
    };

    // Unpacks an archive into its staging folder, replacing any earlier one, and checks
    // it: the marker is there (an archive whose entries lie in one top folder counts as that
    // folder), its databases are readable with their tables, and SQLite's quick check passes on
    // each database at its top. The space the archive states must be free first, and the
    // unpacking stays within limits. Safe on a worker thread: it touches nothing the application
    // reads. Answers whether the staging folder is ready; else *error says why (for the user)
    // and nothing is left behind.
    static bool stage(const Archive &archive, const QByteArray &password,
                      const UnzipArchive::Limits &limits, QString *error);

    // Where an archive is unpacked before its data folder is known: beside its staging folder.
    static QString unpackingOf(const QString &staging);
    // Removes a folder, or a link in its place (never what the link points to).
    static bool removeFolder(const QString &path);
    // Makes the entries of a folder (renames, removals, new files) durable.
    static bool syncFolder(const QString &path);
};

} // namespace jurnith
