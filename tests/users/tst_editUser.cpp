// User administration against a real embedded database: the users data module (new users,
// new passwords, deleting in one transaction, the overview's counts, logins of two
// workstations) and the window in its editing and overview modes with the login settings it
// stores for the next start.
#include "fixture.h"
#include "hostile.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "shell/main.h"
#include "app/passwordhash.h"
#include "app/settings.h"
#include "data/datmod_user.h"
#include "users/editUser.h"
#include "users/login.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {
// Each constant is a message key of the window or the login dialog. writeLanguageFile gives every
// one of them itself as its text, so the texts that TRecordingDialogs records can be compared
// directly against these constants.
const QString PassChanged = QStringLiteral("PASS_CHANGED");
const QString NoUserSelected = QStringLiteral("NO_USER_SELECTED");
const QString PassDifferent = QStringLiteral("PASS_DIFERENT");
const QString DelUserText = QStringLiteral("DEL_USER_TEXT");
const QString UserDeleted = QStringLiteral("USER_DELETED");
const QString AdminNoDel = QStringLiteral("ADMIN_NO_DEL");
const QString UserCreated = QStringLiteral("USER_CREATED");
const QString UserExists = QStringLiteral("USER_EXISTS");
const QString NonamePass = QStringLiteral("NONAME_PASS");
const QString PassOk = QStringLiteral("PASS_OK");
const QString WrongPass = QStringLiteral("WRONG_PASS");
} // namespace

// A fresh environment, recording dialogs, main data module and user data module are built in init
// for every test and torn down in cleanup, so no test sees another's users, rentals or settings.
class TestEditUser : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Collects the message texts, questions and errors shown by the code under test, and supplies
    // the queued answers to its questions; the tests compare its lists with the key constants.
    std::unique_ptr<TRecordingDialogs> dialogs;
    // Registered globally in init with SetDataModule_main, so the window and the login dialog
    // reach it without being handed it.
    std::unique_ptr<TDataModule_main> module;
    // Built on `*module`, so cleanup resets it before the main module it refers to.
    std::unique_ptr<TDataModule_user> users;

    // The test's own connection from the environment, separate from the module's; fixtures are
    // written and results read through it.
    QSqlDatabase db() { return env->connection(); }

    // Users as the program keeps them (few iterations keep the test quick), through a
    // connection of the test's own.
    void addUser(int id, const QString &name, const QString &password = QStringLiteral("x"))
    {
        // Written straight into USERS with a real hash at the minimum iteration count and a zero
        // login count; tests call this before connectModule so the module reads these rows.
        ExecChecked(db(), "INSERT INTO USERS (ID, JMENO, HESLO, NUM_LOGIN) VALUES (?, ?, ?, 0)",
                    {id, name, HashPassword(password, PasswordHashMinIterations)});
    }
    void addRent(int id, int issuedBy, int editedBy)
    {
        // The evidence number 1000 + id keeps each fixture rental's number distinct; state 0 is a
        // rental that is not out.
        ExecChecked(db(), "INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, USER_PUJC, USER_EDIT) VALUES (?, ?, 0, ?, ?)",
                    {id, 1000 + id, issuedBy, editedBy});
    }
    void addInvoice(int id, int issuedBy, int editedBy)
    {
        // The invoice number 2000 + id keeps each fixture invoice's number distinct; only the
        // issuing and editing user columns matter to the tests.
        ExecChecked(db(), "INSERT INTO INVOICE (ID, CIS_FAKT, USER_VYSTAV, USER_EDIT) VALUES (?, ?, ?, ?)",
                    {id, 2000 + id, issuedBy, editedBy});
    }
    // Each row is turned into its fields joined by '|', so a result compares as one string per
    // row, e.g. "1|4|1"; a NULL field becomes an empty string. A failing statement aborts the run
    // so that it cannot pass for an empty result.
    QStringList rows(const QString &sql)
    {
        QSqlQuery query(db());
        if (!query.exec(sql))
            qFatal("%s", qPrintable(sql));
        QStringList result;
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i)
                fields << query.value(i).toString();
            result << fields.join('|');
        }
        return result;
    }
    QString storedPassword(int id)
    {
        // An empty string when no user has this ID.
        const QStringList found = rows(QStringLiteral("SELECT HESLO FROM USERS WHERE ID = %1").arg(id));
        return found.isEmpty() ? QString() : found.first();
    }

    // Every test inserts its rows through the test's connection first; hostileUserNames calls it
    // again after deleting users.
    void connectModule() { QVERIFY(ConnectAsProgram(*module)); }

    void writeLanguageFile()
    {
        // The language file goes under the environment's home in "lng", where the program looks
        // for the file named by Settings.Language.
        QDir().mkpath(env->home() + "lng");
        QFile file(env->home() + "lng/test.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Caption and the three tab texts are the ones pagesOfTheModes checks ("Users",
        // "Settings").
        QByteArray texts = "[frmEditUsers]\nCaption=Users\nTab1=Edit\nTab2=Overview\nTab3=Settings\n";
        // Only the nine keys of the user window are written here; PASS_OK and WRONG_PASS belong to
        // the login dialog's section below.
        for (const QString &key : {PassChanged, NoUserSelected, PassDifferent, DelUserText, UserDeleted, AdminNoDel,
                                   UserCreated, UserExists, NonamePass})
            texts += "STR_" + key.toUtf8() + "=" + key.toUtf8() + "\n";
        texts += "STR_DEL_USER_CAPT=Delete\n";
        texts += "[frmLogin]\nSTR_PASS_OK=" + PassOk.toUtf8() + "\nSTR_WRONG_PASS=" + WrongPass.toUtf8() + "\n";
        // The common button captions for Save and Cancel.
        texts += "[CommonStrings]\nbtnSave=Save\nbtnStorno=Cancel\n";
        file.write(texts);
        file.close();
        // Selects the file just written; loginSettingsAtTheNextStart sets it again after resetting
        // Settings.
        Settings.Language = QStringLiteral("test.ini");
    }

    // The window shown in a mode (its texts loaded and its lists filled).
    std::unique_ptr<Tfrm_editUser> openWindow(int mode = Tfrm_editUser::Editing)
    {
        auto window = std::make_unique<Tfrm_editUser>();
        // The mode is set before show(), since what the tests check about pages and lists is
        // prepared when the window is shown.
        window->Mode = mode;
        window->show();
        return window;
    }
    // The list's texts in display order, used to count the users listed and to find the last one
    // added.
    static QStringList listed(const QListWidget *list)
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
    // -1 when no item has the name; deleteInTheWindow relies on that to tell a deleted user is
    // gone.
    static int rowOf(const QListWidget *list, const QString &name)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == name)
                return i;
        return -1;
    }
    // A missing cell becomes an empty field, so every row has as many '|'-joined fields as the
    // table has columns, e.g. "Eva|7|3|1|0|0".
    static QStringList grid(const QTableWidget *table)
    {
        QStringList lines;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->columnCount(); ++column)
                cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
            lines << cells.join('|');
        }
        return lines;
    }

    // Logs in through the login dialog; returns the ID logged in (0 for a refused password).
    int loginAs(const QString &name, const QString &password)
    {
        // Cleared first so that a refused password leaves ID 0 rather than the ID of whoever
        // logged in before.
        Settings.User = {};
        Tfrm_login dialog;
        dialog.show();
        const int index = dialog.comboUser->findText(name);
        // -1 means the name is not offered at all, unlike 0 for a refused password.
        if (index < 0)
            return -1;
        dialog.comboUser->setCurrentIndex(index);
        dialog.editPass->setText(password);
        // The click handler is called directly; the result is read from the logged-in user the
        // dialog leaves in Settings.
        dialog.btnLoginClick();
        return Settings.User.Id;
    }

private slots:
    // The main module is registered before the user module is built on it; the language file is
    // written last, under the new environment's home.
    void init()
    {
        env = std::make_unique<TestEnv>();
        dialogs = std::make_unique<TRecordingDialogs>();
        module = std::make_unique<TDataModule_main>();
        SetDataModule_main(module.get());
        users = std::make_unique<TDataModule_user>(*module);
        SetDataModule_user(users.get());
        writeLanguageFile();
    }

    // Torn down in reverse order of init: the user module refers to the main module, and the
    // environment outlives both. The logged-in user is cleared so no login carries into the next
    // test.
    void cleanup()
    {
        users.reset();
        module.reset();
        dialogs.reset();
        env.reset();
        Settings.User = {};
    }

    // A name is refused beside an existing one whatever its letter case; other names are
    // made with the next ID, the password's hash, and zero counts.
    void createUser_data()
    {
        // Besides the "admin" user the environment provides with ID 1, createUser adds "Šárka
        // Řehořová" with ID 4. The rows refused show that comparison ignores letter case, Czech
        // letters included, and the blanks around a name; "Šárka" alone is not taken.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("created");
        QTest::newRow("admin") << "admin" << false;
        QTest::newRow("Admin") << "Admin" << false;
        QTest::newRow("ADMIN") << "ADMIN" << false;
        QTest::newRow("Czech letters in other case") << "ŠÁRKA ŘEHOŘOVÁ" << false;
        QTest::newRow("trailing space") << "admin " << false;
        QTest::newRow("new") << "Eva" << true;
        QTest::newRow("Czech letters, quotes and SQL") << "O'Neill \"Kůň\"; --" << true;
        QTest::newRow("Šárka without the surname") << "Šárka" << true;
    }
    void createUser()
    {
        QFETCH(QString, name);
        QFETCH(bool, created);
        addUser(4, QStringLiteral("Šárka Řehořová"));
        connectModule();
        // NameTaken gives the same verdict that CreateUser acts on.
        QCOMPARE(users->NameTaken(name), !created);
        const int id = users->CreateUser(name, QStringLiteral("Tajné'1"));
        // 0 on refusal; otherwise one above the highest ID, here 4 + 1 = 5.
        QCOMPARE(id, created ? 5 : 0);
        QVERIFY(!module->InTransaction()); // committed
        // Two users (admin and Šárka) after a refusal, three after a creation.
        QCOMPARE(rows("SELECT COUNT(*) FROM USERS").first(), QString::number(created ? 3 : 2));
        if (!created)
            return;
        // Name as given, then the login count, the four rental and invoice counters and PRAVA, all
        // zero for a new user.
        QCOMPARE(rows("SELECT JMENO, NUM_LOGIN, POCET_NEWVYP, POCET_EDITVYP, POCET_NEWFAKT, POCET_EDITFAKT, PRAVA "
                      "FROM USERS WHERE ID = 5"),
                 QStringList(name + "|0|0|0|0|0|0"));
        // The stored hash verifies with the password, its accented letter and quote included.
        QVERIFY(VerifyPassword(QStringLiteral("Tajné'1"), storedPassword(5)));
    }

    // A new user never takes the ID of a deleted one that invoices still name.
    void newUserTakesNoDeletedUsersInvoices()
    {
        // Users 1, 3 and 4; the invoices name users 4 and 6, and user 6 never existed.
        addUser(3, QStringLiteral("Eva"));
        addUser(4, QStringLiteral("Petr"));
        addInvoice(1, 4, 4);
        addInvoice(2, 3, 6);
        connectModule();
        // Deleting 4 leaves 3 as the highest ID in USERS, yet the invoices still name 4 and 6.
        QCOMPARE(int(users->DeleteUser(4)), int(TDataModule_user::TDeleteResult::Deleted));
        const int id = users->CreateUser(QStringLiteral("Jana"), QStringLiteral("x"));
        // The new ID is one above the highest of USERS and the invoices' user columns: max(3, 4,
        // 6) + 1 = 7, so user 7 inherits no invoice counts.
        QCOMPARE(id, 7);
        for (const TUserOverview &user : users->Overview())
            if (user.Id == id)
                QCOMPARE(user.NewInvoices + user.EditedInvoices, 0);
    }

    // "admin" stays; anybody else goes, with the rentals' references, and the invoices keep
    // theirs.
    void deleteUser_data()
    {
        // The enum is carried as int so that it fits a test column; the result is compared the
        // same way.
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("result");
        // Only "admin" is refused; "Admin" with ID 3 is an ordinary user and is deleted.
        QTest::newRow("admin") << 1 << int(TDataModule_user::TDeleteResult::Administrator);
        QTest::newRow("Admin is not the administrator") << 3 << int(TDataModule_user::TDeleteResult::Deleted);
        QTest::newRow("another user") << 4 << int(TDataModule_user::TDeleteResult::Deleted);
        QTest::newRow("no such user") << 9 << int(TDataModule_user::TDeleteResult::Missing);
    }
    void deleteUser()
    {
        QFETCH(int, id);
        QFETCH(int, result);
        addUser(3, QStringLiteral("Admin"));
        addUser(4, QStringLiteral("Eva"));
        // Rentals (issued by, edited by): 1 (1, 4), 2 (4, 3), 3 (3, 3); the single invoice is
        // issued by 4 and edited by 3.
        addRent(1, 1, 4);
        addRent(2, 4, 3);
        addRent(3, 3, 3);
        addInvoice(1, 4, 3);
        connectModule();
        const QStringList rentsBefore = rows("SELECT ID, USER_PUJC, USER_EDIT FROM RENT ORDER BY ID");
        QCOMPARE(int(users->DeleteUser(id)), result);
        const bool deleted = result == int(TDataModule_user::TDeleteResult::Deleted);
        // The user is still there after a refusal and absent when deleted or missing.
        QCOMPARE(rows("SELECT COUNT(*) FROM USERS WHERE ID = " + QString::number(id)).first(),
                 QString::number(deleted || id == 9 ? 0 : 1));
        // The expected rentals replace the deleted ID with 0 in either column. Deleting 4 turns
        // "1|1|4" into "1|1|0" and "2|4|3" into "2|0|3"; deleting 3 turns "2|4|3" into "2|4|0" and
        // "3|3|3" into "3|0|0".
        QStringList rentsAfter = rentsBefore;
        if (deleted)
            for (QString &rent : rentsAfter) {
                QStringList fields = rent.split('|');
                for (int i = 1; i < 3; ++i)
                    if (fields[i] == QString::number(id))
                        fields[i] = "0";
                rent = fields.join('|');
            }
        // Rentals of users other than the deleted one are untouched, and nothing changes after a
        // refusal or for a missing ID.
        QCOMPARE(rows("SELECT ID, USER_PUJC, USER_EDIT FROM RENT ORDER BY ID"), rentsAfter);
        // The invoice keeps both user IDs in every case, even when 3 or 4 has been deleted.
        QCOMPARE(rows("SELECT USER_VYSTAV, USER_EDIT FROM INVOICE"), QStringList("4|3"));
        // The rentals list's helper rows lose the deleted user's name.
        if (deleted)
            QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM RENT_SORT WHERE JMENO_EDIT = '%1' OR JMENO_VYSTAV = '%1'")
                              .arg(id == 3 ? "Admin" : "Eva"))
                         .first(),
                     QString("0"));
        // No transaction stays open after any of the four outcomes.
        QVERIFY(!module->InTransaction());
    }

    // A failure at the last statement (the second rentals update) leaves the user and every
    // rental as they were.
    void deleteUserIsOneTransaction()
    {
        // Rental 1 is edited by 1 and rental 2 by 4, so deleting 4 changes rental 1's issuer first
        // and rental 2's editor last.
        addUser(4, QStringLiteral("Eva"));
        addRent(1, 4, 1);
        addRent(2, 1, 4);
        ExecChecked(db(), "CREATE EXCEPTION E_INJECTED 'injected failure'");
        // The trigger fires only when an editor goes from non-zero to 0. Rental 1's update keeps
        // its editor at 1 and passes; rental 2's update takes 4 to 0 and raises the exception.
        ExecChecked(db(), "CREATE TRIGGER RENT_INJECTED FOR RENT ACTIVE BEFORE UPDATE POSITION 99 AS BEGIN "
                          "IF (OLD.USER_EDIT <> 0 AND NEW.USER_EDIT = 0) THEN EXCEPTION E_INJECTED; END");
        connectModule();
        const QStringList before = rows("SELECT ID, USER_PUJC, USER_EDIT FROM RENT ORDER BY ID")
                                   + rows("SELECT ID, JMENO FROM USERS ORDER BY ID");
        // The database error comes out of DeleteUser as EDatabaseError.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, users->DeleteUser(4));
        // User 4 and rental 1's issuer are back as they were, so the update that had already
        // passed was rolled back with the rest.
        QCOMPARE(rows("SELECT ID, USER_PUJC, USER_EDIT FROM RENT ORDER BY ID")
                     + rows("SELECT ID, JMENO FROM USERS ORDER BY ID"),
                 before);
        // Guards that the snapshot holds the fixture (rental 1 issued by 4), so the comparison
        // above has something to lose.
        QCOMPARE(before.first(), QString("1|4|1"));
    }

    // Every user with the four counts from the rentals and invoices, not only 13.
    void overviewCounts()
    {
        addUser(3, QStringLiteral("Eva"));
        addUser(4, QStringLiteral("Petr"));
        // Twenty more users, IDs 10 to 29, bring the count to 23 with admin, Eva and Petr.
        for (int id = 10; id < 30; ++id)
            addUser(id, QStringLiteral("Uživatel %1").arg(id));
        ExecChecked(db(), "UPDATE USERS SET NUM_LOGIN = 7 WHERE ID = 3");
        // A NULL login count is shown as 0 for Petr.
        ExecChecked(db(), "UPDATE USERS SET NUM_LOGIN = NULL WHERE ID = 4");
        // Eva (3) issues rentals 1 to 3 and edits rental 1; Petr (4) edits rentals 2 and 3; user
        // 29 issues rental 4, whose editor 0 is nobody.
        addRent(1, 3, 3);
        addRent(2, 3, 4);
        addRent(3, 3, 4);
        addRent(4, 29, 0);
        // Rental 5 ends up with NULL user columns, which count for nobody.
        ExecChecked(db(), "INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC) VALUES (5, 1005, 0)");
        ExecChecked(db(), "UPDATE RENT SET USER_PUJC = NULL, USER_EDIT = NULL WHERE ID = 5");
        // Petr issues both invoices and edits the second; admin edits the first.
        addInvoice(1, 4, 1);
        addInvoice(2, 4, 4);
        connectModule();

        const QList<TUserOverview> overview = users->Overview();
        QCOMPARE(overview.size(), 23);
        QStringList lines;
        for (const TUserOverview &user : overview)
            if (user.Id < 10 || user.Id == 29)
                lines << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                             .arg(user.Id)
                             .arg(user.Jmeno)
                             .arg(user.NumLogin)
                             .arg(user.NewRents)
                             .arg(user.EditedRents)
                             .arg(user.NewInvoices)
                             .arg(user.EditedInvoices);
        // Fields: ID, name, logins, rentals issued, rentals edited, invoices issued, invoices
        // edited; e.g. Eva: 7 logins, 3 issued, 1 edited.
        QCOMPARE(lines, QStringList({"1|admin|0|0|0|0|1", "3|Eva|7|3|1|0|0", "4|Petr|0|0|2|2|1",
                                     "29|Uživatel 29|0|1|0|0|0"}));

        auto window = openWindow(Tfrm_editUser::Overview);
        // The overview grid shows the same 23 users in the same order, without the ID column.
        QCOMPARE(window->stringGridUsers->rowCount(), 23);
        const QStringList shown = grid(window->stringGridUsers);
        QCOMPARE(shown.mid(0, 3), QStringList({"admin|0|0|0|0|1", "Eva|7|3|1|0|0", "Petr|0|0|2|2|1"}));
        // The last row is user 29, the highest ID, so the grid is not cut off.
        QCOMPARE(shown.last(), QString("Uživatel 29|0|1|0|0|0"));
    }

    // Two workstations logging the same user in, each in a snapshot older than the other's
    // login: both count.
    void loginsOfTwoWorkstationsBothCount()
    {
        addUser(3, QStringLiteral("Eva"));
        connectModule();
        // A second main module with its own user module stands for another workstation on the same
        // database file.
        TDataModule_main second(QStringLiteral("second"));
        TDataModule_user secondUsers(second);
        second.Pause = [](int) {};
        QVERIFY(second.ConnectDatabase(Settings.Database.Path));
        second.RefreshData();
        // Both modules hold an open transaction, so each reads in a snapshot taken before the
        // other's login is counted.
        QVERIFY(second.InTransaction());
        QVERIFY(module->InTransaction());

        // Alternating counts go 0 → 1 → 2 → 3. Had a count been written from the value in its own
        // older snapshot, the second workstation would have stored 1 and the total would be short.
        users->CountLogin(3);
        secondUsers.CountLogin(3);
        users->CountLogin(3);
        // Read through the test's connection, which sees all three committed counts.
        QCOMPARE(rows("SELECT NUM_LOGIN FROM USERS WHERE ID = 3"), QStringList("3"));
        // A count that was never set counts from 0.
        ExecChecked(db(), "UPDATE USERS SET NUM_LOGIN = NULL WHERE ID = 3");
        secondUsers.CountLogin(3);
        // A NULL count becomes 1 after a single login.
        QCOMPARE(rows("SELECT NUM_LOGIN FROM USERS WHERE ID = 3"), QStringList("1"));
    }

    // --- the window

    void pagesOfTheModes()
    {
        connectModule();
        auto editing = openWindow(Tfrm_editUser::Editing);
        QCOMPARE(editing->windowTitle(), QStringLiteral("Users"));
        // Tab 0 is editing, tab 1 the overview and tab 2 the settings; the editing mode shows all
        // three and opens on the first.
        QVERIFY(editing->pageUsers->isTabVisible(0));
        QVERIFY(editing->pageUsers->isTabVisible(1));
        QVERIFY(editing->pageUsers->isTabVisible(2));
        QCOMPARE(editing->pageUsers->currentWidget(), editing->tabUsers);
        QCOMPARE(editing->pageUsers->tabText(2), QStringLiteral("Settings"));
        // With nobody picked in the list, deleting and changing a password are unavailable.
        QVERIFY(!editing->btnDelUser->isEnabled());
        QVERIFY(!editing->btnChangePass->isEnabled());
        QVERIFY(!editing->editNewPass->isEnabled());
        QCOMPARE(editing->editNewPass->echoMode(), QLineEdit::Password);

        auto overview = openWindow(Tfrm_editUser::Overview);
        // The overview mode shows only the overview tab, and Save is hidden.
        QVERIFY(!overview->pageUsers->isTabVisible(0));
        QVERIFY(overview->pageUsers->isTabVisible(1));
        QVERIFY(!overview->pageUsers->isTabVisible(2));
        QCOMPARE(overview->pageUsers->currentWidget(), overview->tabOverview);
        QVERIFY(!overview->btnSave->isVisible());
    }

    // A changed password works at the next login and the old one no longer does.
    void changedPasswordAtTheNextLogin()
    {
        addUser(3, QStringLiteral("Eva"), QStringLiteral("staré"));
        connectModule();
        auto window = openWindow();
        // Picking a user enables the password change.
        window->listBoxUsers->setCurrentRow(rowOf(window->listBoxUsers, "Eva"));
        QVERIFY(window->btnChangePass->isEnabled());
        QVERIFY(window->editNewPass->isEnabled());

        window->editNewPass->setText(QStringLiteral("Nové'1"));
        // The confirmation differs only in the case of the first letter, which is enough for
        // PASS_DIFERENT.
        window->editNewPassConfirm->setText(QStringLiteral("nové'1"));
        window->btnChangePassClick();
        QCOMPARE(dialogs->texts, QStringList(PassDifferent));
        QCOMPARE(window->editNewPass->text(), QStringLiteral("Nové'1")); // kept for another try

        window->editNewPassConfirm->setText(QStringLiteral("Nové'1"));
        window->btnChangePassClick();
        QCOMPARE(dialogs->texts.last(), PassChanged);
        QVERIFY(window->editNewPass->text().isEmpty());
        // After a successful change the list is reloaded and nothing is picked, so the button is
        // disabled again.
        QVERIFY(!window->btnChangePass->isEnabled()); // reloaded: nobody picked
        QVERIFY(IsPasswordHash(storedPassword(3)));

        // Each login goes through the real login dialog and the stored hash: the old password
        // gives 0, the new one Eva's ID 3.
        QCOMPARE(loginAs("Eva", QStringLiteral("staré")), 0);
        QCOMPARE(loginAs("Eva", QStringLiteral("Nové'1")), 3);

        // Nobody picked.
        dialogs->texts.clear();
        window->btnChangePassClick();
        QCOMPARE(dialogs->texts, QStringList(NoUserSelected));
    }

    // Passwords of 64 characters (Czech letters, quotes, spaces) are set in both places of
    // the window and log in; a 65th character typed is not taken, in the window or at login.
    void longPasswordsRoundTrip_data()
    {
        QTest::addColumn<bool>("newUser");
        QTest::newRow("new password of a user") << false;
        QTest::newRow("password of a new user") << true;
    }
    void longPasswordsRoundTrip()
    {
        QFETCH(bool, newUser);
        // The phrase is padded with 'ř' to 64 characters; the check below makes sure it is not
        // already longer.
        const QString longest = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy; O'Neill \"64\" = ok!").leftJustified(64, u'ř');
        QCOMPARE(longest.size(), 64);
        // One character more than the fields take, 65 in all.
        const QString typed = longest + QStringLiteral("X");
        if (!newUser)
            addUser(3, QStringLiteral("Eva"), QStringLiteral("staré"));
        connectModule();
        auto window = openWindow();
        if (newUser) {
            window->editNewUserName->setText(QStringLiteral("Eva"));
            window->editNewUserPass->setText(typed);
            window->editNewUserPassConfirm->setText(typed);
            // The field holds only the first 64 characters, so the 65th is never part of the
            // password.
            QCOMPARE(window->editNewUserPass->text(), longest);
            window->btnNewUserClick();
            QCOMPARE(dialogs->texts, QStringList(UserCreated));
        } else {
            window->listBoxUsers->setCurrentRow(rowOf(window->listBoxUsers, "Eva"));
            window->editNewPass->setText(typed);
            window->editNewPassConfirm->setText(typed);
            QCOMPARE(window->editNewPass->text(), longest);
            window->btnChangePassClick();
            QCOMPARE(dialogs->texts, QStringList(PassChanged));
        }
        // No row for "Eva" gives an empty string, which fails the hash check.
        QVERIFY(IsPasswordHash(rows("SELECT HESLO FROM USERS WHERE JMENO = 'Eva'").value(0)));
        // Greater than 1 because the new user's ID is not fixed here; 0 would be a refusal and 1
        // is admin.
        QVERIFY(loginAs("Eva", longest) > 1);
        // The login field also cuts the typed 65 characters to the same 64.
        QVERIFY(loginAs("Eva", typed) > 1); // the login field takes the same 64
        // One character short of the stored 64 is refused.
        QCOMPARE(loginAs("Eva", longest.chopped(1)), 0);
    }

    void createUserInTheWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        // An empty password is accepted. A blank name, one of only spaces, and differing passwords
        // all give NONAME_PASS; a name matching an existing one in another case gives USER_EXISTS.
        QTest::newRow("new user") << "Jana Nováková" << "heslo" << "heslo" << UserCreated;
        QTest::newRow("empty password") << "Jana" << "" << "" << UserCreated;
        QTest::newRow("no name") << "" << "heslo" << "heslo" << NonamePass;
        QTest::newRow("only spaces") << "   " << "heslo" << "heslo" << NonamePass;
        QTest::newRow("passwords differ") << "Jana" << "heslo" << "Heslo" << NonamePass;
        QTest::newRow("Admin beside admin") << "Admin" << "x" << "x" << UserExists;
        QTest::newRow("Eva beside eva") << "Eva" << "x" << "x" << UserExists;
    }
    void createUserInTheWindow()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        // "eva" with ID 3 besides admin, so a new user gets ID 4.
        addUser(3, QStringLiteral("eva"));
        connectModule();
        auto window = openWindow();
        window->editNewUserName->setText(name);
        window->editNewUserPass->setText(password);
        window->editNewUserPassConfirm->setText(confirm);
        window->btnNewUserClick();
        QCOMPARE(dialogs->texts, QStringList(message));
        const bool created = message == UserCreated;
        // The list, the overview grid and the automatic-login combo are all refreshed: two users
        // after a refusal, three after a creation.
        QCOMPARE(listed(window->listBoxUsers).size(), created ? 3 : 2);
        QCOMPARE(window->stringGridUsers->rowCount(), created ? 3 : 2);
        QCOMPARE(window->comboAutoLog->count(), created ? 3 : 2);
        if (created) {
            QCOMPARE(listed(window->listBoxUsers).last(), name);
            QVERIFY(window->editNewUserName->text().isEmpty());
            // The created user logs in with exactly the password given, even an empty one.
            QCOMPARE(loginAs(name, password), 4);
        } else {
            // What was typed stays.
            QCOMPARE(window->editNewUserName->text(), name);
            QCOMPARE(window->editNewUserPass->text(), password);
        }
    }

    // Hostile texts as a new user's name: the user is created under exactly that name (its
    // blanks around dropped), or refused with a message and the name kept as typed.
    void hostileUserNames()
    {
        connectModule();
        auto window = openWindow();
        int created = 0, refused = 0;
        QStringList failures;
        for (const THostileText &hostile : HostileTexts()) {
            dialogs->texts.clear();
            dialogs->errors.clear();
            window->editNewUserName->setText(hostile.text);
            // The name is read back from the field, since the field may not hold the hostile text
            // exactly as given; creation is judged against what the field holds.
            const QString typed = window->editNewUserName->text();
            window->editNewUserPass->setText(QStringLiteral("x"));
            window->editNewUserPassConfirm->setText(QStringLiteral("x"));
            window->btnNewUserClick();
            // Every user but admin; after a creation exactly one name is expected here, the typed
            // one with its surrounding blanks trimmed.
            const QStringList names = rows(QStringLiteral("SELECT JMENO FROM USERS WHERE ID > 1"));
            if (dialogs->texts == QStringList{UserCreated}) {
                ++created;
                if (names != QStringList{typed.trimmed()})
                    failures << hostile.name + QStringLiteral(": stored as ") + names.join('|').left(60);
                // Removing the created user, reconnecting and reopening the window lets the next
                // text start again from admin alone.
                ExecChecked(db(), QStringLiteral("DELETE FROM USERS WHERE ID > 1"));
                connectModule();
                window = openWindow();
            } else {
                ++refused;
                // A refusal must show exactly one message or error, with nothing stored and the
                // field left as typed.
                if (dialogs->texts.size() + dialogs->errors.size() != 1)
                    failures << hostile.name + QStringLiteral(": ") + (dialogs->texts + dialogs->errors).join('|').left(100);
                if (!names.isEmpty())
                    failures << hostile.name + QStringLiteral(": refused, yet stored");
                if (window->editNewUserName->text() != typed)
                    failures << hostile.name + QStringLiteral(": the typed name is gone");
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        // Over fifty hostile texts must actually be created, so the check on stored names covers
        // most of them.
        QVERIFY(created > 50);
        qInfo("user names: %d created as typed, %d refused with a message", created, refused);
    }

    void deleteInTheWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("gone");
        // admin is refused without being asked; answering no asks but deletes nothing; deleting
        // the logged-in Eva also logs her out.
        QTest::newRow("admin") << "admin" << true << QStringList(AdminNoDel) << false;
        QTest::newRow("answered no") << "Eva" << false << QStringList() << false;
        QTest::newRow("the logged-in user") << "Eva" << true << QStringList(UserDeleted) << true;
        QTest::newRow("another user") << "Petr" << true << QStringList(UserDeleted) << true;
    }
    void deleteInTheWindow()
    {
        QFETCH(QString, name);
        QFETCH(bool, answer);
        QFETCH(QStringList, messages);
        QFETCH(bool, gone);
        addUser(3, QStringLiteral("Eva"));
        addUser(4, QStringLiteral("Petr"));
        // Rental 1 is issued by Eva (3) and edited by Petr (4).
        addRent(1, 3, 4);
        connectModule();
        // Eva is the logged-in user for every row.
        Settings.User = {QStringLiteral("Eva"), 3};
        auto window = openWindow();
        int loggedOut = 0;
        window->OnLoggedOut = [&] { ++loggedOut; };
        window->listBoxUsers->setCurrentRow(rowOf(window->listBoxUsers, name));
        QVERIFY(window->btnDelUser->isEnabled());
        // The answer is queued before the click for the confirmation question.
        dialogs->answers << answer;
        window->btnDelUserClick();
        QCOMPARE(dialogs->texts, messages);
        QCOMPARE(dialogs->questions, name == "admin" ? QStringList() : QStringList(DelUserText));
        QCOMPARE(rowOf(window->listBoxUsers, name) < 0, gone);
        // Three users (admin, Eva, Petr) before, two once one is deleted.
        QCOMPARE(window->stringGridUsers->rowCount(), gone ? 2 : 3);
        const bool eva = gone && name == "Eva";
        // Only deleting Eva clears the logged-in user and calls OnLoggedOut once.
        QCOMPARE(Settings.User.Id, eva ? 0 : 3);
        QCOMPARE(Settings.User.Name, eva ? QString() : QStringLiteral("Eva"));
        QCOMPARE(loggedOut, eva ? 1 : 0);
        // Deleting Eva zeroes the issuer ("0|4"), deleting Petr the editor ("3|0"); otherwise the
        // rental is unchanged.
        QCOMPARE(rows("SELECT USER_PUJC, USER_EDIT FROM RENT"),
                 QStringList(eva ? "0|4" : name == "Petr" && gone ? "3|0" : "3|4"));
    }

    // The login settings go into settings.ini and decide the next start: the automatic login,
    // the login window at start and whether a login is required.
    void loginSettingsAtTheNextStart_data()
    {
        QTest::addColumn<QString>("autoUser"); // empty: no automatic login
        QTest::addColumn<bool>("noLogin");
        QTest::addColumn<bool>("loginWindow");
        QTest::addColumn<int>("loggedInId");
        QTest::addColumn<int>("loginWindows");
        QTest::newRow("automatic login") << "Eva" << false << true << 3 << 0;
        // With both "Eva" (3) and "eva" (4), choosing "eva" must log in ID 4, so the ID and not
        // only the name decides the match.
        QTest::newRow("automatic login of the small eva") << "eva" << true << false << 4 << 0;
        QTest::newRow("login window") << "" << false << true << 0 << 1;
        QTest::newRow("neither") << "" << true << false << 0 << 0;
    }
    void loginSettingsAtTheNextStart()
    {
        QFETCH(QString, autoUser);
        QFETCH(bool, noLogin);
        QFETCH(bool, loginWindow);
        QFETCH(int, loggedInId);
        QFETCH(int, loginWindows);
        addUser(3, QStringLiteral("Eva"));
        addUser(4, QStringLiteral("eva"));
        connectModule();
        // Starts from an automatic login of "Petr" with ID 9, a name and ID no user here has, so
        // the saved name and ID can only come from the window.
        Settings.Users = {QStringLiteral("Petr"), 9, !loginWindow, noLogin};
        {
            auto window = openWindow();
            window->checkAutoLog->setChecked(!autoUser.isEmpty());
            if (!autoUser.isEmpty())
                window->comboAutoLog->setCurrentIndex(window->comboAutoLog->findText(autoUser));
            // The box's handler is called by hand after setChecked; it is what enables the combo,
            // and only while the box is checked.
            window->checkAutoLogClick();
            QCOMPARE(window->comboAutoLog->isEnabled(), !autoUser.isEmpty());
            window->checkNoLog->setChecked(noLogin);
            window->checkCreateLog->setChecked(loginWindow);
            window->btnSaveClick();
            // Save closes the window.
            QVERIFY(!window->isVisible());
        }

        // The next start reads the file.
        users.reset();
        module.reset();
        Settings = TSettings();
        Settings.Language = QStringLiteral("test.ini");
        Settings.Database.Path = env->databaseDir();
        // Building the main window reads the settings file, as the checks right after it show.
        auto main = std::make_unique<TTarnovka>(QStringList{QStringLiteral("lormen")});
        QCOMPARE(Settings.Users.AutoLoginName, autoUser);
        // The ID is stored only with an automatic login; otherwise it is 0.
        QCOMPARE(Settings.Users.AutoLoginId, autoUser.isEmpty() ? 0 : loggedInId);
        QCOMPARE(Settings.Users.RequireLogin, !noLogin);
        QCOMPARE(Settings.Users.ViewLogScreen, loginWindow);
        auto *next = new TDataModule_main(QStringLiteral("lormen"), main.get());
        SetDataModule_main(next);
        next->Pause = [](int) {};
        SetDataModule_user(new TDataModule_user(*next, next));
        int windows = 0;
        // The login dialog is replaced by a counter, so the test sees whether the start would have
        // shown it.
        main->LoginDialog = [&] { ++windows; };
        Settings.Database.Path = env->databaseDir();
        main->ConnectOpenDB();
        QVERIFY(Settings.Database.Connected);
        main->show();
        QCoreApplication::processEvents(); // the login window comes once the window is up
        QCOMPARE(Settings.User.Id, loggedInId);
        QCOMPARE(windows, loginWindows);
        // The logout action is enabled only when somebody was logged in at start.
        QCOMPARE(main->Odhlas->isEnabled(), loggedInId > 0);
        main.reset();
        // The global module is cleared once the main window is gone, so no later code reaches the
        // module registered for this start.
        SetDataModule_main(nullptr);
    }

    // "Nastavení" opens user administration at once for "admin" and asks any other
    // administrator for the administrator's password; staff are refused, and so is nobody
    // where a login is required. "Přehledy" opens the overview without a password.
    void menuItems_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<bool>("requireLogin");
        QTest::addColumn<int>("passwordDialogs");
        QTest::addColumn<QList<int>>("opened");
        QTest::addColumn<bool>("refused");
        const QList<int> editing{Tfrm_editUser::Editing};
        QTest::newRow("admin") << "admin" << true << true << 0 << editing << false;
        // Every named user below has ID 1, yet "Admin" and "Eva" still get the password dialog, so
        // opening at once depends on the name "admin", not on the ID.
        QTest::newRow("Admin") << "Admin" << true << true << 1 << QList<int>() << false;
        QTest::newRow("somebody") << "Eva" << true << true << 1 << QList<int>() << false;
        QTest::newRow("staff") << "Eva" << false << true << 0 << QList<int>() << true;
        // Without a logged-in user, the password dialog appears only where no login is required;
        // otherwise the item is refused with a message.
        QTest::newRow("nobody, no login required") << "" << true << false << 1 << QList<int>() << false;
        QTest::newRow("nobody, login required") << "" << true << true << 0 << QList<int>() << true;
    }
    void menuItems()
    {
        QFETCH(QString, user);
        QFETCH(bool, administrator);
        QFETCH(bool, requireLogin);
        QFETCH(int, passwordDialogs);
        QFETCH(QList<int>, opened);
        QFETCH(bool, refused);
        TTarnovka main({QStringLiteral("lormen")});
        int dialogsShown = 0;
        QList<int> modes;
        // Both hooks replace real windows with counters: one for the administrator-password
        // dialog, one recording the mode user administration is opened in.
        main.AdminLoginDialog = [&] { ++dialogsShown; };
        main.UserAdministration = [&](int mode) { modes << mode; };
        Settings.User = {user, user.isEmpty() ? 0 : 1, administrator};
        Settings.Users.RequireLogin = requireLogin;
        QVERIFY(main.NastavUser->isEnabled());
        main.NastavUser->trigger();
        QCOMPARE(dialogsShown, passwordDialogs);
        QCOMPARE(modes, opened);
        // A refusal shows exactly one message through the recording dialogs; the other rows show
        // none.
        QCOMPARE(dialogs->texts.size(), refused ? 1 : 0);
        modes.clear();
        QVERIFY(main.Pehledy1->isEnabled());
        main.Pehledy1->trigger();
        // The overview opens in every row, and the password dialog count does not rise.
        QCOMPARE(modes, QList<int>{Tfrm_editUser::Overview});
        QCOMPARE(dialogsShown, passwordDialogs);
        // Reset here because RequireLogin is not restored in cleanup.
        Settings.User = TUser();
        Settings.Users.RequireLogin = true;
    }

    // Cancelling stores nothing in the settings file; an automatic login chosen meanwhile holds
    // for the run, the other boxes only with Save.
    void cancelStoresNothing()
    {
        addUser(3, QStringLiteral("Eva"));
        connectModule();
        // No automatic login, with both of the other boxes set.
        Settings.Users = {QString(), 0, true, true};
        auto window = openWindow();
        QVERIFY(!window->checkAutoLog->isChecked());
        QVERIFY(!window->comboAutoLog->isEnabled());
        window->checkAutoLog->setChecked(true);
        // Index 1 is Eva; admin comes first in the combo.
        window->comboAutoLog->setCurrentIndex(1);
        window->checkAutoLogClick();
        // The window reports the combo's current choice as its automatic login.
        QCOMPARE(window->AutoLoginName(), QStringLiteral("Eva"));
        window->checkNoLog->setChecked(true);
        window->btnStornoClick();
        // After Cancel the automatic login chosen holds in Settings for the run, while the checked
        // "no login" box is dropped and a login stays required.
        QCOMPARE(Settings.Users.AutoLoginName, QStringLiteral("Eva"));
        QCOMPARE(Settings.Users.AutoLoginId, 3);
        QVERIFY(Settings.Users.RequireLogin);
        // No settings file was written.
        QVERIFY(!QFile::exists(env->settingsFile()));
    }

    // The stored automatic login is shown: the very user, or a name in another letter case.
    void storedAutomaticLoginShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("shown"); // empty: none
        // The ID decides between "Eva" and "eva"; a name in another case is shown in the user's
        // own case; an unknown name or ID 0 shows no automatic login.
        QTest::newRow("the very user") << "eva" << 4 << "eva";
        QTest::newRow("the other of two names in other case") << "Eva" << 3 << "Eva";
        QTest::newRow("name in other case") << "PETR" << 5 << "Petr";
        QTest::newRow("unknown name") << "Olga" << 6 << "";
        QTest::newRow("no ID") << "Eva" << 0 << "";
    }
    void storedAutomaticLoginShown()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        QFETCH(QString, shown);
        addUser(3, QStringLiteral("Eva"));
        addUser(4, QStringLiteral("eva"));
        addUser(5, QStringLiteral("Petr"));
        connectModule();
        Settings.Users.AutoLoginName = name;
        Settings.Users.AutoLoginId = id;
        auto window = openWindow();
        QCOMPARE(window->checkAutoLog->isChecked(), !shown.isEmpty());
        QCOMPARE(window->comboAutoLog->isEnabled(), !shown.isEmpty());
        // With no automatic login the combo still shows its first entry, admin.
        QCOMPARE(window->comboAutoLog->currentText(), shown.isEmpty() ? QStringLiteral("admin") : shown);
        // Untouched, Save keeps what was stored.
        QCOMPARE(window->AutoLoginName(), name);
        QCOMPARE(window->AutoLoginId(), id);
    }
};

// QTEST_MAIN, since the tests create widgets.
QTEST_MAIN(TestEditUser)
#include "tst_editUser.moc"
