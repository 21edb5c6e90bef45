#pragma once
// The short messages downloaded from the update server: "*.mes" files in "messages/", one
// item per line (language file, read flag, subject, date, one line kept but not shown, then
// the body). Written as UTF-8; a file that is not valid UTF-8 is read as Windows-1250.
#include <QByteArray>
#include <QList>
#include <QString>

struct TMessage
{
    QString FileName; // full path of the file it was read from
    QString Language; // the language file it is written for, e.g. "czech.ini"
    QString Read;     // "True" when read
    QString Subject;
    QString Date;
    QString Extra;    // the fifth line, kept but not shown
    QString Body;     // the following lines, each followed by a vertical tab (code 11)

    bool IsRead() const { return Read == QLatin1String("True"); }
    // The body as lines for showing.
    QString BodyText() const;
};

// A message from the bytes of its file; missing lines give empty texts.
TMessage ParseMessage(const QByteArray &bytes);
// The six lines a read message is rewritten with: the body is one line, its vertical tabs kept.
QByteArray MessageFileBytes(const TMessage &message);

// Whether two messages say the same (their read marks left aside).
bool IsSameMessage(const TMessage &a, const TMessage &b);

// Every "*.mes" file in the folder, by file name; a missing folder gives none, a file larger
// than a message may be is left out.
QList<TMessage> ReadMessages(const QString &folder);
// Whether a message is written for the language file (names compared without regard to case).
bool IsForLanguage(const TMessage &message, const QString &languageFile);
// Unread messages for the language file.
int UnreadCount(const QList<TMessage> &messages, const QString &languageFile);
// Rewrites the message's file as read. A file that is gone is not written again: false.
bool MarkMessageRead(TMessage &message);

// The folder of the downloaded messages, "messages/" in the program directory.
QString MessagesFolder();
// The language file the program runs in.
QString CurrentLanguageFile();
// Unread messages in the current language in MessagesFolder().
int NewMessageCount();
