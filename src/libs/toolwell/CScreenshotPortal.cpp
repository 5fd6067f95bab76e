/*
 * Gets one screen picture from the desktop portal over the session bus and hands it to a callback.
 * Take subscribes to the Response signal on the expected request path before calling Screenshot,
 * and it also arms a time-out. If the call's reply names another path, that path is listened to
 * instead. A response, the time-out or a call error all end in Finish, while a set m_answer marks
 * a request in flight.
 */
#include "libs/toolwell/CScreenshotPortal.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUrl>

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The portal's responses: the user or the desktop refused, or the request ended otherwise.
constexpr uint kSuccess = 0;
constexpr uint kCancelled = 1;

// Where the portal puts its answer: named after the caller and the token it chose, so that the
// answer can be listened for before the request is made.
QString RequestPath(const QString& token) {
    // The path uses the caller's unique bus name without its leading ':' and with '.' turned into
    // '_'. For example, ":1.42" with token "ambrel3" gives
    // "/org/freedesktop/portal/desktop/request/1_42/ambrel3".
    QString sender = QDBusConnection::sessionBus().baseService();
    sender.remove(0, 1).replace(u'.', u'_');
    return QStringLiteral("%1/request/%2/%3").arg(kPortalPath, sender, token);
}

QString Reason(const QDBusError& error) {
    // ServiceUnknown means nothing owns the portal's bus name, so the message says that no portal
    // runs instead of passing on the bus's own text.
    if (error.type() == QDBusError::ServiceUnknown)
        return QStringLiteral("no desktop portal (%1) runs on the session bus").arg(kPortal);
    return QStringLiteral("the desktop portal reported: %1").arg(error.message());
}

} // namespace

CScreenshotPortal::CScreenshotPortal(int timeoutMs, QObject* parent)
    : QObject(parent), m_timeoutMs(timeoutMs) {
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        // The seconds are whole, so the default 30000 ms reads as 30.
        Finish({}, QStringLiteral("the desktop portal did not answer within %1 seconds")
                       .arg(m_timeoutMs / 1000));
    });
}

void CScreenshotPortal::Take(Answer answer) {
    if (m_answer) {
        // A second request is refused through the event loop, so this answer never runs inside
        // Take either; the waiting request goes on untouched.
        QMetaObject::invokeMethod(
            this, [answer] { answer({}, QStringLiteral("a snapshot is being taken already")); },
            Qt::QueuedConnection);
        return;
    }
    m_answer = std::move(answer);
    if (!QDBusConnection::sessionBus().isConnected()) {
        Finish({}, QStringLiteral("there is no session bus to reach the desktop portal"));
        return;
    }
    // A fresh token for each request keeps a late answer to an earlier request off this one's
    // path.
    const QString token = QStringLiteral("ambrel%1").arg(++m_requests);
    // Subscribing before the call means a response that arrives ahead of the call's reply is not
    // missed.
    Listen(RequestPath(token));
    m_timeout.start(m_timeoutMs);

    QDBusMessage call = QDBusMessage::createMethodCall(
        kPortal, kPortalPath, QStringLiteral("org.freedesktop.portal.Screenshot"),
        QStringLiteral("Screenshot"));
    call << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("interactive"), false}};
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(call, m_timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        // The request may already have ended by time-out or response, and its reply is then
        // ignored.
        if (!m_answer)
            return;
        if (reply.isError()) {
            Finish({}, Reason(reply.error()));
            return;
        }
        // An older portal may answer on a path of its own choosing.
        if (reply.value().path() != m_requestPath)
            Listen(reply.value().path());
    });
}

void CScreenshotPortal::OnResponse(uint response, const QVariantMap& results) {
    if (!m_answer)
        return;
    if (response == kCancelled) {
        Finish({}, QStringLiteral("the desktop refused to share the screen"));
        return;
    }
    if (response != kSuccess) {
        Finish({}, QStringLiteral("the desktop portal ended the request"));
        return;
    }
    // The portal names the picture's file by a file URI; a missing or unreadable file gives a null
    // image.
    const QString file = QUrl(results.value(QStringLiteral("uri")).toString()).toLocalFile();
    const QImage picture(file);
    if (picture.isNull()) {
        Finish({}, QStringLiteral("the desktop portal's picture \"%1\" cannot be read").arg(file));
        return;
    }
    Finish(picture, {});
}

void CScreenshotPortal::Listen(const QString& requestPath) {
    StopListening();
    m_requestPath = requestPath;
    QDBusConnection::sessionBus().connect(
        kPortal, m_requestPath, QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Response"), this, SLOT(OnResponse(uint, QVariantMap)));
}

void CScreenshotPortal::StopListening() {
    if (m_requestPath.isEmpty())
        return;
    QDBusConnection::sessionBus().disconnect(
        kPortal, m_requestPath, QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Response"), this, SLOT(OnResponse(uint, QVariantMap)));
    m_requestPath.clear();
}

void CScreenshotPortal::Finish(const QImage& picture, const QString& reason) {
    m_timeout.stop();
    StopListening();
    // m_answer is cleared before the answer is posted, so a new Take from inside the answer is
    // accepted, and a late response or reply finds nothing to answer.
    Answer answer = std::move(m_answer);
    m_answer = nullptr;
    QMetaObject::invokeMethod(
        this, [answer, picture, reason] { answer(picture, reason); }, Qt::QueuedConnection);
}
