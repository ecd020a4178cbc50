// KXLawRangeCategoryController: the one owner of the range windows and the add-to-folder window.
#pragma once

#include "panes/mycategory/MyCategorySources.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace jurnith {

class LawPreviewSheet;
class MyCategoryEditWindow;
class MyCategoryRangeWindow;
class RangeCategoryWindow;

// Held by the application for the life of the process. The windows are made on first use.
class KXLawRangeCategoryController : public QObject
{
    Q_OBJECT

public:
    explicit KXLawRangeCategoryController(MyCategorySources sources, QObject *parent = nullptr);
    ~KXLawRangeCategoryController() override;

    void showRangeCategory();
    void showRangeMyCategory();
    void showEditMyCategory(qint64 horeId);
    // A preview sheet of the law on the window; an open one on either window closes first.
    LawPreviewSheet *resultDoubleAction(QWidget *window, qint64 horeId);

    RangeCategoryWindow *rangeCategoryWindow();
    MyCategoryRangeWindow *myCategoryRangeWindow();
    MyCategoryEditWindow *myCategoryEditWindow();

private:
    MyCategorySources sources_;
    std::unique_ptr<RangeCategoryWindow> rangeCategoryWindow_;
    std::unique_ptr<MyCategoryRangeWindow> myCategoryRangeWindow_;
    std::unique_ptr<MyCategoryEditWindow> myCategoryEditWindow_;
    QPointer<LawPreviewSheet> previewPanel_;
};

} // namespace jurnith
