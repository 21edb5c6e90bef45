/*
 * TListGrid binds a grid to a list's governed fields. Visible and Widths are indexed by position
 * in Fields, while the header works with the model's logical columns; governed and record.indexOf
 * translate between the two by field name. Each model reset reapplies column order, widths,
 * visibility and the sort arrow. After KeepCurrent, it also puts the cursor back on the row whose
 * key was current before the reset. TListWindow is the shell around such grids: tabs mirrored by
 * checkable bookmark actions, one action set shown in both the menu bar and the grids' popup, a
 * status bar with counts, and two top-ten charts redrawn only when stale and visible. The build
 * steps go in order: addTab before buildMenus, buildMenus before addList, and buildStatusBar
 * before layOut.
 */
#include "app/listwindow.h"
#include "app/changeright.h"
#include "app/chartview.h"
#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/texttemplate.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QActionGroup>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// --- TListGrid

TListGrid::TListGrid(const QString &name, QAbstractItemModel *items, TListModel *rows, const QStringList &fields,
                     const QList<TTypical> &typical, QWidget *parent)
    : QObject(parent), Grid(NewListGrid(name, items, parent)), Rows(rows), Fields(fields), m_items(items),
      m_typical(typical)
{
    QHeaderView *header = Grid->horizontalHeader();
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) {
        // Clicks on titles of columns outside Fields are not reported.
        const int column = governed(logical);
        if (column >= 0)
            emit TitleClicked(column);
    });
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        const int column = governed(logical);
        // Resizes made by ApplyColumns and ResizeColumn are skipped through m_applying. A size of
        // 0, as for a hidden column, is skipped so the stored width survives hiding.
        if (m_applying || size <= 0 || column < 0)
            return;
        Widths[column] = size;
        emit ColumnResized(column, size);
    });
    connect(items, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The key is read while the old rows still exist; after the reset the same row number may
        // hold another record.
        if (m_keepCurrent)
            m_keptKey = CurrentKey();
    });
    connect(items, &QAbstractItemModel::modelReset, this, [this] {
        // The reset may bring a new field set, so order, widths and visibility are reapplied
        // before the cursor is restored, and listeners of Reopened see the finished grid.
        ApplyColumns();
        if (m_keepCurrent)
            restoreCurrent();
        emit Reopened();
    });
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // Double-clicks outside any row are ignored.
        if (index.isValid())
            emit RowActivated();
    });
}

int TListGrid::governed(int logical) const
{
    // Returns -1 for a model column whose field is not in Fields.
    return Fields.indexOf(Rows->Fields().fieldName(logical));
}

void TListGrid::LoadColumns(const TParamsColumn &stored)
{
    for (int i = 0; i < Fields.size(); ++i) {
        Visible[i] = stored.IsVisible(i);
        // A missing or unreadable width becomes 0, so ApplyColumns gives the column its
        // first-start width.
        Widths[i] = StoredWidth(stored.Width[i]);
    }
}

void TListGrid::SaveColumns(TParamsColumn &stored) const
{
    for (int i = 0; i < Fields.size(); ++i) {
        stored.View[i] = Visible[i] ? QStringLiteral("True") : QStringLiteral("False");
        // A hidden column, or one without a known width, keeps whatever width was stored before.
        if (Visible[i] && Widths[i] > 0)
            stored.Width[i] = QString::number(Widths[i]);
    }
}

void TListGrid::SetSort(QString *field, bool *desc)
{
    // The pointers are kept, not copied, so they must outlive the grid. ClickSort needs them set,
    // and ApplyColumns shows the arrow only when they are.
    m_sortField = field;
    m_sortDesc = desc;
}

void TListGrid::ClickSort(int column)
{
    const QString &field = Fields.at(column);
    // Clicking the sorted column flips its direction; any other column becomes the sort field,
    // ascending first.
    if (*m_sortField == field) {
        *m_sortDesc = !*m_sortDesc;
    } else {
        *m_sortField = field;
        *m_sortDesc = false;
    }
}

void TListGrid::ApplyColumns()
{
    // Prepare, when set, runs before the fields are read.
    if (Prepare)
        Prepare();
    const QSqlRecord record = Rows->Fields();
    // A closed list has no fields and leaves the header as it is.
    if (record.isEmpty())
        return;
    // The resizes below must not be recorded as user resizes.
    const QScopedValueRollback<bool> applying(m_applying, true);
    QHeaderView *header = Grid->horizontalHeader();
    QList<bool> shown(record.count(), false);
    for (int i = 0; i < Fields.size(); ++i) {
        const int logical = record.indexOf(Fields.at(i));
        if (logical < 0)
            continue;
        // Each governed field present in the record moves to visual position i, its place in
        // Fields, so the columns show in Fields order.
        header->moveSection(header->visualIndex(logical), i);
        SizeColumn(Grid, logical, Widths[i], m_typical.at(i));
        shown[logical] = Visible[i];
    }
    for (int logical = 0; logical < record.count(); ++logical)
        header->setSectionHidden(logical, !shown[logical]);
    // The arrow goes on the logical column of the sort field, pointing down when *m_sortDesc is
    // set.
    if (m_sortField)
        header->setSortIndicator(record.indexOf(*m_sortField), *m_sortDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TListGrid::ResizeColumn(int column, int size)
{
    // The width is stored even when the field is absent from the current record, so the next
    // ApplyColumns uses it.
    Widths[column] = size;
    const int logical = Rows->Fields().indexOf(Fields.at(column));
    if (logical < 0)
        return;
    // The guard keeps this resize from coming back as ColumnResized.
    const QScopedValueRollback<bool> applying(m_applying, true);
    Grid->horizontalHeader()->resizeSection(logical, size);
}

void TListGrid::KeepCurrent(int home)
{
    m_keepCurrent = true;
    // `home` is a position in Fields.
    m_home = home;
}

void TListGrid::restoreCurrent()
{
    if (m_items->rowCount() == 0)
        return;
    // A kept key not among the fetched rows (KeyRow gives -1), or no kept key at all, falls back
    // to the first row.
    const int row = m_keptKey > 0 ? qMax(0, Rows->KeyRow(m_keptKey)) : 0;
    const QSqlRecord record = Rows->Fields();
    int column = record.indexOf(Fields.at(m_home));
    // The first visible governed column takes the cursor, and the home column is used only when
    // none is visible. A field absent from the record gives column 0.
    for (int i = 0; i < Fields.size(); ++i)
        if (Visible[i]) {
            column = record.indexOf(Fields.at(i));
            break;
        }
    Grid->selectionModel()->setCurrentIndex(m_items->index(row, qMax(0, column)),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int TListGrid::CurrentRow() const
{
    // An empty list gives -1, and TListModel's Key turns that into key 0.
    if (m_items->rowCount() == 0)
        return -1;
    const QModelIndex current = Grid->currentIndex();
    // When there are rows but no current cell, the first row counts as current.
    return current.isValid() ? current.row() : 0;
}

int TListGrid::CurrentKey() const
{
    return Rows->Key(CurrentRow());
}

QVariant TListGrid::CurrentValue(const QString &field) const
{
    return Rows->Value(CurrentRow(), field);
}

void TListGrid::SetPopupMenu(QMenu *menu, QMenu *enabledBy)
{
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this, [this, menu, enabledBy](const QPoint &pos) {
        // The popup opens only while enabledBy is enabled; addList passes the main menu for it.
        if (!enabledBy->isEnabled())
            return;
        const QModelIndex under = Grid->indexAt(pos);
        // A right-click on a row makes that row current first, so the commands act on the row
        // under the mouse; on empty space, the current row stays.
        if (under.isValid())
            Grid->selectionModel()->setCurrentIndex(under, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        menu->popup(Grid->viewport()->mapToGlobal(pos));
    });
}

// --- TListWindow

TListWindow::TListWindow(QWidget *parent) : QWidget(parent)
{
    PageControl = new QTabWidget(this);
    m_tabs = new QActionGroup(this);
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        // This keeps the bookmark actions in step however the tab changes.
        if (QAction *item = m_tabs->actions().value(index))
            item->setChecked(true);
        // The charts tab is redrawn on entry only if something changed while it was hidden.
        if (index == m_chartsTab && m_chartsStale)
            refreshCharts();
    });
    resize(760, 480);
}

QAction *TListWindow::newAction(const QString &text)
{
    auto *item = new QAction(text, this);
    // Shortcuts fire only while the focus is inside this window, so each window's keys act on that
    // window alone.
    item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return item;
}

void TListWindow::buildMenus(QMenuBar *&bar, QMenu *&menu, QMenu *&popup, const QString &title,
                             const QList<QList<QAction *>> &groups)
{
    bar = new QMenuBar(this);
    menu = bar->addMenu(title);
    mnuBookmark = new QMenu(QStringLiteral("Záložky"), this);
    // This takes the bookmark actions that exist now, so every addTab must come before it.
    mnuBookmark->addActions(m_tabs->actions());
    popup = new QMenu(this);
    // Both menus get the same groups, each followed by a separator, and then the bookmark submenu.
    for (QMenu *each : {menu, popup}) {
        for (const QList<QAction *> &group : groups) {
            each->addActions(group);
            each->addSeparator();
        }
        each->addMenu(mnuBookmark);
    }
    // The shortcuts work wherever the focus is inside the window.
    for (const QList<QAction *> &group : groups)
        addActions(group);
    // These are kept for addList, enableCommands and gridDblClick.
    m_menu = menu;
    m_popup = popup;
}

QWidget *TListWindow::addTab(QAction *bookmark)
{
    auto *page = new QWidget(PageControl);
    PageControl->addTab(page, bookmark->text());
    bookmark->setCheckable(true);
    m_tabs->addAction(bookmark);
    // Only the first tab's bookmark starts checked; the exclusive action group keeps one checked
    // at a time.
    bookmark->setChecked(PageControl->count() == 1);
    return page;
}

void TListWindow::selectTab(int index)
{
    PageControl->setCurrentIndex(index);
    m_tabs->actions().at(index)->setChecked(true);
}

void TListWindow::layOut(QMenuBar *bar)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(bar);
    layout->addWidget(PageControl, 1);
    // The status bar appears only if buildStatusBar ran before.
    if (StatusBar1)
        layout->addWidget(StatusBar1);
}

void TListWindow::tabTexts(const TLanguageFile &file, const QString &section)
{
    mnuBookmark->setTitle(file.Text(section, QStringLiteral("mnuBookmark")));
    const QList<QAction *> bookmarks = m_tabs->actions();
    for (int i = 0; i < bookmarks.size(); ++i) {
        // The bookmark keys are numbered from 1, in tab order.
        bookmarks[i]->setText(file.Text(section, QStringLiteral("mnuBookmark%1").arg(i + 1)));
        PageControl->setTabText(i, bookmarks[i]->text());
    }
}

void TListWindow::addList(TListGrid *list)
{
    connect(list, &TListGrid::RowActivated, this, &TListWindow::gridDblClick);
    list->SetPopupMenu(m_popup, m_menu);
}

void TListWindow::enableCommands(bool connected, const QList<QAction *> &commands)
{
    // The main menu's enabled state also gates double-clicks and the popup.
    m_menu->setEnabled(connected);
    for (QAction *item : commands)
        item->setEnabled(connected);
    updateStatus();
    // Once the connection is gone, the charts are emptied.
    if (!connected && m_chartsTab >= 0)
        refreshCharts();
}

void TListWindow::gridDblClick()
{
    // Nothing happens while the commands are disabled.
    if (!m_menu->isEnabled())
        return;
    // Editing when the user may change data, else viewing.
    if (MayChangeData())
        editRow();
    else
        showRow();
}

void TListWindow::openEditor(const QString &mode, int id)
{
    // While an editor is open, further requests, such as another double-click, are dropped; the
    // rollback resets the flag when OpenEditor returns.
    if (!OpenEditor || m_editorOpen)
        return;
    const QScopedValueRollback<bool> open(m_editorOpen, true);
    OpenEditor(mode, id);
}

// --- status bar

void TListWindow::buildStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusPanel1->setContentsMargins(0, 0, 6, 0);
    // The left panel stretches over the free width; the right one holds the record position.
    StatusBar1->addWidget(StatusPanel0, 1);
    StatusBar1->addPermanentWidget(StatusPanel1);
}

void TListWindow::showCounts(const QString &totalText, int total, const TListGrid *list, int filtered)
{
    // Without a connection, both panels are emptied.
    if (!Settings.Database.Connected) {
        StatusPanel0->clear();
        StatusPanel1->clear();
        return;
    }
    StatusPanel0->setText(QStringLiteral(" ") + totalText + QStringLiteral(" ") + QString::number(total));
    // The position is CurrentRow plus one, so an empty list shows 0 of `filtered`.
    StatusPanel1->setText(FormatTemplate(LanguageString.STR_RECORD_NUM_OF,
                                         {QString::number(list->CurrentRow() + 1), QString::number(filtered)}));
}

// --- charts

void TListWindow::buildCharts(int tab, const QString &allText, bool secondFirst, bool money1, bool money2,
                              TDataModule_main &main)
{
    m_chartsTab = tab;
    // A true flag labels that chart in the currency; otherwise it uses the count unit.
    m_chartMoney[0] = money1;
    m_chartMoney[1] = money2;
    QWidget *page = PageControl->widget(tab);
    checkFiltrGraf = new QCheckBox(allText, page);
    checkFiltrGraf->setObjectName(QStringLiteral("checkFiltrGraf"));
    connect(checkFiltrGraf, &QCheckBox::clicked, this, &TListWindow::checkFiltrGrafClick);

    DBChart1 = NewTopTenChartView(QStringLiteral("DBChart1"), page);
    DBChart2 = NewTopTenChartView(QStringLiteral("DBChart2"), page);

    auto *charts = new QHBoxLayout;
    // secondFirst only swaps the charts on screen; DBChart1 still draws the first list.
    charts->addWidget(secondFirst ? DBChart2 : DBChart1, 1);
    charts->addWidget(secondFirst ? DBChart1 : DBChart2, 1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(checkFiltrGraf);
    layout->addLayout(charts, 1);

    // After a reload the charts shown follow the new data.
    connect(&main, &TDataModule_main::DataRefreshed, this, [this] {
        // Only charts already marked stale are redrawn, and refreshCharts draws them only if their
        // tab is shown.
        if (m_chartsStale)
            refreshCharts();
    });
}

void TListWindow::chartTexts(const QString &title1, const QString &title2, const QString &countUnit)
{
    m_chartTitle[0] = title1;
    m_chartTitle[1] = title2;
    m_countUnit = countUnit;
    // The new titles take effect at the next draw.
    m_chartsStale = true;
}

// This definition fills neither list, so the charts drawn from it are empty.
void TListWindow::readCharts(bool, QList<TTopTenItem> &, QList<TTopTenItem> &)
{
}

void TListWindow::listReopened()
{
    // The list was rebuilt, so the charts no longer match it.
    m_chartsStale = true;
    updateStatus();
}

void TListWindow::checkFiltrGrafClick()
{
    // Switching between all rows and the filtered ones redraws at once.
    m_chartsStale = true;
    refreshCharts();
}

void TListWindow::drawCharts(const QList<TTopTenItem> &first, const QList<TTopTenItem> &second)
{
    const QList<TTopTenItem> items[] = {first, second};
    QChartView *const views[] = {DBChart1, DBChart2};
    // The first list goes to DBChart1 and the second to DBChart2, each with its own title and
    // unit.
    for (int i = 0; i < 2; ++i)
        DrawTopTen(views[i], items[i], m_chartTitle[i], m_chartMoney[i] ? Settings.Currency : m_countUnit);
}

void TListWindow::refreshCharts()
{
    if (!Settings.Database.Connected) {
        // Without a connection the charts are drawn empty and left stale, so they are read again
        // after reconnecting.
        drawCharts({}, {});
        m_chartsStale = true;
        return;
    }
    // Only the tab shown is drawn: every keystroke in the filter panel rebuilds the list.
    if (PageControl->currentIndex() != m_chartsTab) {
        m_chartsStale = true;
        return;
    }
    QList<TTopTenItem> first, second;
    // readCharts runs inside RunDatabaseWork; if that fails, nothing is drawn and the charts stay
    // stale.
    if (!RunDatabaseWork([&] { readCharts(checkFiltrGraf->isChecked(), first, second); }))
        return;
    m_chartsStale = false;
    drawCharts(first, second);
}
