// The printed invoice and overview, saved as PDF and read back with pdftotext; the question
// after the preview of a new invoice.
#include "fixture.h"

#include "app/amount.h"
#include "app/datamod_main.h"
#include "app/globalres.h"
#include "data/datmod_faktur.h"
#include "invoicing/prehledFakt.h"
#include "invoicing/repFaktura.h"

#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {
QString pdfText(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                                          QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = PrepareQuery(sql);
    ExecQuery(query, values);
    DataModule_main().CommitWork();
}

QVariant value(const QString &sql, const QVariantList &values = {})
{
    DataModule_main().RenewSnapshot();
    QSqlQuery query = PrepareQuery(sql);
    ExecQuery(query, values);
    return query.next() ? query.value(0) : QVariant();
}

TLessor lessor()
{
    TLessor l;
    l.NAZEV = QStringLiteral("Půjčovna Šťastný s.r.o.");
    l.JMENO = QStringLiteral("Věra Šťastná");
    l.ULICE = QStringLiteral("Náměstí");
    l.CISLO = QStringLiteral("12");
    l.MESTO = QStringLiteral("Třeboň");
    l.PSC = QStringLiteral("379 01");
    l.ICO = QStringLiteral("12345678");
    l.DIC = QStringLiteral("CZ12345678");
    l.TEL1 = QStringLiteral("777 123 456");
    l.EMAIL = QStringLiteral("info@pujcovna.cz");
    l.TEXT = QStringLiteral("Zapsáno v obchodním rejstříku, oddíl C.");
    l.UCET_CISLO[0] = QStringLiteral("19-2000145399/0800");
    l.UCET_POPIS[0] = QStringLiteral("Česká spořitelna");
    return l;
}

TInvoiceRow sample()
{
    TInvoiceRow row;
    row.CIS_FAKT = 2026017;
    row.NAZEV = QStringLiteral("O'Neill \"Žluťoučký\" a.s.");
    row.JMENO = QStringLiteral("Jiří Ďábel");
    row.ICO = QStringLiteral("87654321");
    row.ULICE = QStringLiteral("Úzká");
    row.CISLO = QStringLiteral("7");
    row.MESTO = QStringLiteral("Kůň u Brna");
    row.PSC = QStringLiteral("602 00");
    row.DAT_VYSTAV = QDate(2026, 3, 10);
    row.DAT_UZP = QDate(2026, 3, 11);
    row.DAT_SPLAT = QDate(2026, 4, 9);
    row.FORMA = 2;
    row.FORMA_UHRADY = QStringLiteral("Převodem");
    row.UCET = QStringLiteral("19-2000145399/0800");
    row.TEXT = QStringLiteral("Fakturujeme Vám pronájem kola.");
    row.CENA_S_DPH = 1000;
    row.CENA_BEZ_DPH = 840;
    row.SAZBA_DPH = 19;
    return row;
}

TInvoicePrintSettings payer(bool vat)
{
    TInvoicePrintSettings s;
    s.VatPayer = vat;
    s.Currency = QStringLiteral("Kč");
    return s;
}
} // namespace

class TestRepFaktura : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TRecordingDialogs> dialogs;
    std::unique_ptr<TDataModule_main> module;
    std::unique_ptr<TDataModule_faktura> invoices;
    Treport_faktura report;
    Treport_prehledFakt overview;

    QString save(const TReport &r, const QString &name)
    {
        const QString file = env->home() + name;
        if (!r.SavePdf(file))
            return QString();
        // A look at the pages: LORMEN_KEEP_PDF names a directory that gets a copy.
        const QString keep = qEnvironmentVariable("LORMEN_KEEP_PDF");
        if (!keep.isEmpty())
            QFile::copy(file, keep + QLatin1Char('/') + name);
        return pdfText(file);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        env->installLanguages();
        dialogs = std::make_unique<TRecordingDialogs>();
        module = std::make_unique<TDataModule_main>();
        SetDataModule_main(module.get());
        invoices = std::make_unique<TDataModule_faktura>(*module);
        SetDataModule_faktura(invoices.get());
        invoices->WriteTurnWaitSeconds = 0;
        QVERIFY(ConnectAsProgram(*module));
        report.Jazyk(QStringLiteral("czech.ini"));
        overview.Jazyk(QStringLiteral("czech.ini"));
        LanguageString.STR_PAGE_OF = QStringLiteral("Strana %1 z %2");
    }

    void cleanup()
    {
        TReport::SetPreviewer({});
        invoices.reset();
        module.reset();
        dialogs.reset();
        env.reset();
    }

    // A VAT payer's invoice paid by transfer: lessor, buyer, number, dates, form, the account
    // number with its description, base + VAT = total, Czech letters and quotes intact.
    // A VAT payer's tax document prints the invoice's own rate (whatever today's setting is)
    // and the variable symbol beside the account.
    void payerInvoice()
    {
        Settings.VatRate = 21;
        const QString text = save(report.Build(sample(), lessor(), payer(true)), QStringLiteral("f.pdf"));
        QVERIFY2(!text.isEmpty(), "no PDF");
        const QStringList expected = {
            QStringLiteral("Faktura číslo 2026017"), QStringLiteral("Půjčovna Šťastný s.r.o."),
            QStringLiteral("Věra Šťastná"), QStringLiteral("Náměstí 12"), QStringLiteral("Třeboň"),
            QStringLiteral("IČO: 12345678"), QStringLiteral("DIČ: CZ12345678"),
            QStringLiteral("O'Neill \"Žluťoučký\" a.s."), QStringLiteral("Jiří Ďábel"), QStringLiteral("Úzká 7"),
            QStringLiteral("Kůň u Brna"), QStringLiteral("IČO: 87654321"), QStringLiteral("10.03.2026"),
            QStringLiteral("11.03.2026"), QStringLiteral("09.04.2026"), QStringLiteral("Převodem"),
            QStringLiteral("19-2000145399/0800"), QStringLiteral("(Česká spořitelna)"), QStringLiteral("Bankovní spojení:"),
            QStringLiteral("777 123 456"), QStringLiteral("Zapsáno v obchodním rejstříku"),
            QStringLiteral("Fakturujeme Vám pronájem kola."), QStringLiteral("19 %"),
            AmountText(840) + QStringLiteral(" Kč"), AmountText(160) + QStringLiteral(" Kč"),
            AmountText(1000) + QStringLiteral(" Kč"), QStringLiteral("Celkem k úhradě:"),
            QStringLiteral("Strana 1 z 1"), QStringLiteral("QR Platba"), QStringLiteral("FAKTURA – DAŇOVÝ DOKLAD"),
            QStringLiteral("Variabilní symbol: 2026017")};
        const QString flat = QString(text).replace(QRegularExpression(QStringLiteral(" {2,}")), QStringLiteral(" "));
        for (const QString &part : expected)
            QVERIFY2(flat.contains(part), qPrintable(part + QStringLiteral("\n---\n") + text));
        QVERIFY(!text.contains(report.STR_NODPH));
        QVERIFY(!text.contains(QStringLiteral("21 %")));
    }

    // A non-payer prints STR_NODPH in place of the date of taxable supply and only the total;
    // cash payment prints no bank line.
    void nonPayerInvoice()
    {
        TInvoiceRow row = sample();
        row.FORMA = 1;
        row.FORMA_UHRADY = QStringLiteral("Hotově");
        row.UCET.clear();
        const QString text = save(report.Build(row, lessor(), payer(false)), QStringLiteral("n.pdf"));
        QVERIFY(text.contains(report.STR_NODPH));
        // Not a tax document: the plain title, and the line where the VAT rows would be.
        QVERIFY(text.contains(QStringLiteral("FAKTURA")));
        QVERIFY(!text.contains(QStringLiteral("DAŇOVÝ DOKLAD")));
        QCOMPARE(text.count(report.STR_NODPH), 2);
        QVERIFY(!text.contains(QStringLiteral("Variabilní symbol")));
        QVERIFY(!text.contains(QStringLiteral("11.03.2026")));
        QVERIFY(!text.contains(AmountText(840)));
        QVERIFY(!text.contains(QStringLiteral("Základ")));
        QVERIFY(text.contains(AmountText(1000) + QStringLiteral(" Kč")));
        QVERIFY(!text.contains(QStringLiteral("Bankovní spojení")));
        QVERIFY(!text.contains(QStringLiteral("QR Platba")));
    }

    // A long invoice text continues on a second page; the amounts follow it.
    void longTextContinues()
    {
        TInvoiceRow row = sample();
        QStringList lines;
        for (int i = 0; i < 60; ++i)
            lines << QStringLiteral("Položka %1: pronájem zboží").arg(i + 1);
        row.TEXT = lines.join(QStringLiteral("\r\n"));
        const QString text = save(report.Build(row, lessor(), payer(true)), QStringLiteral("l.pdf"));
        QVERIFY(text.contains(QStringLiteral("Strana 2 z 2")));
        QVERIFY(text.contains(QStringLiteral("Položka 60")));
        QVERIFY(text.indexOf(QStringLiteral("Položka 60")) < text.indexOf(QStringLiteral("Celkem k úhradě")));
    }

    // After the preview of a new invoice: No deletes it and frees the rental (which can be
    // invoiced again); Yes keeps it and shows the book.
    void questionAfterPreview()
    {
        exec(QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, CENA_CELK, CIS_FAKT) VALUES (7, 107, 1, 1000, '')"));
        TInvoiceRow row = sample();
        row.ID_VYP = 7;
        const int id = invoices->InsertInvoice(row, 1);
        QString previewed;
        TReport::SetPreviewer([&](const TReport &r) {
            previewed = env->home() + QStringLiteral("preview.pdf");
            r.SavePdf(previewed);
        });
        int bookShown = 0;
        report.ShowBook = [&] { ++bookShown; };

        dialogs->answers << true;
        report.Preview(QStringLiteral("create"), id, 7);
        QVERIFY(pdfText(previewed).contains(QStringLiteral("2026017")));
        QCOMPARE(dialogs->questions, QStringList({report.STR_SAVE_FAKT_TEXT}));
        QCOMPARE(bookShown, 1);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM INVOICE")).toInt(), 1);

        dialogs->answers << false;
        report.Preview(QStringLiteral("create"), id, 7);
        QCOMPARE(bookShown, 1);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM INVOICE")).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT CIS_FAKT FROM RENT WHERE ID = 7")).toString(), QString());
        // The rental can be invoiced again.
        const int again = invoices->InsertInvoice(row, 1);
        QCOMPARE(value(QStringLiteral("SELECT CIS_FAKT FROM RENT WHERE ID = 7")).toString(), QStringLiteral("2026017"));

        // From the book: no question.
        dialogs->questions.clear();
        report.Preview(QStringLiteral("kniha"), again, 0);
        QVERIFY(dialogs->questions.isEmpty());
        QCOMPARE(bookShown, 2);

        // An invoice deleted meanwhile elsewhere: nothing previewed, nothing asked.
        previewed.clear();
        report.Preview(QStringLiteral("create"), 999, 7);
        QVERIFY(previewed.isEmpty());
        QVERIFY(dialogs->questions.isEmpty());
    }

    // The overview lists the invoices in the given order with the book's totals, the column
    // titles on every page.
    void overviewReport()
    {
        TInvoiceOverview o;
        for (int i = 1; i <= 80; ++i) {
            TInvoiceRow row = sample();
            row.CIS_FAKT = i;
            row.NAZEV = QStringLiteral("Firma %1 Šťastná").arg(i);
            row.CENA_S_DPH = 100.4;
            row.CENA_BEZ_DPH = 84;
            o.Invoices << row;
        }
        o.From = QDate(2026, 1, 1);
        o.To = QDate(2026, 12, 31);
        o.Buyer = QStringLiteral("Firma 1 Šťastná");
        o.TotalWithVat = QStringLiteral("8032");
        o.TotalWithoutVat = QStringLiteral("6720");
        const QString text = save(overview.Build(o, payer(true)), QStringLiteral("o.pdf"));
        QVERIFY(text.contains(QStringLiteral("Přehled faktur")));
        QVERIFY(text.contains(QStringLiteral("01.01.2026")));
        QVERIFY(text.contains(QStringLiteral("Odběratel: Firma 1 Šťastná")));
        QVERIFY(text.contains(QStringLiteral("Firma 80 Šťastná")));
        QVERIFY(text.contains(QStringLiteral("8032 Kč")));
        QVERIFY(text.contains(QStringLiteral("6720 Kč")));
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY(pages.size() >= 2);
        for (const QString &page : pages)
            if (!page.trimmed().isEmpty())
                QVERIFY(page.contains(QStringLiteral("Cena bez DPH")));
        QVERIFY(text.indexOf(QStringLiteral("Firma 2 Šťastná")) < text.indexOf(QStringLiteral("Firma 3 Šťastná")));

        // A non-payer's overview has one price column.
        const QString plain = save(overview.Build(o, payer(false)), QStringLiteral("o2.pdf"));
        QVERIFY(!plain.contains(QStringLiteral("Cena bez DPH")));
        QVERIFY(!plain.contains(QStringLiteral("6720")));
    }
};

QTEST_MAIN(TestRepFaktura)
#include "tst_repFaktura.moc"
