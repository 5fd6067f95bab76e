/*
 * Plays the navigator's broker on a bus connection with a fixed name. The constructor exports the
 * object's slots at the service path and claims the service name. Post records incoming calls,
 * Notify sends the Notify signal, and Leave gives up the name and the connection. WaitForEvents
 * spins the event loop in short slices so that queued bus calls reach Post while a test waits in
 * Posted. Because the connection name is fixed, a second broker must be built only after the first
 * has left.
 */
#include "support/FakeNavigatorBroker.h"

#include <QDBusMetaType>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

const QString kConnection = QStringLiteral("fake-navigator");
const QString kService = QStringLiteral("com.brindle.QuillmarkAmbrel.AmbrelService");
const QString kPath = QStringLiteral("/AmbrelService");
const QString kBroker = QStringLiteral("com.brindle.QuillmarkAmbrel.Broker");

} // namespace

// Each pass runs a fresh nested loop for at most 10 ms and then checks again; with the default
// 5000 ms and done never true, that is about 500 passes.
bool WaitForEvents(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // done() is checked once more, so an event handled in the last slice still counts.
    return done();
}

FakeNavigatorBroker::FakeNavigatorBroker(const QString& address)
    : bus(address.isEmpty()
              ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection)
              : QDBusConnection::connectToBus(address, kConnection)) {
    // The slot's map type must be known to the bus before the object is exported.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots);
    // registered reflects only whether the service name was claimed, not whether the object was
    // exported.
    registered = bus.registerService(kService);
}

FakeNavigatorBroker::~FakeNavigatorBroker() {
    Leave();
}

void FakeNavigatorBroker::Leave() {
    if (bus.isConnected()) {
        bus.unregisterService(kService);
        bus.unregisterObject(kPath);
    }
    // A connection whose bus ended stays registered under its name until it is let go: the
    // next broker would be handed that dead one.
    bus = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(kConnection);
}

void FakeNavigatorBroker::Notify(const QString& destination, const QString& name,
                                 const Properties& properties) {
    // An empty destination broadcasts the signal; otherwise it goes only to that unique bus name.
    QDBusMessage signal = destination.isEmpty()
                              ? QDBusMessage::createSignal(kPath, kBroker, QStringLiteral("Notify"))
                              : QDBusMessage::createTargetedSignal(destination, kPath, kBroker,
                                                                   QStringLiteral("Notify"));
    // The map goes inside a QVariant so it is marshalled with the map type registered in the
    // constructor.
    signal << name << QVariant::fromValue(properties);
    bus.send(signal);
}

FakeNavigatorBroker::Message FakeNavigatorBroker::Posted(qsizetype n) {
    WaitForEvents([&] { return posted.size() >= n; });
    // n is one-based: Posted(2) answers posted.at(1); after a timeout it answers a pair with an
    // empty name and no properties.
    return posted.size() >= n ? posted.at(n - 1) : Message();
}

// EventNotification posts go to their own list, so the indexes in posted count only the other
// messages.
void FakeNavigatorBroker::Post(const QString& name, const QMap<QString, QString>& properties) {
    (name == u"EventNotification" ? activations : posted).append({name, properties});
}
