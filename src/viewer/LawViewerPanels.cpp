// LawViewerPanels: a law tab's action menu and the side panels and window it opens.
#include "LawViewerPanels.h"

#include "KXLawAbbrPanelController.h"
#include "KXLawDetailController.h"
#include "KXLawOutlinePanelController.h"
#include "KXLawRelativePanelController.h"
#include "KXLawTateWindowController.h"
#include "LawViewerHost.h"

#include "platform/Localized.h"
#include "platform/SheetDialog.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace jurnith {

// Builds the action button with its menu and opens the panel that belongs to the chosen item. A
// triggered action passes its tag to actionAction, which checks the item again and calls the
// matching show method. The relative, abbreviation and vertical views are made at first use and
// kept, while the outline panel is made anew each time. The panels are held through QPointer, so a
// pointer turns null when its window is destroyed elsewhere.
LawViewerPanels::LawViewerPanels(KXLawDetailController &viewer, QWidget *parent)
    : QObject(parent)
    , viewer_(viewer)
{
    actionButton_ = new QToolButton(parent);
    actionButton_->setText(localized("ActionButton"));
    actionButton_->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(actionButton_);
    const std::pair<int, const char *> items[] = { { RelativeItem, "MenuRelativeLaw" },
                                                   { AbbreviationItem, "MenuAbbreviation" },
                                                   { TateItem, "MenuTateWindow" },
                                                   { OutlineItem, "MenuOutline" } };
    for (const auto &[tag, key] : items) {
        QAction *action = menu->addAction(localized(key));
        // The tag is stored on the action for item() to find, and captured below for the click.
        action->setProperty("tag", tag);
        connect(action, &QAction::triggered, this, [this, tag = tag] { actionAction(tag); });
    }
    connect(menu, &QMenu::aboutToShow, this, &LawViewerPanels::validateItems);
    actionButton_->setMenu(menu);
}

LawViewerPanels::~LawViewerPanels()
{
    // The sheets are children of the window, which outlives the tab: they go with the tab.
    if (relativePanelConteoller_) {
        // deleteLater leaves the panel alive until the event loop runs again, so it gives up both
        // connections now and cannot use them after the tab is gone.
        relativePanelConteoller_->setLawSql(nullptr);
        relativePanelConteoller_->setDetailSql(nullptr);
        relativePanelConteoller_->deleteLater();
    }
    if (abbrPanelController_)
        abbrPanelController_->deleteLater();
    if (outlinePanelController_)
        outlinePanelController_->deleteLater();
}

KXLawRelativePanelController *LawViewerPanels::relativePanelConteoller() const
{
    return relativePanelConteoller_;
}

KXLawAbbrPanelController *LawViewerPanels::abbrPanelController() const
{
    return abbrPanelController_;
}

KXLawOutlinePanelController *LawViewerPanels::outlinePanelController() const
{
    return outlinePanelController_;
}

KXLawTateWindowController *LawViewerPanels::tateWindowController() const
{
    return tateWindowController_;
}

QAction *LawViewerPanels::item(int tag) const
{
    for (QAction *action : actionButton_->menu()->actions()) {
        if (action->property("tag").toInt() == tag)
            return action;
    }
    // validateItems uses the result without a test, so each tag it asks for must stay in the
    // constructor's list.
    return nullptr;
}

void LawViewerPanels::validateItems()
{
    // A tab of several rows names no one law.
    const bool oneLaw = viewer_.horeID() > 0;
    item(RelativeItem)->setEnabled(oneLaw);
    item(AbbreviationItem)->setEnabled(oneLaw);
    // The vertical window depends on a written vertical copy, not on the tab naming one law.
    item(TateItem)->setEnabled(viewer_.hasVerticalCopy());
}

void LawViewerPanels::actionAction(int tag)
{
    // A call may come without the menu having opened, so the enabled states are brought up to date
    // before they are trusted; a disabled item or an unknown tag then does nothing.
    validateItems();
    QAction *chosen = item(tag);
    if (!chosen || !chosen->isEnabled())
        return;
    switch (tag) {
    case RelativeItem:
        showRelative();
        break;
    case AbbreviationItem:
        showAbbreviations();
        break;
    case TateItem:
        showTate();
        break;
    case OutlineItem:
        showOutline();
        break;
    default:
        break;
    }
}

void LawViewerPanels::showRelative()
{
    if (!relativePanelConteoller_) {
        relativePanelConteoller_ = new KXLawRelativePanelController(viewer_.window());
        // A cast across to the QObject side of the host; it gives null when the host is absent or
        // is no QObject.
        relativePanelConteoller_->setParentDoc(dynamic_cast<QObject *>(viewer_.parentDocument()));
        // The panel is a child of the window and may outlive the viewer, so the opener holds the
        // viewer weakly and does nothing once it or its host is gone.
        relativePanelConteoller_->setLawOpener([viewer = QPointer(&viewer_)](const QVariantMap &r) {
            if (viewer && viewer->parentDocument())
                viewer->parentDocument()->adjustNewDoc(r);
        });
        connect(relativePanelConteoller_, &QDialog::finished, this,
                [this, sheet = relativePanelConteoller_.data()] { sheetDidEnd(sheet); });
    }
    // Set at every showing, not just at creation, so that reloadData reads through the viewer's
    // present connections.
    relativePanelConteoller_->setLawSql(viewer_.ownLawSql());
    relativePanelConteoller_->setDetailSql(viewer_.linkReader());
    relativePanelConteoller_->reloadData();
    relativePanelConteoller_->open();
}

void LawViewerPanels::showAbbreviations()
{
    if (!abbrPanelController_) {
        abbrPanelController_ = new KXLawAbbrPanelController(viewer_.window());
        abbrPanelController_->setHoreID(viewer_.horeID());
        connect(abbrPanelController_, &QDialog::finished, this,
                [this, sheet = abbrPanelController_.data()] { sheetDidEnd(sheet); });
    }
    abbrPanelController_->reloadData();
    abbrPanelController_->open();
}

void LawViewerPanels::showOutline()
{
    // A fresh panel for every showing; the one before goes once its sheet ended.
    if (outlinePanelController_ && !outlinePanelController_->isVisible())
        outlinePanelController_->deleteLater();
    auto *panel = new KXLawOutlinePanelController(viewer_.window());
    panel->setHoreID(viewer_.horeID());
    // A panel without an outline was never shown or connected, so it can be deleted at once; the
    // user gets a message sheet instead.
    if (!panel->reloadData()) {
        delete panel;
        SheetDialog::openSheet(viewer_.window(), localized("Seet title"),
                               localized("Not found outline"));
        return;
    }
    outlinePanelController_ = panel;
    // The lambda keeps the panel it was made for, since outlinePanelController_ may already point
    // to a newer one when this sheet ends.
    connect(panel, &QDialog::finished, this, [this, panel] {
        sheetDidEnd(panel);
        panel->deleteLater();
    });
    panel->open();
}

void LawViewerPanels::showTate()
{
    if (!tateWindowController_)
        tateWindowController_ = new KXLawTateWindowController(&viewer_);
    tateWindowController_->orderFront(viewer_.cacheHtmlTate(), viewer_.window()->windowTitle());
}

void LawViewerPanels::verticalCopyChanged()
{
    // A hidden window needs no reload, because showTate hands it the current copy when it is next
    // brought up.
    if (tateWindowController_ && tateWindowController_->isVisible())
        tateWindowController_->reload();
}

void LawViewerPanels::sheetDidEnd(QDialog *sheet)
{
    if (sheet)
        sheet->hide();
}

} // namespace jurnith
