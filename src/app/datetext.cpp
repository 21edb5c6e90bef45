/*
 * Renders dates and times as text and builds date and time edits in the form of the program's
 * language. DateFormat picks the date form from the language of the default QLocale, and every
 * other date function here takes its form from it. Date edits made by NewDateEdit carry a marker
 * property, which lets ReformatDateEdits find them among all widgets after a language switch.
 */
#include "app/datetext.h"

#include <QApplication>
#include <QDateEdit>
#include <QLocale>
#include <QTimeEdit>

namespace {
// Marks the date edits that follow the program's language.
const char *const programDateProperty = "programDate";
} // namespace

// For example, 13 December 2026 shows as "13/12/2026" when the default locale is English and as
// "13.12.2026" for any other language.
QString DateFormat()
{
    // Czech unless the program speaks English.
    return QLocale().language() == QLocale::English ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd.MM.yyyy");
}

QString DateText(const QDate &date)
{
    return date.isValid() ? date.toString(DateFormat()) : QString();
}

QString TimeText(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString();
}

QString DateTimeText(const QDateTime &moment)
{
    // Date and time are joined by one space, for example "13.12.2026 09:30".
    return moment.isValid() ? DateText(moment.date()) + QLatin1Char(' ') + TimeText(moment.time()) : QString();
}

QDateEdit *NewDateEdit(const QString &name, QWidget *parent, bool mayBeEmpty)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setProperty(programDateProperty, true);
    edit->setDisplayFormat(DateFormat());
    edit->setCalendarPopup(true);
    if (mayBeEmpty) {
        // The special value text is shown while the edit stands at its minimum date, so 1.1.1900
        // displays as a blank field.
        edit->setMinimumDate(QDate(1900, 1, 1));
        edit->setSpecialValueText(QStringLiteral(" "));
    }
    return edit;
}

QTimeEdit *NewTimeEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QTimeEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

void ReformatDateEdits()
{
    const QString format = DateFormat();
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *edit = qobject_cast<QDateEdit *>(widget);
        // Only edits carrying the marker are changed, and those already in the current form are
        // skipped.
        if (edit && edit->property(programDateProperty).toBool() && edit->displayFormat() != format)
            edit->setDisplayFormat(format);
    }
}
