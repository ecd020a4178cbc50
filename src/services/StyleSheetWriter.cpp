// Writes the page stylesheets of the cache folder from the bundled templates.
#include "StyleSheetWriter.h"

#include <QFile>
#include <QSaveFile>

namespace jurnith {

QString StyleSheetWriter::templateName(std::optional<int> thema, std::optional<int> direction)
{
    const bool horizontal = !direction.has_value() || *direction == 4;
    const bool light = thema.value_or(2) == 1;
    if (light)
        return horizontal ? QStringLiteral("KXLawBrowser") : QStringLiteral("KXLawBrowserV");
    return horizontal ? QStringLiteral("KXLawBrowser2") : QStringLiteral("KXLawBrowserV2");
}

QString StyleSheetWriter::cssString(const QString &text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(u'"');
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            quoted.append(u'\\');
            quoted.append(c);
        } else if (c == u'\n' || c == u'\r' || c == u'\f' || c.unicode() < 0x20) {
            // A control character ends a CSS string: write it as an escape with its code.
            quoted.append(QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16));
        } else {
            quoted.append(c);
        }
    }
    quoted.append(u'"');
    return quoted;
}

QString StyleSheetWriter::fill(const QString &templateText, const QString &fontName,
                               double fontSize)
{
    QString text = templateText;
    text.replace(QStringLiteral("$NORMAL_FONT_NAME$"), cssString(fontName));
    // asprintf formats in the C locale, so the decimal mark is "." for every user.
    text.replace(QStringLiteral("$NORMAL_FONT_SIZE$"), QString::asprintf("%f", fontSize));
    return text;
}

std::optional<QString> StyleSheetWriter::loadTemplate(const QString &name)
{
    QFile file(QStringLiteral(":/css/%1.css").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

bool StyleSheetWriter::write(const QString &templateName, const QString &path,
                             const QString &fontName, double fontSize)
{
    const std::optional<QString> text = loadTemplate(templateName);
    QFile::remove(path);
    if (!text)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(fill(*text, fontName, fontSize).toUtf8());
    return file.commit();
}

} // namespace jurnith
