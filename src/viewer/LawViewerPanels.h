// LawViewerPanels: a law tab's action menu and the side panels and window it opens.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QAction;
class QDialog;
class QToolButton;

namespace jurnith {

class KXLawAbbrPanelController;
class KXLawDetailController;
class KXLawOutlinePanelController;
class KXLawRelativePanelController;
class KXLawTateWindowController;

class LawViewerPanels : public QObject
{
    Q_OBJECT

public:
    enum Item { RelativeItem = 1, AbbreviationItem = 2, TateItem = 3, OutlineItem = 4 };

    // The button is made here, as a child of parent; the viewer places it.
    LawViewerPanels(KXLawDetailController &viewer, QWidget *parent);
    ~LawViewerPanels() override;

    QToolButton *actionButton() const { return actionButton_; }
    // The item of a tag in the button's menu.
    QAction *item(int tag) const;
    // Enables the items for what the tab shows (called before the menu opens).
    void validateItems();
    void actionAction(int tag);
    // The tab's vertical copy was written again, or its stylesheet changed: an open vertical
    // window shows it anew.
    void verticalCopyChanged();

    KXLawRelativePanelController *relativePanelConteoller() const;
    KXLawAbbrPanelController *abbrPanelController() const;
    KXLawOutlinePanelController *outlinePanelController() const;
    KXLawTateWindowController *tateWindowController() const;

private:
    void showRelative();
    void showAbbreviations();
    void showOutline();
    void showTate();
    // Orders a panel out once its sheet ended.
    void sheetDidEnd(QDialog *sheet);

    KXLawDetailController &viewer_;
    QToolButton *actionButton_ = nullptr;
    QPointer<KXLawRelativePanelController> relativePanelConteoller_;
    QPointer<KXLawAbbrPanelController> abbrPanelController_;
    QPointer<KXLawOutlinePanelController> outlinePanelController_;
    QPointer<KXLawTateWindowController> tateWindowController_;
};

} // namespace jurnith
