/*
 * Creates chart views with shared styling and draws horizontal top-ten bar charts into them. Every
 * chart made by NewChartView is recorded in a static list of guarded pointers, so LocalizeCharts
 * can later apply the current QLocale again. Charts destroyed in the meantime show up as null and
 * are dropped. DrawTopTen clears a view's series and axes before each draw, so it can be called
 * again and again on the same view.
 */
#include "app/chartview.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLocale>
#include <QPointer>
#include <QValueAxis>

namespace {
QList<QPointer<QChart>> &charts()
{
    // QPointer entries turn null when their chart is deleted, which lets deleted charts be
    // recognised and removed.
    static QList<QPointer<QChart>> made;
    return made;
}
} // namespace

void LocalizeCharts()
{
    QList<QPointer<QChart>> &made = charts();
    made.removeAll(nullptr);
    for (QChart *chart : std::as_const(made))
        chart->setLocale(QLocale());
}

QChartView *NewChartView(const QString &name, QWidget *parent)
{
    auto *chart = new QChart;
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    charts() << chart;
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto *view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

QChartView *NewTopTenChartView(const QString &name, QWidget *parent)
{
    QChartView *view = NewChartView(name, parent);
    QChart *chart = view->chart();
    chart->legend()->hide();
    QFont title = chart->titleFont();
    title.setBold(true);
    chart->setTitleFont(title);
    view->setMinimumSize(200, 200);
    return view;
}

void DrawTopTen(QChartView *view, const QList<TTopTenItem> &items, const QString &title, const QString &axisTitle)
{
    QChart *chart = view->chart();
    chart->removeAllSeries();
    // removeAxis only detaches an axis, so each one is also deleted here; without this, each
    // redraw would leave the old axes behind.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(title);
    // With no items the chart keeps only its new title.
    if (items.isEmpty())
        return;

    auto *bars = new QBarSet(axisTitle);
    bars->setColor(QColor(0x4a, 0x7e, 0xbb));
    QStringList names;
    double maximum = 0;
    // A horizontal bar series draws its first category at the bottom, so the items are added in
    // reverse to put the first one on top.
    for (auto item = items.crbegin(); item != items.crend(); ++item) {
        *bars << item->Value;
        maximum = qMax(maximum, item->Value);
        QString name = item->Name.isEmpty() ? QStringLiteral("-") : item->Name;
        // For items {3, "Drill"} then {7, "Drill"}, the reverse walk takes ID 7 first as "Drill"
        // and then ID 3 as "Drill (3)"; empty names become "-" before this check.
        if (names.contains(name))
            name += QStringLiteral(" (%1)").arg(item->Id);
        names << name;
    }
    auto *series = new QHorizontalBarSeries;
    series->append(bars);
    chart->addSeries(series);

    auto *categories = new QBarCategoryAxis;
    categories->append(names);
    chart->addAxis(categories, Qt::AlignLeft);
    series->attachAxis(categories);

    auto *values = new QValueAxis;
    values->setTitleText(axisTitle);
    // The 5% headroom keeps the longest bar off the edge, so a maximum of 200 gives 210 before
    // rounding; all-zero values get the range 0 to 1 so the axis still has a span.
    values->setRange(0, maximum > 0 ? maximum * 1.05 : 1);
    values->applyNiceNumbers();
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(values);
}
