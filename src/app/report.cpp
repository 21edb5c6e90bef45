/*
 * Lays out and draws a report on A4 pages in a fixed design width, for a printer, a PDF file, a
 * print preview or mail. Callers add items in order: bands with their texts, fields, rules, boxes
 * and pictures, then flowing text and page breaks. render walks them, lays each band out with
 * layoutBand, and starts a new page when the next band or line would reach the footer. Render runs
 * render twice, the first time without a painter only to count pages, so the footer can show the
 * total. TPainterState carries the scale from design to device pixels, the page height and the
 * current Y.
 */
#include "app/report.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/paths.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

constexpr double FooterHeight = 24.0; // design pixels kept free for the page number

std::function<void(const TReport &)> &previewer()
{
    // One previewer for every report, set by SetPreviewer. While it holds a function, Preview
    // calls it instead of opening the print preview dialog.
    static std::function<void(const TReport &)> f;
    return f;
}

QFont reportFont(const TReport::TStyle &style)
{
    // DejaVu Sans holds every Czech letter and is embedded in the PDF.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(style.Points);
    font.setBold(style.Bold);
    return font;
}

QPageLayout a4Layout(double marginMm)
{
    // The margin is in millimetres, the same on all four sides.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
}

} // namespace

// Where the drawing stands while the document is laid out (and, when painting, drawn).
class TReport::TPainterState
{
public:
    TPainterState(QPagedPaintDevice &device, QPainter *painter, int pages, const QString &pageText)
        : Device(device), Painter(painter), Pages(pages), PageText(pageText)
    {
        // paintRectPixels is the area inside the margins in device pixels; with 10 mm margins at
        // 300 dpi that is 190 mm, about 2244 pixels wide. Scale makes DesignWidth fill that width,
        // and the height is then counted in design pixels less the footer.
        const QRectF paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
        Scale = paint.width() / TReport::DesignWidth;
        Height = paint.height() / Scale - FooterHeight;
    }

    QRectF toDevice(const QRectF &r) const
    {
        return QRectF(r.x() * Scale, r.y() * Scale, r.width() * Scale, r.height() * Scale);
    }
    // Ends the page (its footer) and starts the next one.
    void newPage()
    {
        // The footer is drawn on the page being ended before Page counts up, so it shows that
        // page's number.
        footer();
        ++Page;
        Y = 0;
        // Counting without a painter moves only the counters and starts no device page.
        if (Painter)
            Device.newPage();
    }
    void footer()
    {
        if (!Painter)
            return;
        TReport::TStyle style = TReport::Style(8, false, Qt::AlignRight | Qt::AlignBottom);
        Painter->setFont(reportFont(style));
        Painter->setPen(Qt::black);
        // "%1" becomes this page and "%2" the total; in the counting pass Pages is 0.
        const QString text = QString(PageText).replace(QLatin1String("%1"), QString::number(Page))
                                 .replace(QLatin1String("%2"), QString::number(Pages));
        Painter->drawText(toDevice(QRectF(0, Height, TReport::DesignWidth, FooterHeight)),
                          int(style.Align), text);
    }
    double lineHeight(const QFont &font) const
    {
        // The font's line spacing on this device, in design pixels.
        return QFontMetricsF(font, &Device).lineSpacing() / Scale;
    }

    QPagedPaintDevice &Device;
    QPainter *Painter; // null while only counting pages
    int Pages;
    QString PageText;
    double Scale = 1;  // device pixels per design pixel
    double Height = 0; // design pixels of a page above the footer
    double Y = 0;      // where the next band starts
    int Page = 1;
};

namespace {

// A text broken into the lines it is drawn in.
struct TTextBlock
{
    QFont Font;
    QStringList Lines;
    double LineHeight = 0; // design pixels
    double Height() const { return Lines.size() * LineHeight; }
};

// The lines of `text` wrapped to `width` device pixels: at word boundaries, a word wider than
// the width anywhere; line breaks of the text are kept.
QStringList wrappedLines(const QString &text, const QFont &font, double width, QPaintDevice *device)
{
    QStringList lines;
    // Carriage returns are dropped so "\r\n" texts split at the same places as "\n" ones.
    const QStringList paragraphs = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        QTextLayout layout(paragraph, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        const int before = lines.size();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // Each line is cut from the paragraph by its start and length; trimmed drops the
            // spaces at the wrap point.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        // An empty paragraph still takes one blank line, so the blank lines of a text keep their
        // height.
        if (lines.size() == before)
            lines << QString();
    }
    return lines;
}

} // namespace

// How a band's items are placed on the device: each item's rectangle (grown where its text
// needs it) and its text in lines.
struct TReport::TLaidBand
{
    struct TPlaced
    {
        const TItem *Item = nullptr;
        QRectF Rect;           // design pixels from the band's top
        TTextBlock Label, Value;
        double LabelWidth = 0; // Field: the label's column
    };
    QList<TPlaced> Items;
    double Height = 0;
};

namespace {

// A text laid out for `width` design pixels on the device: wrapped, or on one line shrunk
// (then shortened) to the width.
TTextBlock layoutText(const QString &text, const TReport::TStyle &style, double width, QPaintDevice *device,
                      double scale)
{
    TTextBlock block;
    block.Font = reportFont(style);
    const double available = width * scale;
    // Empty text gives no lines and a height of 0, though LineHeight is still set below.
    if (text.isEmpty()) {
        // nothing to draw
    } else if (!style.OneLine) {
        block.Lines = wrappedLines(text, block.Font, available, device);
    } else {
        const QString line = QString(text).replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        const double smallest = qMin(style.Points, TReport::MinPoints);
        double points = style.Points;
        // Steps down by 0.25 points until the line fits or the size reaches MinPoints, or the
        // style's own size when that is smaller. From 10 points it tries 9.75, 9.5 and so on.
        for (;;) {
            block.Font.setPointSizeF(points);
            if (QFontMetricsF(block.Font, device).horizontalAdvance(line) <= available || points <= smallest)
                break;
            points = qMax(smallest, points - 0.25);
        }
        const QFontMetricsF metrics(block.Font, device);
        // Still too wide at the smallest size: the line is cut with an ellipsis at the right.
        block.Lines << (metrics.horizontalAdvance(line) <= available ? line
                                                                      : metrics.elidedText(line, Qt::ElideRight, available));
    }
    // Measured with the font finally chosen, which may be smaller than the style's size.
    block.LineHeight = QFontMetricsF(block.Font, device).lineSpacing() / scale;
    return block;
}

// Draws the lines of a block in the rectangle (device pixels), aligned as the style says.
void drawBlock(QPainter &painter, const TTextBlock &block, const QRectF &rect, Qt::Alignment align, double scale)
{
    if (block.Lines.isEmpty())
        return;
    const double lineHeight = block.LineHeight * scale;
    double y = rect.top();
    // The block's spare height decides where the first line starts under centre or bottom
    // alignment; top alignment starts at the rectangle's top.
    const double free = rect.height() - block.Lines.size() * lineHeight;
    if (align & Qt::AlignVCenter)
        y += free / 2;
    else if (align & Qt::AlignBottom)
        y += free;
    painter.setFont(block.Font);
    painter.setPen(Qt::black);
    // Vertical placement is already done above, so each line is drawn top-aligned in its own
    // line-high rectangle with only the horizontal alignment.
    const int horizontal = int(align & Qt::AlignHorizontal_Mask);
    for (const QString &line : block.Lines) {
        painter.drawText(QRectF(rect.left(), y, rect.width(), lineHeight), horizontal | Qt::AlignTop, line);
        y += lineHeight;
    }
}

// Whether two rectangles share some of their width (one can stand under the other).
bool shareWidth(const QRectF &a, const QRectF &b)
{
    // More than half a design pixel of shared width is needed: rectangles that only touch side by
    // side, such as 0–100 and 100–200, share none.
    return qMin(a.right(), b.right()) - qMax(a.left(), b.left()) > 0.5;
}

constexpr double Touch = 0.5; // design pixels by which a rectangle counts as below another

} // namespace

TReport::TReport() = default;

TReport::TItem &TReport::add(TItem::TKind kind, const QRectF &rect)
{
    TItem item;
    item.Kind = kind;
    item.Rect = rect;
    m_items << item;
    // The reference points into m_items and holds only until the next add, which may move the
    // list's storage.
    return m_items.last();
}

void TReport::BeginBand(double height)
{
    add(TItem::Band, QRectF(0, 0, DesignWidth, height));
}

void TReport::RepeatBandOnNewPages()
{
    // Marks the last band added so far, whatever items follow it; with no band yet, nothing is
    // marked.
    for (int i = m_items.size() - 1; i >= 0; --i)
        if (m_items[i].Kind == TItem::Band) {
            m_items[i].Repeat = true;
            return;
        }
}

void TReport::Text(const QRectF &rect, const QString &text, const TStyle &style)
{
    TItem &item = add(TItem::Text, rect);
    item.Value = text;
    item.Look = style;
}

void TReport::Field(const QRectF &rect, double labelWidth, const QString &label, const QString &value,
                    const TStyle &labelStyle, const TStyle &valueStyle)
{
    TItem &item = add(TItem::Field, rect);
    item.Label = label;
    item.LabelLook = labelStyle;
    item.LabelWidth = labelWidth;
    item.Value = value;
    item.Look = valueStyle;
}

void TReport::Rule(double y, double left, double right, double width, Qt::PenStyle pen)
{
    // A negative right runs to the full design width. The rule is a rectangle of no height at y.
    TItem &item = add(TItem::Rule, QRectF(QPointF(left, y), QPointF(right < 0 ? DesignWidth : right, y)));
    item.Width = width;
    item.Pen = pen;
}

void TReport::Box(const QRectF &rect, double width)
{
    add(TItem::Box, rect).Width = width;
}

void TReport::Picture(const QRectF &rect, const QImage &image, bool stretch, bool center)
{
    TItem &item = add(TItem::Picture, rect);
    item.Image = image;
    item.Stretch = stretch;
    item.Center = center;
}

void TReport::FlowText(const QString &text, const TStyle &style, double left, double width, double spaceAfter)
{
    // The rectangle's height holds the space after the text, not a height of its own; a negative
    // width runs to the right edge.
    TItem &item = add(TItem::Flow, QRectF(left, 0, width < 0 ? DesignWidth - left : width, spaceAfter));
    item.Value = text;
    item.Look = style;
}

void TReport::NewPage()
{
    add(TItem::Break, QRectF());
}

// Lays out the items from first up to last. Each keeps its designed rectangle unless its text
// needs more height or something above it grew. The band's height is its designed height plus the
// largest growth of any item.
TReport::TLaidBand TReport::layoutBand(int first, int last, double height, const TPainterState &state) const
{
    TLaidBand band;
    QList<int> order;
    for (int i = first; i < last; ++i) {
        TLaidBand::TPlaced placed;
        placed.Item = &m_items[i];
        placed.Rect = m_items[i].Rect;
        band.Items << placed;
        order << order.size();
    }
    // Each item is placed once everything it may stand under is: by its bottom edge, a box
    // after the texts that end where it ends, a rule after both.
    const auto rank = [](const TItem &item) {
        // Texts, fields and pictures rank 0, boxes 1 and rules 2, for items ending at the same
        // bottom.
        return item.Kind == TItem::Rule ? 2 : item.Kind == TItem::Box ? 1 : 0;
    };
    // stable_sort keeps the order of addition among items that tie on both bottom and rank.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const TItem &x = *band.Items[a].Item, &y = *band.Items[b].Item;
        if (x.Rect.bottom() != y.Rect.bottom())
            return x.Rect.bottom() < y.Rect.bottom();
        return rank(x) < rank(y);
    });

    QList<double> grown(band.Items.size(), 0.0); // how far each item's bottom moved down
    QList<int> done;
    double growth = 0;
    for (const int j : std::as_const(order)) {
        TLaidBand::TPlaced &placed = band.Items[j];
        const TItem &item = *placed.Item;
        const QRectF &designed = item.Rect;
        // Down as far as the bottom of anything it stands under has moved.
        double shift = 0;
        for (const int i : std::as_const(done)) {
            const QRectF &above = band.Items[i].Item->Rect;
            // Something above counts when it shares width and ends no lower than this item's top
            // plus Touch. For example, a text designed at 0–20 that grows to 35 is grown by 15,
            // and a rule at y 20 under it moves down to 35.
            if (shareWidth(above, designed) && above.bottom() <= designed.top() + Touch)
                shift = qMax(shift, grown[i]);
        }
        double tall = designed.height();
        switch (item.Kind) {
        case TItem::Text:
            placed.Value = layoutText(item.Value, item.Look, designed.width(), &state.Device, state.Scale);
            tall = qMax(tall, placed.Value.Height());
            break;
        case TItem::Field: {
            // The label's column widens for a label that needs it, as far as the value keeps room.
            const double labelNeeds = item.Label.isEmpty()
                ? 0
                : QFontMetricsF(reportFont(item.LabelLook), &state.Device).horizontalAdvance(item.Label) / state.Scale + 4;
            // The label column is at least the designed width, widened to the label's natural
            // width plus 4 design pixels, but to no more than 60 % of the field. In a field 200
            // wide, a label needing 150 gets 120.
            placed.LabelWidth = qMax(item.LabelWidth, qMin(labelNeeds, designed.width() * 0.6));
            placed.Label = layoutText(item.Label, item.LabelLook, placed.LabelWidth, &state.Device, state.Scale);
            placed.Value = layoutText(item.Value, item.Look, designed.width() - placed.LabelWidth, &state.Device, state.Scale);
            tall = qMax(tall, qMax(placed.Label.Height(), placed.Value.Height()));
            break;
        }
        case TItem::Box: {
            // Grows with what is inside it.
            double bottomShift = shift;
            for (const int i : std::as_const(done)) {
                const QRectF &inside = band.Items[i].Item->Rect;
                // Inside means within the box's top and bottom, give or take Touch. The box's top
                // moves by shift like any item; its height grows by the most any inside item grew
                // beyond that.
                if (shareWidth(inside, designed) && inside.top() >= designed.top() - Touch
                    && inside.bottom() <= designed.bottom() + Touch)
                    bottomShift = qMax(bottomShift, grown[i]);
            }
            tall += bottomShift - shift;
            break;
        }
        default:
            break;
        }
        placed.Rect = QRectF(designed.left(), designed.top() + shift, designed.width(), tall);
        // Growth is measured from the designed bottom, so it includes the shift as well as any
        // added height.
        grown[j] = placed.Rect.bottom() - designed.bottom();
        growth = qMax(growth, grown[j]);
        done << j;
    }
    // The band grows by the largest growth, even where other items keep their designed place.
    band.Height = height + growth;
    return band;
}

// Walks every item once, laying out bands and flowing lines and starting pages. With paint false
// no painter is begun and only pages are counted. Returns the last page's number, or 0 when the
// painter cannot begin on the device.
int TReport::render(QPagedPaintDevice &device, bool paint, int pages) const
{
    QPainter painter;
    if (paint && !painter.begin(&device))
        return 0;
    TPainterState state(device, paint ? &painter : nullptr, pages, m_pageText);

    // Draws one placed item of a band whose top is at `top`.
    auto drawItem = [&](const TLaidBand::TPlaced &placed, double top) {
        QPainter &p = painter;
        const TItem &item = *placed.Item;
        // placed.Rect is measured from the band's top: it is moved to the page, then scaled to
        // device pixels.
        const QRectF r = state.toDevice(placed.Rect.translated(0, top));
        switch (item.Kind) {
        case TItem::Text:
            drawBlock(p, placed.Value, r, item.Look.Align, state.Scale);
            break;
        case TItem::Field: {
            const double labelWidth = placed.LabelWidth * state.Scale;
            drawBlock(p, placed.Label, QRectF(r.left(), r.top(), labelWidth, r.height()), item.LabelLook.Align, state.Scale);
            drawBlock(p, placed.Value, r.adjusted(labelWidth, 0, 0, 0), item.Look.Align, state.Scale);
            break;
        }
        case TItem::Rule:
        case TItem::Box: {
            QPen pen(Qt::black, item.Width * state.Scale, item.Pen);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            if (item.Kind == TItem::Rule)
                p.drawLine(r.topLeft(), r.topRight());
            else
                p.drawRect(r);
            break;
        }
        case TItem::Picture: {
            if (item.Image.isNull())
                break;
            QSizeF size = item.Image.size();
            if (item.Stretch) {
                // Stretch fills the whole rectangle without keeping the picture's proportions.
                size = r.size();
            } else {
                // Natural size at the design resolution, shrunk to fit.
                size *= state.Scale;
                if (size.width() > r.width() || size.height() > r.height())
                    size.scale(r.size(), Qt::KeepAspectRatio);
            }
            QRectF target(r.topLeft(), size);
            // Centred in the rectangle when asked; else at its top-left corner.
            if (item.Center)
                target.moveCenter(r.center());
            p.drawImage(target, item.Image);
            break;
        }
        default:
            break;
        }
    };
    auto drawBand = [&](const TLaidBand &band, double top) {
        if (state.Painter)
            for (const TLaidBand::TPlaced &placed : band.Items)
                drawItem(placed, top);
    };
    std::optional<TLaidBand> head; // the band drawn again at the top of each new page
    // After the page break, a repeated head band is drawn at the top, and the page's content
    // starts below it.
    auto startPage = [&] {
        state.newPage();
        if (head) {
            drawBand(*head, 0);
            state.Y = head->Height;
        }
    };
    const auto inBand = [&](int i) {
        const TItem::TKind kind = m_items[i].Kind;
        return kind != TItem::Band && kind != TItem::Flow && kind != TItem::Break;
    };

    for (int i = 0; i < m_items.size(); ++i) {
        const TItem &item = m_items[i];
        switch (item.Kind) {
        case TItem::Flow: {
            const QFont font = reportFont(item.Look);
            const double lineHeight = state.lineHeight(font);
            const QStringList lines = wrappedLines(item.Value, font, item.Rect.width() * state.Scale, &device);
            for (const QString &line : lines) {
                // A line that would reach the footer starts a new page, unless nothing stands on
                // the page yet (Y 0). A line taller than a page is then drawn where it is rather
                // than forcing break after break.
                if (state.Y > 0 && state.Y + lineHeight > state.Height)
                    startPage();
                if (state.Painter) {
                    painter.setFont(font);
                    painter.setPen(Qt::black);
                    const QRectF r = state.toDevice(QRectF(item.Rect.left(), state.Y, item.Rect.width(), lineHeight));
                    // The vertical alignment bits are cleared, as each line's rectangle is exactly
                    // one line high.
                    painter.drawText(r, int(item.Look.Align) & ~int(Qt::AlignVertical_Mask), line);
                }
                state.Y += lineHeight;
            }
            // The space after the text, kept in the rectangle's height.
            state.Y += item.Rect.height();
            break;
        }
        case TItem::Break:
            startPage();
            break;
        default: {
            // A band with its items; items that follow flowing text or a page break without a
            // band of their own make a band as tall as they need.
            const bool own = item.Kind == TItem::Band;
            // A band's items start after its Band item. Loose items form a band from i with
            // designed height 0, which grows to what they need.
            int last = own ? i + 1 : i;
            while (last < m_items.size() && inBand(last))
                ++last;
            const TLaidBand band = layoutBand(own ? i + 1 : i, last, own ? item.Rect.height() : 0, state);
            // The band check works as for flowing lines: only a page with something on it is
            // broken.
            if (state.Y > 0 && state.Y + band.Height > state.Height)
                startPage();
            drawBand(band, state.Y);
            state.Y += band.Height;
            // The head is kept only after being drawn, so it repeats on the following pages and
            // not above itself.
            if (own && item.Repeat)
                head = band;
            // Skips the items just laid out; the loop's ++i lands on the first item after them.
            i = last - 1;
            break;
        }
        }
    }
    state.footer();
    if (paint)
        painter.end();
    // Page starts at 1, so even a report with no items counts one page.
    return state.Page;
}

int TReport::Render(QPagedPaintDevice &device) const
{
    device.setPageLayout(a4Layout(m_marginMm));
    // The first pass counts the pages so the second can print the total. Both lay out on the same
    // device with the same page layout, so both pass through the same pages.
    const int pages = render(device, false, 0);
    return render(device, true, pages);
}

int TReport::PageCount() const
{
    QPdfWriter counter(QStringLiteral("/dev/null"));
    // Counted at the resolution and page layout SavePdf uses.
    counter.setResolution(300);
    counter.setPageLayout(a4Layout(m_marginMm));
    return render(counter, false, 0);
}

bool TReport::SavePdf(const QString &path) const
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setTitle(m_title);
    writer.setCreator(QStringLiteral("Lormen"));
    // Render gives 0 when no painter could begin on the file.
    return Render(writer) > 0;
}

void TReport::SetMail(const QString &address, const QString &subject, const QString &fileName)
{
    m_mailAddress = address.trimmed();
    m_mailSubject = subject;
    // Only the file name is kept; any directory in fileName is dropped, so the PDF is written in
    // mail/.
    m_mailFile = QFileInfo(fileName).fileName();
}

bool TReport::SendByMail() const
{
    const QString folder = ProgramFile(QStringLiteral("mail/"));
    const QString file = folder + (m_mailFile.isEmpty() ? QStringLiteral("document.pdf") : m_mailFile);
    if (!QDir().mkpath(folder) || !SavePdf(file)) {
        Dialogs().ShowError(LanguageString.STR_SAVE_PDF_FAILED + QStringLiteral("\n\n") + file);
        return false;
    }
    // xdg-email gets a UTF-8 subject and the PDF as an attachment; the address goes last and is
    // left off when there is none.
    QStringList arguments = {QStringLiteral("--utf8"), QStringLiteral("--subject"), m_mailSubject,
                             QStringLiteral("--attach"), file};
    if (!m_mailAddress.isEmpty())
        arguments << m_mailAddress;
    // The mail program may keep running (it is the user's now): the launcher is not stopped,
    // only a quick failure (no mail program set up) is told.
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    bool taken = false;
    if (!launcher.isEmpty()) {
        auto *mail = new QProcess;
        // The process deletes itself when it finishes or fails to start, as nothing else holds it
        // after this function returns.
        QObject::connect(mail, &QProcess::finished, mail, &QObject::deleteLater);
        QObject::connect(mail, &QProcess::errorOccurred, mail, [mail](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                mail->deleteLater();
        });
        mail->setStandardInputFile(QProcess::nullDevice());
        mail->start(launcher, arguments);
        // MailWaitMs bounds both the start and the wait for a quick exit.
        if (mail->waitForStarted(MailWaitMs)) {
            // The windows keep answering while it starts.
            QEventLoop wait;
            bool ended = false;
            QObject::connect(mail, &QProcess::finished, &wait, [&] {
                ended = true;
                // A quick exit counts as taken only when it is a normal exit with code 0.
                taken = mail->exitStatus() == QProcess::NormalExit && mail->exitCode() == 0;
                wait.quit();
            });
            QTimer::singleShot(MailWaitMs, &wait, &QEventLoop::quit);
            wait.exec();
            // Still running after MailWaitMs: counted as handed over to the mail program.
            if (!ended)
                taken = true;
        }
    }
    if (!taken) {
        // The message shows the file's path in place of "%s", and the mail folder is opened.
        Dialogs().ShowText(QString(LanguageString.STR_NO_MAIL_PROGRAM).replace(QStringLiteral("%s"), file));
        Dialogs().OpenUrl(QUrl::fromLocalFile(folder).toString());
    }
    return taken;
}

void TReport::SetPreviewer(std::function<void(const TReport &)> f)
{
    previewer() = std::move(f);
}

void TReport::Preview(QWidget *parent) const
{
    if (previewer()) {
        previewer()(*this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(a4Layout(m_marginMm));
    printer.setDocName(m_title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(m_title);
    dialog.resize(900, 1000);
    // The dialog asks for the pages whenever it redraws, and Render lays the report out anew on
    // its printer each time.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter *target) { Render(*target); });
    // Saving as PDF from the preview.
    if (QToolBar *bar = dialog.findChild<QToolBar *>()) {
        bar->addSeparator();
        // "PDF" stands in when the language has no caption for it.
        const QString caption = LanguageString.STR_SAVE_PDF.isEmpty() ? QStringLiteral("PDF") : LanguageString.STR_SAVE_PDF;
        QAction *pdf = bar->addAction(QIcon::fromTheme(QStringLiteral("document-save")), caption);
        pdf->setObjectName(QStringLiteral("actionSavePdf"));
        pdf->setToolTip(caption);
        QObject::connect(pdf, &QAction::triggered, &dialog, [this] {
            QString file = Dialogs().SaveFileName(QStringLiteral("PDF (*.pdf)"));
            if (file.isEmpty())
                return;
            // ".pdf" is added when missing, compared without regard to case.
            if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                file += QStringLiteral(".pdf");
            if (!SavePdf(file))
                Dialogs().ShowError(LanguageString.STR_SAVE_PDF_FAILED + QStringLiteral("\n\n") + file);
        });
        // The mail button appears only when SetMail gave a subject.
        if (!m_mailSubject.isEmpty()) {
            QAction *mail = bar->addAction(QIcon::fromTheme(QStringLiteral("mail-send")), LanguageString.STR_SEND_MAIL);
            mail->setObjectName(QStringLiteral("actionSendMail"));
            mail->setToolTip(LanguageString.STR_SEND_MAIL);
            QObject::connect(mail, &QAction::triggered, &dialog, [this] { SendByMail(); });
        }
    }
    dialog.exec();
}
