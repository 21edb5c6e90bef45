#include "goods/goods.h"
#include "app/clock.h"

#include "app/chartview.h"
#include "app/listgrid.h"
#include "app/datamod_main.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/language.h"
#include "data/datmod_znozi.h"
#include "goods/controldue.h"
#include "goods/panelZbozi.h"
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
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
const QString section = QStringLiteral("frmGoods");

QString yesText()
{
    return LanguageString.btnYes.isEmpty() ? QStringLiteral("Ano") : LanguageString.btnYes;
}

QString noText()
{
    return LanguageString.btnNo.isEmpty() ? QStringLiteral("Ne") : LanguageString.btnNo;
}

} // namespace

Tfrm_goods::Tfrm_goods(TDataModule_main &main, QWidget *parent)
    : QWidget(parent), Lists(new TGoodsLists(main))
{
    setObjectName(QStringLiteral("frm_goods"));
    setWindowTitle(QStringLiteral("Zboží"));

    // --- menus
    mnuGoodsNew = action(QStringLiteral("Přidat nové"), &Tfrm_goods::mnuGoodsNewClick);
    mnuGoodsNew->setShortcut(Qt::Key_Insert);
    mnuGoodsEdit = action(QStringLiteral("Upravit"), &Tfrm_goods::mnuGoodsEditClick);
    mnuGoodsShow = action(QStringLiteral("Zobrazit"), &Tfrm_goods::mnuGoodsShowClick);
    mnuGoodsDel = action(QStringLiteral("Smazat"), &Tfrm_goods::mnuGoodsDelClick);
    mnuGoodsDel->setShortcut(Qt::Key_Delete);
    mnuZalozka1 = action(QStringLiteral("Seznam zboží"), &Tfrm_goods::mnuZalozka1Click);
    mnuZalozka2 = action(QStringLiteral("Grafy"), &Tfrm_goods::mnuZalozka2Click);
    m_tabs = new QActionGroup(this);
    for (QAction *item : {mnuZalozka1, mnuZalozka2}) {
        item->setCheckable(true);
        m_tabs->addAction(item);
    }
    mnuZalozka1->setChecked(true);

    mnuGoods = new QMenuBar(this);
    mnuMain = mnuGoods->addMenu(QStringLiteral("Zboží"));
    mnuBookmark = new QMenu(QStringLiteral("Záložky"), this);
    mnuBookmark->addActions({mnuZalozka1, mnuZalozka2});
    PopupMenuGoods = new QMenu(this);
    for (QMenu *menu : {mnuMain, PopupMenuGoods}) {
        menu->addActions({mnuGoodsNew, mnuGoodsEdit, mnuGoodsShow, mnuGoodsDel});
        menu->addSeparator();
        menu->addMenu(mnuBookmark);
    }
    // The shortcuts work wherever the focus is inside the window.
    addActions({mnuGoodsNew, mnuGoodsEdit, mnuGoodsShow, mnuGoodsDel});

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
    layout->setMenuBar(mnuGoods);
    layout->addWidget(PageControl, 1);
    layout->addWidget(StatusBar1);

    TimerKontroly = new QTimer(this);
    TimerKontroly->setObjectName(QStringLiteral("TimerKontroly"));
    TimerKontroly->setInterval(ReminderDelayMs);
    connect(TimerKontroly, &QTimer::timeout, this, &Tfrm_goods::TimerKontrolyTimer);

    connect(Lists, &TGoodsLists::Reopened, this, [this] {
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
        m_titleTemplates.insert(GoodsColumnFields.at(i), GoodsColumnKeys.at(i));
    m_graf1 = QStringLiteral("10 nejpůjčovanějších zboží");
    m_graf2 = QStringLiteral("10 nejvýnosnějších zboží");

    ZobrazVybraneSloupce();
    SetConnectedState(Settings.Database.Connected);
    resize(760, 480);
}

QAction *Tfrm_goods::action(const QString &text, void (Tfrm_goods::*handler)())
{
    auto *item = new QAction(text, this);
    item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(item, &QAction::triggered, this, handler);
    return item;
}

void Tfrm_goods::buildGrid()
{
    gridGoods = NewListGrid(QStringLiteral("gridGoods"), Lists->IBQZbozi, TabSheet1);
    QHeaderView *header = gridGoods->horizontalHeader();

    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) {
        const int column = GoodsColumnFields.indexOf(Lists->IBQZbozi->record().fieldName(logical));
        if (column >= 0)
            gridGoodsTitleClick(column);
    });
    connect(header, &QHeaderView::sectionResized, this,
            [this](int logical, int, int newSize) { columnResized(logical, newSize); });
    TGoodsListModel *model = Lists->IBQZbozi;
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { rememberCurrent(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        restoreCurrent();
        updateStatus();
    });
    connect(gridGoods->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateStatus(); });
    connect(gridGoods, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            gridDblClick();
    });

    gridGoods->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridGoods, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (!mnuMain->isEnabled())
            return;
        const QModelIndex under = gridGoods->indexAt(pos);
        if (under.isValid())
            gridGoods->selectionModel()->setCurrentIndex(
                under, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        PopupMenuGoods->popup(gridGoods->viewport()->mapToGlobal(pos));
    });

    auto *layout = new QVBoxLayout(TabSheet1);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(gridGoods);
}

void Tfrm_goods::buildCharts()
{
    checkFiltrGraf = new QCheckBox(QStringLiteral("Zobrazovat grafy pro všechno zboží (bez ohledu na nastavený filtr)"),
                                   TabSheet2);
    checkFiltrGraf->setObjectName(QStringLiteral("checkFiltrGraf"));
    connect(checkFiltrGraf, &QCheckBox::clicked, this, &Tfrm_goods::checkFiltrGrafClick);

    DBChart1 = NewTopTenChartView(QStringLiteral("DBChart1"), TabSheet2);
    DBChart2 = NewTopTenChartView(QStringLiteral("DBChart2"), TabSheet2);

    auto *charts = new QHBoxLayout;
    charts->addWidget(DBChart2, 1);
    charts->addWidget(DBChart1, 1);
    auto *layout = new QVBoxLayout(TabSheet2);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(checkFiltrGraf);
    layout->addLayout(charts, 1);
}

void Tfrm_goods::SetFilterPanel(Tpanel_zbozi *panel)
{
    if (m_panel)
        m_panel->disconnect(this);
    m_panel = panel;
    if (panel)
        connect(panel, &Tpanel_zbozi::FilterChanged, this, &Tfrm_goods::ViewGoods);
}

// --- the list

void Tfrm_goods::ViewGoods()
{
    if (!Settings.Database.Connected || !Lists)
        return;
    m_filter = m_panel ? m_panel->Filter() : TGoodsFilter();
    if (GoodsSortExpression(Sort.Field).isEmpty())
        Sort = TGoodsSort();
    // Runs on every keystroke in the filter panel: a lost database disconnects, the typed
    // filter stays and applies again after the reconnection.
    if (RunDatabaseWork([&] { Lists->Open(m_filter, Sort); }))
        refreshCharts();
}

void Tfrm_goods::gridGoodsTitleClick(int column)
{
    if (column < 0 || column >= ColumnCount)
        return;
    const QString &field = GoodsColumnFields.at(column);
    if (Sort.Field == field) {
        Sort.Desc = !Sort.Desc;
    } else {
        Sort.Field = field;
        Sort.Desc = false;
    }
    ViewGoods();
    // Closed while disconnected: the arrow still shows what the next opening sorts by.
    applyColumns();
}

void Tfrm_goods::rememberCurrent()
{
    m_keptId = currentId();
}

void Tfrm_goods::restoreCurrent()
{
    TGoodsListModel *model = Lists->IBQZbozi;
    if (model->rowCount() == 0)
        return;
    // The item that was current, when it is among the rows fetched so far; else the first.
    int row = 0;
    const int idColumn = model->FieldColumn(QStringLiteral("ID"));
    if (m_keptId > 0)
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, idColumn).data().toInt() == m_keptId) {
                row = r;
                break;
            }
    int column = model->FieldColumn(GoodsColumnFields.at(3));
    for (int i = 0; i < ColumnCount; ++i)
        if (m_visible[i]) {
            column = model->FieldColumn(GoodsColumnFields.at(i));
            break;
        }
    gridGoods->selectionModel()->setCurrentIndex(model->index(row, column),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int Tfrm_goods::currentRow() const
{
    if (Lists->IBQZbozi->rowCount() == 0)
        return -1;
    const QModelIndex current = gridGoods->currentIndex();
    return current.isValid() ? current.row() : 0;
}

int Tfrm_goods::currentId() const
{
    return Lists->IBQZbozi->Value(currentRow(), QStringLiteral("ID")).toInt();
}

void Tfrm_goods::updateStatus()
{
    if (!Settings.Database.Connected) {
        StatusPanel0->clear();
        StatusPanel1->clear();
        return;
    }
    StatusPanel0->setText(QStringLiteral(" ") + STR_ZBOZI_CELKEM + QStringLiteral(" ") + QString::number(Lists->TotalCount()));
    const int row = currentRow();
    StatusPanel1->setText(FormatTemplate(LanguageString.STR_RECORD_NUM_OF,
                                         {QString::number(row + 1), QString::number(Lists->FilteredCount())}));
}

// --- columns

void Tfrm_goods::ZobrazVybraneSloupce()
{
    for (int i = 0; i < ColumnCount; ++i) {
        m_visible[i] = Settings.GoodsColumns.IsVisible(i);
        m_widths[i] = StoredWidth(Settings.GoodsColumns.Width[i]);
    }
    updateTitles();
}

void Tfrm_goods::applyColumns()
{
    TGoodsListModel *model = Lists->IBQZbozi;
    const QSqlRecord record = model->record();
    if (record.isEmpty())
        return;
    const QScopedValueRollback<bool> applying(m_applying, true);
    QHeaderView *header = gridGoods->horizontalHeader();
    QList<bool> shown(record.count(), false);
    for (int i = 0; i < ColumnCount; ++i) {
        const int logical = record.indexOf(GoodsColumnFields.at(i));
        if (logical < 0)
            continue;
        header->moveSection(header->visualIndex(logical), i);
        SizeColumn(gridGoods, logical, m_widths[i], GoodsColumnTypical.at(i));
        shown[logical] = m_visible[i];
    }
    // ID, codes, descriptions, photo, notes and the colours stay hidden.
    for (int logical = 0; logical < record.count(); ++logical)
        header->setSectionHidden(logical, !shown[logical]);
    header->setSortIndicator(record.indexOf(Sort.Field), Sort.Desc ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void Tfrm_goods::columnResized(int logical, int newSize)
{
    if (m_applying || newSize <= 0)
        return;
    const int column = GoodsColumnFields.indexOf(Lists->IBQZbozi->record().fieldName(logical));
    if (column >= 0)
        m_widths[column] = newSize;
}

void Tfrm_goods::UlozSloupce()
{
    for (int i = 0; i < ColumnCount; ++i) {
        Settings.GoodsColumns.View[i] = m_visible[i] ? QStringLiteral("True") : QStringLiteral("False");
        // A hidden column keeps the width it had; a column the user never sized stores no
        // width, so it keeps fitting its title and content in whichever language.
        if (m_visible[i] && m_widths[i] > 0)
            Settings.GoodsColumns.Width[i] = QString::number(m_widths[i]);
    }
}

void Tfrm_goods::updateTitles()
{
    QHash<QString, QString> titles = m_titleTemplates;
    const QString tariffs[3] = {Settings.Tariffs.Name1, Settings.Tariffs.Name2, Settings.Tariffs.Name3};
    for (int n = 1; n <= 3; ++n) {
        QString &title = titles[QStringLiteral("CENA%1").arg(n)];
        // A named tariff is titled by its name and the currency.
        title = tariffs[n - 1].isEmpty() ? FormatTemplate(title, {Settings.Currency})
                                         : tariffs[n - 1] + QStringLiteral(" ") + Settings.Currency;
    }
    for (const char *field : {"ZALOHA", "VYDELANO"}) {
        QString &title = titles[QLatin1String(field)];
        title = FormatTemplate(title, {Settings.Currency});
    }
    titles.insert(GoodsColumnFields.first(), QString());
    Lists->IBQZbozi->SetTitles(titles);
    // Columns without a stored width fit the new titles.
    applyColumns();
}

// --- state and texts

void Tfrm_goods::SetConnectedState(bool connected)
{
    mnuMain->setEnabled(connected);
    for (QAction *item : {mnuGoodsNew, mnuGoodsEdit, mnuGoodsShow, mnuGoodsDel})
        item->setEnabled(connected);
    updateStatus();
    if (!connected)
        refreshCharts();
}

void Tfrm_goods::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const auto text = [&](const char *key) { return file.Text(section, QLatin1String(key)); };
    setWindowTitle(text("Caption"));
    mnuMain->setTitle(text("mnuMain"));
    mnuGoodsNew->setText(text("mnuAdd"));
    mnuGoodsEdit->setText(text("mnuEdit"));
    mnuGoodsShow->setText(text("mnuShow"));
    mnuGoodsDel->setText(text("mnuDel"));
    mnuBookmark->setTitle(text("mnuBookmark"));
    mnuZalozka1->setText(text("mnuBookmark1"));
    mnuZalozka2->setText(text("mnuBookmark2"));
    PageControl->setTabText(0, mnuZalozka1->text());
    PageControl->setTabText(1, mnuZalozka2->text());
    checkFiltrGraf->setText(text("checkFiltrGraf"));
    m_graf1 = text("Graf1");
    m_graf2 = text("Graf2");
    m_grafYPocet = file.Text(QStringLiteral("CommonStrings"), QStringLiteral("STR_GRAF_Y_POCET"));

    STR_ZBOZI_CELKEM = text("STR_ZBOZI_CELKEM");
    STR_DEL_ZBOZI_TEXT = text("STR_DEL_ZBOZI_TEXT");
    STR_DEL_ZBOZI_CAPT = text("STR_DEL_ZBOZI_CAPT");
    STR_DEL_ZBOZI_ERR = text("STR_DEL_ZBOZI_ERR");
    STR_NODEL1 = text("STR_NODEL1");
    STR_KONTROLA_TEXT = text("STR_KONTROLA_TEXT");
    STR_KONTROLA_CAPT = text("STR_KONTROLA_CAPT");
    STR_KONTROLA_EXP_TEXT = text("STR_KONTROLA_EXP_TEXT");
    STR_KONTROLA_EXP_CAPT = text("STR_KONTROLA_EXP_CAPT");
    STR_KONTROLA_KONEC = text("STR_KONTROLA_KONEC");
    STR_NEW_MSG_TEXT = text("STR_NEW_MSG_TEXT");
    STR_NEW_MSG_CAPT = text("STR_NEW_MSG_CAPT");

    // The rented mark (column 0) has no title.
    for (int i = 1; i < ColumnCount; ++i)
        m_titleTemplates.insert(GoodsColumnFields.at(i), file.Text(QStringLiteral("GoodsColumn"), GoodsColumnKeys.at(i)));
    updateTitles();
    updateStatus();
    m_chartsStale = true;
    refreshCharts();
}

// --- commands

bool Tfrm_goods::editorShowing() const
{
    return m_editorOpen || (EditorShowing && EditorShowing());
}

void Tfrm_goods::openEditor(const QString &mode, int id)
{
    if (!OpenEditor || m_editorOpen)
        return;
    const QScopedValueRollback<bool> open(m_editorOpen, true);
    OpenEditor(mode, id);
}

void Tfrm_goods::mnuGoodsNewClick()
{
    if (LoginRequiredRefused())
        return;
    openEditor(QStringLiteral("INSERT"), 0);
}

void Tfrm_goods::mnuGoodsEditClick()
{
    if (LoginRequiredRefused())
        return;
    if (currentRow() < 0)
        return;
    openEditor(QStringLiteral("EDIT"), currentId());
}

void Tfrm_goods::mnuGoodsShowClick()
{
    if (currentRow() < 0)
        return;
    openEditor(QStringLiteral("SHOW"), currentId());
}

void Tfrm_goods::gridDblClick()
{
    if (!mnuMain->isEnabled())
        return;
    // Editing when the user may change data, else viewing.
    if (MayChangeData())
        mnuGoodsEditClick();
    else
        mnuGoodsShowClick();
}

void Tfrm_goods::mnuGoodsDelClick()
{
    if (LoginRequiredRefused())
        return;
    if (currentRow() < 0)
        return;
    const int id = currentId();
    // An item that is in any rental, out or returned, is never deleted.
    bool inRental = false;
    if (!RunDatabaseWork([&] { inRental = DataModule_zbozi().JeZboziVeVypujcce(id); }))
        return;
    if (inRental) {
        Dialogs().ShowText(STR_NODEL1);
        return;
    }
    if (!Dialogs().Ask(STR_DEL_ZBOZI_TEXT, STR_DEL_ZBOZI_CAPT))
        return;
    // The item goes with its reservations in one transaction (nothing stays written when
    // it fails); the list comes back with the database event.
    bool deleted = false;
    try {
        deleted = DataModule_zbozi().SmazZbozi(id);
    } catch (const EDatabaseError &error) {
        ShowFailure(STR_DEL_ZBOZI_ERR, error);
        return;
    }
    if (!deleted)
        Dialogs().ShowText(STR_NODEL1);
}

void Tfrm_goods::selectTab(int index)
{
    PageControl->setCurrentIndex(index);
    m_tabs->actions().at(index)->setChecked(true);
}

void Tfrm_goods::mnuZalozka1Click()
{
    selectTab(0);
}

void Tfrm_goods::mnuZalozka2Click()
{
    selectTab(1);
}

// --- charts

void Tfrm_goods::checkFiltrGrafClick()
{
    m_chartsStale = true;
    refreshCharts();
}

void Tfrm_goods::refreshCharts()
{
    if (!Settings.Database.Connected) {
        DrawTopTen(DBChart1, {}, m_graf1, m_grafYPocet);
        DrawTopTen(DBChart2, {}, m_graf2, Settings.Currency);
        m_chartsStale = true;
        return;
    }
    // Only the tab shown is drawn: every keystroke in the panel rebuilds the list.
    if (PageControl->currentIndex() != 1) {
        m_chartsStale = true;
        return;
    }
    const TGoodsFilter *filter = checkFiltrGraf->isChecked() ? nullptr : &m_filter;
    QList<TGoodsChartItem> rented, earned;
    if (!RunDatabaseWork([&] {
            rented = GoodsTopTen(TGoodsChart::PocetPujc, filter);
            earned = GoodsTopTen(TGoodsChart::Vydelano, filter);
        }))
        return;
    m_chartsStale = false;
    DrawTopTen(DBChart1, rented, m_graf1, m_grafYPocet);
    DrawTopTen(DBChart2, earned, m_graf2, Settings.Currency);
}

// --- the control reminder

void Tfrm_goods::TimerKontrolyTimer()
{
    TimerKontroly->stop();
    Kontroly();
}

void Tfrm_goods::Kontroly()
{
    if (!Settings.Database.Connected || m_reminding)
        return;
    const QScopedValueRollback<bool> reminding(m_reminding, true);
    const int days = Settings.RemindDays;
    bool ended = !Settings.RemindControls;
    for (int control = 1; control <= 2 && !ended; ++control) {
        QList<TGoodsControl> due;
        if (!RunDatabaseWork([&] { due = GoodsControlsDue(control, Now().addDays(days)); }))
            return;
        for (const TGoodsControl &item : std::as_const(due)) {
            if (!Settings.Database.Connected)
                return;
            if (editorShowing())
                continue;
            const TControlDue state = ControlDue(item.Date, Now(), days);
            QString text, caption;
            if (state.State == TControlState::Expired) {
                text = FormatTemplate(STR_KONTROLA_EXP_TEXT, {item.Nazev, QString::number(control)});
                caption = STR_KONTROLA_EXP_CAPT;
            } else if (state.State == TControlState::DueSoon) {
                text = FormatTemplate(STR_KONTROLA_TEXT, {QString::number(control), item.Nazev, QString::number(state.Days)});
                caption = STR_KONTROLA_CAPT;
            } else {
                continue;
            }
            // Yes opens the item, No goes on with the next one, the third ends the reminder.
            const int answer = Dialogs().Choose(text, caption, {yesText(), noText(), STR_KONTROLA_KONEC}, 1);
            if (answer == 0) {
                // Opened for editing only to a user who may change data, else for viewing.
                openEditor(MayChangeData() ? QStringLiteral("EDIT") : QStringLiteral("SHOW"), item.Id);
            } else if (answer == 2) {
                ended = true;
                break;
            }
        }
    }

    if (!Settings.Database.Connected || !NewMessageCount)
        return;
    const int count = NewMessageCount();
    if (count > 0 && Dialogs().Ask(FormatTemplate(STR_NEW_MSG_TEXT, {QString::number(count)}), STR_NEW_MSG_CAPT)
        && ShowMessages)
        ShowMessages();
}
