#pragma once
// Where windows and panels reopen: the place they were left, kept on the screens there are.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The rectangle `wanted` made to fit the available screen areas `screens`: a size larger than
// every screen shrinks to the largest one (a size of 0 or less takes `fallback`'s), a rectangle
// that lies on no screen goes to `fallback`'s place, and the result lies within the screen
// that shows most of it.
QRect FitToScreens(const QRect &wanted, const QList<QRect> &screens, const QRect &fallback);

// The available areas of the screens of this desktop.
QList<QRect> AvailableScreenAreas();

// Puts a top-level window at the stored place (its client area's top-left corner) with the
// stored size, kept on the screens; `size` invalid keeps the window's own size.
void RestorePlacement(QWidget *window, const QPoint &position, const QSize &size, const QRect &fallback);

// The place to store for a top-level window: the top-left corner of its client area, the
// same point RestorePlacement takes, so a window reopens exactly where it was left.
QPoint StoredPosition(const QWidget *window);

// A floating panel at its stored place, kept on the screens (off every screen: the default
// panel place).
void PlacePanel(QWidget *panel, int left, int top);
