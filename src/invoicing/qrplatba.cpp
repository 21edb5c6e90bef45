/*
 * Builds the text of the Czech payment QR code, the Short Payment Descriptor, for an invoice paid
 * by transfer. InvoicePaymentText turns the account into an IBAN, maps the currency text to an ISO
 * code and fills a TQrPayment. SpaydText then writes the fields as "KEY:value" parts joined by
 * '*', leaving out any field that is empty or not valid.
 */
#include "invoicing/qrplatba.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {
// Plain capitals without diacritics, the '*' of the format escaped.
QString messageText(const QString &text)
{
    QString plain;
    // NFD splits a letter such as "č" into "c" plus a combining mark, and dropping the marks gives
    // "FAKTURA C. 17" from "Faktura č. 17".
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    // The text is cut to 60 characters before '*' is escaped.
    plain = plain.toUpper().simplified().left(60);
    return plain.replace(QLatin1String("*"), QLatin1String("%2A"));
}
} // namespace

QString CurrencyCode(const QString &currency)
{
    const QString c = currency.trimmed().toUpper();
    // The text is compared after toUpper, so "Kč", "kč" and " KČ " all give "CZK".
    if (c == QStringLiteral("KČ") || c == QLatin1String("KC") || c == QLatin1String("CZK"))
        return QStringLiteral("CZK");
    if (c == QStringLiteral("€") || c == QLatin1String("EUR"))
        return QStringLiteral("EUR");
    static const QRegularExpression iso(QStringLiteral("^[A-Z]{3}$"));
    // Any other three Latin capitals pass through (e.g. "usd" gives "USD"); "Kčs" gives an empty
    // code because "Č" is not in A–Z.
    return iso.match(c).hasMatch() ? c : QString();
}

QString SpaydText(const TQrPayment &payment)
{
    QStringList parts = {QStringLiteral("SPD"), QStringLiteral("1.0"), QStringLiteral("ACC:") + payment.Iban};
    if (payment.Amount > 0)
        parts << QStringLiteral("AM:") + QString::number(std::round(payment.Amount * 100) / 100, 'f', 2);
    if (!payment.Currency.isEmpty())
        parts << QStringLiteral("CC:") + payment.Currency;
    if (payment.Due.isValid())
        parts << QStringLiteral("DT:") + payment.Due.toString(QStringLiteral("yyyyMMdd"));
    const QString message = messageText(payment.Message);
    if (!message.isEmpty())
        parts << QStringLiteral("MSG:") + message;
    // A symbol with letters, or with more than ten digits, is left out entirely rather than
    // shortened.
    static const QRegularExpression symbol(QStringLiteral("^[0-9]{1,10}$"));
    if (symbol.match(payment.VariableSymbol).hasMatch())
        parts << QStringLiteral("X-VS:") + payment.VariableSymbol;
    return parts.join(QLatin1Char('*'));
}

std::optional<QString> InvoicePaymentText(const QString &account, double amount, const QString &currency,
                                          int invoiceNumber, const QDate &due, const QString &message)
{
    const std::optional<QString> iban = CzechIban(account);
    if (!iban || amount <= 0)
        return std::nullopt;
    TQrPayment payment;
    payment.Iban = *iban;
    payment.Amount = amount;
    payment.Currency = CurrencyCode(currency);
    // An invoice number of 0 or less gives an empty symbol, so the code carries no X-VS part.
    payment.VariableSymbol = invoiceNumber > 0 ? QString::number(invoiceNumber) : QString();
    payment.Due = due;
    payment.Message = message;
    return SpaydText(payment);
}
