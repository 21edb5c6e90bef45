/*
 * Builds the printed overview of the invoices the invoice book lists, one row per invoice with
 * totals at the end. Jazyk fills the column titles and labels from the language file, and Build
 * lays them out as report bands: a heading with the date range and the buyer, a title row repeated
 * on each page, one band per invoice, then the totals. The price without VAT appears only for a
 * VAT payer. Preview builds the report with the current print settings and opens its preview.
 */
#include "invoicing/prehledFakt.h"
#include "app/datetext.h"

#include "app/amount.h"
#include "app/globalres.h"
#include "app/language.h"

void Treport_prehledFakt::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const QString section = QStringLiteral("reportPreheldFaktur");
    // Each entry ties a key of the section to the member that receives its text, so one loop reads
    // them all and adding a text takes one entry here.
    struct Key { const char *name; QString *text; };
    const Key keys[] = {
        {"Title", &Title}, {"DatumVystav", &DatumVystav}, {"DatumOd", &DatumOd}, {"DatumDo", &DatumDo},
        {"Cislo", &Cislo}, {"DatumVystav2", &DatumVystav2}, {"OdberatelFirma", &OdberatelFirma},
        {"OdberatelJmeno", &OdberatelJmeno}, {"Forma", &Forma}, {"Celkem", &Celkem},
        {"STR_CENASDPH", &STR_CENASDPH}, {"STR_CENABEZDPH", &STR_CENABEZDPH}, {"STR_CENA", &STR_CENA},
        {"STR_ODBERATELE", &STR_ODBERATELE},
    };
    for (const Key &key : keys)
        *key.text = file.Text(section, QLatin1String(key.name));
}

TReport Treport_prehledFakt::Build(const TInvoiceOverview &overview, const TInvoicePrintSettings &settings) const
{
    const double W = TReport::DesignWidth;
    const QString currency = QLatin1Char(' ') + settings.Currency;
    // Names and payment forms wrap and make their row taller; numbers, dates and amounts keep
    // to one line of their column.
    const auto normal = TReport::Style(8);
    // Plain text held to one line, used for the number and the date, which should not wrap.
    const auto oneLine = normal.SingleLine();
    const auto number = TReport::Style(8, false, Qt::AlignRight | Qt::AlignTop).SingleLine();
    const auto head = TReport::Style(8, true);
    const auto headRight = TReport::Style(8, true, Qt::AlignRight | Qt::AlignTop);
    const auto totalRight = headRight.SingleLine();
    // Columns: number, issued, company, name, payment form, price with VAT, price without VAT.
    const double cx[] = {0, 60, 140, 290, 420, 520, 620};
    const double cw[] = {58, 78, 148, 128, 98, 98, 98};

    TReport r;
    r.SetTitle(Title);
    // An empty page-number text in the language file falls back to "%1 / %2".
    r.SetPageText(LanguageString.STR_PAGE_OF.isEmpty() ? QStringLiteral("%1 / %2") : LanguageString.STR_PAGE_OF);

    r.BeginBand(80);
    r.Text({0, 4, W, 26}, Title, TReport::Style(14, true));
    const QString dates = DatumVystav + QStringLiteral("  ") + DatumOd + QLatin1Char(' ')
        + DateText(overview.From) + QStringLiteral("  ") + DatumDo + QLatin1Char(' ')
        + DateText(overview.To);
    r.Text({0, 34, W / 2, 18}, dates, TReport::Style(9));
    // With no buyer chosen in the book, only the dates are printed.
    if (!overview.Buyer.isEmpty())
        r.Text({W / 2, 34, W / 2, 18}, STR_ODBERATELE + QLatin1Char(' ') + overview.Buyer, TReport::Style(9));

    // Column titles, again at the top of every page.
    r.BeginBand(22);
    r.RepeatBandOnNewPages();
    r.Text({cx[0], 2, cw[0], 16}, Cislo, head);
    r.Text({cx[1], 2, cw[1], 16}, DatumVystav2, head);
    r.Text({cx[2], 2, cw[2], 16}, OdberatelFirma, head);
    r.Text({cx[3], 2, cw[3], 16}, OdberatelJmeno, head);
    r.Text({cx[4], 2, cw[4], 16}, Forma, head);
    // A non-payer's single amount column is headed with the plain price title, because it shows
    // the full price of the invoice.
    r.Text({cx[5], 2, cw[5], 16}, settings.VatPayer ? STR_CENASDPH : STR_CENA, headRight);
    if (settings.VatPayer)
        r.Text({cx[6], 2, cw[6], 16}, STR_CENABEZDPH, headRight);
    r.Rule(20, 0, -1, 0.8);

    // Rows keep the order of overview.Invoices, so the printout matches the book's sort.
    for (const TInvoiceRow &invoice : overview.Invoices) {
        r.BeginBand(16);
        r.Text({cx[0], 1, cw[0], 14}, QString::number(invoice.CIS_FAKT), oneLine);
        r.Text({cx[1], 1, cw[1], 14}, DateText(invoice.DAT_VYSTAV), oneLine);
        r.Text({cx[2], 1, cw[2], 14}, invoice.NAZEV, normal);
        r.Text({cx[3], 1, cw[3], 14}, invoice.JMENO, normal);
        r.Text({cx[4], 1, cw[4], 14}, invoice.FORMA_UHRADY, normal);
        r.Text({cx[5], 1, cw[5], 14}, AmountText(invoice.CENA_S_DPH) + currency, number);
        if (settings.VatPayer)
            r.Text({cx[6], 1, cw[6], 14}, AmountText(invoice.CENA_BEZ_DPH) + currency, number);
    }

    // The totals are printed as the book already formatted them; they are not added up again from
    // the rows.
    r.BeginBand(30);
    r.Rule(4, 0, -1, 0.8);
    r.Text({cx[4], 8, cw[4], 16}, Celkem, head);
    r.Text({cx[5], 8, cw[5], 16}, overview.TotalWithVat + currency, totalRight);
    if (settings.VatPayer)
        r.Text({cx[6], 8, cw[6], 16}, overview.TotalWithoutVat + currency, totalRight);
    return r;
}

void Treport_prehledFakt::Preview(const TInvoiceOverview &overview, QWidget *parent) const
{
    // Takes the settings as the program has them when the preview opens, so VAT payer status and
    // currency follow the current settings.
    Build(overview, CurrentInvoicePrintSettings()).Preview(parent);
}
