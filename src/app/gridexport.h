#pragma once
// Exports of a list grid: the columns the grid shows, in their on-screen order, with every row
// of its model, written as a word-processor document (ODT), a spreadsheet (XLSX), an HTML page,
// comma-separated text for Czech spreadsheet programs (CSV: UTF-8 with a byte-order mark, ";"
// between values) or XML. Every list window uses it.
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QAbstractItemModel;
class QTableView;

enum class TExportFormat { Odt, Xlsx, Html, Csv, Xml };

// One exported column: the model column, its title and its width on screen in pixels.
struct TExportColumn
{
    int Column = 0;
    QString Title;
    int Width = 100;
};

// The columns a grid shows, left to right as on screen. A column without a title (a column of
// marks drawn as pictures) is left out.
QList<TExportColumn> VisibleColumns(const QTableView *view);

// The save dialog's filter: one entry per format, the word-processor document first.
QString ExportFileFilter();
// The format a file name's extension asks for (".odt", ".xlsx", ".htm"/".html",
// ".csv"/".txt", ".xml", any letter case); nullopt for any other name.
std::optional<TExportFormat> ExportFormatOf(const QString &fileName);
// The format an entry of the save dialog's filter stands for: that of its first pattern
// ("Sešit Excel (*.xlsx)": XLSX); nullopt for an entry without a known one.
std::optional<TExportFormat> ExportFormatOfFilter(const QString &entry);
// The file a typed name exports to in `format`: the name itself when it ends in one of the
// format's extensions, else the name with the format's first extension added.
QString ExportFileName(const QString &typed, TExportFormat format);

// Called now and then while an export runs with the rows written and the rows in all (0 while
// the rows are still being fetched); returning false stops the export.
using TExportProgress = std::function<bool(int done, int total)>;

// Writes every row of `model` (the rows not fetched yet are fetched first) in `columns` to
// `fileName`. Each cell is written as the grid shows it (Qt::DisplayRole); where the model's
// value (Qt::EditRole) is a number or a date, the spreadsheet and the XML get the number or
// the date itself. Returns false with the reason in `error` when the file cannot be written;
// a stopped export returns false with an empty reason. A file not finished is removed.
bool ExportGrid(QAbstractItemModel *model, const QList<TExportColumn> &columns, const QString &fileName,
                TExportFormat format, const QString &title, const TExportProgress &progress, QString *error);

// The folder an export starts in: that of the last export, kept from run to run (at first, or
// when it is gone, the user's documents, else the home folder).
QString ExportStartFolder();

// The export command of a list window: asks for the file through the dialog seam ("export"
// in the program's language proposed in the folder of the run's last export; the type chosen
// there decides the format and the extension), writes the grid's visible columns with a
// progress dialog that keeps the window responsive and can stop it, then hands the file to
// the desktop's program for its type. An existing file the completed name names is replaced
// only when the user agrees (STR_EXPORT_OVERWRITE). A failure is shown with STR_EXPORT_FAILED.
// Returns the file written (empty when none was).
QString ExportView(QTableView *view, const QString &title);
