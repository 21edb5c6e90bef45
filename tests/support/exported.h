#pragma once
// Reading back the files the list exports wrote.
#include <QByteArray>
#include <QString>

// A member of a zip archive (an ODT or XLSX file) unpacked by unzip; empty when it is missing.
QByteArray Unzipped(const QString &archive, const QString &member);

// The format (TExportFormat as int) of an exported file told by its content, whatever its
// name; -1 when no format fits.
int ExportedFormat(const QString &file);
