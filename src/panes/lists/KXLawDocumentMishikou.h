// KXLawDocumentMishikou: the pane of laws not yet in force, found by words.
#pragma once

#include "panes/lists/LawListPagePane.h"

namespace jurnith {

class KXLawDocumentMishikou : public LawListPagePane
{
    Q_OBJECT

public:
    explicit KXLawDocumentMishikou(QWidget *parent = nullptr);

    // Writes and shows the page of a law not yet in force.
    PageOutcome showMishiko(std::int64_t horeId);

protected:
    Search prepareSearch() override;
    void showRow(const QVariantMap &row) override;
    QVariant nameCell(const QVariantMap &record, int role) const override;
};

} // namespace jurnith
