// The fonts the application falls back to when the user chose none.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

namespace jurnith {

class DefaultFonts
{
public:
    static constexpr double NormalPointSize = 13.0;
    static constexpr double SmallPointSize = 9.0;
    static constexpr const char *SmallFamily = "TimesNewRomanPSMT";
    // The sizes a stored text font may have; outside them a table or page is unreadable.
    static constexpr double MinPointSize = 6.0;
    static constexpr double MaxPointSize = 96.0;

    // An installed Japanese Mincho family: IPAexMincho first, then other Mincho and serif CJK
    // families, then any family that writes Japanese; "serif" when there is none.
    static QString minchoFamily();
    // The choice above: installed tells whether a family is installed (by either of its names),
    // japaneseFamilies lists the families that write Japanese.
    static QString chooseMinchoFamily(const std::function<bool(const QString &)> &installed,
                                      const QStringList &japaneseFamilies);
    // The Mincho family at 13 points.
    static QFont normalFont();
    static QFont smallFont();
    // Whether a family of that name is installed. The font database names some families in the
    // system's language ("IPAex明朝" under a Japanese locale); both names are accepted.
    static bool hasFamily(const QString &family);
    // The name the font database lists an installed family under in this locale (what a font
    // chooser shows); the name itself when it is not installed.
    static QString listedFamily(const QString &family);
    // A stored point size when it is a number within MinPointSize..MaxPointSize, else
    // NormalPointSize: the one check of the text font's size, for pages and tables alike.
    static double normalPointSize(double stored);
};

} // namespace jurnith
