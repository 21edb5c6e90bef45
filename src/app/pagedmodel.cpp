/*
 * Implements the two-statement list model. Open runs the key statement and keeps its first chunk
 * of keys, and fetchMore appends further chunks as a view scrolls. data, record and Value read the
 * wide rows through page, which loads PageRows keys at a time with the prepared row statement and
 * keeps a bounded set of the most recently used pages. rowCount is the number of keys fetched so
 * far, so it grows with each chunk. Open and Clear reset the model and drop every kept page;
 * failures met during the view's calls are kept in m_lastError rather than thrown.
 */
#include "app/pagedmodel.h"
#include "app/datamod_main.h"

#include <QSqlField>

#include <utility>

namespace {
// Builds the text that replaces the row statement's "%1": a count of 3 gives "?,?,?".
QString placeholders(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return text;
}
} // namespace

TPagedQueryModel::TPagedQueryModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// A null integer bound to "IN (?)" matches no key, so the statement returns no rows while its
// record still names every column.
QSqlRecord TPagedQueryModel::layout(const QString &rowsSql) const
{
    // The statement for a key that no row has: just its fields.
    QSqlQuery query = PrepareQuery(rowsSql.arg(placeholders(1)));
    ExecQuery(query, {QVariant(QMetaType::fromType<int>())});
    return query.record();
}

int TPagedQueryModel::fetchKeys(QSqlQuery &query, QList<int> &keys, int count)
{
    int fetched = 0;
    while (fetched < count && query.next()) {
        keys << query.value(0).toInt();
        ++fetched;
    }
    return fetched;
}

void TPagedQueryModel::Open(const TSqlText &keys, const QString &rowsSql, const QString &keyField)
{
    // Everything is read first: a failure leaves the rows shown so far as they are.
    const QSqlRecord fields = rowsSql == m_rowsSql && !m_record.isEmpty() ? m_record : layout(rowsSql);
    QSqlQuery keyQuery = PrepareQuery(keys.Sql);
    ExecQuery(keyQuery, keys.Values);
    QList<int> first;
    const int fetched = fetchKeys(keyQuery, first, KeyChunk);
    // An error while fetching the first keys throws before the reset, so the model keeps its old
    // keys and pages.
    if (keyQuery.lastError().isValid())
        throw EDatabaseError(DatabaseErrorText(keyQuery.lastError()));

    beginResetModel();
    m_keyQuery = std::move(keyQuery);
    // A short first chunk means the statement is exhausted: for example, 100 keys against a
    // KeyChunk of 128 leaves nothing for fetchMore, and finishing the statement releases it.
    m_keysDone = fetched < KeyChunk;
    if (m_keysDone)
        m_keyQuery.finish();
    m_keys = std::move(first);
    // A new row statement text makes page prepare it again, even inside the same transaction.
    if (rowsSql != m_rowsSql)
        m_rowsQueryWork = 0;
    m_rowsSql = rowsSql;
    m_keyField = keyField;
    m_record = fields;
    m_keyColumn = m_record.indexOf(keyField);
    // The kept pages belong to the old keys, so all of them are dropped inside the reset.
    m_pages.clear();
    m_pageUse.clear();
    m_lastError = QSqlError();
    endResetModel();
}

void TPagedQueryModel::Clear()
{
    beginResetModel();
    m_keyQuery = QSqlQuery();
    // Marking the keys as done makes canFetchMore report nothing to fetch for the empty list.
    m_keysDone = true;
    m_keys.clear();
    m_record = QSqlRecord();
    m_rowsSql.clear();
    m_rowsQuery = QSqlQuery();
    m_rowsQueryWork = 0;
    m_keyColumn = -1;
    m_pages.clear();
    m_pageUse.clear();
    endResetModel();
}

int TPagedQueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_keys.size();
}

int TPagedQueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_record.count();
}

bool TPagedQueryModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_keysDone;
}

void TPagedQueryModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_keysDone)
        return;
    QList<int> more;
    const int fetched = fetchKeys(m_keyQuery, more, KeyChunk);
    // A short chunk also ends fetching. A failure is kept for lastError instead of being thrown,
    // because the view is what calls fetchMore.
    if (fetched < KeyChunk) {
        // The end of the list, or the end of the transaction the statement ran in.
        m_keysDone = true;
        if (m_keyQuery.lastError().isValid())
            m_lastError = m_keyQuery.lastError();
        m_keyQuery.finish();
    }
    if (fetched == 0)
        return;
    // A page that ended with the keys fetched so far is read again with the new ones.
    if (m_keys.size() % PageRows != 0) {
        const int partial = m_keys.size() / PageRows;
        m_pages.remove(partial);
        m_pageUse.removeAll(partial);
    }
    // The view is told about the new rows before they are appended, as Qt's row insertion protocol
    // requires.
    beginInsertRows(QModelIndex(), m_keys.size(), m_keys.size() + fetched - 1);
    m_keys << more;
    endInsertRows();
}

const QList<TPagedQueryModel::TRow> &TPagedQueryModel::page(int number) const
{
    // A kept page is moved to the end of m_pageUse to mark it as the most recently used; the check
    // skips the move when it already is.
    const auto kept = m_pages.constFind(number);
    if (kept != m_pages.constEnd()) {
        if (m_pageUse.last() != number) {
            m_pageUse.removeOne(number);
            m_pageUse << number;
        }
        return *kept;
    }

    // The last page may hold fewer than PageRows keys, and mid returns only those.
    const QList<int> keys = m_keys.mid(number * PageRows, PageRows);
    QHash<int, TRow> byKey;
    try {
        const TDataModule_main &main = DataModule_main();
        // The prepared statement is reused only while InTransaction holds and WorkNumber matches
        // the value it was prepared under; outside a transaction it is prepared again for each
        // page.
        if (!main.InTransaction() || m_rowsQueryWork != main.WorkNumber()) {
            m_rowsQuery = PrepareQuery(m_rowsSql.arg(placeholders(PageRows)));
            m_rowsQueryWork = main.InTransaction() ? main.WorkNumber() : 0;
        }
        QSqlQuery &query = m_rowsQuery;
        QVariantList values;
        // The statement always binds PageRows values, so keys 10, 11 and 12 are bound as 10, 11,
        // 12, 12, … up to 64 values.
        for (int i = 0; i < PageRows; ++i)
            values << keys.at(qMin(i, int(keys.size()) - 1));
        ExecQuery(query, values);
        while (query.next()) {
            TRow row(m_record.count());
            for (int column = 0; column < row.size(); ++column)
                row[column] = query.value(column);
            // Rows come back in the database's order, so they are indexed by key here and then
            // laid out below in the order of the keys.
            byKey.insert(row.value(m_keyColumn).toInt(), row);
        }
        if (query.lastError().isValid())
            m_lastError = query.lastError();
        query.finish();
    } catch (const EDatabaseError &error) {
        m_lastError = QSqlError(error.message(), QString(), QSqlError::StatementError);
    }
    // A row deleted since its key was read shows its key only, until the list is reloaded.
    QList<TRow> rows;
    rows.reserve(keys.size());
    for (int key : keys) {
        TRow row = byKey.value(key);
        if (row.isEmpty()) {
            row.resize(m_record.count());
            if (m_keyColumn >= 0)
                row[m_keyColumn] = key;
        }
        rows << row;
    }
    // Evicts the least recently used pages until there is room, so no more than KeptPages (32)
    // pages of up to 64 rows are kept.
    while (m_pageUse.size() >= KeptPages)
        m_pages.remove(m_pageUse.takeFirst());
    m_pageUse << number;
    return *m_pages.insert(number, rows);
}

QVariant TPagedQueryModel::data(const QModelIndex &item, int role) const
{
    if (!item.isValid() || item.row() >= m_keys.size() || item.column() >= m_record.count()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // For example, row 130 is found on page 2 (130 / 64) as row 2 within it (130 % 64).
    return page(item.row() / PageRows).at(item.row() % PageRows).at(item.column());
}

QVariant TPagedQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_record.count()) {
        const QVariant title = m_titles.Of(m_record.fieldName(section));
        return title.isValid() ? title : QVariant(m_record.fieldName(section));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

QSqlRecord TPagedQueryModel::record(int row) const
{
    if (row < 0 || row >= m_keys.size())
        return QSqlRecord();
    // A copy of the field layout is filled with the row's values, so the caller gets the field
    // names and types as well.
    QSqlRecord values = m_record;
    const TRow &fields = page(row / PageRows).at(row % PageRows);
    for (int column = 0; column < values.count(); ++column)
        values.setValue(column, fields.at(column));
    return values;
}

QVariant TPagedQueryModel::Value(int row, const QString &field) const
{
    const int column = FieldColumn(field);
    if (row < 0 || row >= m_keys.size() || column < 0)
        return QVariant();
    return page(row / PageRows).at(row % PageRows).at(column);
}
