/*
 * Keeps windows and floating panels on the screens there are now. FitToScreens is the pure rule:
 * it bounds the size by the largest screen, picks the screen showing most of the rectangle (or the
 * one holding the fallback point), then bounds the size again and clamps the rectangle into that
 * screen. RestorePlacement gives it the stored place, a size and the live screen areas; PlacePanel
 * does the same with the default panel place as fallback.
 */
#include "app/placement.h"
#include "app/settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {
qint64 area(const QRect &r)
{
    // An invalid rectangle, such as an empty intersection, counts as area 0. The product is taken
    // in qint64 so large areas stay in range.
    return r.isValid() ? qint64(r.width()) * r.height() : 0;
}
} // namespace

QRect FitToScreens(const QRect &wanted, const QList<QRect> &screens, const QRect &fallback)
{
    if (screens.isEmpty())
        return wanted;
    QSize size = wanted.size();
    if (size.width() <= 0 || size.height() <= 0)
        size = fallback.size();
    int maxWidth = 0, maxHeight = 0;
    for (const QRect &screen : screens) {
        maxWidth = std::max(maxWidth, screen.width());
        maxHeight = std::max(maxHeight, screen.height());
    }
    // First bound: the largest width and the largest height may come from different screens.
    size = size.boundedTo(QSize(maxWidth, maxHeight));

    // The screen showing most of the rectangle; none shows any of it: the fallback place.
    QRect rect(wanted.topLeft(), size);
    const QRect *best = nullptr;
    for (const QRect &screen : screens)
        if (area(screen.intersected(rect)) > 0 && (!best || area(screen.intersected(rect)) > area(best->intersected(rect))))
            best = &screen;
    // On no screen: the rectangle moves to the fallback's corner, and the last screen holding that
    // point is used, or the first screen when none does.
    if (!best) {
        rect.moveTopLeft(fallback.topLeft());
        for (const QRect &screen : screens)
            if (screen.contains(fallback.topLeft()))
                best = &screen;
        if (!best)
            best = &screens.first();
    }
    size = size.boundedTo(best->size());
    rect.setSize(size);
    // right() is left + width − 1, hence the + 1. For a screen at 0,0 of 1920 × 1080, a 400-wide
    // rectangle at x 1800 clamps to x 1520.
    rect.moveLeft(std::clamp(rect.left(), best->left(), best->right() - size.width() + 1));
    rect.moveTop(std::clamp(rect.top(), best->top(), best->bottom() - size.height() + 1));
    return rect;
}

QList<QRect> AvailableScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

void RestorePlacement(QWidget *window, const QPoint &position, const QSize &size, const QRect &fallback)
{
    // A window never shown nor sized yet has no size of its own: its layout's is the one it gets.
    const QSize own = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint().expandedTo(window->minimumSize());
    const QSize wanted = size.isValid() ? size : own;
    const QRect fitted = FitToScreens(QRect(position, wanted), AvailableScreenAreas(), fallback);
    window->setGeometry(fitted);
}

QPoint StoredPosition(const QWidget *window)
{
    return window->geometry().topLeft();
}

void PlacePanel(QWidget *panel, int left, int top)
{
    const TPanelState defaults;
    // The empty QSize keeps the panel's own size. The fallback lends its place, and its size only
    // when the panel's own is zero or less.
    RestorePlacement(panel, QPoint(left, top), QSize(), QRect(QPoint(defaults.Left, defaults.Top), panel->size()));
}
