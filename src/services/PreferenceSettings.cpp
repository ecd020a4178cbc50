// PreferenceSettings: the stored preferences as the rest of the application reads them.
#include "PreferenceSettings.h"

#include "platform/DefaultFonts.h"
#include "platform/UserDefaults.h"

namespace jurnith {

// Reads the stored open mode and the two fonts from UserDefaults. Each font getter takes its
// stored name and size together or falls back to DefaultFonts for both, so a stored name is not
// paired with a default size when its own is absent.
int PreferenceSettings::storedOpenMode()
{
    const UserDefaults defaults;
    return defaults.integer(OpenModeKey, OpenModeNewTab);
}

bool PreferenceSettings::isSmallFontSize(double size)
{
    // The double 10.12 and the float 10.12f are different values, so a comparison without this
    // narrowing would fail for a size given as 10.12.
    const float single = static_cast<float>(size);
    return single == 10.12f || single == 10.34f;
}

QFont PreferenceSettings::normalFont()
{
    const UserDefaults defaults;
    if (defaults.contains(NormalFontNameKey) && defaults.contains(NormalFontSizeKey)) {
        const QString name = defaults.string(NormalFontNameKey);
        if (DefaultFonts::hasFamily(name)) {
            QFont font(name);
            font.setPointSizeF(DefaultFonts::normalPointSize(
                defaults.real(NormalFontSizeKey, DefaultFonts::NormalPointSize)));
            return font;
        }
    }
    return DefaultFonts::normalFont();
}

QFont PreferenceSettings::smallFont()
{
    const UserDefaults defaults;
    const QString name = defaults.string(SmallFontNameKey);
    const double size = defaults.real(SmallFontSizeKey, 0.0);
    // An absent size reads as 0.0, which isSmallFontSize rejects, so it leads to the default.
    if (name == QLatin1String(DefaultFonts::SmallFamily) && isSmallFontSize(size)) {
        QFont font(name);
        font.setPointSizeF(size);
        return font;
    }
    return DefaultFonts::smallFont();
}

} // namespace jurnith
