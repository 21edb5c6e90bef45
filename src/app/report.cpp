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

namespace {

constexpr double FooterHeight = 24.0; // design pixels kept free for the page number

std::function<void(const TReport &)> &previewer()
{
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
        footer();
        ++Page;
        Y = 0;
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
        const QString text = QString(PageText).replace(QLatin1String("%1"), QString::number(Page))
                                 .replace(QLatin1String("%2"), QString::number(Pages));
        Painter->drawText(toDevice(QRectF(0, Height, TReport::DesignWidth, FooterHeight)),
                          int(style.Align), text);
    }
    double lineHeight(const QFont &font) const
    {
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

TReport::TReport() = default;

void TReport::BeginBand(double height)
{
    TItem item;
    item.Kind = TItem::Band;
    item.Rect = QRectF(0, 0, DesignWidth, height);
    m_items << item;
}

void TReport::RepeatBandOnNewPages()
{
    for (int i = m_items.size() - 1; i >= 0; --i)
        if (m_items[i].Kind == TItem::Band) {
            m_items[i].Repeat = true;
            return;
        }
}

void TReport::Text(const QRectF &rect, const QString &text, const TStyle &style)
{
    TItem item;
    item.Kind = TItem::Text;
    item.Rect = rect;
    item.Value = text;
    item.Look = style;
    m_items << item;
}

void TReport::Rule(double y, double left, double right, double width, Qt::PenStyle pen)
{
    TItem item;
    item.Kind = TItem::Rule;
    item.Rect = QRectF(QPointF(left, y), QPointF(right < 0 ? DesignWidth : right, y));
    item.Width = width;
    item.Pen = pen;
    m_items << item;
}

void TReport::Box(const QRectF &rect, double width)
{
    TItem item;
    item.Kind = TItem::Box;
    item.Rect = rect;
    item.Width = width;
    m_items << item;
}

void TReport::Picture(const QRectF &rect, const QImage &image, bool stretch, bool center)
{
    TItem item;
    item.Kind = TItem::Picture;
    item.Rect = rect;
    item.Image = image;
    item.Stretch = stretch;
    item.Center = center;
    m_items << item;
}

void TReport::FlowText(const QString &text, const TStyle &style, double left, double width, double spaceAfter)
{
    TItem item;
    item.Kind = TItem::Flow;
    item.Rect = QRectF(left, 0, width < 0 ? DesignWidth - left : width, spaceAfter);
    item.Value = text;
    item.Look = style;
    m_items << item;
}

void TReport::NewPage()
{
    TItem item;
    item.Kind = TItem::Break;
    m_items << item;
}

int TReport::render(QPagedPaintDevice &device, bool paint, int pages) const
{
    QPainter painter;
    if (paint && !painter.begin(&device))
        return 0;
    TPainterState state(device, paint ? &painter : nullptr, pages, m_pageText);

    double bandTop = 0;
    int headBand = -1; // the band drawn again at the top of each new page

    // Draws one item of a band whose top is at `top`.
    auto drawItem = [&](const TItem &item, double top) {
        if (!state.Painter)
            return;
        QPainter &p = painter;
        const QRectF r = state.toDevice(item.Rect.translated(0, top));
        switch (item.Kind) {
        case TItem::Text: {
            p.save();
            p.setFont(reportFont(item.Look));
            p.setPen(Qt::black);
            p.setClipRect(r.adjusted(0, 0, 0, 1));
            p.drawText(r, int(item.Look.Align) | Qt::TextWordWrap, item.Value);
            p.restore();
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
                size = r.size();
            } else {
                // Natural size at the design resolution, shrunk to fit.
                size *= state.Scale;
                if (size.width() > r.width() || size.height() > r.height())
                    size.scale(r.size(), Qt::KeepAspectRatio);
            }
            QRectF target(r.topLeft(), size);
            if (item.Center)
                target.moveCenter(r.center());
            p.drawImage(target, item.Image);
            break;
        }
        default:
            break;
        }
    };
    auto drawBandItems = [&](int bandIndex, double top) {
        for (int i = bandIndex + 1; i < m_items.size(); ++i) {
            const TItem::TKind kind = m_items[i].Kind;
            if (kind == TItem::Band || kind == TItem::Flow || kind == TItem::Break)
                break;
            drawItem(m_items[i], top);
        }
    };
    auto startPage = [&] {
        state.newPage();
        if (headBand >= 0) {
            drawBandItems(headBand, 0);
            state.Y = m_items[headBand].Rect.height();
        }
    };

    for (int i = 0; i < m_items.size(); ++i) {
        const TItem &item = m_items[i];
        switch (item.Kind) {
        case TItem::Band: {
            const double height = item.Rect.height();
            if (state.Y > 0 && state.Y + height > state.Height)
                startPage();
            bandTop = state.Y;
            state.Y += height;
            if (item.Repeat)
                headBand = i;
            break;
        }
        case TItem::Break:
            startPage();
            bandTop = state.Y;
            break;
        case TItem::Flow: {
            const QFont font = reportFont(item.Look);
            const double lineHeight = state.lineHeight(font);
            const QStringList paragraphs = item.Value.split(QLatin1Char('\n'));
            for (const QString &paragraph : paragraphs) {
                QTextLayout layout(paragraph, font, &device);
                QTextOption option(item.Look.Align);
                option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                layout.setTextOption(option);
                layout.beginLayout();
                QList<QPair<int, int>> lines;
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                    line.setLineWidth(item.Rect.width() * state.Scale);
                    lines << qMakePair(line.textStart(), line.textLength());
                }
                layout.endLayout();
                if (lines.isEmpty())
                    lines << qMakePair(0, 0);
                for (const auto &line : std::as_const(lines)) {
                    if (state.Y > 0 && state.Y + lineHeight > state.Height)
                        startPage();
                    if (state.Painter) {
                        painter.setFont(font);
                        painter.setPen(Qt::black);
                        const QRectF r = state.toDevice(QRectF(item.Rect.left(), state.Y, item.Rect.width(), lineHeight));
                        painter.drawText(r, int(item.Look.Align) & ~int(Qt::AlignVertical_Mask),
                                         paragraph.mid(line.first, line.second).trimmed());
                    }
                    state.Y += lineHeight;
                }
            }
            state.Y += item.Rect.height();
            bandTop = state.Y;
            break;
        }
        default:
            drawItem(item, bandTop);
            break;
        }
    }
    state.footer();
    if (paint)
        painter.end();
    return state.Page;
}

int TReport::Render(QPagedPaintDevice &device) const
{
    device.setPageLayout(a4Layout(m_marginMm));
    const int pages = render(device, false, 0);
    return render(device, true, pages);
}

int TReport::PageCount() const
{
    QPdfWriter counter(QStringLiteral("/dev/null"));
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
    return Render(writer) > 0;
}

void TReport::SetMail(const QString &address, const QString &subject, const QString &fileName)
{
    m_mailAddress = address.trimmed();
    m_mailSubject = subject;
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
        QObject::connect(mail, &QProcess::finished, mail, &QObject::deleteLater);
        QObject::connect(mail, &QProcess::errorOccurred, mail, [mail](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                mail->deleteLater();
        });
        mail->setStandardInputFile(QProcess::nullDevice());
        mail->start(launcher, arguments);
        if (mail->waitForStarted(MailWaitMs)) {
            // The windows keep answering while it starts.
            QEventLoop wait;
            bool ended = false;
            QObject::connect(mail, &QProcess::finished, &wait, [&] {
                ended = true;
                taken = mail->exitStatus() == QProcess::NormalExit && mail->exitCode() == 0;
                wait.quit();
            });
            QTimer::singleShot(MailWaitMs, &wait, &QEventLoop::quit);
            wait.exec();
            if (!ended)
                taken = true;
        }
    }
    if (!taken) {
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
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter *target) { Render(*target); });
    // Saving as PDF from the preview.
    if (QToolBar *bar = dialog.findChild<QToolBar *>()) {
        bar->addSeparator();
        const QString caption = LanguageString.STR_SAVE_PDF.isEmpty() ? QStringLiteral("PDF") : LanguageString.STR_SAVE_PDF;
        QAction *pdf = bar->addAction(QIcon::fromTheme(QStringLiteral("document-save")), caption);
        pdf->setObjectName(QStringLiteral("actionSavePdf"));
        pdf->setToolTip(caption);
        QObject::connect(pdf, &QAction::triggered, &dialog, [this] {
            QString file = Dialogs().SaveFileName(QStringLiteral("PDF (*.pdf)"));
            if (file.isEmpty())
                return;
            if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                file += QStringLiteral(".pdf");
            if (!SavePdf(file))
                Dialogs().ShowError(LanguageString.STR_SAVE_PDF_FAILED + QStringLiteral("\n\n") + file);
        });
        if (!m_mailSubject.isEmpty()) {
            QAction *mail = bar->addAction(QIcon::fromTheme(QStringLiteral("mail-send")), LanguageString.STR_SEND_MAIL);
            mail->setObjectName(QStringLiteral("actionSendMail"));
            mail->setToolTip(LanguageString.STR_SEND_MAIL);
            QObject::connect(mail, &QAction::triggered, &dialog, [this] { SendByMail(); });
        }
    }
    dialog.exec();
}
