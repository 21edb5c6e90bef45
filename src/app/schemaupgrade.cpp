/*
 * Brings a database up to the last numbered step of a schema script. SchemaSteps cuts the script
 * at "-- Step N" lines into a base, the steps and a trailing part. UpgradeSchema first reads the
 * version without locking, then ensureVersionTable makes sure LORMEN_SCHEMA exists with a row.
 * Each missing step then runs in its own transaction, opened by lockVersion, which holds that row
 * so workstations upgrading at once take turns. Inside a step, a statement is skipped when
 * CreatedObject names its object and exists finds it in the system tables.
 */
#include "app/schemaupgrade.h"
#include "app/dbcreate.h"
#include "app/errors.h"

#include <QRegularExpression>

namespace {

const QString versionTable = QStringLiteral("LORMEN_SCHEMA");

// How long a workstation waits for another one that is upgrading the same database.
constexpr int upgradeWaitSeconds = 600;

// The name and owner are bound as parameters, but the catalogue and column names go into the query
// text, so they must come from CreatedObject. With an owner, the table must match too, because
// many tables can have a column of the same name.
bool exists(TFbConnection &db, const TCreatedObject &object)
{
    if (!object.Owner.isEmpty())
        return db.Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                             .arg(object.Catalogue, object.NameColumn, object.OwnerColumn),
                         {object.Name, object.Owner})
               > 0;
    return db.Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(object.Catalogue, object.NameColumn),
                     {object.Name})
           > 0;
}

bool hasVersionTable(TFbConnection &db)
{
    // Owner is left empty, so the one-condition query runs.
    return exists(db, {versionTable, QStringLiteral("RDB$RELATIONS"), QStringLiteral("RDB$RELATION_NAME")});
}

int readVersion(TFbConnection &db)
{
    return static_cast<int>(db.Number(QStringLiteral("SELECT MAX(VERSION) FROM LORMEN_SCHEMA")));
}

// Runs `work` in a transaction of its own; when it fails because another workstation did
// the same at the same moment, `done` tells whether the result is there all the same.
template <typename Work, typename Done>
void once(TFbConnection &db, Work work, Done done)
{
    try {
        // The wait lets this workstation block on locks held by another one instead of failing at
        // once.
        db.Start(upgradeWaitSeconds);
        work();
        db.Commit();
    } catch (const ELormenError &) {
        // A new transaction is needed for `done`, because the failed one cannot see what the other
        // workstation committed.
        db.Rollback();
        db.Start();
        const bool there = done();
        db.Rollback();
        // The original error is rethrown only when the wanted result is really missing.
        if (!there)
            throw;
    }
}

// Gives an old database the table that records its step, at step 0, with the statement the
// script creates it with.
void ensureVersionTable(TFbConnection &db, const TSchemaSteps &steps)
{
    db.Start();
    const bool table = hasVersionTable(db);
    const bool row = table && db.Number(QStringLiteral("SELECT COUNT(*) FROM LORMEN_SCHEMA")) > 0;
    db.Rollback();
    // A row means the table is already set up, so nothing is written.
    if (row)
        return;
    if (!table) {
        QString create;
        // The last statement in any step that creates LORMEN_SCHEMA is used. CreatedObject
        // upper-cases names, so any spelling in the script matches.
        for (const QStringList &step : steps.Steps)
            for (const QString &statement : step)
                if (CreatedObject(statement).Name == versionTable)
                    create = statement;
        if (create.isEmpty())
            throw ELormenError(QStringLiteral("The schema does not create LORMEN_SCHEMA."));
        once(db, [&] { db.Execute(create); }, [&] { return hasVersionTable(db); });
    }
    once(
        db,
        [&] {
            // The WHERE NOT EXISTS keeps a second run, or a workstation racing this one, from
            // adding another row. RDB$DATABASE supplies the single source row.
            db.Number(QStringLiteral("INSERT INTO LORMEN_SCHEMA (ID, VERSION) SELECT 1, 0 FROM RDB$DATABASE "
                                     "WHERE NOT EXISTS (SELECT 1 FROM LORMEN_SCHEMA)"));
        },
        [&] { return db.Number(QStringLiteral("SELECT COUNT(*) FROM LORMEN_SCHEMA")) > 0; });
}

// Starts the transaction of a step holding the row of LORMEN_SCHEMA: while another workstation
// runs a step, this one waits for it. The engine then reports the row as changed by the other
// transaction; a new transaction sees what it committed.
void lockVersion(TFbConnection &db)
{
    // The no-op UPDATE takes the row's write lock. If another workstation committed a change while
    // this one waited, the update fails, so it retries in a new transaction, up to three attempts,
    // before the error propagates.
    for (int attempt = 1;; ++attempt) {
        db.Start(upgradeWaitSeconds);
        try {
            db.Number(QStringLiteral("UPDATE LORMEN_SCHEMA SET VERSION = VERSION"));
            return;
        } catch (const ELormenError &) {
            db.Rollback();
            if (attempt == 3)
                throw;
        }
    }
}

} // namespace

namespace {
const QRegularExpression &stepLine()
{
    // This matches trimmed lines such as "-- step 3", in any case, and captures the number. "--
    // Step 12a" does not match.
    static const QRegularExpression line(QStringLiteral("^--\\s*Step\\s+(\\d+)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return line;
}
} // namespace

QString SchemaBeforeSteps(const QString &script)
{
    QString before;
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        if (stepLine().match(line.trimmed()).hasMatch())
            break;
        // Every kept line gets a newline, so an empty script gives a single "\n".
        before += line + QLatin1Char('\n');
    }
    return before;
}

TSchemaSteps SchemaSteps(const QString &script)
{
    static const QRegularExpression endLine(QStringLiteral("^--\\s*End of steps\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Part 0 collects the base, and each step line opens a new part, so step N ends up in
    // parts[N].
    QStringList parts{QString()};
    int after = -1; // the part that follows "End of steps"
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        const auto step = stepLine().match(trimmed);
        if (step.hasMatch() && after < 0) {
            // Example: parts.size() is 1 at the first step line, so a script whose first step says
            // "-- Step 2" throws.
            if (step.captured(1).toInt() != parts.size())
                throw ELormenError(QStringLiteral("Schema step %1 is out of order.").arg(step.captured(1)));
            parts << QString();
        } else if (endLine.match(trimmed).hasMatch() && after < 0) {
            after = parts.size();
            parts << QString();
        }
        parts.last() += line + QLatin1Char('\n');
    }
    TSchemaSteps steps;
    // Without an end line, every part after the base is a step and After stays empty.
    const int stepEnd = after < 0 ? parts.size() : after;
    steps.Base = TDatabaseCreator::SplitStatements(parts.first());
    for (int i = 1; i < stepEnd; ++i)
        steps.Steps << TDatabaseCreator::SplitStatements(parts.at(i));
    if (after >= 0)
        steps.After = TDatabaseCreator::SplitStatements(parts.at(after));
    return steps;
}

TCreatedObject CreatedObject(const QString &statement)
{
    static const QRegularExpression create(
        QStringLiteral("^\\s*CREATE\\s+(?:(?:UNIQUE|ASC|ASCENDING|DESC|DESCENDING|GLOBAL\\s+TEMPORARY)\\s+)*"
                       "(TABLE|INDEX|PROCEDURE|TRIGGER|VIEW|GENERATOR|SEQUENCE|EXCEPTION)\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression addColumn(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto added = addColumn.match(statement);
    // ADD CONSTRAINT names a constraint rather than a column, so it is excluded. Column additions
    // are tested before CREATE.
    if (added.hasMatch() && added.captured(2).toUpper() != QLatin1String("CONSTRAINT"))
        return {added.captured(2).toUpper(), QStringLiteral("RDB$RELATION_FIELDS"), QStringLiteral("RDB$FIELD_NAME"),
                added.captured(1).toUpper(), QStringLiteral("RDB$RELATION_NAME")};
    // The statement must start with CREATE after whitespace. Example: "create unique desc index
    // ix_a on t(a)" gives IX_A in RDB$INDICES.
    const auto match = create.match(statement);
    if (!match.hasMatch())
        return {};
    const QString kind = match.captured(1).toUpper();
    const QString name = match.captured(2).toUpper();
    if (kind == QLatin1String("TABLE") || kind == QLatin1String("VIEW"))
        return {name, QStringLiteral("RDB$RELATIONS"), QStringLiteral("RDB$RELATION_NAME")};
    if (kind == QLatin1String("INDEX"))
        return {name, QStringLiteral("RDB$INDICES"), QStringLiteral("RDB$INDEX_NAME")};
    if (kind == QLatin1String("PROCEDURE"))
        return {name, QStringLiteral("RDB$PROCEDURES"), QStringLiteral("RDB$PROCEDURE_NAME")};
    if (kind == QLatin1String("TRIGGER"))
        return {name, QStringLiteral("RDB$TRIGGERS"), QStringLiteral("RDB$TRIGGER_NAME")};
    if (kind == QLatin1String("EXCEPTION"))
        return {name, QStringLiteral("RDB$EXCEPTIONS"), QStringLiteral("RDB$EXCEPTION_NAME")};
    // GENERATOR and SEQUENCE both end here.
    return {name, QStringLiteral("RDB$GENERATORS"), QStringLiteral("RDB$GENERATOR_NAME")};
}

int SchemaVersion(const QString &file, const QString &user, const QString &password)
{
    TFbConnection db(file, user, password);
    db.Start();
    return hasVersionTable(db) ? readVersion(db) : 0;
}

int UpgradeSchema(const QString &file, const QString &user, const QString &password, const QString &script)
{
    // The script is parsed first, so a misnumbered script throws before the database is opened.
    const TSchemaSteps steps = SchemaSteps(script);
    TFbConnection db(file, user, password);
    db.Start();
    // This check takes no locks, and an up-to-date database is left untouched.
    const bool current = hasVersionTable(db) && readVersion(db) >= steps.Latest();
    db.Rollback();
    if (current)
        return 0;

    ensureVersionTable(db, steps);
    int ran = 0;
    for (int number = 1; number <= steps.Latest(); ++number) {
        try {
            lockVersion(db);
            // Reading again under the lock skips steps another workstation finished in the
            // meantime; those steps are not counted in `ran`.
            if (readVersion(db) >= number) {
                db.Rollback();
                continue;
            }
            for (const QString &statement : steps.Steps.at(number - 1)) {
                const TCreatedObject object = CreatedObject(statement);
                // Skipping objects that already exist lets a partly applied or hand-made step run
                // again.
                if (!object.Name.isEmpty() && exists(db, object))
                    continue;
                db.Execute(statement);
            }
            // The version is written in the same transaction as the step's statements, so both
            // commit or neither does.
            db.Number(QStringLiteral("UPDATE LORMEN_SCHEMA SET VERSION = ?"), {number});
            db.Commit();
        } catch (const ELormenError &error) {
            db.Rollback();
            // Example message: "db.fdb: step 4" followed by the engine's reason on the next line.
            throw ELormenError(QStringLiteral("%1: step %2\n%3").arg(file).arg(number).arg(error.message()));
        }
        ++ran;
    }
    return ran;
}

int UpgradeSchema(const QSqlDatabase &db)
{
    // This opens its own connection, using the settings of the given one.
    return UpgradeSchema(db.databaseName(), db.userName(), db.password(), TDatabaseCreator::BuiltInSchema());
}
