#pragma once
// Money, text and year rules of invoicing, free of widgets.
#include <QList>
#include <QString>

// The amounts an invoice stores and prints. The total is the price rounded to the configured
// step; the price without VAT is total × 100 / (100 + rate), rounded to the same step; the VAT
// is the difference of the two in whole cents. So base + VAT = total to the cent on every
// invoice (19 %, whole units: 1190 → 1000.00 + 190.00; 1000 → 840.00 + 160.00).
struct TInvoicePrices
{
    double WithVat = 0;
    double WithoutVat = 0;
    double Vat = 0;
};
TInvoicePrices InvoicePrices(double price, int vatRate, double roundOn);

// The price after changing the discount from `shownDiscount` (already contained in
// `shownPrice`) to `discount` per cent: discounts replace each other and never compound.
// A discount outside 0..100 counts as 0; a shown discount of 100 leaves nothing to go back to,
// so the new discount then applies to the shown price.
double RediscountedPrice(double shownPrice, int shownDiscount, int discount);

// A discount typed into the invoice window: a whole number 0..100; anything else is 0.
int DiscountFromText(const QString &text);

// A buyer of the invoice book's buyer list: the company, a "," and the name, without a
// trailing "," (a buyer without a name shows only the company).
QString InvoiceBuyerText(const QString &company, const QString &name);

// The years offered for the monthly comparison: from the first year with invoices (not before
// 2000, and the current year when there are none or only later ones) to the current year.
QList<int> InvoiceYears(int firstInvoiceYear, int currentYear);

// A previous-year cell of the monthly comparison: the previous value, two blanks and the
// previous minus the chosen value in parentheses, with "+" when the previous is greater.
QString PreviousYearText(qint64 previous, qint64 chosen);

// A total shown in the invoice book: whole units, "0" below 1.
QString WholeTotalText(double total);
