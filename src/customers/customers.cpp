#include "customers/customers.h"

#include "app/chartview.h"
#include "app/listgrid.h"
#include "app/datamod_main.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/gridexport.h"
#include "app/language.h"
#include "app/weburl.h"
#include "customers/panelZakaznici.h"
#include "rentals/rentcalc.h"
#include "users/login.h"

#include <QActionGroup>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
const QString section = QStringLiteral("frmCustomers");

} // namespace

Tfrm_customers::Tfrm_customers(TDataModule_main &main, QWidget *parent)
    : QWidget(parent), Lists(new TCustomersLists(main))
{
    setObjectName(QStringLiteral("frm_customers"));
    setWindowTitle(QStringLiteral("Zákazníci"));

    // --- menus
    mnuCustomersNew = action(QStringLiteral("Přidat nového"), &Tfrm_customers::mnuCustomersNewClick);
    mnuCustomersNew->setShortcut(Qt::Key_Insert);
    mnuCustomersEdit = action(QStringLiteral("Upravit"), &Tfrm_customers::mnuCustomersEditClick);
    mnuCustomersShow = action(QStringLiteral("Zobrazit"), &Tfrm_customers::mnuCustomersShowClick);
    mnuCustomersDel = action(QStringLiteral("Smazat"), &Tfrm_customers::mnuCustomersDelClick);
    mnuCustomersDel->setShortcut(Qt::Key_Delete);
    mnuCustomersEmail = action(QStringLiteral("Poslat e-mail"), &Tfrm_customers::mnuCustomersEmailClick);
    mnuCustomersEmail->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    mnuCustomersWeb = action(QStringLiteral("Navštívit www stránky"), &Tfrm_customers::mnuCustomersWebClick);
    mnuCustomersWeb->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    Export1 = action(QStringLiteral("Export"), &Tfrm_customers::Export1Click);
    mnuZalozka1 = action(QStringLiteral("Seznam zákazníků"), &Tfrm_customers::mnuZalozka1Click);
    mnuZalozka2 = action(QStringLiteral("Grafy"), &Tfrm_customers::mnuZalozka2Click);
    m_tabs = new QActionGroup(this);
    for (QAction *item : {mnuZalozka1, mnuZalozka2}) {
        item->setCheckable(true);
        m_tabs->addAction(item);
    }
    mnuZalozka1->setChecked(true);

    mnuCustomersBar = new QMenuBar(this);
    mnuCustomers = mnuCustomersBar->addMenu(QStringLiteral("Zákazníci"));
    mnuBookmark = new QMenu(QStringLiteral("Záložky"), this);
    mnuBookmark->addActions({mnuZalozka1, mnuZalozka2});
    PopupMenuCustomers = new QMenu(this);
    for (QMenu *menu : {mnuCustomers, PopupMenuCustomers}) {
        menu->addActions({mnuCustomersNew, mnuCustomersEdit, mnuCustomersShow, mnuCustomersDel});
        menu->addSeparator();
        menu->addActions({mnuCustomersEmail, mnuCustomersWeb});
        menu->addSeparator();
        menu->addMenu(mnuBookmark);
    }
    mnuCustomers->addSeparator();
    mnuCustomers->addAction(Export1);
    // The shortcuts work wherever the focus is inside the window.
    addActions({mnuCustomersNew, mnuCustomersEdit, mnuCustomersShow, mnuCustomersDel, mnuCustomersEmail,
                mnuCustomersWeb});

    // --- tabs
    PageControl = new QTabWidget(this);
    TabSheet1 = new QWidget(PageControl);
    TabSheet2 = new QWidget(PageControl);
    PageControl->addTab(TabSheet1, mnuZalozka1->text());
    PageControl->addTab(TabSheet2, mnuZalozka2->text());
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (QAction *item = m_tabs->actions().value(index))
            item->setChecked(true);
        if (index == 1 && m_chartsStale)
            refreshCharts();
    });
    buildGrid();
    buildCharts();

    // --- status bar
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusPanel1->setContentsMargins(0, 0, 6, 0);
    StatusBar1->addWidget(StatusPanel0, 1);
    StatusBar1->addPermanentWidget(StatusPanel1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(mnuCustomersBar);
    layout->addWidget(PageControl, 1);
    layout->addWidget(StatusBar1);

    connect(Lists, &TCustomersLists::Reopened, this, [this] {
        m_chartsStale = true;
        updateStatus();
    });
    // After a reload the charts shown follow the new data.
    connect(&main, &TDataModule_main::DataRefreshed, this, [this] {
        if (m_chartsStale)
            refreshCharts();
    });

    // Texts until the language file is loaded.
    for (int i = 1; i < ColumnCount; ++i)
        m_titleTemplates.insert(CustomersColumnFields.at(i), CustomersColumnKeys.at(i));
    m_graf1 = QStringLiteral("10 nejvýnosnějších zákazníků");
    m_graf2 = QStringLiteral("10 zákazníků s nejvíce vypůjčkami");

    ZobrazVybraneSloupce();
    SetConnectedState(Settings.Database.Connected);
    resize(760, 480);
}

QAction *Tfrm_customers::action(const QString &text, void (Tfrm_customers::*handler)())
{
    auto *item = new QAction(text, this);
    item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(item, &QAction::triggered, this, handler);
    return item;
}

void Tfrm_customers::buildGrid()
{
    gridCustomers = NewListGrid(QStringLiteral("gridCustomers"), Lists->IBCustomers, TabSheet1);
    QHeaderView *header = gridCustomers->horizontalHeader();

    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) {
        const int column = CustomersColumnFields.indexOf(Lists->IBCustomers->record().fieldName(logical));
        if (column >= 0)
            gridCustomersTitleClick(column);
    });
    connect(header, &QHeaderView::sectionResized, this,
            [this](int logical, int, int newSize) { columnResized(logical, newSize); });
    TCustomersListModel *model = Lists->IBCustomers;
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { rememberCurrent(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        restoreCurrent();
        updateStatus();
    });
    connect(gridCustomers->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateStatus(); });
    connect(gridCustomers, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            gridDblClick();
    });

    gridCustomers->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridCustomers, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (!mnuCustomers->isEnabled())
            return;
        const QModelIndex under = gridCustomers->indexAt(pos);
        if (under.isValid())
            gridCustomers->selectionModel()->setCurrentIndex(
                under, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        PopupMenuCustomers->popup(gridCustomers->viewport()->mapToGlobal(pos));
    });

    auto *layout = new QVBoxLayout(TabSheet1);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(gridCustomers);
}

void Tfrm_customers::buildCharts()
{
    checkFiltrGraf = new QCheckBox(
        QStringLiteral("Zobrazovat grafy pro všechny zákazníky (bez ohledu na nastavený filtr)"), TabSheet2);
    checkFiltrGraf->setObjectName(QStringLiteral("checkFiltrGraf"));
    connect(checkFiltrGraf, &QCheckBox::clicked, this, &Tfrm_customers::checkFiltrGrafClick);

    DBChart1 = NewTopTenChartView(QStringLiteral("DBChart1"), TabSheet2);
    DBChart2 = NewTopTenChartView(QStringLiteral("DBChart2"), TabSheet2);

    auto *charts = new QHBoxLayout;
    charts->addWidget(DBChart1, 1);
    charts->addWidget(DBChart2, 1);
    auto *layout = new QVBoxLayout(TabSheet2);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(checkFiltrGraf);
    layout->addLayout(charts, 1);
}

void Tfrm_customers::SetFilterPanel(Tpanel_zakaznici *panel)
{
    if (m_panel)
        m_panel->disconnect(this);
    m_panel = panel;
    if (panel)
        connect(panel, &Tpanel_zakaznici::FilterChanged, this, &Tfrm_customers::ViewCustomers);
}

// --- the list

void Tfrm_customers::ViewCustomers()
{
    if (!Settings.Database.Connected || !Lists)
        return;
    m_filter = m_panel ? m_panel->Filter() : TCustomersFilter();
    if (CustomersSortExpression(Sort.Field).isEmpty())
        Sort = TCustomersSort();
    // Runs on every keystroke in the filter panel: a lost database disconnects, the typed
    // filter stays and applies again after the reconnection.
    if (RunDatabaseWork([&] { Lists->Open(m_filter, Sort); }))
        refreshCharts();
}

void Tfrm_customers::gridCustomersTitleClick(int column)
{
    if (column < 0 || column >= ColumnCount)
        return;
    const QString &field = CustomersColumnFields.at(column);
    if (Sort.Field == field) {
        Sort.Desc = !Sort.Desc;
    } else {
        Sort.Field = field;
        Sort.Desc = false;
    }
    ViewCustomers();
    // Closed while disconnected: the arrow still shows what the next opening sorts by.
    applyColumns();
}

void Tfrm_customers::rememberCurrent()
{
    m_keptId = currentId();
}

void Tfrm_customers::restoreCurrent()
{
    TCustomersListModel *model = Lists->IBCustomers;
    if (model->rowCount() == 0)
        return;
    // The customer that was current, when it is among the rows fetched so far; else the first.
    const int row = m_keptId > 0 ? qMax(0, model->KeyRow(m_keptId)) : 0;
    int column = model->FieldColumn(CustomersColumnFields.at(2));
    for (int i = 0; i < ColumnCount; ++i)
        if (m_visible[i]) {
            column = model->FieldColumn(CustomersColumnFields.at(i));
            break;
        }
    gridCustomers->selectionModel()->setCurrentIndex(model->index(row, qMax(0, column)),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int Tfrm_customers::currentRow() const
{
    if (Lists->IBCustomers->rowCount() == 0)
        return -1;
    const QModelIndex current = gridCustomers->currentIndex();
    return current.isValid() ? current.row() : 0;
}

int Tfrm_customers::currentId() const
{
    return Lists->IBCustomers->Key(currentRow());
}

QVariant Tfrm_customers::currentValue(const QString &field) const
{
    return Lists->IBCustomers->Value(currentRow(), field);
}

void Tfrm_customers::updateStatus()
{
    if (!Settings.Database.Connected) {
        StatusPanel0->clear();
        StatusPanel1->clear();
        return;
    }
    StatusPanel0->setText(QStringLiteral(" ") + STR_ZAKAZNIKU_CELKEM + QStringLiteral(" ")
                          + QString::number(Lists->TotalCount()));
    const int row = currentRow();
    StatusPanel1->setText(FormatTemplate(LanguageString.STR_RECORD_NUM_OF,
                                         {QString::number(row + 1), QString::number(Lists->FilteredCount())}));
}

// --- columns

void Tfrm_customers::ZobrazVybraneSloupce()
{
    for (int i = 0; i < ColumnCount; ++i) {
        m_visible[i] = Settings.CustomersColumns.IsVisible(i);
        m_widths[i] = StoredWidth(Settings.CustomersColumns.Width[i]);
    }
    updateTitles();
}

void Tfrm_customers::applyColumns()
{
    TCustomersListModel *model = Lists->IBCustomers;
    const QSqlRecord record = model->record();
    if (record.isEmpty())
        return;
    const QScopedValueRollback<bool> applying(m_applying, true);
    QHeaderView *header = gridCustomers->horizontalHeader();
    QList<bool> shown(record.count(), false);
    for (int i = 0; i < ColumnCount; ++i) {
        const int logical = record.indexOf(CustomersColumnFields.at(i));
        if (logical < 0)
            continue;
        header->moveSection(header->visualIndex(logical), i);
        SizeColumn(gridCustomers, logical, m_widths[i], CustomersColumnTypical.at(i));
        shown[logical] = m_visible[i];
    }
    // ID, the delivery addresses, the notes, the colour and the other columns stay hidden.
    for (int logical = 0; logical < record.count(); ++logical)
        header->setSectionHidden(logical, !shown[logical]);
    header->setSortIndicator(record.indexOf(Sort.Field), Sort.Desc ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void Tfrm_customers::columnResized(int logical, int newSize)
{
    if (m_applying || newSize <= 0)
        return;
    const int column = CustomersColumnFields.indexOf(Lists->IBCustomers->record().fieldName(logical));
    if (column >= 0)
        m_widths[column] = newSize;
}

void Tfrm_customers::UlozSloupce()
{
    for (int i = 0; i < ColumnCount; ++i) {
        Settings.CustomersColumns.View[i] = m_visible[i] ? QStringLiteral("True") : QStringLiteral("False");
        // A hidden column keeps the width it had; a column the user never sized stores no
        // width, so it keeps fitting its title and content in whichever language.
        if (m_visible[i] && m_widths[i] > 0)
            Settings.CustomersColumns.Width[i] = QString::number(m_widths[i]);
    }
}

void Tfrm_customers::updateTitles()
{
    QHash<QString, QString> titles = m_titleTemplates;
    QString &earned = titles[QStringLiteral("VYDELANO")];
    earned = FormatTemplate(earned, {Settings.Currency});
    titles.insert(CustomersColumnFields.first(), QString());
    Lists->IBCustomers->SetTitles(titles);
    // Columns without a stored width fit the new titles.
    applyColumns();
}

// --- state and texts

void Tfrm_customers::SetConnectedState(bool connected)
{
    mnuCustomers->setEnabled(connected);
    for (QAction *item : {mnuCustomersNew, mnuCustomersEdit, mnuCustomersShow, mnuCustomersDel, mnuCustomersEmail,
                          mnuCustomersWeb, Export1})
        item->setEnabled(connected);
    updateStatus();
    if (!connected)
        refreshCharts();
}

void Tfrm_customers::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const auto text = [&](const char *key) { return file.Text(section, QLatin1String(key)); };
    setWindowTitle(text("Caption"));
    mnuCustomers->setTitle(text("mnuMain"));
    mnuCustomersNew->setText(text("mnuAdd"));
    mnuCustomersEdit->setText(text("mnuEdit"));
    mnuCustomersShow->setText(text("mnuShow"));
    mnuCustomersDel->setText(text("mnuDel"));
    mnuCustomersEmail->setText(text("mnuEmail"));
    mnuCustomersWeb->setText(text("mnuWeb"));
    Export1->setText(text("mnuExport"));
    mnuBookmark->setTitle(text("mnuBookmark"));
    mnuZalozka1->setText(text("mnuBookmark1"));
    mnuZalozka2->setText(text("mnuBookmark2"));
    PageControl->setTabText(0, mnuZalozka1->text());
    PageControl->setTabText(1, mnuZalozka2->text());
    checkFiltrGraf->setText(text("GrafNoFiltr"));
    m_graf1 = text("Graf1Caption");
    m_graf2 = text("Graf2Caption");
    m_grafYPocet = file.Text(QStringLiteral("CommonStrings"), QStringLiteral("STR_GRAF_Y_POCET"));

    STR_ZAKAZNIKU_CELKEM = text("STR_ZAKAZNIKU_CELKEM");
    STR_DEL_ZAK1 = text("STR_DEL_ZAK1");
    STR_DEL_ZAK2 = text("STR_DEL_ZAK2");
    STR_DEL_ZAK_ERR = text("STR_DEL_ZAK_ERR");
    STR_WARNINGDEL = text("STR_WARNINGDEL");
    STR_NOEMAIL = text("STR_NOEMAIL");
    STR_NOWEB = text("STR_NOWEB");

    // The rental-out mark (column 0) has no title.
    for (int i = 1; i < ColumnCount; ++i)
        m_titleTemplates.insert(CustomersColumnFields.at(i),
                                file.Text(QStringLiteral("CustomersColumn"), CustomersColumnKeys.at(i)));
    updateTitles();
    updateStatus();
    m_chartsStale = true;
    refreshCharts();
}

// --- commands

void Tfrm_customers::openEditor(const QString &mode, int id)
{
    if (!OpenEditor || m_editorOpen)
        return;
    const QScopedValueRollback<bool> open(m_editorOpen, true);
    OpenEditor(mode, id);
}

void Tfrm_customers::mnuCustomersNewClick()
{
    if (LoginRequiredRefused())
        return;
    openEditor(QStringLiteral("INSERT"), 0);
}

void Tfrm_customers::mnuCustomersEditClick()
{
    if (LoginRequiredRefused())
        return;
    if (currentRow() < 0)
        return;
    openEditor(QStringLiteral("EDIT"), currentId());
}

void Tfrm_customers::mnuCustomersShowClick()
{
    if (currentRow() < 0)
        return;
    openEditor(QStringLiteral("SHOW"), currentId());
}

void Tfrm_customers::gridDblClick()
{
    if (!mnuCustomers->isEnabled())
        return;
    // Editing when the user may change data, else viewing.
    if (MayChangeData())
        mnuCustomersEditClick();
    else
        mnuCustomersShowClick();
}

void Tfrm_customers::mnuCustomersDelClick()
{
    if (LoginRequiredRefused())
        return;
    if (currentRow() < 0 || !DeleteCustomer)
        return;
    const int id = currentId();
    // A customer with a rental out is deleted too, after the warning: the rental keeps the
    // customer's details.
    if (currentValue(QStringLiteral("AKT_PUJC")).toInt() > 0)
        Dialogs().ShowText(STR_WARNINGDEL);
    if (!Dialogs().Ask(STR_DEL_ZAK1, STR_DEL_ZAK2))
        return;
    // One transaction (nothing stays written when it fails); the list comes back with the
    // database event.
    try {
        DeleteCustomer(id);
    } catch (const EDatabaseError &error) {
        ShowFailure(STR_DEL_ZAK_ERR, error);
    }
}

void Tfrm_customers::mnuCustomersEmailClick()
{
    if (currentRow() < 0)
        return;
    const QString address = MailtoUrl(currentValue(QStringLiteral("EMAIL")).toString());
    if (address.isEmpty())
        Dialogs().ShowText(STR_NOEMAIL);
    else
        Dialogs().OpenUrl(address);
}

void Tfrm_customers::mnuCustomersWebClick()
{
    if (currentRow() < 0)
        return;
    const QString address = WebUrl(currentValue(QStringLiteral("WEB")).toString());
    if (address.isEmpty())
        Dialogs().ShowText(STR_NOWEB);
    else
        Dialogs().OpenUrl(address);
}

void Tfrm_customers::Export1Click()
{
    if (!Settings.Database.Connected)
        return;
    ExportView(gridCustomers, windowTitle());
}

void Tfrm_customers::selectTab(int index)
{
    PageControl->setCurrentIndex(index);
    m_tabs->actions().at(index)->setChecked(true);
}

void Tfrm_customers::mnuZalozka1Click()
{
    selectTab(0);
}

void Tfrm_customers::mnuZalozka2Click()
{
    selectTab(1);
}

// --- charts

void Tfrm_customers::checkFiltrGrafClick()
{
    m_chartsStale = true;
    refreshCharts();
}

void Tfrm_customers::refreshCharts()
{
    if (!Settings.Database.Connected) {
        DrawTopTen(DBChart1, {}, m_graf1, Settings.Currency);
        DrawTopTen(DBChart2, {}, m_graf2, m_grafYPocet);
        m_chartsStale = true;
        return;
    }
    // Only the tab shown is drawn: every keystroke in the panel rebuilds the list.
    if (PageControl->currentIndex() != 1) {
        m_chartsStale = true;
        return;
    }
    const TCustomersFilter *filter = checkFiltrGraf->isChecked() ? nullptr : &m_filter;
    QList<TCustomersChartItem> earned, rented;
    if (!RunDatabaseWork([&] {
            earned = CustomersTopTen(TCustomersChart::Vydelano, filter);
            rented = CustomersTopTen(TCustomersChart::PocetPronajmu, filter);
        }))
        return;
    m_chartsStale = false;
    DrawTopTen(DBChart1, earned, m_graf1, Settings.Currency);
    DrawTopTen(DBChart2, rented, m_graf2, m_grafYPocet);
}
