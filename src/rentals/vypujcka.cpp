/*
 * Edits one rental in a modal window: a new one, a saved one still out or already returned, or
 * either one shown read-only, as chosen by the Rezim text ("VYPUJC" for a new rental, EDIT_VYPUJC,
 * EDIT_VRAC, SHOW_VYPUJC, SHOW_VRAC). The constructor builds a main page and five pages of three
 * goods slots. The first show made by the program runs FormActivate, which binds the customer and
 * goods lists to the data modules' queries, resets every field and, except for a new rental, loads
 * the saved one through nactiVypujcku. Changes to the period, prices, discount and checked slots
 * re-run the price proposal in NavrhniCenu, and period changes also re-mark the goods'
 * availability through OznacZbozi. Saving collects the form in PripravUlozeni; UlozVypujcku then
 * renews the snapshot, runs the checks in overUlozeni and writes through zapisVypujcku, while
 * m_nacitani holds off the per-slot checks and the proposal as a saved rental is filled in.
 */
#include "rentals/vypujcka.h"
#include "app/amount.h"
#include "app/changeright.h"
#include "app/clock.h"
#include "app/controls.h"
#include "app/datetext.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/leadingrowmodel.h"
#include "app/searchcombo.h"
#include "app/texttemplate.h"
#include "customers/zakaznik.h"
#include "goods/imagepreview.h"
#include "goods/zbozi.h"
#include "rentals/rentcalc.h"
#include "settings/editText.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <limits>

namespace {
// Rezim value of a new rental; every other mode loads a saved rental by IdVypujcky.
const QString modeNew = QStringLiteral("VYPUJC");
// Background of the state combo: red for item 0 (out) and green for item 1 (returned), as set by
// nastavStav.
const QColor stateOut(255, 0, 0);
const QColor stateReturned(0, 128, 0);
// Slot index n, counted from 0, lies on main tab 1 + n / 3; e.g. n = 7 is on tab 3, the page of
// goods 7, 8 and 9.
constexpr int slotsPerPage = 3;
// Largest number of customers that one typed search fetches.
constexpr int hitLimit = 50;

// With keyboard tracking off, the date signals come when a typed value is committed, not at every
// digit, so the end-date check, the availability marks and the price proposal are not redone for
// each keystroke.
QDateEdit *newDatePicker(const QString &name, QWidget *parent)
{
    QDateEdit *picker = NewDateEdit(name, parent);
    picker->setKeyboardTracking(false);
    return picker;
}

QTimeEdit *newTimePicker(const QString &name, QWidget *parent)
{
    QTimeEdit *picker = NewTimeEdit(name, parent);
    picker->setKeyboardTracking(false);
    return picker;
}

// A card date picker: a rental may have no date stored, shown as an empty field.
QDateEdit *newCardDatePicker(const QString &name, QWidget *parent)
{
    QDateEdit *picker = NewDateEdit(name, parent, true);
    picker->setKeyboardTracking(false);
    return picker;
}

// The picker's minimum date stands for "no date": it reads back as a null QDate, and setCardDate
// writes a null or invalid date as the minimum.
QDate cardDate(const QDateEdit *picker)
{
    return picker->date() == picker->minimumDate() ? QDate() : picker->date();
}

void setCardDate(QDateEdit *picker, const QDate &date)
{
    // Signals are blocked, so a value set from code does not reach the handlers connected to the
    // picker.
    const QSignalBlocker blocker(picker);
    picker->setDate(date.isValid() ? date : picker->minimumDate());
}

// Blocked so that filling the period from code neither shows the wrong-date message nor re-marks
// goods and re-proposes the price for every picker; the callers do that follow-up once afterwards.
void setDate(QDateEdit *picker, const QDate &date)
{
    const QSignalBlocker blocker(picker);
    picker->setDate(date);
}

void setTime(QTimeEdit *picker, const QTime &time)
{
    const QSignalBlocker blocker(picker);
    picker->setTime(time);
}

void enableControls(const QList<QWidget *> &controls, bool enabled)
{
    for (QWidget *control : controls)
        control->setEnabled(enabled);
}

// Empties the edits and enables them.
void clearInputs(const QList<QLineEdit *> &edits)
{
    for (QLineEdit *edit : edits) {
        edit->clear();
        edit->setEnabled(true);
    }
}

// "-" is how a rental marks a missing goods text (see nactiSloty), so it counts as empty: "-" and
// "" give an empty string, and any other text is returned unchanged.
QString orDash(const QString &text)
{
    return text.isEmpty() || text == QLatin1String("-") ? QString() : text;
}

// Joins the texts that are present with ", ": {"X", "-", "", "123"} gives "X, 123", and all absent
// gives an empty string.
QString detailOf(const QStringList &texts)
{
    QStringList shown;
    for (const QString &text : texts)
        if (!orDash(text).isEmpty())
            shown << text;
    return shown.join(QStringLiteral(", "));
}

} // namespace

// RunModal, ShowCustomer and ShowGoods are replaceable hooks. The defaults run exec() and open the
// customer or goods editor in mode "SHOW_ZVYPUJCEK". An empty ShowCustomer or ShowGoods hook
// disables the matching show button and makes its click do nothing.
Tfrm_vypujcka::Tfrm_vypujcka(QWidget *parent)
    : QDialog(parent), RunModal([](QDialog &dialog) { return dialog.exec(); }),
      ShowCustomer([](int customerId) { OpenCustomerEditor(QStringLiteral("SHOW_ZVYPUJCEK"), customerId); }),
      ShowGoods([](int goodsId) { OpenGoodsEditor(QStringLiteral("SHOW_ZVYPUJCEK"), goodsId); })
{
    setObjectName(QStringLiteral("frm_vypujcka"));
    setWindowTitle(QStringLiteral("Vypůjčka"));

    PageControlMain = new QTabWidget(this);
    PageControlMain->setObjectName(QStringLiteral("PageControlMain"));
    const QStringList tabs = {QStringLiteral("Hlavní údaje, vypůjčitel"), QStringLiteral("Vypůjčené zboží č.1, 2, 3"),
                              QStringLiteral("č.4, 5, 6"), QStringLiteral("č.7, 8, 9"),
                              QStringLiteral("č.10, 11, 12"), QStringLiteral("č.13, 14, 15")};
    // Addresses of the TabSheet members, so AddTabPages can fill them and the slot pages below can
    // read them back.
    QWidget **pages[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5, &TabSheet6};
    AddTabPages(PageControlMain, {pages[0], pages[1], pages[2], pages[3], pages[4], pages[5]}, tabs);
    buildMainPage();
    // Pages 1 to 5 get slots 0-2, 3-5, 6-8, 9-11 and 12-14. Pages 1 to 4 get a next button
    // numbered like the page; page 5, the last, gets none (0).
    for (int page = 1; page <= 5; ++page)
        buildSlotPage(*pages[page], (page - 1) * slotsPerPage, page <= 4 ? page : 0);

    auto *buttons = NewSaveCancelRow(this, btnSave, btnCancel, QStringLiteral("btnCancel"));
    connect(btnSave, &QPushButton::clicked, this, &Tfrm_vypujcka::btnSaveClick);
    // F5 reaches the program's reload from inside this modal window: after the database
    // was lost the operator reconnects without closing the window and losing what is typed.
    actReload = new QAction(this);
    actReload->setShortcut(QKeySequence(Qt::Key_F5));
    connect(actReload, &QAction::triggered, this, [] { DataModule_main().RequestReload(); });
    addAction(actReload);

    attachSearches();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControlMain);
    layout->addLayout(buttons);
    resize(940, 640);
}

Tfrm_vypujcka::~Tfrm_vypujcka() = default;

void Tfrm_vypujcka::buildMainPage()
{
    // Main data: evidence number, state, period.
    grpkontakt = new QGroupBox(QStringLiteral("Hlavní údaje:"), TabSheet1);
    grpkontakt->setObjectName(QStringLiteral("grpkontakt"));
    editCisloLabel = NewLabel(QStringLiteral("editCisloLabel"), QStringLiteral("Evidenční číslo:"), grpkontakt);
    editCislo = NewLineEdit(QStringLiteral("editCislo"), 10, grpkontakt);
    lblStav = NewLabel(QStringLiteral("lblStav"), QStringLiteral("Stav vypůjčky"), grpkontakt);
    comboStav = new QComboBox(grpkontakt);
    comboStav->setObjectName(QStringLiteral("comboStav"));
    comboStav->addItems({QStringLiteral("Půjčeno"), QStringLiteral("Vráceno")});
    // The state combo is only a display; the state itself changes through the return button and
    // NovyStav.
    comboStav->setEnabled(false);
    btnVratit = new QPushButton(QStringLiteral("Vrátit"), grpkontakt);
    btnVratit->setObjectName(QStringLiteral("btnVratit"));
    lblOd = NewLabel(QStringLiteral("lblOd"), QStringLiteral("Vypůjčeno od:"), grpkontakt);
    DateTimePickerOdDatum = newDatePicker(QStringLiteral("DateTimePickerOdDatum"), grpkontakt);
    DateTimePickerOdCas = newTimePicker(QStringLiteral("DateTimePickerOdCas"), grpkontakt);
    lblDo = NewLabel(QStringLiteral("lblDo"), QStringLiteral("Vypůjčeno do:"), grpkontakt);
    DateTimePickerDoDatum = newDatePicker(QStringLiteral("DateTimePickerDoDatum"), grpkontakt);
    DateTimePickerDoCas = newTimePicker(QStringLiteral("DateTimePickerDoCas"), grpkontakt);
    // Placeholder only; dobaPujceni replaces it with the language file's template.
    lblDobaPujceni = NewLabel(QStringLiteral("lblDobaPujceni"),
                              QStringLiteral("Půjčeno celkem %d dnů, %d hodin a %d minut"), grpkontakt);
    for (QLabel *label : {editCisloLabel, lblStav, lblOd, lblDo})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editCisloLabel->setBuddy(editCislo);
    lblOd->setBuddy(DateTimePickerOdDatum);
    lblDo->setBuddy(DateTimePickerDoDatum);

    auto *contact = new QGridLayout(grpkontakt);
    contact->addWidget(editCisloLabel, 0, 0);
    contact->addWidget(editCislo, 0, 1, 1, 2);
    contact->addWidget(lblStav, 0, 3);
    contact->addWidget(comboStav, 0, 4);
    contact->addWidget(btnVratit, 0, 5);
    contact->addWidget(lblOd, 1, 0);
    contact->addWidget(DateTimePickerOdDatum, 1, 1);
    contact->addWidget(DateTimePickerOdCas, 1, 2);
    contact->addWidget(lblDo, 2, 0);
    contact->addWidget(DateTimePickerDoDatum, 2, 1);
    contact->addWidget(DateTimePickerDoCas, 2, 2);
    contact->addWidget(lblDobaPujceni, 3, 0, 1, 6);
    contact->setColumnStretch(5, 1);

    // Prices: total deposit, discount, total price.
    grpCeny = new QGroupBox(QStringLiteral("Cenové podmínky:"), TabSheet1);
    grpCeny->setObjectName(QStringLiteral("grpCeny"));
    editZalohaCelkLabel = NewLabel(QStringLiteral("editZalohaCelkLabel"), QStringLiteral("Celková záloha:"), grpCeny);
    editZalohaCelk = NewLineEdit(QStringLiteral("editZalohaCelk"), 12, grpCeny);
    lblMena20 = NewLabel(QStringLiteral("lblMena20"), QStringLiteral("Kč"), grpCeny);
    editSlevaLabel = NewLabel(QStringLiteral("editSlevaLabel"), QStringLiteral("Poskytnutá sleva:"), grpCeny);
    editSleva = NewLineEdit(QStringLiteral("editSleva"), 3, grpCeny);
    lblProcento = NewLabel(QStringLiteral("lblProcento"), QStringLiteral("%"), grpCeny);
    lblCena = NewLabel(QStringLiteral("lblCena"), QStringLiteral("Celková cena s DPH:"), grpCeny);
    editCenaCelk = new TAmountEdit(grpCeny);
    editCenaCelk->setObjectName(QStringLiteral("editCenaCelk"));
    lblMena21 = NewLabel(QStringLiteral("lblMena21"), QStringLiteral("Kč"), grpCeny);
    // Receives the price proposal text from NavrhniCenu.
    lblNavrh = NewLabel(QStringLiteral("lblNavrh"), QString(), grpCeny);
    lblNavrh->setWordWrap(true);
    lblNavrh->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnPrevzit = new QPushButton(QStringLiteral("Převzít"), grpCeny);
    btnPrevzit->setObjectName(QStringLiteral("btnPrevzit"));
    // NavrhniCenu enables it once a proposal has a positive sum.
    btnPrevzit->setEnabled(false);
    for (QLineEdit *edit : {editZalohaCelk, editSleva})
        edit->setAlignment(Qt::AlignRight);
    for (QLabel *label : {editZalohaCelkLabel, editSlevaLabel, lblCena})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editZalohaCelkLabel->setBuddy(editZalohaCelk);
    editSlevaLabel->setBuddy(editSleva);
    lblCena->setBuddy(editCenaCelk);

    auto *prices = new QGridLayout(grpCeny);
    prices->addWidget(editZalohaCelkLabel, 0, 0);
    prices->addWidget(editZalohaCelk, 0, 1);
    prices->addWidget(lblMena20, 0, 2);
    prices->addWidget(editSlevaLabel, 1, 0);
    prices->addWidget(editSleva, 1, 1);
    prices->addWidget(lblProcento, 1, 2);
    prices->addWidget(lblCena, 2, 0);
    prices->addWidget(editCenaCelk, 2, 1);
    prices->addWidget(lblMena21, 2, 2);
    prices->addWidget(btnPrevzit, 2, 3);
    prices->addWidget(lblNavrh, 3, 0, 1, 4);
    prices->setRowStretch(4, 1);

    // The digits-only fields: the key filter for typing, the validator for pasted text.
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    // "[0-9]*" also accepts an empty field. An empty deposit is turned into "0" by VypoctiZalohu
    // and PripravUlozeni, and an empty number into "1" by overUlozeni. The event filter must be
    // installed here for eventFilter below to see these three edits' keys.
    for (QLineEdit *edit : {editCislo, editZalohaCelk, editSleva}) {
        edit->installEventFilter(this);
        edit->setValidator(digits);
    }

    // The borrower: register customer or one-off customer, and the representative.
    grpVypujcitel = new QGroupBox(QStringLiteral("Vypůjčitel:"), TabSheet1);
    grpVypujcitel->setObjectName(QStringLiteral("grpVypujcitel"));
    PageControlZak = new QTabWidget(grpVypujcitel);
    PageControlZak->setObjectName(QStringLiteral("PageControlZak"));
    TabSheet7 = new QWidget(PageControlZak);
    TabSheet7->setObjectName(QStringLiteral("TabSheet7"));
    TabSheet8 = new QWidget(PageControlZak);
    TabSheet8->setObjectName(QStringLiteral("TabSheet8"));
    PageControlZak->addTab(TabSheet7, QStringLiteral("Zákazník z DB"));
    PageControlZak->addTab(TabSheet8, QStringLiteral("Nový zákazník (není-li v DB)"));

    auto newList = [this](const QString &name) { return NewQueryList(name, TabSheet7); };
    lblJmeno = NewLabel(QStringLiteral("lblJmeno"), QStringLiteral("Jméno a příjmení:"), TabSheet7);
    comboJmeno = newList(QStringLiteral("comboJmeno"));
    lblFirma = NewLabel(QStringLiteral("lblFirma"), QStringLiteral("Firma:"), TabSheet7);
    comboFirma = newList(QStringLiteral("comboFirma"));
    lblRodneC = NewLabel(QStringLiteral("lblRodneC"), QStringLiteral("Rodné číslo:"), TabSheet7);
    comboRodneC = newList(QStringLiteral("comboRodneC"));
    lblIco = NewLabel(QStringLiteral("lblIco"), QStringLiteral("IČO:"), TabSheet7);
    comboIco = newList(QStringLiteral("comboIco"));
    editTypZakLabel = NewLabel(QStringLiteral("editTypZakLabel"), QStringLiteral("Typ vybraného zákazníka:"), TabSheet7);
    editTypZak = NewLineEdit(QStringLiteral("editTypZak"), 64, TabSheet7);
    // Display only: NastavZakaznika writes the chosen customer's type name here.
    editTypZak->setEnabled(false);
    lblRazeni = NewLabel(QStringLiteral("lblRazeni"), QStringLiteral("Řadit zákazníky dle pole:"), TabSheet7);
    comboRazeni = new QComboBox(TabSheet7);
    comboRazeni->setObjectName(QStringLiteral("comboRazeni"));
    comboRazeni->addItems({QStringLiteral("Firma"), QStringLiteral("IČO"), QStringLiteral("Jméno a příjmení"),
                           QStringLiteral("Rodné číslo")});
    btnShowZakaznik = new QPushButton(QStringLiteral("Zobrazit zákazníka"), TabSheet7);
    btnShowZakaznik->setObjectName(QStringLiteral("btnShowZakaznik"));
    btnShowZakaznik->setEnabled(false);
    lblStatusZak = NewLabel(QStringLiteral("lblStatusZak"), QString(), TabSheet7);
    lblStatusZak->setAutoFillBackground(true);
    // A grey status strip, which NastavZakaznika shows only for a customer with a type.
    QPalette silver = lblStatusZak->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    silver.setColor(QPalette::WindowText, Qt::black);
    lblStatusZak->setPalette(silver);
    lblStatusZak->setContentsMargins(6, 3, 6, 3);
    lblStatusZak->hide();
    lblJmeno->setBuddy(comboJmeno);
    lblFirma->setBuddy(comboFirma);
    lblRodneC->setBuddy(comboRodneC);
    lblIco->setBuddy(comboIco);
    lblRazeni->setBuddy(comboRazeni);

    auto *customer = new QGridLayout(TabSheet7);
    int row = 0;
    // Rows 0-4 pair each label with its field across columns 1-2. The sort row follows, then the
    // show button in column 1 with the status strip in the stretching column 2.
    for (auto [label, field] : {std::pair<QLabel *, QWidget *>{lblJmeno, comboJmeno}, {lblFirma, comboFirma},
                                {lblRodneC, comboRodneC}, {lblIco, comboIco}, {editTypZakLabel, editTypZak}}) {
        customer->addWidget(label, row, 0);
        customer->addWidget(field, row++, 1, 1, 2);
    }
    customer->addWidget(lblRazeni, row, 0);
    customer->addWidget(comboRazeni, row++, 1);
    customer->addWidget(btnShowZakaznik, row, 1);
    customer->addWidget(lblStatusZak, row++, 2);
    customer->setColumnStretch(2, 1);
    customer->setRowStretch(row, 1);

    auto oneOff = [this](const QString &name, const QString &caption, QLabel *&label) {
        QLineEdit *edit = NewLineEdit(name, 32, TabSheet8);
        label = NewLabel(name + QStringLiteral("Label"), caption, TabSheet8);
        label->setBuddy(edit);
        return edit;
    };
    editNovyZakJmeno = oneOff(QStringLiteral("editNovyZakJmeno"), QStringLiteral("Jméno a příjmení:"), editNovyZakJmenoLabel);
    editNovyZakFirma = oneOff(QStringLiteral("editNovyZakFirma"), QStringLiteral("Firma:"), editNovyZakFirmaLabel);
    editNovyZakIco = oneOff(QStringLiteral("editNovyZakIco"), QStringLiteral("IČO:"), editNovyZakIcoLabel);
    editNovyZakDic = oneOff(QStringLiteral("editNovyZakDic"), QStringLiteral("DIČ:"), editNovyZakDicLabel);
    editNovyZakCisloOP = oneOff(QStringLiteral("editNovyZakCisloOP"), QStringLiteral("Číslo OP:"), editNovyZakCisloOPLabel);
    editNovyZakOPVydan = oneOff(QStringLiteral("editNovyZakOPVydan"), QStringLiteral("OP vydán:"), editNovyZakOPVydanLabel);
    editNovyZakRodneC = oneOff(QStringLiteral("editNovyZakRodneC"), QStringLiteral("Rodné číslo:"), editNovyZakRodneCLabel);
    editNovyZakTel = oneOff(QStringLiteral("editNovyZakTel"), QStringLiteral("Telefon:"), editNovyZakTelLabel);
    editNovyZakOstatni = oneOff(QStringLiteral("editNovyZakOstatni"), QStringLiteral("Ostatní údaje:"), editNovyZakOstatniLabel);
    editNovyZakUlice = oneOff(QStringLiteral("editNovyZakUlice"), QStringLiteral("Ulice:"), editNovyZakUliceLabel);
    editNovyZakCislo = oneOff(QStringLiteral("editNovyZakCislo"), QStringLiteral("Číslo:"), editNovyZakCisloLabel);
    editNovyZakMesto = oneOff(QStringLiteral("editNovyZakMesto"), QStringLiteral("Město"), editNovyZakMestoLabel);
    editNovyZakPsc = oneOff(QStringLiteral("editNovyZakPsc"), QStringLiteral("PSČ:"), editNovyZakPscLabel);
    DateTimePickerNovyZakDenOP = newCardDatePicker(QStringLiteral("DateTimePickerNovyZakDenOP"), TabSheet8);
    lblNovyZakDenVydaniOP = NewLabel(QStringLiteral("lblNovyZakDenVydaniOP"), QStringLiteral("Datum vydání OP:"), TabSheet8);
    lblNovyZakDenVydaniOP->setBuddy(DateTimePickerNovyZakDenOP);
    lblAdresa = NewLabel(QStringLiteral("lblAdresa"), QStringLiteral("Adresa:"), TabSheet8);
    QFont bold = lblAdresa->font();
    bold.setBold(true);
    lblAdresa->setFont(bold);
    // Hidden until the one-off tab becomes current (PageControlZakChange) or a saved one-off
    // customer is loaded.
    lblAdresa->hide();

    auto *oneOffLayout = new QGridLayout(TabSheet8);
    // Left column of the one-off tab: the identity and contact fields in rows 0-6.
    const std::pair<QLabel *, QWidget *> left[] = {
        {editNovyZakJmenoLabel, editNovyZakJmeno}, {editNovyZakFirmaLabel, editNovyZakFirma},
        {editNovyZakIcoLabel, editNovyZakIco}, {editNovyZakDicLabel, editNovyZakDic},
        {editNovyZakRodneCLabel, editNovyZakRodneC}, {editNovyZakTelLabel, editNovyZakTel},
        {editNovyZakOstatniLabel, editNovyZakOstatni}};
    row = 0;
    for (auto [label, field] : left) {
        oneOffLayout->addWidget(label, row, 0);
        oneOffLayout->addWidget(field, row++, 1);
    }
    // The null pair marks where the bold address heading goes, across both right-hand columns in
    // row 3, so the street, number, town and postcode follow it in rows 4-7.
    const std::pair<QLabel *, QWidget *> right[] = {
        {editNovyZakCisloOPLabel, editNovyZakCisloOP}, {editNovyZakOPVydanLabel, editNovyZakOPVydan},
        {lblNovyZakDenVydaniOP, DateTimePickerNovyZakDenOP}, {nullptr, nullptr},
        {editNovyZakUliceLabel, editNovyZakUlice}, {editNovyZakCisloLabel, editNovyZakCislo},
        {editNovyZakMestoLabel, editNovyZakMesto}, {editNovyZakPscLabel, editNovyZakPsc}};
    row = 0;
    for (auto [label, field] : right) {
        if (!label) {
            oneOffLayout->addWidget(lblAdresa, row++, 2, 1, 2);
            continue;
        }
        oneOffLayout->addWidget(label, row, 2);
        oneOffLayout->addWidget(field, row++, 3);
    }
    oneOffLayout->setColumnStretch(1, 1);
    oneOffLayout->setColumnStretch(3, 1);
    oneOffLayout->setRowStretch(row, 1);

    auto *representative = new QWidget(grpVypujcitel);
    lblZastoupen = NewLabel(QStringLiteral("lblZastoupen"), QStringLiteral("Zastoupen:"), representative);
    lblZastoupen->setFont(bold);
    auto repEdit = [representative](const QString &name, const QString &caption, QLabel *&label) {
        QLineEdit *edit = NewLineEdit(name, 32, representative);
        label = NewLabel(name + QStringLiteral("Label"), caption, representative);
        label->setBuddy(edit);
        return edit;
    };
    editZastupJmeno = repEdit(QStringLiteral("editZastupJmeno"), QStringLiteral("Jméno a přijmení"), editZastupJmenoLabel);
    editZastupRodneC = repEdit(QStringLiteral("editZastupRodneC"), QStringLiteral("Rodné číslo"), editZastupRodneCLabel);
    editZastupCisloOP = repEdit(QStringLiteral("editZastupCisloOP"), QStringLiteral("Číslo OP"), editZastupCisloOPLabel);
    editZastupOPVydan = repEdit(QStringLiteral("editZastupOPVydan"), QStringLiteral("OP vydán:"), editZastupOPVydanLabel);
    // The typed customer and the representative fit their columns of RENT.
    const std::pair<QLineEdit *, int> widths[] = {
        {editNovyZakJmeno, 64}, {editNovyZakFirma, 64}, {editNovyZakIco, 32}, {editNovyZakDic, 32},
        {editNovyZakCisloOP, 32}, {editNovyZakOPVydan, 64}, {editNovyZakRodneC, 16}, {editNovyZakUlice, 64},
        {editNovyZakCislo, 16}, {editNovyZakMesto, 64}, {editNovyZakPsc, 16}, {editNovyZakTel, 32},
        {editNovyZakOstatni, 128}, {editZastupJmeno, 64}, {editZastupRodneC, 16}, {editZastupCisloOP, 32},
        {editZastupOPVydan, 64}};
    // Each typed field is cut to its column's width while typing, e.g. a postcode to 16 characters
    // and the other data to 128.
    for (const auto &[edit, width] : widths)
        edit->setMaxLength(width);
    DateTimePickerZasVydaniOP = newCardDatePicker(QStringLiteral("DateTimePickerZasVydaniOP"), representative);
    lblZasDenVydaniOP = NewLabel(QStringLiteral("lblZasDenVydaniOP"), QStringLiteral("Den vydání OP:"), representative);
    lblZasDenVydaniOP->setBuddy(DateTimePickerZasVydaniOP);
    auto *repLayout = new QGridLayout(representative);
    repLayout->setContentsMargins(0, 0, 0, 0);
    repLayout->addWidget(lblZastoupen, 0, 0, 1, 2);
    row = 1;
    for (auto [label, field] : {std::pair<QLabel *, QWidget *>{editZastupJmenoLabel, editZastupJmeno},
                                {editZastupRodneCLabel, editZastupRodneC}, {editZastupCisloOPLabel, editZastupCisloOP},
                                {editZastupOPVydanLabel, editZastupOPVydan}, {lblZasDenVydaniOP, DateTimePickerZasVydaniOP}}) {
        repLayout->addWidget(label, row, 0);
        repLayout->addWidget(field, row++, 1);
    }
    repLayout->setRowStretch(row, 1);
    repLayout->setColumnStretch(1, 1);

    auto *borrower = new QHBoxLayout(grpVypujcitel);
    borrower->addWidget(PageControlZak, 3);
    borrower->addWidget(representative, 2);

    auto *top = new QHBoxLayout;
    top->addWidget(grpkontakt, 3);
    top->addWidget(grpCeny, 2);
    auto *page = new QVBoxLayout(TabSheet1);
    page->addLayout(top);
    page->addWidget(grpVypujcitel, 1);

    connect(btnVratit, &QPushButton::clicked, this, &Tfrm_vypujcka::btnVratitClick);
    // Slots run in the order they were connected, so editSlevaChange adjusts the price before
    // NavrhniCenu reads the discount.
    connect(editSleva, &QLineEdit::textChanged, this, &Tfrm_vypujcka::editSlevaChange);
    connect(editSleva, &QLineEdit::textChanged, this, &Tfrm_vypujcka::NavrhniCenu);
    // All four period pickers share these handlers. DateTimePickerDoDatumChange, connected first,
    // corrects a wrong end date before NavrhniCenu reads the period.
    for (QDateEdit *picker : {DateTimePickerOdDatum, DateTimePickerDoDatum}) {
        connect(picker, &QDateEdit::dateChanged, this, &Tfrm_vypujcka::DateTimePickerDoDatumChange);
        connect(picker, &QDateEdit::dateChanged, this, &Tfrm_vypujcka::NavrhniCenu);
    }
    for (QTimeEdit *picker : {DateTimePickerOdCas, DateTimePickerDoCas}) {
        connect(picker, &QTimeEdit::timeChanged, this, &Tfrm_vypujcka::DateTimePickerDoDatumChange);
        connect(picker, &QTimeEdit::timeChanged, this, &Tfrm_vypujcka::NavrhniCenu);
    }
    connect(btnPrevzit, &QPushButton::clicked, this, &Tfrm_vypujcka::btnPrevzitClick);
    // activated comes only from the user, so setting the sort item from code (FormActivate, Jazyk)
    // does not reopen the customer query.
    connect(comboRazeni, qOverload<int>(&QComboBox::activated), this, &Tfrm_vypujcka::comboRazeniChange);
    // currentChanged also fires for changes made from code; setZakPage blocks it so that loading a
    // rental does not reset the customer.
    connect(PageControlZak, &QTabWidget::currentChanged, this, &Tfrm_vypujcka::PageControlZakChange);
    connect(btnShowZakaznik, &QPushButton::clicked, this, &Tfrm_vypujcka::btnShowZakaznikClick);
}

// Builds slots firstSlot to firstSlot + 2 on one page and connects each one to this window with
// its index n captured. A nextButton of 1-4 adds a button that reveals the following page; 0 adds
// none.
void Tfrm_vypujcka::buildSlotPage(QWidget *page, int firstSlot, int nextButton)
{
    auto *layout = new QVBoxLayout(page);
    for (int n = firstSlot; n < firstSlot + slotsPerPage; ++n) {
        // The handlers below capture n, so one method of this window serves every slot.
        TSlot *s = Slot[n] = new TGoodsSlot(n, page);
        connect(s->checkZbozi, &QCheckBox::clicked, this, [this, n] { checkZboziClick(n); });
        // A row of the goods list: row 0 is the "no goods" leading row, and other rows map to the
        // goods query. A search hit brings the item itself, with position -1.
        connect(s, &TGoodsSlot::RowChosen, this, [this, n](int index) { UmistiZbozi(n, zboziNaPozici(index), index); });
        connect(s, &TGoodsSlot::HitChosen, this, [this, n](const TZbozi &zbozi) { UmistiZbozi(n, zbozi, -1); });
        // The total deposit is recomputed when a slot's deposit edit is finished, not at every
        // keystroke.
        connect(s->editZalohaZbozi, &QLineEdit::editingFinished, this, &Tfrm_vypujcka::VypoctiZalohu);
        for (QLineEdit *price : {s->editCena1Zbozi, s->editCena2Zbozi, s->editCena3Zbozi})
            connect(price, &QLineEdit::textChanged, this, &Tfrm_vypujcka::NavrhniCenu);
        connect(s->checkZbozi, &QCheckBox::toggled, this, &Tfrm_vypujcka::NavrhniCenu);
        connect(s->btnPoznamkyZbozi, &QPushButton::clicked, this, [this, s] { UpravaPoznamky(s->btnPoznamkyZbozi); });
        // The photo path and goods ID are read at click time, so they follow the item last placed
        // in the slot.
        connect(s->btnFotoZbozi, &QPushButton::clicked, this, [this, s] { ZobrazFoto(s->Zbozi.FOTO); });
        connect(s->btnShowZbozi, &QPushButton::clicked, this, [this, s] { ZobrazZbozi(s->Zbozi.ID); });
        layout->addWidget(s);
    }
    layout->addStretch();
    if (nextButton) {
        auto *next = new QPushButton(QStringLiteral("Vypůjčit další zboží  >>"), page);
        next->setObjectName(QStringLiteral("btnNext%1").arg(nextButton));
        // btnNext holds the four buttons at 0-3; the button of page k calls btnNextClick(k).
        btnNext[nextButton - 1] = next;
        connect(next, &QPushButton::clicked, this, [this, nextButton] { btnNextClick(nextButton); });
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(next);
        layout->addLayout(row);
    }
}

// Search by typing in the four customer lists (the slots search their own). Made with the
// window, while the lists are still empty.
void Tfrm_vypujcka::attachSearches()
{
    using TRazeni = TDataModule_zakaznik::TRazeni;
    // Field that each list's search matches, so a typed text is looked up in the column the list
    // shows.
    const std::pair<QComboBox *, TRazeni> customerLists[] = {
        {comboJmeno, TRazeni::Jmeno}, {comboFirma, TRazeni::Firma}, {comboRodneC, TRazeni::RodneCis}, {comboIco, TRazeni::Ico}};
    for (const auto &[list, field] : customerLists) {
        // Each search clears and refills m_nalezeniZakaznici with the found customers keyed by ID,
        // so a chosen hit is taken from there without another query.
        auto *search = new TComboSearch(list, [this, field = field](const QString &text) {
            QList<TSearchHit> hits;
            m_nalezeniZakaznici.clear();
            for (const TZakaznik &z : DataModule_zakaznik().HledejZakazniky(field, text, hitLimit)) {
                m_nalezeniZakaznici.insert(z.ID, z);
                switch (field) {
                // A hit shows the searched field first and two other fields as its detail, e.g. a
                // name search shows the firm and IČO beside each name.
                case TRazeni::Jmeno: hits.append({z.ID, z.JMENO, detailOf({z.FIRMA, z.ICO})}); break;
                case TRazeni::Firma: hits.append({z.ID, z.FIRMA, detailOf({z.JMENO, z.ICO})}); break;
                case TRazeni::Ico: hits.append({z.ID, z.ICO, detailOf({z.FIRMA, z.JMENO})}); break;
                case TRazeni::RodneCis: hits.append({z.ID, z.RODNE_CIS, detailOf({z.JMENO, z.FIRMA})}); break;
                }
            }
            return hits;
        });
        connect(search, &TComboSearch::chosen, this, [this](int id) { NastavZakaznika(m_nalezeniZakaznici.value(id)); });
        // Leaving the list puts the chosen customer back on display, replacing any text that was
        // typed but not chosen.
        connect(search, &TComboSearch::left, this, &Tfrm_vypujcka::zobrazZakaznika);
    }
}

// The lists show the data modules' standing queries; they are attached on the first
// showing (the modules exist by then).
void Tfrm_vypujcka::bindLists()
{
    // Runs only once; FormActivate and both list resets call it, and whichever comes first does
    // the binding.
    if (m_listsBound)
        return;
    m_listsBound = true;

    // The leading-row model puts one extra row before the query's rows: position 0 is the one-off
    // customer, and position p > 0 is query row SourceRow(p).
    m_seznamZakazniku = new TLeadingRowModel(this);
    m_seznamZakazniku->setSourceModel(DataModule_zakaznik().IBQCustomersVyber);
    const std::pair<QComboBox *, int> customerLists[] = {
        {comboJmeno, TDataModule_zakaznik::colJmeno}, {comboFirma, TDataModule_zakaznik::colFirma},
        {comboRodneC, TDataModule_zakaznik::colRodneCis}, {comboIco, TDataModule_zakaznik::colIco}};
    for (const auto &[list, column] : customerLists) {
        // All four lists share one model, so a row index means the same customer in each of them.
        list->setModel(m_seznamZakazniku);
        list->setModelColumn(column);
        // A row picked in any of the lists sets the customer at that position.
        connect(list, qOverload<int>(&QComboBox::activated), this, &Tfrm_vypujcka::NastavZak);
    }
    // The query was reopened or reloaded and its rows may have moved. Only position 0, the one-off
    // customer (ID 0), is kept; any other customer is then shown by its texts.
    connect(m_seznamZakazniku, &QAbstractItemModel::modelReset, this, [this] {
        ZakaznikPozice = Zakaznik.ID == 0 ? 0 : -1;
        zobrazZakaznika();
    });

    m_seznamZbozi = new TLeadingRowModel(this);
    m_seznamZbozi->setSourceModel(DataModule_zbozi().IBQZboziVyber);
    // The slots share the goods model and one set of availability marks, m_znacky.
    for (TSlot *s : Slot)
        s->BindLists(m_seznamZbozi, &m_znacky);
    // Another workstation's rental or reservation, or one of this one, marks the lists of an
    // open window anew (a closed one is marked when it opens).
    connect(&DataModule_main(), &TDataModule_main::DataRefreshed, this, [this] {
        if (isVisible())
            OznacZbozi();
    });
}

// FormActivate runs inside RunDatabaseWork only for a show the program made. A spontaneous show,
// e.g. restoring the window from minimised, keeps everything as it stands.
void Tfrm_vypujcka::showEvent(QShowEvent *event)
{
    // The database went away as the window opened: the program is disconnected and the
    // window closes again, with nothing typed into it yet.
    if (!event->spontaneous() && !RunDatabaseWork([this] { FormActivate(); }))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    QDialog::showEvent(event);
}

// Returns true, swallowing the event, when DigitsOnlyFieldRefuses it for one of the three digit
// fields; everything else goes to QDialog.
bool Tfrm_vypujcka::eventFilter(QObject *watched, QEvent *event)
{
    // editCisloKeyPress: the number, the deposit and the discount take digits only.
    if ((watched == editCislo || watched == editZalohaCelk || watched == editSleva) && DigitsOnlyFieldRefuses(event))
        return true;
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- opening

void Tfrm_vypujcka::FormActivate()
{
    // Each showing first resets the shared parts: lists bound, tariff captions set, customer list
    // reopened by the first sort field, every slot emptied and the last loaded rental forgotten.
    // Only then come the mode-specific setup and the load of a saved rental.
    bindLists();
    nastavTarify();
    PageControlMain->setCurrentIndex(0);
    // Type names by type ID, used by NastavZakaznika.
    TypyZakazniku = DataModule_zakaznik().CustomerTypeNames();
    {
        const QSignalBlocker blocker(comboRazeni);
        // The sort goes back to its first item, Firma, without signals; otevriZakazniky below
        // opens the list by it.
        comboRazeni->setCurrentIndex(0);
    }
    otevriZakazniky();
    PoleZboziClearAndSet();
    // Forgets the rental loaded by an earlier showing of the same window.
    Vypujcka.reset();

    // In the show modes, everything editable is disabled further below.
    const bool showMode = Rezim == QLatin1String("SHOW_VYPUJC") || Rezim == QLatin1String("SHOW_VRAC");
    if (Rezim == modeNew) {
        enableControls(zakaznickeSeznamy(), true);
        // A new rental runs from now to the same time tomorrow, e.g. opened at 14:37 it spans
        // 14:37 today to 14:37 tomorrow; the ID-card dates start a year back.
        const QDate today = Today();
        const QTime now = TimeWithoutSeconds();
        setDate(DateTimePickerOdDatum, today);
        setTime(DateTimePickerOdCas, now);
        setDate(DateTimePickerDoDatum, today.addDays(1));
        setTime(DateTimePickerDoCas, now);
        setCardDate(DateTimePickerZasVydaniOP, today.addDays(-365));
        setCardDate(DateTimePickerNovyZakDenOP, today.addDays(-365));

        lblDobaPujceni->hide();
        lblRazeni->show();
        comboRazeni->show();
        btnShowZakaznik->show();
        btnShowZakaznik->setEnabled(bool(ShowCustomer));
        btnVratit->hide();
        lblStatusZak->hide();
        // 1 means out and 0 means returned; a new rental is created out.
        PuvodniStav = 1;
        NovyStav = 1;
        PuvodniEvidCislo = 0;
        setZakPage(0, false);
        lblAdresa->hide();
        // OverEvidCislo(0) proposes the highest evidence number in use plus one.
        editCislo->setText(QString::number(OverEvidCislo(0)));
        nastavStav(0);

        // Only the first slot page stays visible; the next buttons reveal the others one by one.
        for (int page = 2; page <= 5; ++page)
            PageControlMain->setTabVisible(page, false);
        for (QPushButton *next : btnNext)
            next->show();
        editZalohaCelk->setText(QStringLiteral("0"));
        editCenaCelk->setValue(0);
        for (TSlot *s : Slot)
            s->checkZbozi->setEnabled(true);
        editCislo->setEnabled(true);
        // The typed customer and representative fields are emptied and re-enabled.
        QList<QLineEdit *> cleared = polaNovehoZakaznika();
        cleared << editZastupJmeno << editZastupRodneC << editZastupCisloOP << editZastupOPVydan;
        clearInputs(cleared);
    } else if (Rezim == QLatin1String("EDIT_VRAC") || Rezim == QLatin1String("SHOW_VRAC")) {
        // A returned rental, edited or shown: the state shows returned, with the rental's length
        // and no return button.
        lblDobaPujceni->show();
        PuvodniStav = 0;
        NovyStav = 0;
        // Matches the address heading to the current customer tab; nactiVypujcku below then picks
        // the tab the rental needs.
        PageControlZakChange();
        btnVratit->hide();
        nastavStav(1);
    } else {
        // Any other mode, such as EDIT_VYPUJC or SHOW_VYPUJC, is a rental still out, which can be
        // returned.
        lblDobaPujceni->hide();
        PuvodniStav = 1;
        NovyStav = 1;
        PageControlZakChange();
        btnVratit->show();
        nastavStav(0);
    }

    if (Rezim != modeNew)
        nactiVypujcku();

    // Marked after the period has been loaded, so availability is computed for this rental's own
    // period.
    OznacZbozi();
    for (TSlot *s : Slot)
        s->editPoznamkyZbozi->setReadOnly(showMode);
    if (!showMode) {
        // Only the general controls change here; the customer lists stay as the mode or the loaded
        // rental left them.
        enableControls(upravitelnePrvky(), true);
    } else {
        enableControls(upravitelnePrvky(), false);
        enableControls(zakaznickeSeznamy(), false);
        for (TSlot *s : Slot)
            s->DisableAmounts();
        btnSave->setEnabled(false);
        // Hides the return button again for SHOW_VYPUJC, which the branch above showed.
        btnVratit->hide();
    }
    // One proposal for the final state of the form.
    NavrhniCenu();
}

void Tfrm_vypujcka::nactiVypujcku()
{
    // Empty when no rental has IdVypujcky any longer.
    Vypujcka = DataModule_vypujcka().ReadRent(IdVypujcky);
    if (!Vypujcka) {
        // The rental is gone (deleted at another workstation): nothing to show or change.
        nactiSloty(TRentRow());
        // nactiSloty with an empty row, just above, has locked every slot and hidden the extra
        // slot pages; the customer lists are disabled as well.
        enableControls(zakaznickeSeznamy(), false);
        return;
    }
    const TRentRow &r = *Vypujcka;
    // While this is set, UmistiZbozi skips its duplicate, availability and reservation checks and
    // NavrhniCenu does nothing, so the stored rental is shown as stored. It is cleared further
    // below, before the single proposal.
    m_nacitani = true;

    // An ID_ZAK below 1 means a one-off customer kept in the rental's own ZAK_ columns; only the
    // one-off tab is shown then.
    if (r.ID_ZAK < 1) {
        setZakPage(1, true);
        lblAdresa->show();
        const std::pair<QLineEdit *, QString> fields[] = {
            {editNovyZakJmeno, r.ZAK_JMENO}, {editNovyZakFirma, r.ZAK_FIRMA}, {editNovyZakCisloOP, r.ZAK_CISLOOP},
            {editNovyZakOPVydan, r.ZAK_VYSTAVOP}, {editNovyZakRodneC, r.ZAK_RODNEC}, {editNovyZakIco, r.ZAK_ICO},
            {editNovyZakOstatni, r.ZAK_OSTATNI}, {editNovyZakTel, r.ZAK_TEL}, {editNovyZakDic, r.ZAK_DIC},
            {editNovyZakUlice, r.ZAK_FULICE}, {editNovyZakCislo, r.ZAK_FCISLO}, {editNovyZakMesto, r.ZAK_FMESTO},
            {editNovyZakPsc, r.ZAK_FPSC}};
        for (const auto &[edit, text] : fields)
            edit->setText(text);
        setCardDate(DateTimePickerNovyZakDenOP, r.ZAK_DENVYDANIOP);
    } else {
        setZakPage(0, true);
        // A register customer that is no longer found leaves the one-off entry chosen when the
        // lists were reset. NastavZakaznika also copies the customer's current discount into
        // editSleva, which the stored discount below replaces.
        if (const auto customer = DataModule_zakaznik().ZakaznikDleId(r.ID_ZAK))
            NastavZakaznika(*customer);
    }
    // The customer of a saved rental stays as it was saved.
    enableControls(zakaznickeSeznamy(), false);

    setDate(DateTimePickerOdDatum, r.PUJC_OD.date());
    setTime(DateTimePickerOdCas, r.PUJC_OD.time());
    setDate(DateTimePickerDoDatum, r.PUJC_DO.date());
    setTime(DateTimePickerDoCas, r.PUJC_DO.time());
    setCardDate(DateTimePickerZasVydaniOP, r.ZAS_DENVYDANIOP);
    // STAV_PUJC 1 is out (item 0); any other value shows the rental returned, together with its
    // length.
    if (r.STAV_PUJC == 1) {
        nastavStav(0);
    } else {
        nastavStav(1);
        dobaPujceni();
    }
    editZastupJmeno->setText(r.ZAS_JMENO);
    editZastupRodneC->setText(r.ZAS_RODNEC);
    editZastupCisloOP->setText(r.ZAS_CISLOOP);
    editZastupOPVydan->setText(r.ZAS_VYSTAVOP);

    // Set before the total: editSleva's change handler applies the discount to the price, so the
    // stored price written after it stays as it was saved.
    editSleva->setText(QString::number(r.SLEVA));
    editCenaCelk->setValue(r.CENA_CELK);
    // The number as loaded; overUlozeni checks the number again only when it differs from this
    // one.
    PuvodniEvidCislo = r.EVID_CISLO;
    editCislo->setText(QString::number(r.EVID_CISLO));
    lblRazeni->hide();
    comboRazeni->hide();
    btnShowZakaznik->hide();

    // The slots are filled with m_nacitani still set, so UmistiZbozi neither sums the deposits nor
    // proposes the price.
    nactiSloty(r);
    // The stored total deposit stands as it was saved (it may have been typed).
    editZalohaCelk->setText(QString::number(r.ZALOHA_CELK));
    m_nacitani = false;
    NavrhniCenu();
}

void Tfrm_vypujcka::nactiSloty(const TRentRow &row)
{
    // All hidden first; a tab reappears only for a page that holds a stored slot.
    for (int page = 2; page <= 5; ++page)
        PageControlMain->setTabVisible(page, false);
    for (QPushButton *next : btnNext)
        next->hide();
    // Every slot is locked first; only the slots with a stored entry are then shown as saved.
    for (TSlot *s : Slot)
        s->Lock();
    for (int n = 0; n < PocetSlotu; ++n) {
        const TRentSlot &saved = row.Slots[n];
        // A RentGoodId of 0 or less marks a slot with no stored entry.
        if (saved.RentGoodId <= 0)
            continue;
        Slot[n]->checkZbozi->setChecked(true);
        // The slot shows its own item from the rental, whether or not the goods list holds it.
        TZbozi item = saved.Zbozi;
        // The goods record is gone: "-" stands in for its name, code and photo, and ZobrazFoto
        // treats it as no photo.
        if (!saved.GoodsFound) {
            item.NAZEV = QStringLiteral("-");
            item.KOD1 = QStringLiteral("-");
            item.FOTO = QStringLiteral("-");
        }
        UmistiZbozi(n, item, -1);
        Slot[n]->ShowSaved(saved, bool(ShowGoods));
        // E.g. slot n = 4 shows tab 2; tab 1, holding n 0-2, is never hidden here.
        if (n >= slotsPerPage)
            PageControlMain->setTabVisible(1 + n / slotsPerPage, true);
    }
}

void Tfrm_vypujcka::nastavTarify()
{
    // A configured tariff name gets a colon, e.g. "Den" becomes "Den:". An empty name falls back
    // to the caption from the language file, so Jazyk must set those captions first.
    const QString names[] = {Settings.Tariffs.Name1, Settings.Tariffs.Name2, Settings.Tariffs.Name3};
    const QString fallbacks[] = {Texty.ZboziCena1, Texty.ZboziCena2, Texty.ZboziCena3};
    QString captions[3];
    for (int k = 0; k < 3; ++k)
        captions[k] = names[k].isEmpty() ? fallbacks[k] : names[k] + QLatin1Char(':');
    for (TSlot *s : Slot)
        s->SetTariffs(captions[0], captions[1], captions[2]);
}

void Tfrm_vypujcka::nastavStav(int item)
{
    // Item 0 (out) is red and item 1 (returned) is green, drawn through a style sheet with white
    // bold text.
    comboStav->setCurrentIndex(item);
    const QColor background = item == 0 ? stateOut : stateReturned;
    comboStav->setStyleSheet(QStringLiteral("QComboBox { background-color: %1; color: white; font-weight: bold; "
                                            "padding: 1px 6px; }")
                                 .arg(background.name()));
}

QList<QWidget *> Tfrm_vypujcka::upravitelnePrvky() const
{
    // Controls enabled or disabled together by the mode; FormActivate handles the customer lists
    // and the slot amounts separately.
    QList<QWidget *> controls = {lblZastoupen, editZastupJmeno, editZastupJmenoLabel, editZastupRodneC,
                                 editZastupRodneCLabel, editZastupCisloOP, editZastupCisloOPLabel, editZastupOPVydan,
                                 editZastupOPVydanLabel, DateTimePickerZasVydaniOP, lblZasDenVydaniOP,
                                 editCislo, editCisloLabel, lblStav, lblOd, lblDo, DateTimePickerOdDatum,
                                 DateTimePickerOdCas, DateTimePickerDoDatum, DateTimePickerDoCas, editZalohaCelk,
                                 editZalohaCelkLabel, lblMena20, lblMena21, lblProcento, editSleva, editSlevaLabel,
                                 lblCena, editCenaCelk, btnSave, lblAdresa, DateTimePickerNovyZakDenOP,
                                 lblNovyZakDenVydaniOP};
    for (QLineEdit *edit : polaNovehoZakaznika())
        controls << edit;
    controls << editNovyZakJmenoLabel << editNovyZakFirmaLabel << editNovyZakIcoLabel << editNovyZakDicLabel
             << editNovyZakCisloOPLabel << editNovyZakOPVydanLabel << editNovyZakRodneCLabel << editNovyZakTelLabel
             << editNovyZakOstatniLabel << editNovyZakUliceLabel << editNovyZakCisloLabel << editNovyZakMestoLabel
             << editNovyZakPscLabel;
    return controls;
}

QList<QLineEdit *> Tfrm_vypujcka::polaNovehoZakaznika() const
{
    // The thirteen line edits of the one-off customer; its card date picker is not among them.
    return {editNovyZakJmeno, editNovyZakFirma, editNovyZakIco, editNovyZakDic, editNovyZakCisloOP,
            editNovyZakOPVydan, editNovyZakRodneC, editNovyZakTel, editNovyZakOstatni, editNovyZakUlice,
            editNovyZakCislo, editNovyZakMesto, editNovyZakPsc};
}

QList<QWidget *> Tfrm_vypujcka::zakaznickeSeznamy() const
{
    // The four register lists with their labels and the sort controls, which are disabled once a
    // saved rental is loaded.
    return {comboJmeno, lblJmeno, comboFirma, lblFirma, comboRodneC, lblRodneC, comboIco, lblIco, lblRazeni, comboRazeni};
}

// ---------------------------------------------------------------- customer

void Tfrm_vypujcka::comboRazeniChange()
{
    // Reopening the query needs the database, so it runs inside RunDatabaseWork here;
    // FormActivate's call already runs inside the show's database work.
    RunDatabaseWork([this] { otevriZakazniky(); });
}

void Tfrm_vypujcka::otevriZakazniky()
{
    using TRazeni = TDataModule_zakaznik::TRazeni;
    static const TRazeni fields[] = {TRazeni::Firma, TRazeni::Ico, TRazeni::Jmeno, TRazeni::RodneCis};
    const int item = comboRazeni->currentIndex();
    // The sort items map in order to Firma, IČO, Jméno and Rodné číslo; index -1, or anything else
    // outside 0-3, falls back to Firma.
    const TRazeni field = item >= 0 && item < 4 ? fields[item] : TRazeni::Firma;
    DataModule_zakaznik().OpenCustomersVyber(field);
    // The reopened query resets the model, so the leading row is set again and the one-off
    // customer is chosen.
    PoleZakaznikuClearAndSet();
}

void Tfrm_vypujcka::PoleZakaznikuClearAndSet()
{
    // The four lists show the one-off customer, then the customers data module's list as it
    // was just opened.
    bindLists();
    // The one-off customer record supplies the leading row's values, column by column.
    const TZakaznik jednorazovy = zakaznikNaPozici(0);
    m_seznamZakazniku->SetLeadingRow({{TDataModule_zakaznik::colId, jednorazovy.ID},
                                      {TDataModule_zakaznik::colJmeno, jednorazovy.JMENO},
                                      {TDataModule_zakaznik::colFirma, jednorazovy.FIRMA},
                                      {TDataModule_zakaznik::colIco, jednorazovy.ICO},
                                      {TDataModule_zakaznik::colRodneCis, jednorazovy.RODNE_CIS}});
    // Chooses position 0, the one-off customer.
    NastavZak(0);
}

TZakaznik Tfrm_vypujcka::zakaznikNaPozici(int pozice) const
{
    // Position 0 is the leading row; any other position is mapped to its query row, or to -1
    // before the model exists.
    if (pozice == 0)
        return TDataModule_zakaznik::JednorazovyZakaznik(Texty.STR_MANUAL_CUSTOMER);
    return DataModule_zakaznik().ZakaznikNaRadku(m_seznamZakazniku ? m_seznamZakazniku->SourceRow(pozice) : -1);
}

TZbozi Tfrm_vypujcka::zboziNaPozici(int pozice) const
{
    // Position 0 is the "no goods" record; other positions map to goods query rows as for
    // customers.
    if (pozice == 0)
        return TDataModule_zbozi::ZadneZboziZaznam();
    return DataModule_zbozi().ZboziNaRadku(m_seznamZbozi ? m_seznamZbozi->SourceRow(pozice) : -1);
}

void Tfrm_vypujcka::NastavZak(int index)
{
    NastavZakaznika(zakaznikNaPozici(index), index);
}

void Tfrm_vypujcka::NastavZakaznika(const TZakaznik &zakaznik, int pozice)
{
    // ZakaznikPozice tells zobrazZakaznika which list row shows the customer; a position outside
    // the lists shows the customer by its texts.
    Zakaznik = zakaznik;
    ZakaznikPozice = pozice;
    zobrazZakaznika();
    // A customer with a type takes its type name (or the stored TYP when the ID is missing from
    // TypyZakazniku) and its discount. Writing editSleva applies that discount to the total and
    // re-proposes the price through editSleva's connections.
    if (zakaznik.ID_TYP >= 1) {
        editTypZak->setText(TypyZakazniku.value(zakaznik.ID_TYP, zakaznik.TYP));
        editSleva->setText(QString::number(zakaznik.SLEVA));
        lblStatusZak->show();
    } else {
        editSleva->setText(QStringLiteral("0"));
        editTypZak->setText(QStringLiteral("-"));
        lblStatusZak->hide();
    }
    // CustomerStatusKey turns the customer's current-rental value into a message key; a key not
    // listed here leaves the status empty.
    const QString key = CustomerStatusKey(zakaznik.AKT_PUJC);
    QString status;
    if (key == QLatin1String("STR_CUSTOMERS_NORENTYET"))
        status = Texty.STR_CUSTOMERS_NORENTYET;
    else if (key == QLatin1String("STR_CUSTOMERS_NORENTNOW"))
        status = Texty.STR_CUSTOMERS_NORENTNOW;
    else if (key == QLatin1String("STR_CUSTOMERS_RENTNOW"))
        status = Texty.STR_CUSTOMERS_RENTNOW;
    lblStatusZak->setText(status);
}

// The four lists show the chosen customer: on its row when the lists hold it there, else
// by its texts.
void Tfrm_vypujcka::zobrazZakaznika()
{
    const std::pair<QComboBox *, QString> lists[] = {
        {comboJmeno, Zakaznik.JMENO}, {comboFirma, Zakaznik.FIRMA}, {comboRodneC, Zakaznik.RODNE_CIS}, {comboIco, Zakaznik.ICO}};
    for (const auto &[list, text] : lists) {
        // Signals are blocked, so putting the customer on display raises no change signals from
        // the list.
        const QSignalBlocker blocker(list);
        // E.g. ZakaznikPozice 5 in a list of 40 rows selects row 5. A position of -1 (a search
        // hit, or after a reset) clears the selection and sets the list's edit text to the
        // customer's text.
        if (ZakaznikPozice >= 0 && ZakaznikPozice < list->count()) {
            list->setCurrentIndex(ZakaznikPozice);
        } else {
            list->setCurrentIndex(-1);
            list->setEditText(text);
        }
    }
}

void Tfrm_vypujcka::setZakPage(int page, bool hideOther)
{
    // Blocked so that switching tabs from code does not run PageControlZakChange, which would
    // reset the customer or clear the typed fields.
    const QSignalBlocker blocker(PageControlZak);
    // The chosen tab is shown before it becomes current, and the other tab (1 - page) is hidden
    // only afterwards, and only when hideOther is true.
    PageControlZak->setTabVisible(page, true);
    PageControlZak->setCurrentIndex(page);
    PageControlZak->setTabVisible(1 - page, !hideOther);
}

void Tfrm_vypujcka::PageControlZakChange()
{
    // Tab 1, the one-off customer, replaces the register choice with position 0; tab 0 empties the
    // typed one-off fields.
    if (PageControlZak->currentIndex() == 1) {
        lblAdresa->show();
        NastavZak(0);
    } else {
        lblAdresa->hide();
        for (QLineEdit *edit : polaNovehoZakaznika())
            edit->clear();
    }
}

void Tfrm_vypujcka::btnShowZakaznikClick()
{
    // An ID of 0 or less is the one-off customer or no choice, which has no register record to
    // show.
    if (Zakaznik.ID <= 0) {
        Dialogs().ShowText(Texty.STR_NOCUSTOMERS);
        return;
    }
    if (ShowCustomer)
        ShowCustomer(Zakaznik.ID);
}

// ---------------------------------------------------------------- goods slots

void Tfrm_vypujcka::PoleZboziClearAndSet()
{
    // The slots' lists show "no goods", then the goods data module's list as last loaded;
    // every slot is emptied.
    bindLists();
    // The "no goods" record's values become the leading row of the goods lists.
    const TZbozi zadne = zboziNaPozici(0);
    m_seznamZbozi->SetLeadingRow({{TDataModule_zbozi::colId, zadne.ID},
                                  {TDataModule_zbozi::colNazev, zadne.NAZEV},
                                  {TDataModule_zbozi::colKod1, zadne.KOD1},
                                  {TDataModule_zbozi::colFoto, zadne.FOTO}});
    for (TSlot *s : Slot) {
        // Each slot is unchecked and then given position 0, which also recomputes the deposit
        // total and the proposal, once for each slot.
        s->checkZbozi->setChecked(false);
        NastavZbozi(0, s->comboNazevZbozi);
    }
}

int Tfrm_vypujcka::slotOf(const QObject *control) const
{
    // The slot whose widget contains the control; -1 for a null control or one outside every slot.
    for (int n = 0; n < PocetSlotu; ++n)
        if (control && Slot[n]->isAncestorOf(qobject_cast<const QWidget *>(control)))
            return n;
    return -1;
}

void Tfrm_vypujcka::NastavZbozi(int index, QComboBox *list)
{
    const int n = slotOf(list);
    if (n >= 0)
        UmistiZbozi(n, zboziNaPozici(index), index);
}

// Places an item in slot n; pozice is its list row, or -1 for a search hit. Returns false when the
// item is refused. The checks run only outside loading, for a real item (ID above 0) in a checked
// slot. An item that stands in another slot or is out is refused. A reserved item is placed and
// then asked about.
bool Tfrm_vypujcka::UmistiZbozi(int n, const TZbozi &zbozi, int pozice)
{
    TSlot *s = Slot[n];
    bool ok = true;
    // One item per slot: the newly chosen item must not stand in another slot. A saved
    // rental is loaded as it was stored.
    if (!m_nacitani && zbozi.ID > 0 && s->checkZbozi->isChecked()) {
        // E.g. choosing in slot 5 the item that already stands in slot 2 shows STR_GOODONLY1.
        for (int other = 0; other < PocetSlotu && ok; ++other)
            if (other != n && Slot[other]->Zbozi.ID == zbozi.ID)
                ok = false;
        if (!ok)
            Dialogs().ShowText(Texty.STR_GOODONLY1);
        // An item out is refused at once, as the save would refuse it.
        if (ok && m_znacky.Znacka(zbozi.ID).Stav == TDostupnost::Vypujceno) {
            Dialogs().ShowText(FormatTemplate(Texty.STR_GOOD_ISRENTED, {QString::number(s->Number)}));
            ok = false;
        }
        // Refused: the slot is unchecked, and checkZboziClick empties it by re-entering this
        // method with position 0, which passes no checks because the slot is now unchecked.
        if (!ok) {
            s->checkZbozi->setChecked(false);
            checkZboziClick(n);
        }
    }
    // Place also gets the "no goods" record. The reservation question below passes Saved(0), an
    // entry with no stored id, and its answer is not used here, as the save checks reservations
    // again.
    if (ok)
        s->Place(zbozi, pozice, zboziNaPozici(0), bool(ShowGoods));
    // One reserved in the period is asked about at once, as the save asks.
    if (ok && !m_nacitani && zbozi.ID > 0 && s->Zbozi.ID == zbozi.ID
        && m_znacky.Znacka(zbozi.ID).Stav == TDostupnost::Rezervovano)
        overRezervaci(s->Saved(0), pujcOd(), pujcDo());
    if (!m_nacitani) {
        VypoctiZalohu();
        NavrhniCenu();
    }
    return ok;
}

void Tfrm_vypujcka::checkZboziClick(int n)
{
    // Any click, checking or unchecking, empties the slot to "no goods"; a newly checked slot
    // starts from nothing chosen.
    NastavZbozi(0, Slot[n]->comboNazevZbozi);
}

void Tfrm_vypujcka::OznacZbozi()
{
    // Nothing is marked before the lists are bound or while the database is disconnected.
    if (!m_listsBound || !Settings.Database.Connected)
        return;
    // A saved rental's own bookings are excluded, so its goods are not marked as taken by itself;
    // a new rental excludes nothing (0).
    const int vlastni = Rezim == modeNew ? 0 : IdVypujcky;
    // A failed read leaves the previous marks.
    RunDatabaseWork([&] { m_znacky.Dostupnost = DataModule_vypujcka().DostupnostZbozi(pujcOd(), pujcDo(), vlastni); });
    for (TSlot *s : Slot) {
        s->ShowItem();
        // The open list views are repainted so the new marks show at once.
        for (QComboBox *list : {s->comboNazevZbozi, s->comboKod1Zbozi})
            list->view()->viewport()->update();
    }
}

QDateTime Tfrm_vypujcka::pujcOd() const
{
    // Built in local time, the form that goes into the save; the proposal and the rental length
    // read the same fields as UTC instead.
    return QDateTime(DateTimePickerOdDatum->date(), DateTimePickerOdCas->time());
}

QDateTime Tfrm_vypujcka::pujcDo() const
{
    return QDateTime(DateTimePickerDoDatum->date(), DateTimePickerDoCas->time());
}

void Tfrm_vypujcka::btnNextClick(int k)
{
    // The button on page k reveals and selects tab k + 1, e.g. k = 1 opens the page of goods 4, 5
    // and 6.
    PageControlMain->setTabVisible(k + 1, true);
    PageControlMain->setCurrentIndex(k + 1);
}

void Tfrm_vypujcka::UpravaPoznamky(QPushButton *button)
{
    // slotOf finds which slot's button was clicked.
    const int n = slotOf(button);
    if (n < 0)
        return;
    Tfrm_editText dialog(this);
    dialog.editText->setText(Slot[n]->editPoznamkyZbozi->text());
    // In the show modes the note can be read but not changed.
    dialog.editText->setEnabled(Rezim != QLatin1String("SHOW_VRAC") && Rezim != QLatin1String("SHOW_VYPUJC"));
    // RunModal is a hook; the note is copied back only when the dialog is accepted.
    if (RunModal(dialog) == QDialog::Accepted)
        Slot[n]->editPoznamkyZbozi->setText(dialog.editText->text());
}

void Tfrm_vypujcka::ZobrazFoto(const QString &path)
{
    // An empty path, "-" (goods record gone) or a path that is not an existing file shows
    // STR_NOFOTO instead of the preview.
    if (path.isEmpty() || path == QLatin1String("-") || !QFileInfo(path).isFile()) {
        Dialogs().ShowText(Texty.STR_NOFOTO);
        return;
    }
    Tfrm_imagePreview preview(this);
    preview.NactiFoto(path);
    RunModal(preview);
}

void Tfrm_vypujcka::ZobrazZbozi(int id)
{
    // An ID of 0 or less is the "no goods" record.
    if (id <= 0) {
        Dialogs().ShowText(Texty.STR_NOGOODS);
        return;
    }
    if (ShowGoods)
        ShowGoods(id);
}

// ---------------------------------------------------------------- prices and period

void Tfrm_vypujcka::VypoctiZalohu()
{
    // Every slot's deposit, checked or not, goes into the total.
    QStringList deposits;
    for (TSlot *s : Slot) {
        // An empty field is first written as "0", so the sum and the later whole-number check see
        // a number.
        if (s->editZalohaZbozi->text().isEmpty())
            s->editZalohaZbozi->setText(QStringLiteral("0"));
        deposits << s->editZalohaZbozi->text();
    }
    editZalohaCelk->setText(QString::number(DepositSum(deposits)));
}

QList<TProposalItem> Tfrm_vypujcka::NavrhovaneZbozi() const
{
    QList<TProposalItem> goods;
    // Only checked slots holding a real item are proposed; a tariff price that is not a number
    // reads as 0, as QString::toLongLong gives for failed text.
    for (const TSlot *s : Slot)
        if (s->checkZbozi->isChecked() && s->Zbozi.ID > 0)
            goods << TProposalItem{s->Zbozi.NAZEV,
                                   {s->editCena1Zbozi->text().toLongLong(), s->editCena2Zbozi->text().toLongLong(),
                                    s->editCena3Zbozi->text().toLongLong()}};
    return goods;
}

void Tfrm_vypujcka::NavrhniCenu()
{
    // Nothing is proposed while a saved rental loads; nactiVypujcku calls this once afterwards.
    if (m_nacitani)
        return;
    const QList<TProposalItem> goods = NavrhovaneZbozi();
    // Read as wall-clock times, like the period shown.
    Navrh = ProposePrice(QDateTime(DateTimePickerOdDatum->date(), DateTimePickerOdCas->time(), Qt::UTC),
                         QDateTime(DateTimePickerDoDatum->date(), DateTimePickerDoCas->time(), Qt::UTC), goods,
                         Settings.Tariffs, editSleva->text().toInt(), Texty.Navrh);
    QString text;
    // A period that is too long shows only STR_NAVRH_DLOUHE; with no goods the text stays empty.
    if (Navrh.TooLong) {
        text = Texty.STR_NAVRH_DLOUHE;
    } else if (!goods.isEmpty()) {
        // The total is rounded with the configured RoundOn, as the take-over button would write
        // it, and followed by the currency.
        const QString total = AmountText(RoundPrice(Settings.RoundOn, Navrh.Total)) + QLatin1Char(' ') + Settings.Currency;
        // Complete chooses between the full and the partial proposal message; the breakdown
        // follows on its own line.
        text = FormatTemplate(Navrh.Complete ? Texty.STR_NAVRH : Texty.STR_NAVRH_NEUPLNY, {total});
        if (!Navrh.Breakdown.isEmpty())
            text += QLatin1Char('\n') + Navrh.Breakdown;
    }
    lblNavrh->setText(text);
    const bool viewing = Rezim == QLatin1String("SHOW_VYPUJC") || Rezim == QLatin1String("SHOW_VRAC");
    // Taking the proposal over needs a positive sum and is refused in the show modes.
    btnPrevzit->setEnabled(Navrh.Sum > 0 && !viewing);
}

void Tfrm_vypujcka::btnPrevzitClick()
{
    // Writes the same rounded total that the proposal shows.
    if (Navrh.Sum > 0)
        editCenaCelk->setValue(RoundPrice(Settings.RoundOn, Navrh.Total));
}

void Tfrm_vypujcka::editSlevaChange()
{
    // A correction is a change of its own and runs this rule for the corrected text first.
    if (const auto corrected = CorrectedDiscountText(editSleva->text()))
        editSleva->setText(*corrected);
    // The discount is applied to the current total price, so every change of editSleva, from the
    // user or from code, alters the price.
    editCenaCelk->setValue(ApplyDiscount(editCenaCelk->value(), editSleva->text().toInt()));
}

void Tfrm_vypujcka::dobaPujceni()
{
    // A wrong end date is corrected silently here; DateTimePickerDoDatumChange shows its message
    // first.
    if (const auto end = CorrectedEndDate(DateTimePickerOdDatum->date(), DateTimePickerOdCas->time(),
                                          DateTimePickerDoDatum->date(), DateTimePickerDoCas->time()))
        setDate(DateTimePickerDoDatum, *end);
    // Read as wall-clock times: a reading the clock skips still counts as typed here (the
    // save refuses it).
    const TRentalPeriod period = RentalPeriod(QDateTime(DateTimePickerOdDatum->date(), DateTimePickerOdCas->time(), Qt::UTC),
                                              QDateTime(DateTimePickerDoDatum->date(), DateTimePickerDoCas->time(), Qt::UTC));
    // The period's days, hours and minutes, each with its unit word, fill STR_DOBA_VYPUJC.
    lblDobaPujceni->setText(FormatTemplate(Texty.STR_DOBA_VYPUJC, {Texty.Units.Days(period.Days),
                                                                   Texty.Units.Hours(period.Hours),
                                                                   Texty.Units.Minutes(period.Minutes)}));
}

void Tfrm_vypujcka::DateTimePickerDoDatumChange()
{
    // Runs for any of the four period pickers. A corrected end date is written with signals
    // blocked, so this handler is not re-entered.
    if (const auto end = CorrectedEndDate(DateTimePickerOdDatum->date(), DateTimePickerOdCas->time(),
                                          DateTimePickerDoDatum->date(), DateTimePickerDoCas->time())) {
        Dialogs().ShowText(Texty.STR_WRONG_DATE);
        setDate(DateTimePickerDoDatum, *end);
    }
    // The length and the availability marks follow the period as corrected.
    dobaPujceni();
    OznacZbozi();
}

int Tfrm_vypujcka::OverEvidCislo(int number) const
{
    // A non-zero unused number is kept; otherwise the highest number in use plus one is proposed.
    // E.g. with 120 the highest, a used 57 or a 0 gives 121.
    const TDataModule_vypujcka &rents = DataModule_vypujcka();
    if (number != 0 && !rents.EvidCisloUsed(number))
        return number;
    return rents.MaxEvidCislo() + 1;
}

// ---------------------------------------------------------------- save and return

TVypujckaUlozeni Tfrm_vypujcka::PripravUlozeni()
{
    // The form is normalised before it is read: an empty deposit becomes "0", the price is
    // rounded, the discount corrected and the slots' empty amounts filled.
    if (editZalohaCelk->text().isEmpty())
        editZalohaCelk->setText(QStringLiteral("0"));
    // A text that is not an amount stays as typed: the checks report it.
    if (editCenaCelk->hasAcceptableValue())
        editCenaCelk->setValue(RoundPrice(Settings.RoundOn, editCenaCelk->value()));
    // A corrected discount text goes through editSleva's handlers and so also adjusts the price,
    // after the rounding above.
    if (const auto corrected = CorrectedDiscountText(editSleva->text()))
        editSleva->setText(*corrected);
    for (TSlot *s : Slot)
        s->FillEmptyAmounts();

    TVypujckaUlozeni d;
    d.Rezim = Rezim;
    d.IdVypujcky = IdVypujcky;
    d.PuvodniStav = PuvodniStav;
    d.NovyStav = NovyStav;
    d.PuvodniEvidCislo = PuvodniEvidCislo;
    d.EvidCislo = editCislo->text();
    d.PujcOd = pujcOd();
    d.PujcDo = pujcDo();
    d.CenaCelk = editCenaCelk->value();
    // The price as text with exactly two decimals.
    d.CenaCelkText = QString::number(d.CenaCelk, 'f', 2);
    d.ZalohaCelk = editZalohaCelk->text().toInt();
    d.Sleva = editSleva->text().toInt();

    // Tab 0 is the register customer, tab 1 the one-off.
    d.ZakaznikZDb = PageControlZak->currentIndex() == 0;
    d.Zakaznik = Zakaznik;
    d.ZakJmeno = editNovyZakJmeno->text();
    d.ZakFirma = editNovyZakFirma->text();
    d.ZakIco = editNovyZakIco->text();
    d.ZakDic = editNovyZakDic->text();
    d.ZakCisloOP = editNovyZakCisloOP->text();
    d.ZakVystavOP = editNovyZakOPVydan->text();
    d.ZakRodneC = editNovyZakRodneC->text();
    d.ZakUlice = editNovyZakUlice->text();
    d.ZakCislo = editNovyZakCislo->text();
    d.ZakMesto = editNovyZakMesto->text();
    d.ZakPsc = editNovyZakPsc->text();
    d.ZakTel = editNovyZakTel->text();
    d.ZakOstatni = editNovyZakOstatni->text();
    d.ZakDenVydaniOP = cardDate(DateTimePickerNovyZakDenOP);
    d.ZasJmeno = editZastupJmeno->text();
    d.ZasRodneC = editZastupRodneC->text();
    d.ZasCisloOP = editZastupCisloOP->text();
    d.ZasVystavOP = editZastupOPVydan->text();
    d.ZasDenVydaniOP = cardDate(DateTimePickerZasVydaniOP);

    // A saved rental keeps its customer id and its slots' stored entry ids.
    if (Vypujcka) {
        d.IdZakRadku = Vypujcka->ID_ZAK;
        for (int n = 0; n < PocetSlotu; ++n)
            d.RentGoodIds[n] = Vypujcka->Slots[n].RentGoodId;
    }
    for (int n = 0; n < PocetSlotu; ++n) {
        const TSlot *s = Slot[n];
        // A new rental sends each checked slot holding a real item. A saved one sends exactly the
        // slots that had a stored entry, so no slot is added to a saved rental.
        const bool used = Rezim == modeNew ? s->checkZbozi->isChecked() && s->Zbozi.ID > 0 : d.RentGoodIds[n] > 0;
        if (used)
            d.Sloty << s->Saved(d.RentGoodIds[n]);
    }
    return d;
}

void Tfrm_vypujcka::btnSaveClick()
{
    UlozVypujcku(PripravUlozeni());
}

void Tfrm_vypujcka::UlozVypujcku(const TVypujckaUlozeni &data)
{
    // The show modes, and any other Rezim text, save nothing.
    if (data.Rezim != modeNew && data.Rezim != QLatin1String("EDIT_VYPUJC") && data.Rezim != QLatin1String("EDIT_VRAC"))
        return;
    if (LoginRequiredRefused())
        return;
    // Every check runs before anything is written; the write itself is one transaction.
    // On any failure the window stays open with what was typed.
    QList<TUlozenySlot> booked;
    // Disconnected since the window was opened (the server went away): what is typed stays,
    // and the save reconnects first, as F5 does.
    if (!ReconnectedForSave())
        return;
    try {
        // The checks read the database as it stands now, not as the shared snapshot saw it
        // when the window was opened (numbers, reservations and rentals of other workstations).
        // The lists are not reloaded for them: the save's own event reloads them once.
        if (!RunDatabaseWork([] { DataModule_main().RenewSnapshot(); }))
            return;
        // overUlozeni fills booked with the entries to write and reports any refusal itself.
        if (!overUlozeni(data, booked)) {
            // The window stays open: its lists and the others fetch their rows again.
            DataModule_main().RefreshData();
            return;
        }
        // booked stays available to the error handler below, which maps an error's entry number
        // back to its slot.
        zapisVypujcku(data, booked);
    } catch (const ERentSaveError &error) {
        // Errors of the save itself name a slot, the evidence number or a change made elsewhere.
        ukazChybuUlozeni(error, booked);
        return;
    } catch (const EDatabaseError &error) {
        ShowFailure(Texty.STR_ERROR, error);
        return;
    }
    // RefreshAfterWrite runs only after a successful write; then the window closes.
    RefreshAfterWrite();
    accept();
}

// Checks run in this order: customer, amounts, period times, evidence number, goods. A failed
// customer or number check only clears valid, so later checks may show their own messages too,
// while the amount and time checks stop at once. booked receives, in slot order, the entries that
// passed.
bool Tfrm_vypujcka::overUlozeni(const TVypujckaUlozeni &data, QList<TUlozenySlot> &booked)
{
    bool valid = true;
    // A register customer must have been chosen (ID above 0); a one-off customer needs a name or a
    // firm, with blanks ignored.
    if (data.ZakaznikZDb && data.Zakaznik.ID <= 0) {
        Dialogs().ShowText(Texty.STR_NOCUSTOMERS);
        valid = false;
    } else if (!data.ZakaznikZDb && data.ZakJmeno.trimmed().isEmpty() && data.ZakFirma.trimmed().isEmpty()) {
        valid = false;
        Dialogs().ShowText(Texty.STR_NOCUSTOMERS2);
        PageControlMain->setCurrentIndex(0);
        editNovyZakJmeno->setFocus();
    }

    if (!overCastky())
        return false;
    // A time the clock skips would be stored as no time at all.
    const std::pair<QDateTimeEdit *, QDateTimeEdit *> periodEnds[] = {
        {DateTimePickerOdDatum, DateTimePickerOdCas}, {DateTimePickerDoDatum, DateTimePickerDoCas}};
    // Each end of the period: a refused time focuses its time picker on the main page.
    for (const auto &[date, time] : periodEnds)
        if (MissingTimeRefused(date->date(), time->time())) {
            PageControlMain->setCurrentIndex(0);
            time->setFocus();
            return false;
        }

    // The evidence number: checked for a new rental always, for an edited one when changed.
    if (editCislo->text().isEmpty())
        editCislo->setText(QStringLiteral("1"));
    // The number, made 1 just above when it was empty, is checked like a typed one; e.g. it is
    // replaced by the next free number when 1 is taken.
    const QString typed = editCislo->text();
    const std::optional<int> parsed = ParseWholeAmount(typed);
    if (!parsed || *parsed <= 0) {
        Dialogs().ShowText(FormatTemplate(Texty.STR_WRONG_NUMBER, {typed}));
        PageControlMain->setCurrentIndex(0);
        editCislo->setFocus();
        return false;
    }
    const int number = *parsed;
    // A new rental, a changed number or an original number of 0 is checked against the numbers in
    // use.
    if (data.Rezim == modeNew || number != data.PuvodniEvidCislo || data.PuvodniEvidCislo == 0) {
        const int proposed = OverEvidCislo(number);
        // OverEvidCislo returned another number, so the typed one is taken; the free number is
        // written into the field for the next save.
        if (proposed != number) {
            valid = false;
            Dialogs().ShowText(FormatTemplate(Texty.STR_NUMBER_ISUSED, {typed}));
            editCislo->setText(QString::number(proposed));
            PageControlMain->setCurrentIndex(0);
            editCislo->setFocus();
        }
    }
    if (!valid)
        return false;

    // The goods: a new rental refuses items that are out (each one is named); the goods of
    // a rental that stays out must not collide with a reservation. Reservations are looked
    // up for every item, as the goods list's reservation mark may be older than the window.
    const bool newRent = data.Rezim == modeNew;
    // A return (out to returned), or a rental already returned, skips the reservation check.
    const bool staysOut = newRent || (data.PuvodniStav == 1 && data.NovyStav == 1);
    for (const TUlozenySlot &slot : data.Sloty) {
        // With Pujceno set, each such slot is named in turn. After the first refusal no
        // reservation is asked about and booked grows no further.
        if (newRent && slot.Zbozi.Pujceno) {
            Dialogs().ShowText(FormatTemplate(Texty.STR_GOOD_ISRENTED, {QString::number(slot.Slot)}));
            valid = false;
            ukazSlot(slot.Slot);
            continue;
        }
        // overRezervaci returns false whenever a reservation collides, so one collision stops the
        // save.
        if (valid && staysOut && !overRezervaci(slot, data.PujcOd, data.PujcDo))
            valid = false;
        if (valid)
            booked << slot;
    }
    if (!valid)
        return false;
    // A new rental needs at least one booked item; a saved one may have none.
    if (newRent && booked.isEmpty()) {
        Dialogs().ShowText(Texty.STR_NOGOODS);
        return false;
    }
    return true;
}

bool Tfrm_vypujcka::overCastky()
{
    // The total price: an amount within its field.
    if (!ParseAmount(editCenaCelk->text())) {
        // Text that is not an amount at all.
        Dialogs().ShowText(FormatTemplate(LanguageString.STR_WRONG_AMOUNT, {editCenaCelk->text()}));
        PageControlMain->setCurrentIndex(0);
        editCenaCelk->setFocus();
        return false;
    }
    // A valid amount above the field's maximum, reported together with that maximum.
    if (!editCenaCelk->hasAcceptableValue()) {
        Dialogs().ShowText(FormatTemplate(LanguageString.STR_AMOUNT_TOO_LARGE,
                                          {editCenaCelk->text(), AmountText(editCenaCelk->maximum())}));
        PageControlMain->setCurrentIndex(0);
        editCenaCelk->setFocus();
        return false;
    }
    // The deposits and tariff prices are whole numbers stored in integer columns: nothing
    // larger is cut, it is refused.
    QList<QLineEdit *> wholeAmounts{editZalohaCelk};
    // Each slot's whole-number edits follow the total deposit.
    for (TSlot *s : Slot)
        wholeAmounts << s->WholeAmounts();
    for (QLineEdit *edit : std::as_const(wholeAmounts)) {
        // Fails for text beyond int, e.g. 3000000000, above the 2147483647 named in the message.
        if (ParseWholeAmount(edit->text()))
            continue;
        Dialogs().ShowText(FormatTemplate(LanguageString.STR_AMOUNT_TOO_LARGE,
                                          {edit->text(), QString::number(std::numeric_limits<int>::max())}));
        // The page of the slot holding the refused edit is shown; the total deposit sits on the
        // main page.
        for (TSlot *s : Slot)
            if (s->isAncestorOf(edit))
                ukazSlot(s->Number);
        if (edit == editZalohaCelk)
            PageControlMain->setCurrentIndex(0);
        edit->setFocus();
        return false;
    }
    return true;
}

bool Tfrm_vypujcka::overRezervaci(const TUlozenySlot &slot, const QDateTime &od, const QDateTime &doCasu)
{
    TDataModule_vypujcka &rents = DataModule_vypujcka();
    // Looks up a reservation of the slot's item that collides with the period from od to doCasu.
    const std::optional<TRezervace> reservation = rents.CollidingReservation(slot.Zbozi.ID, od, doCasu);
    if (!reservation)
        return true;
    // Names the slot (numbered from 1, hence slot.Slot - 1 for its widget), the item as its list
    // shows it, and the reservation's owner.
    const QString text = FormatTemplate(Texty.STR_DEL_REZERV_TEXT,
                                        {QString::number(slot.Slot), Slot[slot.Slot - 1]->comboNazevZbozi->currentText(),
                                         reservation->VLASTNIK});
    // Either way the save stops; after the reservation is deleted the operator saves again.
    if (Dialogs().Ask(text, Texty.STR_DEL_REZERV_CAPT) && !AdministratorRefused()) {
        // The reservation is deleted only when the operator agrees and AdministratorRefused does
        // not refuse.
        rents.DeleteReservation(reservation->ID);
        RefreshAfterWrite();
    }
    return false;
}

void Tfrm_vypujcka::zapisVypujcku(const TVypujckaUlozeni &data, const QList<TUlozenySlot> &booked)
{
    TRentRow row;
    row.ID = data.IdVypujcky;
    // The number as checked by overUlozeni, read back from the field.
    row.EVID_CISLO = editCislo->text().toInt();
    // The state as loaded; a return is carried out by ReturnRent, not by this field.
    row.STAV_PUJC = data.PuvodniStav;
    row.PUJC_OD = data.PujcOd;
    row.PUJC_DO = data.PujcDo;
    row.SLEVA = data.Sleva;
    row.CENA_CELK = data.CenaCelk;
    row.ZALOHA_CELK = data.ZalohaCelk;
    const bool newRent = data.Rezim == modeNew;
    // A new rental takes the register customer's ID, or 0 for a one-off customer; a saved rental
    // keeps the customer it was saved with.
    row.ID_ZAK = newRent ? (data.ZakaznikZDb ? data.Zakaznik.ID : 0) : data.IdZakRadku;
    // The one-off customer's fields belong only to a rental without a register customer.
    if (!data.ZakaznikZDb) {
        row.ZAK_JMENO = data.ZakJmeno;
        row.ZAK_FIRMA = data.ZakFirma;
        row.ZAK_ICO = data.ZakIco;
        row.ZAK_DIC = data.ZakDic;
        row.ZAK_CISLOOP = data.ZakCisloOP;
        row.ZAK_VYSTAVOP = data.ZakVystavOP;
        row.ZAK_RODNEC = data.ZakRodneC;
        row.ZAK_FULICE = data.ZakUlice;
        row.ZAK_FCISLO = data.ZakCislo;
        row.ZAK_FMESTO = data.ZakMesto;
        row.ZAK_FPSC = data.ZakPsc;
        row.ZAK_TEL = data.ZakTel;
        row.ZAK_OSTATNI = data.ZakOstatni;
        row.ZAK_DENVYDANIOP = data.ZakDenVydaniOP;
    }
    row.ZAS_JMENO = data.ZasJmeno;
    row.ZAS_CISLOOP = data.ZasCisloOP;
    row.ZAS_VYSTAVOP = data.ZasVystavOP;
    row.ZAS_RODNEC = data.ZasRodneC;
    row.ZAS_DENVYDANIOP = data.ZasDenVydaniOP;

    // A new rental's booked entries are packed from the first; a saved rental keeps its slots.
    for (int k = 0; k < booked.size(); ++k) {
        const TUlozenySlot &entry = booked[k];
        // E.g. booked slots 2 and 5 of a new rental go to row.Slots[0] and [1]; in a saved rental
        // slot 5 stays in row.Slots[4].
        TRentSlot &slot = row.Slots[newRent ? k : entry.Slot - 1];
        slot.RentGoodId = entry.RentGoodId;
        slot.GoodsId = entry.Zbozi.ID;
        slot.CENA1 = entry.CENA1;
        slot.CENA2 = entry.CENA2;
        slot.CENA3 = entry.CENA3;
        slot.ZALOHA = entry.ZALOHA;
        slot.POZNAMKA = entry.POZNAMKA;
    }

    TDataModule_vypujcka &rents = DataModule_vypujcka();
    // InsertRent for a new rental, ReturnRent for a change from out to returned, UpdateRent
    // otherwise; each call gets the logged-in user's id.
    if (newRent)
        rents.InsertRent(row, Settings.User.Id);
    else if (data.PuvodniStav == 1 && data.NovyStav == 0)
        rents.ReturnRent(row, Settings.User.Id);
    else
        rents.UpdateRent(row, Settings.User.Id);
}

void Tfrm_vypujcka::ukazChybuUlozeni(const ERentSaveError &error, const QList<TUlozenySlot> &booked)
{
    switch (error.Kind) {
    case ERentSaveError::GoodsOut:
        // Entry k of a new rental is its k-th booked slot.
        if (error.Entry >= 1 && error.Entry <= booked.size()) {
            // E.g. Entry 2 with booked slots 2 and 5 names slot 5; an Entry outside 1 to
            // booked.size() shows nothing.
            const int n = booked[error.Entry - 1].Slot;
            Dialogs().ShowText(FormatTemplate(Texty.STR_GOOD_ISRENTED, {QString::number(n)}));
            ukazSlot(n);
        }
        break;
    case ERentSaveError::RentChanged:
        Dialogs().ShowError(Texty.STR_RENT_CHANGED);
        break;
    case ERentSaveError::Busy:
        ShowFailure(Texty.STR_ERROR, error);
        break;
    case ERentSaveError::EvidUsed:
        Dialogs().ShowText(FormatTemplate(Texty.STR_NUMBER_ISUSED, {editCislo->text()}));
        // The used number is replaced by the highest in use plus one, read inside database work
        // because it queries the database.
        RunDatabaseWork([this] { editCislo->setText(QString::number(DataModule_vypujcka().MaxEvidCislo() + 1)); });
        PageControlMain->setCurrentIndex(0);
        editCislo->setFocus();
        break;
    case ERentSaveError::Statement: {
        // An Entry above 0 names the failing goods entry; otherwise the general error text is
        // shown.
        const QString what = error.Entry > 0 ? FormatTemplate(Texty.STR_ERROR_GOOD, {QString::number(error.Entry)})
                                             : Texty.STR_ERROR;
        ShowFailure(what, error);
        break;
    }
    }
}

void Tfrm_vypujcka::ukazSlot(int n)
{
    // n counts from 1: slots 1-3 are on tab 1 and 4-6 on tab 2, e.g. n = 7 gives 1 + 6 / 3 = tab
    // 3.
    const int page = 1 + (n - 1) / slotsPerPage;
    PageControlMain->setTabVisible(page, true);
    PageControlMain->setCurrentIndex(page);
}

void Tfrm_vypujcka::btnVratitClick()
{
    PotvrdVraceni();
    // NovyStav is 0 only after the return was confirmed, so the surcharge is offered only then.
    if (NovyStav == 0)
        NabidniPriplatek();
}

void Tfrm_vypujcka::NabidniPriplatek()
{
    // Wall-clock readings to the minute: the period's end as it will be saved, and now.
    const QDateTime planned(DateTimePickerDoDatum->date(), DateTimePickerDoCas->time(), Qt::UTC);
    const QDateTime returned(Today(), TimeWithoutSeconds(), Qt::UTC);
    // A total that is not an amount stays as typed: the save reports it.
    if (returned <= planned || !editCenaCelk->hasAcceptableValue())
        return;
    // The late part, from the planned end to now, is priced like the rental, with the same goods,
    // tariffs and discount. E.g. planned 10:00 and returned 13:30 the same day is overdue by 3
    // hours 30 minutes.
    const TPriceProposal late =
        ProposePrice(planned, returned, NavrhovaneZbozi(), Settings.Tariffs, editSleva->text().toInt(), Texty.Navrh);
    const double extra = RoundPrice(Settings.RoundOn, late.Total);
    // Nothing is offered when the late part has no priced sum or rounds to zero.
    if (late.Sum <= 0 || extra <= 0)
        return;
    const TRentalPeriod overdue = RentalPeriod(planned, returned);
    const QString question = FormatTemplate(
        Texty.STR_POZDE_TEXT, {Texty.Units.Days(overdue.Days), Texty.Units.Hours(overdue.Hours),
                               Texty.Units.Minutes(overdue.Minutes),
                               AmountText(extra) + QLatin1Char(' ') + Settings.Currency, late.Breakdown});
    // The surcharge is added to the total only when the operator agrees.
    if (Dialogs().Ask(question, Texty.STR_POZDE_CAPT))
        editCenaCelk->setValue(editCenaCelk->value() + extra);
}

void Tfrm_vypujcka::PotvrdVraceni()
{
    // Nothing changes unless the operator confirms.
    if (Dialogs().Ask(Texty.STR_VRACENI_TEXT, Texty.STR_VRACENI_CAPT))
        ZobrazVraceni();
}

void Tfrm_vypujcka::ZobrazVraceni()
{
    // Only the display and NovyStav change here. The return is written on save, where PuvodniStav
    // 1 and NovyStav 0 select ReturnRent.
    nastavStav(1);
    btnVratit->hide();
    lblDobaPujceni->show();
    NovyStav = 0;
    dobaPujceni();
}

// ---------------------------------------------------------------- texts

void Tfrm_vypujcka::Jazyk(const QString &languageFile)
{
    // Texts come from section "frmRent"; the save and cancel buttons and the one-off customer's
    // name come from the common section.
    const TLanguageFile file(languageFile);
    const QString section = QStringLiteral("frmRent");
    auto text = [&file, &section](const char *key) { return file.Text(section, QString::fromUtf8(key)); };
    const QString common = QStringLiteral("CommonStrings");

    setWindowTitle(text("Caption"));
    // The main tabs take keys Tab1 to Tab6, in order.
    for (int i = 0; i < 6; ++i)
        PageControlMain->setTabText(i, file.Text(section, QStringLiteral("Tab%1").arg(i + 1)));
    PageControlZak->setTabText(0, text("Tab1a"));
    PageControlZak->setTabText(1, text("Tab1b"));
    btnSave->setText(file.Text(common, QStringLiteral("btnSave")));
    btnCancel->setText(file.Text(common, QStringLiteral("btnStorno")));

    grpkontakt->setTitle(text("HlavniUdaje"));
    editCisloLabel->setText(text("EvidCis"));
    lblStav->setText(text("StavVyp"));
    btnVratit->setText(text("btnVratit"));
    lblOd->setText(text("VypujcOd"));
    lblDo->setText(text("VypujcDo"));
    grpCeny->setTitle(text("Ceny"));
    editZalohaCelkLabel->setText(text("Zaloha"));
    editSlevaLabel->setText(text("Sleva"));
    lblCena->setText(text("Cena"));
    comboStav->setItemText(0, text("StavPujceno"));
    comboStav->setItemText(1, text("StavVraceno"));

    grpVypujcitel->setTitle(text("Vypujcitel"));
    lblJmeno->setText(text("Jmeno"));
    lblFirma->setText(text("Firma"));
    lblRodneC->setText(text("RodneCis"));
    lblIco->setText(text("Ico"));
    editTypZakLabel->setText(text("TypZak"));
    lblRazeni->setText(text("Razeni"));
    btnShowZakaznik->setText(text("btnZobraz"));
    {
        const QSignalBlocker blocker(comboRazeni);
        // The sort list is rebuilt from RezeniPole1-4 with signals blocked and the current item
        // kept; -1 becomes 0.
        const int item = qMax(0, comboRazeni->currentIndex());
        comboRazeni->clear();
        for (int i = 1; i <= 4; ++i)
            comboRazeni->addItem(file.Text(section, QStringLiteral("RezeniPole%1").arg(i)));
        comboRazeni->setCurrentIndex(item);
    }

    editNovyZakJmenoLabel->setText(text("Jmeno"));
    editNovyZakFirmaLabel->setText(text("Firma"));
    editNovyZakCisloOPLabel->setText(text("CisloOP"));
    editNovyZakOPVydanLabel->setText(text("VydalOP"));
    editNovyZakRodneCLabel->setText(text("RodneCis"));
    editNovyZakIcoLabel->setText(text("Ico"));
    editNovyZakOstatniLabel->setText(text("OstatníUdaje"));
    editNovyZakTelLabel->setText(text("Tel"));
    editNovyZakDicLabel->setText(text("Dic"));
    editNovyZakUliceLabel->setText(text("Ulice"));
    editNovyZakCisloLabel->setText(text("Cislo"));
    editNovyZakMestoLabel->setText(text("Mesto"));
    editNovyZakPscLabel->setText(text("Psc"));
    lblNovyZakDenVydaniOP->setText(text("DatumOP"));
    lblAdresa->setText(text("Adresa"));

    lblZastoupen->setText(text("Zastoupen"));
    editZastupJmenoLabel->setText(text("Jmeno"));
    editZastupRodneCLabel->setText(text("RodneCis"));
    editZastupCisloOPLabel->setText(text("CisloOP"));
    editZastupOPVydanLabel->setText(text("VydalOP"));
    lblZasDenVydaniOP->setText(text("DatumOP"));

    for (QPushButton *next : btnNext)
        next->setText(text("btnNextGoods"));
    // These captions are the tariff fallbacks that nastavTarify uses, so they are set before it
    // runs below.
    Texty.ZboziCena1 = text("ZboziCena1");
    Texty.ZboziCena2 = text("ZboziCena2");
    Texty.ZboziCena3 = text("ZboziCena3");
    for (TSlot *s : Slot)
        s->Jazyk(file, section);
    nastavTarify();

    Texty.STR_MANUAL_CUSTOMER = file.Text(common, QStringLiteral("STR_MANUAL_CUSTOMER"));
    Texty.Units = TTimeUnits::Read(file);
    const std::pair<const char *, QString *> messages[] = {
        {"STR_DOBA_VYPUJC", &Texty.STR_DOBA_VYPUJC}, {"STR_CUSTOMERS_NORENTYET", &Texty.STR_CUSTOMERS_NORENTYET},
        {"STR_CUSTOMERS_NORENTNOW", &Texty.STR_CUSTOMERS_NORENTNOW}, {"STR_CUSTOMERS_RENTNOW", &Texty.STR_CUSTOMERS_RENTNOW},
        {"STR_GOODONLY1", &Texty.STR_GOODONLY1}, {"STR_NOGOODS", &Texty.STR_NOGOODS}, {"STR_NOFOTO", &Texty.STR_NOFOTO},
        {"STR_NOCUSTOMERS", &Texty.STR_NOCUSTOMERS}, {"STR_NOCUSTOMERS2", &Texty.STR_NOCUSTOMERS2},
        {"STR_NUMBER_ISUSED", &Texty.STR_NUMBER_ISUSED}, {"STR_ERROR", &Texty.STR_ERROR},
        {"STR_ERROR_GOOD", &Texty.STR_ERROR_GOOD}, {"STR_GOOD_ISRENTED", &Texty.STR_GOOD_ISRENTED},
        {"STR_WRONG_DATE", &Texty.STR_WRONG_DATE}, {"STR_DEL_REZERV_TEXT", &Texty.STR_DEL_REZERV_TEXT},
        {"STR_DEL_REZERV_CAPT", &Texty.STR_DEL_REZERV_CAPT}, {"STR_VRACENI_TEXT", &Texty.STR_VRACENI_TEXT},
        {"STR_VRACENI_CAPT", &Texty.STR_VRACENI_CAPT}, {"STR_RENT_CHANGED", &Texty.STR_RENT_CHANGED},
        {"STR_WRONG_NUMBER", &Texty.STR_WRONG_NUMBER}, {"STR_NAVRH", &Texty.STR_NAVRH},
        {"STR_NAVRH_NEUPLNY", &Texty.STR_NAVRH_NEUPLNY}, {"STR_NAVRH_DLOUHE", &Texty.STR_NAVRH_DLOUHE},
        {"STR_POZDE_TEXT", &Texty.STR_POZDE_TEXT}, {"STR_POZDE_CAPT", &Texty.STR_POZDE_CAPT},
        {"STR_NAVRH_BEZ_CENY", &Texty.Navrh.NoPrice}, {"STR_NAVRH_SLEVA", &Texty.Navrh.Discount},
        {"NavrhHodina", &Texty.Navrh.Units[size_t(TTariffUnit::Hour)]},
        {"NavrhDen", &Texty.Navrh.Units[size_t(TTariffUnit::Day)]},
        {"NavrhVikend", &Texty.Navrh.Units[size_t(TTariffUnit::Weekend)]},
        {"NavrhTyden", &Texty.Navrh.Units[size_t(TTariffUnit::Week)]}};
    // Each message key is read into its Texty field, which later dialogs and proposals use.
    for (const auto &[key, target] : messages)
        *target = text(key);
    // Captions that go with the goods' availability marks.
    m_znacky.STR_ZBOZI_VOLNE = text("STR_ZBOZI_VOLNE");
    m_znacky.STR_ZBOZI_VYPUJCENO_DO = text("STR_ZBOZI_VYPUJCENO_DO");
    m_znacky.STR_ZBOZI_REZERVOVANO = text("STR_ZBOZI_REZERVOVANO");
    btnPrevzit->setText(text("btnPrevzit"));
    // Redraws the proposal text in the new language.
    NavrhniCenu();
}
