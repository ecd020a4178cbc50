// The saved state of a document window: frame, column layouts, law tabs and search mode.
#include "KXLawDocument.h"

#include "platform/SavedFrame.h"
#include "SegmentedControl.h"

#include "panes/common/ColumnStatus.h"
#include "panes/common/KXLawDocumentBase.h"
#include "panes/mycategory/KXLawDocumentMyCategory.h"
#include "panes/search/KXLawDocumentSearch.h"
#include "panes/search/KXLawDocumentTitle.h"
#include "platform/UserDefaults.h"

#include <QTabBar>
#include <QTabWidget>

namespace jurnith {

namespace {

const QString kTabSaved = QStringLiteral("TabSaved");
const QString kWindowFrame = QStringLiteral("WindowFrame");
const QString kSearchSegment = QStringLiteral("SearchSegment");

// Every further window is placed 21 pixels right of and 23 pixels below the previous one.
constexpr int kCascadeX = 21;
constexpr int kCascadeY = 23;

} // namespace

// The saved tabs are read once and then erased from the settings, whereas the frame, column
// layouts and search segment stay there for the next window.
void KXLawDocument::restoreState()
{
    UserDefaults defaults;
    if (defaults.contains(kWindowFrame)) {
        if (const auto frame = SavedFrame::restore(defaults.string(kWindowFrame),
                                                   SavedFrame::availableScreens(), minimumSize()))
            setGeometry(*frame);
    }
    // A null point means no window has been placed yet. With a first window at (100, 80) the point
    // becomes (121, 103); the next call moves its window there and leaves (142, 126) for the one
    // after.
    if (cascadePoint.isNull()) {
        cascadePoint = geometry().topLeft() + QPoint(kCascadeX, kCascadeY);
    } else {
        move(cascadePoint);
        cascadePoint += QPoint(kCascadeX, kCascadeY);
        // The cascade never takes a window off the screens.
        if (const auto frame = SavedFrame::fitted(geometry(), SavedFrame::availableScreens()))
            setGeometry(*frame);
    }

    columnStatusHoreName.store(ColumnState::Hidden);
    for (const auto &[pane, key] : columnLayoutKeys())
        pane->readColumnInfoKey(QLatin1String(key));
    docKeywordController_->addNumberTableColumn(false);
    static_cast<KXLawDocumentMyCategory *>(docMyCategoryController_)->expandOutline(false);

    const QList<qint64> saved = defaults.integerList(kTabSaved);
    if (!saved.isEmpty())
        reopenSavedTabs(saved);
    // Emptying the stored list keeps a second call from opening the same laws again; the list
    // stays empty until saveState writes it.
    defaults.setIntegerList(kTabSaved, {});
    defaults.synchronize();

    // Without the key the search mode stays as it is. The stored value may be -1, because
    // saveState writes selectedSegment unchanged and that is -1 when no segment is chosen.
    if (defaults.contains(kSearchSegment))
        changeSearchTab(defaults.integer(kSearchSegment, -1));
}

// The settings key under which each pane keeps its column layout.
QList<std::pair<KXLawDocumentBase *, const char *>> KXLawDocument::columnLayoutKeys() const
{
    // Both restoreState and saveState walk this list, so a pane entered here is read and written
    // alike. Changing a key string abandons the layout users already have stored under it.
    return {
        { docBunruiController_, "HeaderBunruiResult" },
        { docGojyuController_, "HeaderGojyuResult" },
        { docTitleController_, "HeaderTitleResult" },
        { docKeywordController_, "HeaderKeywordResult" },
        { docNumberController_, "HeaderNumberResult" },
        { docMyCategoryController_, "HeaderMyCategory" },
        { docNoteController_, "HeaderMemoResult" },
        { docMarkerController_, "HeaderMarkerResult" },
        { docBookmarkController_, "HeaderBookmarkResult" },
        { docHistoryController_, "HeaderHistoryResult" },
        { docMishikouController_, "HeaderMishikouResult" },
        { docHaishiController_, "HeaderHaishiResult" },
    };
}

void KXLawDocument::saveState()
{
    for (const auto &[pane, key] : columnLayoutKeys())
        pane->writeColumnInfoKey(QLatin1String(key));

    QList<qint64> tabs;
    QTabBar *bar = searchDetailTabView_->tabBar();
    for (int index = 0; index < bar->count(); ++index) {
        // A tab never selected still gives its id here, so it survives another save. A tab of
        // several records gives -1, which is stored too and skipped by reopenSavedTabs.
        const std::int64_t horeId = lawTabHoreID(index);
        if (horeId != 0)
            tabs.append(horeId);
    }
    UserDefaults defaults;
    defaults.setIntegerList(kTabSaved, tabs);
    defaults.setString(kWindowFrame, SavedFrame::toString(geometry()));
    defaults.setInteger(kSearchSegment, searchSegment_->selectedSegment());
    defaults.synchronize();
}

} // namespace jurnith
