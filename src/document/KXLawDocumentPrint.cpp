// Printing the law page of the selected tab of a document window.
#include "KXLawDocument.h"

#include <QPageLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>

namespace jurnith {

// Prints the law page of the selected tab through a window-modal dialog, and does nothing when no
// such page is selected. The dialog opens without blocking, so this method returns at once and the
// printing starts from the accepted handler.
void KXLawDocument::printDocument()
{
    QWebEngineView *view = selectedLawWebView();
    if (!view)
        return;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageMargins(QMarginsF(30, 50, 30, 50), QPageLayout::Point);
    auto *dialog = new QPrintDialog(printer.get(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<QWebEngineView> target(view);
    // The dialog holds the printer by raw pointer, so the captured shared pointer keeps it alive.
    // The target turns null if the view is destroyed while the dialog is open.
    connect(dialog, &QDialog::accepted, this, [printer, target] {
        if (!target)
            return;
        // Marker colours and other backgrounds appear on paper.
        target->settings()->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
        // Printing is asynchronous and needs the printer until printFinished. Disconnecting there
        // destroys the handler with its captures, which releases the printer and keeps the handler
        // from running for later jobs.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection
            = QObject::connect(target, &QWebEngineView::printFinished, target,
                               [printer, connection](bool) { QObject::disconnect(*connection); });
        target->print(printer.get());
    });
    dialog->open();
}

} // namespace jurnith
