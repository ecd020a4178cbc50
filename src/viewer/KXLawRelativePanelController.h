// KXLawRelativePanelController: the sheet of the laws related to one law, strong and weak.
#pragma once

#include <QDialog>
#include <QList>
#include <QVariantMap>

#include <functional>

class QTableWidget;

namespace jurnith {

class LawDetailSql;
class LawSql;

class KXLawRelativePanelController : public QDialog
{
    Q_OBJECT

public:
    // Opens the law of a double-clicked row (a law-reference record {horeID, horeName, pubDesc}).
    using LawOpener = std::function<void(const QVariantMap &record)>;

    explicit KXLawRelativePanelController(QWidget *window);

    // The owner keeps these objects; the panel never opens, closes or deletes them.
    void setLawSql(LawSql *sql) { lawSql_ = sql; }
    LawSql *lawSql() const { return lawSql_; }
    void setDetailSql(LawDetailSql *sql) { detailSql_ = sql; }
    LawDetailSql *detailSql() const { return detailSql_; }
    void setParentDoc(QObject *document) { parentDoc_ = document; }
    QObject *parentDoc() const { return parentDoc_; }
    void setLawOpener(LawOpener opener) { lawOpener_ = std::move(opener); }

    QDialog *relativePanel() { return this; }
    QTableWidget *strongRelativeTable() const { return strongRelativeTable_; }
    QTableWidget *weakRelativeTable() const { return weakRelativeTable_; }
    const QList<QVariantMap> &strongArray() const { return strongArray_; }
    const QList<QVariantMap> &weakArray() const { return weakArray_; }

    // Reads the links again: strong links first, then kana order.
    void reloadData();
    // Ends the sheet, then opens the law of the table's selected row; nothing without one.
    void relatibeDoubleAction(QTableWidget *table);
    // Ends the sheet with the code -1.
    void actionClose();

private:
    void fillTable(QTableWidget *table, const QList<QVariantMap> &rows);

    QTableWidget *strongRelativeTable_ = nullptr;
    QTableWidget *weakRelativeTable_ = nullptr;
    QObject *parentDoc_ = nullptr;
    LawSql *lawSql_ = nullptr;
    LawDetailSql *detailSql_ = nullptr;
    LawOpener lawOpener_;
    QList<QVariantMap> strongArray_;
    QList<QVariantMap> weakArray_;
};

} // namespace jurnith
