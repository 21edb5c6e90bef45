/*
 * Draws and drives a month calendar. TMonthPlanner keeps the shown month (always its first day),
 * the items and the month and weekday names, and owns the header buttons and a TMonthGrid child
 * that paints the days. Every change to the month, the items or the texts goes through refresh,
 * which retitles the label and schedules a repaint of the grid. While painting, the grid asks the
 * planner for the first shown day, the items and the weekday names, and weekBars sorts each week's
 * bars into lanes. On a tooltip request the grid asks the planner for the day under the pointer
 * and lists the items on it.
 */
#include "goods/monthplanner.h"
#include "app/datetext.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QColor outsideMonth(236, 236, 236);
const QColor todayBackground(255, 249, 196);
const QColor todayFrame(230, 120, 0);
const QColor lines(180, 180, 180);

// Where the bars of a week lie: each item that touches the week gets the lowest lane free
// on all of its days there.
struct TWeekBar
{
    int Item;
    int FirstColumn, LastColumn;
    int Lane;
};

// Takes only items that overlap the week and whose From is not after Until, so reversed periods
// are never drawn. Lanes are given greedily in start order: a lane is free when its last taken
// column lies before the bar's first column. Example: A Mon–Wed goes to lane 0 (ends at column 2).
// B Tue–Thu starts at column 1, where lane 0 is still taken, so it goes to lane 1 (ends at 3). C
// Thu–Sun starts at column 3 and lane 0 ended at 2, so C goes back to lane 0.
QList<TWeekBar> weekBars(const QList<TPlannerItem> &items, const QDate &weekStart)
{
    const QDate weekEnd = weekStart.addDays(6);
    QList<int> order;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].From <= weekEnd && items[i].Until >= weekStart && items[i].From <= items[i].Until)
            order << i;
    // Longer bars first among those that start together, so they stay on top.
    std::stable_sort(order.begin(), order.end(), [&items](int a, int b) {
        if (items[a].From != items[b].From)
            return items[a].From < items[b].From;
        return items[a].Until > items[b].Until;
    });
    QList<TWeekBar> bars;
    QList<int> laneEnds; // the last column taken in each lane
    for (int i : order) {
        // Clamps the item to the week. A bar that began in an earlier week starts at column 0, and
        // one that runs on past the week ends at column 6.
        const int first = int(weekStart.daysTo(qMax(items[i].From, weekStart)));
        const int last = int(weekStart.daysTo(qMin(items[i].Until, weekEnd)));
        int lane = 0;
        while (lane < laneEnds.size() && laneEnds[lane] >= first)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds << last;
        else
            laneEnds[lane] = last;
        bars << TWeekBar{i, first, last, lane};
    }
    return bars;
}

// Lightness runs 0–255. Colours darker than 140 get white text and the rest black, so the bar
// labels stay readable.
QColor textOn(const QColor &background)
{
    return background.lightness() < 140 ? Qt::white : Qt::black;
}
} // namespace

// The day grid: weekday names over six weeks of days.
class TMonthGrid : public QWidget
{
public:
    explicit TMonthGrid(TMonthPlanner *planner) : QWidget(planner), m_planner(planner)
    {
        // The minimum width gives each of the seven columns at least 60 pixels.
        setMinimumSize(7 * 60, 180);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // paintEvent fills the whole widget itself, so Qt does not need to clear the background
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    int headerHeight() const { return fontMetrics().height() + 6; }
    // One pixel is kept back so the right and bottom frame lines of the last cells fall inside the
    // widget. Example: width 421 gives columns 60 wide, and column 6 spans 360–420. The rows share
    // the height below the header equally among the Weeks rows.
    QRectF cell(int week, int column) const
    {
        const double w = (width() - 1) / 7.0;
        const double h = (height() - 1 - headerHeight()) / double(TMonthPlanner::Weeks);
        return QRectF(column * w, headerHeight() + week * h, w, h);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().base());
        const QFontMetrics metrics = fontMetrics();
        const QDate first = m_planner->FirstShownDay();
        const QDate today = ::Today();

        // Weekday names.
        const double w = (width() - 1) / 7.0;
        p.fillRect(QRectF(0, 0, width(), headerHeight()), palette().button());
        p.setPen(palette().buttonText().color());
        for (int column = 0; column < 7; ++column)
            p.drawText(QRectF(column * w, 0, w, headerHeight()), Qt::AlignCenter,
                       m_planner->Weekdays().value(column));

        // Days.
        for (int week = 0; week < TMonthPlanner::Weeks; ++week)
            for (int column = 0; column < 7; ++column) {
                const QDate day = first.addDays(week * 7 + column);
                const QRectF box = cell(week, column);
                QColor background = palette().base().color();
                // Days of the neighbouring months are greyed. The today test comes after it, so
                // today keeps its own colour even outside the month.
                if (day.month() != m_planner->Month().month())
                    background = outsideMonth;
                if (day == today)
                    background = todayBackground;
                p.fillRect(box, background);
                p.setPen(lines);
                p.drawRect(box);
                QFont font = p.font();
                font.setBold(day == today);
                p.setFont(font);
                p.setPen(day.month() == m_planner->Month().month() ? palette().text().color() : QColor(128, 128, 128));
                p.drawText(box.adjusted(3, 1, -3, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(day.day()));
                // The bold is reset so the bar texts drawn later use the normal weight.
                font.setBold(false);
                p.setFont(font);
            }

        // Bars of the items, week by week; what does not fit is marked with "…" on its days.
        const int dayNumber = metrics.height() + 2;
        const int barHeight = metrics.height() + 2;
        const QList<TPlannerItem> &items = m_planner->Items();
        for (int week = 0; week < TMonthPlanner::Weeks; ++week) {
            const QDate weekStart = first.addDays(week * 7);
            const QRectF row = cell(week, 0);
            // This is how many bars fit under the day number. Example: a row 60 high with a font
            // 16 high gives (60 − 18 − 2) / 20 = 2 lanes. With a very small row the result is
            // clamped to 0, and every bar becomes "…".
            const int lanesFit = qMax(0, int((row.height() - dayNumber - 2) / (barHeight + 2)));
            QList<bool> hidden(7, false);
            for (const TWeekBar &bar : weekBars(items, weekStart)) {
                // A bar in a lane that does not fit is not drawn. Each of its days gets the "…"
                // mark instead, so the item stays discoverable through the tooltip.
                if (bar.Lane >= lanesFit) {
                    for (int c = bar.FirstColumn; c <= bar.LastColumn; ++c)
                        hidden[c] = true;
                    continue;
                }
                const TPlannerItem &item = items[bar.Item];
                const QRectF left = cell(week, bar.FirstColumn), right = cell(week, bar.LastColumn);
                // The box runs from the left edge of the first column to the right edge of the
                // last, inset 3 pixels at both ends. Each lane lies one bar height plus 2 pixels
                // below the previous one.
                const QRectF box(left.left() + 3, row.top() + dayNumber + bar.Lane * (barHeight + 2),
                                 right.right() - left.left() - 6, barHeight);
                p.setPen(Qt::NoPen);
                p.setBrush(item.Color);
                p.drawRoundedRect(box, 3, 3);
                p.setPen(textOn(item.Color));
                p.drawText(box.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                           metrics.elidedText(item.Text, Qt::ElideRight, int(box.width()) - 8));
            }
            p.setPen(palette().text().color());
            for (int c = 0; c < 7; ++c)
                if (hidden[c])
                    p.drawText(cell(week, c).adjusted(0, 0, -4, -1), Qt::AlignRight | Qt::AlignBottom,
                               QStringLiteral("…"));
        }

        // Today's frame over everything.
        const int todayIndex = int(first.daysTo(today));
        // The frame is drawn only when today is one of the 42 shown days, so neighbouring months
        // show no frame.
        if (todayIndex >= 0 && todayIndex < 7 * TMonthPlanner::Weeks) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(todayFrame, 2));
            p.drawRect(cell(todayIndex / 7, todayIndex % 7).adjusted(1, 1, -1, -1));
        }
    }

    bool event(QEvent *event) override
    {
        // The tooltip lists each item covering the day under the pointer as "text: from – until".
        // Over the header or with no items it hides any tooltip. The event is reported as handled
        // in both cases, so Qt shows no default tooltip.
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            QStringList lines;
            for (const TPlannerItem &item : m_planner->ItemsOn(m_planner->DayAt(help->pos())))
                lines << QStringLiteral("%1: %2 – %3").arg(item.Text, DateText(item.From),
                                                           DateText(item.Until));
            if (lines.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), lines.join('\n'), this);
            return true;
        }
        return QWidget::event(event);
    }

private:
    TMonthPlanner *m_planner;
};

// Until SetTexts is given real names, the months and weekdays show as the numbers 1–12 and 1–7.
// The month is set only after SetTexts; the refresh that follows it brings the title up to date.
TMonthPlanner::TMonthPlanner(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MonthPlanner"));
    btnPrevious = new QToolButton(this);
    btnPrevious->setObjectName(QStringLiteral("btnPrevious"));
    btnPrevious->setArrowType(Qt::LeftArrow);
    btnNext = new QToolButton(this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setArrowType(Qt::RightArrow);
    btnToday = new QToolButton(this);
    btnToday->setObjectName(QStringLiteral("btnToday"));
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    m_grid = new TMonthGrid(this);
    m_grid->setObjectName(QStringLiteral("MonthGrid"));

    connect(btnPrevious, &QToolButton::clicked, this, &TMonthPlanner::PreviousMonth);
    connect(btnNext, &QToolButton::clicked, this, &TMonthPlanner::NextMonth);
    connect(btnToday, &QToolButton::clicked, this, &TMonthPlanner::ShowToday);

    auto *header = new QHBoxLayout;
    header->addWidget(btnPrevious);
    header->addWidget(lblTitle, 1);
    header->addWidget(btnNext);
    header->addWidget(btnToday);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(header);
    layout->addWidget(m_grid, 1);

    QStringList months, weekdays;
    for (int m = 1; m <= 12; ++m)
        months << QString::number(m);
    for (int d = 1; d <= 7; ++d)
        weekdays << QString::number(d);
    SetTexts(months, weekdays, QStringLiteral("Dnes"));
    m_month = QDate(Today().year(), Today().month(), 1);
    refresh();
}

// Invalid dates are ignored and any day is reduced to the first of its month. When that is already
// the shown month, nothing repaints and MonthChanged is not emitted, so the signal fires only on a
// real change.
void TMonthPlanner::SetMonth(const QDate &anyDayOfMonth)
{
    if (!anyDayOfMonth.isValid())
        return;
    const QDate month(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    if (month == m_month)
        return;
    m_month = month;
    refresh();
    emit MonthChanged(m_month);
}

void TMonthPlanner::NextMonth()
{
    SetMonth(m_month.addMonths(1));
}

void TMonthPlanner::PreviousMonth()
{
    SetMonth(m_month.addMonths(-1));
}

void TMonthPlanner::ShowToday()
{
    SetMonth(::Today());
}

QDate TMonthPlanner::FirstShownDay() const
{
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday). Example: a first that falls on a Wednesday (3)
    // goes back two days to the Monday, and a first on a Monday is itself the first shown day. At
    // most 6 leading days plus 31 days is 37, so six weeks always hold the whole month.
    return m_month.addDays(1 - m_month.dayOfWeek());
}

void TMonthPlanner::ClearItems()
{
    m_items.clear();
    refresh();
}

void TMonthPlanner::AddItem(const TPlannerItem &item)
{
    m_items << item;
    // Each addition repaints. Qt merges the update calls made before the next paint, so adding
    // many items in a row draws once.
    refresh();
}

QList<TPlannerItem> TMonthPlanner::ItemsOn(const QDate &day) const
{
    QList<TPlannerItem> found;
    // An invalid day, which DayAt gives outside the cells, yields no items. Both ends of a period
    // count as covered.
    if (!day.isValid())
        return found;
    for (const TPlannerItem &item : m_items)
        if (item.From <= day && day <= item.Until)
            found << item;
    return found;
}

void TMonthPlanner::SetTexts(const QStringList &months, const QStringList &weekdays, const QString &today)
{
    m_months = months;
    m_weekdays = weekdays;
    btnToday->setText(today);
    refresh();
}

QString TMonthPlanner::Title() const
{
    // When the names list is shorter than twelve, the month number stands in for the name.
    return m_months.value(m_month.month() - 1, QString::number(m_month.month())) + QLatin1Char(' ')
           + QString::number(m_month.year());
}

QDate TMonthPlanner::DayAt(const QPoint &gridPoint) const
{
    // m_grid is made as a TMonthGrid in the constructor, which is what the cast relies on. Each of
    // the 42 cells is tested in turn. A point on an edge shared by two cells goes to the first one
    // tested, the earlier week or column.
    const auto *grid = static_cast<const TMonthGrid *>(m_grid);
    for (int week = 0; week < Weeks; ++week)
        for (int column = 0; column < 7; ++column)
            if (grid->cell(week, column).contains(gridPoint))
                return FirstShownDay().addDays(week * 7 + column);
    return QDate();
}

void TMonthPlanner::refresh()
{
    // These checks allow refresh to be called before the label or the grid exists.
    if (lblTitle)
        lblTitle->setText(Title());
    if (m_grid)
        m_grid->update();
}
