#include "faults.h"

#include "app/datamod_main.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {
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
    for (int step = 1;; ++step) {
        int seen = 0;
        bool wrote = false, written = false;
        QString refused;
        StatementFault = [&](const QString &statement) -> QString {
            if (written || !refused.isEmpty())
                return QString();
            if (++seen == step) {
                refused = statement;
                return QStringLiteral("injected failure at step %1").arg(step);
            }
            wrote = wrote || isWrite(statement);
            written = wrote && statement == QLatin1String("COMMIT");
            return QString();
        };
        operation();
        StatementFault = nullptr;
        if (refused.isEmpty())
            return step - 1;
        afterFailure(step, refused);
        if (QTest::currentTestFailed())
            return step;
    }
}

QStringList DumpTables(QSqlDatabase db)
{
    QStringList tables;
    QSqlQuery names(db);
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
        lines.sort();
        rows << lines;
    }
    return rows;
}
