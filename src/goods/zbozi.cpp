#include "goods/zbozi.h"
#include "app/datetext.h"
#include "app/clock.h"
#include "app/chartview.h"
#include "app/listgrid.h"
#include "app/amount.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/instance.h"
#include "app/leadingrowmodel.h"
#include "app/textlimit.h"
#include "app/writework.h"
#include "data/datmod_vypujka.h"
#include "goods/controldue.h"
#include "goods/imagepreview.h"
#include "goods/monthplanner.h"
#include "goods/rezerv.h"
#include "app/texttemplate.h"
#include "rentals/rentcalc.h"
#include "rentals/searchcombo.h"
#include "app/changeright.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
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
#include <QLegend>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <limits>

namespace {
const QString section = QStringLiteral("frmGood");
const QString modeInsert = QStringLiteral("INSERT");
const QString modeEdit = QStringLiteral("EDIT");
const QColor reservationColour(0, 0, 255);
const QColor rentalColour(255, 0, 0);
const QColor ownSeries(0, 128, 192);
const QColor comparedSeries(255, 255, 128);
constexpr int hitLimit = 50;
constexpr int priceDigits = 11; // room for any integer, so a pasted number is never cut
constexpr int yearMax = 9999;

// The reservation list's visible fields in column order.
const QStringList reservationFields = {QStringLiteral("OD_CAS"), QStringLiteral("DO_CAS"), QStringLiteral("VLASTNIK"),
                                       QStringLiteral("TEXT")};

QLineEdit *newEdit(const QString &name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QLabel *newLabel(const QString &name, const QString &text, QWidget *parent, QWidget *buddy = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QPlainTextEdit *newMemo(const QString &name, int maximum, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setTabChangesFocus(true);
    new TTextLimit(memo, maximum);
    return memo;
}

// A history or reservation grid: a list grid with alternating row colours.
QTableView *newGrid(const QString &name, QAbstractItemModel *model, QWidget *parent)
{
    QTableView *grid = NewListGrid(name, model, parent);
    grid->setAlternatingRowColors(true);
    return grid;
}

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

QString withoutColon(QString text)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

// The monthly overview's month, count and comparison columns fit their titles and values.
void fitMonthGrid(QTableWidget *grid)
{
    FitGridColumns(grid, {110, 100, 130}, {TTypical::Month, TTypical::Count, TTypical::Count});
}
} // namespace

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

QString PorovnaniText(int own, int compared)
{
    const int difference = compared - own;
    const QString signedDifference = difference > 0 ? QStringLiteral("+%1").arg(difference) : QString::number(difference);
    return QStringLiteral("%1  (%2)").arg(compared).arg(signedDifference);
}

// ---------------------------------------------------------------- the window

Tfrm_good::Tfrm_good(QWidget *parent)
    : QDialog(parent), RunModal([](QDialog &dialog) { return dialog.exec(); })
{
    setObjectName(QStringLiteral("frm_good"));
    setWindowTitle(QStringLiteral("1 Zboží"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    QWidget **pages[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5};
    const QStringList tabs = {QStringLiteral("Hlavní údaje"), QStringLiteral("Poznámky, fotografie"),
                              QStringLiteral("Rezervace"), QStringLiteral("Přehled vypůjček"),
                              QStringLiteral("Měsíční přehled")};
    for (int i = 0; i < 5; ++i) {
        *pages[i] = new QWidget(PageControl);
        (*pages[i])->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        PageControl->addTab(*pages[i], tabs[i]);
    }
    connect(PageControl, &QTabWidget::currentChanged, this, &Tfrm_good::PageControlChange);
    buildMainPage();
    buildNotesPage();
    buildReservationPage();
    buildHistoryPage();
    buildMonthPage();

    btnSave = new QPushButton(QStringLiteral("Uložit"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setDefault(true);
    btnStorno = new QPushButton(QStringLiteral("Storno"), this);
    btnStorno->setObjectName(QStringLiteral("btnStorno"));
    connect(btnSave, &QPushButton::clicked, this, &Tfrm_good::btnSaveClick);
    connect(btnStorno, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = NewButtonRow({btnSave, btnStorno});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    resize(900, 620);

    for (int i = 0; i < 12; ++i)
        Texty.Months[i] = QString::number(i + 1);
    Texty.Zadny = QStringLiteral("Žádné");
    Texty.BezFotky = QStringLiteral("-");
}

Tfrm_good::~Tfrm_good()
{
    TProgramInstance<Tfrm_good>::Forget(this);
}

void Tfrm_good::buildMainPage()
{
    grpHlavni = new QGroupBox(QStringLiteral("Hlavní údaje:"), TabSheet1);
    editNazev = newEdit(QStringLiteral("editNazev"), TZboziUdaje::NazevMax, grpHlavni);
    lblNazev = newLabel(QStringLiteral("lblNazev"), QStringLiteral("Název:"), grpHlavni, editNazev);
    comboTyp = new QComboBox(grpHlavni);
    comboTyp->setObjectName(QStringLiteral("comboTyp"));
    lblTyp = newLabel(QStringLiteral("lblTyp"), QStringLiteral("Typ:"), grpHlavni, comboTyp);
    comboStav = new QComboBox(grpHlavni);
    comboStav->setObjectName(QStringLiteral("comboStav"));
    lblStav = newLabel(QStringLiteral("lblStav"), QStringLiteral("Stav:"), grpHlavni, comboStav);
    editPopis = newEdit(QStringLiteral("editPopis"), TZboziUdaje::PopisMax, grpHlavni);
    lblPopis = newLabel(QStringLiteral("lblPopis"), QStringLiteral("Popis:"), grpHlavni, editPopis);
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
    editCena1 = newEdit(QStringLiteral("editCena1"), priceDigits, grpCeny);
    editCena2 = newEdit(QStringLiteral("editCena2"), priceDigits, grpCeny);
    editCena3 = newEdit(QStringLiteral("editCena3"), priceDigits, grpCeny);
    editZaloha = newEdit(QStringLiteral("editZaloha"), priceDigits, grpCeny);
    lblCena1 = newLabel(QStringLiteral("lblCena1"), QStringLiteral("Cena 1:"), grpCeny, editCena1);
    lblCena2 = newLabel(QStringLiteral("lblCena2"), QStringLiteral("Cena 2:"), grpCeny, editCena2);
    lblCena3 = newLabel(QStringLiteral("lblCena3"), QStringLiteral("Cena 3:"), grpCeny, editCena3);
    lblZaloha = newLabel(QStringLiteral("lblZaloha"), QStringLiteral("Požadovaná záloha:"), grpCeny, editZaloha);
    auto *prices = new QGridLayout(grpCeny);
    const std::pair<QLabel *, QLineEdit *> amounts[] = {
        {lblCena1, editCena1}, {lblCena2, editCena2}, {lblCena3, editCena3}, {lblZaloha, editZaloha}};
    for (int i = 0; i < 4; ++i) {
        lblMena[i] = newLabel(QStringLiteral("lblMena%1").arg(i + 1), Settings.Currency, grpCeny);
        amounts[i].second->setAlignment(Qt::AlignRight);
        prices->addWidget(amounts[i].first, i, 0);
        prices->addWidget(amounts[i].second, i, 1);
        prices->addWidget(lblMena[i], i, 2);
    }
    prices->setRowStretch(4, 1);

    grpIdentifikace = new QGroupBox(QStringLiteral("Identifikace:"), TabSheet1);
    editKod1 = newEdit(QStringLiteral("editKod1"), TZboziUdaje::KodMax, grpIdentifikace);
    editKod2 = newEdit(QStringLiteral("editKod2"), TZboziUdaje::KodMax, grpIdentifikace);
    editRokVyroby = newEdit(QStringLiteral("editRokVyroby"), 6, grpIdentifikace);
    editRokVyroby->setAlignment(Qt::AlignRight);
    lblKod1 = newLabel(QStringLiteral("lblKod1"), QStringLiteral("Výrobní číslo:"), grpIdentifikace, editKod1);
    lblKod2 = newLabel(QStringLiteral("lblKod2"), QStringLiteral("Identifikační číslo:"), grpIdentifikace, editKod2);
    lblRokVyroby = newLabel(QStringLiteral("lblRokVyroby"), QStringLiteral("Rok výroby (pořízení):"), grpIdentifikace,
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
    auto picker = [this](const QString &name) {
        QDateEdit *date = NewDateEdit(name, grpKontroly, true);
        date->setAutoFillBackground(true);
        return date;
    };
    dateKontrola1 = picker(QStringLiteral("dateKontrola1"));
    dateKontrola2 = picker(QStringLiteral("dateKontrola2"));
    editKontrola1 = newMemo(QStringLiteral("editKontrola1"), TZboziUdaje::KontrolaPopisMax, grpKontroly);
    editKontrola2 = newMemo(QStringLiteral("editKontrola2"), TZboziUdaje::KontrolaPopisMax, grpKontroly);
    for (QPlainTextEdit *memo : {editKontrola1, editKontrola2})
        memo->setFixedHeight(memo->fontMetrics().height() * 3 + 10);
    lblKontrola1 = newLabel(QStringLiteral("lblKontrola1"), QStringLiteral("Kontrola 1:"), grpKontroly, dateKontrola1);
    lblKontrola2 = newLabel(QStringLiteral("lblKontrola2"), QStringLiteral("Kontrola 2:"), grpKontroly, dateKontrola2);
    lblKontrolaDatum1 = newLabel(QStringLiteral("lblKontrolaDatum1"), QStringLiteral("(datum vypršení)"), grpKontroly);
    lblKontrolaDatum2 = newLabel(QStringLiteral("lblKontrolaDatum2"), QStringLiteral("(datum vypršení)"), grpKontroly);
    lblKontrolaPopis1 = newLabel(QStringLiteral("lblKontrolaPopis1"), QStringLiteral("Popis:"), grpKontroly, editKontrola1);
    lblKontrolaPopis2 = newLabel(QStringLiteral("lblKontrolaPopis2"), QStringLiteral("Popis:"), grpKontroly, editKontrola2);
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
    connect(dateKontrola1, &QDateEdit::dateChanged, this, &Tfrm_good::dateKontrola1Change);
    connect(dateKontrola2, &QDateEdit::dateChanged, this, &Tfrm_good::dateKontrola2Change);

    auto *layout = new QGridLayout(TabSheet1);
    layout->addWidget(grpHlavni, 0, 0, 1, 2);
    layout->addWidget(grpCeny, 1, 0);
    layout->addWidget(grpIdentifikace, 1, 1);
    layout->addWidget(grpKontroly, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
}

void Tfrm_good::buildNotesPage()
{
    grpPoznamky = new QGroupBox(QStringLiteral("Poznámky:"), TabSheet2);
    richPoznamky = newMemo(QStringLiteral("richPoznamky"), TZboziUdaje::PoznamkyMax, grpPoznamky);
    auto *notes = new QVBoxLayout(grpPoznamky);
    notes->addWidget(richPoznamky);

    grpFoto = new QGroupBox(QStringLiteral("Fotografie:"), TabSheet2);
    lblCesta = newLabel(QStringLiteral("lblCesta"), QStringLiteral("-"), grpFoto);
    lblCesta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblCesta->setWordWrap(true);
    lblCestaPopis = newLabel(QStringLiteral("lblCestaPopis"), QStringLiteral("Cesta:"), grpFoto);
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
    imageZbozi = newLabel(QStringLiteral("imageZbozi"), QString(), grpNahled);
    imageZbozi->setAlignment(Qt::AlignCenter);
    imageZbozi->setMinimumSize(200, 150);
    imageZbozi->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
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
    lblPopisRezervace = newLabel(QStringLiteral("lblPopisRezervace"), QStringLiteral("rezervace"), TabSheet3a);
    lblBarvaVypujcka = colourSquare(rentalColour, TabSheet3a);
    lblPopisVypujcka = newLabel(QStringLiteral("lblPopisVypujcka"), QStringLiteral("vypůjčení"), TabSheet3a);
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
    gridReserve = newGrid(QStringLiteral("gridReserve"), IBQRezervace, TabSheet3b);
    connect(gridReserve->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        const QString field = IBQRezervace->record().fieldName(logical);
        if (reservationFields.contains(field))
            gridReserveTitleClick(field);
    });
    connect(gridReserve, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && btnEditRezerv->isEnabled())
            btnEditRezervClick();
    });
    connect(IBQRezervace, &QAbstractItemModel::modelReset, this, [this] {
        const QSqlRecord record = IBQRezervace->record();
        QHeaderView *header = gridReserve->horizontalHeader();
        for (int logical = 0; logical < record.count(); ++logical)
            header->setSectionHidden(logical, !reservationFields.contains(record.fieldName(logical)));
        for (const QString &field : reservationFields)
            if (record.indexOf(field) >= 0)
                header->resizeSection(record.indexOf(field), field == QLatin1String("TEXT") ? 220 : 130);
        header->setSortIndicator(record.indexOf(RezervaceSort), RezervaceDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
        if (IBQRezervace->rowCount() > 0)
            gridReserve->selectionModel()->setCurrentIndex(
                IBQRezervace->index(0, qMax(0, record.indexOf(reservationFields.first()))),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    lblPocetRezerv = newLabel(QStringLiteral("lblPocetRezerv"), QString(), TabSheet3b);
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

void Tfrm_good::buildHistoryPage()
{
    grpVypujcky = new QGroupBox(QStringLiteral("Vypůjčky zboží:"), TabSheet4);
    checkVypujcene = new QCheckBox(QStringLiteral("Momentálně půjčené (0)"), grpVypujcky);
    checkVypujcene->setObjectName(QStringLiteral("checkVypujcene"));
    checkVracene = new QCheckBox(QStringLiteral("Již vrácené (0)"), grpVypujcky);
    checkVracene->setObjectName(QStringLiteral("checkVracene"));
    connect(checkVypujcene, &QCheckBox::clicked, this, &Tfrm_good::checkVypujceneClick);
    connect(checkVracene, &QCheckBox::clicked, this, &Tfrm_good::checkVypujceneClick);

    IBQVypujckyZbozi = new TRentListModel(this);
    gridRentGood = newGrid(QStringLiteral("gridRentGood"), IBQVypujckyZbozi, grpVypujcky);
    connect(gridRentGood->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        const int column = RentsColumnFields.indexOf(IBQVypujckyZbozi->record().fieldName(logical));
        if (column >= 0)
            gridRentGoodTitleClick(column);
    });
    connect(IBQVypujckyZbozi, &QAbstractItemModel::modelReset, this, &Tfrm_good::applyHistoryColumns);

    auto *boxes = new QHBoxLayout;
    boxes->addWidget(checkVypujcene);
    boxes->addWidget(checkVracene);
    boxes->addStretch();
    auto *group = new QVBoxLayout(grpVypujcky);
    group->addLayout(boxes);
    group->addWidget(gridRentGood, 1);
    auto *layout = new QVBoxLayout(TabSheet4);
    layout->addWidget(grpVypujcky);
}

void Tfrm_good::buildMonthPage()
{
    grpMesicni = new QGroupBox(QStringLiteral("Měsíční přehled:"), TabSheet5);
    comboAllGoods = new QComboBox(grpMesicni);
    comboAllGoods->setObjectName(QStringLiteral("comboAllGoods"));
    comboAllGoods->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comboAllGoods->setMinimumContentsLength(24);
    comboAllGoods->setMaxVisibleItems(20);
    // Typing finds any item by name or code, letter case and diacritics ignored.
    hledatPorovnani = new TComboSearch(comboAllGoods, [this](const QString &text) {
        QList<TSearchHit> hits;
        m_found.clear();
        for (const TZbozi &z : DataModule_zbozi().HledejVsechnoZbozi(text, hitLimit)) {
            m_found.insert(z.ID, z.NAZEV);
            hits.append({z.ID, z.NAZEV, z.KOD1});
        }
        return hits;
    });
    connect(hledatPorovnani, &TComboSearch::chosen, this, [this](int id) {
        PorovnaniNazev = m_found.value(id);
        comboAllGoodsChange(id);
    });
    connect(hledatPorovnani, &TComboSearch::left, this, [this] {
        // A typed text that was not chosen gives way to the item compared.
        comboAllGoods->setEditText(PorovnaniId > 0 ? PorovnaniNazev : Texty.Zadny);
    });
    lblPorovnat = newLabel(QStringLiteral("lblPorovnat"), QStringLiteral("Porovnat se zbožím:"), grpMesicni, comboAllGoods);
    comboRok = new QComboBox(grpMesicni);
    comboRok->setObjectName(QStringLiteral("comboRok"));
    comboRok->setMinimumContentsLength(6);
    lblRok = newLabel(QStringLiteral("lblRok"), QStringLiteral("Rok:"), grpMesicni, comboRok);
    connect(comboRok, &QComboBox::currentIndexChanged, this, &Tfrm_good::comboRokChange);

    StringGrid = NewMonthGrid(QStringLiteral("StringGrid"), 3, grpMesicni);
    fitMonthGrid(StringGrid);

    Chart = NewChartView(QStringLiteral("Chart"), grpMesicni);
    Chart->setMinimumWidth(300);

    auto *choice = new QGridLayout;
    choice->addWidget(lblPorovnat, 0, 0);
    choice->addWidget(comboAllGoods, 0, 1);
    choice->addWidget(lblRok, 1, 0);
    choice->addWidget(comboRok, 1, 1, Qt::AlignLeft);
    auto *left = new QVBoxLayout;
    left->addLayout(choice);
    left->addWidget(StringGrid);
    left->addStretch();
    auto *group = new QHBoxLayout(grpMesicni);
    group->addLayout(left);
    group->addWidget(Chart, 1);
    auto *layout = new QVBoxLayout(TabSheet5);
    layout->addWidget(grpMesicni);
}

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
    if (!event->spontaneous()) {
        bool opened = false;
        if (!RunDatabaseWork([&] { opened = FormActivate(); }) || !opened)
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
    QDialog::showEvent(event);
}

bool Tfrm_good::FormActivate()
{
    const QScopedValueRollback<bool> opening(m_opening, true);
    // The lists follow the reloads of the program while the window is open.
    connect(&DataModule_main(), &TDataModule_main::DataRefreshed, this, &Tfrm_good::dataRefreshed, Qt::UniqueConnection);

    setPriceLabels();
    for (QLabel *label : lblMena)
        label->setText(Settings.Currency);
    PageControl->setCurrentIndex(0);

    TDataModule_zbozi &goods = DataModule_zbozi();
    for (const auto &[combo, names] : {std::pair{comboTyp, goods.GoodsTypeNames()}, std::pair{comboStav, goods.GoodsStateNames()}}) {
        combo->clear();
        combo->addItems(names);
    }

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
        memo->setEnabled(true);
        memo->setReadOnly(showMode);
    }

    Pujceni = TPujceni();
    if (Rezim == modeInsert) {
        IdZbozi = 0;
        ClearInputs(dataControls());
        const QDate inYear = Today().addDays(365);
        dateKontrola1->setDate(inYear);
        dateKontrola2->setDate(inYear);
        NastavFoto(QStringLiteral("-"));
        for (int tab = 2; tab <= 4; ++tab)
            PageControl->setTabVisible(tab, false);
        BarvaKontrol();
        editNazev->setFocus();
        return true;
    }

    const std::optional<TZboziUdaje> item = goods.ReadGoods(IdZbozi);
    if (!item) {
        Dialogs().ShowText(Texty.STR_GOOD_NOT_FOUND);
        return false;
    }
    if (item->PUJCENI == 1 && item->PUJCENO_OD.isValid() && item->PUJCENO_DO.isValid())
        Pujceni = {true, item->PUJCENO_OD, item->PUJCENO_DO};

    for (int tab = 2; tab <= 4; ++tab)
        PageControl->setTabVisible(tab, true);
    RezervaceSort = QStringLiteral("ID");
    RezervaceDesc = false;
    HistorieSort = TRentSort();
    planner->ShowToday();
    ZobrazRezervace();
    // The history and the monthly overview are built when their tabs are first shown; the
    // counts on the history's boxes are there at once.
    for (QCheckBox *box : {checkVypujcene, checkVracene})
        box->setChecked(false);
    IBQVypujckyZbozi->Close();
    m_historyShown = false;
    m_monthsShown = false;
    fillCounts();

    editNazev->setText(item->NAZEV);
    editPopis->setText(item->POPIS);
    editKod1->setText(item->KOD1);
    editKod2->setText(item->KOD2);
    editCena1->setText(QString::number(item->CENA1));
    editCena2->setText(QString::number(item->CENA2));
    editCena3->setText(QString::number(item->CENA3));
    editZaloha->setText(QString::number(item->ZALOHA));
    editRokVyroby->setText(QString::number(item->ROK_PORIZENI));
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
    const QDateTime now = Now();
    for (QDateEdit *picker : {dateKontrola1, dateKontrola2}) {
        const QDate date = picker->date() == picker->minimumDate() ? QDate() : picker->date();
        QPalette palette = picker->palette();
        palette.setColor(QPalette::Base, BarvaKontroly(date, now, Settings.RemindDays));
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
    m_foto = path.isEmpty() ? QStringLiteral("-") : path;
    lblCesta->setText(m_foto);
    m_picture = QPixmap();
    if (m_foto != QLatin1String("-") && QFileInfo(m_foto).isFile()) {
        QImageReader reader(m_foto);
        reader.setAutoTransform(true);
        m_picture = QPixmap::fromImage(reader.read());
    }
    scalePicture();
}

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
    const QString path = Dialogs().OpenFileName(Texty.FotoFiltr + QStringLiteral(" (*.jpg *.jpeg *.png *.bmp)"));
    if (path.isEmpty())
        return;
    if (path.size() > TZboziUdaje::FotoMax) {
        Dialogs().ShowText(FormatTemplate(Texty.STR_FOTO_LONG, {path, QString::number(TZboziUdaje::FotoMax)}));
        return;
    }
    QImageReader reader(path);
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
    if (m_picture.isNull())
        return;
    Tfrm_imagePreview preview(this);
    preview.NactiFoto(m_foto);
    RunModal(preview);
}

bool Tfrm_good::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imageZbozi && event->type() == QEvent::MouseButtonRelease) {
        imageZboziClick();
        return true;
    }
    // The picture fills the preview as the preview is laid out.
    if (watched == imageZbozi && event->type() == QEvent::Resize)
        scalePicture();
    // The whole-number fields: digits and backspace pass, every other character is
    // discarded; keys without a character (arrows, Delete, Tab) keep their meaning.
    if (event->type() == QEvent::KeyPress
        && (watched == editCena1 || watched == editCena2 || watched == editCena3 || watched == editZaloha
            || watched == editRokVyroby)) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty()) {
            const QChar c = text.at(0);
            if ((c.isPrint() || c == QChar(8)) && !DigitKeyPasses(c))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- saving

bool Tfrm_good::wholeNumber(QLineEdit *edit, QLabel *label, qint64 maximum, int &value)
{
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
    const qint64 intMax = std::numeric_limits<int>::max();
    if (!wholeNumber(editCena1, lblCena1, intMax, item.CENA1) || !wholeNumber(editCena2, lblCena2, intMax, item.CENA2)
        || !wholeNumber(editCena3, lblCena3, intMax, item.CENA3) || !wholeNumber(editZaloha, lblZaloha, intMax, item.ZALOHA)
        || !wholeNumber(editRokVyroby, lblRokVyroby, yearMax, item.ROK_PORIZENI))
        return;
    item.NAZEV = editNazev->text();
    item.POPIS = editPopis->text();
    item.KOD1 = editKod1->text();
    item.KOD2 = editKod2->text();
    item.ID_TYP = qMax(0, comboTyp->currentIndex()) + 1;
    item.ID_STAV = qMax(0, comboStav->currentIndex()) + 1;
    item.KONTROLA1 = dateKontrola1->date() == dateKontrola1->minimumDate() ? QDate() : dateKontrola1->date();
    item.KONTROLA2 = dateKontrola2->date() == dateKontrola2->minimumDate() ? QDate() : dateKontrola2->date();
    item.KONTROLA1_POPIS = StoredLines(editKontrola1->toPlainText());
    item.KONTROLA2_POPIS = StoredLines(editKontrola2->toPlainText());
    item.POZNAMKY = StoredLines(richPoznamky->toPlainText());
    item.FOTO = m_foto;

    // Disconnected since the window was opened: what is typed stays, and the save
    // reconnects first, as F5 does.
    if (!Settings.Database.Connected)
        DataModule_main().RequestReload();
    if (!Settings.Database.Connected)
        return;
    try {
        if (Rezim == modeInsert) {
            IdZbozi = DataModule_zbozi().InsertGoods(item);
        } else if (!DataModule_zbozi().UpdateGoods(item)) {
            Dialogs().ShowText(Texty.STR_GOOD_NOT_FOUND);
            return;
        }
    } catch (const EDatabaseError &error) {
        ShowFailure(Texty.STR_ERROR, error);
        return;
    }
    if (!Settings.Database.RefreshByEvent)
        DataModule_main().RefreshData();
    accept();
}

// ---------------------------------------------------------------- reservations

void Tfrm_good::ZobrazRezervace()
{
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
    RezervaceDesc = RezervaceSort == field ? !RezervaceDesc : false;
    RezervaceSort = field;
    RunDatabaseWork([this] { ZobrazRezervace(); });
}

int Tfrm_good::AktualniRezervace() const
{
    if (IBQRezervace->rowCount() == 0)
        return 0;
    const QModelIndex current = gridReserve->currentIndex();
    return IBQRezervace->Value(current.isValid() ? current.row() : 0, QStringLiteral("ID")).toInt();
}

void Tfrm_good::btnAddRerezvClick()
{
    if (LoginRequiredRefused())
        return;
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
    if (LoginRequiredRefused())
        return;
    const int id = AktualniRezervace();
    if (id <= 0)
        return;
    if (!Dialogs().Ask(Texty.STR_DEL_REZERV_TEXT, Texty.STR_DEL_REZERV_CAPT))
        return;
    try {
        DeleteReservation(id, DataModule_zbozi().WriteTurnWaitSeconds);
    } catch (const EDatabaseError &error) {
        ShowFailure(Texty.STR_ERROR, error);
        return;
    }
    if (!Settings.Database.RefreshByEvent)
        DataModule_main().RefreshData();
    RunDatabaseWork([this] { refreshLists(); });
}

// ---------------------------------------------------------------- rental history

void Tfrm_good::applyHistoryColumns()
{
    const QSqlRecord record = IBQVypujckyZbozi->record();
    if (record.isEmpty())
        return;
    QHeaderView *header = gridRentGood->horizontalHeader();
    QList<bool> shown(record.count(), false);
    for (int i = 0; i < ColumnCount; ++i) {
        const int logical = record.indexOf(RentsColumnFields.at(i));
        if (logical < 0)
            continue;
        header->moveSection(header->visualIndex(logical), i);
        SizeColumn(gridRentGood, logical, StoredWidth(Settings.RentsColumns.Width[i]), RentsColumnTypical.at(i));
        shown[logical] = Settings.RentsColumns.IsVisible(i);
    }
    for (int logical = 0; logical < record.count(); ++logical)
        header->setSectionHidden(logical, !shown[logical]);
    header->setSortIndicator(record.indexOf(HistorieSort.Field),
                             HistorieSort.Desc ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void Tfrm_good::ZobrazHistorii()
{
    QHash<QString, QString> titles = m_historyTitles;
    for (const char *field : {"CENA_CELK", "ZALOHA_CELK"})
        titles[QLatin1String(field)].replace(QStringLiteral("%s"), Settings.Currency);
    IBQVypujckyZbozi->SetTitles(titles);
    IBQVypujckyZbozi->OpenKeys(GoodsRentKeySql(IdZbozi, checkVypujcene->isChecked(), checkVracene->isChecked(), HistorieSort));
    m_historyShown = true;
}

void Tfrm_good::fillCounts()
{
    const TGoodsRentCounts counts = GoodsRentCounts(IdZbozi);
    checkVypujcene->setText(FormatTemplate(Texty.VypujckyPujcene, {QString::number(counts.Out)}));
    checkVracene->setText(FormatTemplate(Texty.VypujckyVracene, {QString::number(counts.Returned)}));
}

void Tfrm_good::checkVypujceneClick()
{
    RunDatabaseWork([this] { ZobrazHistorii(); });
}

void Tfrm_good::gridRentGoodTitleClick(int column)
{
    const QString &field = RentsColumnFields.at(column);
    if (RentSortExpression(field).isEmpty())
        return;
    HistorieSort.Desc = HistorieSort.Field == field ? !HistorieSort.Desc : false;
    HistorieSort.Field = field;
    RunDatabaseWork([this] { ZobrazHistorii(); });
}

// ---------------------------------------------------------------- monthly overview

void Tfrm_good::fillComparison()
{
    TDataModule_zbozi &goods = DataModule_zbozi();
    if (!m_comparisonModel) {
        m_comparisonModel = new TLeadingRowModel(this);
        m_comparisonModel->setSourceModel(goods.IBQZboziAll);
        comboAllGoods->setModel(m_comparisonModel);
        comboAllGoods->setModelColumn(1);
        connect(comboAllGoods, qOverload<int>(&QComboBox::activated), this, [this](int row) {
            const int source = m_comparisonModel->SourceRow(row);
            const QModelIndex index = m_comparisonModel->index(row, 0);
            PorovnaniNazev = source < 0 ? QString() : m_comparisonModel->index(row, 1).data().toString();
            comboAllGoodsChange(source < 0 ? 0 : index.data().toInt());
        });
    }
    m_comparisonModel->SetLeadingRow({{1, Texty.Zadny}});
    goods.OpenZboziAll();
    PorovnaniId = 0;
    PorovnaniNazev.clear();
    comboAllGoods->setCurrentIndex(0);
    comboAllGoods->setEditText(Texty.Zadny);
}

void Tfrm_good::fillYears()
{
    const QList<int> years = OverviewYears(EarliestReturnedYear(), Today().year());
    const QSignalBlocker blocker(comboRok);
    comboRok->clear();
    for (int year : years)
        comboRok->addItem(QString::number(year), year);
    comboRok->setCurrentIndex(years.size() - 1);
}

void Tfrm_good::comboAllGoodsChange(int goodsId)
{
    PorovnaniId = goodsId;
    if (goodsId <= 0)
        PorovnaniNazev.clear();
    comboAllGoods->setEditText(goodsId > 0 ? PorovnaniNazev : Texty.Zadny);
    RunDatabaseWork([this] { ZobrazMesice(); });
}

void Tfrm_good::comboRokChange()
{
    if (!m_opening)
        RunDatabaseWork([this] { ZobrazMesice(); });
}

void Tfrm_good::PageControlChange(int index)
{
    if (m_opening || Rezim == modeInsert || IdZbozi <= 0)
        return;
    if (index == 3 && !m_historyShown)
        RunDatabaseWork([this] { ZobrazHistorii(); });
    if (index == 4 && !m_monthsShown)
        RunDatabaseWork([this] {
            fillComparison();
            fillYears();
            ZobrazMesice();
        });
}

void Tfrm_good::ZobrazMesice()
{
    const int year = comboRok->currentData().toInt();
    Mesice = GoodsMonthCounts(IdZbozi, year);
    MesicePorovnani = {};
    if (PorovnaniId > 0)
        MesicePorovnani = GoodsMonthCounts(PorovnaniId, year);
    m_monthsShown = true;
    drawMonths();
}

void Tfrm_good::drawMonths()
{
    const bool comparing = PorovnaniId > 0;
    StringGrid->setHorizontalHeaderLabels({Texty.grafMesic, Texty.grafPocetVypZ1, Texty.grafPocetVypZ2});
    StringGrid->setColumnHidden(2, !comparing);
    int total = 0, comparedTotal = 0;
    for (int month = 0; month < 12; ++month) {
        StringGrid->item(month, 0)->setText(Texty.Months[month]);
        StringGrid->item(month, 1)->setText(QString::number(Mesice[month]));
        StringGrid->item(month, 2)->setText(comparing ? PorovnaniText(Mesice[month], MesicePorovnani[month])
                                                      : QStringLiteral("-"));
        total += Mesice[month];
        comparedTotal += MesicePorovnani[month];
    }
    StringGrid->item(12, 0)->setText(Texty.CelkemRok);
    StringGrid->item(12, 1)->setText(QString::number(total));
    StringGrid->item(12, 2)->setText(comparing ? PorovnaniText(total, comparedTotal) : QStringLiteral("-"));
    fitMonthGrid(StringGrid);

    QChart *chart = Chart->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto *series = new QBarSeries;
    auto *own = new QBarSet(editNazev->text());
    own->setColor(ownSeries);
    int maximum = 0;
    for (int count : Mesice) {
        *own << count;
        maximum = qMax(maximum, count);
    }
    series->append(own);
    if (comparing) {
        auto *compared = new QBarSet(PorovnaniNazev);
        compared->setColor(comparedSeries);
        compared->setBorderColor(QColor(160, 160, 64));
        for (int count : MesicePorovnani) {
            *compared << count;
            maximum = qMax(maximum, count);
        }
        series->append(compared);
    }
    chart->addSeries(series);
    chart->legend()->setVisible(comparing);

    auto *months = new QBarCategoryAxis;
    int widest = 0;
    const QFontMetrics metrics(months->labelsFont());
    for (const QString &name : Texty.Months)
        widest = qMax(widest, metrics.horizontalAdvance(name));
    // Month names that do not fit side by side give way to the months' numbers (the grid
    // beside names them).
    const bool names = widest + 8 <= (Chart->width() - 80) / 12;
    for (int month = 0; month < 12; ++month)
        months->append(names ? Texty.Months[month] : QStringLiteral("%1.").arg(month + 1));
    chart->addAxis(months, Qt::AlignBottom);
    series->attachAxis(months);
    auto *values = new QValueAxis;
    values->setTitleText(Texty.grafYPocet);
    values->setLabelFormat(QStringLiteral("%d"));
    values->setRange(0, qMax(4, maximum + 1));
    values->applyNiceNumbers();
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
}

// ---------------------------------------------------------------- reloads

void Tfrm_good::dataRefreshed()
{
    // A reload closed the cursors of the lists an open window shows.
    if (isVisible())
        RunDatabaseWork([this] { refreshLists(); });
}

void Tfrm_good::refreshLists()
{
    if (Rezim == modeInsert || IdZbozi <= 0)
        return;
    ZobrazRezervace();
    fillCounts();
    if (m_historyShown)
        ZobrazHistorii();
    if (m_monthsShown)
        ZobrazMesice();
}

// ---------------------------------------------------------------- texts

void Tfrm_good::Jazyk(const QString &languageFile)
{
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
    for (int i = 0; i < reservationFields.size(); ++i)
        reservationTitles.insert(reservationFields[i], file.Text(section, QStringLiteral("gridRezervS%1").arg(i + 1)));
    IBQRezervace->SetTitles(reservationTitles);
    QStringList months;
    for (int i = 0; i < 12; ++i) {
        Texty.Months[i] = file.Text(QStringLiteral("Month"), QString::number(i + 1), QString::number(i + 1));
        months << Texty.Months[i];
    }
    Texty.CelkemRok = file.Text(QStringLiteral("Month"), QStringLiteral("CelkemRok"));
    planner->SetTexts(months, text("DnyTydne").split(QLatin1Char(',')), text("Dnes"));

    grpVypujcky->setTitle(text("VypujckyZbozi"));
    Texty.VypujckyPujcene = text("VypujckyPujcene");
    Texty.VypujckyVracene = text("VypujckyVracene");
    m_historyTitles.clear();
    for (int i = 0; i < ColumnCount; ++i)
        m_historyTitles.insert(RentsColumnFields.at(i), file.Text(QStringLiteral("RentsColumn"), RentsColumnKeys.at(i)));

    grpMesicni->setTitle(text("MesicniPrehled"));
    lblPorovnat->setText(text("PorovnatZbozi"));
    lblRok->setText(text("Rok"));
    Texty.grafMesic = text("grafMesic");
    Texty.grafPocetVypZ1 = text("grafPocetVypZ1");
    Texty.grafPocetVypZ2 = text("grafPocetVypZ2");
    Texty.grafYPocet = file.Text(QStringLiteral("CommonStrings"), QStringLiteral("STR_GRAF_Y_POCET"));
    Texty.Zadny = text("Zadny");
    if (m_comparisonModel)
        m_comparisonModel->SetLeadingRow({{1, Texty.Zadny}});

    btnSave->setText(text("btnUloz"));
    btnStorno->setText(text("btnStorno"));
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
    return TProgramInstance<Tfrm_good>::Has();
}

Tfrm_good &GoodsEditor()
{
    return TProgramInstance<Tfrm_good>::Get();
}

void SetGoodsEditor(Tfrm_good *editor)
{
    TProgramInstance<Tfrm_good>::Set(editor);
}

int OpenGoodsEditor(const QString &mode, int goodsId)
{
    if (!HasGoodsEditor())
        return QDialog::Rejected;
    Tfrm_good &editor = GoodsEditor();
    editor.Rezim = mode;
    editor.IdZbozi = goodsId;
    return editor.RunModal(editor);
}
