/*
 * Answers the desktop portal's Screenshot call itself, as a virtual object on its own named
 * session connection. Register exports the path and claims the portal's name. handleMessage
 * replies with a request object path and then, depending on the chosen Answer, sends that
 * request's Response signal. The destructor gives the name and the connection back. Afterwards
 * tests read requests and options to see how many calls came and which options the last one
 * carried.
 */
#include "support/FakeScreenshotPortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QImage>
#include <QUrl>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

} // namespace

// The connection opens here, but nothing is exported until Register is called.
FakeScreenshotPortal::FakeScreenshotPortal(Answer answer, QString folder)
    : m_answer(answer), m_folder(std::move(folder)),
      m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                 QStringLiteral("fake-screenshot-portal"))) {}

FakeScreenshotPortal::~FakeScreenshotPortal() {
    m_connection.unregisterService(kService);
    m_connection.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(m_connection.name());
}

bool FakeScreenshotPortal::Register() {
    return m_connection.registerVirtualObject(kPath, this) &&
           m_connection.registerService(kService);
}

bool FakeScreenshotPortal::handleMessage(const QDBusMessage& message,
                                         const QDBusConnection& connection) {
    // Returning false declines every other call, including a Screenshot call that does not have
    // exactly two arguments.
    if (message.interface() != QLatin1StringView("org.freedesktop.portal.Screenshot") ||
        message.member() != QLatin1StringView("Screenshot") || message.arguments().size() != 2)
        return false;
    ++requests;
    // Each call overwrites options, so only the last request's options are kept.
    options = qdbus_cast<QVariantMap>(message.arguments().at(1));
    // The request object is named after the caller and its token, as the real portal names it.
    QString sender = message.service();
    // For example, sender ":1.42" with handle_token "t1" gives the path
    // "/org/freedesktop/portal/desktop/request/1_42/t1".
    sender.remove(0, 1).replace(u'.', u'_');
    const QString request =
        QStringLiteral("%1/request/%2/%3")
            .arg(kPath, sender, options.value(QStringLiteral("handle_token")).toString());
    // The reply goes out before Response, so the caller knows the request path before the signal
    // arrives.
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));

    QDBusMessage response = QDBusMessage::createSignal(
        request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    switch (m_answer) {
    case Answer::Picture: {
        const QString file = m_folder + QStringLiteral("/Screenshot.png");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(file, "PNG");
        // Response code 0 means success in the portal protocol, and the picture is passed as a
        // file URL.
        response << 0u
                 << QVariantMap{{QStringLiteral("uri"), QUrl::fromLocalFile(file).toString()}};
        break;
    }
    case Answer::Refusal:
        // Code 1 is the portal's "cancelled by the user" answer, with empty results.
        response << 1u << QVariantMap();
        break;
    case Answer::Silence:
        // The request path has already been sent but no Response follows, so the caller is left
        // waiting on its own timeout.
        return true;
    }
    connection.send(response);
    return true;
}
