// SavedFrame: the window frame kept in the settings, read back only as a frame that shows.
#include "SavedFrame.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <array>

namespace jurnith {

namespace {

// Turns a window frame into text and back, and fits frames to the screens at hand. restore()
// parses and checks the text, fitted() takes a frame as it is, and both end in fit(), which picks
// a screen by overlap() and then cuts and moves the frame into it. The edges here are exclusive,
// left + width, unlike QRect::right(), which is one less.
struct Box
{
    qint64 left, top, width, height;
    qint64 right() const { return left + width; }
    qint64 bottom() const { return top + height; }
};

qint64 overlap(const Box &a, const QRect &screen)
{
    const qint64 width = std::min(a.right(), qint64(screen.x()) + screen.width())
        - std::max(a.left, qint64(screen.x()));
    const qint64 height = std::min(a.bottom(), qint64(screen.y()) + screen.height())
        - std::max(a.top, qint64(screen.y()));
    // Tested before multiplying, since two negative sides would give a positive area. Frames that
    // only touch a screen's edge count as apart.
    if (width <= 0 || height <= 0)
        return 0;
    // Both factors fit in 33 bits: their product cannot overflow.
    return width * height;
}

std::optional<QRect> fit(const Box &frame, const QList<QRect> &screens)
{
    const QRect *best = nullptr;
    qint64 bestOverlap = 0;
    for (const QRect &screen : screens) {
        if (screen.isEmpty())
            continue;
        // The strict comparison keeps the earlier screen on a tie and passes over screens with no
        // overlap.
        if (const qint64 area = overlap(frame, screen); area > bestOverlap) {
            bestOverlap = area;
            best = &screen;
        }
    }
    if (!best)
        return std::nullopt;
    // The size is cut first, so the upper bound of each clamp below cannot fall under its lower
    // one. On a 1920 wide screen at 0, a frame at 1800 with width 400 moves to 1920 - 400 = 1520.
    const qint64 width = std::min<qint64>(frame.width, best->width());
    const qint64 height = std::min<qint64>(frame.height, best->height());
    const qint64 left
        = std::clamp<qint64>(frame.left, best->x(), qint64(best->x()) + best->width() - width);
    const qint64 top
        = std::clamp<qint64>(frame.top, best->y(), qint64(best->y()) + best->height() - height);
    // Every value now lies within the screen's rectangle, which fits in int.
    return QRect(int(left), int(top), int(width), int(height));
}

} // namespace

QString SavedFrame::toString(const QRect &frame)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

std::optional<QRect> SavedFrame::restore(QStringView text, const QList<QRect> &screens,
                                         const QSize &minimum)
{
    const QList<QStringView> parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    std::array<qint64, 4> values {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // toInt() refuses values beyond 32 bits, which keeps the sums in Box far from overflowing.
        values[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const Box frame { values[0], values[1], values[2], values[3] };
    // The floor of 1 refuses empty and negative sizes even when the minimum is an unset QSize,
    // which is -1 by -1.
    if (frame.width < std::max(1, minimum.width()) || frame.height < std::max(1, minimum.height()))
        return std::nullopt;

    return fit(frame, screens);
}

std::optional<QRect> SavedFrame::fitted(const QRect &frame, const QList<QRect> &screens)
{
    return fit(Box { frame.x(), frame.y(), frame.width(), frame.height() }, screens);
}

QList<QRect> SavedFrame::availableScreens()
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    return screens;
}

} // namespace jurnith
