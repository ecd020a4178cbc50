// KXLawAppController: the application object's controller, holder of the app-wide objects.
#pragma once

#include "CircledNumbers.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QMainWindow;
class QMenuBar;
class QTemporaryDir;

namespace jurnith {

class KXLawHistoryBookmarkController;
class KXLawMyCategoryObject;
class KXLawPreferences;
class KXLawRangeCategoryController;
class LawAbbrSql;
class LawKanpouSql;
class LawOutlineSql;
class LawSql;
class LawSqlRenovate;
class LawUserDBSql;

class KXLawAppController : public QObject
{
    Q_OBJECT

public:
    // Records itself in gAppController and makes the colours of the process.
    explicit KXLawAppController(QObject *parent = nullptr);
    ~KXLawAppController() override;

    // ---- the app-wide database objects: plain get and set, no ownership, no locking ----
    LawSql *lawSql() const { return lawSql_; }
    void setLawSql(LawSql *sql) { lawSql_ = sql; }
    LawSqlRenovate *searchSql() const { return searchSql_; }
    void setSearchSql(LawSqlRenovate *sql) { searchSql_ = sql; }
    LawSqlRenovate *horejyoSql() const { return horejyoSql_; }
    void setHorejyoSql(LawSqlRenovate *sql) { horejyoSql_ = sql; }
    LawOutlineSql *outlineSql() const { return outlineSql_; }
    void setOutlineSql(LawOutlineSql *sql) { outlineSql_ = sql; }
    LawKanpouSql *kanpouSql() const { return kanpouSql_; }
    void setKanpouSql(LawKanpouSql *sql) { kanpouSql_ = sql; }
    LawAbbrSql *abbrSql() const { return abbrSql_; }
    void setAbbrSql(LawAbbrSql *sql) { abbrSql_ = sql; }
    LawUserDBSql *userSql() const { return userSql_; }
    void setUserSql(LawUserDBSql *sql) { userSql_ = sql; }
    KXLawMyCategoryObject *myCategory() const { return myCategory_; }
    void setMyCategory(KXLawMyCategoryObject *category) { myCategory_ = category; }
    KXLawRangeCategoryController *rangeCategoryController() const
    {
        return rangeCategoryController_;
    }
    void setRangeCategoryController(KXLawRangeCategoryController *controller)
    {
        rangeCategoryController_ = controller;
    }

    bool flagStartup() const { return flagStartup_; }
    void setFlagStartup(bool flag) { flagStartup_ = flag; }

    // ---- circled numbers (any thread) ----
    QString convertMaru(const QString &text) const { return circledNumbers().convertMaru(text); }
    QString convertMaruToZen(const QString &text) const
    {
        return circledNumbers().convertMaruToZen(text);
    }
    const CircledNumbers &circledNumbers() const;

    // ---- stylesheets and range defaults (main thread) ----
    // Writes KXLawBrowser.css for the theme, direction and font of the defaults, then the
    // vertical stylesheet; answers whether both were written.
    bool copyCSS();
    bool copyCSSForTate();
    void loadRange();
    static QString versionFromCredits(const QString &credits);

    // A private folder for temporary files of this run, removed at quit.
    QString temporaryFolder() const;

private:
    LawSql *lawSql_ = nullptr;
    LawSqlRenovate *searchSql_ = nullptr;
    LawSqlRenovate *horejyoSql_ = nullptr;
    LawOutlineSql *outlineSql_ = nullptr;
    LawKanpouSql *kanpouSql_ = nullptr;
    LawAbbrSql *abbrSql_ = nullptr;
    LawUserDBSql *userSql_ = nullptr;
    KXLawMyCategoryObject *myCategory_ = nullptr;
    KXLawRangeCategoryController *rangeCategoryController_ = nullptr;

    bool flagStartup_ = false;
    bool flagTerminate_ = false;

    std::unique_ptr<CircledNumbers> circledNumbers_;
    std::unique_ptr<QTemporaryDir> temporaryFolder_;
};

} // namespace jurnith
