/*
 * Detects a first start and runs a four-step wizard for the lessor's details, contact, VAT,
 * account, currency and the administrator's password. The constructor reads the lessor's row once
 * into m_lessor and fills every edit from it. btnLaterClick puts a step's edits back from that
 * copy and records the step in m_later. On Next, validateCurrentPage checks the step and removes
 * it from m_later again. On the password step it calls save, which writes only the steps not in
 * m_later, together with the password hash, and then the settings.
 */
#include "settings/firstStart.h"

#include "app/bankaccount.h"
#include "app/companyid.h"
#include "app/dialogs.h"
#include "app/errors.h"
#include "app/globalres.h"
#include "app/passwordhash.h"
#include "data/datmod_user.h"
#include "app/texttemplate.h"
#include "users/login.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Language-file section shared by Jazyk and text().
const QString section = QStringLiteral("frmFirstStart");
// The VAT rate a new shop is offered.
constexpr int ProposedVatRate = 21;
constexpr int CurrencyMaxLength = 8;

// Sets the object name and a character limit; the parent is replaced when newPage puts the edit on
// its page.
QLineEdit *newEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// A step with its edits one under another, each with its label on the left.
QWizardPage *newPage(QWizard *wizard, const QList<QPair<QLabel **, QWidget *>> &rows)
{
    auto *page = new QWizardPage(wizard);
    auto *grid = new QGridLayout(page);
    // Row i holds the label in column 0 and the field in column 1. The label is created here and
    // written through the pointer into the wizard's member, so members such as lblFirma exist only
    // after newPage.
    for (int i = 0; i < rows.size(); ++i) {
        QWidget *field = rows[i].second;
        field->setParent(page);
        if (rows[i].first) {
            *rows[i].first = new QLabel(page);
            (*rows[i].first)->setBuddy(field);
            grid->addWidget(*rows[i].first, i, 0);
            grid->addWidget(field, i, 1);
        } else {
            // A row without a label pointer, such as a checkbox or an info text, spans both
            // columns.
            grid->addWidget(field, i, 0, 1, 2);
        }
    }
    grid->setColumnStretch(1, 1);
    // An empty stretching row below the last one keeps the rows at the top of the page.
    grid->setRowStretch(rows.size(), 1);
    return page;
}
} // namespace

// Both must hold: an unset lessor whose administrator has already changed the password is not a
// first start.
bool IsFirstStart(const TDataModule_my &lessor, const TDataModule_user &users)
{
    if (!IsLessorUnset(lessor.ReadLessor()))
        return false;
    const std::optional<TUserRow> admin = users.Administrator();
    // False when there is no administrator row, or when its hash does not match InitialPassword.
    return admin && VerifyPassword(InitialPassword, admin->Heslo);
}

bool RunFirstStart(TDataModule_main &main, const TDataModule_user &users, QWidget *parent)
{
    bool first = false;
    int adminId = 0;
    const bool read = RunDatabaseWork([&] {
        first = IsFirstStart(TDataModule_my(main), users);
        if (first)
            adminId = users.Administrator()->Id;
    });
    // When the database read fails, no wizard runs and the start counts as not a first one.
    if (!read || !first)
        return false;
    Tfrm_firstStart wizard(main, adminId, parent);
    // Accepted only after Finish passed validateCurrentPage on the password step, which includes a
    // successful save().
    return Dialogs().RunDialog(wizard) == QDialog::Accepted;
}

Tfrm_firstStart::Tfrm_firstStart(TDataModule_main &main, int adminId, QWidget *parent)
    : QWizard(parent), m_main(main), m_adminId(adminId)
{
    setObjectName(QStringLiteral("frm_firstStart"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    // Custom button 1 is the "later" button, handled by btnLaterClick.
    setOption(QWizard::HaveCustomButton1);
    using L = TLessorLimits;
    editFirma = newEdit(this, "editFirma", L::Nazev);
    editJmeno = newEdit(this, "editJmeno", L::Jmeno);
    editIco = newEdit(this, "editIco", L::Ico);
    editDic = newEdit(this, "editDic", L::Dic);
    editUlice = newEdit(this, "editUlice", L::Ulice);
    editCislo = newEdit(this, "editCislo", L::Cislo);
    editMesto = newEdit(this, "editMesto", L::Mesto);
    editPsc = newEdit(this, "editPsc", L::Psc);
    editTel = newEdit(this, "editTel", L::Tel);
    editEmail = newEdit(this, "editEmail", L::Email);
    checkPlatceDPH = new QCheckBox(this);
    editDPH = newEdit(this, "editDPH", 3);
    editUcet = newEdit(this, "editUcet", L::UcetCislo);
    editMena = newEdit(this, "editMena", CurrencyMaxLength);
    lblPassInfo = new QLabel(this);
    lblPassInfo->setWordWrap(true);
    editNewPass = NewPasswordEdit(this);
    editNewPass->setObjectName(QStringLiteral("editNewPass"));
    editNewPassConfirm = NewPasswordEdit(this);
    editNewPassConfirm->setObjectName(QStringLiteral("editNewPassConfirm"));

    pageLessor = newPage(this, {{&lblFirma, editFirma}, {&lblJmeno, editJmeno}, {&lblIco, editIco}, {&lblDic, editDic}});
    pageContact = newPage(this, {{&lblUlice, editUlice}, {&lblCislo, editCislo}, {&lblMesto, editMesto},
                                 {&lblPsc, editPsc}, {&lblTel, editTel}, {&lblEmail, editEmail}});
    pageVat = newPage(this, {{nullptr, checkPlatceDPH}, {&lblDPH, editDPH}, {&lblUcet, editUcet}, {&lblMena, editMena}});
    pagePassword = newPage(this, {{nullptr, lblPassInfo}, {&lblNewPass, editNewPass}, {&lblNewPassConfirm, editNewPassConfirm}});
    setPage(PageLessor, pageLessor);
    setPage(PageContact, pageContact);
    setPage(PageVat, pageVat);
    setPage(PagePassword, pagePassword);
    setStartId(PageLessor);

    // Unticking only disables the rate edit and leaves its text; save ignores the rate while the
    // box is unticked.
    connect(checkPlatceDPH, &QCheckBox::toggled, editDPH, &QWidget::setEnabled);
    connect(this, &QWizard::customButtonClicked, this, [this](int which) {
        if (which == QWizard::CustomButton1)
            btnLaterClick();
    });
    // The password cannot wait.
    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        // Disabled on the password step; btnLaterClick refuses that step as well.
        button(QWizard::CustomButton1)->setEnabled(id != PagePassword);
        // Typing starts in the step's first field.
        if (QWizardPage *shown = page(id))
            if (auto *first = shown->findChild<QLineEdit *>())
                first->setFocus();
    });

    // What the database and the settings hold now.
    RunDatabaseWork([this] { m_lessor = TDataModule_my(m_main).ReadLessor(); });
    // Before the wizard is shown currentId() is -1, so fillFields fills every step.
    fillFields();
    Jazyk(Settings.Language);
    setMinimumWidth(520);
}

Tfrm_firstStart::~Tfrm_firstStart() = default;

QString Tfrm_firstStart::text(const char *key) const
{
    // Opens the language file last given to Jazyk; used for messages built in validateCurrentPage.
    return TLanguageFile(m_language).Text(section, QLatin1String(key));
}

void Tfrm_firstStart::Jazyk(const QString &languageFile)
{
    m_language = languageFile;
    const TLanguageFile file(languageFile);
    const auto t = [&file](const char *key) { return file.Text(section, QLatin1String(key)); };
    setWindowTitle(t("Caption"));
    const QList<QPair<QWizardPage *, const char *>> pages = {
        {pageLessor, "Lessor"}, {pageContact, "Contact"}, {pageVat, "Vat"}, {pagePassword, "Password"}};
    for (const auto &[page, key] : pages) {
        page->setTitle(t(key));
        // Each page's subtitle key is its title key plus "Info", for example "Lessor" gives
        // "LessorInfo".
        page->setSubTitle(t((QByteArray(key) + "Info").constData()));
    }
    const QList<QPair<QLabel *, const char *>> labels = {
        {lblFirma, "Firma"}, {lblJmeno, "Jmeno"}, {lblIco, "Ico"}, {lblDic, "Dic"}, {lblUlice, "Ulice"},
        {lblCislo, "Cislo"}, {lblMesto, "Mesto"}, {lblPsc, "Psc"}, {lblTel, "Tel"}, {lblEmail, "Mail"},
        {lblDPH, "Dph"}, {lblUcet, "Ucet"}, {lblMena, "Mena"}, {lblNewPass, "Heslo"}, {lblNewPassConfirm, "Heslo2"}};
    for (const auto &[label, key] : labels)
        label->setText(t(key));
    checkPlatceDPH->setText(t("PlatceDph"));
    // The password hint's %1 becomes PasswordMinLength.
    lblPassInfo->setText(t("PasswordText").arg(PasswordMinLength));
    setButtonText(QWizard::CustomButton1, t("btnLater"));
    setButtonText(QWizard::NextButton, t("btnNext"));
    setButtonText(QWizard::BackButton, t("btnBack"));
    setButtonText(QWizard::FinishButton, t("btnFinish"));
    setButtonText(QWizard::CancelButton, file.Text(QStringLiteral("CommonStrings"), QStringLiteral("btnStorno")));
}

void Tfrm_firstStart::fillFields()
{
    const int id = currentId();
    const auto set = [](QLineEdit *edit, const QString &value) { edit->setText(value); };
    // Fills only the shown step, or every step when id is -1.
    if (id == PageLessor || id == -1) {
        set(editFirma, m_lessor.NAZEV == NewDatabaseLessorName ? QString() : m_lessor.NAZEV);
        set(editJmeno, m_lessor.JMENO);
        set(editIco, m_lessor.ICO);
        set(editDic, m_lessor.DIC);
    }
    if (id == PageContact || id == -1) {
        set(editUlice, m_lessor.ULICE);
        set(editCislo, m_lessor.CISLO);
        set(editMesto, m_lessor.MESTO);
        set(editPsc, m_lessor.PSC);
        set(editTel, m_lessor.TEL2);
        set(editEmail, m_lessor.EMAIL);
    }
    if (id == PageVat || id == -1) {
        // VAT payer and currency come from the settings, but the rate edit always offers
        // ProposedVatRate, not Settings.VatRate.
        checkPlatceDPH->setChecked(Settings.VatPayer);
        editDPH->setEnabled(Settings.VatPayer);
        set(editDPH, QString::number(ProposedVatRate));
        set(editUcet, m_lessor.UCET_CISLO[0]);
        set(editMena, Settings.Currency);
    }
}

void Tfrm_firstStart::btnLaterClick()
{
    // The id is taken before next() moves the wizard to another step.
    const int id = currentId();
    if (id == PagePassword)
        return;
    // The step's edits are reset to the values read at opening, so they pass the checks that
    // next() runs.
    fillFields();
    next();
    // After going on: going on normally counts a step as done.
    m_later.insert(id);
}

bool Tfrm_firstStart::validateCurrentPage()
{
    const auto refuse = [](const QString &message, QLineEdit *edit) {
        Dialogs().ShowText(message);
        edit->setFocus();
        return false;
    };
    switch (currentId()) {
    case PageLessor:
        // An empty IČO is allowed; only a filled one must pass IsValidIco.
        if (!editIco->text().trimmed().isEmpty() && !IsValidIco(editIco->text()))
            return refuse(FormatTemplate(text("STR_ICO_WRONG"), {editIco->text()}), editIco);
        break;
    case PageVat: {
        bool whole = false;
        // A rate that is not a whole number, for example "12.5", leaves whole false.
        const int rate = editDPH->text().trimmed().toInt(&whole);
        // The rate is checked only while the box is ticked: an unticked box accepts any text.
        if (checkPlatceDPH->isChecked() && (!whole || rate < 0 || rate > MaxVatRate))
            return refuse(FormatTemplate(text("STR_DPH_WRONG"), {editDPH->text(), QString::number(MaxVatRate)}), editDPH);
        if (!editUcet->text().trimmed().isEmpty() && !CzechIban(editUcet->text()))
            return refuse(FormatTemplate(text("STR_UCET_WRONG"), {editUcet->text()}), editUcet);
        break;
    }
    case PagePassword: {
        const TNewPasswordFault fault = NewPasswordFault(editNewPass->text(), editNewPassConfirm->text());
        if (fault != TNewPasswordFault::None) {
            const TLanguageFile file(m_language);
            // Picks the message for the password fault; each message gets PasswordMinLength as %1.
            const QString key = fault == TNewPasswordFault::Different ? QStringLiteral("STR_PASS_DIFERENT")
                                : fault == TNewPasswordFault::Initial ? QStringLiteral("STR_PASS_INITIAL")
                                                                      : QStringLiteral("STR_PASS_SHORT");
            return refuse(file.Text(QStringLiteral("frmNewPassword"), key).arg(PasswordMinLength), editNewPass);
        }
        // The password step ends here: on false from save the wizard stays on this step, and
        // m_later is left as it was.
        return save();
    }
    default:
        break;
    }
    // Gone on normally, a step left for later before counts again.
    m_later.remove(currentId());
    return true;
}

bool Tfrm_firstStart::save()
{
    // Starts from the row read at opening, so steps left for later keep their stored values.
    TLessor lessor = m_lessor;
    if (!m_later.contains(PageLessor)) {
        // An empty company name keeps the stored one.
        if (!editFirma->text().trimmed().isEmpty())
            lessor.NAZEV = editFirma->text().trimmed();
        lessor.JMENO = editJmeno->text().trimmed();
        lessor.ICO = editIco->text().trimmed();
        lessor.DIC = editDic->text().trimmed();
    }
    if (!m_later.contains(PageContact)) {
        lessor.ULICE = editUlice->text().trimmed();
        lessor.CISLO = editCislo->text().trimmed();
        lessor.MESTO = editMesto->text().trimmed();
        lessor.PSC = editPsc->text().trimmed();
        lessor.TEL2 = editTel->text().trimmed();
        lessor.EMAIL = editEmail->text().trimmed();
    }
    // The VAT step's flag also decides below whether the settings take the VAT and currency
    // values.
    const bool vatStep = !m_later.contains(PageVat);
    if (vatStep)
        lessor.UCET_CISLO[0] = editUcet->text().trimmed();
    // Hashed before the transaction: the work factor takes a moment.
    const QString hash = HashPassword(editNewPass->text());
    try {
        // The lessor's row and the administrator's hash are written through the same call. A hash
        // write that reports 0 means no user row with m_adminId was updated; it throws, and the
        // catch below shows the message and keeps the wizard open.
        TDataModule_my(m_main).UpdateLessor(lessor, [this, &hash](const QSqlDatabase &db) {
            if (WritePasswordHash(db, m_adminId, hash) == 0)
                throw EDatabaseError(QStringLiteral("no user %1").arg(m_adminId),
                                     TLanguageFile(m_language).Text(QStringLiteral("frmNewPassword"),
                                                                    QStringLiteral("STR_USER_GONE")));
        });
    } catch (const EDatabaseError &error) {
        ShowFailure(LanguageString.STR_SAVE_FAILED, error);
        return false;
    }
    // m_lessor takes the written row only after the database write succeeded.
    m_lessor = lessor;
    if (vatStep) {
        Settings.VatPayer = checkPlatceDPH->isChecked();
        if (Settings.VatPayer)
            Settings.VatRate = editDPH->text().trimmed().toInt();
        if (!editMena->text().trimmed().isEmpty())
            Settings.Currency = editMena->text().trimmed();
    }
    try {
        // The settings are written only after the database write; if this fails, the message is
        // shown and save returns false.
        WriteSettings();
    } catch (const ELormenError &error) {
        Dialogs().ShowError(error.message());
        return false;
    }
    return true;
}
