// The report engine: documents saved as PDF and read back with pdftotext.
#include "fixture.h"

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
