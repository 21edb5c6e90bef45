/*
 * Serves prepared bodies over loopback HTTP and answers one request per connection. The
 * constructor's handlers collect each socket's bytes until the request header ends, then answer()
 * looks the path up in m_files and replies according to its Mode. Sockets are children of the
 * server, so stop() and the destructor can abort every one still open. The requests list and
 * endlessSent are public and shared by every connection.
 */
#include "httpserver.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {
// The endless modes stop after 200 × 1024 × 1024 bytes. The count covers all connections together,
// through endlessSent.
constexpr qint64 EndlessLimit = 200LL * 1024 * 1024;
}

TTestHttpServer::TTestHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            // Keeps this connection's bytes across readyRead calls until the blank line that ends
            // the request header arrives.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                // Only the first request of a connection is answered; anything the client sends
                // afterwards is read and dropped.
                if (socket->property("answered").toBool()) {
                    socket->readAll();
                    return;
                }
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                // "GET /update/x.txt HTTP/1.1" splits into three words, and the second is the
                // target. A request line without a blank gives an empty target.
                const QList<QByteArray> words = buffer->left(buffer->indexOf("\r\n")).split(' ');
                socket->setProperty("answered", true);
                answer(socket, words.size() > 1 ? QString::fromLatin1(words.at(1)) : QString());
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

TTestHttpServer::~TTestHttpServer()
{
    stop();
}

bool TTestHttpServer::start()
{
    // On the first start m_port is 0, so the system picks a free port. A later start after stop()
    // asks for that same port again.
    if (!m_server.listen(QHostAddress::LocalHost, m_port))
        return false;
    m_port = m_server.serverPort();
    return true;
}

void TTestHttpServer::stop()
{
    m_server.close();
    for (QTcpSocket *socket : findChildren<QTcpSocket *>())
        socket->abort();
}

QString TTestHttpServer::address() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

void TTestHttpServer::put(const QString &path, const QByteArray &body, Mode mode)
{
    m_files[path] = {body, mode};
}

void TTestHttpServer::remove(const QString &path)
{
    m_files.remove(path);
}

void TTestHttpServer::answer(QTcpSocket *socket, const QString &target)
{
    requests << target;
    emit requested(target);
    // Through a proxy the target is the whole address.
    const QString path = target.startsWith(QLatin1String("http")) ? QUrl(target).path() : target;
    if (!m_files.contains(path)) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const auto &[body, mode] = m_files.value(path);
    switch (mode) {
    case Serve:
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
        break;
    // Content-Length still claims the whole body, but only the first half is sent: a 10-byte body
    // gets 5 bytes before the close.
    case Drop:
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body.left(body.size() / 2));
        socket->disconnectFromHost();
        break;
    case Stall:
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n");
        break;
    case Trickle: {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n");
        // The timer is the socket's child, so it dies with the connection. Once every byte is out
        // it keeps firing but writes nothing, and the server never closes the connection itself.
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [socket, bytes = body, sent] {
            if (*sent < bytes.size())
                socket->write(bytes.mid((*sent)++, 1));
        });
        timer->start(TrickleMs);
        break;
    }
    case Redirect:
        socket->write("HTTP/1.1 302 Found\r\nLocation: " + body + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        break;
    case EndlessLength:
    case EndlessNoLength: {
        socket->write(mode == EndlessLength
                          ? QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 104857600\r\nConnection: close\r\n\r\n")
                          : QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"));
        const QByteArray chunk(64 * 1024, 'x');
        // Refills from bytesWritten and keeps at most four 64 KiB chunks (256 KiB) queued, however
        // slowly the client reads. The call below starts the flow.
        const auto more = [this, socket, chunk] {
            if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > 4 * chunk.size())
                return;
            if (endlessSent >= EndlessLimit) {
                socket->disconnectFromHost();
                return;
            }
            endlessSent += socket->write(chunk);
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
        break;
    }
    }
}
