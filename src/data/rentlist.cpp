#include "data/rentlist.h"
#include "app/amount.h"
#include "app/clock.h"
#include "app/datetext.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/registerlook.h"
#include "app/searchtext.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace {
constexpr int SlotCount = 15;

// Every RENT column and the list columns that come from other tables (the customer
// record's name, company and identifiers, the goods name of each slot, the user names), as
// the triggers keep them in RENT_SORT, for the rentals whose IDs are bound in place of "%1".
// A rental without goods in slot 1 is never listed. (The same columns joined from their 48
// tables cost more to prepare than a page of rows costs to read.)
QString selectText()
{
    QString sql = QStringLiteral("SELECT A.*, S.JMENO, S.FIRMA, S.ICO, S.DIC, ");
    for (int n = 1; n <= SlotCount; ++n)
        sql += QStringLiteral("S.Z%1_NAZEV, ").arg(n);
    sql += QStringLiteral("S.JMENO_EDIT, S.JMENO_VYSTAV FROM RENT A JOIN RENT_SORT S ON S.ID = A.ID "
                          "WHERE A.ID>0 AND S.Z1_ID IS NOT NULL AND A.ID IN (%1)");
    return sql;
}

// The list fields that are RENT's own columns; the others are columns of RENT_SORT of the
// same name. Both are sorted through a (STAV_PUJC, field) index in either direction.
const QStringList rentFields = {"EVID_CISLO", "CIS_FAKT", "PUJC_OD", "PUJC_DO", "CENA_CELK", "ZALOHA_CELK",
                                "SLEVA", "ZAS_JMENO", "ZAK_JMENO", "ZAK_FIRMA", "ZAK_ICO", "ZAK_DIC", "VRACENO_KDY"};

// "a CONTAINING ? OR b CONTAINING ? …", case and diacritics ignored, the text bound once per column.
QString containsAny(TSqlText &statement, const QStringList &columns, const QString &text)
{
    QStringList conditions;
    for (const QString &column : columns) {
        conditions << ContainsSearchText(column);
        statement.Values << text;
    }
    return conditions.join(QStringLiteral(" OR "));
}

int stateIndex(TRentState state)
{
    return state == TRentState::Out ? 1 : 0;
}

// A statement that gives no rows at once.
TSqlText noRows()
{
    return {QStringLiteral("SELECT 0 FROM RDB$DATABASE WHERE 1 = 0"), {}};
}
} // namespace

const QStringList RentsColumnFields = [] {
    QStringList fields = {"EVID_CISLO", "CIS_FAKT", "PUJC_OD", "PUJC_DO", "CENA_CELK", "ZALOHA_CELK", "SLEVA",
                          "ZAS_JMENO", "ZAK_JMENO", "ZAK_FIRMA", "ZAK_ICO", "ZAK_DIC", "JMENO", "FIRMA", "ICO", "DIC"};
    for (int n = 1; n <= SlotCount; ++n)
        fields << QStringLiteral("Z%1_NAZEV").arg(n);
    fields << QStringLiteral("JMENO_VYSTAV") << QStringLiteral("JMENO_EDIT") << QStringLiteral("VRACENO_KDY");
    return fields;
}();

const QList<TTypical> RentsColumnTypical = [] {
    using T = TTypical;
    QList<TTypical> typical = {T::Number,     T::Number,      T::DateTime,  T::DateTime,    T::Amount,    T::Amount,
                               T::Percent,    T::PersonName,  T::PersonName, T::CompanyName, T::CompanyId, T::VatId,
                               T::PersonName, T::CompanyName, T::CompanyId, T::VatId};
    for (int n = 1; n <= SlotCount; ++n)
        typical << T::GoodsName;
    typical << T::UserName << T::UserName << T::DateTime;
    return typical;
}();

QString RentSortExpression(const QString &field)
{
    if (rentFields.contains(field))
        return QStringLiteral("A.") + field;
    if (RentsColumnFields.contains(field))
        return QStringLiteral("S.") + field;
    return QString();
}

bool RentSortable(const QString &field)
{
    return !RentSortExpression(field).isEmpty();
}

QHash<QString, QString> RentsTitleTemplates(const TLanguageFile &file)
{
    QHash<QString, QString> titles;
    for (int i = 0; i < RentsColumnFields.size() && i < RentsColumnKeys.size(); ++i)
        titles.insert(RentsColumnFields.at(i), file.Text(QStringLiteral("RentsColumn"), RentsColumnKeys.at(i)));
    return titles;
}

QHash<QString, QString> RentsColumnTitles(const QHash<QString, QString> &templates)
{
    QHash<QString, QString> titles = templates;
    for (const char *field : {"CENA_CELK", "ZALOHA_CELK"})
        titles[QLatin1String(field)].replace(QStringLiteral("%s"), Settings.Currency);
    return titles;
}

QString RentRowsSql()
{
    static const QString sql = selectText();
    return sql;
}

// --- TRentSearch

int TRentSearch::SmallSearch = 5000;

TRentSearch::TRentSearch(const TRentFilter &filter)
    : m_filter(filter)
{
    if (m_filter.Goods.isEmpty() && m_filter.Borrower.isEmpty() && m_filter.EvidCislo.trimmed().isEmpty())
        return;
    // The rentals found live in the shared transaction until the lists have read them; going
    // back to the savepoint then takes them out again. (Rows deleted in a transaction stay
    // until it ends: with every keystroke they would make each search slower.)
    DataModule_main().StartWork();
    QSqlQuery savepoint = PrepareQuery(QStringLiteral("SAVEPOINT RENT_SEARCH"));
    ExecQuery(savepoint);
    m_savepoint = true;
    if (!m_filter.Goods.isEmpty())
        collect(Goods);
    if (!m_filter.Borrower.isEmpty())
        collect(Borrower);
    if (!m_filter.EvidCislo.trimmed().isEmpty())
        collect(EvidCislo);
}

TRentSearch::~TRentSearch()
{
    if (!m_savepoint)
        return;
    QSqlQuery back(DataModule_main().IBDatabase1());
    back.exec(QStringLiteral("ROLLBACK TO SAVEPOINT RENT_SEARCH"));
}

void TRentSearch::collect(TKind kind)
{
    TFound &found = m_found[kind];
    found.Active = true;
    const QString &text = kind == Goods ? m_filter.Goods : m_filter.Borrower;
    if (kind != EvidCislo && !SearchTextFits(text)) {
        found.Nothing = true;
        found.Complete[0] = found.Complete[1] = true;
        return;
    }
    const auto insert = [](TSqlText statement) {
        statement.Sql.prepend(QStringLiteral("INSERT INTO RENT_MATCH (KIND, ID, STAV_PUJC) "));
        QSqlQuery query = PrepareQuery(statement.Sql);
        ExecQuery(query, statement.Values);
        return query.numRowsAffected();
    };

    if (kind == EvidCislo) {
        // A text that no rental's number can be (letters, too large) finds nothing.
        bool isNumber = false;
        const int evidCislo = m_filter.EvidCislo.trimmed().toInt(&isNumber);
        insert({QStringLiteral("SELECT 3, ID, STAV_PUJC FROM RENT WHERE EVID_CISLO = ?"), {isNumber ? evidCislo : -1}});
        QSqlQuery count = PrepareQuery(QStringLiteral("SELECT STAV_PUJC FROM RENT_MATCH WHERE KIND = 3"));
        ExecQuery(count);
        while (count.next())
            ++found.Count[count.value(0).toInt() == 1 ? 1 : 0];
        found.Complete[0] = found.Complete[1] = true;
        return;
    }

    // First the goods, customers and typed-in names the text is in: each table is read once.
    // When there are more of them than a small search has rentals, the text is common and both
    // lists walk their index.
    const int limit = SmallSearch + 1;
    bool common = false;
    const auto first = [&](int part, const QString &select, const QStringList &columns) {
        TSqlText statement{QStringLiteral("SELECT FIRST (?) %1, ").arg(part) + select, {limit}};
        statement.Sql += containsAny(statement, columns, text) + QLatin1Char(')');
        common = insert(statement) >= limit || common;
    };
    if (kind == Goods) {
        first(GoodsFound, QStringLiteral("G.ID, NULL FROM GOODS G WHERE ("), {QStringLiteral("G.NAZEV")});
    } else {
        first(CustomersFound, QStringLiteral("C.ID, NULL FROM CUSTOMERS C WHERE ("),
              {QStringLiteral("C.JMENO"), QStringLiteral("C.FIRMA")});
        first(NamesFound, QStringLiteral("N.ID_VYP, N.STAV_PUJC FROM RENT_NAME N WHERE ("), {QStringLiteral("N.JMENO")});
    }
    // The rental counters of the goods and customers found tell, before their rentals are
    // collected, whether there are more of them than a small search has: then the walk is
    // quicker. (A counter that is off only changes which way the same rows are found.)
    if (!common) {
        QSqlQuery estimate = PrepareQuery(
            kind == Goods ? QStringLiteral("SELECT SUM(G.POCET_PUJC) FROM RENT_MATCH M JOIN GOODS G ON G.ID = M.ID "
                                           "WHERE M.KIND = %1").arg(GoodsFound)
                          : QStringLiteral("SELECT SUM(COALESCE(C.POCET_PRONAJMU, 0) + MAXVALUE(COALESCE(C.AKT_PUJC, 0), 0)) "
                                           "FROM RENT_MATCH M JOIN CUSTOMERS C ON C.ID = M.ID WHERE M.KIND = %1")
                                .arg(CustomersFound));
        ExecQuery(estimate);
        common = estimate.next() && estimate.value(0).toLongLong() > 2LL * SmallSearch;
    }
    if (common)
        return;

    // Then their rentals in each list, through the indexes.
    for (int state : {0, 1}) {
        TSqlText rentals;
        if (kind == Goods)
            rentals = {QStringLiteral("SELECT FIRST (?) 1, L.ID_VYP, L.STAV_PUJC FROM RENT_MATCH G "
                                      "JOIN RENT_SLOT L ON L.ID_ZBOZI = G.ID AND L.STAV_PUJC = ? WHERE G.KIND = %1")
                           .arg(GoodsFound),
                       {limit, state}};
        else
            rentals = {QStringLiteral("SELECT FIRST (?) 2, ID, STAV_PUJC FROM (SELECT A.ID, A.STAV_PUJC "
                                      "FROM RENT_MATCH C JOIN RENT A ON A.ID_ZAK = C.ID AND A.STAV_PUJC = ? "
                                      "WHERE C.KIND = %1 UNION ALL SELECT ID, STAV_PUJC FROM RENT_MATCH "
                                      "WHERE KIND = %2 AND STAV_PUJC = ?)")
                           .arg(CustomersFound)
                           .arg(NamesFound),
                       {limit, state, state}};
        found.Count[state] = insert(rentals);
        found.Complete[state] = found.Count[state] <= SmallSearch;
    }
}

int TRentSearch::driver(TRentState state) const
{
    const int s = stateIndex(state);
    int best = 0;
    for (int kind : {Goods, Borrower, EvidCislo}) {
        const TFound &found = m_found[kind];
        if (!found.Active || found.Nothing || !found.Complete[s] || found.Count[s] > SmallSearch)
            continue;
        if (best == 0 || found.Count[s] < m_found[best].Count[s])
            best = kind;
    }
    return best;
}

void TRentSearch::appendConditions(TSqlText &statement, int except, TRentState state) const
{
    QString &sql = statement.Sql;
    sql += QStringLiteral(" AND A.ID > 0");
    // Answered through the (STAV_PUJC, PUJC_DO) index.
    if (m_filter.Overdue && state == TRentState::Out) {
        sql += QStringLiteral(" AND A.STAV_PUJC = 1 AND A.PUJC_DO < ?");
        statement.Values << Now();
    }

    // A rental whose customer is typed into it is never hidden by type.
    QStringList hiddenTypes;
    for (int n = 1; n <= TRentFilter::TypeCount; ++n) {
        if (m_filter.CustomerTypes[n - 1])
            continue;
        hiddenTypes << QStringLiteral("?");
        statement.Values << n;
    }
    if (!hiddenTypes.isEmpty())
        sql += QStringLiteral(" AND (COALESCE(A.ZAK_JMENO, '') <> '' OR COALESCE(A.ZAK_FIRMA, '') <> '' "
                              "OR COALESCE((SELECT X.ID_TYP FROM CUSTOMERS X WHERE X.ID = A.ID_ZAK), 0) NOT IN (%1))")
                   .arg(hiddenTypes.join(QLatin1Char(',')));

    if (m_found[Goods].Active && except != Goods) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM RENT_SLOT L JOIN GOODS G ON G.ID = L.ID_ZBOZI "
                              "WHERE L.ID_VYP = A.ID AND (");
        sql += containsAny(statement, {QStringLiteral("G.NAZEV")}, m_filter.Goods) + QStringLiteral("))");
    }
    if (m_found[Borrower].Active && except != Borrower) {
        // The register customer's name and company are looked up through the customer's key.
        sql += QStringLiteral(" AND (");
        sql += containsAny(statement, {QStringLiteral("A.ZAK_JMENO"), QStringLiteral("A.ZAK_FIRMA"),
                                       QStringLiteral("A.ZAS_JMENO")},
                           m_filter.Borrower);
        sql += QStringLiteral(" OR EXISTS (SELECT 1 FROM CUSTOMERS C WHERE C.ID = A.ID_ZAK AND (");
        sql += containsAny(statement, {QStringLiteral("C.JMENO"), QStringLiteral("C.FIRMA")}, m_filter.Borrower)
               + QStringLiteral(")))");
    }
    if (m_found[EvidCislo].Active && except != EvidCislo) {
        bool isNumber = false;
        const int evidCislo = m_filter.EvidCislo.trimmed().toInt(&isNumber);
        sql += QStringLiteral(" AND A.EVID_CISLO = ?");
        statement.Values << (isNumber ? evidCislo : -1);
    }
}

TSqlText TRentSearch::KeySql(TRentState state, const TRentSort &sort) const
{
    for (const TFound &found : m_found)
        if (found.Active && found.Nothing)
            return noRows();

    const QString field = RentSortExpression(sort.Field).isEmpty() ? QStringLiteral("EVID_CISLO") : sort.Field;
    const bool ownColumn = rentFields.contains(field);
    const QString column = (ownColumn ? QStringLiteral("A.") : QStringLiteral("S.")) + field;
    const QString direction = sort.Desc ? QStringLiteral(" DESC") : QString();
    const int stav = static_cast<int>(state);
    const int kind = driver(state);
    TSqlText statement;

    // RENT_SORT.Z1_ID tells whether slot 1 holds goods: a rental without them is never listed.
    if (kind > 0) {
        // The rentals found, sorted: few enough to sort them all.
        if (m_found[kind].Count[stateIndex(state)] == 0)
            return noRows();
        statement.Sql = QStringLiteral("SELECT DISTINCT %1.ID, %2 FROM RENT_MATCH M JOIN RENT_SORT S ON S.ID = M.ID "
                                       "JOIN RENT A ON A.ID = M.ID WHERE M.KIND = ? AND M.STAV_PUJC = ? "
                                       "AND A.STAV_PUJC = ? AND S.Z1_ID IS NOT NULL")
                            .arg(ownColumn ? QStringLiteral("A") : QStringLiteral("S"), column);
        statement.Values << kind << stav << stav;
        appendConditions(statement, kind, state);
        statement.Sql += QStringLiteral(" PLAN SORT (SORT (JOIN (M NATURAL, S INDEX (PK_RENT_SORT), A INDEX (PK_RENT))))"
                                        " ORDER BY 2")
                         + direction;
        return statement;
    }

    // The list's index walked in its order; each rental passed is tested against the filter.
    if (ownColumn) {
        statement.Sql = QStringLiteral("SELECT A.ID FROM RENT A WHERE A.STAV_PUJC = ? AND EXISTS (SELECT 1 FROM "
                                       "RENT_SORT S WHERE S.ID = A.ID AND S.Z1_ID IS NOT NULL)");
        statement.Values << stav;
        appendConditions(statement, 0, state);
    } else {
        statement.Sql = QStringLiteral("SELECT S.ID FROM RENT_SORT S WHERE S.STAV_PUJC = ? AND S.Z1_ID IS NOT NULL "
                                       "AND EXISTS (SELECT 1 FROM RENT A WHERE A.ID = S.ID AND A.STAV_PUJC = ?");
        statement.Values << stav << stav;
        appendConditions(statement, 0, state);
        statement.Sql += QLatin1Char(')');
    }
    statement.Sql += QStringLiteral(" ORDER BY ") + column + direction;
    return statement;
}

// --- TRentListModel

TRentListModel::TRentListModel(QObject *parent)
    : TPagedQueryModel(parent)
{
}

void TRentListModel::Open(const TRentSearch &search, TRentState state, const TRentSort &sort)
{
    const TSqlText statement = search.KeySql(state, sort);
    TPagedQueryModel::Open(statement, RentRowsSql(), QStringLiteral("ID"));
    m_opened = true;
    m_filter = search.Filter();
    m_state = state;
    m_sort = sort;
    m_statement = statement;
}

void TRentListModel::OpenKeys(const TSqlText &keys)
{
    TPagedQueryModel::Open(keys, RentRowsSql(), QStringLiteral("ID"));
    m_opened = false;
    m_statement = keys;
}

void TRentListModel::Reopen()
{
    if (m_opened)
        Open(TRentSearch(m_filter), m_state, m_sort);
}

bool TRentListModel::Overdue(int row) const
{
    return Value(row, QStringLiteral("STAV_PUJC")).toInt() == 1
           && Value(row, QStringLiteral("PUJC_DO")).toDateTime() < Now();
}

QVariant TRentListModel::data(const QModelIndex &item, int role) const
{
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole || role == Qt::DecorationRole) {
        if (!item.isValid() || !Overdue(item.row()))
            return TPagedQueryModel::data(item, role);
        if (role == Qt::DecorationRole)
            return record().fieldName(item.column()) == QLatin1String("EVID_CISLO") ? QVariant(OverdueIcon())
                                                                                   : QVariant();
        if (role == Qt::BackgroundRole)
            return Settings.OverdueColor;
        return TextColorOn(Settings.OverdueColor);
    }
    if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)
        return TPagedQueryModel::data(item, role);
    const QString field = record().fieldName(item.column());
    const bool amount = field == QLatin1String("CENA_CELK") || field == QLatin1String("ZALOHA_CELK")
                        || field == QLatin1String("SLEVA") || field == QLatin1String("EVID_CISLO");
    if (role == Qt::TextAlignmentRole)
        return amount ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();

    const QVariant value = TPagedQueryModel::data(item, role);
    if (value.isNull())
        return value;
    if (field == QLatin1String("CENA_CELK"))
        return AmountText(value.toDouble());
    if (field == QLatin1String("ZALOHA_CELK"))
        return WholeAmountText(value.toLongLong());
    if (value.metaType().id() == QMetaType::QDateTime)
        return DateTimeText(value.toDateTime());
    return value;
}

// --- TRentLists

TRentLists::TRentLists(TDataModule_main &main)
    : QObject(&main), IBQVypujckyP(new TRentListModel(this)), IBQVypujckyV(new TRentListModel(this))
{
    main.RegisterGroup(TDataGroup::Rents, this);
}

void TRentLists::OpenQueries()
{
    // One search for both lists when they show the same filter.
    std::unique_ptr<TRentSearch> search;
    for (TRentListModel *list : {IBQVypujckyP, IBQVypujckyV}) {
        if (!list->HasStatement())
            continue;
        if (!search || !(search->Filter() == list->Filter())) {
            search.reset(); // its savepoint goes before the next one is made
            search = std::make_unique<TRentSearch>(list->Filter());
        }
        list->Open(*search, list->State(), list->Sort());
    }
}

void TRentLists::CloseQueries()
{
    IBQVypujckyP->Close();
    IBQVypujckyV->Close();
}

// --- overview

double TRentOverview::TotalSum() const
{
    double total = 0;
    for (double sum : Sums)
        total += sum;
    return total;
}

int TRentOverview::TotalCount() const
{
    int total = 0;
    for (int count : Counts)
        total += count;
    return total;
}

TRentOverview RentOverview(int year)
{
    // Returned rentals belong to the month of their end; the range lets the date's index work.
    QSqlQuery query = PrepareQuery(QStringLiteral(
        "SELECT EXTRACT(MONTH FROM PUJC_DO), SUM(CENA_CELK), COUNT(*) FROM RENT "
        "WHERE STAV_PUJC=0 AND PUJC_DO>=? AND PUJC_DO<? GROUP BY 1"));
    ExecQuery(query, {QDateTime(QDate(year, 1, 1), QTime(0, 0)), QDateTime(QDate(year + 1, 1, 1), QTime(0, 0))});
    TRentOverview overview;
    while (query.next()) {
        const int month = query.value(0).toInt();
        if (month < 1 || month > 12)
            continue;
        overview.Sums[month - 1] = query.value(1).toDouble();
        overview.Counts[month - 1] = query.value(2).toInt();
    }
    return overview;
}

int EarliestReturnedYear()
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT MIN(PUJC_DO) FROM RENT WHERE STAV_PUJC=0"));
    ExecQuery(query);
    if (!query.next() || query.value(0).isNull())
        return 0;
    return query.value(0).toDateTime().date().year();
}

QList<int> OverviewYears(int earliestYear, int currentYear)
{
    const int first = earliestYear > 0 ? qBound(2000, earliestYear, currentYear) : currentYear;
    QList<int> years;
    for (int year = first; year <= currentYear; ++year)
        years << year;
    return years;
}

QList<int> ReturnedYears()
{
    return OverviewYears(EarliestReturnedYear(), Today().year());
}

// --- the rentals of one goods item

namespace {
// The item's slot rows (the item bound once) with their rentals A, as the lists count them:
// with goods in slot 1; with the rentals' sort helper rows S when asked for. The item's few
// slot rows lead: conditions on the rental are written so that no index of RENT is walked
// for them ("A.ID + 0", a year by EXTRACT).
QString goodsRents(bool withSortRows = false)
{
    return QStringLiteral("FROM RENT_SLOT L JOIN RENT A ON A.ID = L.ID_VYP ")
           + (withSortRows ? QStringLiteral("JOIN RENT_SORT S ON S.ID = A.ID ") : QString())
           + QStringLiteral("WHERE L.ID_ZBOZI = ? AND A.ID + 0 > 0 AND EXISTS (SELECT 1 FROM RENT_GOOD P1 "
                            "JOIN GOODS Z1 ON Z1.ID = P1.ID_ZBOZI WHERE P1.ID = A.ID_ZBOZI1)");
}
} // namespace

TSqlText GoodsRentKeySql(int goodsId, bool out, bool returned, const TRentSort &sort)
{
    QString column = RentSortExpression(sort.Field);
    if (column.isEmpty())
        column = RentSortExpression(QStringLiteral("EVID_CISLO"));
    TSqlText statement{QStringLiteral("SELECT DISTINCT A.ID, %1 ").arg(column)
                           + goodsRents(column.startsWith(QLatin1String("S."))),
                       {goodsId}};
    if (!out)
        statement.Sql += QStringLiteral(" AND L.STAV_PUJC <> 1");
    if (!returned)
        statement.Sql += QStringLiteral(" AND L.STAV_PUJC <> 0");
    statement.Sql += QStringLiteral(" ORDER BY 2") + (sort.Desc ? QStringLiteral(" DESC") : QString())
                     + QStringLiteral(", 1");
    return statement;
}

TGoodsRentCounts GoodsRentCounts(int goodsId)
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT A.STAV_PUJC, COUNT(DISTINCT A.ID) ") + goodsRents()
                                   + QStringLiteral(" GROUP BY A.STAV_PUJC"));
    ExecQuery(query, {goodsId});
    TGoodsRentCounts counts;
    while (query.next()) {
        if (query.value(0).toInt() == static_cast<int>(TRentState::Out))
            counts.Out = query.value(1).toInt();
        else if (query.value(0).toInt() == static_cast<int>(TRentState::Returned))
            counts.Returned = query.value(1).toInt();
    }
    return counts;
}

std::array<int, 12> GoodsMonthCounts(int goodsId, int year)
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT EXTRACT(MONTH FROM A.PUJC_DO), COUNT(DISTINCT A.ID) ")
                                   + goodsRents()
                                   + QStringLiteral(" AND L.STAV_PUJC = 0 AND EXTRACT(YEAR FROM A.PUJC_DO) = ? GROUP BY 1"));
    ExecQuery(query, {goodsId, year});
    std::array<int, 12> counts{};
    while (query.next()) {
        const int month = query.value(0).toInt();
        if (month >= 1 && month <= 12)
            counts[month - 1] = query.value(1).toInt();
    }
    return counts;
}
