// KXLawImagePatView: one background-pattern swatch of the memo sheet.
#include "KXLawImagePatView.h"

#include <QMouseEvent>
#include <QPainter>

namespace jurnith {

namespace {

// The six paper patterns of a memo: a tint and a brush pattern each.
struct Pattern
{
    QColor tint;
    Qt::BrushStyle style;
};

Pattern patternOf(qint64 number)
{
    static const Pattern patterns[] = {
        { QColor(0xff, 0xff, 0xf0), Qt::NoBrush },
        { QColor(0xff, 0xf4, 0xd0), Qt::NoBrush },
        { QColor(0xe8, 0xf4, 0xff), Qt::HorPattern },
        { QColor(0xf0, 0xff, 0xe8), Qt::HorPattern },
        { QColor(0xff, 0xec, 0xf0), Qt::CrossPattern },
        { QColor(0xf0, 0xf0, 0xf0), Qt::Dense7Pattern },
    };
    return number >= 1 && number <= 6 ? patterns[number - 1] : patterns[0];
}

} // namespace

KXLawImagePatView::KXLawImagePatView(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void KXLawImagePatView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect().adjusted(2, 2, -2, -2);
    const Pattern pattern = patternOf(patNumber_);
    painter.fillRect(area, pattern.tint);
    if (pattern.style != Qt::NoBrush)
        painter.fillRect(area, QBrush(pattern.tint.darker(115), pattern.style));
    painter.setPen(palette().mid().color());
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    if (selected_) {
        // Round the whole swatch: a partial repaint would otherwise draw it across the swatch.
        painter.setPen(QPen(Qt::red, 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void KXLawImagePatView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit actionBackgroundPat(this);
}

} // namespace jurnith
