// The printed invoice and overview, saved as PDF and read back with pdftotext; every field
// filled to its column's width in both languages: no word over another or outside the
// margins, none cut; the question after the preview of a new invoice.
#include "fixture.h"
#include "pdfwords.h"

#include "app/amount.h"
#include "app/datamod_main.h"
#include "app/datetext.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/localisation.h"
#include "data/datmod_faktur.h"
#include "invoicing/fakturacalc.h"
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

// A valid IBAN of 33 characters (the account column holds 34): the QR code is made for it.
const QString LongIban = QStringLiteral("RU0204452560040702810412345678901");

// Every text of an invoice as long as its column holds (INVOICE and INVOICE_FORM; LORMEN),
// written to the database and read back.
struct TLongest
{
    TInvoiceRow Invoice;
    TLessor Lessor;
};

TLongest longestInvoice(bool unbroken, int form)
{
    const auto text = [unbroken](int width) { return unbroken ? LongWord(width) : LongWords(width); };
    TLessor l;
    l.NAZEV = text(64);
    l.JMENO = text(64);
    l.ULICE = text(64);
    l.CISLO = Filled(QStringLiteral("1234/"), 16);
    l.MESTO = text(64);
    l.PSC = Filled(QStringLiteral("379 01 "), 16);
    l.ICO = Filled(QStringLiteral("12345678"), 32);
    l.DIC = QStringLiteral("CZ") + Filled(QStringLiteral("12345678"), 30);
    l.TEL1 = Filled(QStringLiteral("+420 777 123 456 "), 32);
    l.TEL2 = Filled(QStringLiteral("+420 384 721 111 "), 32);
    l.TEL3 = Filled(QStringLiteral("+420 384 721 112 "), 32);
    l.EMAIL = unbroken ? Filled(QStringLiteral("pujcovna.sťastný@"), 64) : text(64);
    l.WEB = unbroken ? QStringLiteral("https://") + Filled(QStringLiteral("www.pujcovna-stastny.cz/"), 56) : text(64);
    QString standing = text(512);
    if (!unbroken)
        standing.replace(200, 2, QStringLiteral("\r\n"));
    l.TEXT = standing;
    l.UCET_CISLO[0] = LongIban;
    l.UCET_POPIS[0] = text(32);
    exec(QStringLiteral("UPDATE LORMEN SET NAZEV=?, JMENO=?, ULICE=?, CISLO=?, MESTO=?, PSC=?, ICO=?, DIC=?, TEL1=?, "
                        "TEL2=?, TEL3=?, EMAIL=?, WEB=?, TEXT=?, UCET1_CISLO=?, UCET1_POPIS=? WHERE ID=1"),
         {l.NAZEV, l.JMENO, l.ULICE, l.CISLO, l.MESTO, l.PSC, l.ICO, l.DIC, l.TEL1, l.TEL2, l.TEL3, l.EMAIL, l.WEB,
          l.TEXT, l.UCET_CISLO[0], l.UCET_POPIS[0]});
    exec(QStringLiteral("UPDATE INVOICE_FORM SET FORMA=? WHERE ID=?"), {text(64), form});

    TInvoiceRow row;
    row.CIS_FAKT = 2147483647;
    row.NAZEV = text(64);
    row.JMENO = text(64);
    row.ICO = Filled(QStringLiteral("87654321"), 32);
    row.DIC = QStringLiteral("CZ") + Filled(QStringLiteral("87654321"), 30);
    row.ULICE = text(64);
    row.CISLO = Filled(QStringLiteral("4321/"), 16);
    row.MESTO = text(64);
    row.PSC = Filled(QStringLiteral("602 00 "), 16);
    row.DAT_VYSTAV = QDate(2026, 12, 28);
    row.DAT_UZP = QDate(2026, 12, 28);
    row.DAT_SPLAT = QDate(2026, 12, 31);
    QString body = text(1024);
    if (!unbroken)
        body.replace(400, 2, QStringLiteral("\r\n"));
    row.TEXT = body;
    row.FORMA = form;
    row.UCET = form == 2 ? LongIban : QString();
    row.CENA_S_DPH = 98765432.1;
    row.CENA_BEZ_DPH = 81624324.05;
    row.SAZBA_DPH = 21;
    const int id = DataModule_faktura().InsertInvoice(row, 1);
    return {*DataModule_faktura().ReadInvoice(id), DataModule_faktura().ReadLessor()};
}

// The texts of an invoice that must be printed whole.
QStringList printedTexts(const TLongest &v)
{
    const TLessor &l = v.Lessor;
    const TInvoiceRow &i = v.Invoice;
    QStringList texts = {l.NAZEV, l.JMENO, l.ULICE, l.CISLO, l.MESTO, l.PSC, l.ICO, l.DIC, l.TEL1, l.TEL2, l.TEL3,
                         l.EMAIL, l.WEB, l.TEXT, i.NAZEV, i.JMENO, i.ULICE, i.CISLO, i.MESTO, i.PSC, i.ICO, i.DIC,
                         i.TEXT, i.FORMA_UHRADY, QString::number(i.CIS_FAKT)};
    if (i.FORMA == 2)
        texts << i.UCET << QLatin1Char('(') + l.UCET_POPIS[0] + QLatin1Char(')');
    return texts;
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

    // The document saved as PDF; empty when it cannot be. A look at the pages:
    // LORMEN_KEEP_PDF names a directory that gets a copy.
    QString savedPdf(const TReport &r, const QString &name)
    {
        const QString file = env->home() + name;
        if (!r.SavePdf(file))
            return QString();
        const QString keep = qEnvironmentVariable("LORMEN_KEEP_PDF");
        if (!keep.isEmpty()) {
            QFile::remove(keep + QLatin1Char('/') + name);
            QFile::copy(file, keep + QLatin1Char('/') + name);
        }
        return file;
    }

    QString save(const TReport &r, const QString &name)
    {
        const QString file = savedPdf(r, name);
        return file.isEmpty() ? QString() : pdfText(file);
    }

    // The reports' texts in a language, the page footer's too.
    void language(const QString &file)
    {
        // Numbers and dates in the language\'s forms, as the program shows them.
        SetProgramLocale(TLanguageFile(file).Text(QStringLiteral("Language"), QStringLiteral("Locale")));
        report.Jazyk(file);
        overview.Jazyk(file);
        LanguageString.STR_PAGE_OF = TLanguageFile(file).Text(QStringLiteral("CommonStrings"), QStringLiteral("STR_PAGE_OF"));
        QVERIFY(!report.Title.isEmpty() && !LanguageString.STR_PAGE_OF.isEmpty());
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
        QLocale::setDefault(QLocale::c());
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

    // Every field of the invoice as long as its column holds, in words with every Czech letter
    // and as one unbroken word, in both languages, for a VAT payer and not, paid in cash and
    // by transfer with the QR code (and the logo): every text printed whole, no word over
    // another or outside the page's margins.
    void longestValuesStayWholeAndApart_data()
    {
        QTest::addColumn<QString>("languageFile");
        QTest::addColumn<bool>("vatPayer");
        QTest::addColumn<int>("form");
        QTest::addColumn<bool>("unbroken");
        for (const char *file : {"czech.ini", "english.ini"})
            for (const bool vat : {true, false})
                for (const int form : {1, 2})
                    for (const bool unbroken : {false, true})
                        QTest::addRow("%s %s %s %s", file, vat ? "VAT payer" : "no VAT", form == 2 ? "transfer" : "cash",
                                      unbroken ? "unbroken" : "words")
                            << QString::fromLatin1(file) << vat << form << unbroken;
    }

    void longestValuesStayWholeAndApart()
    {
        QFETCH(QString, languageFile);
        QFETCH(bool, vatPayer);
        QFETCH(int, form);
        QFETCH(bool, unbroken);
        language(languageFile);
        const TLongest values = longestInvoice(unbroken, form);
        TInvoicePrintSettings settings = payer(vatPayer);
        if (form == 2)
            settings.LogoPath = WritePicture(env->home() + QStringLiteral("logo.png"), QSize(260, 180), Qt::darkBlue);
        const QString name = QStringLiteral("invoice-%1-%2-%3-%4.pdf")
                                 .arg(languageFile.left(2))
                                 .arg(vatPayer ? QStringLiteral("vat") : QStringLiteral("novat"))
                                 .arg(form == 2 ? QStringLiteral("transfer") : QStringLiteral("cash"))
                                 .arg(unbroken ? QStringLiteral("unbroken") : QStringLiteral("words"));
        const QString file = savedPdf(report.Build(values.Invoice, values.Lessor, settings), name);
        QVERIFY(!file.isEmpty());

        const QStringList faults = PdfLayoutFaults(file);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        const QList<TWordBox> words = PdfWordBoxes(file);
        const QStringList missing = PdfMissingTexts(words, printedTexts(values));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        // The amounts, the dates and the labels are there too.
        const QStringList more = {AmountText(values.Invoice.CENA_S_DPH), DateText(QDate(2026, 12, 31)),
                                  vatPayer ? report.DatumUzp : report.STR_NODPH, report.Celkem2, report.Prijal, report.Vydal};
        const QStringList missingMore = PdfMissingTexts(words, more);
        QVERIFY2(missingMore.isEmpty(), qPrintable(missingMore.join(QLatin1Char('\n'))));
        // The QR code and the logo are pictures.
        QProcess images;
        images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
        QVERIFY(images.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(images.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).size() - 2,
                 form == 2 ? 2 : 0);
    }

    // A standing text and an invoice text made of as many short lines as their columns hold
    // continue over the pages, every line printed, none over another.
    void textsOfManyLinesContinue()
    {
        TLessor l = lessor();
        QStringList standing, body;
        for (int i = 0; i < 128; ++i)
            standing << QStringLiteral("s%1").arg(i % 10);
        for (int i = 0; i < 256; ++i)
            body << QStringLiteral("f%1").arg(i % 10);
        l.TEXT = standing.join(QStringLiteral("\r\n"));
        TInvoiceRow row = sample();
        row.TEXT = body.join(QStringLiteral("\r\n"));
        QCOMPARE(l.TEXT.size(), 510); // the columns hold 512 and 1024
        QCOMPARE(row.TEXT.size(), 1022);
        const QString file = savedPdf(report.Build(row, l, payer(true)), QStringLiteral("lines.pdf"));
        const QStringList faults = PdfLayoutFaults(file);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        const QList<TWordBox> words = PdfWordBoxes(file);
        int standingLines = 0, bodyLines = 0;
        for (const TWordBox &word : words) {
            standingLines += word.Text.size() == 2 && word.Text.startsWith(QLatin1Char('s'));
            bodyLines += word.Text.size() == 2 && word.Text.startsWith(QLatin1Char('f'));
        }
        QCOMPARE(standingLines, 128);
        QCOMPARE(bodyLines, 256);
        QVERIFY(words.last().Page >= 3);
        QVERIFY(!PdfMissingTexts(words, {report.Celkem2, report.Vydal}).size());
    }

    // The overview with every listed text as long as its column holds, over several pages, in
    // both languages, with and without the VAT columns.
    void longestValuesInTheOverview_data()
    {
        QTest::addColumn<QString>("languageFile");
        QTest::addColumn<bool>("vatPayer");
        QTest::addColumn<bool>("unbroken");
        for (const char *file : {"czech.ini", "english.ini"})
            for (const bool vat : {true, false})
                for (const bool unbroken : {false, true})
                    QTest::addRow("%s %s %s", file, vat ? "VAT payer" : "no VAT", unbroken ? "unbroken" : "words")
                        << QString::fromLatin1(file) << vat << unbroken;
    }

    void longestValuesInTheOverview()
    {
        QFETCH(QString, languageFile);
        QFETCH(bool, vatPayer);
        QFETCH(bool, unbroken);
        language(languageFile);
        const TInvoiceRow longest = longestInvoice(unbroken, 2).Invoice;
        TInvoiceOverview o;
        for (int i = 0; i < 40; ++i) {
            TInvoiceRow row = longest;
            row.CIS_FAKT = 2147483647 - i;
            o.Invoices << row;
        }
        o.From = QDate(2026, 1, 1);
        o.To = QDate(2026, 12, 31);
        o.Buyer = InvoiceBuyerText(longest.NAZEV, longest.JMENO);
        o.TotalWithVat = AmountText(3950617284.0);
        o.TotalWithoutVat = AmountText(3264972962.0);
        const QString file = savedPdf(overview.Build(o, payer(vatPayer)),
                                      QStringLiteral("overview-%1-%2.pdf").arg(languageFile.left(2), vatPayer ? QStringLiteral("vat") : QStringLiteral("novat")));
        QVERIFY(!file.isEmpty());
        const QStringList faults = PdfLayoutFaults(file);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        const QList<TWordBox> words = PdfWordBoxes(file);
        QVERIFY(words.last().Page >= 2);
        const QStringList missing = PdfMissingTexts(words, {longest.NAZEV, longest.JMENO, longest.FORMA_UHRADY,
                                                            QStringLiteral("2147483647"), QStringLiteral("2147483608"),
                                                            o.TotalWithVat, AmountText(longest.CENA_S_DPH)});
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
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
