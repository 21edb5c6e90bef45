// The export of a list grid, read back by real readers: the spreadsheet and the word-processor
// document unpacked and their XML read, the CSV and the XML parsed, the HTML loaded. Only the
// columns the grid shows, in their on-screen order; Czech text intact; numbers as numbers.
#include "exported.h"
#include "fixture.h"

#include "app/globalres.h"
#include "app/gridexport.h"
#include "app/language.h"
#include "app/texttemplate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {
// What a reader found: the header row and the data rows, each cell as text, and which cells
// were stored as numbers or dates.
struct TTable
{
    // Row 0 is the header and the data rows follow, so the key "1,3" in Numbers means the first
    // data row, fourth exported column.
    QList<QStringList> Rows;
    QSet<QString> Numbers; // "row,column" of cells stored as numbers (dates included in XLSX)
};

// "B12" gives column 1.
int columnOf(const QString &reference)
{
    // Letters are read as base 26 with no zero digit, so "AB" gives 1 * 26 + 2 = 28, and the
    // result is made zero-based: 27.
    int column = 0;
    for (const QChar c : reference) {
        if (!c.isLetter())
            break;
        // Reading stops at the first digit, so "B12" gives 2 and then 1 after the subtraction.
        // Only capital A–Z fit this arithmetic.
        column = column * 26 + (c.toLatin1() - 'A' + 1);
    }
    return column - 1;
}

// The shared strings are read first so that cells of type "s" can be resolved by index while
// sheet1 is walked. If given, widths maps the zero-based first column of each <col> range to its
// width.
TTable readXlsx(const QString &file, QMap<int, double> *widths = nullptr)
{
    TTable table;
    QStringList shared;
    // Each <t> element becomes one entry in document order, so a shared-string cell's <v> is an
    // index into this list.
    QXmlStreamReader strings(Unzipped(file, QStringLiteral("xl/sharedStrings.xml")));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("t"))
            shared << strings.readElementText();

    QXmlStreamReader sheet(Unzipped(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    // row, column and type carry over from the last <row> and <c> start elements, because the <v>
    // or <t> that holds a value is nested inside them.
    int row = -1, column = -1;
    QString type;
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = sheet.name();
        // Only "min" is used, so a <col> covering several columns is keyed by its first column.
        if (name == QLatin1String("col") && widths) {
            const int from = sheet.attributes().value(QLatin1String("min")).toInt() - 1;
            widths->insert(from, sheet.attributes().value(QLatin1String("width")).toDouble());
        } else if (name == QLatin1String("row")) {
            // The "r" attribute is one-based. Skipped rows are padded with empty lists so that
            // Rows[row] always exists.
            row = sheet.attributes().value(QLatin1String("r")).toInt() - 1;
            while (table.Rows.size() <= row)
                table.Rows.append(QStringList());
        } else if (name == QLatin1String("c")) {
            column = columnOf(sheet.attributes().value(QLatin1String("r")).toString());
            // An empty type marks a plain number, which is the default when the attribute is
            // absent. "s" marks a shared string. Other types keep their text as written.
            type = sheet.attributes().value(QLatin1String("t")).toString();
        } else if (name == QLatin1String("v") || name == QLatin1String("t")) {
            QString text = sheet.readElementText();
            // QList::value gives an empty string for an index out of range instead of failing.
            if (name == QLatin1String("v") && type == QLatin1String("s"))
                text = shared.value(text.toInt());
            else if (name == QLatin1String("v") && type.isEmpty())
                table.Numbers.insert(QStringLiteral("%1,%2").arg(row).arg(column));
            QStringList &cells = table.Rows[row];
            // Missing cells before this column are padded so that the column letter decides the
            // position and not the order of the cells.
            while (cells.size() <= column)
                cells.append(QString());
            cells[column] = text;
        }
    }
    return table;
}

// Each table-row starts a list, each table-cell appends an empty cell, and the paragraph text is
// added to the last cell.
TTable readOdt(const QString &file)
{
    TTable table;
    QXmlStreamReader xml(Unzipped(file, QStringLiteral("content.xml")));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("table-row")) {
            table.Rows.append(QStringList());
        } else if (xml.name() == QLatin1String("table-cell")) {
            table.Rows.last().append(QString());
        } else if (xml.name() == QLatin1String("span") || xml.name() == QLatin1String("p")) {
            // Paragraphs met before the first cell, such as a heading above the table, are
            // skipped. Reading a <p> with its child elements consumes its spans, so they are not
            // visited and added a second time.
            if (!table.Rows.isEmpty() && !table.Rows.last().isEmpty()) {
                // The text of the paragraph, whatever spans it is made of.
                table.Rows.last().last() += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        }
    }
    return table;
}

// RFC 4180 with ";" between the values.
TTable readCsv(const QString &file, bool *bom, QChar separator = QLatin1Char(';'))
{
    // The separator is a parameter because the CSV test checks both ";" and ",".
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    QByteArray bytes = in.readAll();
    *bom = bytes.startsWith("\xEF\xBB\xBF");
    // The UTF-8 byte order mark is reported through bom and removed, so it does not become part of
    // the first header cell.
    if (*bom)
        bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    TTable table;
    QStringList row;
    QString cell;
    // Inside quotes, separators and newlines belong to the value and a doubled quote gives one
    // quote, so "O'Neill ""kůň""; --" reads back as O'Neill "kůň"; --.
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == separator) {
            row << cell;
            cell.clear();
        } else if (c == QLatin1Char('\r')) {
        } else if (c == QLatin1Char('\n')) {
            // Carriage returns outside quotes fall into the empty branch above, so CRLF and LF
            // line ends both end a row here. A row is stored only at a newline.
            row << cell;
            cell.clear();
            table.Rows << row;
            row.clear();
        } else {
            cell += c;
        }
    }
    return table;
}

// The "title" attribute of <export> is returned through title. Both <columns> and <row> start a
// table row, and <column> gives header text.
TTable readXml(const QString &file, QString *title)
{
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&in);
    TTable table;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("export")) {
            *title = xml.attributes().value(QLatin1String("title")).toString();
        } else if (xml.name() == QLatin1String("columns") || xml.name() == QLatin1String("row")) {
            table.Rows.append(QStringList());
        } else if (xml.name() == QLatin1String("column")) {
            table.Rows.last() << xml.readElementText();
        } else if (xml.name() == QLatin1String("cell")) {
            // A number cell is recorded by its "value" attribute, not by its displayed text, so
            // the comparison sees the raw number.
            const bool number = xml.attributes().value(QLatin1String("type")) == QLatin1String("number");
            const QString value = xml.attributes().value(QLatin1String("value")).toString();
            const QString text = xml.readElementText();
            if (number)
                table.Numbers.insert(QStringLiteral("%1,%2").arg(table.Rows.size() - 1).arg(table.Rows.last().size()));
            table.Rows.last() << (number ? value : text);
        }
    }
    // A parse error is only warned about. The rows read up to that point are returned, so the
    // comparisons fail instead of the reader.
    if (xml.hasError())
        qWarning() << xml.errorString();
    return table;
}

// These are the logical model columns, in the order of the header labels in makeGrid, not the
// order shown on screen.
enum Col { Id, Name, Town, Count, Earned, Note };
} // namespace

// init rebuilds the grid before every test function. The recording dialogs and the settings live
// across test functions, and proposedNameInTheLastFolder relies on that.
class TestGridExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // The tests queue the dialog's answers in fileNames, filterChoices and answers, one per
    // expected call, and read back what happened from proposals, questions, opened and errors.
    std::unique_ptr<TRecordingDialogs> dialogs;
    std::unique_ptr<QStandardItemModel> model;
    std::unique_ptr<QTableView> view;

    // A grid of three rows over six columns; the ID and the note are hidden, and the town is
    // moved in front of the name on screen.
    void makeGrid()
    {
        // The model starts with no rows. add fills all six columns of each row before appending
        // it.
        model = std::make_unique<QStandardItemModel>(0, 6);
        model->setHorizontalHeaderLabels({"ID", "Jméno", "Město", "Počet", "Vydělano (Kč)", "Poznámka"});
        const auto add = [this](int id, const QString &name, const QString &town, int count, double earned) {
            QList<QStandardItem *> row;
            for (int c = 0; c < 6; ++c)
                row << new QStandardItem;
            // EditRole keeps the int and double types, which the spreadsheet and XML exports must
            // write as numbers and not as text.
            row[Id]->setData(id, Qt::EditRole);
            row[Name]->setData(name, Qt::EditRole);
            row[Town]->setData(town, Qt::EditRole);
            row[Count]->setData(count, Qt::EditRole);
            row[Earned]->setData(earned, Qt::EditRole);
            row[Note]->setData(QStringLiteral("skryto"), Qt::EditRole);
            model->appendRow(row);
        };
        add(1, QStringLiteral("Šárka Žluťoučká"), QStringLiteral("Čáslav"), 12, 1234.5);
        // This row gathers the hard cases: an apostrophe, quotes, the separator, a leading "--", a
        // newline inside the town, and zeros.
        add(2, QStringLiteral("O'Neill \"kůň\"; --"), QStringLiteral("Ústí nad Labem\nsever"), 0, 0);
        // Leading spaces must survive every format, as the expected rows show.
        add(3, QStringLiteral("  mezera"), QStringLiteral("Brno"), 7, 99.99);
        view = std::make_unique<QTableView>();
        view->setModel(model.get());
        // The hidden ID and note ("skryto") must be left out of every format.
        view->setColumnHidden(Id, true);
        view->setColumnHidden(Note, true);
        // Only the visual position of Town changes, to 0. Logical indexes stay, so the screen
        // shows Town, Name, Count, Earned.
        view->horizontalHeader()->moveSection(view->horizontalHeader()->visualIndex(Town), 0);
        // resizeSection takes the logical index. The 210 px width reappears as the Width of the
        // second exported column and as the widest XLSX column.
        view->horizontalHeader()->resizeSection(Name, 210);
    }

    // What every format must give back: the header and the rows as text.
    const QList<QStringList> expected = {
        {"Město", "Jméno", "Počet", "Vydělano (Kč)"},
        {"Čáslav", "Šárka Žluťoučká", "12", "1234.5"},
        {"Ústí nad Labem\nsever", "O'Neill \"kůň\"; --", "0", "0"},
        {"Brno", "  mezera", "7", "99.99"},
    };

    // The name is appended to env->home() as is, with no separator added.
    QString fileNamed(const QString &name) const { return env->home() + name; }

private slots:
    // The Czech language file is loaded once. Every LanguageString text compared below, such as
    // STR_EXPORT_NAME, comes from it.
    void initTestCase()
    {
        env = std::make_unique<TestEnv>(false);
        env->installLanguages();
        LanguageString.Load(TLanguageFile(QStringLiteral("czech.ini")));
        dialogs = std::make_unique<TRecordingDialogs>();
    }

    // Clearing the recordings before each test makes counts such as errors.size() == 1 refer to
    // the current test only. questions and answers are reset by the test that uses them.
    void init()
    {
        makeGrid();
        dialogs->fileNames.clear();
        dialogs->filterChoices.clear();
        dialogs->proposals.clear();
        dialogs->opened.clear();
        dialogs->errors.clear();
    }

    void visibleColumnsInScreenOrder()
    {
        // VisibleColumns must skip hidden columns and follow the visual order, while Column keeps
        // the logical index.
        const QList<TExportColumn> columns = VisibleColumns(view.get());
        QStringList titles;
        QList<int> logical;
        for (const TExportColumn &column : columns) {
            titles << column.Title;
            logical << column.Column;
        }
        QCOMPARE(titles, expected.first());
        QCOMPARE(logical, (QList<int>{Town, Name, Count, Earned}));
        // Index 1 is the name column once Town has moved to the front.
        QCOMPARE(columns.at(1).Width, 210);
    }

    void formatOfTheFileName_data()
    {
        QTest::addColumn<QString>("name");
        // The format is stored as an int so that -1 can stand for a name that gives no format.
        QTest::addColumn<int>("format");
        QTest::newRow("odt") << "a.odt" << int(TExportFormat::Odt);
        QTest::newRow("xlsx in capitals") << "A.XLSX" << int(TExportFormat::Xlsx);
        QTest::newRow("htm") << "a.htm" << int(TExportFormat::Html);
        QTest::newRow("html") << "a.html" << int(TExportFormat::Html);
        QTest::newRow("csv") << "a.csv" << int(TExportFormat::Csv);
        QTest::newRow("txt") << "a.txt" << int(TExportFormat::Csv);
        // The dot in "dir.x" must not count as the extension, and the match must ignore case, as
        // "A.XLSX" shows.
        QTest::newRow("xml") << "dir.x/a.xml" << int(TExportFormat::Xml);
        QTest::newRow("none") << "export" << -1;
        QTest::newRow("another") << "a.doc" << -1;
    }

    void formatOfTheFileName()
    {
        QFETCH(QString, name);
        QFETCH(int, format);
        const auto found = ExportFormatOf(name);
        // ExportFormatOf returns something testable as a bool and dereferenceable, and it is empty
        // when the extension is unknown.
        QCOMPARE(found ? int(*found) : -1, format);
    }

    void spreadsheetHoldsNumbersAsNumbers()
    {
        const QString file = fileNamed(QStringLiteral("zákazníci.xlsx"));
        dialogs->fileNames << file;
        dialogs->filterChoices << int(TExportFormat::Xlsx);
        // ExportView takes the queued file name and filter choice and returns the path written.
        QCOMPARE(ExportView(view.get(), QStringLiteral("Zákazníci")), file);
        QMap<int, double> widths;
        TTable table = readXlsx(file, &widths);
        // The spreadsheet writes a number with all its digits (99.99 as 99.98999999999999).
        QCOMPARE(table.Rows.at(3).at(3).toDouble(), 99.99);
        // After the numeric check, the text is replaced so the whole table can be compared with
        // expected.
        table.Rows[3][3] = QStringLiteral("99.99");
        QCOMPARE(table.Rows, expected);
        // Numbers (and only they) are stored as numbers; the texts of numbers stay texts.
        const QSet<QString> numbers = {"1,2", "1,3", "2,2", "2,3", "3,2", "3,3"};
        // The set covers rows 1 to 3 in the count and earned columns. The header and the text
        // columns are absent.
        QCOMPARE(table.Numbers, numbers);
        // Columns sized as on screen: the name column is the widest.
        QVERIFY2(widths.value(1) > widths.value(0), qPrintable(QString::number(widths.value(1))));
        // The file is handed to the desktop.
        QCOMPARE(dialogs->opened, QStringList{QUrl::fromLocalFile(file).toString()});
    }

    void spreadsheetDates()
    {
        // This test calls ExportGrid directly, without the dialog. The empty {} is passed in the
        // progress callback's place.
        QStandardItemModel dates(2, 1);
        dates.setHorizontalHeaderLabels({"Datum"});
        dates.setData(dates.index(0, 0), QDateTime(QDate(2026, 12, 24), QTime(0, 0)), Qt::EditRole);
        dates.setData(dates.index(1, 0), QDateTime(QDate(2000, 1, 1), QTime(12, 30)), Qt::EditRole);
        QTableView grid;
        grid.setModel(&dates);
        const QString file = fileNamed(QStringLiteral("data.xlsx"));
        QString error;
        QVERIFY(ExportGrid(&dates, VisibleColumns(&grid), file, TExportFormat::Xlsx, QStringLiteral("D"), {}, &error));
        const TTable table = readXlsx(file);
        // Stored as spreadsheet day numbers (days since 30.12.1899), with a date style.
        QCOMPARE(table.Rows.at(1).at(0).toDouble(), 46380.0);
        // 12:30 is 12.5 hours, so the day number gets 12.5 / 24 ≈ 0.5208 added.
        QCOMPARE(table.Rows.at(2).at(0).toDouble(), 36526.0 + 12.5 / 24);
        QVERIFY(table.Numbers.contains(QStringLiteral("1,0")));
        const QByteArray styles = Unzipped(file, QStringLiteral("xl/styles.xml"));
        // The dates need a day.month.year number format in the styles, or they would show as plain
        // day numbers.
        QVERIFY(styles.contains("dd.mm.yyyy"));
    }

    void documentHoldsTheTable()
    {
        const QString file = fileNamed(QStringLiteral("export.odt"));
        dialogs->fileNames << file;
        // No filter choice is queued here. The file is expected under the .odt name given.
        QCOMPARE(ExportView(view.get(), QStringLiteral("Zákazníci")), file);
        const TTable table = readOdt(file);
        QCOMPARE(table.Rows.size(), expected.size());
        QCOMPARE(table.Rows.at(0), expected.at(0));
        QCOMPARE(table.Rows.at(1), expected.at(1));
        QCOMPARE(table.Rows.at(3).at(2), QStringLiteral("7"));
        // The "mimetype" entry must begin with the OpenDocument text type.
        QVERIFY(Unzipped(file, QStringLiteral("mimetype")).startsWith("application/vnd.oasis.opendocument.text"));
    }

    // Fields separated as the language's spreadsheets expect: ";" in Czech, "," in English.
    void csvForTheLanguagesSpreadsheets_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QByteArray>("quotedName");
        // The value contains quote marks, so it is quoted the same way whatever the separator is.
        QTest::newRow("czech") << int(QLocale::Czech) << QChar(';') << QByteArray("\"O'Neill \"\"kůň\"\"; --\"");
        QTest::newRow("english") << int(QLocale::English) << QChar(',')
                                 << QByteArray("\"O'Neill \"\"kůň\"\"; --\"");
    }
    void csvForTheLanguagesSpreadsheets()
    {
        QFETCH(int, language);
        QFETCH(QChar, separator);
        QFETCH(QByteArray, quotedName);
        // A default-constructed QLocale captures the current default. It is restored right after
        // the export so that later tests run under the usual locale.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Language(language)));
        const QString file = fileNamed(QStringLiteral("export.csv"));
        // Each data row starts without the file written by the previous one.
        QFile::remove(file);
        dialogs->fileNames << file;
        dialogs->filterChoices << int(TExportFormat::Csv);
        QCOMPARE(ExportView(view.get(), QStringLiteral("Zákazníci")), file);
        QLocale::setDefault(previous);
        bool bom = false;
        const TTable table = readCsv(file, &bom, separator);
        QVERIFY(bom);
        QCOMPARE(table.Rows, expected);
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // The raw bytes are checked because readCsv would already have undone the quoting.
        QVERIFY(bytes.contains(quotedName));
        // The header must hold Město, the separator and Jméno in that order, which shows the
        // screen order and the language's separator together.
        QVERIFY(bytes.contains(QByteArray("Město") + separator.toLatin1() + "Jméno"));
    }

    void xmlParsed()
    {
        const QString file = fileNamed(QStringLiteral("export.xml"));
        dialogs->fileNames << file;
        dialogs->filterChoices << int(TExportFormat::Xml);
        QCOMPARE(ExportView(view.get(), QStringLiteral("Zákazníci")), file);
        QString title;
        const TTable table = readXml(file, &title);
        QCOMPARE(title, QStringLiteral("Zákazníci"));
        QCOMPARE(table.Rows, expected);
        // Column 3 (earned) is marked as a number and column 1 (name) is not.
        QVERIFY(table.Numbers.contains(QStringLiteral("1,3")));
        QVERIFY(!table.Numbers.contains(QStringLiteral("1,1")));
    }

    void htmlLoaded()
    {
        const QString file = fileNamed(QStringLiteral("export.htm"));
        dialogs->fileNames << file;
        dialogs->filterChoices << int(TExportFormat::Html);
        QCOMPARE(ExportView(view.get(), QStringLiteral("Zákazníci")), file);
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QTextDocument document;
        // The file is read as UTF-8 and parsed as HTML by QTextDocument, so entities and tags must
        // yield the original text.
        document.setHtml(QString::fromUtf8(in.readAll()));
        const QString text = document.toPlainText();
        QVERIFY(text.contains(QStringLiteral("O'Neill \"kůň\"; --")));
        QVERIFY(text.contains(QStringLiteral("Šárka Žluťoučká")));
        // The hidden note's text must not appear anywhere.
        QVERIFY(!text.contains(QStringLiteral("skryto")));
        QVERIFY(text.indexOf(QStringLiteral("Město")) < text.indexOf(QStringLiteral("Jméno")));
    }

    void nameWithoutExtensionBecomesADocument()
    {
        // QFile::exists only proves that this export wrote the file if the file was absent
        // beforehand.
        QFile::remove(fileNamed(QStringLiteral("export.odt"))); // written by documentHoldsTheTable
        dialogs->fileNames << fileNamed(QStringLiteral("export"));
        // With no filter choice queued and no extension typed, ".odt" is appended.
        QCOMPARE(ExportView(view.get(), QStringLiteral("X")), fileNamed(QStringLiteral("export.odt")));
        QVERIFY(QFile::exists(fileNamed(QStringLiteral("export.odt"))));
    }

    // The type chosen in the save dialog decides the format and the extension, whatever the
    // name typed. The dialog's entries are in the order of TExportFormat.
    void typeChosenDecidesFormatAndExtension_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("document") << int(TExportFormat::Odt) << "seznam" << "seznam.odt";
        QTest::newRow("spreadsheet") << int(TExportFormat::Xlsx) << "seznam" << "seznam.xlsx";
        QTest::newRow("html") << int(TExportFormat::Html) << "seznam" << "seznam.htm";
        QTest::newRow("csv") << int(TExportFormat::Csv) << "seznam" << "seznam.csv";
        QTest::newRow("xml") << int(TExportFormat::Xml) << "seznam" << "seznam.xml";
        // ".HTML" is one of the Html type's own extensions, so it is kept as typed.
        QTest::newRow("the type's second extension kept") << int(TExportFormat::Html) << "seznam.HTML" << "seznam.HTML";
        QTest::newRow("csv as txt") << int(TExportFormat::Csv) << "seznam.txt" << "seznam.txt";
        // An extension that belongs to another type is not replaced. The chosen type's extension
        // is appended after it.
        QTest::newRow("another type's extension") << int(TExportFormat::Xlsx) << "seznam.csv" << "seznam.csv.xlsx";
        // "1.5" is not taken as an extension, so ".xml" is appended.
        QTest::newRow("a dot in the name") << int(TExportFormat::Xml) << "seznam 1.5" << "seznam 1.5.xml";
    }

    void typeChosenDecidesFormatAndExtension()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        dialogs->fileNames << fileNamed(typed);
        dialogs->filterChoices << type;
        QCOMPARE(ExportView(view.get(), QStringLiteral("Zákazníci")), fileNamed(written));
        // ExportedFormat must recognise the written file as the chosen type.
        QCOMPARE(ExportedFormat(fileNamed(written)), type);
        // The file is removed so that the next data row, which uses the same base name, finds no
        // file to replace.
        QVERIFY(QFile::remove(fileNamed(written)));
        // Every entry of the language's filter names its format.
        const QStringList entries = ExportFileFilter().split(QStringLiteral(";;"));
        QCOMPARE(entries.size(), 5);
        // value_or turns a filter that names no format into -1, so the comparison fails.
        QCOMPARE(int(ExportFormatOfFilter(entries.at(type)).value_or(TExportFormat(-1))), type);
    }

    // The dialog asks before replacing the name typed; the name completed with the type's
    // extension is asked about here: No leaves the file as it was.
    void completedNameOfAnExistingFileAsksFirst()
    {
        const QString existing = fileNamed(QStringLiteral("stávající.csv"));
        QFile old(existing);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        dialogs->questions.clear();
        // The only queued answer is No, so the first question declines the overwrite.
        dialogs->answers = {false};
        dialogs->fileNames << fileNamed(QStringLiteral("stávající"));
        dialogs->filterChoices << int(TExportFormat::Csv);
        QVERIFY(ExportView(view.get(), QStringLiteral("X")).isEmpty());
        // The question names the full completed path, filled into the language's overwrite
        // template.
        QCOMPARE(dialogs->questions, QStringList{FormatTemplate(LanguageString.STR_EXPORT_OVERWRITE, {existing})});
        // An empty template would make the comparison above pass trivially.
        QVERIFY(!LanguageString.STR_EXPORT_OVERWRITE.isEmpty());
        QVERIFY(dialogs->opened.isEmpty());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        old.close();
        // Yes replaces it; a name typed in full was asked about by the dialog itself.
        dialogs->answers = {true};
        // Two exports follow. The first name is completed and asked about, using the single Yes.
        // The second is typed in full and raises no question from ExportView.
        dialogs->fileNames << fileNamed(QStringLiteral("stávající")) << existing;
        dialogs->filterChoices << int(TExportFormat::Csv) << int(TExportFormat::Csv);
        QCOMPARE(ExportView(view.get(), QStringLiteral("X")), existing);
        QCOMPARE(ExportView(view.get(), QStringLiteral("X")), existing);
        // There are two questions in all: the declined one and the one answered Yes.
        QCOMPARE(dialogs->questions.size(), 2);
        QCOMPARE(ExportedFormat(existing), int(TExportFormat::Csv));
    }

    // The dialog proposes "export" in the program's language in the folder of the last export.
    void proposedNameInTheLastFolder()
    {
        QVERIFY(QDir(env->home()).mkpath(QStringLiteral("první")));
        QVERIFY(QDir(env->home()).mkpath(QStringLiteral("druhá")));
        dialogs->fileNames << fileNamed(QStringLiteral("první/a"));
        dialogs->filterChoices << int(TExportFormat::Csv);
        QVERIFY(!ExportView(view.get(), QStringLiteral("X")).isEmpty());
        // The first proposal is checked only by file name, because no export has set a folder yet.
        QCOMPARE(QFileInfo(dialogs->proposals.first()).fileName(), LanguageString.STR_EXPORT_NAME);
        QVERIFY(!LanguageString.STR_EXPORT_NAME.isEmpty());
        dialogs->fileNames << fileNamed(QStringLiteral("druhá/b"));
        QVERIFY(!ExportView(view.get(), QStringLiteral("X")).isEmpty());
        // Cancelled: the folder stays the last one used.
        QVERIFY(ExportView(view.get(), QStringLiteral("X")).isEmpty());
        const QString name = LanguageString.STR_EXPORT_NAME;
        // The changed name must show up in the next proposal, so it is read at each call. It is
        // restored afterwards.
        LanguageString.STR_EXPORT_NAME = QStringLiteral("přehled");
        QVERIFY(ExportView(view.get(), QStringLiteral("X")).isEmpty());
        LanguageString.STR_EXPORT_NAME = name;
        // After the export into první the proposal points there. After druhá it stays on druhá,
        // even after the cancel, and then uses the changed name.
        QCOMPARE(dialogs->proposals.mid(1),
                 (QStringList{fileNamed(QStringLiteral("první/") + name), fileNamed(QStringLiteral("druhá/") + name),
                              fileNamed(QStringLiteral("druhá/přehled"))}));

        // Kept for the next run through the settings file; a folder gone since is not proposed.
        WriteSettingsFile(Settings, env->settingsFile());
        // Settings is reset to its defaults before being read back, so the proposed folder must
        // come from the file.
        Settings = TSettings();
        ReadSettingsFile(Settings, env->settingsFile());
        dialogs->proposals.clear();
        // The empty queue makes this a cancel. Only the proposal it recorded is checked.
        QVERIFY(ExportView(view.get(), QStringLiteral("X")).isEmpty());
        QCOMPARE(dialogs->proposals, QStringList{fileNamed(QStringLiteral("druhá/") + name)});
        QVERIFY(QDir(fileNamed(QStringLiteral("druhá"))).removeRecursively());
        QVERIFY(ExportView(view.get(), QStringLiteral("X")).isEmpty());
        // After druhá is deleted, the proposal must not point into it.
        QVERIFY(!dialogs->proposals.last().contains(QStringLiteral("druhá")));
    }

    void reloadDuringTheExportStopsIt()
    {
        // The window stays responsive: a reload that comes meanwhile gives the grid other rows.
        const QString file = fileNamed(QStringLiteral("reloaded.csv"));
        QString error;
        // The callback resets the model on its first call and returns true to go on. ExportGrid
        // must then fail with the reload message and leave no file.
        QVERIFY(!ExportGrid(model.get(), VisibleColumns(view.get()), file, TExportFormat::Csv, QStringLiteral("X"),
                            [this](int, int) {
                                model->clear(); // a reset, as a reload does
                                return true;
                            },
                            &error));
        QCOMPARE(error, LanguageString.STR_EXPORT_RELOADED);
        QVERIFY(!QFile::exists(file));
    }

    void cancelledOrFailedLeavesNoFile()
    {
        // Stopped from the progress: nothing stays.
        const QString file = fileNamed(QStringLiteral("stopped.xlsx"));
        QString error;
        QVERIFY(!ExportGrid(model.get(), VisibleColumns(view.get()), file, TExportFormat::Xlsx, QStringLiteral("X"),
                            [](int done, int) { return done == 0; }, &error));
        QVERIFY(error.isEmpty());
        QVERIFY(!QFile::exists(file));
        // A directory that does not exist: a message, nothing opened.
        dialogs->fileNames << fileNamed(QStringLiteral("missing/dir/export.csv"));
        dialogs->filterChoices << int(TExportFormat::Csv);
        QVERIFY(ExportView(view.get(), QStringLiteral("X")).isEmpty());
        // The missing folder yields exactly one message, and nothing is handed to the desktop.
        QCOMPARE(dialogs->errors.size(), 1);
        QVERIFY(dialogs->opened.isEmpty());
        // No file chosen: nothing at all.
        QVERIFY(ExportView(view.get(), QStringLiteral("X")).isEmpty());
        // With no name queued the dialog gives nothing, and the error count stays at one.
        QCOMPARE(dialogs->errors.size(), 1);
    }
};

// QTEST_MAIN provides main() with the application object that the widgets need. The .moc include
// below is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
