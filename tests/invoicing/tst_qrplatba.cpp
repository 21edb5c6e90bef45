// The payment QR code: account numbers as IBAN, the payment text against the format's published
// examples, and the printed code read back by a QR reader.
#include "fixture.h"

#include "app/qrcode.h"
#include "data/datmod_faktur.h"
#include "invoicing/qrplatba.h"
#include "invoicing/repFaktura.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// What zbarimg reads from a picture (empty when it reads nothing).
QString scanned(const QString &picture)
{
    // Runs zbarimg with --raw so only the decoded payload is printed, without the symbol type in
    // front of it, and with -q so no scan statistics are added to the output.
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), picture});
    p.waitForFinished(60000);
    // The output is trimmed so that the newline zbarimg prints after each payload does not break
    // the comparison with the expected text. A scan that reads nothing, or a run that times out,
    // gives an empty string.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
} // namespace

class TestQrPlatba : public QObject
{
    Q_OBJECT
private slots:
    // The accepted rows give one IBAN however the account is written: with or without a prefix,
    // with spaces, or as an IBAN in lower case. Rows 588 to 590 change a single digit of a valid
    // account, so only a checksum can reject them.
    void iban_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("iban");
        QTest::newRow("prefix") << "19-2000145399/0800" << "CZ6508000000192000145399";
        QTest::newRow("no prefix") << "1265098001/5500" << "CZ5855000000001265098001";
        QTest::newRow("spaces") << " 19 - 2000145399 / 0800 " << "CZ6508000000192000145399";
        QTest::newRow("IBAN with spaces") << "CZ65 0800 0000 1920 0014 5399" << "CZ6508000000192000145399";
        QTest::newRow("IBAN lower case") << "cz5855000000001265098001" << "CZ5855000000001265098001";
        QTest::newRow("bad number checksum") << "19-2000145398/0800" << "";
        QTest::newRow("bad prefix checksum") << "18-2000145399/0800" << "";
        QTest::newRow("bad IBAN check digits") << "CZ6608000000192000145399" << "";
        QTest::newRow("no bank code") << "2000145399" << "";
        QTest::newRow("a description") << "Česká spořitelna" << "";
        QTest::newRow("empty") << "" << "";
    }
    void iban()
    {
        QFETCH(QString, account);
        QFETCH(QString, iban);
        // value_or turns a rejected account, which has no value, into an empty string, so the
        // rejected rows can expect "".
        QCOMPARE(CzechIban(account).value_or(QString()), iban);
    }

    // The format's published examples, and the rules for the message and the symbol.
    void paymentText()
    {
        TQrPayment p;
        p.Iban = QStringLiteral("CZ5855000000001265098001");
        p.Amount = 480.5;
        p.Currency = QStringLiteral("CZK");
        p.Message = QStringLiteral("Platba za zboží");
        // The expected text writes the amount with two decimals and the message in capitals with
        // its diacritics removed, so "zboží" becomes "ZBOZI".
        QCOMPARE(SpaydText(p), QStringLiteral("SPD*1.0*ACC:CZ5855000000001265098001*AM:480.50*CC:CZK*MSG:PLATBA ZA ZBOZI"));

        // The asterisk is the field separator. The test expects it written as %2A inside the
        // message and the rest in capitals. Only the start of the message is checked, so no length
        // limit is asserted here.
        p.Message = QStringLiteral("a*b ") + QString(80, QLatin1Char('x'));
        p.VariableSymbol = QStringLiteral("1234567890");
        p.Due = QDate(2012, 5, 24);
        const QString text = SpaydText(p);
        // The due date is written as yyyyMMdd. For example, 24 May 2012 becomes 20120524.
        QVERIFY(text.contains(QStringLiteral("*DT:20120524*")));
        QVERIFY(text.contains(QStringLiteral("MSG:A%2AB XXX")));
        QVERIFY(text.endsWith(QStringLiteral("*X-VS:1234567890")));
        p.VariableSymbol = QStringLiteral("12345678901"); // too long: left out
        QVERIFY(!SpaydText(p).contains(QStringLiteral("X-VS")));

        // Known currency symbols map to their ISO codes, and an unknown word maps to an empty
        // string.
        QCOMPARE(CurrencyCode(QStringLiteral("Kč")), QStringLiteral("CZK"));
        QCOMPARE(CurrencyCode(QStringLiteral("€")), QStringLiteral("EUR"));
        QCOMPARE(CurrencyCode(QStringLiteral("korun")), QString());

        // The account becomes its IBAN, the amount 1190 becomes 1190.00, "Kč" becomes CZK, and the
        // invoice number 17 becomes the variable symbol. The message is written in capitals
        // without diacritics.
        QCOMPARE(InvoicePaymentText(QStringLiteral("19-2000145399/0800"), 1190, QStringLiteral("Kč"), 17,
                                    QDate(2026, 4, 9), QStringLiteral("Faktura číslo 17")),
                 std::optional<QString>(QStringLiteral(
                     "SPD*1.0*ACC:CZ6508000000192000145399*AM:1190.00*CC:CZK*DT:20260409*MSG:FAKTURA CISLO 17*X-VS:17")));
        // No text is returned when the account cannot be turned into an IBAN or when the amount is
        // zero.
        QVERIFY(!InvoicePaymentText(QStringLiteral("Česká spořitelna"), 1190, QStringLiteral("Kč"), 17, QDate(), QString()));
        QVERIFY(!InvoicePaymentText(QStringLiteral("19-2000145399/0800"), 0, QStringLiteral("Kč"), 17, QDate(), QString()));
    }

    // The code decodes to the same text, alone and printed on the invoice.
    void codeDecodes()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QSKIP("zbarimg (zbar-tools) is not installed");
        QTemporaryDir dir;
        const QString text = QStringLiteral("SPD*1.0*ACC:CZ6508000000192000145399*AM:1190.00*CC:CZK*MSG:FAKTURA 17*X-VS:17");
        const QImage code = QrCodeImage(text);
        QVERIFY(!code.isNull());
        const QString png = dir.filePath(QStringLiteral("code.png"));
        // Nearest-neighbour scaling by 6 makes each module a sharp block of 6×6 pixels, which the
        // reader can decode.
        QVERIFY(code.scaled(code.size() * 6, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(png));
        QCOMPARE(scanned(png), text);

        TestEnv env(false);
        env.installLanguages();
        Treport_faktura report;
        report.Jazyk(QStringLiteral("czech.ini"));
        // Form 2 is a non-cash payment, so the invoice should carry a code. Its due date and
        // number must appear in the scanned text.
        TInvoiceRow invoice;
        invoice.CIS_FAKT = 17;
        invoice.JMENO = QStringLiteral("Jan Novák");
        invoice.FORMA = 2;
        invoice.UCET = QStringLiteral("19-2000145399/0800");
        invoice.DAT_VYSTAV = invoice.DAT_UZP = QDate(2026, 3, 10);
        invoice.DAT_SPLAT = QDate(2026, 4, 9);
        invoice.CENA_S_DPH = 1190;
        invoice.CENA_BEZ_DPH = 1000;
        TInvoicePrintSettings settings;
        settings.Currency = QStringLiteral("Kč");
        const QString pdf = dir.filePath(QStringLiteral("f.pdf"));
        QVERIFY(report.Build(invoice, TLessor(), settings).SavePdf(pdf));
        QProcess render;
        // With -singlefile, pdftoppm renders only the first page and writes it to "page.png" with
        // no page number added to the name.
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                                  QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
        QVERIFY(render.waitForFinished(60000));
        QCOMPARE(scanned(dir.filePath(QStringLiteral("page.png"))),
                 QStringLiteral("SPD*1.0*ACC:CZ6508000000192000145399*AM:1190.00*CC:CZK*DT:20260409"
                                "*MSG:FAKTURA CISLO 17*X-VS:17"));

        // Cash: no code.
        invoice.FORMA = 1;
        QVERIFY(report.Build(invoice, TLessor(), settings).SavePdf(pdf));
        // The same QProcess object is started again after its earlier run has finished, writing to
        // a different file name.
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                                  QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("cash"))});
        QVERIFY(render.waitForFinished(60000));
        // An empty result means the page of a cash invoice holds no readable code.
        QCOMPARE(scanned(dir.filePath(QStringLiteral("cash.png"))), QString());
    }
};

QTEST_MAIN(TestQrPlatba)
#include "tst_qrplatba.moc"
