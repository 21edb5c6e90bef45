#pragma once
// Reading back the XML documents the program writes: validation against a schema by xmllint,
// and the documents' values by their element paths.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// The official ISDOC 6.0.1 invoice schema kept with the tests.
QString IsdocSchemaFile();

// What xmllint says against `schema` about the files that are not valid; empty when every
// file is valid (a run of xmllint that fails for another reason is not empty either).
QString SchemaErrors(const QString &schema, const QStringList &files);

// The texts of a document's leaf elements by their paths of local names ("Invoice/ID"), in
// document order; attributes as "path/@name", the root's namespace as "Root/@xmlns". Empty
// when the document is not well-formed.
QMap<QString, QStringList> XmlValues(const QByteArray &xml);
