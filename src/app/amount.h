#pragma once
// Amounts as the staff type and read them.
#include <QLineEdit>
#include <QString>

#include <optional>

// An amount typed by hand: digits with "," or "." as the decimal mark (at most one mark and
// two decimals); spaces between digit groups are ignored. An empty text is 0. Anything else
// is not an amount (nullopt).
std::optional<double> ParseAmount(const QString &text);

// An amount as lists, charts and printed documents show it: two decimals and the digit groups
// of the program's language ("1 234,50" in Czech, "1,234.50" in English), whatever the
// machine's locale.
QString AmountText(double value);
// An amount as an edit shows it for typing over: two decimals, the language's decimal mark,
// no digit groups ("1234,50" in Czech, "1234.50" in English); ParseAmount reads it back.
QString AmountEditText(double value);
// A whole amount (a deposit, a tariff price, a sum of whole units) with the language's digit
// groups and no decimals ("2 147 483 647" in Czech, "2,147,483,647" in English).
QString WholeAmountText(qint64 value);

// A whole number of currency units typed into a field whose column holds at most `maximum`:
// nullopt when the text is not a whole number or too large for it.
std::optional<int> ParseWholeAmount(const QString &text, qint64 maximum = 2147483647);

// An edit for an amount with decimals: accepts only what ParseAmount takes, shows the value
// as AmountEditText once the user leaves it.
class TAmountEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TAmountEdit(QWidget *parent = nullptr);
    // The amount shown; 0 for an empty field.
    double value() const;
    void setValue(double value);
    // The largest amount the field takes (by default 999,999,999.99).
    void setMaximum(double maximum) { m_maximum = maximum; }
    double maximum() const { return m_maximum; }
    // Whether the text is an amount within the field's range.
    bool hasAcceptableValue() const;

signals:
    void valueChanged(double value);

private:
    double m_maximum = 999999999.99;
};
