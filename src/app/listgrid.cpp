#include "app/listgrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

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
