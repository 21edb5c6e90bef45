#pragma once
// The printed overview of the invoices the invoice book lists.
#include "invoicing/repFaktura.h"

#include <QDate>
#include <QList>
#include <QString>

// The overview of the invoices the book lists.
struct TInvoiceOverview
{
    QList<TInvoiceRow> Invoices; // in the book's order
    QDate From, To;
    QString Buyer;               // the chosen buyer's text, empty for all
    QString TotalWithVat, TotalWithoutVat; // as the book shows them
};

class Treport_prehledFakt
{
public:
    void Jazyk(const QString &languageFile);
    TReport Build(const TInvoiceOverview &overview, const TInvoicePrintSettings &settings) const;
    void Preview(const TInvoiceOverview &overview, QWidget *parent = nullptr) const;

    // Texts of the section "reportPreheldFaktur".
    QString Title, DatumVystav, DatumOd, DatumDo, Cislo, DatumVystav2, OdberatelFirma, OdberatelJmeno, Forma, Celkem;
    QString STR_CENASDPH, STR_CENABEZDPH, STR_CENA, STR_ODBERATELE;
};
