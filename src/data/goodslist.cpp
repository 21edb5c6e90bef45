/*
 * Builds the SQL for the goods list, the due-inspections list, the top-ten charts, the due
 * controls and the state and type names, each as a TSqlText whose Values follow its placeholders
 * in order. TGoodsListModel runs such a statement, keeps it for Reopen() and formats the cells: it
 * finds the column indexes it formats by after every reset. TGoodsLists and TInspectionLists
 * register with the data module's goods group. They pair the list statement with a COUNT statement
 * built from the same filter, re-run both on each OpenQueries() and emit Reopened() after every
 * open, reopen or close.
 */
#include "data/goodslist.h"
#include "app/amount.h"
#include "app/datetext.h"
#include "app/searchtext.h"
#include "data/datmod_znozi.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Inner joins: an item whose type or state row is missing is never listed. The text ends in a
// space, so callers append " AND …" conditions and "ORDER BY" directly.
const QString fromText = QStringLiteral(
    "FROM GOODS A JOIN TYPE_GOOD B ON A.ID_TYP=B.ID JOIN STATE_GOOD C ON A.ID_STAV=C.ID WHERE A.ID>0 ");

// The sortable fields and what they sort by.
const QHash<QString, QString> &sortExpressions()
{
    // Built once, on the first call. Each field first maps to its own A column; TYP and STAV are
    // then overwritten so they sort by the joined names. Thus "NAZEV" gives "A.NAZEV" and "TYP"
    // gives "B.TYP", and an unknown field gives an empty string through value().
    static const QHash<QString, QString> expressions = [] {
        QHash<QString, QString> map;
        for (const QString &field : GoodsColumnFields)
            map.insert(field, QStringLiteral("A.") + field);
        map.insert(QStringLiteral("TYP"), QStringLiteral("B.TYP"));
        map.insert(QStringLiteral("STAV"), QStringLiteral("C.STAV"));
        return map;
    }();
    return expressions;
}

// " AND A.column NOT IN (?, …) " for the codes hidden, in ID order.
void appendHidden(TSqlText &statement, const QString &column, const QSet<int> &hidden)
{
    if (hidden.isEmpty())
        return;
    // Sorting makes one set always give the same SQL text and value order, whatever the hash
    // order. For example, hidden {5, 2} on A.ID_STAV gives " AND A.ID_STAV NOT IN (?,?) " with the
    // values 2 and 5 bound.
    QList<int> ids(hidden.begin(), hidden.end());
    std::sort(ids.begin(), ids.end());
    QStringList marks;
    for (int id : ids) {
        marks << QStringLiteral("?");
        statement.Values << id;
    }
    statement.Sql += QStringLiteral(" AND %1 NOT IN (%2) ").arg(column, marks.join(QLatin1Char(',')));
}

// The conditions of the filter after "WHERE A.ID>0".
void appendFilter(TSqlText &statement, const TGoodsFilter &filter)
{
    // Each call appends its values as it writes its placeholders: states, then types, then the
    // search. A different order here would bind the values to the wrong places.
    appendHidden(statement, QStringLiteral("A.ID_STAV"), filter.HiddenStates);
    appendHidden(statement, QStringLiteral("A.ID_TYP"), filter.HiddenTypes);
    if (filter.Search.isEmpty())
        return;
    // A text no stored value can contain finds nothing and is not sent.
    if (!SearchTextFits(filter.Search)) {
        // Keeps the statement valid while it returns no rows, and the count becomes 0.
        statement.Sql += QStringLiteral(" AND 1=0 ");
        return;
    }
    AppendGoodsSearch(statement, QStringLiteral("A"), filter.Search);
}

TSqlText countSql(const TGoodsFilter &filter)
{
    // Same FROM and the same filter as GoodsListSql, so FilteredCount matches the rows the list
    // shows.
    TSqlText statement{QStringLiteral("SELECT COUNT(*) ") + fromText, {}};
    appendFilter(statement, filter);
    return statement;
}

int countOf(const TSqlText &statement)
{
    QSqlQuery query = PrepareQuery(statement.Sql);
    ExecQuery(query, statement.Values);
    // A query with no row gives 0.
    return query.next() ? query.value(0).toInt() : 0;
}
} // namespace

// Index-aligned with GoodsColumnTypical: 17 entries in each, in column order.
const QStringList GoodsColumnFields = {"PUJCENI", "TYP",   "STAV",   "NAZEV",      "PUJCENO_OD", "PUJCENO_DO",
                                       "REZERVACE", "KOD1", "KOD2",  "CENA1",      "CENA2",      "CENA3",
                                       "ZALOHA",  "POCET_PUJC", "VYDELANO", "KONTROLA1", "KONTROLA2"};

const QList<TTypical> GoodsColumnTypical = {
    TTypical::Icon,   TTypical::CodeName, TTypical::CodeName, TTypical::GoodsName, TTypical::DateTime, TTypical::DateTime,
    TTypical::Count,  TTypical::Code,     TTypical::Code,     TTypical::Amount,    TTypical::Amount,   TTypical::Amount,
    TTypical::Amount, TTypical::Count,    TTypical::Amount,   TTypical::Date,      TTypical::Date};

QString GoodsSortExpression(const QString &field)
{
    return sortExpressions().value(field);
}

TSqlText GoodsListSql(const TGoodsFilter &filter, const TGoodsSort &sort)
{
    // The columns the grid shows and those its cells and commands need; the long texts
    // (description, accessories, notes, photo path) stay out of the sort and the fetch.
    static const QString columns = [] {
        // The IDs come first for Key(), KeyRow() and commands. TYP and STAV are left out of A
        // because the grid shows the names from B and C.
        QStringList list = {QStringLiteral("A.ID"), QStringLiteral("A.ID_TYP"), QStringLiteral("A.ID_STAV")};
        for (const QString &field : GoodsColumnFields)
            if (field != QLatin1String("TYP") && field != QLatin1String("STAV"))
                list << QStringLiteral("A.") + field;
        return list.join(QStringLiteral(", "));
    }();
    // The state's colour is renamed BARVA1 so it does not clash with the type's BARVA.
    // findColumns() and background() look both up by these names.
    TSqlText statement{QStringLiteral("SELECT ") + columns + QStringLiteral(", B.TYP, B.BARVA, C.STAV, C.BARVA AS BARVA1 ") + fromText, {}};
    appendFilter(statement, filter);
    QString orderBy = GoodsSortExpression(sort.Field);
    // A field that is not sortable, or an empty one, falls back to the name.
    if (orderBy.isEmpty())
        orderBy = GoodsSortExpression(QStringLiteral("NAZEV"));
    const QString direction = sort.Desc ? QStringLiteral(" DESC") : QString();
    // The ID, in the same direction, breaks ties so the order is total. For example, {PUJCENO_DO,
    // Desc} ends with "ORDER BY A.PUJCENO_DO DESC, A.ID DESC".
    statement.Sql += QStringLiteral("ORDER BY ") + orderBy + direction + QStringLiteral(", A.ID") + direction;
    return statement;
}

// --- TGoodsListModel

TGoodsListModel::TGoodsListModel(QObject *parent)
    : QSqlQueryModel(parent)
{
    // The indexes are looked up again after every reset, since one model class serves both the
    // goods list and the inspections list. A field missing from the statement gets -1.
    connect(this, &QAbstractItemModel::modelReset, this, &TGoodsListModel::findColumns);
}

void TGoodsListModel::Open(const TSqlText &statement)
{
    // m_statement is replaced only after the open succeeds. If OpenQueryModel throws, Reopen()
    // keeps the previous statement.
    OpenQueryModel(this, statement.Sql, statement.Values);
    m_statement = statement;
}

void TGoodsListModel::Reopen()
{
    if (HasStatement())
        Open(m_statement);
}

void TGoodsListModel::findColumns()
{
    const QSqlRecord fields = record();
    m_pujceni = fields.indexOf(QStringLiteral("PUJCENI"));
    m_barva = fields.indexOf(QStringLiteral("BARVA"));
    m_barva1 = fields.indexOf(QStringLiteral("BARVA1"));
    m_vydelano = fields.indexOf(QStringLiteral("VYDELANO"));
    // DNY is a column of the inspections statement only. These column indexes get the number look
    // in data().
    static const QStringList numbers = {"REZERVACE", "CENA1", "CENA2", "CENA3", "ZALOHA", "POCET_PUJC", "VYDELANO", "DNY"};
    m_numberColumns.clear();
    for (const QString &field : numbers)
        m_numberColumns.insert(fields.indexOf(field));
    m_wholeAmounts.clear();
    for (const char *field : {"CENA1", "CENA2", "CENA3", "ZALOHA"})
        m_wholeAmounts.insert(fields.indexOf(QLatin1String(field)));
}

QVariant TGoodsListModel::Value(int row, const QString &field) const
{
    const int column = FieldColumn(field);
    // Gives an invalid QVariant for a row out of range or a field the statement lacks.
    if (row < 0 || row >= rowCount() || column < 0)
        return QVariant();
    return QSqlQueryModel::data(index(row, column));
}

int TGoodsListModel::KeyRow(int key) const
{
    // A linear scan over the loaded rows; gives -1 when no row has the key.
    const int idColumn = FieldColumn(QStringLiteral("ID"));
    for (int row = 0; row < rowCount(); ++row)
        if (index(row, idColumn).data().toInt() == key)
            return row;
    return -1;
}

QVariant TGoodsListModel::background(int row) const
{
    // The state's colour wins over the type's.
    for (int column : {m_barva1, m_barva}) {
        // A colour column the statement lacks (-1) is skipped.
        if (column < 0)
            continue;
        const QVariant colour = m_colors.Of(QSqlQueryModel::data(index(row, column)).toString());
        if (colour.isValid())
            return colour;
    }
    return QVariant();
}

QVariant TGoodsListModel::data(const QModelIndex &item, int role) const
{
    const int column = item.column();
    const bool rentedMark = column == m_pujceni;
    if (role == Qt::DisplayRole) {
        // The rented-mark column shows no text; RegisterCellLook draws it from rentedMark.
        if (rentedMark)
            return QVariant();
        const QVariant value = QSqlQueryModel::data(item, role);
        if (value.isNull())
            return value;
        // Earnings go through AmountText from a double; the tariff prices and the deposit go
        // through WholeAmountText from an integer.
        if (column == m_vydelano)
            return AmountText(value.toDouble());
        if (m_wholeAmounts.contains(column))
            return WholeAmountText(value.toLongLong());
        if (value.metaType().id() == QMetaType::QDateTime) {
            const QDateTime when = value.toDateTime();
            // A value at exactly 00:00 shows as a date only; any other time shows as date and
            // time.
            return when.time() == QTime(0, 0) ? DateText(when.date()) : DateTimeText(when);
        }
        return value;
    }
    // Every other role goes to RegisterCellLook. The display value and the background are passed
    // as callbacks, so each is read only if the look needs it. When it gives nothing, the base
    // model answers.
    const auto look = RegisterCellLook(
        role, rentedMark, [&] { return QSqlQueryModel::data(item, Qt::DisplayRole); },
        [&] { return background(item.row()); }, m_numberColumns.contains(column));
    return look ? *look : QSqlQueryModel::data(item, role);
}

QVariant TGoodsListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        // The titles are keyed by field name; a field with no title keeps the base model's header.
        const QVariant title = m_titles.Of(record().fieldName(section));
        if (title.isValid())
            return title;
    }
    return QSqlQueryModel::headerData(section, orientation, role);
}

// --- TGoodsLists

TGoodsLists::TGoodsLists(TDataModule_main &main)
    : QObject(&main), IBQZbozi(new TGoodsListModel(this))
{
    // Registration lets the module call OpenQueries() and CloseQueries() on each reload.
    main.RegisterGroup(TDataGroup::Goods, this);
}

void TGoodsLists::Open(const TGoodsFilter &filter, const TGoodsSort &sort)
{
    IBQZbozi->Open(GoodsListSql(filter, sort));
    // Kept so OpenQueries() can count again without the filter.
    m_countStatement = countSql(filter);
    count();
    emit Reopened();
}

void TGoodsLists::count()
{
    // Counted from GOODS alone, without the type and state joins. An item lacking a joined row is
    // therefore in the total but never in the filtered count.
    m_total = countOf({QStringLiteral("SELECT COUNT(*) FROM GOODS WHERE ID>0"), {}});
    m_filtered = countOf(m_countStatement);
}

void TGoodsLists::OpenQueries()
{
    // Nothing happens before the first Open().
    if (!IBQZbozi->HasStatement())
        return;
    IBQZbozi->Reopen();
    count();
    emit Reopened();
}

void TGoodsLists::CloseQueries()
{
    IBQZbozi->Close();
    // Reopened() is emitted even on close, so the views clear their counts.
    m_total = 0;
    m_filtered = 0;
    emit Reopened();
}

// --- charts, controls, code lists

QList<TGoodsChartItem> GoodsTopTen(TGoodsChart chart, const TGoodsFilter *filter)
{
    // COALESCE makes an item with no value rank as 0 instead of being sorted as null.
    const QString value = chart == TGoodsChart::PocetPujc ? QStringLiteral("COALESCE(A.POCET_PUJC, 0)")
                                                          : QStringLiteral("COALESCE(A.VYDELANO, 0)");
    TSqlText statement;
    if (filter) {
        statement.Sql = QStringLiteral("SELECT FIRST 10 A.ID, A.NAZEV, %1 ").arg(value) + fromText;
        appendFilter(statement, *filter);
    } else {
        statement.Sql = QStringLiteral("SELECT FIRST 10 A.ID, A.NAZEV, %1 FROM GOODS A WHERE A.ID>0 ").arg(value);
    }
    // "3" is the value column; the ID orders equal values.
    statement.Sql += QStringLiteral("ORDER BY 3 DESC, A.ID");
    QSqlQuery query = PrepareQuery(statement.Sql);
    ExecQuery(query, statement.Values);
    QList<TGoodsChartItem> items;
    while (query.next())
        items.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toDouble()});
    return items;
}

QList<TGoodsControl> GoodsControlsDue(int control, const QDateTime &until)
{
    // Any control other than 2 uses KONTROLA1.
    const QString column = control == 2 ? QStringLiteral("KONTROLA2") : QStringLiteral("KONTROLA1");
    // The column comes from the two fixed names above, so only `until` is bound.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT ID, NAZEV, %1 FROM GOODS WHERE ID>0 AND %1 IS NOT NULL "
                                                  "AND %1<? ORDER BY %1, ID")
                                       .arg(column));
    ExecQuery(query, {until});
    QList<TGoodsControl> items;
    while (query.next())
        items.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toDateTime()});
    return items;
}

// --- due inspections

const QStringList InspectionColumnFields = {"KOD1", "NAZEV", "POPIS", "DATUM", "DNY"};
const QList<TTypical> InspectionColumnTypical = {TTypical::Code, TTypical::GoodsName, TTypical::GoodsName,
                                                 TTypical::Date, TTypical::Count};

namespace {
// The rows of both controls, as one derived table "D"; the values bound in their order.
TSqlText inspectionRows(const QDate &today, int remindDays, const QString &search)
{
    const QDateTime from(today, QTime(0, 0));
    // Stored control dates carry no time: a control dated `remindDays` days ahead is due.
    const QDateTime until(today.addDays(remindDays + 1), QTime(0, 0));
    TSqlText rows;
    QStringList parts;
    for (int control = 1; control <= 2; ++control) {
        // Each part binds `from` for DATEDIFF, then `until`, then any search values, in
        // placeholder order. DNY is negative for an overdue control.
        TSqlText part{QStringLiteral("SELECT A.ID, A.KOD1, A.NAZEV, %1 AS KONTROLA, A.KONTROLA%1_POPIS AS POPIS, "
                                     "A.KONTROLA%1 AS DATUM, DATEDIFF(DAY FROM CAST(? AS TIMESTAMP) TO A.KONTROLA%1) AS DNY "
                                     "FROM GOODS A WHERE A.ID>0 AND A.KONTROLA%1<? ")
                          .arg(control),
                      {from, until}};
        if (!search.isEmpty()) {
            if (!SearchTextFits(search)) {
                part.Sql += QStringLiteral(" AND 1=0 ");
            } else {
                // The item's name and codes, or the control's text.
                AppendGoodsSearch(part, QStringLiteral("A"), search, {QStringLiteral("A.KONTROLA%1_POPIS").arg(control)});
            }
        }
        parts << part.Sql;
        // The values are collected in the same order the parts are joined, so the placeholders of
        // part 2 follow those of part 1.
        rows.Values << part.Values;
    }
    // UNION ALL keeps both controls of one item as separate rows.
    rows.Sql = QStringLiteral("FROM (") + parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") D ");
    return rows;
}
} // namespace

TSqlText InspectionsSql(const QDate &today, int remindDays, const QString &search, const TGoodsSort &sort)
{
    TSqlText statement = inspectionRows(today, remindDays, search);
    statement.Sql.prepend(QStringLiteral("SELECT D.ID, D.KOD1, D.NAZEV, D.KONTROLA, D.POPIS, D.DATUM, D.DNY "));
    // A sort field outside InspectionColumnFields sorts by date. The ID and then the control
    // number make the order total.
    const QString field = InspectionColumnFields.contains(sort.Field) ? sort.Field : QStringLiteral("DATUM");
    const QString direction = sort.Desc ? QStringLiteral(" DESC") : QString();
    statement.Sql += QStringLiteral("ORDER BY D.%1%2, D.ID%2, D.KONTROLA%2").arg(field, direction);
    return statement;
}

TInspectionLists::TInspectionLists(TDataModule_main &main)
    : QObject(&main), IBQKontroly(new TGoodsListModel(this))
{
    main.RegisterGroup(TDataGroup::Goods, this);
}

void TInspectionLists::Open(const QDate &today, int remindDays, const QString &search, const TGoodsSort &sort)
{
    IBQKontroly->Open(InspectionsSql(today, remindDays, search, sort));
    // The count uses the same derived table without the ORDER BY, so Count() matches the list's
    // rows.
    m_countStatement = inspectionRows(today, remindDays, search);
    m_countStatement.Sql.prepend(QStringLiteral("SELECT COUNT(*) "));
    count();
    emit Reopened();
}

void TInspectionLists::count()
{
    m_count = countOf(m_countStatement);
}

void TInspectionLists::OpenQueries()
{
    if (!IBQKontroly->HasStatement())
        return;
    IBQKontroly->Reopen();
    count();
    emit Reopened();
}

void TInspectionLists::CloseQueries()
{
    IBQKontroly->Close();
    m_count = 0;
    emit Reopened();
}

namespace {
// Column 0 is the key and column 1 the name. QMap keeps them in ID order.
QMap<int, QString> codeNames(const QString &sql)
{
    QSqlQuery query = PrepareQuery(sql);
    ExecQuery(query);
    QMap<int, QString> names;
    while (query.next())
        names.insert(query.value(0).toInt(), query.value(1).toString());
    return names;
}
} // namespace

QMap<int, QString> GoodsStateNames()
{
    return codeNames(QStringLiteral("SELECT ID, STAV FROM STATE_GOOD WHERE ID>0 ORDER BY ID"));
}

QMap<int, QString> GoodsTypeNames()
{
    return codeNames(QStringLiteral("SELECT ID, TYP FROM TYPE_GOOD WHERE ID>0 ORDER BY ID"));
}
