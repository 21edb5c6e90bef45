/*
 * Builds and runs the program settings dialog, with tabs for the database location, the list
 * columns of customers, goods and rentals with the customer types and goods types and states, the
 * language, currency and rounding, and other options. Execute fills the controls from Settings
 * through FormShow and runs the dialog modally. btnSaveClick calls store, which checks and then
 * copies the controls into Settings, then writes the settings and the column views and refreshes
 * data. Several groups are copied only when a touched flag shows the user changed them, while the
 * language, rounding, autorun and event-panel controls write Settings at once. Each grid of code
 * lists is changed through m_codes and then refilled.
 */
#include "settings/nastaveni.h"
#include "app/changeright.h"

#include "app/autostart.h"
#include "app/codedialog.h"
#include "app/colortext.h"
#include "app/datamod_main.h"
#include "app/dbchange.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "app/language.h"
#include "app/localisation.h"
#include "app/paths.h"
#include "app/settings.h"
#include "app/texttemplate.h"
#include "customers/edittypyzak.h"
#include "goods/editTypStavZbozi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// Position i pairs with item i of comboZaokrouhlovani: FormShow maps Settings.RoundOn to a
// position, and comboZaokrouhlovaniChange maps a position back to a value.
const QList<int> Tfrm_nastaveni::RoundOnSteps = {1, 2, 5, 10, 100};

namespace {
const QString section = QStringLiteral("frmSettings");

// Creates count rows, all checked and checkable but without text; columnTitles writes their
// titles.
QListWidget *checkList(int count, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    for (int i = 0; i < count; ++i) {
        auto *item = new QListWidgetItem(list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    return list;
}

// Item i of the list stands for column i of the settings.
void loadChecks(QListWidget *list, const TParamsColumn &columns)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(columns.IsVisible(i) ? Qt::Checked : Qt::Unchecked);
}

// Writes the strings "True" or "False" into View at the same index, so View needs at least as many
// entries as the list has items.
void storeChecks(const QListWidget *list, TParamsColumn &columns)
{
    for (int i = 0; i < list->count(); ++i)
        columns.View[size_t(i)] = list->item(i)->checkState() == Qt::Checked ? QStringLiteral("True") : QStringLiteral("False");
}

// Read-only grid, one whole row selectable at a time; the first column takes the spare width and
// the others fit their contents. fillGrid adds the rows.
QTableWidget *codeGrid(int columns, QWidget *parent)
{
    auto *grid = new QTableWidget(0, columns, parent);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return grid;
}

// The trailing stretch keeps the buttons to the left.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *button : buttons)
        row->addWidget(button);
    row->addStretch();
    return row;
}

// "C:\data" becomes "C:\data/", while a path already ending in either slash is returned unchanged;
// an empty path becomes "/".
QString withSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')) ? path : path + QLatin1Char('/');
}
} // namespace

// m_codes is owned here and built on the shared main data module; ProgramPath is handed to
// SetAutostart when the autorun box is clicked.
Tfrm_nastaveni::Tfrm_nastaveni(TDataModule_main &main, QWidget *parent)
    : QDialog(parent), m_main(main), m_codes(std::make_unique<TDataModule_codeLists>(main))
{
    setObjectName(QStringLiteral("frm_nastaveni"));
    setWindowTitle(QStringLiteral("Nastavení programu"));
    ProgramPath = QCoreApplication::applicationFilePath();
    tabs = new QTabWidget(this);

    // --- database
    tabDatabase = new QWidget;
    grpVolbaDat = new QGroupBox(QStringLiteral("Volba umístění dat"), tabDatabase);
    rbLocal = new QRadioButton(QStringLiteral("Lokální (výchozí)"), grpVolbaDat);
    rbLocalOther = new QRadioButton(QStringLiteral("Lokální (volitelné umístění)"), grpVolbaDat);
    rbRemote = new QRadioButton(QStringLiteral("Vzdálený"), grpVolbaDat);
    lblLocalPopis = new QLabel(grpVolbaDat);
    lblLocalOtherPopis = new QLabel(grpVolbaDat);
    lblRemotePopis = new QLabel(grpVolbaDat);
    lblRemotePopis2 = new QLabel(grpVolbaDat);
    for (QLabel *label : {lblLocalPopis, lblLocalOtherPopis, lblRemotePopis, lblRemotePopis2})
        label->setWordWrap(true);
    editFolder = new QLineEdit(grpVolbaDat);
    editFolder2 = new QLineEdit(grpVolbaDat);
    btnBrowseData = new QPushButton(QStringLiteral("Vybrat složku"), grpVolbaDat);
    {
        auto *layout = new QGridLayout(grpVolbaDat);
        layout->addWidget(rbLocal, 0, 0, 1, 2);
        layout->addWidget(lblLocalPopis, 1, 0, 1, 2);
        layout->addWidget(rbLocalOther, 2, 0, 1, 2);
        layout->addWidget(lblLocalOtherPopis, 3, 0, 1, 2);
        layout->addWidget(editFolder, 4, 0);
        layout->addWidget(btnBrowseData, 4, 1);
        layout->addWidget(rbRemote, 5, 0, 1, 2);
        layout->addWidget(lblRemotePopis, 6, 0, 1, 2);
        layout->addWidget(editFolder2, 7, 0);
        layout->addWidget(lblRemotePopis2, 8, 0, 1, 2);
        layout->setRowStretch(9, 1);
        auto *page = new QVBoxLayout(tabDatabase);
        page->addWidget(grpVolbaDat);
    }
    connect(rbLocal, &QRadioButton::clicked, this, &Tfrm_nastaveni::rbLocalClick);
    connect(rbLocalOther, &QRadioButton::clicked, this, &Tfrm_nastaveni::rbLocalOtherClick);
    connect(rbRemote, &QRadioButton::clicked, this, &Tfrm_nastaveni::rbRemoteClick);
    connect(btnBrowseData, &QPushButton::clicked, this, &Tfrm_nastaveni::btnBrowseDataClick);
    // textEdited fires only for typing, not for setText, so FormShow's filling does not mark the
    // database as touched.
    for (QLineEdit *edit : {editFolder, editFolder2})
        connect(edit, &QLineEdit::textEdited, this, [this] { m_databaseTouched = true; });

    // --- customers: columns and types
    tabCustomers = new QWidget;
    grpCustomersColumn = new QGroupBox(tabCustomers);
    lblCustomersColumn = new QLabel(grpCustomersColumn);
    chkCustomersColumn = checkList(CustomersColumnKeys.size(), grpCustomersColumn);
    // Items 1 and 2 keep only ItemIsUserCheckable and lose ItemIsEnabled, so they show disabled
    // and cannot be toggled; FormShow checks them again after loading.
    for (int fixed : {1, 2})
        chkCustomersColumn->item(fixed)->setFlags(Qt::ItemIsUserCheckable); // type and name stay
    grpTypyZak = new QGroupBox(tabCustomers);
    gridTypyZakazniku = codeGrid(3, grpTypyZak);
    btnAddTypeCust = new QPushButton(QStringLiteral("Přidat"), grpTypyZak);
    btnEditTypeCust = new QPushButton(QStringLiteral("Upravit"), grpTypyZak);
    btnDelTypeCust = new QPushButton(QStringLiteral("Smazat"), grpTypyZak);
    {
        auto *columns = new QVBoxLayout(grpCustomersColumn);
        columns->addWidget(lblCustomersColumn);
        columns->addWidget(chkCustomersColumn);
        auto *types = new QVBoxLayout(grpTypyZak);
        types->addWidget(gridTypyZakazniku);
        types->addLayout(buttonRow({btnAddTypeCust, btnEditTypeCust, btnDelTypeCust}));
        auto *page = new QHBoxLayout(tabCustomers);
        page->addWidget(grpCustomersColumn);
        page->addWidget(grpTypyZak, 1);
    }

    // --- goods: columns, and types and states
    tabGoods = new QTabWidget;
    tabGoodsColumns = new QWidget;
    grpGoodsColumn = new QGroupBox(tabGoodsColumns);
    lblGoodsColumn = new QLabel(grpGoodsColumn);
    chkGoodsColumn = checkList(GoodsColumnKeys.size(), grpGoodsColumn);
    {
        auto *columns = new QVBoxLayout(grpGoodsColumn);
        columns->addWidget(lblGoodsColumn);
        columns->addWidget(chkGoodsColumn);
        auto *page = new QVBoxLayout(tabGoodsColumns);
        page->addWidget(grpGoodsColumn);
    }
    tabGoodsCodes = new QWidget;
    grpTypyZbozi = new QGroupBox(tabGoodsCodes);
    gridZboziTypy = codeGrid(2, grpTypyZbozi);
    btnAddTypeGoods = new QPushButton(QStringLiteral("Přidat"), grpTypyZbozi);
    btnEditTypeGoods = new QPushButton(QStringLiteral("Upravit"), grpTypyZbozi);
    btnDelTypeGoods = new QPushButton(QStringLiteral("Smazat"), grpTypyZbozi);
    grpStavyZbozi = new QGroupBox(tabGoodsCodes);
    gridZboziStavy = codeGrid(2, grpStavyZbozi);
    btnAddStateGoods = new QPushButton(QStringLiteral("Přidat"), grpStavyZbozi);
    btnEditStateGoods = new QPushButton(QStringLiteral("Upravit"), grpStavyZbozi);
    btnDelStateGoods = new QPushButton(QStringLiteral("Smazat"), grpStavyZbozi);
    BarvyInfo = new QLabel(tabGoodsCodes);
    BarvyInfo->setWordWrap(true);
    {
        auto *typesLayout = new QVBoxLayout(grpTypyZbozi);
        typesLayout->addWidget(gridZboziTypy);
        typesLayout->addLayout(buttonRow({btnAddTypeGoods, btnEditTypeGoods, btnDelTypeGoods}));
        auto *statesLayout = new QVBoxLayout(grpStavyZbozi);
        statesLayout->addWidget(gridZboziStavy);
        statesLayout->addLayout(buttonRow({btnAddStateGoods, btnEditStateGoods, btnDelStateGoods}));
        auto *grids = new QHBoxLayout;
        grids->addWidget(grpTypyZbozi);
        grids->addWidget(grpStavyZbozi);
        auto *page = new QVBoxLayout(tabGoodsCodes);
        page->addLayout(grids);
        page->addWidget(BarvyInfo);
    }
    tabGoods->addTab(tabGoodsColumns, QStringLiteral("Zobrazované sloupce"));
    tabGoods->addTab(tabGoodsCodes, QStringLiteral("Typy a stavy"));
    connect(btnAddTypeGoods, &QPushButton::clicked, this, &Tfrm_nastaveni::btnAddTypeGoodsClick);
    connect(btnEditTypeGoods, &QPushButton::clicked, this, &Tfrm_nastaveni::btnEditTypeGoodsClick);
    connect(btnDelTypeGoods, &QPushButton::clicked, this, &Tfrm_nastaveni::btnDelTypeGoodsClick);
    connect(btnAddStateGoods, &QPushButton::clicked, this, &Tfrm_nastaveni::btnAddStateGoodsClick);
    connect(btnEditStateGoods, &QPushButton::clicked, this, &Tfrm_nastaveni::btnEditStateGoodsClick);
    connect(btnDelStateGoods, &QPushButton::clicked, this, &Tfrm_nastaveni::btnDelStateGoodsClick);
    connect(btnAddTypeCust, &QPushButton::clicked, this, &Tfrm_nastaveni::btnAddTypeCustClick);
    connect(btnEditTypeCust, &QPushButton::clicked, this, &Tfrm_nastaveni::btnEditTypeCustClick);
    connect(btnDelTypeCust, &QPushButton::clicked, this, &Tfrm_nastaveni::btnDelTypeCustClick);
    // Double-clicking a row edits the current row of that grid's code list.
    for (QTableWidget *codes : {gridZboziTypy, gridZboziStavy, gridTypyZakazniku})
        connect(codes, &QTableWidget::cellDoubleClicked, this, [this, codes] {
            editCode(codes == gridZboziTypy    ? TCodeList::GoodsType
                     : codes == gridZboziStavy ? TCodeList::GoodsState
                                               : TCodeList::CustomerType);
        });

    // --- rentals: columns
    tabRents = new QWidget;
    grpRentsColumn = new QGroupBox(tabRents);
    lblRentsColumn = new QLabel(grpRentsColumn);
    chkRentsColumn = checkList(RentsColumnKeys.size(), grpRentsColumn);
    {
        auto *columns = new QVBoxLayout(grpRentsColumn);
        columns->addWidget(lblRentsColumn);
        columns->addWidget(chkRentsColumn);
        auto *page = new QVBoxLayout(tabRents);
        page->addWidget(grpRentsColumn);
        // The colour of the rows of rentals past their planned return.
        lblBarvaPoTerminu = new QLabel(QStringLiteral("Barva vypůjček po termínu vrácení:"), tabRents);
        btnBarvaPoTerminu = new QPushButton(tabRents);
        btnBarvaPoTerminu->setObjectName(QStringLiteral("btnBarvaPoTerminu"));
        lblBarvaPoTerminu->setBuddy(btnBarvaPoTerminu);
        connect(btnBarvaPoTerminu, &QPushButton::clicked, this, &Tfrm_nastaveni::btnBarvaPoTerminuClick);
        auto *colour = new QHBoxLayout;
        colour->addWidget(lblBarvaPoTerminu);
        colour->addWidget(btnBarvaPoTerminu);
        colour->addStretch();
        page->addLayout(colour);
    }

    // --- language, currency, rounding
    tabLanguage = new QWidget;
    grpJazyk = new QGroupBox(tabLanguage);
    lblJazykInfo = new QLabel(grpJazyk);
    lblJazykInfo->setWordWrap(true);
    lvLng = new QTreeWidget(grpJazyk);
    // Column 0 holds the flag icon and the current-language marker, then the code, the name and
    // the file name, as NastavZobrazJazyk fills them.
    lvLng->setColumnCount(4);
    lvLng->setRootIsDecorated(false);
    lvLng->setIconSize(QSize(24, 16));
    grpMena = new QGroupBox(tabLanguage);
    lblMenaZkratka = new QLabel(grpMena);
    editCurrency = new QLineEdit(grpMena);
    editCurrency->setMaxLength(8);
    grpZaokrouhleni = new QGroupBox(tabLanguage);
    lblZaokrouhleniNastav = new QLabel(grpZaokrouhleni);
    comboZaokrouhlovani = new QComboBox(grpZaokrouhleni);
    // Five items in the order of RoundOnSteps and of the caption keys in Jazyk.
    for (const char *item : {"celé (1,00)", "padesátníky (0,50)", "dvacetníky (0,20)", "desetníky (0,10)", "jedníky (0,01)"})
        comboZaokrouhlovani->addItem(QString::fromUtf8(item));
    {
        auto *language = new QVBoxLayout(grpJazyk);
        language->addWidget(lblJazykInfo);
        language->addWidget(lvLng);
        auto *currency = new QFormLayout(grpMena);
        currency->addRow(lblMenaZkratka, editCurrency);
        auto *rounding = new QFormLayout(grpZaokrouhleni);
        rounding->addRow(lblZaokrouhleniNastav, comboZaokrouhlovani);
        auto *page = new QVBoxLayout(tabLanguage);
        page->addWidget(grpJazyk, 1);
        page->addWidget(grpMena);
        page->addWidget(grpZaokrouhleni);
    }
    // Passes the row's position, because lvLngClick reads the file name from column 3 of that row.
    connect(lvLng, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { lvLngClick(lvLng->indexOfTopLevelItem(item)); });
    // activated fires only on the user's choice, so setCurrentIndex in FormShow does not write
    // Settings.RoundOn.
    connect(comboZaokrouhlovani, qOverload<int>(&QComboBox::activated), this, &Tfrm_nastaveni::comboZaokrouhlovaniChange);

    // --- others, part 1
    tabOthers = new QTabWidget;
    tabOthers1 = new QWidget;
    grpZaloha = new QGroupBox(tabOthers1);
    chkAutoBackupsData = new QCheckBox(QStringLiteral("Zálohovat data automaticky po ukončení programu"), grpZaloha);
    chkDeleteOld = new QCheckBox(QStringLiteral("Mazat staré soubory záloh"), grpZaloha);
    grpObrazek = new QGroupBox(tabOthers1);
    chkBckgUse = new QCheckBox(QStringLiteral("Použít obrázek na pozadí"), grpObrazek);
    chkbckgStretch = new QCheckBox(QStringLiteral("Automaticky přizpůsobovat velikost oknu"), grpObrazek);
    lblBckgFile = new QLabel(grpObrazek);
    editBckgFile = new QLineEdit(grpObrazek);
    btnBckgSelect = new QPushButton(QStringLiteral("Vybrat"), grpObrazek);
    grpAktualizace = new QGroupBox(tabOthers1);
    chkAutoCheck = new QCheckBox(grpAktualizace);
    chkDownloadMessages = new QCheckBox(grpAktualizace);
    chkProxyUse = new QCheckBox(grpAktualizace);
    lblProxyServer = new QLabel(grpAktualizace);
    editProxyServer = new QLineEdit(grpAktualizace);
    lblProxyPort = new QLabel(grpAktualizace);
    editProxyPort = new QLineEdit(grpAktualizace);
    editProxyPort->setMaxLength(5);
    // The validator allows 0 to 65535; store also refuses 0, and refuses an empty port while the
    // proxy is on.
    editProxyPort->setValidator(new QIntValidator(0, 65535, editProxyPort));
    {
        auto *backups = new QVBoxLayout(grpZaloha);
        backups->addWidget(chkAutoBackupsData);
        backups->addWidget(chkDeleteOld);
        auto *background = new QGridLayout(grpObrazek);
        background->addWidget(chkBckgUse, 0, 0, 1, 3);
        background->addWidget(chkbckgStretch, 1, 0, 1, 3);
        background->addWidget(lblBckgFile, 2, 0);
        background->addWidget(editBckgFile, 2, 1);
        background->addWidget(btnBckgSelect, 2, 2);
        auto *updates = new QGridLayout(grpAktualizace);
        updates->addWidget(chkAutoCheck, 0, 0, 1, 2);
        updates->addWidget(chkDownloadMessages, 1, 0, 1, 2);
        updates->addWidget(chkProxyUse, 2, 0, 1, 2);
        updates->addWidget(lblProxyServer, 3, 0);
        updates->addWidget(editProxyServer, 3, 1);
        updates->addWidget(lblProxyPort, 4, 0);
        updates->addWidget(editProxyPort, 4, 1);
        auto *page = new QVBoxLayout(tabOthers1);
        page->addWidget(grpZaloha);
        page->addWidget(grpObrazek);
        page->addWidget(grpAktualizace);
        page->addStretch();
    }
    connect(btnBckgSelect, &QPushButton::clicked, this, &Tfrm_nastaveni::btnBckgSelectClick);
    connect(chkBckgUse, &QCheckBox::clicked, this, &Tfrm_nastaveni::chkBckgUseClick);
    // Clicking the stretch box or typing a path marks the background group as touched, so store
    // copies it.
    connect(chkbckgStretch, &QCheckBox::clicked, this, &Tfrm_nastaveni::chkBckgUseClick);
    connect(editBckgFile, &QLineEdit::textEdited, this, &Tfrm_nastaveni::chkBckgUseClick);
    for (QCheckBox *box : {chkAutoCheck, chkDownloadMessages, chkProxyUse})
        connect(box, &QCheckBox::clicked, this, &Tfrm_nastaveni::chkAutoCheckClick);
    for (QLineEdit *edit : {editProxyServer, editProxyPort})
        connect(edit, &QLineEdit::textEdited, this, &Tfrm_nastaveni::chkAutoCheckClick);

    // --- others, part 2
    tabOthers2 = new QWidget;
    grpPripominky = new QGroupBox(tabOthers2);
    checkRemindControls = new QCheckBox(
        QStringLiteral("Zobrazovat automatické připomínky před vypršením termínu kontrol zboží."), grpPripominky);
    lblPripominkyDnu = new QLabel(QStringLiteral("Připomínat dnů před vypršením:"), grpPripominky);
    editPripominkyKontrol = new QSpinBox(grpPripominky);
    // Reminder lead time from 1 to 365 days.
    editPripominkyKontrol->setRange(1, 365);
    grpAutoRun = new QGroupBox(tabOthers2);
    checkAutoRun = new QCheckBox(grpAutoRun);
    checkAutoEvents = new QCheckBox(grpAutoRun);
    grpOstatni = new QGroupBox(tabOthers2);
    checkSendBug = new QCheckBox(grpOstatni);
    grpCenoveSazby = new QGroupBox(tabOthers2);
    lblCenSazba1 = new QLabel(QStringLiteral("Cenová sazba č.1:"), grpCenoveSazby);
    lblCenSazba2 = new QLabel(QStringLiteral("Cenová sazba č.2:"), grpCenoveSazby);
    lblCenSazba3 = new QLabel(QStringLiteral("Cenová sazba č.3:"), grpCenoveSazby);
    editCenSazba1 = new QLineEdit(grpCenoveSazby);
    editCenSazba2 = new QLineEdit(grpCenoveSazby);
    editCenSazba3 = new QLineEdit(grpCenoveSazby);
    comboJednotka1 = new QComboBox(grpCenoveSazby);
    comboJednotka2 = new QComboBox(grpCenoveSazby);
    comboJednotka3 = new QComboBox(grpCenoveSazby);
    // The item order must match TTariffUnit, because store casts currentIndex to it and FormShow
    // casts back.
    for (QComboBox *combo : {comboJednotka1, comboJednotka2, comboJednotka3}) {
        combo->addItems({QStringLiteral("bez jednotky"), QStringLiteral("hodina"), QStringLiteral("den"),
                         QStringLiteral("víkend"), QStringLiteral("týden")});
        connect(combo, qOverload<int>(&QComboBox::activated), this, &Tfrm_nastaveni::editCenSazba1Change);
    }
    {
        auto *reminders = new QGridLayout(grpPripominky);
        reminders->addWidget(checkRemindControls, 0, 0, 1, 2);
        reminders->addWidget(lblPripominkyDnu, 1, 0);
        reminders->addWidget(editPripominkyKontrol, 1, 1);
        auto *autorun = new QVBoxLayout(grpAutoRun);
        autorun->addWidget(checkAutoRun);
        autorun->addWidget(checkAutoEvents);
        auto *others = new QVBoxLayout(grpOstatni);
        others->addWidget(checkSendBug);
        auto *prices = new QFormLayout(grpCenoveSazby);
        const std::pair<QLineEdit *, QComboBox *> tariffRows[] = {
            {editCenSazba1, comboJednotka1}, {editCenSazba2, comboJednotka2}, {editCenSazba3, comboJednotka3}};
        QLabel *const tariffLabels[] = {lblCenSazba1, lblCenSazba2, lblCenSazba3};
        for (int k = 0; k < 3; ++k) {
            auto *row = new QHBoxLayout;
            row->addWidget(tariffRows[k].first, 1);
            row->addWidget(tariffRows[k].second);
            prices->addRow(tariffLabels[k], row);
        }
        auto *page = new QVBoxLayout(tabOthers2);
        page->addWidget(grpPripominky);
        page->addWidget(grpAutoRun);
        page->addWidget(grpOstatni);
        page->addWidget(grpCenoveSazby);
        page->addStretch();
    }
    for (QLineEdit *edit : {editCenSazba1, editCenSazba2, editCenSazba3}) {
        // Editing a tariff name or picking a unit marks the whole tariff group as touched.
        edit->setMaxLength(24);
        connect(edit, &QLineEdit::textEdited, this, &Tfrm_nastaveni::editCenSazba1Change);
    }
    connect(checkAutoRun, &QCheckBox::clicked, this, &Tfrm_nastaveni::checkAutoRunClick);
    connect(checkAutoEvents, &QCheckBox::clicked, this, &Tfrm_nastaveni::checkAutoEventsClick);
    tabOthers->addTab(tabOthers1, QStringLiteral("Část 1"));
    tabOthers->addTab(tabOthers2, QStringLiteral("Část 2"));

    tabs->addTab(tabDatabase, QStringLiteral("Databázový systém"));
    tabs->addTab(tabCustomers, QStringLiteral("Zákazníci"));
    tabs->addTab(tabGoods, QStringLiteral("Zboží"));
    tabs->addTab(tabRents, QStringLiteral("Vypůjčky"));
    tabs->addTab(tabLanguage, QStringLiteral("Jazyk"));
    tabs->addTab(tabOthers, QStringLiteral("Další nastavení"));

    btnSave = new QPushButton(QStringLiteral("Uložit"), this);
    btnStorno = new QPushButton(QStringLiteral("Storno"), this);
    btnSave->setDefault(true);
    connect(btnSave, &QPushButton::clicked, this, &Tfrm_nastaveni::btnSaveClick);
    connect(btnStorno, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = NewButtonRow({btnSave, btnStorno});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    resize(640, 560);
}

Tfrm_nastaveni::~Tfrm_nastaveni() = default;

// Uses Settings.Language at the time of the call, not the file last passed to Jazyk.
QString Tfrm_nastaveni::text(const char *key) const
{
    return TLanguageFile(Settings.Language).Text(section, QLatin1String(key));
}

void Tfrm_nastaveni::Jazyk(const QString &languageFile)
{
    m_language = languageFile;
    const TLanguageFile file(languageFile);
    const auto t = [&file](const char *key) { return file.Text(section, QLatin1String(key)); };
    setWindowTitle(t("Caption"));
    // One key for each of the six tabs added in the constructor, by position.
    const char *tabKeys[] = {"Tab1", "Tab2", "Tab3", "Tab4", "Tab5", "Tab6"};
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabText(i, t(tabKeys[i]));
    tabGoods->setTabText(0, t("Tab3a"));
    tabGoods->setTabText(1, t("Tab3b"));
    tabOthers->setTabText(0, t("Tab6a"));
    tabOthers->setTabText(1, t("Tab6b"));
    btnSave->setText(t("btnSave"));
    btnStorno->setText(t("btnStorno"));
    grpVolbaDat->setTitle(t("VolbaDat"));
    grpVolbaDat->setToolTip(t("VolbaDatPopis"));
    rbLocal->setText(t("Lokalni"));
    lblLocalPopis->setText(t("LokalniPopis"));
    rbLocalOther->setText(t("Lokalni2"));
    lblLocalOtherPopis->setText(t("Lokalni2Popis"));
    rbRemote->setText(t("Vzdaleny"));
    lblRemotePopis->setText(t("VzdalenyPopis"));
    lblRemotePopis2->setText(t("VzdalenyPopis2"));
    btnBrowseData->setText(t("btnVyberDB"));
    for (QGroupBox *group : {grpCustomersColumn, grpGoodsColumn, grpRentsColumn})
        group->setTitle(t("VyberSloupcu"));
    for (QLabel *label : {lblCustomersColumn, lblGoodsColumn, lblRentsColumn})
        label->setText(t("VyberSloupcuPopis"));
    grpTypyZak->setTitle(t("TypyZak"));
    gridTypyZakazniku->setHorizontalHeaderLabels({t("TypyZakGridPopis"), t("TypyZakGridSleva"), t("TypyZakGridBarva")});
    grpTypyZbozi->setTitle(t("TypyZbozi"));
    gridZboziTypy->setHorizontalHeaderLabels({t("TypyZboziGridPopis"), t("TypyZboziGridBarva")});
    grpStavyZbozi->setTitle(t("StavyZbozi"));
    gridZboziStavy->setHorizontalHeaderLabels({t("StavyZboziGridPopis"), t("StavyZboziGridBarva")});
    BarvyInfo->setText(t("BarvyInfo"));
    lblBarvaPoTerminu->setText(t("BarvaPoTerminu"));
    lblJazykInfo->setText(t("JazykInfo"));
    grpJazyk->setTitle(t("JazykVyber"));
    lvLng->setHeaderLabels({QString(), t("JazykGridKod"), t("JazykGridNazev"), t("JazykGridSoubor")});
    grpMena->setTitle(t("Mena"));
    lblMenaZkratka->setText(t("MenaZkratka"));
    grpZaokrouhleni->setTitle(t("Zaokrouhleni"));
    lblZaokrouhleniNastav->setText(t("ZaokrouhleniNastav"));
    const char *roundKeys[] = {"ZaokrouhleniVolba1", "ZaokrouhleniVolba2", "ZaokrouhleniVolba3", "ZaokrouhleniVolba4",
                               "ZaokrouhleniVolba5"};
    // Five keys for the five rounding items.
    for (int i = 0; i < comboZaokrouhlovani->count(); ++i)
        comboZaokrouhlovani->setItemText(i, t(roundKeys[i]));
    grpZaloha->setTitle(t("Zaloha"));
    chkAutoBackupsData->setText(t("AutoZaloha"));
    chkDeleteOld->setText(t("DelZaloha"));
    grpObrazek->setTitle(t("Obrazek"));
    chkBckgUse->setText(t("ObrazekUse"));
    chkbckgStretch->setText(t("ObrazekStretch"));
    lblBckgFile->setText(t("ObrazekCesta"));
    btnBckgSelect->setText(t("btnVyberObrazek"));
    grpAktualizace->setTitle(t("Aktualizace"));
    chkAutoCheck->setText(t("AutoKontrolaAkt"));
    chkDownloadMessages->setText(t("AutoDownloadMsg"));
    chkProxyUse->setText(t("UseProxy"));
    lblProxyServer->setText(t("ProxyName"));
    lblProxyPort->setText(t("ProxyPort"));
    grpPripominky->setTitle(t("Pripominky"));
    checkRemindControls->setText(t("PripominkyUse"));
    lblPripominkyDnu->setText(t("PripominkyDnu"));
    grpAutoRun->setTitle(t("AutoRun"));
    checkAutoRun->setText(t("AutoRunUSe"));
    checkAutoEvents->setText(t("AutoShowPanEventsMinimalized"));
    grpOstatni->setTitle(t("Ostatni"));
    checkSendBug->setText(t("SendError"));
    grpCenoveSazby->setTitle(t("CenoveSazby"));
    lblCenSazba1->setText(t("CenovaSazba1"));
    lblCenSazba2->setText(t("CenovaSazba2"));
    lblCenSazba3->setText(t("CenovaSazba3"));
    for (QComboBox *combo : {comboJednotka1, comboJednotka2, comboJednotka3}) {
        const char *const units[] = {"JednotkaZadna", "JednotkaHodina", "JednotkaDen", "JednotkaVikend", "JednotkaTyden"};
        for (int u = 0; u < 5; ++u)
            combo->setItemText(u, t(units[u]));
    }
    // The add, edit and delete captions come from the shared section, not from this window's.
    const QString common = QStringLiteral("CommonStrings");
    for (QPushButton *button : {btnAddTypeCust, btnAddTypeGoods, btnAddStateGoods})
        button->setText(file.Text(common, QStringLiteral("btnAdd")));
    for (QPushButton *button : {btnEditTypeCust, btnEditTypeGoods, btnEditStateGoods})
        button->setText(file.Text(common, QStringLiteral("btnEdit")));
    for (QPushButton *button : {btnDelTypeCust, btnDelTypeGoods, btnDelStateGoods})
        button->setText(file.Text(common, QStringLiteral("btnDel")));
    // Column titles depend on the language, so they are redone on every language change.
    columnTitles();
}

void Tfrm_nastaveni::columnTitles()
{
    // Before Jazyk has run, m_language is empty and Settings.Language is used.
    const TLanguageFile file(m_language.isEmpty() ? Settings.Language : m_language);
    // The first columns of the customers and goods lists are marks without a title of their own.
    const auto fill = [&](QListWidget *list, const QString &titles, const QStringList &keys, int first) {
        for (int i = first; i < list->count(); ++i)
            list->item(i)->setText(FormatTemplate(file.Text(titles, keys[i]), {Settings.Currency}));
    };
    fill(chkCustomersColumn, QStringLiteral("CustomersColumn"), CustomersColumnKeys, 1);
    fill(chkGoodsColumn, QStringLiteral("GoodsColumn"), GoodsColumnKeys, 1);
    fill(chkRentsColumn, QStringLiteral("RentsColumn"), RentsColumnKeys, 0);
    chkCustomersColumn->item(0)->setText(file.Text(section, QStringLiteral("SloupecPujcuje")));
    chkGoodsColumn->item(0)->setText(file.Text(section, QStringLiteral("SloupecPujceno")));
    // The prices are titled like the goods list's price columns.
    const QString tariffs[3] = {Settings.Tariffs.Name1, Settings.Tariffs.Name2, Settings.Tariffs.Name3};
    // A tariff name set in Settings replaces the title of goods item 9, 10 or 11: name "Den" with
    // currency "Kč" gives "Den Kč"; an empty name keeps the title from the language file.
    for (int n = 0; n < 3; ++n)
        if (!tariffs[n].isEmpty())
            chkGoodsColumn->item(9 + n)->setText(tariffs[n] + QStringLiteral(" ") + Settings.Currency);
}

// Always refills the controls from Settings before the modal loop and passes back RunModal's
// result.
int Tfrm_nastaveni::Execute()
{
    FormShow();
    return RunModal(*this);
}

void Tfrm_nastaveni::FormShow()
{
    // m_filling is true while FormShow runs and goes back to its earlier value on return.
    const QScopedValueRollback<bool> filling(m_filling, true);
    // The combo changes only when RoundOn is exactly one of the steps: 5 selects index 2, while
    // 2.5 truncates to 2 (index 1) but fails the equality check, so the combo keeps its previous
    // item.
    const int step = RoundOnSteps.indexOf(int(Settings.RoundOn));
    if (step >= 0 && double(RoundOnSteps[step]) == Settings.RoundOn)
        comboZaokrouhlovani->setCurrentIndex(step);
    checkSendBug->setChecked(Settings.SendBugReport);
    showOverdueColor(Settings.OverdueColor);
    editCenSazba1->setText(Settings.Tariffs.Name1);
    editCenSazba2->setText(Settings.Tariffs.Name2);
    editCenSazba3->setText(Settings.Tariffs.Name3);
    comboJednotka1->setCurrentIndex(int(Settings.Tariffs.Unit1));
    comboJednotka2->setCurrentIndex(int(Settings.Tariffs.Unit2));
    comboJednotka3->setCurrentIndex(int(Settings.Tariffs.Unit3));
    // The box shows whether the entry is really there: the setting alone starts nothing.
    checkAutoRun->setChecked(Settings.AutoRun && QFileInfo::exists(AutostartFile()));
    checkAutoEvents->setChecked(Settings.PanelEvents);
    chkBckgUse->setChecked(Settings.Background.Show);
    chkbckgStretch->setChecked(Settings.Background.Stretch);
    const QString picture = Settings.Background.Path;
    // A background file that no longer exists clears the field and unchecks the box on screen
    // only; Settings.Background changes only if the group is later touched and saved.
    if (!picture.isEmpty() && QFileInfo(picture).isFile()) {
        editBckgFile->setText(picture);
    } else {
        editBckgFile->clear();
        chkBckgUse->setChecked(false);
    }

    const QString kind = Settings.Database.Kind;
    // Any kind other than "LocalOther" or "Remote", an empty one included, shows as the default
    // local database.
    rbLocal->setChecked(kind != QLatin1String("LocalOther") && kind != QLatin1String("Remote"));
    rbLocalOther->setChecked(kind == QLatin1String("LocalOther"));
    rbRemote->setChecked(kind == QLatin1String("Remote"));
    // The local path is shown with native separators; store converts it back to forward slashes.
    editFolder->setText(kind == QLatin1String("LocalOther") ? QDir::toNativeSeparators(Settings.Database.Path) : QString());
    editFolder2->setText(kind == QLatin1String("Remote") ? Settings.Database.Path : QString());
    enableDatabaseControls();

    chkAutoBackupsData->setChecked(Settings.Database.AutoBackups);
    chkDeleteOld->setChecked(Settings.Database.AutoDelBackups);
    editPripominkyKontrol->setValue(Settings.RemindDays);
    checkRemindControls->setChecked(Settings.RemindControls);
    chkAutoCheck->setChecked(Settings.Update.AutoCheckVersion);
    chkDownloadMessages->setChecked(Settings.Update.AutoDownloadMessages);
    chkProxyUse->setChecked(Settings.Update.ProxyUse);
    editProxyServer->setText(Settings.Update.ProxyName);
    editProxyPort->setText(QString::number(Settings.Update.ProxyPort));
    editCurrency->setText(Settings.Currency);
    loadChecks(chkCustomersColumn, Settings.CustomersColumns);
    loadChecks(chkGoodsColumn, Settings.GoodsColumns);
    loadChecks(chkRentsColumn, Settings.RentsColumns);
    // The type and name columns of the customers list are always shown, whatever the settings
    // hold.
    for (int fixed : {1, 2})
        chkCustomersColumn->item(fixed)->setCheckState(Qt::Checked);
    columnTitles();
    // Without a connection the code grids are not reloaded and keep their earlier rows, none on
    // the first showing.
    if (Settings.Database.Connected)
        LoadCodeLists();

    // The flags are cleared last, so edits left from an earlier showing of the same dialog do not
    // carry into this one.
    m_priceNamesTouched = m_backgroundTouched = m_databaseTouched = m_updatesTouched = false;
}

// Relabels the window in the current language, then rebuilds the language list and marks the
// current file with "»" and the selection.
void Tfrm_nastaveni::NastavZobrazJazyk()
{
    const QList<TLanguageItem> items = ::NastavZobrazJazyk();
    Jazyk(Settings.Language);
    lvLng->clear();
    for (const TLanguageItem &language : items) {
        auto *row = new QTreeWidgetItem(lvLng);
        row->setIcon(0, language.Icon);
        row->setText(0, language.Current ? QStringLiteral("    »") : QString());
        row->setText(1, language.LangId);
        row->setText(2, language.LangDesc);
        row->setText(3, language.FileName);
        if (language.Current)
            lvLng->setCurrentItem(row);
    }
    for (int column = 0; column < lvLng->columnCount(); ++column)
        lvLng->resizeColumnToContents(column);
}

// An empty file or the current one does nothing; after confirmation, Settings.Language changes at
// once and the whole window is relabelled, and Storno does not restore it.
void Tfrm_nastaveni::lvLngClick(int row)
{
    QTreeWidgetItem *item = lvLng->topLevelItem(row);
    if (!item)
        return;
    const QString file = item->text(3);
    if (file.isEmpty() || file == Settings.Language)
        return;
    if (!Dialogs().Ask(text("STR_CHANGELANG_TEXT"), text("STR_CHANGELANG_CAPT")))
        return;
    Settings.Language = file;
    NastavZobrazJazyk();
}

// The folder field and the browse button work only for the chosen local folder, and the second
// field only for the remote database.
void Tfrm_nastaveni::enableDatabaseControls()
{
    editFolder->setEnabled(rbLocalOther->isChecked());
    btnBrowseData->setEnabled(rbLocalOther->isChecked());
    editFolder2->setEnabled(rbRemote->isChecked());
}

// Each of the three radio buttons marks the database as touched, so store decides again about the
// location.
void Tfrm_nastaveni::rbLocalClick()
{
    m_databaseTouched = true;
    enableDatabaseControls();
}

void Tfrm_nastaveni::rbLocalOtherClick()
{
    m_databaseTouched = true;
    enableDatabaseControls();
}

void Tfrm_nastaveni::rbRemoteClick()
{
    m_databaseTouched = true;
    enableDatabaseControls();
}

// Marks the database as touched even if the folder dialog is cancelled; a chosen folder gets a
// trailing slash and native separators.
void Tfrm_nastaveni::btnBrowseDataClick()
{
    m_databaseTouched = true;
    const QString folder = Dialogs().FolderName(TLanguageFile(Settings.Language).Text(QStringLiteral("frmSelectFolder"),
                                                                                      QStringLiteral("Caption")),
                                                editFolder->text());
    if (!folder.isEmpty())
        editFolder->setText(QDir::toNativeSeparators(withSlash(folder)));
}

// A file chosen here sets the field with setText, which does not emit textEdited, so
// chkBckgUseClick is called to mark the group touched.
void Tfrm_nastaveni::btnBckgSelectClick()
{
    const QString file = Dialogs().OpenFileName(text("STR_BCKG_FILTER"));
    if (file.isEmpty())
        return;
    if (!QFileInfo(file).isFile()) {
        Dialogs().ShowText(FormatTemplate(text("STR_BCKG_MISSING"), {file}));
        return;
    }
    editBckgFile->setText(file);
    chkBckgUseClick();
}

void Tfrm_nastaveni::chkBckgUseClick()
{
    m_backgroundTouched = true;
}

// Creates or removes the autostart entry at once. If that fails, the message names
// AutostartFile(), the box is set back and Settings.AutoRun stays unchanged.
void Tfrm_nastaveni::checkAutoRunClick()
{
    const bool on = checkAutoRun->isChecked();
    if (!SetAutostart(on, ProgramPath)) {
        Dialogs().ShowText(FormatTemplate(text("STR_AUTORUN_FAILED"), {AutostartFile()}));
        checkAutoRun->setChecked(!on);
        return;
    }
    Settings.AutoRun = on;
}

void Tfrm_nastaveni::checkAutoEventsClick()
{
    // Written to Settings at once, without Save.
    Settings.PanelEvents = checkAutoEvents->isChecked();
}

void Tfrm_nastaveni::comboZaokrouhlovaniChange(int index)
{
    // Indexes outside RoundOnSteps, such as -1, are ignored.
    if (index >= 0 && index < RoundOnSteps.size())
        Settings.RoundOn = RoundOnSteps[index];
}

void Tfrm_nastaveni::chkAutoCheckClick()
{
    m_updatesTouched = true;
}

void Tfrm_nastaveni::editCenSazba1Change()
{
    m_priceNamesTouched = true;
}

// Every check runs before any setting is copied, so a false return leaves Settings as it was,
// apart from the controls that write at once. The database move is the last check, and once it has
// succeeded the settings are written straight away.
bool Tfrm_nastaveni::store()
{
    // Checked first, so that a refused value changes nothing.
    int port = 0;
    if (m_updatesTouched) {
        const QString typed = editProxyPort->text().trimmed();
        bool ok = typed.isEmpty();
        if (!typed.isEmpty())
            port = typed.toInt(&ok);
        // With the group touched: an empty port with the proxy off passes and stores port 0, an
        // empty port with the proxy on is refused, "8080" gives 8080, and "0" or a value that
        // toInt cannot parse is refused.
        const bool usable = ok && (typed.isEmpty() ? !chkProxyUse->isChecked() : port >= 1 && port <= 65535);
        if (!usable) {
            Dialogs().ShowText(FormatTemplate(text("STR_PROXY_PORT"), {typed}));
            tabs->setCurrentWidget(tabOthers);
            tabOthers->setCurrentWidget(tabOthers1);
            editProxyPort->setFocus();
            return false;
        }
    }
    const QString picture = editBckgFile->text().trimmed();
    if (m_backgroundTouched && !picture.isEmpty() && !QFileInfo(picture).isFile()) {
        Dialogs().ShowText(FormatTemplate(text("STR_BCKG_MISSING"), {picture}));
        tabs->setCurrentWidget(tabOthers);
        tabOthers->setCurrentWidget(tabOthers1);
        editBckgFile->setFocus();
        return false;
    }
    if (m_databaseTouched) {
        // The default is the local "db/" folder: the local-folder choice with an empty folder
        // field keeps that path, and so does the remote choice with an empty field.
        QString kind = QStringLiteral("Local"), path = ProgramFile(QStringLiteral("db/"));
        if (rbLocalOther->isChecked() && !editFolder->text().trimmed().isEmpty()) {
            kind = QStringLiteral("LocalOther");
            path = withSlash(QDir::fromNativeSeparators(editFolder->text().trimmed()));
        } else if (rbLocalOther->isChecked()) {
            kind = QStringLiteral("LocalOther");
        } else if (rbRemote->isChecked()) {
            kind = QStringLiteral("Remote");
            if (!editFolder2->text().trimmed().isEmpty())
                path = withSlash(editFolder2->text().trimmed());
        }
        // The move is attempted only when the kind or the path differs, compared as exact strings,
        // or when no database is connected; a non-empty return is the failure text shown to the
        // user.
        if (kind != Settings.Database.Kind || path != Settings.Database.Path || !Settings.Database.Connected) {
            const QString failure = ChangeDatabaseLocation(m_main, kind, path);
            if (!failure.isEmpty()) {
                Dialogs().ShowText(failure);
                tabs->setCurrentWidget(tabDatabase);
                return false;
            }
            WriteSettings();
        }
    }

    Settings.SendBugReport = checkSendBug->isChecked();
    // Untouched groups keep their values in Settings even if their controls show something else.
    if (m_priceNamesTouched) {
        Settings.Tariffs.Name1 = editCenSazba1->text();
        Settings.Tariffs.Name2 = editCenSazba2->text();
        Settings.Tariffs.Name3 = editCenSazba3->text();
        Settings.Tariffs.Unit1 = TTariffUnit(comboJednotka1->currentIndex());
        Settings.Tariffs.Unit2 = TTariffUnit(comboJednotka2->currentIndex());
        Settings.Tariffs.Unit3 = TTariffUnit(comboJednotka3->currentIndex());
    }
    Settings.Currency = editCurrency->text();
    if (m_backgroundTouched) {
        Settings.Background.Show = chkBckgUse->isChecked();
        Settings.Background.Stretch = chkbckgStretch->isChecked();
        // An empty path field leaves the stored background path unchanged.
        if (!picture.isEmpty())
            Settings.Background.Path = picture;
    }
    if (m_updatesTouched) {
        Settings.Update.AutoCheckVersion = chkAutoCheck->isChecked();
        Settings.Update.AutoDownloadMessages = chkDownloadMessages->isChecked();
        Settings.Update.ProxyUse = chkProxyUse->isChecked();
        Settings.Update.ProxyName = editProxyServer->text().trimmed();
        // The port is 0 when the field was left empty.
        Settings.Update.ProxyPort = port;
    }
    Settings.Database.AutoBackups = chkAutoBackupsData->isChecked();
    Settings.Database.AutoDelBackups = chkDeleteOld->isChecked();
    Settings.RemindDays = editPripominkyKontrol->value();
    Settings.RemindControls = checkRemindControls->isChecked();
    storeChecks(chkCustomersColumn, Settings.CustomersColumns);
    storeChecks(chkGoodsColumn, Settings.GoodsColumns);
    storeChecks(chkRentsColumn, Settings.RentsColumns);
    Settings.OverdueColor = m_overdueColor;
    return true;
}

void Tfrm_nastaveni::btnBarvaPoTerminuClick()
{
    // An invalid colour from the chooser leaves the current colour.
    const QColor chosen = TCodeDialog::ChooseColor(m_overdueColor);
    if (chosen.isValid())
        showOverdueColor(chosen);
}

void Tfrm_nastaveni::showOverdueColor(const QColor &color)
{
    // Held in m_overdueColor until store writes it into Settings.
    m_overdueColor = color;
    btnBarvaPoTerminu->setIcon(ColorSwatch(color));
    btnBarvaPoTerminu->setText(ColorToText(color));
}

// One ini section per list and one key per column, named from the key lists, with the "True" or
// "False" strings that storeChecks put into View; UpdateFile writes the file.
void Tfrm_nastaveni::writeColumnViews()
{
    TIniFile ini(SettingsFilePath());
    const std::tuple<const char *, const QStringList *, const TParamsColumn *> lists[] = {
        {"CustomersColumnView", &CustomersColumnKeys, &Settings.CustomersColumns},
        {"GoodsColumnView", &GoodsColumnKeys, &Settings.GoodsColumns},
        {"RentsColumnView", &RentsColumnKeys, &Settings.RentsColumns}};
    for (const auto &[sectionName, keys, columns] : lists)
        for (int i = 0; i < keys->size(); ++i)
            ini.WriteString(QLatin1String(sectionName), keys->at(i), columns->View[size_t(i)]);
    ini.UpdateFile();
}

void Tfrm_nastaveni::btnSaveClick()
{
    // When store refuses, nothing is written and the dialog stays open on the offending field.
    if (!store())
        return;
    try {
        WriteSettings();
        writeColumnViews();
    } catch (const ELormenError &error) {
        // On a write failure the dialog stays open, but store has already changed Settings in
        // memory.
        Dialogs().ShowError(error.message());
        return;
    }
    accept();
    // Data are refreshed after the dialog closes, and only while a database is connected.
    if (Settings.Database.Connected)
        RunDatabaseWork([this] { m_main.RefreshData(); });
    if (SettingsSaved)
        SettingsSaved();
}

// --- the code lists

QTableWidget *Tfrm_nastaveni::grid(TCodeList list) const
{
    // nullptr comes back only for a value outside the three code lists.
    switch (list) {
    case TCodeList::GoodsType:
        return gridZboziTypy;
    case TCodeList::GoodsState:
        return gridZboziStavy;
    case TCodeList::CustomerType:
        return gridTypyZakazniku;
    }
    return nullptr;
}

// Reads the TCodeItem that fillGrid stored in each row's first cell, in grid order.
QList<TCodeItem> Tfrm_nastaveni::CodeItems(TCodeList list) const
{
    QList<TCodeItem> items;
    const QTableWidget *codes = grid(list);
    for (int row = 0; row < codes->rowCount(); ++row)
        items << codes->item(row, 0)->data(Qt::UserRole).value<TCodeItem>();
    return items;
}

void Tfrm_nastaveni::LoadCodeLists()
{
    // Renews the snapshot first so the grids show what other workstations saved, then refills all
    // three grids in one piece of database work.
    RunDatabaseWork([this] {
        m_main.RenewSnapshot();
        for (TCodeList list : {TCodeList::GoodsType, TCodeList::GoodsState, TCodeList::CustomerType})
            fillGrid(list);
    });
}

// The selected row keeps its position, clamped to the new size: row 4 of a list that now has 3
// rows becomes row 2. Customer types show name, discount and colour; goods types and states show
// name and colour.
void Tfrm_nastaveni::fillGrid(TCodeList list)
{
    QTableWidget *codes = grid(list);
    const QList<TCodeItem> items = m_codes->Items(list);
    const int current = codes->currentRow();
    codes->setRowCount(0);
    const bool discount = list == TCodeList::CustomerType;
    for (const TCodeItem &item : items) {
        const int row = codes->rowCount();
        codes->insertRow(row);
        QStringList cells{item.Nazev};
        if (discount)
            cells << QString::number(item.Sleva);
        cells << item.Barva;
        // A row with a colour is filled with it; "-" or an empty text paint nothing.
        const auto color = ColorFromText(item.Barva);
        for (int column = 0; column < cells.size(); ++column) {
            auto *cell = new QTableWidgetItem(cells[column]);
            if (color)
                cell->setBackground(*color);
            codes->setItem(row, column, cell);
        }
        // The swatch goes on the last cell, the one holding the colour text.
        if (color)
            codes->item(row, cells.size() - 1)->setIcon(ColorSwatch(*color));
        // The whole item is kept in the first cell for CodeItems, editCode and deleteCode.
        codes->item(row, 0)->setData(Qt::UserRole, QVariant::fromValue(item));
    }
    if (codes->rowCount() > 0)
        codes->setCurrentCell(qBound(0, current, codes->rowCount() - 1), 0);
}

namespace {
// Customer types have their own dialog; goods types and states share one, switched by Rezim.
std::unique_ptr<TCodeDialog> codeDialog(TCodeList list, QWidget *parent)
{
    if (list == TCodeList::CustomerType)
        return std::make_unique<Tfrm_edittypyzak>(parent);
    auto dialog = std::make_unique<Tfrm_editTypStavZbozi>(parent);
    dialog->Rezim = list == TCodeList::GoodsType ? Tfrm_editTypStavZbozi::RezimTyp : Tfrm_editTypStavZbozi::RezimStav;
    return dialog;
}
} // namespace

void Tfrm_nastaveni::addCode(TCodeList list)
{
    // While the dialog is open the list's "Přidat", and for the goods lists also "Upravit",
    // stay disabled.
    const QList<QWidget *> held = list == TCodeList::GoodsType    ? QList<QWidget *>{btnAddTypeGoods, btnEditTypeGoods}
                                  : list == TCodeList::GoodsState ? QList<QWidget *>{btnAddStateGoods, btnEditStateGoods}
                                                                  : QList<QWidget *>{btnAddTypeCust};
    // The scope guard enables the buttons again on every way out of this method, the early returns
    // included.
    DisableControls(held);
    const auto enableAgain = qScopeGuard([&held] { EnableControls(held); });
    auto dialog = codeDialog(list, this);
    dialog->Fill(TCodeItem());
    if (RunModal(*dialog) != QDialog::Accepted)
        return;
    const TCodeItem item = dialog->Item();
    try {
        const int id = m_codes->AddCode(list, item);
        fillGrid(list);
        grid(list)->setCurrentCell(id - 1, 0);
    } catch (const EDatabaseError &error) {
        ShowFailure(LanguageString.STR_SAVE_FAILED, error);
        return;
    }
    // Listeners are told only after a successful insert and refill.
    if (CodeListChanged)
        CodeListChanged(list);
}

void Tfrm_nastaveni::editCode(TCodeList list)
{
    QTableWidget *codes = grid(list);
    // Without a current row nothing opens.
    if (codes->currentRow() < 0)
        return;
    auto dialog = codeDialog(list, this);
    // The dialog starts from the item stored in the row's first cell, so its ID is kept for
    // EditCode.
    dialog->Fill(codes->item(codes->currentRow(), 0)->data(Qt::UserRole).value<TCodeItem>());
    if (RunModal(*dialog) != QDialog::Accepted)
        return;
    try {
        m_codes->EditCode(list, dialog->Item());
        fillGrid(list);
    } catch (const EDatabaseError &error) {
        ShowFailure(LanguageString.STR_SAVE_FAILED, error);
        return;
    }
    if (CodeListChanged)
        CodeListChanged(list);
}

void Tfrm_nastaveni::deleteCode(TCodeList list)
{
    if (AdministratorRefused())
        return;
    QTableWidget *codes = grid(list);
    // A list with one row or fewer is refused before any selection or database check.
    if (codes->rowCount() <= 1) {
        Dialogs().ShowText(text("STR_MINONERECORD"));
        return;
    }
    if (codes->currentRow() < 0)
        return;
    const int id = codes->item(codes->currentRow(), 0)->data(Qt::UserRole).value<TCodeItem>().ID;
    const char *inUse = list == TCodeList::GoodsType    ? "STR_GOODTYPE_NODEL"
                        : list == TCodeList::GoodsState ? "STR_GOODSTATE_NODEL"
                                                        : "STR_CUSTTYPE_NODEL";
    // Asked before the question; the delete asks again inside its own transaction.
    bool used = false;
    // If the database work fails, nothing more happens.
    if (!RunDatabaseWork([&] {
            m_main.RenewSnapshot();
            used = m_codes->OverPouziti(list, id);
        }))
        return;
    if (used) {
        Dialogs().ShowText(text(inUse));
        return;
    }
    if (!Dialogs().Ask(text("STR_DELETE_RECORD_TEXT"), text("STR_DELETE_RECORD_CAPT")))
        return;
    using R = TDataModule_codeLists::TDeleteResult;
    try {
        // The grid is refilled and listeners are told after every result, including LastOne, InUse
        // and Missing, unless a database error is thrown.
        switch (m_codes->DeleteCode(list, id)) {
        case R::LastOne:
            Dialogs().ShowText(text("STR_MINONERECORD"));
            break;
        case R::InUse:
            Dialogs().ShowText(text(inUse));
            break;
        case R::Missing:
        case R::Deleted:
            break;
        }
        fillGrid(list);
    } catch (const EDatabaseError &error) {
        ShowFailure(LanguageString.STR_SAVE_FAILED, error);
        return;
    }
    if (CodeListChanged)
        CodeListChanged(list);
}
