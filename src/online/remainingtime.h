#pragma once
// The events panel's text for the time left until an event.
#include "app/timeunits.h"

#include <QColor>
#include <QString>

// What a remaining-time label shows.
struct TZbyvajiciCas
{
    QString Text;
    QColor Color;       // invalid: the label's normal text colour
    bool Blink = false; // less than an hour left: the label blinks
};

// Days, hours and minutes left ("1 den 1 hodina 0 minut "): the days part only when there
// are days, the hours part when there are days or hours, the minutes part always, each as
// number, blank, unit, blank. Green with days left, orange with hours, red (and blinking)
// with minutes only.
TZbyvajiciCas ZobrazZbyvajiciCas(int minutes, const TTimeUnits &units);
