/*
 * The customer window: four tabs for the details, the notes, the rental history and a financial
 * overview, opened modally in the mode held in Rezim. OpenCustomerEditor sets Rezim and
 * IdZakaznika and runs RunModal. The first show then calls FormActivate, which reloads the
 * customer types, enables or disables the inputs by mode, and either clears them (INSERT) or fills
 * them from ReadCustomer. The history and overview tabs load only when first shown and reload
 * after DataRefreshed. btnSaveClick checks the name or company and the discount, then inserts or
 * updates the record and accepts the dialog. TVypujckyZakaznikaModel colours overdue rentals in
 * the history.
 */
#include "customers/zakaznik.h"
#include "app/amount.h"
#include "app/changeright.h"
#include "app/clock.h"
#include "app/controls.h"
#include "app/datetext.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/instance.h"
#include "app/searchcombo.h"
#include "app/textlimit.h"
#include "app/texttemplate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Section of the language file read by Jazyk.
const QString section = QStringLiteral("frmCustomer");
// Rezim values that allow editing. Any other value, an empty one included, opens the window
// read-only with Save disabled.
const QString modeInsert = QStringLiteral("INSERT");
const QString modeEdit = QStringLiteral("EDIT");
// Foreground colour of an overdue row in the history grid.
const QColor overdueColour(255, 0, 0);

} // namespace

// ---------------------------------------------------------------- the history's rows

bool TVypujckyZakaznikaModel::PoTerminu(int row) const
{
    // A row is overdue only when STAV_PUJC is 1 and its PUJC_DO lies before Now(). For example,
    // status 1 with PUJC_DO yesterday gives true, and status 2 with the same date gives false.
    if (Value(row, QStringLiteral("STAV_PUJC")).toInt() != 1)
        return false;
    // An empty or unreadable PUJC_DO gives an invalid QDateTime, so that row is never overdue.
    const QDateTime end = Value(row, QStringLiteral("PUJC_DO")).toDateTime();
    return end.isValid() && end < Now();
}

// Only the foreground role is overridden. A row that is not overdue gets an empty QVariant, so the
// view's default colour applies rather than any foreground from TRentListModel; every other role
// goes to the base model.
QVariant TVypujckyZakaznikaModel::data(const QModelIndex &item, int role) const
{
    if (role == Qt::ForegroundRole && item.isValid())
        return PoTerminu(item.row()) ? QVariant(overdueColour) : QVariant();
    return TRentListModel::data(item, role);
}

// ---------------------------------------------------------------- the window

Tfrm_zakaznik::Tfrm_zakaznik(QWidget *parent)
    : QDialog(parent), RunModal([](QDialog &dialog) { return dialog.exec(); })
{
    // RunModal defaults to exec() in the initialiser. It is a member so OpenCustomerEditor goes
    // through it rather than calling exec directly.
    setObjectName(QStringLiteral("frm_zakaznik"));
    setWindowTitle(QStringLiteral("Zákazník"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The tab order fixes the indices used elsewhere: 2 is the history and 3 the overview, in
    // setTabVisible and PageControlChange. Reordering the tabs here breaks both.
    AddTabPages(PageControl, {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4},
                {QStringLiteral("Údaje"), QStringLiteral("Poznámky"), QStringLiteral("Vypůjčené zboží"),
                 QStringLiteral("Finanční přehled")});
    // Connected after the tabs are added, so adding them does not call PageControlChange.
    connect(PageControl, &QTabWidget::currentChanged, this, &Tfrm_zakaznik::PageControlChange);
    buildMainPage();
    buildNotesPage();
    buildHistoryPage();
    buildFinancePage();

    // NewSaveCancelRow creates both buttons into btnSave and btnStorno. Only Save is connected
    // here.
    auto *buttons = NewSaveCancelRow(this, btnSave, btnStorno);
    connect(btnSave, &QPushButton::clicked, this, &Tfrm_zakaznik::btnSaveClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    resize(1000, 640);

    // Default Czech texts until Jazyk replaces them. fillPrintChoice needs them at once. The %d in
    // TiskDodaci is filled by FormatTemplate with the address number.
    Texty.TiskFakturacni = QStringLiteral("Fakturační adresa");
    Texty.TiskDodaci = QStringLiteral("Dodací adresa %d");
    fillPrintChoice();
}

Tfrm_zakaznik::~Tfrm_zakaznik()
{
    // Withdraws this window from TProgramInstance, which SetCustomerEditor registers it with.
    TProgramInstance<Tfrm_zakaznik>::Forget(this);
}

void Tfrm_zakaznik::buildMainPage()
{
    using Z = TZakaznikUdaje;
    // One validator, owned by the dialog, serves the ICQ edit and the three telephone edits. It
    // accepts digits, plus, slash and space, and the empty text.
    auto *phoneCharacters = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+/ ]*")), this);

    grpKontakt = new QGroupBox(QStringLiteral("Kontaktní údaje:"), TabSheet1);
    // Each edit's length limit comes from the matching TZakaznikUdaje maximum.
    editJmeno = NewLineEdit(QStringLiteral("editJmeno"), Z::JmenoMax, grpKontakt);
    editIcq = NewLineEdit(QStringLiteral("editIcq"), Z::IcqMax, grpKontakt);
    editTel1 = NewLineEdit(QStringLiteral("editTel1"), Z::TelMax, grpKontakt);
    editTel2 = NewLineEdit(QStringLiteral("editTel2"), Z::TelMax, grpKontakt);
    editTel3 = NewLineEdit(QStringLiteral("editTel3"), Z::TelMax, grpKontakt);
    editEmail = NewLineEdit(QStringLiteral("editEmail"), Z::EmailMax, grpKontakt);
    editWeb = NewLineEdit(QStringLiteral("editWeb"), Z::WebMax, grpKontakt);
    lblJmeno = NewLabel(QStringLiteral("lblJmeno"), QStringLiteral("Jméno a příjmení:"), grpKontakt, editJmeno);
    lblIcq = NewLabel(QStringLiteral("lblIcq"), QStringLiteral("ICQ:"), grpKontakt, editIcq);
    lblTel1 = NewLabel(QStringLiteral("lblTel1"), QStringLiteral("Mobilní telefon:"), grpKontakt, editTel1);
    lblTel2 = NewLabel(QStringLiteral("lblTel2"), QStringLiteral("Pevný telefon:"), grpKontakt, editTel2);
    lblTel3 = NewLabel(QStringLiteral("lblTel3"), QStringLiteral("FAX:"), grpKontakt, editTel3);
    lblEmail = NewLabel(QStringLiteral("lblEmail"), QStringLiteral("E-mail:"), grpKontakt, editEmail);
    lblWeb = NewLabel(QStringLiteral("lblWeb"), QStringLiteral("WWW stránky:"), grpKontakt, editWeb);
    // Telephone characters only, typed or pasted.
    for (QLineEdit *edit : {editIcq, editTel1, editTel2, editTel3})
        edit->setValidator(phoneCharacters);
    // The dialog's eventFilter adds and removes the at-sign aid when the e-mail edit gains and
    // loses focus.
    editEmail->installEventFilter(this);
    auto *contact = new QGridLayout(grpKontakt);
    const std::pair<QLabel *, QLineEdit *> contactRows[] = {{lblJmeno, editJmeno}, {lblTel1, editTel1}, {lblTel2, editTel2},
                                                            {lblTel3, editTel3},   {lblEmail, editEmail}, {lblWeb, editWeb},
                                                            {lblIcq, editIcq}};
    // Seven rows, one per entry of contactRows. The stretch on row 7 keeps the rows packed at the
    // top.
    for (int i = 0; i < 7; ++i) {
        contact->addWidget(contactRows[i].first, i, 0);
        contact->addWidget(contactRows[i].second, i, 1);
    }
    contact->setColumnStretch(1, 1);
    contact->setRowStretch(7, 1);

    grpFirma = new QGroupBox(QStringLiteral("Firemní údaje:"), TabSheet1);
    editFirma = NewLineEdit(QStringLiteral("editFirma"), Z::FirmaMax, grpFirma);
    editIco = NewLineEdit(QStringLiteral("editIco"), Z::IcoMax, grpFirma);
    editDic = NewLineEdit(QStringLiteral("editDic"), Z::DicMax, grpFirma);
    lblFirma = NewLabel(QStringLiteral("lblFirma"), QStringLiteral("Firma:"), grpFirma, editFirma);
    lblIco = NewLabel(QStringLiteral("lblIco"), QStringLiteral("IČO:"), grpFirma, editIco);
    lblDic = NewLabel(QStringLiteral("lblDic"), QStringLiteral("DIČ:"), grpFirma, editDic);
    auto *company = new QGridLayout(grpFirma);
    company->addWidget(lblFirma, 0, 0);
    // The company name spans columns 1–3, over the IČO and DIČ pair below it.
    company->addWidget(editFirma, 0, 1, 1, 3);
    company->addWidget(lblIco, 1, 0);
    company->addWidget(editIco, 1, 1);
    company->addWidget(lblDic, 1, 2);
    company->addWidget(editDic, 1, 3);
    company->setColumnStretch(1, 1);
    company->setColumnStretch(3, 1);

    grpOsobni = new QGroupBox(QStringLiteral("Osobní údaje:"), TabSheet1);
    editCisloOP = NewLineEdit(QStringLiteral("editCisloOP"), Z::CisloOpMax, grpOsobni);
    editVystaveniOP = NewLineEdit(QStringLiteral("editVystaveniOP"), Z::VydanoOpMax, grpOsobni);
    editRodneCis = NewLineEdit(QStringLiteral("editRodneCis"), Z::RodneCisMax, grpOsobni);
    // The minimum date of this edit stands for "no date": FormActivate shows it for an empty
    // value, and btnSaveClick stores it back as a null QDate.
    dtDenVydaniOP = NewDateEdit(QStringLiteral("dtDenVydaniOP"), grpOsobni, true);
    lblCisloOP = NewLabel(QStringLiteral("lblCisloOP"), QStringLiteral("Číslo občanského průkazu (dokladu):"), grpOsobni,
                          editCisloOP);
    lblVystaveniOP = NewLabel(QStringLiteral("lblVystaveniOP"), QStringLiteral("Vydáno OP (doklad):"), grpOsobni,
                              editVystaveniOP);
    lblDenVydaniOP = NewLabel(QStringLiteral("lblDenVydaniOP"), QStringLiteral("Datum vydání OP:"), grpOsobni, dtDenVydaniOP);
    lblRodneCis = NewLabel(QStringLiteral("lblRodneCis"), QStringLiteral("Rodné číslo:"), grpOsobni, editRodneCis);
    auto *personal = new QGridLayout(grpOsobni);
    personal->addWidget(lblCisloOP, 0, 0);
    personal->addWidget(editCisloOP, 0, 1);
    personal->addWidget(lblVystaveniOP, 1, 0);
    personal->addWidget(editVystaveniOP, 1, 1);
    personal->addWidget(lblDenVydaniOP, 2, 0);
    // Left-aligned so the date edit keeps its own width instead of stretching.
    personal->addWidget(dtDenVydaniOP, 2, 1, Qt::AlignLeft);
    personal->addWidget(lblRodneCis, 3, 0);
    personal->addWidget(editRodneCis, 3, 1);
    personal->setColumnStretch(1, 1);

    grpFakturAdresa = new QGroupBox(QStringLiteral("Fakturační adresa:"), TabSheet1);
    editFUlice = NewLineEdit(QStringLiteral("editFUlice"), Z::UliceMax, grpFakturAdresa);
    editFCislo = NewLineEdit(QStringLiteral("editFCislo"), Z::CisloMax, grpFakturAdresa);
    editFMesto = NewLineEdit(QStringLiteral("editFMesto"), Z::MestoMax, grpFakturAdresa);
    editFPsc = NewLineEdit(QStringLiteral("editFPsc"), Z::PscMax, grpFakturAdresa);
    lblFUlice = NewLabel(QStringLiteral("lblFUlice"), QStringLiteral("Ulice:"), grpFakturAdresa, editFUlice);
    lblFCislo = NewLabel(QStringLiteral("lblFCislo"), QStringLiteral("Číslo:"), grpFakturAdresa, editFCislo);
    lblFMesto = NewLabel(QStringLiteral("lblFMesto"), QStringLiteral("Město:"), grpFakturAdresa, editFMesto);
    lblFPsc = NewLabel(QStringLiteral("lblFPsc"), QStringLiteral("PSČ:"), grpFakturAdresa, editFPsc);
    auto *invoice = new QGridLayout(grpFakturAdresa);
    invoice->addWidget(lblFUlice, 0, 0);
    invoice->addWidget(editFUlice, 0, 1);
    invoice->addWidget(lblFCislo, 0, 2);
    invoice->addWidget(editFCislo, 0, 3);
    invoice->addWidget(lblFMesto, 1, 0);
    invoice->addWidget(editFMesto, 1, 1);
    invoice->addWidget(lblFPsc, 1, 2);
    invoice->addWidget(editFPsc, 1, 3);
    invoice->setColumnStretch(1, 3);
    invoice->setColumnStretch(3, 1);

    grpDodaciAdresa = new QGroupBox(QStringLiteral("Dodací adresy:"), TabSheet1);
    lblDUlice = NewLabel(QStringLiteral("lblDUlice"), QStringLiteral("Ulice:"), grpDodaciAdresa);
    lblDCislo = NewLabel(QStringLiteral("lblDCislo"), QStringLiteral("Číslo:"), grpDodaciAdresa);
    lblDMesto = NewLabel(QStringLiteral("lblDMesto"), QStringLiteral("Město:"), grpDodaciAdresa);
    lblDPsc = NewLabel(QStringLiteral("lblDPsc"), QStringLiteral("PSČ:"), grpDodaciAdresa);
    // Row 0 holds the column headers and column 0 the row labels, so each address n (0–2) sits in
    // row n+1, columns 1–4.
    auto *delivery = new QGridLayout(grpDodaciAdresa);
    delivery->addWidget(lblDUlice, 0, 1);
    delivery->addWidget(lblDCislo, 0, 2);
    delivery->addWidget(lblDMesto, 0, 3);
    delivery->addWidget(lblDPsc, 0, 4);
    for (int n = 0; n < 3; ++n) {
        const QString number = QString::number(n + 1);
        editDUlice[n] = NewLineEdit(QStringLiteral("editD%1Ulice").arg(number), Z::UliceMax, grpDodaciAdresa);
        editDCislo[n] = NewLineEdit(QStringLiteral("editD%1Cislo").arg(number), Z::CisloMax, grpDodaciAdresa);
        editDMesto[n] = NewLineEdit(QStringLiteral("editD%1Mesto").arg(number), Z::MestoMax, grpDodaciAdresa);
        editDPsc[n] = NewLineEdit(QStringLiteral("editD%1Psc").arg(number), Z::PscMax, grpDodaciAdresa);
        // Labelled "1:", "2:", "3:", each the buddy of its street edit.
        lblDodaci[n] = NewLabel(QStringLiteral("lblDodaci%1").arg(number), number + QLatin1Char(':'), grpDodaciAdresa,
                                editDUlice[n]);
        delivery->addWidget(lblDodaci[n], n + 1, 0);
        delivery->addWidget(editDUlice[n], n + 1, 1);
        delivery->addWidget(editDCislo[n], n + 1, 2);
        delivery->addWidget(editDMesto[n], n + 1, 3);
        delivery->addWidget(editDPsc[n], n + 1, 4);
    }
    delivery->setColumnStretch(1, 3);
    delivery->setColumnStretch(2, 1);
    delivery->setColumnStretch(3, 3);
    delivery->setColumnStretch(4, 1);

    grpOstatni = new QGroupBox(QStringLiteral("Ostatní:"), TabSheet1);
    comboTyp = new QComboBox(grpOstatni);
    comboTyp->setObjectName(QStringLiteral("comboTyp"));
    comboTyp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated fires only on the user's choice, not on setCurrentIndex. That is why filling the
    // form in FormActivate does not overwrite a customer's stored discount with the type's
    // default.
    connect(comboTyp, qOverload<int>(&QComboBox::activated), this, &Tfrm_zakaznik::comboTypChange);
    // At most three characters, enough for "100".
    editSleva = NewLineEdit(QStringLiteral("editSleva"), 3, grpOstatni);
    editSleva->setAlignment(Qt::AlignRight);
    // Fixed to the width of four zeros plus a 16-pixel margin.
    editSleva->setFixedWidth(editSleva->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    // A whole number from 0 to 100, typed or pasted.
    editSleva->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("(100|[1-9]?[0-9])?")), editSleva));
    // Its item data (0 for the invoice address, 1–3 for a delivery address) is what btnSaveClick
    // stores as TISK.
    comboTisk = new QComboBox(grpOstatni);
    comboTisk->setObjectName(QStringLiteral("comboTisk"));
    lblTyp = NewLabel(QStringLiteral("lblTyp"), QStringLiteral("Typ účtu:"), grpOstatni, comboTyp);
    lblSleva = NewLabel(QStringLiteral("lblSleva"), QStringLiteral("Sleva:"), grpOstatni, editSleva);
    lblProcent = NewLabel(QStringLiteral("lblProcent"), QStringLiteral("%"), grpOstatni);
    lblTisk = NewLabel(QStringLiteral("lblTisk"), QStringLiteral("Adresa na smlouvě:"), grpOstatni, comboTisk);
    auto *other = new QGridLayout(grpOstatni);
    other->addWidget(lblTyp, 0, 0);
    other->addWidget(comboTyp, 0, 1, 1, 2);
    other->addWidget(lblSleva, 1, 0);
    other->addWidget(editSleva, 1, 1);
    other->addWidget(lblProcent, 1, 2);
    other->addWidget(lblTisk, 2, 0);
    other->addWidget(comboTisk, 2, 1, 1, 2);
    other->setColumnStretch(3, 1);
    other->setRowStretch(3, 1);

    // The contact group spans rows 0–1 on the left, beside the company and personal groups. The
    // "other" group spans rows 2–3 on the right. The stretch on row 4 keeps everything at the top.
    auto *layout = new QGridLayout(TabSheet1);
    layout->addWidget(grpKontakt, 0, 0, 2, 1);
    layout->addWidget(grpFirma, 0, 1);
    layout->addWidget(grpOsobni, 1, 1);
    layout->addWidget(grpFakturAdresa, 2, 0);
    layout->addWidget(grpOstatni, 2, 1, 2, 1);
    layout->addWidget(grpDodaciAdresa, 3, 0);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setRowStretch(4, 1);
}

void Tfrm_zakaznik::buildNotesPage()
{
    grpPoznamky = new QGroupBox(QStringLiteral("Poznámky:"), TabSheet2);
    richPoznamky = new QPlainTextEdit(grpPoznamky);
    richPoznamky->setObjectName(QStringLiteral("richPoznamky"));
    // Tab moves the focus on instead of inserting a tab character.
    richPoznamky->setTabChangesFocus(true);
    // The TTextLimit is parented to the edit and caps it at PoznamkyMax.
    new TTextLimit(richPoznamky, TZakaznikUdaje::PoznamkyMax);
    auto *notes = new QVBoxLayout(grpPoznamky);
    notes->addWidget(richPoznamky);
    auto *layout = new QVBoxLayout(TabSheet2);
    layout->addWidget(grpPoznamky);
}

void Tfrm_zakaznik::buildHistoryPage()
{
    // Owned by the dialog; THistoryPage shows it.
    IBQVypujckyZakaznika = new TVypujckyZakaznikaModel(this);
    grpVypujcky = new THistoryPage(QStringLiteral("Vypůjčky zákazníka:"), QStringLiteral("gridRentCust"),
                                   IBQVypujckyZakaznika, RentsColumnFields, RentsColumnTypical, Settings.RentsColumns,
                                   TabSheet3);
    // The grid sorts through pointers into HistorieSort, so a header click changes the very fields
    // CustomerRentKeySql reads when Open runs.
    grpVypujcky->List->SetSort(&HistorieSort.Field, &HistorieSort.Desc);
    // Called with which kinds of rental to include. IdZakaznika and HistorieSort are read when the
    // call happens, not when the lambda is made.
    grpVypujcky->Open = [this](bool out, bool returned) {
        IBQVypujckyZakaznika->OpenKeys(TDataModule_zakaznik::CustomerRentKeySql(IdZakaznika, out, returned, HistorieSort));
    };
    // Supplies the numbers shown in the two boxes through OutText and ReturnedText.
    grpVypujcky->Counts = [this] {
        const TZakaznikPocty counts = DataModule_zakaznik().CustomerRentCounts(IdZakaznika);
        return std::pair{counts.Out, counts.Returned};
    };
    grpVypujcky->Sortable = RentSortable;
    grpVypujcky->Titles = RentsColumnTitles;
    // The %d receives the count from Counts.
    grpVypujcky->OutText = QStringLiteral("Momentálně půjčené (%d)");
    grpVypujcky->ReturnedText = QStringLiteral("Již vrácené (%d)");
    // Shorter names for the widgets THistoryPage created.
    checkVypujcene = grpVypujcky->checkVypujcene;
    checkVracene = grpVypujcky->checkVracene;
    gridRentCust = grpVypujcky->List->Grid;
    auto *layout = new QVBoxLayout(TabSheet3);
    layout->addWidget(grpVypujcky);
}

void Tfrm_zakaznik::buildFinancePage()
{
    grpFinance = new TOverviewPage(QStringLiteral("Finanční přehled zákazníka:"),
                                   QStringLiteral("Porovnat se zákazníkem:"), QStringLiteral("comboAllCustomers"), 28, 400,
                                   true, TabSheet4);
    grpFinance->Zadny = QStringLiteral("Žádný");
    // The list of customers to compare with, and how it is opened.
    grpFinance->Records = [] { return DataModule_zakaznik().IBQCustomersPorovnani; };
    grpFinance->OpenRecords = [] { DataModule_zakaznik().OpenCustomersPorovnani(); };
    // Any customer by name, company or company ID.
    grpFinance->Search = [](const QString &text) {
        QList<TSearchHit> hits;
        // At most HitLimit matches, each with an empty third field.
        for (const auto &[id, name] : DataModule_zakaznik().HledejPorovnani(text, TOverviewPage::HitLimit))
            hits.append({id, name, QString()});
        return hits;
    };
    grpFinance->Years = ReturnedYears;
    grpFinance->Figures = [](int id, int year) { return DataModule_zakaznik().CustomerYear(id, year); };
    // Uses what is typed in the edits, not the stored record.
    grpFinance->OwnName = [this] { return ownName(); };
    lblPorovnat = grpFinance->lblPorovnat;
    lblRok = grpFinance->lblRok;
    comboAllCustomers = grpFinance->comboAll;
    comboRok = grpFinance->comboRok;
    hledatPorovnani = grpFinance->hledatPorovnani;
    StringGrid = grpFinance->StringGrid;
    Chart = grpFinance->Chart;
    auto *layout = new QVBoxLayout(TabSheet4);
    layout->addWidget(grpFinance);
}

// The inputs switched on and off by mode and cleared for a new customer, the notes included
// (FormActivate then re-enables the notes).
QList<QWidget *> Tfrm_zakaznik::dataControls() const
{
    QList<QWidget *> controls = {editJmeno,       editIcq,      editTel1,      editTel2,   editTel3,   editEmail,
                                 editWeb,         editFirma,    editIco,       editDic,    editCisloOP, editVystaveniOP,
                                 dtDenVydaniOP,   editRodneCis, editFUlice,    editFCislo, editFMesto, editFPsc};
    for (int n = 0; n < 3; ++n)
        controls << editDUlice[n] << editDCislo[n] << editDMesto[n] << editDPsc[n];
    controls << comboTyp << editSleva << comboTisk << richPoznamky;
    return controls;
}

// The labels greyed out together with the inputs in view mode, the three numbered delivery labels
// included.
QList<QWidget *> Tfrm_zakaznik::dataLabels() const
{
    QList<QWidget *> labels = {lblJmeno,  lblIcq,    lblTel1,  lblTel2,   lblTel3,  lblEmail,   lblWeb,
                               lblFirma,  lblIco,    lblDic,   lblCisloOP, lblVystaveniOP, lblDenVydaniOP, lblRodneCis,
                               lblFUlice, lblFCislo, lblFMesto, lblFPsc,  lblDUlice, lblDCislo, lblDMesto,
                               lblDPsc,   lblTyp,    lblSleva, lblProcent, lblTisk};
    for (QLabel *label : lblDodaci)
        labels << label;
    return labels;
}

void Tfrm_zakaznik::fillPrintChoice()
{
    // currentIndex is -1 while the combo is empty, as on the call from the constructor, so qMax
    // turns it into 0. Afterwards a rebuild keeps the chosen row: after a language change, row 2
    // stays selected.
    const int current = qMax(0, comboTisk->currentIndex());
    comboTisk->clear();
    comboTisk->addItem(Texty.TiskFakturacni, 0);
    for (int n = 1; n <= 3; ++n)
        comboTisk->addItem(FormatTemplate(Texty.TiskDodaci, {QString::number(n)}), n);
    comboTisk->setCurrentIndex(current);
}

// ---------------------------------------------------------------- opening

void Tfrm_zakaznik::showEvent(QShowEvent *event)
{
    // The database went away as the window opened, or the customer is gone: the window
    // closes again with nothing typed into it yet.
    if (!event->spontaneous())
        OpenOrClose(this, [this] { return FormActivate(); });
    // Only non-spontaneous shows, those caused by show() or exec(), reload the customer. A show
    // that comes from the window system, such as restoring a minimised window, keeps what is
    // typed.
    QDialog::showEvent(event);
}

// With reload true, index is ignored and the combo is refilled from CustomerTypes, with the type
// ID as item data and the rows in the order of Typy. With reload false, editSleva gets the default
// discount of Typy[index], clamped to 0..SlevaMax: a type with SLEVA -5 gives "0". An index
// outside Typy, such as -1 from an empty combo, changes nothing.
void Tfrm_zakaznik::TypZakaznika(int index, bool reload)
{
    if (reload) {
        Typy = DataModule_zakaznik().CustomerTypes();
        comboTyp->clear();
        for (const TTypZakaznika &type : std::as_const(Typy))
            comboTyp->addItem(type.TYP, type.ID);
        return;
    }
    if (index >= 0 && index < Typy.size())
        editSleva->setText(QString::number(qBound(0, Typy.at(index).SLEVA, int(TZakaznikUdaje::SlevaMax))));
}

bool Tfrm_zakaznik::FormActivate()
{
    // While m_opening is true, PageControlChange ignores the tab changes that FormActivate makes
    // itself. The rollback clears it on every return path. The connect below uses UniqueConnection
    // because FormActivate runs at every opening of the same window, and each opening would
    // otherwise add one more call of dataRefreshed.
    const QScopedValueRollback<bool> opening(m_opening, true);
    // The lists follow the reloads of the program while the window is open.
    connect(&DataModule_main(), &TDataModule_main::DataRefreshed, this, &Tfrm_zakaznik::dataRefreshed,
            Qt::UniqueConnection);

    PageControl->setCurrentIndex(0);
    TypZakaznika(0, true);

    // View mode is every Rezim except INSERT and EDIT.
    const bool showMode = Rezim != modeInsert && Rezim != modeEdit;
    if (showMode) {
        DisableControls(dataControls());
        DisableControls(dataLabels());
        btnSave->setEnabled(false);
    } else {
        EnableControls(dataControls());
        EnableControls(dataLabels());
        btnSave->setEnabled(true);
    }
    // Notes being viewed stay readable and can be scrolled: read-only rather than disabled.
    richPoznamky->setEnabled(true);
    // Without this, view mode would leave the notes disabled by DisableControls.
    richPoznamky->setReadOnly(showMode);

    if (Rezim == modeInsert) {
        // Zero marks an unsaved customer; PageControlChange and refreshLists skip any ID of 0 or
        // below.
        IdZakaznika = 0;
        ClearInputs(dataControls());
        comboTyp->setCurrentIndex(0);
        // The new customer starts with the first type and its default discount.
        TypZakaznika(0, false);
        comboTisk->setCurrentIndex(0);
        // A date a year before today instead of the edit's minimum, so a new customer does not
        // start with "no date".
        dtDenVydaniOP->setDate(Today().addDays(-365));
        // No ID yet, so there is no history or overview to show.
        PageControl->setTabVisible(2, false);
        PageControl->setTabVisible(3, false);
        editJmeno->setFocus();
        return true;
    }

    // A customer deleted meanwhile returns no record. FormActivate then shows the message and
    // returns false, and OpenOrClose closes the window.
    const std::optional<TZakaznikUdaje> customer = DataModule_zakaznik().ReadCustomer(IdZakaznika);
    if (!customer) {
        Dialogs().ShowText(Texty.STR_CUSTOMER_NOT_FOUND);
        return false;
    }
    PageControl->setTabVisible(2, true);
    PageControl->setTabVisible(3, true);
    // The history and the overview are built when their tabs are first shown; the counts
    // on the history's boxes are there at once.
    grpVypujcky->Reset();
    // Reset with the ID so the overview knows whose figures to load when its tab is first shown.
    grpFinance->Reset(IdZakaznika);

    const std::pair<QLineEdit *, QString> texts[] = {
        {editJmeno, customer->JMENO},      {editIcq, customer->ICQ},         {editTel1, customer->TEL1},
        {editTel2, customer->TEL2},        {editTel3, customer->TEL3},       {editEmail, customer->EMAIL},
        {editWeb, customer->WEB},          {editFirma, customer->FIRMA},     {editIco, customer->ICO},
        {editDic, customer->DIC},          {editRodneCis, customer->RODNE_CIS}, {editCisloOP, customer->CISLO_OP},
        {editVystaveniOP, customer->VYDANO_OP}, {editFUlice, customer->FA.Ulice}, {editFCislo, customer->FA.Cislo},
        {editFMesto, customer->FA.Mesto}, {editFPsc, customer->FA.Psc}};
    for (const auto &[edit, text] : texts)
        edit->setText(text);
    for (int n = 0; n < 3; ++n) {
        editDUlice[n]->setText(customer->DA[n].Ulice);
        editDCislo[n]->setText(customer->DA[n].Cislo);
        editDMesto[n]->setText(customer->DA[n].Mesto);
        editDPsc[n]->setText(customer->DA[n].Psc);
    }
    // A null date shows as the minimum date, which btnSaveClick maps back to null.
    dtDenVydaniOP->setDate(customer->DENVYDANI_OP.isValid() ? customer->DENVYDANI_OP : dtDenVydaniOP->minimumDate());
    // ShownLines here pairs with StoredLines in btnSaveClick.
    richPoznamky->setPlainText(ShownLines(customer->POZNAMKY));
    // A type no longer in the list shows the first one; the stored discount stays.
    const int type = comboTyp->findData(customer->ID_TYP);
    comboTyp->setCurrentIndex(type >= 0 ? type : 0);
    // The stored discount is set after the type, and setCurrentIndex does not emit activated, so
    // the type's default never replaces it.
    editSleva->setText(QString::number(customer->SLEVA));
    // Any TISK outside 1–3 shows the invoice address.
    comboTisk->setCurrentIndex(customer->TISK >= 1 && customer->TISK <= 3 ? customer->TISK : 0);
    return true;
}

// ---------------------------------------------------------------- input aids

void Tfrm_zakaznik::comboTypChange(int index)
{
    // A type chosen by the user replaces the discount with that type's default, discarding any
    // discount typed before.
    TypZakaznika(index, false);
}

void Tfrm_zakaznik::editEmailEnter()
{
    // An empty address gets its at sign, with the caret before it.
    if (editEmail->isReadOnly() || !editEmail->isEnabled() || !editEmail->text().isEmpty())
        return;
    editEmail->setText(QStringLiteral("@"));
    // The caret goes before the at sign so the user types the part before it.
    editEmail->setCursorPosition(0);
}

void Tfrm_zakaznik::editEmailExit()
{
    // Leaving the edit with only the at sign clears it, so an untouched field stays empty.
    if (editEmail->text() == QLatin1String("@"))
        editEmail->clear();
}

bool Tfrm_zakaznik::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editEmail && event->type() == QEvent::FocusIn) {
        // The edit takes the focus first (entering by Tab selects its text), then the aid
        // puts the caret before the at sign.
        static_cast<QObject *>(editEmail)->event(event);
        editEmailEnter();
        // The edit has already had the event; letting it through would deliver FocusIn a second
        // time after the caret was placed.
        return true;
    }
    // The focus-out event still reaches the edit after the aid has run.
    if (watched == editEmail && event->type() == QEvent::FocusOut)
        editEmailExit();
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- saving

void Tfrm_zakaznik::btnSaveClick()
{
    // In view mode Save is disabled, and a click saves nothing.
    if (Rezim != modeInsert && Rezim != modeEdit)
        return;
    if (LoginRequiredRefused())
        return;
    // At least a name or a company is required; whitespace alone counts as empty. Otherwise the
    // name edit gets the focus.
    if (editJmeno->text().trimmed().isEmpty() && editFirma->text().trimmed().isEmpty()) {
        PageControl->setCurrentIndex(0);
        editJmeno->setFocus();
        Dialogs().ShowText(Texty.NeniVyplneno);
        return;
    }
    // An empty discount saves as 0. Anything else must parse as a whole number up to SlevaMax; on
    // failure the text is selected and quoted in STR_SLEVA.
    const std::optional<int> sleva = editSleva->text().trimmed().isEmpty()
                                         ? std::optional<int>(0)
                                         : ParseWholeAmount(editSleva->text(), TZakaznikUdaje::SlevaMax);
    if (!sleva) {
        PageControl->setCurrentIndex(0);
        editSleva->setFocus();
        editSleva->selectAll();
        Dialogs().ShowText(FormatTemplate(Texty.STR_SLEVA, {editSleva->text().trimmed()}));
        return;
    }

    TZakaznikUdaje customer;
    customer.ID = IdZakaznika;
    customer.JMENO = editJmeno->text();
    customer.ICQ = editIcq->text();
    customer.TEL1 = editTel1->text();
    customer.TEL2 = editTel2->text();
    customer.TEL3 = editTel3->text();
    // A lone at sign is stored as an empty address.
    customer.EMAIL = editEmail->text() == QLatin1String("@") ? QString() : editEmail->text();
    customer.WEB = editWeb->text();
    customer.FIRMA = editFirma->text();
    customer.ICO = editIco->text();
    customer.DIC = editDic->text();
    customer.RODNE_CIS = editRodneCis->text();
    customer.CISLO_OP = editCisloOP->text();
    customer.VYDANO_OP = editVystaveniOP->text();
    // The minimum date stands for "no date" and is stored as a null QDate.
    customer.DENVYDANI_OP = dtDenVydaniOP->date() == dtDenVydaniOP->minimumDate() ? QDate() : dtDenVydaniOP->date();
    customer.FA = {editFUlice->text(), editFCislo->text(), editFMesto->text(), editFPsc->text()};
    for (int n = 0; n < 3; ++n)
        customer.DA[n] = {editDUlice[n]->text(), editDCislo[n]->text(), editDMesto[n]->text(), editDPsc[n]->text()};
    // 0 for the invoice address, 1–3 for a delivery address, from the item data set in
    // fillPrintChoice.
    customer.TISK = comboTisk->currentData().toInt();
    // With no type selected, as with an empty type list, type 1 is stored.
    customer.ID_TYP = comboTyp->currentIndex() >= 0 ? comboTyp->currentData().toInt() : 1;
    customer.SLEVA = *sleva;
    customer.POZNAMKY = StoredLines(richPoznamky->toPlainText());

    // Disconnected since the window was opened: what is typed stays, and the save
    // reconnects first, as F5 does.
    if (!ReconnectedForSave())
        return;
    // A database error shows STR_ERROR and keeps the window open with its inputs intact.
    try {
        if (Rezim == modeInsert) {
            // The new ID is kept in IdZakaznika.
            IdZakaznika = DataModule_zakaznik().InsertCustomer(customer);
        } else if (!DataModule_zakaznik().UpdateCustomer(customer)) {
            Dialogs().ShowText(Texty.STR_CUSTOMER_NOT_FOUND);
            return;
        }
    } catch (const EDatabaseError &error) {
        ShowFailure(Texty.STR_ERROR, error);
        return;
    }
    // The dialog closes as Accepted, which OpenCustomerEditor returns to its caller.
    RefreshAfterWrite();
    accept();
}

// ---------------------------------------------------------------- rental history and overview

void Tfrm_zakaznik::checkVypujceneClick()
{
    // Passed on to THistoryPage, which owns the history's boxes.
    grpVypujcky->checkVypujceneClick();
}

void Tfrm_zakaznik::gridRentCustTitleClick(int column)
{
    // Passed on to THistoryPage, which owns the history's sorting.
    grpVypujcky->TitleClick(column);
}

void Tfrm_zakaznik::comboAllCustomersChange(int customerId)
{
    // Passed on to the overview's comparison.
    grpFinance->CompareWith(customerId);
}

void Tfrm_zakaznik::PageControlChange(int index)
{
    // Nothing loads while FormActivate runs, for an unsaved customer, or without an ID.
    if (m_opening || Rezim == modeInsert || IdZakaznika <= 0)
        return;
    // Each tab loads once, on its first showing after Reset. Later visits keep what was loaded
    // until refreshLists runs.
    if (index == 2 && !grpVypujcky->Shown())
        RunDatabaseWork([this] { grpVypujcky->Show(); });
    if (index == 3 && !grpFinance->Shown())
        RunDatabaseWork([this] { grpFinance->Open(); });
}

QString Tfrm_zakaznik::ownName() const
{
    // Company first, then name, joined by ", " only when both are filled: company "A" and name "B"
    // give "A, B"; only one filled gives just that one; both empty give an empty string.
    const QString firma = editFirma->text().trimmed(), jmeno = editJmeno->text().trimmed();
    if (firma.isEmpty() || jmeno.isEmpty())
        return firma + jmeno;
    return firma + QStringLiteral(", ") + jmeno;
}

// ---------------------------------------------------------------- reloads

void Tfrm_zakaznik::dataRefreshed()
{
    // A reload closed the cursors of the lists an open window shows.
    if (isVisible())
        RunDatabaseWork([this] { refreshLists(); });
}

void Tfrm_zakaznik::refreshLists()
{
    // Same guard as PageControlChange: an unsaved customer has no lists.
    if (Rezim == modeInsert || IdZakaznika <= 0)
        return;
    // Both pages are refreshed, whether or not their tabs have been opened.
    grpVypujcky->Refresh();
    grpFinance->Refresh();
}

// ---------------------------------------------------------------- texts

void Tfrm_zakaznik::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    // Every key is looked up in the section "frmCustomer".
    auto text = [&file](const char *key) { return file.Text(section, QLatin1String(key)); };

    setWindowTitle(text("Caption"));
    // Keys Tab1 to Tab4, in the tab order set in the constructor.
    for (int i = 0; i < 4; ++i)
        PageControl->setTabText(i, file.Text(section, QStringLiteral("Tab%1").arg(i + 1)));

    grpKontakt->setTitle(text("KontaktUdaje"));
    lblJmeno->setText(text("Jmeno"));
    lblIcq->setText(text("Icq"));
    lblTel1->setText(text("Tel1"));
    lblTel2->setText(text("Tel2"));
    lblTel3->setText(text("Tel3"));
    lblEmail->setText(text("Mail"));
    lblWeb->setText(text("Web"));
    grpFirma->setTitle(text("FiremniUdaj"));
    lblFirma->setText(text("Firma"));
    lblIco->setText(text("Ico"));
    lblDic->setText(text("Dic"));
    grpOsobni->setTitle(text("OsobniUdaje"));
    lblCisloOP->setText(text("CisloOP"));
    lblVystaveniOP->setText(text("VydalOP"));
    lblDenVydaniOP->setText(text("DatumOP"));
    lblRodneCis->setText(text("RodneCis"));
    grpDodaciAdresa->setTitle(text("DodaciAdresa"));
    grpFakturAdresa->setTitle(text("FakturAdresa"));
    // The invoice labels and the delivery column headers share the same keys.
    for (QLabel *label : {lblFUlice, lblDUlice})
        label->setText(text("Ulice"));
    for (QLabel *label : {lblFCislo, lblDCislo})
        label->setText(text("Cislo"));
    for (QLabel *label : {lblFMesto, lblDMesto})
        label->setText(text("Mesto"));
    for (QLabel *label : {lblFPsc, lblDPsc})
        label->setText(text("Psc"));
    grpOstatni->setTitle(text("Ostatni"));
    lblTyp->setText(text("TypUctu"));
    lblSleva->setText(text("Sleva"));
    lblTisk->setText(text("TiskAdresa"));
    // The print texts change before fillPrintChoice rebuilds the combo with them, keeping its
    // selected row.
    Texty.TiskFakturacni = text("TiskFakturacni");
    Texty.TiskDodaci = text("TiskDodaci");
    fillPrintChoice();
    grpPoznamky->setTitle(text("Poznamky"));

    grpVypujcky->setTitle(text("VypujckyZak"));
    grpVypujcky->OutText = text("check1");
    grpVypujcky->ReturnedText = text("check2");
    // Templates for the history's column titles, from the same file.
    grpVypujcky->TitleTemplates = RentsTitleTemplates(file);
    // The overview's title, its comparison label and its five column keys, from the same section.
    grpFinance->Jazyk(file, section, "FinanceZak", "Porovnat",
                      {QStringLiteral("Mesic"), QStringLiteral("CelkCena"), QStringLiteral("PocetVyp"),
                       QStringLiteral("CelkCena2"), QStringLiteral("PocetVyp2")});

    btnSave->setText(text("btnUloz"));
    btnStorno->setText(text("btnStorno"));
    // Message texts used by FormActivate and btnSaveClick.
    Texty.NeniVyplneno = text("NeniVyplneno");
    Texty.STR_SLEVA = text("STR_SLEVA");
    Texty.STR_CUSTOMER_NOT_FOUND = text("STR_CUSTOMER_NOT_FOUND");
    Texty.STR_ERROR = text("STR_ERROR");
}

// ---------------------------------------------------------------- the program's editor

bool HasCustomerEditor()
{
    // The program's single customer window, held by TProgramInstance.
    return TProgramInstance<Tfrm_zakaznik>::Has();
}

Tfrm_zakaznik &CustomerEditor()
{
    return TProgramInstance<Tfrm_zakaznik>::Get();
}

void SetCustomerEditor(Tfrm_zakaznik *editor)
{
    // Registers the window that OpenCustomerEditor will use.
    TProgramInstance<Tfrm_zakaznik>::Set(editor);
}

// Without a registered window it returns Rejected and shows nothing. Otherwise it sets the mode
// and ID before RunModal, because FormActivate reads them when the window is shown. It returns the
// dialog's result, which is Accepted only after a successful save.
int OpenCustomerEditor(const QString &mode, int customerId)
{
    if (!HasCustomerEditor())
        return QDialog::Rejected;
    Tfrm_zakaznik &editor = CustomerEditor();
    editor.Rezim = mode;
    editor.IdZakaznika = customerId;
    return editor.RunModal(editor);
}
