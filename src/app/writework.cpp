#include "app/writework.h"

#include <QSqlQuery>

bool IsWriteConflict(const QSqlError &error)
{
    // SQLCODE -803: duplicate value in a unique index; -913: deadlock / update conflict.
    const QString code = error.nativeErrorCode();
    const QString text = error.databaseText();
    return code == QLatin1String("-803") || code == QLatin1String("-913")
        || text.contains(QLatin1String("PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("update conflicts"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("deadlock"), Qt::CaseInsensitive);
}

int ExecWrite(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = PrepareQuery(sql, db);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values[i];
        const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
        query.bindValue(i, nullText ? QVariant(QStringLiteral("")) : value);
    }
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        if (IsWriteConflict(error))
            throw EWriteConflict(DatabaseErrorText(error));
        throw EDatabaseError(DatabaseErrorText(error));
    }
    return query.numRowsAffected();
}
