#pragma once
// A private Firebird server for one test: its own root directory, security database and
// loopback port, started and killed by the test. Never a system service.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TFirebirdServer
{
public:
    // Prepares the root, the configuration and the security database (SYSDBA with the
    // program's default password); the server is not started yet. Error() tells what failed.
    TFirebirdServer();
    ~TFirebirdServer();
    TFirebirdServer(const TFirebirdServer &) = delete;
    TFirebirdServer &operator=(const TFirebirdServer &) = delete;

    bool Ready() const { return m_error.isEmpty(); }
    QString Error() const { return m_error; }

    // Starts the server and waits until it accepts connections.
    bool Start();
    // Kills the server at once, as a crash or a pulled cable would, and waits until it is gone.
    void Stop();
    bool Running() const;

    int Port() const { return m_port; }
    // The directory on the server that holds the test's databases, ending in "/".
    QString DataDir() const;
    // The database location as the program takes it for kind "Remote": "127.0.0.1/port:" + DataDir().
    QString DatabasePath() const;
    // Creates TARN07.GDB in DataDir() from the source tree's schema, through the server.
    bool CreateDatabase();

    // The server program unpacked from Debian's firebird3.0-server (fetched on first use).
    static QString ServerProgram(QString *error = nullptr);

private:
    bool prepare();
    bool runIsql(const QStringList &arguments, const QByteArray &input);
    QProcessEnvironment serverEnvironment() const;

    QTemporaryDir m_root;
    QString m_program;
    int m_port = 0;
    QProcess m_process;
    QString m_error;
};
