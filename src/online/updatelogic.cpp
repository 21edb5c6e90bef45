/*
 * Checks and applies what the update server sends: version texts, the file and message lists read
 * from INI files, downloaded bytes checked against listed sizes and SHA-256 sums, and zip archives
 * unpacked into a folder. The list readers gather every problem into Problems instead of stopping.
 * IsSafeServerName is the one name rule, used by the list readers and by the unpacker for each
 * entry's file name. The file helpers write to fresh files opened exclusively and then rename
 * them, and they read only regular files not reached through a final link.
 */
#include "online/updatelogic.h"

#include "app/inifile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A whole number of one to nine digits.
std::optional<int> wholeNumber(const QString &text)
{
    // Nine digits at most keep the value within int, since 999999999 is below its maximum; signs,
    // blanks and an empty text are refused.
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

// Always returns false, so a check can refuse and record why in one return statement; a null
// reason only skips the recording.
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
    // The split is at the last dot, so "1.2.3" fails because "1.2" is not a whole number, while "
    // 3.14 " gives 3 and 14.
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
    // Minor parts compare as numbers, so 3.10 is newer than 3.9.
    return installed.Major < server.Major || (installed.Major == server.Major && installed.Minor < server.Minor);
}

QString PackageFileName(const TVersion &version)
{
    return QStringLiteral("lormen_%1.%2_amd64.deb").arg(version.Major).arg(version.Minor);
}

bool IsSafeServerName(const QString &name, QString *reason)
{
    // The checks run in order and the first failing one gives the reason: "..x" is refused for
    // "..", not as a hidden name.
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
    // Any letter or digit that QChar accepts, not only ASCII, is allowed, plus these six
    // punctuation marks and the blank.
    static const QString allowed = QStringLiteral("._-+() ");
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && !allowed.contains(c))
            return setReason(reason, QStringLiteral("name with the character U+%1")
                                         .arg(c.unicode(), 4, 16, QLatin1Char('0')));
    return true;
}

bool IsProgramData(const QString &name)
{
    // A name equal to one of these entries, or ending in one of the suffixes, ignoring case,
    // counts as the program's data: "Settings.INI" and "old.log" both do.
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

QUrl UpdateServerUrl(const QString &setting, bool allowHttp, QString *reason)
{
    QString text = setting.trimmed();
    // A setting without a scheme gets HTTPS, so a bare host name is read as an HTTPS address.
    if (!text.contains(QLatin1String("://")))
        text.prepend(QStringLiteral("https://"));
    QUrl address(text, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty()) {
        setReason(reason, QStringLiteral("\"%1\" is not a server address").arg(setting.left(200)));
        return {};
    }
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
        setReason(reason, QStringLiteral("the scheme \"%1\" is neither HTTPS nor HTTP").arg(scheme.left(20)));
        return {};
    }
    if (!address.userInfo().isEmpty() || address.hasQuery() || address.hasFragment()) {
        setReason(reason, QStringLiteral("a server address with a user, a query or a fragment"));
        return {};
    }
    // allowHttp lifts only this check.
    if (IsPlainHttpOutside(address) && !allowHttp) {
        setReason(reason, QStringLiteral("plain HTTP to %1 (only HTTPS, or HTTP to this computer)").arg(address.host()));
        return {};
    }
    return address;
}

bool IsPlainHttpOutside(const QUrl &address)
{
    if (address.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0)
        return false;
    // A host name that is not a literal IP address gives a null QHostAddress and counts as
    // outside, so "localhost" is outside while a loopback address written out is not.
    const QHostAddress host(address.host());
    return host.isNull() || !host.isLoopback();
}

bool IsSameOrigin(const QUrl &from, const QUrl &to)
{
    // A missing port becomes 443 for HTTPS and 80 for any other scheme, so an HTTPS address
    // without a port matches the same host with port 443.
    const auto defaultPort = [](const QUrl &url) {
        return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    };
    return from.scheme().compare(to.scheme(), Qt::CaseInsensitive) == 0
           && from.host().compare(to.host(), Qt::CaseInsensitive) == 0 && defaultPort(from) == defaultPort(to);
}

TUpdateList ReadUpdateList(const QString &path)
{
    const TIniFile ini(path);
    TUpdateList list;
    const QString version = QStringLiteral("version");
    // The key of the [version] section, named the same, holds the version; the file loop below
    // skips that section.
    list.Version = ini.ReadString(version, version, QString()).trimmed();
    if (!ParseVersion(list.Version))
        list.Problems << QStringLiteral("[version]: \"%1\" is not a version").arg(list.Version.left(40));
    QSet<QString> saved;
    for (const QString &section : ini.ReadSections()) {
        if (section.compare(version, Qt::CaseInsensitive) == 0)
            continue;
        TUpdateFile file;
        file.Section = section;
        const QString name = section.left(MaxServerNameLength);
        file.SaveAs = ini.ReadString(section, QStringLiteral("SaveAs"), QString()).trimmed();
        // Any value except exactly "False", including "false", marks the entry as Exe.
        file.Exe = ini.ReadString(section, QStringLiteral("Exe"), QStringLiteral("False")).trimmed()
                   != QLatin1String("False");
        file.Sha256 = ini.ReadString(section, QStringLiteral("Sha256"), QString()).trimmed();
        const QString size = ini.ReadString(section, QStringLiteral("Size"), QString()).trimmed();
        QString reason;
        // The section name must pass the same name rule as SaveAs, and a problem never drops an
        // entry: it is still added to Files.
        if (!IsSafeServerName(section, &reason))
            list.Problems << QStringLiteral("[%1]: %2").arg(name, reason);
        // Only the first SaveAs problem in this chain is reported for an entry.
        if (file.SaveAs.isEmpty())
            list.Problems << QStringLiteral("[%1]: no SaveAs").arg(name);
        else if (!IsSafeServerName(file.SaveAs, &reason))
            list.Problems << QStringLiteral("[%1] SaveAs: %2").arg(name, reason);
        else if (IsProgramData(file.SaveAs))
            list.Problems << QStringLiteral("[%1] SaveAs: %2 is the program's own data").arg(name, file.SaveAs);
        else if (saved.contains(file.SaveAs.toLower()))
            list.Problems << QStringLiteral("[%1] SaveAs: %2 named twice").arg(name, file.SaveAs);
        else if (file.Exe && ProgramInArchive(file.SaveAs).isEmpty())
            list.Problems << QStringLiteral("[%1] SaveAs: an archive name without an extension").arg(name);
        // The name is inserted even after a problem, so a later entry with the same SaveAs, in any
        // case, is still reported as named twice.
        saved.insert(file.SaveAs.toLower());
        // A missing, non-numeric or too large Size leaves the entry's default size and adds a
        // problem.
        if (const auto bytes = wholeNumber(size); bytes && *bytes <= MaxArchiveBody)
            file.Size = *bytes;
        else
            list.Problems << QStringLiteral("[%1]: Size \"%2\" is not a whole number of bytes up to %3")
                                 .arg(name, size.left(20))
                                 .arg(MaxArchiveBody);
        if (!isHex64(file.Sha256))
            list.Problems << QStringLiteral("[%1]: Sha256 is not 64 hexadecimal digits").arg(name);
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

bool MatchesListedFile(const QByteArray &bytes, const TUpdateFile &file, bool *sizeDiffers)
{
    // The size is compared first and the hash is computed only when it matches; sizeDiffers tells
    // a wrong size apart from a wrong sum.
    const bool sizeMatches = bytes.size() == file.Size;
    if (sizeDiffers)
        *sizeDiffers = !sizeMatches;
    return sizeMatches && MatchesSha256(bytes, file.Sha256);
}

TMessageList ReadMessageList(const QString &path)
{
    const TIniFile ini(path);
    TMessageList list;
    const QString countText = ini.ReadString(QStringLiteral("count"), QStringLiteral("count"), QStringLiteral("0")).trimmed();
    // A missing count and one that is not a whole number are reported differently; either leaves
    // Count at its default.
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
        // Refused section names become problems and are left out of Sections, which keeps the
        // order ReadSections returns.
        if (IsSafeServerName(section, &reason))
            list.Sections << section;
        else
            list.Problems << QStringLiteral("[%1]: %2").arg(section.left(MaxServerNameLength), reason);
    }
    return list;
}

QStringList MessagesToFetch(const TMessageList &list, int installed)
{
    // qint64 keeps the difference from overflowing. With Count 7, 4 installed and ten sections,
    // the first three sections are fetched; with 7 installed or no sections, none are.
    const qint64 n = qint64(list.Count) - installed;
    if (n <= 0 || list.Sections.isEmpty())
        return {};
    return list.Sections.mid(0, int(qMin<qint64>(n, list.Sections.size())));
}

int StoredMessageCount(const TMessageList &list, int installed, const QSet<QString> &stored)
{
    // Number n sits at section index Count - n, newest first. With Count 5 and 2 installed, number
    // 3 looks at index 2 and number 4 at index 1. The count stops below the first number whose
    // section is listed but not stored, and a number whose index lies past Sections counts as
    // stored.
    int count = installed;
    for (int number = installed + 1; number <= list.Count; ++number) {
        const qsizetype position = qsizetype(list.Count) - number; // newest first
        if (position < list.Sections.size() && !stored.contains(list.Sections.at(position)))
            break;
        count = number;
    }
    return count;
}

bool IsMessageText(const QByteArray &bytes, QString *reason)
{
    if (bytes.size() > MaxTextBody)
        return setReason(reason, QStringLiteral("larger than %1 bytes").arg(MaxTextBody));
    if (bytes.contains('\0'))
        return setReason(reason, QStringLiteral("not a text"));
    // Four newlines make at least five lines, the header lines ParseMessage reads before the body.
    if (bytes.count('\n') < 4)
        return setReason(reason, QStringLiteral("fewer than five lines"));
    return true;
}

bool MatchesSha256(const QByteArray &bytes, const QString &hex)
{
    // toHex gives lower-case digits, so the expected sum is trimmed and lowered before the
    // comparison.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()
           == hex.trimmed().toLatin1().toLower();
}

QString ProgramInArchive(const QString &archiveName)
{
    // "tool.zip" gives "tool"; a name with no dot, or with only a leading dot such as ".zip",
    // gives an empty text.
    const qsizetype dot = archiveName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? archiveName.left(dot) : QString();
}

namespace {
struct CloseArchive
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct CloseEntry
{
    void operator()(zip_file_t *entry) const { zip_fclose(entry); }
};

TUnpackResult refused(TUnpackFault fault, const QString &reason)
{
    TUnpackResult result;
    result.Fault = fault;
    result.Reason = reason;
    return result;
}

// The file name an entry unpacks to (its folders dropped), empty for a folder entry; nullopt
// with `reason` set when the entry may not be unpacked at all.
std::optional<QString> entryTarget(zip_t *archive, zip_uint64_t index, QString *reason)
{
    const char *raw = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    const QString name = raw ? QString::fromUtf8(raw) : QString();
    const auto refuse = [&](const QString &why) {
        setReason(reason, QStringLiteral("entry \"%1\": %2").arg(name.left(MaxServerNameLength), why));
        return std::optional<QString>();
    };
    if (name.isEmpty())
        return refuse(QStringLiteral("no name"));
    // A leading slash, any backslash, or a colon in the first part (a drive such as "C:") counts
    // as an absolute path.
    if (name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.section(QLatin1Char('/'), 0, 0).contains(QLatin1Char(':')))
        return refuse(QStringLiteral("an absolute path"));
    const QStringList parts = name.split(QLatin1Char('/'));
    // Any ".." part is refused, even one that would stay inside the folder, such as "a/../b".
    if (parts.contains(QLatin1String("..")))
        return refuse(QStringLiteral("a path with \"..\""));
    const bool folder = name.endsWith(QLatin1Char('/'));
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return refuse(QStringLiteral("unreadable attributes"));
    // For entries made on Unix, the upper 16 bits of the external attributes hold the file mode. A
    // type of 0 is accepted, a link is refused, and any other type must match the folder or file
    // that the name shows.
    if (system == ZIP_OPSYS_UNIX) {
        const mode_t type = mode_t(attributes >> 16) & S_IFMT;
        if (type == S_IFLNK)
            return refuse(QStringLiteral("a link"));
        if (type != 0 && type != (folder ? S_IFDIR : S_IFREG))
            return refuse(QStringLiteral("not a plain file"));
    }
    // Folder entries give an empty text, and files keep only their last part, so "docs/readme.txt"
    // unpacks as "readme.txt".
    if (folder)
        return QString();
    QString why;
    if (!IsSafeServerName(parts.last(), &why))
        return refuse(why);
    return parts.last();
}
} // namespace

// Works in two passes. The first checks every entry's name and type and refuses the whole archive
// before anything is written. The second copies each file in 64 KiB chunks, and any failure
// removes every file written so far.
TUnpackResult UnpackArchive(const QString &archivePath, const QString &folder, qint64 limit,
                            const std::function<bool()> &stop)
{
    int error = 0;
    std::unique_ptr<zip_t, CloseArchive> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        zip_error_t why;
        zip_error_init_with_code(&why, error);
        const QString text = QString::fromUtf8(zip_error_strerror(&why));
        zip_error_fini(&why);
        return refused(TUnpackFault::Broken, text);
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);

    // Every entry is checked before a byte is written.
    QList<QPair<zip_uint64_t, QString>> files;
    QSet<QString> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        QString reason;
        const auto target = entryTarget(archive.get(), zip_uint64_t(i), &reason);
        if (!target)
            return refused(TUnpackFault::UnsafeEntry, reason);
        if (target->isEmpty())
            continue;
        // Dropping folders can map two entries to one name, compared without case; such an archive
        // is refused as Exists.
        if (names.contains(target->toLower()))
            return refused(TUnpackFault::Exists, QStringLiteral("two entries unpack to %1").arg(*target));
        names.insert(target->toLower());
        files << qMakePair(zip_uint64_t(i), *target);
    }

    TUnpackResult result;
    // Removes every listed file, including a partly written one, and keeps the byte count unpacked
    // so far in the returned result.
    const auto fail = [&result](TUnpackFault fault, const QString &reason) {
        for (const QString &written : std::as_const(result.Files))
            QFile::remove(written);
        const qint64 unpacked = result.Unpacked;
        result = refused(fault, reason);
        result.Unpacked = unpacked;
        return result;
    };
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (const auto &[index, name] : std::as_const(files)) {
        std::unique_ptr<zip_file_t, CloseEntry> entry(zip_fopen_index(archive.get(), index, 0));
        if (!entry)
            return fail(TUnpackFault::Broken,
                        QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_strerror(archive.get()))));
        // O_EXCL: nothing there is overwritten, and a link in the place is not followed.
        const QString path = folder + QLatin1Char('/') + name;
        QFile output(path);
        if (!output.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(QFileInfo(path).exists() || QFileInfo(path).isSymLink() ? TUnpackFault::Exists
                                                                                 : TUnpackFault::WriteFailed,
                        QStringLiteral("%1: %2").arg(path, output.errorString()));
        // The path is recorded before any byte is written, so a later failure also removes this
        // file.
        result.Files << path;
        for (;;) {
            // The stop check runs before every chunk, so stopping takes effect within one 64 KiB
            // read.
            if (stop && stop())
                return fail(TUnpackFault::Stopped, name);
            const zip_int64_t read = zip_fread(entry.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (read < 0)
                return fail(TUnpackFault::Broken,
                            QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_file_strerror(entry.get()))));
            if (read == 0)
                break;
            result.Unpacked += read;
            // The limit covers all entries together and is checked before the chunk is written, so
            // no more than limit bytes reach the disk.
            if (result.Unpacked > limit)
                return fail(TUnpackFault::TooLarge, QStringLiteral("more than %1 bytes unpacked").arg(limit));
            if (output.write(buffer.constData(), read) != read)
                return fail(TUnpackFault::WriteFailed, QStringLiteral("%1: %2").arg(path, output.errorString()));
        }
        if (!output.flush())
            return fail(TUnpackFault::WriteFailed, QStringLiteral("%1: %2").arg(path, output.errorString()));
    }
    return result;
}

bool EmptyFolder(const QString &folder)
{
    // A link or non-folder in the place is removed, and a real folder is deleted with its
    // contents. The folder is then made again, and the result is true only if it now exists and is
    // empty, hidden and system entries included.
    const QFileInfo info(folder);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        QFile::remove(folder);
    else if (info.exists() && !QDir(folder).removeRecursively())
        return false;
    return QDir().mkpath(folder) && QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 limit)
{
    // O_NOFOLLOW refuses a path whose last part is a link, and fstat below looks at the very file
    // opened, not at the path again.
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0)
        return std::nullopt;
    QFile file;
    struct stat status {};
    // When any check fails the handle is closed by hand, since QFile takes it over only once its
    // open succeeds.
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > limit
        || !file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return std::nullopt;
    }
    // Reading one byte past the limit catches a file that grew after fstat.
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit)
        return std::nullopt;
    return bytes;
}

bool ReplaceFile(const QString &target, const QByteArray &bytes)
{
    const QFileInfo existing(target);
    // A leftover ".new" file is removed first, since NewOnly refuses to open over it.
    const QString fresh = target + QStringLiteral(".new");
    QFile::remove(fresh);
    QFile file(fresh);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // Permissions are copied only from a regular file, not from a link's target.
    if (existing.isFile() && !existing.isSymLink())
        file.setPermissions(existing.permissions());
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    // rename() puts the new file in the place of a link, not of what it points to.
    if (!written || ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0) {
        // On a short write or a failed rename, the target is left as it was and the fresh file is
        // removed.
        QFile::remove(fresh);
        return false;
    }
    return true;
}
