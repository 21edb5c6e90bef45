// A second workstation for the tests: a process of its own that works on a shared database
// through the program's own data modules, as a workstation's windows do, and tells on its
// standard output what it did.
//
//   lormen_peer <database directory> <name> rent|invoice|goods|customers|codes <count>
//   lormen_peer <database directory> <name> one-of-each <item to rent>
//   lormen_peer <database directory> <name> hold|hold-free rent|return|delete|invoice|goods-delete|customer-delete|code-delete|
//                reservation-add|reservation-delete|invoice-cancel|invoice-delete|user-delete
//
// "refused" counts the saves told that the other workstation took the number or the item
// meanwhile (each is saved again). "hold" starts the write and stops in its middle (before its second write statement) with
// "MIDWAY" on the output, for the test to kill the process or the server there.
#include "app/datamod_main.h"
#include "app/globalres.h"
#include "data/codelists.h"
#include "data/datm_zakaznik.h"
#include "data/datmod_faktur.h"
#include "data/datmod_user.h"
#include "data/datmod_vypujka.h"
#include "data/datmod_znozi.h"
#include "data/rezervace.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

namespace {
void say(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

constexpr int Customer = 1;
constexpr int PoolSize = 8; // goods 1 to 8 are the shared pool
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        say(QStringLiteral("usage: lormen_peer <database directory> <name> <command> [count]"));
        return 2;
    }
    const QString name = args[2], command = args[3];
    const int count = args.size() > 4 ? args[4].toInt() : 1;

    TDataModule_main main(name);
    SetDataModule_main(&main);
    main.Pause = [](int) {};
    if (!main.ConnectDatabase(args[1])) {
        say(QStringLiteral("failure: cannot connect"));
        return 1;
    }
    main.StartWork();
    TDataModule_zakaznik customers(main);
    TDataModule_zbozi goods(main);
    TDataModule_vypujcka rents(main);
    TDataModule_faktura invoices(main);
    TDataModule_codeLists codes(main);
    TDataModule_user users(main);
    SetDataModule_zakaznik(&customers);
    SetDataModule_zbozi(&goods);
    SetDataModule_vypujcka(&rents);
    QRandomGenerator random(quint32(qHash(name)));

    // A save refused because the other workstation took the number or the item meanwhile is
    // saved again with a fresh number and item, as the operator does after the message.
    int done = 0, refused = 0;
    QStringList failures;
    auto attempt = [&](const std::function<void()> &write) {
        for (int tries = 1;; ++tries) {
            bool takenMeanwhile = false;
            try {
                write();
                ++done;
                return;
            } catch (const ERentSaveError &error) {
                takenMeanwhile = error.Kind == ERentSaveError::GoodsOut || error.Kind == ERentSaveError::EvidUsed;
                if (!takenMeanwhile)
                    failures << error.message();
            } catch (const EInvoiceSaveError &error) {
                takenMeanwhile = error.Kind == EInvoiceSaveError::NumberUsed;
                if (!takenMeanwhile)
                    failures << error.message();
            } catch (const EDatabaseError &error) {
                failures << error.message();
            }
            if (!takenMeanwhile)
                return;
            ++refused;
            if (tries == 1000) {
                failures << QStringLiteral("still taken after 1000 tries");
                return;
            }
        }
    };

    auto newRent = [&](int item) {
        TRentRow row;
        row.EVID_CISLO = rents.MaxEvidCislo() + 1;
        row.PUJC_OD = QDateTime(QDate(2026, 5, 10), QTime(8, 0));
        row.PUJC_DO = QDateTime(QDate(2026, 5, 12), QTime(18, 0));
        row.CENA_CELK = 10;
        row.ID_ZAK = Customer;
        row.ZAS_JMENO = name + QStringLiteral(" O'Neill; --");
        row.Slots[0].GoodsId = item;
        row.Slots[0].CENA1 = 10;
        return row;
    };
    auto newInvoice = [&] {
        TInvoiceRow row;
        row.CIS_FAKT = invoices.MaxCisFakt() + 1;
        row.NAZEV = name + QStringLiteral(" Příliš žluťoučký kůň");
        row.DAT_VYSTAV = row.DAT_UZP = QDate(2026, 12, 1);
        row.DAT_SPLAT = QDate(2026, 12, 15);
        row.CENA_S_DPH = 121;
        row.CENA_BEZ_DPH = 100;
        return row;
    };
    auto newGoods = [&](int i) {
        TZboziUdaje item;
        item.NAZEV = QStringLiteral("%1 věc %2").arg(name).arg(i);
        item.KOD1 = QStringLiteral("%1-%2").arg(name).arg(i);
        return item;
    };
    auto newCustomer = [&](int i) {
        TZakaznikUdaje customer;
        customer.JMENO = QStringLiteral("%1 Novák %2").arg(name).arg(i);
        return customer;
    };

    if (command == QLatin1String("rent")) {
        // Rentals of the shared pool for the shared customer, each returned at once.
        for (int i = 0; i < count; ++i)
            attempt([&] {
                const int id = rents.InsertRent(newRent(1 + int(random.bounded(PoolSize))), 1);
                rents.ReturnRent(*rents.ReadRent(id), 1);
            });
    } else if (command == QLatin1String("invoice")) {
        for (int i = 0; i < count; ++i)
            attempt([&] { invoices.InsertInvoice(newInvoice(), 1); });
    } else if (command == QLatin1String("goods")) {
        for (int i = 0; i < count; ++i)
            attempt([&] { goods.InsertGoods(newGoods(i)); });
    } else if (command == QLatin1String("customers")) {
        for (int i = 0; i < count; ++i)
            attempt([&] { customers.InsertCustomer(newCustomer(i)); });
    } else if (command == QLatin1String("codes")) {
        for (int i = 0; i < count; ++i)
            attempt([&] {
                TCodeItem item;
                item.Nazev = QStringLiteral("%1 %2").arg(name.left(8)).arg(i);
                codes.AddCode(TCodeList::GoodsType, item);
            });
    } else if (command == QLatin1String("one-of-each")) {
        attempt([&] { rents.InsertRent(newRent(count), 1); });
        attempt([&] { goods.InsertGoods(newGoods(1)); });
        attempt([&] { customers.InsertCustomer(newCustomer(1)); });
        attempt([&] { invoices.InsertInvoice(newInvoice(), 1); });
        attempt([&] {
            TCodeItem item;
            item.Nazev = QStringLiteral("Přívěsy");
            codes.AddCode(TCodeList::GoodsType, item);
        });
    } else if (command == QLatin1String("hold") || command == QLatin1String("hold-free")) {
        // "hold-free": the same write, run through without stopping.
        const QString what = args.value(4);
        int writes = command == QLatin1String("hold") ? 0 : -1000000;
        StatementFault = [&](const QString &statement) {
            const QString text = statement.trimmed().toUpper();
            if (text.startsWith(QLatin1String("INSERT")) || text.startsWith(QLatin1String("UPDATE"))
                || text.startsWith(QLatin1String("DELETE")))
                ++writes;
            if (writes == 2) {
                // The first write is done, the second about to run: stop here for the kill.
                say(QStringLiteral("MIDWAY"));
                QThread::sleep(3600);
            }
            return QString();
        };
        attempt([&] {
            if (what == QLatin1String("rent")) {
                TRentRow row = newRent(3);
                row.Slots[1].GoodsId = 4;
                row.Slots[1].CENA1 = 10;
                rents.InsertRent(row, 1);
            } else if (what == QLatin1String("return")) {
                rents.ReturnRent(*rents.ReadRent(1), 1);
            } else if (what == QLatin1String("delete")) {
                rents.DeleteRent(1);
            } else if (what == QLatin1String("invoice")) {
                TInvoiceRow row = newInvoice();
                row.ID_VYP = 1;
                invoices.InsertInvoice(row, 1);
            } else if (what == QLatin1String("goods-delete")) {
                goods.SmazZbozi(PoolSize);
            } else if (what == QLatin1String("customer-delete")) {
                customers.DeleteCustomer(2);
            } else if (what == QLatin1String("code-delete")) {
                codes.DeleteCode(TCodeList::GoodsType, 2);
            } else if (what == QLatin1String("reservation-add")) {
                TRezervace reservation;
                reservation.ID_ZBOZI = 5;
                reservation.OD_CAS = QDateTime(QDate(2031, 1, 10), QTime(8, 0));
                reservation.DO_CAS = QDateTime(QDate(2031, 1, 11), QTime(8, 0));
                reservation.VLASTNIK = name;
                UlozRezervaci(reservation);
            } else if (what == QLatin1String("reservation-delete")) {
                DeleteReservation(1);
            } else if (what == QLatin1String("invoice-cancel")) {
                invoices.CancelInvoice(1);
            } else if (what == QLatin1String("invoice-delete")) {
                invoices.DeleteInvoice(1);
            } else if (what == QLatin1String("user-delete")) {
                users.DeleteUser(2);
            }
        });
        StatementFault = nullptr;
    }
    for (const QString &failure : failures)
        say(QStringLiteral("failure: ") + failure.simplified());
    say(QStringLiteral("done %1 refused %2 failed %3").arg(done).arg(refused).arg(failures.size()));
    return failures.isEmpty() ? 0 : 1;
}
