// KXLawRangeCategoryController: opens the range and add-to-folder windows and the preview sheet.
#include "panes/mycategory/KXLawRangeCategoryController.h"

#include "panes/mycategory/LawPreviewSheet.h"
#include "panes/mycategory/MyCategoryEditWindow.h"
#include "panes/mycategory/MyCategoryRangeWindow.h"
#include "panes/mycategory/RangeCategoryWindow.h"

namespace jurnith {

// Windows are made by the getters on first request, and the two range windows send their preview
// requests to resultDoubleAction(), which keeps at most one current sheet in previewPanel_. The
// constructor therefore only stores the sources.
KXLawRangeCategoryController::KXLawRangeCategoryController(MyCategorySources sources,
                                                           QObject *parent)
    : QObject(parent)
    , sources_(std::move(sources))
{
}

KXLawRangeCategoryController::~KXLawRangeCategoryController()
{
    // The sheet is a child of the window it was opened on, so it goes first, while that window
    // still exists. The QPointer is null once a sheet has deleted itself, and deleting null does
    // nothing.
    delete previewPanel_.data();
}

RangeCategoryWindow *KXLawRangeCategoryController::rangeCategoryWindow()
{
    if (!rangeCategoryWindow_) {
        rangeCategoryWindow_ = std::make_unique<RangeCategoryWindow>(sources_.lawData);
        // Connected only in the branch that makes the window. Outside it, each call would add a
        // connection, and after three calls one request would open the preview three times.
        connect(rangeCategoryWindow_.get(), &RangeCategoryWindow::previewRequested, this,
                &KXLawRangeCategoryController::resultDoubleAction);
    }
    return rangeCategoryWindow_.get();
}

MyCategoryRangeWindow *KXLawRangeCategoryController::myCategoryRangeWindow()
{
    if (!myCategoryRangeWindow_) {
        myCategoryRangeWindow_ = std::make_unique<MyCategoryRangeWindow>(sources_);
        connect(myCategoryRangeWindow_.get(), &MyCategoryRangeWindow::previewRequested, this,
                &KXLawRangeCategoryController::resultDoubleAction);
    }
    return myCategoryRangeWindow_.get();
}

MyCategoryEditWindow *KXLawRangeCategoryController::myCategoryEditWindow()
{
    if (!myCategoryEditWindow_)
        myCategoryEditWindow_ = std::make_unique<MyCategoryEditWindow>(sources_);
    return myCategoryEditWindow_.get();
}

void KXLawRangeCategoryController::showRangeCategory()
{
    rangeCategoryWindow()->showRangeCategory();
}

void KXLawRangeCategoryController::showRangeMyCategory()
{
    myCategoryRangeWindow()->showRangeMyCategory();
}

void KXLawRangeCategoryController::showEditMyCategory(qint64 horeId)
{
    myCategoryEditWindow()->showEditMyCategory(horeId);
}

LawPreviewSheet *KXLawRangeCategoryController::resultDoubleAction(QWidget *window, qint64 horeId)
{
    // Tested before the open panel is closed, so a call without a window leaves the current
    // preview alone.
    if (!window)
        return nullptr;
    // One panel serves both windows: the one open goes before another opens.
    if (previewPanel_)
        previewPanel_->close();
    auto *sheet = new LawPreviewSheet(window);
    // The closed sheet is deleted later, from the event loop. Pointing previewPanel_ at the new
    // sheet now means that the late deletion cannot clear it.
    previewPanel_ = sheet;
    sheet->assembleHore(sources_.law(), horeId);
    // open() returns at once, so the sheet is filled beforehand, and the caller gets a pointer
    // that is valid only until the sheet closes.
    sheet->open();
    return sheet;
}

} // namespace jurnith
