#pragma once
// The customers data module: customer types and the customer list of the rental editor.
#include "app/datamod_main.h"

#include "app/monthfigures.h"
#include "app/pagedmodel.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <array>
#include <initializer_list>
#include <optional>

class QSqlQueryModel;
struct TRentSort;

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


// One CUSTOMERS row as the customer editor reads and writes it. The texts' maximum lengths
// are what their columns hold (the company and VAT IDs what a rental's copy of them holds).
struct TZakaznikUdaje
{
    static constexpr int JmenoMax = 64, IcqMax = 32, TelMax = 32, EmailMax = 64, WebMax = 64, FirmaMax = 64,
                         IcoMax = 32, DicMax = 32, RodneCisMax = 16, CisloOpMax = 32, VydanoOpMax = 64, UliceMax = 64,
                         CisloMax = 16, MestoMax = 64, PscMax = 16, PoznamkyMax = 2048, SlevaMax = 100;

    // A postal address: street, house number, town, postcode.
    struct TAdresa
    {
        QString Ulice, Cislo, Mesto, Psc;
        bool operator==(const TAdresa &o) const
        {
            return Ulice == o.Ulice && Cislo == o.Cislo && Mesto == o.Mesto && Psc == o.Psc;
        }
    };

    int ID = 0;
    QString JMENO, ICQ, TEL1, TEL2, TEL3, EMAIL, WEB, FIRMA, ICO, DIC, RODNE_CIS, CISLO_OP, VYDANO_OP;
    QDate DENVYDANI_OP; // invalid: no date stored
    TAdresa FA;         // invoice address
    TAdresa DA[3];      // delivery addresses 1 to 3
    // The address printed on contracts: 1 to 3 a delivery address, 0 the invoice address.
    int TISK = 0;
    int ID_TYP = 1;
    int SLEVA = 0;
    QString POZNAMKY; // lines separated by CR LF
    // Kept by the rentals; the editor only reads them.
    int AKT_PUJC = -1;
    int POCET_PRONAJMU = 0;
    double VYDELANO = 0;
};

// One customer type of the code list.
struct TTypZakaznika
{
    int ID = 0;
    QString TYP;
    int SLEVA = 0; // the type's default discount
};

// Returned rentals of one customer in one year by the month of their end: each rental's
// total rounded to whole units (halves to the even neighbour) and the number of rentals.
using TZakaznikRok = TMonthFigures;

// How many rentals of a customer are out now and returned (as the rentals lists count
// them: with goods in slot 1).
struct TZakaznikPocty
{
    int Out = 0;
    int Returned = 0;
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

    // --- the customer editor

    // Each write waits at most this long for the workstation's turn (0: not at all).
    int WriteTurnWaitSeconds = 10;
    // Every customer type in ID order.
    QList<TTypZakaznika> CustomerTypes() const;
    // The customer with this ID; nullopt when there is none.
    std::optional<TZakaznikUdaje> ReadCustomer(int id) const;
    // A new customer with the start values of one who never rented (AKT_PUJC −1,
    // POCET_PRONAJMU 0, VYDELANO 0) and a new ID, tried again with a fresh ID when another
    // workstation took it meanwhile. Returns the ID. Throws EDatabaseError.
    int InsertCustomer(const TZakaznikUdaje &customer);
    // Writes the customer's own fields (never the rental counters); false when the customer
    // no longer exists. Throws EDatabaseError.
    bool UpdateCustomer(const TZakaznikUdaje &customer);
    // Deletes the customer; its rentals keep a copy of its details in their ZAK_ columns and
    // point to no customer (ID_ZAK 0). One transaction; false when the customer no longer
    // exists (or `id` is not above 0). Throws EDatabaseError with nothing changed.
    bool DeleteCustomer(int id);

    // The key statement of the customer's rentals (see TPagedQueryModel): the out-now ones
    // when `out`, the returned ones when `returned`, sorted as the rentals lists sort.
    static TSqlText CustomerRentKeySql(int customerId, bool out, bool returned, const TRentSort &sort);
    TZakaznikPocty CustomerRentCounts(int customerId) const;
    TZakaznikRok CustomerYear(int customerId, int year) const;

    // Customers to compare with: every customer (ID above 0) in ID order, the ID and the
    // company and name ("company, name", or whichever of them is given). Fetched as shown;
    // opened on demand.
    QSqlQueryModel *IBQCustomersPorovnani;
    void OpenCustomersPorovnani();
    // Customers whose name, company or company ID contains `text`, letter case and
    // diacritics ignored, by company and name, at most `limit` of them: the ID and the text
    // IBQCustomersPorovnani shows.
    QList<QPair<int, QString>> HledejPorovnani(const QString &text, int limit) const;

private:
    TRazeni m_razeni = TRazeni::Firma;
};

// The program's customers data module (created at start).
TDataModule_zakaznik &DataModule_zakaznik();
void SetDataModule_zakaznik(TDataModule_zakaznik *module);
