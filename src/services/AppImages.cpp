// The small images the application draws itself: sort indicators and the bookmark mark.
#include "AppImages.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace jurnith {

QImage AppImages::columnStatusImage(bool up)
{
    QImage image(9, 9, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x55, 0x55, 0x55));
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
    QFile::remove(path);
    const QString bundled = QStringLiteral(":/images/bookmark.png");
    if (QFile::exists(bundled))
        return QFile::copy(bundled, path);
    return bookmarkImage().save(path, "PNG");
}

} // namespace jurnith
