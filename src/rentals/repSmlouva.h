#pragma once
// The contract detail: a one-page contract and hand-over protocol of a rental, filled from
// the rental, the lessor and the borrower.
#include "app/report.h"
#include "data/datmod_my.h"

#include <QString>

// One party of the contract as the detail prints it.
struct TContractParty
{
    QString Company; // printed in bold with the name under it; empty: the name alone in bold
    QString Name;
    QString Street, City, Psc;
    QString Ico, Dic, Tel, Mobil;
    QString CisloOP, VydalOP, RodneCis, DenVydaniOP;
    // The name under the party's signatures: the company, else the person's name.
    QString SignatureName() const { return Company.trimmed().isEmpty() ? Name : Company; }
};

// The borrower of a rental: the customer typed into the rental (its own address), or the
// customer record with the delivery address its print choice names (1 to 3), else its
// invoice address.
TContractParty ContractBorrower(const TRentContract &contract);
// The lessor as a party of the contract.
TContractParty ContractLessor(const TLessor &lessor);

// What the contract detail needs of the settings.
struct TContractPrintSettings
{
    bool VatPayer = true;
    QString Currency;
    QString Tariff[3];  // the names of the three price tariffs
    QString LogoPath;   // empty: no logo; a file that is missing or no picture: no logo
    bool LogoStretch = true, LogoCenter = true;
};
// The settings as the program has them now (the logo only when it is to be printed).
TContractPrintSettings CurrentContractPrintSettings();

class Treport_smlouva
{
public:
    // Texts of the section "reportSmlouva" and the footer's page text.
    void Jazyk(const QString &languageFile);

    TReport Build(const TRentContract &contract, const TLessor &lessor, const TContractPrintSettings &settings) const;

    QString Title, SubTitle1, SubTitle2, Cislo, Pronajimatel, PronajimatelInfo, Dic, Ico, Adresa, Telefon, Mobil,
        Fax, Mail, Web, Vypujcitel, VypujcitelInfo, CisloOP, VydalOP, RodneCis, DenVydaniOP, Zastoupeny,
        DobaVypujceni, DatumVypujc, DatumVrac, CasVypujc, CasVrac, PredmetNajmu, ZboziNazev, ZboziTyp, ZboziKod,
        CenaSDph, Cena, Zaloha, Sleva, StavPrevzeti, StavVraceni, Dne, DalVuzVzalZalohu, VzalVuzDalZalohu,
        STR_POPIS_CENA;
    QString Zbozi[15];
    QString ZboziCena[3];
};
