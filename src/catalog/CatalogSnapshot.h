#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace Brindle::Data::XmlAccess {

// The catalog file's text at one moment, as pieces of UTF-8 that never change once made: a
// writer on another thread turns it into the file while the document goes on changing.
struct CatalogSnapshot {
    std::vector<QByteArray> pieces;
    // The document's change count that the text stands for.
    quint64 changes = 0;
};

// Writes the snapshot as UTF-16 LE with byte-order mark through a temporary file renamed over
// path, so a failed write leaves the previous file whole. Safe on any thread. Answers the
// system's reason when the file could not be written, empty when it was.
QString WriteCatalogFile(const CatalogSnapshot& snapshot, const QString& path);

} // namespace Brindle::Data::XmlAccess
