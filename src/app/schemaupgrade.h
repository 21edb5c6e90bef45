#pragma once
// Bringing a database made by an earlier build up to date.
//
// db/schema.sql is the schema as the first builds made it, followed by numbered steps: a line
// "-- Step N" starts step N (1, 2, … in order) and "-- End of steps" ends the last one; what
// follows (the version a new database records) is not part of any step. The table
// LORMEN_SCHEMA holds the last step a database has (VERSION; none before step 1).
//
// On connecting, every step above the database's version runs in one transaction of its own,
// together with recording it. Statements that create a table, index, procedure, trigger,
// view, generator or exception are skipped when the database already has that object; every
// other statement of a step must give the same result when it runs again. So a step that was
// cut short, or whose objects someone created by hand, can simply run again.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct TSchemaSteps
{
    QStringList Base;           // the schema before the first step
    QList<QStringList> Steps;   // the statements of step 1, 2, …
    QStringList After;          // what follows the steps
    int Latest() const { return Steps.size(); }
};

// Splits a schema script into the part before the steps, the steps and the part after them.
// Throws ELormenError when the steps are not numbered 1, 2, … in order.
TSchemaSteps SchemaSteps(const QString &script);

// The text of a schema script before its first step: the schema as the first builds made it.
QString SchemaBeforeSteps(const QString &script);

// The name of the object a statement creates ("CREATE [UNIQUE] [DESCENDING] INDEX X …" gives
// "X") and the system table that lists such objects; empty for any other statement.
struct TCreatedObject
{
    QString Name;
    QString Catalogue;    // RDB$RELATIONS, RDB$INDICES, …
    QString NameColumn;   // RDB$RELATION_NAME, RDB$INDEX_NAME, …
    QString Owner;        // the table of a column added by ALTER TABLE … ADD, else empty
    QString OwnerColumn;  // RDB$RELATION_NAME for such a column
};
TCreatedObject CreatedObject(const QString &statement);

// The step the database has reached (0 when it has no LORMEN_SCHEMA). Throws ELormenError.
int SchemaVersion(const QString &file, const QString &user, const QString &password);

// Runs the steps of `script` that the database lacks; returns how many it ran. A step that
// fails is rolled back and the database stays at the step before it; throws ELormenError
// naming the step and the engine's reason. Another workstation upgrading at the same time
// waits for it and then finds nothing left to do.
int UpgradeSchema(const QString &file, const QString &user, const QString &password, const QString &script);

// The same for the database of the program's connection `db`, with the built-in schema.
int UpgradeSchema(const QSqlDatabase &db);
