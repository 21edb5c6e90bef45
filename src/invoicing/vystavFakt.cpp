/*
 * Provides the dialog that creates, edits or only shows one invoice. The caller sets Rezim
 * (SetFromRent sets "INSERT_FROM_RENT"; "EDIT" and "SHOW" use IdFakt and CisFakt), calls Jazyk for
 * the texts, then Open, which fills the controls through FormActivate inside RunDatabaseWork and
 * runs the dialog. Price, discount and payment form changes recompute the dependent fields as the
 * user types. Save runs collect, which checks the input and builds a TInvoiceRow, then inserts or
 * updates it and reports through the InvoicesChanged and PrintNewInvoice callbacks. m_filling
 * keeps the tab-change handler quiet while FormActivate switches tabs itself.
 */
#include "invoicing/vystavFakt.h"
#include "app/datetext.h"
#include "app/bankaccount.h"
#include "app/clock.h"
#include "invoicing/fakturacalc.h"

#include "app/amount.h"
#include "app/datamod_main.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/textlimit.h"
#include "app/texttemplate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QSqlRecord>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// A line edit limited to maxLength typed characters.
QLineEdit *newEdit(int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    return edit;
}

// "-" stands for an empty name or company in the buyer lists.
QString listText(const QString &text)
{
    return text == QLatin1String("-") ? QString() : text;
}
} // namespace

// Creates the controls without texts; Jazyk sets the texts later. The buyer group has two tabs:
// tab 0 picks a buyer from the register, and tab 1 takes a buyer typed in.
Tfrm_vystavFakt::Tfrm_vystavFakt(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_vystavFakt"));
    setModal(true);

    pageZakaznik = new QTabWidget(this);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    pageZakaznik->addTab(TabSheet1, QString());
    pageZakaznik->addTab(TabSheet2, QString());

    // Each label is recorded with its language key, so Jazyk's loop can fill it. The same key on
    // both tabs gets the same text.
    auto label = [this](const QString &key, QWidget *parent) {
        auto *l = new QLabel(parent);
        m_labels << qMakePair(l, key);
        return l;
    };

    // Both combos hold the same buyers in the same order, one by name and one by company.
    // zmenaZakaznika keeps their indexes equal.
    comboJmenoZak = new QComboBox(TabSheet1);
    comboFirmaZak = new QComboBox(TabSheet1);
    editIco = newEdit(16, TabSheet1);
    editDic = newEdit(16, TabSheet1);
    editUlice = newEdit(64, TabSheet1);
    editCislo = newEdit(16, TabSheet1);
    editMesto = newEdit(64, TabSheet1);
    editPsc = newEdit(16, TabSheet1);
    auto *form1 = new QFormLayout(TabSheet1);
    form1->addRow(label(QStringLiteral("Jmeno"), TabSheet1), comboJmenoZak);
    form1->addRow(label(QStringLiteral("Firma"), TabSheet1), comboFirmaZak);
    form1->addRow(label(QStringLiteral("Ico"), TabSheet1), editIco);
    form1->addRow(label(QStringLiteral("Dic"), TabSheet1), editDic);
    form1->addRow(label(QStringLiteral("Ulice"), TabSheet1), editUlice);
    form1->addRow(label(QStringLiteral("Cislo"), TabSheet1), editCislo);
    form1->addRow(label(QStringLiteral("Mesto"), TabSheet1), editMesto);
    form1->addRow(label(QStringLiteral("Psc"), TabSheet1), editPsc);

    editNovyZakJmeno = newEdit(64, TabSheet2);
    editNovyZakFirma = newEdit(64, TabSheet2);
    editNovyZakIco = newEdit(16, TabSheet2);
    editNovyZakDic = newEdit(16, TabSheet2);
    editNovyZakUlice = newEdit(64, TabSheet2);
    editNovyZakCislo = newEdit(16, TabSheet2);
    editNovyZakMesto = newEdit(64, TabSheet2);
    editNovyZakPsc = newEdit(16, TabSheet2);
    auto *form2 = new QFormLayout(TabSheet2);
    form2->addRow(label(QStringLiteral("Jmeno"), TabSheet2), editNovyZakJmeno);
    form2->addRow(label(QStringLiteral("Firma"), TabSheet2), editNovyZakFirma);
    form2->addRow(label(QStringLiteral("Ico"), TabSheet2), editNovyZakIco);
    form2->addRow(label(QStringLiteral("Dic"), TabSheet2), editNovyZakDic);
    form2->addRow(label(QStringLiteral("Ulice"), TabSheet2), editNovyZakUlice);
    form2->addRow(label(QStringLiteral("Cislo"), TabSheet2), editNovyZakCislo);
    form2->addRow(label(QStringLiteral("Mesto"), TabSheet2), editNovyZakMesto);
    form2->addRow(label(QStringLiteral("Psc"), TabSheet2), editNovyZakPsc);

    auto *groupBuyer = new QGroupBox(this);
    groupBuyer->setObjectName(QStringLiteral("Odberatel"));
    auto *buyerLayout = new QVBoxLayout(groupBuyer);
    buyerLayout->addWidget(pageZakaznik);

    auto *groupInvoice = new QGroupBox(this);
    groupInvoice->setObjectName(QStringLiteral("FakturUdaje"));
    editCisloFakt = newEdit(10, groupInvoice);
    // The validator admits only whole numbers from 1 up, though the field can still be left empty;
    // collect replaces empty text with "1".
    editCisloFakt->setValidator(new QIntValidator(1, 2147483647, editCisloFakt));
    comboForma = new QComboBox(groupInvoice);
    comboUcty = new QComboBox(groupInvoice);
    editCisloUctu = new QLineEdit(groupInvoice);
    // Shows the description of the chosen account; comboUctyChange fills it.
    editCisloUctu->setReadOnly(true);
    datumVystaveni = NewDateEdit(QStringLiteral("datumVystaveni"), groupInvoice);
    datumUzp = NewDateEdit(QStringLiteral("datumUzp"), groupInvoice);
    datumSplatnosti = NewDateEdit(QStringLiteral("datumSplatnosti"), groupInvoice);
    editCena = new TAmountEdit(groupInvoice);
    editCenaBez = new TAmountEdit(groupInvoice);
    // Only the price with VAT is typed; the price without VAT and the rate are derived and shown.
    editCenaBez->setReadOnly(true);
    editDph = new QLineEdit(groupInvoice);
    editDph->setReadOnly(true);
    editSleva = newEdit(3, groupInvoice);
    // At most three digits; DiscountFromText turns the text into the number used.
    editSleva->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), editSleva));
    memoText = new QPlainTextEdit(groupInvoice);
    new TTextLimit(memoText, 1023);

    // Kept as members because FormActivate and comboFormaChange show and hide them with their
    // fields.
    lblCena = label(QStringLiteral("CenaSDph"), groupInvoice);
    lblCenaBez = label(QStringLiteral("CenaBezDph"), groupInvoice);
    lblDph = label(QStringLiteral("Dph"), groupInvoice);
    lblUzp = label(QStringLiteral("DatumUzp"), groupInvoice);
    lblUcty = label(QStringLiteral("CisloUctu"), groupInvoice);
    lblCisloUctu = label(QStringLiteral("PopisUctu"), groupInvoice);
    auto *grid = new QGridLayout(groupInvoice);
    int row = 0;
    grid->addWidget(label(QStringLiteral("CisloFakt"), groupInvoice), row, 0);
    grid->addWidget(editCisloFakt, row++, 1);
    grid->addWidget(label(QStringLiteral("FormaUhrady"), groupInvoice), row, 0);
    grid->addWidget(comboForma, row++, 1);
    grid->addWidget(lblUcty, row, 0);
    grid->addWidget(comboUcty, row++, 1);
    grid->addWidget(lblCisloUctu, row, 0);
    grid->addWidget(editCisloUctu, row++, 1);
    grid->addWidget(label(QStringLiteral("DatumVystav"), groupInvoice), row, 0);
    grid->addWidget(datumVystaveni, row++, 1);
    grid->addWidget(lblUzp, row, 0);
    grid->addWidget(datumUzp, row++, 1);
    grid->addWidget(label(QStringLiteral("DatumSplat"), groupInvoice), row, 0);
    grid->addWidget(datumSplatnosti, row++, 1);
    grid->addWidget(lblCena, row, 0);
    grid->addWidget(editCena, row++, 1);
    grid->addWidget(label(QStringLiteral("Sleva"), groupInvoice), row, 0);
    grid->addWidget(editSleva, row++, 1);
    grid->addWidget(lblDph, row, 0);
    grid->addWidget(editDph, row++, 1);
    grid->addWidget(lblCenaBez, row, 0);
    grid->addWidget(editCenaBez, row++, 1);
    grid->addWidget(label(QStringLiteral("TextFakt"), groupInvoice), row++, 0, 1, 2);
    grid->addWidget(memoText, row++, 0, 1, 2);

    btnSave = new QPushButton(this);
    btnStorno = new QPushButton(this);
    // Enter saves through the default button, except in the invoice text (see keyPressEvent).
    btnSave->setDefault(true);
    auto *buttons = NewButtonRow({btnSave, btnStorno});

    auto *columns = new QHBoxLayout;
    columns->addWidget(groupBuyer, 1);
    columns->addWidget(groupInvoice, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    resize(820, 520);

    // activated fires only on a user's choice, not on setCurrentIndex, so zmenaZakaznika setting
    // both combos does not call itself again.
    connect(comboJmenoZak, qOverload<int>(&QComboBox::activated), this, &Tfrm_vystavFakt::zmenaZakaznika);
    connect(comboFirmaZak, qOverload<int>(&QComboBox::activated), this, &Tfrm_vystavFakt::zmenaZakaznika);
    // currentChanged also fires when FormActivate switches tabs in code. Without the m_filling
    // guard, that switch would run pageZakaznikChange in the middle of filling.
    connect(pageZakaznik, &QTabWidget::currentChanged, this, [this] {
        if (!m_filling)
            pageZakaznikChange();
    });
    connect(comboForma, qOverload<int>(&QComboBox::activated), this, &Tfrm_vystavFakt::comboFormaChange);
    connect(comboUcty, qOverload<int>(&QComboBox::activated), this, &Tfrm_vystavFakt::comboUctyChange);
    // While typing, only the price without VAT follows, and only while the text parses.
    // editingFinished then rewrites both prices from the rounded result.
    connect(editCena, &QLineEdit::textEdited, this, [this] {
        if (const std::optional<double> price = ParseAmount(editCena->text()))
            editCenaBez->setValue(InvoicePrices(*price, m_vatRate, Settings.RoundOn).WithoutVat);
    });
    connect(editCena, &QLineEdit::editingFinished, this, &Tfrm_vystavFakt::editCenaExit);
    // Each change to the discount rescales the price from the discount shown before it.
    connect(editSleva, &QLineEdit::textEdited, this, &Tfrm_vystavFakt::VypoctiCenu);
    connect(btnSave, &QPushButton::clicked, this, &Tfrm_vystavFakt::btnSaveClick);
    connect(btnStorno, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the "frmCreateInvoice" section. The two group boxes are found by the object names given in
// the constructor.
void Tfrm_vystavFakt::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const QString section = QStringLiteral("frmCreateInvoice");
    auto text = [&](const QString &key) { return file.Text(section, key); };
    m_caption = text(QStringLiteral("Caption"));
    setWindowTitle(m_caption);
    pageZakaznik->setTabText(0, text(QStringLiteral("TabEvidovany")));
    pageZakaznik->setTabText(1, text(QStringLiteral("TabNovy")));
    findChild<QGroupBox *>(QStringLiteral("Odberatel"))->setTitle(text(QStringLiteral("Odberatel")));
    findChild<QGroupBox *>(QStringLiteral("FakturUdaje"))->setTitle(text(QStringLiteral("FakturUdaje")));
    for (const auto &l : std::as_const(m_labels))
        l.first->setText(text(l.second));
    // Both price captions are kept so that FormActivate can choose one by VAT payer status each
    // time the dialog opens.
    m_cenaSDphText = text(QStringLiteral("CenaSDph"));
    m_cenaText = text(QStringLiteral("Cena"));
    btnSave->setText(text(QStringLiteral("btnSave")));
    btnStorno->setText(text(QStringLiteral("btnStrono")));
    STR_TEXT = text(QStringLiteral("STR_TEXT"));
    STR_FALSE_NUMBER = text(QStringLiteral("STR_FALSE_NUMBER"));
    STR_NOFILL_CUSTOMERS = text(QStringLiteral("STR_NOFILL_CUSTOMERS"));
    STR_RENT_INVOICED = text(QStringLiteral("STR_RENT_INVOICED"));
    STR_SAVE_ERROR = text(QStringLiteral("STR_SAVE_ERROR"));
    STR_WRONG_NUMBER = text(QStringLiteral("STR_WRONG_NUMBER"));
    STR_NO_ACCOUNT = text(QStringLiteral("STR_NO_ACCOUNT"));
    STR_NO_QR = text(QStringLiteral("STR_NO_QR"));
}

// Prepares a new invoice for a rental. The buyer comes from the register when the rental's
// customer id is above 0 and that customer still exists; otherwise it is copied from the rental's
// own customer fields and marked as not registered.
void Tfrm_vystavFakt::SetFromRent(const QSqlRecord &rent)
{
    auto v = [&](const char *name) { return rent.value(QLatin1String(name)); };
    // Starts from an empty buyer so that no field of an earlier buyer survives.
    Odberatel = TOdberatel();
    const int customer = v("ID_ZAK").toInt();
    std::optional<TOdberatel> registered;
    if (customer > 0)
        registered = DataModule_faktura().Customer(customer);
    if (registered) {
        Odberatel = *registered;
        OdberatelEvidovan = true;
    } else {
        Odberatel.Jmeno = v("ZAK_JMENO").toString();
        Odberatel.Firma = v("ZAK_FIRMA").toString();
        Odberatel.Ico = v("ZAK_ICO").toString();
        Odberatel.Dic = v("ZAK_DIC").toString();
        Odberatel.Ulice = v("ZAK_FULICE").toString();
        Odberatel.Cislo = v("ZAK_FCISLO").toString();
        Odberatel.Mesto = v("ZAK_FMESTO").toString();
        Odberatel.Psc = v("ZAK_FPSC").toString();
        OdberatelEvidovan = false;
    }
    Cena = v("CENA_CELK").toDouble();
    Sleva = v("SLEVA").toInt();
    IdVyp = v("ID").toInt();
    // Dates and times as the program shows them everywhere.
    const QDateTime from = v("PUJC_OD").toDateTime(), until = v("PUJC_DO").toDateTime();
    // The template gets four values in this order: the start date, start time, end date and end
    // time of the rental.
    TextFaktury = FormatTemplate(STR_TEXT, {DateText(from.date()), TimeText(from.time()), DateText(until.date()),
                                            TimeText(until.time())});
    // FormActivate treats this mode as an insert, and collect stores the rental id only in this
    // mode.
    Rezim = QStringLiteral("INSERT_FROM_RENT");
}

// The controls FormActivate passes to DisableControls in mode "SHOW" and to EnableControls
// otherwise; btnStorno is not among them.
QList<QWidget *> Tfrm_vystavFakt::inputs() const
{
    return {comboJmenoZak, comboFirmaZak, editIco, editDic, editUlice, editCislo, editMesto, editPsc,
            editNovyZakJmeno, editNovyZakFirma, editNovyZakIco, editNovyZakDic, editNovyZakUlice,
            editNovyZakCislo, editNovyZakMesto, editNovyZakPsc, editCisloFakt, comboForma, comboUcty,
            datumVystaveni, datumUzp, datumSplatnosti, editCena, editSleva, memoText, btnSave};
}

// FormActivate reads the database; when RunDatabaseWork reports failure, the dialog is not opened.
void Tfrm_vystavFakt::Open()
{
    if (!RunDatabaseWork([this] { FormActivate(); }))
        return;
    exec();
}

// Entry 0 of m_buyers is the manual-buyer item, with STR_MANUAL_CUSTOMER as both name and company,
// and the registered customers follow it. So combo index n in either combo is m_buyers[n], and
// collect treats index 0 as "no buyer chosen".
void Tfrm_vystavFakt::nacteniZakazniku()
{
    m_buyers.clear();
    TOdberatel manual;
    manual.Jmeno = LanguageString.STR_MANUAL_CUSTOMER;
    manual.Firma = LanguageString.STR_MANUAL_CUSTOMER;
    m_buyers << manual << DataModule_faktura().Customers();
    QStringList names, companies;
    for (const TOdberatel &buyer : std::as_const(m_buyers)) {
        names << buyer.Jmeno;
        companies << buyer.Firma;
    }
    comboJmenoZak->clear();
    comboJmenoZak->addItems(names);
    comboFirmaZak->clear();
    comboFirmaZak->addItems(companies);
}

// An index out of range, such as -1 from an empty combo, falls back to entry 0, which clears the
// address edits. Both combos move to the same index, so name and company always describe one
// buyer.
void Tfrm_vystavFakt::zmenaZakaznika(int index)
{
    if (index < 0 || index >= m_buyers.size())
        index = 0;
    comboJmenoZak->setCurrentIndex(index);
    comboFirmaZak->setCurrentIndex(index);
    const TOdberatel &buyer = m_buyers[index];
    editIco->setText(buyer.Ico);
    editDic->setText(buyer.Dic);
    editUlice->setText(buyer.Ulice);
    editCislo->setText(buyer.Cislo);
    editMesto->setText(buyer.Mesto);
    editPsc->setText(buyer.Psc);
}

// Only the shown tab carries a buyer. Going to tab 1 resets the register choice to the manual
// entry, and going to tab 0 clears the typed-in buyer.
void Tfrm_vystavFakt::pageZakaznikChange()
{
    if (pageZakaznik->currentIndex() == 1) {
        zmenaZakaznika(0);
    } else {
        for (QLineEdit *edit : {editNovyZakJmeno, editNovyZakFirma, editNovyZakIco, editNovyZakDic, editNovyZakUlice,
                                editNovyZakCislo, editNovyZakMesto, editNovyZakPsc})
            edit->clear();
    }
}

void Tfrm_vystavFakt::FormActivate()
{
    // Set until the end of filling, so that tab switches below do not run pageZakaznikChange.
    m_filling = true;
    // VAT controls only for a VAT payer; the price without VAT is still computed and stored.
    const bool payer = Settings.VatPayer;
    // VAT controls are shown only for a VAT payer.
    for (QWidget *w : QList<QWidget *>{lblDph, editDph, lblCenaBez, editCenaBez, lblUzp, datumUzp})
        w->setVisible(payer);
    lblCena->setText(payer ? m_cenaSDphText : m_cenaText);
    // The register is read again on each opening, so newly added customers appear.
    nacteniZakazniku();

    const bool show = Rezim == QLatin1String("SHOW");
    if (show)
        DisableControls(inputs());
    else
        EnableControls(inputs());

    // The buyer: from the register when it has a record there, otherwise typed in.
    int entry = -1;
    // Searches from 1 so the manual entry is never matched; if several entries share the id, the
    // last one wins.
    if (OdberatelEvidovan && Odberatel.Id > 0)
        for (int i = 1; i < m_buyers.size(); ++i)
            if (m_buyers[i].Id == Odberatel.Id)
                entry = i;
    // Editing and showing always use tab 1 with the buyer stored in the invoice (set further
    // down); the register is offered only when inserting. Example: a rental of the customer with
    // id 5, found at entry 3, opens on tab 0 with entry 3 chosen.
    const bool edit = Rezim == QLatin1String("EDIT") || show;
    if (entry > 0 && !edit) {
        pageZakaznik->setCurrentIndex(0);
        zmenaZakaznika(entry);
    } else {
        // The register choice is reset before switching tabs, so tab 0 holds nothing when collect
        // reads tab 1.
        zmenaZakaznika(0);
        pageZakaznik->setCurrentIndex(1);
        editNovyZakJmeno->setText(Odberatel.Jmeno);
        editNovyZakFirma->setText(Odberatel.Firma);
        editNovyZakIco->setText(Odberatel.Ico);
        editNovyZakDic->setText(Odberatel.Dic);
        editNovyZakUlice->setText(Odberatel.Ulice);
        editNovyZakCislo->setText(Odberatel.Cislo);
        editNovyZakMesto->setText(Odberatel.Mesto);
        editNovyZakPsc->setText(Odberatel.Psc);
    }

    m_lessor = DataModule_faktura().ReadLessor();
    comboForma->clear();
    comboForma->addItems(DataModule_faktura().PaymentForms());
    comboUcty->clear();
    m_accounts.clear();
    // Up to three account slots of the lessor; blank slots are skipped. m_accounts maps combo
    // index to slot: with slots 0 and 2 filled, items 0 and 1 map to {0, 2}.
    for (int i = 0; i < 3; ++i)
        if (!m_lessor.UCET_CISLO[i].trimmed().isEmpty()) {
            comboUcty->addItem(m_lessor.UCET_CISLO[i]);
            m_accounts << i;
        }
    // Only an edited or shown invoice that can be read sets stored prices; a new invoice always
    // computes its prices.
    m_storedPrices.reset();
    // A non-payer uses rate 0.
    m_vatRate = Settings.VatPayer ? Settings.VatRate : 0;
    if (edit) {
        const std::optional<TInvoiceRow> invoice = DataModule_faktura().ReadInvoice(IdFakt);
        // An invoice that is gone leaves a default row, so the fields get defaults and no stored
        // prices are kept.
        const TInvoiceRow row = invoice.value_or(TInvoiceRow());
        if (invoice) {
            // An existing invoice keeps the rate it was issued with, not today's rate.
            m_vatRate = row.SAZBA_DPH;
            TInvoicePrices stored;
            stored.WithVat = row.CENA_S_DPH;
            stored.WithoutVat = row.CENA_BEZ_DPH;
            stored.Vat = row.CENA_S_DPH - row.CENA_BEZ_DPH;
            m_storedPrices = stored;
        }
        // The number comes from the caller's CisFakt. Remembering it lets collect skip the "number
        // used" check while it stays unchanged.
        editCisloFakt->setText(QString::number(CisFakt));
        m_rememberedNumber = CisFakt;
        editSleva->setText(QString::number(row.SLEVA));
        m_shownDiscount = row.SLEVA;
        editCena->setValue(row.CENA_S_DPH);
        editCenaBez->setValue(row.CENA_BEZ_DPH);
        // Invalid stored dates fall back to today; the tax point and due dates then fall back to
        // the issue date.
        datumVystaveni->setDate(row.DAT_VYSTAV.isValid() ? row.DAT_VYSTAV : Today());
        datumUzp->setDate(row.DAT_UZP.isValid() ? row.DAT_UZP : datumVystaveni->date());
        datumSplatnosti->setDate(row.DAT_SPLAT.isValid() ? row.DAT_SPLAT : datumVystaveni->date());
        memoText->setPlainText(ShownLines(row.TEXT));
        // FORMA counts from 1 and the combo from 0, so FORMA 2 (transfer) is item 1. Values out of
        // range are clamped; for example FORMA 0 gives -1, clamped to item 0.
        comboForma->setCurrentIndex(qBound(0, row.FORMA - 1, comboForma->count() - 1));
        const bool bank = row.FORMA == 2;
        for (QWidget *w : QList<QWidget *>{lblUcty, comboUcty, lblCisloUctu, editCisloUctu})
            w->setVisible(bank);
        // The invoice's account is selected even when the lessor no longer has it (see
        // selectAccount).
        if (bank)
            selectAccount(row.UCET);
        // The buyer as the invoice stores it.
        if (invoice) {
            editNovyZakJmeno->setText(row.JMENO);
            editNovyZakFirma->setText(row.NAZEV);
            editNovyZakIco->setText(row.ICO);
            editNovyZakDic->setText(row.DIC);
            editNovyZakUlice->setText(row.ULICE);
            editNovyZakCislo->setText(row.CISLO);
            editNovyZakMesto->setText(row.MESTO);
            editNovyZakPsc->setText(row.PSC);
        }
    } else {
        // A new invoice's prices come from the rental price through the current rate and rounding.
        showPrices(Cena);
        editSleva->setText(QString::number(Sleva));
        m_shownDiscount = Sleva;
        const QDate today = Today();
        datumVystaveni->setDate(today);
        datumUzp->setDate(today);
        datumSplatnosti->setDate(today);
        comboForma->setCurrentIndex(0);
        // The first account is preselected so that choosing transfer later has one ready. The
        // account controls stay hidden because form 0 is selected.
        comboUcty->setCurrentIndex(comboUcty->count() > 0 ? 0 : -1);
        editCisloUctu->setText(m_accounts.isEmpty() ? QString() : m_lessor.UCET_POPIS[m_accounts.first()]);
        for (QWidget *w : QList<QWidget *>{lblUcty, comboUcty, lblCisloUctu, editCisloUctu})
            w->hide();
        memoText->setPlainText(TextFaktury);
        // The proposal is one more than the highest stored number.
        m_rememberedNumber = DataModule_faktura().MaxCisFakt() + 1;
        editCisloFakt->setText(QString::number(m_rememberedNumber));
    }
    editDph->setText(QString::number(m_vatRate));
    m_filling = false;
}

void Tfrm_vystavFakt::showPrices(double price)
{
    // Computes both prices from the price with VAT, using the dialog's rate and the rounding
    // setting, and shows both.
    const TInvoicePrices prices = InvoicePrices(price, m_vatRate, Settings.RoundOn);
    editCena->setValue(prices.WithVat);
    editCenaBez->setValue(prices.WithoutVat);
}

void Tfrm_vystavFakt::editCenaExit()
{
    // Text that does not parse is left as typed; collect reports it on save.
    if (const std::optional<double> price = ParseAmount(editCena->text()))
        showPrices(*price);
}

// Moves the price from the discount shown before to the discount now typed, then remembers the new
// one. Typing "1" and then "15" rescales first from the old discount to 1, then from 1 to 15.
void Tfrm_vystavFakt::VypoctiCenu()
{
    const int discount = DiscountFromText(editSleva->text());
    const std::optional<double> price = ParseAmount(editCena->text());
    // With a price that does not parse, m_shownDiscount stays as it was, so the next valid edit
    // rescales from the last discount actually applied.
    if (!price)
        return;
    showPrices(RediscountedPrice(*price, m_shownDiscount, discount));
    m_shownDiscount = discount;
}

// A number not among the lessor's accounts is added as an item with slot -1, so the invoice keeps
// it, with an empty description. An empty number finds nothing and selects no item.
void Tfrm_vystavFakt::selectAccount(const QString &number)
{
    int index = comboUcty->findText(number);
    if (index < 0 && !number.isEmpty()) {
        comboUcty->addItem(number);
        m_accounts << -1;
        index = comboUcty->count() - 1;
    }
    comboUcty->setCurrentIndex(index);
    comboUctyChange();
}

void Tfrm_vystavFakt::comboUctyChange()
{
    const int index = comboUcty->currentIndex();
    // Slot -1 (an added number) or no selection gives an empty description.
    const int account = index >= 0 && index < m_accounts.size() ? m_accounts[index] : -1;
    editCisloUctu->setText(account >= 0 ? m_lessor.UCET_POPIS[account] : QString());
}

// Item 1 is transfer, stored as FORMA 2. Each change of form resets the tax point date to the
// issue date and recomputes the due date: issued 1 March with DueDays 14 gives 15 March for
// transfer, and 1 March otherwise. Dates the user changed by hand are overwritten.
void Tfrm_vystavFakt::comboFormaChange()
{
    const bool bank = comboForma->currentIndex() == 1;
    for (QWidget *w : QList<QWidget *>{lblUcty, comboUcty, lblCisloUctu, editCisloUctu})
        w->setVisible(bank);
    const QDate issued = datumVystaveni->date();
    datumUzp->setDate(issued);
    if (bank) {
        comboUcty->setCurrentIndex(comboUcty->count() > 0 ? 0 : -1);
        comboUctyChange();
        datumSplatnosti->setDate(issued.addDays(Settings.DueDays));
    } else {
        datumSplatnosti->setDate(issued);
    }
}

// For an insert, the remembered number becomes the fresh highest number plus one. An edit keeps
// its own number, so the field goes back to it.
void Tfrm_vystavFakt::proposeNumber()
{
    RunDatabaseWork([this] {
        const int proposal = DataModule_faktura().MaxCisFakt() + 1;
        if (Rezim.startsWith(QLatin1String("INSERT")))
            m_rememberedNumber = proposal;
        editCisloFakt->setText(QString::number(m_rememberedNumber > 0 ? m_rememberedNumber : proposal));
    });
    editCisloFakt->setFocus();
}

// Checks the input and fills row; false means a message was shown and the focus moved. A bad
// number does not stop the checks at once: the price and buyer checks still run and may show their
// own messages, and the method returns before the account check.
bool Tfrm_vystavFakt::collect(TInvoiceRow &row)
{
    bool ok = true;
    // The number: a taken one is refused with the remembered number (or a fresh one) put back.
    if (editCisloFakt->text().trimmed().isEmpty())
        editCisloFakt->setText(QStringLiteral("1"));
    bool isNumber = false;
    const int number = editCisloFakt->text().trimmed().toInt(&isNumber);
    // When editing, the invoice's own record is not counted as a use of its number.
    const int exceptId = Rezim == QLatin1String("EDIT") ? IdFakt : 0;
    if (!isNumber || number < 1) {
        Dialogs().ShowText(FormatTemplate(STR_WRONG_NUMBER, {editCisloFakt->text()}));
        proposeNumber();
        ok = false;
    } else if (number != m_rememberedNumber || Rezim.startsWith(QLatin1String("INSERT"))) {
        if (DataModule_faktura().CisFaktUsed(number, exceptId)) {
            Dialogs().ShowText(FormatTemplate(STR_FALSE_NUMBER, {editCisloFakt->text()}));
            proposeNumber();
            ok = false;
        }
    }

    // Amounts as typed, with "," or "." alike.
    const std::optional<double> price = ParseAmount(editCena->text());
    if (!price) {
        Dialogs().ShowText(FormatTemplate(LanguageString.STR_WRONG_AMOUNT, {editCena->text()}));
        editCena->setFocus();
        return false;
    }
    // Refuses amounts above the edit's maximum, naming that maximum in the message.
    if (*price > editCena->maximum()) {
        Dialogs().ShowText(FormatTemplate(LanguageString.STR_AMOUNT_TOO_LARGE,
                                          {editCena->text(), AmountText(editCena->maximum())}));
        editCena->setFocus();
        return false;
    }
    const int discount = DiscountFromText(editSleva->text());
    // The discount actually used is written back, so the field shows what is stored.
    editSleva->setText(QString::number(discount));

    // The buyer.
    if (pageZakaznik->currentIndex() == 0) {
        // Index 0 is the manual entry, not a buyer. Either combo at 0 refuses the save, and the
        // focus goes to the first combo at 0.
        if (comboJmenoZak->currentIndex() <= 0 || comboFirmaZak->currentIndex() <= 0) {
            Dialogs().ShowText(STR_NOFILL_CUSTOMERS);
            (comboJmenoZak->currentIndex() <= 0 ? comboJmenoZak : comboFirmaZak)->setFocus();
            return false;
        }
        // Name and company come from the list entry ("-" stored as empty); the address comes from
        // the edits, which the user may have changed.
        const TOdberatel &buyer = m_buyers[comboJmenoZak->currentIndex()];
        row.JMENO = listText(buyer.Jmeno);
        row.NAZEV = listText(buyer.Firma);
        row.ICO = editIco->text();
        row.DIC = editDic->text();
        row.ULICE = editUlice->text();
        row.CISLO = editCislo->text();
        row.MESTO = editMesto->text();
        row.PSC = editPsc->text();
    } else {
        // A typed-in buyer needs at least a name or a company.
        if (editNovyZakJmeno->text().trimmed().isEmpty() && editNovyZakFirma->text().trimmed().isEmpty()) {
            Dialogs().ShowText(STR_NOFILL_CUSTOMERS);
            editNovyZakJmeno->setFocus();
            return false;
        }
        row.JMENO = editNovyZakJmeno->text();
        row.NAZEV = editNovyZakFirma->text();
        row.ICO = editNovyZakIco->text();
        row.DIC = editNovyZakDic->text();
        row.ULICE = editNovyZakUlice->text();
        row.CISLO = editNovyZakCislo->text();
        row.MESTO = editNovyZakMesto->text();
        row.PSC = editNovyZakPsc->text();
    }
    if (!ok)
        return false;
    // A payment by transfer needs the account it goes to.
    if (comboForma->currentIndex() == 1 && comboUcty->currentText().trimmed().isEmpty()) {
        Dialogs().ShowText(STR_NO_ACCOUNT);
        comboForma->setFocus();
        return false;
    }

    // An edited invoice keeps its amounts unless its price was changed here: a booked tax
    // document does not change with today's rate or rounding.
    const bool priceKept = m_storedPrices && qRound64(*price * 100) == qRound64(m_storedPrices->WithVat * 100);
    const TInvoicePrices prices = priceKept ? *m_storedPrices : InvoicePrices(*price, m_vatRate, Settings.RoundOn);
    row.SAZBA_DPH = m_vatRate;
    row.ID = IdFakt;
    row.CIS_FAKT = number;
    // Only an invoice made from a rental links to it; other invoices store 0.
    row.ID_VYP = Rezim == QLatin1String("INSERT_FROM_RENT") ? IdVyp : 0;
    row.SLEVA = discount;
    // Back to the 1-based FORMA: item 1 becomes 2, transfer.
    row.FORMA = comboForma->currentIndex() + 1;
    row.DAT_VYSTAV = datumVystaveni->date();
    row.DAT_UZP = datumUzp->date();
    row.DAT_SPLAT = datumSplatnosti->date();
    row.TEXT = StoredLines(memoText->toPlainText());
    // The invoice keeps the account's number: without it the invoice cannot be paid.
    row.UCET = row.FORMA == 2 ? comboUcty->currentText() : QString();
    row.CENA_S_DPH = prices.WithVat;
    row.CENA_BEZ_DPH = prices.WithoutVat;
    return true;
}

void Tfrm_vystavFakt::btnSaveClick()
{
    // In mode "SHOW" nothing is checked or written; Save just closes.
    if (Rezim == QLatin1String("SHOW")) {
        accept();
        return;
    }
    TInvoiceRow row;
    int newId = 0;
    // Only an insert returns a new id; an edit leaves newId at 0, so no printing follows.
    try {
        if (!collect(row))
            return;
        if (Rezim == QLatin1String("EDIT"))
            DataModule_faktura().UpdateInvoice(row, Settings.User.Id);
        else
            newId = DataModule_faktura().InsertInvoice(row, Settings.User.Id);
    } catch (const EInvoiceSaveError &error) {
        switch (error.Kind) {
        // The database may still report the number as taken after collect's check passed; the user
        // gets the same message and number proposal as in collect.
        case EInvoiceSaveError::NumberUsed:
            Dialogs().ShowText(FormatTemplate(STR_FALSE_NUMBER, {editCisloFakt->text()}));
            proposeNumber();
            break;
        // The database refuses a second invoice for a rental that is already invoiced.
        case EInvoiceSaveError::RentInvoiced:
            Dialogs().ShowText(STR_RENT_INVOICED);
            break;
        default:
            ShowFailure(STR_SAVE_ERROR, error);
            break;
        }
        return;
    } catch (const EDatabaseError &error) {
        ShowFailure(STR_SAVE_ERROR, error);
        return;
    }
    m_rememberedNumber = row.CIS_FAKT;
    // The book is told of the change before the dialog closes.
    if (InvoicesChanged)
        InvoicesChanged();
    // Saved; but a banking app cannot be given an account that is no IBAN: said now, not
    // found out by the customer.
    if (row.FORMA == 2 && !CzechIban(row.UCET))
        Dialogs().ShowText(FormatTemplate(STR_NO_QR, {row.UCET}));
    accept();
    // Printing runs after the dialog closed, with the rental id, or 0 when the invoice is not from
    // a rental.
    if (newId > 0 && PrintNewInvoice)
        PrintNewInvoice(newId, row.ID_VYP);
}

void Tfrm_vystavFakt::keyPressEvent(QKeyEvent *event)
{
    // Enter in the text does not save; Escape closes as the Storno button does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && memoText->hasFocus())
        return;
    QDialog::keyPressEvent(event);
}
