/*
 * Fills a fresh database with made-up shop data and then brings its schema up to date.
 * GenerateDatabase creates the database file from the schema as it stood before its later steps.
 * It then runs GenerateData on a connection of its own, applies the remaining schema steps, and
 * finally sets the return times of returned rentals. GenerateData draws every value from one
 * seeded TRandom, so a given seed and set of sizes always produce the same rows. It builds
 * customers and goods in memory, writes rentals while updating those in-memory records, and then
 * writes customers, reservations, goods and invoices inside a single transaction.
 */
#include "generator.h"
#include "app/schemaupgrade.h"

#include "app/dbcreate.h"
#include "app/errors.h"
#include "app/globalres.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

// ------------------------------------------------------------------ word lists

const char *const maleNames[] = {
    "Jan", "Petr", "Josef", "Pavel", "Martin", "Tomáš", "Jaroslav", "Miroslav", "Zdeněk", "Václav",
    "Michal", "František", "Jiří", "Lukáš", "Jakub", "David", "Karel", "Ondřej", "Radek", "Stanislav",
    "Milan", "Vojtěch", "Luboš", "Dušan", "Matěj", "Štěpán", "Bohumil", "Vítězslav", "Oldřich", "Přemysl"};
// Each list is indexed through TRandom::Pick, so its length is read from the array type and
// entries can be added or removed freely.
const char *const femaleNames[] = {
    "Jana", "Marie", "Eva", "Hana", "Anna", "Lenka", "Kateřina", "Věra", "Lucie", "Alena",
    "Petra", "Jaroslava", "Veronika", "Martina", "Zuzana", "Šárka", "Ludmila", "Jitka", "Tereza", "Božena",
    "Dagmar", "Irena", "Michaela", "Žaneta", "Radka", "Blanka", "Zdeňka", "Dana", "Renata", "Klára"};
// Surnames with their female forms.
const char *const surnames[][2] = {
    {"Novák", "Nováková"}, {"Svoboda", "Svobodová"}, {"Novotný", "Novotná"}, {"Dvořák", "Dvořáková"},
    {"Černý", "Černá"}, {"Procházka", "Procházková"}, {"Kučera", "Kučerová"}, {"Veselý", "Veselá"},
    {"Horák", "Horáková"}, {"Němec", "Němcová"}, {"Pokorný", "Pokorná"}, {"Marek", "Marková"},
    {"Pospíšil", "Pospíšilová"}, {"Hájek", "Hájková"}, {"Jelínek", "Jelínková"}, {"Král", "Králová"},
    {"Růžička", "Růžičková"}, {"Beneš", "Benešová"}, {"Fiala", "Fialová"}, {"Sedláček", "Sedláčková"},
    {"Doležal", "Doležalová"}, {"Zeman", "Zemanová"}, {"Kolář", "Kolářová"}, {"Navrátil", "Navrátilová"},
    {"Čermák", "Čermáková"}, {"Vaněk", "Vaňková"}, {"Urban", "Urbanová"}, {"Blažek", "Blažková"},
    {"Kříž", "Křížová"}, {"Kovář", "Kovářová"}, {"Šťastný", "Šťastná"}, {"Bartoš", "Bartošová"},
    {"Vlček", "Vlčková"}, {"Polák", "Poláková"}, {"Musil", "Musilová"}, {"Šimek", "Šimková"},
    {"Kratochvíl", "Kratochvílová"}, {"Žák", "Žáková"}, {"Říha", "Říhová"}, {"Holub", "Holubová"},
    {"Štěpánek", "Štěpánková"}, {"Ševčík", "Ševčíková"}, {"Chalupa", "Chalupová"}, {"Mach", "Machová"},
    {"Hrubý", "Hrubá"}, {"Skála", "Skálová"}, {"Tichý", "Tichá"}, {"Ryšavý", "Ryšavá"},
    {"Ďuriš", "Ďurišová"}, {"Ptáček", "Ptáčková"}};
// Each town is paired with its postcode, and makeAddress takes both from the same entry so an
// address's town and postcode match; makePerson uses only the town name for the card issuer.
const char *const towns[][2] = {
    {"Praha", "110 00"}, {"Brno", "602 00"}, {"Ostrava", "702 00"}, {"Plzeň", "301 00"},
    {"Liberec", "460 01"}, {"Olomouc", "779 00"}, {"České Budějovice", "370 01"}, {"Hradec Králové", "500 02"},
    {"Ústí nad Labem", "400 01"}, {"Pardubice", "530 02"}, {"Zlín", "760 01"}, {"Havířov", "736 01"},
    {"Kladno", "272 01"}, {"Most", "434 01"}, {"Opava", "746 01"}, {"Frýdek-Místek", "738 01"},
    {"Karviná", "733 01"}, {"Jihlava", "586 01"}, {"Teplice", "415 01"}, {"Děčín", "405 02"},
    {"Karlovy Vary", "360 01"}, {"Chomutov", "430 01"}, {"Jablonec nad Nisou", "466 01"},
    {"Mladá Boleslav", "293 01"}, {"Prostějov", "796 01"}, {"Přerov", "750 02"}, {"Česká Lípa", "470 01"},
    {"Třebíč", "674 01"}, {"Třinec", "739 61"}, {"Tábor", "390 02"}, {"Znojmo", "669 02"},
    {"Kolín", "280 02"}, {"Příbram", "261 01"}, {"Cheb", "350 02"}, {"Písek", "397 01"},
    {"Kroměříž", "767 01"}, {"Žďár nad Sázavou", "591 01"}, {"Říčany", "251 01"}, {"Beroun", "266 01"},
    {"Kutná Hora", "284 01"}};
const char *const streets[] = {
    "Husova", "Masarykova", "Nádražní", "Palackého", "Komenského", "Jiráskova", "Havlíčkova", "Smetanova",
    "Žižkova", "Tyršova", "Riegrova", "Sokolská", "Školní", "Zahradní", "Polní", "Lipová", "Krátká",
    "Dlouhá", "Na Výsluní", "U Rybníka", "Pod Lesem", "Třída Svobody", "Náměstí Míru", "Čs. armády",
    "28. října", "5. května", "Družstevní", "Wolkerova", "Štefánikova", "Revoluční", "K Nádraží",
    "Šumavská", "Bezručova", "Vrchlického", "Nerudova", "Dvořákova", "Úvoz", "Ke Hřišti"};
const char *const trades[] = {
    "Stavby", "Elektro", "Instalace", "Zahrady", "Malířství", "Truhlářství", "Autodoprava", "Pokrývačství",
    "Zednictví", "Úklidové služby", "Tesařství", "Kovovýroba", "Servis", "Podlahy", "Střechy", "Izolace"};
// Three of the six entries are " s.r.o.", so about half of the companies get that form, and the
// empty entry gives a name with no form; the leading spaces let the form be appended straight to
// the name.
const char *const legalForms[] = {" s.r.o.", " s.r.o.", " s.r.o.", " a.s.", " v.o.s.", ""};
// Six of the fifteen entries are empty, so about 40% of the rented slots carry no note.
const char *const slotNotes[] = {
    "", "", "", "", "", "", "bez příslušenství", "s nabíječkou", "vrácen špinavý", "nový kotouč",
    "2 baterie", "škrábanec na krytu", "s kufrem", "plná nádrž", "chybí klíč"};
const char *const reservationNotes[] = {
    "", "telefonicky", "zaplaceno předem", "záloha v hotovosti", "potvrdit den předem", "přijede s vozíkem"};

// The goods types added to the three the schema brings, and what a shop keeps of each type.
const char *const extraGoodsTypes[] = {"Zahrada", "Sport a volný čas", "Úklid"};
// Type must be an ID present in TYPE_GOOD: 1 to 3 come with the schema and 4 to 6 are inserted
// from extraGoodsTypes before any goods row refers to them.
struct TCatalogItem
{
    int Type;       // TYPE_GOOD.ID
    const char *Name;
    int DayPrice;   // CENA1
    int Kind;       // 0 none, 1 electrical check, 2 vehicle inspection
    int Weight;     // how common the item is in the shop
};
// An entry with Weight 8 is picked eight times as often as one with Weight 1. The unique pieces
// below have Weight 0, so they never enter the weighted pick and are placed only by the even
// spacing in GenerateData.
const TCatalogItem catalog[] = {
    {1, "Vrtačka příklepová Bosch", 150, 1, 8}, {1, "Aku šroubovák Makita", 120, 1, 8},
    {1, "Úhlová bruska 125 mm", 130, 1, 6}, {1, "Kotoučová pila", 190, 1, 4},
    {1, "Přímočará pila", 140, 1, 4}, {1, "Vibrační bruska", 120, 1, 4},
    {1, "Bourací kladivo Hilti", 450, 1, 5}, {1, "Vrtací kladivo SDS-max", 350, 1, 4},
    {1, "Hoblík elektrický", 150, 1, 2}, {1, "Horkovzdušná pistole", 90, 1, 2},
    {1, "Svářečka invertorová", 300, 1, 2}, {1, "Kompresor 50 l", 250, 1, 3},
    {1, "Řezačka obkladů", 200, 0, 3}, {1, "Míchadlo na maltu", 180, 1, 3},
    {1, "Laserová vodováha", 220, 0, 2}, {1, "Žebřík třídílný 3×9", 150, 0, 4},
    {1, "Lešení pojízdné", 400, 0, 3}, {1, "Pájecí stanice", 80, 1, 1},
    {2, "Betonová míchačka 160 l", 350, 1, 4}, {2, "Vibrační deska 90 kg", 700, 0, 3},
    {2, "Elektrocentrála 3 kW", 600, 1, 3}, {2, "Vysokotlaký čistič Kärcher", 400, 1, 4},
    {2, "Parketová bruska", 900, 1, 2}, {2, "Stavební vysoušeč", 450, 1, 3},
    {2, "Topidlo naftové 20 kW", 550, 1, 2}, {2, "Čerpadlo kalové", 300, 1, 3},
    {2, "Štípačka na dřevo", 600, 1, 2}, {2, "Motorová pila Stihl", 450, 0, 3},
    {2, "Jádrová vrtačka", 1200, 1, 1}, {2, "Řezač spár", 1500, 0, 1},
    {2, "Minibagr Kubota", 3500, 2, 1}, {2, "Nůžková plošina", 2900, 2, 1},
    {3, "Přívěsný vozík 750 kg", 350, 2, 4}, {3, "Autopřívěs skříňový", 550, 2, 2},
    {3, "Dodávka Ford Transit", 1900, 2, 2}, {3, "Vozík na motorku", 400, 2, 1},
    {3, "Valník 2 t", 800, 2, 1}, {3, "Obytný přívěs", 1600, 2, 1},
    {4, "Sekačka na trávu", 350, 0, 4}, {4, "Křovinořez", 400, 0, 3},
    {4, "Vertikutátor", 450, 1, 2}, {4, "Drtič větví", 700, 1, 2},
    {4, "Motorový kultivátor", 600, 0, 2}, {4, "Nůžky na živý plot", 200, 1, 2},
    {5, "Stan čtyřmístný", 250, 0, 2}, {5, "Horské kolo", 300, 0, 3},
    {5, "Koloběžka", 150, 0, 1}, {5, "Paddleboard", 350, 0, 1},
    {5, "Kánoe dvoumístná", 500, 0, 1}, {5, "Střešní box Thule", 250, 0, 2},
    {5, "Nosič kol na tažné", 200, 0, 2}, {5, "Lyže carvingové 165 cm", 250, 0, 1},
    {6, "Mokrý vysavač", 250, 1, 3}, {6, "Tepovač koberců", 350, 1, 3},
    {6, "Parní čistič", 250, 1, 2}, {6, "Podlahový mycí stroj", 900, 1, 1},
    {6, "Leštička podlah", 500, 1, 1}};
// Pieces a shop has only one of.
const TCatalogItem uniquePieces[] = {
    {5, "Skákací hrad Drak", 1800, 1, 0}, {5, "Pivní stan 6×12 m", 1500, 0, 0},
    {3, "Svatební vůz Tatra 603", 4500, 2, 0}, {5, "Kostým Mikuláše", 300, 0, 0},
    {2, "Pojízdný výčep", 1200, 1, 0}, {5, "Cukrová vata – stroj", 600, 1, 0},
    {4, "Štěpkovač Jensen", 2500, 0, 0}, {1, "Ďábelská bruska na žulu", 900, 1, 0}};

// ------------------------------------------------------------------ random values

class TRandom
{
public:
    // The Mersenne Twister is seeded once, so the whole sequence of values, and with it every
    // generated row, depends only on the seed and on the order of the calls. Reordering any call
    // changes everything drawn after it.
    explicit TRandom(quint32 seed) : m_engine(seed) {}
    // Both ends are included: Int(0, 9) can return 0 and can return 9.
    int Int(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_engine); }
    double Real() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }
    bool Chance(double p) { return Real() < p; }
    // A braced list such as {6, 7, 7, 6, 7} deduces as an array, so repeating a value weights it.
    // In that list 7 comes up three times in five.
    template <class T, size_t N>
    const T &Pick(const T (&list)[N]) { return list[Int(0, int(N) - 1)]; }
    // Each digit is drawn independently, so the result may begin with zeros; for example,
    // Digits(3) can give "007".
    QString Digits(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QChar('0' + Int(0, 9));
        return text;
    }

private:
    std::mt19937 m_engine;
};

// An IČO with its check digit (weights 8 to 2, modulus 11).
QString makeIco(TRandom &random)
{
    // The first digit is 1 to 9, so the eight-digit number never starts with zero. Worked example:
    // base 1234567 gives 8+14+18+20+20+18+14 = 112, 112 % 11 = 2, (11 − 2) % 10 = 9, so the result
    // is 12345679.
    const QString base = QString::number(random.Int(1, 9)) + random.Digits(6);
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += (base[i].digitValue()) * (8 - i);
    // A remainder of 0 gives 11 % 10 = 1, and a remainder of 1 gives 10 % 10 = 0, so the check
    // digit stays a single digit.
    const int check = (11 - sum % 11) % 10;
    return base + QString::number(check);
}

// A birth number "YYMMDD/XXXX" divisible by 11; women's months are raised by 50.
QString makeBirthNumber(TRandom &random, const QDate &birth, bool female)
{
    // A woman born in March gets month 53 and a man 03. The year keeps only its last two digits.
    const QString date = QStringLiteral("%1%2%3")
                             .arg(birth.year() % 100, 2, 10, QLatin1Char('0'))
                             .arg(birth.month() + (female ? 50 : 0), 2, 10, QLatin1Char('0'))
                             .arg(birth.day(), 2, 10, QLatin1Char('0'));
    // Numbers whose check digit would be 10 are left out.
    qint64 number = 0;
    // The loop starts with check at 10 so that it runs at least once. It keeps drawing three new
    // digits until the remainder gives a check digit from 0 to 9.
    for (int check = 10; check == 10;) {
        // The six date digits and three random digits form a nine-digit prefix. Leading zeros, as
        // for years 00 to 09, vanish in the conversion to a number.
        const qint64 prefix = (date + random.Digits(3)).toLongLong();
        // The check digit is chosen so that prefix·10 + check is divisible by 11. For example,
        // prefix 101000: 1010000 % 11 = 2, check = 9, and 1010009 = 11·91819.
        check = int((11 - (prefix * 10) % 11) % 11);
        number = prefix * 10 + check;
    }
    // Padding to ten digits puts back the leading zeros lost in the numeric form; the example
    // above becomes "000101/0009".
    const QString text = QStringLiteral("%1").arg(number, 10, 10, QLatin1Char('0'));
    return text.left(6) + QLatin1Char('/') + text.mid(6);
}

QString phone(TRandom &random)
{
    // The first digit is 6 or 7, with 7 three times in five, followed by two, three and three
    // random digits.
    return QStringLiteral("+420 %1%2 %3 %4").arg(random.Pick({6, 7, 7, 6, 7})).arg(random.Digits(2), random.Digits(3),
                                                                                      random.Digits(3));
}

QDateTime at(const QDate &date, int minutes)
{
    // minutes counts from midnight; for example, 450 gives 7:30. Callers pass multiples of 15, so
    // times fall on quarter hours.
    return QDateTime(date, QTime(minutes / 60, minutes % 60));
}

// ------------------------------------------------------------------ what is written

struct TPerson
{
    // CardDate stays invalid on a default TPerson, and dateOrNull then writes NULL for it.
    QString Name, BirthNumber, Card, CardIssuer;
    QDate CardDate;
};

struct TAddress
{
    QString Street, Number, Town, Postcode;
};

struct TCustomer
{
    int ID = 0;
    // Discount is a percentage taken off a rental's total.
    int Type = 1; // 1 regular, 2 loyal, 3 company
    int Discount = 0;
    QString Company, Ico, Dic, Email, Web, Phone, Notes;
    TPerson Person;
    TAddress Address;
    // Out counts the customer's rentals still out and Finished those returned. Rented records
    // whether the customer appeared in any rental, which decides whether AKT_PUJC gets Out or −1.
    int Out = 0, Finished = 0;
    bool Rented = false;
    // Summed over the customer's rentals while they are written, then stored in VYDELANO.
    double Earned = 0;
};

struct TGood
{
    int ID = 0;
    // State 1 is the only state that lets an item go out in a rental that is still open; the free
    // list is built from it.
    int Type = 1, State = 1, Year = 0;
    QString Name, Code1, Code2, Description, Check1Text, Check2Text;
    QDate Check1, Check2;
    int Price1 = 0, Price2 = 0, Price3 = 0, Deposit = 0;
    // −1 means never rented, 0 means rented and returned, 1 means out now. A later returned rental
    // never lowers 1 back to 0.
    int Rented = -1; // PUJCENI
    // Count, Earned, OutFrom/OutUntil and Reservations are filled while rentals and reservations
    // are written, which is why GOODS rows are inserted last.
    int Count = 0;
    double Earned = 0;
    QDateTime OutFrom, OutUntil;
    int Reservations = 0;
};

TPerson makePerson(TRandom &random, const QDate &today)
{
    // About 45% of people are women, and they get a female first name and the female surname form
    // from the same pair.
    const bool female = random.Chance(0.45);
    const auto &surname = random.Pick(surnames);
    TPerson p;
    p.Name = QString::fromUtf8(female ? random.Pick(femaleNames) : random.Pick(maleNames)) + QLatin1Char(' ')
             + QString::fromUtf8(surname[female ? 1 : 0]);
    // The birth date lies between 19 and 75 years of 365 days before today.
    const QDate birth = today.addDays(-random.Int(19 * 365, 75 * 365));
    p.BirthNumber = makeBirthNumber(random, birth, female);
    p.Card = random.Digits(9);
    p.CardIssuer = (random.Chance(0.5) ? QStringLiteral("MěÚ ") : QStringLiteral("Magistrát města "))
                   + QString::fromUtf8(random.Pick(towns)[0]);
    // The card was issued between 30 days and about nine years before today.
    p.CardDate = today.addDays(-random.Int(30, 9 * 365));
    return p;
}

TAddress makeAddress(TRandom &random)
{
    const auto &town = random.Pick(towns);
    TAddress a;
    a.Street = QString::fromUtf8(random.Pick(streets));
    // About 60% of numbers take the two-part form, such as "1523/17"; the rest are a single number
    // from 1 to 250.
    a.Number = random.Chance(0.6) ? QStringLiteral("%1/%2").arg(random.Int(100, 3200)).arg(random.Int(1, 60))
                                  : QString::number(random.Int(1, 250));
    a.Town = QString::fromUtf8(town[0]);
    a.Postcode = QString::fromUtf8(town[1]);
    return a;
}

QString ascii(QString text)
{
    // Decomposition splits a letter such as "á" into "a" plus a combining mark. The mark is above
    // 127 and is dropped below, as are spaces and dots, so "Úklidové služby" becomes
    // "uklidovesluzby".
    text = text.normalized(QString::NormalizationForm_D);
    QString plain;
    for (const QChar c : std::as_const(text))
        if (c.unicode() < 128 && (c.isLetterOrNumber()))
            plain += c.toLower();
    return plain;
}

TCustomer makeCustomer(TRandom &random, int id, const QDate &today)
{
    TCustomer c;
    c.ID = id;
    const double kind = random.Real();
    // About 70% of customers are regular (type 1), 15% loyal (type 2) and 15% companies (type 3).
    c.Type = kind < 0.70 ? 1 : kind < 0.85 ? 2 : 3;
    // Loyal customers always get 5%. Companies draw from {0, 0, 3, 5, 10}, so two in five get
    // none. Regular customers get none.
    c.Discount = c.Type == 2 ? 5 : c.Type == 3 ? random.Pick({0, 0, 3, 5, 10}) : 0;
    c.Person = makePerson(random, today);
    c.Address = makeAddress(random);
    c.Phone = phone(random);
    // The first names are single words, so everything after the first space is the surname.
    const QString surname = c.Person.Name.section(QLatin1Char(' '), 1);
    if (c.Type == 3) {
        c.Company = QString::fromUtf8(random.Pick(trades)) + QLatin1Char(' ') + surname
                    + QString::fromUtf8(random.Pick(legalForms));
        c.Ico = makeIco(random);
        c.Dic = QStringLiteral("CZ") + c.Ico;
        c.Email = QStringLiteral("info@%1.cz").arg(ascii(c.Company.section(QLatin1Char(' '), 0, 1)));
        c.Web = QStringLiteral("www.%1.cz").arg(ascii(c.Company.section(QLatin1Char(' '), 0, 1)));
    } else {
        c.Email = QStringLiteral("%1.%2@%3").arg(ascii(c.Person.Name.section(QLatin1Char(' '), 0, 0)), ascii(surname),
                                                 random.Pick({QStringLiteral("seznam.cz"), QStringLiteral("email.cz"),
                                                              QStringLiteral("centrum.cz"), QStringLiteral("gmail.com")}));
        // About one in twenty private customers also gets an IČO and DIČ, built the same way as a
        // company's.
        if (random.Chance(0.05)) {
            c.Ico = makeIco(random); // a tradesman
            c.Dic = QStringLiteral("CZ") + c.Ico;
        }
    }
    if (random.Chance(0.08))
        c.Notes = random.Pick({QStringLiteral("Platí vždy hotově."), QStringLiteral("Vrací pozdě, chtít zálohu."),
                               QStringLiteral("Sleva domluvena s vedoucím."), QStringLiteral("Volat po 16. hodině.")});
    return c;
}

TGood makeGood(TRandom &random, int id, const TCatalogItem &item, const QDate &today)
{
    TGood g;
    g.ID = id;
    g.Type = item.Type;
    // 93% of items are working (state 1). Of the rest, 60% get state 2, about 4.2% overall and
    // later noted as waiting for a part, and the others state 3, about 2.8%.
    g.State = random.Chance(0.93) ? 1 : random.Chance(0.6) ? 2 : 3;
    g.Year = today.year() - random.Int(0, 9);
    g.Name = QString::fromUtf8(item.Name);
    g.Code1 = QStringLiteral("INV-%1").arg(id, 6, 10, QLatin1Char('0'));
    g.Code2 = QStringLiteral("SN%1").arg(random.Digits(8));
    // The catalog price is scaled by 0.9 to 1.1 and rounded to tens. For DayPrice 150 and Real
    // 0.9: 150·1.08 = 162, which rounds to 160.
    g.Price1 = int(std::lround(item.DayPrice * (0.9 + 0.2 * random.Real()) / 10.0) * 10);
    // The longer-period prices and the deposit derive from Price1. With 160: Price2 = 256, rounded
    // to 260; Price3 = 720; Deposit = 800/100 = 8, giving 800. A Price1 of 150 gives 7.5, which
    // rounds up to 800 as well.
    g.Price2 = int(std::lround(g.Price1 * 1.6 / 10.0) * 10);
    g.Price3 = int(std::lround(g.Price1 * 4.5 / 10.0) * 10);
    g.Deposit = int(std::lround(g.Price1 * 5 / 100.0) * 100);
    g.Description = QStringLiteral("%1, pořízeno %2").arg(g.Name).arg(g.Year);
    // Kind 1 gets one check date between 60 days ago and a year ahead, so some are already
    // overdue. Kind 2 gets a second check for insurance, and kind 0 leaves both dates invalid,
    // which is written as NULL.
    if (item.Kind == 1) {
        g.Check1Text = QStringLiteral("Revize elektro");
        g.Check1 = today.addDays(random.Int(-60, 365));
    } else if (item.Kind == 2) {
        g.Check1Text = QStringLiteral("Technická kontrola (STK)");
        g.Check1 = today.addDays(random.Int(-30, 730));
        g.Check2Text = QStringLiteral("Pojištění");
        g.Check2 = today.addDays(random.Int(0, 365));
    }
    return g;
}

// ------------------------------------------------------------------ statements

void fail(const QSqlQuery &query, const QString &what)
{
    // Every database failure ends generation by throwing. The message names the table or step and
    // adds the driver's error text; GenerateData's catch then rolls the transaction back.
    throw ELormenError(what + QStringLiteral(": ") + query.lastError().text());
}

// One insert prepared once, executed with new values for every row.
class TInsert
{
public:
    // Only the values are bound; the table and column names are spliced into the SQL text. Exec
    // must receive its values in the order of the columns given here.
    TInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns)
        : m_query(db), m_table(table)
    {
        // Nothing is ever read back from the insert, so a forward-only query suffices.
        m_query.setForwardOnly(true);
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        if (!m_query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
            fail(m_query, table);
    }
    void Exec(const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &value = values[i];
            // A null QString is bound as an empty string, so QString() in a value list writes ''
            // rather than NULL. Only typed null QDateTime values from dateOrNull and
            // dateTimeOrNull reach the database as NULL.
            const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
            m_query.bindValue(i, nullText ? QVariant(QStringLiteral("")) : value);
        }
        if (!m_query.exec())
            fail(m_query, m_table);
    }

private:
    QSqlQuery m_query;
    QString m_table;
};

QVariant dateOrNull(const QDate &date)
{
    // A valid date is stored at midnight. An invalid one becomes a null QVariant that still
    // carries the QDateTime type, and that type lets TInsert::Exec pass it through as NULL instead
    // of turning it into text.
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

QVariant dateTimeOrNull(const QDateTime &dateTime)
{
    return dateTime.isValid() ? QVariant(dateTime) : QVariant(QMetaType(QMetaType::QDateTime));
}

// How many slots a rental has: mostly one to three, now and then up to fifteen.
int slotCount(TRandom &random)
{
    // The weights add up to 100, so any roll from 1 to 100 ends inside the loop. Worked example:
    // roll 60 → 60−34 = 26 → 26−24 = 2 → 2−15 = −13, giving three slots.
    static const int weights[15] = {34, 24, 15, 8, 5, 3, 2, 2, 1, 1, 1, 1, 1, 1, 1};
    int roll = random.Int(1, 100);
    for (int n = 0; n < 15; ++n) {
        roll -= weights[n];
        if (roll <= 0)
            return n + 1;
    }
    return 1;
}

} // namespace

TGeneratorResult GenerateData(QSqlDatabase db, const TGeneratorSizes &sizes)
{
    // This times only the data step; GenerateDatabase overwrites Milliseconds with a time that
    // also covers the schema steps.
    QElapsedTimer clock;
    clock.start();
    TRandom random(sizes.Seed);
    const QDate today = sizes.Today;
    TGeneratorResult result;

    std::vector<TCustomer> customers;
    // qMax keeps a negative size from wrapping around to a huge reserve; the loop then simply does
    // not run.
    customers.reserve(size_t(qMax(0, sizes.Customers)));
    for (int i = 0; i < sizes.Customers; ++i)
        customers.push_back(makeCustomer(random, i + 1, today));

    // Each catalog index is repeated Weight times, so a uniform pick over this vector chooses an
    // entry in proportion to its weight.
    std::vector<int> weighted;
    for (int i = 0; i < int(std::size(catalog)); ++i)
        for (int w = 0; w < catalog[i].Weight; ++w)
            weighted.push_back(i);
    std::vector<TGood> goods;
    goods.reserve(size_t(qMax(0, sizes.Goods)));
    // The unique pieces spread evenly among the others.
    const int uniqueCount = std::min<int>(int(std::size(uniquePieces)), sizes.Goods / 20);
    for (int i = 0; i < sizes.Goods; ++i) {
        // Unique pieces go at every spacing-th ID. For 100 goods: uniqueCount = 5 and spacing =
        // 20, so IDs 20, 40, 60, 80 and 100 take pieces 0 to 4. For 170 goods: spacing = 21, so
        // IDs 21 to 168 take pieces 0 to 7.
        const int slot = uniqueCount > 0 ? (i + 1) % (sizes.Goods / uniqueCount) : -1;
        const int unique = uniqueCount > 0 ? (i + 1) / (sizes.Goods / uniqueCount) - 1 : -1;
        const bool isUnique = slot == 0 && unique >= 0 && unique < uniqueCount;
        const TCatalogItem &item = isUnique ? uniquePieces[unique]
                                            : catalog[weighted[size_t(random.Int(0, int(weighted.size()) - 1))]];
        goods.push_back(makeGood(random, i + 1, item, today));
    }
    // This check comes before the transaction, so nothing has been written yet when it throws.
    if (goods.empty() && sizes.Rentals > 0)
        throw ELormenError(QStringLiteral("Rentals need goods: give --goods 1 or more."));

    // The catch below rolls back every insert of this function on any exception, so a failure
    // leaves none of its rows behind.
    if (!db.transaction())
        throw ELormenError(db.lastError().text());
    try {
        QSqlQuery code(db);
        // IDs start at 4, so the three types get IDs 4 to 6, the catalog Type values beyond those
        // the schema brings. The text is prepared again on each pass.
        for (int i = 0; i < int(std::size(extraGoodsTypes)); ++i) {
            code.prepare(QStringLiteral("INSERT INTO TYPE_GOOD (ID, TYP, BARVA) VALUES (?, ?, '-')"));
            code.addBindValue(4 + i);
            code.addBindValue(QString::fromUtf8(extraGoodsTypes[i]));
            if (!code.exec())
                fail(code, QStringLiteral("TYPE_GOOD"));
        }

        // Rentals in the order of their start: IDs and evidence numbers grow with time. The
        // returned ones spread over the years; those out now started in the last weeks.
        const int outCount = int(std::lround(sizes.Rentals * sizes.OutShare));
        const int returnedCount = sizes.Rentals - outCount;
        // Returned rentals start from this date, at least one year back, up to 35 days before
        // today. Open rentals fill the last 35 days, so the two groups do not overlap in their
        // starts.
        const QDate first = today.addYears(-qMax(1, sizes.Years));
        // qMax keeps the span at least one day even when Years is tiny, so the division below
        // never spreads starts over a negative range.
        const qint64 returnedSpan = qMax<qint64>(1, first.daysTo(today.addDays(-35)));

        TInsert rentGood(db, QStringLiteral("RENT_GOOD"),
                         {"ID", "ID_ZBOZI", "CENA1", "CENA2", "CENA3", "ZALOHA", "POZNAMKA"});
        // ID_ZBOZI1 to ID_ZBOZI15 are appended below, giving 46 columns. The positions matter: the
        // invoice data for one-off borrowers reads values[9] to [12] (ZAK_JMENO to ZAK_DIC) and
        // [16] to [19] (ZAK_FULICE to ZAK_FPSC).
        QStringList rentColumns = {"ID", "EVID_CISLO", "STAV_PUJC", "PUJC_OD", "PUJC_DO", "SLEVA", "CENA_CELK",
                                   "ZALOHA_CELK", "ID_ZAK", "ZAK_JMENO", "ZAK_FIRMA", "ZAK_ICO", "ZAK_DIC",
                                   "ZAK_CISLOOP", "ZAK_VYSTAVOP", "ZAK_RODNEC", "ZAK_FULICE", "ZAK_FCISLO",
                                   "ZAK_FMESTO", "ZAK_FPSC", "ZAK_TEL", "ZAK_OSTATNI", "ZAK_DENVYDANIOP",
                                   "ZAS_JMENO", "ZAS_CISLOOP", "ZAS_VYSTAVOP", "ZAS_RODNEC", "ZAS_DENVYDANIOP",
                                   "USER_PUJC", "USER_EDIT", "CIS_FAKT"};
        for (int n = 1; n <= 15; ++n)
            rentColumns << QStringLiteral("ID_ZBOZI%1").arg(n);
        TInsert rent(db, QStringLiteral("RENT"), rentColumns);

        std::vector<int> free; // goods that can go out now: working and not out
        for (const TGood &g : goods)
            if (g.State == 1)
                free.push_back(g.ID);
        // A quarter of the working goods stays on the shelf (at least fifteen: a full rental).
        const int onShelf = std::max(15, int(free.size()) / 4);
        // What an invoice of a returned rental takes from it.
        struct TInvoiced
        {
            int Rent = 0, Discount = 0;
            QDate Returned;
            double Total = 0;
            QString Name, Company, Ico, Dic, Street, Number, Town, Postcode;
        };
        std::vector<TInvoiced> returned;
        // Runs across all rentals, so RENT_GOOD IDs are unique and grow in rental order.
        int slotId = 0;
        for (int i = 0; i < sizes.Rentals; ++i) {
            const int id = i + 1;
            bool out = i >= returnedCount;
            QDate startDate;
            if (!out)
                startDate = first.addDays(qint64(i) * returnedSpan / qMax(1, returnedCount));
            else
                startDate = today.addDays(-34 + qint64(i - returnedCount) * 35 / qMax(1, outCount));
            // 28 to 68 quarter hours gives a start between 7:00 and 17:00 on a quarter hour.
            const QDateTime from = at(startDate, random.Int(7 * 4, 17 * 4) * 15);
            // 60% of rentals last one to three days; the rest last four to 21 days. The due time
            // then moves by up to two hours either way in quarter hours.
            const int days = random.Chance(0.6) ? random.Int(1, 3) : random.Int(4, 21);
            const QDateTime until = from.addDays(days).addSecs(random.Int(-8, 8) * 900);

            // The goods: one to fifteen distinct items; those of a rental out now must be free
            // (at most four, and the shelf's share stays).
            std::vector<int> items;
            const int wanted = qMin(slotCount(random), int(goods.size()));
            if (out) {
                // An open rental takes at most four items, and only from what exceeds the shelf
                // reserve. A negative difference gives no items.
                const int lent = qMin(wanted, qMin(4, int(free.size()) - onShelf));
                for (int k = 0; k < lent; ++k) {
                    const int at = random.Int(0, int(free.size()) - 1);
                    items.push_back(free[size_t(at)]);
                    // The chosen item is swapped with the last one and popped, so each item is
                    // taken once and the pick stays O(1).
                    free[size_t(at)] = free.back();
                    free.pop_back();
                }
                if (items.empty())
                    out = false; // nothing left to lend: it was returned
            }
            if (items.empty()) {
                while (int(items.size()) < wanted) {
                    // Some items go out far more often than others (the first ones most).
                    const double u = random.Real();
                    // Squaring u skews picks toward low IDs: u < 0.5 gives a value below a
                    // quarter, so half of the draws land in the first quarter of the goods.
                    // Duplicates are redrawn, and wanted never exceeds the number of goods, so the
                    // loop can finish.
                    const int goodsId = 1 + std::min<int>(int(goods.size()) - 1, int(std::floor(u * u * goods.size())));
                    if (std::find(items.begin(), items.end(), goodsId) == items.end())
                        items.push_back(goodsId);
                }
            }

            // The borrower: a register customer (a few rent often), else one typed into the rental.
            TCustomer *customer = nullptr;
            // With probability OneOffShare, or when no customers exist, the borrower is typed into
            // the rental instead. The same u² skew makes low customer IDs rent most.
            if (!customers.empty() && !random.Chance(sizes.OneOffShare)) {
                const double u = random.Real();
                customer = &customers[size_t(std::min<double>(customers.size() - 1, std::floor(u * u * customers.size())))];
            }
            const int discount = customer ? customer->Discount : 0;

            int dayPrices = 0, deposit = 0;
            QVariantList slotValues;
            // Unused slots stay 0 and are written as 0 into the remaining ID_ZBOZI columns. items
            // never exceeds 15 because slotCount returns at most 15.
            std::array<int, 15> slotIds{};
            for (size_t k = 0; k < items.size(); ++k) {
                TGood &g = goods[size_t(items[k] - 1)];
                slotIds[k] = ++slotId;
                dayPrices += g.Price1;
                deposit += g.Deposit;
                rentGood.Exec({slotIds[k], g.ID, g.Price1, g.Price2, g.Price3, g.Deposit,
                               QString::fromUtf8(random.Pick(slotNotes))});
            }
            // Worked example: day prices 150 + 200 = 350, three days, 5% discount: 350·3·95/100 =
            // 997.5, which rounds to 998.
            const double total = std::round(dayPrices * days * (100 - discount) / 100.0);

            for (int goodsId : items) {
                TGood &g = goods[size_t(goodsId - 1)];
                if (out) {
                    g.Rented = 1;
                    g.OutFrom = from;
                    g.OutUntil = until;
                } else {
                    if (g.Rented < 0)
                        g.Rented = 0;
                    g.Count += 1;
                    // Each item of a returned rental is credited with the whole rental's total,
                    // not a share of it.
                    g.Earned += total;
                }
            }

            // These fill ID, EVID_CISLO (both the same number, so evidence numbers grow with start
            // time), STAV_PUJC (1 out, 0 returned), the times, discount, totals, and ID_ZAK (0 for
            // a one-off borrower).
            QVariantList values = {id, id, out ? 1 : 0, from, until, discount, total, deposit, customer ? customer->ID : 0};
            TPerson representative;
            // Company customers always have a representative; other rentals have one 3% of the
            // time. Without one, the empty TPerson writes empty text and a NULL card date into the
            // ZAS_ columns.
            const bool represented = (customer && customer->Type == 3) || random.Chance(0.03);
            if (represented)
                representative = makePerson(random, today);
            if (customer) {
                customer->Rented = true;
                customer->Earned += out ? total : 2 * total; // once when lent, once more when returned
                (out ? customer->Out : customer->Finished) += 1;
                // For a register customer the rental holds only ID_ZAK: the 13 ZAK_ text columns
                // are written as empty text and ZAK_DENVYDANIOP as NULL.
                for (int k = 0; k < 13; ++k)
                    values << QString();
                values << dateOrNull(QDate());
            } else {
                const TPerson p = makePerson(random, today);
                const TAddress a = makeAddress(random);
                // About 15% of one-off borrowers get a company name, IČO and DIČ, built like a
                // register company's.
                const bool company = random.Chance(0.15);
                const QString ico = company ? makeIco(random) : QString();
                values << p.Name
                       << (company ? QString::fromUtf8(random.Pick(trades)) + QLatin1Char(' ')
                                         + p.Name.section(QLatin1Char(' '), 1) + QString::fromUtf8(random.Pick(legalForms))
                                   : QString())
                       << ico << (company ? QStringLiteral("CZ") + ico : QString()) << p.Card << p.CardIssuer
                       << p.BirthNumber << a.Street << a.Number << a.Town << a.Postcode << phone(random)
                       << (random.Chance(0.1) ? QStringLiteral("Jednorázový zákazník") : QString())
                       << dateOrNull(p.CardDate);
            }
            values << representative.Name << representative.Card << representative.CardIssuer
                   << representative.BirthNumber << dateOrNull(representative.CardDate) << 1 << 1 << QString();
            for (int n = 0; n < 15; ++n)
                values << slotIds[size_t(n)];
            rent.Exec(values);
            // Only returned rentals are collected, in start order, so the last entries of returned
            // are the latest ones.
            if (!out && sizes.Invoices > 0) {
                TInvoiced inv;
                inv.Rent = id;
                inv.Discount = discount;
                inv.Returned = until.date();
                inv.Total = total;
                if (customer) {
                    inv.Name = customer->Person.Name;
                    inv.Company = customer->Company;
                    inv.Ico = customer->Ico;
                    inv.Dic = customer->Dic;
                    inv.Street = customer->Address.Street;
                    inv.Number = customer->Address.Number;
                    inv.Town = customer->Address.Town;
                    inv.Postcode = customer->Address.Postcode;
                } else {
                    inv.Name = values[9].toString();
                    inv.Company = values[10].toString();
                    inv.Ico = values[11].toString();
                    inv.Dic = values[12].toString();
                    inv.Street = values[16].toString();
                    inv.Number = values[17].toString();
                    inv.Town = values[18].toString();
                    inv.Postcode = values[19].toString();
                }
                returned.push_back(inv);
            }

            // A rental that found nothing free on the shelf counts as returned here, since out was
            // cleared above.
            ++result.Rentals;
            result.RentalsOut += out ? 1 : 0;
            result.Slots += int(items.size());
        }

        TInsert customer(db, QStringLiteral("CUSTOMERS"),
                         {"ID", "JMENO", "FIRMA", "ICO", "DIC", "FA_NAZEV", "FA_ULICE", "FA_CISLO", "FA_PSC", "FA_MESTO",
                          "DA1_ULICE", "DA1_CISLO", "DA1_PSC", "DA1_MESTO", "EMAIL", "CISLO_OP", "VYDANO_OP",
                          "DENVYDANI_OP", "ID_TYP", "SLEVA", "POCET_PRONAJMU", "TEL1", "TEL2", "WEB", "RODNE_CIS",
                          "TISK", "POZNAMKY", "AKT_PUJC", "VYDELANO"});
        for (const TCustomer &c : customers) {
            // Every fourth company, by ID, gets a second address in the DA1_ columns and TISK set
            // to 1. Others get empty text there and TISK 0.
            const bool branch = c.Type == 3 && c.ID % 4 == 0;
            const TAddress other = branch ? makeAddress(random) : TAddress();
            // Customers are written after the rentals because POCET_PRONAJMU (Finished), AKT_PUJC
            // and VYDELANO come from them. Companies get a second phone and no birth number.
            customer.Exec({c.ID, c.Person.Name, c.Company, c.Ico, c.Dic, c.Company, c.Address.Street, c.Address.Number,
                           c.Address.Postcode, c.Address.Town, other.Street, other.Number, other.Postcode, other.Town,
                           c.Email, c.Person.Card, c.Person.CardIssuer, dateOrNull(c.Person.CardDate), c.Type,
                           c.Discount, c.Finished, c.Phone, c.Type == 3 ? phone(random) : QString(), c.Web,
                           c.Type == 3 ? QString() : c.Person.BirthNumber, branch ? 1 : 0, c.Notes,
                           c.Rented ? c.Out : -1, c.Earned});
            ++result.Customers;
        }

        // Reservations in the coming weeks.
        const int reservations = sizes.Reservations >= 0 ? sizes.Reservations : int(goods.size()) / 10;
        TInsert reserve(db, QStringLiteral("RESERVE"), {"ID", "OD_CAS", "DO_CAS", "TEXT", "VLASTNIK", "ID_ZBOZI"});
        for (int i = 0; i < reservations && !goods.empty(); ++i) {
            TGood &g = goods[size_t(random.Int(0, int(goods.size()) - 1))];
            // Each reservation starts 1 to 90 days ahead, between 7:00 and 16:00, and lasts one to
            // five days. The same item can be reserved more than once.
            const QDateTime from = at(today.addDays(random.Int(1, 90)), random.Int(7 * 4, 16 * 4) * 15);
            const QDateTime until = from.addDays(random.Int(1, 5));
            reserve.Exec({i + 1, from, until, QString::fromUtf8(random.Pick(reservationNotes)),
                          makePerson(random, today).Name, g.ID});
            g.Reservations += 1;
            ++result.Reservations;
        }

        TInsert good(db, QStringLiteral("GOODS"),
                     {"ID", "ID_TYP", "ID_STAV", "REZERVACE", "ROK_PORIZENI", "POPIS", "PUJCENI", "KOD1", "KOD2",
                      "CENA1", "CENA2", "CENA3", "ZALOHA", "PUJCENO_OD", "PUJCENO_DO", "POCET_PUJC", "KONTROLA1",
                      "KONTROLA2", "PRISLUSENTSVI", "NAZEV", "KONTROLA1_POPIS", "KONTROLA2_POPIS", "POZNAMKY",
                      "FOTO", "VYDELANO"});
        // Goods go in last, once rentals and reservations have set PUJCENI, the dates, POCET_PUJC,
        // REZERVACE and VYDELANO.
        for (const TGood &g : goods) {
            good.Exec({g.ID, g.Type, g.State, g.Reservations, g.Year, g.Description, g.Rented, g.Code1, g.Code2,
                       g.Price1, g.Price2, g.Price3, g.Deposit, dateTimeOrNull(g.OutFrom), dateTimeOrNull(g.OutUntil),
                       g.Count, dateOrNull(g.Check1), dateOrNull(g.Check2), QString(), g.Name, g.Check1Text,
                       g.Check2Text, g.State == 2 ? QStringLiteral("Čeká na náhradní díl.") : QString(), QString(),
                       g.Earned});
            ++result.Goods;
        }
        // Invoices of the latest returned rentals, numbered in the order of their issue; free
        // invoices (without a rental) when there are more invoices than returned rentals.
        if (sizes.Invoices > 0) {
            // A generator of its own, seeded from Seed + 7, makes the invoice values depend only
            // on the seed, not on how many draws the earlier steps used.
            TRandom invoiceRandom(sizes.Seed + 7);
            TInsert invoice(db, QStringLiteral("INVOICE"),
                            {"ID", "CIS_FAKT", "ID_VYP", "USER_VYSTAV", "USER_EDIT", "SLEVA", "NAZEV", "JMENO", "ICO",
                             "DIC", "ULICE", "CISLO", "MESTO", "PSC", "DAT_VYSTAV", "DAT_UZP", "DAT_SPLAT", "TEXT",
                             "CENA_S_DPH", "CENA_BEZ_DPH", "UCET", "STORNO", "FORMA"});
            QSqlQuery mark(db);
            mark.setForwardOnly(true);
            if (!mark.prepare(QStringLiteral("UPDATE RENT SET CIS_FAKT = ? WHERE ID = ?")))
                fail(mark, QStringLiteral("RENT"));
            // Worked example: 10 invoices and 6 returned rentals give freeCount = 4, so invoices 1
            // to 4 are free and 5 to 10 come from returned[0..5]. With 50 returned rentals, all
            // ten come from returned[40..49].
            const int fromRentals = qMin(sizes.Invoices, int(returned.size()));
            const int freeCount = sizes.Invoices - fromRentals;
            const QDate firstFree = today.addYears(-qMax(1, sizes.Years));
            for (int i = 0; i < sizes.Invoices; ++i) {
                TInvoiced inv;
                if (i < freeCount) {
                    const TPerson p = makePerson(invoiceRandom, today);
                    const TAddress a = makeAddress(invoiceRandom);
                    inv.Name = p.Name;
                    inv.Street = a.Street;
                    inv.Number = a.Number;
                    inv.Town = a.Town;
                    inv.Postcode = a.Postcode;
                    // Free invoices are spread evenly from firstFree to today and come before the
                    // rental invoices, so invoice numbers rise with their dates.
                    inv.Returned = firstFree.addDays(qint64(i) * firstFree.daysTo(today) / qMax(1, freeCount));
                    // The amount ranges from 100 to 20000 in steps of 50. A free invoice keeps
                    // Rent 0 and empty discount and company fields.
                    inv.Total = invoiceRandom.Int(2, 400) * 50;
                } else {
                    inv = returned[returned.size() - size_t(fromRentals) + size_t(i - freeCount)];
                }
                const int number = i + 1;
                const bool transfer = invoiceRandom.Chance(0.4);
                // 40% of invoices are by transfer (form 2) and due in 30 days. The rest are due on
                // issue and get form 1 nine times in ten, otherwise form 3.
                const int form = transfer ? 2 : (invoiceRandom.Chance(0.9) ? 1 : 3);
                // Worked example: a total of 1190 gives 1190·100/119 = 1000.
                const double base = std::round(inv.Total * 100.0 / 119.0);
                const bool cancelled = invoiceRandom.Chance(0.02);
                invoice.Exec({number, number, inv.Rent, 1, 0, inv.Discount, inv.Company, inv.Name, inv.Ico, inv.Dic,
                              inv.Street, inv.Number, inv.Town, inv.Postcode, dateOrNull(inv.Returned),
                              dateOrNull(inv.Returned), dateOrNull(inv.Returned.addDays(transfer ? 30 : 0)),
                              QStringLiteral("Fakturujeme Vám pronájem zboží."), inv.Total, base,
                              transfer ? QStringLiteral("19-2000145399/0800") : QString(), cancelled ? 1 : 0, form});
                // Only a rental invoice that is not cancelled writes its number into
                // RENT.CIS_FAKT, bound as text. A cancelled one leaves the rental's CIS_FAKT
                // empty.
                if (inv.Rent > 0 && !cancelled) {
                    mark.bindValue(0, QString::number(number));
                    mark.bindValue(1, inv.Rent);
                    if (!mark.exec())
                        fail(mark, QStringLiteral("RENT"));
                }
                ++result.Invoices;
            }
        }
        if (!db.commit())
            throw ELormenError(db.lastError().text());
    } catch (...) {
        // Any exception, including ELormenError from fail, undoes the whole transaction before it
        // is passed on to the caller.
        db.rollback();
        throw;
    }
    result.Milliseconds = clock.elapsed();
    return result;
}

namespace {
// Runs `work` on a connection of its own to the database file, closed afterwards.
void onConnection(const QString &file, const QString &name, const std::function<void(QSqlDatabase &)> &work)
{
    {
        // The connection name must differ from any connection still registered, or addDatabase
        // replaces it. The two callers use different names.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        // The client character set is UTF-8, so the accented text of the word lists reaches the
        // database unchanged.
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        db.setDatabaseName(file);
        db.setUserName(Settings.Database.User);
        db.setPassword(Settings.Database.Password);
        if (!db.open())
            throw ELormenError(file + QStringLiteral(": ") + db.lastError().text());
        work(db);
        // The inner block destroys the QSqlDatabase handle before removeDatabase, as Qt requires
        // no handle on the connection to be alive when it is removed.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The rows go in before the schema's later steps, the return time among them: a returned
// rental of the made-up data came back when it was due, set in one statement once the
// column is there.
void markReturnTimes(const QString &file)
{
    onConnection(file, QStringLiteral("lormen-generate-returns"), [&](QSqlDatabase &db) {
        db.transaction();
        QSqlQuery query(db);
        // STAV_PUJC = 0 selects the returned rentals, which come back exactly at their due time
        // PUJC_DO. Open rentals keep VRACENO_KDY untouched.
        if (!query.exec(QStringLiteral("UPDATE RENT SET VRACENO_KDY = PUJC_DO WHERE STAV_PUJC = 0")) || !db.commit())
            throw ELormenError(file + QStringLiteral(": ") + query.lastError().text());
    });
}
} // namespace

TGeneratorResult GenerateDatabase(const QString &file, const TGeneratorSizes &sizes)
{
    // The rows go into the schema as the first builds made it, and the later steps follow as on
    // a shop's database: they fill the lists' helper tables in one pass each instead of the
    // triggers redoing a rental's helper rows for every customer and goods item it refers to.
    const QString schema = TDatabaseCreator::BuiltInSchema();
    // Creates the file with the schema cut before its later steps; the rows must go into this
    // older layout before UpgradeSchema runs.
    TDatabaseCreator::Create(file, SchemaBeforeSteps(schema), Settings.Database.User, Settings.Database.Password);
    TGeneratorResult result;
    QElapsedTimer clock;
    clock.start();
    // The lambda stores GenerateData's counts in result; an exception from it leaves the file with
    // its tables and no generated rows.
    onConnection(file, QStringLiteral("lormen-generate"), [&](QSqlDatabase &db) { result = GenerateData(db, sizes); });
    // Applies the remaining schema steps to the filled database, using the same built-in schema
    // text that was cut for Create.
    UpgradeSchema(file, Settings.Database.User, Settings.Database.Password, schema);
    // Must follow UpgradeSchema, because the return-time column it sets exists only after the
    // later steps.
    markReturnTimes(file);
    // Replaces the data-only time with the time of filling, upgrading and marking together; the
    // creation of the file is not included.
    result.Milliseconds = clock.elapsed();
    return result;
}
