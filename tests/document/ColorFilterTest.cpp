// The document window's colour filter: which swatch is outlined, the filter and the panes it
// reloads.
#include "document/KXLawDocument.h"
#include "document/SegmentedControl.h"
#include "panes/common/KXLawDocumentBase.h"
#include "panes/common/ResultTableModel.h"
#include "viewer/KXLawColorFilterView.h"
#include "viewer/KXLawColorPatView.h"

#include <QImage>
#include <QRegion>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// Clicks the colour swatches of a KXLawDocument window and reads back which swatch is outlined,
// which filter the window holds and which panes reloaded. clickSwatch() sends a real mouse click,
// outlined() collects the selected swatches, and a QSignalSpy on a result model's modelReset
// counts the reloads. Filter numbers run one behind swatch numbers, so swatch 3 gives 2, while
// swatch 0 gives 99 for all colours. The spies are made after the change of mode, so that only
// reloads caused by swatches are counted.
void clickSwatch(KXLawDocument &window, int n)
{
    QTest::mouseClick(window.colorBox()->colorPatView(n), Qt::LeftButton);
}

// The swatches outlined, by swatch number (0 is the one for all colours).
QList<int> outlined(const KXLawDocument &window)
{
    QList<int> numbers;
    // Goes through all seven swatches instead of stopping at the first hit, so an old outline left
    // standing shows as a second entry.
    for (int n = 0; n <= 6; ++n) {
        if (window.colorBox()->colorPatView(n)->selected())
            numbers.append(n);
    }
    return numbers;
}

TEST(ColorFilter, NewWindowOutlinesAllColoursAndListsEveryColour)
{
    KXLawDocument window;
    ASSERT_NE(window.colorBox(), nullptr);
    EXPECT_EQ(window.selectColorPat(), 99);
    EXPECT_EQ(outlined(window), QList<int> { 0 });
    // The swatch for all colours carries 100 while the filter it sets is 99; the two numbers must
    // not be mixed up.
    EXPECT_EQ(window.colorBox()->colorPatView(0)->patNumber(), 100);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(window.colorBox()->colorPatView(n)->patNumber(), n);
    // The swatches sit on the search side of the window.
    EXPECT_TRUE(window.searchContentView()->isAncestorOf(window.colorBox()));
}

TEST(ColorFilter, APartialRepaintDrawsTheOutlineRoundTheWholeSwatch)
{
    KXLawColorPatView swatch;
    swatch.setPatNumber(3);
    swatch.resize(40, 24);
    swatch.setSelected(true);
    QImage image(swatch.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Only the left half is redrawn, as when a window above uncovers it.
    swatch.render(&image, QPoint(), QRegion(0, 0, 20, 24));
    // The limits leave room for a red softened by smoothing at the edge of the line.
    const auto isRed = [&image](int x, int y) {
        const QColor colour = image.pixelColor(x, y);
        return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
    };
    EXPECT_TRUE(isRed(1, 12)) << "the swatch's left edge";
    // Columns 16 to 19 are the last ones of the redrawn half. An outline drawn round the redrawn
    // region instead of the swatch would put its right edge here.
    for (int x = 16; x < 20; ++x)
        EXPECT_FALSE(isRed(x, 12)) << "no outline across the swatch at " << x;
}

TEST(ColorFilter, SwatchInMarkerModeMovesOutlineAndReloadsMarkersOnly)
{
    KXLawDocument window;
    window.changeSearchTab(14);
    ASSERT_EQ(window.modeSegment()->selectedTag(), 14);
    QSignalSpy markerReloads(&window.docMarkerController()->resultModel(),
                             &QAbstractItemModel::modelReset);
    QSignalSpy memoReloads(&window.docNoteController()->resultModel(),
                           &QAbstractItemModel::modelReset);

    clickSwatch(window, 3);
    EXPECT_EQ(window.selectColorPat(), 2);
    EXPECT_EQ(outlined(window), QList<int> { 3 });
    EXPECT_EQ(markerReloads.count(), 1);
    EXPECT_EQ(memoReloads.count(), 0);

    // The selected swatch clicked again stays selected and reloads the list again.
    clickSwatch(window, 3);
    EXPECT_EQ(window.selectColorPat(), 2);
    EXPECT_EQ(outlined(window), QList<int> { 3 });
    // A click on the swatch already selected is not ignored: the count goes from 1 to 2 although
    // the filter stays the same.
    EXPECT_EQ(markerReloads.count(), 2);

    // Back to all colours through the window's own operation.
    window.actionMarker(window.colorBox()->colorPatView(0));
    EXPECT_EQ(window.selectColorPat(), 99);
    EXPECT_EQ(outlined(window), QList<int> { 0 });
    EXPECT_EQ(markerReloads.count(), 3);
}

TEST(ColorFilter, SwatchInMemoModeReloadsMemosAndMarkers)
{
    KXLawDocument window;
    window.changeSearchTab(13);
    QSignalSpy markerReloads(&window.docMarkerController()->resultModel(),
                             &QAbstractItemModel::modelReset);
    QSignalSpy memoReloads(&window.docNoteController()->resultModel(),
                           &QAbstractItemModel::modelReset);
    clickSwatch(window, 6);
    // Swatch 6 is the last one and gives 5, the highest filter for a single colour.
    EXPECT_EQ(window.selectColorPat(), 5);
    EXPECT_EQ(memoReloads.count(), 1);
    EXPECT_EQ(markerReloads.count(), 1) << "the marker list follows the filter in every mode";
}

TEST(ColorFilter, SwatchInTitleModeChangesFilterAndReloadsOnlyTheMarkers)
{
    KXLawDocument window;
    window.changeSearchTab(2);
    // 13 and 14 are the memo and marker modes of the tests above; this one needs a mode that is
    // neither.
    ASSERT_NE(window.modeSegment()->selectedTag(), 13);
    ASSERT_NE(window.modeSegment()->selectedTag(), 14);
    QSignalSpy markerReloads(&window.docMarkerController()->resultModel(),
                             &QAbstractItemModel::modelReset);
    QSignalSpy memoReloads(&window.docNoteController()->resultModel(),
                           &QAbstractItemModel::modelReset);
    clickSwatch(window, 1);
    // 0 is a real filter, that of the first swatch, and must not be read as no filter.
    EXPECT_EQ(window.selectColorPat(), 0);
    EXPECT_EQ(outlined(window), QList<int> { 1 });
    EXPECT_EQ(markerReloads.count(), 1);
    EXPECT_EQ(memoReloads.count(), 0);
}

} // namespace
} // namespace jurnith
