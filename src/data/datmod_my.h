#pragma once
// The lessor and contracts data module: the lessor's row (LORMEN ID 1), the contract text
// templates (TEXT_CONTRACT) and what the printed contract reads of one rental.
#include "app/datamod_main.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// The lessor's row (LORMEN ID 1).
struct TLessor
{
    QString NAZEV, JMENO, ULICE, CISLO, MESTO, PSC, STAT, ICO, DIC, TEL1, TEL2, TEL3, EMAIL, WEB, TEXT;
    QString UCET_CISLO[3], UCET_POPIS[3];
};

// Column widths of the lessor's row, as the window's edits limit them.
struct TLessorLimits
{
    static constexpr int Nazev = 64, Jmeno = 64, Ulice = 64, Cislo = 16, Mesto = 64, Psc = 16, Ico = 32, Dic = 32,
                         Tel = 32, Email = 64, Web = 64, UcetCislo = 34, UcetPopis = 32, Text = 512;
};

// One contract text template.
struct TTextSmlouv
{
    static constexpr int PopisMax = 32;   // TEXT_CONTRACT.POPIS
    static constexpr int TextMax = 8000;  // TEXT_CONTRACT.TEXT (line breaks stored as CR LF)

    int ID = 0;
    QString Popis;
    QString Text; // as stored: lines separated by CR LF
};

// One goods slot of a rental as the contract prints it.
struct TContractSlot
{
    bool Used = false; // the slot holds goods
    QString NAZEV, TYP, KOD1;
    int CENA1 = 0, CENA2 = 0, CENA3 = 0;
};

// A rental as the contract detail prints it: every RENT column and the customer record's
// columns (null when the rental has no customer record) in `Row`, and the fifteen slots.
struct TRentContract
{
    static constexpr int SlotCount = 15;

    QSqlRecord Row;
    std::array<TContractSlot, SlotCount> Slots;

    QString Text(const char *column) const;
    int Number(const char *column) const;
    double Amount(const char *column) const;
    QDateTime DateTime(const char *column) const; // invalid for NULL
};

// The name a new database gives the lessor (db/schema.sql).
inline const QString NewDatabaseLessorName = QStringLiteral("Moje půjčovna");
// True while the lessor's row holds nothing the shop typed: every detail is empty but the
// name a new database gives (or none) and the country.
bool IsLessorUnset(const TLessor &lessor);

// Reads the lessor's row on a connection (an empty lessor when the row is missing).
TLessor ReadLessorRow(const QSqlDatabase &db);

class TDataModule_my
{
public:
    explicit TDataModule_my(TDataModule_main &main);

    // Each template write waits at most this long for the workstation's turn (0: not at all).
    int WriteTurnWaitSeconds = 10;

    TLessor ReadLessor() const;
    // Writes the lessor's row in one statement and commits (the row is made when it is
    // missing); `alsoWrite`, when given, writes more in the same transaction. Throws
    // EDatabaseError with the readable text; nothing is written then.
    void UpdateLessor(const TLessor &lessor, const std::function<void(const QSqlDatabase &)> &alsoWrite = {});

    // Every template in ID order.
    QList<TTextSmlouv> TextContracts() const;
    // One template; nullopt when there is none (deleted elsewhere).
    std::optional<TTextSmlouv> TextContract(int id) const;
    // A new template after the highest ID; returns its ID. Throws EDatabaseError.
    int InsertTextContract(const QString &popis, const QString &text);
    // False when the template no longer exists. Throws EDatabaseError.
    bool UpdateTextContract(int id, const QString &popis, const QString &text);
    enum class TDeleteResult { Deleted, LastOne, Missing };
    // The last template is never deleted. Throws EDatabaseError.
    TDeleteResult DeleteTextContract(int id);

    // The rental with its customer record and slots; nullopt when there is no such rental.
    std::optional<TRentContract> ReadContract(int rentId) const;

private:
    QSqlDatabase db() const { return m_main.IBDatabase1(); }
    TDataModule_main &m_main;
};
