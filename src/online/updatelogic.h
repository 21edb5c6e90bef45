#pragma once
// What the update server sends, checked before anything of it is used: version texts, the
// update and message lists, the names of the files they ask for.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Size limits of a body from the update server: a longer one is cut off and refused.
constexpr qint64 MaxTextBody = 64 * 1024;             // version text, lists, messages
constexpr qint64 MaxArchiveBody = 50 * 1024 * 1024;   // files of an update
// The most an update archive may unpack to.
constexpr qint64 MaxUnpackedSize = 500LL * 1024 * 1024;
// The longest name of a file or server path taken from a list.
constexpr int MaxServerNameLength = 100;

// A program version "major.minor": the minor number is the text after the last full stop,
// the major number the text before it.
struct TVersion
{
    int Major = 0;
    int Minor = 0;
};

// Both parts must be whole numbers (digits only, at most nine); blanks around the whole text
// are ignored. nullopt for anything else ("1", "1.2.3", "1.x", "").
std::optional<TVersion> ParseVersion(const QString &text);
// Whether the server's version is newer than the installed one (1.9 < 1.10, 2.0 > 1.99).
bool IsNewerVersion(const TVersion &installed, const TVersion &server);

// Whether a name from the server may name a file in one of the program's folders or a path on
// the server: a plain file name of letters, digits, blanks inside and "._-+()" only, no folder
// part, no "..", no drive, not absolute, not hidden, not longer than MaxServerNameLength.
// Otherwise `reason` says why.
bool IsSafeServerName(const QString &name, QString *reason = nullptr);
// Whether a file name is one of the program's own data (settings, database, backups, error
// log, colour file, language files) or of its folders: the update never writes those.
bool IsProgramData(const QString &name);

// One file of an update as its list names it.
struct TUpdateFile
{
    QString Section;  // the file's path under "/update/"
    QString SaveAs;   // the local file name
    bool Exe = false; // an archive holding the new program
    QString Sha256;   // the expected checksum in hexadecimal, empty when the list gives none
};

// The update list "filelist.txt": one section per file. Every problem found (an unsafe or
// duplicate name, no file at all, a missing SaveAs, a checksum that is not 64 hexadecimal digits, an archive
// name without an extension) is one line in `Problems`; a list with problems is not used.
struct TUpdateList
{
    QList<TUpdateFile> Files;
    QStringList Problems;
};
TUpdateList ReadUpdateList(const QString &path);

// The message list "filelist.txt" of "/update/messages/": the section "count" with the number
// of messages published, then one section per message, newest first.
struct TMessageList
{
    int Count = 0;            // 0 when missing or not a whole number of at least 0
    QStringList Sections;     // the message sections after "count", in file order
    QStringList Problems;     // a count that is not a number, unsafe section names (left out)
};
TMessageList ReadMessageList(const QString &path);
// The sections to download when `installed` messages are here: the first (Count − installed)
// of the list, none when the list names no message or nothing is new.
QStringList MessagesToFetch(const TMessageList &list, int installed);

// Whether a downloaded message is one: at most MaxTextBody bytes, no NUL character, and at
// least the five lines before the body. Otherwise `reason` says why.
bool IsMessageText(const QByteArray &bytes, QString *reason = nullptr);

// Whether the bytes have the given SHA-256 checksum (hexadecimal, either case).
bool MatchesSha256(const QByteArray &bytes, const QString &hex);

// The new program an archive holds: its name up to the last full stop ("lormen.zip" gives
// "lormen"); empty when the name has no extension.
QString ProgramInArchive(const QString &archiveName);

// The unpacked size of an archive from the totals line of "unzip -Z -t" ("2 files, 1234 bytes
// uncompressed, 567 bytes compressed:  54.1%"); -1 when the text holds no such line.
qint64 UnpackedSize(const QString &totals);
