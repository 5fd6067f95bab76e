/*
 * Runs the navigator's side of the bus. Each broker opens its own named session-bus connection and
 * exports its adaptors. Once RegisterService succeeds, it installs its hub and foreign-window
 * table as the process-wide ones and forwards posts, new-note requests and searches to the
 * registered sink. Disconnect undoes this and also runs from the destructor. Posts are
 * size-checked, and a window number in a post is swapped for a navigator-wide handle before the
 * sink sees it.
 */
#include "libs/toolwell/CMessageBroker.h"

#include "libs/toolwell/AmbrelBus.h"
#include "libs/toolwell/BrokerAdaptor.h"
#include "libs/toolwell/BusForeignWindows.h"
#include "libs/toolwell/BusItemWindowHub.h"
#include "libs/toolwell/IItemWindowHub.h"
#include "libs/toolwell/IMsgEvent.h"
#include "libs/toolwell/NavigatorAdaptor.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>

#include <limits>

namespace {

const QString kWindowHandleKey = QStringLiteral("openwindowhandle");

// The number at the start of the text: optional blanks and sign, then digits; 0 when none.
qint64 LeadingInteger(const QString& text) {
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+'))
        negative = text.at(at++) == u'-';
    qint64 value = 0;
    for (; at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9'; ++at) {
        // Stops before the next digit could overflow and keeps the digits read so far. For
        // example, "  -12ab" gives -12, "+7" gives 7 and "x5" gives 0.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        value = value * 10 + (text.at(at).unicode() - u'0');
    }
    return negative ? -value : value;
}

qsizetype TextBytes(const QMap<QString, QString>& properties) {
    qsizetype bytes = 0;
    for (auto pair = properties.cbegin(); pair != properties.cend(); ++pair)
        bytes += (pair.key().size() + pair.value().size()) * qsizetype(sizeof(QChar));
    return bytes;
}

} // namespace

CMessageBroker* CMessageBroker::Connect() {
    // The counter gives each broker a distinct connection name, "ambrel-broker-1", then "-2" and
    // so on. A failed connection still uses up its number.
    static int connections = 0;
    auto* broker = new CMessageBroker(QStringLiteral("ambrel-broker-%1").arg(++connections));
    // A broker whose connection failed is deleted through Release, which runs Disconnect, and null
    // is returned.
    if (!broker->m_connection.isConnected()) {
        broker->Release();
        return nullptr;
    }
    return broker;
}

IMessageBroker* GetMessageBroker() {
    return CMessageBroker::Connect();
}

CMessageBroker::CMessageBroker(const QString& connectionName)
    : m_connectionName(connectionName),
      m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName)) {
    qDBusRegisterMetaType<QMap<QString, QString>>();
    qDBusRegisterMetaType<BusSearchHit>();
    qDBusRegisterMetaType<QList<BusSearchHit>>();
    // The adaptors are children of the broker; registerObject with ExportAdaptors is what puts
    // them on the bus.
    new BrokerAdaptor(this);
    new NavigatorAdaptor(this);
}

CMessageBroker::~CMessageBroker() {
    Disconnect();
}

// Deletes at once with no reference count, so the pointer must not be used afterwards.
void CMessageBroker::Release() {
    delete this;
}

HRESULT CMessageBroker::RegisterService(const QString& name, IPM::IMsgEvent* sink) {
    // A broker takes one registration only: a second call fails while a sink is set.
    if (sink == nullptr || m_sink != nullptr || !m_connection.isConnected())
        return E_FAIL;
    const QString objectPath = AmbrelBus::ObjectPath(name);
    const QString serviceName = AmbrelBus::ServiceName(name);
    // The object first: a peer that sees the name must find the object behind it.
    if (!m_connection.registerObject(objectPath, this, QDBusConnection::ExportAdaptors))
        return E_FAIL;
    // If the name cannot be taken, the object is unregistered again so nothing half-registered
    // stays on the bus.
    if (!m_connection.registerService(serviceName)) {
        m_connection.unregisterObject(objectPath);
        return E_FAIL;
    }
    m_sink = sink;
    m_serviceName = serviceName;
    m_objectPath = objectPath;
    m_hub =
        std::make_unique<BusItemWindowHub>(m_connection, objectPath, AmbrelBus::kBrokerInterface);
    m_windows =
        std::make_unique<BusForeignWindows>(m_connection, objectPath, AmbrelBus::kBrokerInterface);
    // The lambda holds a copy of the sink pointer; Disconnect destroys m_windows, and with it the
    // lambda, before clearing m_sink.
    m_windows->SetGoneHandler(
        [sink](const QList<Platform::WindowHandle>& windows) { sink->OnWindowsGone(windows); });
    SetItemWindowHub(m_hub.get());
    Platform::SetForeignWindows(m_windows.get());
    return S_OK;
}

void CMessageBroker::Disconnect() {
    // Only clears the global hub and window table if they are still this broker's, so one
    // installed by a later broker stays in place.
    if (m_hub && GetItemWindowHub() == m_hub.get())
        SetItemWindowHub(nullptr);
    if (m_windows && &Platform::ForeignWindows() == m_windows.get())
        Platform::SetForeignWindows(nullptr);
    m_hub.reset();
    m_windows.reset();
    m_sink = nullptr;
    if (!m_serviceName.isEmpty()) {
        m_connection.unregisterService(m_serviceName);
        m_connection.unregisterObject(m_objectPath);
        m_serviceName.clear();
    }
    // The connection closes once nothing holds it any more.
    m_connection = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void CMessageBroker::Post(const QString& name, QMap<QString, QString> properties) {
    if (m_sink == nullptr)
        return;
    // Too many pairs or too much text drops the post. Only a caller over D-Bus gets an error
    // reply; a local call just returns.
    if (properties.size() > kMaxPairs || TextBytes(properties) > kMaxBytes) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::LimitsExceeded,
                           QStringLiteral("The property set is too large."));
        return;
    }
    // m_windows exists here because RegisterService sets it together with the sink. For example,
    // openwindowhandle "5" from a peer reaches the sink as that pair's handle, or as "0" when Pair
    // refuses.
    if (const auto handle = properties.find(kWindowHandleKey); handle != properties.end()) {
        // The number is the sender's own: it becomes the navigator-wide handle of that window.
        const QString sender = calledFromDBus() ? message().service() : QString();
        *handle = QString::number(m_windows->Pair(sender, LeadingInteger(*handle)));
    }
    m_sink->OnMessage(name, properties);
}

void CMessageBroker::NewNote() {
    if (m_sink != nullptr)
        m_sink->OnNewNote();
}

QList<BusSearchHit> CMessageBroker::Search(const QString& query) {
    QList<BusSearchHit> hits;
    if (m_sink == nullptr)
        return hits;
    // The sink's (item id, title) pairs become hits in the same order; without a sink the list is
    // empty.
    for (const auto& [itemId, title] : m_sink->OnSearch(query))
        hits.append({itemId, title});
    return hits;
}
