#include "catalog/CatalogWriter.h"

#include <QCoreApplication>
#include <QEvent>

namespace Brindle::Data::XmlAccess {

CatalogWriter::CatalogWriter(Finished finished, QObject* parent)
    : QObject(parent), m_finished(std::move(finished)) {
    m_thread.setMaxThreadCount(1);
    // The thread stays for the next write: a burst of edits is written a few times in a row.
    m_thread.setExpiryTimeout(-1);
}

CatalogWriter::~CatalogWriter() {
    m_thread.waitForDone();
}

bool CatalogWriter::Start(CatalogSnapshot snapshot, const QString& path) {
    if (m_busy)
        return false;
    m_busy = true;
    m_thread.start([this, snapshot = std::move(snapshot), path] {
        const QString error = WriteCatalogFile(snapshot, path);
        const quint64 changes = snapshot.changes;
        QMetaObject::invokeMethod(
            this, [this, changes, error] { Done(changes, error); }, Qt::QueuedConnection);
    });
    return true;
}

void CatalogWriter::WaitUntilDone() {
    if (!m_busy)
        return;
    m_thread.waitForDone();
    // The write's end is waiting in the event queue; it is taken now, not at the next loop.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void CatalogWriter::Done(quint64 changes, const QString& error) {
    m_busy = false;
    if (m_finished)
        m_finished(changes, error);
}

} // namespace Brindle::Data::XmlAccess
