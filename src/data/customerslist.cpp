#include "data/customerslist.h"
#include "app/amount.h"
#include "app/datetext.h"
#include "app/searchtext.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {
// Register customers with a type. The two tests are written so that no index is read for them
// ("+0"): the rows come through the ORDER BY column's index, or all of them for a search.
const QString fromText = QStringLiteral("FROM CUSTOMERS A WHERE A.ID+0>0 AND A.ID_TYP+0>0 ");

// The columns the search text is looked for in.
const char *const searchColumns[] = {"A.JMENO", "A.FIRMA", "A.ICO", "A.TEL1", "A.TEL2", "A.TEL3", "A.EMAIL"};

// The conditions of the filter after the type test.
void appendFilter(TSqlText &statement, const TCustomersFilter &filter)
{
    if (!filter.HiddenTypes.isEmpty()) {
        QList<int> ids(filter.HiddenTypes.begin(), filter.HiddenTypes.end());
        std::sort(ids.begin(), ids.end());
        QStringList marks;
        for (int id : ids) {
            marks << QStringLiteral("?");
            statement.Values << id;
        }
        statement.Sql += QStringLiteral("AND A.ID_TYP NOT IN (%1) ").arg(marks.join(QLatin1Char(',')));
    }
    if (filter.OnlyRented)
        statement.Sql += QStringLiteral("AND A.AKT_PUJC>0 ");
    if (filter.Search.isEmpty())
        return;
    // A text no stored value can contain finds nothing and is not sent.
    if (!SearchTextFits(filter.Search)) {
        statement.Sql += QStringLiteral("AND 1=0 ");
        return;
    }
    QStringList conditions;
    for (const char *column : searchColumns) {
        conditions << ContainsSearchText(QLatin1String(column));
        statement.Values << filter.Search;
    }
    statement.Sql += QStringLiteral("AND (") + conditions.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
}

int countOf(const TSqlText &statement)
{
    QSqlQuery query = PrepareQuery(statement.Sql);
    ExecQuery(query, statement.Values);
    return query.next() ? query.value(0).toInt() : 0;
}
} // namespace

const QStringList CustomersColumnFields = {
    "AKT_PUJC", "TYP",       "JMENO",    "FIRMA", "ICO",  "DIC",  "FA_ULICE", "FA_CISLO", "FA_MESTO",       "FA_PSC",
    "RODNE_CIS", "CISLO_OP", "TEL1",     "TEL2",  "TEL3", "EMAIL", "WEB",     "POCET_PRONAJMU", "VYDELANO", "SLEVA"};

const QList<TTypical> CustomersColumnTypical = {
    TTypical::Icon,        TTypical::CodeName, TTypical::PersonName, TTypical::CompanyName, TTypical::CompanyId,
    TTypical::VatId,       TTypical::Street,   TTypical::HouseNumber, TTypical::Town,       TTypical::PostCode,
    TTypical::BirthNumber, TTypical::IdCard,   TTypical::Phone,      TTypical::Phone,       TTypical::Phone,
    TTypical::Email,       TTypical::Web,      TTypical::Count,      TTypical::Amount,      TTypical::Percent};

QString CustomersSortExpression(const QString &field)
{
    if (!CustomersColumnFields.contains(field))
        return QString();
    if (field == QLatin1String("TYP"))
        return QStringLiteral("B.TYP");
    return QStringLiteral("A.") + field;
}

TSqlText CustomersKeySql(const TCustomersFilter &filter, const TCustomersSort &sort)
{
    return CustomersKeySql(filter, sort, filter.Search.isEmpty());
}

TSqlText CustomersKeySql(const TCustomersFilter &filter, const TCustomersSort &sort, bool walkIndex)
{
    QString orderBy = CustomersSortExpression(sort.Field);
    if (orderBy.isEmpty())
        orderBy = CustomersSortExpression(QStringLiteral("JMENO"));
    // The type's name is in the few type rows: each type's customers come through the type
    // index, and all of them are sorted.
    TSqlText statement{orderBy.startsWith(QLatin1String("B."))
                           ? QStringLiteral("SELECT A.ID FROM TYPE_CUSTOMER B JOIN CUSTOMERS A ON A.ID_TYP=B.ID ")
                                 + fromText.mid(fromText.indexOf(QLatin1String("WHERE")))
                           : QStringLiteral("SELECT A.ID ") + fromText,
                       {}};
    appendFilter(statement, filter);
    const QString direction = sort.Desc ? QStringLiteral(" DESC") : QString();
    // Walking the (column, ID) index stops after the rows shown; for a search that finds few,
    // reading the table in its own order and sorting them is quicker than walking the index
    // past all the others ("A.ID+0" keeps the index out).
    const QString id = walkIndex ? QStringLiteral("A.ID") : QStringLiteral("A.ID+0");
    statement.Sql += QStringLiteral("ORDER BY ") + orderBy + direction + QStringLiteral(", ") + id + direction;
    return statement;
}

QString CustomersRowsSql()
{
    return QStringLiteral("SELECT A.*, B.TYP, B.BARVA, COALESCE(A.JMENO, '') || ' ' || COALESCE(A.FIRMA, '') AS FULLNAME "
                          "FROM CUSTOMERS A LEFT JOIN TYPE_CUSTOMER B ON A.ID_TYP=B.ID WHERE A.ID IN (%1)");
}

// --- TCustomersListModel

TCustomersListModel::TCustomersListModel(QObject *parent)
    : TPagedQueryModel(parent)
{
    connect(this, &QAbstractItemModel::modelReset, this, &TCustomersListModel::findColumns);
}

void TCustomersListModel::Open(const TSqlText &keys)
{
    TPagedQueryModel::Open(keys, CustomersRowsSql(), QStringLiteral("ID"));
    m_statement = keys;
}

void TCustomersListModel::findColumns()
{
    m_aktPujc = FieldColumn(QStringLiteral("AKT_PUJC"));
    m_barva = FieldColumn(QStringLiteral("BARVA"));
    m_vydelano = FieldColumn(QStringLiteral("VYDELANO"));
    m_numberColumns.clear();
    for (const char *field : {"POCET_PRONAJMU", "VYDELANO", "SLEVA"})
        m_numberColumns.insert(FieldColumn(QLatin1String(field)));
}

QVariant TCustomersListModel::background(int row) const
{
    return m_barva < 0 ? QVariant() : m_colors.Of(TPagedQueryModel::data(index(row, m_barva)).toString());
}

QVariant TCustomersListModel::data(const QModelIndex &item, int role) const
{
    const int column = item.column();
    const bool rentedMark = column == m_aktPujc;
    if (role == Qt::DisplayRole) {
        if (rentedMark)
            return QVariant();
        const QVariant value = TPagedQueryModel::data(item, role);
        if (value.isNull())
            return value;
        if (column == m_vydelano)
            return AmountText(value.toDouble());
        if (value.metaType().id() == QMetaType::QDateTime)
            return DateText(value.toDateTime().date());
        return value;
    }
    if (role == Qt::EditRole)
        return TPagedQueryModel::data(item, role);
    return RegisterCellLook(
               role, rentedMark, [&] { return TPagedQueryModel::data(item, Qt::DisplayRole); },
               [&] { return background(item.row()); }, m_numberColumns.contains(column))
        .value_or(QVariant());
}

// --- TCustomersLists

TCustomersLists::TCustomersLists(TDataModule_main &main)
    : QObject(&main), IBCustomers(new TCustomersListModel(this))
{
    main.RegisterGroup(TDataGroup::Customers, this);
}

int TCustomersLists::SmallSearch = 1000;

namespace {
// Whether `filter` lets through only customers that `before` let through: the same boxes and
// a search text that holds the earlier one.
bool narrower(const TCustomersFilter &filter, const TCustomersFilter &before)
{
    return filter.HiddenTypes == before.HiddenTypes && filter.OnlyRented == before.OnlyRented
           && !before.Search.isEmpty() && filter.Search.contains(before.Search, Qt::CaseInsensitive);
}
} // namespace

void TCustomersLists::Open(const TCustomersFilter &filter, const TCustomersSort &sort)
{
    m_filter = filter;
    m_sort = sort;
    m_opened = true;
    m_countStatement = {QStringLiteral("SELECT COUNT(*) ") + fromText, {}};
    appendFilter(m_countStatement, filter);
    m_unfiltered = filter.HiddenTypes.isEmpty() && !filter.OnlyRented && filter.Search.isEmpty();
    // The customers change only with a reload, which counts them again; counted first, since
    // a list without a filter takes this count as its own.
    if (m_total < 0)
        m_total = countOf({QStringLiteral("SELECT COUNT(*) ") + fromText, {}});
    if (filter.Search.isEmpty()) {
        IBCustomers->Open(CustomersKeySql(filter, sort, true));
        countFiltered();
    } else if (m_fewFound && narrower(filter, m_found)) {
        // Typing on narrows what the last search found, and that was few: they are read and
        // sorted at once, and they count themselves.
        IBCustomers->Open(CustomersKeySql(filter, sort, false));
        while (IBCustomers->canFetchMore())
            IBCustomers->fetchMore();
        m_filtered = IBCustomers->rowCount();
    } else {
        // A search tests every customer: counted first, it tells whether the index walk
        // soon meets a screenful or the few found are better sorted.
        m_filtered = countOf(m_countStatement);
        IBCustomers->Open(m_filtered == 0 ? TSqlText{QStringLiteral("SELECT 0 FROM RDB$DATABASE WHERE 1=0"), {}}
                                          : CustomersKeySql(filter, sort, m_filtered > SmallSearch));
    }
    m_found = filter;
    m_fewFound = !filter.Search.isEmpty() && m_filtered <= SmallSearch;
    emit Reopened();
}

void TCustomersLists::countFiltered()
{
    // A list read to its end counts itself, and no filter lists them all.
    if (!IBCustomers->canFetchMore())
        m_filtered = IBCustomers->rowCount();
    else if (m_unfiltered)
        m_filtered = m_total;
    else
        m_filtered = countOf(m_countStatement);
}

void TCustomersLists::OpenQueries()
{
    m_total = -1;
    // Customers may have come since: the search counts again.
    m_fewFound = false;
    // Opened anew: what a search finds now decides how it is read.
    if (m_opened)
        Open(m_filter, m_sort);
}

void TCustomersLists::CloseQueries()
{
    IBCustomers->Close();
    m_total = -1;
    m_filtered = 0;
    emit Reopened();
}

// --- charts

namespace {
// A chart's bar with the value as the database gave it (null: none).
struct TRankedCustomer
{
    TCustomersChartItem Item;
    QVariant Value;
};

// The largest first, equal ones by ID; a customer without a value last.
bool rankedBefore(const TRankedCustomer &a, const TRankedCustomer &b)
{
    if (a.Value.isNull() != b.Value.isNull())
        return b.Value.isNull();
    if (a.Item.Value != b.Item.Value)
        return a.Item.Value > b.Item.Value;
    return a.Item.Id < b.Item.Id;
}
} // namespace

QList<TCustomersChartItem> CustomersTopTen(TCustomersChart chart, const TCustomersFilter *filter)
{
    const QString value = chart == TCustomersChart::PocetPronajmu ? QStringLiteral("A.POCET_PRONAJMU")
                                                                  : QStringLiteral("A.VYDELANO");
    // At most ten customers that also meet `condition` (with `bound` for its parameter), in
    // `order`: without a search each order below walks one of the column's (column, ID)
    // indexes and stops after ten, instead of sorting every customer.
    const auto read = [&](const QString &condition, const QVariant &bound, const QString &order) {
        TSqlText statement{QStringLiteral("SELECT FIRST 10 A.ID, COALESCE(A.JMENO, '') || ' ' || COALESCE(A.FIRMA, ''), %1 ")
                               .arg(value),
                           {}};
        if (filter) {
            statement.Sql += fromText;
            appendFilter(statement, *filter);
        } else {
            statement.Sql += QStringLiteral("FROM CUSTOMERS A WHERE A.ID+0>0 ");
        }
        statement.Sql += condition + QStringLiteral(" ORDER BY ") + order;
        if (bound.isValid())
            statement.Values << bound;
        QSqlQuery query = PrepareQuery(statement.Sql);
        ExecQuery(query, statement.Values);
        QList<TRankedCustomer> found;
        while (query.next())
            found.append({{query.value(0).toInt(), query.value(1).toString().trimmed(), query.value(2).toDouble()},
                          query.value(2)});
        return found;
    };
    // The descending index gives the ten largest, but of equal values the highest IDs first:
    // those equal to the tenth are read again up the ascending index, from the lowest ID.
    QList<TRankedCustomer> top = read(QString(), QVariant(), value + QStringLiteral(" DESC, A.ID DESC"));
    if (top.size() == 10) {
        const TRankedCustomer tenth = top.last();
        const auto equalToTenth = [&tenth](const TRankedCustomer &ranked) {
            return ranked.Value.isNull() == tenth.Value.isNull() && ranked.Item.Value == tenth.Item.Value;
        };
        top.erase(std::remove_if(top.begin(), top.end(), equalToTenth), top.end());
        const QList<TRankedCustomer> equal =
            tenth.Value.isNull() ? read(QStringLiteral(" AND %1 IS NULL").arg(value), QVariant(), value + QStringLiteral(", A.ID"))
                                 : read(QStringLiteral(" AND %1=?").arg(value), tenth.Value, value + QStringLiteral(", A.ID"));
        top += equal.mid(0, 10 - top.size());
    }
    std::sort(top.begin(), top.end(), rankedBefore);
    QList<TCustomersChartItem> items;
    for (const TRankedCustomer &ranked : top)
        items.append(ranked.Item);
    return items;
}
