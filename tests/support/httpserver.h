#pragma once
// A small HTTP server of the test's own on 127.0.0.1 serving prepared files, and able to
// misbehave on purpose: drop a connection halfway, stall, trickle, send without end, or
// redirect elsewhere.
#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

class TTestHttpServer : public QObject
{
    Q_OBJECT
public:
    enum Mode {
        Serve,          // the whole body, then the connection closes
        Drop,           // the header and half the body, then the connection closes
        Stall,          // the header, then nothing while the connection stays open
        EndlessLength,  // the header claims 100 MB, data follows until the client gives up
        EndlessNoLength, // no length, data follows until the client gives up
        Trickle,        // the header, then one byte of the body every TrickleMs
        Redirect        // "302 Found" to the address given as the body
    };

    explicit TTestHttpServer(QObject *parent = nullptr);
    ~TTestHttpServer() override;

    // Listens on a free loopback port.
    bool start();
    // Stops listening and closes every connection.
    void stop();
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>/".
    QString address() const;

    // Serves `body` at the request path (e.g. "/update/currversion.txt"); other paths get 404.
    void put(const QString &path, const QByteArray &body, Mode mode = Serve);
    // The path gets 404 again.
    void remove(const QString &path);

    // Request targets in the order they came (the path, or the whole address through a proxy).
    QStringList requests;
    // Bytes sent without end so far (the endless modes stop at 200 MB in any case).
    qint64 endlessSent = 0;
    // The pause between the bytes of a trickled body.
    int TrickleMs = 100;

signals:
    void requested(const QString &target);

private:
    void answer(QTcpSocket *socket, const QString &target);

    QTcpServer m_server;
    quint16 m_port = 0;
    QMap<QString, QPair<QByteArray, Mode>> m_files;
};
