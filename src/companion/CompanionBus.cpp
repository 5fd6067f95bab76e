/*
 * Connects a companion program to the navigator over D-Bus. The constructor subscribes to the
 * broker's notify signal and watches the navigator's name for unregistration. It also polls the
 * connection each second, and turns these into the NavigatorGone and BusLost signals. Post sends a
 * method call to the broker without waiting, while RegisterName and IsNameTaken ask the bus daemon
 * directly. OnNotify splits incoming notifications into window commands and everything else. Every
 * bus call first checks isConnected, so on a dead bus it returns false instead of calling out.
 */
#include "companion/CompanionBus.h"

#include "libs/toolwell/AmbrelBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QTimer>

namespace {

const QString kBroker = QStringLiteral("AmbrelService");

QString NavigatorName() {
    return AmbrelBus::ServiceName(kBroker);
}

} // namespace

CompanionBus::CompanionBus(const QDBusConnection& connection, QObject* parent)
    : QObject(parent), m_connection(connection) {
    // Registered before the subscription below so that the a{ss} argument of the notification can
    // be demarshalled into the slot's QMap parameter.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    // Without a bus, no subscription, watcher or timer is created: m_watcher and m_busCheck stay
    // null and neither NavigatorGone nor BusLost can ever be emitted.
    if (!m_connection.isConnected())
        return;
    m_connection.connect(NavigatorName(), AmbrelBus::ObjectPath(kBroker),
                         AmbrelBus::kBrokerInterface, AmbrelBus::kNotify, this,
                         SLOT(OnNotify(QString, QMap<QString, QString>)));
    m_watcher = new QDBusServiceWatcher(NavigatorName(), m_connection,
                                        QDBusServiceWatcher::WatchForUnregistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            &CompanionBus::NavigatorGone);
    // The bus tells nobody that it ended; the connection is looked at once a second.
    m_busCheck = new QTimer(this);
    m_busCheck->setInterval(1000);
    connect(m_busCheck, &QTimer::timeout, this, [this] {
        if (m_connection.isConnected())
            return;
        // Stopped before emitting, so BusLost is emitted at most once for this object.
        m_busCheck->stop();
        Q_EMIT BusLost();
    });
    m_busCheck->start();
    // One round trip to the bus, so that the match rules above are in place before anything
    // this program posts can be answered with a notification.
    IsNavigatorRunning();
}

CompanionBus::~CompanionBus() = default;

bool CompanionBus::IsConnected() const {
    return m_connection.isConnected();
}

bool CompanionBus::IsNavigatorRunning() const {
    return IsNameTaken(NavigatorName());
}

// Any failed reply, such as a bus error or timeout, counts as not taken, the same as a clear no.
bool CompanionBus::IsNameTaken(const QString& name) const {
    if (!m_connection.isConnected())
        return false;
    const QDBusReply<bool> reply = m_connection.interface()->isServiceRegistered(name);
    return reply.isValid() && reply.value();
}

bool CompanionBus::Post(const QString& name, const Properties& properties) {
    if (!m_connection.isConnected())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(NavigatorName(), AmbrelBus::ObjectPath(kBroker),
                                       AmbrelBus::kBrokerInterface, QStringLiteral("Post"));
    call << name << QVariant::fromValue(properties);
    // Messages of one connection arrive in the order they were sent; nobody waits for the
    // navigator's answer.
    return m_connection.send(call);
}

bool CompanionBus::RegisterName(const QString& name) {
    if (!m_connection.isConnected())
        return false;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_connection.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                  QDBusConnectionInterface::DontAllowReplacement);
    // DontQueueService makes the daemon answer at once instead of queueing this program behind the
    // owner; only ServiceRegistered counts as success, so a queued or failed answer gives false.
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

QString CompanionBus::UniqueName() const {
    return m_connection.baseService();
}

void CompanionBus::OnNotify(const QString& name, const QMap<QString, QString>& properties) {
    // Every other notification is passed on untouched; each program decides for itself whether it
    // concerns it.
    if (name != AmbrelBus::kWindowCommand) {
        Q_EMIT HubNotified(name, properties);
        return;
    }
    bool valid = false;
    // A handle that does not parse as a whole number drops the command silently, so no signal is
    // emitted for it.
    const qint64 handle = properties.value(QStringLiteral("handle")).toLongLong(&valid);
    if (!valid)
        return;
    const QString command = properties.value(QStringLiteral("command"));
    // Only "show" needs a number: {handle "42", command "show", showcommand "3"} emits (42,
    // "show", 3). Any other command, including an unknown one, emits -1, and a "show" without a
    // numeric showcommand is dropped.
    int showCommand = -1;
    if (command == u"show") {
        showCommand = properties.value(QStringLiteral("showcommand")).toInt(&valid);
        if (!valid)
            return;
    }
    Q_EMIT WindowCommandReceived(handle, command, showCommand);
}
