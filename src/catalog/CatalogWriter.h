#pragma once

#include "catalog/CatalogSnapshot.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>

namespace Brindle::Data::XmlAccess {

// Writes catalog snapshots to their file on a thread of its own, one at a time. Lives on the
// user-interface thread, which hands it snapshots and hears of each write's end through the
// event loop; nothing on that thread waits for a write except WaitUntilDone.
class CatalogWriter final : public QObject {
    Q_OBJECT
public:
    // Called on the owner's thread after each write with the snapshot's change count and the
    // reason it failed (empty when it was written).
    using Finished = std::function<void(quint64 changes, const QString& error)>;

    explicit CatalogWriter(Finished finished, QObject* parent = nullptr);
    ~CatalogWriter() override;

    // From the hand-over until its Finished call has run.
    bool IsBusy() const { return m_busy; }
    // Starts writing; false (and nothing happens) while busy.
    bool Start(CatalogSnapshot snapshot, const QString& path);
    // Waits for the write under way, then runs its Finished call.
    void WaitUntilDone();

private:
    void Done(quint64 changes, const QString& error);

    Finished m_finished;
    QThreadPool m_thread;
    bool m_busy = false;
};

} // namespace Brindle::Data::XmlAccess
