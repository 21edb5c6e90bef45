#pragma once
// Colour texts of the code lists (BARVA): "-" for none, a colour constant name such as
// "clRed", or a number ("$" and eight hexadecimal digits, or decimal) holding 00, blue,
// green and red from the highest byte to the lowest.
#include <QColor>
#include <QString>

#include <optional>

// The colour a text stands for; nothing for "-", an empty text and a text that names no
// colour (an unknown name, a system colour, anything else).
std::optional<QColor> ColorFromText(const QString &text);
