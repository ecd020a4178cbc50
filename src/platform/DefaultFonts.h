// The fonts the application falls back to when the user chose none.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace jurnith {

class DefaultFonts
{
public:
    static constexpr double NormalPointSize = 13.0;
    static constexpr double SmallPointSize = 9.0;
    static constexpr const char *SmallFamily = "TimesNewRomanPSMT";

    // An installed Japanese Mincho family: IPAexMincho first, then other Mincho and serif CJK
    // families, then any family that writes Japanese; "serif" when there is none.
    static QString minchoFamily();
    // The choice above made from a list of installed families (first match in preference order).
    static QString chooseMinchoFamily(const QStringList &families,
                                      const QStringList &japaneseFamilies);
    // The Mincho family at 13 points.
    static QFont normalFont();
    static QFont smallFont();
    // Whether a family of that name is installed.
    static bool hasFamily(const QString &family);
};

} // namespace jurnith
