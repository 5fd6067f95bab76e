/*
 * Serves the tray watcher interface from a thread of its own. The constructor starts that thread
 * and moves the object onto it, so slot calls coming in from the bus are handled there. The mutex
 * guards the item list, which both that thread and the test read. Register exports the slots and
 * properties and claims the name. The destructor releases them before stopping and joining the
 * thread.
 */
#include "support/FakeStatusNotifierWatcher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMutexLocker>

namespace {

const QString kService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPath = QStringLiteral("/StatusNotifierWatcher");

} // namespace

FakeStatusNotifierWatcher::FakeStatusNotifierWatcher()
    : m_connectionName(QStringLiteral("fake-status-notifier-watcher")) {
    m_thread.start();
    // After the move, bus calls to this object are delivered as events handled on m_thread rather
    // than on the test's thread.
    moveToThread(&m_thread);
}

FakeStatusNotifierWatcher::~FakeStatusNotifierWatcher() {
    QDBusConnection connection(m_connectionName);
    connection.unregisterService(kService);
    connection.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_thread.quit();
    m_thread.wait();
}

bool FakeStatusNotifierWatcher::Register() {
    QDBusConnection connection =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
    return connection.registerObject(kPath, this,
                                     QDBusConnection::ExportAllSlots |
                                         QDBusConnection::ExportAllProperties) &&
           connection.registerService(kService);
}

QStringList FakeStatusNotifierWatcher::RegisteredStatusNotifierItems() const {
    const QMutexLocker lock(&m_mutex);
    return m_items;
}

void FakeStatusNotifierWatcher::RegisterStatusNotifierItem(const QString& service) {
    const QMutexLocker lock(&m_mutex);
    // message() names the caller; for example, ":1.7" registering "/StatusNotifierItem" is stored
    // as ":1.7//StatusNotifierItem".
    m_items.append(message().service() + u'/' + service);
}
