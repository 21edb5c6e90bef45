/*
 * Builds each test's surroundings. TestEnv makes a temporary program directory, points LORMEN_HOME
 * at it, resets the global Settings and LanguageString and, unless told otherwise, creates the
 * database from the source tree's schema. The connections it opens are closed and removed when it
 * goes. A private Firebird root is prepared once per process before the client library is first
 * used. TInvoicingEnv builds on TestEnv to install and connect the program's data modules, and the
 * free functions and guards give tests SQL checks, process waits, a fixed time zone and picture
 * files.
 */
#include "fixture.h"

#include "app/datamod_main.h"
#include "app/dbcreate.h"
#include "app/errors.h"
#include "app/fbroot.h"
#include "app/globalres.h"
#include "data/datmod_faktur.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <signal.h>
#include <time.h>

namespace {
// One private Firebird root per test process, made before the client library is used.
void prepareFirebird()
{
    // Static, so the root outlives every TestEnv and lasts the whole process. A failure aborts the
    // run through qFatal.
    static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/lormen-fb-XXXXXX"));
    static bool done = false;
    if (done)
        return;
    QString error;
    if (!PrepareFirebirdRoot(root.path(), &error))
        qFatal("%s", qPrintable(error));
    done = true;
}
} // namespace

TestEnv::TestEnv(bool withDatabase)
    : m_dir(QDir::tempPath() + QStringLiteral("/lormen-test-XXXXXX"))
{
    // Must come before TDatabaseCreator::Create below, the test's first use of the client library.
    prepareFirebird();
    qputenv("LORMEN_HOME", QFile::encodeName(m_dir.path()));
    // Settings is reset first so nothing from an earlier test carries over, then pointed at this
    // test's database directory.
    Settings = TSettings();
    Settings.Database.Path = databaseDir();
    LanguageString = TLanguageString();
    QDir().mkpath(databaseDir());
    if (withDatabase)
        TDatabaseCreator::Create(databaseFile(), schema(), Settings.Database.User, Settings.Database.Password);
}

TestEnv::~TestEnv()
{
    // Each handle lives in its own scope so it is destroyed before removeDatabase, which warns
    // about a connection still in use. database(name, false) fetches the connection without
    // opening it.
    for (const QString &name : std::as_const(m_connections)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    qunsetenv("LORMEN_HOME");
}

QString TestEnv::home() const
{
    return m_dir.path() + '/';
}

QString TestEnv::databaseDir() const
{
    return home() + QStringLiteral("db/");
}

QString TestEnv::databaseFile() const
{
    return databaseDir() + QStringLiteral("TARN07.GDB");
}

// Opened once per name; later calls return the same connection. A failing open aborts the run, so
// callers always get an open connection, exchanging text as UTF-8.
QSqlDatabase TestEnv::connection(const QString &name)
{
    if (!m_connections.contains(name)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setDatabaseName(databaseFile());
        db.setUserName(Settings.Database.User);
        db.setPassword(Settings.Database.Password);
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open())
            qFatal("Cannot open the test database: %s", qPrintable(db.lastError().text()));
        m_connections << name;
    }
    return QSqlDatabase::database(name);
}

QString TestEnv::schema()
{
    QFile file(QStringLiteral(LORMEN_SOURCE_DIR "/db/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Cannot read db/schema.sql");
    return QString::fromUtf8(file.readAll());
}

void TestEnv::installLanguages() const
{
    const QDir source(QStringLiteral(LORMEN_SOURCE_DIR "/lng"));
    QDir().mkpath(home() + QStringLiteral("lng"));
    // QFile::copy does not overwrite, so files already in lng/ are kept.
    for (const QString &name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), home() + QStringLiteral("lng/") + name);
}

QString TestEnv::settingsFile() const
{
    return home() + QStringLiteral("settings.ini");
}

void TestEnv::writeSettings(const QByteArray &content) const
{
    QFile file(settingsFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("Cannot write %s", qPrintable(settingsFile()));
}

bool ConnectAsProgram(TDataModule_main &module)
{
    if (!module.ConnectDatabase(Settings.Database.Path))
        return false;
    // The module is marked connected before RefreshData, and the result is whatever RefreshData
    // leaves in Settings.Database.Connected.
    Settings.Database.Connected = true;
    module.RefreshData();
    return Settings.Database.Connected;
}

TInvoicingEnv::TInvoicingEnv()
    : main(std::make_unique<TDataModule_main>())
{
    // env, the first member, is built before this body runs, so the database exists before main is
    // installed and connected.
    SetDataModule_main(main.get());
    invoices = std::make_unique<TDataModule_faktura>(*main);
    SetDataModule_faktura(invoices.get());
    invoices->WriteTurnWaitSeconds = 0;
    connected = ConnectAsProgram(*main);
}

// Defined here, where both module types are complete as unique_ptr needs. Members are destroyed in
// reverse order: invoices, then main, then env.
TInvoicingEnv::~TInvoicingEnv() = default;

bool WaitForPid(qint64 pid, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Signal 0 only tests that the process exists. The loop ends once that test fails, checking
    // the deadline between 20 ms pauses.
    while (::kill(static_cast<pid_t>(pid), 0) == 0) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}

void ExecChecked(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    // On failure QVERIFY2 marks the test failed and returns from this function, skipping the binds
    // and exec.
    QVERIFY2(query.prepare(sql), qPrintable(query.lastError().text()));
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

QSqlRecord RowOf(QSqlDatabase db, const QString &table, int id)
{
    QSqlQuery query(db);
    // The table name is formatted into the statement; only the ID is bound.
    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE ID=?").arg(table));
    query.bindValue(0, id);
    if (!query.exec() || !query.next())
        return QSqlRecord();
    return query.record();
}

int CountOf(QSqlDatabase db, const QString &table)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    // Returns -1 when the query failed or gave no row.
    return query.next() ? query.value(0).toInt() : -1;
}

// Keeps both the old value and whether TZ was set at all, so an unset TZ is restored as unset
// rather than as empty.
TShopTimeZone::TShopTimeZone() : m_previous(qgetenv("TZ")), m_wasSet(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", "Europe/Prague");
    // tzset makes the C library re-read TZ for local-time conversions.
    tzset();
}

TShopTimeZone::~TShopTimeZone()
{
    if (m_wasSet)
        qputenv("TZ", m_previous);
    else
        qunsetenv("TZ");
    tzset();
}

QString WritePicture(const QString &path, const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    // The save result is not checked; the file format follows the path's suffix.
    image.save(path);
    return path;
}
