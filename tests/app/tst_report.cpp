// The report engine: documents saved as PDF and read back with pdftotext.
#include "fixture.h"
#include "pdfwords.h"

#include "app/report.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The text of a PDF, page by page (pdftotext separates pages with a form feed).
QStringList pdfPages(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Points of the page per design pixel, and where the design's top left corner lies.
constexpr double PointsPerPixel = (595.276 - 2 * 28.3465) / TReport::DesignWidth;
constexpr double Margin = 28.3465;

// The first word of a page with this text; an empty box when there is none.
TWordBox word(const QList<TWordBox> &words, const QString &text, int page = 1)
{
    for (const TWordBox &w : words)
        if (w.Text == text && w.Page == page)
            return w;
    return TWordBox();
}

// The words of a page whose text starts with `prefix`.
QList<TWordBox> wordsStarting(const QList<TWordBox> &words, const QString &prefix)
{
    QList<TWordBox> found;
    for (const TWordBox &w : words)
        if (w.Text.startsWith(prefix))
            found << w;
    return found;
}

// The words with their boxes, for a failure's message.
QString described(const QList<TWordBox> &words)
{
    QStringList lines;
    for (const TWordBox &w : words)
        lines << QStringLiteral("%1 %2,%3-%4,%5").arg(w.Text).arg(w.Box.left()).arg(w.Box.top()).arg(w.Box.right()).arg(w.Box.bottom());
    return lines.join(QLatin1Char('\n'));
}

// The words of a document saved as PDF; `faults` gets what is wrong with their places
// ("not saved" when the file could not be written).
QList<TWordBox> laidOutWords(const TReport &report, const QString &file, QString *faults)
{
    if (!report.SavePdf(file)) {
        *faults = QStringLiteral("not saved");
        return {};
    }
    *faults = PdfLayoutFaults(file).join(QLatin1Char('\n'));
    return PdfWordBoxes(file);
}
} // namespace

class TestReport : public QObject
{
    Q_OBJECT
private slots:
    // Positioned texts keep Czech letters and quote characters; every page has its number.
    void positionedTextsAndPageNumbers()
    {
        QTemporaryDir dir;
        TReport report;
        report.SetPageText(QStringLiteral("Strana %1 z %2"));
        report.BeginBand(120);
        report.Text({0, 8, 718, 24}, QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy"), TReport::Style(14, true));
        report.Rule(34);
        report.Text({0, 40, 300, 20}, QStringLiteral("O'Neill \"; --"));
        report.Box({400, 40, 318, 60});
        report.Text({410, 50, 300, 20}, QStringLiteral("Číslo faktury 42"), TReport::Style(12, true, Qt::AlignRight));
        report.Picture({0, 70, 130, 40}, QImage(), true, true); // no picture: nothing drawn
        report.NewPage();
        report.BeginBand(40);
        report.Text({0, 0, 718, 20}, QStringLiteral("Druhá strana"));
        const QString file = dir.filePath(QStringLiteral("a.pdf"));
        QVERIFY(report.SavePdf(file));

        const QStringList pages = pdfPages(file);
        QCOMPARE(pages.size(), 2);
        QVERIFY2(pages[0].contains(QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy")), qPrintable(pages[0]));
        QVERIFY(pages[0].contains(QStringLiteral("O'Neill \"; --")));
        QVERIFY(pages[0].contains(QStringLiteral("Číslo faktury 42")));
        QVERIFY(pages[0].contains(QStringLiteral("Strana 1 z 2")));
        QVERIFY(pages[1].contains(QStringLiteral("Druhá strana")));
        QVERIFY(pages[1].contains(QStringLiteral("Strana 2 z 2")));
        QCOMPARE(report.PageCount(), 2);
    }

    // A long text wraps and continues on the following pages, every line printed once and in
    // order; bands after it follow it.
    void longTextContinuesOverPages()
    {
        QTemporaryDir dir;
        TReport report;
        report.BeginBand(60);
        report.Text({0, 0, 718, 20}, QStringLiteral("Začátek"));
        QStringList lines;
        for (int i = 1; i <= 150; ++i)
            lines << QStringLiteral("Řádek %1 dlouhého textu, který se musí zalomit.").arg(i, 3, 10, QLatin1Char('0'));
        report.FlowText(lines.join(QLatin1Char('\n')), TReport::Style(10), 0, -1, 10);
        report.BeginBand(20);
        report.Text({0, 0, 718, 20}, QStringLiteral("Konec dokumentu"));
        const QString file = dir.filePath(QStringLiteral("long.pdf"));
        QVERIFY(report.SavePdf(file));

        const QStringList pages = pdfPages(file);
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        QCOMPARE(report.PageCount(), pages.size());
        const QString all = pages.join(QLatin1Char('\n'));
        int at = 0;
        for (int i = 1; i <= 150; ++i) {
            const QString line = QStringLiteral("Řádek %1").arg(i, 3, 10, QLatin1Char('0'));
            const int found = all.indexOf(line, at);
            QVERIFY2(found >= at, qPrintable(line));
            QCOMPARE(all.count(line), 1);
            at = found;
        }
        QVERIFY(pages.last().contains(QStringLiteral("Konec dokumentu")));
        for (int i = 0; i < pages.size(); ++i)
            QVERIFY(QString(pages[i]).remove(QLatin1Char(' ')).contains(QStringLiteral("%1/%2").arg(i + 1).arg(pages.size())));
    }

    // One paragraph longer than a line wraps at word boundaries (no word is lost or cut);
    // a band repeated as the page head appears on every page.
    void wrappingAndRepeatedHead()
    {
        QTemporaryDir dir;
        TReport report;
        report.BeginBand(20);
        report.Text({0, 0, 718, 20}, QStringLiteral("Hlavička seznamu"));
        report.RepeatBandOnNewPages();
        QStringList words;
        for (int i = 0; i < 1500; ++i)
            words << QStringLiteral("slovo%1").arg(i);
        report.FlowText(words.join(QLatin1Char(' ')));
        const QString file = dir.filePath(QStringLiteral("wrap.pdf"));
        QVERIFY(report.SavePdf(file));
        const QStringList pages = pdfPages(file);
        QVERIFY(pages.size() >= 2);
        for (const QString &page : pages)
            QVERIFY(page.contains(QStringLiteral("Hlavička seznamu")));
        const QString all = pages.join(QLatin1Char(' '));
        for (int i = 0; i < 1500; i += 37)
            QVERIFY2(all.contains(QRegularExpression(QStringLiteral("\\bslovo%1\\b").arg(i))), qPrintable(QString::number(i)));
    }

    // A text taller than its rectangle makes it grow: what stands under it in its column, a
    // rule under it and the next band move down, a box around it grows, a column beside it
    // stays where it was designed; a word wider than the column is broken, not cut.
    void growingTextMovesWhatFollows()
    {
        QTemporaryDir dir;
        TReport report;
        QStringList long_;
        for (int i = 1; i <= 12; ++i)
            long_ << QStringLiteral("slovo%1").arg(i);
        report.BeginBand(60);
        report.Box({0, 0, 200, 40});
        report.Text({4, 2, 192, 18}, long_.join(QLatin1Char(' ')));
        report.Text({4, 20, 192, 18}, QStringLiteral("POD"));
        report.Text({300, 20, 200, 18}, QStringLiteral("VEDLE"));
        report.Rule(44, 0, 200);
        report.Text({0, 46, 200, 14}, QStringLiteral("POD-ČAROU"));
        report.Text({300, 46, 200, 14}, QString(90, QLatin1Char('W')));
        report.BeginBand(20);
        report.Text({0, 0, 718, 20}, QStringLiteral("DALŠÍ"));
        QString faults;
        const QList<TWordBox> words = laidOutWords(report, dir.filePath(QStringLiteral("grow.pdf")), &faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        const TWordBox last = word(words, QStringLiteral("slovo12"));
        const TWordBox under = word(words, QStringLiteral("POD"));
        QVERIFY(!last.Text.isEmpty() && !under.Text.isEmpty());
        QVERIFY2(word(words, QStringLiteral("slovo1")).Box.bottom() < last.Box.top(), "the text did not wrap");
        QVERIFY(under.Box.top() >= last.Box.bottom() - 0.5);
        QVERIFY(word(words, QStringLiteral("POD-ČAROU")).Box.top() > under.Box.bottom());
        QVERIFY(word(words, QStringLiteral("DALŠÍ")).Box.top() > word(words, QStringLiteral("POD-ČAROU")).Box.bottom());
        // The column beside keeps its place.
        QVERIFY(qAbs(word(words, QStringLiteral("VEDLE")).Box.top() - (Margin + 20 * PointsPerPixel)) < 1.5);
        // The long word: all its letters, broken over lines inside its column.
        int letters = 0;
        for (const TWordBox &w : wordsStarting(words, QStringLiteral("W"))) {
            letters += w.Text.size();
            QVERIFY(w.Box.right() <= Margin + 500 * PointsPerPixel + 0.5);
        }
        QCOMPARE(letters, 90);
    }

    // A one-line text too wide for its rectangle is drawn smaller, down to the smallest size,
    // and only then shortened with "…"; one that fits keeps its size.
    void oneLineTextShrinksThenShortens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("fits") << QStringLiteral("1234567,89") << 200.0 << false << false;
        QTest::newRow("a little too wide") << QStringLiteral("1234567,89") << 60.0 << true << false;
        QTest::newRow("far too wide") << QStringLiteral("1234567890123456789012345678901234567890") << 60.0 << true << true;
    }

    void oneLineTextShrinksThenShortens()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(bool, smaller);
        QFETCH(bool, shortened);
        QTemporaryDir dir;
        TReport report;
        report.BeginBand(40);
        report.Text({0, 0, 100, 18}, QStringLiteral("Vzor"), TReport::Style(10));
        report.Text({200, 0, width, 18}, text, TReport::Style(10, false, Qt::AlignRight).SingleLine());
        report.Text({210 + width, 0, 100, 18}, QStringLiteral("Soused"), TReport::Style(10));
        QString faults;
        const QList<TWordBox> words = laidOutWords(report, dir.filePath(QStringLiteral("line.pdf")), &faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        const TWordBox sample = word(words, QStringLiteral("Vzor"));
        const QList<TWordBox> values = wordsStarting(words, text.left(3));
        QCOMPARE(values.size(), 1);
        const TWordBox value = values.first();
        QVERIFY2(value.Text.startsWith(text.left(3)), qPrintable(value.Text));
        QCOMPARE(value.Text.endsWith(QChar(0x2026)), shortened);
        QCOMPARE(value.Text == text, !shortened);
        const double ratio = value.Box.height() / sample.Box.height();
        QVERIFY2(smaller ? ratio < 0.95 : qAbs(ratio - 1) < 0.01, qPrintable(QString::number(ratio)));
        if (shortened)
            QVERIFY2(qAbs(ratio - TReport::MinPoints / 10) < 0.02, qPrintable(QString::number(ratio)));
        // Inside its rectangle.
        QVERIFY(value.Box.left() >= Margin + 200 * PointsPerPixel - 0.5);
        QVERIFY(value.Box.right() <= Margin + (200 + width) * PointsPerPixel + 0.5);
    }

    // A label and its value are one row: a value that wraps moves the next row down whole, a
    // label longer than its column widens it.
    void fieldRowsMoveWhole()
    {
        QTemporaryDir dir;
        TReport report;
        const auto normal = TReport::Style(9);
        report.BeginBand(60);
        report.Field({0, 0, 300, 18}, 60, QStringLiteral("Jméno:"),
                     QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy a ještě něco navíc"), normal, normal);
        report.Field({0, 18, 300, 18}, 60, QStringLiteral("Velmi-dlouhý-popisek:"), QStringLiteral("hodnota"), normal, normal);
        QString faults;
        const QList<TWordBox> words = laidOutWords(report, dir.filePath(QStringLiteral("field.pdf")), &faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        const TWordBox label = word(words, QStringLiteral("Velmi-dlouhý-popisek:"));
        const TWordBox value = word(words, QStringLiteral("hodnota"));
        QVERIFY2(word(words, QStringLiteral("Jméno:")).Box.bottom() <= word(words, QStringLiteral("navíc")).Box.top() + 0.5,
                 qPrintable(described(words)));
        QVERIFY(label.Box.top() >= word(words, QStringLiteral("navíc")).Box.bottom() - 0.5);
        QVERIFY(qAbs(label.Box.top() - value.Box.top()) < 0.5);
        QVERIFY(value.Box.left() > label.Box.right());
    }

    // A band that has grown past the page's end starts the next page, with its page head.
    void grownBandStartsTheNextPage()
    {
        QTemporaryDir dir;
        TReport report;
        report.BeginBand(20);
        report.Text({0, 0, 718, 20}, QStringLiteral("Hlavička"));
        report.RepeatBandOnNewPages();
        report.BeginBand(900);
        report.Text({0, 0, 718, 20}, QStringLiteral("Začátek"));
        report.BeginBand(20);
        QStringList words;
        for (int i = 0; i < 120; ++i)
            words << QStringLiteral("slovo%1").arg(i);
        report.Text({0, 0, 300, 20}, words.join(QLatin1Char(' ')));
        QString faults;
        const QList<TWordBox> boxes = laidOutWords(report, dir.filePath(QStringLiteral("next.pdf")), &faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        QCOMPARE(report.PageCount(), 2);
        QCOMPARE(word(boxes, QStringLiteral("slovo0"), 2).Text, QStringLiteral("slovo0"));
        QCOMPARE(word(boxes, QStringLiteral("slovo119"), 2).Text, QStringLiteral("slovo119"));
        QVERIFY(word(boxes, QStringLiteral("slovo0"), 2).Box.top() > word(boxes, QStringLiteral("Hlavička"), 2).Box.bottom());
    }

    // An empty document is one page with its number; a file that cannot be written is reported.
    void emptyDocumentAndUnwritableFile()
    {
        QTemporaryDir dir;
        TReport report;
        QVERIFY(report.SavePdf(dir.filePath(QStringLiteral("empty.pdf"))));
        QCOMPARE(pdfPages(dir.filePath(QStringLiteral("empty.pdf"))).size(), 1);
        QVERIFY(!report.SavePdf(dir.filePath(QStringLiteral("no/such/dir/x.pdf"))));
    }

    // The preview seam: a document asked for a preview reaches the installed previewer.
    void previewGoesThroughTheSeam()
    {
        int shown = 0;
        TReport::SetPreviewer([&shown](const TReport &r) { shown += r.PageCount(); });
        TReport report;
        report.BeginBand(10);
        report.Preview();
        TReport::SetPreviewer({});
        QCOMPARE(shown, 1);
    }
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
