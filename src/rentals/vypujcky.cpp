/*
 * The rentals list window: one tab lists rentals that are out, one lists returned rentals, and a
 * third shows a chosen year's monthly sums and counts as a table and a bar chart. Each of the two
 * list entries in m_lists ties a grid to its query model, its sort and the rental state it shows.
 * ViewRents reopens those models from the filter panel and the overdue check box. The commands
 * open the rental editor, or the OpenEditor callback when one is set, on the current list's row.
 * Zobraz rebuilds the overview, and Jazyk swaps every text and then calls Zobraz.
 */
#include "rentals/vypujcky.h"
#include "app/amount.h"
#include "app/changeright.h"
#include "app/chartview.h"
#include "app/datamod_main.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/listgrid.h"
#include "app/registerlook.h"
#include "data/datmod_vypujka.h"
#include "rentals/panelzakazky.h"
#include "rentals/vypujcka.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTableView>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString section = QStringLiteral("frmRents");

// A step of 1, 2 or 5 times a power of ten (at least 1) that splits `maximum` into about five parts.
double niceStep(double maximum)
{
    // The floor of 1 keeps the step at least 1, so an empty year (maximum 0) gets raw 1 and step
    // 1.
    const double raw = qMax(maximum / 5.0, 1.0);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // Example: a maximum of 130 gives raw 26 and power 10, and 10 and 20 are below 26, so the step
    // is 50; a maximum of 37 gives raw 7.4, and since 1, 2 and 5 all fall short, the loop ends and
    // 10 is returned.
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= raw)
            return factor * power;
    return 10.0 * power;
}

// The overview's month, sum and count columns fit their titles and values.
void fitOverview(QTableWidget *grid)
{
    FitGridColumns(grid, {120, 100, 100}, {TTypical::Month, TTypical::Amount, TTypical::Count});
}
} // namespace

Tfrm_vypujcky::Tfrm_vypujcky(TDataModule_main &main, QWidget *parent)
    : TListWindow(parent), Lists(new TRentLists(main))
{
    setObjectName(QStringLiteral("frm_vypujcky"));
    setWindowTitle(QStringLiteral("Zakázky"));
    // Each entry holds its grid (null until makeList creates it), the model, the sort the grid
    // edits and the state the query filters by; index 0 is the out tab and index 1 the returned
    // tab, and ViewRents' modes 1 and 2 are these indices plus one.
    m_lists[0] = {nullptr, Lists->IBQVypujckyP, &SortLend, TRentState::Out};
    m_lists[1] = {nullptr, Lists->IBQVypujckyV, &SortReturn, TRentState::Returned};

    // --- menus and tabs
    mnuRentsNew = action(QStringLiteral("Nová zakázka"), &Tfrm_vypujcky::mnuRentsNewClick);
    mnuRentsNew->setShortcut(Qt::Key_Insert);
    mnuRentsEdit = action(QStringLiteral("Upravit zakázku"), &Tfrm_vypujcky::mnuRentsEditClick);
    mnuRentsShow = action(QStringLiteral("Zobrazit zakázku"), &Tfrm_vypujcky::mnuRentsShowClick);
    mnuRentsDel = action(QStringLiteral("Smazat zakázku"), &Tfrm_vypujcky::mnuRentsDelClick);
    mnuRentsDel->setShortcut(Qt::Key_Delete);
    mnuRentsFaktur = action(QStringLiteral("Vystavit fakturu"), &Tfrm_vypujcky::mnuRentsFakturClick);
    mnuRentsTisk = action(QStringLiteral("Tisk smlouvy"), &Tfrm_vypujcky::mnuRentsTiskClick);
    mnuZalozka1 = action(QStringLiteral("Půjčené"), &Tfrm_vypujcky::mnuZalozka1Click);
    mnuZalozka2 = action(QStringLiteral("Vrácené"), &Tfrm_vypujcky::mnuZalozka2Click);
    mnuZalozka3 = action(QStringLiteral("Přehled"), &Tfrm_vypujcky::mnuZalozka3Click);
    // The tab order matters: activeList and mnuRentsFakturClick read the tab index as the list
    // index, and tab 2 is the overview.
    TabSheet1 = addTab(mnuZalozka1);
    TabSheet2 = addTab(mnuZalozka2);
    TabSheet3 = addTab(mnuZalozka3);
    buildMenus(mnuRents, mnuMain, PopupMenuRents, QStringLiteral("Zakázky"),
               {{mnuRentsNew, mnuRentsEdit, mnuRentsShow, mnuRentsDel}, {mnuRentsFaktur, mnuRentsTisk}});

    // --- the two lists
    makeList(m_lists[0], QStringLiteral("gridRentsLend"), TabSheet1);
    makeList(m_lists[1], QStringLiteral("gridRentsReturn"), TabSheet2);
    gridRentsLend = m_lists[0].grid->Grid;
    gridRentsReturn = m_lists[1].grid->Grid;
    // Over the out-now list: only the rentals past their planned return.
    checkPoTerminu = new QCheckBox(QStringLiteral("Jen vypůjčky po termínu vrácení"), TabSheet1);
    checkPoTerminu->setObjectName(QStringLiteral("checkPoTerminu"));
    checkPoTerminu->setIcon(OverdueIcon());
    // The page's layout is the QVBoxLayout that makeList created just above, so this must run
    // after makeList; inserting at 0 puts the box above the grid.
    qobject_cast<QVBoxLayout *>(TabSheet1->layout())->insertWidget(0, checkPoTerminu);
    // Only the out list (mode 1) is reopened, since the returned list does not use the overdue
    // filter.
    connect(checkPoTerminu, &QCheckBox::toggled, this, [this] { ViewRents(1); });

    // --- overview
    lblRok = new QLabel(QStringLiteral("Rok:"), TabSheet3);
    comboRok = new QComboBox(TabSheet3);
    comboRok->setObjectName(QStringLiteral("comboRok"));
    comboRok->setMinimumContentsLength(6);
    lblRok->setBuddy(comboRok);
    comboTypGrafu = new QComboBox(TabSheet3);
    comboTypGrafu->setObjectName(QStringLiteral("comboTypGrafu"));
    comboTypGrafu->addItems({QStringLiteral("Celková cena"), QStringLiteral("Počet vypůjček")});
    connect(comboRok, &QComboBox::currentIndexChanged, this, &Tfrm_vypujcky::comboRokChange);
    connect(comboTypGrafu, &QComboBox::currentIndexChanged, this, &Tfrm_vypujcky::comboTypGrafuChange);

    // Zobraz and Jazyk write into rows 0 to 12 of this grid (twelve months and the year's total)
    // and expect every cell to hold an item.
    StringGrid = NewMonthGrid(QStringLiteral("StringGrid"), 3, TabSheet3);
    fitOverview(StringGrid);

    Chart = NewChartView(QStringLiteral("Chart"), TabSheet3);
    Chart->chart()->legend()->hide();
    // The filter sees the chart's resizes, so the month labels can be turned when they no longer
    // fit.
    Chart->installEventFilter(this);

    auto *choice = new QHBoxLayout;
    choice->addWidget(lblRok);
    choice->addWidget(comboRok);
    choice->addSpacing(12);
    choice->addWidget(comboTypGrafu);
    choice->addStretch();
    auto *left = new QVBoxLayout;
    left->addLayout(choice);
    left->addWidget(StringGrid);
    left->addStretch();
    auto *overview = new QHBoxLayout(TabSheet3);
    overview->setContentsMargins(4, 4, 4, 4);
    overview->addLayout(left);
    // The chart takes all the width the table and the choice row leave.
    overview->addWidget(Chart, 1);

    layOut(mnuRents);

    // Texts until the language file is loaded.
    for (int i = 0; i < 12; ++i)
        m_months[i] = QString::number(i + 1);
    for (int i = 0; i < ColumnCount; ++i)
        m_titleTemplates.insert(RentsColumnFields.at(i), RentsColumnKeys.at(i));
    updateTitles();
    STR_DEL_VYP1 = QStringLiteral("Opravdu chcete smazat vybranou zakázku?");
    STR_DEL_VYP2 = QStringLiteral("Smazat zakázku");
    STR_DEL_VYP_ERR = QStringLiteral("Zakázku se nepodařilo smazat. Nic nebylo změněno.");

    ZobrazVybraneSloupce();
    // A disconnected start disables the commands and leaves the overview empty.
    SetConnectedState(Settings.Database.Connected);
}

void Tfrm_vypujcky::makeList(TList &list, const QString &name, QWidget *page)
{
    // The grid gets pointers into the list's sort, so a title click changes the same sort object
    // that ViewRents passes to the model.
    list.grid = new TListGrid(name, list.model, RentsColumnFields, RentsColumnTypical, page);
    list.grid->Grid->setAlternatingRowColors(true);
    list.grid->SetSort(&list.sort->Field, &list.sort->Desc);
    list.grid->KeepCurrent(0);
    addList(list.grid);
    // The list is captured by reference; this is sound because it is an element of the member
    // array m_lists, which lives as long as the window.
    connect(list.grid, &TListGrid::TitleClicked, this, [this, &list](int column) { titleClick(list, column); });
    // Both grids show the same columns: a column resized in one is resized in the other.
    connect(list.grid, &TListGrid::ColumnResized, this, [this, &list](int column, int size) {
        for (TList &other : m_lists)
            if (&other != &list)
                other.grid->ResizeColumn(column, size);
    });
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(list.grid->Grid);
}

void Tfrm_vypujcky::SetFilterPanel(Tpanel_zakazky *panel)
{
    // The old panel's connections to this window are dropped first, so a replaced panel no longer
    // reopens the lists; a null panel makes ViewRents use a default filter.
    if (m_panel)
        m_panel->disconnect(this);
    m_panel = panel;
    if (panel)
        connect(panel, &Tpanel_zakazky::FilterChanged, this, [this] { ViewRents(0); });
}

// --- lists

void Tfrm_vypujcky::ViewRents(int mode)
{
    // With no connection, nothing is queried, and the models keep whatever they last showed.
    if (!Settings.Database.Connected || !Lists)
        return;
    // Runs on every keystroke in the filter panel: a lost database disconnects, the typed
    // filter stays and applies again after the reconnection.
    RunDatabaseWork([&] {
        // What the search texts find is worked out once for both lists.
        TRentFilter filter = m_panel ? m_panel->Filter() : TRentFilter();
        filter.Overdue = checkPoTerminu->isChecked();
        const TRentSearch search(filter);
        for (int i = 0; i < 2; ++i) {
            // Mode 0 reopens both lists; mode 1 or 2 reopens only list 0 or list 1.
            if (mode != 0 && mode != i + 1)
                continue;
            TList &list = m_lists[i];
            // A sort field that has no SQL expression, for example a stored column that no longer
            // exists, falls back to the default sort before the query opens.
            if (RentSortExpression(list.sort->Field).isEmpty())
                *list.sort = TRentSort();
            list.model->Open(search, list.state, *list.sort);
        }
    });
}

void Tfrm_vypujcky::titleClick(TList &list, int column)
{
    list.grid->ClickSort(column);
    // The list's identity picks the mode, so only the clicked grid is requeried.
    ViewRents(&list == &m_lists[0] ? 1 : 2);
    // Closed while disconnected: the arrow still shows what the next opening sorts by.
    list.grid->ApplyColumns();
}

void Tfrm_vypujcky::gridRentsLendTitleClick(int column)
{
    titleClick(m_lists[0], column);
}

void Tfrm_vypujcky::gridRentsReturnTitleClick(int column)
{
    titleClick(m_lists[1], column);
}

QVariant Tfrm_vypujcky::currentValue(const TList &list, const QString &field) const
{
    return list.grid->CurrentValue(field);
}

int Tfrm_vypujcky::activeList() const
{
    const int tab = PageControl->currentIndex();
    // On the overview tab this gives -1, and the edit, show, delete and print commands then do
    // nothing or report that no rental is selected.
    return tab == 0 || tab == 1 ? tab : -1;
}

// --- columns

void Tfrm_vypujcky::ZobrazVybraneSloupce()
{
    for (const TList &list : m_lists) {
        list.grid->LoadColumns(Settings.RentsColumns);
        list.grid->ApplyColumns();
    }
}

void Tfrm_vypujcky::UlozSloupce()
{
    // Both grids have the same columns.
    m_lists[0].grid->SaveColumns(Settings.RentsColumns);
}

// --- state and texts

void Tfrm_vypujcky::SetConnectedState(bool connected)
{
    enableCommands(connected, {mnuRentsNew, mnuRentsEdit, mnuRentsShow, mnuRentsDel});
    // Invoicing and printing need their callbacks as well as a connection; without one, they stay
    // disabled.
    mnuRentsFaktur->setEnabled(connected && bool(IssueInvoice));
    mnuRentsTisk->setEnabled(connected && bool(PrintContract));
    // Zobraz clears the chart and table before its connection check, so a lost connection leaves
    // the overview empty.
    if (!connected)
        Zobraz();
}

void Tfrm_vypujcky::updateTitles()
{
    const QHash<QString, QString> titles = RentsColumnTitles(m_titleTemplates);
    for (TList &list : m_lists) {
        list.model->SetTitles(titles);
        // Columns without a stored width fit the new titles.
        list.grid->ApplyColumns();
    }
}

void Tfrm_vypujcky::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const auto text = [&](const char *key) { return file.Text(section, QLatin1String(key)); };
    setWindowTitle(text("Caption"));
    mnuMain->setTitle(text("mnuMain"));
    mnuRentsNew->setText(text("mnuAdd"));
    mnuRentsEdit->setText(text("mnuEdit"));
    mnuRentsShow->setText(text("mnuShow"));
    mnuRentsDel->setText(text("mnuDel"));
    mnuRentsFaktur->setText(text("mnuVystavFakt"));
    mnuRentsTisk->setText(text("mnuTisk"));
    checkPoTerminu->setText(text("PoTerminu"));
    tabTexts(file, section);
    lblRok->setText(text("Rok"));
    m_mesic = text("Mesic");
    m_celkCena = text("CelkCena");
    m_pocetVypujcek = text("PocetVypujcek");
    StringGrid->setHorizontalHeaderLabels({m_mesic, m_celkCena, m_pocetVypujcek});
    fitOverview(StringGrid);
    {
        // The blocker keeps the refill from firing comboTypGrafuChange, and with it Zobraz,
        // several times; the chart type returns to the total price, and Zobraz runs once at the
        // end.
        const QSignalBlocker blocker(comboTypGrafu);
        comboTypGrafu->clear();
        comboTypGrafu->addItems({text("Graf1"), text("Graf2")});
        comboTypGrafu->setCurrentIndex(0);
    }
    STR_DEL_VYP1 = text("STR_DEL_VYP1");
    STR_DEL_VYP2 = text("STR_DEL_VYP2");
    STR_DEL_VYP_ERR = text("STR_DEL_VYP_ERR");
    STR_FAKTUREXIST = text("STR_FAKTUREXIST");
    STR_NOSELECT_RENT = text("STR_NOSELECT_RENT");

    m_titleTemplates = RentsTitleTemplates(file);
    updateTitles();

    for (int i = 0; i < 12; ++i)
        m_months[i] = file.Text(QStringLiteral("Month"), QString::number(i + 1), QString::number(i + 1));
    m_celkemRok = file.Text(QStringLiteral("Month"), QStringLiteral("CelkemRok"));
    m_grafYPocet = file.Text(QStringLiteral("CommonStrings"), QStringLiteral("STR_GRAF_Y_POCET"));
    Zobraz();
}

// --- commands

void Tfrm_vypujcky::openEditor(const QString &mode, int rentId)
{
    // A set callback replaces the built-in editor completely, including the language refresh
    // below.
    if (OpenEditor) {
        OpenEditor(mode, rentId);
        return;
    }
    // The editor is created once and reused on every later opening; it is owned by this window.
    if (!m_editor)
        m_editor = new Tfrm_vypujcka(this);
    // The texts follow the language chosen meanwhile.
    m_editor->Jazyk(Settings.Language);
    m_editor->Rezim = mode;
    m_editor->IdVypujcky = rentId;
    // exec is modal, so the refresh that follows in the command handlers runs only after the
    // editor closes.
    m_editor->exec();
}

void Tfrm_vypujcky::mnuRentsNewClick()
{
    if (LoginRequiredRefused())
        return;
    openEditor(QStringLiteral("VYPUJC"), 0);
    // Only the overview is redrawn here; the lists are not requeried by this handler.
    Zobraz();
}

void Tfrm_vypujcky::mnuRentsEditClick()
{
    if (LoginRequiredRefused())
        return;
    const int index = activeList();
    if (index < 0 || m_lists[index].grid->CurrentRow() < 0)
        return;
    const int id = currentValue(m_lists[index], QStringLiteral("ID")).toInt();
    // The out list opens the rental for editing; the returned list opens it in return-edit mode.
    openEditor(index == 0 ? QStringLiteral("EDIT_VYPUJC") : QStringLiteral("EDIT_VRAC"), id);
    Zobraz();
}

void Tfrm_vypujcky::mnuRentsShowClick()
{
    // Viewing needs no login, and nothing is redrawn afterwards because viewing writes nothing.
    const int index = activeList();
    if (index < 0 || m_lists[index].grid->CurrentRow() < 0)
        return;
    const int id = currentValue(m_lists[index], QStringLiteral("ID")).toInt();
    openEditor(index == 0 ? QStringLiteral("SHOW_VYPUJC") : QStringLiteral("SHOW_VRAC"), id);
}

void Tfrm_vypujcky::mnuRentsDelClick()
{
    // Deleting needs administrator rights, not only a login.
    if (AdministratorRefused())
        return;
    const int index = activeList();
    if (index < 0 || m_lists[index].grid->CurrentRow() < 0)
        return;
    if (!Dialogs().Ask(STR_DEL_VYP1, STR_DEL_VYP2))
        return;
    const int id = currentValue(m_lists[index], QStringLiteral("ID")).toInt();
    // The data module reads the rental and undoes it in one transaction (nothing stays
    // written when it fails); the lists come back with the database event.
    try {
        DataModule_vypujcka().DeleteRent(id);
    } catch (const EDatabaseError &error) {
        ShowFailure(STR_DEL_VYP_ERR, error);
        return;
    }
    // The overview counts returned rentals, so only deleting from the returned list redraws it.
    if (index == 1)
        Zobraz();
}

void Tfrm_vypujcky::mnuRentsFakturClick()
{
    if (LoginRequiredRefused())
        return;
    // Every tab except the returned one, the overview included, invoices from the out list's
    // current row.
    const TList &list = m_lists[PageControl->currentIndex() == 1 ? 1 : 0];
    const int row = list.grid->CurrentRow();
    if (row < 0 || list.model->Value(row, QStringLiteral("ID")).toInt() < 1) {
        Dialogs().ShowText(STR_NOSELECT_RENT);
        return;
    }
    // A non-empty invoice number means the rental already has an invoice, so a second one is
    // refused.
    if (!list.model->Value(row, QStringLiteral("CIS_FAKT")).toString().isEmpty()) {
        Dialogs().ShowText(STR_FAKTUREXIST);
        return;
    }
    if (IssueInvoice)
        IssueInvoice(list.model->record(row));
}

void Tfrm_vypujcky::mnuRentsTiskClick()
{
    const int index = activeList();
    // Without a list, or without a row with an ID above 0, the id is 0 and the "no rental
    // selected" message is shown.
    const int id = index < 0 ? 0 : currentValue(m_lists[index], QStringLiteral("ID")).toInt();
    if (id <= 0) {
        Dialogs().ShowText(STR_NOSELECT_RENT);
        return;
    }
    if (PrintContract)
        PrintContract(id, currentValue(m_lists[index], QStringLiteral("EVID_CISLO")).toInt());
}

void Tfrm_vypujcky::mnuZalozka1Click()
{
    selectTab(0);
}

void Tfrm_vypujcky::mnuZalozka2Click()
{
    selectTab(1);
}

void Tfrm_vypujcky::mnuZalozka3Click()
{
    selectTab(2);
}

// --- overview

void Tfrm_vypujcky::comboRokChange()
{
    Zobraz();
}

void Tfrm_vypujcky::comboTypGrafuChange()
{
    Zobraz();
}

void Tfrm_vypujcky::fillYears()
{
    const QList<int> years = ReturnedYears();
    QList<int> offered;
    for (int i = 0; i < comboRok->count(); ++i)
        offered << comboRok->itemData(i).toInt();
    // When the offered years are unchanged, the combo is left alone, so the chosen year and the
    // signals stay untouched.
    if (offered == years)
        return;
    // The year chosen before is kept if it is still offered; otherwise, or with nothing chosen,
    // the last year in the list is selected.
    const int chosen = comboRok->currentIndex() >= 0 ? comboRok->currentData().toInt() : years.last();
    // The blocker stops the refill from calling comboRokChange, which would call Zobraz from
    // inside Zobraz.
    const QSignalBlocker blocker(comboRok);
    comboRok->clear();
    for (int year : years)
        comboRok->addItem(QString::number(year), year);
    const int index = years.indexOf(chosen);
    comboRok->setCurrentIndex(index >= 0 ? index : years.size() - 1);
}

void Tfrm_vypujcky::fitMonthLabels()
{
    const auto axes = Chart->chart()->axes(Qt::Horizontal);
    auto *months = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(axes.first());
    if (!months)
        return;
    // Month names that do not fit side by side are turned aslant rather than cut short.
    const QFontMetrics metrics(months->labelsFont());
    int widest = 0;
    for (const QString &name : months->categories())
        widest = qMax(widest, metrics.horizontalAdvance(name));
    // About 100 pixels are left for the value axis and margins, and the rest is split over twelve
    // months; for example, a width of 700 gives 50 per month, and a widest name of 45 plus 8 of
    // spacing (53) turns the labels to -45 degrees.
    const int room = (Chart->width() - 100) / 12;
    months->setLabelsAngle(widest + 8 > room ? -45 : 0);
}

bool Tfrm_vypujcky::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Chart && event->type() == QEvent::Resize)
        fitMonthLabels();
    // The event always passes on, so the chart still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void Tfrm_vypujcky::Zobraz()
{
    QChart *chart = Chart->chart();
    chart->removeAllSeries();
    // Each removed axis is deleted, since the chart gives up ownership on removal, and every
    // redraw creates new axes.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    for (int row = 0; row < 13; ++row)
        for (int column = 0; column < 3; ++column)
            StringGrid->item(row, column)->setText(QString());
    if (!Settings.Database.Connected)
        return;

    TRentOverview overview;
    // A failed database call leaves the cleared chart and table as they are.
    if (!RunDatabaseWork([&] {
            fillYears();
            overview = RentOverview(comboRok->currentData().toInt());
        }))
        return;
    // Every index other than 1, including -1 with an empty combo, charts the total price.
    const bool byPrice = comboTypGrafu->currentIndex() != 1;

    auto *bars = new QBarSet(byPrice ? Settings.Currency : m_grafYPocet);
    bars->setColor(QColor(0x4a, 0x7e, 0xbb));
    double maximum = 0;
    for (int month = 0; month < 12; ++month) {
        const double value = byPrice ? overview.Sums[month] : overview.Counts[month];
        *bars << value;
        maximum = qMax(maximum, value);
    }
    auto *series = new QBarSeries;
    series->append(bars);
    chart->addSeries(series);

    auto *months = new QBarCategoryAxis;
    for (const QString &name : m_months)
        months->append(name);
    QFont small = months->labelsFont();
    // Month labels are drawn at 85% of the axis font; they are not cut short but may be turned by
    // fitMonthLabels.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    months->setLabelsFont(small);
    months->setTruncateLabels(false);
    chart->addAxis(months, Qt::AlignBottom);
    series->attachAxis(months);
    fitMonthLabels();

    auto *values = new QValueAxis;
    values->setTitleText(byPrice ? Settings.Currency : m_grafYPocet);
    const double step = niceStep(maximum);
    // Some room above the highest bar.
    values->setRange(0, qMax(step, std::ceil(maximum * 1.1 / step) * step));
    values->setTickType(QValueAxis::TicksDynamic);
    // Ticks start at 0 and repeat every step, so they land on whole multiples of the step.
    values->setTickAnchor(0);
    values->setTickInterval(step);
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);

    for (int month = 0; month < 12; ++month) {
        StringGrid->item(month, 0)->setText(m_months[month]);
        StringGrid->item(month, 1)->setText(AmountText(overview.Sums[month]));
        StringGrid->item(month, 2)->setText(QString::number(overview.Counts[month]));
    }
    // Row 12 holds the year's totals of the sums and counts.
    StringGrid->item(12, 0)->setText(m_celkemRok);
    StringGrid->item(12, 1)->setText(AmountText(overview.TotalSum()));
    StringGrid->item(12, 2)->setText(QString::number(overview.TotalCount()));
    // The columns are refitted once the new amounts are in.
    fitOverview(StringGrid);
}
