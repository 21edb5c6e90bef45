/*
 * Exports the rows of a table view's model, in its visible columns and their on-screen order, to
 * ODT, XLSX, HTML, CSV or XML. ExportView asks for the file, takes the format from the chosen
 * filter, completes the extension and runs ExportGrid under a progress dialog. ExportGrid watches
 * for a model reset and wraps the progress callback; exportRows fetches every row and hands them
 * to one writer per format. Each writer reads cells through cellOf and reports through TRowWalk,
 * stopping when it answers false; text formats go through a save file, and an unfinished ODT or
 * XLSX file is removed.
 */
#include "app/gridexport.h"

#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/texttemplate.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextStream>
#include <QTextTable>
#include <QTextTableFormat>
#include <QUrl>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {
// A cell as it is exported: the grid's text, and the number or date behind it.
struct TCell
{
    enum Kind { Text, Number, Date };
    // Number or Date only when the value behind the cell has that type; Shown is always the grid's
    // text, which the CSV, HTML and ODT writers use alone.
    Kind Type = Text;
    QString Shown;
    double Value = 0;
    QDateTime When;
};

bool isNumber(const QVariant &value)
{
    // Booleans, strings of digits and every other type are not numbers here, so they export as
    // text.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

TCell cellOf(const QAbstractItemModel *model, int row, int column)
{
    TCell cell;
    const QModelIndex item = model->index(row, column);
    const QVariant shown = item.data(Qt::DisplayRole);
    cell.Shown = shown.toString();
    // A cell that shows nothing stays empty, whatever lies behind it.
    if (shown.isNull() || cell.Shown.isEmpty())
        return cell;
    // The edit role carries the value behind the formatted text; a date without time becomes
    // midnight of that day, which writeXlsx later shows without a time.
    const QVariant value = item.data(Qt::EditRole);
    if (isNumber(value)) {
        cell.Type = TCell::Number;
        cell.Value = value.toDouble();
    } else if (value.metaType().id() == QMetaType::QDateTime && value.toDateTime().isValid()) {
        cell.Type = TCell::Date;
        cell.When = value.toDateTime();
    } else if (value.metaType().id() == QMetaType::QDate && value.toDate().isValid()) {
        cell.Type = TCell::Date;
        cell.When = value.toDate().startOfDay();
    }
    return cell;
}

// Walks the rows, telling the progress every so many; false when the export was stopped.
class TRowWalk
{
public:
    TRowWalk(int rows, const TExportProgress &progress) : m_rows(rows), m_progress(progress) {}
    bool Tell(int done)
    {
        // Example with 120 rows: the callback is asked after rows 50, 100 and 120; other rows and
        // a missing callback go on without asking.
        if (!m_progress || (done % 50 != 0 && done != m_rows))
            return true;
        return m_progress(done, m_rows);
    }

private:
    int m_rows;
    // A reference: the callback must outlive the walk, which exportRows ensures by keeping both
    // for the whole export.
    const TExportProgress &m_progress;
};

// The field separator spreadsheets of the program's language expect: ";" where the decimal
// mark is a comma (Czech), "," in English.
QChar csvSeparator()
{
    // Only English gets a comma; every other language of the default locale gets a semicolon.
    return QLocale().language() == QLocale::English ? QLatin1Char(',') : QLatin1Char(';');
}

QString csvField(const QString &text, QChar separator)
{
    // Quoted when it holds the separator, a quote, a line break or spaces at its ends.
    const bool quote = text.contains(separator) || text.contains(QLatin1Char('"'))
                       || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
                       || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString quoted = text;
    // Inner quotes are doubled. Examples with ";": a;b becomes "a;b", say "hi" becomes "say
    // ""hi""", and " x" is quoted for its leading space.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool writeCsv(const QAbstractItemModel *model, const QList<TExportColumn> &columns, QIODevice &file, TRowWalk &walk)
{
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    // The byte order mark tells spreadsheet programs the text is UTF-8 rather than the system's
    // code page.
    out.setGenerateByteOrderMark(true);
    const QChar separator = csvSeparator();
    QStringList line;
    for (const TExportColumn &column : columns)
        line << csvField(column.Title, separator);
    // Each line, the titles included, ends in CR LF.
    out << line.join(separator) << "\r\n";
    const int rows = model->rowCount();
    for (int row = 0; row < rows; ++row) {
        line.clear();
        for (const TExportColumn &column : columns)
            line << csvField(cellOf(model, row, column.Column).Shown, separator);
        out << line.join(separator) << "\r\n";
        if (!walk.Tell(row + 1))
            return false;
    }
    out.flush();
    return true;
}

bool writeHtml(const QAbstractItemModel *model, const QList<TExportColumn> &columns, QIODevice &file,
               const QString &title, TRowWalk &walk)
{
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" << title.toHtmlEscaped()
        << "</title>\n<style>table{border-collapse:collapse;font-family:sans-serif;font-size:10pt}"
           "th,td{border:1px solid #999;padding:2px 6px}th{background:#ddd;text-align:left}"
           "td.n{text-align:right}</style>\n</head>\n<body>\n<table>\n<tr>";
    for (const TExportColumn &column : columns)
        out << "<th>" << column.Title.toHtmlEscaped() << "</th>";
    out << "</tr>\n";
    const int rows = model->rowCount();
    for (int row = 0; row < rows; ++row) {
        out << "<tr>";
        for (const TExportColumn &column : columns) {
            const TCell cell = cellOf(model, row, column.Column);
            // Number cells get class "n", which the style above aligns right.
            out << (cell.Type == TCell::Number ? "<td class=\"n\">" : "<td>") << cell.Shown.toHtmlEscaped() << "</td>";
        }
        out << "</tr>\n";
        if (!walk.Tell(row + 1))
            return false;
    }
    out << "</table>\n</body>\n</html>\n";
    out.flush();
    return true;
}

bool writeXml(const QAbstractItemModel *model, const QList<TExportColumn> &columns, QIODevice &file,
              const QString &title, TRowWalk &walk)
{
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("export"));
    xml.writeAttribute(QStringLiteral("title"), title);
    xml.writeStartElement(QStringLiteral("columns"));
    for (const TExportColumn &column : columns)
        xml.writeTextElement(QStringLiteral("column"), column.Title);
    xml.writeEndElement();
    const int rows = model->rowCount();
    for (int row = 0; row < rows; ++row) {
        xml.writeStartElement(QStringLiteral("row"));
        for (const TExportColumn &column : columns) {
            const TCell cell = cellOf(model, row, column.Column);
            xml.writeStartElement(QStringLiteral("cell"));
            switch (cell.Type) {
            case TCell::Number:
                xml.writeAttribute(QStringLiteral("type"), QStringLiteral("number"));
                // The shortest text that reads back as the same value, always with a dot: 1.5
                // gives "1.5" whatever the language.
                xml.writeAttribute(QStringLiteral("value"), QString::number(cell.Value, 'g', QLocale::FloatingPointShortest));
                break;
            case TCell::Date:
                xml.writeAttribute(QStringLiteral("type"), QStringLiteral("date"));
                xml.writeAttribute(QStringLiteral("value"), cell.When.toString(Qt::ISODate));
                break;
            case TCell::Text:
                break;
            }
            // The displayed text follows as the element's content for every type, after any type
            // and value attributes.
            xml.writeCharacters(cell.Shown);
            xml.writeEndElement();
        }
        xml.writeEndElement();
        if (!walk.Tell(row + 1))
            return false;
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // The writer records a failure of the device, so a failed write shows here.
    return !xml.hasError();
}

bool writeOdt(const QAbstractItemModel *model, const QList<TExportColumn> &columns, const QString &fileName,
              const QString &title, TRowWalk &walk, QString *error)
{
    // The whole document is built in memory; nothing reaches the file until every row is in, so a
    // stopped export writes nothing.
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    heading.setFontPointSize(14);
    cursor.insertText(title, heading);
    cursor.insertBlock();

    const int rows = model->rowCount();
    QTextTableFormat tableFormat;
    // One header row: the titles repeat at the top of each page when the table spans pages.
    tableFormat.setHeaderRowCount(1);
    tableFormat.setCellPadding(2);
    tableFormat.setCellSpacing(0);
    tableFormat.setBorder(0.5);
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    QList<QTextLength> widths;
    for (const TExportColumn &column : columns)
        widths << QTextLength(QTextLength::FixedLength, column.Width);
    tableFormat.setColumnWidthConstraints(widths);
    // One row more than the model, for the column titles.
    QTextTable *table = cursor.insertTable(rows + 1, int(columns.size()), tableFormat);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int c = 0; c < columns.size(); ++c)
        table->cellAt(0, c).firstCursorPosition().insertText(columns.at(c).Title, bold);
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < columns.size(); ++c)
            table->cellAt(row + 1, c).firstCursorPosition().insertText(cellOf(model, row, columns.at(c).Column).Shown);
        if (!walk.Tell(row + 1))
            return false;
    }
    QTextDocumentWriter writer(fileName, "odf");
    if (!writer.write(&document)) {
        *error = writer.device() ? writer.device()->errorString() : QString();
        return false;
    }
    return true;
}

// A worksheet name: at most 31 characters, none of []:*?/\.
QString sheetName(const QString &title)
{
    QString name = title;
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        name.replace(c, QLatin1Char(' '));
    name = name.trimmed().left(31);
    return name.isEmpty() ? QStringLiteral("Export") : name;
}

lxw_datetime excelDate(const QDateTime &when)
{
    // Fields zeroed first; milliseconds are dropped.
    lxw_datetime date{};
    date.year = when.date().year();
    date.month = when.date().month();
    date.day = when.date().day();
    date.hour = when.time().hour();
    date.min = when.time().minute();
    date.sec = when.time().second();
    return date;
}

bool writeXlsx(const QAbstractItemModel *model, const QList<TExportColumn> &columns, const QString &fileName,
               const QString &title, TRowWalk &walk, QString *error)
{
    lxw_workbook_options options{};
    // Rows go to the file as they are written, not kept in memory.
    options.constant_memory = LXW_TRUE;
    const QByteArray tempDir = QDir::tempPath().toUtf8();
    // The library keeps this pointer; the array it points into lives until this function returns,
    // after workbook_close.
    options.tmpdir = const_cast<char *>(tempDir.constData());
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook *workbook = workbook_new_opt(path.constData(), &options);
    if (!workbook) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, sheetName(title).toUtf8().constData());
    lxw_format *header = workbook_add_format(workbook);
    format_set_bold(header);
    format_set_bg_color(header, 0xDDDDDD);
    lxw_format *day = workbook_add_format(workbook);
    format_set_num_format(day, "dd.mm.yyyy");
    lxw_format *dayTime = workbook_add_format(workbook);
    format_set_num_format(dayTime, "dd.mm.yyyy hh:mm");

    // Widths as on screen (about seven pixels a character), before any row is written.
    for (int c = 0; c < columns.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qMax(4.0, columns.at(c).Width / 7.0), nullptr);
    // The title row stays in view while the rows scroll.
    worksheet_freeze_panes(sheet, 1, 0);
    for (int c = 0; c < columns.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), columns.at(c).Title.toUtf8().constData(), header);

    const int rows = model->rowCount();
    bool finished = true;
    for (int row = 0; row < rows && finished; ++row) {
        const lxw_row_t line = lxw_row_t(row + 1);
        for (int c = 0; c < columns.size(); ++c) {
            const TCell cell = cellOf(model, row, columns.at(c).Column);
            const lxw_col_t at = lxw_col_t(c);
            switch (cell.Type) {
            case TCell::Number:
                worksheet_write_number(sheet, line, at, cell.Value, nullptr);
                break;
            case TCell::Date: {
                lxw_datetime date = excelDate(cell.When);
                // A time of exactly midnight shows the date alone; any other shows date, hours and
                // minutes, with the seconds kept in the cell's value.
                worksheet_write_datetime(sheet, line, at, &date, cell.When.time() == QTime(0, 0) ? day : dayTime);
                break;
            }
            case TCell::Text:
                // Empty text cells are left blank rather than holding empty strings.
                if (!cell.Shown.isEmpty())
                    worksheet_write_string(sheet, line, at, cell.Shown.toUtf8().constData(), nullptr);
                break;
            }
        }
        finished = walk.Tell(row + 1);
    }
    // Closed even when stopped, which frees the workbook; exportRows then removes the partial
    // file.
    const lxw_error result = workbook_close(workbook);
    if (!finished)
        return false;
    if (result != LXW_NO_ERROR) {
        *error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    return true;
}
} // namespace

QList<TExportColumn> VisibleColumns(const QTableView *view)
{
    QList<TExportColumn> columns;
    const QAbstractItemModel *model = view->model();
    if (!model)
        return columns;
    const QHeaderView *header = view->horizontalHeader();
    // Visual order, so the export follows columns the user moved; hidden sections and untitled
    // columns are left out, and each keeps its on-screen width.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || header->isSectionHidden(logical))
            continue;
        const QString title = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        if (title.isEmpty())
            continue;
        columns.append({logical, title, header->sectionSize(logical)});
    }
    return columns;
}

QString ExportFileFilter()
{
    // The built-in list applies when the language file gives none; its first pattern per entry is
    // one formatExtensions knows, so ExportFormatOfFilter can read each entry.
    return LanguageString.STR_EXPORT_FILTER.isEmpty()
               ? QStringLiteral("OpenDocument (*.odt);;Excel (*.xlsx);;HTML (*.htm *.html);;CSV (*.csv *.txt);;XML (*.xml)")
               : LanguageString.STR_EXPORT_FILTER;
}

namespace {
// The file name extensions of each format; a name the program completes gets the first.
const std::pair<TExportFormat, QStringList> formatExtensions[] = {
    {TExportFormat::Odt, {QStringLiteral("odt")}},
    {TExportFormat::Xlsx, {QStringLiteral("xlsx")}},
    {TExportFormat::Html, {QStringLiteral("htm"), QStringLiteral("html")}},
    {TExportFormat::Csv, {QStringLiteral("csv"), QStringLiteral("txt")}},
    {TExportFormat::Xml, {QStringLiteral("xml")}},
};
} // namespace

std::optional<TExportFormat> ExportFormatOf(const QString &fileName)
{
    // Case does not matter: "LIST.CSV" is CSV; a name without a known suffix gives no format.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const auto &[format, extensions] : formatExtensions)
        if (extensions.contains(suffix))
            return format;
    return std::nullopt;
}

std::optional<TExportFormat> ExportFormatOfFilter(const QString &entry)
{
    static const QRegularExpression firstPattern(QStringLiteral("\\*(\\.\\w+)"));
    const QRegularExpressionMatch pattern = firstPattern.match(entry);
    // Only the first pattern counts: "HTML (*.htm *.html)" gives ".htm", so "export.htm", so HTML;
    // an entry without "*." gives no format.
    return pattern.hasMatch() ? ExportFormatOf(QStringLiteral("export") + pattern.captured(1)) : std::nullopt;
}

QString ExportFileName(const QString &typed, TExportFormat format)
{
    // Examples for CSV: "report" becomes "report.csv", "report.txt" stays, "report.xml" becomes
    // "report.xml.csv".
    if (ExportFormatOf(typed) == format)
        return typed;
    for (const auto &[known, extensions] : formatExtensions)
        if (known == format)
            return typed + QLatin1Char('.') + extensions.first();
    return typed;
}

// Writes the rows; false when stopped or failed (with the reason in `error`).
static bool exportRows(QAbstractItemModel *model, const QList<TExportColumn> &columns, const QString &fileName,
                       TExportFormat format, const QString &title, const TExportProgress &progress, QString *error)
{
    // Every row, not only those the grid has fetched so far.
    while (model->canFetchMore(QModelIndex())) {
        model->fetchMore(QModelIndex());
        // Asked with 0 of 0 during fetching, which turns ExportView's dialog into a busy indicator
        // and still lets the user stop.
        if (progress && !progress(0, 0))
            return false;
    }
    // Counted after every row is fetched, so the progress total is final.
    TRowWalk walk(model->rowCount(), progress);
    bool written = false;
    switch (format) {
    case TExportFormat::Odt:
        written = writeOdt(model, columns, fileName, title, walk, error);
        break;
    case TExportFormat::Xlsx:
        written = writeXlsx(model, columns, fileName, title, walk, error);
        break;
    case TExportFormat::Html:
    case TExportFormat::Csv:
    case TExportFormat::Xml: {
        // Written beside the file and put in its place only when complete.
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly)) {
            *error = file.errorString();
            return false;
        }
        if (format == TExportFormat::Html)
            written = writeHtml(model, columns, file, title, walk);
        else if (format == TExportFormat::Csv)
            written = writeCsv(model, columns, file, walk);
        else
            written = writeXml(model, columns, file, title, walk);
        if (!written) {
            // Discards the temporary file; a file already under that name stays as it was.
            file.cancelWriting();
            return false;
        }
        if (!file.commit()) {
            *error = file.errorString();
            return false;
        }
        // Returns here, so the removal below applies only to ODT and XLSX.
        return true;
    }
    }
    if (!written)
        QFile::remove(fileName);
    return written;
}

bool ExportGrid(QAbstractItemModel *model, const QList<TExportColumn> &columns, const QString &fileName,
                TExportFormat format, const QString &title, const TExportProgress &progress, QString *error)
{
    QString reason;
    // A local string stands in when the caller wants no reason, so the writers can always set one.
    if (!error)
        error = &reason;
    error->clear();
    // The window stays responsive meanwhile: a reload that comes (a change on another
    // workstation) gives the grid other rows, and the export stops.
    bool reloaded = false;
    const QMetaObject::Connection watch =
        QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, [&reloaded] { reloaded = true; });
    // After a reset every later report answers false, stopping the fetch loop or the row walk at
    // its next report, at most 50 rows on.
    const TExportProgress tell = [&](int done, int total) { return !reloaded && (!progress || progress(done, total)); };
    const bool written = exportRows(model, columns, fileName, format, title, tell, error);
    QObject::disconnect(watch);
    // A reload outweighs every other result: the file goes even when fully written, and the reload
    // message replaces any other reason.
    if (reloaded) {
        QFile::remove(fileName);
        *error = LanguageString.STR_EXPORT_RELOADED.isEmpty() ? QStringLiteral("The list was reloaded.")
                                                              : LanguageString.STR_EXPORT_RELOADED;
        return false;
    }
    return written;
}

QString ExportStartFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString last = Settings.ExportFolder;
    // The last export's folder when it still exists, otherwise the documents folder when present,
    // otherwise the home folder.
    return !last.isEmpty() && QFileInfo(last).isDir()               ? last
           : !documents.isEmpty() && QFileInfo(documents).isDir() ? documents
                                                                : QDir::homePath();
}

QString ExportView(QTableView *view, const QString &title)
{
    if (!view || !view->model())
        return QString();
    // Proposed: "export" in the program's language, in the folder of the last export.
    const QString folder = ExportStartFolder();
    const QString name = LanguageString.STR_EXPORT_NAME.isEmpty() ? QStringLiteral("export") : LanguageString.STR_EXPORT_NAME;
    QString chosenFilter;
    const QString typed = Dialogs().SaveFileName(ExportFileFilter(), QDir(folder).filePath(name), &chosenFilter);
    if (typed.isEmpty())
        return QString();
    // Remembered as soon as the name is chosen, even when the export later fails or is cancelled.
    Settings.ExportFolder = QFileInfo(typed).absolutePath();
    // The type chosen in the dialog decides the format and the extension.
    const TExportFormat format = ExportFormatOfFilter(chosenFilter).value_or(TExportFormat::Odt);
    const QString fileName = ExportFileName(typed, format);
    // The dialog asked before overwriting the name typed; a name completed here is asked now.
    if (fileName != typed && QFileInfo::exists(fileName)
        && !Dialogs().Ask(FormatTemplate(LanguageString.STR_EXPORT_OVERWRITE, {fileName}), title))
        return QString();

    // With a range of 0 to 0 it is a busy indicator until the first row report sets the range; it
    // appears only after 500 milliseconds.
    QProgressDialog progress(LanguageString.STR_EXPORT_PROGRESS, LanguageString.btnStorno, 0, 0, view->window());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    const TExportProgress tell = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        // Runs pending events, so the window stays responsive, a press of Cancel is seen and a
        // reload can arrive for ExportGrid to notice.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    QString error;
    const bool written = ExportGrid(view->model(), VisibleColumns(view), fileName, format, title, tell, &error);
    progress.reset();
    if (!written) {
        // A cancelled export leaves the reason empty, so only a real failure is shown, its reason
        // under the box's details.
        if (!error.isEmpty())
            ShowFailure(FormatTemplate(LanguageString.STR_EXPORT_FAILED, {fileName}), error);
        return QString();
    }
    // The finished file goes to the system to open with its usual program.
    Dialogs().OpenUrl(QUrl::fromLocalFile(fileName).toString());
    return fileName;
}
