/*
 * Works out invoice amounts and the texts of the invoicing windows; each function stands alone,
 * keeps no state and corrects out-of-range input instead of failing.
 */
#include "invoicing/fakturacalc.h"
#include "app/globalres.h"

#include <QStringList>

#include <cmath>

TInvoicePrices InvoicePrices(double price, int vatRate, double roundOn)
{
    // A step of zero or below would make rounding meaningless, so it becomes 1.
    if (roundOn <= 0)
        roundOn = 1.0;
    TInvoicePrices prices;
    prices.WithVat = price > 0 ? RoundPrice(roundOn, price) : 0.0;
    // A negative rate counts as 0. At 21 % a total of 1210 gives 1210 × 100 / 121 = 1000.
    const double base = prices.WithVat * 100.0 / (100.0 + qMax(0, vatRate));
    prices.WithoutVat = base > 0 ? RoundPrice(roundOn, base) : 0.0;
    // Both amounts become whole cents before the VAT is taken, so WithoutVat + Vat equals WithVat
    // to the cent.
    const qint64 totalCents = std::llround(prices.WithVat * 100.0);
    const qint64 baseCents = std::llround(prices.WithoutVat * 100.0);
    prices.WithVat = totalCents / 100.0;
    prices.WithoutVat = baseCents / 100.0;
    prices.Vat = (totalCents - baseCents) / 100.0;
    return prices;
}

double RediscountedPrice(double shownPrice, int shownDiscount, int discount)
{
    if (discount < 0 || discount > 100)
        discount = 0;
    if (shownDiscount < 0 || shownDiscount >= 100)
        shownDiscount = 0;
    // At a shown discount of 20 %, 80 goes back to 100; a new discount of 10 % then gives 90.
    const double undiscounted = shownPrice / (1.0 - shownDiscount / 100.0);
    return undiscounted * (1.0 - discount / 100.0);
}

int DiscountFromText(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // " 12 " gives 12; "150", "-5" and "abc" give 0.
    return ok && value >= 0 && value <= 100 ? value : 0;
}

QString InvoiceBuyerText(const QString &company, const QString &name)
{
    QString text = company.trimmed();
    if (!text.isEmpty())
        text += QLatin1Char(',');
    text += name.trimmed();
    // A company with no name would otherwise end in ",".
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

QList<int> InvoiceYears(int firstInvoiceYear, int currentYear)
{
    // With current year 2025, a first year of 1995 gives 2000..2025, 2030 gives only 2025, and 0
    // gives only 2025.
    const int first = firstInvoiceYear > 0 ? qMin(qMax(2000, firstInvoiceYear), currentYear) : currentYear;
    QList<int> years;
    for (int year = first; year <= currentYear; ++year)
        years << year;
    return years;
}

QString PreviousYearText(qint64 previous, qint64 chosen)
{
    const qint64 difference = previous - chosen;
    const QString sign = difference > 0 ? QStringLiteral("+") : QString();
    // 120 against 100 gives "120  (+20)"; 80 against 100 gives "80  (-20)", the minus coming from
    // the number itself.
    return QStringLiteral("%1  (%2%3)").arg(previous).arg(sign).arg(difference);
}

QString WholeTotalText(double total)
{
    // Negative totals also show "0"; llround rounds halves away from zero, so 2.5 shows "3".
    if (total < 1)
        return QStringLiteral("0");
    return QString::number(qint64(std::llround(total)));
}
