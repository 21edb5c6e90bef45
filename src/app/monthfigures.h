#pragma once
// A record's returned rentals of one year by the month of their end: what they brought and
// how many there were.
#include <QtGlobal>

#include <array>

struct TMonthFigures
{
    std::array<qint64, 12> Sums{};
    std::array<int, 12> Counts{};
    qint64 TotalSum() const;
    int TotalCount() const;
};
