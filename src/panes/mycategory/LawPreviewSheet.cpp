// LawPreviewSheet: the head lines and provisions of one law.
#include "panes/mycategory/LawPreviewSheet.h"

#include "panes/common/KXLawDocumentBase.h"
#include "panes/common/LawRowTables.h"
#include "panes/common/PreviewLine.h"
#include "panes/common/PreviewTableModel.h"
#include "panes/common/RunPaintingDelegate.h"
#include "db/LawSql.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "services/AppServices.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace jurnith {

namespace {

// A head line shows as a plain provision title.
QVariantMap headLine(const QString &text)
{
    return { { TITLE_NO, text } };
}

} // namespace

// The model is given previewArray_ once, here. Later changes to the array reach the table only
// through reload(), so assembleHore() calls it on each of its paths.
LawPreviewSheet::LawPreviewSheet(QWidget *window)
    : QDialog(window)
    , model_(new PreviewTableModel(previewArray_, this))
    , previewTable_(new QTableView(this))
{
    // A sheet is used once: closing it also deletes it, so holders need a pointer that notices,
    // such as the controller's QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the window under the sheet and that window's parents are blocked; other windows stay
    // usable.
    setWindowModality(Qt::WindowModal);
    previewTable_->setModel(model_);
    previewTable_->setItemDelegate(new RunPaintingDelegate(previewTable_));
    previewTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    previewTable_->verticalHeader()->hide();
    previewTable_->horizontalHeader()->hide();
    previewTable_->horizontalHeader()->setStretchLastSection(true);
    previewTable_->setFont(KXLawDocumentBase::tableFont());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(previewTable_, 1);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(localized("Close"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(520, 480);
}

void LawPreviewSheet::assembleHore(LawSql *lawSql, std::int64_t horeId)
{
    // Emptied before any check, so a second call never shows the former law's rows, even when the
    // new law has none.
    previewArray_.clear();
    if (!lawSql || !lawSql->isOpen()) {
        previewArray_.append(headLine(localized("MyCategory NoLawData")));
        model_->reload();
        return;
    }
    const QString folder
        = AppServices::current() ? AppServices::current()->lawDatabasePaths().horeDb : QString();
    // The file is looked for before the name, so a law without its own database gives an empty
    // table, not a name with nothing below it.
    if (QFileInfo::exists(perLawDatabasePath(folder, horeId))) {
        {
            // The texts live in the object's shared buffer: copied while its guard is held.
            auto lock = lawSql->guard();
            if (const char *name = lawSql->horeIDtoName(horeId))
                previewArray_.append(headLine(QString::fromUtf8(name)));
            // The name is already a QString by now, so this lookup may reuse the shared buffer.
            if (const char *publication = lawSql->horeIDtoPubDesc(horeId))
                previewArray_.append(headLine(QString::fromUtf8(publication)));
        }
        // Added whether or not the texts were found: with both texts and three provisions the
        // table has six rows, with neither it has four and starts with the empty one. The guard
        // has been released by now, so it is not held while the provisions are read.
        previewArray_.append(headLine(QString()));
        previewArray_.append(readPreviewRowsOfLaw(horeId));
    }
    model_->reload();
}

} // namespace jurnith
