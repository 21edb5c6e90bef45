#pragma once
// Invoices as ISDOC 6.0.1 documents, the Czech format of electronic invoices that accounting
// programs import: one XML document per invoice, written into a folder the user chose.
#include "data/datmod_faktur.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

// The account an invoice is paid to, in the parts the document gives: the domestic number
// ("prefix-number" without leading zeros), the bank code and the IBAN. A valid Czech account
// or Czech IBAN gives all three; a foreign IBAN gives itself as number and IBAN; an account
// whose checksums fail keeps its number and bank code as typed, without an IBAN.
struct TIsdocAccount
{
    QString Number, BankCode, Iban;
};
TIsdocAccount IsdocAccount(const QString &account);

// The document's identifier: the same for an invoice every time it is saved (made from the
// invoice's ID and number), different for every other invoice.
QUuid IsdocUuid(const TInvoiceRow &invoice);

// The ISDOC document of one invoice, UTF-8. `vatPayer`: whether the lessor is a VAT payer (a
// non-payer's invoice carries no VAT, whatever amounts it stores); `currency`: the ISO code of
// the amounts.
QByteArray IsdocXml(const TInvoiceRow &invoice, const TLessor &lessor, bool vatPayer,
                    const QString &currency = QStringLiteral("CZK"));

// The name of an invoice's file: "faktura-<number>.isdoc".
QString IsdocFileName(int invoiceNumber);

// The outcome of saving documents: how many files were written and, when a file could not be
// written, its path and the system's reason.
struct TIsdocSaveResult
{
    int Written = 0;
    QString FailedFile, Error;
    bool Ok() const { return FailedFile.isEmpty(); }
};

// Writes each invoice's document into `folder` under its file name (an existing file is
// replaced). Every file is complete or not there at all: each is written beside its place
// and moved there when whole. Stops at the first file that cannot be written.
TIsdocSaveResult SaveIsdocFiles(const QString &folder, const QList<TInvoiceRow> &invoices, const TLessor &lessor,
                                bool vatPayer, const QString &currency = QStringLiteral("CZK"));
