#pragma once
// The printed invoice and the printed overview of the invoice book.
#include "app/report.h"
#include "data/datmod_faktur.h"

#include <QString>

#include <functional>

class QWidget;

// What the printed invoice needs of the settings.
struct TInvoicePrintSettings
{
    bool VatPayer = true;
    QString Currency;
    QString LogoPath; // empty or a missing file: no logo
    bool LogoStretch = true, LogoCenter = true;
};
// The settings as the program has them now.
TInvoicePrintSettings CurrentInvoicePrintSettings();

// The invoice and the lessor a document of the invoice shows (and the buyer's e-mail address when
// asked); false when reading failed (the failure told) or the invoice is gone (deleted meanwhile
// elsewhere).
bool ReadInvoiceDocument(int invoiceId, TInvoiceRow &invoice, TLessor &lessor, QString *buyerEmail = nullptr);

class Treport_faktura
{
public:
    void Jazyk(const QString &languageFile);

    // The printed invoice of one invoice row and the lessor.
    TReport Build(const TInvoiceRow &invoice, const TLessor &lessor, const TInvoicePrintSettings &settings) const;

    // Opens the print preview of an invoice. Mode "create" (after a new invoice; `rentId` its
    // rental or 0) then asks whether the invoice stays and deletes it on No; mode "kniha" (from
    // the invoice book) shows the book afterwards.
    void Preview(const QString &mode, int invoiceId, int rentId, QWidget *parent = nullptr);
    // After the preview closed (Preview runs it).
    void AfterPreview();

    QString Mode;
    int IdFakt = 0;
    int IdVyp = 0;
    // Shows the invoice book.
    std::function<void()> ShowBook;

    // Texts of the section "reportFaktura".
    QString TitleNoVat, VarSymbol; // a non-payer's plain invoice title; the variable symbol's label
    QString STR_MAIL_FILE;         // the attachment's name, "%1" the invoice number
    QString Title, Dodavatel, Ico, Dic, Ucet, Tel1, Tel2, Tel3, Mail, Web, Odberatel, DatumVys, DatumUzp,
        DatumSplat, Forma, Celkem, Celkem2, Prijal, Vydal, QrPlatba;
    QString STR_CISLO_FAKT, STR_NODPH, STR_ZAKLAD, STR_DPH, STR_SAVE_FAKT_TEXT, STR_SAVE_FAKT_CAPT;
};
