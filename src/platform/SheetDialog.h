// Sheets and alerts: window-modal message panels opened without blocking, their code by a callback.
#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace jurnith {

class SheetDialog
{
public:
    // A window-modal panel on the window with one "OK" button; the handler (optional) gets the
    // return code when the panel ends. The panel deletes itself.
    static QMessageBox *openSheet(QWidget *window, const QString &title, const QString &message,
                                  std::function<void(int)> endHandler = {});
    // An application-modal alert with one "OK" button, opened without blocking the event loop.
    static QMessageBox *openAlert(QWidget *parent, const QString &title, const QString &message);
};

} // namespace jurnith
