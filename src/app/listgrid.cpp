/*
 * Builds and sizes the grids the lists show. NewListGrid sets up a read-only grid where one whole
 * row is selected at a time. SizeColumn gives a column its stored width or, when StoredWidth found
 * none, the FirstStartWidth: the larger of the title with its sort arrow (TitleWidth) and a sample
 * value of the column's TTypical kind (CellWidth of TypicalText). NewMonthGrid builds a fixed
 * 13-row grid whose height matches its rows, and FitGridColumns widens its columns by the same
 * measures and can fix its width to the shown columns.
 */
#include "app/listgrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>

QTableView *NewListGrid(const QString &name, QAbstractItemModel *model, QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->setIconSize(QSize(16, 16));
    grid->verticalHeader()->hide();
    // Room for the 16-pixel icons some lists show.
    grid->verticalHeader()->setDefaultSectionSize(qMax(grid->fontMetrics().height() + 6, 20));
    QHeaderView *header = grid->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(16);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return grid;
}

QString TypicalText(TTypical typical)
{
    // Each kind returns a fixed sample text, and only its measured width matters. Icon has no
    // text; its width comes from the icon size in FirstStartWidth.
    switch (typical) {
    case TTypical::Icon:
        return QString();
    case TTypical::Count:
        return QStringLiteral("12 345");
    case TTypical::Number:
        return QStringLiteral("20261234");
    case TTypical::Amount:
        return QStringLiteral("12 345,00");
    case TTypical::Percent:
        return QStringLiteral("12,5");
    case TTypical::Date:
        return QStringLiteral("13.12.2026");
    case TTypical::DateTime:
        return QStringLiteral("13.12.2026 14:30");
    case TTypical::GoodsName:
        return QStringLiteral("Sekačka Honda HRX 537");
    case TTypical::CodeName:
        return QStringLiteral("Stavební stroje");
    case TTypical::Code:
        return QStringLiteral("HRX537-2026-081");
    case TTypical::PersonName:
        return QStringLiteral("Jaroslava Nováková");
    case TTypical::CompanyName:
        return QStringLiteral("Stavby Novák s.r.o.");
    case TTypical::CompanyId:
        return QStringLiteral("12345678");
    case TTypical::VatId:
        return QStringLiteral("CZ12345678");
    case TTypical::Street:
        return QStringLiteral("Komenského");
    case TTypical::HouseNumber:
        return QStringLiteral("1234/56");
    case TTypical::Town:
        return QStringLiteral("Hradec Králové");
    case TTypical::PostCode:
        return QStringLiteral("500 02");
    case TTypical::BirthNumber:
        return QStringLiteral("860101/1234");
    case TTypical::IdCard:
        return QStringLiteral("123456789");
    case TTypical::Phone:
        return QStringLiteral("+420 777 123 456");
    case TTypical::Email:
        return QStringLiteral("jan.novak@seznam.cz");
    case TTypical::Web:
        return QStringLiteral("www.stavby-novak.cz");
    case TTypical::UserName:
        return QStringLiteral("Jana Nováková");
    case TTypical::Month:
        return QStringLiteral("Listopad");
    }
    // This is reached only for a value outside the enumeration.
    return QString();
}

int TitleWidth(const QHeaderView *header, const QString &title)
{
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The larger of the current height and the hinted one, so a header not yet laid out still gets
    // its hinted height. Example: a margin of 3, a height of 24 and a 50-pixel title give 50 + 12
    // + 12 + 2 = 76.
    const int height = qMax(header->height(), header->sizeHint().height());
    // A margin on each side of the title; the sort arrow takes half the height and a margin
    // on each of its sides.
    return header->fontMetrics().horizontalAdvance(title) + 4 * margin + height / 2 + 2;
}

int CellWidth(const QAbstractItemView *grid, const QString &text)
{
    // The item delegate keeps this margin on each side of a cell's text, and a grid line.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    // Example: a focus margin of 2 makes the margin 3, so a 40-pixel text needs 40 + 6 + 2 = 48.
    return grid->fontMetrics().horizontalAdvance(text) + 2 * margin + 2;
}

int FirstStartWidth(const QTableView *grid, int logical, TTypical typical)
{
    const QString title = grid->model()->headerData(logical, Qt::Horizontal).toString();
    // An icon column measures the empty-text margins plus the grid's icon width, which is 16
    // pixels for grids from NewListGrid.
    const int cell = typical == TTypical::Icon ? CellWidth(grid, QString()) + grid->iconSize().width()
                                               : CellWidth(grid, TypicalText(typical));
    // The title is read from the model's header at the time of the call, so titles must be set
    // before columns are sized.
    return qMax(TitleWidth(grid->horizontalHeader(), title), cell);
}

int StoredWidth(const QString &text)
{
    bool ok = false;
    // Whitespace around the number is dropped. Text that is not a whole number, zero and negative
    // widths all give 0, meaning no stored width; " 120 " gives 120.
    const int width = text.trimmed().toInt(&ok);
    return ok && width > 0 ? width : 0;
}

void SizeColumn(QTableView *grid, int logical, int width, TTypical typical)
{
    // Any width of 0 or less falls back to the first-start width.
    grid->horizontalHeader()->resizeSection(logical, width > 0 ? width : FirstStartWidth(grid, logical, typical));
}

QTableWidget *NewMonthGrid(const QString &name, int columns, QWidget *parent)
{
    // Twelve month rows and a total row, which is the last one and the one made bold.
    constexpr int rows = 13;
    auto *grid = new QTableWidget(rows, columns, parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            auto *cell = new QTableWidgetItem;
            // The first column holds the row's label and stays left-aligned; the others hold
            // numbers.
            if (column > 0)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (row == rows - 1) {
                QFont bold = cell->font();
                bold.setBold(true);
                cell->setFont(bold);
            }
            grid->setItem(row, column, cell);
        }
    // Every row and column shows: the grid is as large as its cells.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height adds the header, thirteen rows of the default height and the frame at top and
    // bottom; with the scroll bars off, this shows every row.
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height()
                         + rows * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth());
    return grid;
}

void FitGridColumns(QTableWidget *grid, const QList<int> &least, const QList<TTypical> &typical)
{
    QHeaderView *header = grid->horizontalHeader();
    // What the cells now show (the view's own measure, public where it is declared).
    const QAbstractItemView *cells = grid;
    int shown = 2 * grid->frameWidth();
    for (int column = 0; column < grid->columnCount(); ++column) {
        const QTableWidgetItem *title = grid->horizontalHeaderItem(column);
        // QList::value gives 0 past the end of `least`, so columns beyond a short list get no
        // minimum. 2 pixels are added to the cells' own hint.
        int width = qMax(least.value(column), cells->sizeHintForColumn(column) + 2);
        width = qMax(width, TitleWidth(header, title ? title->text() : QString()));
        // Columns past the end of `typical` count as Icon, whose empty sample adds only the cell
        // margins.
        width = qMax(width, CellWidth(grid, TypicalText(typical.value(column, TTypical::Icon))));
        grid->setColumnWidth(column, width);
        // Hidden columns still get their width but are not added to the total.
        if (!grid->isColumnHidden(column))
            shown += width;
    }
    // Only a grid with the horizontal scroll bar off, as NewMonthGrid makes it, is fixed to the
    // total; other grids keep their width and scroll.
    if (grid->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        grid->setFixedWidth(shown);
}
