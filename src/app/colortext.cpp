/*
 * Converts between QColor and the BARVA text form, and reads and writes the custom colours file of
 * the colour dialog. Both directions go through a 24-bit value with red in the lowest byte:
 * fromBgr and toBgr convert it to and from QColor. The table of named constants is searched before
 * falling back to numbers. ReadCustomColors accepts any line order, any case in the keys and any
 * line ending, and skips what it cannot read; WriteCustomColors writes all sixteen lines through a
 * QSaveFile.
 */
#include "app/colortext.h"
#include "app/inifile.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QTextStream>

namespace {
// Pairs a colour constant's name with its packed value.
struct TNamedColor
{
    const char *Name;
    quint32 Value; // 00BBGGRR
};

// The colour constants; where two share a value the first one's name is written.
const TNamedColor namedColors[] = {
    {"clBlack", 0x000000},   {"clMaroon", 0x000080},     {"clGreen", 0x008000},    {"clOlive", 0x008080},
    {"clNavy", 0x800000},    {"clPurple", 0x800080},     {"clTeal", 0x808000},     {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},        {"clLime", 0x00FF00},     {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},     {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},    {"clMedGray", 0xA4A0A0},
    {"clLtGray", 0xC0C0C0},  {"clDkGray", 0x808080},
};

QColor fromBgr(quint32 value)
{
    // Red comes from the lowest byte and blue from the third; the highest byte is ignored.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 toBgr(const QColor &color)
{
    // Alpha is dropped.
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}
} // namespace

std::optional<QColor> ColorFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("-"))
        return std::nullopt;
    // Names are compared without regard to case.
    for (const TNamedColor &named : namedColors)
        if (trimmed.compare(QLatin1String(named.Name), Qt::CaseInsensitive) == 0)
            return fromBgr(named.Value);

    bool ok = false;
    qint64 value = 0;
    // A leading '$' means hexadecimal, and anything else is read as decimal: "255" gives red 255,
    // green 0, blue 0.
    if (trimmed.startsWith(QLatin1Char('$')))
        value = trimmed.mid(1).toLongLong(&ok, 16);
    else
        value = trimmed.toLongLong(&ok, 10);
    // The highest byte is 00 for a colour; anything else (system colours, too large,
    // negative) names none.
    if (!ok || value < 0 || value > 0xFFFFFF)
        return std::nullopt;
    return fromBgr(quint32(value));
}

QString ColorToText(const QColor &color)
{
    if (!color.isValid())
        return {};
    const quint32 value = toBgr(color);
    for (const TNamedColor &named : namedColors)
        if (named.Value == value)
            return QLatin1String(named.Name);
    // Red 1, green 2, blue 3 with no matching name packs to 0x030201 and is written as
    // "$00030201".
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

TCustomColors ReadCustomColors(const QString &file)
{
    TCustomColors colors;
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return colors;
    // Sixteen short lines; whatever lies beyond the first MaxCustomColorsFileSize bytes is no
    // part of them.
    QString text = DecodeFileText(input.read(MaxCustomColorsFileSize));
    // CRLF and lone CR become LF first, so files from any platform split into the same lines.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const int equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed();
        // A key must be exactly six characters: "Color" in any case plus one letter.
        if (equals < 0 || key.size() != 6 || !key.startsWith(QLatin1String("Color"), Qt::CaseInsensitive))
            continue;
        // The letter picks the slot, 'A' as 0 through 'P' as 15; later letters, and characters
        // that fall below 'A', are skipped.
        const int index = key.at(5).toUpper().unicode() - 'A';
        if (index < 0 || index >= int(colors.size()))
            continue;
        bool ok = false;
        const QString digits = line.mid(equals + 1).trimmed();
        // Values are hexadecimal without a prefix; a later line for the same letter overwrites an
        // earlier one.
        const qint64 value = digits.toLongLong(&ok, 16);
        // Values above 0xFFFFFF leave the slot as it was.
        if (ok && !digits.isEmpty() && value >= 0 && value <= 0xFFFFFF)
            colors[size_t(index)] = fromBgr(quint32(value));
    }
    return colors;
}

bool WriteCustomColors(const QString &file, const TCustomColors &colors)
{
    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream lines(&output);
    for (size_t i = 0; i < colors.size(); ++i)
        lines << QStringLiteral("Color%1=%2\n")
                     .arg(QChar('A' + int(i)))
                     .arg(toBgr(colors[i].value_or(QColor(Qt::white))), 6, 16, QLatin1Char('0'));
    lines.flush();
    // The old file is replaced only when commit succeeds.
    return output.commit();
}

QIcon ColorSwatch(const QColor &color, int size)
{
    QPixmap swatch(size, size);
    swatch.fill(color);
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    // The frame is drawn at size - 1 so its right and bottom edges fall inside the pixmap.
    painter.drawRect(0, 0, size - 1, size - 1);
    return QIcon(swatch);
}
