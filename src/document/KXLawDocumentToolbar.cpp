// The toolbar of a document window and the help and product pages it opens.
#include "KXLawDocument.h"

#include "platform/HelpPages.h"
#include "platform/Localized.h"
#include "platform/SheetDialog.h"
#include "services/AppImages.h"

#include <QAction>
#include <QDesktopServices>
#include <QIcon>
#include <QPixmap>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>

namespace jurnith {

namespace {

// Opens an installed page in the desktop's browser; answers whether it could.
bool openPage(const char *key)
{
    // The path is tested first, so a page that is not found never reaches the desktop as an empty
    // URL. True means that the desktop accepted the request.
    const QString path = HelpPages::pagePath(key);
    return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

void KXLawDocument::showHelp()
{
    if (!openPage("OnlineHelp"))
        SheetDialog::openAlert(this, localized("Help Error Title"), localized("Help Error Body"));
}

void KXLawDocument::showInfo()
{
    if (!openPage("InfoHelpMAS"))
        SheetDialog::openAlert(this, localized("Help Error Title"), localized("Help Error Body"));
}

// Finds a toolbar action by the object name that buildToolbar gave it. Empty slots are skipped,
// and an unknown identifier gives null.
QAction *KXLawDocument::toolbarItem(const QString &identifier) const
{
    for (QAction *action : toolbarItems_) {
        if (action && action->objectName() == identifier)
            return action;
    }
    return nullptr;
}

void KXLawDocument::buildToolbar()
{
    QToolBar *toolbar = addToolBar(localized("toolBar"));
    toolbar->setObjectName(QStringLiteral("toolBar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Item
    {
        const char *identifier;
        const char *tip;
        // The desktop's icon theme first; the application's own image where it has none.
        const char *themeIcon;
        AppImages::ToolbarImage image;
    };
    // The order of the rows matters: the row number is the slot in toolbarItems_, and the
    // connections below address slots 0, 1 and 2 directly. A new row in front of these would shift
    // the commands. The identifier serves both as object name and as the key of the visible label.
    const Item items[] = {
        { "SettingTool", "SettingToolTip", "preferences-system",
          AppImages::ToolbarImage::Preferences },
        { "PrintTool", "PrintToolTip", "document-print", AppImages::ToolbarImage::Print },
        { "HelpTool", "HelpToolTip", "help-browser", AppImages::ToolbarImage::Help },
    };
    for (std::size_t i = 0; i < std::size(items); ++i) {
        QIcon fallback;
        // The fallback icon gets an image for each common size, so Qt can choose a fitting one
        // instead of scaling a single image.
        for (const int side : { 16, 24, 32, 48 })
            fallback.addPixmap(QPixmap::fromImage(AppImages::toolbarImage(items[i].image, side)));
        auto *action = new QAction(QIcon::fromTheme(QLatin1String(items[i].themeIcon), fallback),
                                   localized(items[i].identifier), this);
        action->setObjectName(QLatin1String(items[i].identifier));
        action->setToolTip(localized(items[i].tip));
        toolbar->addAction(action);
        toolbarItems_[i] = action;
    }
    toolbar->addSeparator();
    connect(toolbarItems_[0], &QAction::triggered, this, &KXLawDocument::preferencesRequested);
    connect(toolbarItems_[1], &QAction::triggered, this, &KXLawDocument::printDocument);
    connect(toolbarItems_[2], &QAction::triggered, this, &KXLawDocument::showHelp);
    // Only the print button depends on the tab; the other two stay enabled.
    auto validate = [this] {
        toolbarItems_[1]->setEnabled(validateToolbarItem(QStringLiteral("PrintTool")));
    };
    // The tab view has to exist before the toolbar is built. buildSavedTab blocks this signal
    // during its swap, so the button does not react to the brief change of selection.
    connect(searchDetailTabView_, &QTabWidget::currentChanged, this, validate);
    // No tab change has been reported yet, so the first state is set by hand.
    validate();
}

} // namespace jurnith
