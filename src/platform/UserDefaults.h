// Typed access to the user's settings (organisation "Kestrion", application "JurnithBrowser").
#pragma once

#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace jurnith {

// The INI backend gives back numbers and booleans as texts and a one-element list as a plain
// text, so every reader converts from whatever form the value came back in. A value that does
// not convert reads as the default.
class UserDefaults
{
public:
    static constexpr const char *Organisation = "Kestrion";
    static constexpr const char *Application = "JurnithBrowser";

    UserDefaults();

    bool contains(const QString &key) const;
    void remove(const QString &key);

    int integer(const QString &key, int defaultValue = 0) const;
    qint64 integer64(const QString &key, qint64 defaultValue = 0) const;
    double real(const QString &key, double defaultValue = 0.0) const;
    bool boolean(const QString &key, bool defaultValue = false) const;
    QString string(const QString &key, const QString &defaultValue = {}) const;
    QStringList stringList(const QString &key, const QStringList &defaultValue = {}) const;
    // A list of whole numbers; entries that are not numbers are left out.
    QList<qint64> integerList(const QString &key, const QList<qint64> &defaultValue = {}) const;
    QVariant variant(const QString &key, const QVariant &defaultValue = {}) const;

    void setInteger(const QString &key, qint64 value);
    void setReal(const QString &key, double value);
    void setBoolean(const QString &key, bool value);
    void setString(const QString &key, const QString &value);
    void setStringList(const QString &key, const QStringList &value);
    void setIntegerList(const QString &key, const QList<qint64> &value);
    void setVariant(const QString &key, const QVariant &value);

    // Writes pending changes to disk; answers whether the store is in a good state.
    bool synchronize();

    // Conversions of a stored value, shared by the readers above and usable on raw values.
    static bool toInteger(const QVariant &value, qint64 *result);
    static bool toReal(const QVariant &value, double *result);
    static bool toBoolean(const QVariant &value, bool *result);
    static QStringList toStringList(const QVariant &value);

    QSettings &settings() const { return settings_; }

private:
    mutable QSettings settings_;
};

} // namespace jurnith
