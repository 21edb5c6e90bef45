#pragma once
// User administration: creating and deleting users, new passwords, the per-user overview and
// the login settings (automatic login, login required, login window at start).
#include "data/datmod_user.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTabWidget;

class Tfrm_editUser : public QDialog
{
    Q_OBJECT
public:
    // Editing shows all three pages; the overview (opened without a password) only the overview.
    enum TMode { Editing = 0, Overview = 1 };

    explicit Tfrm_editUser(QWidget *parent = nullptr);

    // Set by the opener before showing.
    int Mode = Editing;
    // Run after the logged-in user was deleted and so logged out: the main window sets its
    // login items and refreshes the title.
    std::function<void()> OnLoggedOut;

    void Jazyk(const QString &languageFile);
    // Loads the texts.
    void FormShow();
    // Shows the pages of the mode, clears the edits, loads the users and the overview, and
    // shows the login settings.
    void FormActivate();
    // The users into the list, the automatic-login combo box and the overview (nothing while
    // disconnected).
    void LoadUsers();
    void FillOverview();

    void listBoxUsersClick();
    void btnChangePassClick();
    void btnDelUserClick();
    // Ticking or unticking the picked user's administrator role: stored at once.
    void checkSpravceClick();
    void btnNewUserClick();
    // Ticking or unticking the automatic login, or choosing its user.
    void checkAutoLogClick();
    // Stores the login settings in settings.ini and closes.
    void btnSaveClick();
    // Closes without storing anything.
    void btnStornoClick();

    // The automatic login as Save would store it.
    QString AutoLoginName() const { return m_autoLoginName; }
    int AutoLoginId() const { return m_autoLoginId; }

    QTabWidget *pageUsers;
    QWidget *tabUsers, *tabOverview, *tabSettings;
    QGroupBox *grpSeznam;
    QListWidget *listBoxUsers;
    QPushButton *btnDelUser;
    QCheckBox *checkSpravce;
    QGroupBox *grpChangePass;
    QLabel *lblNewPass, *lblNewPassConfirm;
    QLineEdit *editNewPass, *editNewPassConfirm;
    QPushButton *btnChangePass;
    QGroupBox *grpNewUser;
    QLabel *lblNewUserName, *lblNewUserPass, *lblNewUserPassConfirm;
    QLineEdit *editNewUserName, *editNewUserPass, *editNewUserPassConfirm;
    QPushButton *btnNewUser;
    QGroupBox *grpPrehled;
    QTableWidget *stringGridUsers;
    QGroupBox *grpSettings;
    QCheckBox *checkNoLog, *checkAutoLog, *checkCreateLog;
    QComboBox *comboAutoLog;
    QPushButton *btnSave, *btnStorno;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The picked user, or nullptr.
    const TUserOverview *pickedUser() const;
    void selectAutoLogin();
    // The automatic login chosen in the window (empty and 0: none).
    void setAutoLogin(const QString &name, int id);

    QList<TUserOverview> m_users;
    QString m_autoLoginName;
    int m_autoLoginId = 0;
    QString STR_PASS_CHANGED, STR_NO_USER_SELECTED, STR_PASS_DIFERENT, STR_DEL_USER_TEXT, STR_DEL_USER_CAPT,
        STR_USER_DELETED, STR_ADMIN_NO_DEL, STR_USER_CREATED, STR_USER_EXISTS, STR_NONAME_PASS,
        STR_LAST_ADMIN, STR_ROLE_CHANGED;
};
