/*
 * Runs pdftotext -bbox on a PDF and parses its XHTML output into word boxes, page numbers and page
 * sizes. The layout check tests those boxes against the margins and against each other, and the
 * text check matches them against expected texts. Filled, LongWords and LongWord build long values
 * for such documents.
 */
#include "pdfwords.h"

#include <QProcess>
#include <QRegularExpression>

namespace {
QString unescaped(QString text)
{
    // Numeric references are replaced first, and the text is rescanned after each one: "&#x10D;"
    // and "&#269;" both give code 0x10D. "&amp;" comes last, so "&amp;lt;" ends as "&lt;", not
    // "<".
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
    for (QRegularExpressionMatch m = numeric.match(text); m.hasMatch(); m = numeric.match(text)) {
        const uint code = m.captured(2).toUInt(nullptr, m.captured(1).isEmpty() ? 10 : 16);
        text.replace(m.capturedStart(), m.capturedLength(), QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1));
    }
    return text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}
} // namespace

QList<TWordBox> PdfWordBoxes(const QString &pdf, QList<QSizeF> *pageSizes)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    // Waits up to 60 seconds. A timeout or a nonzero exit gives no words.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QString xhtml = QString::fromUtf8(p.readAllStandardOutput());

    // <page width="595.276000" height="841.890000"> and
    // <word xMin="…" yMin="…" xMax="…" yMax="…">text</word>
    static const QRegularExpression element(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|"
                       "<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">(.*?)</word>"));
    QList<TWordBox> words;
    int page = 0;
    // The alternation matches either a page element (captures 1 and 2) or a word (captures 3 to
    // 7). Each word takes the number of the latest page seen, so the first page is 1.
    for (auto it = element.globalMatch(xhtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            ++page;
            if (pageSizes)
                *pageSizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        TWordBox word;
        word.Page = page;
        word.Text = unescaped(m.captured(7));
        word.Box = QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                          QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()));
        words << word;
    }
    return words;
}

QStringList PdfLayoutFaults(const QString &pdf, double marginMm, double tolerance)
{
    QList<QSizeF> sizes;
    const QList<TWordBox> words = PdfWordBoxes(pdf, &sizes);
    if (words.isEmpty())
        return {QStringLiteral("no words")};
    // Converts millimetres to points at 72 per inch: 10 mm is 10 × 72 / 25.4 ≈ 28.35 pt.
    const double margin = marginMm * 72 / 25.4;
    const auto where = [](const TWordBox &w) {
        return QStringLiteral("\"%1\" (page %2, %3 %4 – %5 %6)")
            .arg(w.Text)
            .arg(w.Page)
            .arg(w.Box.left(), 0, 'f', 1)
            .arg(w.Box.top(), 0, 'f', 1)
            .arg(w.Box.right(), 0, 'f', 1)
            .arg(w.Box.bottom(), 0, 'f', 1);
    };
    QStringList faults;
    for (int i = 0; i < words.size(); ++i) {
        const TWordBox &a = words[i];
        const QSizeF page = sizes.value(a.Page - 1);
        // The allowed area is the page less the margin on each side, grown by the tolerance. On a
        // 595.276 pt wide page with 10 mm margins and 0.5 tolerance, x may run from about 27.85 to
        // 567.43.
        const QRectF inside = QRectF(QPointF(margin, margin), QPointF(page.width() - margin, page.height() - margin))
                                  .adjusted(-tolerance, -tolerance, tolerance, tolerance);
        if (!inside.contains(a.Box))
            faults << QStringLiteral("outside the margins: ") + where(a);
        // Each pair of words on one page is compared once. An overlap counts only when it exceeds
        // the tolerance in both width and height, so boxes that merely touch pass.
        for (int j = i + 1; j < words.size(); ++j) {
            const TWordBox &b = words[j];
            if (b.Page != a.Page)
                continue;
            const QRectF common = a.Box.intersected(b.Box);
            if (common.width() > tolerance && common.height() > tolerance)
                faults << QStringLiteral("overlap by %1 × %2 pt: %3 and %4")
                              .arg(common.width(), 0, 'f', 1)
                              .arg(common.height(), 0, 'f', 1)
                              .arg(where(a), where(b));
        }
    }
    return faults;
}

QStringList PdfMissingTexts(const QList<TWordBox> &words, const QStringList &texts)
{
    QStringList missing;
    for (const TWordBox &word : words)
        if (word.Text.contains(QChar(0x2026)))
            missing << QStringLiteral("shortened: ") + word.Text;
    // A text is whole when words that follow one another in reading order (others, such as
    // a label beside a wrapped line, may stand between them) spell it without its blanks.
    static const QRegularExpression blanks(QStringLiteral("\\s"), QRegularExpression::UseUnicodePropertiesOption);
    for (const QString &text : texts) {
        const QString whole = QString(text).remove(blanks);
        // reached[k] is true when the words seen so far, in order, spell the first k letters. An
        // empty text is whole at reached[0] and so is never missing.
        QList<bool> reached(whole.size() + 1, false); // how much of the text words spell so far
        reached[0] = true;
        for (const TWordBox &word : words) {
            const QString letters = QString(word.Text).remove(blanks);
            if (letters.isEmpty())
                continue;
            // Positions are tried from the end down, so a position this word sets lies above those
            // still to try, and one word is never counted twice. For "KarelNovák" with words
            // "Karel", "tel.", "Novák": "Karel" sets reached[5], "tel." matches nowhere, and
            // "Novák" sets reached[10].
            for (qsizetype at = whole.size() - letters.size(); at >= 0; --at)
                if (reached[at] && QStringView(whole).mid(at).startsWith(letters))
                    reached[at + letters.size()] = true;
        }
        if (!reached.last())
            missing << QStringLiteral("not whole: ") + text;
    }
    return missing;
}

QString Filled(const QString &seed, int width)
{
    QString text;
    // Appends whole seeds, then cuts to width: seed "ab" with width 5 gives "ababa", and width 0
    // gives an empty text.
    while (text.size() < width)
        text += seed;
    text.truncate(width);
    return text;
}

QString LongWords(int width)
{
    QString text = Filled(QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy "), width);
    // Only a cut that lands on a blank changes the last character, so the length stays width.
    if (text.endsWith(QLatin1Char(' ')))
        text[width - 1] = QChar(0x0158); // Ř
    return text;
}

QString LongWord(int width)
{
    return Filled(QStringLiteral("ŽWMŠĎÚŮ"), width);
}
