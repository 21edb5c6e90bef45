/*
 * Reads and writes GOODS rows for the rental editor's goods lists, the goods searches and the
 * goods item editor. ZboziColumns and ZboziFromRecord share one column order (TColumn): every
 * goods reader selects with the first and decodes with the second, so a change to one needs the
 * same change to the other. Reads prepare and run their statements on the spot. Each write runs
 * inside WriteInTurn on the main database, so everything in it is written or nothing is.
 * OpenQueries fills only IBQZboziVyber; IBQZboziAll is filled by OpenZboziAll, and CloseQueries
 * clears both.
 */
#include "data/datmod_znozi.h"
#include "app/instance.h"
#include "app/searchtext.h"
#include "app/writework.h"
#include "data/datm_zakaznik.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

TDataModule_zbozi &DataModule_zbozi()
{
    return TProgramInstance<TDataModule_zbozi>::Get();
}

void SetDataModule_zbozi(TDataModule_zbozi *module)
{
    TProgramInstance<TDataModule_zbozi>::Set(module);
}

QString ZboziColumns(const QString &a)
{
    // NULLs are replaced here so the decoder never sees them: empty texts read "-", money and
    // counts read 0, and a NULL PUJCENI reads -1, the value of an item never rented.
    return QStringLiteral("%1.ID, COALESCE(NULLIF(%1.NAZEV, ''), '-'), COALESCE(NULLIF(%1.KOD1, ''), '-'), "
                          "COALESCE(NULLIF(%1.FOTO, ''), '-'), COALESCE(%1.CENA1, 0), COALESCE(%1.CENA2, 0), "
                          "COALESCE(%1.CENA3, 0), COALESCE(%1.ZALOHA, 0), COALESCE(%1.PUJCENI, -1), "
                          "COALESCE(%1.REZERVACE, 0), COALESCE(%1.VYDELANO, 0), COALESCE(%1.POCET_PUJC, 0)")
        .arg(a);
}

TZbozi ZboziFromRecord(const QSqlRecord &r, int first)
{
    TZbozi z;
    z.ID = r.value(first + 0).toInt();
    z.NAZEV = r.value(first + 1).toString();
    z.KOD1 = r.value(first + 2).toString();
    z.FOTO = r.value(first + 3).toString();
    z.CENA1 = r.value(first + 4).toInt();
    z.CENA2 = r.value(first + 5).toInt();
    z.CENA3 = r.value(first + 6).toInt();
    z.ZALOHA = r.value(first + 7).toInt();
    // Only a PUJCENI of exactly 1 counts as out, so both -1 (never rented) and 0 read as not out;
    // any reservation count of 1 or more counts as reserved.
    z.Pujceno = r.value(first + 8).toInt() == 1;
    z.Rezervovano = r.value(first + 9).toInt() >= 1;
    z.VYDELANO = r.value(first + 10).toDouble();
    z.POCET_PUJC = r.value(first + 11).toInt();
    return z;
}

TDataModule_zbozi::TDataModule_zbozi(TDataModule_main &main, QObject *parent)
    : QObject(parent), IBQZboziVyber(new QSqlQueryModel(this)), IBQZboziAll(new QSqlQueryModel(this))
{
    main.RegisterGroup(TDataGroup::Goods, this);
}

TDataModule_zbozi::~TDataModule_zbozi()
{
    TProgramInstance<TDataModule_zbozi>::Forget(this);
}

void TDataModule_zbozi::OpenQueries()
{
    OpenZboziVyber();
}

void TDataModule_zbozi::CloseQueries()
{
    IBQZboziVyber->clear();
    IBQZboziAll->clear();
}

void TDataModule_zbozi::OpenZboziVyber()
{
    // The (NAZEV, ID) index walked in its order, stopping after the rows shown; type and state
    // joined outside and required in the WHERE part (the same rows as inner joins, which
    // would let the engine start from them and sort every item).
    const QString sql = QStringLiteral("SELECT %1 FROM GOODS A LEFT JOIN TYPE_GOOD B ON A.ID_TYP=B.ID "
                                       "LEFT JOIN STATE_GOOD C ON A.ID_STAV=C.ID "
                                       "WHERE A.ID>0 AND B.ID IS NOT NULL AND C.ID IS NOT NULL ORDER BY A.NAZEV, A.ID")
                            .arg(ZboziColumns(QStringLiteral("A")));
    OpenQueryModel(IBQZboziVyber, sql);
}

TZbozi TDataModule_zbozi::ZadneZboziZaznam()
{
    TZbozi z;
    z.NAZEV = ZadneZbozi();
    z.KOD1 = ZadneZbozi();
    z.FOTO = QStringLiteral("-");
    return z;
}

TZbozi TDataModule_zbozi::ZboziNaRadku(int row) const
{
    // Row indexes are the model's own rows; any index outside them, -1 included, gives a cleared
    // record with ID 0.
    if (row < 0 || row >= IBQZboziVyber->rowCount())
        return TZbozi();
    // colId is 0, so the record is decoded from its first column.
    return ZboziFromRecord(IBQZboziVyber->record(row), colId);
}

void AppendGoodsSearch(TSqlText &statement, const QString &alias, const QString &text, const QStringList &moreColumns)
{
    QStringList columns;
    for (const char *column : {"NAZEV", "KOD1", "KOD2"})
        columns << alias + QLatin1Char('.') + QLatin1String(column);
    QStringList conditions;
    // Each column, including `moreColumns`, gets its own condition and its own copy of the text,
    // in the same order. For example, with alias A and one extra column there are four conditions
    // and four values. The values are appended after any already bound, such as the FIRST limit.
    for (const QString &column : columns + moreColumns) {
        conditions << ContainsSearchText(column);
        statement.Values << text;
    }
    // The clause ends in a space, so callers can append "ORDER BY …" directly.
    statement.Sql += QStringLiteral(" AND (") + conditions.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
}

namespace {
// The goods a search statement in the TColumn order finds.
QList<TZbozi> foundGoods(const TSqlText &statement)
{
    QSqlQuery query = PrepareQuery(statement.Sql);
    ExecQuery(query, statement.Values);
    QList<TZbozi> found;
    while (query.next())
        found << ZboziFromRecord(query.record(), 0);
    return found;
}
} // namespace

QList<TZbozi> TDataModule_zbozi::HledejZbozi(TPole field, const QString &text, int limit) const
{
    // Returns before any statement is run, so a text that cannot match costs no query.
    if (!SearchTextFits(text))
        return {};
    // The limit is the first bound value because FIRST (?) comes before the search placeholders in
    // the SQL text.
    TSqlText statement{QStringLiteral("SELECT FIRST (?) %1 FROM GOODS A JOIN TYPE_GOOD B ON A.ID_TYP=B.ID "
                                      "JOIN STATE_GOOD C ON A.ID_STAV=C.ID WHERE A.ID>0")
                           .arg(ZboziColumns(QStringLiteral("A"))),
                       {limit}};
    AppendGoodsSearch(statement, QStringLiteral("A"), text);
    // TPole::Kod1 sorts by code and every other field by name; A.ID breaks ties, so equal names
    // always come back in the same order.
    statement.Sql += QStringLiteral("ORDER BY %1, A.ID").arg(field == TPole::Kod1 ? QStringLiteral("A.KOD1")
                                                                                  : QStringLiteral("A.NAZEV"));
    return foundGoods(statement);
}

bool TDataModule_zbozi::JeZboziVeVypujcce(int id) const
{
    // RDB$DATABASE has exactly one row, so the query returns one row when some RENT_GOOD row holds
    // the item and none otherwise; EXISTS stops at the first match.
    QSqlQuery query = PrepareQuery(QStringLiteral(
        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM RENT_GOOD WHERE ID_ZBOZI=?)"));
    ExecQuery(query, {id});
    return query.next();
}

bool TDataModule_zbozi::SmazZbozi(int id)
{
    TDataModule_main &main = DataModule_main();
    // WriteInTurn hands back the lambda's result: false when the item is held and nothing is
    // deleted, true after both deletes.
    return WriteInTurn(main, WriteTurnWaitSeconds, [&] {
        // Asked in the writing transaction, whose snapshot sees a rental another workstation
        // saved a moment ago: such a rental keeps its item.
        if (JeZboziVeVypujcce(id))
            return false;
        // Reservations go before the item row, within the same transaction.
        ExecWrite(main.IBDatabase1(), QStringLiteral("DELETE FROM RESERVE WHERE ID_ZBOZI=?"), {id});
        ExecWrite(main.IBDatabase1(), QStringLiteral("DELETE FROM GOODS WHERE ID=?"), {id});
        return true;
    });
}

// --- the goods item editor

namespace {
const QString goodsColumns = QStringLiteral(
    "ID, NAZEV, POPIS, KOD1, KOD2, ID_TYP, ID_STAV, CENA1, CENA2, CENA3, ZALOHA, ROK_PORIZENI, KONTROLA1, KONTROLA2, "
    "KONTROLA1_POPIS, KONTROLA2_POPIS, POZNAMKY, FOTO, PUJCENI, PUJCENO_OD, PUJCENO_DO, REZERVACE, POCET_PUJC, VYDELANO");

// A date column's value: midnight of the date, or NULL for no date.
QVariant dateValue(const QDate &date)
{
    // A NULL typed as QDateTime, so the bound parameter keeps the column's type even when there is
    // no date.
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

// The columns the editor writes, in the order of the statements below.
QVariantList editedValues(const TZboziUdaje &z)
{
    // The order must match editedColumns exactly; both statements below pair them position by
    // position.
    return {z.NAZEV, z.POPIS, z.KOD1, z.KOD2, z.ID_TYP, z.ID_STAV, z.CENA1, z.CENA2, z.CENA3, z.ZALOHA, z.ROK_PORIZENI,
            dateValue(z.KONTROLA1), dateValue(z.KONTROLA2), z.KONTROLA1_POPIS, z.KONTROLA2_POPIS, z.POZNAMKY, z.FOTO};
}
const QString editedColumns = QStringLiteral("NAZEV, POPIS, KOD1, KOD2, ID_TYP, ID_STAV, CENA1, CENA2, CENA3, ZALOHA, "
                                             "ROK_PORIZENI, KONTROLA1, KONTROLA2, KONTROLA1_POPIS, KONTROLA2_POPIS, "
                                             "POZNAMKY, FOTO");
} // namespace

QStringList TDataModule_zbozi::codeNames(const QString &table, const QString &column) const
{
    // Table and column are formatted into the SQL text rather than bound, so only fixed names from
    // this file may be passed.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(column, table));
    ExecQuery(query);
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QStringList TDataModule_zbozi::GoodsTypeNames() const
{
    return codeNames(QStringLiteral("TYPE_GOOD"), QStringLiteral("TYP"));
}

QStringList TDataModule_zbozi::GoodsStateNames() const
{
    return codeNames(QStringLiteral("STATE_GOOD"), QStringLiteral("STAV"));
}

std::optional<TZboziUdaje> TDataModule_zbozi::ReadGoods(int id) const
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT %1 FROM GOODS WHERE ID=?").arg(goodsColumns));
    ExecQuery(query, {id});
    if (!query.next())
        return std::nullopt;
    // `next` reads the columns one after another in goodsColumns order, so the assignments below
    // must keep that order.
    int c = 0;
    auto next = [&query, &c] { return query.value(c++); };
    TZboziUdaje z;
    z.ID = next().toInt();
    z.NAZEV = next().toString();
    z.POPIS = next().toString();
    z.KOD1 = next().toString();
    z.KOD2 = next().toString();
    z.ID_TYP = next().toInt();
    z.ID_STAV = next().toInt();
    z.CENA1 = next().toInt();
    z.CENA2 = next().toInt();
    z.CENA3 = next().toInt();
    z.ZALOHA = next().toInt();
    z.ROK_PORIZENI = next().toInt();
    for (QDate *date : {&z.KONTROLA1, &z.KONTROLA2}) {
        const QVariant value = next();
        *date = value.isNull() ? QDate() : value.toDateTime().date();
    }
    z.KONTROLA1_POPIS = next().toString();
    z.KONTROLA2_POPIS = next().toString();
    z.POZNAMKY = next().toString();
    z.FOTO = next().toString();
    const QVariant pujceni = next();
    // A NULL PUJCENI reads -1, the same value ZboziColumns gives it.
    z.PUJCENI = pujceni.isNull() ? -1 : pujceni.toInt();
    for (QDateTime *moment : {&z.PUJCENO_OD, &z.PUJCENO_DO}) {
        const QVariant value = next();
        *moment = value.isNull() ? QDateTime() : value.toDateTime();
    }
    z.REZERVACE = next().toInt();
    z.POCET_PUJC = next().toInt();
    z.VYDELANO = next().toDouble();
    return z;
}

int TDataModule_zbozi::InsertGoods(const TZboziUdaje &item)
{
    TDataModule_main &main = DataModule_main();
    return WriteInTurn(main, WriteTurnWaitSeconds, [&] {
        const QSqlDatabase db = main.IBDatabase1();
        // The ID is read inside the write, so each run of the write takes the highest ID current
        // at that moment and adds 1.
        const int id = HighestId(db, QStringLiteral("GOODS")) + 1;
        QVariantList values{id};
        // Values are the ID, the 17 edited columns, then PUJCENI -1, REZERVACE 0, POCET_PUJC 0 and
        // VYDELANO 0.0, which makes 22 values and 22 placeholders.
        values << editedValues(item) << -1 << 0 << 0 << 0.0;
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        ExecWrite(db, QStringLiteral("INSERT INTO GOODS (ID, %1, PUJCENI, REZERVACE, POCET_PUJC, VYDELANO) VALUES (%2)")
                          .arg(editedColumns, marks.join(QStringLiteral(", "))),
                  values);
        return id;
    });
}

bool TDataModule_zbozi::UpdateGoods(const TZboziUdaje &item)
{
    TDataModule_main &main = DataModule_main();
    return WriteInTurn(main, WriteTurnWaitSeconds, [&] {
        QVariantList values = editedValues(item);
        values << item.ID;
        return ExecWrite(main.IBDatabase1(),
                         QStringLiteral("UPDATE GOODS SET %1=? WHERE ID=?").arg(editedColumns.split(QStringLiteral(", ")).join(QStringLiteral("=?, "))),
                         values)
               > 0;
    });
}

void TDataModule_zbozi::OpenZboziAll()
{
    // No type or state join, so this list also holds items whose type or state row is missing.
    OpenQueryModel(IBQZboziAll, QStringLiteral("SELECT ID, COALESCE(NULLIF(NAZEV, ''), '-') FROM GOODS WHERE ID>0 "
                                               "ORDER BY NAZEV, ID"));
}

QList<TZbozi> TDataModule_zbozi::HledejVsechnoZbozi(const QString &text, int limit) const
{
    if (!SearchTextFits(text))
        return {};
    // Also without the type and state joins, so it finds the same set of items that IBQZboziAll
    // lists.
    TSqlText statement{QStringLiteral("SELECT FIRST (?) %1 FROM GOODS A WHERE A.ID>0").arg(ZboziColumns(QStringLiteral("A"))),
                       {limit}};
    AppendGoodsSearch(statement, QStringLiteral("A"), text);
    statement.Sql += QStringLiteral("ORDER BY A.NAZEV, A.ID");
    return foundGoods(statement);
}
