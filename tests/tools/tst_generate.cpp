// The data generator: the counters it writes agree with the rentals it writes, the way the
// program keeps them, and its Czech texts arrive unchanged.
#include "app/schemaupgrade.h"
#include "fixture.h"
#include "generator.h"

#include "app/globalres.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

class TestGenerate : public QObject
{
    Q_OBJECT

    struct TRent
    {
        int State = 0, Customer = 0;
        double Total = 0;
        QDateTime From, Until;
        QList<int> Goods;
    };

private slots:
    // Invoices of the latest returned rentals, numbered once each, the rentals carrying their
    // numbers; beyond the returned rentals free invoices.
    void invoices()
    {
        TestEnv env;
        QSqlDatabase db = env.connection();
        TGeneratorSizes sizes;
        sizes.Rentals = 60;
        sizes.Customers = 10;
        sizes.Goods = 30;
        sizes.Invoices = 80;
        const TGeneratorResult result = GenerateData(db, sizes);
        QCOMPARE(result.Invoices, 80);
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT COUNT(*), COUNT(DISTINCT CIS_FAKT), MIN(CIS_FAKT), MAX(CIS_FAKT) FROM INVOICE"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 80);
        QCOMPARE(q.value(1).toInt(), 80);
        QCOMPARE(q.value(2).toInt(), 1);
        QCOMPARE(q.value(3).toInt(), 80);
        // Every invoice of a rental that is not cancelled is the rental's number.
        QVERIFY(q.exec("SELECT COUNT(*) FROM INVOICE I JOIN RENT R ON R.ID = I.ID_VYP "
                       "WHERE I.STORNO = 0 AND R.CIS_FAKT <> CAST(I.CIS_FAKT AS VARCHAR(14))"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QVERIFY(q.exec("SELECT COUNT(*) FROM INVOICE WHERE ID_VYP = 0"));
        QVERIFY(q.next());
        QVERIFY(q.value(0).toInt() >= 80 - (result.Rentals - result.RentalsOut));
        QVERIFY(q.exec("SELECT COUNT(*) FROM INVOICE WHERE CENA_BEZ_DPH > CENA_S_DPH OR FORMA NOT IN (1, 2, 3)"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    // At any reference date and seed: rentals out take free goods only while the shelf's share
    // lasts, and those that find none are returned ones with goods like any other.
    void countersAgreeWithTheRentals_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("2026-12-12") << QDate(2026, 12, 12) << 1u;
        QTest::newRow("2026-12-13") << QDate(2026, 12, 13) << 1u;
        QTest::newRow("New Year's Eve") << QDate(2026, 12, 31) << 1u;
        QTest::newRow("spring change") << QDate(2027, 3, 28) << 1u;
        QTest::newRow("leap day, seed 7") << QDate(2028, 2, 29) << 7u;
        QTest::newRow("2027-01-15, seed 3") << QDate(2027, 1, 15) << 3u;
    }
    void countersAgreeWithTheRentals()
    {
        QFETCH(QDate, today);
        QFETCH(quint32, seed);
        TestEnv env;
        QSqlDatabase db = env.connection();
        TGeneratorSizes sizes;
        sizes.Rentals = 600;
        sizes.Customers = 80;
        sizes.Goods = 90;
        sizes.Reservations = 25;
        sizes.Today = today;
        sizes.Seed = seed;
        const TGeneratorResult result = GenerateData(db, sizes);
        QCOMPARE(result.Rentals, 600);
        QCOMPARE(result.Customers, 80);
        QCOMPARE(result.Goods, 90);
        QCOMPARE(result.Reservations, 25);
        QVERIFY(result.RentalsOut >= 20 && result.RentalsOut <= 30); // 5 %, as goods allow

        QHash<int, int> slotGoods;
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT ID, ID_ZBOZI FROM RENT_GOOD"));
        while (q.next())
            slotGoods.insert(q.value(0).toInt(), q.value(1).toInt());
        QCOMPARE(slotGoods.size(), result.Slots);

        QList<TRent> rents;
        QSet<int> numbers;
        QVERIFY(q.exec("SELECT * FROM RENT"));
        while (q.next()) {
            const QSqlRecord r = q.record();
            TRent rent;
            rent.State = r.value("STAV_PUJC").toInt();
            rent.Customer = r.value("ID_ZAK").toInt();
            rent.Total = r.value("CENA_CELK").toDouble();
            rent.From = r.value("PUJC_OD").toDateTime();
            rent.Until = r.value("PUJC_DO").toDateTime();
            QVERIFY(rent.Until > rent.From);
            QVERIFY(rent.From.date() <= today);
            numbers << r.value("EVID_CISLO").toInt();
            // Slots are packed from the first; one to fifteen of them, distinct items.
            bool gap = false;
            for (int n = 1; n <= 15; ++n) {
                const int slot = r.value(QStringLiteral("ID_ZBOZI%1").arg(n)).toInt();
                if (slot == 0)
                    gap = true;
                else
                    QVERIFY(!gap);
                if (slot > 0) {
                    QVERIFY(slotGoods.contains(slot));
                    QVERIFY(!rent.Goods.contains(slotGoods[slot]));
                    rent.Goods << slotGoods[slot];
                }
            }
            QVERIFY2(r.value("ID_ZBOZI1").toInt() > 0, qPrintable(r.value("ID").toString()));
            if (rent.Customer == 0)
                QVERIFY(!r.value("ZAK_JMENO").toString().isEmpty());
            rents << rent;
        }
        QCOMPARE(numbers.size(), rents.size());

        // Goods: out in exactly one rental that is out, with its period; counts and earnings
        // of the returned rentals; never rented when in no rental.
        QVERIFY(q.exec("SELECT ID, PUJCENI, POCET_PUJC, VYDELANO, PUJCENO_OD, PUJCENO_DO, REZERVACE FROM GOODS"));
        QHash<int, int> reservations;
        {
            QSqlQuery r(db);
            QVERIFY(r.exec("SELECT ID_ZBOZI, COUNT(*) FROM RESERVE GROUP BY 1"));
            while (r.next())
                reservations.insert(r.value(0).toInt(), r.value(1).toInt());
        }
        while (q.next()) {
            const int id = q.value(0).toInt();
            int out = 0, finished = 0, any = 0;
            double earned = 0;
            const TRent *outRent = nullptr;
            for (const TRent &rent : std::as_const(rents)) {
                if (!rent.Goods.contains(id))
                    continue;
                ++any;
                if (rent.State == 1) {
                    ++out;
                    outRent = &rent;
                } else {
                    ++finished;
                    earned += rent.Total;
                }
            }
            QVERIFY2(out <= 1, qPrintable(QString::number(id)));
            QCOMPARE(q.value(1).toInt(), out == 1 ? 1 : any == 0 ? -1 : 0);
            QCOMPARE(q.value(2).toInt(), finished);
            QCOMPARE(q.value(3).toDouble(), earned);
            QCOMPARE(q.value(4).isNull(), out == 0);
            if (outRent) {
                QCOMPARE(q.value(4).toDateTime(), outRent->From);
                QCOMPARE(q.value(5).toDateTime(), outRent->Until);
            }
            QCOMPARE(q.value(6).toInt(), reservations.value(id));
        }

        // Customers: rentals out (−1 for one who never rented), finished rentals, and the
        // total earned once on lending and once more on return.
        QVERIFY(q.exec("SELECT ID, AKT_PUJC, POCET_PRONAJMU, VYDELANO FROM CUSTOMERS"));
        while (q.next()) {
            const int id = q.value(0).toInt();
            int out = 0, finished = 0;
            double earned = 0;
            for (const TRent &rent : std::as_const(rents)) {
                if (rent.Customer != id)
                    continue;
                (rent.State == 1 ? out : finished) += 1;
                earned += rent.State == 1 ? rent.Total : 2 * rent.Total;
            }
            QCOMPARE(q.value(1).toInt(), out + finished == 0 ? -1 : out);
            QCOMPARE(q.value(2).toInt(), finished);
            QCOMPARE(q.value(3).toDouble(), earned);
        }
    }

    // The same seed and reference date give the same data, whatever day it is run on.
    void sameSeedAndDateSameData()
    {
        auto generate = [](quint32 seed) {
            TestEnv env;
            TGeneratorSizes sizes;
            sizes.Rentals = 120;
            sizes.Customers = 30;
            sizes.Goods = 40;
            sizes.Invoices = 10;
            sizes.Seed = seed;
            sizes.Today = QDate(2027, 3, 28);
            GenerateData(env.connection(), sizes);
            QStringList rows;
            QSqlQuery q(env.connection());
            for (const char *sql : {"SELECT ID, PUJC_OD, PUJC_DO, CENA_CELK, ID_ZAK, ZAK_JMENO, ID_ZBOZI1, ID_ZBOZI2 FROM RENT ORDER BY ID",
                                    "SELECT ID, ID_ZBOZI FROM RENT_GOOD ORDER BY ID",
                                    "SELECT ID, JMENO, RODNE_CIS, DENVYDANI_OP FROM CUSTOMERS ORDER BY ID",
                                    "SELECT ID, NAZEV, KONTROLA1, PUJCENI FROM GOODS ORDER BY ID",
                                    "SELECT ID, OD_CAS, ID_ZBOZI FROM RESERVE ORDER BY ID",
                                    "SELECT ID, DAT_VYSTAV, CENA_S_DPH FROM INVOICE ORDER BY ID"}) {
                if (!q.exec(QString::fromLatin1(sql)))
                    return QStringList{q.lastError().text()};
                while (q.next()) {
                    QStringList values;
                    for (int i = 0; i < q.record().count(); ++i)
                        values << q.value(i).toString();
                    rows << values.join('|');
                }
            }
            return rows;
        };
        const QStringList first = generate(5);
        QVERIFY(first.size() > 120 + 30 + 40);
        QCOMPARE(generate(5), first);
        QVERIFY(generate(6) != first);
    }

    // The command's own way: the rows go into the schema as the first builds made it and the
    // later steps follow; the database ends at the latest step, with the columns the steps add
    // filled (a returned rental came back when it was due, one out has no return time).
    void wholeDatabaseThroughTheSteps()
    {
        TestEnv env(false);
        QDir().mkpath(env.databaseDir());
        TGeneratorSizes sizes;
        sizes.Rentals = 80;
        sizes.Customers = 20;
        sizes.Goods = 30;
        sizes.Today = QDate(2027, 3, 28);
        const TGeneratorResult result = GenerateDatabase(env.databaseFile(), sizes);
        QCOMPARE(result.Rentals, 80);
        QCOMPARE(SchemaVersion(env.databaseFile(), Settings.Database.User, Settings.Database.Password),
                 SchemaSteps(TestEnv::schema()).Latest());
        QSqlDatabase db = env.connection();
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT STAV_PUJC, COUNT(*), SUM(CASE WHEN VRACENO_KDY = PUJC_DO THEN 1 ELSE 0 END), "
                       "SUM(CASE WHEN VRACENO_KDY IS NULL THEN 1 ELSE 0 END) FROM RENT GROUP BY STAV_PUJC ORDER BY 1"));
        QVERIFY(q.next()); // returned: every one came back when it was due
        QCOMPARE(q.value(0).toInt(), 0);
        QCOMPARE(q.value(2).toInt(), q.value(1).toInt());
        QVERIFY(q.next()); // out: none back yet
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(3).toInt(), q.value(1).toInt());
    }

    void czechTextsAndIdentifiers()
    {
        TestEnv env;
        QSqlDatabase db = env.connection();
        TGeneratorSizes sizes;
        sizes.Rentals = 50;
        sizes.Customers = 200;
        sizes.Goods = 40;
        GenerateData(db, sizes);
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT JMENO, FIRMA, ICO, DIC, RODNE_CIS, ID_TYP FROM CUSTOMERS"));
        int withDiacritics = 0;
        while (q.next()) {
            const QString name = q.value(0).toString();
            QVERIFY(name.contains(' '));
            if (name.toLatin1() != name.toUtf8())
                ++withDiacritics;
            const QString ico = q.value(2).toString();
            if (!ico.isEmpty()) {
                // The check digit of an IČO: weights 8 to 2, modulus 11.
                int sum = 0;
                for (int i = 0; i < 7; ++i)
                    sum += ico[i].digitValue() * (8 - i);
                QCOMPARE(ico[7].digitValue(), (11 - sum % 11) % 10);
                QCOMPARE(q.value(3).toString(), QStringLiteral("CZ") + ico);
            }
            if (q.value(5).toInt() == 3)
                QVERIFY(!q.value(1).toString().isEmpty());
            const QString birth = q.value(4).toString();
            if (!birth.isEmpty()) {
                QCOMPARE(birth.size(), 11);
                QCOMPARE(QString(birth).remove('/').toLongLong() % 11, 0);
            }
        }
        QVERIFY(withDiacritics > 20);
    }
};

QTEST_GUILESS_MAIN(TestGenerate)
#include "tst_generate.moc"
