// Logging in against a real embedded database: the login dialog's password check, the
// automatic login, the login check of editing windows and the administrator dialog.
#include "fixture.h"

#include "app/changeright.h"
#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/passwordhash.h"
#include "data/datmod_user.h"
#include "users/login.h"
#include "users/newPassword.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {
// Fixture row for USERS: the ID, the name the login combo shows, and the password the tests type.
struct UserSpec
{
    int id;
    QString name;
    QString password;
};

// Messages the dialogs are expected to show. writeLanguageFile writes them into the language file,
// and the tests compare them with the texts the recording dialogs collect.
const QString PassOk = QStringLiteral("Welcome");
const QString WrongPass = QStringLiteral("Wrong password");
const QString AdminPassOk = QStringLiteral("Admin welcome");
const QString AdminWrongPass = QStringLiteral("Wrong admin password");
const QString PassBroken = QStringLiteral("Damaged");
const QString PassDifferent = QStringLiteral("Not the same");
// The language file holds STR_PASS_SHORT as "At least %1", so this literal matches only when the
// program fills in 8 as the shortest length allowed.
const QString PassShort = QStringLiteral("At least 8");
const QString PassInitial = QStringLiteral("Not the initial one");

// Answers every new-password dialog that opens while it lives: the answers (a password, its
// repetition, the next password, …) are typed and OK pressed in turn until the dialog closes;
// with no answer left it is cancelled. Records what each answer left.
class TNewPasswordAnswers
{
public:
    // Answers are taken in pairs of password and repetition, and an odd last entry is dropped.
    // With three entries, i=0 makes one pair, then i=2 fails 3 < 3.
    explicit TNewPasswordAnswers(const QStringList &answers = {})
    {
        for (int i = 0; i + 1 < answers.size(); i += 2)
            m_answers.append({answers.at(i), answers.at(i + 1)});
        // The timer fires from the event loop, so it reaches the new-password dialog while the
        // login code that opened it is still waiting. The dialog is found as the active modal
        // widget.
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<Tfrm_newPassword *>(QApplication::activeModalWidget());
            // A tick with no visible new-password dialog does nothing, so the helper can stay
            // alive through a whole test.
            if (!dialog || !dialog->isVisible())
                return;
            // Counted once per dialog, because this tick leaves the dialog closed, by OK or by
            // Cancel. A later tick counts only a newly opened one.
            ++Opened;
            // Pairs are fed one after another until one is accepted and the dialog closes. Pairs
            // left over stay for the next dialog.
            while (dialog->isVisible() && !m_answers.isEmpty()) {
                const auto [password, repeated] = m_answers.takeFirst();
                dialog->editNewPass->setText(password);
                dialog->editNewPassConfirm->setText(repeated);
                dialog->btnOkClick();
                // A refused answer leaves the window open with what was typed.
                KeptOpen << (dialog->isVisible() && dialog->editNewPass->text() == password
                             && dialog->editNewPassConfirm->text() == repeated);
            }
            // With the answers used up and the dialog still open, Cancel is pressed so the modal
            // window never blocks the test.
            if (dialog->isVisible())
                dialog->btnStornoClick();
        });
        // Polls every 20 ms for as long as the helper lives. Destroying it stops the answering.
        m_poll.start(20);
    }

    // Opened counts the dialogs answered. KeptOpen holds one entry per answer given: true when the
    // answer was refused and the typed text stayed, false when the dialog closed.
    int Opened = 0;
    QList<bool> KeptOpen;

private:
    // Pairs not yet typed, consumed from the front.
    QList<QPair<QString, QString>> m_answers;
    QTimer m_poll;
};
} // namespace

// Each test gets a fresh database, recording dialogs, main data module and user module from init,
// and loses them in cleanup.
class TestLogin : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Collects the texts of the messages shown, in order. Tests compare the whole list.
    std::unique_ptr<TRecordingDialogs> dialogs;
    // Installed as the program's global main module in init. Connected only when a test calls
    // connectModule, after it has changed the rows it needs.
    std::unique_ptr<TDataModule_main> module;
    std::unique_ptr<TDataModule_user> users;

    // Written through a second connection of its own, committed at once. The password is
    // kept as the program keeps it (few iterations keep the test quick); `clear` writes it as
    // the first builds did.
    void addUser(const UserSpec &user, bool clear = false)
    {
        QSqlQuery insert(env->connection());
        // NUM_LOGIN starts at 0, so a test can tell a single successful login by the value 1.
        QVERIFY(insert.prepare("INSERT INTO USERS (ID, JMENO, HESLO, NUM_LOGIN) VALUES (?, ?, ?, 0)"));
        insert.addBindValue(user.id);
        insert.addBindValue(user.name);
        // With clear set to true, the password is written as typed, without hashing.
        insert.addBindValue(clear ? user.password : HashPassword(user.password, PasswordHashMinIterations));
        QVERIFY(insert.exec());
    }

    // Also removes the schema's administrator (ID 1) when a test needs a database without it.
    void deleteUser(int id)
    {
        QSqlQuery remove(env->connection());
        QVERIFY(remove.prepare("DELETE FROM USERS WHERE ID = ?"));
        remove.addBindValue(id);
        QVERIFY(remove.exec());
    }

    // A column of a user's row read from the second connection: what the program committed.
    QVariant userValue(int id, const char *column)
    {
        QSqlQuery select(env->connection());
        // A column name cannot be a bound parameter, so it is formatted into the statement text.
        // The ID is bound.
        if (!select.prepare(QStringLiteral("SELECT %1 FROM USERS WHERE ID = ?").arg(QLatin1String(column))))
            qFatal("prepare failed");
        select.addBindValue(id);
        if (!select.exec() || !select.next())
            qFatal("no user %d", id);
        return select.value(0);
    }
    QString storedPassword(int id) { return userValue(id, "HESLO").toString(); }
    int numLogin(int id) { return userValue(id, "NUM_LOGIN").toInt(); }

    // Logs in through the login dialog; returns the ID logged in (0: nobody).
    int loginAs(int index, const QString &password)
    {
        // index is the position in the combo, which lists users in ID order. The result is
        // whatever Settings.User.Id holds after the click, so callers clear Settings.User first
        // where an earlier login would show.
        Tfrm_login dialog;
        dialog.show();
        dialog.comboUser->setCurrentIndex(index);
        dialog.editPass->setText(password);
        dialog.btnLoginClick();
        return Settings.User.Id;
    }


    void connectModule()
    {
        // Tests add or delete rows before this call, so the module loads the table as changed.
        // Connecting also replaces clear passwords by hashes (see clearPasswordsStillLogIn).
        QVERIFY(ConnectAsProgram(*module));
    }

    void writeLanguageFile()
    {
        // The language file is created under the test home's lng directory. Setting
        // Settings.Language at the end selects it by file name.
        QDir().mkpath(env->home() + "lng");
        QFile file(env->home() + "lng/test.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One section per dialog plus CommonStrings. STR_WAIT's %1 becomes the seconds left; with
        // 2 seconds left the label reads "Wait 2 s".
        file.write("[frmLogin]\nCaption=Sign in\nUser=User:\nHeslo=Password:\n"
                   "STR_PASS_OK=" + PassOk.toUtf8() + "\nSTR_WRONG_PASS=" + WrongPass.toUtf8() + "\n"
                   "STR_PASS_BROKEN=" + PassBroken.toUtf8() + "\nSTR_WAIT=Wait %1 s\n"
                   "[frmLoginAdmin]\nCaption=Users\nInfo=Enter the administrator password\n"
                   "User=User:\nHeslo=Password:\n"
                   "STR_PASS_OK=" + AdminPassOk.toUtf8() + "\nSTR_WRONG_PASS=" + AdminWrongPass.toUtf8() + "\n"
                   "STR_PASS_BROKEN=" + PassBroken.toUtf8() + "\nSTR_WAIT=Wait %1 s\n"
                   "[frmNewPassword]\nCaption=New password\nInfo=At least %1 characters\n"
                   "STR_PASS_DIFERENT=" + PassDifferent.toUtf8() + "\nSTR_PASS_SHORT=At least %1\n"
                   "STR_PASS_INITIAL=" + PassInitial.toUtf8() + "\n"
                   "[CommonStrings]\nSTR_ONLYLOGIN=Log in first\nbtnOk=OK\nbtnStorno=Cancel\n");
        file.close();
        Settings.Language = QStringLiteral("test.ini");
    }

private slots:
    // Order matters: the main module is made global before the user module is built on it, and the
    // fixture users are written through the second connection before any test connects.
    void init()
    {
        env = std::make_unique<TestEnv>();
        dialogs = std::make_unique<TRecordingDialogs>();
        module = std::make_unique<TDataModule_main>();
        SetDataModule_main(module.get());
        users = std::make_unique<TDataModule_user>(*module);
        SetDataModule_user(users.get());
        writeLanguageFile();
        // The schema's administrator is user 1.
        addUser({5, QStringLiteral("Petr"), QStringLiteral("heslo5")});
        addUser({3, QStringLiteral("Eva"), QStringLiteral("Tajne1")});
        addUser({4, QStringLiteral("eva"), QStringLiteral("jine")});
    }

    void cleanup()
    {
        // Releases everything so the next test's init starts from a new database and new dialogs.
        module.reset();
        users.reset();
        dialogs.reset();
        env.reset();
    }

    // The users query follows the connection: 4 rows (admin plus three fixture users) while
    // connected, none after SetDisconnected.
    void standingQueryFollowsReloadAndDisconnect()
    {
        connectModule();
        QCOMPARE(users->IBQUsers()->rowCount(), 4);
        module->SetDisconnected();
        QCOMPARE(users->IBQUsers()->rowCount(), 0);
    }

    void loginDialog_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("loggedInId");

        // Users in ID order: admin (1), Eva (3), eva (4), Petr (5).
        QTest::newRow("right password") << 1 << "Tajne1" << 3;
        // Password comparison is exact: a changed case, all capitals or a trailing space are each
        // refused.
        QTest::newRow("one letter in other case") << 1 << "tajne1" << 0;
        QTest::newRow("all capitals") << 1 << "TAJNE1" << 0;
        QTest::newRow("trailing space") << 1 << "Tajne1 " << 0;
        QTest::newRow("empty") << 1 << "" << 0;
        // Index 2 is "eva" (ID 4). Eva's password is refused for her, while her own password, in
        // the next row, logs in ID 4.
        QTest::newRow("another user's password") << 2 << "Tajne1" << 0;
        QTest::newRow("the user below") << 2 << "jine" << 4;
    }

    void loginDialog()
    {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(int, loggedInId);
        connectModule();
        Tfrm_login dialog;
        QList<bool> states;
        // Called once per login attempt with its result. The test expects exactly one call.
        dialog.OnLoginState = [&](bool loggedIn) { states << loggedIn; };
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Sign in"));
        QCOMPARE(dialog.lblPass->text(), QStringLiteral("Password:"));
        QVERIFY(!dialog.comboUser->isEditable());
        QCOMPARE(dialog.editPass->echoMode(), QLineEdit::Password);
        QStringList names;
        for (int i = 0; i < dialog.comboUser->count(); ++i)
            names << dialog.comboUser->itemText(i);
        QCOMPARE(names, QStringList({"admin", "Eva", "eva", "Petr"}));
        // No one has logged in yet, so the first user in ID order is offered.
        QCOMPARE(dialog.comboUser->currentIndex(), 0);

        dialog.comboUser->setCurrentIndex(index);
        dialog.editPass->setText(typed);
        dialog.btnLoginClick();

        const bool right = loggedInId > 0;
        QCOMPARE(dialogs->texts, QStringList(right ? PassOk : WrongPass));
        QCOMPARE(states, QList<bool>({right}));
        QCOMPARE(Settings.User.Id, loggedInId);
        QCOMPARE(Settings.User.Name, right ? dialog.comboUser->itemText(index) : QString());
        // A right password accepts and closes the dialog. A wrong one leaves it open, and a dialog
        // never accepted keeps QDialog's initial result, Rejected.
        QCOMPARE(dialog.isVisible(), !right);
        QCOMPARE(dialog.result(), right ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if (!right) {
            QVERIFY(dialog.editPass->text().isEmpty());
            QCOMPARE(dialog.focusWidget(), dialog.editPass);
        }
        // Only the user who logged in gets NUM_LOGIN raised. For the row "the user below", ID 3
        // stays 0 and ID 4 becomes 1.
        for (int id : {3, 4})
            QCOMPARE(numLogin(id), id == loggedInId ? 1 : 0);
        if (right)
            QVERIFY(!module->InTransaction()); // committed
    }

    // A database of the first builds holds clear passwords: connecting replaces them by their
    // hashes, and each user logs in with the password as it was.
    void clearPasswordsStillLogIn_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("loggedInId");
        // admin (1), Jana (6), Ota (7): index 1 is Jana.
        QTest::newRow("Czech letters and quotes") << 1 << "Žluť'; --" << 6;
        QTest::newRow("the clear text's other case") << 1 << "žluť'; --" << 0;
        // A clear empty password becomes a hash of the empty text. Only an empty field logs Ota
        // in; a single space is refused.
        QTest::newRow("empty password") << 2 << "" << 7;
        QTest::newRow("empty password, something typed") << 2 << " " << 0;
        // Index 0 is the administrator. When the typed text equals InitialPassword, the
        // new-password dialog opens once and the answer pair lets the login finish.
        QTest::newRow("administrator") << 0 << "admin" << 1;
    }
    void clearPasswordsStillLogIn()
    {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(int, loggedInId);
        // Removes the hashed fixture users, leaving the administrator and the two rows written in
        // clear.
        for (int id : {3, 4, 5})
            deleteUser(id);
        addUser({6, QStringLiteral("Jana"), QStringLiteral("Žluť'; --")}, true);
        addUser({7, QStringLiteral("Ota"), QStringLiteral("")}, true);
        connectModule();
        QSqlQuery clear(env->connection());
        // After connecting, every stored password, the administrator's included, has to be a hash.
        QVERIFY(clear.exec("SELECT HESLO FROM USERS"));
        while (clear.next())
            QVERIFY(IsPasswordHash(clear.value(0).toString()));

        // The administrator's initial password must be replaced first.
        TNewPasswordAnswers answers(QStringList{"Nové heslo 1", "Nové heslo 1"});
        Tfrm_login dialog;
        dialog.show();
        dialog.comboUser->setCurrentIndex(index);
        dialog.editPass->setText(typed);
        dialog.btnLoginClick();
        QCOMPARE(Settings.User.Id, loggedInId);
        QCOMPARE(dialogs->texts, QStringList(loggedInId ? PassOk : WrongPass));
        // The new-password dialog opens only when the typed text equals InitialPassword.
        QCOMPARE(answers.Opened, typed == InitialPassword ? 1 : 0);
    }

    // A wrong-case try followed by the right password: both messages appear in order, and
    // NUM_LOGIN counts only the successful login.
    void secondTryAfterWrongPasswordLogsIn()
    {
        connectModule();
        Tfrm_login dialog;
        dialog.show();
        dialog.comboUser->setCurrentIndex(3);
        dialog.editPass->setText("Heslo5");
        dialog.btnLoginClick();
        dialog.editPass->setText("heslo5");
        dialog.btnLoginClick();
        QCOMPARE(dialogs->texts, QStringList({WrongPass, PassOk}));
        QCOMPARE(Settings.User.Id, 5);
        QCOMPARE(numLogin(5), 1);
    }

    // The user who logged in last is offered next time (by exact name); one who is gone or a
    // wrong password leaves the first user offered.
    void lastUserOfferedNextTime()
    {
        connectModule();
        {
            Tfrm_login dialog;
            dialog.show();
            // Index 2 is "eva". Her exact name is remembered, not "Eva".
            dialog.comboUser->setCurrentIndex(2);
            dialog.editPass->setText("jine");
            dialog.btnLoginClick();
        }
        QCOMPARE(Settings.Users.LastUserName, QStringLiteral("eva"));
        {
            Tfrm_login dialog;
            dialog.show();
            QCOMPARE(dialog.comboUser->currentText(), QStringLiteral("eva"));
            // A wrong password for Petr leaves the remembered name as it was.
            dialog.comboUser->setCurrentIndex(3);
            dialog.editPass->setText("wrong");
            dialog.btnLoginClick();
        }
        QCOMPARE(Settings.Users.LastUserName, QStringLiteral("eva"));
        // Once the remembered user is deleted, the dialog falls back to index 0.
        deleteUser(4);
        Tfrm_login dialog;
        dialog.show();
        QCOMPARE(dialog.comboUser->currentIndex(), 0);
    }

    // With every row deleted, the administrator included, the combo is empty. Pressing OK shows no
    // message, logs nobody in and keeps the dialog open.
    void noUsersLogsNobodyIn()
    {
        deleteUser(1);
        for (int id : {3, 4, 5})
            deleteUser(id);
        connectModule();
        Tfrm_login dialog;
        dialog.show();
        QCOMPARE(dialog.comboUser->count(), 0);
        dialog.btnLoginClick();
        QVERIFY(dialogs->texts.isEmpty());
        QCOMPARE(Settings.User.Id, 0);
        QVERIFY(dialog.isVisible());
    }

    void autoLogin_data()
    {
        QTest::addColumn<int>("autoId");
        QTest::addColumn<QString>("autoName");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("userIdAfter");

        // Logged in as user 9 before; user 3 is "Eva", user 4 is "eva".
        QTest::newRow("name in other case") << 3 << "eva" << false << 0;
        QTest::newRow("wrong id") << 2 << "Eva" << false << 0;
        QTest::newRow("another user's id") << 4 << "Eva" << false << 0;
        QTest::newRow("trailing space") << 3 << "Eva " << false << 0;
        QTest::newRow("right pair") << 3 << "Eva" << true << 3;
        QTest::newRow("right pair, small letter") << 4 << "eva" << true << 4;
        QTest::newRow("no automatic user") << 0 << "" << false << 9;
        QTest::newRow("name without id") << 0 << "Eva" << false << 9;
    }

    void autoLogin()
    {
        QFETCH(int, autoId);
        QFETCH(QString, autoName);
        QFETCH(bool, loggedIn);
        QFETCH(int, userIdAfter);
        connectModule();
        // A previous login as user 9 shows whether a failed automatic login clears it or leaves
        // it.
        Settings.User = {QStringLiteral("Someone"), 9};
        Settings.Users.AutoLoginId = autoId;
        Settings.Users.AutoLoginName = autoName;

        QCOMPARE(AutoLogin(), loggedIn);
        QCOMPARE(Settings.User.Id, userIdAfter);
        if (loggedIn)
            QCOMPARE(Settings.User.Name, autoName);
        for (int id : {3, 4})
            QCOMPARE(numLogin(id), id == userIdAfter ? 1 : 0);
        QVERIFY(dialogs->texts.isEmpty());
        QVERIFY(module->InTransaction()); // reloaded after the commit
    }

    // Settings.Database.Connected is cleared after connecting, so AutoLogin refuses even though
    // the module holds the rows.
    void noAutoLoginWhileDisconnected()
    {
        connectModule();
        Settings.Database.Connected = false;
        Settings.Users.AutoLoginId = 3;
        Settings.Users.AutoLoginName = QStringLiteral("Eva");
        QVERIFY(!AutoLogin());
        QCOMPARE(Settings.User.Id, 0);
        QCOMPARE(numLogin(3), 0);
    }

    void loginCheck_data()
    {
        QTest::addColumn<bool>("requireLogin");
        QTest::addColumn<int>("userId");
        QTest::addColumn<bool>("refused");
        // Only a required login with no positive user ID is refused. ID -1 counts as nobody.
        QTest::newRow("required, nobody") << true << 0 << true;
        QTest::newRow("required, negative id") << true << -1 << true;
        QTest::newRow("required, logged in") << true << 3 << false;
        QTest::newRow("not required, nobody") << false << 0 << false;
        QTest::newRow("not required, logged in") << false << 3 << false;
    }

    void loginCheck()
    {
        QFETCH(bool, requireLogin);
        QFETCH(int, userId);
        QFETCH(bool, refused);
        // Fixes the refusal text so it can be compared with what the recording dialogs collect.
        LanguageString.STR_ONLYLOGIN = QStringLiteral("Log in first");
        Settings.Users.RequireLogin = requireLogin;
        Settings.User = {userId > 0 ? QStringLiteral("Eva") : QString(), userId};
        QCOMPARE(LoginRequiredRefused(), refused);
        QCOMPARE(dialogs->texts, refused ? QStringList(LanguageString.STR_ONLYLOGIN) : QStringList());
    }

    void logoutClearsUser()
    {
        Settings.User = {QStringLiteral("Eva"), 3};
        Logout();
        QCOMPARE(Settings.User.Id, 0);
        QVERIFY(Settings.User.Name.isEmpty());
    }

    void adminDialog_data()
    {
        QTest::addColumn<bool>("keepSchemaAdmin");
        QTest::addColumn<QString>("extraName"); // user 7, empty for none
        QTest::addColumn<QString>("extraPassword");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");

        // The combo is fixed on the administrator, so only the typed text varies.
        QTest::newRow("right password") << true << "" << "" << "admin" << true;
        QTest::newRow("other case") << true << "" << "" << "Admin" << false;
        QTest::newRow("empty") << true << "" << "" << "" << false;
        // A second row named "admin" (ID 7) is the one checked, since it comes last in ID order.
        // Its password is accepted, and row 1's password is refused.
        QTest::newRow("last admin row counts") << true << "admin" << "nove" << "nove" << true;
        QTest::newRow("earlier admin row refused") << true << "admin" << "nove" << "admin" << false;
        // The name has to match exactly: "Admin" is not treated as the administrator.
        QTest::newRow("'Admin' is not the administrator") << true << "Admin" << "x" << "x" << false;
        // Without row 1 and with no other "admin" row, every password is refused.
        QTest::newRow("no admin row, empty password") << false << "" << "" << "" << false;
        QTest::newRow("no admin row, old password") << false << "" << "" << "admin" << false;
        QTest::newRow("no admin row, 'Admin' exists") << false << "Admin" << "x" << "x" << false;
    }

    void adminDialog()
    {
        QFETCH(bool, keepSchemaAdmin);
        QFETCH(QString, extraName);
        QFETCH(QString, extraPassword);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        if (!keepSchemaAdmin)
            deleteUser(1);
        if (!extraName.isEmpty())
            addUser({7, extraName, extraPassword});
        connectModule();

        // The administrator's initial password must be replaced first.
        TNewPasswordAnswers answers(QStringList{"Nové heslo 1", "Nové heslo 1"});
        Tfrm_loginAdmin dialog;
        int administrations = 0;
        dialog.OnAccepted = [&] {
            QVERIFY(dialog.isVisible()); // user administration opens over the dialog
            ++administrations;
        };
        dialog.show();
        QCOMPARE(dialog.lblInfo->text(), QStringLiteral("Enter the administrator password"));
        // The user combo is disabled and shows "admin", so the dialog checks only the
        // administrator.
        QVERIFY(!dialog.comboUser->isEnabled());
        QCOMPARE(dialog.comboUser->currentText(), QStringLiteral("admin"));

        dialog.editPass->setText(typed);
        dialog.btnLoginClick();

        QCOMPARE(dialogs->texts, QStringList(accepted ? AdminPassOk : AdminWrongPass));
        QCOMPARE(administrations, accepted ? 1 : 0);
        QCOMPARE(dialog.isVisible(), !accepted);
        if (!accepted) {
            QVERIFY(dialog.editPass->text().isEmpty());
            QCOMPARE(dialog.focusWidget(), dialog.editPass);
        }
        QCOMPARE(Settings.User.Id, 0); // the password logs nobody in
        // Only an accepted initial password asks for a new one.
        QCOMPARE(answers.Opened, accepted && typed == InitialPassword ? 1 : 0);
    }

    // A new database's administrator logs in with the initial password: a new one must be
    // chosen first (twice the same, not the initial one, at least 8 characters), else nobody
    // logs in; the new one is stored with a salt of its own, and the next login with it asks
    // nothing. The administrator dialog asks the same.
    void initialPasswordMustBeReplaced_data()
    {
        QTest::addColumn<bool>("adminDialog");
        QTest::addColumn<QStringList>("answers"); // password, repetition, password, …
        QTest::addColumn<QStringList>("refusals");
        QTest::addColumn<bool>("replaced");
        const QString good = QStringLiteral("Kůň'úpěl 8");
        // Each refusal message matches its pair: different repetition gives PassDifferent, the
        // pair equal to the initial password gives PassInitial, and the seven-character one gives
        // PassShort. The fourth pair is then accepted.
        QTest::newRow("login: refused ones, then a good one")
            << false << QStringList{good, good + "x", "admin", "admin", "krátké7", "krátké7", good, good}
            << QStringList{PassDifferent, PassInitial, PassShort} << true;
        // Exactly eight characters are accepted.
        QTest::newRow("login: 8 characters are enough") << false << QStringList{"12345678", "12345678"} << QStringList()
                                                         << true;
        QTest::newRow("login: cancelled at once") << false << QStringList() << QStringList() << false;
        QTest::newRow("login: cancelled after a short one")
            << false << QStringList{"krátké7", "krátké7"} << QStringList{PassShort} << false;
        QTest::newRow("administrator dialog: a good one") << true << QStringList{good, good} << QStringList() << true;
        QTest::newRow("administrator dialog: cancelled") << true << QStringList() << QStringList() << false;
    }
    void initialPasswordMustBeReplaced()
    {
        QFETCH(bool, adminDialog);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, refusals);
        QFETCH(bool, replaced);
        connectModule();
        // A new database's administrator row verifies against InitialPassword.
        const QString before = storedPassword(1);
        QVERIFY(VerifyPassword(InitialPassword, before));
        // The last pair is the one accepted whenever a replacement happens.
        const QString chosen = replaced ? answers.last() : QString();

        bool opened = false;
        // The window outlives the inner block, so its state can be checked after the answering
        // helper has been destroyed.
        std::unique_ptr<QDialog> window;
        {
            // Scoped so its timer stops before the later logins, which must see no new-password
            // dialog.
            TNewPasswordAnswers answering(answers);
            if (adminDialog) {
                auto dialog = std::make_unique<Tfrm_loginAdmin>();
                dialog->OnAccepted = [&opened] { opened = true; };
                dialog->show();
                dialog->editPass->setText(InitialPassword);
                dialog->btnLoginClick();
                window = std::move(dialog);
            } else {
                auto dialog = std::make_unique<Tfrm_login>();
                dialog->show();
                dialog->comboUser->setCurrentIndex(0);
                dialog->editPass->setText(InitialPassword);
                dialog->btnLoginClick();
                window = std::move(dialog);
            }
            QCOMPARE(answering.Opened, 1);
            // Each refused answer kept the window open with what was typed.
            QCOMPARE(answering.KeptOpen, QList<bool>(refusals.size(), true) + QList<bool>(replaced ? 1 : 0, false));
        }
        const QString ok = adminDialog ? AdminPassOk : PassOk;
        QCOMPARE(dialogs->texts, refusals + (replaced ? QStringList(ok) : QStringList()));
        // Without a new password the login ends: nobody in, the login window closed.
        QVERIFY(!window->isVisible());
        QCOMPARE(window->result(), replaced ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // The administrator dialog logs nobody in, even after a replacement. Only the login dialog
        // sets user 1 and raises NUM_LOGIN.
        QCOMPARE(Settings.User.Id, replaced && !adminDialog ? 1 : 0);
        QCOMPARE(numLogin(1), replaced && !adminDialog ? 1 : 0);
        QCOMPARE(opened, replaced && adminDialog);
        const QString after = storedPassword(1);
        if (!replaced) {
            QCOMPARE(after, before);
            return;
        }
        QVERIFY(IsPasswordHash(after));
        // The new hash uses the full work factor, PasswordHashIterations, not the minimum that
        // addUser uses.
        QVERIFY(after.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(PasswordHashIterations)));
        // The third '$' field is compared as the salt: the same length as before but a different
        // value.
        QCOMPARE(after.section('$', 2, 2).size(), before.section('$', 2, 2).size());
        QVERIFY(after.section('$', 2, 2) != before.section('$', 2, 2)); // a salt of its own
        QVERIFY(VerifyPassword(chosen, after));
        QVERIFY(!VerifyPassword(InitialPassword, after));

        // The next login takes the new password and asks nothing more; the old one is wrong.
        TNewPasswordAnswers none;
        dialogs->texts.clear();
        Settings.User = {};
        // Settings.User was cleared just before, so the refused initial password shows as 0 rather
        // than the earlier login.
        QCOMPARE(loginAs(0, InitialPassword), 0);
        QCOMPARE(loginAs(0, chosen), 1);
        QCOMPARE(dialogs->texts, QStringList({WrongPass, PassOk}));
        QCOMPARE(none.Opened, 0);
    }

    // Five wrong passwords in a row make the next try wait 1 s, then 2, 4, 8, 16 and at most
    // 30 s, on the program's clock: OK is disabled and the seconds left shown, a try pressed
    // meanwhile is not checked at all, and a new login window waits the same. The administrator
    // dialog counts with it. A right password ends the run.
    void wrongPasswordsWait()
    {
        connectModule();
        QDateTime now(QDate(2026, 3, 14), QTime(10, 0));
        // Pins the program's clock to now. advance moves it through SetNow, so waits are measured
        // without real sleeping.
        const TFixedClock clock(now);
        auto advance = [&now](int ms) {
            now = now.addMSecs(ms);
            SetNow(now);
        };
        auto dialog = std::make_unique<Tfrm_login>();
        dialog->show();
        dialog->comboUser->setCurrentIndex(3); // Petr
        auto wrong = [&] {
            dialog->editPass->setText("Heslo5");
            dialog->btnLoginClick();
        };
        // The first four wrong tries delay nothing.
        for (int i = 0; i < 4; ++i) {
            wrong();
            QVERIFY(dialog->btnLogin->isEnabled());
            QVERIFY(dialog->lblWait->isHidden());
        }
        QCOMPARE(dialogs->texts, QStringList(4, WrongPass));

        // Wrong tries 5 to 11 wait 1, 2, 4, 8 and 16 seconds, then 30 twice: the doubling would
        // reach 32 but stops at 30.
        const QList<int> waits{1, 2, 4, 8, 16, 30, 30};
        for (int i = 0; i < waits.size(); ++i) {
            const int wait = waits.at(i);
            // At i == 3 the eighth wrong try comes from the administrator dialog, and it starts
            // the 8 s wait just as a login try would.
            if (i == 3) {
                // A wrong try in the administrator dialog counts; a login window opened
                // meanwhile waits as well.
                Tfrm_loginAdmin admin;
                admin.show();
                admin.editPass->setText("wrong");
                admin.btnLoginClick();
                QVERIFY(!admin.btnLogin->isEnabled());
                QCOMPARE(admin.lblWait->text(), QStringLiteral("Wait %1 s").arg(wait));
                dialog = std::make_unique<Tfrm_login>();
                dialog->show();
                dialog->comboUser->setCurrentIndex(3);
                QVERIFY(!dialog->btnLogin->isEnabled());
            } else {
                wrong();
            }
            QCOMPARE(LoginSecondsLeft(), wait);
            // The timer slot is called by hand, so the fixed clock alone decides what is shown.
            dialog->TimerWaitTimer();
            QVERIFY(!dialog->btnLogin->isEnabled());
            QVERIFY(!dialog->lblWait->isHidden());
            QCOMPARE(dialog->lblWait->text(), QStringLiteral("Wait %1 s").arg(wait));
            QVERIFY(dialog->TimerWait->isActive());

            // The right password meanwhile is not even checked.
            const int told = int(dialogs->texts.size());
            dialog->editPass->setText("heslo5");
            dialog->btnLoginClick();
            QCOMPARE(Settings.User.Id, 0);
            QCOMPARE(dialogs->texts.size(), told);
            QCOMPARE(dialog->editPass->text(), QStringLiteral("heslo5"));

            // With 1 ms left the count rounds up: for an 8 s wait, 7999 ms later it still shows 1
            // s. The last millisecond ends the wait.
            advance(wait * 1000 - 1);
            dialog->TimerWaitTimer();
            QCOMPARE(LoginSecondsLeft(), 1);
            QCOMPARE(dialog->lblWait->text(), QStringLiteral("Wait 1 s"));
            QVERIFY(!dialog->btnLogin->isEnabled());
            advance(1);
            dialog->TimerWaitTimer();
            QCOMPARE(LoginSecondsLeft(), 0);
            QVERIFY(dialog->btnLogin->isEnabled());
            QVERIFY(dialog->lblWait->isHidden());
            QVERIFY(!dialog->TimerWait->isActive());
        }
        // A clock set back waits no longer than the wait itself.
        wrong();
        // With the clock an hour back, the wait still reports 30 s, not 3630.
        advance(-3600 * 1000);
        QCOMPARE(LoginSecondsLeft(), 30);
        // Undoes the hour and passes the 30 s, so the wait is over.
        advance(3600 * 1000 + 30 * 1000);

        dialog->TimerWaitTimer();
        dialog->editPass->setText("heslo5");
        dialog->btnLoginClick();
        QCOMPARE(Settings.User.Id, 5);
        QCOMPARE(dialogs->texts.last(), PassOk);
        // A fresh run: the next wrong password does not wait.
        Settings.User = {};
        // The successful login reset the count, so a single wrong try waits nothing.
        QCOMPARE(loginAs(3, "Heslo5"), 0);
        QCOMPARE(LoginSecondsLeft(), 0);
    }

    // A stored work factor outside 10,000 to 1,000,000 is a damaged row: the login says so
    // (no wrong password counted) whatever is typed, connecting leaves the row as it is, and
    // a row at the lowest work factor still logs in.
    void damagedRowRefused_data()
    {
        QTest::addColumn<bool>("adminDialog");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("login: ten million") << false << "10000000" << true;
        QTest::newRow("login: 1") << false << "1" << true;
        QTest::newRow("login: the lowest taken") << false << "10000" << false;
        QTest::newRow("administrator dialog: ten million") << true << "10000000" << true;
        QTest::newRow("administrator dialog: 1") << true << "1" << true;
    }
    void damagedRowRefused()
    {
        QFETCH(bool, adminDialog);
        QFETCH(QString, count);
        QFETCH(bool, damaged);
        const int id = adminDialog ? 1 : 5;
        // The work-factor field is swapped in the hash text. With count 10000 the text stays
        // unchanged, which is the row at the lowest work factor.
        const QString stored =
            HashPassword(QStringLiteral("Správné 1"), PasswordHashMinIterations).replace("$10000$", "$" + count + "$");
        ExecChecked(env->connection(), "UPDATE USERS SET HESLO = ? WHERE ID = ?", {stored, id});
        connectModule();
        // Connecting keeps the damaged row byte for byte.
        QCOMPARE(storedPassword(id), stored);
        int administrations = 0;
        // The right password first, then a wrong one, in separate dialogs.
        for (const QString &typed : {QStringLiteral("Správné 1"), QStringLiteral("jiné")}) {
            if (adminDialog) {
                Tfrm_loginAdmin dialog;
                dialog.OnAccepted = [&administrations] { ++administrations; };
                dialog.show();
                dialog.editPass->setText(typed);
                dialog.btnLoginClick();
            } else {
                // Index 3 is Petr (ID 5), whose row was changed.
                loginAs(3, typed);
            }
        }
        const QString ok = adminDialog ? AdminPassOk : PassOk;
        const QString wrong = adminDialog ? AdminWrongPass : WrongPass;
        QCOMPARE(dialogs->texts, damaged ? QStringList({PassBroken, PassBroken}) : QStringList({ok, wrong}));
        // On a sound row the later wrong try leaves user 5 logged in. The administrator dialog
        // never logs anyone in.
        QCOMPARE(Settings.User.Id, damaged || adminDialog ? 0 : id);
        QCOMPARE(administrations, damaged || !adminDialog ? 0 : 1);
        // Only the wrong password on a sound row counts. Damaged rows count no wrong password.
        QCOMPARE(Settings.Users.WrongPasswords, damaged ? 0 : 1);
    }
};

// Builds the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
