/*
 * Writes invoices as ISDOC XML documents. IsdocXml builds one document from a stored invoice row
 * and the lessor through TIsdocWriter, which wraps a QXmlStreamWriter and passes every text
 * through xmlText. Amounts are taken as whole cents and written by amountText, and IsdocAccount
 * splits the stored account into number, bank code and IBAN for transfer payments. SaveIsdocFiles
 * writes one file per invoice, named by IsdocFileName, and stops at the first failure.
 */
#include "invoicing/isdoc.h"
#include "invoicing/qrplatba.h"

#include <QDir>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {
const QString isdocNamespace = QStringLiteral("http://isdoc.cz/namespace/2013");

// The namespace of this program's document identifiers (name-based UUIDs).
const QUuid uuidNamespace(QStringLiteral("{6c1f3a52-94d7-4e0b-8b5e-2d7f0c9e41a3}"));

// "000123" gives "123"; a string of only zeros gives an empty string.
QString withoutLeadingZeros(const QString &digits)
{
    int first = 0;
    while (first < digits.size() && digits.at(first) == QLatin1Char('0'))
        ++first;
    return digits.mid(first);
}

// An amount in cents as the document writes it: two decimals and a point.
QString amountText(qint64 cents)
{
    // 7 gives "0.07" and -1205 gives "-12.05": the sign is written once, before the whole units of
    // the absolute value.
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const qint64 whole = qAbs(cents);
    return sign + QString::number(whole / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(whole % 100, 2, 10, QLatin1Char('0'));
}

// A text as XML can carry it: line ends as LF; control characters other than tab and line
// feed, lone surrogates and the two non-characters U+FFFE and U+FFFF left out (XML 1.0 has no
// place for them).
QString xmlText(const QString &text)
{
    // CRLF is replaced before lone CR, so a CRLF becomes one LF, not two.
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString plain;
    plain.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QChar c = lines.at(i);
        // A valid pair is copied as two units and skipped past, so the surrogate test below drops
        // only unpaired halves.
        if (c.isHighSurrogate() && i + 1 < lines.size() && lines.at(i + 1).isLowSurrogate()) {
            plain += c;
            plain += lines.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        // CR can no longer occur here, having been turned into LF above.
        if (c.isSurrogate() || (u < 0x20 && u != u'\n' && u != u'\t') || u == 0xFFFE || u == 0xFFFF)
            continue;
        plain += c;
    }
    return plain;
}

// One party of the invoice as the document describes it.
struct TParty
{
    QString Ico, Name, Street, Building, City, PostalZone, Country, Dic;
    QString Person, Phone, Mail; // the contact, each left out when empty
};

// Element names are Latin-1 literals, and every text element is cleaned by xmlText.
// Auto-formatting indents the output. The writer is public so IsdocXml can write the document
// start, namespace and attributes directly.
class TIsdocWriter
{
public:
    explicit TIsdocWriter(QByteArray *out) : w(out) { w.setAutoFormatting(true); }

    void start(const char *name) { w.writeStartElement(QLatin1String(name)); }
    void end() { w.writeEndElement(); }
    void text(const char *name, const QString &value) { w.writeTextElement(QLatin1String(name), xmlText(value)); }
    void amount(const char *name, qint64 cents) { text(name, amountText(cents)); }
    void date(const char *name, const QDate &value) { text(name, value.toString(Qt::ISODate)); }
    void flag(const char *name, bool value) { text(name, value ? QStringLiteral("true") : QStringLiteral("false")); }

    // Each start must meet its end: the two closing ends shut Party and the role element.
    void party(const char *role, const TParty &p)
    {
        start(role);
        start("Party");
        start("PartyIdentification");
        text("ID", p.Ico.trimmed());
        end();
        start("PartyName");
        text("Name", p.Name);
        end();
        start("PostalAddress");
        text("StreetName", p.Street);
        text("BuildingNumber", p.Building);
        text("CityName", p.City);
        text("PostalZone", p.PostalZone);
        start("Country");
        // The country code is fixed; only the country's name comes from the party.
        text("IdentificationCode", QStringLiteral("CZ"));
        text("Name", p.Country);
        end();
        end();
        // A blank DIC leaves out the whole tax scheme element.
        if (!p.Dic.trimmed().isEmpty()) {
            start("PartyTaxScheme");
            text("CompanyID", p.Dic.trimmed());
            text("TaxScheme", QStringLiteral("VAT"));
            end();
        }
        // Contact is written only when at least one of the three is non-blank, and each child only
        // when its own value is non-blank. The person's name keeps its spaces; phone and mail are
        // trimmed.
        if (!p.Person.trimmed().isEmpty() || !p.Phone.trimmed().isEmpty() || !p.Mail.trimmed().isEmpty()) {
            start("Contact");
            if (!p.Person.trimmed().isEmpty())
                text("Name", p.Person);
            if (!p.Phone.trimmed().isEmpty())
                text("Telephone", p.Phone.trimmed());
            if (!p.Mail.trimmed().isEmpty())
                text("ElectronicMail", p.Mail.trimmed());
            end();
        }
        end();
        end();
    }

    QXmlStreamWriter w;
};

// A party's name: the company when there is one (the person then is the contact), else the person.
void setNames(TParty &party, const QString &company, const QString &person)
{
    // A company of only spaces counts as none.
    const bool hasCompany = !company.trimmed().isEmpty();
    party.Name = hasCompany ? company : person;
    party.Person = hasCompany ? person : QString();
}
} // namespace

// Example: "CZ0001000000000000123456" gives bank code "0100", an all-zero prefix that vanishes,
// and number "123456". An IBAN that is not a 24-character Czech one is kept whole as both number
// and IBAN, with no bank code. Other text is read as "number/bank code", split at the last slash,
// with spaces removed from the number.
TIsdocAccount IsdocAccount(const QString &account)
{
    TIsdocAccount result;
    const QString text = account.trimmed();
    const std::optional<QString> iban = CzechIban(text);
    if (iban && iban->startsWith(QLatin1String("CZ")) && iban->size() == 24) {
        // CZkk BBBB PPPPPP NNNNNNNNNN: bank code, prefix and number.
        const QString prefix = withoutLeadingZeros(iban->mid(8, 6));
        const QString number = withoutLeadingZeros(iban->mid(14, 10));
        // The prefix and number are joined by "-" only when the prefix has digits left.
        result.Number = prefix.isEmpty() ? number : prefix + QLatin1Char('-') + number;
        result.BankCode = iban->mid(4, 4);
        result.Iban = *iban;
    } else if (iban) {
        result.Number = *iban;
        result.Iban = *iban;
    } else {
        const int slash = text.lastIndexOf(QLatin1Char('/'));
        result.Number = QString(slash >= 0 ? text.left(slash) : text).remove(QLatin1Char(' '));
        result.BankCode = slash >= 0 ? text.mid(slash + 1).trimmed() : QString();
    }
    return result;
}

QUuid IsdocUuid(const TInvoiceRow &invoice)
{
    // Name-based: the same invoice ID and number always give the same UUID, so exporting again
    // keeps the document's identifier.
    return QUuid::createUuidV5(uuidNamespace, QStringLiteral("INVOICE/%1/%2").arg(invoice.ID).arg(invoice.CIS_FAKT));
}

QByteArray IsdocXml(const TInvoiceRow &invoice, const TLessor &lessor, bool vatPayer, const QString &currency)
{
    // Base + VAT = total to the cent, the VAT being the difference of the stored amounts, as
    // the printed invoice shows them. A non-payer's invoice is all base.
    const qint64 total = qRound64(invoice.CENA_S_DPH * 100);
    const qint64 base = vatPayer ? qRound64(invoice.CENA_BEZ_DPH * 100) : total;
    const qint64 vat = total - base;
    const QString rate = QString::number(vatPayer ? invoice.SAZBA_DPH : 0);

    QByteArray out;
    TIsdocWriter x(&out);
    x.w.writeStartDocument();
    x.start("Invoice");
    // Written right after the root element starts, so the namespace belongs to Invoice and all of
    // its children.
    x.w.writeDefaultNamespace(isdocNamespace);
    x.w.writeAttribute(QStringLiteral("version"), QStringLiteral("6.0.1"));
    x.text("DocumentType", QStringLiteral("1"));
    x.text("ID", QString::number(invoice.CIS_FAKT));
    x.text("UUID", IsdocUuid(invoice).toString(QUuid::WithoutBraces));
    x.date("IssueDate", invoice.DAT_VYSTAV);
    // The tax point date is written only for a VAT payer, and only when a valid date is stored.
    if (vatPayer && invoice.DAT_UZP.isValid())
        x.date("TaxPointDate", invoice.DAT_UZP);
    x.flag("VATApplicable", vatPayer);
    x.text("ElectronicPossibilityAgreementReference", QString());
    x.text("LocalCurrencyCode", currency);
    x.text("CurrRate", QStringLiteral("1"));
    x.text("RefCurrRate", QStringLiteral("1"));

    // The fields follow TParty's order. Name and Person stay empty for setNames, and the phone is
    // TEL2 only when TEL1 is blank.
    TParty supplier{lessor.ICO, {}, lessor.ULICE, lessor.CISLO, lessor.MESTO, lessor.PSC, lessor.STAT, lessor.DIC,
                    {}, lessor.TEL1.trimmed().isEmpty() ? lessor.TEL2 : lessor.TEL1, lessor.EMAIL};
    setNames(supplier, lessor.NAZEV, lessor.JMENO);
    x.party("AccountingSupplierParty", supplier);
    // The invoice keeps no country of its buyer: the lessor's.
    TParty customer{invoice.ICO, {}, invoice.ULICE, invoice.CISLO, invoice.MESTO, invoice.PSC, lessor.STAT, invoice.DIC};
    setNames(customer, invoice.NAZEV, invoice.JMENO);
    x.party("AccountingCustomerParty", customer);

    // One line: the invoice's text, once.
    x.start("InvoiceLines");
    x.start("InvoiceLine");
    x.text("ID", QStringLiteral("1"));
    x.text("InvoicedQuantity", QStringLiteral("1"));
    // With a quantity of 1, the unit prices equal the line amounts.
    x.amount("LineExtensionAmount", base);
    x.amount("LineExtensionAmountTaxInclusive", total);
    x.amount("LineExtensionTaxAmount", vat);
    x.amount("UnitPrice", base);
    x.amount("UnitPriceTaxInclusive", total);
    x.start("ClassifiedTaxCategory");
    x.text("Percent", rate);
    x.text("VATCalculationMethod", QStringLiteral("0"));
    x.flag("VATApplicable", vatPayer);
    x.end();
    x.start("Item");
    x.text("Description", invoice.TEXT);
    x.end();
    x.end();
    x.end();

    // Nothing was paid in advance: the differences are the whole amounts.
    x.start("TaxTotal");
    x.start("TaxSubTotal");
    x.amount("TaxableAmount", base);
    x.amount("TaxAmount", vat);
    x.amount("TaxInclusiveAmount", total);
    x.amount("AlreadyClaimedTaxableAmount", 0);
    x.amount("AlreadyClaimedTaxAmount", 0);
    x.amount("AlreadyClaimedTaxInclusiveAmount", 0);
    x.amount("DifferenceTaxableAmount", base);
    x.amount("DifferenceTaxAmount", vat);
    x.amount("DifferenceTaxInclusiveAmount", total);
    x.start("TaxCategory");
    x.text("Percent", rate);
    x.flag("VATApplicable", vatPayer);
    x.end();
    x.end();
    x.amount("TaxAmount", vat);
    x.end();

    x.start("LegalMonetaryTotal");
    x.amount("TaxExclusiveAmount", base);
    x.amount("TaxInclusiveAmount", total);
    x.amount("AlreadyClaimedTaxExclusiveAmount", 0);
    x.amount("AlreadyClaimedTaxInclusiveAmount", 0);
    x.amount("DifferenceTaxExclusiveAmount", base);
    x.amount("DifferenceTaxInclusiveAmount", total);
    x.amount("PaidDepositsAmount", 0);
    x.amount("PayableAmount", total);
    x.end();

    // Payment forms 1 cash, 2 transfer, 3 cash on delivery; the codes of the format.
    x.start("PaymentMeans");
    x.start("Payment");
    x.amount("PaidAmount", total);
    // Form 2 gives 42 and form 3 gives 50; any other form, 1 included, gives 10.
    x.text("PaymentMeansCode", invoice.FORMA == 2 ? QStringLiteral("42") : invoice.FORMA == 3 ? QStringLiteral("50") : QStringLiteral("10"));
    // Bank details are written only for a transfer.
    if (invoice.FORMA == 2) {
        const TIsdocAccount account = IsdocAccount(invoice.UCET);
        // The account's description while the lessor still has that account (the bank's name, as a rule).
        QString bank;
        // The loop does not stop at a match, so the last matching description of the three wins. A
        // blank invoice account never matches, leaving the name empty.
        for (int i = 0; i < 3; ++i)
            if (!invoice.UCET.trimmed().isEmpty() && lessor.UCET_CISLO[i].trimmed() == invoice.UCET.trimmed())
                bank = lessor.UCET_POPIS[i];
        x.start("Details");
        // An invalid due date falls back to the issue date.
        x.date("PaymentDueDate", invoice.DAT_SPLAT.isValid() ? invoice.DAT_SPLAT : invoice.DAT_VYSTAV);
        x.text("ID", account.Number);
        x.text("BankCode", account.BankCode);
        x.text("Name", bank);
        x.text("IBAN", account.Iban);
        x.text("BIC", QString());
        x.text("VariableSymbol", QString::number(invoice.CIS_FAKT));
        x.end();
    }
    x.end();
    x.end();

    x.end();
    x.w.writeEndDocument();
    return out;
}

QString IsdocFileName(int invoiceNumber)
{
    // Invoice 57 gives "faktura-57.isdoc", so exporting the same invoice again replaces its
    // earlier file.
    return QStringLiteral("faktura-%1.isdoc").arg(invoiceNumber);
}

// QSaveFile replaces the target only on commit, so a failed write leaves any existing file
// untouched. Files written before the failure stay, and Written counts them.
TIsdocSaveResult SaveIsdocFiles(const QString &folder, const QList<TInvoiceRow> &invoices, const TLessor &lessor,
                                bool vatPayer, const QString &currency)
{
    TIsdocSaveResult result;
    const QDir dir(folder);
    for (const TInvoiceRow &invoice : invoices) {
        const QString path = dir.filePath(IsdocFileName(invoice.CIS_FAKT));
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(IsdocXml(invoice, lessor, vatPayer, currency)) < 0
            || !file.commit()) {
            result.FailedFile = QDir::toNativeSeparators(path);
            result.Error = file.errorString();
            // This discards the temporary output, so no partial file remains.
            file.cancelWriting();
            return result;
        }
        ++result.Written;
    }
    return result;
}
