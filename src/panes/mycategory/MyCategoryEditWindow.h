// MyCategoryEditWindow: the window that files a law into one of the user's folders.
#pragma once

#include "panes/mycategory/MyCategorySources.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace jurnith {

class MyCategoryFolderControls;
class MyCategoryOutlineModel;
class MyCategoryOutlineView;

// Not modal: the user goes on working while it is open, and a second request replaces the law
// waiting to be filed. Its outline offers no drag and takes no drops.
class MyCategoryEditWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MyCategoryEditWindow(MyCategorySources sources, QWidget *parent = nullptr);
    ~MyCategoryEditWindow() override;

    // Opens the window for the law with the whole tree and the root folder selected.
    void showEditMyCategory(qint64 horeId);
    // Files the waiting laws into the selected folder and closes; a failure keeps the window
    // open and says why.
    void actionEditSaveMyCategory();
    void actionEditCloseMyCategory();

    const QList<qint64> &addHoreIDArray() const { return addHoreIDArray_; }
    MyCategoryOutlineView *outline() const { return outline_; }
    MyCategoryFolderControls *controls() const { return controls_; }
    QLabel *problemLabel() const { return problem_; }

private:
    MyCategorySources sources_;
    MyCategoryOutlineModel *model_ = nullptr;
    MyCategoryOutlineView *outline_ = nullptr;
    MyCategoryFolderControls *controls_ = nullptr;
    QLabel *problem_ = nullptr;
    QList<qint64> addHoreIDArray_;
};

} // namespace jurnith
