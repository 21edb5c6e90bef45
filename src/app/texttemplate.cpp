/*
 * Fills printf-like patterns: each %d or %s takes the next value in order, %% gives one percent
 * sign, and any other % stays as written. CountTemplate picks one of three patterns by the size of
 * a count.
 */
#include "app/texttemplate.h"

QString FormatTemplate(const QString &pattern, const QStringList &values)
{
    QString result;
    int next = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar kind = pattern.at(i + 1);
            if (kind == QLatin1Char('%')) {
                result += QLatin1Char('%');
                ++i;
                continue;
            }
            if (kind == QLatin1Char('d') || kind == QLatin1Char('s')) {
                // A placeholder with no value left becomes empty text.
                result += next < values.size() ? values.at(next) : QString();
                ++next;
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

QString CountTemplate(int count, const QString &one, const QString &few, const QString &many)
{
    const int size = count < 0 ? -count : count;
    // Uses the absolute value: 1 takes one, -3 takes few, and 0 or 5 take many.
    const QString &pattern = size == 1 ? one : (size >= 2 && size <= 4 ? few : many);
    return FormatTemplate(pattern, {QString::number(count)});
}
