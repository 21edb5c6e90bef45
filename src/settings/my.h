#pragma once
// The lessor window: the shop's own details (one database row), its three bank accounts and
// standing legal text, the logo of printed documents, the VAT switches, the invoice due
// period and the contract text templates with the one offered first.
#include "data/datmod_my.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDataModule_main;
class Tfrm_TextSmlouvy;

// The VAT rate as typed: an empty value, or one below 0 or above 100, is 19; nullopt when it
// is not a whole number.
std::optional<int> VatRateFromText(const QString &text);
// The due period in days as typed: an empty value is 30; nullopt when it is not a whole
// number from 0 to MaxDueDays (settings.h).
std::optional<int> DueDaysFromText(const QString &text);

class Tfrm_my : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_my(TDataModule_main &main, QWidget *parent = nullptr);
    ~Tfrm_my() override;

    QTabWidget *tabs;
    QWidget *tab1, *tab2;
    // First tab
    QGroupBox *grpZakladni, *grpKontakt, *grpBanka, *grpOstatni, *grpLogo;
    QLabel *lblFirma, *lblJmeno, *lblIco, *lblDic, *lblUlice, *lblCislo, *lblMesto, *lblPsc;
    QLineEdit *editFirma, *editJmeno, *editIco, *editDic, *editUlice, *editCislo, *editMesto, *editPsc;
    QLabel *lblTel1, *lblTel2, *lblTel3, *lblEmail, *lblWeb;
    QLineEdit *editTel1, *editTel2, *editTel3, *editEmail, *editWeb;
    QLabel *lblPopisUctu, *lblCisloUctu;
    QLineEdit *editPopisU1, *editPopisU2, *editPopisU3, *editCisloU1, *editCisloU2, *editCisloU3;
    QCheckBox *checkPlatceDPH;
    QLabel *lblDPH, *lblSplatnostFakt;
    QLineEdit *editDPH, *editSplatnostFakt;
    QLabel *imgLogo, *lblPixels;
    QCheckBox *checkStretch, *checkCenter, *checkUse;
    QPushButton *btnVybrat;
    // Second tab
    QGroupBox *grpTextZakon, *grpTextSmlouva;
    QLabel *lblTextZakonInfo, *lblTextSmlouvaPopis, *lblTextSmlouvaText, *lblStandardTextSmlouva;
    QPlainTextEdit *memoTextZakon, *richTextSmlouvy;
    QComboBox *comboPopisSmlouvy, *comboPopisSmlouvy2;
    QPushButton *btnNovaSmlouva, *btnUpravSmlouvu, *btnSmazSmlouvu;
    QPushButton *btnSave, *btnCancel;

    // The logo file chosen and not saved yet.
    QString PendingLogoPath() const { return m_logoPath; }
    // The templates as the lists show them (ID order).
    const QList<TTextSmlouv> &Texts() const { return m_texts; }

    // Runs the template editor; tests answer it without a modal loop.
    std::function<int(Tfrm_TextSmlouvy &)> RunEditor;
    // The VAT-payer flag changed (the invoice book reloads its captions).
    std::function<void()> VatPayerChanged;

    void Jazyk(const QString &languageFile);
    // Every showing: templates, logo, VAT and due period from the settings, the lessor's row.
    void FormActivate();
    // Rebuilds both template lists, keeping the templates chosen when they still exist
    // (`showId`: the template to show, 0 for the one shown now).
    void ZobrazTypySmlouv(int showId = 0);
    // Shows the text of the template chosen in comboPopisSmlouvy.
    void ZobrazTextSmlouvy();
    void comboPopisSmlouvyChange();

    void btnVybratClick();
    void checkStretchClick();
    void checkPlatceDPHClick();
    void btnNovaSmlouvaClick();
    void btnUpravSmlouvuClick();
    void btnSmazSmlouvuClick();
    // Refuses a VAT rate or due period that is not a whole number (nothing written); writes the
    // lessor's row in one statement, then the settings, and closes. A database failure is
    // shown and the window stays open with what was typed.
    void btnSaveClick();

    // The template chosen in a list (nullptr for none).
    const TTextSmlouv *ChosenText(const QComboBox *combo) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showLogo();
    QString text(const char *key) const;
    // The shared "at least one must stay" message (section "CommonStrings").
    QString minOneRecordText() const;
    int runEditor(const QString &mode, const TTextSmlouv &template_);

    TDataModule_main &m_main;
    std::unique_ptr<TDataModule_my> m_data;
    QList<TTextSmlouv> m_texts;
    QString m_logoPath;
    QImage m_logo;
    QString m_language;
};
