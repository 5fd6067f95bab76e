#include "support/PrivateXServer.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

PrivateXServer::PrivateXServer() {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return;
    // The server picks a free display and writes its number to the given stream.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1024x768x24")});
    const QDeadlineTimer deadline(10000);
    QByteArray number;
    while (!number.endsWith('\n') && !deadline.hasExpired() &&
           m_server.waitForReadyRead(int(deadline.remainingTime())))
        number += m_server.readAllStandardOutput();
    if (number.trimmed().isEmpty())
        return;
    m_display = u':' + QString::fromLatin1(number.trimmed());
}

PrivateXServer::~PrivateXServer() {
    m_server.terminate();
    if (!m_server.waitForFinished(5000))
        m_server.kill();
}

bool PrivateXServer::IsWindowShown(const QString& title) const {
    const auto info = [this](const QStringList& arguments) {
        QProcess xwininfo;
        xwininfo.start(QStringLiteral("xwininfo"),
                       QStringList{QStringLiteral("-display"), m_display} + arguments);
        return xwininfo.waitForFinished(5000) ? QString::fromUtf8(xwininfo.readAllStandardOutput())
                                              : QString();
    };
    // A program's window is the one of that name with a window class: the toolkit's helper
    // windows may share the name but have none.
    const QString named = QStringLiteral("\"%1\": (\"").arg(title);
    for (const QString& line :
         info({QStringLiteral("-root"), QStringLiteral("-tree")}).split(u'\n')) {
        if (line.contains(named))
            return info({QStringLiteral("-id"), line.trimmed().section(u' ', 0, 0)})
                .contains(QStringLiteral("IsViewable"));
    }
    return false;
}
