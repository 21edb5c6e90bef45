#pragma once
// The invoice window: issues a new invoice (for a rental or free), edits or shows one.
#include "data/datmod_faktur.h"
#include "invoicing/fakturacalc.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QSqlRecord;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TAmountEdit;

class Tfrm_vystavFakt : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_vystavFakt(QWidget *parent = nullptr);

    // What the caller hands over before showing the window.
    QString Rezim;                // "INSERT_FROM_RENT", "INSERT_CLEAR", "EDIT" or "SHOW"
    TOdberatel Odberatel;         // the buyer
    bool OdberatelEvidovan = false; // the buyer has a customer record (Odberatel.Id)
    double Cena = 0;              // price of a new invoice
    int Sleva = 0;                // its discount in per cent (already contained in the price)
    int IdVyp = 0;                // the rental of a new invoice, 0 for none
    QString TextFaktury;          // the text of a new invoice
    int IdFakt = 0;               // EDIT, SHOW: the invoice
    int CisFakt = 0;              // EDIT, SHOW: its number

    // After a new invoice was written: its print preview (with the question whether it stays).
    std::function<void(int invoiceId, int rentId)> PrintNewInvoice;
    // After any write: the invoice book rebuilds its list.
    std::function<void()> InvoicesChanged;

    void Jazyk(const QString &languageFile);
    // Hands over a rental of the rentals list (its RENT row) for mode "INSERT_FROM_RENT": the
    // buyer (from the customer's record when the rental has one), price, discount, ID and the
    // invoice text with the rental's period.
    void SetFromRent(const QSqlRecord &rent);
    // Prepares the window for the mode and shows it modally.
    void Open();
    // Prepares the window for the mode (each time it is shown).
    void FormActivate();
    void btnSaveClick();
    void VypoctiCenu();
    void zmenaZakaznika(int index);
    void nacteniZakazniku();
    void comboFormaChange();
    void comboUctyChange();
    void pageZakaznikChange();
    // The price box was left: its value rounded to the configured step.
    void editCenaExit();

    // Controls.
    QTabWidget *pageZakaznik;
    QWidget *TabSheet1, *TabSheet2;
    QComboBox *comboJmenoZak, *comboFirmaZak;
    QLineEdit *editIco, *editDic, *editUlice, *editCislo, *editMesto, *editPsc;
    QLineEdit *editNovyZakJmeno, *editNovyZakFirma, *editNovyZakIco, *editNovyZakDic, *editNovyZakUlice,
        *editNovyZakCislo, *editNovyZakMesto, *editNovyZakPsc;
    QLineEdit *editCisloFakt;
    QComboBox *comboForma, *comboUcty;
    QLineEdit *editCisloUctu;
    QDateEdit *datumVystaveni, *datumUzp, *datumSplatnosti;
    TAmountEdit *editCena, *editCenaBez;
    QLineEdit *editDph, *editSleva;
    QPlainTextEdit *memoText;
    QPushButton *btnSave, *btnStorno;

    // Texts of the window's messages.
    QString STR_TEXT, STR_FALSE_NUMBER, STR_NOFILL_CUSTOMERS, STR_RENT_INVOICED, STR_SAVE_ERROR, STR_WRONG_NUMBER, STR_NO_ACCOUNT, STR_NO_QR;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<QWidget *> inputs() const;
    void showPrices(double price);
    // Selects the account whose number the invoice keeps (adding it when the lessor no
    // longer has it).
    void selectAccount(const QString &number);
    // The values of the window as an invoice row; false (after a message) when something
    // must be corrected first.
    bool collect(TInvoiceRow &row);
    // Puts a fresh number proposal into the number box after a refused one.
    void proposeNumber();

    QLabel *lblCena, *lblCenaBez, *lblDph, *lblUzp, *lblUcty, *lblCisloUctu;
    QList<QPair<QLabel *, QString>> m_labels; // language key of each label
    QList<TOdberatel> m_buyers;
    TLessor m_lessor;
    QList<int> m_accounts; // lessor account (0..2) of each comboUcty entry, -1 for a stored one
    int m_rememberedNumber = 0;
    int m_shownDiscount = 0;
    // The invoice's VAT rate: the one it was issued with, for a new one today's (0 without VAT).
    int m_vatRate = 0;
    // The amounts an edited invoice holds: kept unless its price is changed here.
    std::optional<TInvoicePrices> m_storedPrices;
    bool m_filling = false;
    QString m_caption, m_cenaText, m_cenaSDphText;
};
