#pragma once
// The shop's wall clock: the one place the program asks for "now" and "today".
//
// Times are wall-clock times as staff read them (Firebird TIMESTAMP holds them so): a period
// between two of them is counted as if no clock change lay between, so Saturday 10:00 →
// Sunday 10:00 is one day across either change.
#include <QDate>
#include <QDateTime>
#include <QTime>

// The local wall-clock time now (or the time a test fixed).
QDateTime Now();
// Today's date on the wall clock.
QDate Today();

// Fixes "now" at `moment` until it is called with an invalid value, which gives back the real
// clock. For tests that need a particular day or time.
void SetNow(const QDateTime &moment);

// Seconds from `from` to `until` counted on the wall clock: both read as dates and times of day,
// whatever offset lies between them.
qint64 WallSecsTo(const QDateTime &from, const QDateTime &until);

// True for a date and time that the local clock skips (the hour lost when it moves forward in
// spring): no moment has this wall-clock reading.
bool IsMissingWallTime(const QDate &date, const QTime &time);
