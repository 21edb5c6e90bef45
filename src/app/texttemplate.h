#pragma once
// Language texts with values filled in.
#include <QString>
#include <QStringList>

// A language template filled the way "%d"/"%s" formatting fills it: each placeholder takes
// the next value in order; "%%" is a percent sign.
QString FormatTemplate(const QString &pattern, const QStringList &values);
