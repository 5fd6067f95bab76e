#pragma once

#include <QEventLoop>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

// A message as a starting navigator sends it: 4-byte big-endian length, then the bytes.
inline QByteArray Frame(const QByteArray& payload) {
    QByteArray length(4, '\0');
    qToBigEndian(quint32(payload.size()), length.data());
    return length + payload;
}

// Runs the event loop until the condition holds or the time is up (the generous default makes
// a fault fail the test instead of hanging it); answers the condition.
inline bool SpinUntil(const std::function<bool()>& condition, int milliseconds = 20000) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    if (!condition())
        loop.exec();
    return condition();
}

// Lets the event loop run for a while, for things that must not happen.
inline void SpinFor(int milliseconds) {
    SpinUntil([] { return false; }, milliseconds);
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
    SpinUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; });
    return answer + socket.readAll();
}
