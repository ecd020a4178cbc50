// KXLawDocumentBunrui: the pane that lists the laws of a classification and their provisions.
#include "panes/search/KXLawDocumentBunrui.h"

#include "panes/common/LawRowTables.h"
#include "panes/common/PaneHost.h"
#include "panes/common/PaneRecordKeys.h"
#include "panes/common/PreviewLine.h"
#include "panes/common/SearchOptions.h"
#include "db/LawSql.h"
#include "db/LawTypes.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "services/AppServices.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace jurnith {

namespace {

// Lists the laws of a picked category and, for a picked law, its provisions. createCategory fills
// a domestic and an international list; selecting a row in either leads through categorySelected
// to collectCategoryHore, which queries the laws with a mask from bunruiTypeMask and fills the
// result table. Selecting a result then loads its preview rows through assembleHore. Table rows
// and the record arrays behind them share the same order, so a row number serves as the array
// index throughout.
struct TypeItem
{
    int tag;
    const char *key;
};
// The tags are the numbers bunruiTypeMask switches on, and the array order is the order of the
// pop-up; changing a tag means changing the switch as well.
constexpr TypeItem kTypeItems[] = {
    { 0, "TypeAll" }, { 1, "TypeHouritsu" }, { 2, "TypeSeirei" },  { 3, "Fushourei" },
    { 4, "Kunrei" },  { 5, "Kokuji" },       { 6, "Sankousiryo" },
};

// The last domestic category; from the next one on the categories hold treaties.
constexpr int CourtRulesCategory = 51;

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

// The category is tested before the tag, so the pop-up matters only up to category 50. Category 12
// with tag 2 gives Seirei and Tyokurei; category 51 gives SaibanKisoku and category 60 gives
// Jyouyaku, whatever the tag.
std::uint32_t bunruiTypeMask(int categoryId, int typeTag)
{
    if (categoryId > CourtRulesCategory)
        return HoreType::Jyouyaku;
    if (categoryId == CourtRulesCategory)
        return HoreType::SaibanKisoku;
    switch (typeTag) {
    case 1:
        return HoreType::Kenpou | HoreType::Houritsu;
    case 2:
        return HoreType::Seirei | HoreType::Tyokurei;
    case 3:
        return HoreType::Fushourei;
    case 4:
        return HoreType::Kunrei;
    case 5:
        return HoreType::Kokuji;
    case 6:
        return HoreType::Sankousiryo;
    // Tag 0 ends here, as does a tag not in the list. This mask leaves out Kunrei, Kokuji and
    // Sankousiryo, which are listed only by their own tags 4 to 6.
    default:
        return HoreType::Kenpou | HoreType::Houritsu | HoreType::Seirei | HoreType::Tyokurei
            | HoreType::Fushourei;
    }
}

KXLawDocumentBunrui::KXLawDocumentBunrui(QWidget *parent)
    : KXLawDocumentResults(parent)
    , domesticModel_(new QStringListModel(this))
    , internationalModel_(new QStringListModel(this))
{
    // Selecting a category starts the listing at once, so the query button and the range controls
    // inherited from the results pane have no role here.
    queryButton_->hide();
    for (QWidget *unused :
         { static_cast<QWidget *>(rangeBunruiRadio_), static_cast<QWidget *>(rangeMyCategoryRadio_),
           static_cast<QWidget *>(bunruiButton_), static_cast<QWidget *>(myCategoryButton_) })
        unused->hide();

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    typePopup_ = new QComboBox(left);
    for (const TypeItem &item : kTypeItems)
        typePopup_->addItem(localized(item.key), item.tag);
    // The activated signal comes only from the user's choice, not from filling the pop-up or
    // setting its index in code.
    connect(typePopup_, &QComboBox::activated, this, [this] { actionTypePopup(); });
    auto *typeRow = new QFormLayout;
    typeRow->addRow(localized("HoreType"), typePopup_);
    leftLayout->addLayout(typeRow);
    bunruiTabView_ = new QTabWidget(left);
    domesticTableView_ = makeCategoryTable(domesticModel_);
    internationalTableView_ = makeCategoryTable(internationalModel_);
    bunruiTabView_->addTab(domesticTableView_, localized("BunruiDomestic"));
    bunruiTabView_->addTab(internationalTableView_, localized("BunruiInternational"));
    bunruiTabView_->widget(0)->setObjectName(QStringLiteral("1"));
    bunruiTabView_->widget(1)->setObjectName(QStringLiteral("2"));
    leftLayout->addWidget(bunruiTabView_, 1);
    leftLayout->addWidget(addMyCategoryButton_);
    layOut(left, CategoryAreaWidth);

    // A view gets its selection model from setModel, which makeCategoryTable has already called.
    // Setting another model on the table later would replace the selection model and leave this
    // connection behind on the old one.
    connect(domesticTableView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { categorySelected(domesticTableView_, domesticBunruiArray_); });
    connect(internationalTableView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { categorySelected(internationalTableView_, internationalBunruiArray_); });
    connect(resultTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &KXLawDocumentBunrui::resultSelected);
}

KXLawDocumentBunrui::~KXLawDocumentBunrui() = default;

QTableView *KXLawDocumentBunrui::makeCategoryTable(QStringListModel *model)
{
    auto *table = new QTableView(this);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

LawSql *KXLawDocumentBunrui::lawSql() const
{
    // A source given through setLawSource wins over the application-wide one. With neither, the
    // result is null, which the callers test for.
    if (lawSql_)
        return lawSql_;
    return AppServices::current() ? AppServices::current()->lawSql() : nullptr;
}

void KXLawDocumentBunrui::createCategory()
{
    LawSql *sql = lawSql();
    if (!sql)
        return;
    // One guard covers both reads, so no other holder of the guard can use the connection between
    // the two lists.
    auto lock = sql->guard();
    auto read = [sql](bool domestic, QList<QVariantMap> &list, QStringListModel *model) {
        int categoryId = 0;
        std::string_view name;
        while (domestic ? sql->getCategoryDomesticTableIdName(categoryId, name)
                        : sql->getCategoryInternationalTableIdName(categoryId, name)) {
            list.append({ { CAT_ID, categoryId }, { CAT_LABEL, fromUtf8(name) } });
        }
        QStringList labels;
        // The labels are rebuilt from the whole array rather than from the new entries alone, so
        // that row n of the table stays entry n of the array, which categorySelected relies on.
        for (const QVariantMap &entry : list)
            labels.append(entry.value(CAT_LABEL).toString());
        model->setStringList(labels);
    };
    read(true, domesticBunruiArray_, domesticModel_);
    read(false, internationalBunruiArray_, internationalModel_);
}

void KXLawDocumentBunrui::categorySelected(const QTableView *table,
                                           const QList<QVariantMap> &categories)
{
    const QList<int> rows = sortedSelectedRows(table);
    // Clearing a selection also arrives here, with no rows; the laws already listed then stay as
    // they are.
    if (rows.isEmpty() || rows.first() >= categories.size())
        return;
    collectCategoryHore(categories.at(rows.first()).value(CAT_ID).toInt());
}

void KXLawDocumentBunrui::collectCategoryHore(int categoryId)
{
    // The old rows go first, so with no law source, or a statement that cannot be made, the table
    // ends up empty rather than showing the previous category.
    resultArray_.clear();
    const int tag = selectedPopupTag(typePopup_);
    if (LawSql *sql = lawSql()) {
        auto lock = sql->guard();
        if (sql->makeCategorySearchStatement(bunruiTypeMask(categoryId, tag), categoryId, false)) {
            LawSearchRow row;
            while (sql->procCategorySearch(row)) {
                // The row's text fields are turned into QStrings of their own before the next step
                // of the query reuses the row.
                resultArray_.append(QVariantMap {
                    { HORE_ID, qint64(row.horeId) },
                    { HORE_NAME, fromUtf8(row.name) },
                    { CLMN_TYPE, quint32(row.horeType) },
                    { PUB_DESC, fromUtf8(row.pubDesc) },
                    { PUB_DATE, fromUtf8(row.pubDate) },
                    { LAST_DATE, fromUtf8(row.lastDate) },
                });
            }
        }
        // The statement is released while the guard is still held, and also when making it did not
        // succeed.
        sql->clearCategorySearchStatement();
    }
    showResults();
    // The new list has no law chosen yet, so there is nothing to add; resultSelected turns the
    // button on again.
    addMyCategoryButton_->setEnabled(false);
    if (parentDoc())
        parentDoc()->showStatusCount(resultArray_.size());
}

void KXLawDocumentBunrui::actionTypePopup()
{
    // The type applies to the domestic categories: the one chosen there is listed again.
    categorySelected(domesticTableView_, domesticBunruiArray_);
}

void KXLawDocumentBunrui::resultSelected()
{
    const QList<int> rows = selectedResultRows();
    if (rows.isEmpty())
        return;
    assembleHore(resultArray_.at(rows.first()));
    // A selection left in the preview table would refer to provisions of the previous law, so it
    // is dropped before the new rows are shown.
    previewTable_->clearSelection();
    reloadPreviewTable();
    addMyCategoryButton_->setEnabled(true);
}

void KXLawDocumentBunrui::assembleHore(const QVariantMap &record)
{
    previewArray_ = readPreviewRowsOfLaw(record.value(HORE_ID).toLongLong());
}

} // namespace jurnith
