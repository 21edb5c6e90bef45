/*
 * Reads and saves rentals. ReadRent gathers a RENT row and its fifteen goods slots (RENT_GOOD rows
 * joined to GOODS). InsertRent, UpdateRent, ReturnRent and DeleteRent each change RENT, RENT_GOOD,
 * GOODS and CUSTOMERS within one writeInTransaction call, which runs the work through WriteInTurn.
 * During one attempt, runWrite keeps one prepared statement per SQL text in m_prepared. Failures
 * leave as ERentSaveError (carrying the slot entry they concern), as EWriteConflict, or as
 * ERentSaveError::Busy when the turn is busy. Edits reread the stored rental inside the
 * transaction and refuse it when its state or customer has changed. Two availability reads mark
 * goods as out or reserved for a period.
 */
#include "data/datmod_vypujka.h"
#include "app/clock.h"
#include "app/instance.h"
#include "app/globalres.h"
#include "app/writework.h"
#include "data/rezervace.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <type_traits>
#include <utility>

namespace {

// A NULL column gives an invalid QDate; otherwise only the date part of the stored date-time is
// kept.
QDate optionalDate(const QVariant &value)
{
    return value.isNull() ? QDate() : value.toDateTime().date();
}

// A date column's value: midnight of the date, or NULL for no date.
QVariant dateValue(const QDate &date)
{
    // The null is typed as a date-time, so the bound parameter still carries the column's type.
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

// Executes one write, prepared inside the running transaction, with bound values; `entry`
// is the booked goods entry the statement belongs to (0 for none). Returns the number of
// rows it changed.
int execWrite(QSqlQuery &query, const QVariantList &values, int entry = 0)
{
    // The index name is tested first, so a duplicate EVID_CISLO becomes EvidUsed. Any other
    // failure is either a write conflict or a Statement error that names the entry.
    if (const auto failed = BindAndExec(query, values)) {
        const QSqlError error = *failed;
        if (error.databaseText().contains(QLatin1String("IDX_RENT_EVID_CISLO"), Qt::CaseInsensitive))
            throw ERentSaveError(ERentSaveError::EvidUsed, entry, DatabaseErrorText(error));
        if (IsWriteConflict(error))
            throw EWriteConflict(DatabaseErrorText(error));
        throw ERentSaveError(ERentSaveError::Statement, entry, DatabaseErrorText(error));
    }
    // Callers use this count to tell a missing or already-rented row from one that was written.
    return query.numRowsAffected();
}

using TColumnValues = QList<std::pair<QString, QVariant>>;

// The names and the values come from the same pairs in the same order, so the Nth name matches the
// Nth bound value.
QStringList columnNames(const TColumnValues &columns)
{
    QStringList names;
    for (const auto &column : columns)
        names << column.first;
    return names;
}

QVariantList columnValues(const TColumnValues &columns)
{
    QVariantList values;
    for (const auto &column : columns)
        values << column.second;
    return values;
}

// The RENT columns a save writes for a new and for an edited rental alike.
TColumnValues rentColumns(const TRentRow &row, int state, int userId)
{
    // ID, ID_ZAK, USER_PUJC, the slot columns and VRACENO_KDY are left out. InsertRent adds the
    // first four itself, and an edit leaves them as stored.
    return {{QStringLiteral("STAV_PUJC"), state},
            {QStringLiteral("CENA_CELK"), row.CENA_CELK},
            {QStringLiteral("ZALOHA_CELK"), row.ZALOHA_CELK},
            {QStringLiteral("EVID_CISLO"), row.EVID_CISLO},
            {QStringLiteral("PUJC_OD"), row.PUJC_OD},
            {QStringLiteral("PUJC_DO"), row.PUJC_DO},
            {QStringLiteral("SLEVA"), row.SLEVA},
            {QStringLiteral("ZAK_JMENO"), row.ZAK_JMENO},
            {QStringLiteral("ZAK_FIRMA"), row.ZAK_FIRMA},
            {QStringLiteral("ZAK_ICO"), row.ZAK_ICO},
            {QStringLiteral("ZAK_DIC"), row.ZAK_DIC},
            {QStringLiteral("ZAK_CISLOOP"), row.ZAK_CISLOOP},
            {QStringLiteral("ZAK_VYSTAVOP"), row.ZAK_VYSTAVOP},
            {QStringLiteral("ZAK_RODNEC"), row.ZAK_RODNEC},
            {QStringLiteral("ZAK_FULICE"), row.ZAK_FULICE},
            {QStringLiteral("ZAK_FCISLO"), row.ZAK_FCISLO},
            {QStringLiteral("ZAK_FMESTO"), row.ZAK_FMESTO},
            {QStringLiteral("ZAK_FPSC"), row.ZAK_FPSC},
            {QStringLiteral("ZAK_TEL"), row.ZAK_TEL},
            {QStringLiteral("ZAK_OSTATNI"), row.ZAK_OSTATNI},
            {QStringLiteral("ZAK_DENVYDANIOP"), dateValue(row.ZAK_DENVYDANIOP)},
            {QStringLiteral("ZAS_JMENO"), row.ZAS_JMENO},
            {QStringLiteral("ZAS_CISLOOP"), row.ZAS_CISLOOP},
            {QStringLiteral("ZAS_VYSTAVOP"), row.ZAS_VYSTAVOP},
            {QStringLiteral("ZAS_RODNEC"), row.ZAS_RODNEC},
            {QStringLiteral("ZAS_DENVYDANIOP"), dateValue(row.ZAS_DENVYDANIOP)},
            {QStringLiteral("USER_EDIT"), userId}};
}

// A rental out now stands for one rental out of its register customer; a negative count
// (never rented) counts as none.
const QString lowerRentalsOut =
    QStringLiteral("AKT_PUJC = CASE WHEN AKT_PUJC > 0 THEN AKT_PUJC - 1 ELSE 0 END");
} // namespace

TDataModule_vypujcka &DataModule_vypujcka()
{
    return TProgramInstance<TDataModule_vypujcka>::Get();
}

void SetDataModule_vypujcka(TDataModule_vypujcka *module)
{
    TProgramInstance<TDataModule_vypujcka>::Set(module);
}

TDataModule_vypujcka::TDataModule_vypujcka(TDataModule_main &main, QObject *parent)
    : QObject(parent), m_main(main)
{
    main.RegisterGroup(TDataGroup::Rents, this);
}

TDataModule_vypujcka::~TDataModule_vypujcka()
{
    TProgramInstance<TDataModule_vypujcka>::Forget(this);
}

// The module has no standing query; every method below queries on demand.
void TDataModule_vypujcka::OpenQueries()
{
}

void TDataModule_vypujcka::CloseQueries()
{
}

int TDataModule_vypujcka::MaxEvidCislo() const
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT MAX(EVID_CISLO) FROM RENT"), db());
    ExecQuery(query);
    // An empty table gives NULL, which reads as 0.
    return query.next() ? query.value(0).toInt() : 0;
}

bool TDataModule_vypujcka::EvidCisloUsed(int number) const
{
    // The single row of RDB$DATABASE comes back only when some rental has the number.
    QSqlQuery query = PrepareQuery(QStringLiteral(
        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM RENT WHERE EVID_CISLO=?)"), db());
    ExecQuery(query, {number});
    return query.next();
}

std::optional<TRentRow> TDataModule_vypujcka::ReadRent(int id) const
{
    // The reads below take the columns in exactly this order, so a column added or moved here must
    // be added or moved there too.
    QSqlQuery rent = PrepareQuery(QStringLiteral(
        "SELECT ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, SLEVA, CENA_CELK, ZALOHA_CELK, ID_ZAK, "
        "ZAK_JMENO, ZAK_FIRMA, ZAK_ICO, ZAK_DIC, ZAK_CISLOOP, ZAK_VYSTAVOP, ZAK_RODNEC, ZAK_FULICE, "
        "ZAK_FCISLO, ZAK_FMESTO, ZAK_FPSC, ZAK_TEL, ZAK_OSTATNI, ZAK_DENVYDANIOP, ZAS_JMENO, "
        "ZAS_CISLOOP, ZAS_VYSTAVOP, ZAS_RODNEC, ZAS_DENVYDANIOP, ID_ZBOZI1, ID_ZBOZI2, ID_ZBOZI3, "
        "ID_ZBOZI4, ID_ZBOZI5, ID_ZBOZI6, ID_ZBOZI7, ID_ZBOZI8, ID_ZBOZI9, ID_ZBOZI10, ID_ZBOZI11, "
        "ID_ZBOZI12, ID_ZBOZI13, ID_ZBOZI14, ID_ZBOZI15, VRACENO_KDY FROM RENT WHERE ID=?"), db());
    ExecQuery(rent, {id});
    if (!rent.next())
        return std::nullopt;

    TRentRow row;
    int c = 0;
    // Each call returns the current column and moves on to the next.
    auto next = [&rent, &c] { return rent.value(c++); };
    row.ID = next().toInt();
    row.EVID_CISLO = next().toInt();
    row.STAV_PUJC = next().toInt();
    row.PUJC_OD = next().toDateTime();
    row.PUJC_DO = next().toDateTime();
    row.SLEVA = next().toInt();
    row.CENA_CELK = next().toDouble();
    row.ZALOHA_CELK = next().toInt();
    row.ID_ZAK = next().toInt();
    for (QString *text : {&row.ZAK_JMENO, &row.ZAK_FIRMA, &row.ZAK_ICO, &row.ZAK_DIC, &row.ZAK_CISLOOP,
                          &row.ZAK_VYSTAVOP, &row.ZAK_RODNEC, &row.ZAK_FULICE, &row.ZAK_FCISLO,
                          &row.ZAK_FMESTO, &row.ZAK_FPSC, &row.ZAK_TEL, &row.ZAK_OSTATNI})
        *text = next().toString();
    row.ZAK_DENVYDANIOP = optionalDate(next());
    for (QString *text : {&row.ZAS_JMENO, &row.ZAS_CISLOOP, &row.ZAS_VYSTAVOP, &row.ZAS_RODNEC})
        *text = next().toString();
    row.ZAS_DENVYDANIOP = optionalDate(next());
    // ID_ZBOZI1 to ID_ZBOZI15 hold RENT_GOOD IDs, not goods IDs; a negative value reads as 0, an
    // empty slot.
    for (TRentSlot &slot : row.Slots)
        slot.RentGoodId = qMax(0, next().toInt());
    row.VRACENO_KDY = next().toDateTime();

    // The slotRows' RENT_GOOD rows with their items, fetched in one statement.
    QString placeholders;
    // There are always fifteen marks, one per slot, so the statement text is the same for every
    // rental.
    for (int i = 0; i < TRentRow::SlotCount; ++i)
        placeholders += i ? QStringLiteral(", ?") : QStringLiteral("?");
    QSqlQuery slotRows = PrepareQuery(QStringLiteral(
        "SELECT P.ID, P.ID_ZBOZI, P.CENA1, P.CENA2, P.CENA3, P.ZALOHA, P.POZNAMKA, "
        "CASE WHEN G.ID IS NULL THEN 0 ELSE 1 END, %1 "
        "FROM RENT_GOOD P LEFT JOIN GOODS G ON P.ID_ZBOZI=G.ID WHERE P.ID>0 AND P.ID IN (%2)")
                                       .arg(ZboziColumns(QStringLiteral("G")), placeholders), db());
    // Empty slots bind 0, which P.ID>0 keeps out of the result.
    for (int i = 0; i < TRentRow::SlotCount; ++i)
        slotRows.bindValue(i, row.Slots[i].RentGoodId);
    ExecQuery(slotRows);
    while (slotRows.next()) {
        const int rentGoodId = slotRows.value(0).toInt();
        // The loop does not stop at the first match, so every slot naming the same RENT_GOOD row
        // gets its values.
        for (TRentSlot &slot : row.Slots) {
            if (slot.RentGoodId != rentGoodId)
                continue;
            slot.GoodsId = slotRows.value(1).toInt();
            slot.CENA1 = slotRows.value(2).toInt();
            slot.CENA2 = slotRows.value(3).toInt();
            slot.CENA3 = slotRows.value(4).toInt();
            slot.ZALOHA = slotRows.value(5).toInt();
            slot.POZNAMKA = slotRows.value(6).toString();
            // When no GOODS row exists, the LEFT JOIN gives NULLs; the item keeps its default
            // fields, but its ID still names the missing goods.
            slot.GoodsFound = slotRows.value(7).toInt() == 1;
            if (slot.GoodsFound)
                slot.Zbozi = ZboziFromRecord(slotRows.record(), 8);
            slot.Zbozi.ID = slot.GoodsId;
        }
    }
    return row;
}

// ---------------------------------------------------------------- writing

int TDataModule_vypujcka::runWrite(const QString &sql, const QVariantList &values, int entry)
{
    // Prepared once in the write's transaction, executed again with new values (the goods
    // of fifteen slots are fifteen executions of one statement).
    auto prepared = m_prepared.find(sql);
    // For the same text, the same prepared query is reused; only the bound values change between
    // executions.
    if (prepared == m_prepared.end())
        prepared = m_prepared.insert(sql, PrepareQuery(sql, db()));
    return execWrite(*prepared, values, entry);
}

template <class Write>
auto TDataModule_vypujcka::writeInTransaction(Write write)
{
    // Whatever `write` returns is passed back through WriteInTurn. A busy turn becomes
    // ERentSaveError::Busy with entry 0, and other exceptions pass through unchanged.
    try {
        return WriteInTurn(m_main, WriteTurnWaitSeconds, [&] {
            // A statement cannot outlive its transaction: none is kept past this attempt.
            struct TForget
            {
                QHash<QString, QSqlQuery> &Prepared;
                // The destructor also runs when `write` throws, so no attempt leaves a prepared
                // statement behind for the next one.
                ~TForget() { Prepared.clear(); }
            } forget{m_prepared};
            return write();
        });
    } catch (const EWriteBusy &busy) {
        throw ERentSaveError(ERentSaveError::Busy, 0, busy.message(), busy.UserText);
    }
}

// The rental as stored now, which must still be in `state` with the same customer.
TRentRow TDataModule_vypujcka::storedRent(const TRentRow &row, int state)
{
    // The rental is read inside the transaction, so the check sees what the save is about to
    // change. For example, a rental returned meanwhile (state 0) makes an edit expecting state 1
    // fail with RentChanged.
    const std::optional<TRentRow> stored = ReadRent(row.ID);
    if (!stored || stored->STAV_PUJC != state || stored->ID_ZAK != row.ID_ZAK)
        throw ERentSaveError(ERentSaveError::RentChanged, 0, QStringLiteral("RENT %1 changed").arg(row.ID));
    return *stored;
}

// The prices, deposit and note of each stored slot as `row` holds them.
void TDataModule_vypujcka::updateSlots(const TRentRow &row, const TRentRow &stored)
{
    for (int n = 0; n < TRentRow::SlotCount; ++n) {
        // The stored slot IDs decide which rows are written. A slot that is empty in the stored
        // rental is skipped even when `row` fills it, so an edit changes prices but never adds
        // goods.
        const int id = stored.Slots[n].RentGoodId;
        if (id <= 0)
            continue;
        const TRentSlot &slot = row.Slots[n];
        runWrite(QStringLiteral("UPDATE RENT_GOOD SET CENA1=?, CENA2=?, CENA3=?, ZALOHA=?, POZNAMKA=? WHERE ID=?"),
                  {slot.CENA1, slot.CENA2, slot.CENA3, slot.ZALOHA, slot.POZNAMKA, id});
    }
}

void TDataModule_vypujcka::updateRentRow(const TRentRow &row, int state, int userId)
{
    const TColumnValues columns = rentColumns(row, state, userId);
    QVariantList values = columnValues(columns);
    values << row.ID;
    // With columns A and B, the join gives "A=?, B" and the pattern's "=?" completes it to "UPDATE
    // RENT SET A=?, B=? WHERE ID=?", with the ID bound last.
    runWrite(QStringLiteral("UPDATE RENT SET %1=? WHERE ID=?").arg(columnNames(columns).join(QStringLiteral("=?, "))),
              values);
}

int TDataModule_vypujcka::InsertRent(const TRentRow &row, int userId)
{
    return writeInTransaction([&] {
        // Both IDs are the highest stored ID plus one, read inside the turn. AfterIdsRead, when
        // set, runs between reading the IDs and writing.
        int nextSlotId = HighestId(db(), QStringLiteral("RENT_GOOD")) + 1;
        const int rentId = HighestId(db(), QStringLiteral("RENT")) + 1;
        if (AfterIdsRead)
            AfterIdsRead();

        std::array<int, TRentRow::SlotCount> slotIds{};
        int entry = 0;
        // Goods are packed to the front. With goods in slots 2 and 5 and nextSlotId 41, they
        // become entries 1 and 2 with RENT_GOOD IDs 41 and 42, stored in ID_ZBOZI1 and ID_ZBOZI2;
        // the other slot columns stay 0.
        for (const TRentSlot &slot : row.Slots) {
            if (slot.GoodsId <= 0)
                continue;
            slotIds[entry] = nextSlotId++;
            ++entry;
            runWrite(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA, POZNAMKA) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {slotIds[entry - 1], slot.GoodsId, slot.CENA1, slot.CENA2, slot.CENA3, slot.ZALOHA, slot.POZNAMKA},
                      entry);
            // Only an item that is not out: another workstation may have rented it since
            // the editor was opened.
            const int marked = runWrite(QStringLiteral("UPDATE GOODS SET PUJCENI=1, PUJCENO_OD=?, PUJCENO_DO=? "
                                                              "WHERE ID=? AND (PUJCENI IS NULL OR PUJCENI < 1)"),
                                         {row.PUJC_OD, row.PUJC_DO, slot.GoodsId}, entry);
            // A goods ID with no GOODS row also changes no row, so it is reported as GoodsOut as
            // well.
            if (marked == 0)
                throw ERentSaveError(ERentSaveError::GoodsOut, entry, QStringLiteral("GOODS %1 is out").arg(slot.GoodsId));
        }

        if (row.ID_ZAK > 0) {
            // A NULL or negative count restarts at 0 before one is added: -2 becomes 1 and 4
            // becomes 5. The rental's total is added to the customer's earnings at this point.
            const int counted = runWrite(
                QStringLiteral("UPDATE CUSTOMERS SET AKT_PUJC = CASE WHEN AKT_PUJC IS NULL OR AKT_PUJC < 0 THEN 0 "
                                     "ELSE AKT_PUJC END + 1, VYDELANO = COALESCE(VYDELANO, 0) + ? WHERE ID=?"),
                {row.CENA_CELK, row.ID_ZAK});
            // Zero rows means the customer record no longer exists.
            if (counted == 0)
                throw ERentSaveError(ERentSaveError::RentChanged, 0, QStringLiteral("CUSTOMERS %1 is gone").arg(row.ID_ZAK));
        }

        // A new rental is stored in state 1, out. The ID comes first, and the customer, the
        // issuing user and the fifteen slot IDs follow the shared columns; a negative customer ID
        // is stored as 0.
        TColumnValues columns = rentColumns(row, 1, userId);
        columns.prepend({QStringLiteral("ID"), rentId});
        columns << std::pair{QStringLiteral("ID_ZAK"), QVariant(qMax(0, row.ID_ZAK))}
                << std::pair{QStringLiteral("USER_PUJC"), QVariant(userId)};
        for (int n = 0; n < TRentRow::SlotCount; ++n)
            columns << std::pair{QStringLiteral("ID_ZBOZI%1").arg(n + 1), QVariant(slotIds[n])};
        QStringList marks;
        // One mark is made per column, so the marks and the values always have the same length.
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        runWrite(QStringLiteral("INSERT INTO RENT (%1) VALUES (%2)")
                            .arg(columnNames(columns).join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                  columnValues(columns));
        return rentId;
    });
}

void TDataModule_vypujcka::UpdateRent(const TRentRow &row, int userId)
{
    writeInTransaction([&] {
        // The stored state must equal the edited one, so this method never changes a rental's
        // state.
        const TRentRow stored = storedRent(row, row.STAV_PUJC);
        updateSlots(row, stored);
        // Only an out rental's goods get the new dates, and only the goods that the stored slots
        // name.
        if (row.STAV_PUJC == 1) {
            for (int n = 0; n < TRentRow::SlotCount; ++n)
                if (stored.Slots[n].GoodsId > 0)
                    runWrite(QStringLiteral("UPDATE GOODS SET PUJCENI=1, PUJCENO_OD=?, PUJCENO_DO=? WHERE ID=?"),
                              {row.PUJC_OD, row.PUJC_DO, stored.Slots[n].GoodsId});
        }
        updateRentRow(row, row.STAV_PUJC, userId);
    });
}

void TDataModule_vypujcka::ReturnRent(const TRentRow &row, int userId)
{
    writeInTransaction([&] {
        // Only a rental stored as out (state 1) can be returned.
        const TRentRow stored = storedRent(row, 1);
        updateSlots(row, stored);
        // Each item earns the rental's whole total.
        for (int n = 0; n < TRentRow::SlotCount; ++n)
            if (stored.Slots[n].GoodsId > 0)
                runWrite(QStringLiteral("UPDATE GOODS SET PUJCENI=0, POCET_PUJC = COALESCE(POCET_PUJC, 0) + 1, "
                                               "VYDELANO = COALESCE(VYDELANO, 0) + ?, PUJCENO_OD=NULL, PUJCENO_DO=NULL "
                                               "WHERE ID=?"),
                          {row.CENA_CELK, stored.Slots[n].GoodsId});
        // The customer is taken from the stored row. For example, AKT_PUJC 3 becomes 2, and 0 or
        // NULL becomes 0; POCET_PRONAJMU counts one more finished rental.
        if (stored.ID_ZAK > 0)
            runWrite(QStringLiteral("UPDATE CUSTOMERS SET %1, POCET_PRONAJMU = COALESCE(POCET_PRONAJMU, 0) + 1, "
                                           "VYDELANO = COALESCE(VYDELANO, 0) + ? WHERE ID=?")
                                .arg(lowerRentalsOut),
                      {row.CENA_CELK, stored.ID_ZAK});
        // The row is written in state 0 and is then stamped with the return time from Now() in a
        // second statement.
        updateRentRow(row, 0, userId);
        runWrite(QStringLiteral("UPDATE RENT SET VRACENO_KDY=? WHERE ID=?"), {Now(), row.ID});
    });
}

void TDataModule_vypujcka::DeleteRent(int rentId)
{
    writeInTransaction([&] {
        const std::optional<TRentRow> stored = ReadRent(rentId);
        // A rental that is already gone is not an error, and nothing is written.
        if (!stored)
            return;
        // Only an out rental gives back its goods and its count at the customer.
        if (stored->STAV_PUJC == 1) {
            if (stored->ID_ZAK > 0)
                runWrite(QStringLiteral("UPDATE CUSTOMERS SET %1 WHERE ID=?").arg(lowerRentalsOut), {stored->ID_ZAK});
            // PUJCENI is lowered by one rather than cleared, and a value of 0 or less stays as it
            // is.
            for (const TRentSlot &slot : stored->Slots)
                if (slot.GoodsId > 0)
                    runWrite(QStringLiteral("UPDATE GOODS SET PUJCENI = CASE WHEN PUJCENI > 0 THEN PUJCENI - 1 "
                                                   "ELSE PUJCENI END, PUJCENO_OD=NULL, PUJCENO_DO=NULL WHERE ID=?"),
                              {slot.GoodsId});
        }
        // The slot rows are deleted before the rental row that names them.
        for (const TRentSlot &slot : stored->Slots)
            if (slot.RentGoodId > 0)
                runWrite(QStringLiteral("DELETE FROM RENT_GOOD WHERE ID=?"), {slot.RentGoodId});
        runWrite(QStringLiteral("DELETE FROM RENT WHERE ID=?"), {rentId});
    });
}

std::optional<TRezervace> TDataModule_vypujcka::CollidingReservation(int goodsId, const QDateTime &from,
                                                                     const QDateTime &until) const
{
    // Overlap with both bounds included: the reservation starts no later than the rental
    // ends and ends no earlier than it starts.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT FIRST 1 ID, ID_ZBOZI, OD_CAS, DO_CAS, VLASTNIK FROM RESERVE "
                                                  "WHERE ID_ZBOZI=? AND OD_CAS <= ? AND DO_CAS >= ? ORDER BY ID"),
                                   db());
    // The binding order is until, then from, to match the two marks. For example, a rental from
    // the 1st to the 5th collides with a reservation from the 5th to the 8th. Among several
    // matches, the lowest reservation ID is returned.
    ExecQuery(query, {goodsId, until, from});
    if (!query.next())
        return std::nullopt;
    return TRezervace{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toDateTime(),
                      query.value(3).toDateTime(), query.value(4).toString()};
}

// Returns the statement and its values without running them; DostupnostZbozi runs them. The second
// column is 1 for an out item, with its planned return, and 2 for a reserved item, with the
// earliest overlapping start, one row per item.
TSqlText TDataModule_vypujcka::DostupnostZboziSql(const QDateTime &from, const QDateTime &until, int ownRentId)
{
    // An item out carries the flag and the planned return the save of its rental gave it
    // (the same flag the save refuses an item by); the rental's own goods are found through
    // the key of its slot rows. The reservations that overlap the period as
    // CollidingReservation finds one.
    return {QStringLiteral("SELECT G.ID, 1, G.PUJCENO_DO FROM GOODS G WHERE G.PUJCENI = 1 "
                           "AND NOT EXISTS (SELECT 1 FROM RENT_SLOT S WHERE S.ID_VYP = ? AND S.ID_ZBOZI = G.ID) "
                           "UNION ALL "
                           "SELECT V.ID_ZBOZI, 2, MIN(V.OD_CAS) FROM RESERVE V "
                           "WHERE V.OD_CAS <= ? AND V.DO_CAS >= ? GROUP BY V.ID_ZBOZI"),
            {ownRentId, until, from}};
}

QHash<int, TDostupnost> TDataModule_vypujcka::DostupnostZbozi(const QDateTime &from, const QDateTime &until,
                                                               int ownRentId) const
{
    const TSqlText statement = DostupnostZboziSql(from, until, ownRentId);
    QSqlQuery query = PrepareQuery(statement.Sql, db());
    ExecQuery(query, statement.Values);
    QHash<int, TDostupnost> marks;
    while (query.next()) {
        const int id = query.value(0).toInt();
        // An out row always wins: it overwrites a reserved mark, while a reserved row is added
        // only when the item has no mark yet, whichever row comes first. The reserved mark keeps
        // no date.
        if (query.value(1).toInt() == 1)
            marks.insert(id, {TDostupnost::Vypujceno, query.value(2).toDateTime()});
        else if (!marks.contains(id))
            marks.insert(id, {TDostupnost::Rezervovano, QDateTime()});
    }
    return marks;
}

void TDataModule_vypujcka::DeleteReservation(int reservationId)
{
    // The shared reservation delete runs with this module's wait, and a busy turn is reported as
    // ERentSaveError::Busy, as in the saves.
    try {
        ::DeleteReservation(reservationId, WriteTurnWaitSeconds);
    } catch (const EWriteBusy &busy) {
        throw ERentSaveError(ERentSaveError::Busy, 0, busy.message(), busy.UserText);
    }
}
