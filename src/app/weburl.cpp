#include "app/weburl.h"

#include <QRegularExpression>
#include <QUrl>

QString MailtoUrl(const QString &email)
{
    const QString address = email.trimmed();
    // A lone "@" counts as no address, the same as a blank field.
    if (address.isEmpty() || address == QLatin1String("@"))
        return QString();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    return url.toString(QUrl::FullyEncoded);
}

QString WebUrl(const QString &web)
{
    const QString address = web.trimmed();
    if (address.isEmpty())
        return QString();
    // A scheme is letters (then letters, digits, "+", "-", ".") and "://"; "www.firma.cz:8080"
    // names none.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (scheme.match(address).hasMatch())
        return address;
    return QStringLiteral("http://") + address;
}
