#pragma once
// The grid every list of the program shows its rows in: whole rows selected one at a time,
// nothing edited in place, one line per row, clickable titles with the sort arrow, titles
// aligned left (a title wider than its column shows its beginning).
//
// Where the settings hold no width for a column (the first start), the column starts wide
// enough for its title with the sort arrow and for a value of the kind it typically shows.
#include <QList>
#include <QString>

class QAbstractItemModel;
class QAbstractItemView;
class QHeaderView;
class QTableView;
class QTableWidget;
class QWidget;

QTableView *NewListGrid(const QString &name, QAbstractItemModel *model, QWidget *parent);

// What a column typically shows.
enum class TTypical {
    Icon,        // a 16-pixel picture and no text
    Count,       // how many times
    Number,      // an evidence or invoice number
    Amount,      // a sum of money with two decimals
    Percent,     // a discount
    Date,        // a day
    DateTime,    // a day and a time
    GoodsName,   // the name of a rented item
    CodeName,    // a goods type or state, a customer type, a payment form
    Code,        // a production or identification number of an item
    PersonName,  // a first name and a surname
    CompanyName, // a firm with its legal form
    CompanyId,   // eight digits
    VatId,       // country and digits
    Street,
    HouseNumber,
    Town,
    PostCode,
    BirthNumber,
    IdCard,
    Phone,
    Email,
    Web,
    UserName,    // who issued or edited a record
    Month,       // the name of a month, or the year's total
};

// A value of the kind as a grid shows it; only measured, never shown.
QString TypicalText(TTypical typical);

// Room a header section needs for `title` with the sort arrow beside it.
int TitleWidth(const QHeaderView *header, const QString &title);
// Room a cell of `grid` needs for `text`.
int CellWidth(const QAbstractItemView *grid, const QString &text);
// The width column `logical` of `grid` starts with where no width is stored: its current
// title and a typical value both fit.
int FirstStartWidth(const QTableView *grid, int logical, TTypical typical);

// A column width read from the settings (decimal pixels); 0 when none is stored.
int StoredWidth(const QString &text);
// Gives column `logical` `width` pixels, or its first-start width when `width` is 0.
void SizeColumn(QTableView *grid, int logical, int width, TTypical typical);

// A small grid of fixed rows (a monthly overview: twelve months and the year's total in
// bold), numbers aligned right, nothing selected or edited.
QTableWidget *NewMonthGrid(const QString &name, int columns, QWidget *parent);
// Widens each column of a fixed grid to at least `least` pixels, its title, its cells and a
// `typical` value; a grid of fixed width (a monthly overview) becomes as wide as its shown
// columns.
void FitGridColumns(QTableWidget *grid, const QList<int> &least, const QList<TTypical> &typical);
