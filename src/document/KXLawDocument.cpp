// KXLawDocument: one browser window with its search tab, its law tabs and its two law connections.
#include "KXLawDocument.h"

#include "SavedLawTab.h"
#include "SearchModes.h"
#include "SegmentedControl.h"
#include "db/LawDetailSql.h"
#include "db/LawSql.h"
#include "panes/common/ColumnStatus.h"
#include "panes/common/KXLawDocumentBase.h"
#include "panes/lists/KXLawDocumentHaishi.h"
#include "panes/lists/KXLawDocumentKanpou.h"
#include "panes/lists/KXLawDocumentMishikou.h"
#include "panes/mycategory/KXLawDocumentMyCategory.h"
#include "panes/search/KXLawDocumentBunrui.h"
#include "panes/search/KXLawDocumentGojyu.h"
#include "panes/search/KXLawDocumentKeyword.h"
#include "panes/search/KXLawDocumentNumber.h"
#include "panes/search/KXLawDocumentSearch.h"
#include "panes/search/KXLawDocumentTitle.h"
#include "panes/userlists/KXLawDocumentBookmark.h"
#include "panes/userlists/KXLawDocumentHistory.h"
#include "panes/userlists/KXLawDocumentMarker.h"
#include "panes/userlists/KXLawDocumentMemo.h"
#include "platform/AppFolders.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "platform/SavedFrame.h"
#include "platform/SheetDialog.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"
#include "services/AppServices.h"
#include "services/CachePageNames.h"
#include "services/KXLawHistoryBookmarkController.h"
#include "viewer/KXLawAbbrPanelController.h"
#include "viewer/KXLawColorFilterView.h"
#include "viewer/KXLawDetailController.h"
#include "viewer/KXLawRelativePanelController.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <algorithm>

namespace jurnith {

QPoint KXLawDocument::cascadePoint;

namespace {

// The window activated last, or null. A window sets it in windowDidBecomeMain and takes itself out
// again in closeEvent and in the destructor, each time only if the entry is still its own, so
// closing a background window leaves the active one registered.
KXLawDocument *gCurrentDocument = nullptr;

// The split-size records of a closing law tab's split views go with them, so no record names a
// split view that is gone.
void forgetSplitViews(QWidget *page)
{
    // The search for splitters is recursive and compares addresses, so this has to run while the
    // page and its children still exist. A record without a split entry reads as null, matches no
    // splitter and stays in the list.
    const QList<QSplitter *> splits = page->findChildren<QSplitter *>();
    gIndexSizeArray.removeIf([&splits](const QVariantMap &record) {
        QObject *split = record.value(QStringLiteral("split")).value<QObject *>();
        return std::any_of(splits.cbegin(), splits.cend(),
                           [split](const QSplitter *s) { return s == split; });
    });
}

} // namespace

// The order of the steps matters: buildWindow creates the panes, wirePanes uses them and opens the
// law database, and restoreState then works on a window whose search tab is already in place.
// Because of WA_DeleteOnClose the object must live on the heap, and a pointer to it goes stale
// some time after the window has closed.
KXLawDocument::KXLawDocument(QWidget *parent)
    : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(localized("Untitled"));
    connectNotifications();
    buildWindow();
    wirePanes();
    restoreState();
    buildToolbar();
    updateFileMenu();
}

// After a normal close most of this runs a second time, which does no harm: closed connections are
// null pointers by then and are skipped. The loop starts at 1 because tab 0 is the search tab and
// not a law page.
KXLawDocument::~KXLawDocument()
{
    // A window destroyed without closing still stops its workers before its connections go.
    for (int index = 1; index < searchDetailTabView_->count(); ++index)
        forgetSplitViews(searchDetailTabView_->widget(index));
    stopPaneWorkers();
    // The panes are child widgets, so Qt deletes them only after this destructor body and after
    // the window's own members are gone. Taking the back pointer away keeps them from calling into
    // a half-destroyed window.
    for (KXLawDocumentBase *pane : panes())
        pane->setParentDoc(nullptr);
    // Set before the sheets end, because a closing sheet can hand activation back to this window.
    // changeEvent tests the flag and then does not register the window as the current one again.
    closed_ = true;
    endSheets();
    closeRelativeSql();
    closeConnections();
    if (gCurrentDocument == this)
        gCurrentDocument = nullptr;
}

KXLawDocument *KXLawDocument::documentForWindow(QWidget *window)
{
    // Gives null for a null pointer and for a window of another class, so callers have to test the
    // answer.
    return qobject_cast<KXLawDocument *>(window);
}

KXLawDocument *KXLawDocument::currentDocument()
{
    return gCurrentDocument;
}

int KXLawDocument::getMutexCounter()
{
    return nextCachePageNumber();
}

QString KXLawDocument::nextCachePageName()
{
    // The namespace is spelled out on purpose: the unqualified name would find this member
    // function first and call itself without end.
    return jurnith::nextCachePageName();
}

QList<KXLawDocumentBase *> KXLawDocument::panes() const
{
    return { docBunruiController_,  docGojyuController_,  docTitleController_,
             docKeywordController_, docNumberController_, docMyCategoryController_,
             docNoteController_,    docMarkerController_, docBookmarkController_,
             docHistoryController_, docKanpouController_, docMishikouController_,
             docHaishiController_ };
}

void KXLawDocument::connectNotifications()
{
    NotificationBus &bus = NotificationBus::instance();
    // Every connection here names this window as its context object, which is what lets closeEvent
    // drop them all with one disconnect call. All open windows listen to the same bus, so one
    // notification reaches each of them.
    connect(&bus, &NotificationBus::lawNewDocument, this,
            [this](const QVariant &object) { addNewDoc(object.toMap()); });
    connect(&bus, &NotificationBus::lawChangeFont, this,
            [this](const QVariant &object) { changeFontDoc(object.isValid() && object.toBool()); });
    connect(&bus, &NotificationBus::lawDisplayColumn, this,
            [this](const QVariant &object) { displayColumn(object.toString()); });
    connect(&bus, &NotificationBus::lawReloadHistory, this, [this] { reloadHistory(); });
    connect(&bus, &NotificationBus::lawReloadBookmark, this, [this] { reloadBookmark(); });
    connect(&bus, &NotificationBus::lawReloadMemo, this, [this] { reloadMemo(); });
    connect(&bus, &NotificationBus::lawReloadMarker, this, [this] { reloadMarker(); });
    connect(&bus, &NotificationBus::lawReloadDocument, this, [this] { reloadDocument(); });
}

void KXLawDocument::buildWindow()
{
    // Below this the search side has no room for its options; a saved frame smaller than it is
    // taken for damaged.
    setMinimumSize(400, 300);
    resize(1100, 760);
    searchDetailTabView_ = new QTabWidget(this);
    searchDetailTabView_->setTabsClosable(true);
    searchDetailTabView_->setMovable(true);
    searchDetailTabView_->setDocumentMode(true);
    setCentralWidget(searchDetailTabView_);
    connect(searchDetailTabView_, &QTabWidget::currentChanged, this,
            &KXLawDocument::tabViewDidSelect);
    connect(searchDetailTabView_, &QTabWidget::tabCloseRequested, this, [this](int index) {
        // Tab 0 is the search tab, which must survive as long as the window does; a close request
        // for it is dropped.
        if (index <= 0)
            return;
        closeLawTab(index);
        updateFileMenu();
    });
    // Item 0 stays the search tab: a drag that moves it is undone.
    connect(searchDetailTabView_->tabBar(), &QTabBar::tabMoved, this, [this] {
        // Dragging a law tab to the front pushes the search tab to 1, and moveTab(1, 0) puts it
        // back. That move sends tabMoved again, but the index is then 0 and the handler stops. The
        // test also covers -1, when the search page is not in the tab widget.
        const int index = searchDetailTabView_->indexOf(searchContentView_);
        if (index > 0)
            searchDetailTabView_->tabBar()->moveTab(index, 0);
    });

    statusField_ = new QLabel(this);
    statusIndicator_ = new QProgressBar(this);
    statusIndicator_->setMaximumWidth(160);
    statusIndicator_->setTextVisible(false);
    // Equal minimum and maximum make a QProgressBar show a moving busy bar instead of a
    // percentage.
    statusIndicator_->setRange(0, 0);
    statusIndicator_->hide();
    statusBar()->addWidget(statusField_, 1);
    statusBar()->addPermanentWidget(statusIndicator_);

    buildSearchContent();
}

void KXLawDocument::buildSearchContent()
{
    // Created without a parent: addSearchTab inserts it into the tab widget later, and the tab
    // widget then owns it. The controls and panes made below are its descendants and go with it.
    searchContentView_ = new QWidget;
    auto *layout = new QVBoxLayout(searchContentView_);
    layout->setContentsMargins(4, 4, 4, 0);
    auto *controls = new QHBoxLayout;
    searchSegment_ = new SegmentedControl(searchContentView_);
    for (int tag = 0; tag <= 7; ++tag)
        searchSegment_->addSegment(localized(segmentTitle[tag]), tag);
    // In this control position and tag differ: tags 10, 13, 14, 11 and 12 sit at positions 0 to 4,
    // so tag 11 is at position 3. changeSearchTab translates through kModeSegmentIndexOfTag, which
    // has to change together with this order.
    modeSegment_ = new SegmentedControl(searchContentView_);
    // MyCategory, Memo, Marker, Bookmark, History.
    for (const int tag : { 10, 13, 14, 11, 12 })
        modeSegment_->addSegment(localized(segmentTitle[tag]), tag);
    connect(searchSegment_, &SegmentedControl::activated, this,
            [this] { actionSegment(searchSegment_); });
    connect(modeSegment_, &SegmentedControl::activated, this,
            [this] { actionSegment(modeSegment_); });
    actionButton_ = new QToolButton(searchContentView_);
    actionButton_->setText(localized("ActionButton"));
    actionButton_->setPopupMode(QToolButton::InstantPopup);
    actionButton_->setEnabled(false);
    buildActionMenu();
    controls->addWidget(searchSegment_);
    controls->addStretch(1);
    controls->addWidget(modeSegment_);
    makeColorPat();
    controls->addWidget(colorBox_);
    controls->addWidget(actionButton_);
    layout->addLayout(controls);

    searchTabView_ = new QStackedWidget(searchContentView_);
    layout->addWidget(searchTabView_, 1);

    auto *bunrui = new KXLawDocumentBunrui(searchTabView_);
    connect(bunrui, &KXLawDocumentBunrui::editMyCategoryRequested, this,
            &KXLawDocument::editMyCategoryRequested);
    docBunruiController_ = bunrui;
    auto *gojyu = new KXLawDocumentGojyu(searchTabView_);
    connect(gojyu, &KXLawDocumentGojyu::editMyCategoryRequested, this,
            &KXLawDocument::editMyCategoryRequested);
    docGojyuController_ = gojyu;
    docTitleController_ = new KXLawDocumentTitle(searchTabView_);
    auto *keyword = new KXLawDocumentKeyword(searchTabView_);
    connect(keyword, &KXLawDocumentKeyword::editMyCategoryRequested, this,
            &KXLawDocument::editMyCategoryRequested);
    docKeywordController_ = keyword;
    auto *number = new KXLawDocumentNumber(searchTabView_);
    connect(number, &KXLawDocumentNumber::editMyCategoryRequested, this,
            &KXLawDocument::editMyCategoryRequested);
    docNumberController_ = number;
    docKanpouController_ = new KXLawDocumentKanpou(searchTabView_);
    docMishikouController_ = new KXLawDocumentMishikou(searchTabView_);
    docHaishiController_ = new KXLawDocumentHaishi(searchTabView_);
    auto *myCategory = new KXLawDocumentMyCategory(searchTabView_);
    // The folder object is fetched once, here, while the two database objects are looked up again
    // at each call. The pane therefore follows AppServices when it replaces them, and has to cope
    // with null when there are no services.
    myCategory->setFolderSources(
        AppServices::current() ? AppServices::current()->myCategory() : nullptr,
        [] { return AppServices::current() ? AppServices::current()->lawSql() : nullptr; },
        [] { return AppServices::current() ? AppServices::current()->userSql() : nullptr; });
    docMyCategoryController_ = myCategory;
    docBookmarkController_ = new KXLawDocumentBookmark(searchTabView_);
    docHistoryController_ = new KXLawDocumentHistory(searchTabView_);
    docNoteController_ = new KXLawDocumentMemo(searchTabView_);
    docMarkerController_ = new KXLawDocumentMarker(searchTabView_);
    // The index in this array is the segment tag, the same number that indexes segmentTitle and
    // segmentIdentifier. Tags 8 and 9 have no pane, and their null entries keep the later ones in
    // place.
    const std::array<KXLawDocumentBase *, kModeCount> byTag = {
        docBunruiController_,
        docGojyuController_,
        docTitleController_,
        docKeywordController_,
        docNumberController_,
        docKanpouController_,
        docMishikouController_,
        docHaishiController_,
        nullptr,
        nullptr,
        docMyCategoryController_,
        docBookmarkController_,
        docHistoryController_,
        docNoteController_,
        docMarkerController_,
    };
    for (int tag = 0; tag < kModeCount; ++tag) {
        if (!byTag[tag])
            continue;
        // selectSearchTabItem finds a page by this name, not by its position. The two differ
        // because empty tags are skipped: tag 10 becomes page 8 of the stack.
        byTag[tag]->setObjectName(segmentIdentifier[tag]);
        searchTabView_->addWidget(byTag[tag]);
    }
}

void KXLawDocument::makeColorPat()
{
    colorBox_ = new KXLawColorFilterView(searchContentView_);
    // The starting filter is taken from the box, so window and box agree before the first click;
    // afterwards filterChanged keeps them equal.
    selectColorPat_ = colorBox_->selectColorPat();
    // The box outlines the clicked swatch itself; the window keeps the filter and reloads.
    connect(colorBox_, &KXLawColorFilterView::filterChanged, this, [this](qint64 filter) {
        selectColorPat_ = filter;
        // The lists as last read are shown again, not read: the marker list follows the filter
        // in every mode, so it is right when it shows.
        if (modeSegment_->selectedTag() == 13)
            static_cast<UserListPane *>(docNoteController_)->refreshResultTable();
        static_cast<UserListPane *>(docMarkerController_)->refreshResultTable();
    });
}

void KXLawDocument::actionMarker(KXLawColorPatView *sender)
{
    colorBox_->actionMarker(sender);
}

void KXLawDocument::addSearchTab()
{
    const int index = searchDetailTabView_->insertTab(0, searchContentView_, localized("Search"));
    // The search tab has no close button.
    for (const auto side : { QTabBar::LeftSide, QTabBar::RightSide }) {
        // The style decides on which side a tab has its close button, so both sides are asked; the
        // side without one answers null.
        if (QWidget *button = searchDetailTabView_->tabBar()->tabButton(index, side))
            button->hide();
    }
}

// The remove buttons of the bookmark and history panes at construction, and the window's Clear
// History request, which clears the whole history after the pane's confirmation.
static void wireUserListPanes(KXLawDocument &document)
{
    auto *history = static_cast<KXLawDocumentHistory *>(document.docHistoryController());
    for (UserListPane *pane : { static_cast<UserListPane *>(document.docBookmarkController()),
                                static_cast<UserListPane *>(history) }) {
        pane->showRemoveButton();
        pane->showAllRemoveButton();
    }
    // The pane is the context object, so the connection ends with it. A call of selectClearHistory
    // on the window emits the signal, and the pane does the clearing; the window itself does not
    // touch the history.
    QObject::connect(&document, &KXLawDocument::clearHistoryRequested, history,
                     [history] { history->selectClearHistory(QVariant()); });
}

static void selectSearchTabItem(QStackedWidget *stack, const QString &identifier)
{
    // A name that no page carries leaves the current page showing.
    for (int i = 0; i < stack->count(); ++i) {
        if (stack->widget(i)->objectName() == identifier) {
            stack->setCurrentIndex(i);
            return;
        }
    }
}

// Runs once, after buildWindow. Each pane first gets its mode number and its window, then its
// columns and mouse actions; only then is the database opened and the first mode shown.
void KXLawDocument::wirePanes()
{
    const QList<std::pair<KXLawDocumentBase *, int>> modeNumbers = {
        { docBunruiController_, ModeNumber::Bunrui },
        { docGojyuController_, ModeNumber::Gojyu },
        { docTitleController_, ModeNumber::Title },
        { docKeywordController_, ModeNumber::Keyword },
        { docNumberController_, ModeNumber::Number },
        { docMyCategoryController_, ModeNumber::MyCategory },
        { docNoteController_, ModeNumber::Memo },
        { docMarkerController_, ModeNumber::Marker },
        { docBookmarkController_, ModeNumber::Bookmark },
        { docHistoryController_, ModeNumber::History },
        { docKanpouController_, ModeNumber::Kanpou },
        { docMishikouController_, ModeNumber::Mishikou },
        { docHaishiController_, ModeNumber::Haishi },
    };
    for (const auto &[pane, number] : modeNumbers) {
        pane->setClassType(number);
        pane->setParentDoc(this);
        connect(pane, &KXLawDocumentBase::rangeSettingRequested, this,
                &KXLawDocument::rangeSettingRequested);
    }
    connect(docTitleController_, &KXLawDocumentTitle::editMyCategoryRequested, this,
            &KXLawDocument::editMyCategoryRequested);

    addSearchTab();
    selectSearchTabItem(searchTabView_, segmentIdentifier[0]);
    docTitleController_->generateCategoryTableCell();
    docKeywordController_->generateCategoryTableCell();

    // Twelve of the thirteen panes get a column mask; docKanpouController_ has none and is not
    // passed to manageTableColumn here. The keyword pane differs from the title pane by the single
    // bit 0x10.
    const QList<std::pair<KXLawDocumentBase *, quint32>> masks = {
        { docBunruiController_, 0x1000000f }, { docGojyuController_, 0x1000000f },
        { docTitleController_, 0x1000000f },  { docKeywordController_, 0x1000001f },
        { docNumberController_, 0x1000000f }, { docMyCategoryController_, 0x3 },
        { docNoteController_, 0x33 },         { docMarkerController_, 0x253 },
        { docBookmarkController_, 0x93 },     { docHistoryController_, 0x113 },
        { docMishikouController_, 0xf },      { docHaishiController_, 0xc03 },
    };
    for (const auto &[pane, mask] : masks)
        pane->manageTableColumn(mask);

    // The casts are needed because a braced list in a range-for must have one element type, and
    // the title and keyword members are declared with more derived classes than the others.
    for (KXLawDocumentBase *pane : { docBunruiController_, docGojyuController_,
                                     static_cast<KXLawDocumentBase *>(docTitleController_),
                                     static_cast<KXLawDocumentBase *>(docKeywordController_),
                                     docNumberController_, docMyCategoryController_ }) {
        pane->setDoubleAction();
        pane->setPreviewDoubleAction();
    }
    for (KXLawDocumentBase *pane :
         { docNoteController_, docMarkerController_, docBookmarkController_, docHistoryController_,
           docKanpouController_ })
        pane->setDoubleAction();
    for (KXLawDocumentBase *pane : panes())
        pane->changeTableView();

    // openDB goes on to fill the category tables and popups of the title, keyword and number
    // panes, so it has to follow their wiring above. Without a database file it returns at once
    // and the calls below still run.
    openDB();
    if (auto *bunrui = qobject_cast<KXLawDocumentBunrui *>(docBunruiController_))
        bunrui->createCategory();
    if (auto *gojyu = qobject_cast<KXLawDocumentGojyu *>(docGojyuController_))
        gojyu->loadPanel();

    for (KXLawDocumentSearch *pane :
         { static_cast<KXLawDocumentSearch *>(docTitleController_), docKeywordController_ }) {
        pane->categoryCheckSetState(false);
        pane->initializeEraPopup();
        pane->pubCheckSetState(false);
        pane->lastCheckSetState(false);
    }
    wireUserListPanes(*this);

    // The window starts as if the first search segment had been chosen: selecting a segment and
    // calling actionSegment go together here, as in changeSearchTab and directSearchKeyword.
    searchDetailTabView_->setCurrentIndex(0);
    searchSegment_->setSelectedSegment(0);
    actionSegment(searchSegment_);
}

void KXLawDocument::stopPaneWorkers()
{
    for (KXLawDocumentBase *pane : panes()) {
        if (pane)
            pane->stopWorker();
    }
}

// Releases the law database while the window stays open. closed_ is left alone, so a later openDB
// can make new connections. The workers stop first because they may still be running statements on
// the connections that go last.
void KXLawDocument::closeLawData()
{
    stopPaneWorkers();
    endSheets();
    closeRelativeSql();
    closeConnections();
}

void KXLawDocument::closeConnections()
{
    // Leaves both pointers null, which makes a second call harmless and tells openDB to create new
    // objects.
    for (std::unique_ptr<LawSql> *sql : { &lawSql_, &tellLawSql_ }) {
        if (*sql)
            (*sql)->terminateSQL();
        sql->reset();
    }
}

void KXLawDocument::closeEvent(QCloseEvent *event)
{
    // A window can receive more than one close event; the flag makes the saving and the teardown
    // happen only for the first.
    if (!closed_) {
        closed_ = true;
        if (gCurrentDocument == this)
            gCurrentDocument = nullptr;
        // The state is saved while tabs, sheets and connections are all still there; each of the
        // following steps takes some of that away.
        saveState();
        stopPaneWorkers();
        endSheets();
        closeRelativeSql();
        closeConnections();
        for (int index = 1; index < searchDetailTabView_->count(); ++index)
            forgetSplitViews(searchDetailTabView_->widget(index));
        // The window is deleted some time after this event, not within it. Until then a reload
        // notification would still reach it, and openDB would open the connections just closed.
        NotificationBus::instance().disconnect(this);
    }
    event->accept();
}

void KXLawDocument::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Qt sends ActivationChange both when a window gains and when it loses activation, so
    // isActiveWindow picks out the first case.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !closed_)
        windowDidBecomeMain();
}

void KXLawDocument::windowDidBecomeMain()
{
    gCurrentDocument = this;
    if (windowTitle().contains(localized("Untitled")))
        setWindowTitle(localized(segmentTitle[0]));
}

void KXLawDocument::tabViewDidSelect(int index)
{
    // The tab widget reports -1 when it has no current tab, and there is no text to read then.
    if (index < 0)
        return;
    setWindowTitle(searchDetailTabView_->tabText(index));
    updateFileMenu();
    // A reopened tab's page is built once the selection has shown, so that the window (and a
    // click on the tab) answers at once.
    if (auto *saved = qobject_cast<SavedLawTab *>(searchDetailTabView_->widget(index))) {
        QMetaObject::invokeMethod(
            this,
            [this, saved = QPointer<SavedLawTab>(saved)] {
                // Between the queued call and its run the tab may have been closed, moved or left
                // for another. The QPointer is null for a deleted page, the index is looked up
                // afresh, and a page that is no longer current stays unbuilt until it is selected
                // again.
                const int at = saved ? searchDetailTabView_->indexOf(saved) : -1;
                if (at > 0 && searchDetailTabView_->currentIndex() == at)
                    buildSavedTab(at);
            },
            Qt::QueuedConnection);
    }
}

void KXLawDocument::openDB()
{
    // With no path or no file the method changes nothing: connections that are already open stay
    // as they are, and no alert appears.
    const QString path = AppServices::horeBaseDatabasePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // Workers of the panes may run statements on these objects; they end first.
    stopPaneWorkers();
    bool opened = true;
    for (std::unique_ptr<LawSql> *sql : { &lawSql_, &tellLawSql_ }) {
        // An existing object is closed and initialized again rather than replaced, so its address
        // stays the same across a reload. Only after closeConnections is there a new object.
        if (!*sql)
            *sql = std::make_unique<LawSql>();
        else
            (*sql)->terminateSQL();
        if (!(*sql)->initSQL(path.toStdString())) {
            // The first failure ends the loop, so the user sees one alert and not one per
            // connection. The panes' category tables are then left as they were.
            opened = false;
            break;
        }
    }
    if (!opened) {
        SheetDialog::openAlert(this, localized("Hore DB Error Title"),
                               localized("Hore DB Error Body"));
        return;
    }
    // The list panes name their laws from the connection just opened.
    dropListLawCells();
    docTitleController_->createCategoryTable();
    docKeywordController_->createCategoryTable();
    docTitleController_->typePopupSelectItemWithTag(0);
    docKeywordController_->typePopupSelectItemWithTag(0);
    if (auto *number = qobject_cast<KXLawDocumentNumber *>(docNumberController_))
        number->typePopupSelectItemWithTag(0);
}

void KXLawDocument::actionSegment(SegmentedControl *sender)
{
    // This happens before the sender is checked, so the keyword search's thread flag is cleared
    // even when the call selects nothing.
    if (docKeywordController_->flagThread())
        docKeywordController_->clearFlagThread();
    if (!sender || sender->selectedSegment() < 0)
        return;
    const int tag = sender->selectedTag();
    // The two controls act as one group: choosing in one clears the selection of the other. That
    // is why a control without a selection is refused above.
    if (tag < kFirstListModeTag)
        modeSegment_->setSelectedSegment(-1);
    else
        searchSegment_->setSelectedSegment(-1);
    showStatusMessage(QString());
    // For a tag without a pane the segments and the status line have already changed, but the
    // title and the visible page stay.
    if (!isModeTagWithPane(tag))
        return;
    setWindowTitle(localized(segmentTitle[tag]));
    // The my-category outline is reloaded before its tab shows.
    auto *myCategory = static_cast<KXLawDocumentMyCategory *>(docMyCategoryController_);
    if (tag == 10)
        myCategory->reloadOutlineView();
    else
        myCategory->closeMyCategory();
    selectSearchTabItem(searchTabView_, segmentIdentifier[tag]);
    // The page is already switched at this point; the cases only refresh what it shows. Tags 0, 1,
    // 5, 6 and 7 need nothing more and end in the default case.
    switch (tag) {
    case 2:
        docTitleController_->searchHoreDB();
        docTitleController_->multiSelectionResultTable(false);
        docTitleController_->reloadCategoryOutline();
        docTitleController_->reloadResultTable();
        docTitleController_->reloadPreviewTable();
        break;
    case 3:
        docKeywordController_->multiSelectionResultTable(false);
        docKeywordController_->reloadCategoryOutline();
        docKeywordController_->reloadResultTable();
        docKeywordController_->reloadPreviewTable();
        // The number column is added only while its shared state says hidden and the pane's unit
        // tag is not 1. Storing Shown keeps the next switch to this mode from adding it again.
        if (columnStatusTitleNo.load() == ColumnState::Hidden
            && static_cast<KXLawDocumentKeyword *>(docKeywordController_)->unitSelectedTag() != 1) {
            docKeywordController_->addNumberTableColumn(true);
            columnStatusTitleNo.store(ColumnState::Shown);
        }
        break;
    case 4:
        if (auto *number = qobject_cast<KXLawDocumentNumber *>(docNumberController_)) {
            number->actionEraPopup();
            number->reloadPreviewTable();
        }
        docNumberController_->reloadResultTable();
        break;
    case 10:
        docMyCategoryController_->multiSelectionResultTable(false);
        break;
    case 11:
        docBookmarkController_->reloadResultTable();
        break;
    case 12:
        docHistoryController_->reloadResultTable();
        break;
    case 13:
        docNoteController_->reloadResultTable();
        break;
    case 14:
        docMarkerController_->reloadResultTable();
        break;
    default:
        break;
    }
}

void KXLawDocument::changeSearchTab(int tag)
{
    SegmentedControl *control = nullptr;
    // In the search control a tag is also its position, so it can be selected directly. The mode
    // control needs the translation: tag 13 reads entry 3 of the table, and its segment was added
    // at position 1.
    if (tag <= 9) {
        control = searchSegment_;
        control->setSelectedSegment(tag);
    } else {
        control = modeSegment_;
        control->setSelectedSegment(tag <= 14 ? kModeSegmentIndexOfTag[tag - 10] : tag);
    }
    actionSegment(control);
}

void KXLawDocument::directSearchKeyword(const QString &text)
{
    // The test comes before actionSegment, which would clear the flag of the search that is still
    // running.
    if (docKeywordController_->flagThread()) {
        // One sheet says it, however many requests come while the search runs.
        if (!referencingSheet_)
            referencingSheet_ = SheetDialog::openSheet(this, localized("Referencing"),
                                                       localized("Reference is a Running."));
        return;
    }
    searchSegment_->setSelectedSegment(3);
    actionSegment(searchSegment_);
    docKeywordController_->queryFieldSetString(text);
    // The notification carries only the pane, not the text, so the query field has to be filled
    // first.
    NotificationBus::instance().post(
        KXLawSearchNotification,
        QVariant::fromValue(static_cast<QObject *>(docKeywordController_)));
}

void KXLawDocument::showStatusMessage(const QString &text)
{
    statusField_->setText(text);
}

void KXLawDocument::showProgress(bool determinate)
{
    // With determinate set, the bar runs from 0 to 100 and setProgressValue expects a percentage,
    // rounded to a whole number: 41.6 shows as 42. Otherwise the bar only signals activity.
    statusIndicator_->setRange(0, determinate ? 100 : 0);
    statusIndicator_->setValue(0);
    statusIndicator_->show();
}

void KXLawDocument::setProgressValue(double value)
{
    statusIndicator_->setValue(qRound(value));
}

void KXLawDocument::hideProgress()
{
    statusIndicator_->hide();
}

void KXLawDocument::showStatusCount(qint64 count)
{
    statusField_->setText(localizedFormat("Search result %d item.", { count }));
}

void KXLawDocument::showBusyIndicator(bool busy)
{
    // The range is set back each time because showProgress(true) may have left it at 0 to 100,
    // which would show a still bar.
    statusIndicator_->setRange(0, 0);
    statusIndicator_->setVisible(busy);
}

void KXLawDocument::changeFontDoc(bool rebuild)
{
    changeFontLawTabs(rebuild);
    // The list panes of the user's data lay out and paint their rows again; their lists are
    // read again only on the notification of the list that changed.
    for (KXLawDocumentBase *pane : panes())
        pane->changeTableView();
    for (KXLawDocumentBase *pane : { docBunruiController_, docGojyuController_,
                                     static_cast<KXLawDocumentBase *>(docTitleController_),
                                     static_cast<KXLawDocumentBase *>(docKeywordController_),
                                     docNumberController_, docMyCategoryController_ })
        pane->reloadResultTable();
}

// The column is named by its localized title, so the sender must use the same localized keys in
// the same language. A text that matches none of the six does nothing.
void KXLawDocument::displayColumn(const QString &text)
{
    // docKanpouController_ is in neither list, so no column request reaches it. The second list
    // holds only the panes that take part in the two date columns.
    const QList<KXLawDocumentBase *> twelve = {
        docBunruiController_,  docGojyuController_,    docTitleController_,
        docKeywordController_, docNumberController_,   docMyCategoryController_,
        docNoteController_,    docMarkerController_,   docBookmarkController_,
        docHistoryController_, docMishikouController_, docHaishiController_,
    };
    const QList<KXLawDocumentBase *> dated = {
        docBunruiController_,  docGojyuController_,  docTitleController_,
        docKeywordController_, docNumberController_, docMishikouController_,
    };
    if (text == localized("HoreType")) {
        columnStatusHoreType.store(ColumnState::Shown);
        for (KXLawDocumentBase *pane : twelve)
            pane->addTypeTableColumn(true);
    } else if (text == localized("HoreName")) {
        if (columnStatusHoreName.load() != ColumnState::Hidden)
            return;
        columnStatusHoreName.store(ColumnState::Shown);
        for (KXLawDocumentBase *pane : twelve)
            pane->addNameTableColumn();
    } else if (text == localized("TitleNo")) {
        for (KXLawDocumentBase *pane : { docNoteController_, docMarkerController_,
                                         docBookmarkController_, docHistoryController_ })
            pane->addNumberTableColumn(true);
    } else if (text == localized("MemoUnit")) {
        for (KXLawDocumentBase *pane :
             { docNoteController_, docMarkerController_, docBookmarkController_ })
            pane->addMemoTableColumn(true);
    } else if (text == localized("PubDesc")) {
        columnStatusPubDate.store(ColumnState::Shown);
        for (KXLawDocumentBase *pane : dated)
            pane->addPubDateTableColumn(true);
    } else if (text == localized("LastDesc")) {
        columnStatusLastDate.store(ColumnState::Shown);
        for (KXLawDocumentBase *pane : dated)
            pane->addLastDateTableColumn(true);
    }
}

// The notifications of one turn give one refresh of the pane, from one read of the list that all
// windows share.
void KXLawDocument::reloadHistory()
{
    static_cast<UserListPane *>(docHistoryController_)->scheduleRefresh();
}

void KXLawDocument::reloadBookmark()
{
    static_cast<UserListPane *>(docBookmarkController_)->scheduleRefresh();
}

void KXLawDocument::reloadMemo()
{
    static_cast<UserListPane *>(docNoteController_)->scheduleRefresh();
}

void KXLawDocument::reloadMarker()
{
    static_cast<UserListPane *>(docMarkerController_)->scheduleRefresh();
}

void KXLawDocument::dropListLawCells()
{
    for (KXLawDocumentBase *pane : { docNoteController_, docMarkerController_,
                                     docBookmarkController_, docHistoryController_ })
        static_cast<UserListPane *>(pane)->dropLawCells();
}

void KXLawDocument::reloadDocument()
{
    // The related-law connections follow the law last reported into the new law data.
    if (QThread::currentThread() == thread()) {
        // On the window's own thread the work is done directly, since a blocking queued call to
        // the same thread would wait for itself forever. From another thread the caller waits
        // until the database is open again, so the window's thread must not be waiting for that
        // caller meanwhile.
        openDB();
        applyReport(abbrHoreID_);
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            openDB();
            applyReport(abbrHoreID_);
        },
        Qt::BlockingQueuedConnection);
}

bool KXLawDocument::isLawTabSelected() const
{
    // Index 0 is the search tab and -1 means no tab at all; both answer false.
    return searchDetailTabView_->currentIndex() > 0;
}

void KXLawDocument::windowClose()
{
    close();
}

void KXLawDocument::tabClose()
{
    const int index = searchDetailTabView_->currentIndex();
    if (index > 0)
        closeLawTab(index);
    updateFileMenu();
}

void KXLawDocument::closeLawTab(int index)
{
    // The page is fetched first because its index is gone after removeTab, which takes the page
    // out without deleting it. Its split records are dropped while its splitters still exist, and
    // deleteLater lets a signal that came from the tab finish before the page goes.
    QWidget *page = searchDetailTabView_->widget(index);
    searchDetailTabView_->removeTab(index);
    forgetSplitViews(page);
    page->deleteLater();
}

void KXLawDocument::selectClearHistory()
{
    emit clearHistoryRequested();
}

} // namespace jurnith
