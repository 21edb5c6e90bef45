/*
 * Reads and writes goods reservations in RESERVE and builds the paged reservation list.
 * UlozRezervaci and DeleteReservation do their work inside WriteInTurn, on the connection that
 * WriteInTurn's transaction uses. Saving runs its checks in a fixed order: the item exists, the
 * period does not clash with the item's rental, and no other reservation overlaps. Only after all
 * three does it update the reservation, or raise GOODS.REZERVACE and insert a new one. The helpers
 * in the unnamed namespace take the database explicitly so that these reads run inside that same
 * transaction.
 */
#include "data/rezervace.h"
#include "app/datetext.h"
#include "app/writework.h"

#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {
// The order here must match the indexes 0 to 5 that rezervaceFrom reads, so change both together.
const QString columns = QStringLiteral("ID, ID_ZBOZI, OD_CAS, DO_CAS, VLASTNIK, TEXT");

TRezervace rezervaceFrom(const QSqlQuery &query)
{
    TRezervace r;
    r.ID = query.value(0).toInt();
    r.ID_ZBOZI = query.value(1).toInt();
    r.OD_CAS = query.value(2).toDateTime();
    r.DO_CAS = query.value(3).toDateTime();
    r.VLASTNIK = query.value(4).toString();
    r.TEXT = query.value(5).toString();
    return r;
}

// Returns nullopt only when there is no GOODS row. Pujceno is true only when PUJCENI is 1 and both
// dates are present; otherwise Od and Do stay invalid.
std::optional<TPujceni> pujceni(const QSqlDatabase &db, int goodsId)
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT PUJCENI, PUJCENO_OD, PUJCENO_DO FROM GOODS WHERE ID=?"), db);
    ExecQuery(query, {goodsId});
    if (!query.next())
        return std::nullopt;
    TPujceni p;
    p.Pujceno = query.value(0).toInt() == 1 && !query.value(1).isNull() && !query.value(2).isNull();
    if (p.Pujceno) {
        p.Od = query.value(1).toDateTime();
        p.Do = query.value(2).toDateTime();
    }
    return p;
}

std::optional<TRezervace> prekryvajici(const QSqlDatabase &db, int goodsId, const QDateTime &od,
                                       const QDateTime &doCasu, int exceptId)
{
    // Both comparisons are strict, as in RezervaceSePrekryvaji, so the parameters go doCasu first,
    // then od. Example: an existing 10:00–12:00 and a new 12:00–14:00 give 10 < 14 but not 12 >
    // 12, so there is no clash. ID<>? leaves out the edited reservation; a new one passes 0. FIRST
    // 1 with ORDER BY reports the earliest overlapping reservation.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT FIRST 1 %1 FROM RESERVE WHERE ID_ZBOZI=? AND ID<>? "
                                                  "AND OD_CAS < ? AND DO_CAS > ? ORDER BY OD_CAS, ID")
                                       .arg(columns),
                                   db);
    ExecQuery(query, {goodsId, exceptId, doCasu, od});
    if (!query.next())
        return std::nullopt;
    return rezervaceFrom(query);
}
} // namespace

bool RezervaceObdobiPlatne(const QDateTime &od, const QDateTime &doCasu)
{
    return od.isValid() && doCasu.isValid() && od < doCasu;
}

bool RezervaceSePrekryvaji(const QDateTime &od1, const QDateTime &do1, const QDateTime &od2, const QDateTime &do2)
{
    return od1 < do2 && od2 < do1;
}

bool RezervaceKolidujeSVypujckou(const QDateTime &od, const QDateTime &doCasu, const TPujceni &p)
{
    // Both ends count. Example: a rental 8:00–10:00 and a reservation 10:00–11:00 give 10 <= 10
    // and 11 >= 8, so they clash.
    return p.Pujceno && od <= p.Do && doCasu >= p.Od;
}

QString VlastnikText(const QString &firma, const QString &jmeno)
{
    const QString company = firma.trimmed();
    const QString name = jmeno.trimmed();
    if (company.isEmpty())
        return name;
    if (name.isEmpty())
        return company;
    return company + QStringLiteral(", ") + name;
}

bool RezervaceSortField(const QString &field)
{
    static const QStringList fields = {QStringLiteral("ID"), QStringLiteral("OD_CAS"), QStringLiteral("DO_CAS"),
                                       QStringLiteral("VLASTNIK"), QStringLiteral("TEXT")};
    return fields.contains(field);
}

void TRezervaceListModel::Open(int goodsId, const QString &field, bool desc)
{
    // Only the listed fields reach the SQL text; any other name falls back to ID.
    const QString order = RezervaceSortField(field) ? field : QStringLiteral("ID");
    const QString direction = desc ? QStringLiteral(" DESC") : QString();
    // Equal values keep a stable order by ID.
    const TSqlText keys{order == QLatin1String("ID")
                            ? QStringLiteral("SELECT ID FROM RESERVE WHERE ID_ZBOZI=? ORDER BY ID%1").arg(direction)
                            : QStringLiteral("SELECT ID, %1 FROM RESERVE WHERE ID_ZBOZI=? ORDER BY 2%2, 1%2")
                                  .arg(order, direction),
                        {goodsId}};
    // The literal "%1" is left for TPagedQueryModel to fill with a page's IDs, and ID is the key
    // column the pages are matched by.
    TPagedQueryModel::Open(keys, QStringLiteral("SELECT %1 FROM RESERVE WHERE ID IN (%2)").arg(columns, QStringLiteral("%1")),
                           QStringLiteral("ID"));
}

QVariant TRezervaceListModel::data(const QModelIndex &item, int role) const
{
    const QVariant value = TPagedQueryModel::data(item, role);
    // Only DisplayRole date-times are turned into text; other roles keep the QDateTime value.
    if (role == Qt::DisplayRole && value.metaType().id() == QMetaType::QDateTime)
        return DateTimeText(value.toDateTime());
    return value;
}

QList<TRezervace> RezervaceZbozi(int goodsId)
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT %1 FROM RESERVE WHERE ID_ZBOZI=? ORDER BY OD_CAS, ID").arg(columns));
    ExecQuery(query, {goodsId});
    QList<TRezervace> list;
    while (query.next())
        list << rezervaceFrom(query);
    return list;
}

std::optional<TRezervace> ReadRezervace(int id)
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT %1 FROM RESERVE WHERE ID=?").arg(columns));
    ExecQuery(query, {id});
    if (!query.next())
        return std::nullopt;
    return rezervaceFrom(query);
}

std::optional<TPujceni> PujceniZbozi(int goodsId)
{
    return pujceni(DataModule_main().IBDatabase1(), goodsId);
}

void OpenRezervaceZakaznici(QSqlQueryModel *model)
{
    // Rows whose ID or ID_TYP is 0 or below are left out.
    OpenQueryModel(model, QStringLiteral("SELECT ID, FIRMA, JMENO FROM CUSTOMERS WHERE ID>0 AND ID_TYP>0 ORDER BY ID"));
}

TRezervaceUlozeni UlozRezervaci(const TRezervace &rezervace, int turnWaitSeconds)
{
    TRezervaceUlozeni result;
    result.Rezervace = rezervace;
    // A reversed or invalid period returns before any database work or turn-taking.
    if (!RezervaceObdobiPlatne(rezervace.OD_CAS, rezervace.DO_CAS)) {
        result.Vysledek = TRezervaceUlozeni::ObraceneObdobi;
        return result;
    }
    TDataModule_main &main = DataModule_main();
    return WriteInTurn(main, turnWaitSeconds, [&] {
        const QSqlDatabase db = main.IBDatabase1();
        // Starting from a copy of result means a repeated run of this lambda never carries over an
        // outcome set by an earlier run.
        TRezervaceUlozeni found = result;
        const std::optional<TPujceni> rental = pujceni(db, rezervace.ID_ZBOZI);
        if (!rental) {
            found.Vysledek = TRezervaceUlozeni::ZboziNeexistuje;
            return found;
        }
        if (RezervaceKolidujeSVypujckou(rezervace.OD_CAS, rezervace.DO_CAS, *rental)) {
            found.Vysledek = TRezervaceUlozeni::KolizeSVypujckou;
            found.Pujceni = *rental;
            return found;
        }
        if (const auto other = prekryvajici(db, rezervace.ID_ZBOZI, rezervace.OD_CAS, rezervace.DO_CAS, rezervace.ID)) {
            found.Vysledek = TRezervaceUlozeni::KolizeSRezervaci;
            found.Jina = *other;
            return found;
        }
        // An edit leaves REZERVACE and ID_ZBOZI unchanged. Zero changed rows means the reservation
        // has gone and is reported as such.
        if (rezervace.ID > 0) {
            const int changed = ExecWrite(db, QStringLiteral("UPDATE RESERVE SET OD_CAS=?, DO_CAS=?, VLASTNIK=?, TEXT=? WHERE ID=?"),
                                          {rezervace.OD_CAS, rezervace.DO_CAS, rezervace.VLASTNIK, rezervace.TEXT, rezervace.ID});
            if (changed == 0)
                found.Vysledek = TRezervaceUlozeni::RezervaceNeexistuje;
            return found;
        }
        // The count first, as the reservation it counts: both or neither.
        ExecWrite(db, QStringLiteral("UPDATE GOODS SET REZERVACE = CASE WHEN REZERVACE > 0 THEN REZERVACE ELSE 0 END + 1 "
                                     "WHERE ID=?"),
                  {rezervace.ID_ZBOZI});
        // The counter update above treats a null or negative REZERVACE as 0, so such an item ends
        // at 1. The new ID is the highest plus one, so a highest ID of 41 gives 42.
        found.Rezervace.ID = HighestId(db, QStringLiteral("RESERVE")) + 1;
        ExecWrite(db, QStringLiteral("INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, VLASTNIK, TEXT, ID_ZBOZI) VALUES (?, ?, ?, ?, ?, ?)"),
                  {found.Rezervace.ID, rezervace.OD_CAS, rezervace.DO_CAS, rezervace.VLASTNIK, rezervace.TEXT,
                   rezervace.ID_ZBOZI});
        return found;
    });
}

void DeleteReservation(int reservationId, int turnWaitSeconds)
{
    TDataModule_main &main = DataModule_main();
    WriteInTurn(main, turnWaitSeconds, [&] {
        const QSqlDatabase db = main.IBDatabase1();
        // The counter is lowered first, through the reservation's own row, while that row still
        // exists. For a missing ID the subquery finds nothing, so no GOODS row changes and the
        // DELETE removes nothing. A count of 0 stays 0.
        ExecWrite(db, QStringLiteral("UPDATE GOODS SET REZERVACE = CASE WHEN REZERVACE > 0 THEN REZERVACE - 1 ELSE 0 END "
                                     "WHERE ID=(SELECT ID_ZBOZI FROM RESERVE WHERE ID=?)"),
                  {reservationId});
        ExecWrite(db, QStringLiteral("DELETE FROM RESERVE WHERE ID=?"), {reservationId});
    });
}
