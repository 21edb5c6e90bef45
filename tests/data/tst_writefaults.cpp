// Every write of several rows refused at each of its statements and at its commit in turn:
// the database stays exactly as it was before the write, the failure reaches the caller as
// a database error, and the write goes through once nothing refuses it.
#include "faults.h"
#include "fixture.h"
#include "rentalsfixture.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "data/codelists.h"
#include "data/datm_zakaznik.h"
#include "data/datmod_faktur.h"
#include "data/datmod_user.h"
#include "data/datmod_vypujka.h"
#include "data/datmod_znozi.h"
#include "data/rezervace.h"

#include <QtTest>

#include <memory>

namespace {
// A fixed future moment. Reservation 1 covers later to +1 day and reservation 2 covers +5 to +6
// days. The new reservation at +10 to +11 days and the rental at later to +2 days on goods 2 and 4
// overlap neither.
const QDateTime later(QDate(2031, 3, 10), QTime(8, 0));
} // namespace

// Every slot creates the data modules over *module and inserts the shared rows. It then drives one
// multi-row write through FailEachStep().
class TestWriteFaults : public QObject, private TRentalsFixture
{
    Q_OBJECT

    std::unique_ptr<TDataModule_faktura> invoices;
    // Recreated for each test in init() over *module and released in cleanup() before
    // stopModules().
    std::unique_ptr<TDataModule_user> users;
    std::unique_ptr<TDataModule_codeLists> codes;


    // Rows every write below works on: customers, goods with reservations, a rental out and
    // one returned with its invoice, a second user, codes in use after an unused one.
    void insertRows()
    {
        // Type 4 exists so goods 4 can use it. Type 3 stays unused, which lets the code delete
        // move type 4 down to 3.
        exec(QStringLiteral("INSERT INTO TYPE_GOOD (ID, TYP, BARVA) VALUES (4, 'Lodě', '-')"));
        exec(QStringLiteral("INSERT INTO USERS (ID, JMENO, HESLO, PRAVA) VALUES (2, 'Eva O''Neill', '', 0)"));
        // Customer 1 has one rental out and two rentals in all. Customer 2 has none.
        exec(QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, ID_TYP, AKT_PUJC, POCET_PRONAJMU, VYDELANO) "
                            "VALUES (1, 'Jan Novák', 2, 1, 2, 300)"));
        exec(QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, ID_TYP, AKT_PUJC, POCET_PRONAJMU, VYDELANO) "
                            "VALUES (2, 'Příliš žluťoučký kůň', 3, 0, 0, 0)"));
        // Goods 1 is out (PUJCENI 1). Goods 3 carries the two reservations below (REZERVACE 2).
        // Goods 4 has type 4, and all the others have type 1.
        for (int id = 1; id <= 4; ++id)
            exec(QStringLiteral("INSERT INTO GOODS (ID, NAZEV, KOD1, ID_TYP, ID_STAV, PUJCENI, CENA1, CENA2, CENA3, "
                                "ZALOHA, POCET_PUJC, VYDELANO, REZERVACE) VALUES (?, ?, ?, ?, 1, ?, 100, 300, 900, 50, 1, 100, ?)"),
                 {id, QStringLiteral("Věc %1").arg(id), QStringLiteral("K%1").arg(id), id == 4 ? 4 : 1, id == 1 ? 1 : 0,
                  id == 3 ? 2 : 0});
        exec(QStringLiteral("INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, ID_ZBOZI, VLASTNIK) VALUES (1, ?, ?, 3, 'A')"),
             {later, later.addDays(1)});
        exec(QStringLiteral("INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, ID_ZBOZI, VLASTNIK) VALUES (2, ?, ?, 3, 'B')"),
             {later.addDays(5), later.addDays(6)});
        exec(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA, POZNAMKA) VALUES (1, 1, 100, 300, 900, 50, '')"));
        exec(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA, POZNAMKA) VALUES (2, 2, 100, 300, 900, 50, '')"));
        // Rental 1 is out now with goods 1 and user 2. Rental 2 was returned days ago and has
        // invoice 1, whose ID_VYP points back to it. In RENT, CIS_FAKT is text, hence '1'.
        exec(QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, ID_ZAK, ID_ZBOZI1, "
                            "USER_PUJC, USER_EDIT) VALUES (1, 1, 1, CURRENT_TIMESTAMP - 1, CURRENT_TIMESTAMP + 2, 200, 1, 1, 2, 2)"));
        exec(QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, ID_ZAK, ID_ZBOZI1, "
                            "USER_PUJC, CIS_FAKT) VALUES (2, 2, 0, CURRENT_TIMESTAMP - 9, CURRENT_TIMESTAMP - 8, 100, 1, 2, 2, '1')"));
        exec(QStringLiteral("INSERT INTO INVOICE (ID, CIS_FAKT, ID_VYP, USER_VYSTAV, NAZEV, CENA_S_DPH, CENA_BEZ_DPH, STORNO, FORMA) "
                            "VALUES (1, 1, 2, 2, 'Jan Novák', 100, 84, 0, 1)"));
    }

    // Runs `write`, taking a database error as the refusal it is; the run's error count goes
    // to `refusals`.
    static std::function<void()> refusable(const std::function<void()> &write, int &refusals)
    {
        // refusals is captured by reference, so the count survives every copy of the returned
        // function. Any exception other than EDatabaseError passes through.
        return [write, &refusals] {
            try {
                write();
            } catch (const EDatabaseError &) {
                ++refusals;
            }
        };
    }

private slots:
    void init()
    {
        // The data modules are built after startModules(), because each one takes *module. The
        // program connection is made after the rows are inserted.
        startModules();
        invoices = std::make_unique<TDataModule_faktura>(*module);
        users = std::make_unique<TDataModule_user>(*module);
        codes = std::make_unique<TDataModule_codeLists>(*module);
        insertRows();
        QVERIFY(ConnectAsProgram(*module));
    }

    void cleanup()
    {
        // Released in reverse order of creation, before stopModules().
        codes.reset();
        users.reset();
        invoices.reset();
        stopModules();
    }

    void eachStepRefused_data()
    {
        QTest::addColumn<QString>("write");
        for (const char *write : {"rental save", "rental return", "rental delete", "goods delete", "reservation add",
                                  "reservation delete", "customer delete", "invoice issue", "invoice cancel",
                                  "invoice delete", "code delete with renumbering", "user delete"})
            QTest::newRow(write) << QString::fromLatin1(write);
    }
    void eachStepRefused()
    {
        QFETCH(QString, write);
        std::function<void()> work;
        if (write == QLatin1String("rental save")) {
            TRentRow row;
            row.EVID_CISLO = 3;
            row.PUJC_OD = later;
            row.PUJC_DO = later.addDays(2);
            row.CENA_CELK = 400;
            row.ID_ZAK = 2;
            row.ZAS_JMENO = QStringLiteral("O'Neill; --");
            row.Slots[0].GoodsId = 2;
            row.Slots[0].CENA1 = 100;
            row.Slots[1].GoodsId = 4;
            row.Slots[1].CENA1 = 100;
            // The row is captured by value, so each run of work saves the same row.
            work = [&, row] { rents->InsertRent(row, 1); };
        } else if (write == QLatin1String("rental return")) {
            work = [&] {
                rents->ReturnRent(*rents->ReadRent(1), 1);
            };
        } else if (write == QLatin1String("rental delete")) {
            work = [&] { rents->DeleteRent(1); };
        } else if (write == QLatin1String("goods delete")) {
            // QVERIFY inside the lambda returns only from the lambda. A refused step raises
            // EDatabaseError before it is reached.
            work = [&] { QVERIFY(goods->SmazZbozi(3)); };
        } else if (write == QLatin1String("reservation add")) {
            work = [] {
                TRezervace reservation;
                reservation.ID_ZBOZI = 3;
                reservation.OD_CAS = later.addDays(10);
                reservation.DO_CAS = later.addDays(11);
                reservation.VLASTNIK = QStringLiteral("Příliš žluťoučký kůň");
                QCOMPARE(UlozRezervaci(reservation).Vysledek, TRezervaceUlozeni::Ulozeno);
            };
        } else if (write == QLatin1String("reservation delete")) {
            work = [] { DeleteReservation(2); };
        } else if (write == QLatin1String("customer delete")) {
            work = [&] { QVERIFY(customers->DeleteCustomer(1)); };
        } else if (write == QLatin1String("invoice issue")) {
            work = [&] {
                TInvoiceRow row;
                row.CIS_FAKT = 2;
                row.ID_VYP = 1;
                row.NAZEV = QStringLiteral("Jan Novák");
                row.DAT_VYSTAV = row.DAT_UZP = QDate(2026, 12, 1);
                row.DAT_SPLAT = QDate(2026, 12, 15);
                row.CENA_S_DPH = 200;
                row.CENA_BEZ_DPH = 165.29;
                invoices->InsertInvoice(row, 1);
            };
        } else if (write == QLatin1String("invoice cancel")) {
            work = [&] { invoices->CancelInvoice(1); };
        } else if (write == QLatin1String("invoice delete")) {
            work = [&] { invoices->DeleteInvoice(1); };
        } else if (write == QLatin1String("code delete with renumbering")) {
            // Type 3 is unused; type 4 (item 4) moves down to 3 with its item.
            work = [&] {
                QCOMPARE(codes->DeleteCode(TCodeList::GoodsType, 3), TDataModule_codeLists::TDeleteResult::Deleted);
            };
        } else if (write == QLatin1String("user delete")) {
            work = [&] { QCOMPARE(users->DeleteUser(2), TDataModule_user::TDeleteResult::Deleted); };
        }

        // Snapshot of all tables, compared after each refused run.
        const QStringList before = DumpTables(check());
        int refusals = 0;
        // After each refused run, the callback checks two things: the tables must equal the
        // snapshot, and the refusal count must equal the step number it was given. Each refusal
        // must therefore have surfaced as exactly one EDatabaseError. It reconnects when the
        // refusal dropped the program connection.
        const int steps = FailEachStep(refusable(work, refusals), [&](int step, const QString &statement) {
            const QString where = QStringLiteral("step %1: %2").arg(step).arg(statement.left(80));
            QVERIFY2(DumpTables(check()) == before, qPrintable(where));
            QVERIFY2(refusals == step, qPrintable(where));
            if (!Settings.Database.Connected)
                QVERIFY(ConnectAsProgram(*module));
        });
        // The refusal count must match the number of steps reported. A write of several rows must
        // have at least two steps.
        QVERIFY2(refusals == steps, qPrintable(QStringLiteral("%1 of %2").arg(refusals).arg(steps)));
        QVERIFY2(steps >= 2, qPrintable(QString::number(steps)));
        // The final run is refused nowhere, so it must change the tables.
        QVERIFY(DumpTables(check()) != before);
        qInfo("%s: %d steps refused in turn, each leaving the database as it was", qPrintable(write), steps);
    }
};

QTEST_MAIN(TestWriteFaults)
#include "tst_writefaults.moc"
