#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

// An attachment through the Firebird client API, for what Qt's driver cannot do: create a
// database and run DDL in dialect 1 (Qt prepares every statement in dialect 3, where the
// schema's DATE columns would mean something else). One transaction at a time; what is not
// committed is rolled back when the attachment ends. Every failure throws ELormenError, its
// message the file or the failing statement and the engine's text.
class TFbConnection
{
public:
    // Attaches to an existing database (a file or "host:/path"); `forcedWrites` switches its
    // synchronous writes on for good.
    TFbConnection(const QString &file, const QString &user, const QString &password, bool forcedWrites = false);
    // Creates `file` (dialect 1, WIN1250, 8 KB pages) and attaches to it. Until forced writes
    // are switched on, pages are written without waiting for the disk.
    static TFbConnection Create(const QString &file, const QString &user, const QString &password);
    ~TFbConnection();
    TFbConnection(TFbConnection &&other) noexcept;
    TFbConnection(const TFbConnection &) = delete;
    TFbConnection &operator=(const TFbConnection &) = delete;
    TFbConnection &operator=(TFbConnection &&) = delete;

    // Starts a read-committed transaction. `waitSeconds` > 0 waits that long for a row
    // another transaction has changed and not yet committed; 0 fails at once.
    void Start(int waitSeconds = 0);
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // Runs a statement without result rows (DDL included) in dialect 1 in the transaction.
    void Execute(const QString &sql);
    // Runs a statement with bound values (whole numbers and texts); returns the first
    // column of its first row as a number (0 when there is no row or it is null).
    qint64 Number(const QString &sql, const QVariantList &values = {});

    // Removes the database (the attachment ends).
    void Drop();

private:
    TFbConnection() = default;
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
};

// Creates a database file and runs the schema on it through the Firebird client API.
class TDatabaseCreator
{
public:
    // Creates `file` (dialect 1, WIN1250) and executes every statement of `schemaSql`.
    // Throws ELormenError when anything fails, its message the file (or the failing
    // statement) and the engine's text: a detail under the user's message. A half-made
    // file is removed again; a file that is already there is never touched.
    static void Create(const QString &file, const QString &schemaSql,
                       const QString &user, const QString &password);

    // The schema shipped inside the program.
    static QString BuiltInSchema();

    // Splits a schema script into statements the way isql does: ';' ends a
    // statement, "SET TERM" changes the terminator, lines starting with "--" are comments.
    static QStringList SplitStatements(const QString &script);
};
