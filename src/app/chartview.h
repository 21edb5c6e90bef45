#pragma once
// The chart view every window draws its bar charts in: small margins, square corners, smooth
// drawing, the legend (when shown) under the bars.
#include <QList>
#include <QString>

class QChartView;
class QWidget;

// Axis numbers in the forms of the program's language (digit groups and decimal mark).
QChartView *NewChartView(const QString &name, QWidget *parent);
// Gives every chart made so far the program's locale (after a change of language).
void LocalizeCharts();

// One bar of a top-ten chart: the record's ID, its name and its value.
struct TTopTenItem
{
    int Id = 0;
    QString Name;
    double Value = 0;
};

// A view for a top-ten chart: no legend, a bold title.
QChartView *NewTopTenChartView(const QString &name, QWidget *parent);
// Draws a top-ten chart: one horizontal bar per item, the first (the largest) at the top. The
// axis needs every name once: a name that repeats gets the record's ID.
void DrawTopTen(QChartView *view, const QList<TTopTenItem> &items, const QString &title, const QString &axisTitle);
