/*
 * Converts between the LF line breaks an edit shows and the CR LF form that is stored, and trims a
 * QPlainTextEdit whose stored form grows past a limit. TTextLimit listens to textChanged. enforce
 * measures the stored length, so that each line break costs two characters, and cuts the text back
 * while keeping the cursor in place.
 */
#include "app/textlimit.h"

#include <QPlainTextEdit>
#include <QTextCursor>

QString StoredLines(const QString &shown)
{
    QString text = shown;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Normalising to LF first keeps an existing CR LF from turning into CR CR LF.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString ShownLines(const QString &stored)
{
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A lone CR becomes a line break as well.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

TTextLimit::TTextLimit(QPlainTextEdit *edit, int maximum)
    : QObject(edit), m_edit(edit), m_maximum(maximum)
{
    connect(edit, &QPlainTextEdit::textChanged, this, &TTextLimit::enforce);
}

void TTextLimit::enforce()
{
    // setPlainText below emits textChanged again; m_busy stops that call from re-entering.
    if (m_busy)
        return;
    const QString text = m_edit->toPlainText();
    if (StoredLines(text).size() <= m_maximum)
        return;
    // The longest beginning that fits, never ending in half a line break.
    QString kept = text;
    while (!kept.isEmpty() && StoredLines(kept).size() > m_maximum)
        kept.chop(qMax(1, int(StoredLines(kept).size() - m_maximum) / 2));
    m_busy = true;
    // Clamped so the cursor is never placed past the end of the shortened text.
    const int position = qMin(m_edit->textCursor().position(), int(kept.size()));
    m_edit->setPlainText(kept);
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(position);
    m_edit->setTextCursor(cursor);
    m_busy = false;
}
