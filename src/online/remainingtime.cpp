/*
 * Splits minutes into days, hours and minutes, joins their unit texts and chooses colour and
 * blinking by the largest non-zero part: 1500 minutes gives 1 day, 1 hour, 0 minutes, green.
 */
#include "online/remainingtime.h"

TZbyvajiciCas ZobrazZbyvajiciCas(int minutes, const TTimeUnits &units)
{
    const int days = minutes / 1440;
    const int hours = minutes % 1440 / 60;
    const int mins = minutes % 60;

    TZbyvajiciCas result;
    if (days > 0)
        result.Text += units.Days(days) + QLatin1Char(' ');
    if (days > 0 || hours > 0)
        result.Text += units.Hours(hours) + QLatin1Char(' ');
    result.Text += units.Minutes(mins) + QLatin1Char(' ');

    if (days > 0)
        result.Color = QColor(0, 128, 0);
    else if (hours > 0)
        result.Color = QColor(253, 134, 62);
    else if (mins > 0)
        result.Color = QColor(255, 0, 0);
    result.Blink = days == 0 && hours == 0 && mins > 0;
    return result;
}
