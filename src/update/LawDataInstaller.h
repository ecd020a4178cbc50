// Puts downloaded law data in place: each archive is unpacked whole into a staging folder beside
// its target, and only then swapped in; a swap that was cut short is finished or undone at the
// next start.
#pragma once

#include <QByteArray>
#include <QString>

namespace jurnith {

class LawDataInstaller
{
public:
    // archive: a downloaded zip; target: the folder it becomes ("HoreDB" or "KanpouDB" of the
    // user's library); marker: the database a usable folder holds ("hore_base.db",
    // "hore_kanpou.db").
    struct Archive
    {
        QString archive;
        QString target;
        QString marker;
    };

    // Unpacks an archive into "<target>.new", replacing any earlier staging folder, and checks
    // that it holds the marker (an archive whose entries lie in one top folder counts as that
    // folder). Safe on a worker thread: it touches nothing the application reads. Answers
    // whether the staging folder is ready; else *error says why and nothing is left behind.
    static bool stage(const Archive &archive, const QByteArray &password, QString *error);

    // Swaps a ready staging folder in: the target goes aside to "<target>.old", the staging
    // folder takes its name, the old folder is removed. Run while nothing reads the target.
    static bool swapIn(const QString &target, QString *error);

    // At start-up, before anything reads the target: finishes a swap that stopped after the old
    // folder went aside, undoes one whose new folder is missing, and removes left-over staging
    // and old folders.
    static void recover(const QString &target);
};

} // namespace jurnith
