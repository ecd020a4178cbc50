// KXLawColorFilterView: the document window's seven swatches that choose which markers are listed.
#pragma once

#include <QWidget>

#include <array>

namespace jurnith {

class KXLawColorPatView;

class KXLawColorFilterView : public QWidget
{
    Q_OBJECT

public:
    // The filter for markers of every colour.
    static constexpr qint64 AllColours = 99;

    explicit KXLawColorFilterView(QWidget *parent = nullptr);

    // 0 to 5 for one colour, AllColours for every colour; AllColours in a new window.
    qint64 selectColorPat() const { return selectColorPat_; }
    // Swatch n (1 to 6) of one colour, or the swatch for all colours (0).
    KXLawColorPatView *colorPatView(int n) const
    {
        return n == 0 ? colorPat99View_ : colorPatViews_.at(n - 1);
    }
    // What a click on a swatch does: the old swatch loses its outline, the filter follows the
    // clicked one, which is outlined; then filterChanged.
    void actionMarker(KXLawColorPatView *sender);

signals:
    void filterChanged(qint64 selectColorPat);

private:
    KXLawColorPatView *swatchOfFilter(qint64 filter) const;

    KXLawColorPatView *colorPat99View_ = nullptr;
    std::array<KXLawColorPatView *, 6> colorPatViews_ {};
    qint64 selectColorPat_ = AllColours;
};

} // namespace jurnith
