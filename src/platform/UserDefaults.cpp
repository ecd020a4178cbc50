// Typed access to the user's settings (organisation "Kestrion", application "JurnithBrowser").
#include "UserDefaults.h"

#include <cmath>
#include <limits>

namespace jurnith {

// Reads and writes settings in a per-user INI file and converts stored values to the type asked
// for. Values read back from such a file arrive as text or lists of text, while those set in this
// process may still have their own type, so the static converters accept both. They answer false
// for a value they cannot read and leave the result untouched, and the readers then return the
// caller's default.
UserDefaults::UserDefaults()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(Organisation),
                QString::fromLatin1(Application))
{
}

bool UserDefaults::contains(const QString &key) const
{
    return settings_.contains(key);
}

void UserDefaults::remove(const QString &key)
{
    settings_.remove(key);
}

bool UserDefaults::toInteger(const QVariant &value, qint64 *result)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        *result = value.toBool() ? 1 : 0;
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // The limit stays below 2^63, about 9.22e18, because casting a double outside the qint64
        // range is undefined. The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
        if (!std::isfinite(number) || std::fabs(number) > 9.0e18)
            return false;
        *result = static_cast<qint64>(number);
        return true;
    }
    default:
        break;
    }
    bool ok = false;
    const QString text = value.toString().trimmed();
    // Whole numbers are tried before the double conversion, which would round large values beyond
    // 2^53.
    const qint64 whole = text.toLongLong(&ok);
    if (ok) {
        *result = whole;
        return true;
    }
    // A number stored as a float ("2.0") is read as its whole part, as the integer readers of
    // the defaults did.
    const double number = text.toDouble(&ok);
    if (ok && std::isfinite(number) && std::fabs(number) <= 9.0e18) {
        *result = static_cast<qint64>(number);
        return true;
    }
    // A boolean read back from the INI file is the word "true" or "false", so it gives 1 or 0 just
    // as a typed Bool does above.
    if (text.compare(u"true", Qt::CaseInsensitive) == 0) {
        *result = 1;
        return true;
    }
    if (text.compare(u"false", Qt::CaseInsensitive) == 0) {
        *result = 0;
        return true;
    }
    return false;
}

bool UserDefaults::toReal(const QVariant &value, double *result)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool) {
        *result = value.toBool() ? 1.0 : 0.0;
        return true;
    }
    bool ok = false;
    // Going through text lets typed numbers and numbers read from the file share one path.
    const double number = value.toString().trimmed().toDouble(&ok);
    if (ok) {
        *result = number;
        return true;
    }
    return false;
}

bool UserDefaults::toBoolean(const QVariant &value, bool *result)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool) {
        *result = value.toBool();
        return true;
    }
    const QString text = value.toString().trimmed();
    if (text.compare(u"true", Qt::CaseInsensitive) == 0
        || text.compare(u"yes", Qt::CaseInsensitive) == 0) {
        *result = true;
        return true;
    }
    if (text.compare(u"false", Qt::CaseInsensitive) == 0
        || text.compare(u"no", Qt::CaseInsensitive) == 0) {
        *result = false;
        return true;
    }
    bool ok = false;
    // Numbers count as true unless zero: "0" and "0.0" give false, "-1" and "0.5" give true. Other
    // words, and empty text, are refused, so boolean() falls back to its default.
    const double number = text.toDouble(&ok);
    if (ok) {
        *result = number != 0.0;
        return true;
    }
    return false;
}

QStringList UserDefaults::toStringList(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() == QMetaType::QVariantList) {
        QStringList list;
        for (const QVariant &item : value.toList())
            list.append(item.toString());
        return list;
    }
    const QString text = value.toString();
    if (text.isEmpty())
        return {};
    // QSettings writes a list of one element to an INI file as plain text, so a lone text is read
    // as a list of one.
    return { text };
}

int UserDefaults::integer(const QString &key, int defaultValue) const
{
    qint64 value = 0;
    if (!toInteger(settings_.value(key), &value))
        return defaultValue;
    // A value too large for int gives the default instead of being cut to 32 bits: 3000000000 is
    // refused here but read by integer64().
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

qint64 UserDefaults::integer64(const QString &key, qint64 defaultValue) const
{
    qint64 value = 0;
    return toInteger(settings_.value(key), &value) ? value : defaultValue;
}

double UserDefaults::real(const QString &key, double defaultValue) const
{
    double value = 0.0;
    return toReal(settings_.value(key), &value) ? value : defaultValue;
}

bool UserDefaults::boolean(const QString &key, bool defaultValue) const
{
    bool value = false;
    return toBoolean(settings_.value(key), &value) ? value : defaultValue;
}

QString UserDefaults::string(const QString &key, const QString &defaultValue) const
{
    const QVariant value = settings_.value(key);
    // Only a missing or invalid value gives the default; a stored empty text is returned as empty.
    if (!value.isValid())
        return defaultValue;
    // QSettings splits an unquoted INI value at its commas, so a line holding a,b arrives as a
    // list; joining it gives "a,b" again.
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList)
        return toStringList(value).join(u',');
    return value.toString();
}

QStringList UserDefaults::stringList(const QString &key, const QStringList &defaultValue) const
{
    // Asking for the key first keeps a list stored empty apart from one never stored: the former
    // comes back empty, not as the default.
    if (!settings_.contains(key))
        return defaultValue;
    return toStringList(settings_.value(key));
}

QList<qint64> UserDefaults::integerList(const QString &key, const QList<qint64> &defaultValue) const
{
    if (!settings_.contains(key))
        return defaultValue;
    QList<qint64> list;
    for (const QString &item : toStringList(settings_.value(key))) {
        qint64 number = 0;
        // Items that are not numbers are left out, so "4", "x", "7" gives 4 and 7, and positions
        // may shift against the stored list.
        if (toInteger(item, &number))
            list.append(number);
    }
    return list;
}

QVariant UserDefaults::variant(const QString &key, const QVariant &defaultValue) const
{
    return settings_.value(key, defaultValue);
}

void UserDefaults::setInteger(const QString &key, qint64 value)
{
    settings_.setValue(key, value);
}

void UserDefaults::setReal(const QString &key, double value)
{
    settings_.setValue(key, value);
}

void UserDefaults::setBoolean(const QString &key, bool value)
{
    settings_.setValue(key, value);
}

void UserDefaults::setString(const QString &key, const QString &value)
{
    settings_.setValue(key, value);
}

void UserDefaults::setStringList(const QString &key, const QStringList &value)
{
    settings_.setValue(key, value);
}

void UserDefaults::setIntegerList(const QString &key, const QList<qint64> &value)
{
    // Stored as texts: the INI backend keeps a string list readable, a list of numbers not.
    QStringList texts;
    texts.reserve(value.size());
    for (qint64 number : value)
        texts.append(QString::number(number));
    settings_.setValue(key, texts);
}

void UserDefaults::setVariant(const QString &key, const QVariant &value)
{
    settings_.setValue(key, value);
}

bool UserDefaults::synchronize()
{
    // The setters change the values in memory, and QSettings writes them out later by itself; this
    // forces the write now and also takes in changes other processes made to the file.
    settings_.sync();
    return settings_.status() == QSettings::NoError;
}

} // namespace jurnith
