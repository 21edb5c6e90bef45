#pragma once
// Logging in and out: the login dialog and the administrator password dialog.
#include "data/datmod_user.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// Logs the user in: sets Settings.User, adds one to the user's login count and commits.
// Throws EDatabaseError when the count cannot be written.
void LogIn(int id, const QString &name);

// The automatic login of the main window's FormShow. Only while the database is connected
// and when Settings.Users names a user (AutoLoginId above 0, AutoLoginName not empty):
// logs in the user whose ID and name are exactly those, then reloads all data. When no such
// user exists, nobody is logged in (no message). Returns true when it logged someone in;
// the caller sets the Prihlas/Odhlas items from that, refreshes the title, and opens the
// login dialog when Settings.Users.ViewLogScreen is on and Settings.User.Id is 0.
bool AutoLogin();

// Logs out (clears Settings.User). The caller asks first and refreshes menus and title.
void Logout();

// A password field: what is typed stays hidden, up to PasswordMaxLength characters.
QLineEdit *NewPasswordEdit(QWidget *parent);

// Wrong passwords typed in a row in the login windows (Settings.Users.WrongPasswords) make
// the next try wait: after the fifth 1 s, then 2, 4, 8, 16 and at most 30 s. A right password
// ends the run.
int LoginWaitSeconds(int wrongInARow);
// The seconds until the login windows take the next try (0: at once), on the program's clock.
int LoginSecondsLeft();

// The login dialog: pick a user, type the password. A right password that is still the
// initial one must be replaced first (Tfrm_newPassword); without a new one nobody logs in.
// While a try must wait, OK is disabled and the seconds left are shown.
class Tfrm_login : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_login(QWidget *parent = nullptr);

    // Called after every try with the menu state to show: false after a wrong password,
    // true after a login. The main window sets Prihlas/Odhlas and refreshes the title here.
    std::function<void(bool loggedIn)> OnLoginState;

    void Jazyk(const QString &languageFile);
    // Loads the texts (the dialog is shown once: it is made when opened and freed when closed).
    void FormShow();
    // Fills the user list from the database (empty while disconnected) and selects the first user.
    void FormActivate();
    void btnLoginClick();
    // Shows the seconds the next try waits, and enables OK once it may be tried.
    void TimerWaitTimer();

    QLabel *lblUser;
    QComboBox *comboUser;
    QLabel *lblPass;
    QLineEdit *editPass;
    QLabel *lblWait;
    QPushButton *btnLogin;
    QTimer *TimerWait;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<TUserRow> m_users;
    QString STR_PASS_OK, STR_WRONG_PASS, STR_PASS_BROKEN, STR_WAIT;
};

// The administrator password dialog that guards user administration. Wrong passwords count
// and wait as in the login dialog, and the initial password must be replaced first.
class Tfrm_loginAdmin : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_loginAdmin(QWidget *parent = nullptr);

    // Run after a correct password (opens user administration modally); the dialog closes
    // when it returns.
    std::function<void()> OnAccepted;

    void Jazyk(const QString &languageFile);
    void FormShow();
    // Reads the administrator's row (none while disconnected) and clears the typed password.
    void FormActivate();
    void btnLoginClick();
    void TimerWaitTimer();

    QLabel *lblInfo;
    QLabel *lblUser;
    QComboBox *comboUser;
    QLabel *lblPass;
    QLineEdit *editPass;
    QLabel *lblWait;
    QPushButton *btnLogin;
    QTimer *TimerWait;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Nothing while there is no administrator: then no password is accepted.
    std::optional<TUserRow> m_admin;
    QString STR_PASS_OK, STR_WRONG_PASS, STR_PASS_BROKEN, STR_WAIT;
};
