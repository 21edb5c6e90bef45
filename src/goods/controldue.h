#pragma once
// When a goods control (inspection) is announced. Stored control dates carry no time and
// now does, so a control dated today has expired, and one dated `remindDays` ahead is still
// announced, with `remindDays` as its day count.
#include <QDateTime>

enum class TControlState { NotDue, DueSoon, Expired };

struct TControlDue
{
    TControlState State = TControlState::NotDue;
    int Days = 0; // for DueSoon: whole days from now to the control, plus one
};

// A control dated `date` as seen at `now` with `remindDays` days of warning. An invalid
// date is never due.
TControlDue ControlDue(const QDateTime &date, const QDateTime &now, int remindDays);
