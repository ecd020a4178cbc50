// KXLawColorFilterView: the document window's seven swatches that choose which markers are listed.
#include "KXLawColorFilterView.h"

#include "KXLawColorPatView.h"

#include <QHBoxLayout>

namespace jurnith {

KXLawColorFilterView::KXLawColorFilterView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);
    // makeColorPat
    colorPat99View_ = new KXLawColorPatView(this);
    // Pattern 100 less 1 is the filter AllColours (99); actionMarker relies on these two constants
    // staying one apart.
    colorPat99View_->setPatNumber(KXLawColorPatView::AllColoursPattern);
    // Matches the initial value of selectColorPat_, so the first click finds this swatch and
    // clears its outline.
    colorPat99View_->setSelected(true);
    colorPat99View_->setMinimumWidth(30);
    layout->addWidget(colorPat99View_);
    connect(colorPat99View_, &KXLawColorPatView::actionMarker, this,
            &KXLawColorFilterView::actionMarker);
    for (int i = 0; i < 6; ++i) {
        colorPatViews_[i] = new KXLawColorPatView(this);
        colorPatViews_[i]->setPatNumber(i + 1);
        layout->addWidget(colorPatViews_[i]);
        connect(colorPatViews_[i], &KXLawColorPatView::actionMarker, this,
                &KXLawColorFilterView::actionMarker);
    }
    layout->addStretch();
}

KXLawColorPatView *KXLawColorFilterView::swatchOfFilter(qint64 filter) const
{
    // The range is checked before the filter serves as an array index.
    if (filter >= 0 && filter <= 5)
        return colorPatViews_[filter];
    return filter == AllColours ? colorPat99View_ : nullptr;
}

void KXLawColorFilterView::actionMarker(KXLawColorPatView *sender)
{
    if (!sender)
        return;
    // The old swatch is cleared before the new one is set, so a click on the swatch already chosen
    // leaves it outlined.
    if (KXLawColorPatView *old = swatchOfFilter(selectColorPat_))
        old->setSelected(false);
    // Patterns 1 to 6 become filters 0 to 5.
    selectColorPat_ = sender->patNumber() - 1;
    sender->setSelected(true);
    update();
    // setSelected does not redraw, so the swatches are asked to here.
    for (QWidget *child : findChildren<KXLawColorPatView *>())
        child->update();
    // Sent last, when selectColorPat() already answers with the new filter, and also when the same
    // swatch is clicked again.
    emit filterChanged(selectColorPat_);
}

} // namespace jurnith
