/*
 * Runs a private Firebird server for a test. ServerProgram gets the server program once per
 * process through a script. The constructor then builds a temporary root from several pieces:
 * links to the system engine, a copied character-set library, a firebird.conf bound to a free
 * loopback port, and a security database made by isql-fb. Start launches the program with FIREBIRD
 * and FIREBIRD_LOCK pointing at that root, then polls the port until it accepts connections; Stop
 * kills it. Every failure leaves its text in m_error, which makes Ready() false, so Start refuses
 * after any earlier failure.
 */
#include "fbserver.h"

#include "fixture.h"

#include "app/dbcreate.h"
#include "app/errors.h"
#include "app/fbroot.h"
#include "app/settings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {
// The user created in the security database and the one that creates the test database both come
// from these default settings.
const TSettings defaults;

QString user()
{
    return defaults.Database.User;
}

QString password()
{
    return defaults.Database.Password;
}

// Port 0 lets the system choose a free port. The probe closes when it goes out of scope, which
// releases the port for the server to bind. Returns 0 when listening fails, which prepare reports
// as no free port.
int freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Makes an SQL string literal by doubling single quotes and wrapping the whole, so O'Neill becomes
// 'O''Neill'; used for the file paths in the isql scripts.
QString quoted(const QString &text)
{
    return '\'' + QString(text).replace('\'', QStringLiteral("''")) + '\'';
}
} // namespace

QString TFirebirdServer::ServerProgram(QString *error)
{
    // Cached for the process. After the first call either program or failure is non-empty, so the
    // script runs at most once and later calls only report the cached result.
    static QString program;
    static QString failure;
    if (program.isEmpty() && failure.isEmpty()) {
        QProcess fetch;
        fetch.setProcessChannelMode(QProcess::SeparateChannels);
        fetch.start(QStringLiteral("bash"), {QStringLiteral(LORMEN_SOURCE_DIR "/scripts/fbserver-package"),
                                             QStringLiteral(LORMEN_BINARY_DIR "/fbserver")});
        // Waits up to ten minutes. A timeout, a crash or a non-zero exit makes the script's
        // standard error the failure text.
        if (!fetch.waitForFinished(600000) || fetch.exitStatus() != QProcess::NormalExit || fetch.exitCode() != 0) {
            failure = QStringLiteral("scripts/fbserver-package failed: ") + QString::fromLocal8Bit(fetch.readAllStandardError());
        } else {
            // The program path is the last non-empty line the script prints; earlier lines are
            // ignored.
            const QStringList lines = QString::fromLocal8Bit(fetch.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            program = lines.isEmpty() ? QString() : lines.last().trimmed();
            // An empty or non-executable path also counts as a failure and clears program, so
            // exactly one of the two cached values stays set.
            if (!QFileInfo(program).isExecutable()) {
                failure = QStringLiteral("no Firebird server program at \"%1\"").arg(program);
                program.clear();
            }
        }
    }
    if (error)
        *error = failure;
    return program;
}

TFirebirdServer::TFirebirdServer()
    : m_root(QDir::tempPath() + QStringLiteral("/lormen-fbserver-XXXXXX"))
{
    // Merged channels let Start report everything the server printed if it exits early.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // The result is not kept; a failure shows only through m_error and Ready().
    prepare();
}

TFirebirdServer::~TFirebirdServer()
{
    Stop();
}

QString TFirebirdServer::DataDir() const
{
    return m_root.path() + QStringLiteral("/data/");
}

QString TFirebirdServer::DatabasePath() const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(DataDir());
}

// Both isql-fb and the server get this environment. The engine isql uses while preparing therefore
// reads the same firebird.conf, security database and lock directory as the server does later.
QProcessEnvironment TFirebirdServer::serverEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD"), m_root.path());
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), m_root.path() + QStringLiteral("/lock"));
    return environment;
}

// Feeds input to isql-fb's standard input and closes it so isql sees the end of the script. Fails
// on a missing isql-fb, a 60-second timeout or a non-zero exit, putting isql's output in m_error.
bool TFirebirdServer::runIsql(const QStringList &arguments, const QByteArray &input)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) {
        m_error = QStringLiteral("isql-fb is not installed (package firebird3.0-utils)");
        return false;
    }
    QProcess process;
    process.setProcessEnvironment(serverEnvironment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(isql, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        m_error = QStringLiteral("isql-fb failed: ") + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

// The order matters: the port must be known before firebird.conf is written, and the conf and
// links must exist before isql-fb builds the security database. Each failing step sets m_error and
// stops.
bool TFirebirdServer::prepare()
{
    if (!m_root.isValid()) {
        m_error = QStringLiteral("cannot make a temporary directory");
        return false;
    }
    m_program = ServerProgram(&m_error);
    if (m_program.isEmpty())
        return false;
    m_port = freeLoopbackPort();
    if (m_port == 0) {
        m_error = QStringLiteral("no free loopback port");
        return false;
    }

    // The root links to the installed engine; the character sets must be a real copy.
    const QString system = SystemFirebirdRoot();
    QDir root(m_root.path());
    for (const char *dir : {"intl", "lock", "data"})
        root.mkpath(QLatin1String(dir));
    for (const char *name : {"plugins", "plugins.conf", "lib", "UDF", "firebird.msg"})
        QFile::link(system + '/' + QLatin1String(name), root.filePath(QLatin1String(name)));
    QFile::link(system + QStringLiteral("/intl/fbintl.conf"), root.filePath(QStringLiteral("intl/fbintl.conf")));
    if (!QFile::copy(system + QStringLiteral("/intl/libfbintl.so"), root.filePath(QStringLiteral("intl/libfbintl.so")))) {
        m_error = QStringLiteral("cannot copy the character sets from %1").arg(system);
        return false;
    }

    const QString security = root.filePath(QStringLiteral("security3.fdb"));
    QFile conf(root.filePath(QStringLiteral("firebird.conf")));
    // The security database named here is the file the isql steps below create; RemoteBindAddress
    // keeps the server on loopback.
    const QByteArray text = QStringLiteral("RemoteServicePort = %1\n"
                                           "RemoteBindAddress = 127.0.0.1\n"
                                           "ServerMode = Super\n"
                                           "SecurityDatabase = %2\n"
                                           "AuthServer = Srp, Legacy_Auth\n"
                                           "UserManager = Srp\n")
                                .arg(m_port)
                                .arg(security)
                                .toUtf8();
    if (!conf.open(QIODevice::WriteOnly) || conf.write(text) != text.size()) {
        m_error = QStringLiteral("cannot write %1").arg(conf.fileName());
        return false;
    }
    conf.close();

    // The security database from the package's script, made by the embedded engine, then SYSDBA.
    const QString securitySql = QFileInfo(m_program).absolutePath() + QStringLiteral("/../share/firebird/3.0/security.sql");
    if (!QFileInfo::exists(securitySql)) {
        m_error = QStringLiteral("%1 is missing").arg(securitySql);
        return false;
    }
    // The first isql run has no database argument, so it creates the security database and fills
    // it from the script. The second connects to that file to add the user through Srp, the plugin
    // UserManager names; && skips it if the first fails.
    const QString create = QStringLiteral("CREATE DATABASE %1;\nINPUT %2;\nCOMMIT;\n")
                               .arg(quoted(security), quoted(QDir::cleanPath(securitySql)));
    const QString sysdba = QStringLiteral("CREATE USER %1 PASSWORD %2 USING PLUGIN Srp;\nCOMMIT;\n")
                               .arg(user(), quoted(password()));
    return runIsql({QStringLiteral("-q"), QStringLiteral("-user"), user()}, create.toUtf8())
        && runIsql({QStringLiteral("-q"), QStringLiteral("-user"), user(), security}, sysdba.toUtf8());
}

bool TFirebirdServer::Running() const
{
    return m_process.state() != QProcess::NotRunning;
}

bool TFirebirdServer::Start()
{
    if (!Ready())
        return false;
    // Starting a server that is already running succeeds without doing anything.
    if (Running())
        return true;
    m_process.setProcessEnvironment(serverEnvironment());
    m_process.start(m_program, {});
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(m_program, m_process.errorString());
        return false;
    }
    // Ready once it accepts connections on its port.
    QDeadlineTimer deadline(30000);
    // Each try waits up to 200 ms to connect, then sleeps 50 ms. The server ending meanwhile stops
    // the wait at once and reports its output.
    while (!deadline.hasExpired()) {
        if (m_process.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("the server ended at once: ") + QString::fromLocal8Bit(m_process.readAll());
            return false;
        }
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (probe.waitForConnected(200)) {
            probe.abort();
            return true;
        }
        QThread::msleep(50);
    }
    m_error = QStringLiteral("the server does not answer on port %1").arg(m_port);
    // Kills the server that never answered, so the object is left not running.
    Stop();
    return false;
}

void TFirebirdServer::Stop()
{
    if (!Running())
        return;
    // kill gives the server no chance to shut down; then waits up to 30 seconds for it to end.
    m_process.kill();
    m_process.waitForFinished(30000);
}

bool TFirebirdServer::CreateDatabase()
{
    try {
        // The path names the server's loopback port, so the server has to be running. Creator
        // errors arrive as ELormenError and become m_error, which also makes Ready() false.
        TDatabaseCreator::Create(DatabasePath() + QStringLiteral("TARN07.GDB"), TestEnv::schema(), user(), password());
    } catch (const ELormenError &error) {
        m_error = error.message();
        return false;
    }
    return true;
}
