#pragma once
// Language texts with values filled in.
#include <QString>
#include <QStringList>

// A language template filled the way "%d"/"%s" formatting fills it: each placeholder takes
// the next value in order; "%%" is a percent sign.
QString FormatTemplate(const QString &pattern, const QStringList &values);

// A counted text: of the language's three templates, the one for 1, for 2 to 4 or for any
// other count (0, 5 and more; the Czech forms "kontrola", "kontroly", "kontrol"; a language
// with two forms gives its plural twice), filled with the count.
QString CountTemplate(int count, const QString &one, const QString &few, const QString &many);
