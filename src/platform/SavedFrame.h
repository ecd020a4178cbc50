// SavedFrame: the window frame kept in the settings, read back only as a frame that shows.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

#include <optional>

namespace jurnith {

class SavedFrame
{
public:
    // "x y width height".
    static QString toString(const QRect &frame);
    // The frame the saved text gives on screens of these available geometries: kept when the
    // screens together cover it (it may span several), else moved and cut into the screen it
    // overlaps most, computed in 64 bits so that no value overflows. Nothing
    // (the window keeps its default frame) for text that is not four integers, a size below the
    // minimum, or a frame that meets no screen.
    static std::optional<QRect> restore(QStringView text, const QList<QRect> &screens,
                                        const QSize &minimum);
    // A frame kept when the screens cover it, else moved and cut into the screen it overlaps
    // most; nothing when it meets none.
    static std::optional<QRect> fitted(const QRect &frame, const QList<QRect> &screens);
    // The available geometries of the screens of this session.
    static QList<QRect> availableScreens();
};

} // namespace jurnith
