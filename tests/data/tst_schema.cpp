// The database made from db/schema.sql: tables and columns with their types and widths,
// keys, indexes, the EVENT_DB triggers, the initial rows, and Czech text handling.
#include "fixture.h"

#include "app/datamod_main.h"
#include "app/eventlistener.h"
#include "app/globalres.h"
#include "app/passwordhash.h"

#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Columns of every table in their order. A number is a WIN1250 text of that many
// characters; "!" marks NOT NULL.
const QList<QPair<QString, QString>> &expectedTables()
{
    // Built once on first call and kept for the program's life. Each entry pairs a table name with
    // its columns in catalogue order, written as the notation that describeColumn() produces, so
    // columns() can split the text on ", " and compare it item by item. For example, "ID int!" is
    // an int column that is NOT NULL, and "JMENO 64" is a 64-character WIN1250 text that allows
    // NULL.
    static const QList<QPair<QString, QString>> tables = {
        {"CUSTOMERS",
         "ID int!, JMENO 64, FIRMA 64, ICO 34, DIC 34, FA_NAZEV 64, FA_ULICE 64, FA_CISLO 16, "
         "FA_PSC 16, FA_MESTO 64, DA1_NAZEV 64, DA2_NAZEV 64, DA3_NAZEV 64, DA1_ULICE 64, "
         "DA2_ULICE 64, DA3_ULICE 64, DA1_CISLO 16, DA2_CISLO 16, DA3_CISLO 16, DA1_PSC 16, "
         "DA2_PSC 16, DA3_PSC 16, DA1_MESTO 64, DA2_MESTO 64, DA3_MESTO 64, EMAIL 64, ICQ 64, "
         "CISLO_OP 32, VYDANO_OP 64, DENVYDANI_OP date, ID_TYP int, SLEVA int, "
         "POCET_PRONAJMU int, TEL1 32, TEL2 32, TEL3 32, WEB 64, RODNE_CIS 16, TISK int, "
         "POZNAMKY 2056, AKT_PUJC small, VYDELANO double"},
        {"TYPE_CUSTOMER", "ID int!, TYP 32, SLEVA int, BARVA 16"},
        {"GOODS",
         "ID int!, ID_TYP int, ID_STAV int, REZERVACE small, ROK_PORIZENI int, POPIS 258, "
         "PUJCENI small, KOD1 32, KOD2 32, CENA1 int, CENA2 int, CENA3 int, ZALOHA int, "
         "PUJCENO_OD date, PUJCENO_DO date, POCET_PUJC int, KONTROLA1 date, KONTROLA2 date, "
         "PRISLUSENTSVI 128, NAZEV 32, KONTROLA1_POPIS 66, KONTROLA2_POPIS 66, POZNAMKY 1024, "
         "FOTO 128, VYDELANO double"},
        {"TYPE_GOOD", "ID int!, TYP 32, BARVA 16"},
        {"STATE_GOOD", "ID int!, STAV 32, BARVA 16"},
        {"RENT",
         "ID int!, EVID_CISLO int, STAV_PUJC small, PUJC_OD date, PUJC_DO date, SLEVA int, "
         "CENA_CELK double, ZALOHA_CELK int, ID_ZAK int, ZAK_JMENO 64, ZAK_FIRMA 64, ZAK_ICO 32, "
         "ZAK_DIC 32, ZAK_CISLOOP 32, ZAK_VYSTAVOP 64, ZAK_RODNEC 16, ZAK_FULICE 64, "
         "ZAK_FCISLO 16, ZAK_FMESTO 64, ZAK_FPSC 16, ZAK_TEL 32, ZAK_OSTATNI 128, ZAS_JMENO 64, "
         "ZAS_CISLOOP 32, ZAS_VYSTAVOP 64, ZAS_RODNEC 16, ID_ZBOZI1 int, ID_ZBOZI2 int, "
         "ID_ZBOZI3 int, ID_ZBOZI4 int, ID_ZBOZI5 int, ID_ZBOZI6 int, ID_ZBOZI7 int, "
         "ID_ZBOZI8 int, ID_ZBOZI9 int, ID_ZBOZI10 int, ID_ZBOZI11 int, ID_ZBOZI12 int, "
         "ID_ZBOZI13 int, ID_ZBOZI14 int, ID_ZBOZI15 int, USER_PUJC int, USER_EDIT int, "
         "CIS_FAKT 14, ZAK_DENVYDANIOP date, ZAS_DENVYDANIOP date, VRACENO_KDY date"},
        {"RENT_GOOD", "ID int!, CENA1 int, CENA2 int, CENA3 int, ZALOHA int, POZNAMKA 512, ID_ZBOZI int"},
        {"RESERVE", "ID int!, OD_CAS date, DO_CAS date, TEXT 256, VLASTNIK 128, ID_ZBOZI int"},
        {"INVOICE",
         "ID int!, CIS_FAKT int, ID_VYP int, USER_VYSTAV int, USER_EDIT int, SLEVA int, NAZEV 64, "
         "JMENO 64, ICO 32, DIC 32, ULICE 64, CISLO 16, MESTO 64, PSC 16, STAT 64, "
         "DAT_VYSTAV date, DAT_UZP date, DAT_SPLAT date, TEXT 1024, CENA_S_DPH double, "
         "CENA_BEZ_DPH double, UCET 34, STORNO small, FORMA small, SAZBA_DPH small"},
        {"INVOICE_FORM", "ID int!, FORMA 64"},
        {"TEXT_CONTRACT", "ID int!, POPIS 32, TEXT 8000"},
        {"USERS",
         "ID int!, JMENO 64, HESLO 128, NUM_LOGIN int, POCET_NEWVYP int, POCET_EDITVYP int, "
         "POCET_NEWFAKT int, POCET_EDITFAKT int, PRAVA small, OBSLUHA small"},
        {"LORMEN",
         "ID int!, NAZEV 64, JMENO 64, ULICE 64, CISLO 16, MESTO 64, PSC 16, STAT 64, ICO 32, "
         "DIC 32, TEL1 32, TEL2 32, TEL3 32, EMAIL 64, WEB 64, UCET1_CISLO 34, UCET2_CISLO 34, "
         "UCET3_CISLO 34, UCET1_POPIS 32, UCET2_POPIS 32, UCET3_POPIS 32, SPLATNOST_FAKT int, "
         "TEXT 512"},
        {"LORMEN_SCHEMA", "ID int!, VERSION int"},
        {"RENT_SORT",
         "ID int!, STAV_PUJC small, Z1_ID int, JMENO 64, FIRMA 64, ICO 34, DIC 34, Z1_NAZEV 32, Z2_NAZEV 32, "
         "Z3_NAZEV 32, Z4_NAZEV 32, Z5_NAZEV 32, Z6_NAZEV 32, Z7_NAZEV 32, Z8_NAZEV 32, Z9_NAZEV 32, "
         "Z10_NAZEV 32, Z11_NAZEV 32, Z12_NAZEV 32, Z13_NAZEV 32, Z14_NAZEV 32, Z15_NAZEV 32, "
         "JMENO_EDIT 64, JMENO_VYSTAV 64"},
    };
    // The reference points at the function-local static, so callers may hold it as long as they
    // need.
    return tables;
}

// The helper tables of the rentals lists whose key is not ID: columns and key.
struct THelperTable
{
    // Columns uses the notation of expectedTables(). Key lists the primary key columns joined by
    // commas in segment order. An empty Key means the table has no primary key, because joining an
    // empty list gives "".
    QString Name, Columns, Key;
    // When true, the table must be a global temporary table and must have no EVENT_DB trigger.
    bool Temporary;
};
const QList<THelperTable> &helperTables()
{
    // RENT_MATCH has an empty Key, so helperTableKeysAndEvents() expects it to have no primary key
    // at all.
    static const QList<THelperTable> tables = {
        {"RENT_SLOT", "ID_VYP int!, SLOT small!, ID_SLOT int, ID_ZBOZI int, STAV_PUJC small", "ID_VYP,SLOT", false},
        {"RENT_NAME", "ID_VYP int!, POLE small!, JMENO 64, STAV_PUJC small", "ID_VYP,POLE", false},
        {"RENT_MATCH", "KIND small!, ID int!, STAV_PUJC small", "", true},
    };
    return tables;
}

// One column of the catalogue in the notation of expectedTables().
QString describeColumn(const QSqlQuery &q)
{
    QString type;
    // Maps the catalogue's numeric type codes to the short words used in expectedTables(). Any
    // code not mapped here falls to the default branch.
    switch (q.value("FIELD_TYPE").toInt()) {
    case 7: type = "small"; break;
    case 8: type = "int"; break;
    case 27: type = "double"; break;
    case 35: type = "date"; break;  // a dialect-1 DATE: date and time of day
    case 14:                        // CHAR or VARCHAR: either will do
    // The width is RDB$CHARACTER_LENGTH, counted in characters rather than bytes. WIN1250 is left
    // unwritten, so any other character set shows up. A 64-character UTF8 column would read "64
    // UTF8" and fail against "64".
    case 37: {
        type = q.value("CHARS").toString();
        const QString charset = q.value("CHARSET").toString().trimmed();
        if (charset != "WIN1250")
            type += " " + charset;
        break;
    }
    // An unmapped type shows its raw code, such as "type" followed by the number, so the failing
    // comparison names it.
    default: type = "type" + q.value("FIELD_TYPE").toString();
    }
    // Catalogue names are padded CHAR values, hence the trim. NOT_NULL was coalesced from the
    // column flag, then the domain flag, then 0, so only an explicit flag adds "!".
    return q.value("NAME").toString().trimmed() + " " + type + (q.value("NOT_NULL").toInt() == 1 ? "!" : "");
}

} // namespace

// Every slot checks the database that TestEnv creates, through the single shared connection db.
// Slots that write do it inside a transaction that they roll back, or in statements the database
// refuses. This keeps the initial rows intact for the other slots.
class TestSchema : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // A handle to the environment's connection, taken in initTestCase() and released in
    // cleanupTestCase() before the environment goes.
    QSqlDatabase db;

    // Values are bound positionally in list order. On a failed prepare or exec, the method only
    // logs the SQL and the error and still returns the query. Callers then see no rows, and the
    // comparison that follows fails in place of an abort.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db);
        bool ok = q.prepare(sql);
        for (const QVariant &value : values)
            q.addBindValue(value);
        ok = ok && q.exec();
        if (!ok)
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q;
    }

    // Returns the first column of the first row. It returns an invalid QVariant when there is no
    // row or the statement failed, and toInt() turns that into 0.
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q = exec(sql, values);
        return q.next() ? q.value(0) : QVariant();
    }

    // Collects the first column of every row, trimmed, so padded CHAR values compare equal to
    // plain strings.
    QStringList column(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q = exec(sql, values);
        QStringList result;
        while (q.next())
            result << q.value(0).toString().trimmed();
        return result;
    }

    // Adds one data row per expected table, named after the table. Helper tables are added only on
    // request, because keysAndEvents() expects a key of just ID, which they lack.
    static void tableRows(bool withHelpers = false)
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        for (const auto &[table, columns] : expectedTables())
            QTest::newRow(qPrintable(table)) << table << columns;
        if (withHelpers)
            for (const THelperTable &table : helperTables())
                QTest::newRow(qPrintable(table.Name)) << table.Name << table.Columns;
    }

private slots:
    // Created once for the whole test case, so all slots share one database and its initial rows.
    void initTestCase()
    {
        env = std::make_unique<TestEnv>();
        db = env->connection();
    }

    // A failed check can leave a transaction or a subscription open: close them.
    void cleanup()
    {
        db.rollback();
    }

    void cleanupTestCase()
    {
        // The handle is cleared first, so no copy of the connection is left when the environment
        // is destroyed.
        db = QSqlDatabase();
        env.reset();
    }

    // Tables with a system flag of 0 or NULL are the user tables. The expected names are the
    // program tables plus the helper tables, sorted to match ORDER BY 1. A missing or an extra
    // table then breaks the list comparison.
    void noOtherTables()
    {
        QStringList expected;
        for (const auto &table : expectedTables())
            expected << table.first;
        for (const THelperTable &table : helperTables())
            expected << table.Name;
        expected.sort();
        QCOMPARE(column("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"),
                 expected);
    }

    void columns_data() { tableRows(true); }
    // The LEFT JOIN keeps columns whose type has no character set row, such as int or date, with
    // CHARSET left NULL.
    void columns()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        QSqlQuery q = exec(
            "SELECT RF.RDB$FIELD_NAME AS NAME, F.RDB$FIELD_TYPE AS FIELD_TYPE, "
            "F.RDB$CHARACTER_LENGTH AS CHARS, CS.RDB$CHARACTER_SET_NAME AS CHARSET, "
            "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) AS NOT_NULL "
            "FROM RDB$RELATION_FIELDS RF "
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
            "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION",
            {table});
        QStringList actual;
        while (q.next())
            actual << describeColumn(q);
        const QStringList expected = columns.split(", ");
        // Walks to the longer of the two lists and fills the gaps with "(none)", so the first
        // mismatch names its position. For example, with 6 actual columns and 5 expected, step 5
        // compares the sixth column against "(none)".
        for (int i = 0; i < qMax(actual.size(), expected.size()); ++i)
            QCOMPARE(actual.value(i, "(none)"), expected.value(i, "(none)"));
    }

    void keysAndEvents_data() { tableRows(); }
    // Each program table must have a primary key of exactly ID. It must also have exactly one
    // active trigger that mentions EVENT_DB.
    void keysAndEvents()
    {
        QFETCH(QString, table);
        QCOMPARE(column("SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C "
                        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                        "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'",
                        {table}),
                 QStringList{"ID"});
        // Type 114 is AFTER INSERT OR UPDATE OR DELETE.
        QCOMPARE(value("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = ? "
                       "AND RDB$TRIGGER_TYPE = 114 AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0 "
                       "AND RDB$TRIGGER_SOURCE CONTAINING 'EVENT_DB'",
                       {table}).toInt(), 1);

        // The triggers really post it: one event for each committed change.
        TEventListener listener;
        QString why;
        // The listener opens its own connection with the program's credentials. why receives the
        // failure text for the message.
        QVERIFY2(listener.Start(env->databaseFile(), Settings.Database.User, Settings.Database.Password,
                                "EVENT_DB", &why), qPrintable(why));
        QSignalSpy events(&listener, &TEventListener::Posted);
        // All three statements work on the same row: the insert creates it, the update leaves it
        // unchanged, and the delete removes it. Each table therefore ends the check as it began.
        const int id = 1000000;
        for (const QString &sql : {QString("INSERT INTO %1 (ID) VALUES (?)"),
                                   QString("UPDATE %1 SET ID = ID WHERE ID = ?"),
                                   QString("DELETE FROM %1 WHERE ID = ?")}) {
            events.clear();
            // Each statement commits on its own, because Firebird delivers posted events only at
            // commit. One event must arrive per step.
            QVERIFY(db.transaction());
            exec(sql.arg(table), {id});
            QVERIFY(db.commit());
            // Waits up to 5000 ms for the Posted signal. The failure message names the statement
            // that posted nothing.
            QVERIFY2(events.wait(5000), qPrintable(sql.arg(table)));
        }
    }

    // The keys are read in segment order, so "ID_VYP,SLOT" also checks the column order.
    void helperTableKeysAndEvents()
    {
        for (const THelperTable &table : helperTables()) {
            const QStringList key = column("SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C "
                                           "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                           "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                           "ORDER BY S.RDB$FIELD_POSITION",
                                           {table.Name});
            QCOMPARE(key.join(','), table.Key);
            // A temporary table holds only a connection's own rows: no other workstation is told.
            QCOMPARE(value("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = ? "
                           "AND RDB$TRIGGER_TYPE = 114 AND RDB$TRIGGER_SOURCE CONTAINING 'EVENT_DB'",
                           {table.Name}).toInt(),
                     table.Temporary ? 0 : 1);
            // A NULL relation type counts as 0, meaning not temporary.
            QCOMPARE(value("SELECT COALESCE(RDB$RELATION_TYPE, 0) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?",
                           {table.Name}).toInt() == 5,
                     table.Temporary); // 5: global temporary, rows kept until the transaction ends
        }
    }

    // Each list column can be walked in either direction within one list (out now or returned).
    void listSortIndexes()
    {
        // Collects every two-column index whose first column is STAV_PUJC, as "TABLE.SECOND". "
        // desc" is added when the index type is 1. For example, a descending index on (STAV_PUJC,
        // EVID_CISLO) of RENT gives "RENT.EVID_CISLO desc". Only presence is checked, so extra
        // indexes pass.
        const QStringList twoColumn = column(
            "SELECT TRIM(I.RDB$RELATION_NAME) || '.' || TRIM(S2.RDB$FIELD_NAME) "
            "|| CASE WHEN I.RDB$INDEX_TYPE = 1 THEN ' desc' ELSE '' END "
            "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S1 ON S1.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
            "AND S1.RDB$FIELD_POSITION = 0 AND S1.RDB$FIELD_NAME = 'STAV_PUJC' "
            "JOIN RDB$INDEX_SEGMENTS S2 ON S2.RDB$INDEX_NAME = I.RDB$INDEX_NAME AND S2.RDB$FIELD_POSITION = 1 "
            "WHERE I.RDB$SEGMENT_COUNT = 2");
        QStringList fields = {"EVID_CISLO", "CIS_FAKT", "PUJC_OD", "PUJC_DO", "CENA_CELK", "ZALOHA_CELK", "SLEVA",
                              "ZAS_JMENO", "ZAK_JMENO", "ZAK_FIRMA", "ZAK_ICO", "ZAK_DIC"};
        for (const QString &field : fields)
            for (const QString &direction : {QString(), QString(" desc")})
                QVERIFY2(twoColumn.contains("RENT." + field + direction), qPrintable(field + direction));
        fields = QStringList{"JMENO", "FIRMA", "ICO", "DIC", "JMENO_EDIT", "JMENO_VYSTAV"};
        // Adds Z1_NAZEV through Z15_NAZEV. With both directions, that makes 42 required indexes on
        // RENT_SORT, against 24 on RENT.
        for (int n = 1; n <= 15; ++n)
            fields << QString("Z%1_NAZEV").arg(n);
        for (const QString &field : fields)
            for (const QString &direction : {QString(), QString(" desc")})
                QVERIFY2(twoColumn.contains("RENT_SORT." + field + direction), qPrintable(field + direction));
    }

    // Only presence is checked. Further single-column indexes are allowed.
    void indexes()
    {
        // Single-column indexes as "TABLE.COLUMN" with " desc" for descending ones.
        QStringList expected = {"RENT.EVID_CISLO", "RENT.EVID_CISLO desc", "RENT.PUJC_DO",
                                "RENT.ID_ZAK", "RENT_GOOD.ID_ZBOZI", "RESERVE.ID_ZBOZI",
                                "INVOICE.ID_VYP", "INVOICE.CIS_FAKT", "CUSTOMERS.ID_TYP",
                                "GOODS.ID_TYP", "GOODS.ID_STAV"};
        // The highest ID is read through it; the helper tables take their IDs from the rentals.
        for (const QString &table : TDataModule_main::ProgramTables())
            expected << table + ".ID desc";
        // Indexes with a system flag are left out. Each name is built the same way as in
        // listSortIndexes().
        const QStringList actual = column(
            "SELECT TRIM(I.RDB$RELATION_NAME) || '.' || TRIM(S.RDB$FIELD_NAME) "
            "|| CASE WHEN I.RDB$INDEX_TYPE = 1 THEN ' desc' ELSE '' END "
            "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
            "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND I.RDB$SEGMENT_COUNT = 1");
        for (const QString &index : expected)
            QVERIFY2(actual.contains(index), qPrintable(index));
    }

    // The admin user must have ID 1. Its password must be kept as a hash that verifies against
    // "admin".
    void initialRows()
    {
        QSqlQuery admin = exec("SELECT ID, HESLO, NUM_LOGIN, POCET_NEWVYP, POCET_EDITVYP, "
                               "POCET_NEWFAKT, POCET_EDITFAKT, PRAVA FROM USERS WHERE JMENO = 'admin'");
        QVERIFY(admin.next());
        QCOMPARE(admin.value(0).toInt(), 1);
        // The password "admin", kept as a hash.
        QVERIFY(IsPasswordHash(admin.value(1).toString()));
        QVERIFY(VerifyPassword("admin", admin.value(1).toString()));
        for (int i = 2; i < 8; ++i) {
            // The null check is needed because a NULL counter would also give 0 from toInt().
            // Values 2 to 7 are NUM_LOGIN through PRAVA.
            QVERIFY(!admin.value(i).isNull());
            QCOMPARE(admin.value(i).toInt(), 0);
        }

        QCOMPARE(column("SELECT ID FROM INVOICE_FORM ORDER BY ID"), (QStringList{"1", "2", "3"}));
        QCOMPARE(column("SELECT FORMA FROM INVOICE_FORM ORDER BY ID"),
                 (QStringList{"Hotově", "Převodem", "Dobírkou"}));

        QCOMPARE(column("SELECT ID FROM LORMEN"), QStringList{"1"});
        QVERIFY(!value("SELECT NAZEV FROM LORMEN").toString().isEmpty());

        QSqlQuery contract = exec("SELECT POPIS, TEXT FROM TEXT_CONTRACT WHERE ID = 1");
        QVERIFY(contract.next());
        QVERIFY(!contract.value(0).toString().isEmpty());
        QVERIFY(contract.value(1).toString().contains("nájem"));

        // A NULL in SQL concatenation makes the whole result NULL, so this comparison also proves
        // that TYP, SLEVA and BARVA are all set.
        QCOMPARE(value("SELECT TYP || '/' || SLEVA || '/' || BARVA FROM TYPE_CUSTOMER WHERE ID = 1").toString(),
                 QString("Běžný/0/-"));
        // Code tables are numbered 1..N without gaps, each has a row, colours are "-".
        for (const QString &table : {"TYPE_CUSTOMER", "TYPE_GOOD", "STATE_GOOD"}) {
            // IDs are unique under the primary key. A minimum of 1 and a maximum equal to the
            // count therefore means 1..N with no gaps. Three rows numbered 1, 2 and 4 would give a
            // maximum of 4 against a count of 3.
            QSqlQuery q = exec(QString("SELECT COUNT(*), MIN(ID), MAX(ID), "
                                       "SUM(CASE WHEN BARVA = '-' THEN 1 ELSE 0 END) FROM %1").arg(table));
            QVERIFY(q.next());
            const int rows = q.value(0).toInt();
            QVERIFY2(rows >= 1, qPrintable(table));
            QCOMPARE(q.value(1).toInt(), 1);
            QCOMPARE(q.value(2).toInt(), rows);
            QCOMPARE(q.value(3).toInt(), rows);
        }
    }

    // The list is the order the column's collation must give. Letter case does not decide the
    // order ("Cibulka", "cukr"). Č, Ř and Š come after C, R and S, and "Ch" follows "H".
    void czechTexts()
    {
        const QStringList sorted = {"Cibulka", "cukr", "Čermák", "Dvořák", "Hrubý", "Chmelař",
                                    "Ivanov", "Rada", "Řezník", "Svoboda", "Šťastný", "Zeman", "žluťoučký"};
        QVERIFY(db.transaction());
        // The names are inserted from last to first, so an ORDER BY that kept insertion order
        // would fail.
        for (int i = 0; i < sorted.size(); ++i)  // inserted in reverse order
            exec("INSERT INTO CUSTOMERS (ID, JMENO) VALUES (?, ?)", {1000 + i, sorted.at(sorted.size() - 1 - i)});
        QCOMPARE(column("SELECT JMENO FROM CUSTOMERS WHERE ID >= 1000 ORDER BY JMENO"), sorted);
        // UPPER must turn the Czech lower-case letters into their upper-case forms.
        QCOMPARE(value("SELECT UPPER(JMENO) FROM CUSTOMERS WHERE JMENO = ?", {"žluťoučký"}).toString(),
                 QString("ŽLUŤOUČKÝ"));
        // Rolling back removes the inserted customers, so the shared database keeps only its
        // initial rows.
        QVERIFY(db.rollback());

        // Comparisons are exact: a name differing only in case does not match.
        QCOMPARE(value("SELECT COUNT(*) FROM USERS WHERE JMENO = ?", {"admin"}).toInt(), 1);
        QCOMPARE(value("SELECT COUNT(*) FROM USERS WHERE JMENO = ?", {"Admin"}).toInt(), 0);
    }

    // Each width is paired with a row one character over it. The Czech letters at the exact limit
    // show that the limit counts characters. Text outside WIN1250 must be refused.
    void textWidth_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("32 Czech letters in 32") << "TYPE_GOOD" << "TYP" << QString(32, u'ž') << true;
        QTest::newRow("33 letters in 32") << "TYPE_GOOD" << "TYP" << QString(33, 'a') << false;
        QTest::newRow("128 letters in 128") << "USERS" << "HESLO" << QString(128, 'x') << true;
        QTest::newRow("129 letters in 128") << "USERS" << "HESLO" << QString(129, 'x') << false;
        QTest::newRow("2056 in 2056") << "CUSTOMERS" << "POZNAMKY" << QString(2056, u'ř') << true;
        QTest::newRow("2057 in 2056") << "CUSTOMERS" << "POZNAMKY" << QString(2057, 'n') << false;
        QTest::newRow("a contract text of 8000 Czech letters") << "TEXT_CONTRACT" << "TEXT" << QString(8000, u'č') << true;
        QTest::newRow("8001 in 8000") << "TEXT_CONTRACT" << "TEXT" << QString(8001, 'n') << false;
        QTest::newRow("not in WIN1250") << "CUSTOMERS" << "JMENO" << QString("Жуков") << false;
    }
    void textWidth()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // Row 2000 does not exist in the initial rows, so a row found after a refusal can only
        // come from the failed insert.
        const int id = 2000;
        QVERIFY(db.transaction());
        QSqlQuery insert(db);
        // arg(table, field) fills %1 and %2. The select below writes %2 first, yet it still gets
        // the field, because arg() goes by the placeholder number.
        QVERIFY(insert.prepare(QString("INSERT INTO %1 (ID, %2) VALUES (?, ?)").arg(table, field)));
        insert.addBindValue(id);
        insert.addBindValue(text);
        // The insert must succeed exactly when the data row expects it to.
        QCOMPARE(insert.exec(), accepted);
        const QString select = QString("SELECT %2 FROM %1 WHERE ID = ?").arg(table, field);
        // An accepted text must read back unchanged and is then rolled back.
        if (accepted) {
            QCOMPARE(value(select, {id}).toString(), text);  // read back unchanged
            QVERIFY(db.rollback());
            return;
        }
        QVERIFY(insert.lastError().type() != QSqlError::NoError);
        // A refused statement leaves nothing behind, even when the transaction commits.
        QVERIFY(db.commit());
        QCOMPARE(column(select, {id}), QStringList());
    }
};

// Gives a core application without GUI, whose event loop lets events.wait() receive the listener's
// signal.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
