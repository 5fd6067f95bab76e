/*
 * Turns a snapshot's UTF-8 pieces into a UTF-16 file, converting in large batches and writing
 * through a QSaveFile that is discarded on any failure.
 */
#include "catalog/CatalogSnapshot.h"

#include "platform/FileWrite.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace Brindle::Data::XmlAccess {

namespace {

// Pieces are small; they are converted a batch at a time to keep the writes large.
constexpr qsizetype kBatchBytes = 1 << 20;

} // namespace

QString WriteCatalogFile(const CatalogSnapshot& snapshot, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // One decoder keeps its state across pieces, so a character split between two pieces still
    // decodes.
    QStringDecoder fromUtf8(QStringConverter::Utf8);
    // The byte-order mark is emitted once, ahead of the first batch.
    QStringEncoder toUtf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QString batch;
    batch.reserve(kBatchBytes);
    QString error;
    auto writeBatch = [&] {
        const QByteArray bytes = toUtf16.encode(batch);
        batch.clear();
        if (!Platform::WriteAll(file, bytes.constData(), bytes.size()))
            error = file.errorString();
        return error.isEmpty();
    };
    for (const QByteArray& piece : snapshot.pieces) {
        batch += fromUtf8.decode(piece);
        // size() counts UTF-16 units, so each batch is about 2 MiB once encoded.
        if (batch.size() >= kBatchBytes && !writeBatch())
            break;
    }
    // The final partial batch is written only when no earlier write failed.
    if (error.isEmpty() && writeBatch() && !Platform::FlushAll(file))
        error = file.errorString();
    if (!error.isEmpty()) {
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace Brindle::Data::XmlAccess
