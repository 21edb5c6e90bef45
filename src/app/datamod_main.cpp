/*
 * Keeps the program's single database connection through Qt's QIBASE driver, the one shared
 * transaction that statements and standing lists read through, and the listener whose event
 * triggers reloads. ConnectDatabase opens the file and upgrades its schema. RefreshData then
 * commits, starts the listener, starts a new transaction and reopens the registered query groups.
 * Statements go through PrepareQuery and BindAndExec and throw EDatabaseError; RunDatabaseWork
 * catches it and calls ConnectionLost, which closes the groups and ends the transaction. Backup
 * and restore run gbak as a separate process, and restore checks files over short-lived
 * connections of their own.
 */
#include "app/datamod_main.h"
#include "app/termination.h"
#include "app/instance.h"
#include "app/dbcreate.h"
#include "app/dialogs.h"
#include "app/errorlog.h"
#include "app/globalres.h"
#include "app/passwordhash.h"
#include "app/paths.h"
#include "app/schemaupgrade.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDriver>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

namespace {
// Default for Pause: a local event loop runs for `ms` so the window keeps painting and timers keep
// firing during a retry wait; other slots can therefore run inside the pause.
void waitWithEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Adds '/' unless the text is empty or already ends in a separator or a drive colon: "D:\\data"
// becomes "D:\\data/", while "C:" stays as it is and yields "C:TARN07.GDB".
QString withSeparator(QString directory)
{
    if (!directory.isEmpty() && !directory.endsWith('/') && !directory.endsWith('\\') && !directory.endsWith(':'))
        directory += '/';
    return directory;
}

// A short-lived connection of its own to a database file, for a question that must not
// touch the program's connection and its transaction.
class TCheckConnection
{
public:
    // A static serial gives every instance its own connection name, so two checks alive at once
    // never share an entry in QSqlDatabase's registry. A failed open still leaves the name
    // registered, and the destructor removes it.
    explicit TCheckConnection(const QString &file)
    {
        static int serial = 0;
        m_name = QStringLiteral("lormen-check-%1").arg(++serial);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        db.setDatabaseName(file);
        db.setUserName(Settings.Database.User);
        db.setPassword(Settings.Database.Password);
        if (!db.open())
            m_error = db.lastError().text();
    }
    // The handle is scoped so it is gone before removeDatabase runs; a handle still alive at that
    // point would keep the connection in use.
    ~TCheckConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    TCheckConnection(const TCheckConnection &) = delete;
    TCheckConnection &operator=(const TCheckConnection &) = delete;

    bool IsOpen() const { return m_error.isEmpty(); }
    QString Error() const { return m_error; }
    QSqlDatabase Database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    QString m_error;
};

// Why gbak failed, in its own words: its error lines (its questions left out), else the
// last lines it wrote.
QString gbakReason(const QString &output)
{
    // Example: twelve lines with no "ERROR" in them come back as the last eight. If two lines
    // contain "ERROR" (a case-sensitive substring match), only those two come back.
    QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    const QStringList errors = lines.filter(QStringLiteral("ERROR"));
    if (!errors.isEmpty())
        lines = errors;
    return lines.mid(qMax(0, lines.size() - 8)).join('\n');
}
} // namespace

// The process-wide module kept by TProgramInstance; SetDataModule_main installs it and
// HasDataModule_main tells whether one is installed.
TDataModule_main &DataModule_main()
{
    return TProgramInstance<TDataModule_main>::Get();
}

bool HasDataModule_main()
{
    return TProgramInstance<TDataModule_main>::Has();
}

void SetDataModule_main(TDataModule_main *module)
{
    TProgramInstance<TDataModule_main>::Set(module);
}

// Only registers the named connection with the UTF8 character set; ConnectDatabase opens it.
// m_sinceReload starts here, so the gap for the first event is counted from construction.
TDataModule_main::TDataModule_main(const QString &connectionName, QObject *parent)
    : QObject(parent), Pause(waitWithEvents), m_connectionName(connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    connect(&m_listener, &TEventListener::Posted, this, &TDataModule_main::EventPosted);
    m_reloadTimer.setSingleShot(true);
    connect(&m_reloadTimer, &QTimer::timeout, this, &TDataModule_main::reloadPosted);
    m_sinceReload.start();
}

// The listener stops first so no event arrives while the connection closes. An open shared
// transaction is rolled back, the handle is scoped before removeDatabase, and Forget keeps the
// instance lookup from returning this destroyed module.
TDataModule_main::~TDataModule_main()
{
    m_listener.Stop();
    {
        QSqlDatabase db = IBDatabase1();
        if (db.isOpen()) {
            if (m_inTransaction)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    TProgramInstance<TDataModule_main>::Forget(this);
}

QSqlDatabase TDataModule_main::IBDatabase1() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

// Example: "" gives ProgramFile("db/") + "TARN07.GDB", and "\\\\srv\\share" gives
// "\\\\srv\\share/TARN07.GDB".
QString TDataModule_main::DatabaseFile(const QString &directory)
{
    const QString dir = directory.isEmpty() ? ProgramFile(QStringLiteral("db/")) : withSeparator(directory);
    return dir + DatabaseFileName();
}

// Both paths are made absolute and cleaned first, so a relative or "db/../db" spelling of the
// default folder still matches.
bool TDataModule_main::IsDefaultDatabase(const QString &kind, const QString &directory)
{
    if (!kind.isEmpty() && kind != QLatin1String("Local"))
        return false;
    const auto normal = [](const QString &file) { return QDir::cleanPath(QFileInfo(file).absoluteFilePath()); };
    return normal(DatabaseFile(directory)) == normal(DatabaseFile(QString()));
}

// mkpath creates the missing folder first because Create writes the file into it. The result is
// false when the file already exists or the database is not the default one.
bool TDataModule_main::EnsureLocalDatabase(const QString &kind, const QString &directory)
{
    const QString file = DatabaseFile(directory);
    if (!IsDefaultDatabase(kind, directory) || QFileInfo::exists(file))
        return false;
    QDir().mkpath(QFileInfo(file).absolutePath());
    TDatabaseCreator::Create(file, TDatabaseCreator::BuiltInSchema(), Settings.Database.User,
                             Settings.Database.Password);
    return true;
}

// The listener stops and the transaction ends before the close, so the reopened connection can
// start new transactions. ConnectRetries is never reset here. Each retry pauses RetryPauseMs and
// then uses Settings.Database.Path, not `directory`. Example from 0: attempts 1 to 9, with 8
// pauses of 3000 ms, which is 24 s before false.
bool TDataModule_main::ConnectDatabase(const QString &directory)
{
    ++ConnectRetries;
    UnregisterListener();
    QSqlDatabase db = IBDatabase1();
    endTransaction();
    db.close();
    db.setDatabaseName(DatabaseFile(directory));
    db.setUserName(Settings.Database.User);
    db.setPassword(Settings.Database.Password);
    if (db.open())
        return upgradeSchema();
    if (ConnectRetries < MaxConnectAttempts && !TerminationRequested()) {
        Pause(RetryPauseMs);
        return ConnectDatabase(Settings.Database.Path);
    }
    return false;
}

bool TDataModule_main::upgradeSchema()
{
    // A database made by an earlier build gets what this build needs before anything reads it:
    // the schema steps, then the passwords it still holds in clear replaced by their hashes.
    try {
        // Both steps run on the freshly opened connection before RefreshData starts any list, and
        // the first one that throws stops the other.
        UpgradeSchema(IBDatabase1());
        HashClearPasswords(IBDatabase1());
        return true;
    } catch (const ELormenError &error) {
        ShowFailure(LanguageString.STR_DB_UPGRADE_FAILED, error.message());
        IBDatabase1().close();
        return false;
    }
}

bool TDataModule_main::ListenerRegistered() const
{
    return m_listener.Active();
}

void TDataModule_main::UnregisterListener()
{
    // Events not yet taken in are moot: the next registration comes with a reload.
    m_reloadTimer.stop();
    m_listener.Stop();
}

// Pointers are stored, not owned, and a group may be registered more than once; RefreshData opens
// every entry of a group in registration order.
void TDataModule_main::RegisterGroup(TDataGroup group, TQueryGroup *queries)
{
    m_groups.append({group, queries});
}

// Does nothing while a transaction runs. m_workNumber grows only when a new transaction really
// starts; a failed start throws and leaves both members unchanged.
void TDataModule_main::StartWork()
{
    if (m_inTransaction)
        return;
    QSqlDatabase db = IBDatabase1();
    if (!db.transaction())
        throw EDatabaseError(DatabaseErrorText(db.lastError()));
    m_inTransaction = true;
    ++m_workNumber;
}

// The flag is cleared before the commit, so a failed commit leaves no transaction marked as
// running. The rollback then releases the driver's transaction handle before the throw.
bool TDataModule_main::CommitWork()
{
    if (m_inTransaction) {
        QSqlDatabase db = IBDatabase1();
        m_inTransaction = false;
        const QString refusal = StatementFault ? StatementFault(QStringLiteral("COMMIT")) : QString();
        if (!refusal.isEmpty() || !db.commit()) {
            // The refusal fills both the driver and the database text, so DatabaseErrorText shows
            // it.
            const QSqlError error = refusal.isEmpty() ? db.lastError() : QSqlError(refusal, refusal);
            db.rollback();
            throw EDatabaseError(DatabaseErrorText(error));
        }
    }
    return m_inTransaction;
}

void TDataModule_main::RollbackWork()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    IBDatabase1().rollback();
    // The rollback closed the lists' cursors: bring them back.
    if (Settings.Database.Connected)
        RefreshData();
}

// `wanted` is indexed by the enum's value, so its order must stay Customers, Goods, Rents, Users,
// Invoices. Every ELormenError raised here (commit, listener start, StartWork, OpenQueries) leads
// to ConnectionLost. Both outcomes restart m_sinceReload so EventPosted measures its gap from the
// end of this attempt, and DataRefreshed follows only success.
void TDataModule_main::RefreshData(bool customers, bool goods, bool rents, bool users, bool invoices)
{
    const bool wanted[] = {customers, goods, rents, users, invoices};
    try {
        CommitWork();
        // Listening starts before the new snapshot, so no change falls between the two.
        QSqlDatabase db = IBDatabase1();
        QString why;
        // The listener is started only when it is not active; after ConnectDatabase has stopped
        // it, this is where it comes back.
        if (!ListenerRegistered()
            && !m_listener.Start(db.databaseName(), db.userName(), db.password(), EventName(), &why))
            throw EDatabaseError(why);
        StartWork();
        for (TDataGroup group : {TDataGroup::Customers, TDataGroup::Goods, TDataGroup::Rents,
                                 TDataGroup::Users, TDataGroup::Invoices}) {
            if (!wanted[static_cast<int>(group)])
                continue;
            for (const auto &entry : std::as_const(m_groups))
                if (entry.first == group)
                    entry.second->OpenQueries();
        }
    } catch (const ELormenError &) {
        m_sinceReload.restart();
        ConnectionLost();
        return;
    }
    m_sinceReload.restart();
    emit DataRefreshed();
}

// While the timer runs, the event simply joins the pending reload.
void TDataModule_main::EventPosted()
{
    if (m_reloadTimer.isActive())
        return;
    // A reload right away, unless one has just ended: then what arrives meanwhile is
    // gathered into one reload.
    m_reloadTimer.start(int(qBound<qint64>(0, qint64(MinReloadGapMs) - m_sinceReload.elapsed(), qint64(MinReloadGapMs))));
}

void TDataModule_main::reloadPosted()
{
    // Every group: the commit that shows the changes ends the cursors of every list, so a
    // list not reopened could fetch no further rows.
    if (Settings.Database.Connected)
        RefreshData();
    // Emitted even when disconnected, so listeners learn of the event without a reload.
    emit DatabaseEvent();
}

// Errors from CommitWork or StartWork are thrown on to the caller.
void TDataModule_main::RenewSnapshot()
{
    CommitWork();
    StartWork();
}

// The flag is cleared even when the connection is closed and nothing was rolled back.
void TDataModule_main::endTransaction()
{
    QSqlDatabase db = IBDatabase1();
    if (db.isOpen())
        db.rollback(); // fails harmlessly when no transaction runs or the server is gone
    m_inTransaction = false;
}

void TDataModule_main::ConnectionLost()
{
    // Read before SetDisconnected clears it, so a second error while already disconnected shows no
    // message.
    const bool wasConnected = Settings.Database.Connected;
    SetDisconnected();
    if (wasConnected)
        Dialogs().ShowText(LanguageString.STR_REOPENDB_ERR);
}

void TDataModule_main::RequestReload()
{
    emit ReloadRequested();
}

// Only EDatabaseError is caught, which is what PrepareQuery and ExecQuery throw; a query that
// returns no row also counts as dead.
bool TDataModule_main::ConnectionAlive()
{
    try {
        QSqlQuery query = PrepareQuery(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), IBDatabase1());
        ExecQuery(query);
        return query.next();
    } catch (const EDatabaseError &) {
        return false;
    }
}

void TDataModule_main::SetDisconnected()
{
    // Cleared first, so anything reacting to the closing lists already sees the disconnected
    // state; Disconnected is emitted only after the transaction has ended.
    Settings.Database.Connected = false;
    for (TDataGroup group : {TDataGroup::Invoices, TDataGroup::Users, TDataGroup::Rents,
                             TDataGroup::Customers, TDataGroup::Goods})
        for (const auto &entry : std::as_const(m_groups))
            if (entry.first == group)
                entry.second->CloseQueries();
    // A reload that failed half-way leaves its transaction running; F5 needs it ended.
    endTransaction();
    emit Disconnected();
}

// A gbak next to the program is preferred over one on PATH. An empty result means none was found,
// and both backup and restore then start nothing.
QString TDataModule_main::GbakPath()
{
    const QString beside = ProgramFile(QStringLiteral("gbak"));
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("gbak"));
}

// "-B" makes a backup. RestoreArguments uses "-C", which creates a new database and needs the
// target not to exist, hence the removal of the ".restore" file before the run.
QStringList TDataModule_main::BackupArguments(const QString &databaseFile, const QString &backupFile)
{
    return {QStringLiteral("-B"), QStringLiteral("-user"), Settings.Database.User,
            QStringLiteral("-pas"), Settings.Database.Password, databaseFile, backupFile};
}

QStringList TDataModule_main::RestoreArguments(const QString &backupFile, const QString &databaseFile)
{
    return {QStringLiteral("-C"), QStringLiteral("-user"), Settings.Database.User,
            QStringLiteral("-pas"), Settings.Database.Password, backupFile, databaseFile};
}

// A remote database gets no backup, no message and no log line. gbak is started detached, so the
// text shown and logged depends only on whether it started, not on how it ended.
qint64 TDataModule_main::BackupDatabase(const QString &file, bool showMessages)
{
    if (Settings.Database.Kind == QLatin1String("Remote"))
        return 0;
    const QString gbak = GbakPath();
    qint64 pid = 0;
    if (!file.isEmpty() && !gbak.isEmpty())
        pid = Dialogs().StartDetached(ShortPath(gbak),
                                      BackupArguments(ShortPath(DatabaseFile(Settings.Database.Path)),
                                                      ShortPath(file)));
    const QString text = pid ? LanguageString.STR_WAS_BACKUP_ON + ' ' + file : LanguageString.STR_MISTAKE_BACKUP;
    if (showMessages)
        Dialogs().ShowText(text);
    AppendLog(text);
    return pid;
}

// Upper-case names, matching the upper-cased catalogue names that MissingProgramTables removes.
QStringList TDataModule_main::ProgramTables()
{
    return {QStringLiteral("CUSTOMERS"), QStringLiteral("TYPE_CUSTOMER"), QStringLiteral("GOODS"),
            QStringLiteral("TYPE_GOOD"), QStringLiteral("STATE_GOOD"), QStringLiteral("RENT"),
            QStringLiteral("RENT_GOOD"), QStringLiteral("RESERVE"), QStringLiteral("INVOICE"),
            QStringLiteral("INVOICE_FORM"), QStringLiteral("TEXT_CONTRACT"), QStringLiteral("USERS"),
            QStringLiteral("LORMEN")};
}

// A missing file gives 0 without connecting. Failing to open or to query gives -1; `error` is
// filled only when a pointer is given.
int TDataModule_main::OtherAttachments(const QString &databaseFile, QString *error)
{
    if (!QFileInfo::exists(databaseFile))
        return 0;
    TCheckConnection check(databaseFile);
    if (!check.IsOpen()) {
        if (error)
            *error = check.Error();
        return -1;
    }
    QSqlQuery query(check.Database());
    // The engine's own helpers (garbage collector, cache writer) are no workstation.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                   "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"))
        || !query.next()) {
        if (error)
            *error = query.lastError().text();
        return -1;
    }
    return query.value(0).toInt();
}

QStringList TDataModule_main::MissingProgramTables(const QString &databaseFile)
{
    QStringList missing = ProgramTables();
    TCheckConnection check(databaseFile);
    if (!check.IsOpen())
        return missing;
    QSqlQuery query(check.Database());
    // TRIM strips the CHAR padding of RDB$RELATION_NAME so the names compare equal, and COALESCE
    // counts a NULL system flag as a user table.
    if (!query.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        return missing;
    while (query.next())
        missing.removeAll(query.value(0).toString().toUpper());
    return missing;
}

// Same order as ConnectDatabase: listener, then transaction, then close.
void TDataModule_main::closeConnection()
{
    UnregisterListener();
    endTransaction();
    QSqlDatabase db = IBDatabase1();
    if (db.isOpen())
        db.close();
}

// Resetting the count gives a full nine attempts. Connected is set before RefreshData so that a
// failing reload reports STR_REOPENDB_ERR through ConnectionLost.
void TDataModule_main::reopenAfterRestore()
{
    ConnectRetries = 0;
    if (!ConnectDatabase(Settings.Database.Path)) {
        SetDisconnected();
        return;
    }
    Settings.Database.Connected = true;
    RefreshData();
}

bool TDataModule_main::RestoreDatabase(const QString &file, const std::function<bool()> &cancelled,
                                       const std::function<void()> &ended)
{
    const QString gbak = GbakPath();
    if (Settings.Database.Kind == QLatin1String("Remote") || !QFileInfo::exists(file) || gbak.isEmpty())
        return false;
    const QString database = DatabaseFile(Settings.Database.Path);
    // Restore beside the database first: a broken backup must not cost the current data.
    const QString restored = database + QStringLiteral(".restore");
    const QString previous = database + QStringLiteral(".before-restore");
    const bool wasConnected = Settings.Database.Connected;

    // Every refusal removes the half-made file, closes the progress dialog through `ended` before
    // the message, logs the detail on one line and reconnects if the program was connected; it
    // always returns false.
    const auto refuse = [&](const QString &text, const QString &detail) {
        QFile::remove(restored);
        if (ended)
            ended();
        Dialogs().ShowText(detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail);
        AppendLog(text + ' ' + file + (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail.simplified() + ')'));
        if (wasConnected)
            reopenAfterRestore();
        return false;
    };

    // Another workstation still attached would go on writing into the file that is about to
    // be replaced, and its work would be lost: our own attachments end, nobody else's may remain.
    closeConnection();
    if (wasConnected)
        SetDisconnected();
    if (OtherAttachments(database) > 0)
        return refuse(LanguageString.STR_RESTORE_IN_USE, QString());

    // A leftover ".restore" from an earlier run would make gbak's create fail.
    QFile::remove(restored);
    const TRunResult run = RunAndWait(gbak, RestoreArguments(ShortPath(file), ShortPath(restored)),
                                      RestoreTimeLimitMs, cancelled);
    if (run.Ended == TRunResult::Cancelled)
        return refuse(LanguageString.STR_RESTORE_CANCELLED, QString());
    if (run.Ended == TRunResult::TimedOut)
        return refuse(LanguageString.STR_RESTORE_FAILED, LanguageString.STR_RESTORE_TIMEOUT);
    // NotStarted and Crashed land here too; gbakReason of their output (empty when nothing ran)
    // becomes the detail.
    if (run.Ended != TRunResult::Finished || run.ExitCode != 0 || !QFileInfo::exists(restored))
        return refuse(LanguageString.STR_RESTORE_FAILED, gbakReason(run.Output));
    // A valid backup of some other database would replace the shop's data with foreign tables.
    if (!MissingProgramTables(restored).isEmpty())
        return refuse(LanguageString.STR_RESTORE_FOREIGN, QString());
    // Somebody may have connected while gbak ran.
    if (OtherAttachments(database) > 0)
        return refuse(LanguageString.STR_RESTORE_IN_USE, QString());

    // The file replaced stays beside the database until the next successful restore; when the
    // database was missing, an earlier such copy is all there is and stays too.
    const bool replacing = QFileInfo::exists(database);
    // Example: TARN07.GDB becomes TARN07.GDB.before-restore. If moving TARN07.GDB.restore into
    // place then fails, the old file is renamed back.
    if (replacing) {
        QFile::remove(previous);
        if (!QFile::rename(database, previous))
            return refuse(LanguageString.STR_RESTORE_FAILED, database);
    }
    if (!QFile::rename(restored, database)) {
        if (replacing)
            QFile::rename(previous, database);
        return refuse(LanguageString.STR_RESTORE_FAILED, database);
    }

    if (ended)
        ended();
    Dialogs().ShowText(LanguageString.STR_WAS_RESTORE);
    AppendLog(LanguageString.STR_WAS_RESTORE + ' ' + file);
    if (wasConnected)
        reopenAfterRestore();
    return true;
}

// The merged channels put gbak's error lines into Output. The loop waits 100 ms at a time and
// processes events between waits, so a cancel button can be clicked; with a 1000 ms limit the kill
// comes after about 1000 to 1100 ms. When the start fails, Ended stays NotStarted, ExitCode stays
// -1 and Output stays empty.
TDataModule_main::TRunResult TDataModule_main::RunAndWait(const QString &program, const QStringList &arguments,
                                                          int timeLimitMs, const std::function<bool()> &cancelled)
{
    TRunResult result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A program that asks a question (gbak wants the next volume of a cut-off backup) gets
    // no answer and ends, instead of waiting for ever.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted())
        return result;
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(100)) {
        QCoreApplication::processEvents();
        const bool timedOut = timeLimitMs >= 0 && clock.elapsed() >= timeLimitMs;
        if (timedOut || (cancelled && cancelled())) {
            process.kill();
            process.waitForFinished();
            result.Ended = timedOut ? TRunResult::TimedOut : TRunResult::Cancelled;
            result.Output = QString::fromLocal8Bit(process.readAll());
            return result;
        }
    }
    result.Output = QString::fromLocal8Bit(process.readAll());
    result.Ended = process.exitStatus() == QProcess::NormalExit ? TRunResult::Finished : TRunResult::Crashed;
    result.ExitCode = process.exitCode();
    return result;
}

// Files are sorted oldest first by modification time, and the stable sort keeps directory order
// among equal times. Example: seven matches with `keep` 5 removes the two oldest, and only
// removals that succeed are counted.
int TDataModule_main::DeleteOldBackups(int keep, const QString &directory, const QString &mask)
{
    QDir dir(directory);
    QFileInfoList files = dir.entryInfoList({mask}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    if (files.size() <= keep)
        return 0;
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() < b.lastModified();
    });
    int deleted = 0;
    for (int i = 0; i < files.size() - keep; ++i)
        if (files[i].exists() && QFile::remove(files[i].absoluteFilePath()))
            ++deleted;
    return deleted;
}

// The error's own UserText wins over the caller's general text.
void ShowFailure(const QString &text, const EDatabaseError &error)
{
    ShowFailure(error.UserText.isEmpty() ? text : error.UserText, error.message());
}

// Only EDatabaseError is caught; other ELormenError exceptions propagate. The Has check lets work
// run before the module exists without failing in the handler.
bool RunDatabaseWork(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const EDatabaseError &) {
        if (HasDataModule_main())
            DataModule_main().ConnectionLost();
        return false;
    }
}

void OpenOrClose(QDialog *window, const std::function<bool()> &open)
{
    bool opened = false;
    // Queued, so the window is rejected from the event loop after the showEvent that called this
    // has returned.
    if (!RunDatabaseWork([&] { opened = open(); }) || !opened)
        QMetaObject::invokeMethod(window, &QDialog::reject, Qt::QueuedConnection);
}

// Connected is read again after the signal, so a handler that reconnects during the emit is
// reflected in the result.
bool ReconnectedForSave()
{
    if (!Settings.Database.Connected)
        DataModule_main().RequestReload();
    return Settings.Database.Connected;
}

// With RefreshByEvent set, the event the write posts reaches EventPosted, which reloads instead.
void RefreshAfterWrite()
{
    if (!Settings.Database.RefreshByEvent)
        DataModule_main().RefreshData();
}

// The default QSqlDatabase() is invalid, which selects the program's connection; a failed prepare
// throws EDatabaseError.
QSqlQuery PrepareQuery(const QString &sql, const QSqlDatabase &db, bool forwardOnly)
{
    QSqlQuery query(db.isValid() ? db : DataModule_main().IBDatabase1());
    query.setForwardOnly(forwardOnly);
    if (!query.prepare(sql))
        throw EDatabaseError(DatabaseErrorText(query.lastError()));
    return query;
}

void ExecQuery(QSqlQuery &query, std::initializer_list<QVariant> values)
{
    ExecQuery(query, QVariantList(values));
}

std::function<QString(const QString &statement)> StatementFault;

// Values bind to positions 0, 1, 2 and so on in list order. The lone-surrogate message contains
// "transliterate", so DatabaseErrorText adds STR_DB_CHARSET as it does for the database's own
// refusal. A null QString is bound as "" so the column gets an empty text. StatementFault sees the
// statement only after binding, and only when it is set.
std::optional<QSqlError> BindAndExec(QSqlQuery &query, const QVariantList &values)
{
    int i = 0;
    for (const QVariant &value : values) {
        const bool text = value.typeId() == QMetaType::QString;
        // A half of a character pair would reach the database as another character: refused
        // as the database refuses characters it cannot hold.
        if (text && !value.toString().isValidUtf16())
            return QSqlError(QString(), QStringLiteral("Cannot transliterate character between character sets "
                                                       "(a text holds half of a character pair)"),
                             QSqlError::StatementError);
        // An empty text is stored as an empty text, not as NULL.
        const bool nullText = text && value.toString().isNull();
        query.bindValue(i++, nullText ? QVariant(QStringLiteral("")) : value);
    }
    if (StatementFault) {
        const QString refusal = StatementFault(query.lastQuery());
        if (!refusal.isEmpty())
            return QSqlError(refusal, refusal, QSqlError::StatementError);
    }
    if (!query.exec())
        return query.lastError();
    return std::nullopt;
}

void ExecQuery(QSqlQuery &query, const QVariantList &values)
{
    if (const auto error = BindAndExec(query, values))
        throw EDatabaseError(DatabaseErrorText(*error));
}

// forwardOnly is false because the model scrolls back over rows already fetched; the executed
// query is moved into the model.
void OpenQueryModel(QSqlQueryModel *model, const QString &sql, const QVariantList &values, const QSqlDatabase &db)
{
    // Prepared anew each time: a statement cannot outlive its transaction.
    QSqlQuery query = PrepareQuery(sql, db, false);
    ExecQuery(query, values);
    model->setQuery(std::move(query));
}

// The database's own text is preferred over the driver's; a case-insensitive "transliterate" gets
// STR_DB_CHARSET in front when that string is set.
QString DatabaseErrorText(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (text.contains(QLatin1String("transliterate"), Qt::CaseInsensitive) && !LanguageString.STR_DB_CHARSET.isEmpty())
        return LanguageString.STR_DB_CHARSET + QStringLiteral("\n\n") + text;
    return text;
}

// StartWork does nothing while the shared transaction runs, so the guard joins it, and a rollback
// from its destructor also undoes the earlier work in it, then reloads the lists.
TWorkTransaction::TWorkTransaction(TDataModule_main &module)
    : m_module(module)
{
    m_module.StartWork();
}

TWorkTransaction::~TWorkTransaction()
{
    if (!m_done)
        m_module.RollbackWork();
}

void TWorkTransaction::Commit()
{
    // Set before CommitWork, so a commit that throws (and has already rolled back) causes no
    // second rollback in the destructor.
    m_done = true;
    m_module.CommitWork();
}
