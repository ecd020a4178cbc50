// The fonts the application falls back to when the user chose none.
#include "DefaultFonts.h"

#include <QFontDatabase>

namespace jurnith {

QString DefaultFonts::chooseMinchoFamily(const QStringList &families,
                                         const QStringList &japaneseFamilies)
{
    const QStringList preferred = { QStringLiteral("IPAexMincho"), QStringLiteral("IPAMincho"),
                                    QStringLiteral("IPAPMincho") };
    for (const QString &family : preferred) {
        if (families.contains(family, Qt::CaseInsensitive))
            return family;
    }
    for (const QString &family : japaneseFamilies) {
        if (family.contains(u"Mincho", Qt::CaseInsensitive))
            return family;
    }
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
    return chooseMinchoFamily(QFontDatabase::families(),
                              QFontDatabase::families(QFontDatabase::Japanese));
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
    return !family.isEmpty() && QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

} // namespace jurnith
