#pragma once
#include "app/errors.h"
#include "app/eventlistener.h"

#include <QObject>

class QDialog;
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <optional>
#include <initializer_list>

// A database statement failed; the message is the one shown to the user.
class EDatabaseError : public ELormenError
{
public:
    // `message` is the database's own text; `userText`, when given, is what the user is told
    // instead of the window's general text (a write other workstations kept clashing with).
    explicit EDatabaseError(const QString &message, const QString &userText = QString())
        : ELormenError(message), UserText(userText) {}
    QString UserText;
};

// Tells a refused database work: the error's own text for the user when it has one, else
// `text`; the database's text as the details and in bug.log.
void ShowFailure(const QString &text, const EDatabaseError &error);

// The groups of standing queries that a reload reopens.
enum class TDataGroup { Customers, Goods, Rents, Users, Invoices };

// A data module's standing queries; registered with the main data module.
class TQueryGroup
{
public:
    virtual ~TQueryGroup() = default;
    virtual void OpenQueries() = 0;
    virtual void CloseQueries() = 0;
};

// The connection, the shared transaction and the "EVENT_DB" listener.
class TDataModule_main : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxConnectAttempts = 9;
    static constexpr int RetryPauseMs = 3000;
    static QString DatabaseFileName() { return QStringLiteral("TARN07.GDB"); }
    static QString EventName() { return QStringLiteral("EVENT_DB"); }

    explicit TDataModule_main(const QString &connectionName = QStringLiteral("lormen"), QObject *parent = nullptr);
    ~TDataModule_main() override;

    // The one connection (`IBDatabase1`).
    QSqlDatabase IBDatabase1() const;

    // Every connection attempt of the run counts; the first call may make up to nine.
    int ConnectRetries = 0;
    // Waits between two attempts; tests replace it so they need not sleep.
    std::function<void(int ms)> Pause;

    // Opens directory + "TARN07.GDB" (an empty directory means "db/" of the program directory)
    // and brings a database made by an earlier build up to date.
    bool ConnectDatabase(const QString &directory);
    // The database file for a directory as ConnectDatabase opens it.
    static QString DatabaseFile(const QString &directory);
    // The program's own database: kind "Local" (or no kind chosen yet) and the file in "db/"
    // of the program directory.
    static bool IsDefaultDatabase(const QString &kind, const QString &directory);
    // Creates the program's own database from the built-in schema when it is missing (a first
    // start); returns whether it did. A database anywhere else is never created: a missing
    // file there is a share that is not mounted or a stale path, and an empty database in its
    // place would have the staff work on without their data.
    static bool EnsureLocalDatabase(const QString &kind, const QString &directory);

    // Commits, restarts the shared transaction, registers the listener and reopens the
    // standing queries of the chosen groups; on failure shows STR_REOPENDB_ERR and disconnects.
    void RefreshData(bool customers = true, bool goods = true, bool rents = true,
                     bool users = true, bool invoices = true);
    // Commits and starts the shared transaction again without reopening the standing
    // queries: what follows reads every change committed so far. The lists keep the rows
    // they hold but fetch no more until the next reload.
    void RenewSnapshot();
    // "EVENT_DB" arrived: every group is reloaded while connected. An event that arrives
    // within MinReloadGapMs of the end of the last reload waits for that gap, and every
    // event until then is taken in by the same reload; DatabaseEvent follows the reload.
    void EventPosted();
    int MinReloadGapMs = 250;
    // Ends the shared transaction, closes the standing queries and tells the windows to show
    // the disconnected state. The connection stays open until the next ConnectDatabase.
    void SetDisconnected();
    // A database error in work a timer, a keystroke, a click or the opening of a window asked
    // for: the program goes to the disconnected state, telling the user (STR_REOPENDB_ERR)
    // only when it was connected until now.
    void ConnectionLost();
    // F5 anywhere in the program, also in a modal window: the main window reconnects or
    // reloads (ReloadRequested).
    void RequestReload();
    // Whether the connection still reaches the database (it is asked something trivial). A
    // server that went away while nothing asked, even one that is back by now, leaves it dead.
    bool ConnectionAlive();
    bool ListenerRegistered() const;
    void UnregisterListener();

    void RegisterGroup(TDataGroup group, TQueryGroup *queries);

    // The shared transaction.
    bool InTransaction() const { return m_inTransaction; }
    // Counts the shared transactions started: a statement prepared in one is valid while
    // InTransaction() and this number stay as they were.
    quint64 WorkNumber() const { return m_workNumber; }
    void StartWork();
    bool CommitWork();
    void RollbackWork();

    // Backups of a local database with gbak. BackupDatabase does not wait for gbak and
    // returns its process ID (0 when nothing was started).
    qint64 BackupDatabase(const QString &file, bool showMessages);
    // Restores into a new file and puts it in place only when gbak succeeded, the new file
    // holds this program's tables and nobody else is attached to the database; the previous
    // file stays as "<file>.before-restore" until the next successful restore. `cancelled`
    // is asked while gbak runs (the progress dialog's cancel button). While it runs the program
    // is disconnected without a word (nothing reads the file being replaced); a program that
    // was connected connects again afterwards, to the restored or the unchanged database.
    // `ended` is called when the work is over, before the result is told (the progress
    // dialog closes first).
    bool RestoreDatabase(const QString &file, const std::function<bool()> &cancelled = {},
                         const std::function<void()> &ended = {});
    // How long a restore may take before gbak is stopped; tests shorten it.
    int RestoreTimeLimitMs = 30 * 60 * 1000;
    static QString GbakPath();
    static QStringList BackupArguments(const QString &databaseFile, const QString &backupFile);
    static QStringList RestoreArguments(const QString &backupFile, const QString &databaseFile);
    // The tables every database of this program holds.
    static QStringList ProgramTables();
    // How many attachments other than its own the file has (0 when it does not exist);
    // -1 when it cannot be asked, with the engine's reason in `error`.
    static int OtherAttachments(const QString &databaseFile, QString *error = nullptr);
    // The tables of ProgramTables() that the file lacks (all of them when it cannot be opened).
    static QStringList MissingProgramTables(const QString &databaseFile);

    struct TRunResult
    {
        enum State { Finished, NotStarted, Crashed, TimedOut, Cancelled };
        State Ended = NotStarted;
        int ExitCode = -1;
        QString Output; // what the program wrote (standard output and error)
    };
    // Runs a program with its standard input closed and waits for it while the window keeps
    // processing events; stops it when `timeLimitMs` (if not negative) has passed or
    // `cancelled` says so.
    static TRunResult RunAndWait(const QString &program, const QStringList &arguments, int timeLimitMs = -1,
                                 const std::function<bool()> &cancelled = {});
    // Deletes the oldest files matching `mask` so that `keep` remain; returns how many went.
    static int DeleteOldBackups(int keep, const QString &directory, const QString &mask);

signals:
    // Database events were taken in (after the reload they caused, if any).
    void DatabaseEvent();
    void Connected();
    void Disconnected();
    void DataRefreshed();
    void ReloadRequested();

private:
    // Brings the connected database up to the schema of this build; on failure shows
    // STR_DB_UPGRADE_FAILED and closes the connection.
    bool upgradeSchema();
    // Ends this program's attachments (listener and connection), dropping the open work.
    void closeConnection();
    // The reload that the events gathered so far ask for.
    void reloadPosted();
    // After a restore: connected again (the schema brought up to date) and the data reloaded;
    // disconnected when the database cannot be opened.
    void reopenAfterRestore();
    // Ends the shared transaction whatever state the connection is in. The driver keeps its
    // transaction handle until a commit or rollback ends it, even across closing the
    // connection, and then refuses every new transaction.
    void endTransaction();

    QList<QPair<TDataGroup, TQueryGroup *>> m_groups;
    QString m_connectionName;
    TEventListener m_listener; // `IBEvents1`
    QTimer m_reloadTimer;
    QElapsedTimer m_sinceReload; // since the last reload ended
    bool m_inTransaction = false;
    quint64 m_workNumber = 0;
};

// The program's data module (created at start).
TDataModule_main &DataModule_main();
bool HasDataModule_main();
void SetDataModule_main(TDataModule_main *module);

// Runs database work that a timer, a keystroke, a click or the opening of a window asked for.
// A database error does not end the program: it goes to the disconnected state
// (ConnectionLost) with every window kept as it is, and the result is false.
bool RunDatabaseWork(const std::function<void()> &work);

// The opening of a record window (from its showEvent): runs `open` as database work; when the
// database went away or `open` finds the record gone, the window closes again with nothing
// typed into it yet.
void OpenOrClose(QDialog *window, const std::function<bool()> &open);
// Before a window writes: when the database went away since the window opened, it reconnects
// first, as F5 does. False while it stays disconnected (the window keeps what is typed).
bool ReconnectedForSave();
// After a window wrote: the lists reload now, unless the database event reloads them.
void RefreshAfterWrite();

// A statement prepared on the program's connection (or on `db`). A list model needs a
// query it can scroll: `forwardOnly` false.
QSqlQuery PrepareQuery(const QString &sql, const QSqlDatabase &db = QSqlDatabase(), bool forwardOnly = true);
// Binds values in order (an empty text as an empty text, not NULL) and executes; the
// database's error when it refused. Every statement of the program runs through here.
std::optional<QSqlError> BindAndExec(QSqlQuery &query, const QVariantList &values);
// For tests that fail the program's work at a chosen step: asked with the statement's text
// before every statement BindAndExec runs and with "COMMIT" before every commit of the
// shared transaction; a non-empty answer refuses it with that text as the database's.
extern std::function<QString(const QString &statement)> StatementFault;
// Binds values in order and executes; throws EDatabaseError with a readable message.
void ExecQuery(QSqlQuery &query, std::initializer_list<QVariant> values = {});
void ExecQuery(QSqlQuery &query, const QVariantList &values);
// Runs a SELECT with bound values into a list model (rows are fetched as they are shown).
void OpenQueryModel(QSqlQueryModel *model, const QString &sql, const QVariantList &values = {},
                    const QSqlDatabase &db = QSqlDatabase());
// The text shown to the user for a database error (characters the database cannot
// hold and texts too long for their column get their own message).
QString DatabaseErrorText(const QSqlError &error);

// Runs a sequence of writes as one unit: Commit() at the end, a rollback of everything
// when the guard goes out of scope without it.
class TWorkTransaction
{
public:
    explicit TWorkTransaction(TDataModule_main &module);
    ~TWorkTransaction();
    void Commit();
    TWorkTransaction(const TWorkTransaction &) = delete;
    TWorkTransaction &operator=(const TWorkTransaction &) = delete;

private:
    TDataModule_main &m_module;
    bool m_done = false;
};
