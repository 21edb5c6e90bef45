/*
 * Reads and writes the three code lists through the main data module's connection, keeping each
 * list's IDs gapless. Reads run their query directly. Every write runs inside WriteInTurn, which
 * waits up to WriteTurnWaitSeconds for this workstation's turn. Deleting a code renumbers the
 * later codes and the GOODS or CUSTOMERS column that refers to them. For that to work, nameColumn
 * and references must name the columns the tables really have.
 */
#include "data/codelists.h"

#include "app/globalres.h"
#include "app/writework.h"

#include <QSqlQuery>

namespace {
QString nameColumn(TCodeList list)
{
    // The goods-state table keeps its text in STAV; the goods-type and customer-type tables keep
    // it in TYP.
    return list == TCodeList::GoodsState ? QStringLiteral("STAV") : QStringLiteral("TYP");
}

// The columns of the records that point at the list's codes.
QList<QPair<QString, QString>> references(TCodeList list)
{
    // Each list has exactly one referencing column, which DeleteCode shifts down together with the
    // codes.
    switch (list) {
    case TCodeList::GoodsType:
        return {{QStringLiteral("GOODS"), QStringLiteral("ID_TYP")}};
    case TCodeList::GoodsState:
        return {{QStringLiteral("GOODS"), QStringLiteral("ID_STAV")}};
    case TCodeList::CustomerType:
        return {{QStringLiteral("CUSTOMERS"), QStringLiteral("ID_TYP")}};
    }
    return {};
}

int countRows(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), db);
    ExecQuery(query);
    // An empty result counts as 0, which DeleteCode handles like a single row and refuses.
    return query.next() ? query.value(0).toInt() : 0;
}

// Whether any record uses the code (OverPouziti).
bool used(const QSqlDatabase &db, TCodeList list, int id)
{
    // Returns at the first table that holds the ID. The EXISTS over the one-row RDB$DATABASE
    // yields a row only when a match exists.
    for (const auto &[table, column] : references(list)) {
        QSqlQuery query = PrepareQuery(
            QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM %1 WHERE %2=?)").arg(table, column), db);
        ExecQuery(query, {id});
        if (query.next())
            return true;
    }
    return false;
}
} // namespace

TDataModule_codeLists::TDataModule_codeLists(TDataModule_main &main)
    : m_main(main)
{
}

QString TDataModule_codeLists::TableName(TCodeList list)
{
    switch (list) {
    case TCodeList::GoodsType:
        return QStringLiteral("TYPE_GOOD");
    case TCodeList::GoodsState:
        return QStringLiteral("STATE_GOOD");
    case TCodeList::CustomerType:
        return QStringLiteral("TYPE_CUSTOMER");
    }
    return {};
}

QList<TCodeItem> TDataModule_codeLists::Items(TCodeList list) const
{
    const bool discount = list == TCodeList::CustomerType;
    // A null name reads as empty text and a null colour as "-". Lists without a discount column
    // select 0, so every item fills Sleva the same way.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT ID, COALESCE(%1, ''), %2, COALESCE(BARVA, '-') FROM %3 ORDER BY ID")
                                       .arg(nameColumn(list), discount ? QStringLiteral("COALESCE(SLEVA, 0)") : QStringLiteral("0"),
                                            TableName(list)),
                                   m_main.IBDatabase1());
    ExecQuery(query);
    QList<TCodeItem> items;
    while (query.next()) {
        TCodeItem item;
        item.ID = query.value(0).toInt();
        item.Nazev = query.value(1).toString();
        item.Sleva = query.value(2).toInt();
        item.Barva = query.value(3).toString();
        items << item;
    }
    return items;
}

int TDataModule_codeLists::AddCode(TCodeList list, const TCodeItem &item)
{
    return WriteInTurn(m_main, WriteTurnWaitSeconds, [&] {
        const QSqlDatabase db = m_main.IBDatabase1();
        // Taking the highest ID plus one keeps the IDs gapless: with codes 1 to 4 the new one gets
        // 5.
        const int id = HighestId(db, TableName(list)) + 1;
        if (list == TCodeList::CustomerType)
            ExecWrite(db, QStringLiteral("INSERT INTO TYPE_CUSTOMER (ID, TYP, SLEVA, BARVA) VALUES (?, ?, ?, ?)"),
                      {id, item.Nazev, item.Sleva, item.Barva});
        else
            ExecWrite(db, QStringLiteral("INSERT INTO %1 (ID, %2, BARVA) VALUES (?, ?, ?)").arg(TableName(list), nameColumn(list)),
                      {id, item.Nazev, item.Barva});
        return id;
    });
}

bool TDataModule_codeLists::EditCode(TCodeList list, const TCodeItem &item)
{
    return WriteInTurn(m_main, WriteTurnWaitSeconds, [&] {
        const QSqlDatabase db = m_main.IBDatabase1();
        if (list == TCodeList::CustomerType)
            return ExecWrite(db, QStringLiteral("UPDATE TYPE_CUSTOMER SET TYP=?, BARVA=?, SLEVA=? WHERE ID=?"),
                             {item.Nazev, item.Barva, item.Sleva, item.ID})
                   > 0;
        return ExecWrite(db, QStringLiteral("UPDATE %1 SET %2=?, BARVA=? WHERE ID=?").arg(TableName(list), nameColumn(list)),
                         {item.Nazev, item.Barva, item.ID})
               > 0;
    });
}

bool TDataModule_codeLists::OverPouziti(TCodeList list, int id) const
{
    return used(m_main.IBDatabase1(), list, id);
}

TDataModule_codeLists::TDeleteResult TDataModule_codeLists::DeleteCode(TCodeList list, int id)
{
    return WriteInTurn(m_main, WriteTurnWaitSeconds, [&] {
        const QSqlDatabase db = m_main.IBDatabase1();
        const QString table = TableName(list);
        // The count is checked before use, so a list's only code is reported as LastOne even when
        // records use it.
        if (countRows(db, table) <= 1)
            return TDeleteResult::LastOne;
        if (used(db, list, id))
            return TDeleteResult::InUse;
        // Zero affected rows means the code no longer exists, for example because another
        // workstation deleted it first.
        if (ExecWrite(db, QStringLiteral("DELETE FROM %1 WHERE ID=?").arg(table), {id}) == 0)
            return TDeleteResult::Missing;
        // In ascending order each code moves into the ID the one before it has just left.
        ExecWrite(db, QStringLiteral("UPDATE %1 SET ID=ID-1 WHERE ID>? ORDER BY ID").arg(table), {id});
        // Deleting ID 2 of codes 1 to 4 moves code 3 to 2 and code 4 to 3. Records pointing at 3
        // or 4 move to 2 or 3. No record points at 2, since used() refused that case above.
        for (const auto &[refTable, column] : references(list))
            ExecWrite(db, QStringLiteral("UPDATE %1 SET %2=%2-1 WHERE %2>?").arg(refTable, column), {id});
        return TDeleteResult::Deleted;
    });
}
