#pragma once

#include "support/FakeNavigatorBroker.h"

#include <QLocalSocket>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

// A message as a starting navigator sends it: 4-byte big-endian length, then the bytes.
inline QByteArray Frame(const QByteArray& payload) {
    QByteArray length(4, '\0');
    qToBigEndian(quint32(payload.size()), length.data());
    return length + payload;
}

// Sends bytes on a fresh connection from this thread and answers what came back before the
// other side closed it.
inline QByteArray SendRaw(const QString& path, const QByteArray& bytes) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(5000))
        return "(no connection)";
    socket.write(bytes);
    QByteArray answer;
    QObject::connect(&socket, &QLocalSocket::readyRead, [&] { answer += socket.readAll(); });
    WaitForEvents([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 20000);
    return answer + socket.readAll();
}
