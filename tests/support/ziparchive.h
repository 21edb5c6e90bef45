#pragma once
// Zip archives made by the tests themselves with libzip, sound or hostile: entries that are
// links, folders, paths out of the folder, and headers that lie about the unpacked sizes.
#include <QByteArray>
#include <QList>
#include <QString>

struct TZipEntry
{
    enum Kind { File, Folder, Link };
    QString Name;
    QByteArray Data; // a link's target for a link
    Kind Type = File;
    bool Executable = false;
};

// The bytes of a zip archive holding the entries in their order (compressed); empty when
// libzip refused to make it.
QByteArray ZipArchive(const QList<TZipEntry> &entries);

// The archive with the unpacked size of the entry `name` in its headers (local and central)
// claimed to be `size` bytes; the data stays as it is.
QByteArray WithClaimedSize(QByteArray archive, const QString &name, quint32 size);
