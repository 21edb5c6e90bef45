/*
 * Draws the round state marks of the register lists and answers their per-cell look roles. The
 * three marks are painted by mark and kept in QPixmapCache under fixed keys, so they are drawn
 * again only when the cache has dropped them. RegisterCellLook maps a Qt item role to a mark, the
 * row's fill or a text colour from TextColorOn. It calls the mark and fill callbacks only for the
 * roles that need them. TRowColours remembers each colour text's conversion for those fills.
 */
#include "app/registerlook.h"
#include "app/colortext.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace {
enum TMark { Free, Rented, Overdue };

// A round mark of 16 × 16 pixels.
QPixmap mark(const QColor &fill, TMark kind)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is the fill at two thirds of its brightness (darker(150)).
    painter.setPen(QPen(fill.darker(150), 1));
    painter.setBrush(fill);
    // 13 pixels across from 1.5 leaves room for the 1-pixel outline inside the 16-pixel picture.
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (kind == Overdue) {
        // An exclamation mark: the rental is past its return.
        painter.drawLine(QPointF(8, 4.5), QPointF(8, 8.5));
        painter.drawPoint(QPointF(8, 11.5));
    } else if (kind == Rented) {
        // An arrow out to the right: the item is out.
        painter.drawLine(QPointF(4.5, 8), QPointF(11, 8));
        painter.drawLine(QPointF(8.5, 5), QPointF(11.5, 8));
        painter.drawLine(QPointF(8.5, 11), QPointF(11.5, 8));
    } else {
        // A tick: the item is in the shop.
        QPainterPath tick;
        tick.moveTo(4.5, 8.5);
        tick.lineTo(7, 11);
        tick.lineTo(11.5, 5);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    return picture;
}

// Drawn once and kept in the application's picture cache (which ends with it).
QPixmap cachedMark(const QString &key, const QColor &fill, TMark kind)
{
    QPixmap picture;
    // find fills the picture only on a hit. On a miss the mark is drawn and inserted; the fresh
    // picture is returned whether or not the cache keeps it.
    if (!QPixmapCache::find(key, &picture)) {
        picture = mark(fill, kind);
        QPixmapCache::insert(key, picture);
    }
    return picture;
}

} // namespace

QColor TextColorOn(const QColor &background)
{
    // Lightness runs from 0 to 255, and below 110 counts as dark. The rented red d03a2f has
    // lightness (208 + 47) / 2 = 127, so its text is black.
    return background.lightness() < 110 ? Qt::white : Qt::black;
}

QPixmap RentedIcon()
{
    return cachedMark(QStringLiteral("lormen-goods-rented"), QColor(0xd0, 0x3a, 0x2f), Rented);
}

QPixmap FreeIcon()
{
    return cachedMark(QStringLiteral("lormen-goods-free"), QColor(0x3a, 0x9a, 0x3f), Free);
}

QPixmap OverdueIcon()
{
    return cachedMark(QStringLiteral("lormen-rent-overdue"), QColor(0xe0, 0x7b, 0x00), Overdue);
}

QVariant TRowColours::Of(const QString &text) const
{
    // m_colours is mutable so the const Of can fill it. A text naming no colour is stored too, as
    // an invalid QVariant, and so is not converted again.
    auto known = m_colours.constFind(text);
    if (known == m_colours.constEnd()) {
        const auto color = ColorFromText(text);
        known = m_colours.insert(text, color ? QVariant(*color) : QVariant());
    }
    return *known;
}

std::optional<QVariant> RegisterCellLook(int role, bool markColumn, const std::function<QVariant()> &mark,
                                         const std::function<QVariant()> &fill, bool number)
{
    switch (role) {
    case Qt::DecorationRole: {
        if (!markColumn)
            return QVariant();
        // A record that was never rented (−1, or nothing stored) has no mark.
        const QVariant value = mark();
        if (value.isNull() || value.toInt() < 0)
            return QVariant();
        // Positive means out now and gets the rented mark; 0 means rented before and back, and
        // gets the free mark.
        return QVariant(value.toInt() > 0 ? RentedIcon() : FreeIcon());
    }
    case Qt::BackgroundRole:
        // The mark column is white whatever the row's colour. Other columns take fill's value,
        // which is invalid for a row without a colour.
        return markColumn ? QVariant(QColor(Qt::white)) : fill();
    case Qt::ForegroundRole: {
        if (markColumn)
            return QVariant();
        const QVariant background = fill();
        // Without a row colour the view keeps its own text colour.
        if (!background.isValid())
            return QVariant();
        return TextColorOn(background.value<QColor>());
    }
    case Qt::TextAlignmentRole:
        return number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        // nullopt, unlike an invalid QVariant, leaves the role to the model itself.
        return std::nullopt;
    }
}
