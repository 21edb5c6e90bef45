/*
 * Reads invoices, buyers, the lessor and payment forms, and saves, cancels and deletes invoices
 * while keeping the linked rental's CIS_FAKT text in step. Every save runs inside
 * writeInTransaction, which turns a busy write turn into EInvoiceSaveError. Each statement goes
 * through execWrite, which sorts failures into a used number, a write conflict or a statement
 * error. The invoice book is a paged model opened from the keys of ListKeys and the rows of
 * ListRowsSql. OpenBook remembers filter and sort so that OpenQueries can reopen the same book,
 * and CloseQueries clears it. appendFilter is shared by the keys, totals, month sums and flat
 * list, so all of them keep the same invoices.
 */
#include "data/datmod_faktur.h"
#include "app/datetext.h"
#include "app/amount.h"
#include "app/globalres.h"
#include "app/instance.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A date column's value: midnight of the date, or NULL for no date.
QVariant dateValue(const QDate &date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

QDate dateOf(const QVariant &value)
{
    // The inverse of dateValue: NULL reads as an invalid QDate, and any other value as the date
    // part of its timestamp.
    return value.isNull() ? QDate() : value.toDateTime().date();
}

// Executes one write of an invoice save (prepared inside the running transaction); returns
// the number of rows it changed. A taken invoice number is NumberUsed, a clash of new IDs or
// of concurrent changes EWriteConflict (tried again), anything else Statement.
int execWrite(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = PrepareQuery(sql, db);
    // BindAndExec yields an error only on failure. The checks run from the most specific case: the
    // invoice-number unique index, then a write conflict, then anything else.
    if (const auto failed = BindAndExec(query, values)) {
        const QSqlError error = *failed;
        // The index is recognised by its name in the database's message text, with letter case
        // ignored.
        if (error.databaseText().contains(QLatin1String("IDX_INVOICE_CIS_FAKT_UNIQUE"), Qt::CaseInsensitive))
            throw EInvoiceSaveError(EInvoiceSaveError::NumberUsed, DatabaseErrorText(error));
        if (IsWriteConflict(error))
            throw EWriteConflict(DatabaseErrorText(error));
        throw EInvoiceSaveError(EInvoiceSaveError::Statement, DatabaseErrorText(error));
    }
    // Callers use the count to tell an UPDATE that matched no row, as InsertInvoice does when
    // marking the rental.
    return query.numRowsAffected();
}

TInvoiceRow invoiceFrom(const QSqlQuery &q)
{
    const QSqlRecord r = q.record();
    // Columns are read by name, so this works for any SELECT holding INVOICE's columns, such as
    // ReadInvoice's and the book's rowsBase. A name the query lacks gives index -1 and an invalid
    // value, which reads as 0 or empty.
    auto v = [&](const char *name) { return q.value(r.indexOf(QLatin1String(name))); };
    TInvoiceRow row;
    row.ID = v("ID").toInt();
    row.CIS_FAKT = v("CIS_FAKT").toInt();
    row.ID_VYP = v("ID_VYP").toInt();
    row.USER_VYSTAV = v("USER_VYSTAV").toInt();
    row.USER_EDIT = v("USER_EDIT").toInt();
    row.SLEVA = v("SLEVA").toInt();
    row.NAZEV = v("NAZEV").toString();
    row.JMENO = v("JMENO").toString();
    row.ICO = v("ICO").toString();
    row.DIC = v("DIC").toString();
    row.ULICE = v("ULICE").toString();
    row.CISLO = v("CISLO").toString();
    row.MESTO = v("MESTO").toString();
    row.PSC = v("PSC").toString();
    row.DAT_VYSTAV = dateOf(v("DAT_VYSTAV"));
    row.DAT_UZP = dateOf(v("DAT_UZP"));
    row.DAT_SPLAT = dateOf(v("DAT_SPLAT"));
    row.TEXT = v("TEXT").toString();
    row.CENA_S_DPH = v("CENA_S_DPH").toDouble();
    row.CENA_BEZ_DPH = v("CENA_BEZ_DPH").toDouble();
    row.SAZBA_DPH = v("SAZBA_DPH").toInt();
    row.UCET = v("UCET").toString();
    row.STORNO = v("STORNO").toInt();
    row.FORMA = v("FORMA").toInt();
    // FORMA_UHRADY exists only in statements that join INVOICE_FORM; otherwise the field keeps its
    // default.
    if (r.indexOf(QLatin1String("FORMA_UHRADY")) >= 0)
        row.FORMA_UHRADY = PaymentFormName(row.FORMA, v("FORMA_UHRADY").toString());
    return row;
}

// A price rounded to whole units, halves to the even neighbour, in SQL.
QString wholeUnits(const QString &column)
{
    // ROUND covers every case except a half over an even whole number, which is floored instead.
    // Traced: 12.5 gives 12, 13.5 gives 14, and 12.4 gives 12.
    return QStringLiteral("CASE WHEN %1 - FLOOR(%1) = 0.5 AND MOD(FLOOR(%1), 2) = 0 THEN FLOOR(%1) "
                          "ELSE ROUND(%1, 0) END")
        .arg(column);
}

// The aliases are B for the rental, U1 for the editing user, U2 for the issuing user and F for the
// payment form. The LEFT JOINs keep invoices without a rental, user or form. The trailing space
// lets a WHERE follow directly.
const char *const rowsBase =
    "SELECT A.*, (F.FORMA) FORMA_UHRADY, B.EVID_CISLO, (U1.JMENO) JMENO_EDIT, (U2.JMENO) JMENO_VYSTAV "
    "FROM INVOICE A LEFT JOIN RENT B ON A.ID_VYP = B.ID LEFT JOIN USERS U1 ON A.USER_EDIT = U1.ID "
    "LEFT JOIN USERS U2 ON A.USER_VYSTAV = U2.ID LEFT JOIN INVOICE_FORM F ON A.FORMA = F.ID ";

} // namespace

TDataModule_faktura &DataModule_faktura()
{
    return TProgramInstance<TDataModule_faktura>::Get();
}

bool HasDataModule_faktura()
{
    // Lets callers check that the module was set before calling DataModule_faktura.
    return TProgramInstance<TDataModule_faktura>::Has();
}

void SetDataModule_faktura(TDataModule_faktura *module)
{
    TProgramInstance<TDataModule_faktura>::Set(module);
}

TDataModule_faktura::TDataModule_faktura(TDataModule_main &main, QObject *parent)
    : QObject(parent), m_main(main)
{
    // m_main is kept for the write turns taken in writeInTransaction.
    m_main.RegisterGroup(TDataGroup::Invoices, this);
}

TDataModule_faktura::~TDataModule_faktura()
{
    TProgramInstance<TDataModule_faktura>::Forget(this);
}

int TDataModule_faktura::MaxCisFakt() const
{
    // MAX over no rows is NULL, which toInt reads as 0, so an empty table gives 0.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT MAX(CIS_FAKT) FROM INVOICE"), db());
    ExecQuery(query);
    return query.next() ? query.value(0).toInt() : 0;
}

bool TDataModule_faktura::CisFaktUsed(int number, int exceptId) const
{
    // RDB$DATABASE has a single row, so the outer select returns a row exactly when a match
    // exists. exceptId leaves out the invoice being edited: for invoice 12 numbered 105, the
    // answer is true only if another invoice has 105.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS "
                                                  "(SELECT 1 FROM INVOICE WHERE CIS_FAKT = ? AND ID <> ?)"),
                                   db());
    ExecQuery(query, {number, exceptId});
    return query.next();
}

std::optional<TInvoiceRow> TDataModule_faktura::ReadInvoice(int id) const
{
    // The payment form name is joined here so that invoiceFrom fills FORMA_UHRADY.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT A.*, (F.FORMA) FORMA_UHRADY FROM INVOICE A "
                                                  "LEFT JOIN INVOICE_FORM F ON A.FORMA = F.ID WHERE A.ID = ?"),
                                   db());
    ExecQuery(query, {id});
    if (!query.next())
        return std::nullopt;
    return invoiceFrom(query);
}

TLessor TDataModule_faktura::ReadLessor() const
{
    return ReadLessorRow(db());
}

QString TDataModule_faktura::BuyerEmail(int invoiceId) const
{
    // Only an invoice tied to a rental of a register customer (ID_ZAK above 0) finds an address.
    // Anything else gives an empty string, and a found address is trimmed.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT C.EMAIL FROM INVOICE I JOIN RENT R ON R.ID = I.ID_VYP "
                                                  "JOIN CUSTOMERS C ON C.ID = R.ID_ZAK WHERE I.ID = ? AND R.ID_ZAK > 0"),
                                   db());
    ExecQuery(query, {invoiceId});
    return query.next() ? query.value(0).toString().trimmed() : QString();
}

QStringList TDataModule_faktura::PaymentForms() const
{
    // Each name goes through PaymentFormName with its ID, in ID order.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT ID, FORMA FROM INVOICE_FORM ORDER BY ID"), db());
    ExecQuery(query);
    QStringList forms;
    while (query.next())
        forms << PaymentFormName(query.value(0).toInt(), query.value(1).toString());
    return forms;
}

QList<TOdberatel> TDataModule_faktura::Customers() const
{
    // The inner join keeps only customers whose type exists, and ID 0 is excluded.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT A.ID, A.JMENO, A.FIRMA, A.ICO, A.DIC, A.FA_ULICE, A.FA_CISLO, "
                                                  "A.FA_MESTO, A.FA_PSC FROM CUSTOMERS A "
                                                  "JOIN TYPE_CUSTOMER B ON A.ID_TYP = B.ID WHERE A.ID > 0 ORDER BY A.ID"),
                                   db());
    ExecQuery(query);
    QList<TOdberatel> customers;
    while (query.next()) {
        TOdberatel c;
        c.Id = query.value(0).toInt();
        c.Jmeno = query.value(1).toString();
        c.Firma = query.value(2).toString();
        // Empty names and companies show as "-", unlike Customer(id), which returns them as
        // stored.
        if (c.Jmeno.isEmpty())
            c.Jmeno = QStringLiteral("-");
        if (c.Firma.isEmpty())
            c.Firma = QStringLiteral("-");
        c.Ico = query.value(3).toString();
        c.Dic = query.value(4).toString();
        c.Ulice = query.value(5).toString();
        c.Cislo = query.value(6).toString();
        c.Mesto = query.value(7).toString();
        c.Psc = query.value(8).toString();
        customers << c;
    }
    return customers;
}

std::optional<TOdberatel> TDataModule_faktura::Customer(int id) const
{
    // There is no type or ID condition, so any stored ID is found.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT ID, JMENO, FIRMA, ICO, DIC, FA_ULICE, FA_CISLO, FA_MESTO, FA_PSC "
                                                  "FROM CUSTOMERS WHERE ID = ?"),
                                   db());
    ExecQuery(query, {id});
    if (!query.next())
        return std::nullopt;
    TOdberatel c;
    c.Id = query.value(0).toInt();
    c.Jmeno = query.value(1).toString();
    c.Firma = query.value(2).toString();
    c.Ico = query.value(3).toString();
    c.Dic = query.value(4).toString();
    c.Ulice = query.value(5).toString();
    c.Cislo = query.value(6).toString();
    c.Mesto = query.value(7).toString();
    c.Psc = query.value(8).toString();
    return c;
}

template <class Write>
auto TDataModule_faktura::writeInTransaction(Write write)
{
    // Exceptions other than EWriteBusy, including the EInvoiceSaveError and EWriteConflict thrown
    // by execWrite, pass through unchanged.
    try {
        return WriteInTurn(m_main, WriteTurnWaitSeconds, write);
    } catch (const EWriteBusy &busy) {
        // A busy turn becomes an EInvoiceSaveError of kind Busy, keeping both the message and the
        // user text.
        throw EInvoiceSaveError(EInvoiceSaveError::Busy, busy.message(), busy.UserText);
    }
}

int TDataModule_faktura::InsertInvoice(const TInvoiceRow &row, int userId)
{
    return writeInTransaction([&] {
        // A rental ID of 0 or below means an invoice without a rental, so no rental is marked.
        if (row.ID_VYP > 0) {
            // Only a rental without an invoice: another workstation may have invoiced it since.
            const int marked = execWrite(db(), QStringLiteral("UPDATE RENT SET CIS_FAKT = ? WHERE ID = ? "
                                                              "AND (CIS_FAKT IS NULL OR CIS_FAKT = '')"),
                                         {QString::number(row.CIS_FAKT), row.ID_VYP});
            // No row changed means the rental is gone or already shows an invoice number. The save
            // then stops with RentInvoiced before any invoice row is inserted.
            if (marked == 0)
                throw EInvoiceSaveError(EInvoiceSaveError::RentInvoiced,
                                        QStringLiteral("RENT %1 has an invoice or is gone").arg(row.ID_VYP));
        }
        // The ID is the highest plus one, read inside the write: with 340 as the highest, the new
        // invoice gets 341.
        const int id = HighestId(db(), QStringLiteral("INVOICE")) + 1;
        // The optional hook runs between choosing the ID and the insert.
        if (BeforeLastInsertStatement)
            BeforeLastInsertStatement();
        // STORNO and USER_EDIT start at 0. qMax stores 0 as ID_VYP when the row holds a negative
        // rental ID. The 22 placeholders take the values below in order.
        execWrite(db(),
                  QStringLiteral("INSERT INTO INVOICE (ID, FORMA, STORNO, CIS_FAKT, ID_VYP, USER_VYSTAV, USER_EDIT, SLEVA, "
                                 "JMENO, NAZEV, ICO, DIC, ULICE, CISLO, MESTO, PSC, DAT_VYSTAV, DAT_UZP, DAT_SPLAT, TEXT, "
                                 "UCET, CENA_S_DPH, CENA_BEZ_DPH, SAZBA_DPH) "
                                 "VALUES (?, ?, 0, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {id, row.FORMA, row.CIS_FAKT, qMax(0, row.ID_VYP), userId, row.SLEVA, row.JMENO, row.NAZEV, row.ICO,
                   row.DIC, row.ULICE, row.CISLO, row.MESTO, row.PSC, dateValue(row.DAT_VYSTAV),
                   dateValue(row.DAT_UZP), dateValue(row.DAT_SPLAT), row.TEXT, row.UCET, row.CENA_S_DPH,
                   row.CENA_BEZ_DPH, row.SAZBA_DPH});
        return id;
    });
}

void TDataModule_faktura::UpdateInvoice(const TInvoiceRow &row, int userId)
{
    writeInTransaction([&] {
        // The stored row is read first to learn the rental and the number before the change. The
        // rental is renumbered only while it still shows the old number: renumbering 105 to 107
        // changes a rental showing "105" and leaves one showing "110" alone.
        const std::optional<TInvoiceRow> stored = ReadInvoice(row.ID);
        // A missing invoice is reported as a Statement error.
        if (!stored)
            throw EInvoiceSaveError(EInvoiceSaveError::Statement, QStringLiteral("INVOICE %1 is gone").arg(row.ID));
        // userId goes to USER_EDIT; USER_VYSTAV, ID_VYP and STORNO are left as stored.
        execWrite(db(),
                  QStringLiteral("UPDATE INVOICE SET CIS_FAKT = ?, FORMA = ?, USER_EDIT = ?, SLEVA = ?, JMENO = ?, "
                                 "NAZEV = ?, ICO = ?, DIC = ?, ULICE = ?, CISLO = ?, MESTO = ?, PSC = ?, DAT_VYSTAV = ?, "
                                 "DAT_UZP = ?, DAT_SPLAT = ?, TEXT = ?, UCET = ?, CENA_S_DPH = ?, CENA_BEZ_DPH = ?, "
                                 "SAZBA_DPH = ? WHERE ID = ?"),
                  {row.CIS_FAKT, row.FORMA, userId, row.SLEVA, row.JMENO, row.NAZEV, row.ICO, row.DIC, row.ULICE,
                   row.CISLO, row.MESTO, row.PSC, dateValue(row.DAT_VYSTAV), dateValue(row.DAT_UZP),
                   dateValue(row.DAT_SPLAT), row.TEXT, row.UCET, row.CENA_S_DPH, row.CENA_BEZ_DPH, row.SAZBA_DPH,
                   row.ID});
        // The rental shows the number of its invoice.
        if (stored->ID_VYP > 0 && stored->CIS_FAKT != row.CIS_FAKT)
            execWrite(db(), QStringLiteral("UPDATE RENT SET CIS_FAKT = ? WHERE ID = ? AND CIS_FAKT = ?"),
                      {QString::number(row.CIS_FAKT), stored->ID_VYP, QString::number(stored->CIS_FAKT)});
    });
}

void TDataModule_faktura::CancelInvoice(int id)
{
    writeInTransaction([&] {
        const std::optional<TInvoiceRow> stored = ReadInvoice(id);
        // A missing invoice is left alone without an error.
        if (!stored)
            return;
        // A rental invoiced again after an earlier cancel keeps its new invoice's number.
        if (stored->ID_VYP > 0)
            execWrite(db(), QStringLiteral("UPDATE RENT SET CIS_FAKT = '' WHERE ID = ? AND CIS_FAKT = ?"),
                      {stored->ID_VYP, QString::number(stored->CIS_FAKT)});
        // Only the flag is set; the row stays and is counted among the cancelled ones by Counts.
        execWrite(db(), QStringLiteral("UPDATE INVOICE SET STORNO = 1 WHERE ID = ?"), {id});
    });
}

void TDataModule_faktura::DeleteInvoice(int id)
{
    writeInTransaction([&] {
        const std::optional<TInvoiceRow> stored = ReadInvoice(id);
        // As in CancelInvoice, a missing invoice is no error, and the rental's number is cleared
        // only while it still shows this invoice's number.
        if (!stored)
            return;
        if (stored->ID_VYP > 0)
            execWrite(db(), QStringLiteral("UPDATE RENT SET CIS_FAKT = '' WHERE ID = ? AND CIS_FAKT = ?"),
                      {stored->ID_VYP, QString::number(stored->CIS_FAKT)});
        execWrite(db(), QStringLiteral("DELETE FROM INVOICE WHERE ID = ?"), {id});
    });
}

void TDataModule_faktura::appendFilter(const TInvoiceFilter &filter, QString &sql, QVariantList &values,
                                       const QString &alias)
{
    // With alias "A" the conditions read "A.FORMA"; an empty alias leaves the names bare.
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // Each condition appends its value to `values` in placeholder order. Values bound for
    // placeholders earlier in `sql` must already be in the list, as in MonthSums. A FORMA of 0 or
    // below means any form.
    if (filter.Forma > 0) {
        sql += QStringLiteral(" AND %1FORMA = ?").arg(a);
        values << filter.Forma;
    }
    // A NULL STORNO counts as not cancelled.
    if (!filter.ShowStorno)
        sql += QStringLiteral(" AND (%1STORNO IS NULL OR %1STORNO <> 1)").arg(a);
    // A buyer is matched on the exact stored texts, and an empty NAZEV or JMENO adds no condition.
    if (filter.BuyerChosen) {
        if (!filter.Nazev.isEmpty()) {
            sql += QStringLiteral(" AND %1NAZEV = ?").arg(a);
            values << filter.Nazev;
        }
        if (!filter.Jmeno.isEmpty()) {
            sql += QStringLiteral(" AND %1JMENO = ?").arg(a);
            values << filter.Jmeno;
        }
    }
    // Both bounds compare with midnight and are strict. A To of 1 May keeps invoices issued before
    // 1 May 00:00, and a From of 1 April keeps those issued after 1 April 00:00.
    if (filter.To.isValid()) {
        sql += QStringLiteral(" AND %1DAT_VYSTAV < ?").arg(a);
        values << dateValue(filter.To);
    }
    if (filter.From.isValid()) {
        sql += QStringLiteral(" AND %1DAT_VYSTAV > ?").arg(a);
        values << dateValue(filter.From);
    }
}

QString TDataModule_faktura::SortColumn(const QString &field)
{
    // Only names from these two tables reach the SQL, so the ORDER BY never takes caller text.
    static const QHash<QString, QString> joined = {
        {QStringLiteral("FORMA_UHRADY"), QStringLiteral("F.FORMA")},
        {QStringLiteral("JMENO_VYSTAV"), QStringLiteral("U2.JMENO")},
        {QStringLiteral("JMENO_EDIT"), QStringLiteral("U1.JMENO")},
        {QStringLiteral("EVID_CISLO"), QStringLiteral("B.EVID_CISLO")},
    };
    static const QStringList own = {
        QStringLiteral("CIS_FAKT"), QStringLiteral("CENA_S_DPH"), QStringLiteral("CENA_BEZ_DPH"),
        QStringLiteral("SLEVA"), QStringLiteral("DAT_VYSTAV"), QStringLiteral("DAT_UZP"), QStringLiteral("DAT_SPLAT"),
        QStringLiteral("NAZEV"), QStringLiteral("JMENO"), QStringLiteral("ICO"), QStringLiteral("DIC"),
        QStringLiteral("ULICE"), QStringLiteral("CISLO"), QStringLiteral("MESTO"), QStringLiteral("PSC"),
    };
    // " cis_fakt " becomes "A.CIS_FAKT" and "evid_cislo" becomes "B.EVID_CISLO". An unknown name
    // or an empty string sorts by A.DAT_VYSTAV.
    const QString name = field.trimmed().toUpper();
    if (joined.contains(name))
        return joined.value(name);
    if (own.contains(name))
        return QStringLiteral("A.") + name;
    return QStringLiteral("A.DAT_VYSTAV");
}

TSqlText TDataModule_faktura::ListKeys(const TInvoiceFilter &filter, const QString &sortColumn, bool descending) const
{
    const QString column = SortColumn(sortColumn);
    TSqlText keys;
    keys.Sql = QStringLiteral("SELECT A.ID FROM INVOICE A ");
    // Sorting by a joined name needs its table; the issue date walks its own index.
    if (column.startsWith(QLatin1String("F.")))
        keys.Sql += QStringLiteral("LEFT JOIN INVOICE_FORM F ON A.FORMA = F.ID ");
    else if (column.startsWith(QLatin1String("U1.")))
        keys.Sql += QStringLiteral("LEFT JOIN USERS U1 ON A.USER_EDIT = U1.ID ");
    else if (column.startsWith(QLatin1String("U2.")))
        keys.Sql += QStringLiteral("LEFT JOIN USERS U2 ON A.USER_VYSTAV = U2.ID ");
    else if (column.startsWith(QLatin1String("B.")))
        keys.Sql += QStringLiteral("LEFT JOIN RENT B ON A.ID_VYP = B.ID ");
    // Invoices with an ID of 0 or below are never listed. The key statement selects only IDs; full
    // rows come through ListRowsSql.
    keys.Sql += QStringLiteral("WHERE A.ID > 0");
    appendFilter(filter, keys.Sql, keys.Values, QStringLiteral("A"));
    const QString direction = descending ? QStringLiteral(" DESC") : QString();
    // For example, sorting descending by "JMENO_EDIT" joins USERS as U1 and ends with "ORDER BY
    // U1.JMENO DESC".
    keys.Sql += QStringLiteral(" ORDER BY %1%2").arg(column, direction);
    return keys;
}

QString TDataModule_faktura::ListRowsSql()
{
    // %1 is left open for the IDs of the rows to fetch. rowsBase's joins supply the display
    // columns.
    return QLatin1String(rowsBase) + QStringLiteral("WHERE A.ID IN (%1)");
}

TInvoiceTotals TDataModule_faktura::Totals(const TInvoiceFilter &filter) const
{
    // Gives the count and the sums of the rounded prices of every invoice the filter keeps. Sums
    // over no rows are NULL and read as 0.
    QString sql = QStringLiteral("SELECT COUNT(*), SUM(%1), SUM(%2) FROM INVOICE A WHERE A.ID > 0")
                      .arg(wholeUnits(QStringLiteral("A.CENA_S_DPH")), wholeUnits(QStringLiteral("A.CENA_BEZ_DPH")));
    QVariantList values;
    appendFilter(filter, sql, values, QStringLiteral("A"));
    QSqlQuery query = PrepareQuery(sql, db());
    ExecQuery(query, values);
    TInvoiceTotals totals;
    if (query.next()) {
        totals.Count = query.value(0).toInt();
        totals.WithVat = query.value(1).toDouble();
        totals.WithoutVat = query.value(2).toDouble();
    }
    return totals;
}

QPair<int, int> TDataModule_faktura::Counts() const
{
    // Returns all invoices with an ID above 0 and the cancelled ones among them. On an empty table
    // the SUM is NULL and reads as 0.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN STORNO = 1 THEN 1 ELSE 0 END) "
                                                  "FROM INVOICE WHERE ID > 0"),
                                   db());
    ExecQuery(query);
    if (!query.next())
        return {0, 0};
    return {query.value(0).toInt(), query.value(1).toInt()};
}

QList<QPair<QString, QString>> TDataModule_faktura::Buyers() const
{
    // Each distinct pair of buyer texts appears once, sorted by company and then name.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT DISTINCT NAZEV, JMENO FROM INVOICE WHERE ID > 0 "
                                                  "ORDER BY NAZEV, JMENO"),
                                   db());
    ExecQuery(query);
    QList<QPair<QString, QString>> buyers;
    while (query.next())
        buyers.append({query.value(0).toString(), query.value(1).toString()});
    return buyers;
}

int TDataModule_faktura::FirstInvoiceYear() const
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT MIN(DAT_VYSTAV) FROM INVOICE WHERE ID > 0"), db());
    ExecQuery(query);
    // No invoices, or none with a date, gives 0.
    if (!query.next() || query.value(0).isNull())
        return 0;
    return query.value(0).toDateTime().date().year();
}

TMonthSums TDataModule_faktura::MonthSums(int year, const TInvoiceFilter *filter) const
{
    QString sql = QStringLiteral("SELECT EXTRACT(MONTH FROM A.DAT_VYSTAV), COUNT(*), SUM(%1) FROM INVOICE A "
                                 "WHERE A.ID > 0 AND A.DAT_VYSTAV >= ? AND A.DAT_VYSTAV < ?")
                      .arg(wholeUnits(QStringLiteral("A.CENA_S_DPH")));
    // The year runs from 1 January up to, but not including, 1 January of the next year: 2023
    // covers 2023-01-01 up to 2024-01-01.
    QVariantList values{dateValue(QDate(year, 1, 1)), dateValue(QDate(year + 1, 1, 1))};
    // A null filter counts every invoice of the year. The filter's values follow the two year
    // bounds, matching their placeholders.
    if (filter)
        appendFilter(*filter, sql, values, QStringLiteral("A"));
    sql += QStringLiteral(" GROUP BY 1");
    QSqlQuery query = PrepareQuery(sql, db());
    ExecQuery(query, values);
    TMonthSums sums;
    while (query.next()) {
        const int month = query.value(0).toInt();
        if (month < 1 || month > 12)
            continue;
        sums.Count[month - 1] = query.value(1).toInt();
        // The sum of rounded prices arrives as a double and is converted to qint64.
        sums.Sum[month - 1] = qint64(query.value(2).toDouble());
    }
    return sums;
}

QList<TInvoiceRow> TDataModule_faktura::ListedInvoices(const TInvoiceFilter &filter, const QString &sortColumn,
                                                       bool descending) const
{
    // Uses the same filter and sort as ListKeys, but fetches all rows in one statement with
    // rowsBase's joined names.
    QString sql = QLatin1String(rowsBase) + QStringLiteral("WHERE A.ID > 0");
    QVariantList values;
    appendFilter(filter, sql, values, QStringLiteral("A"));
    sql += QStringLiteral(" ORDER BY %1%2").arg(SortColumn(sortColumn), descending ? QStringLiteral(" DESC") : QString());
    QSqlQuery query = PrepareQuery(sql, db());
    ExecQuery(query, values);
    QList<TInvoiceRow> rows;
    while (query.next())
        rows << invoiceFrom(query);
    return rows;
}

void TDataModule_faktura::OpenBook(const TInvoiceFilter &filter, const QString &sortField, bool descending)
{
    // Kept so that OpenQueries can reopen the same book; m_bookOpened marks that a book has been
    // opened.
    m_bookFilter = filter;
    m_bookSort = sortField;
    m_bookDescending = descending;
    m_bookOpened = true;
    m_IBQKnihaFaktur.Open(ListKeys(filter, sortField, descending), ListRowsSql(), QStringLiteral("ID"));
}

void TDataModule_faktura::OpenQueries()
{
    // Before the first OpenBook there is nothing to reopen.
    if (m_bookOpened)
        m_IBQKnihaFaktur.Open(ListKeys(m_bookFilter, m_bookSort, m_bookDescending), ListRowsSql(), QStringLiteral("ID"));
}

void TDataModule_faktura::CloseQueries()
{
    // Leaves the filter and sort in place for the next OpenQueries.
    m_IBQKnihaFaktur.Clear();
}

// --- the book's list

QVariant TInvoiceListModel::data(const QModelIndex &item, int role) const
{
    // The column's field name decides how its cells are formatted.
    const QString field = record().fieldName(item.column());
    const bool price = field == QLatin1String("CENA_S_DPH") || field == QLatin1String("CENA_BEZ_DPH");
    // Cancelled invoices (STORNO 1) get a pale background and all others white.
    if (role == Qt::BackgroundRole) {
        if (Value(item.row(), QStringLiteral("STORNO")).toInt() == 1)
            return QColor(255, 251, 240);
        return QColor(Qt::white);
    }
    if (role == Qt::ForegroundRole)
        return QColor(Qt::black);
    // Prices, discount and invoice number are right-aligned; other columns use the default
    // alignment.
    if (role == Qt::TextAlignmentRole)
        return price || field == QLatin1String("SLEVA") || field == QLatin1String("CIS_FAKT")
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    if (role != Qt::DisplayRole)
        return TPagedQueryModel::data(item, role);
    const QVariant value = TPagedQueryModel::data(item, role);
    // NULL values are returned unformatted.
    if (value.isNull())
        return value;
    if (price)
        return AmountText(value.toDouble());
    // Other date-time columns show only their date, as DateText writes it.
    if (value.metaType().id() == QMetaType::QDateTime)
        return DateText(value.toDateTime().date());
    if (field == QLatin1String("FORMA_UHRADY"))
        return PaymentFormName(Value(item.row(), QStringLiteral("FORMA")).toInt(), value.toString());
    return value;
}
