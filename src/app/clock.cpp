#include "app/clock.h"

namespace {
// Made on first use: "now" may be asked for while static objects are still being made.
QDateTime &fixedNow()
{
    static QDateTime moment;
    return moment;
}

QDateTime asUtc(const QDateTime &moment)
{
    return QDateTime(moment.date(), moment.time(), Qt::UTC);
}
} // namespace

QDateTime Now()
{
    return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime();
}

QDate Today()
{
    return Now().date();
}

void SetNow(const QDateTime &moment)
{
    fixedNow() = moment;
}

qint64 WallSecsTo(const QDateTime &from, const QDateTime &until)
{
    return asUtc(from).secsTo(asUtc(until));
}

bool IsMissingWallTime(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return false;
    const QDateTime local(date, time);
    return !local.isValid() || local.date() != date || local.time() != time;
}
