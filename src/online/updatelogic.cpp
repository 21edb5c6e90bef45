#include "online/updatelogic.h"

#include "app/inifile.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>

namespace {
// A whole number of one to nine digits.
std::optional<int> wholeNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool isHex64(const QString &text)
{
    if (text.size() != 64)
        return false;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

bool setReason(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}
} // namespace

std::optional<TVersion> ParseVersion(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype dot = t.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    const auto major = wholeNumber(t.left(dot));
    const auto minor = wholeNumber(t.mid(dot + 1));
    if (!major || !minor)
        return std::nullopt;
    return TVersion{*major, *minor};
}

bool IsNewerVersion(const TVersion &installed, const TVersion &server)
{
    return installed.Major < server.Major || (installed.Major == server.Major && installed.Minor < server.Minor);
}

bool IsSafeServerName(const QString &name, QString *reason)
{
    if (name.isEmpty())
        return setReason(reason, QStringLiteral("empty name"));
    if (name.size() > MaxServerNameLength)
        return setReason(reason, QStringLiteral("name longer than %1 characters").arg(MaxServerNameLength));
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return setReason(reason, QStringLiteral("name with a folder part"));
    if (name.contains(QLatin1Char(':')))
        return setReason(reason, QStringLiteral("name with a drive"));
    if (name.contains(QLatin1String("..")))
        return setReason(reason, QStringLiteral("name with \"..\""));
    if (name.startsWith(QLatin1Char('.')))
        return setReason(reason, QStringLiteral("hidden name"));
    if (name.startsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char(' ')))
        return setReason(reason, QStringLiteral("name with blanks around it"));
    static const QString allowed = QStringLiteral("._-+() ");
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && !allowed.contains(c))
            return setReason(reason, QStringLiteral("name with the character U+%1")
                                         .arg(c.unicode(), 4, 16, QLatin1Char('0')));
    return true;
}

bool IsProgramData(const QString &name)
{
    static const QStringList names = {
        QStringLiteral("settings.ini"), QStringLiteral("bug.log"), QStringLiteral("barvy.txt"),
        QStringLiteral("lng"), QStringLiteral("db"), QStringLiteral("backups"), QStringLiteral("messages"),
        QStringLiteral("update"), QStringLiteral("firebird")};
    static const QStringList suffixes = {QStringLiteral(".gdb"), QStringLiteral(".fdb"), QStringLiteral(".fbk"),
                                         QStringLiteral(".ini"), QStringLiteral(".log")};
    for (const QString &own : names)
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return true;
    for (const QString &suffix : suffixes)
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    return false;
}

TUpdateList ReadUpdateList(const QString &path)
{
    const TIniFile ini(path);
    TUpdateList list;
    QSet<QString> saved;
    for (const QString &section : ini.ReadSections()) {
        TUpdateFile file;
        file.Section = section;
        file.SaveAs = ini.ReadString(section, QStringLiteral("SaveAs"), QString()).trimmed();
        file.Exe = ini.ReadString(section, QStringLiteral("Exe"), QStringLiteral("False")).trimmed()
                   != QLatin1String("False");
        file.Sha256 = ini.ReadString(section, QStringLiteral("Sha256"), QString()).trimmed();
        QString reason;
        if (!IsSafeServerName(section, &reason))
            list.Problems << QStringLiteral("[%1]: %2").arg(section.left(MaxServerNameLength), reason);
        if (file.SaveAs.isEmpty())
            list.Problems << QStringLiteral("[%1]: no SaveAs").arg(section.left(MaxServerNameLength));
        else if (!IsSafeServerName(file.SaveAs, &reason))
            list.Problems << QStringLiteral("[%1] SaveAs: %2").arg(section.left(MaxServerNameLength), reason);
        else if (IsProgramData(file.SaveAs))
            list.Problems << QStringLiteral("[%1] SaveAs: %2 is the program's own data")
                                 .arg(section.left(MaxServerNameLength), file.SaveAs);
        else if (saved.contains(file.SaveAs.toLower()))
            list.Problems << QStringLiteral("[%1] SaveAs: %2 named twice").arg(section.left(MaxServerNameLength), file.SaveAs);
        else if (file.Exe && ProgramInArchive(file.SaveAs).isEmpty())
            list.Problems << QStringLiteral("[%1] SaveAs: an archive name without an extension")
                                 .arg(section.left(MaxServerNameLength));
        saved.insert(file.SaveAs.toLower());
        if (!file.Sha256.isEmpty() && !isHex64(file.Sha256))
            list.Problems << QStringLiteral("[%1]: Sha256 is not 64 hexadecimal digits").arg(section.left(MaxServerNameLength));
        list.Files << file;
    }
    if (list.Files.isEmpty())
        list.Problems << QStringLiteral("the list names no file");
    // A plain file in the place of an archive's program would overwrite what was unpacked.
    for (const TUpdateFile &archive : std::as_const(list.Files))
        if (archive.Exe)
            for (const TUpdateFile &file : std::as_const(list.Files))
                if (!file.Exe && file.SaveAs.compare(ProgramInArchive(archive.SaveAs), Qt::CaseInsensitive) == 0)
                    list.Problems << QStringLiteral("[%1] SaveAs: %2 is the program of %3")
                                         .arg(file.Section.left(MaxServerNameLength), file.SaveAs, archive.SaveAs);
    return list;
}

TMessageList ReadMessageList(const QString &path)
{
    const TIniFile ini(path);
    TMessageList list;
    const QString countText = ini.ReadString(QStringLiteral("count"), QStringLiteral("count"), QStringLiteral("0")).trimmed();
    if (!ini.ValueExists(QStringLiteral("count"), QStringLiteral("count")))
        list.Problems << QStringLiteral("no count");
    else if (const auto count = wholeNumber(countText))
        list.Count = *count;
    else
        list.Problems << QStringLiteral("count \"%1\" is not a whole number").arg(countText.left(20));
    for (const QString &section : ini.ReadSections()) {
        if (section.compare(QLatin1String("count"), Qt::CaseInsensitive) == 0)
            continue;
        QString reason;
        if (IsSafeServerName(section, &reason))
            list.Sections << section;
        else
            list.Problems << QStringLiteral("[%1]: %2").arg(section.left(MaxServerNameLength), reason);
    }
    return list;
}

QStringList MessagesToFetch(const TMessageList &list, int installed)
{
    const qint64 n = qint64(list.Count) - installed;
    if (n <= 0 || list.Sections.isEmpty())
        return {};
    return list.Sections.mid(0, int(qMin<qint64>(n, list.Sections.size())));
}

bool IsMessageText(const QByteArray &bytes, QString *reason)
{
    if (bytes.size() > MaxTextBody)
        return setReason(reason, QStringLiteral("larger than %1 bytes").arg(MaxTextBody));
    if (bytes.contains('\0'))
        return setReason(reason, QStringLiteral("not a text"));
    if (bytes.count('\n') < 4)
        return setReason(reason, QStringLiteral("fewer than five lines"));
    return true;
}

bool MatchesSha256(const QByteArray &bytes, const QString &hex)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()
           == hex.trimmed().toLatin1().toLower();
}

QString ProgramInArchive(const QString &archiveName)
{
    const qsizetype dot = archiveName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? archiveName.left(dot) : QString();
}

qint64 UnpackedSize(const QString &totals)
{
    static const QRegularExpression line(QStringLiteral("(\\d{1,15}) bytes uncompressed"));
    const QRegularExpressionMatch match = line.match(totals);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}
