/*
 * Reads and writes the lessor's single LORMEN row (ID 1), the contract texts in TEXT_CONTRACT, and
 * a rental's contract with its customer and goods. Reads are plain prepared queries. Each
 * contract-text write goes through WriteInTurn, which takes the workstation's write turn. The
 * lessor update instead runs its own retrying transaction, because that turn is itself a lock on
 * the lessor's row. ReadContract fills a TRentContract row, and the row's accessors then look its
 * columns up by name.
 */
#include "data/datmod_my.h"

#include "app/globalres.h"
#include "app/writework.h"

#include <QSqlQuery>

namespace {
// UpdateLessor pairs each column here with the value at the same index in lessorValues, so the two
// lists must change together.
const char *const lessorColumns[] = {"NAZEV", "JMENO", "ICO", "DIC", "ULICE", "CISLO", "MESTO", "PSC", "TEL1", "TEL2",
                                     "TEL3", "EMAIL", "WEB", "UCET1_POPIS", "UCET2_POPIS", "UCET3_POPIS",
                                     "UCET1_CISLO", "UCET2_CISLO", "UCET3_CISLO", "TEXT"};

// The lessor's values in the order of lessorColumns.
QVariantList lessorValues(const TLessor &l)
{
    // The three account descriptions come before the three account numbers, matching the column
    // order above.
    return {l.NAZEV, l.JMENO, l.ICO, l.DIC, l.ULICE, l.CISLO, l.MESTO, l.PSC, l.TEL1, l.TEL2, l.TEL3, l.EMAIL, l.WEB,
            l.UCET_POPIS[0], l.UCET_POPIS[1], l.UCET_POPIS[2], l.UCET_CISLO[0], l.UCET_CISLO[1], l.UCET_CISLO[2], l.TEXT};
}

// Expects ID, description and text at positions 0 to 2. Both TEXT_CONTRACT queries select them
// that way, with COALESCE turning nulls into empty strings.
TTextSmlouv textFrom(const QSqlQuery &query)
{
    TTextSmlouv text;
    text.ID = query.value(0).toInt();
    text.Popis = query.value(1).toString();
    text.Text = query.value(2).toString();
    return text;
}

// The customer record's columns the contract prints.
const char *const customerColumns =
    "X.ID AS X_ID, X.JMENO, X.FIRMA, X.ICO, X.DIC, X.FA_ULICE, X.FA_CISLO, X.FA_MESTO, X.FA_PSC, X.TEL1, X.TEL2, "
    "X.TEL3, X.DA1_ULICE, X.DA2_ULICE, X.DA3_ULICE, X.DA1_CISLO, X.DA2_CISLO, X.DA3_CISLO, X.DA1_MESTO, X.DA2_MESTO, "
    "X.DA3_MESTO, X.DA1_PSC, X.DA2_PSC, X.DA3_PSC, X.VYDANO_OP, X.CISLO_OP, X.DENVYDANI_OP, X.TISK, X.RODNE_CIS, X.EMAIL";
} // namespace

// A column the row lacks gives an invalid QVariant, so the result is an empty string, and 0 for
// Number and Amount.
QString TRentContract::Text(const char *column) const
{
    return Row.value(QLatin1String(column)).toString();
}

int TRentContract::Number(const char *column) const
{
    return Row.value(QLatin1String(column)).toInt();
}

double TRentContract::Amount(const char *column) const
{
    return Row.value(QLatin1String(column)).toDouble();
}

QDateTime TRentContract::DateTime(const char *column) const
{
    const QVariant value = Row.value(QLatin1String(column));
    // A null column becomes an invalid QDateTime rather than whatever the conversion of a null
    // value would give.
    return value.isNull() ? QDateTime() : value.toDateTime();
}

// A database without the ID 1 row yields a TLessor whose fields are all empty.
TLessor ReadLessorRow(const QSqlDatabase &db)
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT * FROM LORMEN WHERE ID = 1"), db);
    ExecQuery(query);
    TLessor lessor;
    if (!query.next())
        return lessor;
    auto v = [&](const QString &name) { return query.value(name).toString(); };
    lessor.NAZEV = v(QStringLiteral("NAZEV"));
    lessor.JMENO = v(QStringLiteral("JMENO"));
    lessor.ULICE = v(QStringLiteral("ULICE"));
    lessor.CISLO = v(QStringLiteral("CISLO"));
    lessor.MESTO = v(QStringLiteral("MESTO"));
    lessor.PSC = v(QStringLiteral("PSC"));
    lessor.STAT = v(QStringLiteral("STAT"));
    lessor.ICO = v(QStringLiteral("ICO"));
    lessor.DIC = v(QStringLiteral("DIC"));
    lessor.TEL1 = v(QStringLiteral("TEL1"));
    lessor.TEL2 = v(QStringLiteral("TEL2"));
    lessor.TEL3 = v(QStringLiteral("TEL3"));
    lessor.EMAIL = v(QStringLiteral("EMAIL"));
    lessor.WEB = v(QStringLiteral("WEB"));
    lessor.TEXT = v(QStringLiteral("TEXT"));
    for (int i = 0; i < 3; ++i) {
        // Builds UCET1_CISLO to UCET3_CISLO; i = 0 reads UCET1 into index 0.
        lessor.UCET_CISLO[i] = v(QStringLiteral("UCET%1_CISLO").arg(i + 1));
        lessor.UCET_POPIS[i] = v(QStringLiteral("UCET%1_POPIS").arg(i + 1));
    }
    return lessor;
}

TDataModule_my::TDataModule_my(TDataModule_main &main)
    : m_main(main)
{
}

TLessor TDataModule_my::ReadLessor() const
{
    return ReadLessorRow(db());
}

// The lessor counts as unset only when its name is blank or still NewDatabaseLessorName and every
// listed detail is blank after trimming. For example, a name "Rentals" returns false at once,
// while the placeholder name with TEL1 "123" returns false in the loop. TEXT, STAT and the account
// descriptions are not checked.
bool IsLessorUnset(const TLessor &l)
{
    if (!l.NAZEV.trimmed().isEmpty() && l.NAZEV != NewDatabaseLessorName)
        return false;
    for (const QString *detail : {&l.JMENO, &l.ULICE, &l.CISLO, &l.MESTO, &l.PSC, &l.ICO, &l.DIC, &l.TEL1, &l.TEL2,
                                  &l.TEL3, &l.EMAIL, &l.WEB, &l.UCET_CISLO[0], &l.UCET_CISLO[1], &l.UCET_CISLO[2]})
        if (!detail->trimmed().isEmpty())
            return false;
    return true;
}

void TDataModule_my::UpdateLessor(const TLessor &lessor, const std::function<void(const QSqlDatabase &)> &alsoWrite)
{
    // Builds "NAZEV=?,JMENO=?,..." for the update, plus the column and placeholder lists for the
    // insert, all in lessorColumns order.
    QStringList assignments, columns, marks;
    for (const char *column : lessorColumns) {
        assignments << QLatin1String(column) + QStringLiteral("=?");
        columns << QLatin1String(column);
        marks << QStringLiteral("?");
    }
    const QVariantList values = lessorValues(lessor);
    // The workstations' write turn is a lock on this very row, so this write takes no turn:
    // it waits for a turn another workstation holds, and is tried again when another
    // workstation saved the lessor meanwhile.
    for (int attempt = 1;; ++attempt) {
        try {
            m_main.CommitWork();
            TWorkTransaction work(m_main);
            const QSqlDatabase db = m_main.IBDatabase1();
            // An update that touches no row means the row is missing, so the same values are
            // inserted with ID 1.
            if (ExecWrite(db, QStringLiteral("UPDATE LORMEN SET %1 WHERE ID=1").arg(assignments.join(QLatin1Char(','))), values) == 0) {
                // A database without the lessor's row gets it.
                ExecWrite(db, QStringLiteral("INSERT INTO LORMEN (ID, %1) VALUES (1, %2)")
                                  .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                          values);
            }
            // The caller's extra writes run in the same transaction, so they are committed
            // together with the lessor.
            if (alsoWrite)
                alsoWrite(db);
            work.Commit();
            return;
        } catch (const EWriteConflict &conflict) {
            // Conflicts before MinAttempts loop into another attempt. The last one is rethrown as
            // EDatabaseError with the busy text shown to the user.
            if (attempt >= TWriteRetry::MinAttempts)
                throw EDatabaseError(conflict.message(), LanguageString.STR_DB_BUSY);
        }
    }
}

QList<TTextSmlouv> TDataModule_my::TextContracts() const
{
    // Lists every text in ID order, with a null description or text read as empty.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT ID, COALESCE(POPIS, ''), COALESCE(TEXT, '') FROM TEXT_CONTRACT ORDER BY ID"), db());
    ExecQuery(query);
    QList<TTextSmlouv> texts;
    while (query.next())
        texts << textFrom(query);
    return texts;
}

std::optional<TTextSmlouv> TDataModule_my::TextContract(int id) const
{
    QSqlQuery query = PrepareQuery(
        QStringLiteral("SELECT ID, COALESCE(POPIS, ''), COALESCE(TEXT, '') FROM TEXT_CONTRACT WHERE ID = ?"), db());
    ExecQuery(query, {id});
    if (!query.next())
        return std::nullopt;
    return textFrom(query);
}

int TDataModule_my::InsertTextContract(const QString &popis, const QString &text)
{
    return WriteInTurn(m_main, WriteTurnWaitSeconds, [&] {
        const QSqlDatabase db = m_main.IBDatabase1();
        // The new ID is the highest existing one plus one, computed inside the write turn; with
        // highest 4 the text gets 5, and an empty table gives 1 if HighestId returns 0 there.
        const int id = HighestId(db, QStringLiteral("TEXT_CONTRACT")) + 1;
        ExecWrite(db, QStringLiteral("INSERT INTO TEXT_CONTRACT (ID, POPIS, TEXT) VALUES (?, ?, ?)"), {id, popis, text});
        return id;
    });
}

bool TDataModule_my::UpdateTextContract(int id, const QString &popis, const QString &text)
{
    return WriteInTurn(m_main, WriteTurnWaitSeconds, [&] {
        // Returns false when no text has this ID.
        return ExecWrite(m_main.IBDatabase1(), QStringLiteral("UPDATE TEXT_CONTRACT SET POPIS=?, TEXT=? WHERE ID=?"),
                         {popis, text, id})
               > 0;
    });
}

TDataModule_my::TDeleteResult TDataModule_my::DeleteTextContract(int id)
{
    return WriteInTurn(m_main, WriteTurnWaitSeconds, [&] {
        const QSqlDatabase db = m_main.IBDatabase1();
        // The count is checked before deleting, so a table with one text gives LastOne even for an
        // ID that doesn't exist, and the last text is never deleted.
        QSqlQuery count = PrepareQuery(QStringLiteral("SELECT COUNT(*) FROM TEXT_CONTRACT"), db);
        ExecQuery(count);
        if (!count.next() || count.value(0).toInt() < 2)
            return TDeleteResult::LastOne;
        if (ExecWrite(db, QStringLiteral("DELETE FROM TEXT_CONTRACT WHERE ID=?"), {id}) == 0)
            return TDeleteResult::Missing;
        return TDeleteResult::Deleted;
    });
}

std::optional<TRentContract> TDataModule_my::ReadContract(int rentId) const
{
    // The join condition includes A.ID_ZAK > 0, so a rental without a customer still returns its
    // row, with the customer columns null. The customer's ID is aliased X_ID so it does not clash
    // with A.ID.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT A.*, %1 FROM RENT A LEFT JOIN CUSTOMERS X ON X.ID = A.ID_ZAK "
                                                  "AND A.ID_ZAK > 0 WHERE A.ID = ?")
                                       .arg(QLatin1String(customerColumns)),
                                   db());
    ExecQuery(query, {rentId});
    if (!query.next())
        return std::nullopt;
    TRentContract contract;
    // The row keeps the column names, so the TRentContract accessors can look values up by name.
    contract.Row = query.record();
    for (int i = 0; i < contract.Row.count(); ++i)
        contract.Row.setValue(i, query.value(i));

    // The slots' rows with their goods, each slot by its RENT_GOOD row.
    QList<int> slotIds;
    QStringList marks;
    QVariantList values;
    // slotIds keeps one entry per slot, zeros included, so index n stays slot n + 1. Only positive
    // IDs go into the IN list; with ID_ZBOZI1 = 7 and the rest 0, the list is {7, 0, ...} and the
    // query is IN (?) with 7.
    for (int n = 1; n <= TRentContract::SlotCount; ++n) {
        const int id = contract.Row.value(QStringLiteral("ID_ZBOZI%1").arg(n)).toInt();
        slotIds << id;
        if (id > 0) {
            marks << QStringLiteral("?");
            values << id;
        }
    }
    // Without any goods, every slot keeps Used false.
    if (values.isEmpty())
        return contract;
    QSqlQuery goods = PrepareQuery(QStringLiteral("SELECT P.ID, COALESCE(P.CENA1, 0), COALESCE(P.CENA2, 0), "
                                                  "COALESCE(P.CENA3, 0), Z.NAZEV, T.TYP, Z.KOD1 FROM RENT_GOOD P "
                                                  "LEFT JOIN GOODS Z ON Z.ID = P.ID_ZBOZI LEFT JOIN TYPE_GOOD T ON T.ID = Z.ID_TYP "
                                                  "WHERE P.ID IN (%1)")
                                       .arg(marks.join(QStringLiteral(", "))),
                                   db());
    ExecQuery(goods, values);
    while (goods.next()) {
        const int id = goods.value(0).toInt();
        // Each slot carrying this RENT_GOOD ID is filled, so two slots with the same ID both get
        // the row. Slots whose row was not found stay unused.
        for (int n = 0; n < TRentContract::SlotCount; ++n) {
            if (slotIds[n] != id)
                continue;
            TContractSlot &slot = contract.Slots[size_t(n)];
            slot.Used = true;
            // Prices are COALESCEd to 0 in the query and truncated to whole numbers by toInt.
            slot.CENA1 = goods.value(1).toInt();
            slot.CENA2 = goods.value(2).toInt();
            slot.CENA3 = goods.value(3).toInt();
            slot.NAZEV = goods.value(4).toString();
            slot.TYP = goods.value(5).toString();
            slot.KOD1 = goods.value(6).toString();
        }
    }
    return contract;
}
