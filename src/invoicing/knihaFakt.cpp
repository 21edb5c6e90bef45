/*
 * The invoice book window: one tab holds a filter, totals, command buttons and the list of
 * invoices, the other compares each month of a chosen year with the year before in a grid and a
 * bar chart. Filter() turns the filter controls into one TInvoiceFilter; each change of them runs
 * ViewInvoices and MesicniPrehled, which ask DataModule_faktura for the list, the totals and the
 * month sums. m_building is set while code fills controls, so the change signals this raises start
 * no reload, and m_connected keeps every database call out while there is no connection. Changes
 * to invoices go through changeInvoice, which reloads buyers, list and overview; ISDOC export
 * leaves cancelled invoices out, asks for a folder and for leave to overwrite, then writes through
 * SaveIsdocFiles.
 */
#include "invoicing/knihaFakt.h"
#include "app/amount.h"
#include "app/changeright.h"
#include "app/chartview.h"
#include "app/clock.h"
#include "app/datamod_main.h"
#include "app/datetext.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/gridexport.h"
#include "app/inifile.h"
#include "app/language.h"
#include "app/listwindow.h"
#include "app/settings.h"
#include "app/texttemplate.h"
#include "invoicing/fakturacalc.h"
#include "invoicing/isdoc.h"
#include "invoicing/prehledFakt.h"
#include "invoicing/qrplatba.h"
#include "invoicing/repFaktura.h"
#include "invoicing/vystavFakt.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

// The list's fields in column order. The index is shared: Prepare hides indexes 3 and 6 for a
// non-payer, titleClick maps a field back to its index, Settings.InvoicesColumns.Width and
// InvoicesColumnKeys are read by the same index, so reordering here means reordering those too.
const QStringList Tfrm_knihaFakt::ColumnFields = {
    QStringLiteral("CIS_FAKT"), QStringLiteral("EVID_CISLO"), QStringLiteral("CENA_S_DPH"), QStringLiteral("CENA_BEZ_DPH"),
    QStringLiteral("SLEVA"), QStringLiteral("DAT_VYSTAV"), QStringLiteral("DAT_UZP"), QStringLiteral("DAT_SPLAT"),
    QStringLiteral("NAZEV"), QStringLiteral("JMENO"), QStringLiteral("ICO"), QStringLiteral("DIC"),
    QStringLiteral("ULICE"), QStringLiteral("CISLO"), QStringLiteral("MESTO"), QStringLiteral("PSC"),
    QStringLiteral("FORMA_UHRADY"), QStringLiteral("JMENO_VYSTAV"), QStringLiteral("JMENO_EDIT")};

// One kind per field of ColumnFields, in the same order: both lists have 19 entries.
const QList<TTypical> Tfrm_knihaFakt::ColumnTypical = {
    TTypical::Number,   TTypical::Number,     TTypical::Amount,    TTypical::Amount,      TTypical::Amount,
    TTypical::Date,     TTypical::Date,       TTypical::Date,      TTypical::CompanyName, TTypical::PersonName,
    TTypical::CompanyId, TTypical::VatId,     TTypical::Street,    TTypical::HouseNumber, TTypical::Town,
    TTypical::PostCode, TTypical::CodeName,   TTypical::UserName,  TTypical::UserName};

namespace {
// The monthly overview: month, sum, count and the two comparisons with the year before.
const QList<int> overviewWidths = {120, 100, 100, 240, 240};
// The kinds of the overview grid's five columns, matching the five widths above.
const QList<TTypical> overviewTypical = {TTypical::Month, TTypical::Amount, TTypical::Count, TTypical::Amount,
                                         TTypical::Count};

// A date of the settings file: day.month.year as this program writes it, or the system's
// short format of earlier files (a two-digit year taken as this century).
QDate settingsDate(const QString &text)
{
    // The pattern this program writes is tried first; the locale's short format is the fallback
    // for other text.
    QDate date = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
    // A year below 1900 is no date this program writes, so such text is read with the system's
    // short format instead.
    if (!date.isValid() || date.year() < 1900) {
        date = QLocale().toDate(text.trimmed(), QLocale::ShortFormat);
        // Any year below 2000 from the short format is moved a century forward: "1.2.24" read as
        // 1924 becomes 2024.
        if (date.isValid() && date.year() < 2000)
            date = date.addYears(100);
    }
    // An invalid date comes back for empty or unreadable text; ReadSettings then uses its default
    // range.
    return date;
}
} // namespace

// Builds both tabs and wires their signals; the default dates are set under m_building, and the
// window starts disconnected with its buttons off.
Tfrm_knihaFakt::Tfrm_knihaFakt(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_knihaFakt"));
    // The tab captions stay empty until Jazyk sets them.
    pageKniha = new QTabWidget(this);
    auto *tab1 = new QWidget;
    auto *tab2 = new QWidget;
    pageKniha->addTab(tab1, QString());
    pageKniha->addTab(tab2, QString());

    // Filter.
    groupFiltr = new QGroupBox(tab1);
    // Keeps the buyer list wide enough for 24 characters, however short its entries are.
    comboOdberatel = new QComboBox(groupFiltr);
    comboOdberatel->setMinimumContentsLength(24);
    datumOd = NewDateEdit(QStringLiteral("datumOd"), groupFiltr);
    datumDo = NewDateEdit(QStringLiteral("datumDo"), groupFiltr);
    comboForma = new QComboBox(groupFiltr);
    checkStorno = new QCheckBox(groupFiltr);
    auto *filterLayout = new QGridLayout(groupFiltr);
    // The label's object name is the key Jazyk later looks it up by, so these names must match the
    // keys of Jazyk's label loop.
    auto addLabel = [](QGridLayout *grid, int row, int column, const QString &name, QWidget *parent) {
        auto *label = new QLabel(parent);
        label->setObjectName(name);
        grid->addWidget(label, row, column);
        return label;
    };
    addLabel(filterLayout, 0, 0, QStringLiteral("Odberatel"), groupFiltr);
    filterLayout->addWidget(comboOdberatel, 0, 1, 1, 3);
    addLabel(filterLayout, 1, 0, QStringLiteral("DatumVystavOd"), groupFiltr);
    filterLayout->addWidget(datumOd, 1, 1);
    addLabel(filterLayout, 1, 2, QStringLiteral("DatumVystavDo"), groupFiltr);
    filterLayout->addWidget(datumDo, 1, 3);
    addLabel(filterLayout, 2, 0, QStringLiteral("Forma"), groupFiltr);
    filterLayout->addWidget(comboForma, 2, 1, 1, 3);
    filterLayout->addWidget(checkStorno, 3, 0, 1, 4);

    // Totals.
    groupPrehled = new QGroupBox(tab1);
    auto *totalsLayout = new QGridLayout(groupPrehled);
    // Addresses of the member pointers, so one loop can create and store all five label and value
    // pairs; row i holds label i beside value i.
    QLabel **labels[] = {&lblPocetCelk, &lblPocetStorno, &lblPocetZobraz, &lblCelkCenaSDph, &lblCelkCenaBezDph};
    QLabel **values[] = {&valPocetCelk, &valPocetStorno, &valPocetZobraz, &valCelkCenaSDph, &valCelkCenaBezDph};
    for (int i = 0; i < 5; ++i) {
        *labels[i] = new QLabel(groupPrehled);
        *values[i] = new QLabel(QStringLiteral("0"), groupPrehled);
        (*values[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totalsLayout->addWidget(*labels[i], i, 0);
        totalsLayout->addWidget(*values[i], i, 1);
    }

    // Buttons.
    btnStornovat = new QPushButton(tab1);
    btnDel = new QPushButton(tab1);
    btnTiskFaktur = new QPushButton(tab1);
    btnTiskPrehled = new QPushButton(tab1);
    btnEdit = new QPushButton(tab1);
    btnShow = new QPushButton(tab1);
    btnCreateFakt = new QPushButton(tab1);
    btnIsdoc = new QPushButton(tab1);
    // The ISDOC button opens a menu of two actions: the current invoice, or every invoice the
    // filter lists.
    auto *isdocMenu = new QMenu(btnIsdoc);
    mnuIsdocFaktura = isdocMenu->addAction(QString());
    mnuIsdocVse = isdocMenu->addAction(QString());
    btnIsdoc->setMenu(isdocMenu);
    // The invoice commands in one row, printing and saving in the next: eight captions in one
    // row would not fit the window's usual width.
    auto *commands = new QHBoxLayout;
    for (QPushButton *b : {btnCreateFakt, btnEdit, btnShow, btnStornovat, btnDel})
        commands->addWidget(b);
    commands->addStretch();
    auto *printing = new QHBoxLayout;
    for (QPushButton *b : {btnTiskFaktur, btnTiskPrehled, btnIsdoc})
        printing->addWidget(b);
    printing->addStretch();

    // The list: the price without VAT and the date of taxable supply only for a VAT payer;
    // the widths the user gives the columns are stored at once.
    List = new TListGrid(QString(), DataModule_faktura().IBQKnihaFaktur(), ColumnFields, ColumnTypical, tab1);
    gridInvoices = List->Grid;
    // The sort field and direction live in this window; the list gets their addresses, and
    // ViewInvoices and the overview print pass the same two variables to the data module.
    List->SetSort(&SortField, &SortDesc);
    List->Prepare = [this] {
        const bool payer = Settings.VatPayer;
        for (int i = 0; i < ColumnFields.size(); ++i) {
            // A payer sees every column; a non-payer loses index 3 (CENA_BEZ_DPH) and index 6
            // (DAT_UZP).
            List->Visible[i] = payer || (i != 3 && i != 6);
            // Widths are stored as text; ColumnResized below writes each new width back as a
            // number string under the same index.
            List->Widths[i] = StoredWidth(Settings.InvoicesColumns.Width[i]);
        }
    };
    // A header click gives the column index; titleClick turns the field back into the index before
    // sorting.
    connect(List, &TListGrid::TitleClicked, this, [this](int column) { titleClick(ColumnFields.at(column)); });
    connect(List, &TListGrid::ColumnResized, this,
            [](int column, int size) { Settings.InvoicesColumns.Width[column] = QString::number(size); });
    // Activating a row opens the invoice for viewing only, which needs no login.
    connect(List, &TListGrid::RowActivated, this, &Tfrm_knihaFakt::btnShowClick);

    auto *top = new QHBoxLayout;
    // The filter takes two thirds of the row, the totals one third.
    top->addWidget(groupFiltr, 2);
    top->addWidget(groupPrehled, 1);
    auto *layout1 = new QVBoxLayout(tab1);
    layout1->addLayout(top);
    layout1->addLayout(commands);
    layout1->addLayout(printing);
    layout1->addWidget(gridInvoices, 1);

    // Monthly comparison.
    comboRok = new QComboBox(tab2);
    comboTypGrafu = new QComboBox(tab2);
    // Two empty entries whose texts Jazyk sets: index 0 charts sums, index 1 charts counts, as
    // MesicniPrehled reads it.
    comboTypGrafu->addItems({QString(), QString()});
    checkZohlednitFiltr = new QCheckBox(tab2);
    lblRok = new QLabel(tab2);
    lblGraf = new QLabel(tab2);
    legendCurrent = new QLabel(tab2);
    legendPrevious = new QLabel(tab2);
    // The legend colours are the bar colours MesicniPrehled gives the chosen year and the year
    // before.
    legendCurrent->setStyleSheet(QStringLiteral("background: #0080C0; color: white; padding: 2px;"));
    legendPrevious->setStyleSheet(QStringLiteral("background: #FFFF80; padding: 2px;"));
    // Fourteen rows at first; the first overview fills twelve months and a total and cuts the grid
    // to thirteen.
    StringGrid = new QTableWidget(14, 5, tab2);
    StringGrid->verticalHeader()->hide();
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FitGridColumns(StringGrid, overviewWidths, overviewTypical);
    DBChart1 = NewChartView(QStringLiteral("DBChart1"), tab2);
    DBChart1->chart()->legend()->hide();
    DBChart1->setMinimumHeight(220);
    auto *controls = new QHBoxLayout;
    controls->addWidget(lblRok);
    controls->addWidget(comboRok);
    controls->addWidget(lblGraf);
    controls->addWidget(comboTypGrafu);
    controls->addWidget(legendCurrent);
    controls->addWidget(legendPrevious);
    controls->addStretch();
    auto *layout2 = new QVBoxLayout(tab2);
    layout2->addLayout(controls);
    layout2->addWidget(checkZohlednitFiltr);
    layout2->addWidget(StringGrid, 1);
    layout2->addWidget(DBChart1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pageKniha);

    // Every change of the filter rebuilds the list and the overview.
    auto filterChanged = [this] {
        // Filling a control in code raises the same signals as the user; m_building makes those
        // pass without a reload.
        if (m_building)
            return;
        ViewInvoices();
        MesicniPrehled();
    };
    connect(comboOdberatel, qOverload<int>(&QComboBox::currentIndexChanged), this, filterChanged);
    connect(comboForma, qOverload<int>(&QComboBox::currentIndexChanged), this, filterChanged);
    connect(datumOd, &QDateEdit::dateChanged, this, filterChanged);
    connect(datumDo, &QDateEdit::dateChanged, this, filterChanged);
    connect(checkStorno, &QCheckBox::toggled, this, filterChanged);
    // The year, chart type and filter checkbox affect only the overview, so the list is not
    // reloaded for them.
    auto overviewChanged = [this] {
        if (!m_building)
            MesicniPrehled();
    };
    connect(comboRok, qOverload<int>(&QComboBox::currentIndexChanged), this, overviewChanged);
    connect(comboTypGrafu, qOverload<int>(&QComboBox::currentIndexChanged), this, overviewChanged);
    connect(checkZohlednitFiltr, &QCheckBox::toggled, this, overviewChanged);

    connect(btnStornovat, &QPushButton::clicked, this, &Tfrm_knihaFakt::btnStornovatClick);
    connect(btnDel, &QPushButton::clicked, this, &Tfrm_knihaFakt::btnDelClick);
    connect(btnTiskFaktur, &QPushButton::clicked, this, &Tfrm_knihaFakt::btnTiskFakturClick);
    connect(btnTiskPrehled, &QPushButton::clicked, this, &Tfrm_knihaFakt::btnTiskPrehledClick);
    connect(btnEdit, &QPushButton::clicked, this, &Tfrm_knihaFakt::btnEditClick);
    connect(btnShow, &QPushButton::clicked, this, &Tfrm_knihaFakt::btnShowClick);
    connect(btnCreateFakt, &QPushButton::clicked, this, &Tfrm_knihaFakt::btnCreateFaktClick);
    connect(mnuIsdocFaktura, &QAction::triggered, this, &Tfrm_knihaFakt::mnuIsdocFakturaClick);
    connect(mnuIsdocVse, &QAction::triggered, this, &Tfrm_knihaFakt::mnuIsdocVseClick);

    // A reload (a change anywhere, F5) brings the totals and the overview up to date.
    connect(&DataModule_main(), &TDataModule_main::DataRefreshed, this, [this] {
        // A hidden or disconnected window skips the refresh; showing it later reloads through
        // showEvent.
        if (m_connected && isVisible()) {
            showTotals();
            MesicniPrehled();
        }
    });

    // A year back and a month ahead; set under m_building so no dateChanged reaches the database
    // before a connection, and ReadSettings may replace both.
    const QDate today = Today();
    m_building = true;
    datumOd->setDate(today.addDays(-365));
    datumDo->setDate(today.addDays(31));
    m_building = false;
    // Turns the eight buttons off and leaves only the all-customers entry in the buyer list.
    SetConnectedState(false);
    List->ApplyColumns();
    resize(660, 570);
}

// Takes every caption from the "frmInvoices" section except the delete and edit buttons from
// "CommonStrings" and the column titles from "InvoicesColumn", then runs FormShow so the texts
// that depend on VAT status are applied.
void Tfrm_knihaFakt::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const QString section = QStringLiteral("frmInvoices");
    auto text = [&](const QString &key) { return file.Text(section, key); };
    setWindowTitle(text(QStringLiteral("Caption")));
    pageKniha->setTabText(0, text(QStringLiteral("Tab1")));
    pageKniha->setTabText(1, text(QStringLiteral("Tab2")));
    groupFiltr->setTitle(text(QStringLiteral("filtr")));
    // These keys are the object names addLabel gave the labels, so each finds its own label.
    for (const char *key : {"Odberatel", "DatumVystavOd", "DatumVystavDo", "Forma"})
        groupFiltr->findChild<QLabel *>(QLatin1String(key))->setText(text(QLatin1String(key)));
    checkStorno->setText(text(QStringLiteral("ZobrazStorno")));
    groupPrehled->setTitle(text(QStringLiteral("Prehled")));
    lblPocetCelk->setText(text(QStringLiteral("PocetCelk")));
    lblPocetStorno->setText(text(QStringLiteral("PocetStorno")));
    lblPocetZobraz->setText(text(QStringLiteral("PocetZobraz")));
    // Both price captions are kept; FormShow picks one by VAT status each time it runs.
    m_celkCenaSDph = text(QStringLiteral("CelkCenaSDph"));
    m_celkCena = text(QStringLiteral("CelkCena"));
    lblCelkCenaBezDph->setText(text(QStringLiteral("CelkCenaBezDph")));
    btnStornovat->setText(text(QStringLiteral("btnStornovat")));
    btnShow->setText(text(QStringLiteral("btnShow")));
    btnTiskFaktur->setText(text(QStringLiteral("btnTisk")));
    btnTiskPrehled->setText(text(QStringLiteral("btnTisk2")));
    btnCreateFakt->setText(text(QStringLiteral("btnCreate")));
    btnIsdoc->setText(text(QStringLiteral("btnIsdoc")));
    mnuIsdocFaktura->setText(text(QStringLiteral("mnuIsdocFaktura")));
    mnuIsdocVse->setText(text(QStringLiteral("mnuIsdocVse")));
    btnDel->setText(file.Text(QStringLiteral("CommonStrings"), QStringLiteral("btnDel")));
    btnEdit->setText(file.Text(QStringLiteral("CommonStrings"), QStringLiteral("btnEdit")));
    checkZohlednitFiltr->setText(text(QStringLiteral("PrehledFiltr")));
    lblRok->setText(text(QStringLiteral("Rok")));
    lblGraf->setText(text(QStringLiteral("ZobrazGraf")));
    m_graf1 = text(QStringLiteral("Graf1"));
    m_graf2 = text(QStringLiteral("Graf2"));
    comboTypGrafu->setItemText(0, m_graf1);
    comboTypGrafu->setItemText(1, m_graf2);
    legendCurrent->setText(text(QStringLiteral("Bar1")));
    legendPrevious->setText(text(QStringLiteral("Bar2")));
    QStringList heads;
    // The overview's column headers are the keys "gridSloupec1" to "gridSloupec5".
    for (int i = 1; i <= 5; ++i)
        heads << text(QStringLiteral("gridSloupec%1").arg(i));
    StringGrid->setHorizontalHeaderLabels(heads);
    FitGridColumns(StringGrid, overviewWidths, overviewTypical);
    STR_ALLCUSTOMERS = text(QStringLiteral("STR_ALLCUSTOMERS"));
    STR_ALLINVOCIE_FORM = text(QStringLiteral("STR_ALLINVOCIE_FORM"));
    // The list of payment forms keeps its entries; its first one names them all, the others
    // are the forms named in the language.
    if (comboForma->count() > 0)
        comboForma->setItemText(0, STR_ALLINVOCIE_FORM);
    // Entry 0 is the all-forms entry handled above; each other entry's text is passed with its
    // index to PaymentFormName, keeping the numbering Filter sends as Forma.
    for (int form = 1; form < comboForma->count(); ++form)
        comboForma->setItemText(form, PaymentFormName(form, comboForma->itemText(form)));
    STR_NOINVOICE_OVERVIEW = text(QStringLiteral("STR_NOINVOICE_OVERVIEW"));
    STR_STORNOVATF_TEXT = text(QStringLiteral("STR_STORNOVATF_TEXT"));
    STR_STORNOVATF_CAPT = text(QStringLiteral("STR_STORNOVATF_CAPT"));
    STR_DELF_TEXT = text(QStringLiteral("STR_DELF_TEXT"));
    STR_DELF_CAPT = text(QStringLiteral("STR_DELF_CAPT"));
    STR_NOINVOICE_PRINT = text(QStringLiteral("STR_NOINVOICE_PRINT"));
    STR_INVOICE_FAILED = text(QStringLiteral("STR_INVOICE_FAILED"));
    STR_NOINVOICE_ISDOC = text(QStringLiteral("STR_NOINVOICE_ISDOC"));
    STR_NOINVOICES_ISDOC = text(QStringLiteral("STR_NOINVOICES_ISDOC"));
    STR_ISDOC_STORNO = text(QStringLiteral("STR_ISDOC_STORNO"));
    STR_ISDOC_FOLDER = text(QStringLiteral("STR_ISDOC_FOLDER"));
    STR_ISDOC_OVERWRITE = text(QStringLiteral("STR_ISDOC_OVERWRITE"));
    STR_ISDOC_SAVED = text(QStringLiteral("STR_ISDOC_SAVED"));
    STR_ISDOC_SKIPPED = text(QStringLiteral("STR_ISDOC_SKIPPED"));
    STR_ISDOC_FAILED = text(QStringLiteral("STR_ISDOC_FAILED"));

    // Titles are keyed by field name; InvoicesColumnKeys is read by the same index as
    // ColumnFields.
    const QString columns = QStringLiteral("InvoicesColumn");
    QHash<QString, QString> titles;
    for (int i = 0; i < ColumnFields.size(); ++i)
        titles.insert(ColumnFields[i], file.Text(columns, InvoicesColumnKeys[i]));
    m_titleCenaSDph = titles.value(QStringLiteral("CENA_S_DPH"));
    // The plain price title replaces the CENA_S_DPH title for a non-payer in FormShow.
    m_titleCena = file.Text(columns, QStringLiteral("Cena"));
    m_titles = titles;
    FormShow();
}

// Reads the date range, the cancelled-invoice checkbox and the window placement; an unreadable
// date falls back to the constructor's default range.
void Tfrm_knihaFakt::ReadSettings(const TIniFile &ini)
{
    const QString section = QStringLiteral("InvoicesBook");
    const QDate today = Today();
    const QDate from = settingsDate(ini.ReadString(section, QStringLiteral("DatumOd"), QString()));
    const QDate to = settingsDate(ini.ReadString(section, QStringLiteral("DatumDo"), QString()));
    // The rollback restores m_building when the function returns, so setting the dates and
    // checkbox here triggers no reload.
    const QScopedValueRollback<bool> building(m_building, true);
    datumOd->setDate(from.isValid() ? from : today.addDays(-365));
    datumDo->setDate(to.isValid() ? to : today.addDays(31));
    // The key "checkStrono" is the one WriteSettings writes; reading and writing must use the same
    // spelling.
    checkStorno->setChecked(ini.ReadBoolT(section, QStringLiteral("checkStrono"), false));
    const TWindowPlacement placement = ReadWindowPlacement(ini, section);
    // The placement is only kept in members here; nothing in this function applies it to the
    // window.
    WindowState = placement.WindowState;
    NormalGeometry = QRect(placement.Left, placement.Top, placement.Width, placement.Height);
}

// Saves the date range with four-digit years, the checkbox and the placement of the window's
// frame.
void Tfrm_knihaFakt::WriteSettings(TIniFile &ini) const
{
    const QString section = QStringLiteral("InvoicesBook");
    // Four-digit years: a short system format would read back a century early.
    ini.WriteString(section, QStringLiteral("DatumOd"), datumOd->date().toString(QStringLiteral("dd.MM.yyyy")));
    ini.WriteString(section, QStringLiteral("DatumDo"), datumDo->date().toString(QStringLiteral("dd.MM.yyyy")));
    ini.WriteBool(section, QStringLiteral("checkStrono"), checkStorno->isChecked());
    // The parent widget, when there is one, is the frame whose state and geometry are saved.
    const QWidget *frame = parentWidget() ? parentWidget() : this;
    TWindowPlacement placement;
    // Only a normal window saves its position and size; a minimized or maximized one saves its
    // state alone, with the placement fields as TWindowPlacement defaults.
    if (frame->isMinimized()) {
        placement.WindowState = QStringLiteral("wsMinimized");
    } else if (frame->isMaximized()) {
        placement.WindowState = QStringLiteral("wsMaximized");
    } else {
        placement.WindowState = QStringLiteral("wsNormal");
        placement.Left = frame->x();
        placement.Top = frame->y();
        placement.Width = frame->width();
        placement.Height = frame->height();
    }
    WriteWindowPlacement(ini, section, placement);
}

// Records whether the database is reachable and enables or disables every command button to match.
void Tfrm_knihaFakt::SetConnectedState(bool connected)
{
    m_connected = connected;
    for (QPushButton *b : {btnStornovat, btnDel, btnTiskFaktur, btnTiskPrehled, btnEdit, btnShow, btnCreateFakt, btnIsdoc})
        b->setEnabled(connected);
    if (!connected) {
        // Clearing the buyer list moves its index, so m_building is held to keep that from
        // starting a reload.
        const QScopedValueRollback<bool> building(m_building, true);
        comboOdberatel->clear();
        comboOdberatel->addItem(STR_ALLCUSTOMERS);
    }
}

// Builds the filter from the controls; ViewInvoices, showTotals, MesicniPrehled, the overview
// print and the ISDOC export all read it through here.
TInvoiceFilter Tfrm_knihaFakt::Filter() const
{
    TInvoiceFilter filter;
    // An empty combo has index -1; qMax turns it into 0, the all-forms entry.
    filter.Forma = qMax(0, comboForma->currentIndex());
    filter.ShowStorno = checkStorno->isChecked();
    const int buyer = comboOdberatel->currentIndex();
    // Entry 0 is all customers; entry i is m_buyers[i - 1], so index 3 names m_buyers[2]. An index
    // beyond m_buyers sets no buyer.
    if (buyer > 0 && buyer <= m_buyers.size()) {
        filter.BuyerChosen = true;
        filter.Nazev = m_buyers[buyer - 1].first;
        filter.Jmeno = m_buyers[buyer - 1].second;
    }
    filter.From = datumOd->date();
    filter.To = datumDo->date();
    return filter;
}

// Applies VAT status to the totals captions and the price column's title, then reloads the buyer
// list when connected.
void Tfrm_knihaFakt::FormShow()
{
    const bool payer = Settings.VatPayer;
    // A payer sees "with VAT" for the total, a non-payer the plain price caption, and the total
    // without VAT is hidden for a non-payer.
    lblCelkCenaSDph->setText(payer ? m_celkCenaSDph : m_celkCena);
    lblCelkCenaBezDph->setVisible(payer);
    valCelkCenaBezDph->setVisible(payer);
    QHash<QString, QString> titles = m_titles;
    titles.insert(QStringLiteral("CENA_S_DPH"), payer ? m_titleCenaSDph : m_titleCena);
    DataModule_faktura().IBQKnihaFaktur()->SetTitles(titles);
    List->ApplyColumns();
    if (m_connected)
        RunDatabaseWork([this] { Odberatele(); });
}

// Reloads the payment forms, which resets that filter to all forms, then the list and the
// overview.
void Tfrm_knihaFakt::FormActivate()
{
    if (!m_connected)
        return;
    RunDatabaseWork([this] {
        FormyUhrady();
        ViewInvoices();
        MesicniPrehled();
    });
}

// Each showing refreshes captions, buyers and data.
void Tfrm_knihaFakt::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
    FormActivate();
}

// The Closed callback, when set, is called after the base handling of the close.
void Tfrm_knihaFakt::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (Closed)
        Closed();
}

// Rebuilds the buyer list and keeps the chosen buyer by name and company, not by position, since
// new or removed buyers shift positions.
void Tfrm_knihaFakt::Odberatele()
{
    const QScopedValueRollback<bool> building(m_building, true);
    const int kept = comboOdberatel->currentIndex();
    // The pair is read before m_buyers is replaced; index 0 (all customers) keeps an empty pair.
    const QPair<QString, QString> chosen = kept > 0 && kept <= m_buyers.size() ? m_buyers[kept - 1] : QPair<QString, QString>();
    m_buyers = m_connected ? DataModule_faktura().Buyers() : QList<QPair<QString, QString>>();
    comboOdberatel->clear();
    comboOdberatel->addItem(STR_ALLCUSTOMERS);
    for (const auto &buyer : std::as_const(m_buyers))
        comboOdberatel->addItem(InvoiceBuyerText(buyer.first, buyer.second));
    // A buyer at m_buyers index 2 after reloading sits at combo index 3; a buyer no longer listed
    // falls back to entry 0, all customers.
    const int again = kept > 0 ? m_buyers.indexOf(chosen) : -1;
    comboOdberatel->setCurrentIndex(again >= 0 ? again + 1 : 0);
}

// Entry 0 names all forms; each form from the data module follows at its position plus one, the
// number Filter sends as Forma.
void Tfrm_knihaFakt::FormyUhrady()
{
    const QScopedValueRollback<bool> building(m_building, true);
    comboForma->clear();
    comboForma->addItem(STR_ALLINVOCIE_FORM);
    comboForma->addItems(DataModule_faktura().PaymentForms());
    comboForma->setCurrentIndex(0);
}

// Opens the book query with the current filter and sort, then updates the totals to match.
void Tfrm_knihaFakt::ViewInvoices()
{
    if (!m_connected)
        return;
    RunDatabaseWork([this] {
        DataModule_faktura().OpenBook(Filter(), SortField, SortDesc);
        showTotals();
    });
}

// The first count is shown as all invoices and the second as cancelled ones; the shown count and
// both sums come from the totals for the current filter.
void Tfrm_knihaFakt::showTotals()
{
    RunDatabaseWork([this] {
        const QPair<int, int> counts = DataModule_faktura().Counts();
        const TInvoiceTotals totals = DataModule_faktura().Totals(Filter());
        valPocetCelk->setText(QString::number(counts.first));
        valPocetStorno->setText(QString::number(counts.second));
        valPocetZobraz->setText(QString::number(totals.Count));
        valCelkCenaSDph->setText(WholeTotalText(totals.WithVat));
        valCelkCenaBezDph->setText(WholeTotalText(totals.WithoutVat));
    });
}

// An unknown field is ignored; otherwise the list toggles its sort on that column and the book
// reloads with the new order.
void Tfrm_knihaFakt::titleClick(const QString &field)
{
    const int column = ColumnFields.indexOf(field);
    if (column < 0)
        return;
    List->ClickSort(column);
    ViewInvoices();
}

// Fills the monthly grid and the chart for the chosen year against the year before.
void Tfrm_knihaFakt::MesicniPrehled()
{
    if (!m_connected)
        return;
    // The years from the first invoice to this one, the chosen year kept.
    int year = comboRok->currentData().toInt();
    // The lambda captures by reference, so the year corrected inside is the one used for the sums.
    RunDatabaseWork([&] {
        const int thisYear = Today().year();
        const QList<int> years = InvoiceYears(DataModule_faktura().FirstInvoiceYear(), thisYear);
        // An empty combo gives 0, and a year outside the list falls back to this year.
        if (year <= 0 || !years.contains(year))
            year = thisYear;
        // Refilling the year combo raises index changes; m_building keeps overviewChanged from
        // calling this function again.
        const QScopedValueRollback<bool> building(m_building, true);
        comboRok->clear();
        for (int y : years)
            comboRok->addItem(QString::number(y), y);
        comboRok->setCurrentIndex(comboRok->findData(year));

        const TInvoiceFilter filter = Filter();
        // Without the checkbox a null filter asks for the sums of all invoices; with it the list's
        // filter applies.
        const TInvoiceFilter *applied = checkZohlednitFiltr->isChecked() ? &filter : nullptr;
        const TMonthSums chosen = DataModule_faktura().MonthSums(year, applied);
        const TMonthSums previous = DataModule_faktura().MonthSums(year - 1, applied);

        // Sums are added as 64-bit integers so a year's total cannot overflow an int.
        qint64 sum = 0, sumPrevious = 0;
        int count = 0, countPrevious = 0;
        auto cell = [this](int row, int column, const QString &text) {
            auto *item = new QTableWidgetItem(text);
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            StringGrid->setItem(row, column, item);
        };
        for (int m = 0; m < 12; ++m) {
            cell(m, 0, LanguageString.Month[m]);
            cell(m, 1, WholeAmountText(chosen.Sum[m]));
            cell(m, 2, QString::number(chosen.Count[m]));
            // The comparison columns get the previous year's value beside the chosen one, month by
            // month.
            cell(m, 3, PreviousYearText(previous.Sum[m], chosen.Sum[m]));
            cell(m, 4, PreviousYearText(previous.Count[m], chosen.Count[m]));
            sum += chosen.Sum[m];
            sumPrevious += previous.Sum[m];
            count += chosen.Count[m];
            countPrevious += previous.Count[m];
        }
        // Row 12 holds the year's totals, below the twelve months in rows 0 to 11.
        cell(12, 0, LanguageString.CelkemRok);
        cell(12, 1, WholeAmountText(sum));
        cell(12, 2, QString::number(count));
        cell(12, 3, PreviousYearText(sumPrevious, sum));
        cell(12, 4, PreviousYearText(countPrevious, count));
        // Drops the fourteenth row the grid was created with.
        StringGrid->setRowCount(13);

        // The chart: sums or counts of the two years.
        const bool counts = comboTypGrafu->currentIndex() == 1;
        auto *current = new QBarSet(QString::number(year));
        auto *before = new QBarSet(QString::number(year - 1));
        current->setColor(QColor(0x00, 0x80, 0xC0));
        before->setColor(QColor(0xFF, 0xFF, 0x80));
        QStringList months;
        double highest = 0;
        for (int m = 0; m < 12; ++m) {
            // Counts and sums both go into the bar sets as doubles.
            const double a = counts ? chosen.Count[m] : double(chosen.Sum[m]);
            const double b = counts ? previous.Count[m] : double(previous.Sum[m]);
            *current << a;
            *before << b;
            highest = qMax(highest, qMax(a, b));
            months << LanguageString.Month[m];
        }
        auto *series = new QBarSeries;
        series->append(current);
        series->append(before);
        QChart *chart = DBChart1->chart();
        // The previous series and axes are removed before new ones are added, so each rebuild
        // shows only the current pair of years.
        chart->removeAllSeries();
        for (QAbstractAxis *axis : chart->axes())
            chart->removeAxis(axis);
        chart->addSeries(series);
        auto *axisX = new QBarCategoryAxis;
        axisX->append(months);
        chart->addAxis(axisX, Qt::AlignBottom);
        series->attachAxis(axisX);
        auto *axisY = new QValueAxis;
        // The axis tops at 10% above the highest bar, so 50000 gives 55000; when every bar is zero
        // the range is 0 to 1.
        axisY->setRange(0, highest > 0 ? highest * 1.1 : 1);
        axisY->setLabelFormat(QStringLiteral("%.0f"));
        // The y axis is titled with the count label or with the currency setting.
        axisY->setTitleText(counts ? LanguageString.STR_GRAF_Y_POCET : Settings.Currency);
        chart->addAxis(axisY, Qt::AlignLeft);
        series->attachAxis(axisY);
    });
}

// The key of the grid's current row, or 0 when no row is current; callers treat any id at or below
// 0 as no invoice.
int Tfrm_knihaFakt::currentId() const
{
    const QModelIndex index = gridInvoices->currentIndex();
    return index.isValid() ? DataModule_faktura().IBQKnihaFaktur()->Key(index.row()) : 0;
}

// An empty record when no row is current; reading "ID" from it gives an invalid value, which toInt
// turns into 0.
QSqlRecord Tfrm_knihaFakt::currentRecord() const
{
    const QModelIndex index = gridInvoices->currentIndex();
    return index.isValid() ? DataModule_faktura().IBQKnihaFaktur()->record(index.row()) : QSqlRecord();
}

// Runs a change to an invoice; a database error is shown and nothing is reloaded, while success
// reloads buyers, list and overview, since a cancelled or deleted invoice can change all three.
void Tfrm_knihaFakt::changeInvoice(const std::function<void()> &change)
{
    try {
        change();
    } catch (const EDatabaseError &error) {
        ShowFailure(STR_INVOICE_FAILED, error);
        return;
    }
    RunDatabaseWork([this] {
        Odberatele();
        ViewInvoices();
        MesicniPrehled();
    });
}

void Tfrm_knihaFakt::btnStornovatClick()
{
    // The administrator check comes first; then a current invoice and the user's confirmation are
    // needed.
    if (AdministratorRefused())
        return;
    const int id = currentId();
    if (id <= 0 || !Dialogs().Ask(STR_STORNOVATF_TEXT, STR_STORNOVATF_CAPT))
        return;
    // The id is copied into the lambda, so the invoice changed is the one confirmed.
    changeInvoice([id] { DataModule_faktura().CancelInvoice(id); });
}

void Tfrm_knihaFakt::btnDelClick()
{
    if (AdministratorRefused())
        return;
    // Deleting needs the same checks and confirmation as cancelling.
    const int id = currentId();
    if (id <= 0 || !Dialogs().Ask(STR_DELF_TEXT, STR_DELF_CAPT))
        return;
    changeInvoice([id] { DataModule_faktura().DeleteInvoice(id); });
}

void Tfrm_knihaFakt::btnTiskFakturClick()
{
    const int id = currentId();
    if (id <= 0) {
        Dialogs().ShowText(STR_NOINVOICE_PRINT);
        return;
    }
    // The preview runs only when a report object is set.
    if (Report)
        Report->Preview(QStringLiteral("kniha"), id, 0, this);
}

// Prints the overview of the listed invoices, in the list's filter and order.
void Tfrm_knihaFakt::btnTiskPrehledClick()
{
    TInvoiceOverview overview;
    // A failed database call ends here without a message of its own.
    if (!RunDatabaseWork([&] { overview.Invoices = DataModule_faktura().ListedInvoices(Filter(), SortField, SortDesc); }))
        return;
    if (overview.Invoices.isEmpty()) {
        Dialogs().ShowText(STR_NOINVOICE_OVERVIEW);
        return;
    }
    overview.From = datumOd->date();
    overview.To = datumDo->date();
    // A buyer is named only when one is chosen, not for all customers.
    if (comboOdberatel->currentIndex() > 0)
        overview.Buyer = comboOdberatel->currentText();
    // The totals are taken as shown in the labels, as showTotals last wrote them.
    overview.TotalWithVat = valCelkCenaSDph->text();
    overview.TotalWithoutVat = valCelkCenaBezDph->text();
    if (Overview)
        Overview->Preview(overview, this);
}

// Fills the invoice window from the current row and opens it in the given mode; with no window or
// no current invoice nothing happens.
void Tfrm_knihaFakt::openInvoice(const QString &mode)
{
    if (!Invoice)
        return;
    const QSqlRecord row = currentRecord();
    const int id = row.value(QStringLiteral("ID")).toInt();
    if (id <= 0)
        return;
    Invoice->Rezim = mode;
    Invoice->IdFakt = id;
    Invoice->CisFakt = row.value(QStringLiteral("CIS_FAKT")).toInt();
    TOdberatel buyer;
    buyer.Jmeno = row.value(QStringLiteral("JMENO")).toString();
    buyer.Firma = row.value(QStringLiteral("NAZEV")).toString();
    buyer.Ico = row.value(QStringLiteral("ICO")).toString();
    buyer.Dic = row.value(QStringLiteral("DIC")).toString();
    buyer.Ulice = row.value(QStringLiteral("ULICE")).toString();
    buyer.Cislo = row.value(QStringLiteral("CISLO")).toString();
    buyer.Mesto = row.value(QStringLiteral("MESTO")).toString();
    buyer.Psc = row.value(QStringLiteral("PSC")).toString();
    Invoice->Odberatel = buyer;
    // The buyer is passed as the row's stored data, not as a buyer of the register.
    Invoice->OdberatelEvidovan = false;
    Invoice->Open();
}

void Tfrm_knihaFakt::btnEditClick()
{
    if (LoginRequiredRefused())
        return;
    // Editing changes the invoice, so it needs a login; viewing does not.
    openInvoice(QStringLiteral("EDIT"));
}

// Viewing changes nothing: it needs no login.
void Tfrm_knihaFakt::btnShowClick()
{
    openInvoice(QStringLiteral("SHOW"));
}

// Creating starts from an empty invoice: the buyer, text, price, discount and IdVyp of an earlier
// use of the window are cleared first.
void Tfrm_knihaFakt::btnCreateFaktClick()
{
    if (LoginRequiredRefused() || !Invoice)
        return;
    Invoice->Odberatel = TOdberatel();
    Invoice->OdberatelEvidovan = false;
    Invoice->TextFaktury.clear();
    Invoice->Cena = 0;
    Invoice->Sleva = 0;
    Invoice->IdVyp = 0;
    Invoice->Rezim = QStringLiteral("INSERT_CLEAR");
    Invoice->Open();
}

// Saves the current invoice as an ISDOC document; with no current row the user is told, and a
// failed read ends it quietly.
void Tfrm_knihaFakt::mnuIsdocFakturaClick()
{
    const int id = currentId();
    if (id <= 0) {
        Dialogs().ShowText(STR_NOINVOICE_ISDOC);
        return;
    }
    TInvoiceRow invoice;
    TLessor lessor;
    if (!ReadInvoiceDocument(id, invoice, lessor))
        return;
    // A cancelled invoice does not belong in the accounts.
    if (invoice.STORNO == 1) {
        Dialogs().ShowText(STR_ISDOC_STORNO);
        return;
    }
    // One invoice chosen by hand leaves nothing skipped.
    saveIsdoc({invoice}, lessor, 0);
}

// Saves every invoice the filter lists, ordered by invoice number upward whatever the grid's sort,
// leaving cancelled ones out.
void Tfrm_knihaFakt::mnuIsdocVseClick()
{
    QList<TInvoiceRow> listed;
    TLessor lessor;
    if (!RunDatabaseWork([&] {
            listed = DataModule_faktura().ListedInvoices(Filter(), QStringLiteral("CIS_FAKT"), false);
            lessor = DataModule_faktura().ReadLessor();
        }))
        return;
    QList<TInvoiceRow> invoices;
    for (const TInvoiceRow &invoice : std::as_const(listed))
        if (invoice.STORNO != 1)
            invoices << invoice;
    if (invoices.isEmpty()) {
        Dialogs().ShowText(STR_NOINVOICES_ISDOC);
        return;
    }
    // The skipped count is the cancelled ones: 10 listed with 2 cancelled saves 8 and reports 2
    // skipped.
    saveIsdoc(invoices, lessor, listed.size() - invoices.size());
}

// Asks for a folder, confirms overwriting, writes the documents and reports the outcome.
void Tfrm_knihaFakt::saveIsdoc(const QList<TInvoiceRow> &invoices, const TLessor &lessor, int skipped)
{
    const QString folder = Dialogs().FolderName(STR_ISDOC_FOLDER, ExportStartFolder());
    // An empty folder name means the dialog was cancelled.
    if (folder.isEmpty())
        return;
    // The folder is remembered before writing, so it is offered again even if writing fails.
    Settings.ExportFolder = folder;
    const QDir dir(folder);
    int existing = 0;
    // Counts the files that will be replaced under the same names SaveIsdocFiles uses, so the user
    // is asked once with that count.
    for (const TInvoiceRow &invoice : invoices)
        if (QFileInfo::exists(dir.filePath(IsdocFileName(invoice.CIS_FAKT))))
            ++existing;
    const QString shownFolder = QDir::toNativeSeparators(folder);
    if (existing > 0
        && !Dialogs().Ask(FormatTemplate(STR_ISDOC_OVERWRITE, {shownFolder, QString::number(existing)}), btnIsdoc->text()))
        return;

    // The currency setting is turned into a code; when that gives nothing, CZK is used.
    const QString currency = CurrencyCode(Settings.Currency);
    const TIsdocSaveResult result =
        SaveIsdocFiles(folder, invoices, lessor, Settings.VatPayer, currency.isEmpty() ? QStringLiteral("CZK") : currency);
    if (!result.Ok()) {
        // The message names the file that could not be written and how many were written before
        // it, with the system's reason.
        ShowFailure(FormatTemplate(STR_ISDOC_FAILED, {result.FailedFile, QString::number(result.Written)}), result.Error);
        return;
    }
    QString report = FormatTemplate(STR_ISDOC_SAVED, {QString::number(result.Written), shownFolder});
    if (skipped > 0)
        report += QLatin1Char(' ') + FormatTemplate(STR_ISDOC_SKIPPED, {QString::number(skipped)});
    Dialogs().ShowText(report);
}
