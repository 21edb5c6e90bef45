#pragma once
// Hostile texts typed into every text field of a window: quotes, SQL, very long texts,
// characters the database cannot hold, control characters, a lone surrogate.
#include <QHash>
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
// The fields whose own column in `row` does not hold exactly the text the field held when it
// was typed into (`typed`, in the order of `fields`; a text with lines stored with CR LF).
// `columns` names each field's column; a field without one, or whose column the row lacks,
// counts as not stored. Empty when every field is stored as typed.
QStringList FieldsStoredOtherwise(const QList<QWidget *> &fields, const QStringList &typed, const QSqlRecord &row,
                                  const QHash<QWidget *, QString> &columns);

// One window that stores what is typed into it, as a hostile-text run drives it.
struct THostileWindow
{
    std::function<QWidget *()> open;                   // a fresh window ready for typing
    std::function<QList<QWidget *>(QWidget *)> skip;   // fields that are not free text (amounts, numbers)
    std::function<void(QWidget *)> save;               // presses its save button
    std::function<bool(QWidget *)> saved;              // whether the save went through and closed it
    std::function<QSqlRecord()> savedRow;              // the row the save wrote
    std::function<QHash<QWidget *, QString>(QWidget *)> columns; // each free-text field's column in that row
    std::function<void()> forget;                      // removes that row again
};

// Types a text of its own into each free-text field of a fresh window and saves: each must be
// stored in the field's own column. Then types every hostile text into every free-text field
// of a fresh window and saves. Each text is either stored exactly as each field took it in, in
// the field's own column (nothing trimmed), or refused with a message that leaves the window
// open with the fields as typed; a refusal telling of a broken statement is a failure.
// Returns the failures; `stored` and `refused` count the hostile texts' outcomes.
QStringList TypeHostileTexts(const THostileWindow &window, TRecordingDialogs &dialogs, int &stored, int &refused);
