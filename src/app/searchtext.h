#pragma once
// Search texts typed by the user: bound to a condition that ignores letter case and
// diacritics, or known to find nothing before they reach the database.
#include <QString>

// Longer than any searched column: a longer search text finds nothing.
constexpr int SearchTextLength = 255;

// Whether a stored text could contain `text`: every character is one the database's
// character set (WIN1250) holds, and it is at most SearchTextLength long. A text that is
// not is never sent to the database; its search finds nothing.
bool SearchTextFits(const QString &text);

// "column COLLATE WIN_CZ_CI_AI CONTAINING CAST(? AS VARCHAR(255))": the column contains the
// bound text anywhere, letter case and diacritics ignored ("sarka" finds "Šárka"). Bind
// only a text that SearchTextFits.
QString ContainsSearchText(const QString &column);
