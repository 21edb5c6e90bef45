/*
 * Reads, parses, counts and rewrites the downloaded message files. ReadMessages lists the folder
 * and hands each file's bytes to ParseMessage, which splits them into the fixed header lines and a
 * body kept as lines that each end in a vertical tab. BodyText turns that body into newline text
 * for showing. MarkMessageRead sets the read flag and writes the file back through
 * MessageFileBytes; ParseMessage reads that single body line back as the same Body.
 * NewMessageCount chains the folder, the current language and UnreadCount.
 */
#include "online/messages.h"

#include "app/globalres.h"
#include "app/inifile.h"
#include "app/paths.h"
#include "online/updatelogic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
constexpr QChar VerticalTab(11);
}

// Each stored body line ends in a vertical tab, so the last one is dropped and the rest become
// newlines: "a\vb\v" gives "a\nb".
QString TMessage::BodyText() const
{
    QString text = Body;
    if (text.endsWith(VerticalTab))
        text.chop(1);
    text.replace(VerticalTab, QLatin1Char('\n'));
    return text;
}

TMessage ParseMessage(const QByteArray &bytes)
{
    const QString text = DecodeFileText(bytes);
    QStringList lines = text.split(QLatin1Char('\n'));
    // Without this, a final newline would leave an empty last line and so add an empty body line.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    // Carriage returns are stripped, so files with CRLF line ends parse the same as LF files.
    for (QString &line : lines)
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    TMessage message;
    const auto line = [&lines](int i) { return i < lines.size() ? lines.at(i) : QString(); };
    message.Language = line(0);
    message.Read = line(1);
    message.Subject = line(2);
    message.Date = line(3);
    message.Extra = line(4);
    for (int i = 5; i < lines.size(); ++i)
        message.Body += lines.at(i) + VerticalTab;
    return message;
}

QByteArray MessageFileBytes(const TMessage &message)
{
    QString body = message.Body;
    // The line read back gets its own vertical tab again.
    if (body.endsWith(VerticalTab))
        body.chop(1);
    QStringList lines = {message.Language, message.Read, message.Subject, message.Date, message.Extra};
    if (!message.Body.isEmpty())
        lines << body;
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

bool IsSameMessage(const TMessage &a, const TMessage &b)
{
    return a.Language == b.Language && a.Subject == b.Subject && a.Date == b.Date && a.Extra == b.Extra
           && a.Body == b.Body;
}

QList<TMessage> ReadMessages(const QString &folder)
{
    QList<TMessage> messages;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.mes")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &info : files) {
        if (info.size() > MaxTextBody)
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The size check above is made before opening; reading at most MaxTextBody bytes also caps
        // a file that grew since.
        TMessage message = ParseMessage(file.read(MaxTextBody));
        message.FileName = info.filePath();
        messages << message;
    }
    return messages;
}

bool IsForLanguage(const TMessage &message, const QString &languageFile)
{
    // Only the stored language is trimmed; languageFile is compared as given.
    return message.Language.trimmed().compare(languageFile, Qt::CaseInsensitive) == 0;
}

int UnreadCount(const QList<TMessage> &messages, const QString &languageFile)
{
    int count = 0;
    for (const TMessage &message : messages)
        if (IsForLanguage(message, languageFile) && !message.IsRead())
            ++count;
    return count;
}

// QSaveFile writes to a temporary file and replaces the original only on commit, so a failed write
// leaves the old file as it was.
bool MarkMessageRead(TMessage &message)
{
    if (!QFileInfo(message.FileName).isFile())
        return false;
    message.Read = QStringLiteral("True");
    QSaveFile file(message.FileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(MessageFileBytes(message));
    return file.commit();
}

QString MessagesFolder()
{
    return ProgramFile(QStringLiteral("messages"));
}

// An empty language setting means the Czech language file.
QString CurrentLanguageFile()
{
    return Settings.Language.isEmpty() ? QStringLiteral("czech.ini") : Settings.Language;
}

int NewMessageCount()
{
    return UnreadCount(ReadMessages(MessagesFolder()), CurrentLanguageFile());
}
