// The rentals lists against the list as one plain statement (the list's select with its joins,
// the filter's conditions and ORDER BY, as the lists were first built): every sort, the three
// searches both ways a list can be made (walking its index, or from the rentals a search
// found), scrolling to the end, and the helper rows the triggers keep after every kind of change.
#include "fixture.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/searchtext.h"
#include "data/rentlist.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <tuple>

namespace {
// The number of goods slots a rental has, as columns ID_ZBOZI1 to ID_ZBOZI15; every join, insert
// and helper-row check below loops over this many.
constexpr int Slots = 15;

// Prepares and runs a statement with positional values and drops any result; the test uses it for
// inserts and for the changes whose effects are then checked.
void exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = PrepareQuery(sql);
    ExecQuery(query, values);
}

// Turns each result row into one string of its fields joined by '|', with NULL written as
// "<null>", so that two queries can be compared as string lists with QCOMPARE; for example the row
// (5, NULL, 'Kolo') becomes "5|<null>|Kolo".
QStringList rows(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = PrepareQuery(sql);
    ExecQuery(query, values);
    QStringList result;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << (query.value(i).isNull() ? QStringLiteral("<null>") : query.value(i).toString());
        result << fields.join(QLatin1Char('|'));
    }
    return result;
}

// Uses the same NULL marking for a single value, so a NULL and an empty string compare as
// different.
QString shown(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("<null>") : value.toString();
}

// The list's select as the lists were first built: every rental with its joins.
QString plainSelect()
{
    // The slot columns get the aliases Z1_CENA1 through Z15_KOD1, which are the field names the
    // program's list is read by in the comparisons.
    QString sql = QStringLiteral("SELECT A.*, ");
    for (int n = 1; n <= Slots; ++n)
        sql += QStringLiteral("(P%1.CENA1)Z%1_CENA1,(P%1.CENA2)Z%1_CENA2,(P%1.CENA3)Z%1_CENA3, "
                              "(P%1.ZALOHA)Z%1_ZALOHA,(P%1.POZNAMKA)Z%1_POZN,(P%1.ID_ZBOZI)Z%1_IDZBOZI, "
                              "(Z%1.NAZEV)Z%1_NAZEV,(T%1.TYP)Z%1_TYP,(Z%1.KOD1)Z%1_KOD1, ")
                   .arg(n);
    sql += QStringLiteral(
        "X.JMENO,X.FIRMA,X.ICO,X.DIC,X.FA_ULICE,X.FA_CISLO,X.FA_MESTO,X.FA_PSC,X.TEL1,X.TEL2,X.TEL3,"
        "X.DA1_ULICE,X.DA2_ULICE,X.DA3_ULICE,X.DA1_CISLO,X.DA2_CISLO,X.DA3_CISLO,X.DA1_MESTO,X.DA2_MESTO,"
        "X.DA3_MESTO,X.DA1_PSC,X.DA2_PSC,X.DA3_PSC,X.VYDANO_OP,X.CISLO_OP,X.DENVYDANI_OP,X.TISK,X.RODNE_CIS,"
        "(U1.JMENO)JMENO_EDIT, (U2.JMENO)JMENO_VYSTAV FROM RENT A ");
    // Slot 1 joins GOODS with an inner JOIN, unlike slots 2 to 15. A rental whose first slot is 0,
    // whose slot row is gone, or whose goods row is missing therefore drops out of the plain list,
    // and the program's list must leave out the same rentals.
    sql += QStringLiteral("LEFT JOIN RENT_GOOD P1 ON A.ID_ZBOZI1=P1.ID JOIN GOODS Z1 ON P1.ID_ZBOZI=Z1.ID "
                          "LEFT JOIN TYPE_GOOD T1 ON Z1.ID_TYP=T1.ID ");
    for (int n = 2; n <= Slots; ++n)
        sql += QStringLiteral("LEFT JOIN RENT_GOOD P%1 ON A.ID_ZBOZI%1=P%1.ID LEFT JOIN GOODS Z%1 ON P%1.ID_ZBOZI=Z%1.ID "
                              "LEFT JOIN TYPE_GOOD T%1 ON Z%1.ID_TYP=T%1.ID ")
                   .arg(n);
    sql += QStringLiteral("LEFT JOIN CUSTOMERS X ON A.ID_ZAK=X.ID LEFT JOIN USERS U1 ON A.USER_EDIT=U1.ID "
                          "LEFT JOIN USERS U2 ON A.USER_PUJC=U2.ID WHERE A.ID>0 ");
    return sql;
}

// Maps a list field to the column it is sorted by, so ORDER BY uses the joined column and not the
// alias. "Z12_NAZEV" keeps what comes before its first '_' and becomes "Z12.NAZEV", "FIRMA"
// becomes "X.FIRMA", and "ZAK_JMENO" starts with 'Z' but does not end in "_NAZEV", so it becomes
// "A.ZAK_JMENO".
QString plainSortExpression(const QString &field)
{
    if (field == QLatin1String("JMENO_EDIT"))
        return QStringLiteral("U1.JMENO");
    if (field == QLatin1String("JMENO_VYSTAV"))
        return QStringLiteral("U2.JMENO");
    if (field.startsWith(QLatin1Char('Z')) && field.endsWith(QLatin1String("_NAZEV")))
        return field.left(field.indexOf(QLatin1Char('_'))) + QStringLiteral(".NAZEV");
    if (QStringList{"JMENO", "FIRMA", "ICO", "DIC"}.contains(field))
        return QStringLiteral("X.") + field;
    return QStringLiteral("A.") + field;
}

// The list as one plain statement with the filter's conditions.
TSqlText plainList(const TRentFilter &filter, TRentState state, const TRentSort &sort)
{
    TSqlText statement{plainSelect(), {}};
    QStringList hidden;
    // Types are numbered from 1 and sit at index n-1. Each type switched off adds one placeholder
    // and its number, so hiding types 1 and 3 gives "NOT IN (?,?)" with the values 1 and 3.
    for (int n = 1; n <= TRentFilter::TypeCount; ++n)
        if (!filter.CustomerTypes[n - 1]) {
            hidden << QStringLiteral("?");
            statement.Values << n;
        }
    // A hidden type only hides rentals whose customer comes from the register. A rental with a
    // typed-in name or company stays in the list. A rental with no register customer gets
    // COALESCE(X.ID_TYP,0)=0, and 0 is never among the hidden numbers.
    if (!hidden.isEmpty())
        statement.Sql += QStringLiteral("AND (COALESCE(A.ZAK_JMENO,'')<>'' OR COALESCE(A.ZAK_FIRMA,'')<>'' "
                                        "OR COALESCE(X.ID_TYP,0) NOT IN (%1)) ")
                             .arg(hidden.join(QLatin1Char(',')));
    // An empty text adds no condition. A text that SearchTextFits rejects makes the list empty
    // through 1=0. Otherwise each column gets one ContainsSearchText condition, joined with OR,
    // and its own copy of the text is appended to the values in the same order as the conditions.
    const auto search = [&](const QString &text, const QStringList &columns) {
        if (text.isEmpty())
            return;
        if (!SearchTextFits(text)) {
            statement.Sql += QStringLiteral(" AND 1=0 ");
            return;
        }
        QStringList parts;
        for (const QString &column : columns) {
            parts << ContainsSearchText(column);
            statement.Values << text;
        }
        statement.Sql += QStringLiteral(" AND (") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
    };
    // The borrower is looked for in the register name and company, the typed-in name and company,
    // and the representative.
    search(filter.Borrower, {"X.JMENO", "X.FIRMA", "A.ZAK_JMENO", "A.ZAK_FIRMA", "A.ZAS_JMENO"});
    QStringList goods;
    // The goods text is looked for in the goods name of all fifteen slots.
    for (int n = 1; n <= Slots; ++n)
        goods << QStringLiteral("Z%1.NAZEV").arg(n);
    search(filter.Goods, goods);
    // A number that does not parse still adds the condition, using -1. No rental in this data has
    // that number, so a search for "5o37" lists nothing.
    if (!filter.EvidCislo.trimmed().isEmpty()) {
        bool isNumber = false;
        const int evid = filter.EvidCislo.trimmed().toInt(&isNumber);
        statement.Sql += QStringLiteral(" AND A.EVID_CISLO=? ");
        statement.Values << (isNumber ? evid : -1);
    }
    // The state condition comes last and its value is appended last, after all the search values,
    // so the placeholders and values line up. Only one sort expression is given, so rentals with
    // equal values come in any order; sameList allows for this.
    statement.Sql += QStringLiteral(" AND A.STAV_PUJC=? ORDER BY ") + plainSortExpression(sort.Field)
                     + (sort.Desc ? QStringLiteral(" DESC") : QString());
    statement.Values << static_cast<int>(state);
    return statement;
}

// A list as IDs (in its order) and the values of the sorted field.
struct TList
{
    // IDs in the list's order.
    QList<int> Ids;
    // The sorted field of each row, in the same order, with NULL as "<null>".
    QStringList Values;
};

// Reads ID and the sorted field by their names in the plain select. The sort field must therefore
// be one of its columns or aliases, such as "Z2_NAZEV" or "JMENO_VYSTAV".
TList plainRows(const TRentFilter &filter, TRentState state, const TRentSort &sort)
{
    const TSqlText statement = plainList(filter, state, sort);
    QSqlQuery query = PrepareQuery(statement.Sql);
    ExecQuery(query, statement.Values);
    TList list;
    while (query.next()) {
        list.Ids << query.value(QStringLiteral("ID")).toInt();
        list.Values << shown(query.value(sort.Field));
    }
    return list;
}

// The program's list, fetched to the end after the search has been let go.
TList programRows(TRentListModel &model, const TRentFilter &filter, TRentState state, const TRentSort &sort,
                  bool *fromFound = nullptr)
{
    {
        // fromFound is read inside the block, while the search object still exists; the rows are
        // fetched only after it has been destroyed.
        const TRentSearch search(filter);
        model.Open(search, state, sort);
        if (fromFound)
            *fromFound = search.FromFoundRentals(state);
    }
    // Keeps fetching until the model reports that nothing is left, so the whole list is compared
    // and not just the first page.
    while (model.canFetchMore())
        model.fetchMore();
    TList list;
    for (int row = 0; row < model.rowCount(); ++row) {
        list.Ids << model.Key(row);
        list.Values << shown(model.Value(row, sort.Field));
    }
    return list;
}

// The same rentals, and the sorted values in the same order (rentals with equal values may
// come in any order, in both).
bool sameList(const TList &program, const TList &plain, QString *why)
{
    // The values are compared in order, and then the IDs as sorted sets. For example, program IDs
    // 3,1 and plain IDs 1,3 with the values "a","a" pass, while any difference in the order of the
    // values fails.
    if (program.Values != plain.Values) {
        *why = QStringLiteral("values differ:\n  program %1\n  plain   %2")
                   .arg(program.Values.join(QLatin1Char(',')), plain.Values.join(QLatin1Char(',')));
        return false;
    }
    QList<int> a = program.Ids, b = plain.Ids;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b) {
        *why = QStringLiteral("rentals differ");
        return false;
    }
    return true;
}

// The names include Czech letters, a "Ch" name and an apostrophe, for the searches below with
// other cases and without accents ("cermak", "o'neill"). "Kolo" appears twice among the goods (IDs
// 2 and 11), which gives equal sort values under different IDs.
const QStringList customerNames = {"Novák Jan", "Nováková Eva", "Černý Petr", "Čermák Karel", "Chmelař Jiří",
                                   "Hrubý Jan", "Šťastný Ivo", "Žák Ondřej", "O'Neill Pat", "Řezník Ota",
                                   "Dvořák Jan", "Cibulka Aleš"};
const QStringList goodsNames = {"Kolo horské", "Kolo", "Helma", "Vařič", "Stan", "Čerpadlo", "Žebřík", "Chladnička",
                                "Pila", "Šroubovák", "Kolo"};
} // namespace

// Builds one fixed data set in the test database and checks the program's rental lists and
// trigger-kept helper tables against plain SQL over it. The slots run in the order they are
// declared and share the database, so the changes made in helperRowsFollowChanges are still
// present for reloadKeepsEachListsSearch.
class TestRentList : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TDataModule_main> module;
    // The value TRentSearch::SmallSearch had at start; cleanup() puts it back after each test that
    // changes it.
    int savedSmall = 0;

    // Customers (some without a name or company, a missing one), goods (the same name twice,
    // one without a name, one missing), users (one without a name, one missing) and rentals
    // over both lists: register and typed-in customers, representatives, 0 to 15 slots with
    // gaps, slots whose row or goods are gone, equal prices, dates and names.
    void insertRows()
    {
        // A fixed seed gives the same data on every run, so a failing comparison can be
        // reproduced.
        QRandomGenerator random(20240611);
        const auto pick = [&random](const QStringList &list) { return list.at(random.bounded(list.size())); };
        exec("INSERT INTO USERS (ID, JMENO, HESLO) VALUES (2, 'Věra Šťastná', 'x')");
        exec("INSERT INTO USERS (ID, JMENO, HESLO) VALUES (3, 'Karel Čáp', 'x')");
        exec("INSERT INTO USERS (ID, JMENO, HESLO) VALUES (4, NULL, 'x')");
        // There are 24 customers. IDs 11 and 22 have a NULL name. The company depends on id%3: 0
        // gives a firm, 1 gives NULL and 2 gives an empty string. Every 4th customer has an ICO,
        // every 5th a DIC, and ID_TYP cycles through 1 to 3. For example, ID 12 gets a firm, ICO
        // "1002" (1000+12%5), no DIC and type 1.
        for (int id = 1; id <= 24; ++id) {
            const QVariant name = id % 11 == 0 ? QVariant(QMetaType::fromType<QString>()) : QVariant(pick(customerNames));
            const QVariant company = id % 3 == 0 ? QVariant(QStringLiteral("Firma %1 s.r.o.").arg(pick(customerNames)))
                                     : id % 3 == 1 ? QVariant(QMetaType::fromType<QString>())
                                                   : QVariant(QString());
            exec("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ICO, DIC, ID_TYP) VALUES (?, ?, ?, ?, ?, ?)",
                 {id, name, company, id % 4 == 0 ? QVariant(QString::number(1000 + id % 5)) : QVariant(),
                  id % 5 == 0 ? QVariant(QStringLiteral("CZ%1").arg(id % 3)) : QVariant(), 1 + id % 3});
        }
        // Goods IDs 1 to 11 follow goodsNames in order. ID 20 has a NULL name, and rentals that
        // point at goods 99 find no row.
        for (int id = 1; id <= goodsNames.size(); ++id)
            exec("INSERT INTO GOODS (ID, NAZEV, ID_TYP, KOD1) VALUES (?, ?, ?, ?)",
                 {id, goodsNames.at(id - 1), 1 + id % 3, QStringLiteral("K%1").arg(id)});
        exec("INSERT INTO GOODS (ID, NAZEV, ID_TYP) VALUES (20, NULL, 1)");

        // Slot rows are numbered from 101, because the counter is raised before each use.
        int slotRow = 100;
        QList<int> later; // slot rows inserted after their rental
        for (int id = 1; id <= 300; ++id) {
            int slotIds[Slots] = {};
            // About 4 in 100 rentals have no slots. The rest have 1 to 3 or 1 to 15 slots with
            // equal chance, since bounded(15) gives 0 to 14.
            const int count = random.bounded(100) < 4 ? 0 : 1 + random.bounded(random.bounded(2) ? 15 : 3);
            for (int n = 0; n < count; ++n) {
                // The first slot is never a gap, and a gap uses up no slot row number.
                if (n > 0 && random.bounded(10) == 0)
                    continue; // a gap
                slotIds[n] = ++slotRow;
                // About 1 in 30 slots points at goods 99, which has no row, then about 1 in 100 at
                // goods 20, which has no name; the rest point at goods 1 to 11.
                const int goods = random.bounded(30) == 0 ? 99 : random.bounded(100) == 0 ? 20 : 1 + random.bounded(goodsNames.size());
                // This slot points at a RENT_GOOD ID that no row has, because no row is inserted
                // for it.
                if (random.bounded(40) == 0) {
                    slotIds[n] = 90000 + slotRow; // a slot row that is gone
                    continue;
                }
                // For every 17th rental the slot rows are inserted after the RENT row, so the
                // triggers must fill in the goods of slots that appear later. They are stored as
                // pairs of slot row and goods.
                if (id % 17 == 0)
                    later << slotRow << goods;
                else
                    exec("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1) VALUES (?, ?, 10)", {slotRow, goods});
            }
            // One rental in five has a typed-in customer with ID_ZAK 0. About 1 in 30 of the
            // others points at customer 777, which has no row until a change adds it.
            const bool typed = random.bounded(5) == 0;
            const int customer = typed ? 0 : random.bounded(30) == 0 ? 777 : 1 + random.bounded(24);
            // Start times fall within 40 days from 2023-01-01 at 8, 9 or 10 o'clock, so equal
            // PUJC_OD values occur.
            const QDateTime from(QDate(2023, 1, 1).addDays(random.bounded(40)), QTime(8 + random.bounded(3), 0));
            QString sql = QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, SLEVA, "
                                         "CENA_CELK, ZALOHA_CELK, ID_ZAK, ZAK_JMENO, ZAK_FIRMA, ZAK_ICO, ZAK_DIC, "
                                         "ZAS_JMENO, USER_PUJC, USER_EDIT, CIS_FAKT");
            // The evidence number is 5000+(id*37)%1000. Because 37 and 1000 share no factor,
            // rentals 1 to 300 all get different numbers. Rental 1 gets 5037, which the searches
            // use, and none gets 4999. About 1 in 20 rentals has USER_EDIT 9.
            QVariantList values = {id, 5000 + (id * 37) % 1000, random.bounded(4) == 0 ? 1 : 0, from,
                                   from.addDays(random.bounded(5)), 5 * random.bounded(3), 10.0 * random.bounded(20),
                                   100 * random.bounded(4), customer,
                                   typed ? QVariant(pick(customerNames)) : (random.bounded(2) ? QVariant(QString()) : QVariant()),
                                   typed && random.bounded(2) ? QVariant(QStringLiteral("Delta %1").arg(random.bounded(3))) : QVariant(QString()),
                                   typed ? QVariant(QString::number(random.bounded(3))) : QVariant(),
                                   typed ? QVariant(QStringLiteral("CZ%1").arg(random.bounded(3))) : QVariant(),
                                   random.bounded(6) == 0 ? QVariant(QStringLiteral("Zástupce %1").arg(pick(customerNames))) : QVariant(QString()),
                                   1 + random.bounded(4), random.bounded(20) == 0 ? 9 : 1 + random.bounded(4),
                                   random.bounded(3) == 0 ? QVariant(QString::number(2023000 + random.bounded(50))) : QVariant(QString())};
            // ID_ZBOZI1 to ID_ZBOZI15 get the slot row IDs in slot order, with 0 for an empty slot
            // or a gap.
            for (int n = 1; n <= Slots; ++n) {
                sql += QStringLiteral(", ID_ZBOZI%1").arg(n);
                values << slotIds[n - 1];
            }
            // One placeholder per value: "?" followed by ", ?" repeated size-1 times.
            sql += QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(values.size() - 1) + QLatin1Char(')');
            exec(sql, values);
            // takeLast returns the goods first and then the slot row, the reverse of the order in
            // which they were pushed.
            while (!later.isEmpty()) {
                const int goods = later.takeLast();
                exec("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1) VALUES (?, ?, 10)", {later.takeLast(), goods});
            }
        }
    }

    // The helper rows are what the rentals, slots, goods, customers and users make them.
    void checkHelperRows()
    {
        // RENT_SORT is checked against the same columns computed by joining directly. Here every
        // slot uses a LEFT JOIN, so each rental has a row, and Z1.ID is NULL when slot 1 has no
        // goods.
        QString goodsColumns;
        for (int n = 1; n <= Slots; ++n)
            goodsColumns += QStringLiteral(", Z%1.NAZEV").arg(n);
        QString joins;
        for (int n = 1; n <= Slots; ++n)
            joins += QStringLiteral(" LEFT JOIN RENT_GOOD P%1 ON A.ID_ZBOZI%1 = P%1.ID LEFT JOIN GOODS Z%1 ON "
                                    "P%1.ID_ZBOZI = Z%1.ID")
                         .arg(n);
        QString sorted;
        for (int n = 1; n <= Slots; ++n)
            sorted += QStringLiteral(", Z%1_NAZEV").arg(n);
        QCOMPARE(rows("SELECT ID, STAV_PUJC, Z1_ID, JMENO, FIRMA, ICO, DIC" + sorted
                      + ", JMENO_EDIT, JMENO_VYSTAV FROM RENT_SORT ORDER BY ID"),
                 rows("SELECT A.ID, A.STAV_PUJC, Z1.ID, X.JMENO, X.FIRMA, X.ICO, X.DIC" + goodsColumns
                      + ", U1.JMENO, U2.JMENO FROM RENT A" + joins
                      + " LEFT JOIN CUSTOMERS X ON A.ID_ZAK = X.ID LEFT JOIN USERS U1 ON A.USER_EDIT = U1.ID "
                        "LEFT JOIN USERS U2 ON A.USER_PUJC = U2.ID ORDER BY A.ID"));

        // Maps each slot row ID to its goods ID as text.
        QHash<int, QString> slotGoods;
        for (const QString &row : rows("SELECT ID, ID_ZBOZI FROM RENT_GOOD"))
            slotGoods.insert(row.section(QLatin1Char('|'), 0, 0).toInt(), row.section(QLatin1Char('|'), 1));
        QStringList slotRows, names;
        QSqlQuery rent = PrepareQuery(QStringLiteral("SELECT * FROM RENT ORDER BY ID"));
        ExecQuery(rent);
        while (rent.next()) {
            const QString id = rent.value("ID").toString();
            const QString stav = rent.value("STAV_PUJC").toString();
            // The expected RENT_SLOT holds one row per non-zero slot: rental, slot number, slot
            // row, goods and state. The goods is "<null>" when the slot row is gone; for example,
            // a rental 5 whose slot 2 points at a missing row 90123, with state 0, gives
            // "5|2|90123|<null>|0".
            for (int n = 1; n <= Slots; ++n) {
                const int slot = rent.value(QStringLiteral("ID_ZBOZI%1").arg(n)).toInt();
                if (slot == 0)
                    continue;
                slotRows << QStringList{id, QString::number(n), QString::number(slot),
                                        slotGoods.value(slot, QStringLiteral("<null>")), stav}
                                .join(QLatin1Char('|'));
            }
            // The expected RENT_NAME holds one row per non-empty typed-in name, numbered 1 for
            // ZAK_JMENO, 2 for ZAK_FIRMA and 3 for ZAS_JMENO. A NULL converts to an empty string,
            // so NULL and '' are both skipped.
            int field = 0;
            for (const char *column : {"ZAK_JMENO", "ZAK_FIRMA", "ZAS_JMENO"}) {
                ++field;
                const QString name = rent.value(QLatin1String(column)).toString();
                if (!name.isEmpty())
                    names << QStringList{id, QString::number(field), name, stav}.join(QLatin1Char('|'));
            }
        }
        QCOMPARE(rows("SELECT ID_VYP, SLOT, ID_SLOT, ID_ZBOZI, STAV_PUJC FROM RENT_SLOT ORDER BY ID_VYP, SLOT"), slotRows);
        QCOMPARE(rows("SELECT ID_VYP, POLE, JMENO, STAV_PUJC FROM RENT_NAME ORDER BY ID_VYP, POLE"), names);
    }

private slots:
    void initTestCase()
    {
        // The environment is created before the module, and cleanupTestCase destroys them in the
        // reverse order. RefreshData runs once before the rows are inserted and once after.
        env = std::make_unique<TestEnv>();
        module = std::make_unique<TDataModule_main>();
        SetDataModule_main(module.get());
        QVERIFY(module->ConnectDatabase(Settings.Database.Path));
        Settings.Database.Connected = true;
        module->RefreshData();
        insertRows();
        module->RefreshData();
        savedSmall = TRentSearch::SmallSearch;
    }

    void cleanup()
    {
        TRentSearch::SmallSearch = savedSmall;
    }

    void cleanupTestCase()
    {
        module.reset();
        env.reset();
    }

    // The Out list must exceed 50 rentals and the Returned list must exceed one KeyChunk. Also,
    // more than three rentals must have an empty first slot, so that the inner join on slot 1
    // really leaves some out.
    void dataCoversTheCases()
    {
        // Both lists are longer than the first keys fetched, so fetching on matters.
        for (TRentState state : {TRentState::Out, TRentState::Returned}) {
            const int listed = plainRows({}, state, {}).Ids.size();
            QVERIFY2(listed > (state == TRentState::Out ? 50 : TPagedQueryModel::KeyChunk), qPrintable(QString::number(listed)));
        }
        QVERIFY(rows("SELECT ID FROM RENT WHERE ID_ZBOZI1 = 0").size() > 3);
    }

    // One row per list column, ascending and descending, for each of the two states; the row names
    // read like "PUJC_OD desc returned".
    void everySort_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("desc");
        QTest::addColumn<bool>("returned");
        for (const QString &field : RentsColumnFields)
            for (bool desc : {false, true})
                for (bool returned : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3")
                                                 .arg(field, desc ? "desc" : "asc", returned ? "returned" : "out")))
                        << field << desc << returned;
    }
    void everySort()
    {
        QFETCH(QString, field);
        QFETCH(bool, desc);
        QFETCH(bool, returned);
        const TRentState state = returned ? TRentState::Returned : TRentState::Out;
        TRentListModel model;
        QString why;
        QVERIFY2(sameList(programRows(model, {}, state, {field, desc}), plainRows({}, state, {field, desc}), &why),
                 qPrintable(why));
    }

    void searches_data()
    {
        QTest::addColumn<QString>("borrower");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("evid");
        QTest::addColumn<QString>("hiddenTypes");
        // The borrower texts cover different case and accents, an apostrophe, a typed-in company
        // ("delta 1"), a representative ("zástupce"), register companies ("firma") and a text that
        // matches nothing ("xyz").
        const char *const borrowers[] = {"nov", "NOVÁK", "cermak", "o'neill", "delta 1", "zástupce", "firma", "xyz"};
        for (const char *text : borrowers)
            QTest::newRow(qPrintable(QStringLiteral("borrower %1").arg(QString::fromUtf8(text))))
                << QString::fromUtf8(text) << "" << "" << "";
        const char *const goods[] = {"kolo", "KOLO HORSKE", "varic", "č", "xyz"};
        for (const char *text : goods)
            QTest::newRow(qPrintable(QStringLiteral("goods %1").arg(QString::fromUtf8(text))))
                << "" << QString::fromUtf8(text) << "" << "";
        // 5037 belongs to rental 1 only. 4999 lies below every number given out here. "5o37" does
        // not parse as a number.
        QTest::newRow("evidence number") << "" << "" << "5037" << "";
        QTest::newRow("evidence number of nothing") << "" << "" << "4999" << "";
        QTest::newRow("evidence text") << "" << "" << "5o37" << "";
        QTest::newRow("text no rental can hold") << "Жуков" << "" << "" << "";
        // Each digit switches one type off, so "13" clears CustomerTypes[0] and CustomerTypes[2].
        QTest::newRow("types hidden") << "" << "" << "" << "13";
        QTest::newRow("borrower and goods") << "nov" << "kolo" << "" << "";
        QTest::newRow("borrower, goods, types") << "a" << "o" << "" << "2";
        QTest::newRow("all three") << "a" << "o" << "5037" << "";
    }
    void searches()
    {
        QFETCH(QString, borrower);
        QFETCH(QString, goods);
        QFETCH(QString, evid);
        QFETCH(QString, hiddenTypes);
        TRentFilter filter;
        filter.Borrower = borrower;
        filter.Goods = goods;
        filter.EvidCislo = evid;
        for (QChar type : hiddenTypes)
            filter.CustomerTypes[type.digitValue() - 1] = false;
        // Made from the rentals found, and walking the index; sorted by an own and a joined column.
        for (int small : {100000, 0}) {
            TRentSearch::SmallSearch = small;
            for (TRentState state : {TRentState::Out, TRentState::Returned})
                for (const TRentSort &sort : {TRentSort{QStringLiteral("PUJC_OD"), true}, TRentSort{QStringLiteral("JMENO"), false},
                                              TRentSort{QStringLiteral("Z2_NAZEV"), true}}) {
                    TRentListModel model;
                    bool fromFound = false;
                    QString why;
                    const TList program = programRows(model, filter, state, sort, &fromFound);
                    QVERIFY2(sameList(program, plainRows(filter, state, sort), &why),
                             qPrintable(QStringLiteral("%1 %2 %3: %4").arg(small).arg(static_cast<int>(state)).arg(sort.Field, why)));
                    const bool searched = !borrower.isEmpty() || !goods.isEmpty() || !evid.isEmpty();
                    if (small == 0 && evid.isEmpty())
                        QVERIFY(!fromFound || program.Ids.isEmpty());
                    if (small > 0 && searched && SearchTextFits(borrower) && SearchTextFits(goods))
                        QVERIFY(fromFound);
                }
        }
    }

    // Every field of every row, read page by page as the view scrolls, is the plain list's
    // field of that name.
    void rowsAsThePlainList()
    {
        // Both ways of making the list are read. The goods text "o" matches enough rentals that
        // the list runs past one KeyChunk.
        for (bool found : {true, false}) {
            TRentFilter filter;
            filter.Goods = QStringLiteral("o"); // most rentals
            TRentSearch::SmallSearch = found ? 100000 : 0;
            TRentListModel model;
            const TRentSort sort{QStringLiteral("JMENO_VYSTAV"), true};
            const TList program = programRows(model, filter, TRentState::Returned, sort);
            QVERIFY(program.Ids.size() > TPagedQueryModel::KeyChunk);
            const TSqlText statement = plainList(filter, TRentState::Returned, sort);
            QSqlQuery plain = PrepareQuery(statement.Sql);
            ExecQuery(plain, statement.Values);
            // The list's fields: every RENT column and every governed column.
            const QSqlRecord listFields = model.record();
            for (const QString &field : RentsColumnFields)
                QVERIFY2(listFields.indexOf(field) >= 0, qPrintable(field));
            for (int i = 0; i < plain.record().count(); ++i)
                if (plain.record().fieldName(i).startsWith(QLatin1String("ZAK_")))
                    QVERIFY2(listFields.indexOf(plain.record().fieldName(i)) >= 0, qPrintable(plain.record().fieldName(i)));
            // The plain rows are keyed by ID, each holding name=value pairs in the model's field
            // order, so a model row can be compared to its plain row whatever their positions.
            QHash<int, QStringList> byId;
            while (plain.next()) {
                QStringList fields;
                for (int i = 0; i < listFields.count(); ++i) {
                    const QString name = listFields.fieldName(i);
                    QVERIFY2(plain.record().indexOf(name) >= 0, qPrintable(name));
                    fields << name + '=' + shown(plain.value(name));
                }
                byId.insert(plain.value(QStringLiteral("ID")).toInt(), fields);
            }
            // Rows are read from the last to the first, so rows on early pages are read after the
            // later pages have been fetched.
            for (int row = model.rowCount() - 1; row >= 0; --row) {
                const QSqlRecord record = model.record(row);
                QStringList fields;
                for (int i = 0; i < record.count(); ++i)
                    fields << record.fieldName(i) + '=' + shown(record.value(i));
                QCOMPARE(fields, byId.value(model.Key(row)));
            }
        }
    }

    // After each kind of change, the helper rows and a list sorted by joined columns are right.
    void helperRowsFollowChanges_data()
    {
        // Each data row is a list of statements run in one transaction. The changes pile up from
        // row to row, because the database is not reset between them.
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("as inserted") << QStringList();
        QTest::newRow("customer renamed") << QStringList{"UPDATE CUSTOMERS SET JMENO = 'Aaron Úplně První' WHERE ID = 2"};
        QTest::newRow("company and identifiers changed")
            << QStringList{"UPDATE CUSTOMERS SET FIRMA = NULL, ICO = '1', DIC = '' WHERE ID = 3"};
        QTest::newRow("customer's other columns changed") << QStringList{"UPDATE CUSTOMERS SET AKT_PUJC = 3 WHERE ID = 4"};
        QTest::newRow("goods renamed") << QStringList{"UPDATE GOODS SET NAZEV = 'Žirafa' WHERE ID = 3"};
        QTest::newRow("user renamed") << QStringList{"UPDATE USERS SET JMENO = 'Adam Nový' WHERE ID = 3"};
        QTest::newRow("user logs in") << QStringList{"UPDATE USERS SET NUM_LOGIN = NUM_LOGIN + 1"};
        // 101 to 103 are the first three slot rows inserted.
        QTest::newRow("slot holds other goods") << QStringList{"UPDATE RENT_GOOD SET ID_ZBOZI = 5 WHERE ID IN (101, 102, 103)"};
        QTest::newRow("slot row gone") << QStringList{"DELETE FROM RENT_GOOD WHERE ID IN (104, 110)"};
        // 99 is the goods ID that some slots point at without a row.
        QTest::newRow("missing goods added") << QStringList{"INSERT INTO GOODS (ID, NAZEV) VALUES (99, 'Ztracený vak')"};
        QTest::newRow("goods deleted") << QStringList{"DELETE FROM GOODS WHERE ID = 4"};
        QTest::newRow("rental returned") << QStringList{"UPDATE RENT SET STAV_PUJC = 0 WHERE STAV_PUJC = 1 AND ID < 60"};
        QTest::newRow("customer of a rental changed")
            << QStringList{"UPDATE RENT SET ID_ZAK = 5, ZAK_JMENO = '', ZAK_FIRMA = '' WHERE ID BETWEEN 20 AND 30"};
        QTest::newRow("typed-in names changed")
            << QStringList{"UPDATE RENT SET ZAK_JMENO = 'Bára Nová', ZAS_JMENO = '' WHERE ID BETWEEN 31 AND 40"};
        QTest::newRow("slots moved") << QStringList{"UPDATE RENT SET ID_ZBOZI2 = ID_ZBOZI1, ID_ZBOZI1 = 0 WHERE ID = 41",
                                                    "UPDATE RENT SET ID_ZBOZI3 = 0 WHERE ID BETWEEN 42 AND 50"};
        QTest::newRow("users of a rental changed") << QStringList{"UPDATE RENT SET USER_EDIT = 4, USER_PUJC = 9 WHERE ID < 20"};
        QTest::newRow("invoice number") << QStringList{"UPDATE RENT SET CIS_FAKT = '7' WHERE ID = 51"};
        QTest::newRow("rental deleted") << QStringList{"DELETE FROM RENT WHERE ID IN (52, 53)"};
        // Changing the key moves the rental's helper rows to ID 4000.
        QTest::newRow("rental renumbered") << QStringList{"UPDATE RENT SET ID = 4000 WHERE ID = 54"};
        QTest::newRow("customer deleted") << QStringList{"DELETE FROM CUSTOMERS WHERE ID = 6"};
        // 777 is the customer ID that some rentals point at without a row.
        QTest::newRow("customer added for a missing one")
            << QStringList{"INSERT INTO CUSTOMERS (ID, JMENO, ID_TYP) VALUES (777, 'Konečně Někdo', 2)"};
        QTest::newRow("user deleted") << QStringList{"DELETE FROM USERS WHERE ID = 2"};
        // The rental is inserted before its slot rows, so its goods appear only through the later
        // inserts.
        QTest::newRow("new rental, its slots afterwards")
            << QStringList{"INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, ID_ZAK, ID_ZBOZI1, ID_ZBOZI2) "
                           "VALUES (4001, 9001, 1, 7, 80001, 80002)",
                           "INSERT INTO RENT_GOOD (ID, ID_ZBOZI) VALUES (80001, 1)",
                           "INSERT INTO RENT_GOOD (ID, ID_ZBOZI) VALUES (80002, 2)"};
    }
    void helperRowsFollowChanges()
    {
        QFETCH(QStringList, statements);
        {
            // The transaction is committed and its block closed before RefreshData, so the checks
            // read the committed data.
            TWorkTransaction work(*module);
            for (const QString &statement : statements)
                exec(statement);
            work.Commit();
        }
        module->RefreshData();
        checkHelperRows();
        for (TRentState state : {TRentState::Out, TRentState::Returned})
            for (const QString &field : {"FIRMA", "Z2_NAZEV", "JMENO_VYSTAV"}) {
                TRentListModel model;
                QString why;
                QVERIFY2(sameList(programRows(model, {}, state, {field, false}), plainRows({}, state, {field, false}), &why),
                         qPrintable(QString(field) + ": " + why));
            }
    }

    // A reload reopens each list with its own search, also when the two differ.
    void reloadKeepsEachListsSearch()
    {
        TRentSearch::SmallSearch = 100000;
        // The two lists are opened with different searches and states, then reloaded through
        // module->RefreshData.
        auto *lists = new TRentLists(*module); // reloaded with the module from now on
        TRentFilter byBorrower, byGoods;
        byBorrower.Borrower = QStringLiteral("nov");
        byGoods.Goods = QStringLiteral("kolo");
        {
            const TRentSearch search(byBorrower);
            lists->IBQVypujckyP->Open(search, TRentState::Out, {});
        }
        {
            const TRentSearch search(byGoods);
            lists->IBQVypujckyV->Open(search, TRentState::Returned, {});
        }
        // After the reload, each list is fetched to the end and compared with the plain list of
        // its own filter and state.
        module->RefreshData();
        for (auto [model, filter, state] : {std::tuple{lists->IBQVypujckyP, byBorrower, TRentState::Out},
                                            std::tuple{lists->IBQVypujckyV, byGoods, TRentState::Returned}}) {
            while (model->canFetchMore())
                model->fetchMore();
            TList program;
            for (int row = 0; row < model->rowCount(); ++row) {
                program.Ids << model->Key(row);
                program.Values << shown(model->Value(row, QStringLiteral("EVID_CISLO")));
            }
            const TList plain = plainRows(filter, state, {});
            // A non-empty plain list keeps the comparison from passing on two empty lists.
            QVERIFY(!plain.Ids.isEmpty());
            QString why;
            QVERIFY2(sameList(program, plain, &why), qPrintable(why));
        }
    }
};

// Runs the test class with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestRentList)
#include "tst_rentlist.moc"
