// Administrators and staff across the real program: every command only an administrator may
// give is refused to staff with the message that names the role, and changes nothing; an
// administrator gets through. The last administrator stays one, and new users are staff.
#include "app/clock.h"
#include "everyrow.h"
#include "fixture.h"

#include "app/changeright.h"
#include "app/datamod_main.h"
#include "app/globalres.h"
#include "data/datmod_user.h"
#include "shell/main.h"
#include "shell/startup.h"
#include "customers/customers.h"
#include "goods/goods.h"
#include "goods/zbozi.h"
#include "invoicing/knihaFakt.h"
#include "rentals/vypujcky.h"
#include "settings/my.h"
#include "settings/nastaveni.h"
#include "users/editUser.h"
#include "users/login.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

namespace {
// The values are USERS.ID: Eva and Karel are inserted below with OBSLUHA 1, and id 1 is the
// administrator logged in as "admin".
enum User { Admin = 1, Eva = 2, Karel = 3 }; // Eva and Karel are staff
} // namespace

class TestRoles : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // The environment, dialogs, program and user editor live across every test slot; initTestCase
    // builds them and cleanupTestCase releases them in reverse order.
    std::unique_ptr<TRecordingDialogs> dialogs;
    std::unique_ptr<TProgram> program;
    std::unique_ptr<Tfrm_editUser> users;
    // The commands are keyed by name. administratorOnly_data builds one row pair per key, in the
    // map's sorted order, and administratorOnly looks each key up with at().
    std::map<QString, std::function<void()>> commands;
    QStringList opened; // windows the commands opened, recorded instead

    TTarnovka *main() const { return program->Tarnovka; }

    // The name must match exactly one list entry; selecting it makes the user editor's buttons and
    // checkbox act on that user.
    void pickUser(const QString &name)
    {
        const QList<QListWidgetItem *> found = users->listBoxUsers->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        users->listBoxUsers->setCurrentItem(found.first());
    }

    // This returns OBSLUHA with NULL read as 0, or -1 when no user has that id. The tests treat 1
    // as staff and 0 as administrator.
    int staffFlag(int id)
    {
        QSqlQuery query(env->connection());
        query.exec(QStringLiteral("SELECT COALESCE(OBSLUHA, 0) FROM USERS WHERE ID = %1").arg(id));
        return query.next() ? query.value(0).toInt() : -1;
    }

    // Every recording is emptied, including the answers and choices queued for questions, so one
    // command's leftovers never reach the next.
    void clearDialogs()
    {
        dialogs->texts.clear();
        dialogs->questions.clear();
        dialogs->answers.clear();
        dialogs->choices.clear();
        dialogs->fileFilters.clear();
        opened.clear();
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>();
        env->installLanguages();
        dialogs = std::make_unique<TRecordingDialogs>();
        env->writeSettings("[UsersSettings]\nRequireLogin=True\nViewLogScreen=False\n");
        const QDateTime now = Now();
        {
            QSqlDatabase db = env->connection();
            ExecChecked(db, "INSERT INTO USERS (ID, JMENO, HESLO, OBSLUHA) VALUES (2, 'Eva', 'x', 1)");
            ExecChecked(db, "INSERT INTO USERS (ID, JMENO, HESLO, OBSLUHA) VALUES (3, 'Karel', 'x', 1)");
            ExecChecked(db, "INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ID_TYP, AKT_PUJC, POCET_PRONAJMU, VYDELANO) "
                            "VALUES (1, 'Jan O''Neill', 'Stavby s.r.o.', 1, 1, 1, 0)");
            ExecChecked(db, "INSERT INTO GOODS (ID, NAZEV, KOD1, ID_TYP, ID_STAV, PUJCENI, CENA1, CENA2, CENA3, ZALOHA, "
                            "POCET_PUJC, VYDELANO, REZERVACE) "
                            "VALUES (1, 'Vrtačka', 'VR-1', 1, 1, 1, 100, 300, 1500, 2000, 0, 0, 1)");
            ExecChecked(db, "INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA) VALUES (1, 1, 100, 300, 1500, 2000)");
            ExecChecked(db, "INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, ID_ZAK, ID_ZBOZI1, "
                            "USER_PUJC, USER_EDIT) VALUES (1, 1, 1, ?, ?, 100, 1, 1, 1, 1)",
                        {now.addDays(-1), now.addDays(1)});
            ExecChecked(db, "INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, TEXT, VLASTNIK, ID_ZBOZI) VALUES (1, ?, ?, 'x', 'Jan', 1)",
                        {now.addDays(5), now.addDays(6)});
            // The invoice dates are today at midnight.
            const QDateTime today(now.date(), QTime(0, 0));
            ExecChecked(db, "INSERT INTO INVOICE (ID, CIS_FAKT, NAZEV, JMENO, DAT_VYSTAV, DAT_UZP, DAT_SPLAT, CENA_S_DPH, "
                            "CENA_BEZ_DPH, FORMA, STORNO, ID_VYP, USER_VYSTAV) "
                            "VALUES (1, 1, 'Stavby s.r.o.', 'Jan', ?, ?, ?, 121, 100, 1, 0, 1, 1)",
                        {today, today, today});
        }

        program = std::make_unique<TProgram>(QStringList{QStringLiteral("lormen")});
        program->Create();
        // Login windows are ignored; each test logs in itself through LogIn.
        main()->LoginDialog = [] {};
        QVERIFY(program->Start(0));
        QVERIFY(Settings.Database.Connected);
        main()->frmGoods->TimerKontroly->stop();
        // The refusal message for staff has to name the administrator role in the installed
        // language strings.
        QVERIFY(LanguageString.STR_ONLYADMIN.contains(QStringLiteral("správce")));

        // Each lambda below stores its own copy of record, which appends to the member opened
        // through this.
        const auto record = [this](const QString &what) { opened << what; };
        Tfrm_vypujcky *rents = main()->frmVypujcky;
        Tfrm_goods *goods = main()->frmGoods;
        Tfrm_customers *customers = main()->frmCustomers;
        rents->OpenEditor = [record](const QString &mode, int id) { record(QStringLiteral("rental %1 %2").arg(mode).arg(id)); };
        goods->OpenEditor = [record](const QString &mode, int id) { record(QStringLiteral("goods %1 %2").arg(mode).arg(id)); };
        customers->OpenEditor = [record](const QString &mode, int id) { record(QStringLiteral("customer %1 %2").arg(mode).arg(id)); };
        main()->UserAdministration = [record](int mode) { record(QStringLiteral("users %1").arg(mode)); };
        // The administrator password prompt is recorded as a window, so asking for it counts as
        // the command doing something.
        main()->AdminLoginDialog = [record] { record(QStringLiteral("administrator's password")); };
        // The settings dialog is recorded and rejected, so opening settings never blocks and never
        // saves.
        main()->frmNastaveni->RunModal = [record](QDialog &) {
            record(QStringLiteral("settings"));
            return int(QDialog::Rejected);
        };
        // FormShow runs here once, before the settings delete commands select the first cell of
        // its grids.
        main()->frmNastaveni->FormShow();

        rents->ViewRents(0);
        PickFirstRow(rents->gridRentsLend);
        PickFirstRow(goods->gridGoods);
        PickFirstRow(customers->gridCustomers);
        // The invoice book is shown and its first row, invoice 1, is selected, so cancel and
        // delete have a target.
        main()->ShowInvoiceBook();
        PickFirstRow(main()->frmKnihaFakt->gridInvoices);
        Tfrm_good &goodsEditor = GoodsEditor();
        goodsEditor.Rezim = QStringLiteral("EDIT");
        goodsEditor.IdZbozi = 1;
        goodsEditor.show();
        users = std::make_unique<Tfrm_editUser>();
        // The user editor is loaded with the Czech strings and activated, so its list holds the
        // users that pickUser searches.
        users->Jazyk(QStringLiteral("czech.ini"));
        users->FormActivate();

        Tfrm_nastaveni *settings = main()->frmNastaveni;
        Tfrm_knihaFakt *book = main()->frmKnihaFakt;
        // Each entry is a command only an administrator may give; the settings and user entries
        // first select a row so the delete has a target.
        commands = {
            {"rentals: delete", [rents] { rents->mnuRentsDelClick(); }},
            {"goods: delete", [goods] { goods->mnuGoodsDelClick(); }},
            {"customers: delete", [customers] { customers->mnuCustomersDelClick(); }},
            {"goods editor: delete reservation", [&goodsEditor] { goodsEditor.btnDeleteRezervClick(); }},
            {"invoice book: cancel", [book] { book->btnStornovatClick(); }},
            {"invoice book: delete", [book] { book->btnDelClick(); }},
            {"settings: delete goods type", [settings] {
                 settings->gridZboziTypy->setCurrentCell(0, 0);
                 settings->btnDelTypeGoodsClick();
             }},
            {"settings: delete goods state", [settings] {
                 settings->gridZboziStavy->setCurrentCell(0, 0);
                 settings->btnDelStateGoodsClick();
             }},
            {"settings: delete customer type", [settings] {
                 settings->gridTypyZakazniku->setCurrentCell(0, 0);
                 settings->btnDelTypeCustClick();
             }},
            {"user administration: delete user", [this] {
                 pickUser(QStringLiteral("Karel"));
                 users->btnDelUserClick();
             }},
            {"main window: restore database", [this] { main()->mnuDataRestore->trigger(); }},
            {"main window: settings", [this] { main()->mnuToolsSettings->trigger(); }},
            {"toolbar: settings", [this] { main()->btnSetup->trigger(); }},
            {"main window: lessor's details", [this, record] {
                 // The lessor's window opens without a modal hook, so visibility shows whether it
                 // opened; it is then recorded and hidden.
                 main()->mnuToolsOur->trigger();
                 if (main()->frmMy->isVisible()) {
                     record(QStringLiteral("lessor"));
                     main()->frmMy->hide();
                 }
             }},
            {"main window: user administration", [this] { main()->NastavUser->trigger(); }},
        };
    }

    void cleanupTestCase()
    {
        users.reset();
        program.reset();
        dialogs.reset();
        env.reset();
    }

    void administratorOnly_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("user");
        // Each command gets two rows: one for Eva as staff and one for the administrator.
        for (const auto &[name, run] : commands) {
            QTest::newRow(qPrintable(name + QStringLiteral(", staff"))) << name << int(Eva);
            QTest::newRow(qPrintable(name + QStringLiteral(", administrator"))) << name << int(Admin);
        }
    }

    void administratorOnly()
    {
        QFETCH(QString, command);
        QFETCH(int, user);
        // This logs in by id and name; the administrator flag must follow the user's role.
        LogIn(user, user == Admin ? QStringLiteral("admin") : QStringLiteral("Eva"));
        QCOMPARE(Settings.User.Administrator, user == Admin);
        const QStringList before = EveryRow(env->connection());
        clearDialogs();
        // Every question is answered No: an administrator's command asks and changes nothing.
        commands.at(command)();
        // Everything the command showed is gathered into one string, for failure messages and for
        // the emptiness check.
        const QString seen = (dialogs->texts + dialogs->questions + opened + dialogs->fileFilters).join(QStringLiteral(" | "));
        if (user == Admin) {
            QVERIFY2(!dialogs->texts.contains(LanguageString.STR_ONLYADMIN), qPrintable(seen));
            // An administrator must reach a message, question, window or file dialog; otherwise
            // the row would pass without testing anything.
            QVERIFY2(!seen.isEmpty(), "the command did nothing");
        } else {
            // Staff must get exactly the administrator message and nothing else.
            QVERIFY2(dialogs->texts == QStringList(LanguageString.STR_ONLYADMIN), qPrintable(seen));
            QVERIFY2(dialogs->questions.isEmpty() && opened.isEmpty() && dialogs->fileFilters.isEmpty(), qPrintable(seen));
        }
        // In both cases the rows stay unchanged: staff are refused, and the administrator's
        // questions and dialogs are all declined.
        QCOMPARE(EveryRow(env->connection()), before);
        Logout();
    }

    // Staff still give the everyday commands.
    void staffRentAndEdit()
    {
        LogIn(Eva, QStringLiteral("Eva"));
        clearDialogs();
        main()->frmVypujcky->mnuRentsEditClick();
        main()->frmGoods->mnuGoodsEditClick();
        main()->frmCustomers->mnuCustomersNewClick();
        QCOMPARE(opened, QStringList({"rental EDIT_VYPUJC 1", "goods EDIT 1", "customer INSERT 0"}));
        QVERIFY(dialogs->texts.isEmpty());
        Logout();
    }

    // Nobody logged in where no login is required: the workstation works as before, as an
    // administrator's.
    void noLoginRequired()
    {
        // These slots run in order after logouts, so nobody is logged in here. Without a required
        // login, nobody is refused and settings open; with one, the refusal is the login message,
        // not the administrator one.
        Settings.Users.RequireLogin = false;
        clearDialogs();
        QVERIFY(!AdministratorRefused());
        main()->mnuToolsSettings->trigger();
        QCOMPARE(opened, QStringList("settings"));
        Settings.Users.RequireLogin = true;
        clearDialogs();
        QVERIFY(AdministratorRefused());
        QCOMPARE(dialogs->texts, QStringList(LanguageString.STR_ONLYLOGIN));
    }

    // The user editor sets the role; the last administrator can be neither demoted nor deleted.
    void lastAdministratorStays()
    {
        LogIn(Admin, QStringLiteral("admin"));
        // The list is reloaded before any user is picked.
        users->LoadUsers();
        clearDialogs();
        pickUser(QStringLiteral("admin"));
        QVERIFY(users->checkSpravce->isEnabled());
        QVERIFY(users->checkSpravce->isChecked());
        // Unticking the only administrator is refused with one message, the database flag stays 0
        // and the box stays ticked.
        users->checkSpravce->click();
        QCOMPARE(dialogs->texts.size(), 1);
        QVERIFY(dialogs->texts.value(0).contains(QStringLiteral("poslední správce")));
        QCOMPARE(staffFlag(Admin), 0);
        QVERIFY(users->checkSpravce->isChecked());

        // Eva becomes an administrator; then "admin" may become staff, and Eva is the last one.
        clearDialogs();
        pickUser(QStringLiteral("Eva"));
        QVERIFY(!users->checkSpravce->isChecked());
        // Ticking Eva makes her an administrator, so there are two.
        users->checkSpravce->click();
        QCOMPARE(staffFlag(Eva), 0);
        pickUser(QStringLiteral("admin"));
        // With Eva an administrator, "admin" can be made staff.
        users->checkSpravce->click();
        QCOMPARE(staffFlag(Admin), 1);
        // Demoting the logged-in user takes effect in the settings at once.
        QVERIFY(!Settings.User.Administrator); // the user logged in here works as staff at once
        // Eva is now the only administrator, so both deleting and demoting her are refused and her
        // flag stays 0.
        QVERIFY(DataModule_user().DeleteUser(Eva) == TDataModule_user::TDeleteResult::LastAdministrator);
        QCOMPARE(DataModule_user().SetAdministrator(Eva, false), TDataModule_user::TRoleResult::LastAdministrator);
        QCOMPARE(staffFlag(Eva), 0);

        // Back as it was.
        QCOMPARE(DataModule_user().SetAdministrator(Admin, true), TDataModule_user::TRoleResult::Changed);
        QCOMPARE(DataModule_user().SetAdministrator(Eva, false), TDataModule_user::TRoleResult::Changed);
        Logout();
    }

    // A new user is staff; the first user of a database without administrators is one.
    void newUsersAreStaff()
    {
        // While an administrator exists, a newly created user gets a positive id and is staff.
        const int id = DataModule_user().CreateUser(QStringLiteral("Nový"), QStringLiteral("heslo1234"));
        QVERIFY(id > 0);
        QVERIFY(!DataModule_user().IsAdministrator(id));
        QVERIFY(DataModule_user().IsAdministrator(Admin));
        // With every user made staff, the next user created becomes an administrator.
        ExecChecked(env->connection(), "UPDATE USERS SET OBSLUHA = 1");
        const int first = DataModule_user().CreateUser(QStringLiteral("První"), QStringLiteral("heslo1234"));
        QVERIFY(DataModule_user().IsAdministrator(first));
        // Only id 1 is made an administrator again; the users created here stay in the database.
        ExecChecked(env->connection(), "UPDATE USERS SET OBSLUHA = 0 WHERE ID = 1");
    }
};

QTEST_MAIN(TestRoles)
#include "tst_roles.moc"
