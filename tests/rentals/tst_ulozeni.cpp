// Saving, returning and deleting rentals against a real database: what each writes, the
// checks that refuse a save, failures that must leave nothing behind, and two
// workstations saving at the same moment.
#include "faults.h"
#include "fixture.h"
#include "rentalsfixture.h"
#include "hostile.h"
#include "rentfields.h"

#include "app/amount.h"
#include "app/clock.h"
#include "app/datamod_main.h"
#include "app/datetext.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "data/datm_zakaznik.h"
#include "data/datmod_vypujka.h"
#include "data/datmod_znozi.h"
#include "data/rentlist.h"
#include "rentals/vypujcka.h"

#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTimeEdit>
#include <QtTest>

#include <memory>

namespace {
// Rows of the fixture database.
enum Customer { Novak = 1, Svoboda = 2 };
// GOODS IDs that insertRows writes. Helma, Vesta, Mapa and Lano are inserted already out (PUJCENI
// 1, with dates), and Vesta, Mapa and Lano are the goods of RentOut. Kolo and Varic are inserted
// with PUJCENI 0, Stan and Lampa with −1, and the tests place all four as free. Stan alone has
// reservations.
enum Goods { Kolo = 1, Helma = 2, Stan = 3, Lampa = 4, Varic = 5, Vesta = 6, Mapa = 7, Lano = 8 };
// RENT IDs of the fixture. RentReturned is inserted with STAV_PUJC 0 and RentOut with STAV_PUJC 1.
// RentOut is the highest ID, so every new rental in these tests is expected at RentOut + 1.
enum Rent { RentReturned = 20, RentOut = 30 };
// The highest RENT_GOOD ID in the fixture. The slot rows of a new rental are expected to take the
// following IDs in order: highestRentGood + 1, + 2, and so on.
constexpr int highestRentGood = 40;
// Put into Settings.User.Id by init. Saves are expected to write it to USER_PUJC and USER_EDIT.
constexpr int loggedInUser = 3;

// This period is exactly the span of reservation 1 on Stan. Any rental of Stan over it collides,
// which reservationDeletedOnYes relies on.
const QDateTime periodFrom(QDate(2024, 5, 10), QTime(8, 0));
const QDateTime periodUntil(QDate(2024, 5, 12), QTime(18, 0));

// Restores the default locale when the test ends.
struct TLocaleScope
{
    // The member previous is default-constructed before this body runs, so it captures the locale
    // that was the default before setDefault replaces it.
    explicit TLocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~TLocaleScope() { QLocale::setDefault(previous); }
    const QLocale previous;
};
} // namespace

// Private inheritance from TRentalsFixture supplies the helpers used throughout: check, exec, row,
// count, module, rents, dialogs, env, startModules and verifyNothingShown. The editor under test
// is held in form, which many tests replace with a fresh one from newForm.
class TestUlozeni : public QObject, private TRentalsFixture
{
    Q_OBJECT

    std::unique_ptr<Tfrm_vypujcka> form;

    // Every row of the tables a save may touch.
    QStringList dump()
    {
        // Renders each row of the five tables as "TABLE: v1|v2|…", in ID order. Comparing two
        // dumps therefore catches any row that a save inserted, deleted or changed, and it is the
        // tests' main proof that a refused or failed operation wrote nothing.
        QStringList rows;
        for (const char *table : {"CUSTOMERS", "GOODS", "RENT", "RENT_GOOD", "RESERVE"}) {
            QSqlQuery query(check());
            // Ordering by ID makes two dumps of the same data compare equal line by line, whatever
            // order the database returns rows in.
            query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table)));
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i)
                    values << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
                rows << QLatin1String(table) + QStringLiteral(": ") + values.join('|');
            }
        }
        return rows;
    }

    // Writes the language file that newForm loads with Jazyk("test.ini"). The short texts make the
    // tests' expected messages easy to compare, and the %s and %d placeholders are filled in by
    // the editor.
    void writeLanguageFile()
    {
        QDir().mkpath(env->home() + QStringLiteral("lng"));
        TIniFile ini(env->home() + QStringLiteral("lng/test.ini"));
        const std::pair<const char *, const char *> texts[] = {
            {"STR_NOGOODS", "no goods"}, {"STR_NOCUSTOMERS", "no customer"}, {"STR_NOCUSTOMERS2", "name or company"},
            {"STR_NUMBER_ISUSED", "number %s used"}, {"STR_ERROR", "rental not saved"},
            {"STR_ERROR_GOOD", "item %d not saved"}, {"STR_GOOD_ISRENTED", "slot %d is out"},
            {"STR_DEL_REZERV_TEXT", "slot %d (%s) reserved for %s"}, {"STR_DEL_REZERV_CAPT", "collision"},
            {"STR_VRACENI_TEXT", "return it?"}, {"STR_VRACENI_CAPT", "return"}, {"STR_RENT_CHANGED", "changed elsewhere"},
            {"STR_WRONG_NUMBER", "number %s wrong"}, {"STR_DOBA_VYPUJC", "%s / %s / %s"},
            {"STR_NAVRH", "proposal %s"}, {"STR_NAVRH_NEUPLNY", "incomplete %s"}, {"STR_NAVRH_BEZ_CENY", "%s no price"},
            {"STR_NAVRH_SLEVA", "discount %s %%"}, {"STR_POZDE_TEXT", "late %s %s %s: %s (%s)?"}, {"STR_POZDE_CAPT", "late"}};
        // Each pair becomes a key in the frmRent section, converted from UTF-8.
        for (const auto &[key, text] : texts)
            ini.WriteString(QStringLiteral("frmRent"), QLatin1String(key), QString::fromUtf8(text));
        ini.WriteString(QStringLiteral("CommonStrings"), QStringLiteral("STR_MANUAL_CUSTOMER"), QStringLiteral("One-off"));
        // The time unit words come from TTimeUnits::Czech, so the period labels read like "1 den /
        // 0 hodin / 0 minut", as periodAcrossTheClockChanges expects.
        const TTimeUnits czech = TTimeUnits::Czech();
        const std::pair<const char *, QString> units[] = {
            {"STR_DEN", czech.STR_DEN},       {"STR_DNY", czech.STR_DNY},       {"STR_DNU", czech.STR_DNU},
            {"STR_HODINA", czech.STR_HODINA}, {"STR_HODINY", czech.STR_HODINY}, {"STR_HODIN", czech.STR_HODIN},
            {"STR_MINUTA", czech.STR_MINUTA}, {"STR_MINUTY", czech.STR_MINUTY}, {"STR_MINUT", czech.STR_MINUT}};
        for (const auto &[key, text] : units)
            ini.WriteString(QStringLiteral("panEvents"), QLatin1String(key), text);
        // Writes out what was set above. The file is read afterwards, when newForm loads it in
        // init.
        ini.UpdateFile();
    }

    void insertRows()
    {
        // Empties every table the fixture fills, lookups included, so each test starts from
        // exactly the rows below, whatever an earlier test wrote.
        for (const char *table : {"TYPE_CUSTOMER", "TYPE_GOOD", "STATE_GOOD", "CUSTOMERS", "GOODS", "RENT", "RENT_GOOD", "RESERVE"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        exec(QStringLiteral("INSERT INTO TYPE_CUSTOMER (ID, TYP, SLEVA) VALUES (1, 'Běžný', 0)"));
        const QString customer = QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ICO, RODNE_CIS, ID_TYP, SLEVA, "
                                                "AKT_PUJC, POCET_PRONAJMU, VYDELANO) VALUES (?, ?, '', ?, '', 1, 0, ?, ?, ?)");
        // The binding order is ID, JMENO, ICO, AKT_PUJC, POCET_PRONAJMU and VYDELANO. Novak starts
        // with AKT_PUJC −1, 3 rentals and earnings of 1200; Svoboda starts with AKT_PUJC 1, which
        // matches RentOut.
        exec(customer, {Novak, QStringLiteral("Jan Novák"), QStringLiteral("111"), -1, 3, 1200.0});
        exec(customer, {Svoboda, QStringLiteral("Petr Svoboda"), QStringLiteral("222"), 1, 5, 50.0});

        exec(QStringLiteral("INSERT INTO TYPE_GOOD (ID, TYP) VALUES (1, 'Kola')"));
        exec(QStringLiteral("INSERT INTO STATE_GOOD (ID, STAV) VALUES (1, 'OK')"));
        const QString item = QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV, KOD1, CENA1, CENA2, CENA3, "
                                            "ZALOHA, PUJCENI, REZERVACE, POCET_PUJC, VYDELANO, PUJCENO_OD, PUJCENO_DO) "
                                            "VALUES (?, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // A null QVariant of the datetime type binds a typed NULL for the PUJCENO_OD and
        // PUJCENO_DO dates of goods that are not out.
        const QVariant noDate(QMetaType(QMetaType::QDateTime));
        const QDateTime outFrom(QDate(2024, 4, 1), QTime(9, 0)), outUntil(QDate(2024, 4, 3), QTime(9, 0));
        // After name and code, the values are CENA1 100, CENA2 150, CENA3 400, ZALOHA 1000,
        // PUJCENI 0, REZERVACE 0, POCET_PUJC 2 and VYDELANO 100. returnRental traces these to
        // POCET_PUJC 3 and VYDELANO 600.
        exec(item, {Kolo, QStringLiteral("Kolo"), QStringLiteral("K-1"), 100, 150, 400, 1000, 0, 0, 2, 100.0, noDate, noDate});
        exec(item, {Helma, QStringLiteral("Helma"), QStringLiteral("H-1"), 20, 30, 90, 200, 1, 0, 1, 10.0, outFrom, outUntil});
        // REZERVACE 2 matches the two RESERVE rows on Stan inserted below; reservationDeletedOnYes
        // expects 1 after one of them is removed.
        exec(item, {Stan, QStringLiteral("Stan"), QStringLiteral("S-1"), 50, 80, 250, 500, -1, 2, 0, 0.0, noDate, noDate});
        exec(item, {Lampa, QStringLiteral("Lampa"), QStringLiteral("L-1"), 10, 15, 40, 100, -1, 0, 0, 0.0, noDate, noDate});
        exec(item, {Varic, QStringLiteral("Vařič"), QStringLiteral("V-1"), 10, 20, 30, 300, 0, 0, 4, 900.0, noDate, noDate});
        // The three goods of RentOut share prices, deposit and out dates. outFrom and outUntil are
        // also RentOut's PUJC_OD and PUJC_DO.
        for (const auto &[id, name] : {std::pair{Vesta, "Vesta"}, {Mapa, "Mapa"}, {Lano, "Lano"}})
            exec(item, {id, QString::fromUtf8(name), QString::fromUtf8(name), 5, 6, 7, 50, 1, 0, 1, 20.0, outFrom, outUntil});

        const QString slot = QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA, POZNAMKA) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?)");
        // Slots 36 to 38 belong to RentOut. highestRentGood is the only slot of RentReturned; it
        // holds Varic with prices that differ from the item's own.
        exec(slot, {36, Vesta, 5, 6, 7, 50, QStringLiteral("")});
        exec(slot, {37, Mapa, 5, 6, 7, 50, QStringLiteral("")});
        exec(slot, {38, Lano, 5, 6, 7, 50, QStringLiteral("")});
        exec(slot, {highestRentGood, Varic, 11, 21, 31, 310, QStringLiteral("plyn")});
        // Only slot columns 1, 3 and 7 are bound. RentOut puts 36, 37 and 38 there, so editor slot
        // 3 edits RENT_GOOD 37, as editOutRentalMarksGoodsAgain checks. RentReturned uses only the
        // first column.
        const QString rent = QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, SLEVA, CENA_CELK, "
                                            "ZALOHA_CELK, ID_ZAK, ID_ZBOZI1, ID_ZBOZI3, ID_ZBOZI7) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)");
        // Evidence numbers 7 and 12 are taken here. A new rental is therefore proposed number 13,
        // and typing 7 is refused as used.
        exec(rent, {RentReturned, 7, 0, QDateTime(QDate(2024, 3, 1), QTime(10, 0)), QDateTime(QDate(2024, 3, 2), QTime(10, 0)),
                    300.0, 310, Novak, highestRentGood, 0, 0});
        exec(rent, {RentOut, 12, 1, outFrom, outUntil, 90.0, 150, Svoboda, 36, 37, 38});

        const QString reservation = QStringLiteral("INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, TEXT, VLASTNIK, ID_ZBOZI) "
                                                   "VALUES (?, ?, ?, '', ?, ?)");
        // Reservation 1 lies exactly over the test period. Reservation 2 lies outside it, so it
        // must survive when reservation 1 is deleted on a collision.
        exec(reservation, {1, periodFrom, periodUntil, QStringLiteral("Karel Rezervant"), Stan});
        exec(reservation, {2, QDateTime(QDate(2024, 6, 1), QTime(8, 0)), QDateTime(QDate(2024, 6, 2), QTime(8, 0)),
                           QStringLiteral("Jiný"), Stan});
    }

    // RunModal is replaced so that any modal dialog the editor opens returns Rejected at once
    // instead of blocking the test. The language file written in init is loaded before any window
    // opens.
    std::unique_ptr<Tfrm_vypujcka> newForm()
    {
        auto editor = std::make_unique<Tfrm_vypujcka>();
        editor->RunModal = [](QDialog &) { return int(QDialog::Rejected); };
        editor->Jazyk(QStringLiteral("test.ini"));
        return editor;
    }

    // Mode and rental ID must be set before FormActivate loads the window. The result is reset to
    // Rejected so that saved() reflects only a save made after this opening.
    void open(Tfrm_vypujcka &editor, const QString &mode, int rentId = 0)
    {
        editor.Rezim = mode;
        editor.IdVypujcky = rentId;
        editor.setResult(QDialog::Rejected);
        editor.FormActivate();
    }

    // A linear scan for the first model row whose column holds id. When no row matches it returns
    // −1, which the callers then pass on as the activated row.
    int rowOf(QAbstractItemModel *model, int column, int id) const
    {
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, column).data().toInt() == id)
                return r;
        return -1;
    }

    void chooseCustomer(int id)
    {
        // Emits activated as the dropdown itself would, so the editor's handler for a chosen
        // customer runs just as it does for the operator.
        emit form->comboJmeno->activated(rowOf(form->comboJmeno->model(), TDataModule_zakaznik::colId, id));
    }

    // Slots are numbered from 1, as the operator sees them, while Slot is indexed from 0.
    Tfrm_vypujcka::TSlot &slot(int n) { return *form->Slot[n - 1]; }

    // Ticks slot n and chooses the item by name, as the operator does.
    void place(int n, int goodsId)
    {
        // The click handler is called directly with the zero-based index after the box is ticked.
        // The compare at the end fails the test if the editor refused the chosen item.
        slot(n).checkZbozi->setChecked(true);
        form->checkZboziClick(n - 1);
        emit slot(n).comboNazevZbozi->activated(rowOf(slot(n).comboNazevZbozi->model(), TDataModule_zbozi::colId, goodsId));
        QCOMPARE(slot(n).Zbozi.ID, goodsId);
    }

    void setPeriod(Tfrm_vypujcka &editor, const QDateTime &from, const QDateTime &until)
    {
        // Splits each moment into the date and time pickers.
        setPeriod(editor, from.date(), from.time(), until.date(), until.time());
    }
    // The period as typed, also a reading that is no moment of the local clock.
    void setPeriod(Tfrm_vypujcka &editor, const QDate &fromDate, const QTime &fromTime, const QDate &untilDate,
                   const QTime &untilTime)
    {
        // Blocking the four pickers stops the editor reacting to each half-set period, for example
        // by recomputing the proposal. A test that wants a reaction changes one picker afterwards
        // without a blocker, as priceProposal does with DateTimePickerDoCas.
        const QSignalBlocker b1(editor.DateTimePickerOdDatum), b2(editor.DateTimePickerOdCas),
            b3(editor.DateTimePickerDoDatum), b4(editor.DateTimePickerDoCas);
        editor.DateTimePickerOdDatum->setDate(fromDate);
        editor.DateTimePickerOdCas->setTime(fromTime);
        editor.DateTimePickerDoDatum->setDate(untilDate);
        editor.DateTimePickerDoCas->setTime(untilTime);
    }

    // The new rental of the first example: register customer Novák, items in slots 1 and 4,
    // total 500.
    void enterNewRental()
    {
        // The totals checked later come from here: the deposits are 1000 + 100 = 1100, slot 1's
        // day price is typed as 140 instead of 150, and the total is set explicitly to 500.
        open(*form, QStringLiteral("VYPUJC"));
        chooseCustomer(Novak);
        place(1, Kolo);
        slot(1).editCena2Zbozi->setText(QStringLiteral("140"));
        slot(1).editPoznamkyZbozi->setText(QStringLiteral("bez zvonku"));
        // The editor's next button runs between the two placements, before slot 4 is filled.
        form->btnNextClick(1);
        place(4, Lampa);
        setPeriod(*form, periodFrom, periodUntil);
        form->editCenaCelk->setValue(500);
        form->editZastupJmeno->setText(QStringLiteral("Zástupce"));
    }

    // The editor's result becomes Accepted only when a save goes through; open resets it before
    // each opening.
    bool saved() const { return form->result() == QDialog::Accepted; }

    // A trigger that makes the rental's statement of `event` (INSERT, UPDATE or DELETE) fail.
    void failRentStatement(const QString &event)
    {
        // The BEFORE trigger raises the exception on every statement of the given kind on RENT, so
        // that statement fails inside the operation's transaction. Tests drop the trigger by its
        // name, RENT_FAIL, to let the next save through.
        exec(QStringLiteral("CREATE EXCEPTION E_INJECTED 'injected failure'"));
        exec(QStringLiteral("CREATE TRIGGER RENT_FAIL FOR RENT ACTIVE BEFORE %1 POSITION 5 AS BEGIN EXCEPTION E_INJECTED; END")
                 .arg(event));
    }

private slots:
    void init()
    {
        // The modules start before the rows are inserted and before ConnectDatabase. The lists are
        // loaded by RefreshData only after the rows and settings are in place, and the form is
        // built last, so it sees the fixture data.
        startModules();
        // These messages come from the LanguageString globals rather than the frmRent section of
        // the language file, so they are set here directly.
        LanguageString.STR_WRONG_AMOUNT = QStringLiteral("amount %s wrong");
        LanguageString.STR_AMOUNT_TOO_LARGE = QStringLiteral("amount %s above %s");
        LanguageString.STR_MISSING_TIME = QStringLiteral("no such time %s");
        insertRows();
        QVERIFY(module->ConnectDatabase(Settings.Database.Path));
        Settings.Database.Connected = true;
        // RoundOn starts at 1 here; the tests that type totals with cents raise it to 100.
        Settings.RoundOn = 1;
        Settings.User.Id = loggedInUser;
        module->RefreshData();
        writeLanguageFile();
        form = newForm();
    }

    void cleanup()
    {
        // The editor is destroyed before the modules it uses are stopped. SetNow resets the clock
        // that the return tests set, so that their time does not carry over into the next test.
        form.reset();
        stopModules();
        SetNow(QDateTime());
    }

    // The tariffs hour, day and week in the items' prices 1, 2 and 3.
    static void hourDayWeek()
    {
        // The three tariff names with their units, in the order of the items' CENA1, CENA2 and
        // CENA3, so Kolo costs 100 an hour, 150 a day and 400 a week.
        Settings.Tariffs = {QStringLiteral("hodina"), QStringLiteral("den"), QStringLiteral("týden"),
                            TTariffUnit::Hour, TTariffUnit::Day, TTariffUnit::Week};
    }

    QString proposalText(const char *kind, double total, const QString &breakdown) const
    {
        // Builds the label text as "<kind> <amount> <currency>", then a line break and the
        // breakdown. This follows the frmRent texts such as "proposal %s", with the amount
        // formatted by AmountText.
        return QStringLiteral("%1 %2 %3\n%4").arg(QLatin1String(kind), AmountText(total), Settings.Currency, breakdown);
    }

    // ------------------------------------------------------------ new rental

    void newRentalOfRegisterCustomer()
    {
        enterNewRental();
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());

        const QSqlRecord customer = row(QStringLiteral("CUSTOMERS"), Novak);
        QCOMPARE(customer.value("AKT_PUJC").toInt(), 1); // −1 counts as none
        // The count of rentals does not change on the save; returnRental shows it rising to 4 on
        // return.
        QCOMPARE(customer.value("POCET_PRONAJMU").toInt(), 3);
        // 1200 + 500: the rental's total is added to the customer's earnings when it is saved.
        QCOMPARE(customer.value("VYDELANO").toDouble(), 1700.0);

        // The slots take new IDs in the order of the placed slots. Slot 1 (Kolo) becomes
        // highestRentGood + 1 and slot 4 (Lampa) becomes + 2.
        const QSqlRecord first = row(QStringLiteral("RENT_GOOD"), highestRentGood + 1);
        QCOMPARE(first.value("ID_ZBOZI").toInt(), int(Kolo));
        QCOMPARE(first.value("CENA1").toInt(), 100);
        // The price typed into the slot replaces the item's own CENA2 of 150.
        QCOMPARE(first.value("CENA2").toInt(), 140);
        QCOMPARE(first.value("CENA3").toInt(), 400);
        QCOMPARE(first.value("ZALOHA").toInt(), 1000);
        QCOMPARE(first.value("POZNAMKA").toString(), QStringLiteral("bez zvonku"));
        const QSqlRecord second = row(QStringLiteral("RENT_GOOD"), highestRentGood + 2);
        QCOMPARE(second.value("ID_ZBOZI").toInt(), int(Lampa));
        QCOMPARE(second.value("CENA3").toInt(), 40);
        QCOMPARE(second.value("ZALOHA").toInt(), 100);
        // Lampa's slot was given no note.
        QCOMPARE(second.value("POZNAMKA").toString(), QString());

        for (const int id : {Kolo, Lampa}) {
            const QSqlRecord item = row(QStringLiteral("GOODS"), id);
            QCOMPARE(item.value("PUJCENI").toInt(), 1);
            QCOMPARE(item.value("PUJCENO_OD").toDateTime(), periodFrom);
            QCOMPARE(item.value("PUJCENO_DO").toDateTime(), periodUntil);
        }
        // Count and earnings of goods change only on return.
        QCOMPARE(row(QStringLiteral("GOODS"), Kolo).value("POCET_PUJC").toInt(), 2);
        QCOMPARE(row(QStringLiteral("GOODS"), Kolo).value("VYDELANO").toDouble(), 100.0);

        const QSqlRecord rent = row(QStringLiteral("RENT"), RentOut + 1);
        QCOMPARE(rent.value("ID_ZBOZI1").toInt(), highestRentGood + 1);
        // The placed slots are packed: the good from slot 4 lands in ID_ZBOZI2, and columns 3 to
        // 15 stay 0.
        QCOMPARE(rent.value("ID_ZBOZI2").toInt(), highestRentGood + 2);
        for (int n = 3; n <= 15; ++n)
            QCOMPARE(rent.value(QStringLiteral("ID_ZBOZI%1").arg(n)).toInt(), 0);
        QCOMPARE(rent.value("STAV_PUJC").toInt(), 1);
        QCOMPARE(rent.value("USER_PUJC").toInt(), loggedInUser);
        QCOMPARE(rent.value("USER_EDIT").toInt(), loggedInUser);
        QCOMPARE(rent.value("ID_ZAK").toInt(), int(Novak));
        QCOMPARE(rent.value("EVID_CISLO").toInt(), 13); // the highest + 1, proposed on opening
        QCOMPARE(rent.value("CENA_CELK").toDouble(), 500.0);
        // The slot deposits 1000 (Kolo) and 100 (Lampa) make 1100.
        QCOMPARE(rent.value("ZALOHA_CELK").toInt(), 1100);
        QCOMPARE(rent.value("PUJC_OD").toDateTime(), periodFrom);
        QCOMPARE(rent.value("PUJC_DO").toDateTime(), periodUntil);
        // For a customer from the register, only ID_ZAK is written; the one-off customer columns
        // stay empty.
        QCOMPARE(rent.value("ZAK_JMENO").toString(), QString());
        QVERIFY(rent.isNull("ZAK_DENVYDANIOP"));
        QCOMPARE(rent.value("ZAS_JMENO").toString(), QStringLiteral("Zástupce"));
        // The two fixture rentals plus the new one; the four fixture slots plus two new ones.
        QCOMPARE(count(QStringLiteral("RENT")), 3);
        QCOMPARE(count(QStringLiteral("RENT_GOOD")), 6);
    }

    void newRentalOfOneOffCustomer()
    {
        // Only the CUSTOMERS lines are kept, to prove that a one-off customer adds no row there.
        const QStringList customersBefore = dump().filter(QStringLiteral("CUSTOMERS:"));
        open(*form, QStringLiteral("VYPUJC"));
        form->PageControlZak->setCurrentIndex(1);
        // The fields and the columns are listed in matching order. Each field gets its own indexed
        // text, so storing a field in the wrong column makes the compare fail.
        const QList<QLineEdit *> fields = {form->editNovyZakJmeno, form->editNovyZakFirma, form->editNovyZakIco,
                                           form->editNovyZakDic, form->editNovyZakCisloOP, form->editNovyZakOPVydan,
                                           form->editNovyZakRodneC, form->editNovyZakUlice, form->editNovyZakCislo,
                                           form->editNovyZakMesto, form->editNovyZakPsc, form->editNovyZakTel,
                                           form->editNovyZakOstatni};
        const QStringList columns = {"ZAK_JMENO", "ZAK_FIRMA", "ZAK_ICO", "ZAK_DIC", "ZAK_CISLOOP", "ZAK_VYSTAVOP",
                                     "ZAK_RODNEC", "ZAK_FULICE", "ZAK_FCISLO", "ZAK_FMESTO", "ZAK_FPSC", "ZAK_TEL",
                                     "ZAK_OSTATNI"};
        for (int i = 0; i < fields.size(); ++i)
            fields[i]->setText(QStringLiteral("Olga Ž. %1").arg(i));
        form->DateTimePickerNovyZakDenOP->setDate(QDate(2019, 9, 9));
        place(1, Kolo);
        setPeriod(*form, periodFrom, periodUntil);
        form->editCenaCelk->setValue(250);
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());

        const QSqlRecord rent = row(QStringLiteral("RENT"), RentOut + 1);
        // A one-off customer is stored with ID_ZAK 0 and all details in the rental's own columns.
        QCOMPARE(rent.value("ID_ZAK").toInt(), 0);
        for (int i = 0; i < columns.size(); ++i)
            QCOMPARE(rent.value(columns[i]).toString(), QStringLiteral("Olga Ž. %1").arg(i));
        QCOMPARE(rent.value("ZAK_DENVYDANIOP").toDateTime().date(), QDate(2019, 9, 9));
        QCOMPARE(rent.value("ID_ZBOZI1").toInt(), highestRentGood + 1);
        QCOMPARE(dump().filter(QStringLiteral("CUSTOMERS:")), customersBefore);
    }

    // Hostile texts through every free-text field of a new rental of a typed-in customer
    // (the customer's details, the representative, the item's note): stored exactly as the
    // fields show them, or refused with a message and the editor keeping what was typed.
    void hostileTextsThroughEveryField()
    {
        // Each attempt gets a fresh editor from open. skip lists the widgets that are not free
        // text: numeric fields, every combo, and the notes of slots other than the first, which is
        // the only slot holding a good. columns maps each text widget to the column that must hold
        // its text. forget undoes a stored attempt so that the next one starts from the fixture.
        int stored = 0, refused = 0;
        THostileWindow window;
        window.open = [&]() -> QWidget * {
            form = newForm();
            open(*form, QStringLiteral("VYPUJC"));
            form->PageControlZak->setCurrentIndex(1);
            place(1, Kolo);
            setPeriod(*form, periodFrom, periodUntil);
            form->editCenaCelk->setValue(250);
            return form.get();
        };
        window.skip = [&](QWidget *) {
            QList<QWidget *> skip = {form->editCislo, form->editZalohaCelk, form->editSleva, form->editTypZak};
            for (const Tfrm_vypujcka::TSlot *s : form->Slot) {
                skip << s->editCena1Zbozi << s->editCena2Zbozi << s->editCena3Zbozi << s->editZalohaZbozi;
                if (s != form->Slot[0])
                    skip << s->editPoznamkyZbozi;
            }
            for (QComboBox *combo : form->findChildren<QComboBox *>())
                skip << combo;
            return skip;
        };
        window.save = [&](QWidget *) { form->btnSaveClick(); };
        window.saved = [&](QWidget *) { return saved(); };
        window.savedRow = [&] {
            QSqlQuery query(check());
            // The join reads the newest rental together with the note of its first slot, which
            // savedRow returns as SLOT_NOTE.
            query.exec(QStringLiteral("SELECT A.*, P.POZNAMKA AS SLOT_NOTE FROM RENT A JOIN RENT_GOOD P "
                                      "ON P.ID = A.ID_ZBOZI1 WHERE A.ID = (SELECT MAX(ID) FROM RENT)"));
            query.next();
            return query.record();
        };
        window.columns = [&](QWidget *) {
            QHash<QWidget *, QString> columns = {{form->Slot[0]->editPoznamkyZbozi, QStringLiteral("SLOT_NOTE")}};
            for (const auto &[edit, column] : RentTextFieldColumns(*form))
                columns.insert(edit, column);
            return columns;
        };
        window.forget = [&] {
            // Rentals above RentOut and slots above highestRentGood are the only rows an attempt
            // creates. Kolo is set back to not out so the next attempt can place it again.
            exec(QStringLiteral("DELETE FROM RENT WHERE ID > ?"), {int(RentOut)});
            exec(QStringLiteral("DELETE FROM RENT_GOOD WHERE ID > ?"), {highestRentGood});
            exec(QStringLiteral("UPDATE GOODS SET PUJCENI = 0 WHERE ID = ?"), {int(Kolo)});
        };
        const QStringList failures = TypeHostileTexts(window, *dialogs, stored, refused);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        // More than 50 texts must be stored as typed, so a run that refuses almost everything
        // still fails the test.
        QVERIFY(stored > 50);
        qInfo("rental editor: %d texts stored as typed, %d refused with a message", stored, refused);
    }

    // The total price takes "," and "." as the decimal mark under any locale; the value
    // stored is the one typed, never ten times more.
    void totalWithCommaOrPoint_data()
    {
        // typed is what the keys enter, stored is the total as the database renders it with two
        // decimals, and shown is the field's text after editing finishes, in the locale's decimal
        // mark. The last row shows that the space between thousands is accepted but not shown
        // again.
        QTest::addColumn<bool>("czechLocale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("comma, C locale") << false << "12,5" << "12.50" << "12.50";
        QTest::newRow("point, C locale") << false << "12.5" << "12.50" << "12.50";
        QTest::newRow("comma, Czech locale") << true << "12,5" << "12.50" << "12,50";
        QTest::newRow("point, Czech locale") << true << "12.5" << "12.50" << "12,50";
        QTest::newRow("thousands with a space") << true << "1 234,75" << "1234.75" << "1234,75";
    }

    void totalWithCommaOrPoint()
    {
        QFETCH(bool, czechLocale);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // The locale is set before newForm, so the editor is built under it, and TLocaleScope
        // restores the previous default when the test ends.
        const TLocaleScope locale{czechLocale ? QLocale(QLocale::Czech) : QLocale::c()};
        Settings.RoundOn = 100;
        form = newForm();
        enterNewRental();
        form->editCenaCelk->clear();
        // keyClicks types character by character through the field's input filter; the
        // editingFinished that follows makes the field reformat its text.
        QTest::keyClicks(form->editCenaCelk, typed);
        emit form->editCenaCelk->editingFinished();
        QCOMPARE(form->editCenaCelk->text(), shown);
        form->btnSaveClick();
        verifyNothingShown();
        QSqlQuery query(check());
        // Casting to NUMERIC(9,2) and then to text gives the stored value with a point and two
        // decimals, whatever the client locale, so the expected string compares exactly.
        query.prepare(QStringLiteral("SELECT CAST(CAST(CENA_CELK AS NUMERIC(9,2)) AS VARCHAR(20)) FROM RENT WHERE ID=?"));
        query.bindValue(0, RentOut + 1);
        QVERIFY(query.exec() && query.next());
        QCOMPARE(query.value(0).toString(), stored);
    }

    // What is not an amount cannot be typed, and a pasted or programmatic one that is not
    // is refused with a message, the editor open and nothing written.
    void amountsThatAreNotAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << "12a";
        QTest::newRow("two marks") << "1,2.5";
        QTest::newRow("three decimals") << "1,255";
    }

    void amountsThatAreNotAmounts()
    {
        QFETCH(QString, text);
        form = newForm();
        enterNewRental();
        form->editCenaCelk->clear();
        QTest::keyClicks(form->editCenaCelk, text);
        // Each data row is typed first, and the field's text must still parse as an amount
        // afterwards.
        QVERIFY(ParseAmount(form->editCenaCelk->text())); // typing kept it an amount
        const QStringList before = dump();
        form->editCenaCelk->setText(text); // as pasted past the field's filter
        form->btnSaveClick();
        // Exactly one message, with the editor still open and the dump unchanged.
        QCOMPARE(dialogs->texts.size(), 1);
        QVERIFY(!saved());
        QCOMPARE(dump(), before);
    }

    // Deposits are never cut: two deposits of 600,000 make 1,200,000, stored as such; a
    // sum beyond the column is refused before anything is written.
    void largeDeposits()
    {
        form = newForm();
        enterNewRental();
        slot(1).editZalohaZbozi->setText(QStringLiteral("600000"));
        // VypoctiZalohu recomputes the total deposit from the slots; it is called after each
        // change here.
        form->VypoctiZalohu();
        slot(4).editZalohaZbozi->setText(QStringLiteral("600000"));
        form->VypoctiZalohu();
        // 600000 + 600000 = 1200000, which is shown without any cut.
        QCOMPARE(form->editZalohaCelk->text(), QStringLiteral("1200000"));
        form->btnSaveClick();
        verifyNothingShown();
        QCOMPARE(row(QStringLiteral("RENT"), RentOut + 1).value("ZALOHA_CELK").toInt(), 1200000);

        // Opened again, the stored deposit is shown whole and saved back whole.
        form = newForm();
        // Reopening in EDIT_VYPUJC and saving without changes must write back the same 1200000.
        open(*form, QStringLiteral("EDIT_VYPUJC"), RentOut + 1);
        QCOMPARE(form->editZalohaCelk->text(), QStringLiteral("1200000"));
        form->btnSaveClick();
        verifyNothingShown();
        QCOMPARE(row(QStringLiteral("RENT"), RentOut + 1).value("ZALOHA_CELK").toInt(), 1200000);

        // Beyond what the column holds: refused, nothing written. (The rental above is gone
        // again, or its goods would be refused as out when they are chosen.)
        rents->DeleteRent(RentOut + 1);
        form = newForm();
        enterNewRental();
        slot(1).editZalohaZbozi->setText(QStringLiteral("2000000000"));
        slot(4).editZalohaZbozi->setText(QStringLiteral("2000000000"));
        form->VypoctiZalohu();
        // 2000000000 + 2000000000 = 4000000000. Each deposit fits in a signed 32-bit integer (at
        // most 2147483647), but the sum does not. The editor shows the sum whole, and the save
        // refuses it with a message that quotes it.
        QCOMPARE(form->editZalohaCelk->text(), QStringLiteral("4000000000"));
        const QStringList before = dump();
        form->btnSaveClick();
        QCOMPARE(dialogs->texts.size(), 1);
        QVERIFY(dialogs->texts[0].contains(QStringLiteral("4000000000")));
        QVERIFY(!saved());
        QCOMPARE(dump(), before);
    }

    // An evidence number no integer can hold is reported as what it is, not as "used".
    void evidenceNumberTooLarge()
    {
        form = newForm();
        enterNewRental();
        form->editCislo->setText(QStringLiteral("12345678901"));
        // The 11-digit text is cut to its first 10 digits, so the field holds at most 10.
        QCOMPARE(form->editCislo->text(), QStringLiteral("1234567890"));
        // 9999999999 fits in the field but is above the largest signed 32-bit value. The expected
        // message is "wrong", the field keeps the text, and nothing is written.
        form->editCislo->setText(QStringLiteral("9999999999"));
        const QStringList before = dump();
        form->btnSaveClick();
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("number 9999999999 wrong")});
        QCOMPARE(form->editCislo->text(), QStringLiteral("9999999999"));
        QVERIFY(!saved());
        QCOMPARE(dump(), before);
    }

    void decimalCommaTotal()
    {
        const TLocaleScope czech{QLocale(QLocale::Czech)};
        Settings.RoundOn = 100;
        // The total is typed under the decimal-comma locale and read back as the double 1234.5
        // before the save.
        form = newForm(); // made under the decimal-comma locale
        enterNewRental();
        form->editCenaCelk->clear();
        QTest::keyClicks(form->editCenaCelk, QStringLiteral("1234,5"));
        QCOMPARE(form->editCenaCelk->value(), 1234.5);
        form->btnSaveClick();
        verifyNothingShown();

        QSqlQuery stored(check());
        stored.prepare(QStringLiteral("SELECT CAST(CAST(CENA_CELK AS NUMERIC(9,2)) AS VARCHAR(20)) FROM RENT WHERE ID=?"));
        stored.bindValue(0, RentOut + 1);
        QVERIFY(stored.exec() && stored.next());
        QCOMPARE(stored.value(0).toString(), QStringLiteral("1234.50"));
        // 1200 + 1234.5: the customer's earnings keep the cents of the total.
        QCOMPARE(row(QStringLiteral("CUSTOMERS"), Novak).value("VYDELANO").toDouble(), 2434.5);
    }

    // ------------------------------------------------------------ checks that refuse a save

    void itemOut_data()
    {
        // slotNo is the slot that holds the out item. page is the PageControlMain index expected
        // after the refusal; slot 5 is expected on page 2 and slot 8 on page 3.
        QTest::addColumn<bool>("rentedMeanwhile");
        QTest::addColumn<int>("slotNo");
        QTest::addColumn<int>("page");
        QTest::newRow("out when the window was opened") << false << 5 << 2;
        QTest::newRow("rented meanwhile at another workstation") << true << 8 << 3;
    }
    void itemOut()
    {
        QFETCH(bool, rentedMeanwhile);
        QFETCH(int, slotNo);
        enterNewRental();
        if (rentedMeanwhile) {
            // Varic is placed while it is free and only then marked out in the database, behind
            // the editor, so only the save's fresh check can see it.
            place(slotNo, Varic);
            exec(QStringLiteral("UPDATE GOODS SET PUJCENI=1 WHERE ID=?"), {Varic});
        } else {
            // Refused as soon as it is chosen, with the text of the save's check.
            slot(slotNo).checkZbozi->setChecked(true);
            form->checkZboziClick(slotNo - 1);
            emit slot(slotNo).comboNazevZbozi->activated(
                rowOf(slot(slotNo).comboNazevZbozi->model(), TDataModule_zbozi::colId, Helma));
            QCOMPARE(dialogs->texts, QStringList{QStringLiteral("slot %1 is out").arg(slotNo)});
            // The refused choice leaves the slot with no good and unticked.
            QCOMPARE(slot(slotNo).Zbozi.ID, 0);
            QVERIFY(!slot(slotNo).checkZbozi->isChecked());
            QVERIFY(!saved());
            return;
        }
        // The first page is shown before the save, so a switch to the page of the refused slot can
        // be seen.
        form->PageControlMain->setCurrentIndex(0);
        const QStringList before = dump();
        form->btnSaveClick();
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("slot %1 is out").arg(slotNo)});
        QTEST(form->PageControlMain->currentIndex(), "page");
        QVERIFY(!saved());
        QCOMPARE(dump(), before);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("no register customer") << "noCustomer" << "no customer";
        QTest::newRow("one-off without name and company") << "oneOffEmpty" << "name or company";
        QTest::newRow("no goods") << "noGoods" << "no goods";
    }
    void refused()
    {
        QFETCH(QString, what);
        open(*form, QStringLiteral("VYPUJC"));
        if (what == QLatin1String("oneOffEmpty")) {
            form->PageControlZak->setCurrentIndex(1);
            form->editNovyZakIco->setText(QStringLiteral("123"));
            // The identification number is filled, but a name of spaces still counts as empty when
            // no company is given.
            form->editNovyZakJmeno->setText(QStringLiteral("  "));
        } else if (what != QLatin1String("noCustomer")) {
            chooseCustomer(Novak);
        }
        if (what != QLatin1String("noGoods"))
            place(1, Kolo);
        else
            slot(2).checkZbozi->setChecked(true); // ticked, but no item chosen
        const QStringList before = dump();
        form->btnSaveClick();
        QTEST(dialogs->texts.join('|'), "message");
        QVERIFY(!saved());
        QCOMPARE(dump(), before);
    }

    void evidenceNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("oneUsed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        // typed is what goes into the number field, oneUsed adds a rental that holds number 1,
        // message is the expected refusal (empty means saved), and field is the number field's
        // text after the save. A refusal puts the proposed 13 back; an emptied field is read as 1,
        // and it is saved when 1 is free.
        QTest::newRow("used by another rental") << "7" << false << "number 7 used" << "13";
        QTest::newRow("free") << "8" << false << "" << "8";
        QTest::newRow("emptied, 1 is free") << "" << false << "" << "1";
        QTest::newRow("emptied, 1 is used") << "" << true << "number 1 used" << "13";
    }
    void evidenceNumber()
    {
        QFETCH(QString, typed);
        QFETCH(bool, oneUsed);
        QFETCH(QString, message);
        if (oneUsed)
            exec(QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC) VALUES (99, 1, 0)"));
        enterNewRental();
        form->editCislo->setText(typed);
        const QStringList before = dump();
        form->btnSaveClick();
        QCOMPARE(dialogs->texts.join('|'), message);
        QTEST(form->editCislo->text(), "field");
        // The rental is saved exactly when no message was shown.
        QCOMPARE(saved(), message.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(row(QStringLiteral("RENT"), RentOut + 1).value("EVID_CISLO").toString(), form->editCislo->text());
        } else {
            // A refused number brings the editor back to the first page.
            QCOMPARE(form->PageControlMain->currentIndex(), 0);
            QCOMPARE(dump(), before);
        }
    }

    // ------------------------------------------------------------ reservations

    void reservationCollision_data()
    {
        // Reservation 1 runs from periodFrom to periodUntil. A rental that only touches its start
        // or end still collides, while one that misses it by a minute does not.
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("until");
        QTest::addColumn<bool>("collides");
        const QDate may9(2024, 5, 9), may10(2024, 5, 10), may12(2024, 5, 12), may13(2024, 5, 13);
        QTest::newRow("ends exactly at its start") << QDateTime(may9, QTime(8, 0)) << QDateTime(may10, QTime(8, 0)) << true;
        QTest::newRow("starts exactly at its end") << QDateTime(may12, QTime(18, 0)) << QDateTime(may13, QTime(8, 0)) << true;
        QTest::newRow("covers it") << QDateTime(may9, QTime(8, 0)) << QDateTime(may13, QTime(8, 0)) << true;
        QTest::newRow("lies inside it") << QDateTime(may10, QTime(12, 0)) << QDateTime(may10, QTime(13, 0)) << true;
        QTest::newRow("ends a minute before") << QDateTime(may9, QTime(8, 0)) << QDateTime(may10, QTime(7, 59)) << false;
        QTest::newRow("starts a minute after") << QDateTime(may12, QTime(18, 1)) << QDateTime(may13, QTime(8, 0)) << false;
    }
    void reservationCollision()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, until);
        QFETCH(bool, collides);
        // The module's own check must agree with the editor's result for the same period.
        QCOMPARE(rents->CollidingReservation(Stan, from, until).has_value(), collides);

        enterNewRental();
        place(2, Stan);
        setPeriod(*form, from, until);
        const QStringList before = dump();
        // Answering no keeps the reservation, so a collision refuses the save with nothing
        // written.
        dialogs->answers << false; // keep the reservation
        form->btnSaveClick();
        if (!collides) {
            // Without a collision no question is asked and the rental saves.
            QVERIFY(dialogs->questions.isEmpty());
            QVERIFY(saved());
            return;
        }
        QCOMPARE(dialogs->questions, QStringList{QStringLiteral("slot 2 (Stan) reserved for Karel Rezervant")});
        QVERIFY(!saved());
        QCOMPARE(dump(), before);
    }

    void reservationDeletedOnYes()
    {
        enterNewRental();
        place(2, Stan);
        // Answering yes deletes the colliding reservation, but the save stops there. The operator
        // has to save again.
        dialogs->answers << true;
        form->btnSaveClick();
        QCOMPARE(dialogs->questions.size(), 1);
        QVERIFY(!saved()); // the save stops; the operator saves again
        QVERIFY(row(QStringLiteral("RESERVE"), 1).isEmpty());
        QVERIFY(!row(QStringLiteral("RESERVE"), 2).isEmpty());
        // Stan's REZERVACE count drops from 2 to 1. Reservation 2 stays, and no rental is written
        // yet.
        QCOMPARE(row(QStringLiteral("GOODS"), Stan).value("REZERVACE").toInt(), 1);
        QCOMPARE(count(QStringLiteral("RENT")), 2);

        form->btnSaveClick();
        // The second save asks nothing more, because reservation 1 is gone.
        QCOMPARE(dialogs->questions.size(), 1);
        verifyNothingShown();
        QVERIFY(saved());
        QCOMPARE(row(QStringLiteral("GOODS"), Stan).value("PUJCENI").toInt(), 1);
    }

    // ------------------------------------------------------------ edits and return

    void returnRental()
    {
        enterNewRental();
        form->btnSaveClick();
        QVERIFY(saved());
        const int id = RentOut + 1;

        // A fresh editor opens the saved rental, as the operator would open it again.
        form = newForm();
        open(*form, QStringLiteral("EDIT_VYPUJC"), id);
        dialogs->answers << false;
        form->btnVratitClick();
        // NovyStav 1 means still out; the return takes effect only when confirmed.
        QCOMPARE(form->NovyStav, 1); // not confirmed: still out
        dialogs->answers << true;
        form->btnVratitClick();
        QCOMPARE(dialogs->questions, QStringList({QStringLiteral("return it?"), QStringLiteral("return it?")}));
        QCOMPARE(form->NovyStav, 0);
        // The state combo changes to the returned entry at index 1.
        QCOMPARE(form->comboStav->currentIndex(), 1);
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());

        const QSqlRecord kolo = row(QStringLiteral("GOODS"), Kolo);
        QCOMPARE(kolo.value("PUJCENI").toInt(), 0);
        QVERIFY(kolo.isNull("PUJCENO_OD"));
        QVERIFY(kolo.isNull("PUJCENO_DO"));
        // On return each item's count rises by one and the whole total of 500 is added to each
        // item's earnings: Kolo 2→3 and 100→600, Lampa 0→1 and 0→500. Both are marked not out,
        // with their dates cleared.
        QCOMPARE(kolo.value("POCET_PUJC").toInt(), 3);
        QCOMPARE(kolo.value("VYDELANO").toDouble(), 600.0);
        const QSqlRecord lampa = row(QStringLiteral("GOODS"), Lampa);
        QCOMPARE(lampa.value("PUJCENI").toInt(), 0);
        QCOMPARE(lampa.value("POCET_PUJC").toInt(), 1);
        QCOMPARE(lampa.value("VYDELANO").toDouble(), 500.0);
        const QSqlRecord customer = row(QStringLiteral("CUSTOMERS"), Novak);
        // The customer now has no rental out, a count of 3→4, and earnings of 1700 + 500 = 2200.
        // The total is added again on return, after the 500 added on the save.
        QCOMPARE(customer.value("AKT_PUJC").toInt(), 0);
        QCOMPARE(customer.value("POCET_PRONAJMU").toInt(), 4);
        QCOMPARE(customer.value("VYDELANO").toDouble(), 2200.0);
        QCOMPARE(row(QStringLiteral("RENT"), id).value("STAV_PUJC").toInt(), 0);
    }

    // ------------------------------------------------------------ price proposal

    // Beside the total the editor shows what the tariffs propose for the period and the
    // placed goods, anew at every change; only the button takes it into the total.
    void priceProposal()
    {
        hourDayWeek();
        open(*form, QStringLiteral("VYPUJC"));
        chooseCustomer(Novak);
        QVERIFY(form->lblNavrh->text().isEmpty());
        QVERIFY(!form->btnPrevzit->isEnabled());
        form->editCenaCelk->setValue(500);

        // Kolo: 100 an hour, 150 a day, 400 a week. 2 days 10 hours: the week is cheapest.
        place(1, Kolo);
        setPeriod(*form, periodFrom, periodUntil);
        // setPeriod blocks the pickers' signals, so this unblocked change is what makes the editor
        // compute the proposal. The end at 18:01 leaves 2 days 10 hours and 1 minute.
        form->DateTimePickerDoCas->setTime(QTime(18, 1));
        QCOMPARE(form->lblNavrh->text(), proposalText("proposal", 400, QStringLiteral("1× týden 400")));
        QVERIFY(form->btnPrevzit->isEnabled());

        // One day; a second item; the prices of the second item removed.
        form->DateTimePickerDoDatum->setDate(periodFrom.date().addDays(1));
        form->DateTimePickerDoCas->setTime(periodFrom.time());
        // Exactly one day: 1× den 150 beats 24 hours at 100.
        QCOMPARE(form->lblNavrh->text(), proposalText("proposal", 150, QStringLiteral("1× den 150")));
        form->btnNextClick(1);
        place(4, Lampa);
        // With two items the breakdown names each one: 150 + 15 = 165.
        QCOMPARE(form->lblNavrh->text(),
                 proposalText("proposal", 165, QStringLiteral("Kolo: 1× den 150; Lampa: 1× den 15")));
        for (QLineEdit *price : {slot(4).editCena1Zbozi, slot(4).editCena2Zbozi, slot(4).editCena3Zbozi})
            price->setText(QString());
        // With all three of Lampa's prices cleared, the label marks the proposal incomplete. It
        // gives 150 for Kolo alone and names Lampa as without a price.
        QCOMPARE(form->lblNavrh->text(),
                 proposalText("incomplete", 150, QStringLiteral("Kolo: 1× den 150; Lampa no price")));
        // The slot's price typed anew counts at once.
        slot(4).editCena2Zbozi->setText(QStringLiteral("20"));
        QCOMPARE(form->lblNavrh->text(),
                 proposalText("proposal", 170, QStringLiteral("Kolo: 1× den 150; Lampa: 1× den 20")));
        // The proposal changes with each edit, but the total keeps its 500 until btnPrevzit takes
        // the proposal.
        QCOMPARE(form->editCenaCelk->value(), 500.0);

        form->btnPrevzitClick();
        QCOMPARE(form->editCenaCelk->value(), 170.0);
        form->editCenaCelk->setValue(99);
        // The discount: applied to the total as it stands (the field's own rule) and to the proposal.
        form->editSleva->setText(QStringLiteral("10"));
        QCOMPARE(form->lblNavrh->text(),
                 proposalText("proposal", 153, QStringLiteral("Kolo: 1× den 150; Lampa: 1× den 20; discount 10 %")));
        // The discount of 10 % applies both to the total as it stands, 99 × 0.9 = 89.1, and to the
        // proposal, 170 × 0.9 = 153.
        QCOMPARE(form->editCenaCelk->value(), 89.1);
        slot(4).checkZbozi->setChecked(false);
        form->checkZboziClick(3);
        // Untick slot 4: 150 × 0.9 = 135. With a single item the breakdown no longer names it. The
        // total stays 89.1.
        QCOMPARE(form->lblNavrh->text(), proposalText("proposal", 135, QStringLiteral("1× den 150; discount 10 %")));
        QCOMPARE(form->editCenaCelk->value(), 89.1);
        form->btnPrevzitClick();
        QCOMPARE(form->editCenaCelk->value(), 135.0);
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());
        QCOMPARE(row(QStringLiteral("RENT"), RentOut + 1).value("CENA_CELK").toDouble(), 135.0);

        // Opened again, the saved rental's goods are proposed for; viewing it, nothing can be taken.
        form = newForm();
        open(*form, QStringLiteral("SHOW_VYPUJC"), RentOut + 1);
        // Opened in SHOW_VYPUJC, the stored goods and discount give the same proposal, but the
        // button stays disabled.
        QCOMPARE(form->lblNavrh->text(), proposalText("proposal", 135, QStringLiteral("1× den 150; discount 10 %")));
        QVERIFY(!form->btnPrevzit->isEnabled());
    }

    // Tariffs without units propose nothing: every item is without a price, nothing to take.
    void priceProposalWithoutUnits()
    {
        // Names only, with no units, so no tariff can price a period.
        Settings.Tariffs = {QStringLiteral("hodina"), QStringLiteral("den"), QStringLiteral("týden")};
        enterNewRental();
        QCOMPARE(form->lblNavrh->text(), proposalText("incomplete", 0, QStringLiteral("Kolo no price; Lampa no price")));
        QVERIFY(!form->btnPrevzit->isEnabled());
        // With the button disabled, its handler called directly must still leave the total at 500.
        form->btnPrevzitClick();
        QCOMPARE(form->editCenaCelk->value(), 500.0);
    }

    // ------------------------------------------------------------ return time and late price

    // The return stores the program's clock as the time the goods came back; the returned
    // list and the histories of the item and of the customer show it.
    void returnTimeStoredAndShown()
    {
        enterNewRental();
        form->btnSaveClick();
        QVERIFY(saved());
        const int id = RentOut + 1;
        // VRACENO_KDY stays NULL until the return.
        QVERIFY(row(QStringLiteral("RENT"), id).isNull("VRACENO_KDY"));

        const QDateTime back(QDate(2024, 5, 12), QTime(17, 41, 27));
        // SetNow fixes the program's clock at a time with seconds, so the stored return time can
        // be compared exactly.
        SetNow(back);
        form = newForm();
        open(*form, QStringLiteral("EDIT_VYPUJC"), id);
        dialogs->answers << true;
        form->btnVratitClick();
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());
        QCOMPARE(row(QStringLiteral("RENT"), id).value("VRACENO_KDY").toDateTime(), back);
        // RentReturned was returned without this path and keeps NULL.
        QVERIFY(row(QStringLiteral("RENT"), RentReturned).isNull("VRACENO_KDY"));

        // Seen as another workstation sees it: later, through the lists.
        SetNow(back.addDays(3));
        // Finds the rental's row by its ID column and returns the shown return time. "not listed"
        // makes a missing row fail with a readable value.
        const auto shown = [&](TRentListModel &list) {
            for (int r = 0; r < list.rowCount(); ++r)
                if (list.index(r, list.FieldColumn(QStringLiteral("ID"))).data().toInt() == id)
                    return list.index(r, list.FieldColumn(QStringLiteral("VRACENO_KDY"))).data().toString();
            return QStringLiteral("not listed");
        };
        // The data is reloaded and three fresh lists are opened three days later, so the time
        // shown must come from the stored column and not from the editor.
        module->RefreshData();
        TRentListModel returned;
        returned.Open(TRentSearch(TRentFilter()), TRentState::Returned, TRentSort{QStringLiteral("VRACENO_KDY"), true});
        QCOMPARE(shown(returned), DateTimeText(back));
        TRentListModel goodsHistory;
        goodsHistory.OpenKeys(GoodsRentKeySql(Lampa, true, true, TRentSort()));
        QCOMPARE(shown(goodsHistory), DateTimeText(back));
        TRentListModel customerHistory;
        customerHistory.OpenKeys(TDataModule_zakaznik::CustomerRentKeySql(Novak, true, true, TRentSort()));
        QCOMPARE(shown(customerHistory), DateTimeText(back));
        // The column must also be among those the rentals list offers.
        QVERIFY(RentsColumnFields.contains(QStringLiteral("VRACENO_KDY")));
    }

    void latePrice_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::newRow("taken") << true;
        QTest::newRow("left") << false;
    }

    // Goods back after the period's end: the return offers the tariffs' price for the time
    // over it; taken, it is added to the total and stored with the return, all or nothing.
    void latePrice()
    {
        QFETCH(bool, taken);
        hourDayWeek();
        // A saved rental with these goods and this period is what the late return is priced from.
        enterNewRental(); // Kolo 100/140/400, Lampa 10/15/40, until 12 May 18:00, total 500
        form->btnSaveClick();
        QVERIFY(saved());
        const int id = RentOut + 1;

        // 1 day and 2 hours late: Kolo 2× day 280, Lampa 2× day 30.
        const QDateTime back(QDate(2024, 5, 13), QTime(20, 0, 40));
        SetNow(back);
        form = newForm();
        open(*form, QStringLiteral("EDIT_VYPUJC"), id);
        // The first answer confirms the return and the second takes or leaves the late price.
        dialogs->answers << true << taken;
        form->btnVratitClick();
        QCOMPARE(dialogs->questions,
                 QStringList({QStringLiteral("return it?"),
                              QStringLiteral("late 1 den 2 hodiny 0 minut: %1 %2 (Kolo: 2× den 280; Lampa: 2× den 30)?")
                                  .arg(AmountText(310), Settings.Currency)}));
        // 500 + 310 = 810 when taken.
        const double total = taken ? 810 : 500;
        QCOMPARE(form->editCenaCelk->value(), total);

        // A failing write stores neither the return nor the price, and the window keeps both.
        const QStringList before = dump();
        // The return writes RENT with an UPDATE, so this trigger makes that write fail.
        failRentStatement(QStringLiteral("UPDATE"));
        form->btnSaveClick();
        QCOMPARE(dialogs->errors, QStringList{QStringLiteral("rental not saved")});
        QVERIFY(!saved());
        QCOMPARE(dump(), before);
        QCOMPARE(form->editCenaCelk->value(), total);
        // The window keeps the added price and the returned state, so the next save stores both.
        QCOMPARE(form->NovyStav, 0);
        // The error lists are cleared so that verifyNothingShown after the next save sees only
        // that save's messages.
        dialogs->errors.clear();
        dialogs->errorDetails.clear();
        exec(QStringLiteral("DROP TRIGGER RENT_FAIL"));

        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());
        const QSqlRecord stored = row(QStringLiteral("RENT"), id);
        QCOMPARE(stored.value("STAV_PUJC").toInt(), 0);
        QCOMPARE(stored.value("CENA_CELK").toDouble(), total);
        QCOMPARE(stored.value("VRACENO_KDY").toDateTime(), back);
        // 1200 at the start, 500 added on the save, and the total added again on return.
        QCOMPARE(row(QStringLiteral("CUSTOMERS"), Novak).value("VYDELANO").toDouble(), 1200.0 + 500 + total);
    }

    // Back in time, or tariffs without units: no question, the total stays.
    void noLatePrice_data()
    {
        QTest::addColumn<QDateTime>("back");
        QTest::addColumn<bool>("units");
        // The end of the period, an hour before it, 59 seconds after it (less than a minute, so
        // not late), and two days late with tariffs that have no units. In each case only the
        // return question comes up.
        QTest::newRow("on time") << periodUntil << true;
        QTest::newRow("early") << periodUntil.addSecs(-3600) << true;
        QTest::newRow("less than a minute late") << periodUntil.addSecs(59) << true;
        QTest::newRow("late, tariffs without units") << periodUntil.addDays(2) << false;
    }
    void noLatePrice()
    {
        QFETCH(QDateTime, back);
        QFETCH(bool, units);
        if (units)
            hourDayWeek();
        enterNewRental();
        form->btnSaveClick();
        QVERIFY(saved());
        SetNow(back);
        form = newForm();
        open(*form, QStringLiteral("EDIT_VYPUJC"), RentOut + 1);
        // Two yes answers are queued; only the first is used, because no late price is offered.
        dialogs->answers << true << true;
        form->btnVratitClick();
        QCOMPARE(dialogs->questions, QStringList{QStringLiteral("return it?")});
        QCOMPARE(form->editCenaCelk->value(), 500.0);
    }

    // In the shop's time zone a start or end in the hour the clock skips on the spring night
    // is refused with a message and nothing is written; the autumn hour that occurs twice is
    // stored as typed, and the period shown counts the wall clock.
    void periodAcrossTheClockChanges()
    {
        // The shop's time zone is in effect while this object lives. The dates are a spring night
        // when the clock skips an hour and an autumn night when an hour repeats.
        const TShopTimeZone prague;
        const QDate spring(2027, 3, 28), autumn(2026, 10, 25);
        const QStringList before = dump();
        enterNewRental();
        // A start at 02:30 on the skipped hour is refused with the date and time as typed.
        setPeriod(*form, spring, QTime(2, 30), spring.addDays(1), QTime(10, 0));
        form->btnSaveClick();
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("no such time 28.03.2027 02:30")});
        QVERIFY(!saved());
        QCOMPARE(dump(), before);
        dialogs->texts.clear();
        // An end at 02:00, the first minute of the skipped hour, is refused too.
        setPeriod(*form, spring.addDays(-1), QTime(10, 0), spring, QTime(2, 0));
        form->btnSaveClick();
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("no such time 28.03.2027 02:00")});
        QVERIFY(!saved());
        QCOMPARE(dump(), before);
        dialogs->texts.clear();

        // Saturday 10:00 to Sunday 10:00 over the spring change is one day.
        setPeriod(*form, spring.addDays(-1), QTime(10, 0), spring, QTime(10, 0));
        // dobaPujceni recomputes the period label. From 10:00 to 10:00 across the skip is 23 real
        // hours, but the label counts the wall clock and shows one day.
        form->dobaPujceni();
        QCOMPARE(form->lblDobaPujceni->text(), QStringLiteral("1 den / 0 hodin / 0 minut"));

        // 02:30 occurs twice on the autumn night; the period must still save with its date and
        // time as typed and show one day.
        setPeriod(*form, autumn, QTime(2, 30), autumn.addDays(1), QTime(2, 30));
        form->dobaPujceni();
        const QString oneDay = form->lblDobaPujceni->text();
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());
        const QSqlRecord stored = row(QStringLiteral("RENT"), RentOut + 1);
        QCOMPARE(stored.value("PUJC_OD").toDateTime().date(), autumn);
        QCOMPARE(stored.value("PUJC_OD").toDateTime().time(), QTime(2, 30));
        QCOMPARE(stored.value("PUJC_DO").toDateTime(), QDateTime(autumn.addDays(1), QTime(2, 30)));
        QCOMPARE(oneDay, QStringLiteral("1 den / 0 hodin / 0 minut"));
    }

    void returnFromStaleWindowIsRefused()
    {
        // Two workstations have the same rental open; both return it.
        std::unique_ptr<Tfrm_vypujcka> other = newForm();
        // Two editors have the same rental open, as two workstations would.
        open(*other, QStringLiteral("EDIT_VYPUJC"), RentOut);
        open(*form, QStringLiteral("EDIT_VYPUJC"), RentOut);
        // One yes for each editor's return question.
        dialogs->answers << true << true;
        form->btnVratitClick();
        other->btnVratitClick();
        form->btnSaveClick();
        QVERIFY(saved());
        const QStringList afterFirst = dump();
        // The return counted once: 5→6.
        QCOMPARE(row(QStringLiteral("CUSTOMERS"), Svoboda).value("POCET_PRONAJMU").toInt(), 6);

        other->btnSaveClick();
        // The second editor was loaded before the first one's save, so its save is refused with
        // "changed elsewhere" and nothing changes.
        QCOMPARE(dialogs->errors, QStringList{QStringLiteral("changed elsewhere")});
        QVERIFY(other->result() != QDialog::Accepted);
        QCOMPARE(dump(), afterFirst);
    }

    void editOutRentalMarksGoodsAgain()
    {
        const QStringList customersBefore = dump().filter(QStringLiteral("CUSTOMERS:"));
        open(*form, QStringLiteral("EDIT_VYPUJC"), RentOut);
        const QDateTime newUntil(QDate(2024, 4, 9), QTime(17, 0));
        // The start is kept as loaded and only the end is moved.
        setPeriod(*form, form->Vypujcka->PUJC_OD, newUntil);
        // Slot 3 holds RENT_GOOD 37, so its new price is expected there.
        slot(3).editCena1Zbozi->setText(QStringLiteral("77"));
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());
        for (const int id : {Vesta, Mapa, Lano}) {
            QCOMPARE(row(QStringLiteral("GOODS"), id).value("PUJCENI").toInt(), 1);
            QCOMPARE(row(QStringLiteral("GOODS"), id).value("PUJCENO_DO").toDateTime(), newUntil);
            // Editing a rental that is out keeps its goods out with the new end, and does not
            // count them again.
            QCOMPARE(row(QStringLiteral("GOODS"), id).value("POCET_PUJC").toInt(), 1);
        }
        QCOMPARE(row(QStringLiteral("RENT_GOOD"), 37).value("CENA1").toInt(), 77);
        QCOMPARE(row(QStringLiteral("RENT"), RentOut).value("PUJC_DO").toDateTime(), newUntil);
        QCOMPARE(row(QStringLiteral("RENT"), RentOut).value("STAV_PUJC").toInt(), 1);
        // An edit leaves the customer rows as they were.
        QCOMPARE(dump().filter(QStringLiteral("CUSTOMERS:")), customersBefore);
    }

    void editReturnedRentalTouchesOnlyItsRows()
    {
        const QStringList before = dump();
        // EDIT_VRAC opens a returned rental. Its slot 1 is RENT_GOOD highestRentGood.
        open(*form, QStringLiteral("EDIT_VRAC"), RentReturned);
        slot(1).editCena1Zbozi->setText(QStringLiteral("12"));
        slot(1).editPoznamkyZbozi->setText(QStringLiteral("plyn a hořák"));
        form->editCenaCelk->setValue(320);
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());

        const QStringList after = dump();
        for (const char *table : {"CUSTOMERS:", "GOODS:", "RESERVE:"})
            QCOMPARE(after.filter(QLatin1String(table)), before.filter(QLatin1String(table)));
        QCOMPARE(row(QStringLiteral("RENT_GOOD"), highestRentGood).value("CENA1").toInt(), 12);
        QCOMPARE(row(QStringLiteral("RENT_GOOD"), highestRentGood).value("POZNAMKA").toString(), QStringLiteral("plyn a hořák"));
        const QSqlRecord rent = row(QStringLiteral("RENT"), RentReturned);
        QCOMPARE(rent.value("CENA_CELK").toDouble(), 320.0);
        QCOMPARE(rent.value("STAV_PUJC").toInt(), 0);
        // The loaded number passes unchecked, so 7 is kept even though it is in use (by this
        // rental).
        QCOMPARE(rent.value("EVID_CISLO").toInt(), 7); // the loaded number passes unchecked
        QCOMPARE(rent.value("USER_EDIT").toInt(), loggedInUser);
        // Only the rental's own rows changed.
        QStringList others = after;
        // Removing every line of before leaves only the new versions of changed rows: the RENT row
        // and its one slot.
        for (const QString &line : before)
            others.removeOne(line);
        QCOMPARE(others.size(), 2);
    }

    // ------------------------------------------------------------ delete

    void deleteOutRental()
    {
        // Deleting a rental that is out removes it and its three slots, frees its goods and clears
        // their dates. Their count stays 1.
        rents->DeleteRent(RentOut);
        QVERIFY(row(QStringLiteral("RENT"), RentOut).isEmpty());
        for (const int id : {36, 37, 38})
            QVERIFY(row(QStringLiteral("RENT_GOOD"), id).isEmpty());
        for (const int id : {Vesta, Mapa, Lano}) {
            const QSqlRecord item = row(QStringLiteral("GOODS"), id);
            QCOMPARE(item.value("PUJCENI").toInt(), 0);
            QVERIFY(item.isNull("PUJCENO_OD"));
            QVERIFY(item.isNull("PUJCENO_DO"));
            QCOMPARE(item.value("POCET_PUJC").toInt(), 1);
        }
        const QSqlRecord customer = row(QStringLiteral("CUSTOMERS"), Svoboda);
        // The customer's current rental is dropped, 1→0; the rental count and the earnings stay as
        // they were.
        QCOMPARE(customer.value("AKT_PUJC").toInt(), 0);
        QCOMPARE(customer.value("POCET_PRONAJMU").toInt(), 5);
        QCOMPARE(customer.value("VYDELANO").toDouble(), 50.0);
    }

    void deleteReturnedRental()
    {
        const QStringList before = dump();
        rents->DeleteRent(RentReturned);
        const QStringList after = dump();
        QVERIFY(row(QStringLiteral("RENT"), RentReturned).isEmpty());
        QVERIFY(row(QStringLiteral("RENT_GOOD"), highestRentGood).isEmpty());
        // Exactly the RENT row and its one slot disappear, and every remaining line is unchanged.
        QCOMPARE(before.size() - after.size(), 2);
        for (const QString &line : after)
            QVERIFY(before.contains(line));
        // Deleting the same ID again must change nothing.
        rents->DeleteRent(RentReturned); // already gone: nothing to do
        QCOMPARE(dump(), after);
    }

    // ------------------------------------------------------------ failures leave nothing

    void failureAtLastStatement_data()
    {
        // For each operation, the statement on RENT that it makes is made to fail: the INSERT of a
        // save, the UPDATE of a return, the DELETE of a delete.
        QTest::addColumn<QString>("operation");
        QTest::newRow("save") << "save";
        QTest::newRow("return") << "return";
        QTest::newRow("delete") << "delete";
    }
    void failureAtLastStatement()
    {
        QFETCH(QString, operation);
        if (operation == QLatin1String("save")) {
            enterNewRental();
        } else if (operation == QLatin1String("return")) {
            open(*form, QStringLiteral("EDIT_VYPUJC"), RentOut);
            dialogs->answers << true;
            form->btnVratitClick();
        }
        const QStringList before = dump();
        failRentStatement(operation == QLatin1String("save")     ? QStringLiteral("INSERT")
                          : operation == QLatin1String("return") ? QStringLiteral("UPDATE")
                                                                 : QStringLiteral("DELETE"));

        if (operation == QLatin1String("delete")) {
            // A delete reports the failure by throwing EDatabaseError, while the editor's
            // operations show an error dialog.
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, rents->DeleteRent(RentOut));
        } else {
            form->btnSaveClick();
            QCOMPARE(dialogs->errors.size(), 1);
            QCOMPARE(dialogs->errors[0], QStringLiteral("rental not saved"));
            // The dialog's main text is the language file's "rental not saved"; the database's
            // text appears only in the details.
            QVERIFY2(dialogs->errorDetails[0].contains(QStringLiteral("injected failure")), qPrintable(dialogs->errorDetails[0]));
            QVERIFY(!saved());
        }
        // The writes made before the failing statement must not remain, because the database is
        // unchanged.
        QCOMPARE(dump(), before);

        if (operation == QLatin1String("save")) {
            // The window still holds what was typed, and saves once the failure is gone.
            QCOMPARE(form->editCenaCelk->value(), 500.0);
            QCOMPARE(slot(1).Zbozi.ID, int(Kolo));
            QCOMPARE(slot(1).editPoznamkyZbozi->text(), QStringLiteral("bez zvonku"));
            QCOMPARE(form->editZastupJmeno->text(), QStringLiteral("Zástupce"));
            exec(QStringLiteral("DROP TRIGGER RENT_FAIL"));
            form->btnSaveClick();
            QVERIFY(saved());
            // The retried save counts the rental for the customer once: AKT_PUJC goes from −1 to
            // 1.
            QCOMPARE(row(QStringLiteral("CUSTOMERS"), Novak).value("AKT_PUJC").toInt(), 1);
        }
    }

    // Every statement and the commit of a save, a return and a delete refused in turn: each
    // refusal leaves the database as it was, tells the operator, and keeps the editor open
    // with what was typed; the run after the last step does the work.
    void failureAtEachStep_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("new rental") << "save";
        QTest::newRow("edited rental out") << "edit";
        QTest::newRow("return") << "return";
        QTest::newRow("delete") << "delete";
    }
    void failureAtEachStep()
    {
        QFETCH(QString, operation);
        if (operation == QLatin1String("save")) {
            enterNewRental();
        } else if (operation == QLatin1String("edit")) {
            open(*form, QStringLiteral("EDIT_VYPUJC"), RentOut);
            // A representative name with a quote and a comment marker; it must survive every
            // failed run and then be stored.
            form->editZastupJmeno->setText(QStringLiteral("O'Neill; --"));
        } else if (operation == QLatin1String("return")) {
            open(*form, QStringLiteral("EDIT_VYPUJC"), RentOut);
            dialogs->answers << true;
            form->btnVratitClick();
        }
        const QStringList before = dump();
        // FailEachStep runs the first lambda once per step, with a different step of the operation
        // failing each time. After each failing run it calls the second lambda with the step's
        // number and statement. The run after the last step does the work.
        const int steps = FailEachStep(
            [&] {
                // The messages are cleared before each run, so the check that exactly one message
                // was shown counts only this run's.
                dialogs->errors.clear();
                dialogs->texts.clear();
                if (operation == QLatin1String("delete")) {
                    try {
                        rents->DeleteRent(RentOut);
                    } catch (const EDatabaseError &error) {
                        dialogs->errors << error.message();
                    }
                } else {
                    form->btnSaveClick();
                }
            },
            [&](int step, const QString &statement) {
                const QString where = QStringLiteral("step %1: %2").arg(step).arg(statement.left(60));
                QVERIFY2(dump() == before, qPrintable(where));
                QVERIFY2(dialogs->errors.size() + dialogs->texts.size() == 1, qPrintable(where));
                if (operation != QLatin1String("delete")) {
                    QVERIFY2(!saved(), qPrintable(where));
                    // For a return, nothing in the name field was changed, so the stored ZAS_JMENO
                    // is the value expected in the field.
                    QCOMPARE(form->editZastupJmeno->text(),
                             operation == QLatin1String("save")   ? QStringLiteral("Zástupce")
                             : operation == QLatin1String("edit") ? QStringLiteral("O'Neill; --")
                                                                  : row(QStringLiteral("RENT"), RentOut).value("ZAS_JMENO").toString());
                }
                // A failing step may leave the module disconnected; it is reconnected and reloaded
                // so the next run starts like the first.
                if (!Settings.Database.Connected) {
                    QVERIFY(module->ConnectDatabase(Settings.Database.Path));
                    Settings.Database.Connected = true;
                    module->RefreshData();
                }
            });
        // At least three steps must have been refused in turn, so the loop really went through the
        // operation.
        QVERIFY2(steps >= 3, qPrintable(QString::number(steps)));
        verifyNothingShown();
        if (operation == QLatin1String("delete")) {
            QVERIFY(row(QStringLiteral("RENT"), RentOut).isEmpty());
        } else {
            QVERIFY(saved());
            QVERIFY(dump() != before);
        }
        qInfo("%s: %d steps refused in turn", qPrintable(operation), steps);
    }

    // ------------------------------------------------------------ two workstations

    void writeStartsFromFreshSnapshot()
    {
        // The shared snapshot is older than another workstation's change of the customer;
        // a write on that snapshot would conflict with it.
        QVERIFY(module->InTransaction());
        // The customer is changed and committed after the module's open transaction started, so a
        // write on the old snapshot would clash with this change.
        exec(QStringLiteral("UPDATE CUSTOMERS SET VYDELANO = VYDELANO + 300 WHERE ID=?"), {Novak});
        int attempts = 0;
        // The hook runs each time the insert reads its new IDs, so it counts the attempts.
        rents->AfterIdsRead = [&attempts] { ++attempts; };
        TRentRow rental;
        rental.EVID_CISLO = 50;
        rental.PUJC_OD = periodFrom;
        rental.PUJC_DO = periodUntil;
        rental.CENA_CELK = 100;
        rental.ID_ZAK = Novak;
        rental.Slots[0].GoodsId = Kolo;
        QCOMPARE(rents->InsertRent(rental, loggedInUser), RentOut + 1);
        // One attempt: the insert began from a fresh snapshot without a retry. The earnings keep
        // both changes: 1200 + 300 + 100.
        QCOMPARE(attempts, 1);
        QCOMPARE(row(QStringLiteral("CUSTOMERS"), Novak).value("VYDELANO").toDouble(), 1200.0 + 300 + 100);
    }

    void twoWorkstations_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("attempts");
        QTest::newRow("the other saves a rental with the same new IDs") << "rental" << 2;
        QTest::newRow("the other changes the customer during the save") << "customer" << 2;
    }
    void twoWorkstations()
    {
        QFETCH(QString, other);
        // The other workstation: a connection and a rentals module of its own.
        TDataModule_main otherMain(QStringLiteral("other"));
        QVERIFY(otherMain.ConnectDatabase(Settings.Database.Path));
        TDataModule_vypujcka otherRents(otherMain);
        // It writes in the middle of our save: it does not wait for its turn.
        otherRents.WriteTurnWaitSeconds = 0;
        TRentRow otherRow;
        otherRow.EVID_CISLO = 50;
        otherRow.PUJC_OD = periodFrom;
        otherRow.PUJC_DO = periodUntil;
        otherRow.CENA_CELK = 300;
        otherRow.ID_ZAK = Novak;
        otherRow.Slots[0].GoodsId = Varic;
        otherRow.Slots[0].CENA1 = 10;

        int attempts = 0;
        int otherId = 0;
        // The other workstation writes only on the first attempt, right after our IDs are read, so
        // our first attempt clashes and the second goes through.
        rents->AfterIdsRead = [&] {
            if (++attempts > 1)
                return;
            if (other == QLatin1String("rental"))
                otherId = otherRents.InsertRent(otherRow, 9);
            else if (other == QLatin1String("customer"))
                exec(QStringLiteral("UPDATE CUSTOMERS SET VYDELANO = VYDELANO + 300 WHERE ID=?"), {Novak});
        };
        enterNewRental();
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());
        QTEST(attempts, "attempts");

        const QSqlRecord customer = row(QStringLiteral("CUSTOMERS"), Novak);
        // 1200 + 500 + 300 in both cases: the other rental's total of 300, or the direct change of
        // 300.
        QCOMPARE(customer.value("VYDELANO").toDouble(), 1200.0 + 500 + 300);
        if (other == QLatin1String("rental")) {
            // Both rentals, with distinct IDs, both counted.
            QCOMPARE(otherId, RentOut + 1);
            QCOMPARE(customer.value("AKT_PUJC").toInt(), 2);
            QCOMPARE(count(QStringLiteral("RENT")), 4);
            const QSqlRecord ours = row(QStringLiteral("RENT"), RentOut + 2);
            QCOMPARE(ours.value("ID_ZAK").toInt(), int(Novak));
            QCOMPARE(ours.value("ID_ZBOZI1").toInt(), highestRentGood + 2);
            QCOMPARE(ours.value("ID_ZBOZI2").toInt(), highestRentGood + 3);
            QCOMPARE(row(QStringLiteral("RENT_GOOD"), highestRentGood + 1).value("ID_ZBOZI").toInt(), int(Varic));
            QCOMPARE(row(QStringLiteral("RENT_GOOD"), highestRentGood + 2).value("ID_ZBOZI").toInt(), int(Kolo));
            QCOMPARE(row(QStringLiteral("RENT_GOOD"), highestRentGood + 3).value("ID_ZBOZI").toInt(), int(Lampa));
            QCOMPARE(row(QStringLiteral("RENT"), otherId).value("USER_PUJC").toInt(), 9);
        } else {
            // Only our rental is out for the customer, and its IDs are the first free ones.
            QCOMPARE(customer.value("AKT_PUJC").toInt(), 1);
            QCOMPARE(row(QStringLiteral("RENT"), RentOut + 1).value("ID_ZBOZI1").toInt(), highestRentGood + 1);
        }
    }

    void clashesAreTriedAgain_data()
    {
        QTest::addColumn<int>("clashes"); // -1: every attempt
        QTest::newRow("eight clashes in a row") << 8;
        QTest::newRow("clashes without end") << -1;
    }
    void clashesAreTriedAgain()
    {
        QFETCH(int, clashes);
        // The text of the message shown when the retries run out.
        LanguageString.STR_DB_BUSY = QStringLiteral("busy elsewhere");
        // Another workstation (not waiting for its turn) takes our new slot ID each time
        // after we have read it.
        int attempts = 0;
        // Each time the hook runs, a RENT_GOOD row is inserted at MAX(ID) + 1, which is the ID our
        // save has just read for its first slot. With clashes at −1 the || short-circuits, so
        // attempts is never counted. With 8, attempts++ still runs on the ninth call, which
        // inserts nothing, so attempts ends at 9 = clashes + 1.
        rents->AfterIdsRead = [&] {
            if (clashes < 0 || attempts++ < clashes)
                exec(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI) SELECT MAX(ID) + 1, ? FROM RENT_GOOD"), {Stan});
        };
        enterNewRental();
        // Rentals are counted rather than dumped, because the hook's RENT_GOOD rows stay in the
        // database.
        const int rentsBefore = count(QStringLiteral("RENT"));
        form->btnSaveClick();
        if (clashes >= 0) {
            verifyNothingShown();
            QVERIFY(saved());
            QCOMPARE(attempts, clashes + 1);
            QCOMPARE(count(QStringLiteral("RENT")), rentsBefore + 1);
            QCOMPARE(row(QStringLiteral("CUSTOMERS"), Novak).value("AKT_PUJC").toInt(), 1);
            return;
        }
        // Given up at last: said in the language file's words, with the database's text only
        // as the detail; nothing of ours written; the window open with what was typed.
        QVERIFY(!saved());
        QVERIFY(dialogs->texts.isEmpty());
        QCOMPARE(dialogs->errors.size(), 1);
        QCOMPARE(dialogs->errors.first(), QStringLiteral("busy elsewhere"));
        QVERIFY(!dialogs->errorDetails.first().isEmpty());
        // The detail holds the database's text, and the main text does not begin with the generic
        // "not saved" text.
        QVERIFY(!dialogs->errors.first().startsWith(form->Texty.STR_ERROR));
        QCOMPARE(count(QStringLiteral("RENT")), rentsBefore);
        // None of our writes remain: the customer is still at −1 and Kolo is still not out.
        QCOMPARE(row(QStringLiteral("CUSTOMERS"), Novak).value("AKT_PUJC").toInt(), -1);
        QCOMPARE(row(QStringLiteral("GOODS"), Kolo).value("PUJCENI").toInt(), 0);
        QCOMPARE(slot(1).Zbozi.ID, int(Kolo));
        QCOMPARE(slot(1).editPoznamkyZbozi->text(), QStringLiteral("bez zvonku"));
        QCOMPARE(form->editZastupJmeno->text(), QStringLiteral("Zástupce"));
    }

    // The save reads the checks fresh without reloading the lists first; the lists come back
    // once, by the save's own event.
    void saveReloadsTheListsOnceByItsEvent()
    {
        enterNewRental();
        // The spy counts DataRefreshed signals of the main module from here on.
        QSignalSpy reloads(module.get(), &TDataModule_main::DataRefreshed);
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());
        // Nothing is reloaded during the save itself. The reload comes later, within ten seconds.
        QCOMPARE(reloads.count(), 0);
        QVERIFY(reloads.wait(10000));
        // Waiting three times the minimal gap between reloads shows that no second reload follows.
        QTest::qWait(3 * module->MinReloadGapMs);
        QCOMPARE(reloads.count(), 1);
    }

    void checksSeeWhatOthersCommittedMeanwhile()
    {
        enterNewRental();
        // Another workstation reserves the lamp for the same days after the window opened;
        // no reload has run since.
        exec(QStringLiteral("INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, TEXT, VLASTNIK, ID_ZBOZI) VALUES (3, ?, ?, '', ?, ?)"),
             {periodFrom, periodUntil, QStringLiteral("Jiná stanice"), int(Lampa)});
        // A reservation for the lamp committed by another workstation after the window opened,
        // with no reload since.
        const int rents = count(QStringLiteral("RENT"));
        form->btnSaveClick();
        QVERIFY(!saved());
        QCOMPARE(dialogs->questions.size(), 1);
        // The save's question names the reservation's owner, so the check read the reservation
        // from the database.
        QVERIFY2(dialogs->questions.first().contains(QStringLiteral("Jiná stanice")), qPrintable(dialogs->questions.first()));
        QCOMPARE(count(QStringLiteral("RENT")), rents);
    }

    void otherWorkstationTakesTheEvidenceNumber()
    {
        TDataModule_main otherMain(QStringLiteral("other"));
        QVERIFY(otherMain.ConnectDatabase(Settings.Database.Path));
        TDataModule_vypujcka otherRents(otherMain);
        otherRents.WriteTurnWaitSeconds = 0; // it writes in the middle of our save
        enterNewRental();
        // The number the editor proposed on opening, which the other workstation will take.
        const int number = form->editCislo->text().toInt();
        TRentRow otherRow;
        otherRow.EVID_CISLO = number;
        otherRow.PUJC_OD = periodFrom;
        otherRow.PUJC_DO = periodUntil;
        otherRow.ID_ZAK = Novak;
        otherRow.Slots[0].GoodsId = Varic;
        // The other workstation saves the same number after our checks have passed.
        // (Once: a flag, as clearing the hook would destroy this closure while it runs.)
        bool otherSaved = false;
        rents->AfterIdsRead = [&] {
            if (!otherSaved) {
                otherSaved = true;
                otherRents.InsertRent(otherRow, 9);
            }
        };
        const int before = count(QStringLiteral("RENT"));
        form->btnSaveClick();
        QVERIFY(!saved());
        QCOMPARE(count(QStringLiteral("RENT")), before + 1); // only the other one
        QCOMPARE(dialogs->texts.size(), 1);
        // After the refusal the editor proposes the next number, so saving again goes through
        // without any new typing.
        QCOMPARE(form->editCislo->text().toInt(), number + 1);
        // Saving again with the proposed number goes through.
        dialogs->texts.clear();
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());
        QCOMPARE(count(QStringLiteral("RENT")), before + 2);
    }
};

// QTEST_MAIN creates the application and runs the private slots as test functions, calling init
// and cleanup around each. The moc include is needed because the Q_OBJECT class is declared in
// this file.
QTEST_MAIN(TestUlozeni)
#include "tst_ulozeni.moc"
