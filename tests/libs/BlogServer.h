/*
 * Serves scripted HTTP answers to one test from a local TCP port. Each connection's bytes are
 * gathered until the header and the Content-Length body have arrived; then the body is added to
 * requests and the front of answers is sent back, or a default empty 200 once answers has run out.
 * Tests fill answers before triggering a call and read requests afterwards, and both are plain
 * public lists. A single-shot timer later closes the listener and aborts every socket still alive.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A blog on 127.0.0.1 for the length of a test: answers each HTTP request with the next
// scripted answer and records what was asked. It stops by itself after a while, so a test
// that goes wrong cannot hang on it.
class BlogServer final : public QObject {
public:
    // One scripted reply. Tests set its fields with designated initialisers, so any field left out
    // keeps these defaults.
    struct Answer {
        QByteArray body{};
        int status = 200;
        QByteArray location{};    // sent as Location with a redirect status
        bool silent = false;      // never answers
        qint64 streamedBytes = 0; // an endless-looking body of this many bytes instead
    };
    struct Request {
        QByteArray body;
    };

    // Listens on a port the system picks, which Url reads back. The 20-second stop timer also
    // starts here, so the limit counts from construction rather than from the first request.
    BlogServer() {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, &BlogServer::Accept);
        m_stop.setSingleShot(true);
        connect(&m_stop, &QTimer::timeout, this, [this] {
            m_server.close();
            // A QPointer reads as null once its socket has been destroyed, so such sockets are
            // skipped.
            for (const QPointer<QTcpSocket>& socket : m_sockets)
                if (socket)
                    socket->abort();
        });
        m_stop.start(20000);
    }

    // Builds the address from the port actually bound; serverPort gives 0 if listening failed.
    QByteArray Url(const QByteArray& path = "/xmlrpc.php") const {
        return "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()) + path;
    }

    QList<Answer> answers;
    QList<Request> requests;

private:
    void Accept() {
        // Drains every pending connection, because one newConnection signal can stand for several
        // connections.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            m_sockets.append(socket);
            // Shared with the lambda so that partial reads survive from one readyRead call to the
            // next for this connection.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                const QByteArray head = buffer->left(headerEnd).toLower();
                // The head is lower-cased first, so the header name matches in any case. Without a
                // Content-Length header, the body is taken to be empty.
                const qsizetype at = head.indexOf("content-length:");
                // 15 is the length of "content-length:", so the value runs from just after it to
                // the end of that header line; for example, "content-length: 42\r" gives 42 after
                // trimming.
                const qsizetype length = at < 0
                                             ? 0
                                             : head.mid(at + 15, head.indexOf('\r', at) - at - 15)
                                                   .trimmed()
                                                   .toLongLong();
                // Waits until the header, the blank line (4 bytes) and the whole body are in.
                if (buffer->size() < headerEnd + 4 + length)
                    return;
                requests.append({buffer->mid(headerEnd + 4, length)});
                // Cleared after each complete request, so a later request on the same connection
                // starts from nothing.
                buffer->clear();
                // Answers are used in order, one per request.
                Respond(socket, answers.isEmpty() ? Answer() : answers.takeFirst());
            });
        }
    }

    void Respond(QTcpSocket* socket, const Answer& answer) {
        // A silent answer writes nothing and leaves the socket open, so the client has to give up
        // on its own.
        if (answer.silent)
            return;
        // For a streamed answer, the advertised Content-Length is the full streamed size, so the
        // client expects that much body.
        const qint64 length = answer.streamedBytes > 0 ? answer.streamedBytes : answer.body.size();
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\n" +
                          "Content-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(length) + "\r\n";
        if (!answer.location.isEmpty())
            head += "Location: " + answer.location + "\r\n";
        socket->write(head + "\r\n");
        // A plain answer disconnects right after the body, which matches the Connection: close
        // header.
        if (answer.streamedBytes == 0) {
            socket->write(answer.body);
            socket->disconnectFromHost();
            return;
        }
        // Written as the client takes it, so the whole body never sits in memory.
        auto left = std::make_shared<qint64>(answer.streamedBytes);
        // Tops the write buffer up to four 64 KiB chunks, and runs again on each bytesWritten, so
        // the rest follows as the client reads. For example, with 150 KiB left it writes 64, 64
        // and then 22 KiB.
        const auto more = [socket, left] {
            const QByteArray chunk(64 * 1024, 'x');
            while (*left > 0 && socket->bytesToWrite() < 4 * chunk.size()) {
                socket->write(chunk.left(qMin<qint64>(chunk.size(), *left)));
                *left -= qMin<qint64>(chunk.size(), *left);
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, more);
        // This first call starts the stream; without it, no bytesWritten would ever fire.
        more();
    }

    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    QTimer m_stop;
};
