/*
 * Makes a user who logged in with the initial password choose a new one before the login goes on.
 * ChangeInitialPassword runs Tfrm_newPassword modally for one user ID. The dialog checks the two
 * typed fields with NewPasswordFault and stores the password through the user data module. It
 * accepts only when a row was changed. Its texts come from the language file each time the program
 * shows it.
 */
#include "users/newPassword.h"

#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/passwordhash.h"
#include "data/datmod_user.h"
#include "users/login.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// The language-file section from which Jazyk reads every text of this dialog except the OK and
// Storno captions.
const QString section = QStringLiteral("frmNewPassword");
} // namespace

bool ChangeInitialPassword(int id, QWidget *parent)
{
    Tfrm_newPassword dialog(id, parent);
    // The dialog lives on the stack only while exec() runs; any result but Accepted, including a
    // window closed from its frame, gives false.
    return dialog.exec() == QDialog::Accepted;
}

Tfrm_newPassword::Tfrm_newPassword(int userId, QWidget *parent)
    : QDialog(parent),
      lblInfo(new QLabel(this)),
      lblNewPass(new QLabel(QStringLiteral("Nové heslo:"), this)),
      lblNewPassConfirm(new QLabel(QStringLiteral("Heslo znovu:"), this)),
      editNewPass(NewPasswordEdit(this)),
      editNewPassConfirm(NewPasswordEdit(this)),
      btnOk(new QPushButton(QStringLiteral("OK"), this)),
      btnStorno(new QPushButton(QStringLiteral("Storno"), this)),
      m_userId(userId)
{
    setObjectName(QStringLiteral("frm_newPassword"));
    setWindowTitle(QStringLiteral("Nové heslo"));
    lblInfo->setWordWrap(true);
    lblNewPass->setBuddy(editNewPass);
    lblNewPassConfirm->setBuddy(editNewPassConfirm);
    // Enter in either field presses OK.
    btnOk->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(lblNewPass, 0, 0);
    grid->addWidget(editNewPass, 0, 1);
    grid->addWidget(lblNewPassConfirm, 1, 0);
    grid->addWidget(editNewPassConfirm, 1, 1);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addLayout(grid);
    layout->addLayout(NewButtonRow({btnOk, btnStorno}));
    setMinimumWidth(360);

    connect(btnOk, &QPushButton::clicked, this, &Tfrm_newPassword::btnOkClick);
    connect(btnStorno, &QPushButton::clicked, this, &Tfrm_newPassword::btnStornoClick);
}

void Tfrm_newPassword::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    auto text = [&file](const char *key) { return file.Text(section, QLatin1String(key)); };
    setWindowTitle(text("Caption"));
    // The info text and the too-short message get PasswordMinLength in their %1, so the number
    // shown always follows the constant.
    lblInfo->setText(text("Info").arg(PasswordMinLength));
    lblNewPass->setText(text("Heslo"));
    lblNewPassConfirm->setText(text("Heslo2"));
    btnOk->setText(file.Text(QStringLiteral("CommonStrings"), QStringLiteral("btnOk")));
    btnStorno->setText(file.Text(QStringLiteral("CommonStrings"), QStringLiteral("btnStorno")));
    STR_PASS_DIFERENT = text("STR_PASS_DIFERENT");
    STR_PASS_SHORT = text("STR_PASS_SHORT").arg(PasswordMinLength);
    STR_PASS_INITIAL = text("STR_PASS_INITIAL");
    STR_USER_GONE = text("STR_USER_GONE");
}

void Tfrm_newPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
        // As high as the explanation needs in the language chosen.
        adjustSize();
        // The first field gets the focus after the size is set.
        editNewPass->setFocus();
    }
}

void Tfrm_newPassword::FormShow()
{
    Jazyk(Settings.Language);
}

void Tfrm_newPassword::btnOkClick()
{
    const QString password = editNewPass->text();
    // NewPasswordFault checks both fields; the message follows its result: Different, Initial, or
    // otherwise the too-short text.
    const TNewPasswordFault fault = NewPasswordFault(password, editNewPassConfirm->text());
    if (fault != TNewPasswordFault::None) {
        Dialogs().ShowText(fault == TNewPasswordFault::Different ? STR_PASS_DIFERENT
                           : fault == TNewPasswordFault::Initial ? STR_PASS_INITIAL
                                                                 : STR_PASS_SHORT);
        // Both fields keep what was typed; only the focus goes back to the first.
        editNewPass->setFocus();
        return;
    }
    bool changed = false;
    // A lost connection keeps the window open with what was typed.
    if (!RunDatabaseWork([&] { changed = DataModule_user().SetPassword(m_userId, password); }))
        return;
    // When SetPassword reports false, no row changed for m_userId; the dialog closes rejected, so
    // the login that opened it ends.
    if (!changed) {
        // Another workstation deleted the user meanwhile.
        Dialogs().ShowText(STR_USER_GONE);
        reject();
        return;
    }
    // Accepted only after the new password was stored, and ChangeInitialPassword then returns
    // true.
    accept();
}

void Tfrm_newPassword::btnStornoClick()
{
    reject();
}
