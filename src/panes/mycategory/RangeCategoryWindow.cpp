// RangeCategoryWindow: category check boxes, the laws of the clicked category, and the defaults
// that keep the range.
#include "panes/mycategory/RangeCategoryWindow.h"

#include "panes/mycategory/FolderWindowParts.h"
#include "panes/mycategory/LawListModel.h"
#include "panes/common/SearchOptions.h"
#include "db/LawSearchRows.h"
#include "db/LawSql.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace jurnith {

namespace {

// Lets the user choose law categories in two matrices of check boxes, domestic and treaty, lists
// the laws of the clicked category, and keeps the choice in the user defaults. showRangeCategory
// reads the defaults and categories and builds the boxes anew each time; a click on a box goes
// through clickCell to the query and on to reloadResultTable; saveRangeCategory writes the state
// of the boxes back. jikouRead_ and jyouyakuRead_ tell which matrix could be filled, and only such
// a matrix is saved.
constexpr int kFirstTreatyCategory = 52;
constexpr int kFirstCourtRuleCategory = 51;
constexpr int kMatrixColumns = 4;
// The position in this array is the type tag: it becomes the data of the popup entry and then the
// argument of rangeCategoryTypeMask. Reordering the keys would change which laws an entry finds.
const char *const kTypeKeys[] = { "TypeAll",  "TypeHouritsu", "TypeSeirei", "Fushourei",
                                  "Jyouyaku", "Kunrei",       "Kokuji",     "Sankousiryo" };

QString fromUtf8(std::string_view text)
{
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

int cellId(const QCheckBox *cell)
{
    // fillMatrix sets this property. A box without it would give 0, the id that savedCategoryIds
    // leaves out.
    return cell->property("categoryId").toInt();
}

} // namespace

// The order of the tests matters: the treaty matrix and categories from 51 up have a fixed mask,
// whatever type is chosen. So (false, 51, 3) gives 0x2000 and (false, 50, 0) gives 0x28D, while
// (false, 50, 3) is looked up by its tag.
std::uint32_t rangeCategoryTypeMask(bool treaty, int categoryId, int typeTag)
{
    if (treaty)
        return 0x2;
    if (categoryId >= kFirstCourtRuleCategory)
        return 0x2000;
    // Every type but treaties and the lower rules: constitution, acts, cabinet and imperial
    // orders, ministerial ordinances.
    if (typeTag == 0)
        return 0x28D;
    return lawTypeMaskForTag(typeTag);
}

// With all set, unchecked cells count too, since the all box turns them off: cells 3, 1 and 0, all
// unchecked, give the list 1, 3. Without it, 3 checked and 1 unchecked give just 3.
QList<qint64> savedCategoryIds(bool all, const QList<std::pair<int, bool>> &cells)
{
    QList<qint64> ids;
    for (const auto &[id, checked] : cells) {
        if (id != 0 && (all || checked))
            ids.append(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

RangeCategoryWindow::RangeCategoryWindow(LawData lawData, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , lawData_(std::move(lawData))
{
    // These windows never keep the application running once its browser windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(localized("RangeBunrui"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    // Builds one group box and hands its all box and grid back through the reference parameters,
    // which are the window's members. The stretch factors give the domestic matrix three quarters
    // of the spare height.
    auto makeMatrix
        = [this, left](QCheckBox *&all, QGridLayout *&grid, const char *key, bool treaty) {
              auto *box = new QGroupBox(localized(key), this);
              auto *boxLayout = new QVBoxLayout(box);
              all = new QCheckBox(localized("RangeAll"), box);
              boxLayout->addWidget(all);
              auto *scroll = new QScrollArea(box);
              auto *cells = new QWidget(scroll);
              grid = new QGridLayout(cells);
              scroll->setWidget(cells);
              scroll->setWidgetResizable(true);
              boxLayout->addWidget(scroll, 1);
              left->addWidget(box, treaty ? 1 : 3);
          };
    makeMatrix(jikouAllCheck_, jikouGrid_, "RangeDomestic", false);
    makeMatrix(jyouyakuAllCheck_, jyouyakuGrid_, "RangeTreaty", true);
    // The clicked signal is used because setChecked does not send it. The handlers and fillMatrix
    // can thus set boxes from code without setting off each other or a query.
    connect(jikouAllCheck_, &QCheckBox::clicked, this, &RangeCategoryWindow::actionJikouAllCheck);
    connect(jyouyakuAllCheck_, &QCheckBox::clicked, this,
            &RangeCategoryWindow::actionJyouyakuAllCheck);
    layout->addLayout(left, 3);

    auto *right = new QVBoxLayout;
    typePopup_ = new QComboBox(this);
    for (int tag = 0; tag < int(std::size(kTypeKeys)); ++tag)
        typePopup_->addItem(localized(kTypeKeys[tag]), tag);
    // activated comes from the user's choice only, and also when the same entry is chosen again.
    connect(typePopup_, &QComboBox::activated, this, &RangeCategoryWindow::actionTypePopup);
    right->addWidget(typePopup_);
    resultField_ = new QLabel(this);
    right->addWidget(resultField_);
    resultTable_ = new QTableView(this);
    resultModel_ = new LawListModel(resultArray_, this);
    resultTable_->setModel(resultModel_);
    resultTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    resultTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    resultTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultTable_->verticalHeader()->hide();
    resultTable_->horizontalHeader()->setStretchLastSection(true);
    connect(resultTable_, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.row() < resultArray_.size())
            emit previewRequested(this, resultArray_.at(index.row()).value(HORE_ID).toLongLong());
    });
    right->addWidget(resultTable_, 1);
    const CancelOkButtons buttons = addCancelOkRow(this, right);
    connect(buttons.cancel, &QPushButton::clicked, this, &RangeCategoryWindow::cancelRangeCategory);
    connect(buttons.ok, &QPushButton::clicked, this, &RangeCategoryWindow::saveRangeCategory);
    okButton_ = buttons.ok;
    layout->addLayout(right, 2);
    resize(1100, 640);
}

RangeCategoryWindow::~RangeCategoryWindow() = default;

std::vector<RangeCategoryWindow::Category> RangeCategoryWindow::readCategories(bool treaty) const
{
    std::vector<Category> categories;
    LawSql *lawSql = lawData_ ? lawData_() : nullptr;
    // Closed or absent law data gives the same empty list as a database without categories;
    // showRangeCategory tells the two apart for its message.
    if (!lawSql || !lawSql->isOpen())
        return categories;
    // The guard is held for the whole loop, as each call fetches the next category of one running
    // read.
    auto lock = lawSql->guard();
    int id = 0;
    std::string_view name;
    while (treaty ? lawSql->getCategoryInternationalTableIdName(id, name)
                  : lawSql->getCategoryDomesticTableIdName(id, name))
        categories.push_back({ id, fromUtf8(name) });
    return categories;
}

bool RangeCategoryWindow::fillMatrix(QGridLayout *grid, QList<QCheckBox *> &cells, bool treaty,
                                     bool all, const QList<qint64> &saved)
{
    // Deleting a box also takes it out of the grid. Pointers to the old boxes are invalid from
    // here on, so callers have to drop theirs first.
    qDeleteAll(cells);
    cells.clear();
    const std::vector<Category> categories = readCategories(treaty);
    // Rounded up, so 10 categories in 4 columns need 3 rows. The cells run down the columns: index
    // 7 lands in row 1, column 2. With no categories rows is 0, but the loop that divides by it
    // does not run.
    const int rows = int((categories.size() + kMatrixColumns - 1) / kMatrixColumns);
    for (std::size_t index = 0; index < categories.size(); ++index) {
        const Category &category = categories[index];
        auto *cell = new QCheckBox(category.label, grid->parentWidget());
        cell->setProperty("categoryId", category.id);
        // The all box and the cells exclude each other: with the box on every cell is off.
        cell->setChecked(!all && saved.contains(category.id));
        connect(cell, &QCheckBox::clicked, this, [this, cell, treaty] {
            treaty ? actionJyouyakuMatrix(cell) : actionJikouMatrix(cell);
        });
        grid->addWidget(cell, int(index) % rows, int(index) / rows);
        cells.append(cell);
    }
    return !categories.empty();
}

void RangeCategoryWindow::showRangeCategory()
{
    const UserDefaults defaults;
    resultArray_.clear();
    selectCellTitle_.clear();
    // Has to be cleared before fillMatrix deletes the box it points to, or actionTypePopup would
    // use a deleted box.
    selectedJikouCell_ = nullptr;
    // The all box is set first because its state is passed to fillMatrix, which leaves the cells
    // off when it is on.
    jikouAllCheck_->setChecked(defaults.boolean(QStringLiteral("bunruiAll")));
    jikouRead_ = fillMatrix(jikouGrid_, jikouCells_, false, jikouAllCheck_->isChecked(),
                            defaults.integerList(QStringLiteral("bunruiList")));
    jyouyakuAllCheck_->setChecked(defaults.boolean(QStringLiteral("jyouyakuAll")));
    jyouyakuRead_ = fillMatrix(jyouyakuGrid_, jyouyakuCells_, true, jyouyakuAllCheck_->isChecked(),
                               defaults.integerList(QStringLiteral("jyouyakuList")));
    reloadResultTable();
    // Without categories there is nothing to choose from: OK would only empty the saved range.
    okButton_->setEnabled(jikouRead_ || jyouyakuRead_);
    // These messages come after reloadResultTable, which has just blanked the same label. Missing
    // law data is reported first, as it is also a reason for an unread matrix.
    LawSql *lawSql = lawData_ ? lawData_() : nullptr;
    if (!lawSql || !lawSql->isOpen())
        resultField_->setText(localized("MyCategory NoLawData"));
    else if (!jikouRead_ || !jyouyakuRead_)
        resultField_->setText(localized("Range NoCategories"));
    show();
    raise();
    activateWindow();
}

void RangeCategoryWindow::actionJikouAllCheck()
{
    // The cells go off whether the all box was switched on or off, so switching it off leaves
    // nothing chosen in this matrix.
    for (QCheckBox *cell : jikouCells_)
        cell->setChecked(false);
}

void RangeCategoryWindow::actionJyouyakuAllCheck()
{
    for (QCheckBox *cell : jyouyakuCells_)
        cell->setChecked(false);
}

void RangeCategoryWindow::actionJikouMatrix(QCheckBox *cell)
{
    // Remembered so that actionTypePopup can repeat the query with another type. Treaty cells are
    // not, because their mask does not depend on the type.
    selectedJikouCell_ = cell;
    clickCell(cell, false);
}

void RangeCategoryWindow::actionJyouyakuMatrix(QCheckBox *cell)
{
    clickCell(cell, true);
}

void RangeCategoryWindow::clickCell(QCheckBox *cell, bool treaty)
{
    (treaty ? jyouyakuAllCheck_ : jikouAllCheck_)->setChecked(false);
    resultArray_.clear();
    selectCellTitle_.clear();
    LawSql *lawSql = lawData_ ? lawData_() : nullptr;
    // Unchecking a cell ends with an empty list and no query. On a repeat from the type popup the
    // cell keeps its state, so one that was unchecked meanwhile lists nothing.
    if (cell->isChecked() && lawSql && lawSql->isOpen()) {
        selectCellTitle_ = cell->text();
        const std::uint32_t mask
            = rangeCategoryTypeMask(treaty, cellId(cell), typePopup_->currentData().toInt());
        // The guard covers preparing, stepping and clearing, since the statement is held by the
        // shared query object between these calls. Clearing also runs when preparing failed.
        auto lock = lawSql->guard();
        if (lawSql->makeCategorySearchStatement(mask, cellId(cell), false)) {
            LawSearchRow row;
            // One LawSearchRow is filled again for every law, so its values are copied into the
            // map before the next step.
            while (lawSql->procCategorySearch(row)) {
                resultArray_.append({ { HORE_ID, qint64(row.horeId) },
                                      { HORE_NAME, fromUtf8(row.name) },
                                      { CLMN_TYPE, quint32(row.horeType) } });
            }
        }
        lawSql->clearCategorySearchStatement();
    }
    reloadResultTable();
}

void RangeCategoryWindow::actionTypePopup()
{
    // With the all box on, or no domestic cell clicked since the window was shown, the new type
    // waits for the next click.
    if (!jikouAllCheck_->isChecked() && selectedJikouCell_)
        clickCell(selectedJikouCell_, false);
}

void RangeCategoryWindow::reloadResultTable()
{
    resultTable_->clearSelection();
    resultModel_->reload();
    // An empty list blanks the label, so a category without laws of the chosen type shows no
    // count.
    resultField_->setText(
        resultArray_.isEmpty()
            ? QString()
            : localizedFormat("Include Hore %@(%d)", { selectCellTitle_, resultArray_.size() }));
}

void RangeCategoryWindow::saveRangeCategory()
{
    auto cellStates = [](const QList<QCheckBox *> &cells) {
        QList<std::pair<int, bool>> states;
        for (const QCheckBox *cell : cells)
            states.append({ cellId(cell), cell->isChecked() });
        return states;
    };
    // OK is disabled in this case; a call from elsewhere leaves the defaults untouched and the
    // window open.
    if (!jikouRead_ && !jyouyakuRead_)
        return;
    UserDefaults defaults;
    // A matrix whose categories could not be read keeps the range saved for it.
    if (jikouRead_) {
        defaults.setBoolean(QStringLiteral("bunruiAll"), jikouAllCheck_->isChecked());
        // The list is written in full even when the all box is on. On the next show fillMatrix
        // ignores it as long as that flag is set.
        defaults.setIntegerList(
            QStringLiteral("bunruiList"),
            savedCategoryIds(jikouAllCheck_->isChecked(), cellStates(jikouCells_)));
    }
    if (jyouyakuRead_) {
        defaults.setBoolean(QStringLiteral("jyouyakuAll"), jyouyakuAllCheck_->isChecked());
        defaults.setIntegerList(
            QStringLiteral("jyouyakuList"),
            savedCategoryIds(jyouyakuAllCheck_->isChecked(), cellStates(jyouyakuCells_)));
    }
    defaults.synchronize();
    hide();
}

void RangeCategoryWindow::cancelRangeCategory()
{
    // Nothing has to be undone: the choice lives only in the boxes until saved, and the next show
    // builds them from the defaults.
    hide();
}

} // namespace jurnith
