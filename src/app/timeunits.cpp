/*
 * Supplies the words for days, hours and minutes, either built into the program in Czech or read
 * from the language file, and writes a count with its word. CountText picks the word from the
 * count: 3 gives "3 dny", while 21 gives "21 dnů".
 */
#include "app/timeunits.h"

#include "app/language.h"

TTimeUnits TTimeUnits::Czech()
{
    return {QStringLiteral("den"),    QStringLiteral("dnů"),   QStringLiteral("dny"),
            QStringLiteral("hodina"), QStringLiteral("hodin"), QStringLiteral("hodiny"),
            QStringLiteral("minuta"), QStringLiteral("minut"), QStringLiteral("minuty")};
}

TTimeUnits TTimeUnits::Read(const TLanguageFile &file)
{
    const QString section = QStringLiteral("panEvents");
    const auto text = [&](const char *key) { return file.Text(section, QLatin1String(key)); };
    return {text("STR_DEN"),    text("STR_DNU"),   text("STR_DNY"),
            text("STR_HODINA"), text("STR_HODIN"), text("STR_HODINY"),
            text("STR_MINUTA"), text("STR_MINUT"), text("STR_MINUTY")};
}

QString CountText(qint64 n, const QString &one, const QString &twoToFour, const QString &many)
{
    // Only exactly 1 takes `one`, and only 2, 3 and 4 take `twoToFour`; 0, negative numbers and
    // anything above 4 fall to `many`, so -2 gives "-2 dnů".
    const QString &unit = n == 1 ? one : (n >= 2 && n <= 4 ? twoToFour : many);
    return QString::number(n) + QLatin1Char(' ') + unit;
}
