#pragma once
// The Czech payment QR code ("QR Platba", Short Payment Descriptor) of an invoice paid by
// transfer: a phone banking app that scans it fills in the payment.
#include "app/bankaccount.h"

#include <QDate>
#include <QString>

#include <optional>


// The ISO currency code of the currency text of the settings ("Kč" → "CZK", "€" → "EUR");
// empty when it is not known.
QString CurrencyCode(const QString &currency);

struct TQrPayment
{
    QString Iban;
    double Amount = 0;
    QString Currency;       // ISO code; empty: left out
    QString VariableSymbol; // digits only, at most 10; others left out
    QDate Due;              // invalid: left out
    QString Message;        // at most 60 characters, without diacritics, in capitals
};

// The payment as the format writes it, e.g.
// "SPD*1.0*ACC:CZ6508000000192000145399*AM:1190.00*CC:CZK*DT:20260409*MSG:FAKTURA 17*X-VS:17".
QString SpaydText(const TQrPayment &payment);

// The text of an invoice's payment; nullopt when the account cannot be given as an IBAN or
// there is nothing to pay.
std::optional<QString> InvoicePaymentText(const QString &account, double amount, const QString &currency,
                                          int invoiceNumber, const QDate &due, const QString &message);
