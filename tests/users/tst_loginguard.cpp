// The login guard across the real program: with a login required and nobody logged in, every
// command of every window that creates or changes data is refused with STR_ONLYLOGIN and
// writes nothing, and every command that only shows data still works.
#include "app/clock.h"
#include "everyrow.h"
#include "fixture.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "shell/main.h"
#include "shell/startup.h"
#include "customers/customers.h"
#include "customers/zakaznik.h"
#include "goods/goods.h"
#include "goods/rezerv.h"
#include "goods/zbozi.h"
#include "rentals/vypujcka.h"
#include "rentals/vypujcky.h"
#include "users/editUser.h"

#include <QAction>
#include <QComboBox>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <functional>

namespace {
// TCommand pairs a readable name with the action to run, so a failing QVERIFY2 can report which
// command got past the guard.
struct TCommand
{
    QString name;
    std::function<void()> run;
};
} // namespace

class TestLoginGuard : public QObject
{
    Q_OBJECT

private slots:
    // Seeds one customer, one goods item, one rental and one reservation, then starts the program
    // with a login required and nobody logged in. It swaps the window openers for recorders, runs
    // each changing command expecting only STR_ONLYLOGIN and unchanged rows, then runs each
    // viewing command expecting its window. Last it runs the control reminder, logged out and then
    // logged in.
    void everyChangingCommandNeedsALogin()
    {
        TestEnv env;
        env.installLanguages();
        TRecordingDialogs dialogs;
        env.writeSettings("[UsersSettings]\nRequireLogin=True\nViewLogScreen=False\n");
        const QDateTime now = Now();
        {
            QSqlDatabase db = env.connection();
            // The doubled quote is SQL escaping, so the stored customer name contains an
            // apostrophe.
            ExecChecked(db, "INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ID_TYP, AKT_PUJC, POCET_PRONAJMU, VYDELANO) "
                            "VALUES (1, 'Jan O''Neill', 'Stavby s.r.o.', 1, 1, 1, 0)");
            // KONTROLA1 is bound to yesterday, which gives the control reminder later in this test
            // a due item to offer for goods 1.
            ExecChecked(db, "INSERT INTO GOODS (ID, NAZEV, KOD1, ID_TYP, ID_STAV, PUJCENI, CENA1, CENA2, CENA3, ZALOHA, "
                            "POCET_PUJC, VYDELANO, REZERVACE, KONTROLA1) "
                            "VALUES (1, 'Vrtačka', 'VR-1', 1, 1, 1, 100, 300, 1500, 2000, 0, 0, 1, ?)",
                        {now.addDays(-1)});
            ExecChecked(db, "INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA) VALUES (1, 1, 100, 300, 1500, 2000)");
            // A rental of goods 1 to customer 1, running from yesterday to tomorrow, gives the
            // rentals grid a row for edit, delete, invoice and contract.
            ExecChecked(db, "INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, ID_ZAK, ID_ZBOZI1, "
                            "USER_PUJC, USER_EDIT) VALUES (1, 1, 1, ?, ?, 100, 1, 1, 1, 1)",
                        {now.addDays(-1), now.addDays(1)});
            // A reservation five to six days ahead for goods 1 gives the goods editor's
            // reservation commands a row to act on.
            ExecChecked(db, "INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, TEXT, VLASTNIK, ID_ZBOZI) VALUES (1, ?, ?, 'x', 'Jan', 1)",
                        {now.addDays(5), now.addDays(6)});
        }

        TProgram program({QStringLiteral("lormen")});
        program.Create();
        TTarnovka *main = program.Tarnovka;
        int loginWindows = 0;
        // Each login window the program would open is counted instead; starting must open none, as
        // checked below.
        main->LoginDialog = [&] { ++loginWindows; };
        QVERIFY(program.Start(0));
        QVERIFY(Settings.Database.Connected);
        QCOMPARE(loginWindows, 0);
        QVERIFY(Settings.Users.RequireLogin);
        // User.Id 0 is how the settings show that nobody is logged in.
        QCOMPARE(Settings.User.Id, 0);
        // An empty message would weaken the later comparison of dialogs.texts against
        // STR_ONLYLOGIN.
        QVERIFY(!LanguageString.STR_ONLYLOGIN.isEmpty());
        // The reminder runs when the test says so.
        main->frmGoods->TimerKontroly->stop();
        // With the timer stopped, these settings let goods->Kontroly(), called by hand further
        // down, look 14 days ahead.
        Settings.RemindControls = true;
        Settings.RemindDays = 14;

        // Windows the commands would open are recorded instead.
        QStringList opened;
        const auto record = [&opened](const QString &what) { opened << what; };
        Tfrm_vypujcky *rents = main->frmVypujcky;
        Tfrm_goods *goods = main->frmGoods;
        Tfrm_customers *customers = main->frmCustomers;
        rents->OpenEditor = [&](const QString &mode, int id) { record(QStringLiteral("rental %1 %2").arg(mode).arg(id)); };
        rents->IssueInvoice = [&](const QSqlRecord &) { record(QStringLiteral("invoice")); };
        rents->PrintContract = [&](int id, int) { record(QStringLiteral("contract %1").arg(id)); };
        goods->OpenEditor = [&](const QString &mode, int id) { record(QStringLiteral("goods %1 %2").arg(mode).arg(id)); };
        customers->OpenEditor = [&](const QString &mode, int id) {
            record(QStringLiteral("customer %1 %2").arg(mode).arg(id));
        };
        // The modal run is recorded by dialog class and returns Rejected, so no event loop blocks
        // the test and nothing is saved.
        GoodsEditor().RunModal = [&](QDialog &dialog) {
            record(QStringLiteral("dialog ") + dialog.metaObject()->className());
            return int(QDialog::Rejected);
        };
        // The customer editor shares the same recording hook as the goods editor.
        CustomerEditor().RunModal = GoodsEditor().RunModal;
        main->UserAdministration = [&](int mode) { record(QStringLiteral("users %1").arg(mode)); };

        // The lend grid is filled first, so that PickFirstRow can select the seeded rental; edit,
        // delete and invoice then have a target.
        rents->ViewRents(0);
        PickFirstRow(rents->gridRentsLend);
        PickFirstRow(goods->gridGoods);
        PickFirstRow(customers->gridCustomers);

        // The editors as if they had been opened for a change.
        Tfrm_good &goodsEditor = GoodsEditor();
        // The editors are put into edit or insert mode on the seeded ids, so their save buttons
        // would have something to write if the guard let them.
        goodsEditor.Rezim = QStringLiteral("EDIT");
        goodsEditor.IdZbozi = 1;
        goodsEditor.show();
        Tfrm_zakaznik &customerEditor = CustomerEditor();
        customerEditor.Rezim = QStringLiteral("EDIT");
        customerEditor.IdZakaznika = 1;
        customerEditor.show();
        Tfrm_vypujcka rentEditor;
        rentEditor.Rezim = QStringLiteral("EDIT_VYPUJC");
        rentEditor.IdVypujcky = 1;
        rentEditor.show();
        Tfrm_rezerv reservation;
        reservation.Rezim = QStringLiteral("INSERT");
        reservation.IdZbozi = 1;
        reservation.show();
        // Changing the owner text gives the reservation save a real change to attempt.
        reservation.comboVlastnik->setEditText(QStringLiteral("Jana"));
        // This snapshot of every row is compared after each command; any write made by a refused
        // command shows as a difference.
        const QStringList before = EveryRow(env.connection());

        const QList<TCommand> changing = {
            {"main window: new rental", [&] { main->btnNovaZakazka->trigger(); }},
            {"main window: new customer", [&] { main->btnNovyZakaznik->trigger(); }},
            {"main window: new goods", [&] { main->btnNoveZbozi->trigger(); }},
            {"rentals: new", [&] { rents->mnuRentsNewClick(); }},
            {"rentals: edit", [&] { rents->mnuRentsEditClick(); }},
            {"rentals: delete", [&] { rents->mnuRentsDelClick(); }},
            {"rentals: invoice", [&] { rents->mnuRentsFakturClick(); }},
            {"goods: new", [&] { goods->mnuGoodsNewClick(); }},
            {"goods: edit", [&] { goods->mnuGoodsEditClick(); }},
            {"goods: delete", [&] { goods->mnuGoodsDelClick(); }},
            {"customers: new", [&] { customers->mnuCustomersNewClick(); }},
            {"customers: edit", [&] { customers->mnuCustomersEditClick(); }},
            {"customers: delete", [&] { customers->mnuCustomersDelClick(); }},
            {"rental editor: save", [&] { rentEditor.btnSaveClick(); }},
            {"goods editor: save", [&] { goodsEditor.btnSaveClick(); }},
            {"goods editor: new reservation", [&] { goodsEditor.btnAddRerezvClick(); }},
            {"goods editor: edit reservation", [&] { goodsEditor.btnEditRezervClick(); }},
            {"goods editor: delete reservation", [&] { goodsEditor.btnDeleteRezervClick(); }},
            {"reservation: save", [&] { reservation.btnSaveClick(); }},
            {"customer editor: save", [&] { customerEditor.btnSaveClick(); }},
        };
        for (const TCommand &command : changing) {
            // Every question would be answered Yes, so a command that asked before refusing could
            // go on to write. The guard must refuse before any question is asked.
            dialogs.texts.clear();
            dialogs.answers = {true, true, true};
            command.run();
            // Exactly one message is expected, and it must be the login message.
            QVERIFY2(dialogs.texts == QStringList(LanguageString.STR_ONLYLOGIN),
                     qPrintable(command.name + ": " + dialogs.texts.join(" | ")));
            QVERIFY2(dialogs.questions.isEmpty(), qPrintable(command.name + ": " + dialogs.questions.join(" | ")));
            QVERIFY2(opened.isEmpty(), qPrintable(command.name + ": " + opened.join(" | ")));
            QVERIFY2(EveryRow(env.connection()) == before, qPrintable(command.name));
        }
        // A refused save leaves the rental editor open.
        QVERIFY(rentEditor.isVisible()); // what was typed stays
        rentEditor.hide();
        reservation.hide();
        goodsEditor.hide();
        customerEditor.hide();

        // Viewing needs no login.
        const QList<TCommand> viewing = {
            {"rental editor: show", [&] { rents->mnuRentsShowClick(); }},
            {"rentals: double click", [&] { rents->gridDblClick(); }},
            {"rentals: contract", [&] { rents->mnuRentsTiskClick(); }},
            {"goods: show", [&] { goods->mnuGoodsShowClick(); }},
            {"goods: double click", [&] { goods->gridDblClick(); }},
            {"customers: show", [&] { customers->mnuCustomersShowClick(); }},
            {"customers: double click", [&] { customers->gridDblClick(); }},
            {"user overview", [&] { main->Pehledy1->trigger(); }},
        };
        // The expected records are index-aligned with the viewing list; a double click opens the
        // same read-only view as the show command.
        const QStringList shown = {"rental SHOW_VYPUJC 1", "rental SHOW_VYPUJC 1", "contract 1", "goods SHOW 1",
                                   "goods SHOW 1", "customer SHOW 1", "customer SHOW 1",
                                   QStringLiteral("users %1").arg(Tfrm_editUser::Overview)};
        // The texts are cleared once, because the loop expects none to appear.
        dialogs.texts.clear();
        for (int i = 0; i < viewing.size(); ++i) {
            opened.clear();
            viewing.at(i).run();
            QVERIFY2(dialogs.texts.isEmpty(), qPrintable(viewing.at(i).name + ": " + dialogs.texts.join(" | ")));
            QCOMPARE(opened, QStringList(shown.at(i)));
        }

        // The control reminder opens a due item for viewing to a user who may not change it.
        opened.clear();
        dialogs.questions.clear();
        dialogs.answers = {false}; // not the list of due inspections: the question about the item
        dialogs.choices = {0};
        // The reminder is expected to ask two questions and open goods 1 in SHOW mode, because
        // nobody is logged in.
        goods->Kontroly();
        QCOMPARE(dialogs.questions.size(), 2);
        QCOMPARE(opened, QStringList("goods SHOW 1"));
        QVERIFY(dialogs.texts.isEmpty());
        QCOMPARE(EveryRow(env.connection()), before);

        // Logged in, the same commands go through.
        Settings.User = {QStringLiteral("admin"), 1};
        opened.clear();
        rents->mnuRentsEditClick();
        goods->gridDblClick();
        customers->mnuCustomersNewClick();
        dialogs.answers = {false};
        dialogs.choices = {0};
        goods->Kontroly();
        QCOMPARE(opened, QStringList({"rental EDIT_VYPUJC 1", "goods EDIT 1", "customer INSERT 0", "goods EDIT 1"}));
        QVERIFY(dialogs.texts.isEmpty());
        // Afterwards the user is reset to nobody.
        Settings.User = {};
    }
};

QTEST_MAIN(TestLoginGuard)
#include "tst_loginguard.moc"
