#pragma once
// Counts of days, hours and minutes in words: "1 den", "2 dny", "5 dnů" in Czech,
// "1 day", "2 days" in English.
#include <QString>

class TLanguageFile;

// "n unit" with the unit for 1, for 2 to 4, and for everything else (0, 5 and more, negatives).
QString CountText(qint64 n, const QString &one, const QString &twoToFour, const QString &many);

// The unit words, from the language file's "panEvents" section.
struct TTimeUnits
{
    QString STR_DEN, STR_DNU, STR_DNY;          // 1 day, 0 or 5 and more days, 2 to 4 days
    QString STR_HODINA, STR_HODIN, STR_HODINY;  // 1 hour, 0 or 5 and more hours, 2 to 4 hours
    QString STR_MINUTA, STR_MINUT, STR_MINUTY;  // 1 minute, 0 or 5 and more minutes, 2 to 4 minutes

    // The Czech words, for a window whose language is not loaded yet.
    static TTimeUnits Czech();
    static TTimeUnits Read(const TLanguageFile &file);

    QString Days(qint64 n) const { return CountText(n, STR_DEN, STR_DNY, STR_DNU); }
    QString Hours(qint64 n) const { return CountText(n, STR_HODINA, STR_HODINY, STR_HODIN); }
    QString Minutes(qint64 n) const { return CountText(n, STR_MINUTA, STR_MINUTY, STR_MINUT); }
};
