// WindowFrame: a window's frame as the text the user defaults keep ("x y width height").
#pragma once

#include <QRect>
#include <QString>

#include <optional>

namespace jurnith {

class WindowFrame
{
public:
    WindowFrame() = delete;

    static QString toString(const QRect &frame);
    // None for a text that is not four whole numbers with a positive size.
    static std::optional<QRect> fromString(const QString &text);
};

} // namespace jurnith
