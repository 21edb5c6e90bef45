// Bringing a database made by an earlier build up to date: the steps of db/schema.sql, the
// upgrade when the program connects, what it keeps, what it records, and a second connect.
#include "fixture.h"

#include "app/datamod_main.h"
#include "app/dbcreate.h"
#include "app/errors.h"
#include "app/globalres.h"
#include "app/passwordhash.h"
#include "app/schemaupgrade.h"
#include "data/datmod_user.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

QString oldSchema()
{
    QFile file(QStringLiteral(LORMEN_SOURCE_DIR "/tests/data/schema_step0.sql"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Cannot read tests/data/schema_step0.sql");
    return QString::fromUtf8(file.readAll());
}

int latestStep()
{
    return SchemaSteps(TDatabaseCreator::BuiltInSchema()).Latest();
}

// A connection of its own to a database file; closed when it goes.
class TConnection
{
public:
    explicit TConnection(const QString &file)
    {
        static int serial = 0;
        m_name = QStringLiteral("upgrade-%1").arg(++serial);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
        db.setDatabaseName(file);
        db.setUserName(Settings.Database.User);
        db.setPassword(Settings.Database.Password);
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open())
            qFatal("Cannot open %s: %s", qPrintable(file), qPrintable(db.lastError().text()));
    }
    ~TConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    QSqlQuery exec(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery query(db());
        bool ok = query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = ok && query.exec();
        if (!ok)
            qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return query;
    }
    // Every row of a query, each as its values joined by "|".
    QStringList rows(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery query = exec(sql, values);
        QStringList result;
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i)
                fields << query.value(i).toString().trimmed();
            result << fields.join(QLatin1Char('|'));
        }
        return result;
    }
    int number(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery query = exec(sql, values);
        return query.next() ? query.value(0).toInt() : -1;
    }

private:
    QString m_name;
};

// The database's own tables (with their columns), indexes (with their columns), triggers and
// procedures (with their source), one line each.
QStringList catalogue(const TConnection &c)
{
    QStringList lines;
    lines << c.rows("SELECT TRIM(R.RDB$RELATION_NAME), COALESCE(R.RDB$RELATION_TYPE, 0), RF.RDB$FIELD_POSITION, "
                    "TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0), "
                    "COALESCE(RF.RDB$NULL_FLAG, 0), TRIM(COALESCE(CO.RDB$COLLATION_NAME, '')) "
                    "FROM RDB$RELATIONS R JOIN RDB$RELATION_FIELDS RF ON RF.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
                    "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                    "LEFT JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                    "AND CO.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID) "
                    "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1, 3");
    lines << c.rows("SELECT TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), COALESCE(I.RDB$UNIQUE_FLAG, 0), "
                    "COALESCE(I.RDB$INDEX_TYPE, 0), COALESCE(I.RDB$INDEX_INACTIVE, 0), S.RDB$FIELD_POSITION, "
                    "TRIM(S.RDB$FIELD_NAME) FROM RDB$INDICES I "
                    "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                    "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1, 6");
    lines << c.rows("SELECT TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
                    "COALESCE(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS "
                    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    lines << c.rows("SELECT TRIM(RDB$PROCEDURE_NAME), RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
                    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    return lines;
}

// The catalogue of a database made now from db/schema.sql.
QStringList newCatalogue(const QString &directory)
{
    const QString file = directory + QStringLiteral("fresh.fdb");
    if (!QFile::exists(file))
        TDatabaseCreator::Create(file, TestEnv::schema(), Settings.Database.User, Settings.Database.Password);
    return catalogue(TConnection(file));
}

// The rows of every table of the first builds, ordered by ID; the passwords, which the
// connection replaces by their hashes, are compared on their own.
QStringList programData(const TConnection &c)
{
    QStringList lines;
    for (const QString &table : TDataModule_main::ProgramTables()) {
        const QString columns = table == QLatin1String("USERS")
                                    ? QStringLiteral("ID, JMENO, NUM_LOGIN, POCET_NEWVYP, POCET_EDITVYP, "
                                                     "POCET_NEWFAKT, POCET_EDITFAKT, PRAVA")
                                    : QStringLiteral("*");
        for (const QString &row : c.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(columns, table)))
            lines << table + QLatin1Char(':') + row;
    }
    return lines;
}

// The users' stored passwords in ID order.
QStringList storedPasswords(const TConnection &c)
{
    QStringList passwords;
    QSqlQuery query = c.exec("SELECT HESLO FROM USERS ORDER BY ID");
    while (query.next())
        passwords << query.value(0).toString();
    return passwords;
}

const QDateTime june(QDate(2024, 6, 3), QTime(9, 30));

// Customers, goods, users and rentals, out and returned, with a register customer, one typed
// into the rental and a representative, in the old database.
void fillOldDatabase(const TConnection &c)
{
    c.exec("INSERT INTO USERS (ID, JMENO, HESLO) VALUES (2, 'Věra Šťastná', 'x')");
    c.exec("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ICO, DIC, ID_TYP) VALUES (?, ?, ?, ?, ?, ?)",
           {7, QStringLiteral("Příliš Žluťoučký"), QStringLiteral("O'Neill s.r.o."), QStringLiteral("123"),
            QStringLiteral("CZ123"), 2});
    c.exec("INSERT INTO GOODS (ID, NAZEV, ID_TYP) VALUES (?, ?, 1)", {11, QStringLiteral("Kůň houpací")});
    c.exec("INSERT INTO GOODS (ID, NAZEV, ID_TYP) VALUES (?, ?, 1)", {12, QStringLiteral("Vařič")});
    c.exec("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1) VALUES (?, ?, 10)", {101, 11});
    c.exec("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1) VALUES (?, ?, 10)", {102, 12});
    c.exec("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1) VALUES (?, ?, 10)", {103, 12});
    const QString rent = QStringLiteral(
        "INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, ID_ZAK, ZAK_JMENO, ZAK_FIRMA, "
        "ZAS_JMENO, ID_ZBOZI1, ID_ZBOZI2, USER_PUJC, USER_EDIT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2, 1)");
    c.exec(rent, {1, 501, 1, june, june.addDays(2), 120.5, 7, QString(), QString(), QStringLiteral("Karel Zástupce"), 101, 102});
    c.exec(rent, {2, 502, 0, june, june.addDays(1), 80.0, 0, QStringLiteral("Olga Jednorázová"), QStringLiteral("Delta"),
                  QString(), 103, 0});
}

} // namespace

class TestSchemaUpgrade : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TRecordingDialogs> dialogs;

    // A database made from the schema of the first builds, with rows, in the fixture's place.
    void makeOldDatabase()
    {
        QFile::remove(env->databaseFile());
        TDatabaseCreator::Create(env->databaseFile(), oldSchema(), Settings.Database.User, Settings.Database.Password);
        fillOldDatabase(TConnection(env->databaseFile()));
    }

    int upgrade(const QString &script = TDatabaseCreator::BuiltInSchema())
    {
        return UpgradeSchema(env->databaseFile(), Settings.Database.User, Settings.Database.Password, script);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        dialogs = std::make_unique<TRecordingDialogs>();
    }

    void cleanup()
    {
        dialogs.reset();
        env.reset();
    }

    void shippedSchemaSteps()
    {
        const TSchemaSteps steps = SchemaSteps(TDatabaseCreator::BuiltInSchema());
        QVERIFY(steps.Latest() >= 2);
        // What comes before the steps is what the first builds made, statement for statement.
        QCOMPARE(steps.Base, TDatabaseCreator::SplitStatements(oldSchema()));
        // A new database records the last step.
        QCOMPARE(steps.After.size(), 1);
        QVERIFY2(steps.After.first().contains(QStringLiteral("VALUES (1, %1)").arg(steps.Latest())),
                 qPrintable(steps.After.first()));
        for (const QStringList &step : steps.Steps)
            QVERIFY(!step.isEmpty());
    }

    void stepsOutOfOrder_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("a step left out") << "CREATE TABLE A (ID INTEGER);\n-- Step 1\nCREATE TABLE B (ID INTEGER);\n"
                                            "-- Step 3\nCREATE TABLE C (ID INTEGER);\n";
        QTest::newRow("not starting at 1") << "-- Step 2\nCREATE TABLE B (ID INTEGER);\n";
        QTest::newRow("twice the same") << "-- Step 1\nCREATE TABLE B (ID INTEGER);\n-- Step 1\nSELECT 1;\n";
    }
    void stepsOutOfOrder()
    {
        QFETCH(QString, script);
        QVERIFY_THROWS_EXCEPTION(ELormenError, SchemaSteps(script));
    }

    void createdObjects_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("table") << "CREATE TABLE RENT_SORT (\n  ID INTEGER)" << "RENT_SORT" << "RDB$RELATIONS";
        QTest::newRow("temporary table") << "CREATE GLOBAL TEMPORARY TABLE RENT_MATCH (ID INTEGER)" << "RENT_MATCH"
                                         << "RDB$RELATIONS";
        QTest::newRow("index") << "CREATE INDEX IDX_A ON RENT (ID)" << "IDX_A" << "RDB$INDICES";
        QTest::newRow("descending index, lower case") << "create descending index idx_b on rent (id)" << "IDX_B"
                                                      << "RDB$INDICES";
        QTest::newRow("unique index") << "CREATE UNIQUE INDEX IDX_C ON RENT (ID)" << "IDX_C" << "RDB$INDICES";
        QTest::newRow("procedure") << "CREATE PROCEDURE RENT_LIST_SET (ID_VYP INTEGER) AS BEGIN END" << "RENT_LIST_SET"
                                   << "RDB$PROCEDURES";
        QTest::newRow("trigger") << "CREATE TRIGGER T1 FOR RENT ACTIVE AFTER INSERT AS BEGIN END" << "T1" << "RDB$TRIGGERS";
        // Statements that are run every time.
        QTest::newRow("create or alter") << "CREATE OR ALTER TRIGGER T1 FOR RENT AS BEGIN END" << "" << "";
        QTest::newRow("insert") << "INSERT INTO RENT_SORT SELECT * FROM RENT" << "" << "";
        QTest::newRow("altered column") << "ALTER TABLE RENT ALTER COLUMN X TYPE VARCHAR(9)" << "" << "";
        // A column added is looked up in its table.
        QTest::newRow("added column") << "alter table RENT add X integer" << "X" << "RDB$RELATION_FIELDS";
    }
    void createdObjects()
    {
        QFETCH(QString, statement);
        QFETCH(QString, name);
        QFETCH(QString, catalogue);
        const TCreatedObject object = CreatedObject(statement);
        QCOMPARE(object.Name, name);
        QCOMPARE(object.Catalogue, catalogue);
        QCOMPARE(object.Owner, catalogue == QLatin1String("RDB$RELATION_FIELDS") ? QStringLiteral("RENT") : QString());
    }

    void newDatabaseIsAtTheLastStep()
    {
        QCOMPARE(SchemaVersion(env->databaseFile(), Settings.Database.User, Settings.Database.Password), latestStep());
        QCOMPARE(upgrade(), 0);
        // The schema ran without waiting for the disk; the database itself waits again.
        QCOMPARE(TConnection(env->databaseFile()).number("SELECT MON$FORCED_WRITES FROM MON$DATABASE"), 1);
    }

    // The program connects to a database of the first builds: it gets every step, keeps its
    // rows, records the step, and the next connection finds nothing to do.
    void oldDatabaseIsUpgradedOnConnect()
    {
        makeOldDatabase();
        QCOMPARE(SchemaVersion(env->databaseFile(), Settings.Database.User, Settings.Database.Password), 0);
        const QStringList before = programData(TConnection(env->databaseFile()));
        QVERIFY(before.size() > 10);
        // The rentals get the return time last, empty: when they came back was never recorded.
        QStringList after = before;
        for (QString &line : after)
            if (line.startsWith(QLatin1String("RENT:")))
                line += QLatin1Char('|');

        for (int connect = 0; connect < 2; ++connect) {
            TDataModule_main module;
            QVERIFY(module.ConnectDatabase(Settings.Database.Path));
            QVERIFY(dialogs->errors.isEmpty());
            module.IBDatabase1().close();
            TConnection c(env->databaseFile());
            QCOMPARE(c.number("SELECT VERSION FROM LORMEN_SCHEMA WHERE ID = 1"), latestStep());
            QCOMPARE(c.number("SELECT COUNT(*) FROM LORMEN_SCHEMA"), 1);
            QCOMPARE(programData(c), after);
            QCOMPARE(catalogue(c), newCatalogue(env->home()));

            // The helper rows of the rentals already there.
            QCOMPARE(c.rows("SELECT ID, STAV_PUJC, Z1_ID, JMENO, FIRMA, ICO, DIC, Z1_NAZEV, Z2_NAZEV, Z3_NAZEV, "
                            "JMENO_EDIT, JMENO_VYSTAV FROM RENT_SORT ORDER BY ID"),
                     QStringList({"1|1|11|Příliš Žluťoučký|O'Neill s.r.o.|123|CZ123|Kůň houpací|Vařič||admin|Věra Šťastná",
                                  "2|0|12|||||Vařič|||admin|Věra Šťastná"}));
            QCOMPARE(c.rows("SELECT ID_VYP, SLOT, ID_SLOT, ID_ZBOZI, STAV_PUJC FROM RENT_SLOT ORDER BY 1, 2"),
                     QStringList({"1|1|101|11|1", "1|2|102|12|1", "2|1|103|12|0"}));
            QCOMPARE(c.rows("SELECT ID_VYP, POLE, JMENO, STAV_PUJC FROM RENT_NAME ORDER BY 1, 2"),
                     QStringList({"1|3|Karel Zástupce|1", "2|1|Olga Jednorázová|0", "2|2|Delta|0"}));
        }
        QCOMPARE(upgrade(), 0);
    }

    // Invoice numbers that earlier builds gave twice: the first invoice of each number keeps
    // it, the others move above the highest; afterwards the database refuses a duplicate, and
    // a long account number fits.
    void duplicateInvoiceNumbersAreRenumbered()
    {
        makeOldDatabase();
        {
            TConnection c(env->databaseFile());
            const QString insert = QStringLiteral("INSERT INTO INVOICE (ID, CIS_FAKT, NAZEV) VALUES (?, ?, ?)");
            c.exec(insert, {101, 5, QStringLiteral("první")});
            c.exec(insert, {102, 5, QStringLiteral("druhá")});
            c.exec(insert, {103, 7, QStringLiteral("jiná")});
            c.exec(insert, {104, 5, QStringLiteral("třetí")});
        }
        QCOMPARE(upgrade(), latestStep());
        TConnection c(env->databaseFile());
        QCOMPARE(c.rows("SELECT ID, CIS_FAKT FROM INVOICE WHERE ID > 100 ORDER BY ID"),
                 QStringList({"101|5", "102|109", "103|7", "104|111"}));
        QSqlQuery duplicate(c.db());
        QVERIFY(duplicate.prepare(QStringLiteral("INSERT INTO INVOICE (ID, CIS_FAKT) VALUES (200, 7)")));
        QVERIFY(!duplicate.exec());
        QVERIFY(duplicate.lastError().databaseText().contains(QStringLiteral("IDX_INVOICE_CIS_FAKT_UNIQUE")));
        QVERIFY(c.exec(QStringLiteral("UPDATE INVOICE SET UCET = ? WHERE ID = 101"),
                       {QStringLiteral("CZ65 0800 0000 1920 0014 5399")}).isActive());
        QCOMPARE(upgrade(), 0);
    }

    // Invoices issued before keep the VAT rate their amounts imply, to a whole percent; one
    // without VAT (or without amounts) gets 0.
    void invoiceRatesFromTheirAmounts()
    {
        makeOldDatabase();
        {
            TConnection c(env->databaseFile());
            const QString insert = QStringLiteral("INSERT INTO INVOICE (ID, CIS_FAKT, CENA_S_DPH, CENA_BEZ_DPH) VALUES (?, ?, ?, ?)");
            c.exec(insert, {101, 1, 1190.0, 1000.0});
            c.exec(insert, {102, 2, 1210.0, 1000.0});
            c.exec(insert, {103, 3, 100.0, 83.0}); // rounded amounts: 20.48 %
            c.exec(insert, {104, 4, 500.0, 500.0});
            c.exec(insert, {105, 5, 0.0, 0.0});
        }
        QCOMPARE(upgrade(), latestStep());
        TConnection c(env->databaseFile());
        QCOMPARE(c.rows("SELECT ID, SAZBA_DPH FROM INVOICE WHERE ID > 100 ORDER BY ID"),
                 QStringList({"101|19", "102|21", "103|20", "104|0", "105|0"}));
    }

    // Users from before there were roles are administrators, so nothing changes for a shop
    // until it chooses; a user made afterwards is staff. The due inspections walk indexes.
    void usersFromBeforeAreAdministrators()
    {
        makeOldDatabase();
        QCOMPARE(upgrade(), latestStep());
        {
            TDataModule_main module;
            QVERIFY(module.ConnectDatabase(Settings.Database.Path));
            TDataModule_user users(module);
            users.WriteTurnWaitSeconds = 0;
            QVERIFY(users.IsAdministrator(1));
            QVERIFY(users.IsAdministrator(2));
            const int id = users.CreateUser(QStringLiteral("Nová obsluha"), QStringLiteral("heslo1234"));
            QVERIFY(id > 2);
            QVERIFY(!users.IsAdministrator(id));
            module.IBDatabase1().close();
        }
        TConnection c(env->databaseFile());
        QCOMPARE(c.number("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN ('IDX_GOODS_KONTROLA1', "
                          "'IDX_GOODS_KONTROLA2')"),
                 2);
    }

    // A database at step 9 with rentals out and returned: the steps from 10 run, step 10 adds the return
    // time empty for every rental (a returned one's return was never recorded), the returned
    // list's indexes on it, and the column takes a time.
    void returnTimeStep()
    {
        makeOldDatabase();
        QString script = TDatabaseCreator::BuiltInSchema();
        const qsizetype step10 = script.indexOf(QLatin1String("-- Step 10"));
        const qsizetype end = script.indexOf(QLatin1String("-- End of steps"));
        QVERIFY(step10 > 0 && end > step10);
        script.remove(step10, end - step10);
        script.replace(QStringLiteral("VALUES (1, %1)").arg(latestStep()), QLatin1String("VALUES (1, 9)"));
        QCOMPARE(upgrade(script), 9);
        QVERIFY(TConnection(env->databaseFile()).rows("SELECT VRACENO_KDY FROM RENT").isEmpty());

        QCOMPARE(upgrade(), latestStep() - 9);
        TConnection c(env->databaseFile());
        QCOMPARE(c.number("SELECT VERSION FROM LORMEN_SCHEMA WHERE ID = 1"), latestStep());
        QCOMPARE(c.rows("SELECT ID, STAV_PUJC, CASE WHEN VRACENO_KDY IS NULL THEN 'none' ELSE 'set' END FROM RENT ORDER BY ID"),
                 QStringList({"1|1|none", "2|0|none"}));
        QCOMPARE(c.rows("SELECT TRIM(I.RDB$INDEX_NAME), COALESCE(I.RDB$INDEX_TYPE, 0), TRIM(S.RDB$FIELD_NAME) "
                        "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                        "WHERE I.RDB$INDEX_NAME STARTING WITH 'IDX_RENT_S_VRACENO_KDY' ORDER BY 1, S.RDB$FIELD_POSITION"),
                 QStringList({"IDX_RENT_S_VRACENO_KDY|0|STAV_PUJC", "IDX_RENT_S_VRACENO_KDY|0|VRACENO_KDY",
                              "IDX_RENT_S_VRACENO_KDY_DESC|1|STAV_PUJC", "IDX_RENT_S_VRACENO_KDY_DESC|1|VRACENO_KDY"}));
        const QDateTime back(QDate(2024, 6, 4), QTime(17, 45));
        QCOMPARE(c.exec(QStringLiteral("UPDATE RENT SET VRACENO_KDY = ? WHERE ID = 2"), {back}).numRowsAffected(), 1);
        QSqlQuery stored = c.exec(QStringLiteral("SELECT VRACENO_KDY FROM RENT WHERE ID = 2"));
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toDateTime(), back);
        QCOMPARE(upgrade(), 0);
    }

    // A contract text longer than the first builds' 1024 characters fits once the database is
    // upgraded, and the template the old database held stays as it was.
    void longContractTextFitsAfterUpgrade()
    {
        makeOldDatabase();
        const QString before = TConnection(env->databaseFile()).rows("SELECT POPIS, TEXT FROM TEXT_CONTRACT").join('\n');
        QVERIFY(!before.isEmpty());
        const QString longText = QString(3000, u'ř');
        QVERIFY(!TConnection(env->databaseFile())
                     .exec(QStringLiteral("UPDATE TEXT_CONTRACT SET TEXT = ? WHERE ID = 1"), {longText})
                     .isActive());
        QCOMPARE(upgrade(), latestStep());
        TConnection c(env->databaseFile());
        QCOMPARE(c.rows("SELECT POPIS, TEXT FROM TEXT_CONTRACT").join('\n'), before);
        QCOMPARE(c.exec(QStringLiteral("UPDATE TEXT_CONTRACT SET TEXT = ? WHERE ID = 1"), {longText}).numRowsAffected(), 1);
        QCOMPARE(c.rows("SELECT TEXT FROM TEXT_CONTRACT WHERE ID = 1"), QStringList({longText}));
    }

    // Users of an old database with clear passwords (one empty, one never set, one with
    // Czech letters and quotes): after connecting none is left in clear, each password is a
    // hash of its own salt that takes the old password and no other, and a second connection
    // leaves the hashes as they are.
    void clearPasswordsAreHashedOnConnect()
    {
        makeOldDatabase();
        const QList<QPair<QString, QVariant>> users = {
            {QStringLiteral("admin"), QStringLiteral("admin")},
            {QStringLiteral("Věra Šťastná"), QStringLiteral("x")},
            {QStringLiteral("Eva"), QStringLiteral("Žluť'; --")},
            {QStringLiteral("Petr"), QStringLiteral("")},
            {QStringLiteral("Olga"), QVariant()},
            {QStringLiteral("Karel"), QStringLiteral("admin")},
        };
        {
            TConnection c(env->databaseFile());
            for (int i = 2; i < users.size(); ++i)
                c.exec("INSERT INTO USERS (ID, JMENO, HESLO) VALUES (?, ?, ?)",
                       {i + 1, users.at(i).first, users.at(i).second});
            QCOMPARE(c.number("SELECT COUNT(*) FROM USERS"), users.size());
        }

        QStringList hashes;
        for (int connect = 0; connect < 2; ++connect) {
            TDataModule_main module;
            QVERIFY(module.ConnectDatabase(Settings.Database.Path));
            QVERIFY(dialogs->errors.isEmpty());
            module.IBDatabase1().close();
            const QStringList stored = storedPasswords(TConnection(env->databaseFile()));
            QCOMPARE(stored.size(), users.size());
            if (connect == 1) {
                QCOMPARE(stored, hashes);
                break;
            }
            hashes = stored;
            for (int i = 0; i < users.size(); ++i) {
                const QString password = users.at(i).second.toString();
                QVERIFY2(IsPasswordHash(stored.at(i)), qPrintable(stored.at(i)));
                QVERIFY2(stored.at(i).startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(PasswordHashIterations)),
                         qPrintable(stored.at(i)));
                QVERIFY2(VerifyPassword(password, stored.at(i)), qPrintable(users.at(i).first));
                QVERIFY(!VerifyPassword(password + QLatin1Char('1'), stored.at(i)));
                QVERIFY(!VerifyPassword(password.toUpper() + QStringLiteral("A"), stored.at(i)));
            }
            // The same password twice gives two different hashes.
            QVERIFY(stored.at(0) != stored.at(5));
        }
    }

    // Objects a step would make that are there already, and a step that must run again:
    // nothing is made twice and the helper rows are not doubled.
    void stepsRunAgain()
    {
        makeOldDatabase();
        {
            TConnection c(env->databaseFile());
            c.exec("CREATE DESCENDING INDEX IDX_RENT_S_CENA_CELK_DESC ON RENT (STAV_PUJC, CENA_CELK)");
        }
        QCOMPARE(upgrade(), latestStep());
        {
            TConnection c(env->databaseFile());
            c.exec("UPDATE LORMEN_SCHEMA SET VERSION = 1");
        }
        QCOMPARE(upgrade(), latestStep() - 1);
        TConnection c(env->databaseFile());
        QCOMPARE(c.number("SELECT VERSION FROM LORMEN_SCHEMA"), latestStep());
        QCOMPARE(catalogue(c), newCatalogue(env->home()));
        QCOMPARE(c.number("SELECT COUNT(*) FROM RENT_SORT"), 2);
        QCOMPARE(c.number("SELECT COUNT(*) FROM RENT_SLOT"), 3);
        QCOMPARE(c.number("SELECT COUNT(*) FROM RENT_NAME"), 3);
    }

    // A step that fails leaves nothing of itself; the steps before it stay recorded.
    void failedStepIsRolledBack()
    {
        makeOldDatabase();
        const QString script = oldSchema()
                               + QStringLiteral("-- Step 1\n"
                                                "CREATE TABLE LORMEN_SCHEMA (ID INTEGER NOT NULL, VERSION INTEGER, "
                                                "CONSTRAINT PK_LORMEN_SCHEMA PRIMARY KEY (ID));\n"
                                                "CREATE INDEX IDX_STEP_ONE ON RENT (CENA_CELK);\n"
                                                "-- Step 2\n"
                                                "CREATE INDEX IDX_STEP_TWO ON RENT (SLEVA);\n"
                                                "UPDATE RENT SET CENA_CELK = 0;\n"
                                                "CREATE TABLE BROKEN (ID NO_SUCH_TYPE);\n"
                                                "-- End of steps\n");
        try {
            upgrade(script);
            QFAIL("the broken step was accepted");
        } catch (const ELormenError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("step 2")), qPrintable(error.message()));
        }
        TConnection c(env->databaseFile());
        QCOMPARE(c.number("SELECT VERSION FROM LORMEN_SCHEMA"), 1);
        QCOMPARE(c.number("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_STEP_ONE'"), 1);
        QCOMPARE(c.number("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_STEP_TWO'"), 0);
        QCOMPARE(c.rows("SELECT CENA_CELK FROM RENT ORDER BY ID"), QStringList({"120.5", "80"}));
    }

    // A database the program cannot bring up to date is not used: a message, no connection.
    void connectRefusesADatabaseItCannotUpgrade()
    {
        makeOldDatabase();
        const QStringList before = programData(TConnection(env->databaseFile()));
        {
            // Someone's own table under a name a step uses, with other columns.
            TConnection c(env->databaseFile());
            c.exec("CREATE TABLE RENT_SORT (ID INTEGER NOT NULL, SOMETHING VARCHAR(10))");
        }
        LanguageString.STR_DB_UPGRADE_FAILED = QStringLiteral("not upgraded");
        TDataModule_main module;
        QVERIFY(!module.ConnectDatabase(Settings.Database.Path));
        QVERIFY(!module.IBDatabase1().isOpen());
        QCOMPARE(dialogs->errors.size(), 1);
        QVERIFY2(dialogs->errors.first().startsWith(QStringLiteral("not upgraded")), qPrintable(dialogs->errors.first()));
        QCOMPARE(module.ConnectRetries, 1);
        TConnection c(env->databaseFile());
        QCOMPARE(c.number("SELECT VERSION FROM LORMEN_SCHEMA"), 0);
        QCOMPARE(programData(c), before);
        QCOMPARE(c.number("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_RENT_S_EVID_CISLO'"), 0);
    }

    // Another workstation is upgrading: this one waits for it and then has nothing to do.
    void secondWorkstationWaits()
    {
        makeOldDatabase();
        {
            // The other workstation has made the version table and holds its row.
            TConnection c(env->databaseFile());
            c.exec("CREATE TABLE LORMEN_SCHEMA (ID INTEGER NOT NULL, VERSION INTEGER, "
                   "CONSTRAINT PK_LORMEN_SCHEMA PRIMARY KEY (ID))");
            c.exec("INSERT INTO LORMEN_SCHEMA (ID, VERSION) VALUES (1, 0)");
        }
        TConnection other(env->databaseFile());
        QVERIFY(other.db().transaction());
        other.exec("UPDATE LORMEN_SCHEMA SET VERSION = VERSION");

        int ran = -1;
        QString failure;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            try {
                ran = upgrade();
            } catch (const ELormenError &error) {
                failure = error.message();
            }
        }));
        thread->start();
        QVERIFY(!thread->wait(1500)); // waiting for the other workstation
        // It finishes every step (here: only records them) and commits.
        other.exec("UPDATE LORMEN_SCHEMA SET VERSION = ?", {latestStep()});
        QVERIFY(other.db().commit());
        QVERIFY(thread->wait(30000));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(ran, 0);
        QCOMPARE(SchemaVersion(env->databaseFile(), Settings.Database.User, Settings.Database.Password), latestStep());
    }
};

QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
