// KXLawColorPatView: one marker-colour swatch; a click hands the swatch to its receiver.
#include "KXLawColorPatView.h"

#include "LawPageBuilder.h"
#include "platform/Localized.h"

#include <QMouseEvent>
#include <QPainter>

namespace jurnith {

KXLawColorPatView::KXLawColorPatView(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void KXLawColorPatView::setPatNumber(qint64 number)
{
    patNumber_ = number;
    setToolTip(number == AllColoursPattern ? localized("All") : QString());
}

QColor KXLawColorPatView::patternColour(qint64 number)
{
    // Patterns count from 1 and marker colours from 0, so pattern 1 asks for colour 0. The text
    // comes without the "#" that QColor needs, and an empty one gives an invalid colour.
    const QString colour = LawPageBuilder::markerColour(static_cast<int>(number - 1));
    return colour.isEmpty() ? QColor() : QColor(u'#' + colour);
}

void KXLawColorPatView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect().adjusted(1, 1, -1, -1);
    const QColor colour = patternColour(patNumber_);
    // A pattern without a colour, such as the one for all colours, gets the palette's base colour.
    painter.fillRect(area, colour.isValid() ? colour : palette().base().color());
    painter.setPen(palette().mid().color());
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the border is
    // shrunk to stay on the filled area.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    if (patNumber_ == AllColoursPattern) {
        painter.setPen(palette().text().color());
        painter.drawText(area, Qt::AlignCenter, localized("All"));
    }
    // Drawn last so that the outline lies over the fill and the border.
    if (selected_) {
        // Round the whole swatch, whatever part of it is being redrawn.
        painter.setPen(QPen(Qt::red, 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void KXLawColorPatView::mousePressEvent(QMouseEvent *event)
{
    // Reacts to the press, not the release, and leaves selected_ alone: the receiver decides which
    // swatch is outlined.
    if (event->button() == Qt::LeftButton)
        emit actionMarker(this);
}

} // namespace jurnith
