// Localized texts by key, the printf-style formatting of their values, and translation loading.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class QCoreApplication;

namespace jurnith {

// The value of a key in the installed translation, or the key itself when there is none.
QString localized(const char *key);
QString localized(const QString &key);

// Fills "%@", "%d", "%lld" (and the other printf conversions with flags, width and precision)
// from args in order; "%%" is a percent sign. Numbers are written with "." whatever the locale.
// A directive without an argument left is written as it stands.
QString formatText(const QString &format, const QVariantList &args);
QString localizedFormat(const char *key, const QVariantList &args);

// The translation languages the resources carry, Japanese first.
QStringList translationLanguages();
// The language to use for the given user-interface languages: the first of them that has a
// translation, else Japanese.
QString chooseTranslationLanguage(const QStringList &uiLanguages);
// Installs the chosen translation, with the other ones below it for keys it lacks. Answers the
// chosen language, or an empty text when no translation could be loaded.
QString installTranslations(QCoreApplication &app, const QStringList &uiLanguages);
// Installs Qt's own translation of its standard texts (buttons, file dialogs) for a language, from
// the folder the Qt installation keeps them in. Answers whether one was found.
bool installQtTranslations(QCoreApplication &app, const QString &language);

} // namespace jurnith
