// Writes zip archives for the tests with the minizip writer: plain or password-protected
// entries, folder entries, symbolic-link entries and stored dates.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace jurnith::test {

struct ZipEntry
{
    QString name;
    QByteArray data;
    bool symbolicLink = false;
    QDateTime modified = QDateTime(QDate(2021, 3, 4), QTime(5, 6, 8));
};

// Writes the entries to path, encrypted with password unless it is empty (then through the zip
// tool: plain names, no links); stored uncompressed when `stored` is set (so a test can damage a
// known byte). Answers whether it was written.
bool writeZip(const QString &path, const QList<ZipEntry> &entries, const QByteArray &password = {},
              bool stored = false);

// Writes an archive of one stored entry whose ZIP64 fields claim claimedSize plain bytes (the
// 32-bit size fields hold 0xFFFFFFFF), though it carries only data: a directory that claims an
// entry of many gigabytes, in a few bytes.
bool writeZip64Claim(const QString &path, const QString &name, const QByteArray &data,
                     quint64 claimedSize);

// Turns over one byte of an entry's data in a stored archive: its CRC no longer matches.
bool damageStoredEntry(const QString &path, const QByteArray &data);

} // namespace jurnith::test
