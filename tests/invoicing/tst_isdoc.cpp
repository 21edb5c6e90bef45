// ISDOC documents of invoices stored in a real database: each valid against the official
// schema and read back with the invoice's number, dates, parties, amounts, rate and account;
// texts of every kind carried whole; the same identifier every time; files whole or not there.
#include "fixture.h"
#include "hostile.h"
#include "xmlcheck.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "data/datmod_faktur.h"
#include "data/datmod_my.h"
#include "invoicing/isdoc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {
// Keys of XmlValues as this file uses them: element names from the root joined by "/", with
// attributes written as "@name".
const QString Supplier = QStringLiteral("Invoice/AccountingSupplierParty/Party/");
const QString Customer = QStringLiteral("Invoice/AccountingCustomerParty/Party/");
const QString Line = QStringLiteral("Invoice/InvoiceLines/InvoiceLine/");
const QString SubTotal = QStringLiteral("Invoice/TaxTotal/TaxSubTotal/");
const QString Total = QStringLiteral("Invoice/LegalMonetaryTotal/");
const QString Payment = QStringLiteral("Invoice/PaymentMeans/Payment/");

// The one value at a path; a marker text when there is none or more than one.
QString one(const QMap<QString, QStringList> &values, const QString &path)
{
    // A missing or repeated element gives a marker naming the count and the path. A QCOMPARE then
    // fails with that message instead of matching an empty expected text.
    const QStringList found = values.value(path);
    return found.size() == 1 ? found.first() : QStringLiteral("<%1 values at %2>").arg(found.size()).arg(path);
}

// A party's street, building number, city and postal code.
QStringList address(const QMap<QString, QStringList> &values, const QString &party)
{
    // The order is street, building number, city, postal code, matching the lists the tests
    // compare with.
    QStringList parts;
    for (const char *part : {"StreetName", "BuildingNumber", "CityName", "PostalZone"})
        parts << one(values, party + QStringLiteral("PostalAddress/") + QLatin1String(part));
    return parts;
}

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    // A file that cannot be read gives an empty array; XmlValues of it is then empty, which the
    // tests check for.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lessor of these tests: Czech letters, quotes and markup in every text.
TLessor hostileLessor()
{
    // Every text field holds quotes, "<", ">", "&", ";" or "--" next to Czech letters, so escaping
    // and encoding are checked on the supplier side as well.
    TLessor l;
    l.NAZEV = QStringLiteral("Půjčovna \"U Kůně\" & syn <s.r.o.>");
    l.JMENO = QStringLiteral("Jan O'Neill; --");
    l.ULICE = QStringLiteral("Žluťoučká <5>");
    l.CISLO = QStringLiteral("12/3 & \"a\"");
    l.MESTO = QStringLiteral("Ústí nad Labem; --");
    l.PSC = QStringLiteral("400 01");
    l.ICO = QStringLiteral("12345678");
    l.TEL1 = QStringLiteral("+420 123 456 789");
    l.EMAIL = QStringLiteral("pujcovna@example.cz");
    l.UCET_CISLO[0] = QStringLiteral("19-2000145399/0800");
    l.UCET_POPIS[0] = QStringLiteral("Česká spořitelna \"běžný\"");
    return l;
}
} // namespace

class TestIsdoc : public QObject
{
    Q_OBJECT
    std::unique_ptr<TInvoicingEnv> fixture;

private slots:
    // Qt calls init before each test function and before each data row, so every row gets its own
    // TInvoicingEnv with a fresh database. cleanup then drops it.
    void init()
    {
        fixture = std::make_unique<TInvoicingEnv>();
        QVERIFY(fixture->connected);
    }

    void cleanup() { fixture.reset(); }

    // An invoice and the lessor written to the database and read back as the book reads them,
    // then saved: the file is valid and holds the invoice.
    void document_data()
    {
        QTest::addColumn<bool>("payer");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("withVat");
        QTest::addColumn<double>("withoutVat");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("lessorDic");
        // What the document says.
        QTest::addColumn<QString>("code");
        // For transfers: the number without its bank code, the bank code, the IBAN and the bank
        // name. An empty list means no payment details are expected at all.
        QTest::addColumn<QStringList>("bank"); // account number, bank code, IBAN, bank name
        // Each row's VAT is total minus base, e.g. 1210.00 − 1000.00 = 210.00. The rate is given
        // as a whole percent.
        QTest::addColumn<QStringList>("amounts"); // base, VAT, total, rate

        const QString company = QStringLiteral("\"Příliš žluťoučký kůň\" <a.s.> & spol.; --");
        // Form 2 is expected as code "42", form 1 as "10" and form 3 as "50". The Czech account
        // 19-2000145399/0800 is expected as IBAN CZ65 0800 000019 2000145399: the bank code, then
        // the prefix padded to six digits, then the number padded to ten. Only this row expects a
        // bank name, and its account equals the lessor's first account.
        QTest::newRow("payer, transfer to a Czech account")
            << true << 2 << "19-2000145399/0800" << 21 << 1210.0 << 1000.0 << company << "CZ12345678" << "42"
            << QStringList{"19-2000145399", "0800", "CZ6508000000192000145399", "Česká spořitelna \"běžný\""}
            << QStringList{"1000.00", "210.00", "1210.00", "21"};
        // Cash has no payment details. The VAT is 100.40 − 89.64 = 10.76 at 12 %.
        QTest::newRow("payer, cash") << true << 1 << "" << 12 << 100.40 << 89.64 << company << "CZ12345678" << "10"
                                     << QStringList() << QStringList{"89.64", "10.76", "100.40", "12"};
        // An account failing its checksum is still expected as number and bank code, but with no
        // IBAN and no bank name.
        QTest::newRow("payer, transfer, account failing its checksum")
            << true << 2 << "124/0100" << 21 << 1.0 << 0.83 << company << "CZ12345678" << "42"
            << QStringList{"124", "0100", "", ""} << QStringList{"0.83", "0.17", "1.00", "21"};
        // The spaces of a foreign IBAN are dropped, and the whole IBAN serves as the account
        // number, with no bank code. The VAT is 999999.99 − 826446.27 = 173553.72.
        QTest::newRow("payer, transfer to a foreign IBAN")
            << true << 2 << "DE89 3704 0044 0532 0130 00" << 21 << 999999.99 << 826446.27 << company << "CZ12345678"
            << "42" << QStringList{"DE89370400440532013000", "", "DE89370400440532013000", ""}
            << QStringList{"826446.27", "173553.72", "999999.99", "21"};
        // An invoice of a non-payer stores a price "without VAT" all the same: no VAT is claimed.
        QTest::newRow("non-payer, transfer to a Czech IBAN")
            << false << 2 << "CZ58 5500 0000 0012 6509 8001" << 21 << 1190.0 << 1000.0 << company << "" << "42"
            << QStringList{"1265098001", "5500", "CZ5855000000001265098001", ""}
            << QStringList{"1190.00", "0.00", "1190.00", "0"};
        // An empty company makes the buyer's name come from the person, with no contact element
        // expected.
        QTest::newRow("non-payer, cash on delivery, buyer without a company")
            << false << 3 << "" << 0 << 480.5 << 480.5 << "" << "" << "50" << QStringList()
            << QStringList{"480.50", "0.00", "480.50", "0"};
    }
    void document()
    {
        QFETCH(bool, payer);
        QFETCH(int, form);
        QFETCH(QString, account);
        QFETCH(int, rate);
        QFETCH(double, withVat);
        QFETCH(double, withoutVat);
        QFETCH(QString, company);
        QFETCH(QString, lessorDic);
        QFETCH(QString, code);
        QFETCH(QStringList, bank);
        QFETCH(QStringList, amounts);

        TLessor lessor = hostileLessor();
        lessor.DIC = lessorDic;
        // The lessor is written to the database and read back with ReadLessor, so the document is
        // built from stored values, as in the program.
        TDataModule_my(*fixture->main).UpdateLessor(lessor);
        TInvoiceRow row;
        row.CIS_FAKT = 2026017;
        row.FORMA = form;
        row.UCET = account;
        row.SAZBA_DPH = rate;
        row.CENA_S_DPH = withVat;
        row.CENA_BEZ_DPH = withoutVat;
        row.NAZEV = company;
        row.JMENO = QStringLiteral("Seán O'Neill \"Ó\"; --");
        row.ICO = QStringLiteral("87654321 & <8>");
        row.DIC = QStringLiteral("CZ87654321 \"<&>\"");
        row.ULICE = QStringLiteral("Dlouhá \"<ul>\"; --");
        row.CISLO = QStringLiteral("5 & 7");
        row.MESTO = QStringLiteral("Žďár nad Sázavou; --");
        row.PSC = QStringLiteral("591 01 <&>");
        row.DAT_VYSTAV = QDate(2026, 3, 31);
        row.DAT_UZP = QDate(2026, 3, 30);
        row.DAT_SPLAT = QDate(2026, 4, 14);
        row.TEXT = QStringLiteral("Zapůjčení: \"Příliš žluťoučký kůň\"; -- <lyže> & hůlky\r\nO'Neill");
        // Inserting and then reading the invoice back means the document is built from what the
        // database returns, not from the in-memory row.
        const int id = fixture->invoices->InsertInvoice(row, 1);
        const std::optional<TInvoiceRow> stored = fixture->invoices->ReadInvoice(id);
        QVERIFY(stored);
        const TLessor storedLessor = fixture->invoices->ReadLessor();

        QTemporaryDir folder;
        const TIsdocSaveResult saved = SaveIsdocFiles(folder.path(), {*stored}, storedLessor, payer);
        QVERIFY2(saved.Ok(), qPrintable(saved.Error));
        QCOMPARE(saved.Written, 1);
        // The file name is "faktura-" plus the invoice number. The listing below checks that no
        // other file, such as a temporary one, is left in the folder.
        const QString file = folder.filePath(QStringLiteral("faktura-2026017.isdoc"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("faktura-2026017.isdoc")});
        // An empty result from SchemaErrors means the file validates against the ISDOC schema.
        const QString errors = SchemaErrors(IsdocSchemaFile(), {file});
        QVERIFY2(errors.isEmpty(), qPrintable(errors));

        const QMap<QString, QStringList> v = XmlValues(fileContent(file));
        QVERIFY(!v.isEmpty());
        QCOMPARE(one(v, "Invoice/@xmlns"), QStringLiteral("http://isdoc.cz/namespace/2013"));
        QCOMPARE(one(v, "Invoice/@version"), QStringLiteral("6.0.1"));
        QCOMPARE(one(v, "Invoice/DocumentType"), QStringLiteral("1"));
        QCOMPARE(one(v, "Invoice/ID"), QStringLiteral("2026017"));
        QCOMPARE(one(v, "Invoice/UUID"), IsdocUuid(*stored).toString(QUuid::WithoutBraces));
        QCOMPARE(one(v, "Invoice/IssueDate"), QStringLiteral("2026-03-31"));
        // Only a VAT payer's document carries the tax point date; a non-payer's has no such
        // element.
        QCOMPARE(v.value("Invoice/TaxPointDate"), payer ? QStringList{"2026-03-30"} : QStringList());
        QCOMPARE(one(v, "Invoice/VATApplicable"), payer ? QStringLiteral("true") : QStringLiteral("false"));
        QCOMPARE(one(v, "Invoice/LocalCurrencyCode"), QStringLiteral("CZK"));
        QCOMPARE(one(v, "Invoice/CurrRate"), QStringLiteral("1"));
        QCOMPARE(one(v, "Invoice/RefCurrRate"), QStringLiteral("1"));

        // The lessor: the company, the person as the contact.
        QCOMPARE(one(v, Supplier + "PartyIdentification/ID"), lessor.ICO);
        QCOMPARE(one(v, Supplier + "PartyName/Name"), lessor.NAZEV);
        QCOMPARE(address(v, Supplier), QStringList({lessor.ULICE, lessor.CISLO, lessor.MESTO, lessor.PSC}));
        QCOMPARE(one(v, Supplier + "PostalAddress/Country/IdentificationCode"), QStringLiteral("CZ"));
        QCOMPARE(one(v, Supplier + "PostalAddress/Country/Name"), QStringLiteral("Česká republika"));
        // The supplier's tax scheme appears only when the lessor has a DIC, while the buyer's
        // appears every time.
        QCOMPARE(v.value(Supplier + "PartyTaxScheme/CompanyID"), lessorDic.isEmpty() ? QStringList() : QStringList{lessorDic});
        QCOMPARE(v.value(Supplier + "PartyTaxScheme/TaxScheme"), lessorDic.isEmpty() ? QStringList() : QStringList{"VAT"});
        QCOMPARE(one(v, Supplier + "Contact/Name"), lessor.JMENO);
        QCOMPARE(one(v, Supplier + "Contact/Telephone"), lessor.TEL1);
        QCOMPARE(one(v, Supplier + "Contact/ElectronicMail"), lessor.EMAIL);

        // The buyer: the company, else the person.
        QCOMPARE(one(v, Customer + "PartyIdentification/ID"), row.ICO);
        QCOMPARE(one(v, Customer + "PartyName/Name"), company.isEmpty() ? row.JMENO : company);
        QCOMPARE(v.value(Customer + "Contact/Name"), company.isEmpty() ? QStringList() : QStringList{row.JMENO});
        QCOMPARE(address(v, Customer), QStringList({row.ULICE, row.CISLO, row.MESTO, row.PSC}));
        QCOMPARE(one(v, Customer + "PartyTaxScheme/CompanyID"), row.DIC);
        QCOMPARE(one(v, Customer + "PartyTaxScheme/TaxScheme"), QStringLiteral("VAT"));

        // One line, the invoice's text once; its amounts those of the tax and of the totals.
        const QString base = amounts[0], vat = amounts[1], total = amounts[2], percent = amounts[3];
        QCOMPARE(one(v, Line + "ID"), QStringLiteral("1"));
        QCOMPARE(one(v, Line + "InvoicedQuantity"), QStringLiteral("1"));
        // The CRLF of the stored text comes back as a single LF, and the other characters stay
        // exactly as entered.
        QCOMPARE(one(v, Line + "Item/Description"),
                 QStringLiteral("Zapůjčení: \"Příliš žluťoučký kůň\"; -- <lyže> & hůlky\nO'Neill"));
        const QString none = QStringLiteral("0.00");
        // Each pair is a path and the text expected there. The "already claimed" and deposit
        // amounts are always zero, so each difference equals its full amount.
        const QList<QPair<QString, QString>> figures = {
            {Line + "LineExtensionAmount", base},
            {Line + "LineExtensionAmountTaxInclusive", total},
            {Line + "LineExtensionTaxAmount", vat},
            {Line + "UnitPrice", base},
            {Line + "UnitPriceTaxInclusive", total},
            {Line + "ClassifiedTaxCategory/Percent", percent},
            {Line + "ClassifiedTaxCategory/VATCalculationMethod", "0"},
            {SubTotal + "TaxableAmount", base},
            {SubTotal + "TaxAmount", vat},
            {SubTotal + "TaxInclusiveAmount", total},
            {SubTotal + "AlreadyClaimedTaxInclusiveAmount", none},
            {SubTotal + "DifferenceTaxInclusiveAmount", total},
            {SubTotal + "TaxCategory/Percent", percent},
            {"Invoice/TaxTotal/TaxAmount", vat},
            {Total + "TaxExclusiveAmount", base},
            {Total + "TaxInclusiveAmount", total},
            {Total + "AlreadyClaimedTaxExclusiveAmount", none},
            {Total + "AlreadyClaimedTaxInclusiveAmount", none},
            {Total + "DifferenceTaxExclusiveAmount", base},
            {Total + "DifferenceTaxInclusiveAmount", total},
            {Total + "PaidDepositsAmount", none},
            {Total + "PayableAmount", total},
        };
        // QVERIFY2 is used instead of QCOMPARE so a failure message names the path that differs.
        for (const auto &[path, figure] : figures)
            QVERIFY2(one(v, path) == figure, qPrintable(path + ": " + one(v, path) + ", expected " + figure));

        // The payment; a transfer with its account, due date and the number as variable symbol.
        QCOMPARE(one(v, Payment + "PaidAmount"), total);
        QCOMPARE(one(v, Payment + "PaymentMeansCode"), code);
        // Without bank details, not even the due date or the variable symbol is expected.
        if (bank.isEmpty()) {
            QCOMPARE(v.value(Payment + "Details/PaymentDueDate"), QStringList());
            QCOMPARE(v.value(Payment + "Details/ID"), QStringList());
        } else {
            QCOMPARE(one(v, Payment + "Details/PaymentDueDate"), QStringLiteral("2026-04-14"));
            QCOMPARE(one(v, Payment + "Details/ID"), bank[0]);
            QCOMPARE(one(v, Payment + "Details/BankCode"), bank[1]);
            QCOMPARE(one(v, Payment + "Details/IBAN"), bank[2]);
            QCOMPARE(one(v, Payment + "Details/Name"), bank[3]);
            QCOMPARE(one(v, Payment + "Details/VariableSymbol"), QStringLiteral("2026017"));
        }
    }

    // The identifier stays with the invoice (a second save writes the same document) and
    // differs for another ID or number.
    void uuid()
    {
        TInvoiceRow invoice;
        invoice.ID = 7;
        invoice.CIS_FAKT = 17;
        invoice.DAT_VYSTAV = QDate(2026, 1, 2);
        const QUuid first = IsdocUuid(invoice);
        // A SHA-1, name-based UUID is derived from its inputs only, so the same invoice gives the
        // same identifier every time.
        QCOMPARE(first.version(), QUuid::Sha1);
        QCOMPARE(IsdocUuid(invoice), first);
        // With a fixed identifier, two builds of the same invoice give byte-equal XML, so saving
        // again writes the same document.
        QCOMPARE(IsdocXml(invoice, TLessor(), true), IsdocXml(invoice, TLessor(), true));
        TInvoiceRow other = invoice;
        other.ID = 8;
        QVERIFY(IsdocUuid(other) != first);
        other = invoice;
        other.CIS_FAKT = 18;
        QVERIFY(IsdocUuid(other) != first);
    }

    // Texts of every kind in every text of the invoice and of the lessor: every document is
    // well-formed and valid, and a text comes back as it was, less what XML cannot carry.
    void hostileTexts()
    {
        const QList<THostileText> texts = HostileTexts();
        QList<TInvoiceRow> rows;
        for (int i = 0; i < texts.size(); ++i) {
            TInvoiceRow row;
            // Distinct IDs and numbers give each text its own file name and identifier.
            row.ID = i + 1;
            row.CIS_FAKT = i + 1;
            row.FORMA = 2;
            row.DAT_VYSTAV = row.DAT_UZP = row.DAT_SPLAT = QDate(2026, 2, 28);
            // One text fills every text field of the row, the account included, so each field's
            // escaping is tested with it.
            row.NAZEV = row.JMENO = row.ICO = row.DIC = row.ULICE = row.CISLO = row.MESTO = row.PSC = row.TEXT =
                row.UCET = texts[i].text;
            rows << row;
        }
        // The lessor text holds a literal "&amp;", which has to come back as those five characters
        // and not as "&".
        const QString lessorText = QStringLiteral("\"Příliš\" <b>žluťoučký</b> &amp; O'Neill; --");
        TLessor lessor;
        lessor.NAZEV = lessor.JMENO = lessor.ULICE = lessor.CISLO = lessor.MESTO = lessor.PSC = lessor.STAT =
            lessor.ICO = lessor.DIC = lessor.TEL1 = lessor.EMAIL = lessorText;
        QTemporaryDir folder;
        const TIsdocSaveResult saved = SaveIsdocFiles(folder.path(), rows, lessor, true);
        QVERIFY2(saved.Ok(), qPrintable(saved.Error));
        QCOMPARE(saved.Written, texts.size());
        QStringList files;
        for (const TInvoiceRow &row : rows)
            files << folder.filePath(IsdocFileName(row.CIS_FAKT));
        const QString errors = SchemaErrors(IsdocSchemaFile(), files);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));

        for (int i = 0; i < texts.size(); ++i) {
            const QString &text = texts[i].text;
            const QMap<QString, QStringList> v = XmlValues(fileContent(files[i]));
            QVERIFY2(!v.isEmpty(), qPrintable(texts[i].name));
            QCOMPARE(one(v, Supplier + "PartyName/Name"), lessorText);
            QCOMPARE(one(v, Supplier + "PostalAddress/Country/Name"), lessorText);
            // `plain` holds when every character is at least U+0020, not a surrogate half and
            // below U+FFFE, or else LF or tab. Only such texts are compared exactly. Texts with
            // CR, control characters or surrogates, even a valid pair, are only checked for
            // validity.
            const bool plain = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
                return (c.unicode() >= 0x20 && !c.isSurrogate() && c.unicode() < 0xFFFE) || c == QLatin1Char('\n')
                       || c == QLatin1Char('\t');
            });
            if (plain) {
                QVERIFY2(one(v, Line + "Item/Description") == text, qPrintable(texts[i].name));
                QVERIFY2(one(v, Customer + "PostalAddress/CityName") == text, qPrintable(texts[i].name));
            }
        }
    }

    // Characters XML cannot carry are left out; lines end in LF.
    void textsXmlCannotCarry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("carried");
        // A CRLF pair becomes one LF, and a lone CR also becomes LF.
        QTest::newRow("crlf") << "řádek 1\r\nřádek 2" << "řádek 1\nřádek 2";
        QTest::newRow("cr") << "a\rb" << "a\nb";
        QTest::newRow("nul") << QString::fromUtf16(u"a\u0000b", 3) << "ab";
        // Only the BEL and ESC characters go; the rest of the escape sequence, "[31m", is ordinary
        // text and stays.
        QTest::newRow("bell and escape") << "a\x07" "b\x1b[31m" << "ab[31m";
        QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) + "x" << "x";
        QTest::newRow("lone low surrogate") << "x" + QString(QChar(0xDC00)) << "x";
        QTest::newRow("non-characters") << QString::fromUtf16(u"a\uFFFEb\uFFFFc") << "abc";
        // A tab and a valid surrogate pair are carried unchanged.
        QTest::newRow("emoji and tab kept") << QString::fromUtf16(u"kolo\t\U0001F6B2") << QString::fromUtf16(u"kolo\t\U0001F6B2");
    }
    void textsXmlCannotCarry()
    {
        QFETCH(QString, text);
        QFETCH(QString, carried);
        TInvoiceRow row;
        row.CIS_FAKT = 1;
        row.DAT_VYSTAV = QDate(2026, 2, 28);
        row.TEXT = text;
        QTemporaryDir folder;
        // A non-payer with an empty lessor: only the description of the single line matters here.
        QVERIFY(SaveIsdocFiles(folder.path(), {row}, TLessor(), false).Ok());
        const QString file = folder.filePath(IsdocFileName(1));
        const QString errors = SchemaErrors(IsdocSchemaFile(), {file});
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        QCOMPARE(one(XmlValues(fileContent(file)), Line + "Item/Description"), carried);
    }

    // A file that cannot be written stops the run: the files before it are whole, no part of
    // it nor any later file is there, and the result tells which file and why.
    void writeFailure()
    {
        QTemporaryDir folder;
        // A folder with the name of the second file makes writing that file fail.
        QVERIFY(QDir(folder.path()).mkdir(IsdocFileName(2))); // a folder where the file should go
        QList<TInvoiceRow> rows;
        for (int number : {1, 2, 3}) {
            TInvoiceRow row;
            row.ID = number;
            row.CIS_FAKT = number;
            row.DAT_VYSTAV = QDate(2026, 2, 28);
            rows << row;
        }
        const TIsdocSaveResult saved = SaveIsdocFiles(folder.path(), rows, TLessor(), true);
        QVERIFY(!saved.Ok());
        // Only the first file counts as written. FailedFile names the second one in the platform's
        // separators.
        QCOMPARE(saved.Written, 1);
        QCOMPARE(saved.FailedFile, QDir::toNativeSeparators(folder.filePath(IsdocFileName(2))));
        QVERIFY(!saved.Error.isEmpty());
        // The listing includes hidden entries, so any partial or temporary file would show up. It
        // holds only the first file and the blocking folder, with nothing for the third invoice.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({IsdocFileName(1), IsdocFileName(2)}));
        // The folder is left as it was, not replaced by a file.
        QVERIFY(QFileInfo(folder.filePath(IsdocFileName(2))).isDir());
        // The one file written before the failure is complete and valid.
        QVERIFY(SchemaErrors(IsdocSchemaFile(), {folder.filePath(IsdocFileName(1))}).isEmpty());
    }
};

QTEST_MAIN(TestIsdoc)
#include "tst_isdoc.moc"
