/*
 * Maps the windows of other bus programs to local handles and sends them window commands. Pair
 * creates or finds the handle for a (peer unique name, reported number) pair. It keeps two hashes
 * in step, one from handle to window and one from pair to handle, plus a count per peer. A service
 * watcher on each peer with windows drops all of that peer's entries when it leaves and passes the
 * dropped handles to the gone handler. The command methods turn a handle back into its peer and
 * number and send that peer a targeted notify signal.
 */
#include "libs/toolwell/BusForeignWindows.h"

#include "libs/toolwell/AmbrelBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QMap>

BusForeignWindows::BusForeignWindows(QDBusConnection connection, QString objectPath,
                                     QString interface)
    : m_connection(std::move(connection)), m_objectPath(std::move(objectPath)),
      m_interface(std::move(interface)) {
    m_watcher.setConnection(m_connection);
    m_watcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            &BusForeignWindows::OnPeerGone);
}

// Asking for a known pair again returns the same handle and does not count against the limit.
Platform::WindowHandle BusForeignWindows::Pair(const QString& peer, qint64 reported) {
    const QPair<QString, qint64> key(peer, reported);
    if (const auto known = m_handles.constFind(key); known != m_handles.cend())
        return known.value();
    // operator[] creates a zero count for a new peer. A peer that already has kMaxWindowsPerPeer
    // windows gets 0 for its 65th new number, while its known numbers keep working.
    int& count = m_windowCounts[peer];
    if (count >= kMaxWindowsPerPeer)
        return 0;
    if (!m_watcher.watchedServices().contains(peer)) {
        m_watcher.addWatchedService(peer);
        // A program that left before it was watched would never be seen leaving.
        if (!m_connection.interface()->isServiceRegistered(peer)) {
            m_watcher.removeWatchedService(peer);
            m_windowCounts.remove(peer);
            return 0;
        }
    }
    ++count;
    // Handles start at 1 and are never handed out twice, so 0 keeps meaning no window and a
    // departed peer's handles stay unknown.
    const Platform::WindowHandle handle = m_nextHandle++;
    m_windows.insert(handle, {peer, reported});
    m_handles.insert(key, handle);
    return handle;
}

bool BusForeignWindows::IsWindow(Platform::WindowHandle window) {
    return m_windows.contains(window);
}

bool BusForeignWindows::Show(Platform::WindowHandle window, int showCommand) {
    return Send(window, QStringLiteral("show"), QString::number(showCommand));
}

bool BusForeignWindows::Close(Platform::WindowHandle window) {
    return Send(window, QStringLiteral("close"), {});
}

bool BusForeignWindows::BringToFront(Platform::WindowHandle window) {
    return Send(window, QStringLiteral("activate"), {});
}

bool BusForeignWindows::Focus(Platform::WindowHandle window) {
    return Send(window, QStringLiteral("focus"), {});
}

Platform::WindowHandle BusForeignWindows::FindStartPanel() {
    // The panel's well-known name is resolved to its owner's unique name, so its window shares the
    // key of any window the panel reports itself.
    const QDBusReply<QString> owner =
        m_connection.interface()->serviceOwner(AmbrelBus::kStartPanelName);
    if (!owner.isValid() || owner.value().isEmpty())
        return 0;
    // The panel's one window is its window 0.
    return Pair(owner.value(), 0);
}

bool BusForeignWindows::Send(Platform::WindowHandle window, const QString& command,
                             const QString& showCommand) {
    const auto found = m_windows.constFind(window);
    if (found == m_windows.cend())
        return false;
    QMap<QString, QString> properties{{QStringLiteral("handle"), QString::number(found->reported)},
                                      {QStringLiteral("command"), command}};
    // Only Show passes a number; the other commands send just the handle and command keys.
    if (!showCommand.isEmpty())
        properties.insert(QStringLiteral("showcommand"), showCommand);
    // The signal is addressed only to the peer's unique name, and the program receives it as a
    // notify signal named WindowCommand carrying its own window number.
    QDBusMessage signal = QDBusMessage::createTargetedSignal(found->peer, m_objectPath, m_interface,
                                                             AmbrelBus::kNotify);
    signal << AmbrelBus::kWindowCommand << QVariant::fromValue(properties);
    return m_connection.send(signal);
}

void BusForeignWindows::OnPeerGone(const QString& peer) {
    // Removes the watch, the count and every window of that peer from both hashes, collecting the
    // handles so the handler hears them in one call. The handler is not called when the peer had
    // no windows left.
    m_watcher.removeWatchedService(peer);
    m_windowCounts.remove(peer);
    QList<Platform::WindowHandle> gone;
    for (auto window = m_windows.begin(); window != m_windows.end();) {
        if (window->peer == peer) {
            gone.append(window.key());
            m_handles.remove({peer, window->reported});
            window = m_windows.erase(window);
        } else {
            ++window;
        }
    }
    if (!gone.isEmpty() && m_goneHandler)
        m_goneHandler(gone);
}
