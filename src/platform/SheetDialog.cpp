// Sheets and alerts: window-modal message panels opened without blocking, their code by a callback.
#include "SheetDialog.h"

#include <QMessageBox>

namespace jurnith {

namespace {

// Builds message panels and opens them without waiting for an answer. Both public methods
// configure the box here and then call open(), which returns at once. The box deletes itself when
// closed, so a caller must not keep the returned pointer beyond that.
QMessageBox *makePanel(QWidget *parent, const QString &title, const QString &message,
                       Qt::WindowModality modality)
{
    auto *box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(modality);
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(message);
    box->setStandardButtons(QMessageBox::Ok);
    return box;
}

} // namespace

QMessageBox *SheetDialog::openSheet(QWidget *window, const QString &title, const QString &message,
                                    std::function<void(int)> endHandler)
{
    QMessageBox *box = makePanel(window, title, message, Qt::WindowModal);
    // Connected before opening, and only when set, because calling an empty std::function throws.
    if (endHandler)
        QObject::connect(box, &QMessageBox::finished, box, std::move(endHandler));
    box->open();
    return box;
}

QMessageBox *SheetDialog::openAlert(QWidget *parent, const QString &title, const QString &message)
{
    QMessageBox *box = makePanel(parent, title, message, Qt::ApplicationModal);
    box->open();
    return box;
}

} // namespace jurnith
