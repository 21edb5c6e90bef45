#pragma once
// The rentals lists: what the filter panel finds and how a list is sorted, the two standing
// list models, and the yearly overview of returned rentals.
#include "app/datamod_main.h"
#include "app/listgrid.h"
#include "app/pagedmodel.h"

#include <QHash>
#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>

class TLanguageFile;

// What the filter panel narrows both lists by.
struct TRentFilter
{
    static constexpr int TypeCount = 6;

    // Box n (from 1) stands for the customer type with ID n; unchecked hides the rentals
    // of register customers of that type.
    std::array<bool, TypeCount> CustomerTypes{true, true, true, true, true, true};
    QString Borrower;  // part of a name or company of the borrower or the representative
    QString Goods;     // part of a goods name in any slot
    QString EvidCislo; // the evidence number; a text that no rental's number can be finds nothing
    // The out-now list keeps only the rentals whose planned return has passed (on the clock
    // when the list is opened); the returned list does not change.
    bool Overdue = false;

    bool operator==(const TRentFilter &other) const
    {
        return CustomerTypes == other.CustomerTypes && Borrower == other.Borrower && Goods == other.Goods
               && EvidCislo == other.EvidCislo && Overdue == other.Overdue;
    }
};

// How one list is sorted: a field of the list (the field behind a grid column) and the direction.
struct TRentSort
{
    QString Field = QStringLiteral("EVID_CISLO");
    bool Desc = false;
};

// The rental states of the two lists (RENT.STAV_PUJC).
enum class TRentState { Out = 1, Returned = 0 };

// The 34 fields the list grids show, in column order (the columns of RentsColumnKeys).
extern const QStringList RentsColumnFields;
// What each of them typically shows, for the widths the columns start with.
extern const QList<TTypical> RentsColumnTypical;

// The expression a list field is sorted by; empty for a field that is not sortable.
QString RentSortExpression(const QString &field);
// Whether the lists can be sorted by a field.
bool RentSortable(const QString &field);

// The lists' titles by field as the language file gives them ("RentsColumn"), and as the
// lists show them: the currency in the totals' titles.
QHash<QString, QString> RentsTitleTemplates(const TLanguageFile &file);
QHash<QString, QString> RentsColumnTitles(const QHash<QString, QString> &templates);

// The statement of the list rows for given rental IDs: every RENT column, the nine columns of
// each of the 15 slots, the customer record's columns and the two user names, with "%1" for
// the IDs (see TPagedQueryModel).
QString RentRowsSql();

// The rentals a filter finds, worked out once for both lists (out now and returned).
//
// Each list walks an index in its sort order (on RENT for the rental's own columns, on the
// helper table RENT_SORT for the columns that come from other tables) and tests every rental
// it passes against the filter, until it has a screenful. That is quick when many rentals
// match. A search text that finds few rentals would have the walk pass them all, so the
// rentals each search text finds (through the goods, the slots, the customers and the typed-in
// names, into the temporary table RENT_MATCH) are counted first: when they are at most
// SmallSearch in a list, that list is made of them, sorted.
class TRentSearch
{
public:
    // A search text whose rentals in a list are at most this many is answered from them.
    static int SmallSearch;

    // Collects the rentals the filter's search texts find. Throws EDatabaseError.
    explicit TRentSearch(const TRentFilter &filter);
    // Takes them out of the shared transaction again: open the lists while it exists.
    ~TRentSearch();
    TRentSearch(const TRentSearch &) = delete;
    TRentSearch &operator=(const TRentSearch &) = delete;

    const TRentFilter &Filter() const { return m_filter; }
    // The key statement of one list (rental IDs in the order of the sort); a sort field that
    // is not on the list sorts by evidence number. Rentals without goods in slot 1 are never
    // listed.
    TSqlText KeySql(TRentState state, const TRentSort &sort) const;
    // Whether the list of a state is made from the collected rentals of one search (true) or
    // walks its index (false).
    bool FromFoundRentals(TRentState state) const { return driver(state) > 0; }

private:
    // The searches (the KIND of their rentals in RENT_MATCH), and what is found on the way.
    enum TKind { Goods = 1, Borrower = 2, EvidCislo = 3 };
    enum TPart { GoodsFound = 11, CustomersFound = 12, NamesFound = 13 };
    struct TFound
    {
        bool Active = false;   // the search is given
        bool Nothing = false;  // its text can be in no rental
        int Count[2] = {0, 0}; // rentals found, by STAV_PUJC
        bool Complete[2] = {false, false};
    };
    void collect(TKind kind);
    // The search whose rentals make the list of a state; 0 for none.
    int driver(TRentState state) const;
    // The conditions on the rental A of a list for every part of the filter but `except`.
    void appendConditions(TSqlText &statement, int except, TRentState state) const;

    TRentFilter m_filter;
    TFound m_found[4];
    bool m_savepoint = false;
};

// A rentals list: opened for a search, a state and a sort, reopened with them. Dates show as
// in the program's date form (DateTimeText), the total price with two decimals.
class TRentListModel : public TPagedQueryModel
{
    Q_OBJECT
public:
    explicit TRentListModel(QObject *parent = nullptr);

    // Opens the list in the shared transaction. Throws EDatabaseError.
    void Open(const TRentSearch &search, TRentState state, const TRentSort &sort);
    // Runs the search again and opens the list as it was last opened; nothing when it never was.
    void Reopen();
    // Opens the rentals of a key statement of the caller's own (a goods item's history);
    // Reopen leaves such a list as it is. Throws EDatabaseError.
    void OpenKeys(const TSqlText &keys);
    void Close() { Clear(); }
    // Whether it was opened (a closed list keeps what it was opened with, for Reopen).
    bool HasStatement() const { return m_opened; }
    const TRentFilter &Filter() const { return m_filter; }
    TRentState State() const { return m_state; }
    const TRentSort &Sort() const { return m_sort; }
    // The key statement it was last opened with.
    const TSqlText &Statement() const { return m_statement; }

    // Whether the rental on a row is out and its planned return has passed.
    bool Overdue(int row) const;
    // Rentals overdue are drawn in the colour of the settings with a mark by their number.
    QVariant data(const QModelIndex &item, int role = Qt::DisplayRole) const override;

private:
    bool m_opened = false;
    TRentFilter m_filter;
    TRentState m_state = TRentState::Out;
    TRentSort m_sort;
    TSqlText m_statement;
};

// The two standing list queries of the rentals group: reopened by every reload with one
// search for both. Created as a child of the connection module, which reopens it.
class TRentLists : public QObject, public TQueryGroup
{
    Q_OBJECT
public:
    explicit TRentLists(TDataModule_main &main);

    TRentListModel *IBQVypujckyP; // out now
    TRentListModel *IBQVypujckyV; // returned

    void OpenQueries() override;
    void CloseQueries() override;
};

// Returned rentals of one year by month of their end.
struct TRentOverview
{
    std::array<double, 12> Sums{};
    std::array<int, 12> Counts{};
    double TotalSum() const;
    int TotalCount() const;
};

TRentOverview RentOverview(int year);

// The year of the earliest end of a returned rental; 0 when there is none.
int EarliestReturnedYear();

// The years the overview offers: from the earliest year with returned rentals (not before
// 2000) to `currentYear`; just `currentYear` when there are none.
QList<int> OverviewYears(int earliestYear, int currentYear);
// The years the overviews offer today.
QList<int> ReturnedYears();

// --- the rentals of one goods item

// The key statement of the rentals that hold the item in any slot, each once however many
// slots hold it: the out-now ones when `out`, the returned ones when `returned`, sorted as
// the lists sort. The rentals come from the item's slot rows (RENT_SLOT), few enough to sort.
TSqlText GoodsRentKeySql(int goodsId, bool out, bool returned, const TRentSort &sort);

// How many rentals out now and returned hold the item.
struct TGoodsRentCounts
{
    int Out = 0;
    int Returned = 0;
};
TGoodsRentCounts GoodsRentCounts(int goodsId);

// Returned rentals holding the item by the month of their end in `year`.
std::array<int, 12> GoodsMonthCounts(int goodsId, int year);
