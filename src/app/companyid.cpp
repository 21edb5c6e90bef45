/*
 * Checks the modulo-11 check digit of a Czech company identification number.
 */
#include "app/companyid.h"

bool IsValidIco(const QString &ico)
{
    QString digits = ico;
    digits.remove(QLatin1Char(' '));
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    digits = digits.rightJustified(8, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += digits.at(i).digitValue() * (8 - i);
    const int remainder = sum % 11;
    // For 1234567x the sum is 8+14+18+20+20+18+14 = 112, and 112 mod 11 = 2, so the check digit is
    // 11 - 2 = 9 and 12345679 passes.
    const int check = remainder == 0 ? 1 : remainder == 1 ? 0 : 11 - remainder;
    return digits.at(7).digitValue() == check;
}
