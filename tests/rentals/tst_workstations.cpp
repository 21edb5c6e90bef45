// Two workstations saving rentals of one pool of goods with the next evidence number at full
// speed into one database on a private Firebird server: the number, the item and the new IDs
// are taken meanwhile by the other workstation, every such save goes through when tried again,
// no rental is lost or saved twice and the counters add up. A save that keeps clashing says so in the language file's words.
// Workstations in processes of their own write rentals, invoices, goods, customers and codes
// at once; a workstation or the server killed in the middle of a write leaves nothing of it.
#include "fbserver.h"
#include "faults.h"
#include "fixture.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/passwordhash.h"
#include "data/datmod_vypujka.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QWaitCondition>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {
constexpr int Customer = 1;
constexpr double Price = 12.5;

// The rentals both workstations have saved so far, and how many of them still work.
struct TSaves
{
    QMutex mutex;
    QWaitCondition changed;
    int saved = 0;
    int working = 2;

    int count()
    {
        const QMutexLocker lock(&mutex);
        return saved;
    }
    void add()
    {
        const QMutexLocker lock(&mutex);
        ++saved;
        changed.wakeAll();
    }
    void done()
    {
        const QMutexLocker lock(&mutex);
        --working;
        changed.wakeAll();
    }
    // Until the other workstation has saved once more than `seen`, or has done its work.
    void waitForOther(int seen)
    {
        const QMutexLocker lock(&mutex);
        while (saved == seen && working == 2)
            changed.wait(&mutex);
    }
};

// One workstation: a connection and a rentals module of its own, in a thread of its own,
// saving `count` rentals for the shared customer as fast as it can, each of a free item of the
// shared pool and with the next evidence number, both read before the save as the rental
// editor reads them. A save told that the other workstation took the item or the number
// meanwhile is saved again with a free item and the next number, as the operator does after
// the message; the other saves once meanwhile, as it would while the operator reads.
struct TWorkstation
{
    QString name;
    int count = 0;
    bool waitsForTurn = true;

    QList<int> ids;
    QStringList failures;
    int attempts = 0;     // of the database write, clashes retried inside a save included
    int mostAttempts = 0; // of one save
    qint64 longestMs = 0; // of one save
    int numberTaken = 0;  // saves refused: the evidence number taken meanwhile
    int itemTaken = 0;    // saves refused: the item rented meanwhile
    // The new RENT_GOOD ID each write attempt that was tried again inside its save had read.
    QList<int> retriedSlotIds;

    void run(const QString &databasePath, const std::atomic<bool> &go, TSaves &saves)
    {
        struct TDone
        {
            TSaves &Saves;
            ~TDone() { Saves.done(); }
        } done{saves};
        TDataModule_main main(name);
        main.Pause = [](int) {};
        if (!main.ConnectDatabase(databasePath)) {
            failures << QStringLiteral("cannot connect");
            return;
        }
        TDataModule_vypujcka rents(main);
        if (!waitsForTurn)
            rents.WriteTurnWaitSeconds = 0;
        QList<int> slotIds; // read by the attempts of the save under way
        rents.AfterIdsRead = [&] {
            ++attempts;
            slotIds << HighestId(main.IBDatabase1(), QStringLiteral("RENT_GOOD")) + 1;
        };
        QRandomGenerator random(quint32(qHash(name)));
        // One of the first free items of the pool, as fresh as the database has it.
        auto freeItem = [&] {
            QSqlQuery query = PrepareQuery(QStringLiteral("SELECT FIRST 3 ID FROM GOODS WHERE PUJCENI = 0 ORDER BY ID"),
                                           main.IBDatabase1());
            ExecQuery(query);
            QList<int> free;
            while (query.next())
                free << query.value(0).toInt();
            return free.isEmpty() ? 0 : free.at(int(random.bounded(int(free.size()))));
        };
        while (!go)
            QThread::yieldCurrentThread();
        for (int i = 0; i < count; ++i) {
            const int before = attempts;
            QElapsedTimer saving;
            saving.start();
            for (int tries = 1;; ++tries) {
                TRentRow row;
                row.PUJC_OD = QDateTime(QDate(2024, 5, 10), QTime(8, 0));
                row.PUJC_DO = QDateTime(QDate(2024, 5, 12), QTime(18, 0));
                row.CENA_CELK = Price;
                row.ID_ZAK = Customer;
                row.ZAS_JMENO = name;
                row.Slots[0].CENA1 = 10;
                row.Slots[0].POZNAMKA = QStringLiteral("O'Neill; -- %1").arg(i);
                bool takenMeanwhile = false;
                slotIds.clear();
                try {
                    row.EVID_CISLO = rents.MaxEvidCislo() + 1;
                    row.Slots[0].GoodsId = freeItem();
                    if (row.Slots[0].GoodsId == 0) {
                        failures << QStringLiteral("save %1: no free item").arg(i);
                        break;
                    }
                    ids << rents.InsertRent(row, 1);
                    saves.add();
                } catch (const ERentSaveError &error) {
                    takenMeanwhile = error.Kind == ERentSaveError::EvidUsed || error.Kind == ERentSaveError::GoodsOut;
                    numberTaken += error.Kind == ERentSaveError::EvidUsed ? 1 : 0;
                    itemTaken += error.Kind == ERentSaveError::GoodsOut ? 1 : 0;
                    if (!takenMeanwhile)
                        failures << error.message();
                } catch (const EDatabaseError &error) {
                    failures << error.message();
                }
                retriedSlotIds << slotIds.mid(0, slotIds.size() - 1);
                if (!takenMeanwhile)
                    break;
                if (tries == 1000) {
                    failures << QStringLiteral("save %1: still taken after 1000 tries").arg(i);
                    break;
                }
                saves.waitForOther(saves.count());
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
        // A connection that died with a killed server is made anew.
        if (QSqlDatabase::contains(name) && !QSqlQuery(QSqlDatabase::database(name)).exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE")))
            QSqlDatabase::removeDatabase(name);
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

    // Rows the workstation processes work on: the shared customer, a pool of goods 1 to 8,
    // item 9 for one more rental, item 10 of goods type 3, customer 2 without rentals, rental
    // 1 out with items 1 and 2 by user 2, rental 2 returned with invoice 1, a reservation of
    // item 7.
    void insertSharedRows()
    {
        QSqlQuery query(check());
        auto run = [&](const QString &sql) { QVERIFY2(query.exec(sql), qPrintable(query.lastError().text() + sql)); };
        run(QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, ID_TYP, AKT_PUJC, POCET_PRONAJMU, VYDELANO) "
                           "VALUES (1, 'Jan Novák', 1, 1, 0, 0)"));
        run(QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, ID_TYP, AKT_PUJC, POCET_PRONAJMU, VYDELANO) "
                           "VALUES (2, 'Eva O''Neill', 1, 0, 0, 0)"));
        for (int id = 1; id <= 10; ++id)
            run(QStringLiteral("INSERT INTO GOODS (ID, NAZEV, KOD1, ID_TYP, ID_STAV, PUJCENI, CENA1, CENA2, CENA3, ZALOHA, "
                               "POCET_PUJC, VYDELANO, REZERVACE) VALUES (%1, 'Věc %1', 'K%1', %2, 1, %3, 10, 20, 30, 0, 0, 0, 0)")
                    .arg(id)
                    .arg(id == 10 ? 3 : 1)
                    .arg(id <= 2 ? 1 : 0));
        run(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA, POZNAMKA) VALUES (1, 1, 10, 20, 30, 0, '')"));
        run(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA, POZNAMKA) VALUES (2, 2, 10, 20, 30, 0, '')"));
        // Stored as the program stores passwords, so that connecting has nothing to convert.
        run(QStringLiteral("INSERT INTO USERS (ID, JMENO, HESLO, PRAVA) VALUES (2, 'Eva', '%1', 0)").arg(HashPassword(QString())));
        run(QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, ID_ZAK, ID_ZBOZI1, ID_ZBOZI2, "
                           "USER_PUJC, USER_EDIT) VALUES (1, 1, 1, CURRENT_TIMESTAMP - 1, CURRENT_TIMESTAMP + 2, 20, 1, 1, 2, 2, 2)"));
        run(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA, POZNAMKA) VALUES (3, 6, 10, 20, 30, 0, '')"));
        run(QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, ID_ZAK, ID_ZBOZI1, "
                           "USER_PUJC, CIS_FAKT) VALUES (2, 2, 0, CURRENT_TIMESTAMP - 9, CURRENT_TIMESTAMP - 8, 20, 1, 3, 2, '1')"));
        run(QStringLiteral("INSERT INTO INVOICE (ID, CIS_FAKT, ID_VYP, USER_VYSTAV, NAZEV, CENA_S_DPH, CENA_BEZ_DPH, STORNO, FORMA) "
                           "VALUES (1, 1, 2, 2, 'Jan Novák', 20, 16.53, 0, 1)"));
        run(QStringLiteral("UPDATE GOODS SET REZERVACE = 1 WHERE ID = 7"));
        run(QStringLiteral("INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, ID_ZBOZI, VLASTNIK) VALUES (1, CURRENT_TIMESTAMP + 30, "
                           "CURRENT_TIMESTAMP + 31, 7, 'A')"));
    }

    // A workstation process of its own, started on the server's database.
    std::unique_ptr<QProcess> startPeer(const QString &name, const QStringList &command)
    {
        auto peer = std::make_unique<QProcess>();
        peer->setProcessChannelMode(QProcess::MergedChannels);
        peer->start(QStringLiteral(LORMEN_BINARY_DIR "/tests/lormen_peer"),
                    QStringList{server->DatabasePath(), name} + command);
        return peer;
    }

    // What a finished workstation process reports: done, refused (as the windows tell the
    // operator, who tries again) and failed.
    struct TPeerResult
    {
        int done = -1, refused = -1, failed = -1;
        QString output;
    };
    static TPeerResult finish(QProcess &peer)
    {
        TPeerResult result;
        if (!peer.waitForFinished(600000)) {
            result.output = QStringLiteral("did not end");
            return result;
        }
        result.output = QString::fromUtf8(peer.readAll())
                        + QStringLiteral("\n(exit code %1, %2)").arg(peer.exitCode()).arg(peer.errorString());
        const auto match = QRegularExpression(QStringLiteral("done (\\d+) refused (\\d+) failed (\\d+)")).match(result.output);
        if (match.hasMatch()) {
            result.done = match.captured(1).toInt();
            result.refused = match.captured(2).toInt();
            result.failed = match.captured(3).toInt();
        }
        return result;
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

    // The move from one computer to a server as README tells it: the embedded database
    // backed up with gbak, restored through the server, and the program connected to it
    // finds every row with its Czech letters.
    void movingTheEmbeddedDatabaseToTheServer()
    {
        TestEnv local;
        ExecChecked(local.connection(QStringLiteral("local")),
                    QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, ID_TYP) VALUES (7, 'Příliš žluťoučký O''Neill', 1)"));
        QSqlDatabase::removeDatabase(QStringLiteral("local"));
        const QString backup = local.home() + QStringLiteral("lormen.fbk");
        const auto backedUp = TDataModule_main::RunAndWait(TDataModule_main::GbakPath(),
                                                           TDataModule_main::BackupArguments(local.databaseFile(), backup), 120000);
        QVERIFY2(backedUp.Ended == TDataModule_main::TRunResult::Finished && backedUp.ExitCode == 0, qPrintable(backedUp.Output));
        const QString moved = server->DatabasePath() + QStringLiteral("MOVED/");
        QVERIFY(QDir().mkpath(server->DataDir() + QStringLiteral("MOVED")));
        const auto restored = TDataModule_main::RunAndWait(
            TDataModule_main::GbakPath(), TDataModule_main::RestoreArguments(backup, moved + QStringLiteral("TARN07.GDB")), 120000);
        QVERIFY2(restored.Ended == TDataModule_main::TRunResult::Finished && restored.ExitCode == 0, qPrintable(restored.Output));

        TDataModule_main program(QStringLiteral("moved"));
        program.Pause = [](int) {};
        QVERIFY(program.ConnectDatabase(moved));
        QSqlQuery query(program.IBDatabase1());
        QVERIFY(query.exec(QStringLiteral("SELECT JMENO FROM CUSTOMERS WHERE ID = 7")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("Příliš žluťoučký O'Neill"));
    }

    void processesWriteAtOnce_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<int>("count");
        QTest::newRow("rentals of one customer and one pool of goods") << "rent" << 200;
        QTest::newRow("invoices") << "invoice" << 50;
        QTest::newRow("goods") << "goods" << 50;
        QTest::newRow("customers") << "customers" << 50;
        QTest::newRow("goods types") << "codes" << 30;
    }
    void processesWriteAtOnce()
    {
        QFETCH(QString, work);
        QFETCH(int, count);
        insertSharedRows();
        auto a = startPeer(QStringLiteral("A"), {work, QString::number(count)});
        auto b = startPeer(QStringLiteral("B"), {work, QString::number(count)});
        const TPeerResult ra = finish(*a), rb = finish(*b);
        QVERIFY2(ra.failed == 0 && a->exitStatus() == QProcess::NormalExit, qPrintable(ra.output));
        QVERIFY2(rb.failed == 0 && b->exitStatus() == QProcess::NormalExit, qPrintable(rb.output));
        QCOMPARE(ra.done, count);
        QCOMPARE(rb.done, count);
        const int done = ra.done + rb.done;
        // Rentals and invoices take the next number (and rentals an item of the shared pool)
        // read before the save: the other workstation took it meanwhile, and it was saved again.
        if (work == QLatin1String("rent") || work == QLatin1String("invoice"))
            QVERIFY2(ra.refused + rb.refused > 0, qPrintable(ra.output + rb.output));
        if (work == QLatin1String("rent")) {
            // Every rental returned: the counters hold each of them once.
            QCOMPARE(value("SELECT COUNT(*) FROM RENT WHERE ID > 2").toInt(), done);
            QCOMPARE(value("SELECT COUNT(DISTINCT EVID_CISLO) FROM RENT").toInt(), done + 2);
            QCOMPARE(value("SELECT COUNT(*) FROM RENT_GOOD").toInt(), done + 3);
            QCOMPARE(value("SELECT POCET_PRONAJMU FROM CUSTOMERS WHERE ID=1").toInt(), done);
            QCOMPARE(value("SELECT AKT_PUJC FROM CUSTOMERS WHERE ID=1").toInt(), 1);
            // The customer's earnings take the total when the rental is saved and again when it
            // is returned.
            QCOMPARE(value("SELECT VYDELANO FROM CUSTOMERS WHERE ID=1").toDouble(), 2 * 10.0 * done);
            QCOMPARE(value("SELECT SUM(POCET_PUJC) FROM GOODS").toInt(), done);
            QCOMPARE(value("SELECT SUM(VYDELANO) FROM GOODS").toDouble(), 10.0 * done);
            QCOMPARE(value("SELECT COUNT(*) FROM GOODS WHERE PUJCENI=1").toInt(), 2);
        } else if (work == QLatin1String("invoice")) {
            QCOMPARE(value("SELECT COUNT(*) FROM INVOICE").toInt(), done + 1);
            QCOMPARE(value("SELECT COUNT(DISTINCT CIS_FAKT) FROM INVOICE").toInt(), done + 1);
            QCOMPARE(value("SELECT MAX(CIS_FAKT) FROM INVOICE").toInt(), done + 1);
        } else if (work == QLatin1String("goods")) {
            QCOMPARE(value("SELECT COUNT(*) FROM GOODS").toInt(), 10 + done);
        } else if (work == QLatin1String("customers")) {
            QCOMPARE(value("SELECT COUNT(*) FROM CUSTOMERS").toInt(), 2 + done);
        } else {
            QCOMPARE(value("SELECT COUNT(*) FROM TYPE_GOOD").toInt(), 3 + done);
            QCOMPARE(value("SELECT MAX(ID) FROM TYPE_GOOD").toInt(), 3 + done);
        }
        qInfo("%s: %d + %d written, %d + %d saved again after the other took the number or item, 0 failed", qPrintable(work), ra.done, rb.done,
              ra.refused, rb.refused);
    }

    // A workstation process, or the server, killed in the middle of a write of several rows:
    // nothing of the write is left, its rows are free for the next write, and the database
    // holds exactly what it held before.
    void killedInTheMiddleOfAWrite_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("killServer");
        for (const char *write : {"rent", "return", "delete", "invoice", "goods-delete", "customer-delete", "code-delete",
                                  "reservation-add", "reservation-delete", "invoice-cancel", "invoice-delete", "user-delete"}) {
            QTest::addRow("workstation killed: %s", write) << QString::fromLatin1(write) << false;
            QTest::addRow("server killed: %s", write) << QString::fromLatin1(write) << true;
        }
    }
    void killedInTheMiddleOfAWrite()
    {
        QFETCH(QString, write);
        QFETCH(bool, killServer);
        insertSharedRows();
        const QStringList before = DumpTables(check());
        auto peer = startPeer(QStringLiteral("K"), {QStringLiteral("hold"), write});
        QString output;
        QElapsedTimer waiting;
        waiting.start();
        while (!output.contains(QLatin1String("MIDWAY")) && !waiting.hasExpired(60000) && peer->state() != QProcess::NotRunning) {
            peer->waitForReadyRead(500);
            output += QString::fromUtf8(peer->readAll());
        }
        QVERIFY2(output.contains(QLatin1String("MIDWAY")), qPrintable(output + QString::fromUtf8(peer->readAll())));
        if (killServer) {
            server->Stop();
            QVERIFY2(server->Start(), qPrintable(server->Error()));
        }
        peer->kill();
        QVERIFY(peer->waitForFinished(30000));
        QCOMPARE(DumpTables(check()), before);
        // The rows the write held are free: the same write by another workstation goes through.
        auto again = startPeer(QStringLiteral("L"), {QStringLiteral("hold-free"), write});
        StatementFault = nullptr;
        const TPeerResult result = finish(*again);
        QVERIFY2(result.failed == 0 && result.done == 1, qPrintable(result.output));
        QVERIFY(DumpTables(check()) != before);
    }

    // Two workstations in threads of their own save rentals of one pool of goods with the next
    // evidence number at full speed. Workstation A does not wait for its turn (as when the
    // turn cannot be had), so its writes also meet B's inside the database: the same new IDs
    // are taken and the write is tried again with fresh ones. Every clash is retried, no
    // rental is lost or saved twice, and the counters add up.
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

        TWorkstation a{QStringLiteral("A"), perWorkstation, false};
        TWorkstation b{QStringLiteral("B"), perWorkstation, true};
        TSaves saves;
        std::atomic<bool> go{false};
        const QString path = server->DatabasePath();
        std::unique_ptr<QThread> threadA(QThread::create([&] { a.run(path, go, saves); }));
        std::unique_ptr<QThread> threadB(QThread::create([&] { b.run(path, go, saves); }));
        threadA->start();
        threadB->start();
        go = true;
        QVERIFY(threadA->wait(600000));
        QVERIFY(threadB->wait(600000));
        QVERIFY2(a.failures.isEmpty(), qPrintable(a.failures.join('\n')));
        QVERIFY2(b.failures.isEmpty(), qPrintable(b.failures.join('\n')));

        // A write attempt tried again inside its save had read as its new ID the ID that the
        // other workstation's save had read too and holds now: the other took it meanwhile.
        auto slotsOf = [&](const TWorkstation &w) {
            QSet<int> slotIds;
            QSqlQuery query(check());
            query.prepare(QStringLiteral("SELECT ID_ZBOZI1 FROM RENT WHERE ZAS_JMENO = ?"));
            query.addBindValue(w.name);
            query.exec();
            while (query.next())
                slotIds << query.value(0).toInt();
            return slotIds;
        };
        auto idsTaken = [](const TWorkstation &w, const QSet<int> &others) {
            int taken = 0;
            for (int id : w.retriedSlotIds)
                taken += others.contains(id) ? 1 : 0;
            return taken;
        };
        const int idsTakenA = idsTaken(a, slotsOf(b)), idsTakenB = idsTaken(b, slotsOf(a));
        for (const TWorkstation *w : {&a, &b})
            qInfo("workstation %s: %d write attempts for %d saves, at most %d for one save, the longest save %lld ms; "
                  "saved again %d times for the number and %d times for the item taken meanwhile",
                  qPrintable(w->name), w->attempts, perWorkstation, w->mostAttempts, w->longestMs, w->numberTaken,
                  w->itemTaken);
        qInfo("new IDs taken meanwhile by the other workstation and tried again: %d by A, %d by B", idsTakenA, idsTakenB);
        QVERIFY(a.numberTaken + b.numberTaken > 0);
        QVERIFY(a.itemTaken + b.itemTaken > 0);
        QVERIFY(idsTakenA + idsTakenB > 0);

        QCOMPARE(a.ids.size(), perWorkstation);
        QCOMPARE(b.ids.size(), perWorkstation);
        const QSet<int> ids(a.ids.begin(), a.ids.end());
        QCOMPARE((ids + QSet<int>(b.ids.begin(), b.ids.end())).size(), 2 * perWorkstation);

        // Every rental once, each with its own slot row holding its own item, the evidence
        // numbers 1 to 400 each once.
        QCOMPARE(value("SELECT COUNT(*) FROM RENT").toInt(), 2 * perWorkstation);
        QCOMPARE(value("SELECT COUNT(*) FROM RENT WHERE ZAS_JMENO = 'A'").toInt(), perWorkstation);
        QCOMPARE(value("SELECT COUNT(*) FROM RENT WHERE ZAS_JMENO = 'B'").toInt(), perWorkstation);
        QCOMPARE(value("SELECT COUNT(DISTINCT EVID_CISLO) FROM RENT").toInt(), 2 * perWorkstation);
        QCOMPARE(value("SELECT MIN(EVID_CISLO) FROM RENT").toInt(), 1);
        QCOMPARE(value("SELECT MAX(EVID_CISLO) FROM RENT").toInt(), 2 * perWorkstation);
        QCOMPARE(value("SELECT COUNT(*) FROM RENT_GOOD").toInt(), 2 * perWorkstation);
        QCOMPARE(value("SELECT COUNT(DISTINCT ID_ZBOZI1) FROM RENT").toInt(), 2 * perWorkstation);
        QCOMPARE(value("SELECT COUNT(DISTINCT P.ID_ZBOZI) FROM RENT A JOIN RENT_GOOD P ON A.ID_ZBOZI1=P.ID").toInt(),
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
