// The fonts the application falls back to when the user chose none.
#include "DefaultFonts.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace jurnith {

// Picks the Mincho family for normal text in passes from the most to the least specific, and
// checks stored font names and sizes. Each pass goes through its whole list before the next
// starts, so a Mincho family listed last still beats a serif one listed first. The installed test
// is passed in, which lets the choice run without the real font database; minchoFamily supplies
// hasFamily and the system's Japanese families.
QString DefaultFonts::chooseMinchoFamily(const std::function<bool(const QString &)> &installed,
                                         const QStringList &japaneseFamilies)
{
    const QStringList preferred = { QStringLiteral("IPAexMincho"), QStringLiteral("IPAMincho"),
                                    QStringLiteral("IPAPMincho") };
    for (const QString &family : preferred) {
        if (installed(family))
            return family;
    }
    for (const QString &family : japaneseFamilies) {
        if (family.contains(u"Mincho", Qt::CaseInsensitive) || family.contains(u"明朝"))
            return family;
    }
    // Must run before the plain "Serif" pass, which would also match this name and could stop at
    // another region's CJK serif listed earlier.
    for (const QString &family : japaneseFamilies) {
        if (family.contains(u"Serif CJK JP", Qt::CaseInsensitive))
            return family;
    }
    for (const QString &family : japaneseFamilies) {
        if (family.contains(u"Serif", Qt::CaseInsensitive))
            return family;
    }
    if (!japaneseFamilies.isEmpty())
        return japaneseFamilies.first();
    return QStringLiteral("serif");
}

QString DefaultFonts::minchoFamily()
{
    return chooseMinchoFamily(hasFamily, QFontDatabase::families(QFontDatabase::Japanese));
}

QFont DefaultFonts::normalFont()
{
    QFont font(minchoFamily());
    font.setPointSizeF(NormalPointSize);
    return font;
}

QFont DefaultFonts::smallFont()
{
    QFont font(QString::fromLatin1(SmallFamily));
    font.setPointSizeF(SmallPointSize);
    return font;
}

bool DefaultFonts::hasFamily(const QString &family)
{
    return !family.isEmpty() && QFontDatabase::hasFamily(family);
}

QString DefaultFonts::listedFamily(const QString &family)
{
    // QFontInfo reports the font actually matched, so for a family that is not installed it would
    // name a substitute.
    if (!hasFamily(family))
        return family;
    const QString resolved = QFontInfo(QFont(family)).family();
    return resolved.isEmpty() ? family : resolved;
}

double DefaultFonts::normalPointSize(double stored)
{
    // NaN fails both comparisons.
    if (stored >= MinPointSize && stored <= MaxPointSize)
        return stored;
    return NormalPointSize;
}

} // namespace jurnith
