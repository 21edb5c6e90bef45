#pragma once
// A list model whose cost is the rows on screen, whatever the table's size.
//
// Every list window of the program (rentals, goods, customers, invoices) shows it this way.
// The model runs two statements:
//  - the key statement selects the keys of the list's rows (an integer ID in its first
//    column), filtered and in the list's order. Write it so that the database answers it by
//    walking an index in that order and stops after the rows asked for (a compound index whose
//    first columns are compared with "=" and whose next column is the ORDER BY column), or by
//    sorting a small set found through indexes. Check it with SET PLAN ON and SET STATS ON in
//    isql on a large database: fetching its first hundred rows must not read the whole table.
//  - the row statement selects the rows the grid shows for given keys: its text holds "%1"
//    where the model puts one "?" per key ("… WHERE A.ID IN (%1)"), and its column `keyField`
//    is the key.
// Keys are fetched in chunks as the view scrolls (canFetchMore/fetchMore); the wide rows of a
// page of keys are read only when a view asks for one of them, and only a bounded number of
// pages is kept. The row statement is prepared once per transaction with room for a whole
// page of keys (a shorter page repeats its last key). Both statements run in the program's shared transaction; when it ends (a
// commit), no further keys come until the list is opened again, which the reload that every
// change brings does.
//
//   TPagedQueryModel goods;
//   goods.Open({"SELECT G.ID FROM GOODS G WHERE G.ID_TYP = ? ORDER BY G.NAZEV", {type}},
//              "SELECT G.*, T.TYP FROM GOODS G LEFT JOIN TYPE_GOOD T ON T.ID = G.ID_TYP WHERE G.ID IN (%1)",
//              "ID");
//   view->setModel(&goods);
#include "app/listmodel.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

// A statement with its values, bound in order.
struct TSqlText
{
    QString Sql;
    QVariantList Values;
};

class TPagedQueryModel : public QAbstractTableModel, public TListModel
{
    Q_OBJECT
public:
    static constexpr int KeyChunk = 128; // keys fetched at a time
    static constexpr int PageRows = 64;  // wide rows read at a time
    static constexpr int KeptPages = 32; // wide rows kept: at most KeptPages * PageRows

    explicit TPagedQueryModel(QObject *parent = nullptr);

    // Runs the key statement and fetches the first keys; the rows it showed so far stay when
    // it fails (throws EDatabaseError).
    void Open(const TSqlText &keys, const QString &rowsSql, const QString &keyField);
    // Empties the list (no columns either).
    void Clear();

    // The fields of the row statement, without values (empty before the first opening).
    QSqlRecord record() const { return m_record; }
    QSqlRecord Fields() const override { return m_record; }
    // A row's fields with their values (empty when there is no such row).
    QSqlRecord record(int row) const;
    // The model column of a field (-1 when there is none).
    int FieldColumn(const QString &field) const { return m_record.indexOf(field); }
    // The value of a field on a row (an invalid value when there is no such row).
    QVariant Value(int row, const QString &field) const override;
    // The key of a row (0 when there is no such row) and the row of a key among the rows
    // fetched so far (-1 when it is not among them).
    int Key(int row) const override { return row >= 0 && row < m_keys.size() ? m_keys.at(row) : 0; }
    int KeyRow(int key) const override { return m_keys.indexOf(key); }
    // Column titles by field name (a field without one is titled by its name).
    void SetTitles(const QHash<QString, QString> &titles) override { m_titles.Set(this, titles); }
    // The row statement it was opened with ("%1" where the keys' "?" go).
    QString RowsSql() const { return m_rowsSql; }
    // The last failure while fetching keys or reading rows (shown rows end there).
    QSqlError lastError() const { return m_lastError; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &item, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

private:
    using TRow = QList<QVariant>;
    // Appends up to `count` keys from the key statement; returns how many came.
    int fetchKeys(QSqlQuery &query, QList<int> &keys, int count);
    // The rows of page `page`, read when they are not kept.
    const QList<TRow> &page(int page) const;
    QSqlRecord layout(const QString &rowsSql) const;

    TColumnTitles m_titles;
    QSqlQuery m_keyQuery;
    bool m_keysDone = true;
    QList<int> m_keys;
    QString m_rowsSql, m_keyField;
    QSqlRecord m_record;
    int m_keyColumn = -1;
    mutable QHash<int, QList<TRow>> m_pages;
    mutable QList<int> m_pageUse; // the most recently used page last
    mutable QSqlError m_lastError;
    // The row statement prepared for PageRows keys, kept while the shared transaction runs
    // (preparing the wide statement costs more than running it).
    mutable QSqlQuery m_rowsQuery;
    mutable quint64 m_rowsQueryWork = 0;
};
