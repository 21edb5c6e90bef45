/*
 * Manages user accounts in a dialog: it lists the users with their administrator flag, changes
 * passwords, creates and deletes users, shows a per-user activity grid, and sets the login
 * options. Each non-spontaneous show first applies the language texts (FormShow), then adapts the
 * tabs to Mode, clears the typed fields, copies the auto-login choice from Settings and reloads
 * the users (FormActivate). m_users is the shared state, and the list box, the auto-login combo
 * and the grid rows all follow its order, so a row index in any of them selects the same m_users
 * entry. Each account action goes through DataModule_user and then calls LoadUsers, so the views
 * always show the database again.
 */
#include "users/editUser.h"

#include "app/changeright.h"
#include "app/dialogs.h"
#include "app/errors.h"
#include "app/globalres.h"
#include "users/login.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The section of the language file that this dialog's texts are read from.
const QString section = QStringLiteral("frmEditUsers");
// The account name that btnDelUserClick refuses to delete; the comparison is exact and
// case-sensitive.
const QString administrator = QStringLiteral("admin");
// The longest name that can be typed for a new user.
constexpr int nameLength = 32;
// One name column plus five count columns; Jazyk also reads exactly this many header titles.
constexpr int overviewColumns = 6;
} // namespace

// The Czech texts given here are only defaults, and Jazyk replaces them. Each widget is parented
// to its group box; the tab pages get their parent when addTab is called.
Tfrm_editUser::Tfrm_editUser(QWidget *parent)
    : QDialog(parent),
      pageUsers(new QTabWidget(this)),
      tabUsers(new QWidget),
      tabOverview(new QWidget),
      tabSettings(new QWidget),
      grpSeznam(new QGroupBox(QStringLiteral("Seznam existujících uživatelů:"), tabUsers)),
      listBoxUsers(new QListWidget(grpSeznam)),
      btnDelUser(new QPushButton(QStringLiteral("Odebrat vybraného uživatele"), grpSeznam)),
      checkSpravce(new QCheckBox(QStringLiteral("Správce (smí mazat, stornovat faktury, měnit nastavení a uživatele)"), grpSeznam)),
      grpChangePass(new QGroupBox(QStringLiteral(" Změna hesla: "), tabUsers)),
      lblNewPass(new QLabel(QStringLiteral("Heslo :"), grpChangePass)),
      lblNewPassConfirm(new QLabel(QStringLiteral("Heslo znovu :"), grpChangePass)),
      editNewPass(NewPasswordEdit(grpChangePass)),
      editNewPassConfirm(NewPasswordEdit(grpChangePass)),
      btnChangePass(new QPushButton(QStringLiteral("Změnit heslo"), grpChangePass)),
      grpNewUser(new QGroupBox(QStringLiteral("Vytvoření nového uživatele:"), tabUsers)),
      lblNewUserName(new QLabel(QStringLiteral("Jméno:"), grpNewUser)),
      lblNewUserPass(new QLabel(QStringLiteral("Heslo:"), grpNewUser)),
      lblNewUserPassConfirm(new QLabel(QStringLiteral("Heslo znovu:"), grpNewUser)),
      editNewUserName(new QLineEdit(grpNewUser)),
      editNewUserPass(NewPasswordEdit(grpNewUser)),
      editNewUserPassConfirm(NewPasswordEdit(grpNewUser)),
      btnNewUser(new QPushButton(QStringLiteral("Vytvořit uživatele"), grpNewUser)),
      grpPrehled(new QGroupBox(QStringLiteral("Přehled uživatelů:"), tabOverview)),
      stringGridUsers(new QTableWidget(0, overviewColumns, grpPrehled)),
      grpSettings(new QGroupBox(QStringLiteral("Nastavení uživatelských účtů:"), tabSettings)),
      checkNoLog(new QCheckBox(grpSettings)),
      checkAutoLog(new QCheckBox(grpSettings)),
      checkCreateLog(new QCheckBox(grpSettings)),
      comboAutoLog(new QComboBox(grpSettings)),
      btnSave(new QPushButton(QStringLiteral("Uložit"), this)),
      btnStorno(new QPushButton(QStringLiteral("Storno"), this))
{
    setObjectName(QStringLiteral("frm_editUser"));
    setWindowTitle(QStringLiteral("Uživatelé"));
    pageUsers->setObjectName(QStringLiteral("pageUsers"));

    // Users page: the list on the left, a new password and a new user on the right.
    auto *seznam = new QVBoxLayout(grpSeznam);
    seznam->addWidget(listBoxUsers);
    seznam->addWidget(checkSpravce);
    seznam->addWidget(btnDelUser);
    checkSpravce->setObjectName(QStringLiteral("checkSpravce"));
    // Stays disabled until a user is picked; listBoxUsersClick enables it.
    checkSpravce->setEnabled(false);

    auto *changePass = new QGridLayout(grpChangePass);
    changePass->addWidget(lblNewPass, 0, 0);
    changePass->addWidget(editNewPass, 0, 1);
    changePass->addWidget(lblNewPassConfirm, 1, 0);
    changePass->addWidget(editNewPassConfirm, 1, 1);
    changePass->addWidget(btnChangePass, 2, 1, Qt::AlignRight);
    lblNewPass->setBuddy(editNewPass);
    lblNewPassConfirm->setBuddy(editNewPassConfirm);

    editNewUserName->setMaxLength(nameLength);
    auto *newUser = new QGridLayout(grpNewUser);
    newUser->addWidget(lblNewUserName, 0, 0);
    newUser->addWidget(editNewUserName, 0, 1);
    newUser->addWidget(lblNewUserPass, 1, 0);
    newUser->addWidget(editNewUserPass, 1, 1);
    newUser->addWidget(lblNewUserPassConfirm, 2, 0);
    newUser->addWidget(editNewUserPassConfirm, 2, 1);
    newUser->addWidget(btnNewUser, 3, 1, Qt::AlignRight);
    lblNewUserName->setBuddy(editNewUserName);
    lblNewUserPass->setBuddy(editNewUserPass);
    lblNewUserPassConfirm->setBuddy(editNewUserPassConfirm);

    auto *right = new QVBoxLayout;
    right->addWidget(grpChangePass);
    right->addWidget(grpNewUser);
    right->addStretch();
    auto *usersPage = new QHBoxLayout(tabUsers);
    usersPage->addWidget(grpSeznam, 1);
    usersPage->addLayout(right, 1);

    // Overview page: one row per user, as many as there are.
    stringGridUsers->verticalHeader()->hide();
    // The grid is read-only and selects nothing, because it is only an overview.
    stringGridUsers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stringGridUsers->setSelectionMode(QAbstractItemView::NoSelection);
    auto *prehled = new QVBoxLayout(grpPrehled);
    prehled->addWidget(stringGridUsers);
    auto *overviewPage = new QVBoxLayout(tabOverview);
    overviewPage->addWidget(grpPrehled);

    // Settings page.
    comboAutoLog->setEditable(false);
    auto *settings = new QVBoxLayout(grpSettings);
    settings->addWidget(checkNoLog);
    settings->addWidget(checkAutoLog);
    auto *combo = new QHBoxLayout;
    combo->addSpacing(24);
    combo->addWidget(comboAutoLog, 1);
    settings->addLayout(combo);
    settings->addWidget(checkCreateLog);
    settings->addStretch();
    auto *settingsPage = new QVBoxLayout(tabSettings);
    settingsPage->addWidget(grpSettings);

    pageUsers->addTab(tabUsers, QStringLiteral("Editace uživatelů"));
    pageUsers->addTab(tabOverview, QStringLiteral("Přehled uživatelů"));
    pageUsers->addTab(tabSettings, QStringLiteral("Nastavení"));

    auto *buttons = NewButtonRow({btnSave, btnStorno});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pageUsers);
    layout->addLayout(buttons);
    resize(820, 440);

    // LoadUsers blocks this signal while refilling the list and then calls the handler itself.
    connect(listBoxUsers, &QListWidget::currentRowChanged, this, [this] { listBoxUsersClick(); });
    connect(btnChangePass, &QPushButton::clicked, this, &Tfrm_editUser::btnChangePassClick);
    connect(btnDelUser, &QPushButton::clicked, this, &Tfrm_editUser::btnDelUserClick);
    // clicked fires only for the user's own click, so the setChecked in listBoxUsersClick never
    // starts a role change.
    connect(checkSpravce, &QCheckBox::clicked, this, &Tfrm_editUser::checkSpravceClick);
    connect(btnNewUser, &QPushButton::clicked, this, &Tfrm_editUser::btnNewUserClick);
    connect(checkAutoLog, &QCheckBox::clicked, this, &Tfrm_editUser::checkAutoLogClick);
    // Picking a name in the combo goes through the same handler as ticking the box, so the
    // selected entry becomes the auto-login user at once.
    connect(comboAutoLog, &QComboBox::activated, this, &Tfrm_editUser::checkAutoLogClick);
    connect(btnSave, &QPushButton::clicked, this, &Tfrm_editUser::btnSaveClick);
    connect(btnStorno, &QPushButton::clicked, this, &Tfrm_editUser::btnStornoClick);
}

void Tfrm_editUser::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    auto text = [&file](const char *key) { return file.Text(section, QLatin1String(key)); };
    setWindowTitle(text("Caption"));
    pageUsers->setTabText(0, text("Tab1"));
    pageUsers->setTabText(1, text("Tab2"));
    pageUsers->setTabText(2, text("Tab3"));
    grpSeznam->setTitle(text("SeznamUzivatelu"));
    btnDelUser->setText(text("btnDelUser"));
    checkSpravce->setText(text("checkSpravce"));
    grpChangePass->setTitle(text("ZmenaHesla"));
    lblNewPass->setText(text("Heslo"));
    lblNewPassConfirm->setText(text("Heslo2"));
    btnChangePass->setText(text("btnChangePass"));
    grpNewUser->setTitle(text("NovyUzivatel"));
    lblNewUserName->setText(text("Jmeno"));
    lblNewUserPass->setText(text("Heslo"));
    lblNewUserPassConfirm->setText(text("Heslo2"));
    btnNewUser->setText(text("btnAddUser"));
    grpPrehled->setTitle(text("Prehled"));
    QStringList titles;
    for (int column = 1; column <= overviewColumns; ++column)
        titles << file.Text(section, QStringLiteral("gridSloupec%1").arg(column));
    stringGridUsers->setHorizontalHeaderLabels(titles);
    grpSettings->setTitle(text("NastaveniUzivatelu"));
    checkNoLog->setText(text("NotLogin"));
    checkAutoLog->setText(text("AutoLogin"));
    checkCreateLog->setText(text("AutoOpenLoginForm"));
    btnSave->setText(file.Text(QStringLiteral("CommonStrings"), QStringLiteral("btnSave")));
    btnStorno->setText(file.Text(QStringLiteral("CommonStrings"), QStringLiteral("btnStorno")));
    const std::pair<const char *, QString *> messages[] = {
        {"STR_PASS_CHANGED", &STR_PASS_CHANGED},   {"STR_NO_USER_SELECTED", &STR_NO_USER_SELECTED},
        {"STR_PASS_DIFERENT", &STR_PASS_DIFERENT}, {"STR_DEL_USER_TEXT", &STR_DEL_USER_TEXT},
        {"STR_DEL_USER_CAPT", &STR_DEL_USER_CAPT}, {"STR_USER_DELETED", &STR_USER_DELETED},
        {"STR_ADMIN_NO_DEL", &STR_ADMIN_NO_DEL},   {"STR_USER_CREATED", &STR_USER_CREATED},
        {"STR_USER_EXISTS", &STR_USER_EXISTS},     {"STR_NONAME_PASS", &STR_NONAME_PASS},
        {"STR_LAST_ADMIN", &STR_LAST_ADMIN},       {"STR_ROLE_CHANGED", &STR_ROLE_CHANGED}};
    // The message texts are kept in members so that the dialogs shown later use the current
    // language.
    for (const auto &[key, target] : messages)
        *target = text(key);
}

void Tfrm_editUser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show sent by the window system, such as restoring from minimised, is spontaneous and keeps
    // what was typed and picked; only a show the program asks for reloads everything.
    if (!event->spontaneous()) {
        FormShow();
        FormActivate();
    }
}

void Tfrm_editUser::FormShow()
{
    Jazyk(Settings.Language);
}

void Tfrm_editUser::FormActivate()
{
    // In any mode other than Editing only the overview tab stays, and there is no Save button.
    const bool editing = Mode == Editing;
    pageUsers->setTabVisible(pageUsers->indexOf(tabUsers), editing);
    pageUsers->setTabVisible(pageUsers->indexOf(tabSettings), editing);
    pageUsers->setCurrentWidget(editing ? tabUsers : tabOverview);
    btnSave->setVisible(editing);

    for (QLineEdit *edit : {editNewPass, editNewPassConfirm, editNewUserName, editNewUserPass, editNewUserPassConfirm})
        edit->clear();
    // Works on copies until Save; setAutoLogin updates both these copies and Settings.
    m_autoLoginName = Settings.Users.AutoLoginName;
    m_autoLoginId = Settings.Users.AutoLoginId;
    LoadUsers();
    checkNoLog->setChecked(!Settings.Users.RequireLogin);
    checkCreateLog->setChecked(Settings.Users.ViewLogScreen);
}

void Tfrm_editUser::LoadUsers()
{
    m_users.clear();
    // While disconnected, m_users stays empty, so the list, combo and grid all come out empty.
    if (Settings.Database.Connected)
        RunDatabaseWork([this] { m_users = DataModule_user().Overview(); });
    {
        const QSignalBlocker blockList(listBoxUsers);
        listBoxUsers->clear();
        for (const TUserOverview &user : std::as_const(m_users))
            listBoxUsers->addItem(user.Jmeno);
        // The row is reset under the blocker, so the enabling has to be redone explicitly below.
        listBoxUsers->setCurrentRow(-1);
    }
    // Nobody is picked after a reload.
    listBoxUsersClick();
    {
        const QSignalBlocker blockCombo(comboAutoLog);
        comboAutoLog->clear();
        for (const TUserOverview &user : std::as_const(m_users))
            comboAutoLog->addItem(user.Jmeno);
    }
    // Called after the combo has been refilled, so the combo indices match the positions in
    // m_users.
    selectAutoLogin();
    FillOverview();
}

void Tfrm_editUser::selectAutoLogin()
{
    const QSignalBlocker blockCombo(comboAutoLog);
    int found = -1;
    // An exact match on id and name comes first; otherwise the name is matched ignoring case. With
    // "kasa" id 5 stored and only "KASA" id 7 listed, the second loop picks index 0 of that entry.
    if (m_autoLoginId > 0 && !m_autoLoginName.isEmpty()) {
        // The very user first; else a name in another letter case is still shown.
        for (int i = 0; i < m_users.size() && found < 0; ++i)
            if (m_users.at(i).Id == m_autoLoginId && m_users.at(i).Jmeno == m_autoLoginName)
                found = i;
        for (int i = 0; i < m_users.size() && found < 0; ++i)
            if (m_users.at(i).Jmeno.compare(m_autoLoginName, Qt::CaseInsensitive) == 0)
                found = i;
    }
    checkAutoLog->setChecked(found >= 0);
    comboAutoLog->setEnabled(found >= 0);
    // When nothing matches, the box is unticked and the combo shows the first user but is
    // disabled; with no users the combo shows nothing (-1).
    comboAutoLog->setCurrentIndex(found >= 0 ? found : (m_users.isEmpty() ? -1 : 0));
}

void Tfrm_editUser::FillOverview()
{
    stringGridUsers->clearContents();
    stringGridUsers->setRowCount(int(m_users.size()));
    for (int row = 0; row < m_users.size(); ++row) {
        const TUserOverview &user = m_users.at(row);
        const QString cells[overviewColumns] = {user.Jmeno,
                                                QString::number(user.NumLogin),
                                                QString::number(user.NewRents),
                                                QString::number(user.EditedRents),
                                                QString::number(user.NewInvoices),
                                                QString::number(user.EditedInvoices)};
        for (int column = 0; column < overviewColumns; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            stringGridUsers->setItem(row, column, item);
        }
    }
    // At least the usual widths; wider where a title or a name needs it.
    stringGridUsers->resizeColumnsToContents();
    for (int column = 0; column < overviewColumns; ++column)
        stringGridUsers->setColumnWidth(column, qMax(stringGridUsers->columnWidth(column), column == 0 ? 110 : 105));
}

const TUserOverview *Tfrm_editUser::pickedUser() const
{
    const int row = listBoxUsers->currentRow();
    // Returns a pointer into m_users, which the next LoadUsers invalidates; returns null when no
    // row is picked.
    return row >= 0 && row < m_users.size() ? &m_users.at(row) : nullptr;
}

void Tfrm_editUser::listBoxUsersClick()
{
    const TUserOverview *user = pickedUser();
    for (QWidget *control : {static_cast<QWidget *>(btnDelUser), static_cast<QWidget *>(btnChangePass),
                             static_cast<QWidget *>(editNewPass), static_cast<QWidget *>(editNewPassConfirm),
                             static_cast<QWidget *>(checkSpravce)})
        control->setEnabled(user != nullptr);
    checkSpravce->setChecked(user && user->Administrator);
}

void Tfrm_editUser::checkSpravceClick()
{
    const TUserOverview *picked = pickedUser();
    // When the change is refused or no user is picked, listBoxUsersClick puts the box back to the
    // stored flag.
    if (!picked || AdministratorRefused()) {
        if (!picked)
            Dialogs().ShowText(STR_NO_USER_SELECTED);
        listBoxUsersClick();
        return;
    }
    // The id and row are taken before the call, because LoadUsers below clears m_users and
    // invalidates picked.
    const int id = picked->Id;
    const int row = listBoxUsers->currentRow();
    auto result = TDataModule_user::TRoleResult::Missing;
    // If the database work fails, the box goes back to the stored flag.
    if (!RunDatabaseWork([&] { result = DataModule_user().SetAdministrator(id, checkSpravce->isChecked()); })) {
        listBoxUsersClick();
        return;
    }
    switch (result) {
    case TDataModule_user::TRoleResult::LastAdministrator:
        Dialogs().ShowText(STR_LAST_ADMIN);
        break;
    case TDataModule_user::TRoleResult::Missing:
        Dialogs().ShowText(STR_NO_USER_SELECTED);
        break;
    case TDataModule_user::TRoleResult::Changed:
        Dialogs().ShowText(STR_ROLE_CHANGED);
        // The user logged in here works in the new role at once.
        if (Settings.User.Id == id)
            Settings.User.Administrator = checkSpravce->isChecked();
        break;
    }
    LoadUsers();
    // The same row is picked again after the reload, unless the list is now shorter or the user
    // was not found.
    if (row < listBoxUsers->count() && result != TDataModule_user::TRoleResult::Missing)
        listBoxUsers->setCurrentRow(row);
}

void Tfrm_editUser::btnChangePassClick()
{
    // The two fields are compared before the selection is checked; two empty fields are equal and
    // pass this check.
    if (editNewPass->text() != editNewPassConfirm->text()) {
        Dialogs().ShowText(STR_PASS_DIFERENT);
        return;
    }
    const TUserOverview *user = pickedUser();
    if (!user || user->Jmeno.isEmpty()) {
        Dialogs().ShowText(STR_NO_USER_SELECTED);
        return;
    }
    bool changed = false;
    // user still points into m_users here, because the reload comes only after this call.
    if (!RunDatabaseWork([&] { changed = DataModule_user().SetPassword(user->Id, editNewPass->text()); }))
        return;
    // A user another workstation deleted meanwhile is gone from the list after the reload.
    Dialogs().ShowText(changed ? STR_PASS_CHANGED : STR_NO_USER_SELECTED);
    editNewPass->clear();
    editNewPassConfirm->clear();
    LoadUsers();
}

void Tfrm_editUser::btnDelUserClick()
{
    if (AdministratorRefused())
        return;
    const TUserOverview *picked = pickedUser();
    if (!picked) {
        Dialogs().ShowText(STR_NO_USER_SELECTED);
        return;
    }
    // A copy is taken because the confirmation dialog and the steps after it must not depend on
    // m_users.
    const TUserOverview user = *picked;
    if (user.Jmeno == administrator) {
        Dialogs().ShowText(STR_ADMIN_NO_DEL);
        return;
    }
    if (!Dialogs().Ask(STR_DEL_USER_TEXT, STR_DEL_USER_CAPT))
        return;
    auto result = TDataModule_user::TDeleteResult::Missing;
    // Whatever the result, the list is reloaded afterwards, so any account the database did not
    // delete stays listed.
    if (!RunDatabaseWork([&] { result = DataModule_user().DeleteUser(user.Id); }))
        return;
    switch (result) {
    case TDataModule_user::TDeleteResult::Administrator:
        Dialogs().ShowText(STR_ADMIN_NO_DEL);
        break;
    case TDataModule_user::TDeleteResult::LastAdministrator:
        Dialogs().ShowText(STR_LAST_ADMIN);
        break;
    case TDataModule_user::TDeleteResult::Missing:
        Dialogs().ShowText(STR_NO_USER_SELECTED);
        break;
    case TDataModule_user::TDeleteResult::Deleted:
        Dialogs().ShowText(STR_USER_DELETED);
        if (Settings.User.Id == user.Id) {
            // Deleting your own account logs you out, and the caller's OnLoggedOut runs if one is
            // set.
            Logout();
            if (OnLoggedOut)
                OnLoggedOut();
        }
        // No automatic login of a user that is gone.
        if (m_autoLoginId == user.Id)
            setAutoLogin(QString(), 0);
        break;
    }
    LoadUsers();
}

void Tfrm_editUser::btnNewUserClick()
{
    // Spaces around the name are dropped, so "  kasa " becomes "kasa". A missing name and
    // mismatched passwords give the same message.
    const QString name = editNewUserName->text().trimmed();
    if (name.isEmpty() || editNewUserPass->text() != editNewUserPassConfirm->text()) {
        Dialogs().ShowText(STR_NONAME_PASS);
        return;
    }
    int id = 0;
    bool taken = false;
    // Unlike the other actions, this catches the database error itself, so that the failure is
    // reported as a failed save.
    try {
        taken = DataModule_user().NameTaken(name);
        if (!taken)
            id = DataModule_user().CreateUser(name, editNewUserPass->text());
    } catch (const EDatabaseError &error) {
        // Refused by the database (a character it cannot hold, a name too long, a lost
        // connection): told, and what was typed stays for another try.
        ShowFailure(LanguageString.STR_SAVE_FAILED, error);
        return;
    }
    // A zero id from CreateUser is reported the same way as a name that is already taken, and the
    // typed fields are kept.
    if (taken || id == 0) {
        Dialogs().ShowText(STR_USER_EXISTS);
        return;
    }
    Dialogs().ShowText(STR_USER_CREATED);
    LoadUsers();
    for (QLineEdit *edit : {editNewUserName, editNewUserPass, editNewUserPassConfirm})
        edit->clear();
}

void Tfrm_editUser::checkAutoLogClick()
{
    const int index = comboAutoLog->currentIndex();
    // Ticking the box with the combo at index 2 makes m_users[2] the auto-login user.
    if (checkAutoLog->isChecked() && index >= 0 && index < m_users.size()) {
        setAutoLogin(m_users.at(index).Jmeno, m_users.at(index).Id);
        comboAutoLog->setEnabled(true);
        return;
    }
    // Unticked, or no user to take.
    setAutoLogin(QString(), 0);
    // The box is unticked without emitting signals, and the combo goes back to the first user,
    // disabled.
    const QSignalBlocker blockCheck(checkAutoLog);
    checkAutoLog->setChecked(false);
    comboAutoLog->setCurrentIndex(m_users.isEmpty() ? -1 : 0);
    comboAutoLog->setEnabled(false);
}

void Tfrm_editUser::setAutoLogin(const QString &name, int id)
{
    m_autoLoginName = name;
    m_autoLoginId = id;
    // The choice holds for this run at once, even when the window is cancelled; only Save
    // stores it in the settings file.
    Settings.Users.AutoLoginName = name;
    Settings.Users.AutoLoginId = id;
}

void Tfrm_editUser::btnSaveClick()
{
    if (Mode == Editing) {
        // If writing fails, every user setting goes back to its value from before the click,
        // including the auto-login choice.
        const TUserSettings before = Settings.Users;
        Settings.Users.RequireLogin = !checkNoLog->isChecked();
        Settings.Users.ViewLogScreen = checkCreateLog->isChecked();
        Settings.Users.AutoLoginName = m_autoLoginName;
        Settings.Users.AutoLoginId = m_autoLoginId;
        try {
            WriteSettings();
        } catch (const ELormenError &error) {
            // Not stored: the window stays open with the choices.
            Settings.Users = before;
            Dialogs().ShowText(error.message());
            return;
        }
    }
    // In any mode other than Editing, Save only closes the dialog.
    accept();
}

void Tfrm_editUser::btnStornoClick()
{
    reject();
}
