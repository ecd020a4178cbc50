// Localized texts by key, the printf-style formatting of their values, and translation loading.
#include "Localized.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace jurnith {

QString localized(const char *key)
{
    return qtTrId(key);
}

QString localized(const QString &key)
{
    return qtTrId(key.toUtf8().constData());
}

namespace {

// One printf directive written with its own flags, width and precision. The C formatter is used
// in the "C" numeric locale of QString::asprintf, so a decimal point is always ".".
QString formatNumber(const QString &spec, QChar conversion, const QVariant &value)
{
    const QByteArray directive = spec.toLatin1();
    switch (conversion.unicode()) {
    case 'd':
    case 'i':
        return QString::asprintf((directive + "lld").constData(),
                                 static_cast<long long>(value.toLongLong()));
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        return QString::asprintf(
            (directive + QByteArray("ll") + char(conversion.unicode())).constData(),
            static_cast<unsigned long long>(value.toULongLong()));
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        return QString::asprintf((directive + char(conversion.unicode())).constData(),
                                 value.toDouble());
    case 'c':
        return value.toString().left(1);
    default:
        break;
    }
    // "%@" and "%s" take the argument as text; width and precision still apply.
    const QByteArray text = value.toString().toUtf8();
    return QString::asprintf((directive + "s").constData(), text.constData());
}

bool isFlag(QChar c)
{
    return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0';
}

bool isLengthModifier(QChar c)
{
    return c == u'l' || c == u'h' || c == u'q' || c == u'z' || c == u'j' || c == u't' || c == u'L';
}

} // namespace

QString formatText(const QString &format, const QVariantList &args)
{
    QString result;
    result.reserve(format.size() + 16 * args.size());
    qsizetype next = 0;
    qsizetype i = 0;
    const qsizetype length = format.size();
    while (i < length) {
        const QChar c = format.at(i);
        if (c != u'%') {
            result.append(c);
            ++i;
            continue;
        }
        if (i + 1 < length && format.at(i + 1) == u'%') {
            result.append(u'%');
            i += 2;
            continue;
        }
        // Scan flags, width, precision and length modifiers up to the conversion letter.
        qsizetype j = i + 1;
        QString spec = QStringLiteral("%");
        while (j < length && isFlag(format.at(j)))
            spec.append(format.at(j++));
        while (j < length && format.at(j).isDigit())
            spec.append(format.at(j++));
        if (j < length && format.at(j) == u'.') {
            spec.append(format.at(j++));
            while (j < length && format.at(j).isDigit())
                spec.append(format.at(j++));
        }
        while (j < length && isLengthModifier(format.at(j)))
            ++j;
        if (j >= length || !QStringView(u"@sdiuxXofFeEgGc").contains(format.at(j))
            || next >= args.size()) {
            // Not a directive we fill: keep the text as it stands.
            const qsizetype end = j < length ? j + 1 : length;
            result.append(QStringView(format).mid(i, end - i));
            i = end;
            continue;
        }
        result.append(formatNumber(spec, format.at(j), args.at(next++)));
        i = j + 1;
    }
    return result;
}

QString localizedFormat(const char *key, const QVariantList &args)
{
    return formatText(localized(key), args);
}

QStringList translationLanguages()
{
    return { QStringLiteral("ja"), QStringLiteral("en") };
}

QString chooseTranslationLanguage(const QStringList &uiLanguages)
{
    const QStringList available = translationLanguages();
    for (const QString &language : uiLanguages) {
        const QString code = language.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
        if (available.contains(code))
            return code;
    }
    return available.first();
}

QString installTranslations(QCoreApplication &app, const QStringList &uiLanguages)
{
    const QString chosen = chooseTranslationLanguage(uiLanguages);
    // The translator installed last is asked first: the others go in before the chosen one.
    QStringList order;
    for (const QString &language : translationLanguages()) {
        if (language != chosen)
            order.append(language);
    }
    order.append(chosen);
    bool chosenLoaded = false;
    for (const QString &language : order) {
        auto translator = std::make_unique<QTranslator>(&app);
        if (!translator->load(QStringLiteral(":/i18n/JurnithBrowser_%1.qm").arg(language)))
            continue;
        app.installTranslator(translator.release()); // owned by the application object
        chosenLoaded = language == chosen;
    }
    return chosenLoaded ? chosen : QString();
}

bool installQtTranslations(QCoreApplication &app, const QString &language)
{
    auto translator = std::make_unique<QTranslator>(&app);
    if (language.isEmpty()
        || !translator->load(QStringLiteral("qtbase_") + language,
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    app.installTranslator(translator.release()); // owned by the application object
    return true;
}

} // namespace jurnith
