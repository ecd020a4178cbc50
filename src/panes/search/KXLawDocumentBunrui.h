// KXLawDocumentBunrui: the pane that lists the laws of a classification and their provisions.
#pragma once

#include "panes/search/KXLawDocumentResults.h"

#include <QList>
#include <QVariantMap>

#include <cstdint>

class QComboBox;
class QStringListModel;
class QTabWidget;
class QTableView;

namespace jurnith {

class LawSql;

// The HORE_TYPE mask of the laws a category lists: categories up to 50 by the type popup's tag,
// 51 the court rules, 52 and above the treaties.
std::uint32_t bunruiTypeMask(int categoryId, int typeTag);

class KXLawDocumentBunrui : public KXLawDocumentResults
{
    Q_OBJECT

public:
    // The category side keeps this width.
    static constexpr int CategoryAreaWidth = 286;

    explicit KXLawDocumentBunrui(QWidget *parent = nullptr);
    ~KXLawDocumentBunrui() override;

    QTabWidget *bunruiTabView() const { return bunruiTabView_; }
    QComboBox *typePopup() const { return typePopup_; }
    QTableView *domesticTableView() const { return domesticTableView_; }
    QTableView *internationalTableView() const { return internationalTableView_; }
    const QList<QVariantMap> &domesticBunruiArray() const { return domesticBunruiArray_; }
    const QList<QVariantMap> &internationalBunruiArray() const { return internationalBunruiArray_; }

    // The law-record object the lists are read from; unset, the app-wide one.
    void setLawSource(LawSql *lawSql) { lawSql_ = lawSql; }

    // Fills the two category lists once (later calls append, as the lists are never refreshed).
    void createCategory();
    // Lists the laws of one category with the type popup's mask.
    void collectCategoryHore(int categoryId);
    // Lists the provisions of one law.
    void assembleHore(const QVariantMap &record);
    void actionTypePopup() override;

private:
    QTableView *makeCategoryTable(QStringListModel *model);
    void categorySelected(const QTableView *table, const QList<QVariantMap> &categories);
    void resultSelected();
    LawSql *lawSql() const;

    QTabWidget *bunruiTabView_ = nullptr;
    QComboBox *typePopup_ = nullptr;
    QTableView *domesticTableView_ = nullptr;
    QTableView *internationalTableView_ = nullptr;
    QStringListModel *domesticModel_ = nullptr;
    QStringListModel *internationalModel_ = nullptr;
    QList<QVariantMap> domesticBunruiArray_;
    QList<QVariantMap> internationalBunruiArray_;
    LawSql *lawSql_ = nullptr;
};

} // namespace jurnith
