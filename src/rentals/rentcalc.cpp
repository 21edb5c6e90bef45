/*
 * Plain rules of the rental editor with no state: clamping the discount text, applying a discount,
 * splitting a period, correcting an inverted end date, summing deposits, and choosing a status key
 * and a list colour.
 */
#include "rentals/rentcalc.h"

#include "app/clock.h"

#include <cstdlib>

std::optional<QString> CorrectedDiscountText(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("0");
    bool ok = false;
    // Text that is not a whole number leaves ok false and falls through to nullopt: "150" gives
    // "100", "-3" gives "0", "abc" gives nullopt.
    const int value = text.toInt(&ok);
    if (ok && value > 100)
        return QStringLiteral("100");
    if (ok && value < 0)
        return QStringLiteral("0");
    return std::nullopt;
}

double ApplyDiscount(double total, int percent)
{
    return total * (1.0 - percent / 100.0);
}

TRentalPeriod RentalPeriod(const QDateTime &from, const QDateTime &until)
{
    // Seconds are cut to whole minutes before splitting: 95 459 s gives 1590 min, so 1 day, 2
    // hours and 30 minutes.
    const qint64 minutes = std::llabs(WallSecsTo(from, until)) / 60;
    TRentalPeriod period;
    period.Days = int(minutes / 1440);
    period.Hours = int((minutes % 1440) / 60);
    period.Minutes = int(minutes % 60);
    return period;
}

std::optional<QDate> CorrectedEndDate(const QDate &fromDate, const QTime &fromTime,
                                      const QDate &untilDate, const QTime &untilTime)
{
    if (fromDate > untilDate || (fromDate == untilDate && fromTime > untilTime))
        return fromDate.addDays(1);
    return std::nullopt;
}

qint64 DepositSum(const QStringList &deposits)
{
    qint64 sum = 0;
    for (const QString &text : deposits)
        sum += text.isEmpty() ? 0 : text.toLongLong();
    return sum;
}

QString CustomerStatusKey(int rentalsOut)
{
    if (rentalsOut >= 1)
        return QStringLiteral("STR_CUSTOMERS_RENTNOW");
    if (rentalsOut == 0)
        return QStringLiteral("STR_CUSTOMERS_NORENTNOW");
    if (rentalsOut >= -4)
        return QStringLiteral("STR_CUSTOMERS_NORENTYET");
    return QString();
}

std::optional<QColor> GoodsItemBackground(bool rented, bool reserved, bool listEnabled)
{
    if (!listEnabled)
        return std::nullopt;
    if (rented)
        return QColor(255, 0, 0);
    if (reserved)
        return QColor(253, 134, 62);
    return std::nullopt;
}

