#include "app/bankaccount.h"

#include <QList>
#include <QRegularExpression>

namespace {
// The remainder of a long decimal number (given as digits) divided by 97.
int mod97(const QString &digits)
{
    int rest = 0;
    for (const QChar c : digits)
        rest = (rest * 10 + c.digitValue()) % 97;
    return rest;
}

// The digits of an IBAN for its check: the first four characters moved to the end, letters
// replaced by 10 to 35.
QString ibanDigits(const QString &iban)
{
    const QString moved = iban.mid(4) + iban.left(4);
    QString digits;
    for (const QChar c : moved)
        digits += c.isDigit() ? QString(c) : QString::number(c.toUpper().unicode() - 'A' + 10);
    return digits;
}

// The weighted checksum of the Czech account number parts.
bool czechChecksum(const QString &digits, const QList<int> &weights)
{
    int sum = 0;
    const QString padded = digits.rightJustified(weights.size(), QLatin1Char('0'));
    for (int i = 0; i < weights.size(); ++i)
        sum += padded[i].digitValue() * weights[i];
    return sum % 11 == 0;
}

} // namespace

std::optional<QString> CzechIban(const QString &account)
{
    QString text = account.trimmed();
    const QString compact = QString(text).remove(QLatin1Char(' ')).toUpper();
    static const QRegularExpression ibanPattern(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{10,30}$"));
    if (ibanPattern.match(compact).hasMatch())
        return mod97(ibanDigits(compact)) == 1 ? std::optional<QString>(compact) : std::nullopt;

    static const QRegularExpression czech(QStringLiteral("^(?:([0-9]{1,6})-)?([0-9]{2,10})/([0-9]{4})$"));
    const QRegularExpressionMatch m = czech.match(text.remove(QLatin1Char(' ')));
    if (!m.hasMatch())
        return std::nullopt;
    const QString prefix = m.captured(1), number = m.captured(2), bank = m.captured(3);
    if (!czechChecksum(prefix, {10, 5, 8, 4, 2, 1}) || !czechChecksum(number, {6, 3, 7, 9, 10, 5, 8, 4, 2, 1}))
        return std::nullopt;
    const QString bban = bank + prefix.rightJustified(6, QLatin1Char('0')) + number.rightJustified(10, QLatin1Char('0'));
    const int check = 98 - mod97(bban + QStringLiteral("123500")); // "CZ00" as digits
    return QStringLiteral("CZ%1%2").arg(check, 2, 10, QLatin1Char('0')).arg(bban);
}

