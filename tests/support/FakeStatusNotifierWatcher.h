#pragma once

#include <QDBusContext>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>

// The tray host's registry that panels run on the session bus: it says a host is there, and
// records the items that register. It answers from a thread of its own, since a program asks
// it (and waits) while the test's own thread may be busy.
class FakeStatusNotifierWatcher final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ RegisteredStatusNotifierItems)

public:
    FakeStatusNotifierWatcher();
    ~FakeStatusNotifierWatcher() override;
    // False when the name is taken on the session bus.
    bool Register();

    bool IsStatusNotifierHostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }
    // "<bus name of the item's owner>/<the item's service or path>", in the order registered.
    QStringList RegisteredStatusNotifierItems() const;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString&) {}

private:
    mutable QMutex m_mutex;
    QStringList m_items;
    QThread m_thread;
    QString m_connectionName;
};
