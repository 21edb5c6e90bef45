#include "app/searchtext.h"

#include <QStringDecoder>
#include <QStringEncoder>

bool SearchTextFits(const QString &text)
{
    if (text.size() > SearchTextLength)
        return false;
    // The C1 control characters have no place in WIN1250 (its bytes 0x80-0x9F stand for
    // other characters), though a converter may pass them through.
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            return false;
    // A character the code page lacks (an emoji, ñ, Greek, a lone surrogate) does not come
    // back from the round trip unchanged.
    QStringEncoder encoder("windows-1250");
    const QByteArray bytes = encoder.encode(text);
    if (!encoder.isValid() || encoder.hasError())
        return false;
    QStringDecoder decoder("windows-1250");
    const QString back = decoder.decode(bytes);
    return !decoder.hasError() && back == text;
}

QString ContainsSearchText(const QString &column)
{
    return QStringLiteral("%1 COLLATE WIN_CZ_CI_AI CONTAINING CAST(? AS VARCHAR(%2))").arg(column).arg(SearchTextLength);
}
