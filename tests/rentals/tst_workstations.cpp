// Two workstations saving rentals at full speed into one database on a private Firebird
// server: every save goes through (clashes are retried), the IDs stay distinct and the
// counters add up. A save that keeps clashing says so in the language file's words.
#include "fbserver.h"
#include "fixture.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "data/datmod_vypujka.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {
constexpr int Customer = 1;
constexpr double Price = 12.5;

// One workstation: a connection and a rentals module of its own, in a thread of its own,
// saving `count` rentals of its own goods for the shared customer as fast as it can.
struct TWorkstation
{
    QString name;
    int firstGoods = 0;
    int firstEvid = 0;
    int count = 0;

    QList<int> ids;
    QStringList failures;
    int attempts = 0;
    int mostAttempts = 0; // of one save
    qint64 longestMs = 0; // of one save

    void run(const QString &databasePath, const std::atomic<bool> &go)
    {
        TDataModule_main main(name);
        main.Pause = [](int) {};
        if (!main.ConnectDatabase(databasePath)) {
            failures << QStringLiteral("cannot connect");
            return;
        }
        TDataModule_vypujcka rents(main);
        rents.AfterIdsRead = [this] { ++attempts; };
        while (!go)
            QThread::yieldCurrentThread();
        for (int i = 0; i < count; ++i) {
            TRentRow row;
            row.EVID_CISLO = firstEvid + i;
            row.PUJC_OD = QDateTime(QDate(2024, 5, 10), QTime(8, 0));
            row.PUJC_DO = QDateTime(QDate(2024, 5, 12), QTime(18, 0));
            row.CENA_CELK = Price;
            row.ID_ZAK = Customer;
            row.ZAS_JMENO = name;
            row.Slots[0].GoodsId = firstGoods + i;
            row.Slots[0].CENA1 = 10;
            row.Slots[0].POZNAMKA = QStringLiteral("O'Neill; -- %1").arg(i);
            const int before = attempts;
            QElapsedTimer saving;
            saving.start();
            try {
                ids << rents.InsertRent(row, 1);
            } catch (const EDatabaseError &error) {
                failures << error.message();
            }
            mostAttempts = qMax(mostAttempts, attempts - before);
            longestMs = qMax(longestMs, saving.elapsed());
        }
    }
};
} // namespace

class TestWorkstations : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFirebirdServer> server;
    std::unique_ptr<TestEnv> env;

    QSqlDatabase check()
    {
        const QString name = QStringLiteral("check");
        if (!QSqlDatabase::contains(name)) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
            db.setDatabaseName(server->DatabasePath() + QStringLiteral("TARN07.GDB"));
            db.setUserName(Settings.Database.User);
            db.setPassword(Settings.Database.Password);
            db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
            if (!db.open())
                qWarning("check connection: %s", qPrintable(db.lastError().text()));
        }
        return QSqlDatabase::database(name);
    }

    QVariant value(const QString &sql)
    {
        QSqlQuery query(check());
        if (!query.exec(sql) || !query.next())
            return QVariant();
        return query.value(0);
    }

private slots:
    void init()
    {
        server = std::make_unique<TFirebirdServer>();
        QVERIFY2(server->Ready(), qPrintable(server->Error()));
        QVERIFY2(server->Start(), qPrintable(server->Error()));
        env = std::make_unique<TestEnv>(false);
        QVERIFY2(server->CreateDatabase(), qPrintable(server->Error()));
        Settings.Database.Kind = QStringLiteral("Remote");
        Settings.Database.Path = server->DatabasePath();
    }

    void cleanup()
    {
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        env.reset();
        server.reset();
    }

    void twoWorkstationsSaveTwoHundredRentalsEach()
    {
        const int perWorkstation = 200;
        {
            QSqlDatabase db = check();
            QVERIFY(db.transaction());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, ID_TYP, AKT_PUJC, POCET_PRONAJMU, VYDELANO) "
                                              "VALUES (%1, 'Jan Novák', 1, -1, 0, 0)")
                                   .arg(Customer)));
            QVERIFY(query.prepare(QStringLiteral("INSERT INTO GOODS (ID, NAZEV, KOD1, ID_TYP, ID_STAV, PUJCENI, CENA1, "
                                                 "CENA2, CENA3, ZALOHA, POCET_PUJC, VYDELANO, REZERVACE) "
                                                 "VALUES (?, ?, ?, 1, 1, 0, 10, 20, 30, 100, 0, 0, 0)")));
            for (int id = 1; id <= 2 * perWorkstation; ++id) {
                query.bindValue(0, id);
                query.bindValue(1, QStringLiteral("Kolo %1").arg(id));
                query.bindValue(2, QStringLiteral("K-%1").arg(id));
                QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
            }
            QVERIFY(db.commit());
        }
        // The main thread's shared state stays untouched: neither workstation reloads lists.
        Settings.Database.Connected = false;

        TWorkstation a{QStringLiteral("A"), 1, 1, perWorkstation};
        TWorkstation b{QStringLiteral("B"), perWorkstation + 1, 1001, perWorkstation};
        std::atomic<bool> go{false};
        const QString path = server->DatabasePath();
        std::unique_ptr<QThread> threadA(QThread::create([&] { a.run(path, go); }));
        std::unique_ptr<QThread> threadB(QThread::create([&] { b.run(path, go); }));
        threadA->start();
        threadB->start();
        go = true;
        QVERIFY(threadA->wait(600000));
        QVERIFY(threadB->wait(600000));

        for (const TWorkstation *w : {&a, &b})
            qInfo("workstation %s: %d attempts for %d saves, at most %d for one save, the longest save %lld ms",
                  qPrintable(w->name), w->attempts, perWorkstation, w->mostAttempts, w->longestMs);
        QVERIFY2(a.failures.isEmpty(), qPrintable(a.failures.join('\n')));
        QVERIFY2(b.failures.isEmpty(), qPrintable(b.failures.join('\n')));
        QCOMPARE(a.ids.size(), perWorkstation);
        QCOMPARE(b.ids.size(), perWorkstation);
        const QSet<int> ids(a.ids.begin(), a.ids.end());
        QCOMPARE((ids + QSet<int>(b.ids.begin(), b.ids.end())).size(), 2 * perWorkstation);

        // Every rental once, each with its own slot row holding its own item.
        QCOMPARE(value("SELECT COUNT(*) FROM RENT").toInt(), 2 * perWorkstation);
        QCOMPARE(value("SELECT COUNT(*) FROM RENT_GOOD").toInt(), 2 * perWorkstation);
        QCOMPARE(value("SELECT COUNT(DISTINCT ID_ZBOZI1) FROM RENT").toInt(), 2 * perWorkstation);
        QCOMPARE(value("SELECT COUNT(*) FROM RENT A JOIN RENT_GOOD P ON A.ID_ZBOZI1=P.ID "
                       "WHERE (A.ZAS_JMENO='A' AND P.ID_ZBOZI=A.EVID_CISLO) "
                       "OR (A.ZAS_JMENO='B' AND P.ID_ZBOZI=A.EVID_CISLO-1000+200)")
                     .toInt(),
                 2 * perWorkstation);
        QCOMPARE(value("SELECT COUNT(*) FROM RENT_GOOD WHERE POZNAMKA STARTING WITH 'O''Neill; -- '").toInt(),
                 2 * perWorkstation);
        // The counters: every item out, the customer's rentals out and earnings all counted.
        QCOMPARE(value("SELECT COUNT(*) FROM GOODS WHERE PUJCENI=1").toInt(), 2 * perWorkstation);
        QCOMPARE(value(QStringLiteral("SELECT AKT_PUJC FROM CUSTOMERS WHERE ID=%1").arg(Customer)).toInt(),
                 2 * perWorkstation);
        QCOMPARE(value(QStringLiteral("SELECT VYDELANO FROM CUSTOMERS WHERE ID=%1").arg(Customer)).toDouble(),
                 2 * perWorkstation * Price);
    }
};

QTEST_MAIN(TestWorkstations)
#include "tst_workstations.moc"
