#pragma once
// The goods data module: the goods list of the rental editor's slots.
#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/pagedmodel.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QSqlQueryModel;
class QSqlRecord;

// One goods item as a rental slot holds it. A cleared record stands for no goods.
struct TZbozi
{
    int ID = 0;
    QString NAZEV, KOD1, FOTO;
    int CENA1 = 0, CENA2 = 0, CENA3 = 0, ZALOHA = 0;
    bool Pujceno = false;     // out now
    bool Rezervovano = false; // has reservations
    double VYDELANO = 0;
    int POCET_PUJC = 0;
};

// One GOODS row as the goods item editor reads and writes it. Column widths are those the
// editor limits its texts to.
struct TZboziUdaje
{
    static constexpr int NazevMax = 32, PopisMax = 256, KodMax = 32, KontrolaPopisMax = 64, PoznamkyMax = 1024,
                         FotoMax = 128;

    int ID = 0;
    QString NAZEV, POPIS, KOD1, KOD2;
    int ID_TYP = 1, ID_STAV = 1;
    int CENA1 = 0, CENA2 = 0, CENA3 = 0, ZALOHA = 0;
    int ROK_PORIZENI = 0;
    QDate KONTROLA1, KONTROLA2; // invalid: no date stored
    QString KONTROLA1_POPIS, KONTROLA2_POPIS;
    QString POZNAMKY; // lines separated by CR LF
    QString FOTO = QStringLiteral("-"); // "-": no photo
    // Kept by rentals and reservations; the editor only reads them.
    int PUJCENI = -1;
    QDateTime PUJCENO_OD, PUJCENO_DO;
    int REZERVACE = 0;
    int POCET_PUJC = 0;
    double VYDELANO = 0;
};

class TDataModule_zbozi : public QObject, public TQueryGroup
{
    Q_OBJECT
public:
    enum class TPole { Nazev, Kod1 };

    // Columns of IBQZboziVyber.
    enum TColumn {
        colId, colNazev, colKod1, colFoto, colCena1, colCena2, colCena3, colZaloha,
        colPujceni, colRezervace, colVydelano, colPocetPujc
    };

    // Registers its queries with the goods group of `main`.
    explicit TDataModule_zbozi(TDataModule_main &main, QObject *parent = nullptr);
    ~TDataModule_zbozi() override;

    // The goods lists' first entry, "no goods", in the current language.
    static QString ZadneZbozi() { return LanguageString.STR_NO_GOODS; }
    // Position 0 of the slots' goods lists: no goods (ID 0, name and code ZadneZbozi(),
    // photo "-", all values 0).
    static TZbozi ZadneZboziZaznam();

    // The slots' goods list: every item with a type and a state by name in Czech order
    // (the database's collation), then by ID; empty names, codes and photo paths read "-".
    // The editor puts the "no goods" entry in front of it.
    QSqlQueryModel *IBQZboziVyber;
    void OpenZboziVyber();
    // The item on row `row` of IBQZboziVyber; a cleared record when there is none.
    TZbozi ZboziNaRadku(int row) const;
    // Items (with a type and a state) that `text` finds (AppendGoodsSearch), in the order of
    // the field, at most `limit` of them. A text no stored value can contain (too long,
    // characters the database cannot hold) finds none.
    QList<TZbozi> HledejZbozi(TPole field, const QString &text, int limit) const;

    void OpenQueries() override;
    void CloseQueries() override;

    // Whether any rental slot, out or returned, holds the item.
    bool JeZboziVeVypujcce(int id) const;
    // Deletes the item and its reservations in one writing transaction (WriteInTurn). Refuses
    // (false, nothing deleted) when a rental slot holds the item, asked in that transaction:
    // a rental another workstation saved since the shared snapshot began counts. Throws
    // EDatabaseError with nothing changed.
    bool SmazZbozi(int id);

    // --- the goods item editor

    // Each write waits at most this long for the workstation's turn (0: not at all).
    int WriteTurnWaitSeconds = 10;
    // The names of the goods types and states in ID order (a list's item index is the ID − 1).
    QStringList GoodsTypeNames() const;
    QStringList GoodsStateNames() const;
    // The item with this ID; nullopt when there is none.
    std::optional<TZboziUdaje> ReadGoods(int id) const;
    // A new item with the start values of one never rented (PUJCENI −1; REZERVACE, POCET_PUJC
    // and VYDELANO 0) and a new ID, tried again with a fresh ID when another workstation took
    // it meanwhile. Returns the ID. Throws EDatabaseError.
    int InsertGoods(const TZboziUdaje &item);
    // Writes the item's own fields (never the rental and reservation counters); false when
    // the item no longer exists. Throws EDatabaseError.
    bool UpdateGoods(const TZboziUdaje &item);

    // Every item (ID above 0, whatever its type and state) by name in Czech order, then by
    // ID: the ID and the name (empty names read "-"). Fetched as shown; opened on demand.
    QSqlQueryModel *IBQZboziAll;
    void OpenZboziAll();
    // Items of IBQZboziAll that `text` finds (AppendGoodsSearch), by name, at most `limit`
    // of them.
    QList<TZbozi> HledejVsechnoZbozi(const QString &text, int limit) const;

private:
    QStringList codeNames(const QString &table, const QString &column) const;
};

// The program's goods data module (created at start).
TDataModule_zbozi &DataModule_zbozi();
void SetDataModule_zbozi(TDataModule_zbozi *module);

// Shared by the goods readers: a goods record from `first` on in the TColumn order
// (ID first).
TZbozi ZboziFromRecord(const QSqlRecord &record, int first);
// The select list of that order for the goods table aliased `alias`.
QString ZboziColumns(const QString &alias);
// How a typed or scanned text finds goods wherever they are looked up: appends
// " AND (…)" where the name or either code (KOD1, KOD2) of the goods table aliased `alias`
// or any of `moreColumns` contains the text, letter case and diacritics ignored, with the text
// bound for each. Only for a text that SearchTextFits.
void AppendGoodsSearch(TSqlText &statement, const QString &alias, const QString &text,
                       const QStringList &moreColumns = {});
