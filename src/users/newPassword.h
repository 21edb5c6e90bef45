#pragma once
// The new password that a login with the initial password must choose before it goes on.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// Opens Tfrm_newPassword modally for user `id`; true when a new password was stored. Closed
// or cancelled, it stores nothing and the login goes no further.
bool ChangeInitialPassword(int id, QWidget *parent = nullptr);

class Tfrm_newPassword : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_newPassword(int userId, QWidget *parent = nullptr);

    void Jazyk(const QString &languageFile);
    // Loads the texts.
    void FormShow();
    // Refuses two different passwords, the initial one and one shorter than PasswordMinLength,
    // keeping what was typed; otherwise stores the new password (its hash with a salt of its
    // own), commits and closes accepted.
    void btnOkClick();
    // Closes without storing anything: the login ends.
    void btnStornoClick();

    QLabel *lblInfo;
    QLabel *lblNewPass, *lblNewPassConfirm;
    QLineEdit *editNewPass, *editNewPassConfirm;
    QPushButton *btnOk, *btnStorno;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_userId;
    QString STR_PASS_DIFERENT, STR_PASS_SHORT, STR_PASS_INITIAL, STR_USER_GONE;
};
