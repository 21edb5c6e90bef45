#pragma once
// Reading back where the words of a PDF stand (pdftotext -bbox), to check that a printed
// document draws no text over another and none outside the page's margins.
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// One word as pdftotext finds it: its page (from 1), its text and its box in points from the
// page's top left corner.
struct TWordBox
{
    int Page = 0;
    QString Text;
    QRectF Box;
};

// The words of a PDF, page by page in reading order; `pageSizes` gets each page's size in
// points. Empty when pdftotext fails.
QList<TWordBox> PdfWordBoxes(const QString &pdf, QList<QSizeF> *pageSizes = nullptr);

// What is wrong with the placing of a PDF's words, one line for each fault: two words of a
// page whose boxes overlap by more than `tolerance` points both ways, a word that reaches
// more than `tolerance` points into the page's margins (`marginMm` on every side). Empty
// when there is no fault (and "no words" when pdftotext found none).
QStringList PdfLayoutFaults(const QString &pdf, double marginMm = 10, double tolerance = 0.5);

// The texts of `texts` that the words do not spell whole, in reading order and without their
// blanks (other words may stand between the parts of a wrapped text), and every word
// shortened with "…".
QStringList PdfMissingTexts(const QList<TWordBox> &words, const QStringList &texts);

// Values as long as a column holds, for checking a document with every field full.
// Czech words with every accented letter, cut to `width` characters (never ending in a blank).
QString LongWords(int width);
// One word of wide letters without a blank, `width` characters long.
QString LongWord(int width);
// `width` characters of `seed` repeated.
QString Filled(const QString &seed, int width);
