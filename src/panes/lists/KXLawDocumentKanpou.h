// KXLawDocumentKanpou: the gazette pane: a search of the gazette's texts by words and kind, and
// the page of the selected entry.
#pragma once

#include "panes/lists/ListPagePane.h"

#include <cstdint>

class QComboBox;

namespace jurnith {

class KanpouTableModel;
class LawKanpouSql;

class KXLawDocumentKanpou : public ListPagePane
{
    Q_OBJECT

public:
    explicit KXLawDocumentKanpou(QWidget *parent = nullptr);

    QComboBox *typePopup() const { return typePopup_; }
    QTableView *kanpouTable() const { return resultTable_; }
    // The gazette reader; unset, the application's is taken when it is needed.
    void setKanpouSql(LawKanpouSql *sql) { kanpouSql_ = sql; }

    // The query field's text searched now, or the running search cancelled.
    void findKanpou(const QString &query);
    void actionFind() override;
    void actionTypePopup() override;
    void reloadResultTableView() override;
    // Writes and shows the page of a gazette record.
    PageOutcome showKanpou(std::int64_t recId);

protected:
    Search prepareSearch() override;
    void showRow(const QVariantMap &row) override;

private:
    LawKanpouSql *kanpouSql() const;

    KanpouTableModel *kanpouModel_ = nullptr;
    QComboBox *typePopup_ = nullptr;
    LawKanpouSql *kanpouSql_ = nullptr;
    QString query_;
};

} // namespace jurnith
