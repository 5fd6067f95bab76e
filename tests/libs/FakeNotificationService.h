/*
 * Stands in for the desktop notification service. It claims the well-known name and object path on
 * a private session-bus connection and exports its slots, so notification calls from the code
 * under test land in shown and capabilityQuestions. The destructor gives up the name and the
 * object and closes the connection, so a later test can register again.
 */
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A desktop notification service on the session bus, on its own connection, recording what
// it is asked to show. Gone from the bus when destroyed.
class FakeNotificationService final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // registered stays false if either the object path or the service name could not be claimed;
    // tests should check it before relying on calls arriving.
    FakeNotificationService()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kName)) {
        registered = m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                          QDBusConnection::ExportAllSlots) &&
                     m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~FakeNotificationService() override {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        QDBusConnection::disconnectFromBus(kName);
    }

    bool registered = false;
    QStringList shown; // the bodies
    int capabilityQuestions = 0;

public Q_SLOTS:
    // Returns the number of bodies shown so far as the notification id, so ids start at 1 and go
    // up by one with each call.
    uint Notify(const QString&, uint, const QString&, const QString&, const QString& body,
                const QStringList&, const QVariantMap&, int) {
        shown.append(body);
        return uint(shown.size());
    }
    QStringList GetCapabilities() {
        ++capabilityQuestions;
        return {QStringLiteral("body")};
    }

private:
    static inline const QString kName = QStringLiteral("fake-notifications");
    QDBusConnection m_bus;
};
