/*
 * Two group-box pages for one record. THistoryPage lists the record's rentals in a grid filtered
 * by two check boxes (currently out, already returned) whose captions carry counts; Show reopens
 * the list, and Refresh reopens it only after a first Show. TOverviewPage shows a year's
 * month-by-month figures in a grid and a bar chart, optionally against a second record picked in a
 * searchable combo. Open resets the comparison and years, then ShowMonths fetches figures and draw
 * rebuilds grid and chart. Clicks and combo changes reload through RunDatabaseWork, and Jazyk
 * replaces the texts that draw reads.
 */
#include "app/chartview.h"
#include "app/controls.h"
#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/historypage.h"
#include "app/language.h"
#include "app/leadingrowmodel.h"
#include "app/texttemplate.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QSignalBlocker>
#include <QTableView>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
// Bar colours for the page's own record and for the record compared with it; draw also gives the
// compared bars a darker border.
const QColor ownSeries(0, 128, 192);
const QColor comparedSeries(255, 255, 128);

// The box is owned by `parent` and carries `name` as its object name.
QCheckBox *newBox(const QString &name, const QString &text, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

// ---------------------------------------------------------------- the record's rentals

THistoryPage::THistoryPage(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
    // ShowCounts replaces these captions with the counts formatted through OutText and
    // ReturnedText.
    checkVypujcene = newBox(QStringLiteral("checkVypujcene"), QStringLiteral("Momentálně půjčené (0)"), this);
    checkVracene = newBox(QStringLiteral("checkVracene"), QStringLiteral("Již vrácené (0)"), this);
    // Both boxes share one handler, because Show reads the states of both whenever either changes.
    connect(checkVypujcene, &QCheckBox::clicked, this, &THistoryPage::checkVypujceneClick);
    connect(checkVracene, &QCheckBox::clicked, this, &THistoryPage::checkVypujceneClick);
}

// Must run before Reset, Show or Refresh, which all use List; the page's layout takes over
// List->Grid.
void THistoryPage::build(TListGrid *list, const TParamsColumn &columns)
{
    List = list;
    List->Grid->setAlternatingRowColors(true);
    // The columns as the rentals list has them when the list is opened.
    List->Prepare = [this, &columns] { List->LoadColumns(columns); };
    connect(List, &TListGrid::TitleClicked, this, &THistoryPage::TitleClick);

    auto *boxes = new QHBoxLayout;
    boxes->addWidget(checkVypujcene);
    boxes->addWidget(checkVracene);
    boxes->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(List->Grid, 1);
}

// Clears m_shown so Refresh does not reopen the list until Show runs again; the counts are still
// updated.
void THistoryPage::Reset()
{
    for (QCheckBox *box : {checkVypujcene, checkVracene})
        box->setChecked(false);
    m_close();
    m_shown = false;
    ShowCounts();
}

void THistoryPage::Show()
{
    // The titles are set before Open so the reopened list uses them; with both boxes unchecked
    // Open gets false twice.
    List->Rows->SetTitles(Titles(TitleTemplates));
    Open(checkVypujcene->isChecked(), checkVracene->isChecked());
    m_shown = true;
}

void THistoryPage::ShowCounts()
{
    const auto [out, returned] = Counts();
    checkVypujcene->setText(FormatTemplate(OutText, {QString::number(out)}));
    checkVracene->setText(FormatTemplate(ReturnedText, {QString::number(returned)}));
}

// Counts are always refreshed; the list only once it has been shown.
void THistoryPage::Refresh()
{
    ShowCounts();
    if (m_shown)
        Show();
}

void THistoryPage::checkVypujceneClick()
{
    RunDatabaseWork([this] { Show(); });
}

// A click on a column that is not sortable is ignored; otherwise ClickSort changes the order and
// the list is reopened.
void THistoryPage::TitleClick(int column)
{
    if (!Sortable(List->Fields.at(column)))
        return;
    List->ClickSort(column);
    RunDatabaseWork([this] { Show(); });
}

// ---------------------------------------------------------------- month by month

QString PorovnaniText(qint64 own, qint64 compared)
{
    // Example: own 10, compared 13 gives "13  (+3)"; own 13, compared 10 gives "10  (-3)", the
    // minus coming from the number itself; equal values give "(0)".
    const qint64 difference = compared - own;
    return QStringLiteral("%1  (%2%3)").arg(compared).arg(difference > 0 ? QStringLiteral("+") : QString()).arg(difference);
}

TOverviewPage::TOverviewPage(const QString &title, const QString &compareCaption, const QString &comboName,
                             int comboLength, int chartWidth, bool money, QWidget *parent)
    : QGroupBox(title, parent), m_money(money)
{
    comboAll = new QComboBox(this);
    comboAll->setObjectName(comboName);
    comboAll->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comboAll->setMinimumContentsLength(comboLength);
    comboAll->setMaxVisibleItems(20);
    // Typing finds any record, letter case and diacritics ignored.
    hledatPorovnani = new TComboSearch(comboAll, [this](const QString &text) {
        // Rebuilt on every search so a chosen id maps to a text of the latest hits; value() below
        // yields an empty name for an id not among them.
        m_found.clear();
        const QList<TSearchHit> hits = Search(text);
        for (const TSearchHit &hit : hits)
            m_found.insert(hit.Id, hit.Text);
        return hits;
    });
    connect(hledatPorovnani, &TComboSearch::chosen, this, [this](int id) {
        PorovnaniNazev = m_found.value(id);
        CompareWith(id);
    });
    connect(hledatPorovnani, &TComboSearch::left, this, [this] {
        // A typed text that was not chosen gives way to the record compared.
        comboAll->setEditText(PorovnaniId > 0 ? PorovnaniNazev : Zadny);
    });
    lblPorovnat = NewLabel(QStringLiteral("lblPorovnat"), compareCaption, this, comboAll);
    comboRok = new QComboBox(this);
    comboRok->setObjectName(QStringLiteral("comboRok"));
    comboRok->setMinimumContentsLength(6);
    lblRok = NewLabel(QStringLiteral("lblRok"), QStringLiteral("Rok:"), this, comboRok);
    connect(comboRok, &QComboBox::currentIndexChanged, this, &TOverviewPage::comboRokChange);

    // Money pages: month, own sum, own count, compared sum, compared count; other pages: month,
    // own count, compared count. draw fills cells in this order.
    const int columns = m_money ? 5 : 3;
    for (int i = 0; i < columns; ++i)
        m_columns << QString();
    // Month numbers serve as names until Jazyk supplies the language's ones.
    for (int i = 0; i < 12; ++i)
        m_months[i] = QString::number(i + 1);
    StringGrid = NewMonthGrid(QStringLiteral("StringGrid"), columns, this);
    fitGrid();

    Chart = NewChartView(QStringLiteral("Chart"), this);
    Chart->setMinimumWidth(chartWidth);

    auto *choice = new QGridLayout;
    choice->addWidget(lblPorovnat, 0, 0);
    choice->addWidget(comboAll, 0, 1);
    choice->addWidget(lblRok, 1, 0);
    choice->addWidget(comboRok, 1, 1, Qt::AlignLeft);
    choice->setColumnStretch(1, 1);
    auto *left = new QVBoxLayout;
    left->addLayout(choice);
    left->addWidget(StringGrid);
    left->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(Chart, 1);
}

void TOverviewPage::fitGrid()
{
    // The grid is as wide as its shown columns, whatever the language's headings.
    if (m_money)
        FitGridColumns(StringGrid, {110, 100, 90, 120, 100},
                       {TTypical::Month, TTypical::Amount, TTypical::Count, TTypical::Amount, TTypical::Count});
    else
        FitGridColumns(StringGrid, {110, 100, 130}, {TTypical::Month, TTypical::Count, TTypical::Count});
}

// Only stores the record and clears m_shown; nothing is fetched until Open.
void TOverviewPage::Reset(int id)
{
    m_id = id;
    m_shown = false;
}

void TOverviewPage::Open()
{
    // The comparison is reset first so ShowMonths reads PorovnaniId 0, and the years are filled
    // before it because it reads comboRok's current data.
    fillComparison();
    fillYears();
    ShowMonths();
}

void TOverviewPage::fillComparison()
{
    // The proxy model is created on the first Open only; later Opens reuse it and its connection.
    if (!m_records) {
        m_records = new TLeadingRowModel(this);
        m_records->setSourceModel(Records());
        comboAll->setModel(m_records);
        comboAll->setModelColumn(1);
        connect(comboAll, qOverload<int>(&QComboBox::activated), this, [this](int row) {
            // A negative source row is the leading "none" row, which means no comparison (id 0);
            // column 1 holds the shown name, column 0 the id.
            const int source = m_records->SourceRow(row);
            PorovnaniNazev = source < 0 ? QString() : m_records->index(row, 1).data().toString();
            CompareWith(source < 0 ? 0 : m_records->index(row, 0).data().toInt());
        });
    }
    m_records->SetLeadingRow({{1, Zadny}});
    OpenRecords();
    PorovnaniId = 0;
    PorovnaniNazev.clear();
    comboAll->setCurrentIndex(0);
    comboAll->setEditText(Zadny);
}

void TOverviewPage::fillYears()
{
    const QList<int> years = Years();
    // Blocks comboRokChange while the items are replaced, so no reload runs per change; Open calls
    // ShowMonths itself.
    const QSignalBlocker blocker(comboRok);
    comboRok->clear();
    for (int year : years)
        comboRok->addItem(QString::number(year), year);
    // Selects the last year; with no years the index is -1, and ShowMonths then reads year 0 from
    // the empty current data.
    comboRok->setCurrentIndex(years.size() - 1);
}

// An id of 0 or below means no comparison, and the combo shows Zadny.
void TOverviewPage::CompareWith(int id)
{
    PorovnaniId = id;
    if (id <= 0)
        PorovnaniNazev.clear();
    comboAll->setEditText(id > 0 ? PorovnaniNazev : Zadny);
    RunDatabaseWork([this] { ShowMonths(); });
}

void TOverviewPage::comboRokChange()
{
    RunDatabaseWork([this] { ShowMonths(); });
}

void TOverviewPage::ShowMonths()
{
    const int year = comboRok->currentData().toInt();
    Own = Figures(m_id, year);
    // Cleared so figures of an earlier comparison never stay; without a comparison they remain
    // empty.
    Compared = TMonthFigures();
    if (PorovnaniId > 0)
        Compared = Figures(PorovnaniId, year);
    m_shown = true;
    draw();
}

void TOverviewPage::Refresh()
{
    if (m_shown)
        ShowMonths();
}

void TOverviewPage::draw()
{
    const bool comparing = PorovnaniId > 0;
    // The takings' titles name the currency.
    QStringList titles = m_columns;
    if (m_money)
        for (int column : {1, 3})
            titles[column] = FormatTemplate(titles[column], {Settings.Currency});
    StringGrid->setHorizontalHeaderLabels(titles);
    // The compared columns are hidden when nothing is compared, though fill still writes "-" into
    // them.
    const int firstCompared = m_money ? 3 : 2;
    for (int column = firstCompared; column < titles.size(); ++column)
        StringGrid->setColumnHidden(column, !comparing);
    auto fill = [&](int row, const QString &title, qint64 sum, int count, qint64 comparedSum, int comparedCount) {
        QStringList cells = {title};
        if (m_money)
            cells << QString::number(sum);
        cells << QString::number(count);
        if (m_money)
            cells << (comparing ? PorovnaniText(sum, comparedSum) : QStringLiteral("-"));
        cells << (comparing ? PorovnaniText(count, comparedCount) : QStringLiteral("-"));
        for (int column = 0; column < cells.size(); ++column)
            StringGrid->item(row, column)->setText(cells[column]);
    };
    for (int month = 0; month < 12; ++month)
        fill(month, m_months[month], Own.Sums[month], Own.Counts[month], Compared.Sums[month], Compared.Counts[month]);
    // Row 12 holds the year's totals under m_celkemRok.
    fill(12, m_celkemRok, Own.TotalSum(), Own.TotalCount(), Compared.TotalSum(), Compared.TotalCount());
    // Refitted because the headings may have just changed.
    fitGrid();

    // The chart: the takings, or the counts.
    QChart *chart = Chart->chart();
    // Each draw starts from an empty chart; removeAxis hands an axis back to the caller, so it is
    // deleted here.
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto *series = new QBarSeries;
    qint64 maximum = 0;
    // `maximum` takes the largest value of both bar sets and sets the value axis's range below.
    auto bars = [&](const QString &name, const TMonthFigures &figures) {
        auto *set = new QBarSet(name);
        for (int month = 0; month < 12; ++month) {
            const qint64 value = m_money ? figures.Sums[month] : figures.Counts[month];
            *set << double(value);
            maximum = qMax(maximum, value);
        }
        series->append(set);
        return set;
    };
    bars(OwnName(), Own)->setColor(ownSeries);
    if (comparing) {
        QBarSet *compared = bars(PorovnaniNazev, Compared);
        compared->setColor(comparedSeries);
        compared->setBorderColor(QColor(160, 160, 64));
    }
    chart->addSeries(series);
    chart->legend()->setVisible(comparing);

    auto *months = new QBarCategoryAxis;
    int widest = 0;
    const QFontMetrics metrics(months->labelsFont());
    for (const QString &name : m_months)
        widest = qMax(widest, metrics.horizontalAdvance(name));
    // Month names that do not fit side by side give way to the months' numbers (the grid
    // beside names them).
    const bool names = widest + 8 <= (Chart->width() - 80) / 12;
    for (int month = 0; month < 12; ++month)
        months->append(names ? m_months[month]
                             : m_money ? QString::number(month + 1) : QStringLiteral("%1.").arg(month + 1));
    if (!names && m_money) {
        QFont small = months->labelsFont();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        months->setLabelsFont(small);
    }
    chart->addAxis(months, Qt::AlignBottom);
    series->attachAxis(months);
    auto *values = new QValueAxis;
    values->setTitleText(m_money ? Settings.Currency : m_countUnit);
    values->setLabelFormat(QStringLiteral("%.0f"));
    // Some room above the highest bar.
    values->setRange(0, double(qMax<qint64>(4, m_money ? maximum + maximum / 10 + 1 : maximum + 1)));
    values->applyNiceNumbers();
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
}

// Replaces every language text of the page; the grid and chart pick up the new titles and month
// names on the next draw.
void TOverviewPage::Jazyk(const TLanguageFile &file, const QString &section, const char *titleKey,
                          const char *compareKey, const QStringList &columnKeys)
{
    const auto text = [&](const char *key) { return file.Text(section, QLatin1String(key)); };
    setTitle(text(titleKey));
    lblPorovnat->setText(text(compareKey));
    lblRok->setText(text("Rok"));
    Zadny = text("Zadny");
    // The leading row is updated only once fillComparison has created the model.
    if (m_records)
        m_records->SetLeadingRow({{1, Zadny}});
    m_columns.clear();
    for (const QString &key : columnKeys)
        m_columns << file.Text(section, key);
    for (int i = 0; i < 12; ++i)
        m_months[i] = file.Text(QStringLiteral("Month"), QString::number(i + 1), QString::number(i + 1));
    m_celkemRok = file.Text(QStringLiteral("Month"), QStringLiteral("CelkemRok"));
    m_countUnit = file.Text(QStringLiteral("CommonStrings"), QStringLiteral("STR_GRAF_Y_POCET"));
}
