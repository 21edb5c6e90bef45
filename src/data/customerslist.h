#pragma once
// The customers list: the statements built from the filter panel and the sort, the standing
// list model with its counts, and the two top-ten charts.
#include "app/chartview.h"
#include "app/datamod_main.h"
#include "app/listgrid.h"
#include "app/pagedmodel.h"
#include "app/registerlook.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

// What the filter panel narrows the list by.
struct TCustomersFilter
{
    QSet<int> HiddenTypes;   // IDs of the customer types whose box is cleared
    bool OnlyRented = false; // only customers with a rental out now
    QString Search;          // part of the name, company, IČO, a telephone or the e-mail
};

// How the list is sorted: a field of the list and the direction.
struct TCustomersSort
{
    QString Field = QStringLiteral("JMENO");
    bool Desc = false;
};

// The 20 fields the list's governed columns show, in column order (the columns of
// CustomersColumnKeys).
extern const QStringList CustomersColumnFields;
// What each of them typically shows, for the widths the columns start with.
extern const QList<TTypical> CustomersColumnTypical;

// The expression a list field is sorted by; empty for a field that is not sortable.
QString CustomersSortExpression(const QString &field);

// The key statement of the list: the IDs of the register customers with a type (ID_TYP above
// 0) that the filter lets through, sorted by the field (texts in the database's Czech order),
// then by ID, both in the sort's direction. A field that is not sortable sorts by name.
// Without a search every column but the type's name is walked through an index on
// (column, ID); with one, the customers found are sorted.
TSqlText CustomersKeySql(const TCustomersFilter &filter, const TCustomersSort &sort);
// The same, walking the sort column's index (`walkIndex`) or sorting the customers found.
TSqlText CustomersKeySql(const TCustomersFilter &filter, const TCustomersSort &sort, bool walkIndex);

// The statement of the list rows for given customer IDs: every CUSTOMERS column, the type's
// TYP and BARVA, and FULLNAME (name, a space, company), with "%1" for the IDs.
QString CustomersRowsSql();

// The list model of the customers window: rental-out marks, type colours, the earnings with
// two decimals, column titles by field. The raw values stay readable as Qt::EditRole.
class TCustomersListModel : public TPagedQueryModel
{
    Q_OBJECT
public:
    explicit TCustomersListModel(QObject *parent = nullptr);

    // Opens the list in the shared transaction and keeps the statement. Throws EDatabaseError.
    void Open(const TSqlText &keys);
    void Close() { Clear(); }
    bool HasStatement() const { return !m_statement.Sql.isEmpty(); }
    const TSqlText &Statement() const { return m_statement; }

    QVariant data(const QModelIndex &item, int role = Qt::DisplayRole) const override;

private:
    void findColumns();
    QVariant background(int row) const;

    TSqlText m_statement;
    int m_aktPujc = -1, m_barva = -1, m_vydelano = -1;
    QSet<int> m_numberColumns;
    TRowColours m_colors;
};

// The standing customers list of the customers group (`IBCustomers`) with the counts the
// window shows: reopened with its statement by every reload. Created as a child of the
// connection module, which reopens it.
class TCustomersLists : public QObject, public TQueryGroup
{
    Q_OBJECT
public:
    // A search that finds at most this many customers has them sorted; one that finds more
    // walks the sort column's index.
    static int SmallSearch;

    explicit TCustomersLists(TDataModule_main &main);

    TCustomersListModel *IBCustomers;

    // Opens the list for the filter and the sort and counts it. Throws EDatabaseError.
    void Open(const TCustomersFilter &filter, const TCustomersSort &sort);
    // Every register customer with a type (`IBCustomersAll`), whatever the filter; and the
    // customers the filter lets through.
    int TotalCount() const { return qMax(0, m_total); }
    int FilteredCount() const { return m_filtered; }

    void OpenQueries() override;
    void CloseQueries() override;

signals:
    // The list and the counts were opened anew (or closed).
    void Reopened();

private:
    void countFiltered();

    TSqlText m_countStatement;
    bool m_unfiltered = true;
    bool m_opened = false;
    TCustomersFilter m_filter; // what it was last opened with, for the reloads
    TCustomersSort m_sort;
    TCustomersFilter m_found; // the last search since the last reload, and whether it found few
    bool m_fewFound = false;
    int m_total = -1; // not counted since the last reload
    int m_filtered = 0;
};

// One bar of a top-ten chart.
using TCustomersChartItem = TTopTenItem; // Name: name, a space, company

enum class TCustomersChart { PocetPronajmu, Vydelano };

// The ten customers with most rentals or who brought most money, the largest first (of equal
// ones the lowest ID first, customers without a value last): all customers, or only those
// `filter` lets through when it is given.
QList<TCustomersChartItem> CustomersTopTen(TCustomersChart chart, const TCustomersFilter *filter);
