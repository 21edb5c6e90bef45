#include "app/floatpanel.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>

TFloatingPanel::TFloatingPanel(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_QuitOnClose, false);
}

bool TFloatingPanel::event(QEvent *event)
{
    // A modal dialog elsewhere blocks the panel: it hides until the dialog is gone.
    if (event->type() == QEvent::WindowBlocked && isVisible()) {
        m_steppedAside = true;
        hide();
    } else if (event->type() == QEvent::WindowUnblocked && m_steppedAside) {
        m_steppedAside = false;
        show();
    }
    return QWidget::event(event);
}

void TFloatingPanel::closeEvent(QCloseEvent *event)
{
    m_steppedAside = false;
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit Closed();
}

int TFloatingPanel::TitleWidth() const
{
    // Title bars commonly show their text in bold; the close button and the margins take
    // about three bar heights.
    QFont title = font();
    title.setBold(true);
    const int bar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    return QFontMetrics(title).horizontalAdvance(windowTitle()) + 3 * bar;
}

void TFloatingPanel::FitToContent(int leastHeight)
{
    if (leastHeight >= 0)
        m_leastHeight = leastHeight;
    const QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize room = where ? where->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QLayout *content = layout();
    if (content)
        content->activate();
    // Boxes shown or hidden and texts of another language count at once.
    const QSize least = content ? content->totalMinimumSize() : minimumSizeHint();
    const int narrowest = qMin(qMax(least.width(), TitleWidth()), room.width());
    setMaximumSize(room);
    setMinimumWidth(narrowest);
    const int width = qBound(narrowest, sizeHint().width(), room.width());
    const int height = content && content->hasHeightForWidth() ? content->totalHeightForWidth(width)
                                                               : sizeHint().height();
    resize(width, qMin(qMax(height, m_leastHeight), room.height()));
}
