#pragma once
// The chart view every window draws its bar charts in: small margins, square corners, smooth
// drawing, the legend (when shown) under the bars.
#include <QString>

class QChartView;
class QWidget;

QChartView *NewChartView(const QString &name, QWidget *parent);
