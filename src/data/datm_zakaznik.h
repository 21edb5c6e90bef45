#pragma once
// The customers data module: customer types and the customer list of the rental editor.
#include "app/datamod_main.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <initializer_list>
#include <optional>

class QSqlQueryModel;

// One customer as the rental editor holds it. A cleared record stands for no customer.
struct TZakaznik
{
    int ID = 0;
    QString JMENO, FIRMA, ICO, RODNE_CIS;
    int ID_TYP = 0;
    int SLEVA = 0;
    int AKT_PUJC = -10;
    int POCET_PRONAJMU = 0;
    double VYDELANO = 0;
    QString TYP;
};


class TDataModule_zakaznik : public QObject, public TQueryGroup
{
    Q_OBJECT
public:
    // The sort field of the customer list, in the order of the editor's sort choice.
    enum class TRazeni { Firma, Ico, Jmeno, RodneCis };

    // Columns of IBQCustomersVyber.
    enum TColumn {
        colId, colJmeno, colFirma, colIco, colRodneCis,
        colIdTyp, colSleva, colAktPujc, colPocetPronajmu, colVydelano, colTyp
    };

    // Registers its queries with the customers group of `main`.
    explicit TDataModule_zakaznik(TDataModule_main &main, QObject *parent = nullptr);
    ~TDataModule_zakaznik() override;

    // "SELECT * FROM TYPE_CUSTOMER ORDER BY ID".
    QSqlQueryModel *IBCustomersType;
    // The rental editor's customer list: every register customer with a type, sorted by
    // the chosen field in Czech order (the database's collation), then by ID; empty texts
    // read "-". The editor puts the one-off customer in front of it.
    QSqlQueryModel *IBQCustomersVyber;

    // The customer type names by type ID.
    QMap<int, QString> CustomerTypeNames() const;

    // Reopens the customer list sorted by `field`. The choice is kept for every reload.
    void OpenCustomersVyber(TRazeni field);
    TRazeni Razeni() const { return m_razeni; }
    // The customer on row `row` of IBQCustomersVyber; a cleared record when there is none.
    TZakaznik ZakaznikNaRadku(int row) const;
    // Position 0 of the editor's customer lists: the one-off customer (ID 0, type −1,
    // rentals out −10) named `name`.
    static TZakaznik JednorazovyZakaznik(const QString &name);
    // The register customer with this ID (with or without a type); nullopt when none.
    std::optional<TZakaznik> ZakaznikDleId(int id) const;
    // Register customers (with a type) whose `field` contains `text`, letter case and
    // diacritics ignored, in the order of that field, at most `limit` of them. A text no
    // stored value can contain (too long, characters the database cannot hold) finds none.
    QList<TZakaznik> HledejZakazniky(TRazeni field, const QString &text, int limit) const;

    void OpenQueries() override;
    void CloseQueries() override;

private:
    TRazeni m_razeni = TRazeni::Firma;
};

// The program's customers data module (created at start).
TDataModule_zakaznik &DataModule_zakaznik();
void SetDataModule_zakaznik(TDataModule_zakaznik *module);
