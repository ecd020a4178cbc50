// The toolbar of a document window and the help and product pages it opens.
#include "KXLawDocument.h"

#include "platform/Localized.h"
#include "platform/SheetDialog.h"

#include <QAction>
#include <QDesktopServices>
#include <QIcon>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>

namespace jurnith {

void KXLawDocument::showHelp()
{
    if (!QDesktopServices::openUrl(QUrl(localized("OnlineHelp"))))
        SheetDialog::openAlert(this, localized("Help Error Title"), localized("Help Error Body"));
}

void KXLawDocument::showInfo()
{
    QDesktopServices::openUrl(QUrl(localized("InfoHelpMAS")));
}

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
        const char *image;
    };
    const Item items[] = {
        { "SettingTool", "SettingToolTip", ":/images/3.png" },
        { "PrintTool", "PrintToolTip", ":/images/4.png" },
        { "HelpTool", "HelpToolTip", ":/images/tebiki.png" },
    };
    for (std::size_t i = 0; i < std::size(items); ++i) {
        auto *action = new QAction(QIcon(QLatin1String(items[i].image)),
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
    auto validate = [this] {
        toolbarItems_[1]->setEnabled(validateToolbarItem(QStringLiteral("PrintTool")));
    };
    connect(searchDetailTabView_, &QTabWidget::currentChanged, this, validate);
    validate();
}

} // namespace jurnith
