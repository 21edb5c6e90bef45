/*
 * Shows the downloaded messages meant for the current language in a list and displays the selected
 * message's text below it. A hidden column keeps each row's index into m_messages, so the rows
 * still find their message when messages for other languages are skipped. Selecting a row starts a
 * three-second single-shot timer; if the same unread row is still current when the timer fires,
 * the message is marked read and its icon switches to the open envelope. The list is reloaded each
 * time the window is shown by the program itself.
 */
#include "online/zpravy.h"
#include "app/dialogs.h"

#include "app/globalres.h"
#include "app/language.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// A small envelope: closed and marked for an unread message, open for a read one.
QIcon envelope(bool unread)
{
    // Draws on a 16×16 transparent pixmap. For an unread message the flap lines meet inside the
    // envelope and a red dot sits at the top right; for a read one the flap lines rise to the top
    // edge, so it looks open.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 70, 70), 1));
    painter.setBrush(unread ? QColor(255, 230, 120) : QColor(235, 235, 235));
    painter.drawRect(QRectF(1.5, 4.5, 13, 9));
    if (unread) {
        painter.drawLine(QPointF(1.5, 4.5), QPointF(8, 10));
        painter.drawLine(QPointF(14.5, 4.5), QPointF(8, 10));
        painter.setBrush(QColor(200, 30, 30));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(13, 3.5), 2.5, 2.5);
    } else {
        painter.drawLine(QPointF(1.5, 4.5), QPointF(8, 0.5));
        painter.drawLine(QPointF(14.5, 4.5), QPointF(8, 0.5));
    }
    return QIcon(picture);
}
} // namespace

Tfrm_zpravy::Tfrm_zpravy(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMessages"));
    setWindowTitle(QStringLiteral("Zprávy"));
    resize(520, 440);
    // Index 0 is the read icon and 1 the unread one; the same 0/1 is stored in each row's UserRole
    // and checked by TimerTimer.
    imgsRead[0] = envelope(false);
    imgsRead[1] = envelope(true);

    lvMessages = new QTreeWidget(this);
    lvMessages->setColumnCount(4);
    lvMessages->setHeaderLabels({QString(), QStringLiteral("Datum"), QStringLiteral("Předmět"), QString()});
    lvMessages->setColumnHidden(ColPosition, true);
    lvMessages->setRootIsDecorated(false);
    lvMessages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvMessages->setSelectionMode(QAbstractItemView::SingleSelection);
    lvMessages->header()->setStretchLastSection(true);
    lblText = new QLabel(QStringLiteral("Text"), this);
    richText = new QTextEdit(this);
    richText->setReadOnly(true);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    // Single shot and restarted on every selection, so only a message that stays selected for 3
    // seconds gets marked read.
    Timer = new QTimer(this);
    Timer->setInterval(3000);
    Timer->setSingleShot(true);

    auto *buttons = NewButtonRow({btnOk});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvMessages, 1);
    layout->addWidget(lblText);
    layout->addWidget(richText, 1);
    layout->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(lvMessages, &QTreeWidget::currentItemChanged, this, [this] { lvMessagesSelect(); });
    // A click on the row that is already current emits no currentItemChanged, so itemClicked is
    // connected as well to show that row again and restart the timer.
    connect(lvMessages, &QTreeWidget::itemClicked, this, [this] { lvMessagesSelect(); });
    connect(Timer, &QTimer::timeout, this, &Tfrm_zpravy::TimerTimer);
    Jazyk(CurrentLanguageFile());
}

void Tfrm_zpravy::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const auto text = [&](const char *key) { return file.Text(QStringLiteral("frmMessages"), QLatin1String(key)); };
    setWindowTitle(text("Caption"));
    lvMessages->setHeaderLabels({QString(), text("Datum"), text("Predmet"), QString()});
    lblText->setText(text("Text"));
    btnOk->setText(text("btnOk"));
}

// Always rereads the folder and returns the unread count for the current language; with `fill`
// false the list is left untouched.
int Tfrm_zpravy::nactiZpravy(bool fill)
{
    m_messages = ReadMessages(MessagesFolder());
    const QString language = CurrentLanguageFile();
    if (fill) {
        lvMessages->clear();
        for (int i = 0; i < m_messages.size(); ++i) {
            const TMessage &message = m_messages.at(i);
            if (!IsForLanguage(message, language))
                continue;
            auto *row = new QTreeWidgetItem(lvMessages);
            row->setIcon(ColIcon, imgsRead[message.IsRead() ? 0 : 1]);
            row->setData(ColIcon, Qt::UserRole, message.IsRead() ? 0 : 1);
            row->setText(ColDatum, message.Date);
            row->setText(ColPredmet, message.Subject);
            // The row keeps `i` because skipped messages make row numbers differ: if message 0 is
            // for another language and message 1 is not, the first row holds "1".
            row->setText(ColPosition, QString::number(i));
        }
    }
    return UnreadCount(m_messages, language);
}

void Tfrm_zpravy::FormActivate()
{
    nactiZpravy(true);
    lvMessages->setColumnWidth(ColIcon, 30);
    lvMessages->setColumnWidth(ColDatum, 70);
    lvMessages->setColumnWidth(ColPredmet, 345);
    lvMessages->setColumnWidth(ColPosition, 0);
    lvMessages->setColumnHidden(ColPosition, true);
    richText->clear();
}

void Tfrm_zpravy::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show triggered by the program, such as exec(), reloads the list; a show caused by the
    // window system, such as restoring a minimised window, keeps the current selection and text.
    if (!event->spontaneous())
        FormActivate();
}

void Tfrm_zpravy::lvMessagesSelect()
{
    QTreeWidgetItem *row = lvMessages->currentItem();
    if (!row)
        return;
    const int position = row->text(ColPosition).toInt();
    // Guards against a list entry whose index no longer fits m_messages.
    if (position < 0 || position >= m_messages.size())
        return;
    richText->setPlainText(m_messages.at(position).BodyText());
    Timer->start();
}

void Tfrm_zpravy::TimerTimer()
{
    Timer->stop();
    QTreeWidgetItem *row = lvMessages->currentItem();
    // Only rows still flagged unread (1) are marked; read rows and an empty selection end here.
    if (!row || row->data(ColIcon, Qt::UserRole).toInt() != 1)
        return;
    const int position = row->text(ColPosition).toInt();
    if (position < 0 || position >= m_messages.size())
        return;
    // The icon and flag change only when MarkMessageRead reports success; otherwise the row stays
    // unread.
    if (MarkMessageRead(m_messages[position])) {
        row->setIcon(ColIcon, imgsRead[0]);
        row->setData(ColIcon, Qt::UserRole, 0);
    }
}

void ShowMessagesWindow(QWidget *parent)
{
    // The window lives on the stack, so exec() blocks until it closes and the window is destroyed
    // on return.
    Tfrm_zpravy window(parent);
    window.exec();
}
