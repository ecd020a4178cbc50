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

// Whether every point of the frame lies on some screen: the frame is cut into the cells of the
// grid that the screens' edges draw over it, and each cell must lie on a screen.
bool coveredByScreens(const Box &frame, const QList<QRect> &screens)
{
    QList<qint64> xs { frame.left, frame.right() };
    QList<qint64> ys { frame.top, frame.bottom() };
    for (const QRect &screen : screens) {
        if (screen.isEmpty())
            continue;
        for (const qint64 x : { qint64(screen.x()), qint64(screen.x()) + screen.width() }) {
            if (x > frame.left && x < frame.right())
                xs.append(x);
        }
        for (const qint64 y : { qint64(screen.y()), qint64(screen.y()) + screen.height() }) {
            if (y > frame.top && y < frame.bottom())
                ys.append(y);
        }
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (qsizetype i = 0; i + 1 < xs.size(); ++i) {
        if (xs[i] == xs[i + 1])
            continue;
        for (qsizetype j = 0; j + 1 < ys.size(); ++j) {
            if (ys[j] == ys[j + 1])
                continue;
            const Box cell { xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j] };
            const bool onAScreen = std::any_of(screens.begin(), screens.end(), [&](const QRect &s) {
                return !s.isEmpty() && cell.left >= s.x() && cell.top >= s.y()
                    && cell.right() <= qint64(s.x()) + s.width()
                    && cell.bottom() <= qint64(s.y()) + s.height();
            });
            if (!onAScreen)
                return false;
        }
    }
    return true;
}

std::optional<QRect> fit(const Box &frame, const QList<QRect> &screens)
{
    // A frame that lies wholly on the screens, over several of them perhaps, stays as it is.
    // Its values then lie within the screens' rectangles, which fit in int.
    if (frame.width > 0 && frame.height > 0 && coveredByScreens(frame, screens))
        return QRect(int(frame.left), int(frame.top), int(frame.width), int(frame.height));
    const QRect *best = nullptr;
    qint64 bestOverlap = 0;
    for (const QRect &screen : screens) {
        if (screen.isEmpty())
            continue;
        if (const qint64 area = overlap(frame, screen); area > bestOverlap) {
            bestOverlap = area;
            best = &screen;
        }
    }
    if (!best)
        return std::nullopt;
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
