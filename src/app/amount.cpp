/*
 * Reads and writes money amounts as staff type them and as the program shows them. ParseAmount and
 * ParseWholeAmount strip spaces and check the text against a pattern before converting it.
 * AmountText, WholeAmountText and AmountEditText format through the default QLocale. TAmountEdit
 * joins the two sides: its validator limits keystrokes, value() parses the text (0 when it cannot
 * be read), and on editingFinished an acceptable text is rewritten through setValue into the edit
 * form, which also emits valueChanged.
 */
#include "app/amount.h"

#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <cmath>

namespace {
// Drops every character QChar counts as space, so a non-breaking group separator is dropped as
// well as an ordinary space.
QString withoutSpaces(const QString &text)
{
    QString plain;
    for (const QChar c : text)
        if (!c.isSpace())
            plain += c;
    return plain;
}
} // namespace

std::optional<double> ParseAmount(const QString &text)
{
    const QString plain = withoutSpaces(text);
    if (plain.isEmpty())
        return 0.0;
    // Group 1 holds the whole part and group 2 up to two decimals; both may be empty, so a lone
    // mark such as "," matches here and is refused below.
    static const QRegularExpression amount(QStringLiteral("^([0-9]*)(?:[.,]([0-9]{0,2}))?$"));
    const QRegularExpressionMatch match = amount.match(plain);
    if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty()))
        return std::nullopt;
    bool ok = false;
    // The parts are joined with '.' whatever mark was typed, and the trailing '0' keeps an empty
    // decimal part numeric: "5," becomes "5.0" (5), "12,5" becomes "12.50" (12.5).
    const double value = (match.captured(1) + QLatin1Char('.') + match.captured(2) + QLatin1Char('0')).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString AmountText(double value)
{
    return QLocale().toString(value, 'f', 2);
}

QString WholeAmountText(qint64 value)
{
    return QLocale().toString(value);
}

QString AmountEditText(double value)
{
    // QString::number always writes '.', so the locale's mark is put in afterwards; no digit
    // groups are added, so ParseAmount reads the text back.
    QString text = QString::number(value, 'f', 2);
    const QString mark = QLocale().decimalPoint();
    if (mark != QLatin1String("."))
        text.replace(QLatin1Char('.'), mark);
    return text;
}

std::optional<int> ParseWholeAmount(const QString &text, qint64 maximum)
{
    const QString plain = withoutSpaces(text);
    if (plain.isEmpty())
        return 0;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    if (!digits.match(plain).hasMatch())
        return std::nullopt;
    const qint64 value = plain.toLongLong();
    // The value must fit both the column's limit and an int; the 18-digit pattern keeps toLongLong
    // inside qint64.
    if (value > maximum || value > 2147483647)
        return std::nullopt;
    return int(value);
}

TAmountEdit::TAmountEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    // Typing can only produce digits with one decimal mark and two decimals.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9 ]{0,13}([.,][0-9]{0,2})?")), this));
    setText(AmountText(0));
    // Only a text within the maximum is rewritten; a text over it stays as typed.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (hasAcceptableValue())
            setValue(value());
    });
}

double TAmountEdit::value() const
{
    return ParseAmount(text()).value_or(0.0);
}

void TAmountEdit::setValue(double newValue)
{
    const QString shown = AmountEditText(newValue);
    // setText runs only when the shown text would change; valueChanged is emitted either way.
    if (shown != text())
        setText(shown);
    emit valueChanged(newValue);
}

bool TAmountEdit::hasAcceptableValue() const
{
    const std::optional<double> parsed = ParseAmount(text());
    return parsed && *parsed <= m_maximum;
}
