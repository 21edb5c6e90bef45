/*
 * Logs users in and out through Settings.User, and makes both login dialogs share one count of
 * wrong passwords that makes later tries wait. LogIn and AutoLogin fill Settings.User from the
 * user data module. Tfrm_login checks a picked user's password, and Tfrm_loginAdmin checks the
 * administrator's row. Both dialogs use the same helpers: showLoginWait gates OK on
 * LoginSecondsLeft, refuseTry and passwordAccepted keep Settings.Users.WrongPasswords and
 * LastWrongPassword, and a right password equal to InitialPassword goes through
 * ChangeInitialPassword before the dialog accepts. Each time the program shows a dialog, its texts
 * reload and its form refills.
 */
#include "users/login.h"

#include "app/clock.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/passwordhash.h"
#include "users/newPassword.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

void LogIn(int id, const QString &name)
{
    // Name and ID are set before the two database calls, so if either call throws, Settings.User
    // is left half filled; btnLoginClick clears it again with Logout.
    Settings.User.Name = name;
    Settings.User.Id = id;
    Settings.User.Administrator = DataModule_user().IsAdministrator(id);
    DataModule_user().CountLogin(id);
}

bool AutoLogin()
{
    // With no database, or no automatic login named (ID 0 or below, or an empty name), nobody is
    // logged in and Settings.User is not touched.
    if (!Settings.Database.Connected)
        return false;
    const TUserSettings &users = Settings.Users;
    if (users.AutoLoginId <= 0 || users.AutoLoginName.isEmpty())
        return false;
    // The stored ID and name must still name one user together; otherwise Settings.User is reset
    // so that nobody counts as logged in.
    if (!DataModule_user().IsUser(users.AutoLoginId, users.AutoLoginName)) {
        Settings.User = TUser();
        return false;
    }
    LogIn(users.AutoLoginId, users.AutoLoginName);
    DataModule_main().RefreshData();
    return true;
}

void Logout()
{
    // A default TUser is the logged-out state; AutoLogin uses the same reset when its user no
    // longer exists.
    Settings.User = TUser();
}

QLineEdit *NewPasswordEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(PasswordMaxLength);
    return edit;
}

int LoginWaitSeconds(int wrongInARow)
{
    // Worked values: 4 wrong gives 0; 5 gives 1 << 0 = 1; 8 gives 8; 9 gives 16; 10 gives 32, cut
    // to 30. Capping the shift at 5 keeps 1 << n small for a long run such as 100 wrong tries.
    constexpr int freeTries = 5;
    constexpr int longestWait = 30;
    if (wrongInARow < freeTries)
        return 0;
    // 2 to the power of 5 is past the longest wait already.
    return qMin(longestWait, 1 << qMin(wrongInARow - freeTries, 5));
}

int LoginSecondsLeft()
{
    const TUserSettings &users = Settings.Users;
    // The wait follows the count of wrong tries; the time left is measured from the last wrong
    // one.
    const qint64 waitMs = qint64(LoginWaitSeconds(users.WrongPasswords)) * 1000;
    // No wait is due, or no wrong try is recorded (passwordAccepted leaves the time invalid): the
    // next try may start at once.
    if (waitMs == 0 || !users.LastWrongPassword.isValid())
        return 0;
    // A clock set back never makes a try wait longer than the wait itself.
    const qint64 leftMs = qBound<qint64>(0, waitMs - users.LastWrongPassword.msecsTo(Now()), waitMs);
    // Time past the wait gives a negative value, clamped to 0. The rest is rounded up, so a try
    // due in 1 ms still shows 1 s and OK stays disabled; e.g. a wait of 4000 ms with 1500 ms gone
    // leaves 2500, shown as (2500 + 999) / 1000 = 3.
    return int((leftMs + 999) / 1000);
}

namespace {
// A password that is not right: told, and the field cleared for the next try; a wrong one
// counts towards the wait (a damaged row is no guess).
void refuseTry(TPasswordCheck check, const QString &wrongText, const QString &brokenText, QLineEdit *editPass)
{
    // Only TPasswordCheck::Wrong is counted; any other refusal shows brokenText and adds nothing
    // to the wait.
    if (check == TPasswordCheck::Wrong) {
        ++Settings.Users.WrongPasswords;
        Settings.Users.LastWrongPassword = Now();
    }
    Dialogs().ShowText(check == TPasswordCheck::Wrong ? wrongText : brokenText);
    // The field is emptied so that pressing OK again cannot resend the refused password.
    editPass->clear();
    editPass->setFocus();
}

void passwordAccepted()
{
    // Ends the run: with the count at 0 and the time invalid, LoginSecondsLeft returns 0 for both
    // dialogs.
    Settings.Users.WrongPasswords = 0;
    Settings.Users.LastWrongPassword = QDateTime();
}

// While the next try waits, OK is disabled and `lblWait` tells the seconds left (the timer
// keeps it up to date); true while it waits.
bool showLoginWait(QLabel *lblWait, QPushButton *btnLogin, QTimer *timer, const QString &text)
{
    // Called both by the timer and before each check, so the label, OK and the timer all follow
    // the same seconds left.
    const int left = LoginSecondsLeft();
    // STR_WAIT takes the seconds in its %1; with nothing to wait for, the label is emptied and
    // hidden.
    lblWait->setText(left > 0 ? text.arg(left) : QString());
    lblWait->setVisible(left > 0);
    btnLogin->setEnabled(left == 0);
    // The timer runs only while a wait is due; starting it only when inactive keeps repeated calls
    // from restarting its interval.
    if (left == 0)
        timer->stop();
    else if (!timer->isActive())
        timer->start();
    return left > 0;
}

QTimer *newWaitTimer(QObject *parent)
{
    auto *timer = new QTimer(parent);
    // A quarter second, so the shown seconds change within 250 ms of the real count.
    timer->setInterval(250);
    return timer;
}

// The layout both dialogs share: an optional info line, then user and password, the wait
// line, then OK.
void buildLoginLayout(QDialog *dialog, QLabel *info, QLabel *lblUser, QComboBox *comboUser,
                      QLabel *lblPass, QLineEdit *editPass, QLabel *lblWait, QPushButton *btnLogin)
{
    // Only listed users may be picked; nothing can be typed into the box.
    comboUser->setEditable(false);
    lblWait->setWordWrap(true);
    lblWait->hide();
    btnLogin->setDefault(true);
    // The buddies send each label's mnemonic to its field.
    lblUser->setBuddy(comboUser);
    lblPass->setBuddy(editPass);

    auto *grid = new QGridLayout;
    grid->addWidget(lblUser, 0, 0);
    grid->addWidget(comboUser, 0, 1);
    grid->addWidget(lblPass, 1, 0);
    grid->addWidget(editPass, 1, 1);
    grid->setColumnStretch(1, 1);

    auto *buttons = NewButtonRow({btnLogin});

    auto *layout = new QVBoxLayout(dialog);
    // The login dialog passes no info label; only the administrator dialog has one.
    if (info) {
        info->setWordWrap(true);
        layout->addWidget(info);
    }
    layout->addLayout(grid);
    layout->addWidget(lblWait);
    layout->addLayout(buttons);
    dialog->setMinimumWidth(300);
}
} // namespace

Tfrm_login::Tfrm_login(QWidget *parent)
    : QDialog(parent),
      lblUser(new QLabel(QStringLiteral("Uživatel:"), this)),
      comboUser(new QComboBox(this)),
      lblPass(new QLabel(QStringLiteral("Heslo:"), this)),
      editPass(NewPasswordEdit(this)),
      lblWait(new QLabel(this)),
      btnLogin(new QPushButton(QStringLiteral("OK"), this)),
      TimerWait(newWaitTimer(this))
{
    setObjectName(QStringLiteral("frm_login"));
    setWindowTitle(QStringLiteral("Přihlášení uživatele"));
    buildLoginLayout(this, nullptr, lblUser, comboUser, lblPass, editPass, lblWait, btnLogin);
    connect(btnLogin, &QPushButton::clicked, this, &Tfrm_login::btnLoginClick);
    connect(TimerWait, &QTimer::timeout, this, &Tfrm_login::TimerWaitTimer);
}

void Tfrm_login::Jazyk(const QString &languageFile)
{
    // Every text comes from section frmLogin of the language file; the STR_ strings are kept for
    // the messages of btnLoginClick.
    const TLanguageFile file(languageFile);
    const QString section = QStringLiteral("frmLogin");
    setWindowTitle(file.Text(section, QStringLiteral("Caption")));
    lblUser->setText(file.Text(section, QStringLiteral("User")));
    lblPass->setText(file.Text(section, QStringLiteral("Heslo")));
    STR_PASS_OK = file.Text(section, QStringLiteral("STR_PASS_OK"));
    STR_WRONG_PASS = file.Text(section, QStringLiteral("STR_WRONG_PASS"));
    STR_PASS_BROKEN = file.Text(section, QStringLiteral("STR_PASS_BROKEN"));
    STR_WAIT = file.Text(section, QStringLiteral("STR_WAIT"));
}

void Tfrm_login::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for reloads texts and users; a spontaneous one, from the window
    // system, keeps what was typed.
    if (!event->spontaneous()) {
        FormShow();
        FormActivate();
    }
}

void Tfrm_login::FormShow()
{
    Jazyk(Settings.Language);
}

void Tfrm_login::FormActivate()
{
    comboUser->clear();
    // Without a connection the list is empty, as the closed standing query is.
    m_users.clear();
    if (Settings.Database.Connected)
        RunDatabaseWork([this] { m_users = DataModule_user().Users(); });
    for (const TUserRow &user : std::as_const(m_users))
        comboUser->addItem(user.Jmeno);
    // The user who logged in here last is offered first; otherwise the first user.
    int last = 0;
    // Finds LastUserName's position; e.g. with users a, b, c and b last, last is 1. With no match,
    // last ends at the list's size and the first user is picked.
    while (last < m_users.size() && m_users.at(last).Jmeno != Settings.Users.LastUserName)
        ++last;
    // An empty list selects nothing (-1), which btnLoginClick then ignores.
    comboUser->setCurrentIndex(m_users.isEmpty() ? -1 : last < m_users.size() ? last : 0);
    editPass->clear();
    editPass->setFocus();
    // The wrong-try count lives in Settings, so a wait left from an earlier window or from the
    // other dialog shows at once.
    TimerWaitTimer();
}

void Tfrm_login::TimerWaitTimer()
{
    showLoginWait(lblWait, btnLogin, TimerWait, STR_WAIT);
}

void Tfrm_login::btnLoginClick()
{
    // A try that must wait is not checked at all.
    if (showLoginWait(lblWait, btnLogin, TimerWait, STR_WAIT))
        return;
    // If nothing is picked, or the index is past the list, the click does nothing and counts
    // nothing.
    const int index = comboUser->currentIndex();
    if (index < 0 || index >= m_users.size())
        return;
    const TUserRow user = m_users.at(index);
    const TPasswordCheck check = CheckPassword(editPass->text(), user.Heslo);
    if (check != TPasswordCheck::Right) {
        refuseTry(check, STR_WRONG_PASS, STR_PASS_BROKEN, editPass);
        if (OnLoginState)
            OnLoginState(false);
        // Redrawn after counting, so the try that brings the fifth wrong password disables OK
        // right away.
        TimerWaitTimer();
        return;
    }
    // The count is reset before the initial-password step, so a cancelled change still leaves no
    // wait behind.
    passwordAccepted();
    // The initial password gets nobody in until it is replaced.
    if (editPass->text() == InitialPassword && !ChangeInitialPassword(user.Id, this)) {
        // No new password was stored: the dialog closes rejected and nobody is logged in.
        reject();
        return;
    }
    // Without the database nobody is logged in; the window stays open for another try.
    if (!RunDatabaseWork([&] { LogIn(user.Id, user.Jmeno); })) {
        // LogIn may have set part of Settings.User before it failed; Logout clears that part.
        Logout();
        return;
    }
    // Remembered so that FormActivate offers this user first next time.
    Settings.Users.LastUserName = user.Jmeno;
    Dialogs().ShowText(STR_PASS_OK);
    if (OnLoginState)
        OnLoginState(true);
    accept();
}

Tfrm_loginAdmin::Tfrm_loginAdmin(QWidget *parent)
    : QDialog(parent),
      lblInfo(new QLabel(QStringLiteral("Pro vstup do nastavení/ správy uživatelských účtů zadejte"), this)),
      lblUser(new QLabel(QStringLiteral("Uživatel:"), this)),
      comboUser(new QComboBox(this)),
      lblPass(new QLabel(QStringLiteral("Heslo:"), this)),
      editPass(NewPasswordEdit(this)),
      lblWait(new QLabel(this)),
      btnLogin(new QPushButton(QStringLiteral("OK"), this)),
      TimerWait(newWaitTimer(this))
{
    setObjectName(QStringLiteral("frm_loginAdmin"));
    setWindowTitle(QStringLiteral("Editace uživatelů"));
    buildLoginLayout(this, lblInfo, lblUser, comboUser, lblPass, editPass, lblWait, btnLogin);
    // The combo box only shows a name; the password is checked against m_admin, the row read in
    // FormActivate, and never against this item.
    comboUser->addItem(QStringLiteral("admin"));
    comboUser->setCurrentIndex(0);
    comboUser->setEnabled(false);
    connect(btnLogin, &QPushButton::clicked, this, &Tfrm_loginAdmin::btnLoginClick);
    connect(TimerWait, &QTimer::timeout, this, &Tfrm_loginAdmin::TimerWaitTimer);
}

void Tfrm_loginAdmin::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const QString section = QStringLiteral("frmLoginAdmin");
    setWindowTitle(file.Text(section, QStringLiteral("Caption")));
    lblInfo->setText(file.Text(section, QStringLiteral("Info")));
    lblUser->setText(file.Text(section, QStringLiteral("User")));
    lblPass->setText(file.Text(section, QStringLiteral("Heslo")));
    STR_PASS_OK = file.Text(section, QStringLiteral("STR_PASS_OK"));
    STR_WRONG_PASS = file.Text(section, QStringLiteral("STR_WRONG_PASS"));
    STR_PASS_BROKEN = file.Text(section, QStringLiteral("STR_PASS_BROKEN"));
    STR_WAIT = file.Text(section, QStringLiteral("STR_WAIT"));
}

void Tfrm_loginAdmin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
        FormActivate();
    }
}

void Tfrm_loginAdmin::FormShow()
{
    Jazyk(Settings.Language);
}

void Tfrm_loginAdmin::FormActivate()
{
    editPass->clear();
    editPass->setFocus();
    // Reset on every show, so a row from an earlier show, or one read before the connection
    // dropped, is never used.
    m_admin = std::nullopt;
    if (Settings.Database.Connected)
        RunDatabaseWork([this] { m_admin = DataModule_user().Administrator(); });
    TimerWaitTimer();
}

void Tfrm_loginAdmin::TimerWaitTimer()
{
    showLoginWait(lblWait, btnLogin, TimerWait, STR_WAIT);
}

void Tfrm_loginAdmin::btnLoginClick()
{
    if (showLoginWait(lblWait, btnLogin, TimerWait, STR_WAIT))
        return;
    // A missing administrator row counts as a wrong password and adds to the wait like one.
    const TPasswordCheck check = m_admin ? CheckPassword(editPass->text(), m_admin->Heslo) : TPasswordCheck::Wrong;
    if (check != TPasswordCheck::Right) {
        refuseTry(check, STR_WRONG_PASS, STR_PASS_BROKEN, editPass);
        TimerWaitTimer();
        return;
    }
    passwordAccepted();
    // m_admin is set here, because only a present row can give TPasswordCheck::Right.
    if (editPass->text() == InitialPassword && !ChangeInitialPassword(m_admin->Id, this)) {
        reject();
        return;
    }
    Dialogs().ShowText(STR_PASS_OK);
    // OnAccepted runs before accept(), while this dialog is still open.
    if (OnAccepted)
        OnAccepted();
    accept();
}
