// KXLawDocumentNumber: the pane that finds laws by era, year and number of promulgation.
#pragma once

#include "panes/search/KXLawDocumentResults.h"

class QComboBox;
class QLineEdit;
class QScrollArea;

namespace jurnith {

// The promulgation number a number field holds: full-width digits are read as digits, then the
// leading integer is taken as the platform reads one (white space, a sign, digits; none is 0); a
// number below 1 is -1, no condition on the number.
int promulgationNumber(const QString &text);

class KXLawDocumentNumber : public KXLawDocumentResults
{
    Q_OBJECT

public:
    // The option area keeps this width.
    static constexpr int OptionAreaWidth = 264;

    explicit KXLawDocumentNumber(QWidget *parent = nullptr);
    ~KXLawDocumentNumber() override;

    QScrollArea *leftScrollView() const { return leftScrollView_; }
    QComboBox *eraPopup() const { return eraPopup_; }
    QComboBox *yearPopup() const { return yearPopup_; }
    QComboBox *typePopup() const { return typePopup_; }
    QLineEdit *queryField() const { return queryField_; }

    void searchQuery(const QVariant &object) override;
    void actionFind() override;
    void actionYearPopup();
    void actionTypePopup() override;
    // Rebuilds the year menu for the chosen era, then searches.
    void actionEraPopup();
    // The search, on the main thread; it runs to its end.
    void searchHoreNumber();
    void typePopupSelectItemWithTag(int tag);
    void resultSingleAction() override;
    void sortColumn(int index) override;

private:
    void buildOptionArea();
    void headerClicked(int index);

    QScrollArea *leftScrollView_ = nullptr;
    QComboBox *eraPopup_ = nullptr;
    QComboBox *yearPopup_ = nullptr;
    QComboBox *typePopup_ = nullptr;
    QLineEdit *queryField_ = nullptr;
};

} // namespace jurnith
