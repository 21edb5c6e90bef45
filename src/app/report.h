#pragma once
// Printed documents: one small report engine over QPainter, shared by every printed document.
//
// A report is built as a list of bands that stack down A4 pages (portrait, 10 mm margins by
// default). Positions and sizes are design pixels of 1/96 inch measured from the top left of
// the band: a band 718 pixels wide fills the width between the margins, and the whole design
// is kept in proportion on the page. Flowing text wraps at word boundaries and continues on the
// next page; a band that no longer fits on a page starts the next one. Every page carries its
// number in the footer.
//
// Every text is measured against its rectangle with the font metrics of the device drawn on,
// so that no text is cut or drawn over another:
// - a text wraps at word boundaries (a word wider than the rectangle anywhere); when the
//   wrapped text is taller than its rectangle, the rectangle grows and whatever of the band
//   lies under it and shares some of its width (the rest of its column, a rule under it)
//   moves down by as much; a box around it grows with it, and so does the band;
// - a one-line text (Style(…).SingleLine(): amounts, dates, numbers) too wide for its
//   rectangle is drawn smaller, down to MinPoints, and only then shortened with "…".
// So a band's items stay where they were designed while their texts fit, and columns side by
// side move on their own. A band is never split over two pages: a text that may need more
// than a page goes into FlowText.
//
//   TReport report;
//   report.BeginBand(40);
//   report.Text({0, 8, 718, 24}, "Faktura", TReport::Style(14, true));
//   report.Rule(34);
//   report.FlowText(longText);
//   report.SavePdf("/tmp/a.pdf");   // or report.Preview(parent, "Faktura")
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QWidget;

// How a text of a report looks.
struct TReportStyle
{
    double Points = 9;  // font size
    bool Bold = false;
    Qt::Alignment Align = Qt::AlignLeft | Qt::AlignTop;
    // One line that shrinks to fit its rectangle instead of wrapping.
    bool OneLine = false;

    TReportStyle SingleLine() const
    {
        TReportStyle style = *this;
        style.OneLine = true;
        return style;
    }
};

class TReport
{
public:
    // The width between the margins in design pixels (190 mm at 96 pixels per inch).
    static constexpr double DesignWidth = 718.0;
    static constexpr int MailWaitMs = 10000; // how long a mail program has to take a message
    // The smallest font size a one-line text shrinks to before it is shortened.
    static constexpr double MinPoints = 6.0;

    using TStyle = TReportStyle;
    static TStyle Style(double points, bool bold = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
    {
        return TStyle{points, bold, align};
    }

    TReport();

    // Page margins in millimetres (10 on every side unless changed).
    void SetMargins(double millimetres) { m_marginMm = millimetres; }
    // The footer's page text: "%1" is the page number, "%2" the number of pages.
    void SetPageText(const QString &pattern) { m_pageText = pattern; }
    // The document title shown by the preview and stored in the PDF.
    void SetTitle(const QString &title) { m_title = title; }
    // The preview offers sending the document by e-mail: to `address` (may be empty), with
    // `subject`, as the attachment `fileName` (a plain name ending in ".pdf").
    void SetMail(const QString &address, const QString &subject, const QString &fileName);
    // Writes the PDF into the program's "mail" folder and opens the user's mail program with a
    // new message holding it; without a mail program says so and opens the PDF's folder.
    // Returns whether the mail program took the message.
    bool SendByMail() const;
    QString Title() const { return m_title; }

    // A band at least `height` tall: the items added after it (until the next band or flowing
    // text) are placed relative to its top, and it grows with the texts that grow in it. A
    // band that does not fit under the previous one starts a new page.
    void BeginBand(double height);
    // Marks the band just begun as the page head: it is drawn again at the top of every page
    // that follows (column titles of a list).
    void RepeatBandOnNewPages();
    // A text in the rectangle: wrapped, the rectangle growing to hold it, or, with a one-line
    // style, on one line shrunk to the rectangle's width.
    void Text(const QRectF &rect, const QString &text, const TStyle &style = TStyle());
    // A label and its value in one row of the rectangle: the label in the first `labelWidth`
    // pixels (wider when the label needs it, up to 60 % of the row), the value in the rest.
    // The row grows with the taller of the two, and moves as one.
    void Field(const QRectF &rect, double labelWidth, const QString &label, const QString &value,
               const TStyle &labelStyle, const TStyle &valueStyle);
    // A horizontal rule at `y` from `left` to `right` (-1: the full width); it moves down with
    // a text above it that grows. A box grows with the texts inside it.
    void Rule(double y, double left = 0, double right = -1, double width = 1, Qt::PenStyle pen = Qt::SolidLine);
    void Box(const QRectF &rect, double width = 1);
    // A picture in the rectangle: stretched to fill it, or at its natural size (shrunk with its
    // proportions kept when it does not fit), centred or at the top left.
    void Picture(const QRectF &rect, const QImage &image, bool stretch, bool center);
    // Text over the whole width (or from `left`, `width` wide) that wraps and continues on the
    // next pages, followed by `spaceAfter` design pixels.
    void FlowText(const QString &text, const TStyle &style = TStyle(), double left = 0, double width = -1,
                  double spaceAfter = 0);
    // Starts a new page.
    void NewPage();

    // Draws the document onto a printer or PDF writer; returns the number of pages.
    int Render(QPagedPaintDevice &device) const;
    // Writes the document as PDF; false when the file cannot be written.
    bool SavePdf(const QString &path) const;
    // The number of pages the document takes on A4.
    int PageCount() const;
    // Opens the print preview, from which the user prints or saves a PDF.
    void Preview(QWidget *parent = nullptr) const;

    // Replaces what Preview does (tests save the PDF instead of opening a window); an empty
    // function restores the print preview.
    static void SetPreviewer(std::function<void(const TReport &report)> previewer);

private:
    struct TItem
    {
        enum TKind { Band, Text, Field, Rule, Box, Picture, Flow, Break } Kind = Band;
        QRectF Rect;   // design pixels relative to the band's top; Flow: left and width
        QString Value;
        TStyle Look;
        QString Label; // Field: the label, its style and width
        TStyle LabelLook;
        double LabelWidth = 0;
        double Width = 1;
        Qt::PenStyle Pen = Qt::SolidLine;
        QImage Image;
        bool Stretch = false, Center = false;
        bool Repeat = false; // Band: drawn again on every following page
    };
    class TPainterState;
    struct TLaidBand;
    // A new item at the end of the document.
    TItem &add(TItem::TKind kind, const QRectF &rect);
    // Places the items [first, last) of a band `height` tall for the device.
    TLaidBand layoutBand(int first, int last, double height, const TPainterState &state) const;
    int render(QPagedPaintDevice &device, bool paint, int pages) const;

    QList<TItem> m_items;
    double m_marginMm = 10;
    QString m_pageText = QStringLiteral("%1 / %2");
    QString m_title;
    QString m_mailAddress, m_mailSubject, m_mailFile;
};
