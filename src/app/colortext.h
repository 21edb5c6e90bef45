#pragma once
// Colour texts of the code lists (BARVA): "-" for none, a colour constant name such as
// "clRed", or a number ("$" and eight hexadecimal digits, or decimal) holding 00, blue,
// green and red from the highest byte to the lowest.
#include <QColor>
#include <QIcon>
#include <QString>

#include <array>
#include <optional>

// The colour a text stands for; nothing for "-", an empty text and a text that names no
// colour (an unknown name, a system colour, anything else).
std::optional<QColor> ColorFromText(const QString &text);
// The text of a colour: the constant's name when one stands for it ("clRed"), else "$"
// and eight upper-case hexadecimal digits ("$00C0B0A0"). ColorFromText reads it back.
// An invalid colour gives an empty text.
QString ColorToText(const QColor &color);
// A small framed square filled with the colour, shown beside a colour's text.
QIcon ColorSwatch(const QColor &color, int size = 14);

// The sixteen custom colours of the colour dialog, kept in "barvy.txt" beside the program:
// lines "ColorA=0000ff" to "ColorP=…", the colour as lower-case hexadecimal digits (at least
// six) of blue, green and red. A missing, empty or unreadable entry leaves its colour unset;
// only the first MaxCustomColorsFileSize bytes of the file are read.
using TCustomColors = std::array<std::optional<QColor>, 16>;
constexpr qint64 MaxCustomColorsFileSize = 64 * 1024;
TCustomColors ReadCustomColors(const QString &file);
// Writes all sixteen lines (an unset colour as white); false when the file cannot be written.
bool WriteCustomColors(const QString &file, const TCustomColors &colors);
