/*
 * Presents a flat source model with one extra row 0 in front of it. Row 0's texts come from
 * SetLeadingRow, and source row r appears here as row r + 1. setSourceModel forwards the source's
 * row signals shifted by one, so views keep their rows while the source fetches more, and it turns
 * every other change of shape into a reset. Row 0 is answered from m_leading alone. Every other
 * row is read from the source through mapToSource. The column count is the larger of the source's
 * count and the highest leading column plus one.
 */
#include "app/leadingrowmodel.h"

TLeadingRowModel::TLeadingRowModel(QObject *parent)
    : QAbstractProxyModel(parent)
{
}

void TLeadingRowModel::setSourceModel(QAbstractItemModel *source)
{
    // The reset spans dropping the old connections and taking the new source, so views never see a
    // half-switched model.
    beginResetModel();
    // Connections to a previous source are cut here; otherwise its signals would still shift rows
    // of this model.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        // Rows of the source move one down; everything else that changes its shape resets.
        auto reset = [this] { beginResetModel(); };
        auto resetDone = [this] { endResetModel(); };
        // The parent argument of the row signals is ignored, as the source is flat. For example,
        // inserting source rows 0..2 announces rows 1..3 here.
        m_connections
            << connect(source, &QAbstractItemModel::modelAboutToBeReset, this, reset)
            << connect(source, &QAbstractItemModel::modelReset, this, resetDone)
            << connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, reset)
            << connect(source, &QAbstractItemModel::layoutChanged, this, resetDone)
            << connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this, reset)
            << connect(source, &QAbstractItemModel::columnsInserted, this, resetDone)
            << connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this, reset)
            << connect(source, &QAbstractItemModel::columnsRemoved, this, resetDone)
            << connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                       [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first + 1, last + 1); })
            << connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); })
            << connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                       [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first + 1, last + 1); })
            << connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); })
            << connect(source, &QAbstractItemModel::dataChanged, this,
                       [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                           // Each corner maps through mapFromSource, which adds one to the row; a
                           // corner outside this model's range maps to an invalid index.
                           emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
                       });
    }
    // The reset also ends when the source is null; the model then has only the leading row.
    endResetModel();
}

void TLeadingRowModel::SetLeadingRow(const QMap<int, QVariant> &valuesByColumn)
{
    // The count is taken before m_leading changes, because columnCount reads it.
    const int columnsBefore = columnCount();
    m_leading = valuesByColumn;
    // A new highest key can change the column count, and views only learn of that from a reset;
    // otherwise only row 0's cells are reported as changed. Example: with a 2-column source, keys
    // {0, 3} make 4 columns, and the change from 2 forces a reset.
    if (columnCount() != columnsBefore) {
        beginResetModel();
        endResetModel();
    } else if (columnsBefore > 0) {
        emit dataChanged(index(0, 0), index(0, columnsBefore - 1));
    }
}

int TLeadingRowModel::SourceRow(int row) const
{
    // Row 1 gives source row 0; row 0, negative rows and rows past the end give -1.
    return row >= 1 && row < rowCount() ? row - 1 : -1;
}

QModelIndex TLeadingRowModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex TLeadingRowModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int TLeadingRowModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The leading row is counted even without a source, so the count is never below 1.
    return 1 + (sourceModel() ? sourceModel()->rowCount() : 0);
}

int TLeadingRowModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // With no leading values one column remains, so row 0 can still be shown; otherwise the
    // highest key decides, e.g. keys {1, 4} give 5.
    const int leading = m_leading.isEmpty() ? 1 : m_leading.lastKey() + 1;
    return qMax(leading, sourceModel() ? sourceModel()->columnCount() : 0);
}

bool TLeadingRowModel::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid();
}

QModelIndex TLeadingRowModel::sibling(int row, int column, const QModelIndex &) const
{
    return index(row, column);
}

QVariant TLeadingRowModel::data(const QModelIndex &proxyIndex, int role) const
{
    if (!proxyIndex.isValid())
        return QVariant();
    if (proxyIndex.row() == 0)
        return role == Qt::DisplayRole || role == Qt::EditRole ? m_leading.value(proxyIndex.column()) : QVariant();
    return QAbstractProxyModel::data(proxyIndex, role);
}

Qt::ItemFlags TLeadingRowModel::flags(const QModelIndex &proxyIndex) const
{
    // The leading row can be selected but takes no source flags, so it is never editable.
    if (proxyIndex.isValid() && proxyIndex.row() == 0)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return QAbstractProxyModel::flags(proxyIndex);
}

QModelIndex TLeadingRowModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!sourceModel() || !proxyIndex.isValid() || proxyIndex.row() == 0)
        return QModelIndex();
    return sourceModel()->index(proxyIndex.row() - 1, proxyIndex.column());
}

QModelIndex TLeadingRowModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return QModelIndex();
    // index() checks the shifted row against rowCount, so a source row out of range comes out
    // invalid.
    return index(sourceIndex.row() + 1, sourceIndex.column());
}
