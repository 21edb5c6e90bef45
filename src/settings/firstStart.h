#pragma once
// The shop's set-up on the first start on a new database: the lessor's details, address and
// contact, VAT, bank account and currency, and the administrator's own password, step by step
// before the main window opens. Every step but the password can be left for later.
#include "data/datmod_my.h"

#include <QSet>
#include <QWizard>

class QCheckBox;
class QLabel;
class QLineEdit;
class TDataModule_main;
class TDataModule_user;

// A first start on a new database: the lessor's row is still unset (IsLessorUnset) and the
// administrator still has the initial password.
bool IsFirstStart(const TDataModule_my &lessor, const TDataModule_user &users);

// On a first start runs the set-up (through the dialog seam) and returns true when it was
// finished; false at once on any other start. Closed, it stores nothing: the next start asks
// again, and the login still asks the administrator for a new password.
bool RunFirstStart(TDataModule_main &main, const TDataModule_user &users, QWidget *parent = nullptr);

class Tfrm_firstStart : public QWizard
{
    Q_OBJECT
public:
    enum TPage { PageLessor, PageContact, PageVat, PagePassword };

    // The set-up of the lessor's row of `main` and of the administrator (user `adminId`).
    Tfrm_firstStart(TDataModule_main &main, int adminId, QWidget *parent = nullptr);
    ~Tfrm_firstStart() override;

    QWizardPage *pageLessor, *pageContact, *pageVat, *pagePassword;
    QLabel *lblFirma, *lblJmeno, *lblIco, *lblDic;
    QLineEdit *editFirma, *editJmeno, *editIco, *editDic;
    QLabel *lblUlice, *lblCislo, *lblMesto, *lblPsc, *lblTel, *lblEmail;
    QLineEdit *editUlice, *editCislo, *editMesto, *editPsc, *editTel, *editEmail;
    QCheckBox *checkPlatceDPH;
    QLabel *lblDPH, *lblUcet, *lblMena;
    QLineEdit *editDPH, *editUcet, *editMena;
    QLabel *lblPassInfo, *lblNewPass, *lblNewPassConfirm;
    QLineEdit *editNewPass, *editNewPassConfirm;

    void Jazyk(const QString &languageFile);
    // Leaves the step shown for later: what was typed on it is put back as it was, nothing of
    // it is stored, and the next step comes.
    void btnLaterClick();
    // The steps left for later.
    const QSet<int> &LeftForLater() const { return m_later; }

    // Each step's check when going on: an IČO with a wrong check digit, a VAT rate that is no
    // whole number from 0 to 100, an account no payment could reach and a refused password are
    // told and keep the step open with what was typed. The last step stores everything.
    bool validateCurrentPage() override;

private:
    // The steps' fields as they were when the window opened.
    void fillFields();
    // The lessor's row and the administrator's password in one transaction, then the settings;
    // false (after the message) when either failed.
    bool save();
    QString text(const char *key) const;

    TDataModule_main &m_main;
    int m_adminId;
    TLessor m_lessor;
    QSet<int> m_later;
    QString m_language;
};
