/*
 * Holds the program-wide settings and language strings and the small routines the windows share.
 * They round prices, find the highest or a free ID with queries built only from checked
 * identifiers, refuse a time the clock skips, build the window title, name payment forms, and
 * clear, enable or disable groups of inputs.
 */
#include "app/globalres.h"
#include "app/datetext.h"
#include "app/clock.h"
#include "app/datamod_main.h"
#include "app/dialogs.h"
#include "app/paths.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTime>

#include <cfenv>
#include <cmath>

TSettings Settings;
TLanguageString LanguageString;

double RoundPrice(double R, double x)
{
    // nearbyint follows the current rounding mode, which is to-nearest-even.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // The rounding mode is saved and restored around this, so other code keeps its own. Example: R
    // = 10, x = 2.25 gives 22.5, nearbyint gives 22, the result is 2.2.
    const double rounded = std::nearbyint(x * R) / R;
    std::fesetround(previous);
    return rounded;
}

namespace {
// Table and column names come from the program; make sure they are plain identifiers.
QString identifier(const QString &name)
{
    // Anchored at both ends, so the whole name must be letters, digits or underscores: "ID"
    // passes, "ID x" throws.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw ELormenError(QStringLiteral("Not a database name: %1").arg(name));
    return name;
}

int highest(const QSqlDatabase &db, const QString &table, const QString &column)
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT MAX(%1) FROM %2").arg(identifier(column), identifier(table)), db);
    ExecQuery(query);
    // MAX over an empty table still yields one row, holding NULL, which toInt turns into 0.
    return query.next() ? query.value(0).toInt() : 0;
}
} // namespace

int HighestId(const QSqlDatabase &db, const QString &table, const QString &column)
{
    return highest(db, table, column);
}

int MaxIdFree(int wanted, const QSqlDatabase &db, const QString &table, const QString &column)
{
    const int top = highest(db, table, column);
    if (wanted == 0)
        return top;
    // RDB$DATABASE has a single row, so this returns a row exactly when `wanted` is taken. Example
    // with the highest value 7: 3 taken gives 8, 9 free gives 9, 0 gives 7.
    QSqlQuery taken = PrepareQuery(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM %1 WHERE %2 = ?)")
                                       .arg(identifier(table), identifier(column)), db);
    ExecQuery(taken, {wanted});
    return taken.next() ? top + 1 : wanted;
}

QTime TimeWithoutSeconds()
{
    const QTime now = Now().time();
    return QTime(now.hour(), now.minute());
}

bool MissingTimeRefused(const QDate &date, const QTime &time)
{
    if (!IsMissingWallTime(date, time))
        return false;
    const QString reading = DateText(date) + QLatin1Char(' ') + TimeText(time);
    // The "%s" in the language text becomes the date and time as the user typed them.
    Dialogs().ShowText(QString(LanguageString.STR_MISSING_TIME).replace(QStringLiteral("%s"), reading));
    return true;
}

QString TitleText()
{
    QString title = LanguageString.Caption + ' ' + Settings.Version;
    if (!Settings.User.Name.isEmpty())
        title += QStringLiteral(" [") + Settings.User.Name + ']';
    return title;
}

QString PaymentFormName(int id, const QString &stored)
{
    // Forms 1 to 3 map to entries 0 to 2; any other ID, or an empty entry, falls back to the
    // stored name.
    const bool named = id >= 1 && id <= 3 && !LanguageString.STR_PAYMENT_FORM[id - 1].isEmpty();
    return named ? LanguageString.STR_PAYMENT_FORM[id - 1] : stored;
}

bool CommitWork()
{
    return DataModule_main().CommitWork();
}

void WriteSettings()
{
    WriteSettingsFile(Settings, SettingsFilePath());
}

void ClearInputs(const QList<QWidget *> &controls)
{
    for (QWidget *control : controls) {
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->clear();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
            memo->clear();
        else if (auto *rich = qobject_cast<QTextEdit *>(control))
            rich->clear();
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        else if (auto *picker = qobject_cast<QDateTimeEdit *>(control))
            picker->setDateTime(Now());
    }
    // Every control passed ends enabled, including those of a type not cleared above.
    EnableControls(controls);
}

void EnableControls(const QList<QWidget *> &controls)
{
    for (QWidget *control : controls)
        control->setEnabled(true);
}

void DisableControls(const QList<QWidget *> &controls)
{
    for (QWidget *control : controls)
        control->setEnabled(false);
}

QString ShortPath(const QString &path)
{
    return path;
}
