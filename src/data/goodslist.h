#pragma once
// The goods list: the statement built from the filter panel and the sort, the standing
// list query with its counts, the two top-ten charts and the items whose control is due.
#include "app/chartview.h"
#include "app/datamod_main.h"
#include "app/listmodel.h"
#include "app/registerlook.h"
#include "data/rentlist.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSqlQueryModel>
#include <QString>
#include <QStringList>

// What the filter panel narrows the list by.
struct TGoodsFilter
{
    QSet<int> HiddenStates; // IDs of the goods states whose box is cleared
    QSet<int> HiddenTypes;  // the same for the goods types
    QString Search;         // part of the name, the production number or the identification number
};

// How the list is sorted: a field of the list and the direction.
struct TGoodsSort
{
    QString Field = QStringLiteral("NAZEV");
    bool Desc = false;
};

// The 17 fields the list's governed columns show, in column order (the columns of
// GoodsColumnKeys).
extern const QStringList GoodsColumnFields;
// What each of them typically shows, for the widths the columns start with.
extern const QList<TTypical> GoodsColumnTypical;

// The expression a list field is sorted by; empty for a field that is not sortable.
QString GoodsSortExpression(const QString &field);

// The list statement: every item with a type and a state that the filter lets through,
// sorted by the field (texts in the database's Czech order), then by ID. A sort field that
// is not sortable sorts by name. Each row carries the item's ID, ID_TYP and ID_STAV, the
// fields of the grid (TYP and STAV being the names of its type and state), and BARVA and
// BARVA1, the colours of its type and state. The long texts (description, notes, …) stay out:
// the sort and the first screen do not carry them.
TSqlText GoodsListSql(const TGoodsFilter &filter, const TGoodsSort &sort);

// The list query of the goods window: fetches its rows as the view shows them, draws the
// rented marks and the type and state colours, and can be reopened with its last statement.
class TGoodsListModel : public QSqlQueryModel, public TListModel
{
    Q_OBJECT
public:
    explicit TGoodsListModel(QObject *parent = nullptr);

    // Executes the statement in the shared transaction and keeps it for Reopen().
    // Throws EDatabaseError.
    void Open(const TSqlText &statement);
    // Executes the last statement again; nothing when none was opened yet.
    void Reopen();
    void Close() { clear(); }
    bool HasStatement() const { return !m_statement.Sql.isEmpty(); }
    const TSqlText &Statement() const { return m_statement; }

    // The model column of a field of the list (-1 while closed).
    int FieldColumn(const QString &field) const { return record().indexOf(field); }
    QSqlRecord Fields() const override { return record(); }
    QVariant Value(int row, const QString &field) const override;
    int Key(int row) const override { return Value(row, QStringLiteral("ID")).toInt(); }
    int KeyRow(int key) const override;
    void SetTitles(const QHash<QString, QString> &titles) override { m_titles.Set(this, titles); }

    QVariant data(const QModelIndex &item, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void findColumns();
    QVariant background(int row) const;

    TSqlText m_statement;
    TColumnTitles m_titles;
    int m_pujceni = -1, m_barva = -1, m_barva1 = -1, m_vydelano = -1;
    QSet<int> m_wholeAmounts; // the tariff prices and the deposit
    QSet<int> m_numberColumns;
    TRowColours m_colors;
};

// The standing goods list of the goods group (`IBQZbozi`) with the two counts the window
// shows: reopened with its statement by every reload. Created as a child of the connection
// module, which reopens it.
class TGoodsLists : public QObject, public TQueryGroup
{
    Q_OBJECT
public:
    explicit TGoodsLists(TDataModule_main &main);

    TGoodsListModel *IBQZbozi;

    // Opens the list for the filter and the sort and counts it. Throws EDatabaseError.
    void Open(const TGoodsFilter &filter, const TGoodsSort &sort);
    // Every item (`IBQZboziAll`), whatever the filter; and the items the filter lets through.
    int TotalCount() const { return m_total; }
    int FilteredCount() const { return m_filtered; }

    void OpenQueries() override;
    void CloseQueries() override;

signals:
    // The list and the counts were opened anew (or closed).
    void Reopened();

private:
    void count();

    TSqlText m_countStatement;
    int m_total = 0;
    int m_filtered = 0;
};

// One bar of a top-ten chart.
using TGoodsChartItem = TTopTenItem; // Name: the item's name

enum class TGoodsChart { PocetPujc, Vydelano };

// The ten items rented most often or that earned most, the largest first (of equal ones the
// lowest ID first; no value counts as 0): all items, or only those `filter` lets through when
// it is given.
QList<TGoodsChartItem> GoodsTopTen(TGoodsChart chart, const TGoodsFilter *filter);

// An item with a control date.
struct TGoodsControl
{
    int Id = 0;
    QString Nazev;
    QDateTime Date;
};

// The items whose control `control` (1 or 2) is dated before `until`, the earliest first.
QList<TGoodsControl> GoodsControlsDue(int control, const QDateTime &until);

// The due inspections: one row per control (1 or 2) of an item that is overdue or falls
// within the reminder's days. Fields: ID, KOD1, NAZEV, KONTROLA (1 or 2), POPIS (the
// control's text), DATUM (its date) and DNY (days from today to it, negative when overdue).
extern const QStringList InspectionColumnFields; // KOD1, NAZEV, POPIS, DATUM, DNY
extern const QList<TTypical> InspectionColumnTypical;

// What the inspections list shows: the controls dated up to `remindDays` days after `today`,
// those whose item's name or codes or whose control text contain `search` (letter case and
// diacritics ignored), sorted by `sort` (a field of InspectionColumnFields; the date when it
// is none), then by item and control.
TSqlText InspectionsSql(const QDate &today, int remindDays, const QString &search, const TGoodsSort &sort);

// The standing inspections list of the goods group: reopened with its statement by every
// reload. Created as a child of the connection module.
class TInspectionLists : public QObject, public TQueryGroup
{
    Q_OBJECT
public:
    explicit TInspectionLists(TDataModule_main &main);

    TGoodsListModel *IBQKontroly;

    // Opens the list. Throws EDatabaseError.
    void Open(const QDate &today, int remindDays, const QString &search, const TGoodsSort &sort);
    int Count() const { return m_count; }

    void OpenQueries() override;
    void CloseQueries() override;

signals:
    void Reopened();

private:
    void count();

    TSqlText m_countStatement;
    int m_count = 0;
};

// The goods states and goods types by ID (the filter panel's boxes).
QMap<int, QString> GoodsStateNames();
QMap<int, QString> GoodsTypeNames();
