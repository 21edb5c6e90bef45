/*
 * Builds ZIP archives for tests through libzip and can then change one entry's claimed size in the
 * finished bytes. ZipArchive writes the entries, with Unix modes, into a file in a temporary
 * folder and returns that file's bytes. WithClaimedSize walks the central directory with the
 * little-endian helpers below.
 */
#include "ziparchive.h"

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <sys/stat.h>

namespace {
quint32 read32(const QByteArray &bytes, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
    // ZIP fields are little-endian: bytes 50 4B 01 02 read as 0x02014b50.
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 read16(const QByteArray &bytes, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

void write32(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}
} // namespace

QByteArray ZipArchive(const QList<TZipEntry> &entries)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("made.zip"));
    int error = 0;
    // libzip writes to a path, so the archive is made in a temporary folder. The folder is deleted
    // when this function returns, after its bytes are read.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return {};
    for (const TZipEntry &entry : entries) {
        const QByteArray name = entry.Name.toUtf8();
        zip_int64_t index = -1;
        if (entry.Type == TZipEntry::Folder) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip reads the data when the archive is closed: `entries` lives till then.
            zip_source_t *source = zip_source_buffer(archive, entry.Data.constData(), zip_uint64_t(entry.Data.size()), 0);
            index = source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
            // A source that was not added still belongs to the caller and is freed here.
            if (index < 0)
                zip_source_free(source);
        }
        if (index < 0) {
            zip_discard(archive);
            return {};
        }
        const mode_t mode = entry.Type == TZipEntry::Folder ? S_IFDIR | 0755
                            : entry.Type == TZipEntry::Link ? S_IFLNK | 0777
                                                            : S_IFREG | (entry.Executable ? 0755 : 0644);
        // With Unix as host system, the high 16 bits hold the file type and permissions; an
        // executable file gets S_IFREG | 0755.
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(mode) << 16);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return {};
    }
    QFile made(path);
    return made.open(QIODevice::ReadOnly) ? made.readAll() : QByteArray();
}

QByteArray WithClaimedSize(QByteArray archive, const QString &name, quint32 size)
{
    // The end of the central directory: where it starts and how many entries it has.
    const qsizetype end = archive.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return archive;
    // The end record holds the entry count at offset 10 and the directory's start at 16. Each
    // central entry holds the uncompressed size at 24, the name length at 28 and its local
    // header's offset at 42; the local header keeps its size at 22.
    const int count = read16(archive, end + 10);
    qsizetype at = read32(archive, end + 16);
    for (int i = 0; i < count && read32(archive, at) == 0x02014b50; ++i) {
        const int nameLength = read16(archive, at + 28);
        // Every entry whose UTF-8 name matches gets both size fields rewritten; the data is left
        // unchanged.
        if (archive.mid(at + 46, nameLength) == name.toUtf8()) {
            write32(archive, at + 24, size);
            write32(archive, read32(archive, at + 42) + 22, size);
        }
        at += 46 + nameLength + read16(archive, at + 30) + read16(archive, at + 32);
    }
    return archive;
}
