#pragma once
// Hostile texts typed into every text field of a window: quotes, SQL, very long texts,
// characters the database cannot hold, control characters, a lone surrogate.
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TRecordingDialogs;

// More than a hundred texts, each with a short name for messages; the same on every run.
struct THostileText
{
    QString name;
    QString text;
};
QList<THostileText> HostileTexts();

// Whether the database's character set (WIN1250) holds every character of the text.
bool FitsDatabase(const QString &text);

// Fills every enabled, writable free-text field of the window (line edits that are not
// amounts and have no validator, multi-line edits, editable combo boxes) with `text`, except
// those in `skip`; returns the fields filled.
QList<QWidget *> FillTextFields(QWidget *window, const QString &text, const QList<QWidget *> &skip = {});
// The text a field holds now (multi-line edits: as the database stores it, CR LF between lines).
QString FieldText(const QWidget *field);
// The fields whose text is not a column value of `row` (a text with lines stored with CR LF;
// a name stored without the blanks around it counts as stored); empty when the row holds
// what every field shows.
QStringList FieldsMissingFromRow(const QList<QWidget *> &fields, const QSqlRecord &row);

// One window that stores what is typed into it, as a hostile-text run drives it.
struct THostileWindow
{
    std::function<QWidget *()> open;                   // a fresh window ready for typing
    std::function<QList<QWidget *>(QWidget *)> skip;   // fields that are not free text (amounts, numbers)
    std::function<void(QWidget *)> save;               // presses its save button
    std::function<bool(QWidget *)> saved;              // whether the save went through and closed it
    std::function<QSqlRecord()> savedRow;              // the row the save wrote
    std::function<void()> forget;                      // removes that row again
};

// Types every hostile text into every free-text field of a fresh window and saves. Each text
// is either stored exactly as the fields show it, or refused with a message that leaves the
// window open with the fields as typed; a refusal telling of a broken statement is a failure.
// Returns the failures; `stored` and `refused` count the outcomes.
QStringList TypeHostileTexts(const THostileWindow &window, TRecordingDialogs &dialogs, int &stored, int &refused);
