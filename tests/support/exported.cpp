/*
 * Tells an exported file's format from its first bytes rather than its name. Zip-based files are
 * opened with the external unzip tool, which tells ODT apart from XLSX by the archive members each
 * one holds.
 */
#include "exported.h"

#include "app/gridexport.h"

#include <QFile>
#include <QProcess>

QByteArray Unzipped(const QString &archive, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    // Waits up to 60 s. A timeout or a nonzero exit, for example when the member is absent, gives
    // an empty result.
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return QByteArray();
    return unzip.readAllStandardOutput();
}

int ExportedFormat(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray start = in.read(64);
    // "PK" starts a zip archive. ODT is told by the text of its mimetype member, and XLSX by the
    // presence of xl/workbook.xml.
    if (start.startsWith("PK")) {
        if (Unzipped(file, QStringLiteral("mimetype")).startsWith("application/vnd.oasis.opendocument.text"))
            return int(TExportFormat::Odt);
        if (!Unzipped(file, QStringLiteral("xl/workbook.xml")).isEmpty())
            return int(TExportFormat::Xlsx);
        return -1;
    }
    // A UTF-8 byte order mark at the start is taken as a CSV export.
    if (start.startsWith("\xEF\xBB\xBF"))
        return int(TExportFormat::Csv);
    if (start.startsWith("<!DOCTYPE html>"))
        return int(TExportFormat::Html);
    if (start.startsWith("<?xml"))
        return int(TExportFormat::Xml);
    return -1;
}
