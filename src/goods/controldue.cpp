/*
 * Sorts a control date into not due, expired or due soon; due soon counts whole days truncated,
 * plus one, so 38 hours ahead gives 2.
 */
#include "goods/controldue.h"

#include "app/clock.h"

TControlDue ControlDue(const QDateTime &date, const QDateTime &now, int remindDays)
{
    if (!date.isValid())
        return {};
    if (date < now)
        return {TControlState::Expired, 0};
    if (date >= now.addDays(remindDays))
        return {};
    constexpr qint64 day = 24 * 60 * 60;
    return {TControlState::DueSoon, int(WallSecsTo(now, date) / day) + 1};
}
