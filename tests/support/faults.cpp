/*
 * FailEachStep installs a hook in StatementFault that refuses the step-th counted statement. It
 * reruns the operation with step 1, 2, 3 and so on, and stops at the first run in which nothing
 * was refused. TFaultScope clears the hook however the function returns. DumpTables snapshots
 * every user table of the Firebird database so the state after a refused run can be compared with
 * the state before it.
 */
#include "faults.h"

#include "app/datamod_main.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {
// Leading whitespace is trimmed and case is ignored. SELECT and COMMIT do not count as writes.
bool isWrite(const QString &statement)
{
    const QString text = statement.trimmed();
    for (const char *verb : {"INSERT", "UPDATE", "DELETE", "MERGE"})
        if (text.startsWith(QLatin1String(verb), Qt::CaseInsensitive))
            return true;
    return false;
}

// Clears the program's fault seam however the run ends.
struct TFaultScope
{
    ~TFaultScope() { StatementFault = nullptr; }
};
} // namespace

int FailEachStep(const std::function<void()> &operation,
                 const std::function<void(int step, const QString &statement)> &afterFailure)
{
    const TFaultScope scope;
    // The counters and the refused text are reset at the start of each run.
    for (int step = 1;; ++step) {
        int seen = 0;
        int committedAt = 0;  // the step of the first commit that followed a write
        bool writing = false; // the running transaction has written
        QString refused;
        StatementFault = [&](const QString &statement) -> QString {
            // Once one statement has been refused, the later ones pass through without being
            // counted.
            if (!refused.isEmpty())
                return QString();
            const bool commit = statement == QLatin1String("COMMIT");
            writing = writing || isWrite(statement);
            // Every statement counts until the first commit that follows a write; after that, only
            // statements inside a writing transaction count. For SELECT, INSERT, COMMIT, SELECT,
            // COMMIT the steps are 1 to 3, and the trailing SELECT and COMMIT are not counted.
            if (committedAt == 0 || writing) {
                if (++seen == step) {
                    refused = statement;
                    return QStringLiteral("injected failure at step %1").arg(step);
                }
            }
            if (commit && writing && committedAt == 0)
                committedAt = seen;
            // A commit ends the transaction, so the next statements start again as not writing.
            if (commit)
                writing = false;
            return QString();
        };
        operation();
        StatementFault = nullptr;
        // No refusal means step went past the last counted statement, so step-1 steps exist. In
        // the example above, run 4 returns 3.
        if (refused.isEmpty())
            return step - 1;
        // The refusal came after an earlier transaction had already committed a write, so part of
        // the write is left in the database.
        if (committedAt > 0) {
            QTest::qFail(qPrintable(QStringLiteral("step %1 (%2) fails after the commit at step %3 wrote: the write "
                                                   "takes more than one transaction, and a failure here leaves half "
                                                   "of it in the database")
                                        .arg(step)
                                        .arg(refused.left(80))
                                        .arg(committedAt)),
                         __FILE__, __LINE__);
            return step;
        }
        afterFailure(step, refused);
        // The runs stop at the first check that fails, so one fault is not reported over and over.
        if (QTest::currentTestFailed())
            return step;
    }
}

QStringList DumpTables(QSqlDatabase db)
{
    QStringList tables;
    QSqlQuery names(db);
    // Only user tables are listed: system relations are excluded, and so are views, whose
    // RDB$VIEW_BLR is not NULL.
    names.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                              "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
    while (names.next())
        tables << names.value(0).toString();
    QStringList rows;
    for (const QString &table : tables) {
        QSqlQuery query(db);
        // Table names come from the database itself; every column takes part in the order.
        query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        QStringList lines;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
            lines << table + QStringLiteral(": ") + values.join('|');
        }
        // The SELECT has no ORDER BY, so each table's lines are sorted as whole lines to give a
        // fixed order.
        lines.sort();
        rows << lines;
    }
    return rows;
}
