#include "data/datm_zakaznik.h"
#include "app/instance.h"
#include "app/searchtext.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

// The sort column is one of four fixed names, never user text.
QString columnName(TDataModule_zakaznik::TRazeni field)
{
    switch (field) {
    case TDataModule_zakaznik::TRazeni::Ico: return QStringLiteral("ICO");
    case TDataModule_zakaznik::TRazeni::Jmeno: return QStringLiteral("JMENO");
    case TDataModule_zakaznik::TRazeni::RodneCis: return QStringLiteral("RODNE_CIS");
    case TDataModule_zakaznik::TRazeni::Firma: break;
    }
    return QStringLiteral("FIRMA");
}

// Register customer columns in the order of TColumn, after the position column.
const char *const customerColumns =
    "A.ID, COALESCE(NULLIF(A.JMENO, ''), '-'), COALESCE(NULLIF(A.FIRMA, ''), '-'), "
    "COALESCE(NULLIF(A.ICO, ''), '-'), COALESCE(NULLIF(A.RODNE_CIS, ''), '-'), "
    "COALESCE(A.ID_TYP, 0), COALESCE(A.SLEVA, 0), COALESCE(A.AKT_PUJC, -1), "
    "COALESCE(A.POCET_PRONAJMU, 0), COALESCE(A.VYDELANO, 0), B.TYP";

TZakaznik fromRecord(const QSqlRecord &r, int first)
{
    TZakaznik z;
    z.ID = r.value(first + 0).toInt();
    z.JMENO = r.value(first + 1).toString();
    z.FIRMA = r.value(first + 2).toString();
    z.ICO = r.value(first + 3).toString();
    z.RODNE_CIS = r.value(first + 4).toString();
    z.ID_TYP = r.value(first + 5).toInt();
    z.SLEVA = r.value(first + 6).toInt();
    z.AKT_PUJC = r.value(first + 7).toInt();
    z.POCET_PRONAJMU = r.value(first + 8).toInt();
    z.VYDELANO = r.value(first + 9).toDouble();
    z.TYP = r.value(first + 10).toString();
    return z;
}
} // namespace

TDataModule_zakaznik &DataModule_zakaznik()
{
    return TProgramInstance<TDataModule_zakaznik>::Get();
}

void SetDataModule_zakaznik(TDataModule_zakaznik *module)
{
    TProgramInstance<TDataModule_zakaznik>::Set(module);
}

TDataModule_zakaznik::TDataModule_zakaznik(TDataModule_main &main, QObject *parent)
    : QObject(parent), IBCustomersType(new QSqlQueryModel(this)), IBQCustomersVyber(new QSqlQueryModel(this))
{
    main.RegisterGroup(TDataGroup::Customers, this);
}

TDataModule_zakaznik::~TDataModule_zakaznik()
{
    TProgramInstance<TDataModule_zakaznik>::Forget(this);
}

void TDataModule_zakaznik::OpenQueries()
{
    OpenQueryModel(IBCustomersType, QStringLiteral("SELECT * FROM TYPE_CUSTOMER ORDER BY ID"));
    OpenCustomersVyber(m_razeni);
}

void TDataModule_zakaznik::CloseQueries()
{
    IBCustomersType->clear();
    IBQCustomersVyber->clear();
}

QMap<int, QString> TDataModule_zakaznik::CustomerTypeNames() const
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT ID, TYP FROM TYPE_CUSTOMER ORDER BY ID"));
    ExecQuery(query);
    QMap<int, QString> names;
    while (query.next())
        names.insert(query.value(0).toInt(), query.value(1).toString());
    return names;
}

void TDataModule_zakaznik::OpenCustomersVyber(TRazeni field)
{
    m_razeni = field;
    // Sorted by the chosen column, then by ID: the database walks the (column, ID) index and
    // stops after the rows shown, however many customers there are. (The type is joined
    // outside and required in the WHERE part, the same rows as an inner join: an inner join
    // would let the engine start from the types and sort every customer.)
    const QString column = [field] {
        switch (field) {
        case TRazeni::Ico: return QStringLiteral("A.ICO");
        case TRazeni::Jmeno: return QStringLiteral("A.JMENO");
        case TRazeni::RodneCis: return QStringLiteral("A.RODNE_CIS");
        case TRazeni::Firma: break;
        }
        return QStringLiteral("A.FIRMA");
    }();
    const QString sql = QStringLiteral("SELECT %1 FROM CUSTOMERS A LEFT JOIN TYPE_CUSTOMER B ON A.ID_TYP=B.ID "
                                       "WHERE A.ID>0 AND B.ID IS NOT NULL ORDER BY %2, A.ID")
                            .arg(QLatin1String(customerColumns), column);
    OpenQueryModel(IBQCustomersVyber, sql);
}

TZakaznik TDataModule_zakaznik::ZakaznikNaRadku(int row) const
{
    if (row < 0 || row >= IBQCustomersVyber->rowCount())
        return TZakaznik();
    return fromRecord(IBQCustomersVyber->record(row), colId);
}

TZakaznik TDataModule_zakaznik::JednorazovyZakaznik(const QString &name)
{
    TZakaznik z;
    z.JMENO = name;
    z.FIRMA = name;
    z.ICO = QStringLiteral("-");
    z.ID_TYP = -1;
    return z;
}

std::optional<TZakaznik> TDataModule_zakaznik::ZakaznikDleId(int id) const
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT %1 FROM CUSTOMERS A LEFT JOIN TYPE_CUSTOMER B "
                                                  "ON A.ID_TYP=B.ID WHERE A.ID=?")
                                       .arg(QLatin1String(customerColumns)));
    ExecQuery(query, {id});
    if (!query.next())
        return std::nullopt;
    return fromRecord(query.record(), 0);
}

QList<TZakaznik> TDataModule_zakaznik::HledejZakazniky(TRazeni field, const QString &text, int limit) const
{
    if (!SearchTextFits(text))
        return {};
    const QString column = QStringLiteral("A.") + columnName(field);
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT FIRST (?) %1 FROM CUSTOMERS A JOIN TYPE_CUSTOMER B "
                                                  "ON A.ID_TYP=B.ID WHERE A.ID>0 AND %2 ORDER BY %3, A.ID")
                                       .arg(QLatin1String(customerColumns), ContainsSearchText(column), column));
    ExecQuery(query, {limit, text});
    QList<TZakaznik> found;
    while (query.next())
        found << fromRecord(query.record(), 0);
    return found;
}
