// KXLawDetailController: the viewer of one law tab: table of provisions, law page, annotations.
#pragma once

#include "LawFindBar.h"
#include "LawPageJump.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QDialog;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTableView;
class QPushButton;
class QWebEngineView;

namespace jurnith {

class KXLawColorPatView;
class LawViewerHost;
class KXLawImagePatView;
class KXLawWebPage;
class LawDetailSql;
class LawProvisionModel;
class LawUserAnnotations;
class LawViewerPanels;
class LawSql;
struct LawLinkRequest;
struct LawPageRecord;

// One record per split view whose saved size was applied: "split" (the QSplitter as QObject*)
// and "size" (the first pane's last size). The document window removes a tab's record when the
// tab closes.
extern QList<QVariantMap> gIndexSizeArray;

// The viewer is the page its find bar finds in.
class KXLawDetailController : public QWidget, private LawFindTarget
{
    Q_OBJECT

public:
    // What the tab shows; a redraw builds the page of the same kind again.
    enum class Kind { Record, Records, Revision, Empty };

    ~KXLawDetailController() override;

    // The viewer of one law from a law-reference record.
    static std::unique_ptr<KXLawDetailController>
    initWithDataInfo(const QVariantMap &dataInfo, std::int64_t horeID, const QString &cacheHtml);
    // The viewer of several result rows on one page.
    static std::unique_ptr<KXLawDetailController>
    initWithDataInfoArray(const QList<QVariantMap> &dataInfoArray, std::int64_t horeID,
                          const QString &cacheHtml);
    // The viewer of the law or revision a law link names, analysed on the window's hore_base.db
    // connection.
    static std::unique_ptr<KXLawDetailController> initWithLink(const QString &link, QObject *parent,
                                                               std::int64_t horeID,
                                                               const QString &cacheHtml);

    QWidget *view() { return this; }
    QWebEngineView *webView() const { return webView_; }
    KXLawWebPage *webPage() const { return webPage_; }
    // The window of the record's PARENT, as the viewer sees it (nullptr when there is none).
    LawViewerHost *parentDocument() const;
    std::int64_t horeID() const;
    std::int64_t topHoreID() const;
    std::int64_t revisionID() const;
    Kind kind() const { return kind_; }
    const QVariantMap &dataInfo() const { return dataInfo_; }
    const QString &cacheHtml() const { return cacheHtml_; }
    const QString &cacheHtmlTate() const { return cacheHtmlTate_; }
    // Only the page of one law has a vertical-writing copy; pages of several records and of
    // revisions have none, so the vertical-writing item is off for their tabs.
    bool hasVerticalCopy() const { return kind_ == Kind::Record && !cacheHtmlTate_.isEmpty(); }
    const QList<QVariantMap> &tableViewArray() const;
    // The query object on the law's own database; nullptr when the law id gives no path.
    LawSql *ownLawSql() const { return lawSql_.get(); }
    // The link reader on the same database, opened on first use in a tab made from a link;
    // nullptr in a tab of several rows or without a path.
    LawDetailSql *linkReader();
    // The action menu and the side panels of the tab.
    LawViewerPanels *panels() const { return panels_; }
    QTableView *tableView() const { return tableView_; }
    QSplitter *splitView() const { return splitView_; }
    // Hits of the last text find; -1 before any.
    int findNum() const { return findBar_->findNum(); }
    LawFindBar *findBar() const { return findBar_; }
    const QString &bookmarkString() const { return bookmarkString_; }
    KXLawColorPatView *colorPatView(int number) const { return colorPatViews_.at(number - 1); }
    QDialog *addEditPanel() const { return addEditPanel_; }
    QTabWidget *addEditTab() const { return addEditTab_; }
    QPlainTextEdit *addEditNoteTextView() const { return addEditNoteTextView_; }
    QPlainTextEdit *addEditMemoTextView() const { return addEditMemoTextView_; }
    // The sheet's line that says its note or bookmark could not be stored; hidden otherwise.
    QLabel *addEditProblem() const { return addEditProblem_; }
    // The line above the page that says what of the user's data the tab lacks (a visit not in
    // the history, notes, bookmarks and markers not read); hidden while it lacks nothing.
    QLabel *userDataNotice() const { return userDataNotice_; }

    // Builds and loads the page of the tab's record; a redraw (true) adds no history entry and
    // keeps the reader's place.
    void showDetail(bool redraw);
    void showDetailMulti();
    void showRevision();
    void jumpAnchor(const QString &anchor);
    // 0 start a find (its count goes to the find bar under the serial), 1 scroll to hit n,
    // 2 mark hit n as current, 3 reload the page.
    void startJavaScript(int option, const QString &text, int findSerial = 0);
    // After a change of fonts or theme (false) or of annotations (true).
    void changeFontDetail(bool rebuild);
    void changeFontTableView();
    void changeHoreDirection();
    // Makes a marker of the page selection in the swatch's colour.
    void actionMarker(KXLawColorPatView *sender);
    void showMemoSheet(std::int64_t horeID);
    void runAlertSheetDidEnd(QDialog *sheet, int returnCode);
    // The page's context menu: the engine's items, with the dictionary item and a separator
    // above them when there is a selection to copy; nullptr before the page asked for a
    // menu. It deletes itself when it closes; a caller that never shows it deletes it.
    QMenu *contextMenu();
    // The context menu's dictionary item: the selected text goes to the dictionary application.
    static void menuGlossenReference(const QString &selectedText);

signals:
    // The page finished loading and the anchor jump or scroll restore was asked for.
    void pageLoaded(bool ok);
    void findNumChanged(int findNum);

protected:
    void showEvent(QShowEvent *event) override;

private:
    KXLawDetailController();
    void openLawSql(std::int64_t horeID);
    // LawFindTarget
    void startFind(const QString &text, int serial) override;
    void scrollToHit(int index) override;
    void markCurrentHit(int index) override;
    void endFind() override;
    void linkRequested(const LawLinkRequest &request);
    void webViewDidFinishLoad(bool ok);
    // A load of the page file is asked for: a find waits for it, and the marks of a find that
    // ran before it are gone with the page.
    void beginLoad();
    void reloadPage();
    void pageLoadEnded(bool ok);
    void runPendingFind();
    void tableViewSelectionDidChange();
    void fillTableView(std::int64_t horeID);
    // The history entry (not on a redraw) and the annotations of the law, as one action of the
    // user database; annotations not read when it could not be reached in time.
    LawUserAnnotations readUserData(std::int64_t lawID, bool redraw);
    void showUserDataNotice(bool annotationsRead);
    void openAddEditPanel(const QString &anchor);
    // The sheet again, on the tab (0 note, 1 bookmark) whose text could not be stored, with the
    // text as typed and the problem said above its buttons.
    void reopenAddEditPanel(int tab, const QString &problem);
    // A window-modal alert on the tab's window that a change of the user's data failed.
    void showStoreAlert(const QString &text);
    void makeAddEditPanel();
    void makeMemoPanel();
    void actionBackgroundPat(KXLawImagePatView *sender);
    void updateMarkerOffer();
    void storeMarker(int patNumber, const QString &selected, const QString &origin,
                     const QString &destination);
    bool writePage(const QString &page);
    void showUnreadable(const QString &message);
    void loadPage();
    std::optional<QString> titleNumberOfAnchor(const QString &anchor, QString *subNo) const;
    QString lawNameForMarker() const;
    void splitView_shouldAdjustSizeOfSubview();
    void splitView_constrainSplitPosition();

    Kind kind_ = Kind::Empty;
    QVariantMap dataInfo_;
    QList<QVariantMap> dataInfoArray_;
    std::unique_ptr<LawSql> lawSql_;
    std::unique_ptr<LawDetailSql> detailSql_;
    QString cacheHtml_;
    QString cacheHtmlTate_;
    QString htmlAnchor_;
    QString bookmarkString_;
    qint64 scrollY_ = 0;
    // The place the next load of a redraw returns to.
    LawPagePlace returnPlace_;
    qint64 memoBackgroundPatNumber_ = 1;
    // Whether the open sheet edits an existing note or bookmark (then that row is updated).
    bool editingNote_ = false;
    bool editingBookmark_ = false;
    // A find started while the page loads waits for the load.
    struct PendingFind
    {
        QString text;
        int serial = 0;
    };
    std::optional<PendingFind> pendingFind_;
    bool loadInFlight_ = false;
    // Counts the pages loaded: a find's marks belong to the page it ran in.
    quint64 pageGeneration_ = 0;
    // The annotations changed while the tab was behind another.
    bool rebuildWhenShown_ = false;
    // The visit that opened the tab could not be stored in the history.
    bool historyNotStored_ = false;

    QSplitter *splitView_ = nullptr;
    QTableView *tableView_ = nullptr;
    LawProvisionModel *provisionModel_ = nullptr;
    QWebEngineView *webView_ = nullptr;
    KXLawWebPage *webPage_ = nullptr;
    std::unique_ptr<LawPageJump> pageJump_;
    QWidget *colorBox_ = nullptr;
    QLabel *userDataNotice_ = nullptr;
    LawViewerPanels *panels_ = nullptr;
    LawFindBar *findBar_ = nullptr;
    std::array<KXLawColorPatView *, 6> colorPatViews_ {};
    QDialog *addEditPanel_ = nullptr;
    QTabWidget *addEditTab_ = nullptr;
    QPlainTextEdit *addEditNoteTextView_ = nullptr;
    QPlainTextEdit *addEditMemoTextView_ = nullptr;
    QPushButton *addEditNoteReturn_ = nullptr;
    QLabel *addEditProblem_ = nullptr;
    QDialog *memoPanel_ = nullptr;
    QPlainTextEdit *memoTextView_ = nullptr;
    QWidget *backgroundBox_ = nullptr;
    std::array<KXLawImagePatView *, 6> backgroundPatViews_ {};
};

} // namespace jurnith
