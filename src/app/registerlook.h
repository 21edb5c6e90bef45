#pragma once
// How the registers (goods, customers) draw their lists: the rented mark in the first column,
// and every row in the colour of its type (or state) with text that reads on it.
#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The marks of the rented column: out now, rented before and back.
QPixmap RentedIcon();
QPixmap FreeIcon();
// Black or white, whichever reads on the background.
QColor TextColorOn(const QColor &background);
// The mark of a rental out past its planned return.
QPixmap OverdueIcon();

// Colour texts of the database as colours, each text converted once.
class TRowColours
{
public:
    // The colour a text names; an invalid value for a text that names none.
    QVariant Of(const QString &text) const;

private:
    mutable QHash<QString, QVariant> m_colours;
};

// What a register cell shows for `role` beside its text: in the rented-mark column the mark
// of the value `mark` gives (none for a null or negative value) on white; in the other
// columns the row's colour that `fill` gives, with black or white text, whichever reads on
// it; `number` cells aligned right. nullopt for the roles it leaves to the model (the text
// and the raw value).
std::optional<QVariant> RegisterCellLook(int role, bool markColumn, const std::function<QVariant()> &mark,
                                         const std::function<QVariant()> &fill, bool number);
