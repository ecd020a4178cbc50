// KXLawDocumentHaishi: the pane of repealed laws, found by words, law type and kind of repeal.
#pragma once

#include "panes/lists/LawListPagePane.h"

class QComboBox;

namespace jurnith {

class KXLawDocumentHaishi : public LawListPagePane
{
    Q_OBJECT

public:
    explicit KXLawDocumentHaishi(QWidget *parent = nullptr);

    QComboBox *typePopup() const { return typePopup_; }
    QComboBox *haishiTypePopup() const { return haishiTypePopup_; }

    void actionTypePopup() override { actionFind(); }
    void actionHaishiTypePopup() { actionFind(); }
    // Writes and shows the page of a repealed law.
    PageOutcome showHaishi(std::int64_t horeId);

protected:
    Search prepareSearch() override;
    void showRow(const QVariantMap &row) override;
    QVariant nameCell(const QVariantMap &record, int role) const override;

private:
    QComboBox *typePopup_ = nullptr;
    QComboBox *haishiTypePopup_ = nullptr;
};

} // namespace jurnith
