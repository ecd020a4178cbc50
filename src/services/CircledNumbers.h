// The tables that turn the circled-number references of law texts into characters or digits.
#pragma once

#include <QString>
#include <QStringList>

namespace jurnith {

// Immutable once made, so the conversions may run on any thread.
class CircledNumbers
{
public:
    static constexpr int Count = 27;

    // Reads the localized "MaruSuji", "ZenSuji" and "ZenHojoMaru".
    CircledNumbers();
    CircledNumbers(const QString &maruString, const QString &zenString, const QString &zenHojoMaru);

    // Replaces the first occurrence of each reference by its circled character.
    QString convertMaru(const QString &text) const;
    // Replaces every occurrence of each reference by "ZenHojoMaru" and full-width digits.
    QString convertMaruToZen(const QString &text) const;

    const QStringList &maruArray() const { return maruArray_; }
    const QString &maruString() const { return maruString_; }
    const QString &zenString() const { return zenString_; }

    // The character reference of circled number n (1 to 27), lower-case hexadecimal.
    static QString reference(int n);

private:
    QString zenDigits(int n) const;

    QStringList maruArray_;
    QString maruString_;
    QString zenString_;
    QString zenHojoMaru_;
};

} // namespace jurnith
