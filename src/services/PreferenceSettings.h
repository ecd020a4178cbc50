// PreferenceSettings: the stored preferences as the rest of the application reads them.
#pragma once

#include <QFont>
#include <QString>

namespace jurnith {

// The preferences window writes these settings; panes, viewers and windows read them here, so
// they need no window of preferences to exist.
class PreferenceSettings
{
public:
    // Tags of the radio groups, as stored in the settings.
    enum : int {
        ThemaOne = 1,
        ThemaTwo = 2,
        DirectionHorizontal = 4,
        DirectionVertical = 3,
        HoreSideBySide = 16,
        HoreStacked = 17,
        OpenModeNewTab = 1,
        OpenModeSelectTab = 0,
        AbbrModeAbbreviation = 1,
        AbbrModeFullName = 0,
    };

    static inline const QString OpenModeKey = QStringLiteral("OpenMode");
    static inline const QString NormalFontNameKey = QStringLiteral("NormalFontName");
    static inline const QString NormalFontSizeKey = QStringLiteral("NormalFontSize");
    static inline const QString SmallFontNameKey = QStringLiteral("SmallFontName");
    static inline const QString SmallFontSizeKey = QStringLiteral("SmallFontSize");

    // The stored open mode (OpenModeNewTab when absent).
    static int storedOpenMode();
    // The font named by "NormalFontName" at "NormalFontSize" when both are set and the family is
    // installed, else the default Mincho font at 13 points.
    static QFont normalFont();
    // The font of "SmallFontName" at "SmallFontSize" for the two sizes it is kept at, else the
    // small default.
    static QFont smallFont();
    // The two sizes the small font is kept at, compared in single precision as they were stored.
    static bool isSmallFontSize(double size);
};

} // namespace jurnith
