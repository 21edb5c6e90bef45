#pragma once
// Dates and times as the staff read them, in the forms of the program's language
// ("13.12.2026 09:30" in Czech, "13/12/2026 09:30" in English), whatever the machine's locale.
#include <QDate>
#include <QDateTime>
#include <QString>

class QDateEdit;
class QTimeEdit;
class QWidget;

// The date form of the program's language, as a display format ("dd.MM.yyyy", "dd/MM/yyyy").
QString DateFormat();
// A date, a date with its time ("HH:mm") and a time of day in the program's forms; an invalid
// value gives an empty text.
QString DateText(const QDate &date);
QString DateTimeText(const QDateTime &moment);
QString TimeText(const QTime &time);

// A date edit with a calendar, in the program's date form (and in the new form after a
// language switch). With `mayBeEmpty` the lowest date, 1.1.1900, stands for no date and shows
// as an empty field, so that a stored NULL stays NULL.
QDateEdit *NewDateEdit(const QString &name, QWidget *parent, bool mayBeEmpty = false);
// A time edit of hours and minutes.
QTimeEdit *NewTimeEdit(const QString &name, QWidget *parent);
// Gives every date edit made by NewDateEdit the date form of the language now chosen.
void ReformatDateEdits();
