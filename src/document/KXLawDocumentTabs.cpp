// Opening laws in the tabs of a document window: from records, links and menu entries.
#include "KXLawDocument.h"

#include "LawLinkTarget.h"
#include "SavedLawTab.h"

#include "db/LawAbbrSql.h"
#include "db/LawSql.h"
#include "panes/common/KXLawDocumentBase.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"
#include "services/AppServices.h"
#include "services/KXLawHistoryBookmarkController.h"
#include "services/PreferenceSettings.h"
#include "viewer/KXLawDetailController.h"

#include <QSignalBlocker>
#include <QTabWidget>

namespace jurnith {

namespace {

// Gives null for an index out of range, -1 included, and for a tab that still holds a SavedLawTab.
KXLawDetailController *viewerAt(const QTabWidget *tabs, int index)
{
    return qobject_cast<KXLawDetailController *>(tabs->widget(index));
}

// Works on a copy, so the caller's record never gains the PARENT entry. The document is stored as
// a QObject pointer, and a reader has to ask for that same type to get it back.
QVariantMap viewerRecord(const QVariantMap &source, KXLawDocument *document)
{
    QVariantMap record;
    checkCopyDictionary(record, source);
    record.insert(PARENT, QVariant::fromValue<QObject *>(document));
    return record;
}

// A visit to a tab already open; a visit that could not be stored says so on the status line.
void addHistory(KXLawDocument &document, const QVariantMap &record)
{
    if (!gHistoryBookmarkController)
        return;
    // The reload notification goes out only after the visit was stored; a failed store ends with
    // the status message.
    if (!gHistoryBookmarkController->addHistory(record)) {
        document.showStatusMessage(localized("UserData HistoryNotStored"));
        return;
    }
    NotificationBus::instance().post(KXLawReloadHistoryNotification);
}

// The window a link's sender belongs to.
KXLawDocument *documentOfSender(QObject *sender)
{
    // The viewer must be tested before the plain widget: it is a widget as well, and would
    // otherwise be traced through its window instead of the document it names.
    if (auto *viewer = qobject_cast<KXLawDetailController *>(sender))
        return dynamic_cast<KXLawDocument *>(viewer->parentDocument());
    if (auto *pane = qobject_cast<KXLawDocumentBase *>(sender))
        return dynamic_cast<KXLawDocument *>(pane->parentDoc());
    if (auto *widget = qobject_cast<QWidget *>(sender))
        return KXLawDocument::documentForWindow(widget->window());
    return nullptr;
}

} // namespace

// Looks for a tab that already shows the law and, on a match, selects it and makes sure its viewer
// exists. After true the current tab therefore holds a viewer, which the callers use without a
// null test. With the open mode set to new tabs it returns false at once, so the callers always
// add a tab.
bool KXLawDocument::muchHoreIdTableView(std::int64_t horeID, std::int64_t revisionID)
{
    if (PreferenceSettings::storedOpenMode() == PreferenceSettings::OpenModeNewTab)
        return false;
    for (int i = 0; i < searchDetailTabView_->count(); ++i) {
        const KXLawDetailController *viewer = viewerAt(searchDetailTabView_, i);
        const auto *saved = qobject_cast<SavedLawTab *>(searchDetailTabView_->widget(i));
        // A viewer has to match in both ids. A SavedLawTab knows no revision, so it matches only a
        // request for revision 0: a saved tab of law 12 answers (12, 0) but not (12, 5).
        if ((viewer && viewer->horeID() == horeID && viewer->revisionID() == revisionID)
            || (saved && saved->horeID() == horeID && revisionID == 0)) {
            searchDetailTabView_->setCurrentIndex(i);
            // The caller goes on with the tab's viewer.
            buildSavedTab(i);
            return true;
        }
    }
    return false;
}

bool KXLawDocument::holdsLaw(std::int64_t horeID) const
{
    if (horeID <= 0 || !lawSql_)
        return false;
    // The lock is held until the return, so the name lookup and its null test both run under it.
    auto lock = lawSql_->guard();
    return lawSql_->horeIDtoName(horeID) != nullptr;
}

// Opens a record by its law alone: the tab search asks for revision 0, whatever revision the
// record may carry. If a tab is found, a record without an anchor leaves its scroll position
// alone.
void KXLawDocument::adjustNewDoc(const QVariantMap &record)
{
    const std::int64_t horeID = record.value(HORE_ID).toLongLong();
    // An entry of the user's lists may name a law the library no longer holds: its tab would
    // stay empty and its history row name nothing.
    if (!holdsLaw(horeID)) {
        showStatusMessage(localized("LinkLawNotFound"));
        return;
    }
    if (muchHoreIdTableView(horeID, 0)) {
        if (record.contains(ANCHOR))
            viewerAt(searchDetailTabView_, searchDetailTabView_->currentIndex())
                ->jumpAnchor(record.value(ANCHOR).toString());
        // A record without an anchor gives a history record without one.
        QVariantMap entry { { HORE_ID, QVariant::fromValue<qint64>(horeID) } };
        if (record.contains(ANCHOR))
            entry.insert(ANCHOR, record.value(ANCHOR));
        addHistory(*this, entry);
        return;
    }
    openRecordInNewTab(record, horeID);
}

void KXLawDocument::addNewDoc(const QVariantMap &info)
{
    // Every window hears the notification; only the window of the sender acts on it.
    if (documentOfSender(info.value(QStringLiteral("object")).value<QObject *>()) != this)
        return;
    addNewDocLink(info.value(QStringLiteral("link")).toString());
}

// Resolves the link first, so that the tab search compares ids and not link texts. Two differently
// written links to the same law and revision thus end in one tab, each jumping to its own anchor.
void KXLawDocument::addNewDocLink(const QString &link)
{
    const std::optional<LawLinkTarget> target = LawLinkTarget::resolve(lawSql_.get(), link);
    // A tab for a law the library does not hold would stay empty.
    if (!target) {
        showStatusMessage(localized("LinkLawNotFound"));
        return;
    }
    if (muchHoreIdTableView(target->horeID, target->revisionID)) {
        viewerAt(searchDetailTabView_, searchDetailTabView_->currentIndex())
            ->jumpAnchor(target->anchor);
        addHistory(*this,
                   { { HORE_ID, QVariant::fromValue<qint64>(target->horeID) },
                     { ANCHOR, target->anchor } });
        return;
    }
    auto viewer
        = KXLawDetailController::initWithLink(link, this, target->horeID, nextCachePageName());
    // Ownership passes to the tab widget through addNewTab, hence the release.
    addNewTab(viewer.release());
}

// Unlike adjustNewDoc, this also matches the revision. A missing REVIS_ID reads as 0, and a
// missing ANCHOR reaches jumpAnchor as an empty string. The whole entry goes into the history.
void KXLawDocument::addNewDocObject(const QVariantMap &entry)
{
    const std::int64_t horeID = entry.value(HORE_ID).toLongLong();
    const std::int64_t revisionID = entry.value(REVIS_ID).toLongLong();
    if (!holdsLaw(horeID)) {
        showStatusMessage(localized("LinkLawNotFound"));
        return;
    }
    if (muchHoreIdTableView(horeID, revisionID)) {
        viewerAt(searchDetailTabView_, searchDetailTabView_->currentIndex())
            ->jumpAnchor(entry.value(ANCHOR).toString());
        addHistory(*this, entry);
        return;
    }
    openRecordInNewTab(entry, horeID);
}

// Builds the label in a fixed order: abbreviation or full name, then an asterisk for several
// records, then the bracketed revision description. Without the law data the label is empty.
QString KXLawDocument::lawTabLabel(std::int64_t horeID, bool severalRecords,
                                   std::int64_t revisionID) const
{
    QString label;
    if (lawSql_) {
        // Held to the end of the block, since the texts come back as raw pointers that are copied
        // into QString while the lock still stands.
        auto lock = lawSql_->guard();
        if (gAbbrName) {
            LawAbbrSql *abbrSql
                = AppServices::current() ? AppServices::current()->abbrSql() : nullptr;
            // Without the abbreviation store the first abbreviation is used. A number outside 1 to
            // 7, such as 0, or an empty abbreviation leaves the label empty, and the full name
            // takes over below.
            const int n = abbrSql ? abbrSql->abbrSelect(horeID) : 1;
            if (n >= 1 && n <= 7) {
                const char *abbreviation = lawSql_->horeIDtoAbbrevName(horeID, n);
                if (abbreviation && *abbreviation)
                    label = QString::fromUtf8(abbreviation);
            }
        }
        if (label.isEmpty()) {
            const char *name = lawSql_->horeIDtoName(horeID);
            label = name ? QString::fromUtf8(name) : QString();
        }
        if (severalRecords)
            label += u'*';
        if (revisionID != 0) {
            const char *description = lawSql_->revisionIDtoRevDesc(revisionID);
            label += localized("HidariKakko")
                + (description ? QString::fromUtf8(description) : QString()) + localized("Misekou")
                + localized("MigiKakko");
        }
    }
    return label;
}

// Takes over the viewer and selects its tab; null is ignored.
void KXLawDocument::addNewTab(KXLawDetailController *viewer)
{
    if (!viewer)
        return;
    std::int64_t horeID = viewer->horeID();
    // A viewer of several records reports -1 as its id, so its label comes from topHoreID and gets
    // the asterisk.
    const bool severalRecords = horeID == -1;
    if (severalRecords)
        horeID = viewer->topHoreID();
    const QString label = lawTabLabel(horeID, severalRecords, viewer->revisionID());
    const int index = searchDetailTabView_->addTab(viewer, label);
    searchDetailTabView_->setCurrentIndex(index);
    // Has to follow the selection, because the menu state and the Ctrl+W owner depend on whether a
    // law tab is current.
    updateFileMenu();
}

// No open tab is searched for here, so repeating the same records adds another tab.
void KXLawDocument::openRecordsInNewTab(const QList<QVariantMap> &records)
{
    auto viewer = KXLawDetailController::initWithDataInfoArray(records, 0, nextCachePageName());
    addNewTab(viewer.release());
}

void KXLawDocument::openRecordInNewTab(const QVariantMap &record, std::int64_t horeID)
{
    auto viewer = KXLawDetailController::initWithDataInfo(viewerRecord(record, this), horeID,
                                                          nextCachePageName());
    addNewTab(viewer.release());
}

void KXLawDocument::reopenSavedTabs(const QList<qint64> &horeIDs)
{
    // Each tab gets its label now and its page when first selected; the last one is selected.
    for (const qint64 horeID : horeIDs) {
        // Drops ids that name no single law, such as the -1 saved for a tab of several records.
        if (horeID < 1)
            continue;
        const int index
            = searchDetailTabView_->addTab(new SavedLawTab(horeID), lawTabLabel(horeID, false, 0));
        searchDetailTabView_->setCurrentIndex(index);
    }
    updateFileMenu();
}

// Replaces the placeholder at the index with a real viewer, keeping position, label and selection.
// For a tab already built it just returns the viewer, so repeated calls do no harm; the result is
// null if the page is neither kind.
KXLawDetailController *KXLawDocument::buildSavedTab(int index)
{
    auto *saved = qobject_cast<SavedLawTab *>(searchDetailTabView_->widget(index));
    if (!saved)
        return viewerAt(searchDetailTabView_, index);
    const std::int64_t horeID = saved->horeID();
    auto viewer = KXLawDetailController::initWithDataInfo(
        viewerRecord({ { HORE_ID, QVariant::fromValue<qint64>(horeID) } }, this), horeID,
        nextCachePageName());
    KXLawDetailController *built = viewer.get();
    // Label and selection are read before the swap, because removing the tab discards the one and
    // may change the other.
    const QString label = searchDetailTabView_->tabText(index);
    const bool selected = searchDetailTabView_->currentIndex() == index;
    {
        // The swap is no change of the selected tab.
        const QSignalBlocker blocker(searchDetailTabView_);
        searchDetailTabView_->removeTab(index);
        searchDetailTabView_->insertTab(index, viewer.release(), label);
        // Removing the current tab makes a neighbour current, so the selection is put back while
        // signals are still blocked.
        if (selected)
            searchDetailTabView_->setCurrentIndex(index);
    }
    // removeTab takes the page out without deleting it, so the placeholder has to be disposed of
    // here.
    saved->deleteLater();
    return built;
}

// Answers for built and unbuilt tabs alike: the law's id, -1 for a viewer of several records, 0
// for any other page or a bad index.
std::int64_t KXLawDocument::lawTabHoreID(int index) const
{
    if (const auto *saved = qobject_cast<SavedLawTab *>(searchDetailTabView_->widget(index)))
        return saved->horeID();
    const KXLawDetailController *viewer = viewerAt(searchDetailTabView_, index);
    return viewer ? viewer->horeID() : 0;
}

void KXLawDocument::changeFontLawTabs(bool rebuild)
{
    for (int i = 0; i < searchDetailTabView_->count(); ++i) {
        // Unbuilt tabs are passed over, as they have no page to change yet.
        if (KXLawDetailController *viewer = viewerAt(searchDetailTabView_, i))
            viewer->changeFontDetail(rebuild);
    }
}

// Null when no tab is current or the current one holds no viewer.
QWebEngineView *KXLawDocument::selectedLawWebView() const
{
    const KXLawDetailController *viewer
        = viewerAt(searchDetailTabView_, searchDetailTabView_->currentIndex());
    return viewer ? viewer->webView() : nullptr;
}

} // namespace jurnith
