/*
 * Adds up the twelve monthly amounts and counts into the year's totals.
 */
#include "app/monthfigures.h"

qint64 TMonthFigures::TotalSum() const
{
    qint64 total = 0;
    for (qint64 sum : Sums)
        total += sum;
    return total;
}

int TMonthFigures::TotalCount() const
{
    int total = 0;
    for (int count : Counts)
        total += count;
    return total;
}
