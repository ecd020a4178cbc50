// A reader and writer of XML property lists (the update lists of the maker's server and the
// lists the law-data update keeps in the library folder).
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace jurnith {

// dict -> QVariantMap, array -> QVariantList, string -> QString, integer -> qint64,
// real -> double, true/false -> bool, date -> QDateTime (UTC), data -> QByteArray.
class PropertyList
{
public:
    // Bounds that keep a damaged or hostile list from costing more than a small list should.
    static constexpr qsizetype MaxBytes = 8 * 1024 * 1024;
    static constexpr int MaxDepth = 32;
    static constexpr qsizetype MaxValues = 200000;

    // The value of a property list text, or nothing when it is not one (the reason in *error).
    static std::optional<QVariant> parse(const QByteArray &text, QString *error = nullptr);
    static std::optional<QVariant> read(const QString &path, QString *error = nullptr);

    // The XML text of a value; nothing for a value of a type a property list cannot hold.
    static std::optional<QByteArray> serialize(const QVariant &value);
    // Writes the value atomically (a temporary file renamed into place).
    static bool write(const QString &path, const QVariant &value);
};

} // namespace jurnith
