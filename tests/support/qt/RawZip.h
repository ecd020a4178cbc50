// Archives whose one entry "USER.db" is written as raw deflated bytes, so that what the entry's
// header states can differ from what it inflates to; for the tests and benchmarks of a restore.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <zip.h>
#include <zlib.h>

namespace jurnith::test {

// An archive whose one entry "USER.db" holds the deflated pieces as they are, stating
// statedSize and crc for its plain bytes; false when it could not be written whole.
inline bool writeRawEntryZip(const QString &archive, int level, const QList<QByteArray> &pieces,
                             uLong statedSize, uLong crc)
{
    zipFile zip = zipOpen(QFile::encodeName(archive).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    zip_fileinfo info {};
    bool written = zipOpenNewFileInZip2(zip, "USER.db", &info, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, level, 1)
        == ZIP_OK;
    for (qsizetype i = 0; written && i < pieces.size(); ++i)
        written = zipWriteInFileInZip(zip, pieces.at(i).constData(), unsigned(pieces.at(i).size()))
            == ZIP_OK;
    written = written && zipCloseFileInZipRaw(zip, statedSize, crc) == ZIP_OK;
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

// An archive whose one entry "USER.db" is bytes zeros (whole MiB), deflated to about a
// thousandth of that: after a full flush each MiB deflates alone, so one deflated MiB stands
// for every one.
inline bool writeZerosZip(const QString &archive, qint64 bytes)
{
    constexpr int Chunk = 1 << 20;
    if (bytes <= 0 || bytes % Chunk != 0)
        return false;
    const QByteArray zeros(Chunk, '\0');
    z_stream stream {};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY)
        != Z_OK)
        return false;
    bool deflated = true;
    const auto deflateChunk = [&](const QByteArray &input, int flush) {
        QByteArray out(int(deflateBound(&stream, uLong(input.size()))) + 64, '\0');
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
        stream.avail_in = uInt(input.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        deflated = deflate(&stream, flush) != Z_STREAM_ERROR && deflated;
        out.resize(out.size() - int(stream.avail_out));
        return out;
    };
    QList<QByteArray> pieces { deflateChunk(zeros, Z_FULL_FLUSH) };
    const QByteArray next = deflateChunk(zeros, Z_FULL_FLUSH);
    for (qint64 done = Chunk; done < bytes; done += Chunk)
        pieces.append(next);
    pieces.append(deflateChunk(QByteArray(), Z_FINISH));
    deflateEnd(&stream);
    const uLong chunkCrc = crc32(0, reinterpret_cast<const Bytef *>(zeros.constData()), Chunk);
    uLong crc = chunkCrc;
    for (qint64 done = Chunk; done < bytes; done += Chunk)
        crc = crc32_combine(crc, chunkCrc, Chunk);
    return deflated && writeRawEntryZip(archive, Z_BEST_COMPRESSION, pieces, uLong(bytes), crc);
}

} // namespace jurnith::test
