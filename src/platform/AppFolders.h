// The folders the application keeps its files in, and where it finds the law data.
#pragma once

#include <QString>

namespace jurnith {

class AppFolders
{
public:
    // The library folder (application data), made when missing; the path is answered even when
    // it cannot be made.
    static QString filePathAppLibrary();
    // The cache folder, made when missing; answered even when it cannot be made.
    static QString filePathAppLibraryCaches();
    // The user folder Documents/Kestrion/LAW, made level by level; the home folder when it
    // cannot be made.
    static QString filePathDocumentLAW();
    // Documents/Kestrion, made when missing; the home folder when it cannot be made.
    static QString filePathDocument();

    // The law-data folder: the setting "HoreDB" when set; else HoreDB in the user's library
    // folder once it holds hore_base.db; else the installed library's place
    // share/JurnithBrowser/HoreDB beside the executable's bin folder.
    static QString lawDataFolder();
    // The gazette folder, by the same rule: "KanpouDB", the user's KanpouDB holding
    // hore_kanpou.db, share/JurnithBrowser/KanpouDB.
    static QString gazetteFolder();
    // share/JurnithBrowser beside the executable's folder.
    static QString installedShareFolder();

    // The reverse-domain prefix of the maker's names on the session bus (setting "MakerPrefix").
    static QString makerPrefix();
    static constexpr const char *DefaultMakerPrefix = "jp.co.kestrion";
};

} // namespace jurnith
