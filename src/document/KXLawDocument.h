// KXLawDocument: one browser window with its search tab, its law tabs and its two law connections.
#pragma once

#include "panes/common/PaneHost.h"
#include "panes/common/PaneProgress.h"
#include "viewer/LawViewerHost.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QStringList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QDialog;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QMessageBox;
class QTabWidget;
class QToolButton;
class QWebEngineView;

namespace jurnith {

class KXLawColorFilterView;
class KXLawColorPatView;
class KXLawDetailController;
class KXLawDocumentBase;
class KXLawDocumentSearch;
class KXLawAbbrPanelController;
class KXLawDocumentTitle;
class KXLawRelativePanelController;
class LawDetailSql;
class LinkBurstOpener;
class LawSql;
class SegmentedControl;

// The window side of its panes (PaneHost) and law viewers (LawViewerHost).
class KXLawDocument : public QMainWindow, public PaneHost, public PaneProgress, public LawViewerHost
{
    Q_OBJECT

public:
    explicit KXLawDocument(QWidget *parent = nullptr);
    ~KXLawDocument() override;

    // The document of a window, or nullptr when the window is not a document window.
    static KXLawDocument *documentForWindow(QWidget *window);
    // The document whose window became active last; nullptr once that window closed.
    static KXLawDocument *currentDocument();
    // This window becomes the current document, as when it became main.
    void becomeCurrentDocument() { windowDidBecomeMain(); }
    // Whether the window was closed (it may not yet be deleted).
    bool isClosed() const { return closed_; }

    // (Re)opens the window's two read-only connections to hore_base.db.
    void openDB();
    // Stops the panes' workers and closes the window's own law connections, while the law-data
    // files are replaced; openDB (the reload notification) opens them again.
    void closeLawData();
    // Cancels and joins every pane worker: they hold the user database object, which a restore
    // of its file closes.
    void stopWorkers() { stopPaneWorkers(); }

    QMainWindow *lawWindow() { return this; }
    QProgressBar *statusIndicator() const { return statusIndicator_; }
    // PaneProgress: the status indicator as a searching pane drives it.
    void showProgress(bool determinate) override;
    void setProgressValue(double value) override;
    void hideProgress() override;
    // Absent (nullptr) until the law data is there.
    LawSql *lawSql() const override { return lawSql_.get(); }
    LawSql *tellLawSql() const override { return tellLawSql_.get(); }
    QWidget *hostWindow() override { return this; }
    QTabWidget *searchDetailTabView() const { return searchDetailTabView_; }
    // Which markers the marker pane lists: 0 to 5 for one colour, 99 for all colours.
    std::int64_t selectColorPat() const override { return selectColorPat_; }
    // The seven colour swatches of the search side.
    KXLawColorFilterView *colorBox() const { return colorBox_; }
    // Makes the swatches, the one for all colours selected.
    void makeColorPat();
    // A click on a swatch: the filter follows it and the memo or marker pane in view reloads.
    void actionMarker(KXLawColorPatView *sender);
    std::int64_t abbrHoreID() const { return abbrHoreID_; }
    SegmentedControl *searchSegment() const { return searchSegment_; }
    SegmentedControl *modeSegment() const { return modeSegment_; }
    QStackedWidget *searchTabView() const { return searchTabView_; }
    QWidget *searchContentView() const { return searchContentView_; }
    QLabel *statusField() const { return statusField_; }
    QToolButton *actionButton() const { return actionButton_; }

    KXLawDocumentBase *docMyCategoryController() const { return docMyCategoryController_; }
    KXLawDocumentTitle *docTitleController() const { return docTitleController_; }
    KXLawDocumentSearch *docKeywordController() const { return docKeywordController_; }
    KXLawDocumentBase *docNumberController() const { return docNumberController_; }
    KXLawDocumentBase *docHistoryController() const { return docHistoryController_; }
    KXLawDocumentBase *docBookmarkController() const { return docBookmarkController_; }
    KXLawDocumentBase *docMarkerController() const { return docMarkerController_; }
    KXLawDocumentBase *docNoteController() const { return docNoteController_; }
    KXLawDocumentBase *docGojyuController() const { return docGojyuController_; }
    KXLawDocumentBase *docKanpouController() const { return docKanpouController_; }
    KXLawDocumentBase *docBunruiController() const { return docBunruiController_; }
    KXLawDocumentBase *docMishikouController() const { return docMishikouController_; }
    KXLawDocumentBase *docHaishiController() const { return docHaishiController_; }
    // Every pane once, in the order of construction.
    QList<KXLawDocumentBase *> panes() const;

    // The next cache page number (process-wide, main thread only).
    static int getMutexCounter();
    // The cache page name of the next page: "<cache folder>/%05d.html".
    static QString nextCachePageName();

    // Mode switching.
    void actionSegment(SegmentedControl *sender);
    void changeSearchTab(int tag) override;
    void directSearchKeyword(const QString &text) override;

    // Requests of other applications.
    // Opens the links of a burst one per event-loop turn, with at most mostAtOnce waiting (the
    // ones past it are left); when links are left (lawsLeft laws the burst did not hand on, and
    // those past the bound), one sheet says how many (a later burst adds to the sheet that still
    // shows).
    void openRequestedLinks(const QStringList &links, int lawsLeft, int mostAtOnce);
    // The opener of requested links; its finished() says the last one is open.
    LinkBurstOpener &requestedLinks();
    // A requested keyword search waits while the keyword pane's worker runs or winds down, and
    // while requested links still open (the search comes after them).
    bool keywordRequestMustWait() const;

    // Status line.
    void showStatusMessage(const QString &text) override;
    void showStatusCount(qint64 count) override;
    void showBusyIndicator(bool busy) override;

    // The action button for the law a pane reports.
    void buttonControl(bool enabled) override;
    void actionButtonControl(bool enabled, std::int64_t horeID) override;
    // The related-law connections to the own database of the law last reported.
    void openRelativeSql(const QString &path);
    void closeRelativeSql();
    LawSql *relativeLawSql() const { return relativeLawSql_.get(); }
    LawDetailSql *relativeDetailSql() const { return relativeDetailSql_.get(); }
    // The action button's item of a tag: 1 the related-law sheet, 2 the abbreviation sheet.
    void actionAction(int tag);
    KXLawRelativePanelController *relativePanelConteoller() const;
    KXLawAbbrPanelController *abbrPanelController() const;
    void runAlertSheetDidEnd(QDialog *sheet, int returnCode);

    // Notification handlers.
    void changeFontDoc(bool rebuild);
    void displayColumn(const QString &text);
    void reloadHistory();
    void reloadBookmark();
    void reloadMemo();
    void reloadMarker();
    void reloadDocument();
    // The list panes name their laws anew (new law data).
    void dropListLawCells();

    // Menu and toolbar.
    struct MenuState
    {
        bool enabled = true;
        bool changesShortcut = false;
        QKeySequence shortcut;
    };
    // The state of a menu item of the given tag in the window's present state.
    MenuState validateMenuItem(int tag) const;
    // Applies validateMenuItem to the window's own tagged actions (tag in the action's "tag"
    // property); close tab and close window get their shortcuts in one step.
    void updateFileMenu();
    bool validateToolbarItem(const QString &identifier) const;
    void windowClose();
    void tabClose();
    void selectClearHistory();
    void showHelp();
    void showInfo();
    void printDocument();
    QAction *toolbarItem(const QString &identifier) const;
    // True while the selected tab is a law tab.
    bool isLawTabSelected() const;

    // ---- opening laws in tabs (KXLawDocumentTabs.cpp) ----
    // Item 0 of searchDetailTabView() is the search tab (searchContentView()); every further item
    // is a law tab whose page widget is its KXLawDetailController. These are written beside the
    // law viewer; the window and the panes call them.

    // Opens the law of a record in a new tab, or selects the tab that shows it (with its anchor).
    void adjustNewDoc(const QVariantMap &record) override;
    // An internal link: info {"link": text, "object": the sending viewer or pane}.
    void addNewDoc(const QVariantMap &info);
    void addNewDocLink(const QString &link);
    void addNewDocObject(const QVariantMap &entry);
    // Whether the library holds the law (its record is in the law table).
    bool holdsLaw(std::int64_t horeID) const;
    // Adds a law tab for a viewer, labels it, selects it and places the viewer's view.
    void addNewTab(KXLawDetailController *viewer);
    bool muchHoreIdTableView(std::int64_t horeID, std::int64_t revisionID);
    // Several result records in one new tab (the records carry PARENT).
    void openRecordsInNewTab(const QList<QVariantMap> &records) override;
    // One record in a new tab, also when a tab already shows the law.
    void openRecordInNewTab(const QVariantMap &record, std::int64_t horeID) override;
    // Reopens the saved law tabs ("TabSaved"), in order, the last one selected; ids below 1 are
    // skipped. A tab's page is built when the tab is first selected (SavedLawTab until then).
    void reopenSavedTabs(const QList<qint64> &horeIDs);
    // Builds the viewer of a reopened tab in its place (the tab keeps its place, label and
    // selection) and answers it; the viewer already there for a built tab, nullptr for others.
    KXLawDetailController *buildSavedTab(int index);
    // The label of a law tab: the law's name (or chosen abbreviation), "*" for several records,
    // the revision's description in brackets for a law not yet in force.
    QString lawTabLabel(std::int64_t horeID, bool severalRecords, std::int64_t revisionID) const;
    // The law id of the law tab at an index of searchDetailTabView(), -1 for a tab of several
    // records, 0 when the item is not a law tab.
    std::int64_t lawTabHoreID(int index) const;
    // Re-fonts (rebuild false) or rebuilds (true) every law tab.
    void changeFontLawTabs(bool rebuild);
    // The web view of the selected law tab, nullptr with the search tab selected.
    QWebEngineView *selectedLawWebView() const;
    // ---- end of opening laws in tabs ----

signals:
    // Requests the window passes on to the application controller and the panes that serve them.
    void rangeSettingRequested(int tag);
    void editMyCategoryRequested(qint64 horeId);
    void clearHistoryRequested();
    // The preferences button of the toolbar.
    void preferencesRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildWindow();
    void buildSearchContent();
    void buildToolbar();
    void wirePanes();
    void restoreState();
    void saveState();
    QList<std::pair<KXLawDocumentBase *, const char *>> columnLayoutKeys() const;
    void windowDidBecomeMain();
    void tabViewDidSelect(int index);
    void addSearchTab();
    void stopPaneWorkers();
    void closeConnections();
    void connectNotifications();
    void applyMenuState(QAction *action, int tag) const;
    void applyReport(std::int64_t horeID);
    void buildActionMenu();
    // Ends the open side-panel sheets of the window without applying what waits for them.
    void endSheets();
    // Removes a law tab (never the search tab) and lets its viewer go.
    void closeLawTab(int index);

    QTabWidget *searchDetailTabView_ = nullptr;
    QLabel *statusField_ = nullptr;
    QProgressBar *statusIndicator_ = nullptr;
    QWidget *searchContentView_ = nullptr;
    QStackedWidget *searchTabView_ = nullptr;
    SegmentedControl *searchSegment_ = nullptr;
    SegmentedControl *modeSegment_ = nullptr;
    QToolButton *actionButton_ = nullptr;
    KXLawColorFilterView *colorBox_ = nullptr;

    KXLawDocumentBase *docMyCategoryController_ = nullptr;
    KXLawDocumentTitle *docTitleController_ = nullptr;
    KXLawDocumentSearch *docKeywordController_ = nullptr;
    KXLawDocumentBase *docNumberController_ = nullptr;
    KXLawDocumentBase *docHistoryController_ = nullptr;
    KXLawDocumentBase *docBookmarkController_ = nullptr;
    KXLawDocumentBase *docMarkerController_ = nullptr;
    KXLawDocumentBase *docNoteController_ = nullptr;
    KXLawDocumentBase *docGojyuController_ = nullptr;
    KXLawDocumentBase *docKanpouController_ = nullptr;
    KXLawDocumentBase *docBunruiController_ = nullptr;
    KXLawDocumentBase *docMishikouController_ = nullptr;
    KXLawDocumentBase *docHaishiController_ = nullptr;

    std::unique_ptr<LawSql> lawSql_;
    std::unique_ptr<LawSql> tellLawSql_;
    std::int64_t selectColorPat_ = 99;
    std::int64_t abbrHoreID_ = 0;
    std::unique_ptr<LawSql> relativeLawSql_;
    std::unique_ptr<LawDetailSql> relativeDetailSql_;
    // Both are sheets of the window (owned by it as their parent); the related-law one is let go
    // with deleteLater once its sheet ended.
    QPointer<KXLawRelativePanelController> relativePanelConteoller_;
    QPointer<KXLawAbbrPanelController> abbrPanelController_;
    // A report that came while the related-law sheet was open, applied when it ends.
    std::optional<std::int64_t> pendingReport_;
    std::array<QAction *, 3> toolbarItems_ {};
    bool closed_ = false;
    // The "Referencing" sheet while it shows.
    QPointer<QMessageBox> referencingSheet_;
    // Made on the first requested links; a child of the window.
    LinkBurstOpener *requestedLinks_ = nullptr;
    // The sheet on the links a burst left, while it shows, and the laws it counts.
    QPointer<QMessageBox> linksLeftSheet_;
    int linksLeftShown_ = 0;

    static QPoint cascadePoint;
};

} // namespace jurnith
