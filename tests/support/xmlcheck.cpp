/*
 * Checks XML output in two ways. SchemaErrors runs xmllint against a schema and returns its
 * complaints. XmlValues walks a document with a stream reader, keeping a stack of open elements to
 * collect leaf texts and attributes by path.
 */
#include "xmlcheck.h"

#include <QList>
#include <QProcess>
#include <QXmlStreamReader>

QString IsdocSchemaFile()
{
    // LORMEN_SOURCE_DIR must be a string literal defined at build time, joined to the rest of the
    // path by literal concatenation.
    return QStringLiteral(LORMEN_SOURCE_DIR "/tests/data/isdoc-invoice-6.0.1.xsd.gz");
}

QString SchemaErrors(const QString &schema, const QStringList &files)
{
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), QStringList{QStringLiteral("--noout"), QStringLiteral("--schema"), schema} + files);
    // Waits five minutes at most. If xmllint cannot start or times out, the result says so instead
    // of listing schema errors.
    if (!xmllint.waitForFinished(300000))
        return QStringLiteral("xmllint did not run: ") + xmllint.errorString();
    if (xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0)
        return QString();
    return QString::fromUtf8(xmllint.readAllStandardError()) + QStringLiteral(" (exit code %1)").arg(xmllint.exitCode());
}

QMap<QString, QStringList> XmlValues(const QByteArray &xml)
{
    struct TOpen
    {
        QString path, text;
        bool hasChildren = false;
    };
    QMap<QString, QStringList> values;
    QList<TOpen> open;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Paths use local names: <Invoice xmlns="…"><ID>7</ID></Invoice> gives
            // "Invoice/@xmlns" and "Invoice/ID" holding "7".
            const QString path = open.isEmpty() ? reader.name().toString()
                                                : open.last().path + QLatin1Char('/') + reader.name().toString();
            if (open.isEmpty())
                values[path + QStringLiteral("/@xmlns")] << reader.namespaceUri().toString();
            else
                open.last().hasChildren = true;
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                values[path + QStringLiteral("/@") + attribute.name().toString()] << attribute.value().toString();
            open.append({path, QString()});
            break;
        }
        case QXmlStreamReader::Characters:
            if (!open.isEmpty())
                open.last().text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            const TOpen element = open.takeLast();
            // Only elements without child elements record text, with all their character data
            // joined. An empty leaf records an empty string.
            if (!element.hasChildren)
                values[element.path] << element.text;
            break;
        }
        default:
            break;
        }
    }
    // A parse error discards everything collected so far.
    if (reader.hasError())
        return {};
    return values;
}
