// MyCategoryRangeWindow: folder flags edited in a table and saved together.
#include "panes/mycategory/MyCategoryRangeWindow.h"

#include "panes/mycategory/FolderWindowParts.h"
#include "panes/mycategory/LawListModel.h"
#include "panes/mycategory/MyCategoryLaws.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace jurnith {

namespace {

// Shows the folders as a flat table with a search check box for each, beside the laws of the
// selected folder, and writes the flags together on OK. refill flattens the tree into
// rangeResultArray_ and lays editedFlags_ over it, so unsaved clicks outlast a rebuild;
// setFolderFlag therefore writes to both. The flag table reads the window's array by reference, so
// a change to what it shows has to be followed by reload(). The three keys here name the fields of
// a row.
const QString kHierarchy = QStringLiteral("hierarchy");
const QString kTitle = QStringLiteral("title");
const QString kSearchf = QStringLiteral("searchf");

// One headSpace string serves the whole walk: it grows by a blank before the children and loses it
// after them, so each call leaves it as it found it. A root R with children A and C, and B under
// A, gives "R", " A", "  B", " C".
void flatten(const MyCategoryNode &node, QString &headSpace, QList<QVariantMap> &rows)
{
    rows.append({ { kHierarchy, node.hierarchy },
                  { kTitle, headSpace + node.title },
                  { kSearchf, node.searchf != 0 } });
    if (node.child.empty())
        return;
    headSpace.append(QLatin1Char(' '));
    for (const auto &child : node.child)
        flatten(*child, headSpace, rows);
    headSpace.chop(1);
}

} // namespace

QList<QVariantMap> flattenFolders(const MyCategoryNode &root)
{
    QList<QVariantMap> rows;
    QString headSpace;
    flatten(root, headSpace, rows);
    return rows;
}

// Column 0: the search flag as a check box; column 1: the indented title.
class FolderFlagModel : public QAbstractTableModel
{
public:
    FolderFlagModel(MyCategoryRangeWindow &window, const QList<QVariantMap> &rows)
        : QAbstractTableModel(&window)
        , window_(window)
        , rows_(rows)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A valid parent has no rows, which keeps the table flat: cells have no children.
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 2;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rows_.size())
            return {};
        const QVariantMap &row = rows_.at(index.row());
        // The check column answers for the check state alone, so no text appears beside the box.
        if (index.column() == 0)
            return role == Qt::CheckStateRole
                ? QVariant(row.value(kSearchf).toBool() ? Qt::Checked : Qt::Unchecked)
                : QVariant();
        return role == Qt::DisplayRole ? row.value(kTitle) : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == 0)
            flags |= Qt::ItemIsUserCheckable;
        return flags;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole || index.column() != 0)
            return false;
        // The model does not write to the row itself. The window stores the flag, remembers it as
        // unsaved and calls reload(), which is why no dataChanged is sent here.
        window_.setFolderFlag(index.row(), value.toInt() == Qt::Checked);
        return true;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return section == 0 ? QString() : localized("MyCategory");
    }
    void reload()
    {
        // The array has already changed when this is called, so nothing stands between the two
        // calls. The reset makes the view read all rows again and drops its selection.
        beginResetModel();
        endResetModel();
    }

private:
    MyCategoryRangeWindow &window_;
    // The reference stays bound when the window assigns a whole new list, so reload() is enough to
    // show it.
    const QList<QVariantMap> &rows_;
};

MyCategoryRangeWindow::MyCategoryRangeWindow(MyCategorySources sources, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , sources_(std::move(sources))
    , resultTable_(new QTableView(this))
    , previewTable_(new QTableView(this))
    , resultModel_(new FolderFlagModel(*this, rangeResultArray_))
    , previewModel_(new LawListModel(rangePreviewArray_, this))
{
    // These windows never keep the application running once its browser windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(localized("RangeMyCategory"));
    for (QTableView *table : { resultTable_, previewTable_ }) {
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setStretchLastSection(true);
    }
    resultTable_->setModel(resultModel_);
    resultTable_->setColumnWidth(0, 28);
    previewTable_->setModel(previewModel_);
    // setModel creates the selection model, so this connection has to follow it, and setting
    // another model later would need a new connection.
    connect(resultTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MyCategoryRangeWindow::resultSingleAction);
    connect(previewTable_, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.row() < rangePreviewArray_.size())
            emit previewRequested(this,
                                  rangePreviewArray_.at(index.row()).value(HORE_ID).toLongLong());
    });
    if (sources_.folders) {
        // A rebuild this window asked for is left out because showRangeMyCategory refills by
        // itself; a hidden window is left out because it refills when it is next shown.
        connect(sources_.folders, &KXLawMyCategoryObject::outlineRebuilt, this,
                [this](const QObject *origin) {
                    if (origin != this && isVisible())
                        refill();
                });
        // An unsaved flag stays with its folder when another window renames or moves it.
        connect(sources_.folders, &KXLawMyCategoryObject::folderPathChanged, this,
                &MyCategoryRangeWindow::followFolder);
        // Only the failure of this window's own rebuild is reported here; other windows' requests
        // carry another origin.
        connect(sources_.folders, &KXLawMyCategoryObject::rebuildFailed, this,
                [this](const QObject *origin) {
                    if (origin == this)
                        showProblem(problem_, localized("MyCategory ReadError"));
                });
    }

    auto *layout = new QVBoxLayout(this);
    auto *tables = new QSplitter(Qt::Horizontal, this);
    tables->addWidget(resultTable_);
    tables->addWidget(previewTable_);
    layout->addWidget(tables, 1);
    problem_ = addProblemLine(this, layout);
    const CancelOkButtons buttons = addCancelOkRow(this, layout);
    connect(buttons.cancel, &QPushButton::clicked, this,
            &MyCategoryRangeWindow::actionRangeCloseMyCategory);
    connect(buttons.ok, &QPushButton::clicked, this,
            &MyCategoryRangeWindow::actionRangeSaveMyCategory);
    resize(720, 480);
}

MyCategoryRangeWindow::~MyCategoryRangeWindow() = default;

void MyCategoryRangeWindow::showRangeMyCategory()
{
    // Edits are dropped before refill so that the stored flags show. The problem line is hidden
    // before the rebuild, because hiding it later would wipe out a message that rebuildFailed puts
    // up during the call.
    editedFlags_.clear();
    problem_->hide();
    if (sources_.folders)
        sources_.folders->createOutlineFromDB(this);
    refill();
    show();
    raise();
    activateWindow();
}

void MyCategoryRangeWindow::refill()
{
    rangeResultArray_.clear();
    if (sources_.folders)
        rangeResultArray_ = flattenFolders(sources_.folders->outlineDictionary());
    // The edits are matched by path. An edit whose folder is not in the tree finds no row, and as
    // saving goes by the rows, it is not written.
    for (QVariantMap &row : rangeResultArray_) {
        const auto edited = editedFlags_.constFind(row.value(kHierarchy).toString());
        if (edited != editedFlags_.constEnd())
            row[kSearchf] = *edited;
    }
    resultModel_->reload();
    // A model reset clears the selection without a selectionChanged signal, so resultSingleAction
    // does not run and the laws of the folder selected before have to be removed here.
    rangePreviewArray_.clear();
    previewModel_->reload();
}

void MyCategoryRangeWindow::followFolder(const QString &oldPath, const QString &newPath)
{
    // The paths are the keys of the hash, so a new hash is built and put in place of the old one.
    QHash<QString, bool> followed;
    for (auto flag = editedFlags_.cbegin(); flag != editedFlags_.cend(); ++flag)
        followed.insert(KXLawMyCategoryObject::followPath(flag.key(), oldPath, newPath),
                        flag.value());
    editedFlags_ = std::move(followed);
    // The rows take the new paths as well, because setFolderFlag and saving read the path from the
    // row. The titles keep their old text until the next refill, so the table needs no reload
    // here.
    for (QVariantMap &row : rangeResultArray_)
        row[kHierarchy]
            = KXLawMyCategoryObject::followPath(row.value(kHierarchy).toString(), oldPath, newPath);
}

void MyCategoryRangeWindow::setFolderFlag(int row, bool searchf)
{
    if (row < 0 || row >= rangeResultArray_.size())
        return;
    rangeResultArray_[row][kSearchf] = searchf;
    // The edit is kept even when a second click brings back the stored value; from then on it wins
    // over whatever a rebuild reads for that folder.
    editedFlags_.insert(rangeResultArray_.at(row).value(kHierarchy).toString(), searchf);
    resultModel_->reload();
}

void MyCategoryRangeWindow::resultSingleAction()
{
    // The list is emptied first and the model reloaded last on every path, so with no selection or
    // a failed query the table is empty instead of showing another folder's laws.
    rangePreviewArray_.clear();
    problem_->hide();
    const QModelIndexList rows = resultTable_->selectionModel()->selectedRows();
    if (!rows.isEmpty() && rows.first().row() < rangeResultArray_.size()) {
        const QString folder
            = rangeResultArray_.at(rows.first().row()).value(kHierarchy).toString();
        FolderLaws laws = folderLawRows(sources_.user(), sources_.law(), folder);
        // A folder that is listed but holds no laws just leaves the table empty; a message appears
        // only when listed() is false.
        if (laws.listed())
            rangePreviewArray_ = std::move(laws.rows);
        else
            showProblem(problem_, folderLawsProblemText(laws.status));
    }
    previewTable_->clearSelection();
    previewModel_->reload();
}

bool MyCategoryRangeWindow::actionRangeSaveMyCategory()
{
    // The rows already contain the edits, so all of them are sent, changed or not, in the order of
    // the table.
    std::vector<std::pair<QString, bool>> flags;
    for (const QVariantMap &row : rangeResultArray_)
        flags.emplace_back(row.value(kHierarchy).toString(), row.value(kSearchf).toBool());
    // A missing folder object counts as a failed save. On failure the edits and the window stay,
    // so OK can be pressed again.
    if (!sources_.folders || !sources_.folders->setSearchFlags(flags)) {
        showProblem(problem_, localized("Range Save Error"));
        return false;
    }
    editedFlags_.clear();
    hide();
    return true;
}

void MyCategoryRangeWindow::actionRangeCloseMyCategory()
{
    // The rows may still hold the discarded flags; that does no harm, since showRangeMyCategory
    // fills them anew from the tree.
    editedFlags_.clear();
    hide();
}

} // namespace jurnith
