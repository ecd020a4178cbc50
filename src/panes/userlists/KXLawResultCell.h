// KXLawResultCell: a three-line cell of a law name, a sub line and a marked text with its swatch.
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <cstdint>

class QPainter;

namespace jurnith {

class KXLawResultCell
{
public:
    const QString &horeString() const { return horeString_; }
    void setHoreString(const QString &text) { horeString_ = text; }
    const QString &subString() const { return subString_; }
    void setSubString(const QString &text) { subString_ = text; }
    const QString &markString() const { return markString_; }
    void setMarkString(const QString &text) { markString_ = text; }
    std::int64_t markerNo() const { return markerNo_; }
    void setMarkerNo(std::int64_t markerNo) { markerNo_ = markerNo; }

    // The swatch colour of a marker number; red for a number that has none.
    static QColor swatchColor(std::int64_t markerNo);

    // Draws the three lines into the frame (y running downwards) and the swatch left of the
    // third line.
    void drawWithFrame(QPainter &painter, const QRectF &frame) const;

private:
    QString horeString_;
    QString subString_;
    QString markString_;
    std::int64_t markerNo_ = 0;
};

} // namespace jurnith
