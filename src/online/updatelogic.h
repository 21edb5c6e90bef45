#pragma once
// What the update server sends, checked before anything of it is used: version texts, the
// update and message lists, the names of the files they ask for.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// Size limits of a body from the update server: a longer one is cut off and refused.
constexpr qint64 MaxTextBody = 64 * 1024;             // version text, lists, messages
constexpr qint64 MaxArchiveBody = 50 * 1024 * 1024;   // files of an update
// The most an update archive may unpack to (counted while unpacking).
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
// The Debian package of a version under "/update/" ("lormen_1.1_amd64.deb"): what a program
// the system's packages installed offers instead of replacing its own files.
QString PackageFileName(const TVersion &version);

// Whether a name from the server may name a file in one of the program's folders or a path on
// the server: a plain file name of letters, digits, blanks inside and "._-+()" only, no folder
// part, no "..", no drive, not absolute, not hidden, not longer than MaxServerNameLength.
// Otherwise `reason` says why.
bool IsSafeServerName(const QString &name, QString *reason = nullptr);
// Whether a file name is one of the program's own data (settings, database, backups, error
// log, colour file, language files) or of its folders: the update never writes those.
bool IsProgramData(const QString &name);

// The update server's address from the setting "Update", "Server". An address without a
// scheme is reached over HTTPS; plain HTTP only for a loopback address (127.x.x.x, ::1) or
// when `allowHttp` (the setting "Update", "AllowHttp") says so; no other scheme. An invalid
// address when refused, and `reason` says why.
QUrl UpdateServerUrl(const QString &setting, bool allowHttp, QString *reason = nullptr);
// Whether the address is plain HTTP to a host that is not a loopback address.
bool IsPlainHttpOutside(const QUrl &address);
// Whether a redirect from `from` to `to` stays on the same scheme, host and port.
bool IsSameOrigin(const QUrl &from, const QUrl &to);

// One file of an update as its list names it.
struct TUpdateFile
{
    QString Section;  // the file's path under "/update/"
    QString SaveAs;   // the local file name
    bool Exe = false; // an archive holding the new program
    qint64 Size = -1; // its size in bytes
    QString Sha256;   // its SHA-256 checksum in hexadecimal
};

// The update list "filelist.txt": the section "version" with the key "version" (the version
// the update installs), then one section per file with its SaveAs, Size and Sha256 (and Exe
// for an archive). Every problem found (no or a malformed version, an unsafe or duplicate
// name, no file at all, a missing SaveAs, a size that is not a whole number up to
// MaxArchiveBody, a checksum that is not 64 hexadecimal digits, an archive name without an
// extension) is one line in `Problems`; a list with problems is not used. The list is read
// only after its signature was checked.
struct TUpdateList
{
    QString Version;
    QList<TUpdateFile> Files;
    QStringList Problems;
};
TUpdateList ReadUpdateList(const QString &path);
// Whether the bytes are the file the list names: its size, then its checksum. Otherwise
// `sizeDiffers` tells which of the two did not match.
bool MatchesListedFile(const QByteArray &bytes, const TUpdateFile &file, bool *sizeDiffers = nullptr);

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
// The message count to store after a download that stored the sections `stored`: the highest
// number up to which every new message the list names is here (the newest section is message
// Count, the next Count − 1, ...; a number the list does not name counts as here). A message
// refused or not downloaded keeps the count below it, so it is fetched again next time.
int StoredMessageCount(const TMessageList &list, int installed, const QSet<QString> &stored);

// Whether a downloaded message is one: at most MaxTextBody bytes, no NUL character, and at
// least the five lines before the body. Otherwise `reason` says why.
bool IsMessageText(const QByteArray &bytes, QString *reason = nullptr);

// Whether the bytes have the given SHA-256 checksum (hexadecimal, either case).
bool MatchesSha256(const QByteArray &bytes, const QString &hex);

// The new program an archive holds: its name up to the last full stop ("lormen.zip" gives
// "lormen"); empty when the name has no extension.
QString ProgramInArchive(const QString &archiveName);

// Why an archive was not unpacked.
enum class TUnpackFault {
    None,
    Broken,      // not a zip archive, or its data does not read
    UnsafeEntry, // an entry that is a link or a special file, an absolute path, a ".." part, an unsafe name
    TooLarge,    // it unpacks to more than the limit
    Exists,      // an entry would overwrite a file already there (or one of its own entries)
    Stopped,     // `stop` said so
    WriteFailed
};
struct TUnpackResult
{
    TUnpackFault Fault = TUnpackFault::None;
    QString Reason;       // what was refused, for the log
    qint64 Unpacked = 0;  // the bytes taken out of the archive
    QStringList Files;    // the files written (the paths), none after a refusal
};
// Unpacks a zip archive into `folder`, its folders dropped (every file lands in `folder`
// itself). Every entry is checked before anything is written, and one bad entry refuses the
// whole archive. The unpacked bytes are counted as they come; past `limit` the archive is
// refused (the sizes its headers claim are not trusted). No file already there is
// overwritten, and no link is followed. After a refusal nothing it wrote stays. `stop` is asked
// between pieces of data; true stops the unpacking.
TUnpackResult UnpackArchive(const QString &archive, const QString &folder, qint64 limit,
                            const std::function<bool()> &stop = {});

// Empties a folder, making it when missing; a link in its place or inside it is removed, never
// followed. False when something stays.
bool EmptyFolder(const QString &folder);
// The bytes of a regular file; nullopt for a link, anything but a regular file, or larger than `limit`.
std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 limit);
// Replaces `target` whole with `bytes` (or leaves it as it was): a link in its place is
// replaced, never written through. A file there keeps its permissions.
bool ReplaceFile(const QString &target, const QByteArray &bytes);
