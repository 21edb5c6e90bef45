/*
 * Recognises a failed statement that clashed with another workstation's write, and runs one write.
 * A clash becomes EWriteConflict, which WriteInTurn retries; any other failure becomes
 * EDatabaseError.
 */
#include "app/writework.h"

#include <QSqlQuery>

bool IsWriteConflict(const QSqlError &error)
{
    // SQLCODE -803: duplicate value in a unique index; -913: deadlock / update conflict.
    const QString code = error.nativeErrorCode();
    const QString text = error.databaseText();
    // A match is accepted either by the native code or by the database's text, so a driver that
    // reports no code is still recognised.
    return code == QLatin1String("-803") || code == QLatin1String("-913")
        || text.contains(QLatin1String("PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("update conflicts"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("deadlock"), Qt::CaseInsensitive);
}

int ExecWrite(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = PrepareQuery(sql, db);
    if (const auto error = BindAndExec(query, values)) {
        if (IsWriteConflict(*error))
            throw EWriteConflict(DatabaseErrorText(*error));
        throw EDatabaseError(DatabaseErrorText(*error));
    }
    // This is the count of rows the statement changed; an UPDATE that matches no row gives 0.
    return query.numRowsAffected();
}
