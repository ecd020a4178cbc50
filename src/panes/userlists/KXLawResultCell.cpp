// KXLawResultCell: a three-line cell of a law name, a sub line and a marked text with its swatch.
#include "panes/userlists/KXLawResultCell.h"

#include "platform/DefaultFonts.h"
#include "platform/Localized.h"

#include <QFontMetricsF>
#include <QPainter>

namespace jurnith {

namespace {

// Paints three single lines of text 17 units apart, indented by 20 to leave a strip for the swatch
// beside the third. The setters only store what drawWithFrame later reads and trigger no repaint.
constexpr qreal kTextLeft = 20;
constexpr qreal kLineHeight = 17;

} // namespace

// These shades are not those of markerCellColor, and the fallback differs too: 5 is a tan here,
// while 6 or -1 gives red.
QColor KXLawResultCell::swatchColor(std::int64_t markerNo)
{
    switch (markerNo) {
    case 0:
        return QColor::fromRgbF(1.0f, 1.0f, 0.86f, 1.0f);
    case 1:
        return QColor::fromRgbF(0.86f, 1.0f, 1.0f, 1.0f);
    case 2:
        return QColor::fromRgbF(1.0f, 0.86f, 1.0f, 1.0f);
    case 3:
        return QColor::fromRgbF(0.86f, 0.86f, 0.86f, 1.0f);
    case 4:
        return QColor::fromRgbF(0.86f, 1.0f, 0.86f, 1.0f);
    case 5:
        return QColor::fromRgbF(0.86f, 0.73f, 0.6f, 1.0f);
    default:
        return QColor::fromRgbF(1.0f, 0.0f, 0.0f, 1.0f);
    }
}

void KXLawResultCell::drawWithFrame(QPainter &painter, const QRectF &frame) const
{
    // Paired with the restore at the end, so the font and the clip do not leak into the caller's
    // next drawing.
    painter.save();
    QFont font(DefaultFonts::minchoFamily());
    font.setPointSizeF(13);
    painter.setFont(font);
    const QString lines[] = { horeString_, subString_, markString_ };
    for (int line = 0; line < 3; ++line) {
        const QRectF rect(frame.x() + kTextLeft, frame.y() + line * kLineHeight,
                          frame.width() - kTextLeft, kLineHeight);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, lines[line]);
    }
    // The swatch is the background of one space, cut to its small box.
    const QString space = localized("OneSpace");
    // The box starts at the third line's top, 34 below the frame's, and spans 3 to 20 from the
    // left, ending exactly where the text begins.
    const QRectF box(frame.x() + 3, frame.y() + 2 * kLineHeight, 17, 14);
    const QFontMetricsF metrics(font);
    const QRectF glyph(box.topLeft(), QSizeF(metrics.horizontalAdvance(space), metrics.height()));
    painter.setClipRect(box, Qt::IntersectClip);
    // The fill is as wide as the localized space, at most 17: an advance of 6 colours 6 units, one
    // of 30 is cut to 17.
    painter.fillRect(glyph.intersected(box), swatchColor(markerNo_));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, space);
    painter.restore();
}

} // namespace jurnith
