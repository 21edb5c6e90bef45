#include "app/floatpanel.h"

#include <QCloseEvent>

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
