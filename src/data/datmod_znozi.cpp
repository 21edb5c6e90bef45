#include "data/datmod_znozi.h"
#include "app/instance.h"
#include "app/searchtext.h"
#include "data/datm_zakaznik.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

TDataModule_zbozi &DataModule_zbozi()
{
    return TProgramInstance<TDataModule_zbozi>::Get();
}

void SetDataModule_zbozi(TDataModule_zbozi *module)
{
    TProgramInstance<TDataModule_zbozi>::Set(module);
}

QString ZboziColumns(const QString &a)
{
    return QStringLiteral("%1.ID, COALESCE(NULLIF(%1.NAZEV, ''), '-'), COALESCE(NULLIF(%1.KOD1, ''), '-'), "
                          "COALESCE(NULLIF(%1.FOTO, ''), '-'), COALESCE(%1.CENA1, 0), COALESCE(%1.CENA2, 0), "
                          "COALESCE(%1.CENA3, 0), COALESCE(%1.ZALOHA, 0), COALESCE(%1.PUJCENI, -1), "
                          "COALESCE(%1.REZERVACE, 0), COALESCE(%1.VYDELANO, 0), COALESCE(%1.POCET_PUJC, 0)")
        .arg(a);
}

TZbozi ZboziFromRecord(const QSqlRecord &r, int first)
{
    TZbozi z;
    z.ID = r.value(first + 0).toInt();
    z.NAZEV = r.value(first + 1).toString();
    z.KOD1 = r.value(first + 2).toString();
    z.FOTO = r.value(first + 3).toString();
    z.CENA1 = r.value(first + 4).toInt();
    z.CENA2 = r.value(first + 5).toInt();
    z.CENA3 = r.value(first + 6).toInt();
    z.ZALOHA = r.value(first + 7).toInt();
    z.Pujceno = r.value(first + 8).toInt() == 1;
    z.Rezervovano = r.value(first + 9).toInt() >= 1;
    z.VYDELANO = r.value(first + 10).toDouble();
    z.POCET_PUJC = r.value(first + 11).toInt();
    return z;
}

TDataModule_zbozi::TDataModule_zbozi(TDataModule_main &main, QObject *parent)
    : QObject(parent), IBQZboziVyber(new QSqlQueryModel(this))
{
    main.RegisterGroup(TDataGroup::Goods, this);
}

TDataModule_zbozi::~TDataModule_zbozi()
{
    TProgramInstance<TDataModule_zbozi>::Forget(this);
}

void TDataModule_zbozi::OpenQueries()
{
    OpenZboziVyber();
}

void TDataModule_zbozi::CloseQueries()
{
    IBQZboziVyber->clear();
}

void TDataModule_zbozi::OpenZboziVyber()
{
    const QString sql = QStringLiteral("SELECT %1 FROM GOODS A JOIN TYPE_GOOD B ON A.ID_TYP=B.ID "
                                       "JOIN STATE_GOOD C ON A.ID_STAV=C.ID WHERE A.ID>0 ORDER BY 2, 1")
                            .arg(ZboziColumns(QStringLiteral("A")));
    OpenQueryModel(IBQZboziVyber, sql);
}

TZbozi TDataModule_zbozi::ZadneZboziZaznam()
{
    TZbozi z;
    z.NAZEV = ZadneZbozi();
    z.KOD1 = ZadneZbozi();
    z.FOTO = QStringLiteral("-");
    return z;
}

TZbozi TDataModule_zbozi::ZboziNaRadku(int row) const
{
    if (row < 0 || row >= IBQZboziVyber->rowCount())
        return TZbozi();
    return ZboziFromRecord(IBQZboziVyber->record(row), colId);
}

QList<TZbozi> TDataModule_zbozi::HledejZbozi(TPole field, const QString &text, int limit) const
{
    if (!SearchTextFits(text))
        return {};
    const QString column = field == TPole::Kod1 ? QStringLiteral("A.KOD1") : QStringLiteral("A.NAZEV");
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT FIRST (?) %1 FROM GOODS A JOIN TYPE_GOOD B ON A.ID_TYP=B.ID "
                                                  "JOIN STATE_GOOD C ON A.ID_STAV=C.ID "
                                                  "WHERE A.ID>0 AND %2 ORDER BY %3, A.ID")
                                       .arg(ZboziColumns(QStringLiteral("A")), ContainsSearchText(column), column));
    ExecQuery(query, {limit, text});
    QList<TZbozi> found;
    while (query.next())
        found << ZboziFromRecord(query.record(), 0);
    return found;
}

bool TDataModule_zbozi::JeZboziVeVypujcce(int id) const
{
    QSqlQuery query = PrepareQuery(QStringLiteral(
        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM RENT_GOOD WHERE ID_ZBOZI=?)"));
    ExecQuery(query, {id});
    return query.next();
}

bool TDataModule_zbozi::SmazZbozi(int id)
{
    // Asked again right before deleting: a rental saved meanwhile keeps its item.
    if (JeZboziVeVypujcce(id))
        return false;
    TWorkTransaction work(DataModule_main());
    QSqlQuery reservations = PrepareQuery(QStringLiteral("DELETE FROM RESERVE WHERE ID_ZBOZI=?"));
    ExecQuery(reservations, {id});
    QSqlQuery item = PrepareQuery(QStringLiteral("DELETE FROM GOODS WHERE ID=?"));
    ExecQuery(item, {id});
    work.Commit();
    return true;
}
