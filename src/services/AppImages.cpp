// The small images the application draws itself: sort indicators, the bookmark mark and the
// toolbar images used where the desktop's icon theme has none.
#include "AppImages.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>

namespace jurnith {

// Paints small icons into new transparent images with QPainter, and saves one of them to disk. The
// drawing functions share no state, so they may be called in any order. The function that writes
// the bookmark file copies a bundled resource if there is one and falls back to the ribbon painted
// here. Toolbar images are painted on a scaled grid, while the other two use the pixel coordinates
// of a fixed-size image.
QImage AppImages::columnStatusImage(bool up)
{
    QImage image(9, 9, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x55, 0x55, 0x55));
    // y grows downwards, so the upward triangle has its tip at 1.5 and its base at 7.5.
    const QPolygonF triangle = up ? QPolygonF({ { 4.5, 1.5 }, { 8.5, 7.5 }, { 0.5, 7.5 } })
                                  : QPolygonF({ { 0.5, 1.5 }, { 8.5, 1.5 }, { 4.5, 7.5 } });
    painter.drawPolygon(triangle);
    return image;
}

QImage AppImages::bookmarkImage()
{
    QImage image(12, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ribbon;
    ribbon.moveTo(1, 0);
    ribbon.lineTo(11, 0);
    ribbon.lineTo(11, 16);
    // The notch of the ribbon: x 6 is midway between the edges 1 and 11, five pixels above the
    // tails.
    ribbon.lineTo(6, 11);
    ribbon.lineTo(1, 16);
    ribbon.closeSubpath();
    painter.setPen(QPen(QColor(0x8b, 0x10, 0x10), 1.0));
    painter.setBrush(QColor(0xd0, 0x20, 0x20));
    painter.drawPath(ribbon);
    return image;
}

bool AppImages::writeBookmarkImage(const QString &folder)
{
    const QString path = folder + QStringLiteral("/bookmark.png");
    // QFile::copy does not overwrite, so a file left from an earlier run would make the copy fail.
    QFile::remove(path);
    const QString bundled = QStringLiteral(":/images/bookmark.png");
    if (QFile::exists(bundled))
        return QFile::copy(bundled, path);
    return bookmarkImage().save(path, "PNG");
}

QImage AppImages::toolbarImage(ToolbarImage which, int side)
{
    // A smaller, zero or negative side becomes 16, which keeps the image valid and the scale at
    // 0.5 or more.
    side = std::max(side, 16);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 32-unit grid.
    painter.scale(side / 32.0, side / 32.0);
    const QColor ink(0x44, 0x4a, 0x55);
    const QColor paper(0xf4, 0xf4, 0xf0);
    switch (which) {
    case ToolbarImage::Preferences: {
        QPainterPath cog;
        constexpr int teeth = 8;
        for (int i = 0; i < teeth * 2; ++i) {
            // Sixteen points, 22.5 degrees apart, alternate between the two radii: i = 0 gives
            // (30, 16), i = 1 about (25.7, 20.0).
            const double angle = i * M_PI / teeth;
            const double radius = (i % 2 == 0) ? 14.0 : 10.5;
            const QPointF point(16 + radius * qCos(angle), 16 + radius * qSin(angle));
            if (i == 0)
                cog.moveTo(point);
            else
                cog.lineTo(point);
        }
        cog.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(QPointF(16, 16), 4.5, 4.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // Subtracting the hole leaves the centre transparent, so the toolbar's background shows
        // through.
        painter.drawPath(cog.subtracted(hole));
        break;
    }
    case ToolbarImage::Print:
        painter.setPen(QPen(ink, 1.5));
        painter.setBrush(paper);
        painter.drawRect(QRectF(9, 3, 14, 9));
        painter.setBrush(ink);
        // Painting order matters: the body covers the foot of the upper sheet, and the lower sheet
        // then covers the body.
        painter.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
        painter.setBrush(paper);
        painter.drawRect(QRectF(9, 18, 14, 11));
        painter.drawLine(QPointF(12, 22), QPointF(20, 22));
        painter.drawLine(QPointF(12, 25), QPointF(20, 25));
        break;
    case ToolbarImage::Help: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x2f, 0x6f, 0xb5));
        painter.drawEllipse(QPointF(16, 16), 14, 14);
        QFont font = painter.font();
        // Measured in grid units, so the scale applies: 20 becomes 40 pixels at side 64.
        font.setPixelSize(20);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    }
    return image;
}

} // namespace jurnith
