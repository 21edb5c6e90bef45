#pragma once
// A month calendar with items spanning days, shown as coloured bars: six weeks from the
// Monday on or before the first of the month, today marked, months moved back and forth
// with the arrows. Items cannot be edited; each tells its text and period as a tooltip.
#include "app/clock.h"
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

struct TPlannerItem
{
    QDate From, Until; // both days included
    QString Text;
    QColor Color;
};

class TMonthPlanner : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Weeks = 6;

    explicit TMonthPlanner(QWidget *parent = nullptr);

    // The month shown (the day is always the first).
    QDate Month() const { return m_month; }
    void SetMonth(const QDate &anyDayOfMonth);
    void NextMonth();
    void PreviousMonth();
    // The month of today.
    void ShowToday();
    // The first day shown: the Monday on or before the first of the month.
    QDate FirstShownDay() const;

    void ClearItems();
    void AddItem(const TPlannerItem &item);
    const QList<TPlannerItem> &Items() const { return m_items; }
    // The items that cover a day, in the order they were added.
    QList<TPlannerItem> ItemsOn(const QDate &day) const;

    // Texts: the twelve month names (January first), the seven weekday names (Monday
    // first) and the caption of the today button.
    void SetTexts(const QStringList &months, const QStringList &weekdays, const QString &today);
    const QStringList &Weekdays() const { return m_weekdays; }
    // The title over the days: month name and year.
    QString Title() const;

    // The day under a point of the day grid (an invalid date outside it).
    QDate DayAt(const QPoint &gridPoint) const;
    QWidget *Grid() const { return m_grid; }


    QToolButton *btnPrevious = nullptr;
    QToolButton *btnNext = nullptr;
    QToolButton *btnToday = nullptr;
    QLabel *lblTitle = nullptr;

signals:
    void MonthChanged(const QDate &month);

private:
    void refresh();

    QWidget *m_grid = nullptr;
    QDate m_month;
    QList<TPlannerItem> m_items;
    QStringList m_months, m_weekdays;
};
