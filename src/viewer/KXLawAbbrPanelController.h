// KXLawAbbrPanelController: the sheet that chooses the name (full name or abbreviation) of a law.
#pragma once

#include <QDialog>
#include <QStringList>

#include <cstdint>

class QTableWidget;
class QTableWidgetItem;

namespace jurnith {

class LawAbbrSql;
class LawSql;

class KXLawAbbrPanelController : public QDialog
{
    Q_OBJECT

public:
    explicit KXLawAbbrPanelController(QWidget *window);

    void setHoreID(std::int64_t horeID) { horeID_ = horeID; }
    std::int64_t horeID() const { return horeID_; }
    // The law-record object and the store the panel reads and writes; the app-wide ones unless
    // set (a test sets its own).
    void setSources(LawSql *baseSql, LawAbbrSql *abbrSql);

    QDialog *abbrPanel() { return this; }
    QTableWidget *abbrTable() const { return abbrTable_; }
    // Row 0 the full name, rows 1 to 7 the abbreviations up to the first missing one.
    const QStringList &abbrArray() const { return abbrArray_; }
    int abbrSelect() const { return abbrSelect_; }

    void reloadData();
    // A click in the check column of a row.
    void chooseRow(int row);
    // Ends the sheet with the code -1.
    void closeAction();

private:
    LawSql *baseSql() const;
    LawAbbrSql *abbrSql() const;
    void checkClicked(QTableWidgetItem *item);
    void fillTable();

    QTableWidget *abbrTable_ = nullptr;
    std::int64_t horeID_ = 0;
    QStringList abbrArray_;
    int abbrSelect_ = 0;
    bool ownSources_ = false;
    LawSql *baseSql_ = nullptr;
    LawAbbrSql *abbrSql_ = nullptr;
    bool filling_ = false;
};

} // namespace jurnith
