// MyCategoryRangeWindow: the search range by folder: a flag per folder and the folder's laws.
#pragma once

#include "panes/mycategory/MyCategorySources.h"

#include <QHash>
#include <QList>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class QTableView;

namespace jurnith {

class FolderFlagModel;
class LawListModel;
struct MyCategoryNode;

// The folder tree in depth-first order, the root first: each folder's path, its title behind one
// blank per level below the root, and its search flag.
QList<QVariantMap> flattenFolders(const MyCategoryNode &root);

class MyCategoryRangeWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MyCategoryRangeWindow(MyCategorySources sources, QWidget *parent = nullptr);
    ~MyCategoryRangeWindow() override;

    // Rebuilds the tree and shows every folder's stored flag.
    void showRangeMyCategory();
    // A click in the check column: kept here until OK.
    void setFolderFlag(int row, bool searchf);
    // Lists the laws of the selected folder.
    void resultSingleAction();
    // Writes every folder's flag in one transaction and closes; a failure says so and keeps the
    // window open.
    bool actionRangeSaveMyCategory();
    void actionRangeCloseMyCategory();

    const QList<QVariantMap> &rangeResultArray() const { return rangeResultArray_; }
    const QList<QVariantMap> &rangePreviewArray() const { return rangePreviewArray_; }
    QTableView *resultTable() const { return resultTable_; }
    QTableView *previewTable() const { return previewTable_; }
    QLabel *problemLabel() const { return problem_; }

signals:
    void previewRequested(QWidget *window, qint64 horeId);

private:
    void refill();
    // A folder and its subtree took new paths (a rename or move, in any window).
    void followFolder(const QString &oldPath, const QString &newPath);

    MyCategorySources sources_;
    QList<QVariantMap> rangeResultArray_;
    QList<QVariantMap> rangePreviewArray_;
    // The flags changed but not saved, by folder path: they survive a rebuild by another window.
    QHash<QString, bool> editedFlags_;
    QTableView *resultTable_ = nullptr;
    QTableView *previewTable_ = nullptr;
    FolderFlagModel *resultModel_ = nullptr;
    LawListModel *previewModel_ = nullptr;
    QLabel *problem_ = nullptr;
};

} // namespace jurnith
