#include "app/inifile.h"

#include "app/errors.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Where the text of a line starts after white space; the line's size when it is blank.
qsizetype TextStart(const QString &line)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i).isSpace())
        ++i;
    return i;
}

// "[Name]" lines; the name is the trimmed text between the brackets.
bool ParseSectionLine(const QString &line, QString *name)
{
    const qsizetype start = TextStart(line);
    if (start == line.size() || line.at(start) != QLatin1Char('['))
        return false;
    const QString t = line.trimmed();
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    *name = t.mid(1, close < 0 ? -1 : close - 1).trimmed();
    return true;
}

// "key=value" lines that are neither comments nor section lines.
bool ParseKeyLine(const QString &line, QString *key, QString *value = nullptr)
{
    const qsizetype start = TextStart(line);
    if (start == line.size())
        return false;
    const QChar first = line.at(start);
    if (first == QLatin1Char(';') || first == QLatin1Char('#') || first == QLatin1Char('['))
        return false;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    if (value)
        *value = line.mid(eq + 1);
    return true;
}

QString FoldedName(const QString &name)
{
    return name.toCaseFolded();
}

// Lines of a text ending with CR LF, LF or a lone CR; the ending of the last line is no
// empty line of its own.
QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines << text.mid(start);
    return lines;
}

QString DecodeUtf8(const QByteArray &bytes, bool *valid)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    *valid = !utf8.hasError();
    return text;
}

} // namespace

QString DecodeFileText(const QByteArray &bytes)
{
    // Byte-order marks in front (an editor may have put more than one there) are no text.
    const QByteArray bom("\xEF\xBB\xBF");
    qsizetype skip = 0;
    while (bytes.mid(skip, bom.size()) == bom)
        skip += bom.size();
    const QByteArray body = bytes.mid(skip);
    bool valid = false;
    const QString text = DecodeUtf8(body, &valid);
    if (valid)
        return text;
    QStringDecoder cp1250("windows-1250");
    QString mixed;
    mixed.reserve(body.size());
    qsizetype start = 0;
    while (start <= body.size()) {
        qsizetype end = body.indexOf('\n', start);
        if (end < 0)
            end = body.size();
        const QByteArray line = body.mid(start, end - start);
        const QString decoded = DecodeUtf8(line, &valid);
        mixed += valid ? decoded : cp1250.decode(line);
        if (end < body.size())
            mixed += QLatin1Char('\n');
        start = end + 1;
    }
    return mixed;
}

TIniFile::TIniFile(const QString &path)
    : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = DecodeFileText(file.readAll());
    if (text.contains(QLatin1String("\r\n")))
        m_lineEnd = QStringLiteral("\r\n");
    m_lines = SplitLines(text);
}

void TIniFile::buildIndex() const
{
    if (m_indexed)
        return;
    m_sections.clear();
    m_keys.clear();
    QString current; // the folded name of the section whose keys follow, when it is a first one
    bool inFirst = false;
    QString name;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (ParseSectionLine(m_lines[i], &name)) {
            current = FoldedName(name);
            inFirst = !m_sections.contains(current); // a later occurrence: the first one counts
            if (inFirst)
                m_sections.insert(current, {i, i});
        } else if (inFirst && ParseKeyLine(m_lines[i], &name)) {
            const TKeyName keyName(current, FoldedName(name));
            if (!m_keys.contains(keyName)) // the first one counts
                m_keys.insert(keyName, i);
            m_sections[current].LastKey = i;
        }
    }
    m_indexed = true;
}

const TIniFile::TSectionLines *TIniFile::findSection(const QString &section) const
{
    buildIndex();
    const auto found = m_sections.constFind(FoldedName(section));
    return found == m_sections.constEnd() ? nullptr : &found.value();
}

int TIniFile::findKey(const QString &section, const QString &key) const
{
    buildIndex();
    return m_keys.value(TKeyName(FoldedName(section), FoldedName(key)), -1);
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const int line = findKey(section, key);
    if (line < 0)
        return def;
    QString name, value;
    ParseKeyLine(m_lines[line], &name, &value);
    return value;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    const int value = ReadString(section, key, QString()).trimmed().toInt(&ok, 10);
    return ok ? value : def;
}

bool TIniFile::ReadBoolF(const QString &section, const QString &key, bool absentValue) const
{
    return ReadString(section, key, absentValue ? QStringLiteral("True") : QStringLiteral("False"))
           != QLatin1String("False");
}

bool TIniFile::ReadBoolT(const QString &section, const QString &key, bool absentValue) const
{
    return ReadString(section, key, absentValue ? QStringLiteral("True") : QStringLiteral("False"))
           == QLatin1String("True");
}

bool TIniFile::SectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    return findKey(section, key) >= 0;
}

QStringList TIniFile::ReadSections() const
{
    QStringList sections;
    QString name;
    for (const QString &line : m_lines)
        if (ParseSectionLine(line, &name))
            sections << name;
    return sections;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    const TSectionLines *lines = findSection(section);
    if (!lines)
        return keys;
    QString name;
    for (int i = lines->Header + 1; i <= lines->LastKey; ++i)
        if (ParseKeyLine(m_lines[i], &name))
            keys << name;
    return keys;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // A value is one line: a line break would split it and corrupt the file.
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    buildIndex();
    const QString folded = FoldedName(section);
    const TKeyName keyName(folded, FoldedName(key));
    const auto found = m_sections.find(folded);
    if (found == m_sections.end()) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << QLatin1Char('[') + section + QLatin1Char(']') << key + QLatin1Char('=') + oneLine;
        const int keyLine = int(m_lines.size()) - 1;
        m_sections.insert(folded, {keyLine - 1, keyLine});
        m_keys.insert(keyName, keyLine);
        return;
    }
    const int existing = m_keys.value(keyName, -1);
    if (existing >= 0) {
        QString &line = m_lines[existing];
        line = line.left(line.indexOf(QLatin1Char('=')) + 1) + oneLine;
        return;
    }
    // After the section's last key, so blank lines and comments before the next section stay there.
    const int insertAt = found->LastKey + 1;
    m_lines.insert(insertAt, key + QLatin1Char('=') + oneLine);
    for (TSectionLines &other : m_sections) {
        if (other.Header >= insertAt)
            ++other.Header;
        if (other.LastKey >= insertAt)
            ++other.LastKey;
    }
    for (int &keyLine : m_keys)
        if (keyLine >= insertAt)
            ++keyLine;
    m_sections[folded].LastKey = insertAt;
    m_keys.insert(keyName, insertAt);
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void TIniFile::UpdateFile() const
{
    QString text;
    for (const QString &line : m_lines)
        text += line + m_lineEnd;

    // The new content goes to a temporary file that replaces the old one only
    // when complete. Without the direct-write fallback a directory we may not
    // create files in fails here instead of half-writing the file.
    QSaveFile file(m_path);
    file.setDirectWriteFallback(false);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
    if (!written)
        throw ELormenError(QStringLiteral("Cannot write the file \"%1\": %2")
                               .arg(QDir::toNativeSeparators(m_path), file.errorString()));
}
