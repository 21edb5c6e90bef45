/*
 * The goods item editor, a dialog with five tabs: main data, notes and photo, reservations, rental
 * history and a monthly overview. The creator sets Rezim and IdZbozi before showing it. A
 * non-spontaneous show runs FormActivate, which fills the controls from the database or clears
 * them for a new item. btnSaveClick checks the fields, then inserts or updates the item and closes
 * the window. The reservation buttons open Tfrm_rezerv as a child dialog, and every write or
 * program reload reopens the reservation, history and monthly lists through refreshLists. The free
 * functions at the end reach the program's single editor through TProgramInstance.
 */
#include "goods/zbozi.h"
#include "app/amount.h"
#include "app/changeright.h"
#include "app/clock.h"
#include "app/controls.h"
#include "app/datetext.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/instance.h"
#include "app/listgrid.h"
#include "app/searchcombo.h"
#include "app/textlimit.h"
#include "app/texttemplate.h"
#include "app/writework.h"
#include "data/datmod_vypujka.h"
#include "goods/controldue.h"
#include "goods/imagepreview.h"
#include "goods/monthplanner.h"
#include "goods/rezerv.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <limits>

namespace {
// Section of the language file that Jazyk reads every text from.
const QString section = QStringLiteral("frmGood");
// Any Rezim other than these two modes opens the window view-only (see showMode in FormActivate).
const QString modeInsert = QStringLiteral("INSERT");
const QString modeEdit = QStringLiteral("EDIT");
// Shared by the planner items in ZobrazRezervace and the legend squares on the calendar tab, so
// the two always agree.
const QColor reservationColour(0, 0, 255);
const QColor rentalColour(255, 0, 0);
constexpr int priceDigits = 11; // room for any integer, so a pasted number is never cut
// Upper bound that btnSaveClick passes to wholeNumber for the purchase year.
constexpr int yearMax = 9999;

// The reservation list's visible fields in column order.
const QStringList reservationFields = {QStringLiteral("OD_CAS"), QStringLiteral("DO_CAS"), QStringLiteral("VLASTNIK"),
                                       QStringLiteral("TEXT")};

// Builds a plain-text editor where Tab moves focus instead of inserting a tab character. A
// TTextLimit is created on the memo with the given maximum; the pointer is not kept here.
QPlainTextEdit *newMemo(const QString &name, int maximum, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setTabChangesFocus(true);
    new TTextLimit(memo, maximum);
    return memo;
}

// A 14-pixel boxed square painted in one colour. setAutoFillBackground is needed, or the Window
// colour set in the palette would not be painted.
QLabel *colourSquare(const QColor &colour, QWidget *parent)
{
    auto *square = new QLabel(parent);
    square->setFixedSize(14, 14);
    square->setAutoFillBackground(true);
    QPalette palette = square->palette();
    palette.setColor(QPalette::Window, colour);
    square->setPalette(palette);
    square->setFrameShape(QFrame::Box);
    return square;
}

// Trims the text and drops one trailing colon. The error message then uses the label's wording,
// for example "Cena 1:" becomes "Cena 1".
QString withoutColon(QString text)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

} // namespace

// Maps a control date to a background colour through ControlDue, with the date taken at midnight.
// An invalid date is passed on as a null QDateTime. Expired gives red, DueSoon gives orange, and
// NotDue or any other state falls through to white.
QColor BarvaKontroly(const QDate &date, const QDateTime &now, int days)
{
    switch (ControlDue(date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime(), now, days).State) {
    case TControlState::Expired:
        return QColor(255, 0, 0);
    case TControlState::DueSoon:
        return QColor(253, 134, 62);
    case TControlState::NotDue:
        break;
    }
    return Qt::white;
}

// ---------------------------------------------------------------- the window

Tfrm_good::Tfrm_good(QWidget *parent)
    : QDialog(parent), RunModal([](QDialog &dialog) { return dialog.exec(); })
{
    setObjectName(QStringLiteral("frm_good"));
    setWindowTitle(QStringLiteral("1 Zboží"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Fills TabSheet1..TabSheet5 in this order. Later code relies on these indices: 2 to 4 are
    // hidden for a new item, and 3 and 4 are loaded lazily in PageControlChange.
    AddTabPages(PageControl, {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5},
                {QStringLiteral("Hlavní údaje"), QStringLiteral("Poznámky, fotografie"), QStringLiteral("Rezervace"),
                 QStringLiteral("Přehled vypůjček"), QStringLiteral("Měsíční přehled")});
    // Connected before the pages are built. Tab changes made while opening are filtered out by the
    // m_opening flag instead.
    connect(PageControl, &QTabWidget::currentChanged, this, &Tfrm_good::PageControlChange);
    buildMainPage();
    buildNotesPage();
    buildReservationPage();
    buildHistoryPage();
    buildMonthPage();

    // NewSaveCancelRow sets btnSave and btnStorno. Only the save button gets a handler here.
    auto *buttons = NewSaveCancelRow(this, btnSave, btnStorno);
    connect(btnSave, &QPushButton::clicked, this, &Tfrm_good::btnSaveClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    resize(900, 620);

    // Placeholder shown in the preview when there is no picture, until Jazyk loads the translated
    // text.
    Texty.BezFotky = QStringLiteral("-");
}

Tfrm_good::~Tfrm_good()
{
    // Unregisters this window from TProgramInstance<Tfrm_good> while it is destroyed. This pairs
    // with SetGoodsEditor's Set.
    TProgramInstance<Tfrm_good>::Forget(this);
}

// Lays out four groups on the first tab: main data across the top, prices and identification side
// by side, and the two control dates at the bottom.
void Tfrm_good::buildMainPage()
{
    grpHlavni = new QGroupBox(QStringLiteral("Hlavní údaje:"), TabSheet1);
    editNazev = NewLineEdit(QStringLiteral("editNazev"), TZboziUdaje::NazevMax, grpHlavni);
    lblNazev = NewLabel(QStringLiteral("lblNazev"), QStringLiteral("Název:"), grpHlavni, editNazev);
    comboTyp = new QComboBox(grpHlavni);
    comboTyp->setObjectName(QStringLiteral("comboTyp"));
    lblTyp = NewLabel(QStringLiteral("lblTyp"), QStringLiteral("Typ:"), grpHlavni, comboTyp);
    comboStav = new QComboBox(grpHlavni);
    comboStav->setObjectName(QStringLiteral("comboStav"));
    lblStav = NewLabel(QStringLiteral("lblStav"), QStringLiteral("Stav:"), grpHlavni, comboStav);
    editPopis = NewLineEdit(QStringLiteral("editPopis"), TZboziUdaje::PopisMax, grpHlavni);
    lblPopis = NewLabel(QStringLiteral("lblPopis"), QStringLiteral("Popis:"), grpHlavni, editPopis);
    // Name and description span columns 1 to 3. Columns 1 and 3 stretch so both combo boxes widen
    // equally.
    auto *main = new QGridLayout(grpHlavni);
    main->addWidget(lblNazev, 0, 0);
    main->addWidget(editNazev, 0, 1, 1, 3);
    main->addWidget(lblTyp, 1, 0);
    main->addWidget(comboTyp, 1, 1);
    main->addWidget(lblStav, 1, 2);
    main->addWidget(comboStav, 1, 3);
    main->addWidget(lblPopis, 2, 0);
    main->addWidget(editPopis, 2, 1, 1, 3);
    main->setColumnStretch(1, 1);
    main->setColumnStretch(3, 1);

    grpCeny = new QGroupBox(QStringLiteral("Cenová sazba:"), TabSheet1);
    editCena1 = NewLineEdit(QStringLiteral("editCena1"), priceDigits, grpCeny);
    editCena2 = NewLineEdit(QStringLiteral("editCena2"), priceDigits, grpCeny);
    editCena3 = NewLineEdit(QStringLiteral("editCena3"), priceDigits, grpCeny);
    editZaloha = NewLineEdit(QStringLiteral("editZaloha"), priceDigits, grpCeny);
    lblCena1 = NewLabel(QStringLiteral("lblCena1"), QStringLiteral("Cena 1:"), grpCeny, editCena1);
    lblCena2 = NewLabel(QStringLiteral("lblCena2"), QStringLiteral("Cena 2:"), grpCeny, editCena2);
    lblCena3 = NewLabel(QStringLiteral("lblCena3"), QStringLiteral("Cena 3:"), grpCeny, editCena3);
    lblZaloha = NewLabel(QStringLiteral("lblZaloha"), QStringLiteral("Požadovaná záloha:"), grpCeny, editZaloha);
    auto *prices = new QGridLayout(grpCeny);
    // Row i of the price grid holds label i, edit i and currency label i. The fourth row (i = 3)
    // is the deposit.
    const std::pair<QLabel *, QLineEdit *> amounts[] = {
        {lblCena1, editCena1}, {lblCena2, editCena2}, {lblCena3, editCena3}, {lblZaloha, editZaloha}};
    for (int i = 0; i < 4; ++i) {
        // Shows the currency as it was when the window was built. FormActivate sets it again on
        // each opening.
        lblMena[i] = NewLabel(QStringLiteral("lblMena%1").arg(i + 1), Settings.Currency, grpCeny);
        amounts[i].second->setAlignment(Qt::AlignRight);
        prices->addWidget(amounts[i].first, i, 0);
        prices->addWidget(amounts[i].second, i, 1);
        prices->addWidget(lblMena[i], i, 2);
    }
    prices->setRowStretch(4, 1);

    grpIdentifikace = new QGroupBox(QStringLiteral("Identifikace:"), TabSheet1);
    editKod1 = NewLineEdit(QStringLiteral("editKod1"), TZboziUdaje::KodMax, grpIdentifikace);
    editKod2 = NewLineEdit(QStringLiteral("editKod2"), TZboziUdaje::KodMax, grpIdentifikace);
    // The length limit of 6 only bounds typing. The value itself is capped at yearMax when saving.
    editRokVyroby = NewLineEdit(QStringLiteral("editRokVyroby"), 6, grpIdentifikace);
    editRokVyroby->setAlignment(Qt::AlignRight);
    lblKod1 = NewLabel(QStringLiteral("lblKod1"), QStringLiteral("Výrobní číslo:"), grpIdentifikace, editKod1);
    lblKod2 = NewLabel(QStringLiteral("lblKod2"), QStringLiteral("Identifikační číslo:"), grpIdentifikace, editKod2);
    lblRokVyroby = NewLabel(QStringLiteral("lblRokVyroby"), QStringLiteral("Rok výroby (pořízení):"), grpIdentifikace,
                            editRokVyroby);
    auto *codes = new QGridLayout(grpIdentifikace);
    codes->addWidget(lblKod1, 0, 0);
    codes->addWidget(editKod1, 0, 1);
    codes->addWidget(lblKod2, 1, 0);
    codes->addWidget(editKod2, 1, 1);
    codes->addWidget(lblRokVyroby, 2, 0);
    codes->addWidget(editRokVyroby, 2, 1);
    codes->setRowStretch(3, 1);

    // Typing in the whole-number fields: digits and backspace; pasted text is checked on saving.
    for (QLineEdit *edit : {editCena1, editCena2, editCena3, editZaloha, editRokVyroby})
        edit->installEventFilter(this);

    grpKontroly = new QGroupBox(QStringLiteral("Kontroly:"), TabSheet1);
    auto *controls = new QGridLayout(grpKontroly);
    // The picker fills its background so that the palette BarvaKontrol sets shows as a coloured
    // control.
    auto picker = [this](const QString &name) {
        QDateEdit *date = NewDateEdit(name, grpKontroly, true);
        date->setAutoFillBackground(true);
        return date;
    };
    dateKontrola1 = picker(QStringLiteral("dateKontrola1"));
    dateKontrola2 = picker(QStringLiteral("dateKontrola2"));
    editKontrola1 = newMemo(QStringLiteral("editKontrola1"), TZboziUdaje::KontrolaPopisMax, grpKontroly);
    editKontrola2 = newMemo(QStringLiteral("editKontrola2"), TZboziUdaje::KontrolaPopisMax, grpKontroly);
    // Each control description is three text lines high plus 10 pixels for the frame.
    for (QPlainTextEdit *memo : {editKontrola1, editKontrola2})
        memo->setFixedHeight(memo->fontMetrics().height() * 3 + 10);
    lblKontrola1 = NewLabel(QStringLiteral("lblKontrola1"), QStringLiteral("Kontrola 1:"), grpKontroly, dateKontrola1);
    lblKontrola2 = NewLabel(QStringLiteral("lblKontrola2"), QStringLiteral("Kontrola 2:"), grpKontroly, dateKontrola2);
    lblKontrolaDatum1 = NewLabel(QStringLiteral("lblKontrolaDatum1"), QStringLiteral("(datum vypršení)"), grpKontroly);
    lblKontrolaDatum2 = NewLabel(QStringLiteral("lblKontrolaDatum2"), QStringLiteral("(datum vypršení)"), grpKontroly);
    lblKontrolaPopis1 = NewLabel(QStringLiteral("lblKontrolaPopis1"), QStringLiteral("Popis:"), grpKontroly, editKontrola1);
    lblKontrolaPopis2 = NewLabel(QStringLiteral("lblKontrolaPopis2"), QStringLiteral("Popis:"), grpKontroly, editKontrola2);
    // Each control takes two grid rows. For i = 1, row 2 holds label, date and hint, and row 3
    // holds the "Popis" label (top-aligned) and the memo spanning three columns.
    const std::tuple<QLabel *, QDateEdit *, QLabel *, QLabel *, QPlainTextEdit *> rows[] = {
        {lblKontrola1, dateKontrola1, lblKontrolaDatum1, lblKontrolaPopis1, editKontrola1},
        {lblKontrola2, dateKontrola2, lblKontrolaDatum2, lblKontrolaPopis2, editKontrola2}};
    for (int i = 0; i < 2; ++i) {
        const auto &[label, date, hint, describe, memo] = rows[i];
        controls->addWidget(label, i * 2, 0);
        controls->addWidget(date, i * 2, 1);
        controls->addWidget(hint, i * 2, 2);
        controls->addWidget(describe, i * 2 + 1, 0, Qt::AlignTop);
        controls->addWidget(memo, i * 2 + 1, 1, 1, 3);
    }
    controls->setColumnStretch(3, 1);
    // Any change to a control date recolours both pickers.
    connect(dateKontrola1, &QDateEdit::dateChanged, this, &Tfrm_good::dateKontrola1Change);
    connect(dateKontrola2, &QDateEdit::dateChanged, this, &Tfrm_good::dateKontrola2Change);

    auto *layout = new QGridLayout(TabSheet1);
    layout->addWidget(grpHlavni, 0, 0, 1, 2);
    layout->addWidget(grpCeny, 1, 0);
    layout->addWidget(grpIdentifikace, 1, 1);
    layout->addWidget(grpKontroly, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
}

// Notes fill the left column over both rows; the photo path and the preview share the right
// column.
void Tfrm_good::buildNotesPage()
{
    grpPoznamky = new QGroupBox(QStringLiteral("Poznámky:"), TabSheet2);
    richPoznamky = newMemo(QStringLiteral("richPoznamky"), TZboziUdaje::PoznamkyMax, grpPoznamky);
    auto *notes = new QVBoxLayout(grpPoznamky);
    notes->addWidget(richPoznamky);

    grpFoto = new QGroupBox(QStringLiteral("Fotografie:"), TabSheet2);
    lblCesta = NewLabel(QStringLiteral("lblCesta"), QStringLiteral("-"), grpFoto);
    // The path can be selected with the mouse, so it can be copied.
    lblCesta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblCesta->setWordWrap(true);
    lblCestaPopis = NewLabel(QStringLiteral("lblCestaPopis"), QStringLiteral("Cesta:"), grpFoto);
    btnFotoAdd = new QPushButton(QStringLiteral("Vybrat"), grpFoto);
    btnFotoAdd->setObjectName(QStringLiteral("btnFotoAdd"));
    btnFotoClear = new QPushButton(QStringLiteral("Odebrat"), grpFoto);
    btnFotoClear->setObjectName(QStringLiteral("btnFotoClear"));
    connect(btnFotoAdd, &QPushButton::clicked, this, &Tfrm_good::btnFotoAddClick);
    connect(btnFotoClear, &QPushButton::clicked, this, &Tfrm_good::btnFotoClearClick);
    auto *path = new QGridLayout(grpFoto);
    path->addWidget(lblCestaPopis, 0, 0, Qt::AlignTop);
    path->addWidget(lblCesta, 0, 1, 1, 3);
    path->addWidget(btnFotoAdd, 1, 1);
    path->addWidget(btnFotoClear, 1, 2);
    path->setColumnStretch(3, 1);

    grpNahled = new QGroupBox(QStringLiteral("Náhled:"), TabSheet2);
    imageZbozi = NewLabel(QStringLiteral("imageZbozi"), QString(), grpNahled);
    imageZbozi->setAlignment(Qt::AlignCenter);
    imageZbozi->setMinimumSize(200, 150);
    // The Ignored size policy keeps the pixmap's size from forcing the label or window to grow.
    // scalePicture instead fits the picture to whatever size the label gets.
    imageZbozi->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The event filter handles clicks (open the full preview) and resizes (rescale the picture).
    imageZbozi->installEventFilter(this);
    auto *preview = new QVBoxLayout(grpNahled);
    preview->addWidget(imageZbozi);

    auto *layout = new QGridLayout(TabSheet2);
    layout->addWidget(grpPoznamky, 0, 0, 2, 1);
    layout->addWidget(grpFoto, 0, 1);
    layout->addWidget(grpNahled, 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
}

// The reservation tab has a calendar subtab and a list subtab, with the add, edit and delete
// buttons shared below both.
void Tfrm_good::buildReservationPage()
{
    grpRezervPujc = new QGroupBox(QStringLiteral("Rezervace a vypůjčení:"), TabSheet3);
    PageControlRezerv = new QTabWidget(grpRezervPujc);
    PageControlRezerv->setObjectName(QStringLiteral("PageControlRezerv"));
    TabSheet3a = new QWidget(PageControlRezerv);
    TabSheet3a->setObjectName(QStringLiteral("TabSheet3a"));
    TabSheet3b = new QWidget(PageControlRezerv);
    TabSheet3b->setObjectName(QStringLiteral("TabSheet3b"));
    PageControlRezerv->addTab(TabSheet3a, QStringLiteral("Kalendář"));
    PageControlRezerv->addTab(TabSheet3b, QStringLiteral("Seznam"));

    planner = new TMonthPlanner(TabSheet3a);
    planner->setObjectName(QStringLiteral("planner"));
    lblBarvaRezervace = colourSquare(reservationColour, TabSheet3a);
    lblPopisRezervace = NewLabel(QStringLiteral("lblPopisRezervace"), QStringLiteral("rezervace"), TabSheet3a);
    lblBarvaVypujcka = colourSquare(rentalColour, TabSheet3a);
    lblPopisVypujcka = NewLabel(QStringLiteral("lblPopisVypujcka"), QStringLiteral("vypůjčení"), TabSheet3a);
    auto *legend = new QHBoxLayout;
    legend->addWidget(lblBarvaRezervace);
    legend->addWidget(lblPopisRezervace);
    legend->addSpacing(16);
    legend->addWidget(lblBarvaVypujcka);
    legend->addWidget(lblPopisVypujcka);
    legend->addStretch();
    auto *calendar = new QVBoxLayout(TabSheet3a);
    calendar->addWidget(planner, 1);
    calendar->addLayout(legend);

    IBQRezervace = new TRezervaceListModel(this);
    gridReserve = NewListGrid(QStringLiteral("gridReserve"), IBQRezervace, TabSheet3b);
    gridReserve->setAlternatingRowColors(true);
    // The header index is mapped to a field name through the model's record. Only the four visible
    // fields in reservationFields sort; a click on any other column is ignored.
    connect(gridReserve->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        const QString field = IBQRezervace->record().fieldName(logical);
        if (reservationFields.contains(field))
            gridReserveTitleClick(field);
    });
    // Double-click edits only when the edit button is enabled, so view-only mode, where
    // FormActivate disables the buttons, cannot edit this way.
    connect(gridReserve, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && btnEditRezerv->isEnabled())
            btnEditRezervClick();
    });
    // Runs after each reopen of the model. It hides every column not in reservationFields and
    // sizes the visible ones (TEXT 220, others 130). It shows the sort indicator and selects the
    // first row so that AktualniRezervace has a current row.
    connect(IBQRezervace, &QAbstractItemModel::modelReset, this, [this] {
        const QSqlRecord record = IBQRezervace->record();
        QHeaderView *header = gridReserve->horizontalHeader();
        for (int logical = 0; logical < record.count(); ++logical)
            header->setSectionHidden(logical, !reservationFields.contains(record.fieldName(logical)));
        for (const QString &field : reservationFields)
            if (record.indexOf(field) >= 0)
                header->resizeSection(record.indexOf(field), field == QLatin1String("TEXT") ? 220 : 130);
        header->setSortIndicator(record.indexOf(RezervaceSort), RezervaceDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
        // Row 0 is selected at the OD_CAS column, or at column 0 when OD_CAS is absent (indexOf
        // gives -1, which qMax turns into 0).
        if (IBQRezervace->rowCount() > 0)
            gridReserve->selectionModel()->setCurrentIndex(
                IBQRezervace->index(0, qMax(0, record.indexOf(reservationFields.first()))),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    lblPocetRezerv = NewLabel(QStringLiteral("lblPocetRezerv"), QString(), TabSheet3b);
    auto *list = new QVBoxLayout(TabSheet3b);
    list->addWidget(gridReserve, 1);
    list->addWidget(lblPocetRezerv);

    btnNewRezerv = new QPushButton(QStringLiteral("Přidat rezervaci"), grpRezervPujc);
    btnNewRezerv->setObjectName(QStringLiteral("btnNewRezerv"));
    btnEditRezerv = new QPushButton(QStringLiteral("Editovat rezervaci"), grpRezervPujc);
    btnEditRezerv->setObjectName(QStringLiteral("btnEditRezerv"));
    btnDelRezerv = new QPushButton(QStringLiteral("Odstranit rezervaci"), grpRezervPujc);
    btnDelRezerv->setObjectName(QStringLiteral("btnDelRezerv"));
    connect(btnNewRezerv, &QPushButton::clicked, this, &Tfrm_good::btnAddRerezvClick);
    connect(btnEditRezerv, &QPushButton::clicked, this, &Tfrm_good::btnEditRezervClick);
    connect(btnDelRezerv, &QPushButton::clicked, this, &Tfrm_good::btnDeleteRezervClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnNewRezerv);
    buttons->addWidget(btnEditRezerv);
    buttons->addWidget(btnDelRezerv);
    buttons->addStretch();

    auto *group = new QVBoxLayout(grpRezervPujc);
    group->addWidget(PageControlRezerv, 1);
    group->addLayout(buttons);
    auto *layout = new QVBoxLayout(TabSheet3);
    layout->addWidget(grpRezervPujc);
}

// The history list is built from THistoryPage. The Open callback turns IdZbozi, the two checkbox
// states and HistorieSort into the key SQL. Counts supplies the numbers of rented-out and returned
// rentals for the checkboxes.
void Tfrm_good::buildHistoryPage()
{
    IBQVypujckyZbozi = new TRentListModel(this);
    grpVypujcky = new THistoryPage(QStringLiteral("Vypůjčky zboží:"), QStringLiteral("gridRentGood"), IBQVypujckyZbozi,
                                   RentsColumnFields, RentsColumnTypical, Settings.RentsColumns, TabSheet4);
    // Gives the list the addresses of HistorieSort's field and direction. FormActivate resets that
    // same struct, and the Open callback passes it on to GoodsRentKeySql.
    grpVypujcky->List->SetSort(&HistorieSort.Field, &HistorieSort.Desc);
    grpVypujcky->Open = [this](bool out, bool returned) {
        IBQVypujckyZbozi->OpenKeys(GoodsRentKeySql(IdZbozi, out, returned, HistorieSort));
    };
    grpVypujcky->Counts = [this] {
        const TGoodsRentCounts counts = GoodsRentCounts(IdZbozi);
        return std::pair{counts.Out, counts.Returned};
    };
    grpVypujcky->Sortable = RentSortable;
    grpVypujcky->Titles = RentsColumnTitles;
    // Member pointers to widgets that the history page owns, kept under this window's usual names.
    checkVypujcene = grpVypujcky->checkVypujcene;
    checkVracene = grpVypujcky->checkVracene;
    gridRentGood = grpVypujcky->List->Grid;
    auto *layout = new QVBoxLayout(TabSheet4);
    layout->addWidget(grpVypujcky);
}

// The monthly overview compares this item with another item picked from all goods. Records and
// OpenRecords use DataModule_zbozi's full goods query. Figures returns the monthly rental counts
// of one item for one year.
void Tfrm_good::buildMonthPage()
{
    grpMesicni = new TOverviewPage(QStringLiteral("Měsíční přehled:"), QStringLiteral("Porovnat se zbožím:"),
                                   QStringLiteral("comboAllGoods"), 24, 300, false, TabSheet5);
    grpMesicni->Zadny = QStringLiteral("Žádné");
    grpMesicni->Records = [] { return DataModule_zbozi().IBQZboziAll; };
    grpMesicni->OpenRecords = [] { DataModule_zbozi().OpenZboziAll(); };
    // Any item by name or code.
    grpMesicni->Search = [](const QString &text) {
        QList<TSearchHit> hits;
        for (const TZbozi &z : DataModule_zbozi().HledejVsechnoZbozi(text, TOverviewPage::HitLimit))
            hits.append({z.ID, z.NAZEV, z.KOD1});
        return hits;
    };
    grpMesicni->Years = ReturnedYears;
    grpMesicni->Figures = [](int id, int year) {
        TMonthFigures figures;
        figures.Counts = GoodsMonthCounts(id, year);
        return figures;
    };
    // Read when the page calls it, so it gives the name field's text as it is at that moment, even
    // if not yet saved.
    grpMesicni->OwnName = [this] { return editNazev->text(); };
    lblPorovnat = grpMesicni->lblPorovnat;
    lblRok = grpMesicni->lblRok;
    comboAllGoods = grpMesicni->comboAll;
    comboRok = grpMesicni->comboRok;
    hledatPorovnani = grpMesicni->hledatPorovnani;
    StringGrid = grpMesicni->StringGrid;
    Chart = grpMesicni->Chart;
    auto *layout = new QVBoxLayout(TabSheet5);
    layout->addWidget(grpMesicni);
}

// The 16 controls that hold item data. FormActivate enables, disables and clears them together, so
// a new data control must be added here.
QList<QWidget *> Tfrm_good::dataControls() const
{
    return {editNazev,      comboTyp,      comboStav,     editPopis,     editCena1,     editCena2,    editCena3,
            editZaloha,     editKod1,      editKod2,      editRokVyroby, dateKontrola1, dateKontrola2, editKontrola1,
            editKontrola2,  richPoznamky};
}

// ---------------------------------------------------------------- opening

void Tfrm_good::showEvent(QShowEvent *event)
{
    // The database went away as the window opened, or the item is gone: the window closes
    // again with nothing typed into it yet.
    if (!event->spontaneous())
        OpenOrClose(this, [this] { return FormActivate(); });
    QDialog::showEvent(event);
}

bool Tfrm_good::FormActivate()
{
    // m_opening is true only while FormActivate runs and is restored on every return.
    // PageControlChange then ignores the currentChanged signals from setCurrentIndex and
    // setTabVisible below.
    const QScopedValueRollback<bool> opening(m_opening, true);
    // The lists follow the reloads of the program while the window is open.
    connect(&DataModule_main(), &TDataModule_main::DataRefreshed, this, &Tfrm_good::dataRefreshed, Qt::UniqueConnection);

    // Price and currency labels follow the settings as they stand at each opening.
    setPriceLabels();
    for (QLabel *label : lblMena)
        label->setText(Settings.Currency);
    PageControl->setCurrentIndex(0);

    TDataModule_zbozi &goods = DataModule_zbozi();
    // Both lists are refilled on every opening. Entry index i stands for code i + 1, the mapping
    // used when loading and saving.
    for (const auto &[combo, names] : {std::pair{comboTyp, goods.GoodsTypeNames()}, std::pair{comboStav, goods.GoodsStateNames()}}) {
        combo->clear();
        combo->addItems(names);
    }

    // Any mode other than INSERT or EDIT is view-only: data controls and all action buttons are
    // disabled.
    const bool showMode = Rezim != modeInsert && Rezim != modeEdit;
    const QList<QWidget *> buttons = {btnFotoAdd, btnFotoClear, btnSave, btnNewRezerv, btnEditRezerv, btnDelRezerv};
    if (showMode) {
        DisableControls(dataControls());
        DisableControls(buttons);
    } else {
        EnableControls(dataControls());
        EnableControls(buttons);
    }
    // Notes being viewed stay readable and can be scrolled: read-only rather than disabled.
    for (QPlainTextEdit *memo : {editKontrola1, editKontrola2, richPoznamky}) {
        // Enabled again because DisableControls above also covered these memos in view mode.
        memo->setEnabled(true);
        memo->setReadOnly(showMode);
    }

    // Cleared first, so the rental of a previously shown item never carries over to a new item or
    // one with no rental.
    Pujceni = TPujceni();
    if (Rezim == modeInsert) {
        IdZbozi = 0;
        ClearInputs(dataControls());
        // A new item's two control dates default to one year from today.
        const QDate inYear = Today().addDays(365);
        dateKontrola1->setDate(inYear);
        dateKontrola2->setDate(inYear);
        NastavFoto(QStringLiteral("-"));
        // Tabs 2 to 4 (reservations, history, monthly overview) need a saved item id, so a new
        // item hides them.
        for (int tab = 2; tab <= 4; ++tab)
            PageControl->setTabVisible(tab, false);
        BarvaKontrol();
        editNazev->setFocus();
        return true;
    }

    // No item with IdZbozi gives the message and false. The window then closes through OpenOrClose
    // in showEvent.
    const std::optional<TZboziUdaje> item = goods.ReadGoods(IdZbozi);
    if (!item) {
        Dialogs().ShowText(Texty.STR_GOOD_NOT_FOUND);
        return false;
    }
    // The rental is shown only when the flag is 1 and both dates are valid; otherwise Pujceni
    // stays empty.
    if (item->PUJCENI == 1 && item->PUJCENO_OD.isValid() && item->PUJCENO_DO.isValid())
        Pujceni = {true, item->PUJCENO_OD, item->PUJCENO_DO};

    for (int tab = 2; tab <= 4; ++tab)
        PageControl->setTabVisible(tab, true);
    // Each opening starts the reservation list sorted by ID ascending and the history at its
    // default sort.
    RezervaceSort = QStringLiteral("ID");
    RezervaceDesc = false;
    HistorieSort = TRentSort();
    planner->ShowToday();
    ZobrazRezervace();
    // The history and the monthly overview are built when their tabs are first shown; the
    // counts on the history's boxes are there at once.
    grpVypujcky->Reset();
    grpMesicni->Reset(IdZbozi);

    editNazev->setText(item->NAZEV);
    editPopis->setText(item->POPIS);
    editKod1->setText(item->KOD1);
    editKod2->setText(item->KOD2);
    editCena1->setText(QString::number(item->CENA1));
    editCena2->setText(QString::number(item->CENA2));
    editCena3->setText(QString::number(item->CENA3));
    editZaloha->setText(QString::number(item->ZALOHA));
    editRokVyroby->setText(QString::number(item->ROK_PORIZENI));
    // A missing date is shown as the picker's minimum date. BarvaKontrol and btnSaveClick both
    // read the minimum back as no date.
    dateKontrola1->setDate(item->KONTROLA1.isValid() ? item->KONTROLA1 : dateKontrola1->minimumDate());
    dateKontrola2->setDate(item->KONTROLA2.isValid() ? item->KONTROLA2 : dateKontrola2->minimumDate());
    editKontrola1->setPlainText(ShownLines(item->KONTROLA1_POPIS));
    editKontrola2->setPlainText(ShownLines(item->KONTROLA2_POPIS));
    richPoznamky->setPlainText(ShownLines(item->POZNAMKY));
    NastavFoto(item->FOTO);
    // A code beyond the list (a list changed meanwhile) shows the first one.
    comboTyp->setCurrentIndex(item->ID_TYP >= 1 && item->ID_TYP <= comboTyp->count() ? item->ID_TYP - 1 : 0);
    comboStav->setCurrentIndex(item->ID_STAV >= 1 && item->ID_STAV <= comboStav->count() ? item->ID_STAV - 1 : 0);
    BarvaKontrol();
    return true;
}

// A tariff name from the settings wins and gets a colon appended. An empty name falls back to the
// language file's price label.
void Tfrm_good::setPriceLabels()
{
    const QString names[] = {Settings.Tariffs.Name1, Settings.Tariffs.Name2, Settings.Tariffs.Name3};
    const QString fallbacks[] = {Texty.Cena1, Texty.Cena2, Texty.Cena3};
    QLabel *labels[] = {lblCena1, lblCena2, lblCena3};
    for (int k = 0; k < 3; ++k)
        labels[k]->setText(names[k].isEmpty() ? fallbacks[k] : names[k] + QLatin1Char(':'));
}

// ---------------------------------------------------------------- control dates

void Tfrm_good::BarvaKontrol()
{
    // One timestamp serves both pickers, so both are judged against the same moment.
    const QDateTime now = Now();
    for (QDateEdit *picker : {dateKontrola1, dateKontrola2}) {
        // The minimum date means no control date and is passed on as an invalid QDate.
        const QDate date = picker->date() == picker->minimumDate() ? QDate() : picker->date();
        QPalette palette = picker->palette();
        palette.setColor(QPalette::Base, BarvaKontroly(date, now, Settings.RemindDays));
        // Black text stays readable on the red, orange or white background.
        palette.setColor(QPalette::Text, Qt::black);
        picker->setPalette(palette);
    }
}

void Tfrm_good::dateKontrola1Change()
{
    BarvaKontrol();
}

void Tfrm_good::dateKontrola2Change()
{
    BarvaKontrol();
}

// ---------------------------------------------------------------- photo

void Tfrm_good::NastavFoto(const QString &path)
{
    // "-" is the no-photo marker. An empty path is stored as "-", and btnSaveClick writes it to
    // FOTO.
    m_foto = path.isEmpty() ? QStringLiteral("-") : path;
    lblCesta->setText(m_foto);
    m_picture = QPixmap();
    // The file is read only when it exists. Auto-transform applies the image's orientation
    // metadata. A failed read leaves a null pixmap, shown as no photo.
    if (m_foto != QLatin1String("-") && QFileInfo(m_foto).isFile()) {
        QImageReader reader(m_foto);
        reader.setAutoTransform(true);
        m_picture = QPixmap::fromImage(reader.read());
    }
    scalePicture();
}

// m_picture keeps the full-size image, and a copy scaled to the label's current size is shown each
// time. A null picture shows the placeholder text and an arrow cursor. The hand cursor marks a
// clickable preview.
void Tfrm_good::scalePicture()
{
    if (m_picture.isNull()) {
        imageZbozi->setPixmap(QPixmap());
        imageZbozi->setText(Texty.BezFotky);
        imageZbozi->setCursor(Qt::ArrowCursor);
        return;
    }
    imageZbozi->setPixmap(m_picture.scaled(imageZbozi->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imageZbozi->setCursor(Qt::PointingHandCursor);
}

void Tfrm_good::btnFotoAddClick()
{
    // Cancelling the file dialog gives an empty path and changes nothing.
    const QString path = Dialogs().OpenFileName(Texty.FotoFiltr + QStringLiteral(" (*.jpg *.jpeg *.png *.bmp)"));
    if (path.isEmpty())
        return;
    // A path longer than TZboziUdaje::FotoMax characters is refused; the message names the path
    // and the limit.
    if (path.size() > TZboziUdaje::FotoMax) {
        Dialogs().ShowText(FormatTemplate(Texty.STR_FOTO_LONG, {path, QString::number(TZboziUdaje::FotoMax)}));
        return;
    }
    QImageReader reader(path);
    // A missing file, or one QImageReader cannot decode, is refused before NastavFoto, so the
    // stored path stays as it was.
    if (!QFileInfo(path).isFile() || !reader.canRead()) {
        Dialogs().ShowText(FormatTemplate(Texty.STR_FOTO_FORMAT, {path}));
        return;
    }
    NastavFoto(path);
}

void Tfrm_good::btnFotoClearClick()
{
    NastavFoto(QStringLiteral("-"));
}

void Tfrm_good::imageZboziClick()
{
    // Clicking the preview does nothing while no picture is loaded.
    if (m_picture.isNull())
        return;
    Tfrm_imagePreview preview(this);
    preview.NactiFoto(m_foto);
    RunModal(preview);
}

bool Tfrm_good::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse release on the preview is consumed and opens the full preview dialog.
    if (watched == imageZbozi && event->type() == QEvent::MouseButtonRelease) {
        imageZboziClick();
        return true;
    }
    // The picture fills the preview as the preview is laid out.
    if (watched == imageZbozi && event->type() == QEvent::Resize)
        scalePicture();
    // The whole-number fields take digits only.
    if ((watched == editCena1 || watched == editCena2 || watched == editCena3 || watched == editZaloha
         || watched == editRokVyroby)
        && DigitsOnlyFieldRefuses(event))
        return true;
    // All other events and watched objects go on to the default handling.
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- saving

bool Tfrm_good::wholeNumber(QLineEdit *edit, QLabel *label, qint64 maximum, int &value)
{
    // On success the parsed value is stored. On failure the message names the field without its
    // colon, the maximum and the trimmed text. The first tab is shown and the text selected so it
    // can be retyped.
    const std::optional<int> parsed = ParseWholeAmount(edit->text(), maximum);
    if (parsed) {
        value = *parsed;
        return true;
    }
    Dialogs().ShowText(FormatTemplate(Texty.STR_WHOLE_NUMBER, {withoutColon(label->text()), QString::number(maximum),
                                                               edit->text().trimmed()}));
    PageControl->setCurrentIndex(0);
    edit->setFocus();
    edit->selectAll();
    return false;
}

// Checks run in this order, and each failure stops the save with the window still open: mode,
// login, name, then the five numbers in field order. The item is assembled, the database
// reconnected if needed, the item written, the program refreshed, and the window accepted.
void Tfrm_good::btnSaveClick()
{
    if (Rezim != modeInsert && Rezim != modeEdit)
        return;
    if (LoginRequiredRefused())
        return;
    if (editNazev->text().trimmed().isEmpty()) {
        Dialogs().ShowText(Texty.STR_NOFILL);
        PageControl->setCurrentIndex(0);
        editNazev->setFocus();
        return;
    }
    TZboziUdaje item;
    item.ID = IdZbozi;
    // The prices and deposit are int fields, so their cap is the largest int.
    const qint64 intMax = std::numeric_limits<int>::max();
    if (!wholeNumber(editCena1, lblCena1, intMax, item.CENA1) || !wholeNumber(editCena2, lblCena2, intMax, item.CENA2)
        || !wholeNumber(editCena3, lblCena3, intMax, item.CENA3) || !wholeNumber(editZaloha, lblZaloha, intMax, item.ZALOHA)
        || !wholeNumber(editRokVyroby, lblRokVyroby, yearMax, item.ROK_PORIZENI))
        return;
    item.NAZEV = editNazev->text();
    item.POPIS = editPopis->text();
    item.KOD1 = editKod1->text();
    item.KOD2 = editKod2->text();
    // Combo index i is stored as code i + 1. An empty selection (-1) is stored as 1.
    item.ID_TYP = qMax(0, comboTyp->currentIndex()) + 1;
    item.ID_STAV = qMax(0, comboStav->currentIndex()) + 1;
    // A picker left at its minimum date saves as a null date.
    item.KONTROLA1 = dateKontrola1->date() == dateKontrola1->minimumDate() ? QDate() : dateKontrola1->date();
    item.KONTROLA2 = dateKontrola2->date() == dateKontrola2->minimumDate() ? QDate() : dateKontrola2->date();
    item.KONTROLA1_POPIS = StoredLines(editKontrola1->toPlainText());
    item.KONTROLA2_POPIS = StoredLines(editKontrola2->toPlainText());
    item.POZNAMKY = StoredLines(richPoznamky->toPlainText());
    item.FOTO = m_foto;

    // Disconnected since the window was opened: what is typed stays, and the save
    // reconnects first, as F5 does.
    if (!ReconnectedForSave())
        return;
    try {
        if (Rezim == modeInsert) {
            // An insert returns the new id, which is kept in IdZbozi. An update that returns false
            // means the item row no longer exists.
            IdZbozi = DataModule_zbozi().InsertGoods(item);
        } else if (!DataModule_zbozi().UpdateGoods(item)) {
            Dialogs().ShowText(Texty.STR_GOOD_NOT_FOUND);
            return;
        }
    } catch (const EDatabaseError &error) {
        ShowFailure(Texty.STR_ERROR, error);
        return;
    }
    // Accepted is what RunModal returns to the caller, for example OpenGoodsEditor.
    RefreshAfterWrite();
    accept();
}

// ---------------------------------------------------------------- reservations

void Tfrm_good::ZobrazRezervace()
{
    // The grid model is reopened with the current sort. The reservations are also read as a list
    // for the count label and the calendar. The rental, when present, is added as a red calendar
    // item after the blue reservation items.
    IBQRezervace->Open(IdZbozi, RezervaceSort, RezervaceDesc);
    QList<TRezervace> all = RezervaceZbozi(IdZbozi);
    lblPocetRezerv->setText(FormatTemplate(Texty.PocetRezerv, {QString::number(all.size())}));
    planner->ClearItems();
    for (const TRezervace &r : std::as_const(all))
        planner->AddItem({r.OD_CAS.date(), r.DO_CAS.date(), r.VLASTNIK, reservationColour});
    if (Pujceni.Pujceno)
        planner->AddItem({Pujceni.Od.date(), Pujceni.Do.date(), Texty.Vypujcene, rentalColour});
}

void Tfrm_good::gridReserveTitleClick(const QString &field)
{
    // Clicking the sorted column again flips the direction; a new column starts ascending. Sorted
    // by ID, a click on OD_CAS gives OD_CAS ascending, then descending on the second click.
    RezervaceDesc = RezervaceSort == field ? !RezervaceDesc : false;
    RezervaceSort = field;
    RunDatabaseWork([this] { ZobrazRezervace(); });
}

int Tfrm_good::AktualniRezervace() const
{
    // An empty list gives 0, which the edit and delete handlers treat as nothing to act on.
    if (IBQRezervace->rowCount() == 0)
        return 0;
    const QModelIndex current = gridReserve->currentIndex();
    // Without a current index, row 0's ID is used.
    return IBQRezervace->Value(current.isValid() ? current.row() : 0, QStringLiteral("ID")).toInt();
}

void Tfrm_good::btnAddRerezvClick()
{
    if (LoginRequiredRefused())
        return;
    // The child dialog gets the mode, the item and the rental this window read. The lists are
    // reopened after it closes, whether or not it saved.
    Tfrm_rezerv dialog(this);
    dialog.Rezim = QStringLiteral("INSERT");
    dialog.IdZbozi = IdZbozi;
    dialog.Pujceni = Pujceni;
    RunModal(dialog);
    RunDatabaseWork([this] { refreshLists(); });
}

void Tfrm_good::btnEditRezervClick()
{
    if (LoginRequiredRefused())
        return;
    const int id = AktualniRezervace();
    if (id <= 0)
        return;
    // The reservation edited is the one on the current grid row.
    Tfrm_rezerv dialog(this);
    dialog.Rezim = QStringLiteral("EDIT");
    dialog.IdZbozi = IdZbozi;
    dialog.IdRezervace = id;
    dialog.Pujceni = Pujceni;
    RunModal(dialog);
    RunDatabaseWork([this] { refreshLists(); });
}

void Tfrm_good::btnDeleteRezervClick()
{
    // Deleting needs the administrator check, while adding and editing need only a login.
    if (AdministratorRefused())
        return;
    const int id = AktualniRezervace();
    if (id <= 0)
        return;
    if (!Dialogs().Ask(Texty.STR_DEL_REZERV_TEXT, Texty.STR_DEL_REZERV_CAPT))
        return;
    try {
        // The delete waits for the workstation's write turn at most as long as DataModule_zbozi
        // allows.
        DeleteReservation(id, DataModule_zbozi().WriteTurnWaitSeconds);
    } catch (const EDatabaseError &error) {
        ShowFailure(Texty.STR_ERROR, error);
        return;
    }
    // A failed delete returns before this point, so the lists are reloaded only after a successful
    // one.
    RefreshAfterWrite();
    RunDatabaseWork([this] { refreshLists(); });
}

// ---------------------------------------------------------------- rental history and monthly overview

void Tfrm_good::checkVypujceneClick()
{
    // Forwarded to the history page, which owns the checkbox handling.
    grpVypujcky->checkVypujceneClick();
}

void Tfrm_good::gridRentGoodTitleClick(int column)
{
    // The history page handles header clicks and resorting itself.
    grpVypujcky->TitleClick(column);
}

void Tfrm_good::comboAllGoodsChange(int goodsId)
{
    // The monthly overview redraws its comparison with the chosen item.
    grpMesicni->CompareWith(goodsId);
}

void Tfrm_good::PageControlChange(int index)
{
    // Nothing loads while FormActivate runs, for a new item or without a saved id.
    if (m_opening || Rezim == modeInsert || IdZbozi <= 0)
        return;
    // The history (tab 3) and the monthly overview (tab 4) are loaded the first time their tab is
    // shown. Later reloads come through refreshLists.
    if (index == 3 && !grpVypujcky->Shown())
        RunDatabaseWork([this] { grpVypujcky->Show(); });
    if (index == 4 && !grpMesicni->Shown())
        RunDatabaseWork([this] { grpMesicni->Open(); });
}

// ---------------------------------------------------------------- reloads

void Tfrm_good::dataRefreshed()
{
    // A reload closed the cursors of the lists an open window shows.
    if (isVisible())
        RunDatabaseWork([this] { refreshLists(); });
}

// Reopens the three lists that depend on the item id. A new item has none.
void Tfrm_good::refreshLists()
{
    if (Rezim == modeInsert || IdZbozi <= 0)
        return;
    ZobrazRezervace();
    grpVypujcky->Refresh();
    grpMesicni->Refresh();
}

// ---------------------------------------------------------------- texts

void Tfrm_good::Jazyk(const QString &languageFile)
{
    // Texts come from the frmGood section of the given language file. The tab titles use keys Tab1
    // to Tab5 in tab order.
    const TLanguageFile file(languageFile);
    auto text = [&file](const char *key) { return file.Text(section, QLatin1String(key)); };

    setWindowTitle(text("Caption"));
    for (int i = 0; i < 5; ++i)
        PageControl->setTabText(i, file.Text(section, QStringLiteral("Tab%1").arg(i + 1)));
    PageControlRezerv->setTabText(0, text("Tab3a"));
    PageControlRezerv->setTabText(1, text("Tab3b"));

    grpHlavni->setTitle(text("HlavniUdaje"));
    lblNazev->setText(text("Nazev"));
    lblTyp->setText(text("Typ"));
    lblStav->setText(text("Stav"));
    lblPopis->setText(text("Popis"));
    grpCeny->setTitle(text("CenovaSazba"));
    Texty.Cena1 = text("Cena1");
    Texty.Cena2 = text("Cena2");
    Texty.Cena3 = text("Cena3");
    // Called here because the fallback price labels just changed; tariff names from the settings
    // still take precedence.
    setPriceLabels();
    lblZaloha->setText(text("Zaloha"));
    grpIdentifikace->setTitle(text("Identifikace"));
    lblKod1->setText(text("Kod1"));
    lblKod2->setText(text("Kod2"));
    lblRokVyroby->setText(text("RokVyroby"));
    grpKontroly->setTitle(text("Kontroly"));
    lblKontrola1->setText(text("Kontrola1"));
    lblKontrola2->setText(text("Kontrola2"));
    lblKontrolaDatum1->setText(text("KontrolaDatum"));
    lblKontrolaDatum2->setText(text("KontrolaDatum2"));
    lblKontrolaPopis1->setText(text("KontrolaPopis"));
    lblKontrolaPopis2->setText(text("KontrolaPopis"));

    grpPoznamky->setTitle(text("Poznamky"));
    grpFoto->setTitle(text("Foto"));
    lblCestaPopis->setText(text("Cesta"));
    grpNahled->setTitle(text("Nahled"));
    btnFotoAdd->setText(text("VybratFoto"));
    btnFotoClear->setText(text("OdebratFoto"));
    Texty.BezFotky = text("BezFotky");
    Texty.FotoFiltr = text("FotoFiltr");
    // Rescaled so that a shown placeholder switches to the new BezFotky text at once.
    scalePicture();

    grpRezervPujc->setTitle(text("RezervPujc"));
    lblPopisRezervace->setText(text("PopisRezervace"));
    lblPopisVypujcka->setText(text("PopisVypujcka"));
    btnNewRezerv->setText(text("btnNewRezerv"));
    btnDelRezerv->setText(text("btnDelRezerv"));
    btnEditRezerv->setText(text("btnEditRezerv"));
    Texty.PocetRezerv = text("PocetRezerv");
    Texty.Vypujcene = text("Vypujcene");
    QHash<QString, QString> reservationTitles;
    // Titles are keyed by field: gridRezervS1 titles OD_CAS, gridRezervS2 titles DO_CAS, and so on
    // in reservationFields order.
    for (int i = 0; i < reservationFields.size(); ++i)
        reservationTitles.insert(reservationFields[i], file.Text(section, QStringLiteral("gridRezervS%1").arg(i + 1)));
    IBQRezervace->SetTitles(reservationTitles);
    QStringList months;
    // Month names come from the Month section with keys 1 to 12; the number itself is passed as
    // the third argument.
    for (int i = 0; i < 12; ++i)
        months << file.Text(QStringLiteral("Month"), QString::number(i + 1), QString::number(i + 1));
    // The weekday names are one comma-separated entry split into a list.
    planner->SetTexts(months, text("DnyTydne").split(QLatin1Char(',')), text("Dnes"));

    grpVypujcky->setTitle(text("VypujckyZbozi"));
    grpVypujcky->OutText = text("VypujckyPujcene");
    grpVypujcky->ReturnedText = text("VypujckyVracene");
    grpVypujcky->TitleTemplates = RentsTitleTemplates(file);
    grpMesicni->Jazyk(file, section, "MesicniPrehled", "PorovnatZbozi",
                      {QStringLiteral("grafMesic"), QStringLiteral("grafPocetVypZ1"), QStringLiteral("grafPocetVypZ2")});

    btnSave->setText(text("btnUloz"));
    btnStorno->setText(text("btnStorno"));
    // Each message key is paired with the Texty field it fills, so a new message needs one entry
    // here.
    const std::pair<const char *, QString *> messages[] = {
        {"STR_NOFILL", &Texty.STR_NOFILL}, {"STR_DEL_REZERV_TEXT", &Texty.STR_DEL_REZERV_TEXT},
        {"STR_DEL_REZERV_CAPT", &Texty.STR_DEL_REZERV_CAPT}, {"STR_WHOLE_NUMBER", &Texty.STR_WHOLE_NUMBER},
        {"STR_FOTO_LONG", &Texty.STR_FOTO_LONG}, {"STR_FOTO_FORMAT", &Texty.STR_FOTO_FORMAT},
        {"STR_GOOD_NOT_FOUND", &Texty.STR_GOOD_NOT_FOUND}, {"STR_ERROR", &Texty.STR_ERROR}};
    for (const auto &[key, target] : messages)
        *target = text(key);
}

// ---------------------------------------------------------------- the program's editor

bool HasGoodsEditor()
{
    // Tells whether a goods editor is registered with TProgramInstance<Tfrm_good>.
    return TProgramInstance<Tfrm_good>::Has();
}

Tfrm_good &GoodsEditor()
{
    // Returns the registered editor. Callers check HasGoodsEditor first, as OpenGoodsEditor does.
    return TProgramInstance<Tfrm_good>::Get();
}

void SetGoodsEditor(Tfrm_good *editor)
{
    // Registers the editor that GoodsEditor and OpenGoodsEditor use.
    TProgramInstance<Tfrm_good>::Set(editor);
}

int OpenGoodsEditor(const QString &mode, int goodsId)
{
    // Without a registered editor nothing opens and the result is Rejected.
    if (!HasGoodsEditor())
        return QDialog::Rejected;
    Tfrm_good &editor = GoodsEditor();
    // Mode and id are set before RunModal, because FormActivate reads them when the window is
    // shown.
    editor.Rezim = mode;
    editor.IdZbozi = goodsId;
    return editor.RunModal(editor);
}
