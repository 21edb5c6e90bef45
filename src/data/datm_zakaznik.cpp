/*
 * Serves the customers table to the rest of the program: a sortable list model and searches for
 * the rental editor, single-customer lookups, the customer editor's reads and writes, and each
 * customer's rental keys, counts and yearly figures. The constructor registers the module with the
 * main module's customers group. OpenQueries fills the type model and reopens the list with the
 * sort kept in m_razeni; CloseQueries empties all three models. The list and the lookups share
 * customerColumns and fromRecord, so the two must change together. Every write runs its statements
 * inside WriteInTurn on the main database, waiting up to WriteTurnWaitSeconds.
 */
#include "data/datm_zakaznik.h"
#include "app/instance.h"
#include "app/searchtext.h"
#include "app/writework.h"
#include "data/rentlist.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

// The sort column is one of four fixed names, never user text.
QString columnName(TDataModule_zakaznik::TRazeni field)
{
    // Firma, and any value outside the four named ones, falls through to the FIRMA return below.
    // For example, Jmeno gives "JMENO", which HledejZakazniky then prefixes with "A.".
    switch (field) {
    case TDataModule_zakaznik::TRazeni::Ico: return QStringLiteral("ICO");
    case TDataModule_zakaznik::TRazeni::Jmeno: return QStringLiteral("JMENO");
    case TDataModule_zakaznik::TRazeni::RodneCis: return QStringLiteral("RODNE_CIS");
    case TDataModule_zakaznik::TRazeni::Firma: break;
    }
    return QStringLiteral("FIRMA");
}

// Register customer columns in the order of TColumn, after the position column.
const char *const customerColumns =
    "A.ID, COALESCE(NULLIF(A.JMENO, ''), '-'), COALESCE(NULLIF(A.FIRMA, ''), '-'), "
    "COALESCE(NULLIF(A.ICO, ''), '-'), COALESCE(NULLIF(A.RODNE_CIS, ''), '-'), "
    "COALESCE(A.ID_TYP, 0), COALESCE(A.SLEVA, 0), COALESCE(A.AKT_PUJC, -1), "
    "COALESCE(A.POCET_PRONAJMU, 0), COALESCE(A.VYDELANO, 0), B.TYP";

// Reads the eleven customerColumns values starting at index `first`, so the offsets below must
// follow that string. The list model passes colId and a single-customer query passes 0. Values
// arrive already defaulted by the SQL: an empty ICO reads "-" and a NULL AKT_PUJC reads -1.
TZakaznik fromRecord(const QSqlRecord &r, int first)
{
    TZakaznik z;
    z.ID = r.value(first + 0).toInt();
    z.JMENO = r.value(first + 1).toString();
    z.FIRMA = r.value(first + 2).toString();
    z.ICO = r.value(first + 3).toString();
    z.RODNE_CIS = r.value(first + 4).toString();
    z.ID_TYP = r.value(first + 5).toInt();
    z.SLEVA = r.value(first + 6).toInt();
    z.AKT_PUJC = r.value(first + 7).toInt();
    z.POCET_PRONAJMU = r.value(first + 8).toInt();
    z.VYDELANO = r.value(first + 9).toDouble();
    z.TYP = r.value(first + 10).toString();
    return z;
}
} // namespace

TDataModule_zakaznik &DataModule_zakaznik()
{
    // Returns the module stored through SetDataModule_zakaznik.
    return TProgramInstance<TDataModule_zakaznik>::Get();
}

void SetDataModule_zakaznik(TDataModule_zakaznik *module)
{
    TProgramInstance<TDataModule_zakaznik>::Set(module);
}

TDataModule_zakaznik::TDataModule_zakaznik(TDataModule_main &main, QObject *parent)
    : QObject(parent), IBCustomersType(new QSqlQueryModel(this)), IBQCustomersVyber(new QSqlQueryModel(this)),
      IBQCustomersPorovnani(new QSqlQueryModel(this))
{
    main.RegisterGroup(TDataGroup::Customers, this);
}

TDataModule_zakaznik::~TDataModule_zakaznik()
{
    TProgramInstance<TDataModule_zakaznik>::Forget(this);
}

void TDataModule_zakaznik::OpenQueries()
{
    // The type model is reread whole. The customer list reopens with the last sort chosen through
    // OpenCustomersVyber, which is Firma until one is chosen.
    OpenQueryModel(IBCustomersType, QStringLiteral("SELECT * FROM TYPE_CUSTOMER ORDER BY ID"));
    OpenCustomersVyber(m_razeni);
}

void TDataModule_zakaznik::CloseQueries()
{
    // The comparison model is cleared here too, but OpenQueries does not refill it;
    // OpenCustomersPorovnani has to be called again.
    IBCustomersType->clear();
    IBQCustomersVyber->clear();
    IBQCustomersPorovnani->clear();
}

QMap<int, QString> TDataModule_zakaznik::CustomerTypeNames() const
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT ID, TYP FROM TYPE_CUSTOMER ORDER BY ID"));
    ExecQuery(query);
    QMap<int, QString> names;
    while (query.next())
        names.insert(query.value(0).toInt(), query.value(1).toString());
    return names;
}

void TDataModule_zakaznik::OpenCustomersVyber(TRazeni field)
{
    // The choice is stored before the statement is built, so that a later OpenQueries reopens the
    // list in the same order.
    m_razeni = field;
    // Sorted by the chosen column, then by ID: the database walks the (column, ID) index and
    // stops after the rows shown, however many customers there are. (The type is joined
    // outside and required in the WHERE part, the same rows as an inner join: an inner join
    // would let the engine start from the types and sort every customer.)
    const QString column = [field] {
        // Uses the same mapping as columnName, qualified with the customer alias A because the
        // statement joins TYPE_CUSTOMER.
        switch (field) {
        case TRazeni::Ico: return QStringLiteral("A.ICO");
        case TRazeni::Jmeno: return QStringLiteral("A.JMENO");
        case TRazeni::RodneCis: return QStringLiteral("A.RODNE_CIS");
        case TRazeni::Firma: break;
        }
        return QStringLiteral("A.FIRMA");
    }();
    // A.ID>0 leaves out ID 0, which stands for no customer (see DeleteCustomer). B.ID IS NOT NULL
    // drops customers whose ID_TYP names no existing type. %1 takes the column list and %2 the
    // sort column.
    const QString sql = QStringLiteral("SELECT %1 FROM CUSTOMERS A LEFT JOIN TYPE_CUSTOMER B ON A.ID_TYP=B.ID "
                                       "WHERE A.ID>0 AND B.ID IS NOT NULL ORDER BY %2, A.ID")
                            .arg(QLatin1String(customerColumns), column);
    OpenQueryModel(IBQCustomersVyber, sql);
}

TZakaznik TDataModule_zakaznik::ZakaznikNaRadku(int row) const
{
    // Negative rows and rows past the end, including any row of a cleared model, give a default
    // TZakaznik: ID 0 and AKT_PUJC -10.
    if (row < 0 || row >= IBQCustomersVyber->rowCount())
        return TZakaznik();
    // colId is the model's first column, so the record is read from its start.
    return fromRecord(IBQCustomersVyber->record(row), colId);
}

TZakaznik TDataModule_zakaznik::JednorazovyZakaznik(const QString &name)
{
    // Only the texts and ID_TYP -1 are set here; ID 0 and AKT_PUJC -10 come from the struct's
    // defaults.
    TZakaznik z;
    z.JMENO = name;
    z.FIRMA = name;
    z.ICO = QStringLiteral("-");
    z.ID_TYP = -1;
    return z;
}

std::optional<TZakaznik> TDataModule_zakaznik::ZakaznikDleId(int id) const
{
    // The LEFT JOIN keeps a customer whose type is missing; TYP then comes back NULL and reads as
    // an empty string. There is no ID>0 condition, so ID 0 is looked up like any other ID.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT %1 FROM CUSTOMERS A LEFT JOIN TYPE_CUSTOMER B "
                                                  "ON A.ID_TYP=B.ID WHERE A.ID=?")
                                       .arg(QLatin1String(customerColumns)));
    ExecQuery(query, {id});
    if (!query.next())
        return std::nullopt;
    // A single-row query with no position column, so the customer's columns start at 0.
    return fromRecord(query.record(), 0);
}

QList<TZakaznik> TDataModule_zakaznik::HledejZakazniky(TRazeni field, const QString &text, int limit) const
{
    // A text that fails SearchTextFits returns an empty list without touching the database.
    if (!SearchTextFits(text))
        return {};
    const QString column = QStringLiteral("A.") + columnName(field);
    // The placeholders are bound in order: FIRST (?) takes `limit` and the ContainsSearchText
    // condition takes `text`. The inner join keeps the same customers as the list's LEFT JOIN with
    // B.ID IS NOT NULL. Sorting by the chosen column and then A.ID keeps the order stable when
    // values repeat.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT FIRST (?) %1 FROM CUSTOMERS A JOIN TYPE_CUSTOMER B "
                                                  "ON A.ID_TYP=B.ID WHERE A.ID>0 AND %2 ORDER BY %3, A.ID")
                                       .arg(QLatin1String(customerColumns), ContainsSearchText(column), column));
    ExecQuery(query, {limit, text});
    QList<TZakaznik> found;
    while (query.next())
        found << fromRecord(query.record(), 0);
    return found;
}

// --- the customer editor

namespace {
// The columns the editor writes, in the order of editedValues().
const QString editedColumns = QStringLiteral(
    "JMENO, ICQ, TEL1, TEL2, TEL3, EMAIL, WEB, FIRMA, ICO, DIC, RODNE_CIS, CISLO_OP, VYDANO_OP, DENVYDANI_OP, "
    "FA_ULICE, FA_CISLO, FA_MESTO, FA_PSC, DA1_ULICE, DA1_CISLO, DA1_MESTO, DA1_PSC, DA2_ULICE, DA2_CISLO, "
    "DA2_MESTO, DA2_PSC, DA3_ULICE, DA3_CISLO, DA3_MESTO, DA3_PSC, TISK, ID_TYP, SLEVA, POZNAMKY");
// These columns are read by ReadCustomer and written only once, by InsertCustomer; UpdateCustomer
// never writes them.
const QString counterColumns = QStringLiteral("AKT_PUJC, POCET_PRONAJMU, VYDELANO");

QVariant dateValue(const QDate &date)
{
    // An invalid date becomes a NULL typed as QDateTime, so the driver binds a NULL timestamp. A
    // valid date becomes midnight of that day.
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

QVariantList editedValues(const TZakaznikUdaje &z)
{
    // Values follow the order of editedColumns: 14 fields up to the ID card's issue date, then
    // four addresses of four fields each, then the last four, for 34 values in all. A field added
    // to one list must take the same place in the other list and in ReadCustomer.
    QVariantList values{z.JMENO, z.ICQ,       z.TEL1,     z.TEL2,      z.TEL3,
                        z.EMAIL, z.WEB,       z.FIRMA,    z.ICO,       z.DIC,
                        z.RODNE_CIS, z.CISLO_OP, z.VYDANO_OP, dateValue(z.DENVYDANI_OP)};
    for (const TZakaznikUdaje::TAdresa *a : {&z.FA, &z.DA[0], &z.DA[1], &z.DA[2]})
        values << a->Ulice << a->Cislo << a->Mesto << a->Psc;
    values << z.TISK << z.ID_TYP << z.SLEVA << z.POZNAMKY;
    return values;
}

QString marks(int count)
{
    // Builds `count` placeholders joined by commas: 3 gives "?, ?, ?" and 0 gives an empty string.
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("?");
    return list.join(QStringLiteral(", "));
}

// The customer's rentals A as the rentals lists count them (with goods in slot 1), with the
// rentals' sort helper rows S when asked for. The customer's index leads: the condition on
// the rental's ID is written so that no other index of RENT is walked for it.
QString customerRents(bool withSortRows = false)
{
    // customerId is the only placeholder, so callers bind it before anything they append. The
    // EXISTS keeps only rentals whose slot-1 goods row points to an existing GOODS row. RENT_SORT
    // is joined only when the sort expression needs its columns.
    return QStringLiteral("FROM RENT A ")
           + (withSortRows ? QStringLiteral("JOIN RENT_SORT S ON S.ID = A.ID ") : QString())
           + QStringLiteral("WHERE A.ID_ZAK = ? AND A.ID + 0 > 0 AND EXISTS (SELECT 1 FROM RENT_GOOD P1 "
                            "JOIN GOODS Z1 ON Z1.ID = P1.ID_ZBOZI WHERE P1.ID = A.ID_ZBOZI1)");
}

// What the comparison list shows of a customer: "company, name", or whichever is given.
QString comparisonText(const QString &a)
{
    // %1 is the table alias. FIRMA "Alfa" with JMENO "Beta" gives "Alfa, Beta". An empty or NULL
    // FIRMA gives JMENO, or '' when that is missing too. An empty JMENO gives FIRMA alone.
    return QStringLiteral("CASE WHEN COALESCE(%1.FIRMA, '') = '' THEN COALESCE(%1.JMENO, '') "
                          "WHEN COALESCE(%1.JMENO, '') = '' THEN %1.FIRMA ELSE %1.FIRMA || ', ' || %1.JMENO END")
        .arg(a);
}
} // namespace

QList<TTypZakaznika> TDataModule_zakaznik::CustomerTypes() const
{
    // NULL type names read as empty and NULL discounts as 0.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT ID, COALESCE(TYP, ''), COALESCE(SLEVA, 0) FROM TYPE_CUSTOMER "
                                                  "ORDER BY ID"));
    ExecQuery(query);
    QList<TTypZakaznika> types;
    while (query.next())
        types.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt()});
    return types;
}

std::optional<TZakaznikUdaje> TDataModule_zakaznik::ReadCustomer(int id) const
{
    // The column order is ID, then the editedColumns, then the counterColumns; the reads below
    // walk them in that order.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT ID, %1, %2 FROM CUSTOMERS WHERE ID=?").arg(editedColumns, counterColumns));
    ExecQuery(query, {id});
    if (!query.next())
        return std::nullopt;
    int c = 0;
    // Each call returns the current column and moves on to the next, so the reads below must keep
    // the order of the SELECT list.
    auto next = [&query, &c] { return query.value(c++); };
    TZakaznikUdaje z;
    z.ID = next().toInt();
    for (QString *text : {&z.JMENO, &z.ICQ, &z.TEL1, &z.TEL2, &z.TEL3, &z.EMAIL, &z.WEB, &z.FIRMA, &z.ICO, &z.DIC,
                          &z.RODNE_CIS, &z.CISLO_OP, &z.VYDANO_OP})
        *text = next().toString();
    const QVariant date = next();
    // A NULL date becomes an invalid QDate, the same value that dateValue turns back into NULL on
    // write.
    z.DENVYDANI_OP = date.isNull() ? QDate() : date.toDateTime().date();
    for (TZakaznikUdaje::TAdresa *a : {&z.FA, &z.DA[0], &z.DA[1], &z.DA[2]}) {
        a->Ulice = next().toString();
        a->Cislo = next().toString();
        a->Mesto = next().toString();
        a->Psc = next().toString();
    }
    z.TISK = next().toInt();
    z.ID_TYP = next().toInt();
    z.SLEVA = next().toInt();
    z.POZNAMKY = next().toString();
    const QVariant aktPujc = next();
    // A NULL AKT_PUJC reads as -1, the value InsertCustomer gives a customer who never rented.
    z.AKT_PUJC = aktPujc.isNull() ? -1 : aktPujc.toInt();
    z.POCET_PRONAJMU = next().toInt();
    z.VYDELANO = next().toDouble();
    return z;
}

int TDataModule_zakaznik::InsertCustomer(const TZakaznikUdaje &customer)
{
    TDataModule_main &main = DataModule_main();
    return WriteInTurn(main, WriteTurnWaitSeconds, [&] {
        const QSqlDatabase db = main.IBDatabase1();
        // The ID is computed inside the callback, so every run of it reads the current highest ID.
        // With 57 as the highest, the new row gets 58.
        const int id = HighestId(db, QStringLiteral("CUSTOMERS")) + 1;
        QVariantList values{id};
        // The values are the ID, the 34 edited values and the three counters' start values: 38
        // values in all, for which marks builds 38 placeholders.
        values << editedValues(customer) << -1 << 0 << 0.0;
        ExecWrite(db, QStringLiteral("INSERT INTO CUSTOMERS (ID, %1, %2) VALUES (%3)")
                          .arg(editedColumns, counterColumns, marks(values.size())),
                  values);
        return id;
    });
}

bool TDataModule_zakaznik::UpdateCustomer(const TZakaznikUdaje &customer)
{
    TDataModule_main &main = DataModule_main();
    return WriteInTurn(main, WriteTurnWaitSeconds, [&] {
        QVariantList values = editedValues(customer);
        values << customer.ID;
        // Turns "JMENO, ICQ, …, POZNAMKY" into "JMENO=?, ICQ=?, …, POZNAMKY=?", matching
        // editedValues. The ID appended last binds to WHERE ID=?.
        const QString assignments = editedColumns.split(QStringLiteral(", ")).join(QStringLiteral("=?, ")) + QStringLiteral("=?");
        // Zero rows changed means no customer has that ID.
        return ExecWrite(main.IBDatabase1(), QStringLiteral("UPDATE CUSTOMERS SET %1 WHERE ID=?").arg(assignments), values) > 0;
    });
}

bool TDataModule_zakaznik::DeleteCustomer(int id)
{
    // ID 0 is "no customer": the rentals of typed-in customers carry it and keep their names.
    if (id <= 0)
        return false;
    TDataModule_main &main = DataModule_main();
    return WriteInTurn(main, WriteTurnWaitSeconds, [&] {
        const QSqlDatabase db = main.IBDatabase1();
        // The details are read inside the same callback as the writes, so the rentals get the
        // values stored at this moment.
        QSqlQuery read = PrepareQuery(QStringLiteral("SELECT JMENO, FIRMA, ICO, DIC, CISLO_OP, VYDANO_OP, RODNE_CIS, "
                                                     "FA_ULICE, FA_CISLO, FA_MESTO, FA_PSC, TEL1, DENVYDANI_OP "
                                                     "FROM CUSTOMERS WHERE ID=?"),
                                      db);
        ExecQuery(read, {id});
        // When the customer is gone, nothing is written.
        if (!read.next())
            return false;
        // The rental's copy of each detail, cut to what its column holds (the company and
        // VAT IDs of a customer may be two characters longer).
        const int widths[] = {64, 64, 32, 32, 32, 64, 16, 64, 16, 64, 16, 32};
        QVariantList values;
        for (int i = 0; i < 12; ++i)
            values << read.value(i).toString().left(widths[i]);
        // The issue date goes over as read, NULL included. The ID binds to the WHERE of the rental
        // update.
        values << read.value(12) << id;
        // The rentals are rewritten before the delete, while the customer's row still exists.
        // ID_ZAK=0 leaves them pointing at no customer.
        ExecWrite(db, QStringLiteral("UPDATE RENT SET ZAK_JMENO=?, ZAK_FIRMA=?, ZAK_ICO=?, ZAK_DIC=?, ZAK_CISLOOP=?, "
                                     "ZAK_VYSTAVOP=?, ZAK_RODNEC=?, ZAK_FULICE=?, ZAK_FCISLO=?, ZAK_FMESTO=?, "
                                     "ZAK_FPSC=?, ZAK_TEL=?, ZAK_DENVYDANIOP=?, ID_ZAK=0 WHERE ID_ZAK=?"),
                  values);
        // The result reports whether the customer row itself was deleted.
        return ExecWrite(db, QStringLiteral("DELETE FROM CUSTOMERS WHERE ID=?"), {id}) > 0;
    });
}

TSqlText TDataModule_zakaznik::CustomerRentKeySql(int customerId, bool out, bool returned, const TRentSort &sort)
{
    // An unknown sort field gives an empty expression and falls back to the EVID_CISLO sort.
    QString column = RentSortExpression(sort.Field);
    if (column.isEmpty())
        column = RentSortExpression(QStringLiteral("EVID_CISLO"));
    // Sort expressions on the helper rows start with "S.", and only then is RENT_SORT joined.
    // customerId is the one bound value.
    TSqlText statement{QStringLiteral("SELECT A.ID, %1 ").arg(column) + customerRents(column.startsWith(QLatin1String("S."))),
                       {customerId}};
    // STAV_PUJC 1 means out now and 0 means returned. Each flag left false excludes its state;
    // with both false, only rentals in any other state remain.
    if (!out)
        statement.Sql += QStringLiteral(" AND A.STAV_PUJC <> 1");
    if (!returned)
        statement.Sql += QStringLiteral(" AND A.STAV_PUJC <> 0");
    // Sorted by position: the customer's few rentals are sorted, no index of the sort
    // column is walked through every rental.
    statement.Sql += QStringLiteral(" ORDER BY 2") + (sort.Desc ? QStringLiteral(" DESC") : QString())
                     + QStringLiteral(", 1");
    return statement;
}

TZakaznikPocty TDataModule_zakaznik::CustomerRentCounts(int customerId) const
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT A.STAV_PUJC, COUNT(*) ") + customerRents()
                                   + QStringLiteral(" GROUP BY A.STAV_PUJC"));
    ExecQuery(query, {customerId});
    TZakaznikPocty counts;
    while (query.next()) {
        // States other than 1 and 0 are counted by the query but not kept. A customer without
        // rentals gives both counts 0.
        if (query.value(0).toInt() == 1)
            counts.Out = query.value(1).toInt();
        else if (query.value(0).toInt() == 0)
            counts.Returned = query.value(1).toInt();
    }
    return counts;
}

TZakaznikRok TDataModule_zakaznik::CustomerYear(int customerId, int year) const
{
    // Each total rounded to whole units with halves to the even neighbour, then summed per
    // month of the rental's end. The year by EXTRACT keeps the customer's index leading.
    // (A dialect 1 database knows no BIGINT; a rental's total fits an INTEGER.)
    const QString whole = QStringLiteral("CAST(FLOOR(CENA_CELK) AS INTEGER)");
    const QString fraction = QStringLiteral("(CENA_CELK - FLOOR(CENA_CELK))");
    // Traced: 12.5 floors to 12, which is even, so it stays 12; 13.5 floors to 13, which is odd,
    // so it becomes 14; 12.7 becomes 13. Only returned rentals (STAV_PUJC 0) ending in the given
    // year count.
    QSqlQuery query = PrepareQuery(
        QStringLiteral("SELECT EXTRACT(MONTH FROM PUJC_DO), SUM(%1 + CASE WHEN %2 > 0.5 OR (%2 = 0.5 AND MOD(%1, 2) = 1) "
                       "THEN 1 ELSE 0 END), COUNT(*) FROM RENT WHERE ID_ZAK = ? AND STAV_PUJC = 0 "
                       "AND EXTRACT(YEAR FROM PUJC_DO) = ? GROUP BY 1")
            .arg(whole, fraction));
    ExecQuery(query, {customerId, year});
    TZakaznikRok overview;
    while (query.next()) {
        const int month = query.value(0).toInt();
        // Keeps the array indexes below within 0 to 11.
        if (month < 1 || month > 12)
            continue;
        // March (month 3) goes to index 2. Months without rentals keep whatever TMonthFigures
        // starts with.
        overview.Sums[month - 1] = query.value(1).toLongLong();
        overview.Counts[month - 1] = query.value(2).toInt();
    }
    return overview;
}

void TDataModule_zakaznik::OpenCustomersPorovnani()
{
    // Unlike the register list, this takes customers with or without a type.
    OpenQueryModel(IBQCustomersPorovnani, QStringLiteral("SELECT A.ID, %1 FROM CUSTOMERS A WHERE A.ID>0 ORDER BY A.ID")
                                              .arg(comparisonText(QStringLiteral("A"))));
}

QList<QPair<int, QString>> TDataModule_zakaznik::HledejPorovnani(const QString &text, int limit) const
{
    if (!SearchTextFits(text))
        return {};
    // Bound in order: `limit` for FIRST (?), then `text` once for each of the three
    // ContainsSearchText conditions.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT FIRST (?) A.ID, %1 FROM CUSTOMERS A WHERE A.ID>0 AND (%2 OR %3 OR %4) "
                                                  "ORDER BY A.FIRMA, A.JMENO, A.ID")
                                       .arg(comparisonText(QStringLiteral("A")), ContainsSearchText(QStringLiteral("A.JMENO")),
                                            ContainsSearchText(QStringLiteral("A.FIRMA")),
                                            ContainsSearchText(QStringLiteral("A.ICO"))));
    ExecQuery(query, {limit, text, text, text});
    QList<QPair<int, QString>> found;
    while (query.next())
        found.append({query.value(0).toInt(), query.value(1).toString()});
    return found;
}
