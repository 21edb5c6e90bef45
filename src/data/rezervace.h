#pragma once
// Reservations of goods: the rules a reservation's period must keep and the statements
// that read and write reservations.
#include "data/rentlist.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// A reservation of a goods item.
struct TRezervace
{
    int ID = 0;
    int ID_ZBOZI = 0;
    QDateTime OD_CAS, DO_CAS;
    QString VLASTNIK;
    QString TEXT;
};

// The rental an item is out in now, as GOODS holds it.
struct TPujceni
{
    bool Pujceno = false;
    QDateTime Od, Do;
};

// Column widths of RESERVE as the reservation window limits its texts.
constexpr int RezervaceVlastnikMax = 128;
constexpr int RezervaceTextMax = 255;

// A reservation's period runs forwards: its start lies before its end.
bool RezervaceObdobiPlatne(const QDateTime &od, const QDateTime &doCasu);
// Two reservations overlap when each starts before the other ends: one inside, around or
// equal to the other overlaps; one that starts the moment the other ends does not.
bool RezervaceSePrekryvaji(const QDateTime &od1, const QDateTime &do1, const QDateTime &od2, const QDateTime &do2);
// A reservation clashes with a rental when they share any moment, both ends of the rental
// included.
bool RezervaceKolidujeSVypujckou(const QDateTime &od, const QDateTime &doCasu, const TPujceni &pujceni);

// The text a customer stands for in the reservation's party list: "company, name", just
// the one that is not empty, or nothing.
QString VlastnikText(const QString &firma, const QString &jmeno);

// Whether the reservation list can be sorted by this field.
bool RezervaceSortField(const QString &field);

// The reservation list of an item (fields ID, OD_CAS, DO_CAS, VLASTNIK, TEXT, ID_ZBOZI), the
// moments shown by DateTimeText and the columns titled by field.
class TRezervaceListModel : public TPagedQueryModel
{
    Q_OBJECT
public:
    using TPagedQueryModel::TPagedQueryModel;
    // Opens the item's reservations sorted by one of their fields (any other sorts by ID),
    // texts in Czech order. Throws EDatabaseError.
    void Open(int goodsId, const QString &field, bool desc);
    QVariant data(const QModelIndex &item, int role = Qt::DisplayRole) const override;
};

// Every reservation of the item, by start.
QList<TRezervace> RezervaceZbozi(int goodsId);
// One reservation; nullopt when there is none.
std::optional<TRezervace> ReadRezervace(int id);
// The item's current rental; nullopt when there is no such item.
std::optional<TPujceni> PujceniZbozi(int goodsId);
// The register customers for the party list (ID, FIRMA, JMENO by ID), fetched as shown.
void OpenRezervaceZakaznici(QSqlQueryModel *model);

// What saving a reservation found.
struct TRezervaceUlozeni
{
    enum TVysledek {
        Ulozeno,             // written; Rezervace.ID holds its ID
        ObraceneObdobi,      // the start does not lie before the end
        KolizeSVypujckou,    // the item is out over part of the period (Pujceni)
        KolizeSRezervaci,    // another reservation of the item overlaps (Jina)
        ZboziNeexistuje,     // the item was deleted meanwhile
        RezervaceNeexistuje  // the edited reservation was deleted meanwhile
    };
    TVysledek Vysledek = Ulozeno;
    TRezervace Rezervace;
    TPujceni Pujceni;
    TRezervace Jina;
};

// Saves a new reservation (ID 0: a new ID, and the item's REZERVACE raised by one) or
// changes an edited one, in one transaction of its own taken in turn with the other
// workstations. The period is checked there against the item's rental and its other
// reservations as they stand at that moment: when a check fails nothing is written. A
// new ID taken meanwhile by another workstation is tried again with a fresh one. Throws
// EDatabaseError (EWriteBusy when other workstations kept clashing).
TRezervaceUlozeni UlozRezervaci(const TRezervace &rezervace, int turnWaitSeconds = 10);
// Deletes a reservation and lowers its item's REZERVACE by one, in one transaction taken
// in turn. A missing reservation is no error. Throws EDatabaseError.
void DeleteReservation(int reservationId, int turnWaitSeconds = 10);
