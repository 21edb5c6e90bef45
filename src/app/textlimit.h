#pragma once
// Multi-line texts as the database stores them: lines separated by CR LF, at most as many
// characters as the column holds.
#include <QObject>
#include <QString>

class QPlainTextEdit;

// The text of an edit as stored (CR LF between lines) and a stored text as an edit shows it.
QString StoredLines(const QString &shown);
QString ShownLines(const QString &stored);

// Keeps a multi-line edit within `maximum` stored characters (line breaks count two): what
// is typed or pasted beyond it is left out.
class TTextLimit : public QObject
{
    Q_OBJECT
public:
    TTextLimit(QPlainTextEdit *edit, int maximum);
    int Maximum() const { return m_maximum; }

private:
    void enforce();
    QPlainTextEdit *m_edit;
    int m_maximum;
    bool m_busy = false;
};
