/*
 * Supplies texts meant to break storage or display, and drives editing windows with them.
 * HostileTexts lists named texts. FillTextFields finds a window's editable free-text fields and
 * puts one text into all of them, FieldText reads the fields back, and FieldsStoredOtherwise
 * compares those readings with the saved row by each field's column. TypeHostileTexts ties these
 * to a THostileWindow's open, skip, save, saved, savedRow, columns and forget: first a distinct
 * text per field, then every hostile text, adding to the caller's counts and returning one line
 * per failure. FitsDatabase tells whether a text survives a windows-1250 round trip.
 */
#include "hostile.h"

#include "app/amount.h"
#include "app/textlimit.h"
#include "fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextEdit>

QList<THostileText> HostileTexts()
{
    // Each entry pairs the name shown in failures with the text typed. The list covers SQL
    // quoting, format placeholders, markup, control and Unicode edge cases, and long texts.
    QList<THostileText> texts = {
        {"quote", "O'Neill"},
        {"two quotes", "''"},
        {"double quote", "\"Příliš\" žluťoučký"},
        {"semicolon and comment", "a; -- b"},
        {"drop table", "x'); DROP TABLE RENT; --"},
        {"or true", "' OR '1'='1"},
        {"union", "' UNION SELECT HESLO FROM USERS --"},
        {"comment block", "/* */ */ /*"},
        {"backslash", "C:\\cesta\\soubor.txt"},
        {"percent", "100 % sleva %s %d %1 %n"},
        {"like wildcards", "_%_%"},
        {"question mark", "? ? :a :b"},
        {"czech", "Příliš žluťoučký kůň úpěl ďábelské ódy"},
        {"czech capitals", "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY"},
        {"slovak and german", "Ľudovít Štúr, Größe, Ôsmy"},
        {"html", "<b>tučně</b> &amp; <script>alert(1)</script>"},
        {"xml", "<?xml version=\"1.0\"?><a/>"},
        {"ini syntax", "[Section]\nKey=Value"},
        {"newlines", "řádek 1\nřádek 2\nřádek 3"},
        {"crlf", "řádek 1\r\nřádek 2"},
        {"tab", "a\tb"},
        {"leading and trailing blanks", "   mezera   "},
        {"only blanks", "    "},
        {"empty", ""},
        {"nul", QString::fromUtf16(u"a\u0000b", 3)},
        {"bell and escape", "a\x07" "b\x1b[31m"},
        {"delete character", "a\x7f" "b"},
        {"zero width and direction marks", QString::fromUtf16(u"a\u200Bb\u200Fc\u202Ed")},
        {"non-breaking space", QString::fromUtf16(u"1\u00A0000")},
        {"euro sign", QString::fromUtf16(u"100 \u20AC")},
        {"emoji", QString::fromUtf16(u"kolo \U0001F6B2")},
        {"chinese", QString::fromUtf16(u"\u4E2D\u6587")},
        {"cyrillic", QString::fromUtf16(u"\u041F\u0440\u0438\u0432\u0435\u0442")},
        {"greek", QString::fromUtf16(u"\u03B1\u03B2\u03B3")},
        {"lone high surrogate", QString(QChar(0xD800)) + QStringLiteral("x")},
        {"lone low surrogate", QStringLiteral("x") + QChar(0xDC00)},
        {"replacement character", QString::fromUtf16(u"\uFFFD")},
        {"combining accents", QString::fromUtf16(u"Z\u030Cluc\u030Cous\u030Cky\u0301")},
        {"number", "12345"},
        {"negative number", "-1"},
        {"huge number", "99999999999999999999999"},
        {"comma amount", "12,50"},
        {"date", "31.12.2026"},
        {"bad date", "31.02.2026"},
        {"mail", "jan.novak@example.cz"},
        {"url", "https://example.cz/?a=1&b='2'"},
        {"path traversal", "../../etc/passwd"},
        {"shell", "$(rm -rf ~); `ls`"},
        {"format string", "%1%2%3%s%s%s%n%n"},
        {"long 33", QString(33, QLatin1Char('x'))},
        {"long 65", QString(65, QChar(0x0159))},
        {"long 300", QString(300, QLatin1Char('y'))},
        {"long 2000", QString(2000, QLatin1Char('z'))},
        {"long czech 2000", QStringLiteral("Příliš žluťoučký kůň ").repeated(96)},
        {"long quotes 2000", QStringLiteral("'\"").repeated(1000)},
    };
    // Quotes and SQL fragments in every position, and control characters one by one.
    const QStringList fragments = {"'", "''", "\"", ";", "--", "/*", "*/", "\\", "%", "?", ":x", "||", "`"};
    // Each fragment goes in three positions, 39 texts in all; "'" gives "'Novák", "No'vák" and
    // "Novák'".
    for (const QString &fragment : fragments) {
        texts << THostileText{"start " + fragment, fragment + "Novák"};
        texts << THostileText{"middle " + fragment, "No" + fragment + "vák"};
        texts << THostileText{"end " + fragment, "Novák" + fragment};
    }
    // Codes 1, 4, 7 and so on up to 31, eleven texts, each code placed between "a" and "b"; code
    // 10 gives a line break, code 13 a carriage return.
    for (int code = 1; code < 32; code += 3)
        texts << THostileText{QStringLiteral("control %1").arg(code), QStringLiteral("a") + QChar(code) + QStringLiteral("b")};
    // Random mixes from a fixed seed: the same on every run.
    QRandomGenerator random(20261212);
    const QString alphabet = QString::fromUtf16(u"aáčďéěíňóřšťúůýžAČŘŽ'\";-%_ \n\t\\/*?<>&\u20AC\u4E2D\U0001F6B2");
    for (int i = 0; i < 20; ++i) {
        QString text;
        // Between 1 and 79 characters, since bounded excludes its upper limit.
        const int length = int(random.bounded(1, 80));
        for (int c = 0; c < length; ++c) {
            const QChar ch = alphabet.at(int(random.bounded(alphabet.size())));
            text += ch;
            // The emoji is stored in alphabet as two UTF-16 halves, so drawing its high half with
            // room left appends the low half that follows it. A high half drawn last, or a low
            // half drawn alone, stays unpaired, and a paired draw adds two characters for one step
            // of c.
            if (ch.isHighSurrogate() && c + 1 < length)
                text += alphabet.at(alphabet.indexOf(ch) + 1);
        }
        texts << THostileText{QStringLiteral("random %1").arg(i), text};
    }
    return texts;
}

// A text fits when it encodes to windows-1250 without error and decodes back unchanged; "Příliš"
// fits, the Chinese text does not.
bool FitsDatabase(const QString &text)
{
    QStringEncoder encoder("windows-1250");
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return false;
    QStringDecoder decoder("windows-1250");
    // The comparison rejects any text that would not come back identical after the round trip.
    return QString(decoder.decode(bytes)) == text;
}

namespace {
// Puts `text` into a free-text field as typing it would leave it.
void setFieldText(QWidget *field, const QString &text)
{
    // Widgets of any other type are left unchanged.
    if (auto *combo = qobject_cast<QComboBox *>(field))
        combo->setEditText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        memo->setPlainText(text);
}
} // namespace

QList<QWidget *> FillTextFields(QWidget *window, const QString &text, const QList<QWidget *> &skip)
{
    QList<QWidget *> filled;
    // findChildren searches the whole tree, so fields nested in layouts and tabs count too;
    // disabled fields and those in skip are left out.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (skip.contains(child) || !child->isEnabled())
            continue;
        if (auto *combo = qobject_cast<QComboBox *>(child)) {
            // A non-editable combo only selects from its list. A combo is also skipped when its
            // own line edit is in skip.
            if (!combo->isEditable() || skip.contains(combo->lineEdit()))
                continue;
        } else if (auto *edit = qobject_cast<QLineEdit *>(child)) {
            // Line edits left out: read-only ones, amount edits, any with a validator, and the
            // inner line edits of combos and spin boxes. The combo branch already fills a combo's
            // line edit.
            if (edit->isReadOnly() || qobject_cast<TAmountEdit *>(edit) || edit->validator()
                || qobject_cast<QComboBox *>(edit->parentWidget()) || edit->parentWidget()->inherits("QAbstractSpinBox"))
                continue;
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(child)) {
            if (memo->isReadOnly())
                continue;
        } else {
            continue;
        }
        // filled keeps findChildren's order, which the caller uses to pair fields with their typed
        // texts.
        setFieldText(child, text);
        filled << child;
    }
    return filled;
}

QString FieldText(const QWidget *field)
{
    if (auto *combo = qobject_cast<const QComboBox *>(field))
        return combo->currentText();
    if (auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    // A plain text edit is read through StoredLines, and that form, not the raw text, is what is
    // compared with the stored column.
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(field))
        return StoredLines(memo->toPlainText());
    return QString();
}

// fields and typed are parallel lists: typed[i] is what fields[i] held before saving, so typed
// needs at least as many entries. A field with no column, or a column missing from row, is
// reported instead of compared. Values in messages are cut to 40 characters.
QStringList FieldsStoredOtherwise(const QList<QWidget *> &fields, const QStringList &typed, const QSqlRecord &row,
                                  const QHash<QWidget *, QString> &columns)
{
    QStringList otherwise;
    for (int i = 0; i < fields.size(); ++i) {
        const QString column = columns.value(fields[i]);
        // An unnamed field is called after its column.
        const QString name = fields[i]->objectName().isEmpty() ? QStringLiteral("the field of ") + column
                                                               : fields[i]->objectName();
        if (column.isEmpty() || !row.contains(column)) {
            otherwise << name + QStringLiteral(": no column ") + column;
            continue;
        }
        const QString stored = row.value(column).toString();
        if (stored != typed[i])
            otherwise << name + QStringLiteral(" = ") + typed[i].left(40) + QStringLiteral(", but ") + column
                             + QStringLiteral(" = ") + stored.left(40);
    }
    return otherwise;
}

QStringList TypeHostileTexts(const THostileWindow &window, TRecordingDialogs &dialogs, int &stored, int &refused)
{
    QStringList failures;
    {
        // Each field a text of its own first: a text stored in another field's column shows.
        dialogs.texts.clear();
        dialogs.errors.clear();
        QWidget *editor = window.open();
        // With an empty text this clears every field and returns the list. Each field then gets "1
        // O'N", "2 O'N" and so on, so a field saved into another field's column shows as a
        // mismatch.
        const QList<QWidget *> fields = FillTextFields(editor, QString(), window.skip(editor));
        QStringList typed;
        for (int i = 0; i < fields.size(); ++i) {
            setFieldText(fields[i], QString::number(i + 1) + QStringLiteral(" O'N"));
            // The text is read back rather than taken from what was set, so a field that shortens
            // or alters input is judged by what it really holds.
            typed << FieldText(fields[i]);
        }
        window.save(editor);
        // This first pass adds to neither stored nor refused. A refusal here is a failure carrying
        // the first 200 characters of the messages.
        if (window.saved(editor)) {
            const QStringList otherwise = FieldsStoredOtherwise(fields, typed, window.savedRow(), window.columns(editor));
            if (!otherwise.isEmpty())
                failures << QStringLiteral("a text of its own in each field: stored otherwise than typed: ")
                                + otherwise.join(QStringLiteral("; "));
            window.forget();
        } else {
            failures << QStringLiteral("a text of its own in each field: refused: ")
                            + (dialogs.texts + dialogs.errors).join('\n').left(200);
        }
    }
    // A fresh window for each text. The messages are cleared first so only this attempt's messages
    // count.
    for (const THostileText &hostile : HostileTexts()) {
        dialogs.texts.clear();
        dialogs.errors.clear();
        QWidget *editor = window.open();
        const QList<QWidget *> fields = FillTextFields(editor, hostile.text, window.skip(editor));
        QStringList typed;
        for (const QWidget *field : fields)
            typed << FieldText(field);
        window.save(editor);
        const QStringList told = dialogs.texts + dialogs.errors;
        if (window.saved(editor)) {
            // stored and refused add to the caller's values; they are never reset here.
            ++stored;
            const QStringList missing = FieldsStoredOtherwise(fields, typed, window.savedRow(), window.columns(editor));
            if (!missing.isEmpty())
                failures << hostile.name + QStringLiteral(": stored otherwise than typed: ") + missing.join(QStringLiteral("; "));
            window.forget();
            continue;
        }
        ++refused;
        if (told.isEmpty())
            failures << hostile.name + QStringLiteral(": refused without a message");
        const QString message = told.join('\n');
        // A refusal message that contains a parser error counts as a broken statement. Each match
        // adds its own line, so one text can add several.
        for (const char *broken : {"Token unknown", "SQL error code = -104", "syntax", "Unexpected end of command"})
            if (message.contains(QLatin1String(broken), Qt::CaseInsensitive))
                failures << hostile.name + QStringLiteral(": a statement broke: ") + message.left(200);
        // After a refusal each field must still hold what it held before save; any field that lost
        // its text is a failure.
        for (int i = 0; i < fields.size(); ++i)
            if (FieldText(fields[i]) != typed[i])
                failures << hostile.name + QStringLiteral(": what was typed into ") + fields[i]->objectName()
                                + QStringLiteral(" is gone");
    }
    return failures;
}
