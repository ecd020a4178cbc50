// LawListPagePane: what the repealed and not-yet-in-force panes share: laws of a table of their
// own on the application's law object, and the page of the selected law.
#pragma once

#include "panes/lists/ListPagePane.h"

#include <cstdint>
#include <optional>

namespace jurnith {

class LawSql;

class LawListPagePane : public ListPagePane
{
    Q_OBJECT

public:
    // The law object of the searches and pages; unset, the application's is taken for the
    // searches and the window's own connection for the pages, which the main thread reads.
    void setLawSql(LawSql *sql) { lawSql_ = sql; }

    int resultRowCount() const override { return int(resultArray_.size()); }
    QVariant resultCell(int row, const QString &column, int role) const override;

protected:
    using ListPagePane::ListPagePane;

    LawSql *searchSql() const;
    LawSql *pageSql() const;
    // The name cell of a row.
    virtual QVariant nameCell(const QVariantMap &record, int role) const = 0;
    // The page of a law: its stored text made into a page, shown from the file of that kind.
    PageOutcome showLawPage(std::int64_t horeId, QStringView fileKind,
                            std::optional<QString> (*text)(LawSql &, std::int64_t),
                            QString (*page)(const QString &));

private:
    LawSql *lawSql_ = nullptr;
};

} // namespace jurnith
