// The rental editor against a real database: opening in every mode, the customer lists,
// the goods slots, prices, deposit, period and the save preparation.
#include "app/clock.h"
#include "fixture.h"
#include "rentalsfixture.h"
#include "rentfields.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "app/searchcombo.h"
#include "data/datm_zakaznik.h"
#include "data/datmod_vypujka.h"
#include "data/datmod_znozi.h"
#include "goods/imagepreview.h"
#include "goods/zbozi.h"
#include "rentals/vypujcka.h"
#include "settings/editText.h"
#include "settings/nastaveni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimeEdit>
#include <QtTest>

#include <memory>

namespace {
// Rows of the fixture database.
enum Customer { Novak = 1, Svoboda = 2, Dvorakova = 3, BezTypu = 4 };
// Goods rows: Kolo is free, Helma is marked as out, Stan is reserved and has a photo path that
// names no file, and Varic has type 0, for which no TYPE_GOOD row exists, so it never appears in a
// goods list.
enum Goods { Kolo = 1, Helma = 2, Stan = 3, Varic = 4 };
// The two stored rentals: RentOut has state 1 with goods in slots 1 and 5 and a register customer,
// RentReturned has state 0 with a one-off customer; 12 is the highest evidence number, so a new
// rental proposes 13.
enum Rent { RentOut = 10, RentReturned = 11 };

// A statement in the program's own transaction.
void execAsProgram(const QString &sql, std::initializer_list<QVariant> values = {})
{
    QSqlQuery query = PrepareQuery(sql);
    ExecQuery(query, values);
}

// Start date of RentOut; the fixture stores it with the time 14:37 and an end two days later at
// 9:00, and the edit test reads both back from the pickers.
const QDate rentFrom(2024, 5, 5);

// Types the text key by key (QTest's key clicks know only ASCII).
void typeText(QWidget *widget, const QString &text)
{
    // Each character is sent as its own press and release with Key_unknown and the character as
    // the event text, so a widget that reads the text receives letters such as accented ones that
    // have no key code; sendEvent delivers at once to the widget, with no need for focus.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
    }
}
} // namespace

// A new form is built for each test function in init and destroyed in cleanup; env, module,
// customers and dialogs come from the fixture base, and the database rows are written once for the
// whole run.
class TestVypujcka : public QObject, private TRentalsFixture
{
    Q_OBJECT

    std::unique_ptr<Tfrm_vypujcka> form;
    // What the dialogs the form opened showed; each is answered at once (a note is
    // extended and accepted, a preview closed).
    struct TModal
    {
        // Either "note" or "preview", as set by the RunModal hook in init.
        QString kind;
        // For a note dialog, whether its text field was enabled when it opened; always false for a
        // preview.
        bool editEnabled = false;
        // Path label of a preview; empty for a note.
        QString path;
        // Size of the picture a preview loaded; empty for a note.
        QSize picture;
    };
    // Appended in order of opening and cleared in init, so a test reads modals.last() for the
    // latest dialog and the size for how many opened.
    QList<TModal> modals;

    // Writes lng/test.ini under the test home with just the keys the tests check, so every
    // expected caption and message is a known English text; init loads it through Jazyk. A control
    // whose key is absent, as the return button's is, gets an empty caption.
    void writeLanguageFile()
    {
        // A fresh test home may lack the lng folder; mkpath creates it and also succeeds when it
        // exists.
        QDir().mkpath(env->home() + QStringLiteral("lng"));
        TIniFile ini(env->home() + QStringLiteral("lng/test.ini"));
        const std::pair<const char *, const char *> rent[] = {
            {"ZboziCena1", "Tariff 1:"}, {"ZboziCena2", "Tariff 2:"}, {"ZboziCena3", "Tariff 3:"},
            {"RezeniPole1", "Company"}, {"RezeniPole2", "Company ID"}, {"RezeniPole3", "Name"}, {"RezeniPole4", "Personal no."},
            {"STR_DOBA_VYPUJC", "%s, %s, %s"}, {"STR_WRONG_DATE", "wrong date"},
            {"STR_GOODONLY1", "only once"}, {"STR_NOFOTO", "no photo"}, {"STR_NOGOODS", "no goods"},
            {"STR_NOCUSTOMERS", "no customer"}, {"STR_CUSTOMERS_NORENTYET", "never rented"},
            {"STR_CUSTOMERS_NORENTNOW", "nothing out"}, {"STR_CUSTOMERS_RENTNOW", "has goods out"}};
        // The frmRent section holds the tariff fallbacks, the four sort items, the period format
        // with three %s places and the messages the tests compare against dialogs->texts.
        for (const auto &[key, text] : rent)
            ini.WriteString(QStringLiteral("frmRent"), QLatin1String(key), QString::fromUtf8(text));
        // Caption of the one-off entry, which stands first in every customer list.
        ini.WriteString(QStringLiteral("CommonStrings"), QStringLiteral("STR_MANUAL_CUSTOMER"), QStringLiteral("One-off customer"));
        // One key for the singular and two plural keys per unit, the plural ones given the same
        // English word, so the period text reads "1 day" for one and the plural for 0, 2, 23 or
        // 30.
        const std::pair<const char *, const char *> units[] = {
            {"STR_DEN", "day"},       {"STR_DNY", "days"},    {"STR_DNU", "days"},
            {"STR_HODINA", "hour"},   {"STR_HODINY", "hours"}, {"STR_HODIN", "hours"},
            {"STR_MINUTA", "minute"}, {"STR_MINUTY", "minutes"}, {"STR_MINUT", "minutes"}};
        for (const auto &[key, text] : units)
            ini.WriteString(QStringLiteral("panEvents"), QLatin1String(key), QString::fromUtf8(text));
        // Writes the collected entries to disk before any form loads the file.
        ini.UpdateFile();
    }

    // Builds the fixture through the program's connection: code lists, four customers, four goods,
    // three agreed goods lines and two rentals, all with the enum IDs so tests find rows by ID.
    void insertRows()
    {
        // The code lists of the test, in place of those a new database starts with.
        for (const char *table : {"TYPE_CUSTOMER", "TYPE_GOOD", "STATE_GOOD"})
            execAsProgram(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Customer type 1 has discount 0 and type 2 discount 10; the form shows the customer's own
        // SLEVA, as Svoboda of type 2 shows 5.
        execAsProgram(QStringLiteral("INSERT INTO TYPE_CUSTOMER (ID, TYP, SLEVA) VALUES (?, ?, ?)"), {1, QStringLiteral("Běžný"), 0});
        execAsProgram(QStringLiteral("INSERT INTO TYPE_CUSTOMER (ID, TYP, SLEVA) VALUES (?, ?, ?)"), {2, QStringLiteral("Firemní"), 10});
        // AKT_PUJC drives the status label: -1 reads never rented, 0 nothing out and 2 goods out,
        // as the customerChoice rows expect; POCET_PRONAJMU and VYDELANO come back unchanged in
        // the save data.
        const QString customer = QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ICO, RODNE_CIS, ID_TYP, SLEVA, "
                                                "AKT_PUJC, POCET_PRONAJMU, VYDELANO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        execAsProgram(customer, {Novak, QStringLiteral("Jan Novák"), QStringLiteral(""), QStringLiteral("111"),
                        QStringLiteral("800101/1234"), 1, 0, -1, 0, 0.0});
        execAsProgram(customer, {Svoboda, QStringLiteral("Petr Svoboda"), QStringLiteral("Alfa s.r.o."), QStringLiteral("333"),
                        QStringLiteral(""), 2, 5, 0, 3, 1200.5});
        execAsProgram(customer, {Dvorakova, QStringLiteral("Eva Dvořáková"), QStringLiteral("Beta a.s."), QStringLiteral("222"),
                        QStringLiteral("855512/0001"), 1, 5, 2, 1, 10.0});
        // BezTypu has ID_TYP 0, which matches no customer type; the lists and searches leave it
        // out even though its company contains an "a".
        execAsProgram(customer, {BezTypu, QStringLiteral("Bez Typu"), QStringLiteral("Gama"), QStringLiteral("444"),
                        QStringLiteral(""), 0, 0, 0, 0, 0.0});

        execAsProgram(QStringLiteral("INSERT INTO TYPE_GOOD (ID, TYP) VALUES (1, 'Kola')"));
        execAsProgram(QStringLiteral("INSERT INTO STATE_GOOD (ID, STAV) VALUES (1, 'OK')"));
        // CENA1 to CENA3 are the three tariffs and ZALOHA the deposit; PUJCENI and REZERVACE set
        // to 1 give the red and orange list colours checked in goodsColours.
        const QString item = QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV, KOD1, FOTO, CENA1, CENA2, "
                                            "CENA3, ZALOHA, PUJCENI, REZERVACE) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Helma has an empty code, which the code list shows as "-".
        execAsProgram(item, {Kolo, 1, QStringLiteral("Kolo horské"), QStringLiteral("K-01"), QStringLiteral(""), 100, 150, 400, 1000, 0, 0});
        execAsProgram(item, {Helma, 1, QStringLiteral("Helma"), QStringLiteral(""), QStringLiteral(""), 20, 30, 90, 200, 1, 0});
        execAsProgram(item, {Stan, 1, QStringLiteral("Stan"), QStringLiteral("S-07"), QStringLiteral("/nowhere/stan.jpg"), 50, 80, 250, 500, 0, 1});
        execAsProgram(item, {Varic, 0, QStringLiteral("Vařič"), QStringLiteral("V-1"), QStringLiteral(""), 10, 20, 30, 300, 0, 0});

        // Agreed goods lines of a rental; each differs from its catalogue item (Kolo
        // 90/140/390/900 against 100/150/400/1000), so the edit tests can tell the agreed values
        // are the ones shown.
        const QString slot = QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA, POZNAMKA) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?)");
        execAsProgram(slot, {100, Kolo, 90, 140, 390, 900, QStringLiteral("bez zvonku")});
        execAsProgram(slot, {101, Stan, 45, 75, 240, 450, QStringLiteral("")});
        execAsProgram(slot, {102, Varic, 11, 21, 31, 310, QStringLiteral("plyn vlastní")});
        // Out now: register customer, goods in slots 1 and 5.
        execAsProgram(QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, SLEVA, CENA_CELK, ZALOHA_CELK, "
                            "ID_ZAK, ZAS_JMENO, ZAS_RODNEC, ZAS_CISLOOP, ZAS_VYSTAVOP, ZAS_DENVYDANIOP, ID_ZBOZI1, ID_ZBOZI5) "
                            "VALUES (?, 7, 1, ?, ?, 5, 1500.5, 1350, ?, 'Karel Zástupce', '700101/0000', 'OP123', "
                            "'MÚ Brno', ?, 100, 101)"),
             {RentOut, QDateTime(rentFrom, QTime(14, 37)), QDateTime(rentFrom.addDays(2), QTime(9, 0)), Dvorakova,
              QDateTime(QDate(2020, 2, 3), QTime())});
        // Returned: one-off customer, the item of slot 1 is not in the goods list (no type).
        execAsProgram(QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, SLEVA, CENA_CELK, ZALOHA_CELK, "
                            "ID_ZAK, ZAK_JMENO, ZAK_FIRMA, ZAK_ICO, ZAK_DIC, ZAK_CISLOOP, ZAK_VYSTAVOP, ZAK_RODNEC, "
                            "ZAK_FULICE, ZAK_FCISLO, ZAK_FMESTO, ZAK_FPSC, ZAK_TEL, ZAK_OSTATNI, ZAK_DENVYDANIOP, ID_ZBOZI1) "
                            "VALUES (?, 12, 0, ?, ?, 0, 300, 310, 0, 'Olga Jednorázová', 'Delta', '555', 'CZ555', 'OP9', "
                            "'MÚ Olomouc', '905050/5555', 'Dlouhá', '12', 'Olomouc', '77900', '777 123 456', 'VIP', ?, 102)"),
             {RentReturned, QDateTime(QDate(2024, 3, 1), QTime(10, 0)), QDateTime(QDate(2024, 3, 2), QTime(12, 30)),
              QDateTime(QDate(2019, 9, 9), QTime())});
    }

    // The row of the four customer lists that holds this customer.
    int customerRow(int id) const
    {
        // The four customer lists are kept on the same rows, so the row found in the name list is
        // also the row of the company, ID and personal number lists; customerChoice checks this.
        QAbstractItemModel *model = form->comboJmeno->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, TDataModule_zakaznik::colId).data().toInt() == id)
                return row;
        // -1 when the customer is not offered, as for BezTypu; the one-off entry has ID 0 and sits
        // at row 0.
        return -1;
    }

    // The row of every slot's goods lists that holds this item.
    int goodsRow(int id) const
    {
        // Slot 0's model stands for every slot, since all slots list the goods in the same rows;
        // Varic, without a type, is in none of them and gives no row.
        return RowOfId(form->Slot[0]->comboNazevZbozi->model(), TDataModule_zbozi::colId, id);
    }

    // Modes used: VYPUJC for a new rental, EDIT_VYPUJC and SHOW_VYPUJC for one out, EDIT_VRAC and
    // SHOW_VRAC for a returned one; a new rental keeps rentId 0.
    void open(const QString &mode, int rentId = 0)
    {
        // Both are set before FormActivate so the activation loads this rental for this mode;
        // calling it again on the same form reopens it, which reopeningClearsInputs relies on.
        form->Rezim = mode;
        form->IdVypujcky = rentId;
        form->FormActivate();
    }

    // Slots are numbered from 1 as on screen, while the form's Slot array starts at 0.
    Tfrm_vypujcka::TSlot &slot(int n) { return *form->Slot[n - 1]; }

    // Ticks slot n and chooses the item by name, as the operator does.
    void placeByName(int n, int goodsId)
    {
        // setChecked emits no click, so the form's tick handler is called by hand with the 0-based
        // index; activated is then emitted because setCurrentIndex would not emit it, and it is
        // the signal of an operator's choice.
        slot(n).checkZbozi->setChecked(true);
        form->checkZboziClick(n - 1);
        emit slot(n).comboNazevZbozi->activated(goodsRow(goodsId));
    }

private slots:
    void initTestCase()
    {
        // The order matters: the modules start and connect, the rows go in through that
        // connection, the modules reload so their lists hold the rows, and the language file
        // exists before init builds the first form.
        startModules();
        QVERIFY(ConnectAsProgram(*module));
        insertRows();
        module->RefreshData();
        writeLanguageFile();
    }

    void cleanupTestCase()
    {
        // The last form is destroyed before the modules stop, since the form works on their data.
        form.reset();
        stopModules();
    }

    void init()
    {
        // Each test starts from default tariff names and rounding to whole units (RoundOn 1);
        // tests that need other values set them before open.
        Settings.Tariffs = TCenSazba();
        Settings.RoundOn = 1;
        // dialogs->texts collects the message texts the form showed; clearing it lets each test
        // compare only its own messages.
        dialogs->texts.clear();
        modals.clear();
        form = std::make_unique<Tfrm_vypujcka>();
        // RunModal replaces running a dialog: a note dialog is recorded with its field's enabled
        // state, gets " +" appended and is accepted, so a test sees the form take the edited text
        // back; a preview records its path and picture size and is rejected; any other dialog is
        // rejected unrecorded.
        form->RunModal = [this](QDialog &dialog) {
            if (auto *note = qobject_cast<Tfrm_editText *>(&dialog)) {
                modals.append({QStringLiteral("note"), note->editText->isEnabled(), QString(), QSize()});
                note->editText->setText(note->editText->text() + QStringLiteral(" +"));
                return int(QDialog::Accepted);
            }
            if (auto *preview = qobject_cast<Tfrm_imagePreview *>(&dialog))
                modals.append({QStringLiteral("preview"), false, preview->lblCesta->text(), preview->Foto().size()});
            return int(QDialog::Rejected);
        };
        // Loads the file written in initTestCase, so captions and messages are the English test
        // texts.
        form->Jazyk(QStringLiteral("test.ini"));
    }

    void cleanup()
    {
        // Dropping the form after each test keeps one test's input from reaching the next; only
        // reopeningClearsInputs opens one form twice on purpose.
        form.reset();
    }

    // ------------------------------------------------------------ new rental

    void newRentalDefaults()
    {
        // The time is read before and after opening because the minute may turn while the form
        // opens; the start time must equal one of the two, with seconds cut.
        const QTime before = TimeWithoutSeconds();
        open(QStringLiteral("VYPUJC"));
        const QTime after = TimeWithoutSeconds();
        const QDate today = Today();

        QCOMPARE(form->DateTimePickerOdDatum->date(), today);
        QVERIFY(form->DateTimePickerOdCas->time() == before || form->DateTimePickerOdCas->time() == after);
        QCOMPARE(form->DateTimePickerOdCas->time().second(), 0);
        // The proposed end is the next day at the same time as the start.
        QCOMPARE(form->DateTimePickerDoDatum->date(), today.addDays(1));
        QCOMPARE(form->DateTimePickerDoCas->time(), form->DateTimePickerOdCas->time());
        // Both identity card dates default to 365 days before today.
        QCOMPARE(form->DateTimePickerZasVydaniOP->date(), today.addDays(-365));
        QCOMPARE(form->DateTimePickerNovyZakDenOP->date(), today.addDays(-365));

        QCOMPARE(form->editCislo->text(), QStringLiteral("13")); // highest 12 + 1
        QCOMPARE(form->comboStav->currentIndex(), 0);
        QVERIFY(form->lblDobaPujceni->isHidden());
        QVERIFY(form->btnVratit->isHidden());
        // State 1 stands for goods out, both as the original and the new state; comboStav shows it
        // at index 0.
        QCOMPARE(form->PuvodniStav, 1);
        QCOMPARE(form->NovyStav, 1);
        // With no goods chosen the deposit total is "0" and the price total 0.
        QCOMPARE(form->editZalohaCelk->text(), QStringLiteral("0"));
        QCOMPARE(form->editCenaCelk->value(), 0.0);
        QVERIFY(form->btnSave->isEnabled());

        // Only the main page and slots 1 to 3 until "next" is used.
        QCOMPARE(form->PageControlMain->currentIndex(), 0);
        // Tab 0 is the main page and tab 1 holds slots 1 to 3; tabs 2 to 5 appear only through a
        // next button.
        for (int page = 0; page < 6; ++page)
            QCOMPARE(form->PageControlMain->isTabVisible(page), page <= 1);
        for (QPushButton *next : form->btnNext)
            QVERIFY(!next->isHidden());
        // The next button of tab 1 reveals tab 2 and switches to it.
        form->btnNextClick(1);
        QVERIFY(form->PageControlMain->isTabVisible(2));
        QCOMPARE(form->PageControlMain->currentIndex(), 2);

        // Empty slots; the one-off entry chosen in enabled lists; both customer pages.
        for (const auto *s : form->Slot) {
            // Every slot starts unticked but tickable, with its goods list disabled and showing
            // the no-goods entry.
            QVERIFY(!s->checkZbozi->isChecked());
            QVERIFY(s->checkZbozi->isEnabled());
            QVERIFY(!s->comboNazevZbozi->isEnabled());
            QCOMPARE(s->comboNazevZbozi->currentText(), TDataModule_zbozi::ZadneZbozi());
            QCOMPARE(s->editZalohaZbozi->text(), QStringLiteral("0"));
        }
        QCOMPARE(form->PageControlZak->currentIndex(), 0);
        QVERIFY(form->PageControlZak->isTabVisible(0) && form->PageControlZak->isTabVisible(1));
        QVERIFY(form->comboJmeno->isEnabled() && form->comboRazeni->isEnabled());
        QVERIFY(!form->comboRazeni->isHidden());
        QCOMPARE(form->comboJmeno->currentIndex(), 0);
        // Row 0 is the one-off entry with the language caption; its ID reads "-", its type "-" and
        // its discount 0.
        QCOMPARE(form->comboJmeno->currentText(), QStringLiteral("One-off customer"));
        QCOMPARE(form->comboIco->currentText(), QStringLiteral("-"));
        QCOMPARE(form->editTypZak->text(), QStringLiteral("-"));
        QCOMPARE(form->editSleva->text(), QStringLiteral("0"));
        // The one-off entry has no status, so the label stays hidden.
        QVERIFY(form->lblStatusZak->isHidden());
        // The customer editor is there to show the chosen customer.
        QVERIFY(form->btnShowZakaznik->isEnabled());
        QVERIFY(dialogs->texts.isEmpty());
    }

    // Nothing typed in an earlier showing survives a new one.
    void reopeningClearsInputs()
    {
        // The returned rental fills the one-off customer page, which the new opening must empty.
        open(QStringLiteral("EDIT_VRAC"), RentReturned);
        QCOMPARE(form->editNovyZakJmeno->text(), QStringLiteral("Olga Jednorázová"));
        open(QStringLiteral("VYPUJC"));
        QCOMPARE(form->editNovyZakJmeno->text(), QString());
        QCOMPARE(form->editZastupJmeno->text(), QString());
        QVERIFY(form->PageControlZak->isTabVisible(0) && form->PageControlZak->isTabVisible(1));
        QVERIFY(form->editCislo->isEnabled());
        QCOMPARE(form->comboStav->currentIndex(), 0);
        // The proposal is worked out again on each opening, still the highest stored number 12
        // plus 1.
        QCOMPARE(form->editCislo->text(), QStringLiteral("13"));
        for (const auto *s : form->Slot) {
            QVERIFY(!s->checkZbozi->isChecked());
            QVERIFY(s->checkZbozi->isEnabled());
            QCOMPARE(s->editPoznamkyZbozi->text(), QString());
        }
    }

    // ------------------------------------------------------------ customer

    void customerChoice_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("statusShown");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("discount");
        // ID 0 is the one-off entry, whose status stays empty and hidden; the other rows map
        // AKT_PUJC -1, 0 and 2 to the three status texts.
        QTest::newRow("one-off entry (-10)") << 0 << "" << false << "-" << "0";
        QTest::newRow("never rented (-1)") << int(Novak) << "never rented" << true << "Běžný" << "0";
        // Svoboda's type carries discount 10, yet the field shows the customer's own 5.
        QTest::newRow("nothing out (0), type 2") << int(Svoboda) << "nothing out" << true << "Firemní" << "5";
        QTest::newRow("goods out (2)") << int(Dvorakova) << "has goods out" << true << "Běžný" << "5";
    }
    void customerChoice()
    {
        QFETCH(int, id);
        open(QStringLiteral("VYPUJC"));
        const int row = customerRow(id);
        QVERIFY(row >= 0);
        // Choosing in the company list must move the other three lists to the same row and set
        // Zakaznik to that customer.
        emit form->comboFirma->activated(row);
        QCOMPARE(form->Zakaznik.ID, id);
        for (QComboBox *list : {form->comboJmeno, form->comboFirma, form->comboRodneC, form->comboIco})
            QCOMPARE(list->currentIndex(), row);
        QTEST(form->lblStatusZak->text(), "status");
        QFETCH(bool, statusShown);
        QCOMPARE(!form->lblStatusZak->isHidden(), statusShown);
        QTEST(form->editTypZak->text(), "type");
        QTEST(form->editSleva->text(), "discount");
    }

    void customerListOrder()
    {
        open(QStringLiteral("VYPUJC"));
        // Every customer with a type, the one-off entry first; a customer without a type is not offered.
        QCOMPARE(form->comboJmeno->count(), 4);
        QCOMPARE(customerRow(BezTypu), -1);
        QCOMPARE(customerRow(0), 0);

        // Sorted by company ID: the one-off "-" first, then 111, 222 and 333, that is Novak,
        // Dvorakova and Svoboda; Novak's empty company shows as "-".
        form->comboRazeni->setCurrentIndex(1); // "IČO"
        form->comboRazeniChange();
        const QStringList icos = {"-", "111", "222", "333"};
        const QStringList companies = {"One-off customer", "-", "Beta a.s.", "Alfa s.r.o."};
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(form->comboIco->itemText(row), icos[row]);
            QCOMPARE(form->comboFirma->itemText(row), companies[row]); // an empty company reads "-"
        }
        // The one-off entry has an empty personal number.
        QCOMPARE(form->comboRodneC->itemText(0), QString());
        // Resorting keeps the one-off entry chosen.
        QCOMPARE(form->comboJmeno->currentIndex(), 0);

        // Sorted by name, Dvorakova's row comes first after the one-off entry and Svoboda's last,
        // with Novak's between.
        form->comboRazeni->setCurrentIndex(2); // "Jméno a příjmení"
        form->comboRazeniChange();
        QCOMPARE(form->comboJmeno->itemText(1), QStringLiteral("Eva Dvořáková"));
        QCOMPARE(form->comboJmeno->itemText(3), QStringLiteral("Petr Svoboda"));
    }

    // Typing looks customers up in the database; a hit sets all four lists to that customer,
    // and a reload of the lists keeps it.
    void customerSearch_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("id");
        // Matching ignores case, so lower-case input finds a name written with capitals.
        QTest::newRow("name, lower case") << "comboJmeno" << "novák" << int(Novak);
        // Upper-case accented input must match lower-case accented letters too.
        QTest::newRow("name, Czech upper case") << "comboJmeno" << "DVOŘ" << int(Dvorakova);
        // A match may start inside the text, not only at its beginning.
        QTest::newRow("company, inside the text") << "comboFirma" << "s.r" << int(Svoboda);
        // "22" matches only the company ID 222.
        QTest::newRow("company ID") << "comboIco" << "22" << int(Dvorakova);
        QTest::newRow("personal number") << "comboRodneC" << "800101" << int(Novak);
    }
    void customerSearch()
    {
        QFETCH(QString, list);
        QFETCH(QString, typed);
        QFETCH(int, id);
        open(QStringLiteral("VYPUJC"));
        // Each list is found by its object name, and the search helper is a child of the list.
        auto *combo = form->findChild<QComboBox *>(list);
        auto *search = combo->findChild<TComboSearch *>();
        QVERIFY(search);
        // Clearing first leaves the typed text as the only content of the line.
        combo->lineEdit()->clear();
        typeText(combo->lineEdit(), typed);
        // Exactly one customer must match and the hit list must pop up.
        QCOMPARE(search->Hits()->rowCount(), 1);
        QVERIFY(search->Completer()->popup()->isVisible());
        // Choosing the hit must set Zakaznik and move all four lists and the discount to that
        // customer.
        search->Choose(0);
        QCOMPARE(form->Zakaznik.ID, id);
        // The expected texts come from the customers module's record, not from the fixture
        // literals.
        const TZakaznik expected = *customers->ZakaznikDleId(id);
        QCOMPARE(form->comboJmeno->currentText(), expected.JMENO);
        QCOMPARE(form->comboFirma->currentText(), expected.FIRMA);
        QCOMPARE(form->comboIco->currentText(), expected.ICO);
        QCOMPARE(form->comboRodneC->currentText(), expected.RODNE_CIS);
        QCOMPARE(form->editSleva->text(), QString::number(expected.SLEVA));

        // Reloading the module's data rebuilds the lists; the chosen customer and its texts must
        // survive.
        module->RefreshData();
        QCOMPARE(form->Zakaznik.ID, id);
        QCOMPARE(form->comboJmeno->currentText(), expected.JMENO);
        QCOMPARE(form->comboIco->currentText(), expected.ICO);
    }

    void customerSearchFindsNoUntypedCustomer()
    {
        open(QStringLiteral("VYPUJC"));
        auto *search = form->comboFirma->findChild<TComboSearch *>();
        // "Gama" is the company of BezTypu only, and a customer without type is never a hit.
        search->Search(QStringLiteral("Gama"));
        QCOMPARE(search->Hits()->rowCount(), 0);
        search->Search(QStringLiteral("a")); // Alfa, Beta, Delta not a customer, Gama without type
        QCOMPARE(search->Hits()->rowCount(), 2);
    }

    void typedFieldsFitTheirColumns()
    {
        open(QStringLiteral("VYPUJC"));
        // Asks the database's system tables, on the test's own connection, for the character
        // length of a named RENT column.
        QSqlQuery width(env->connection());
        QVERIFY(width.prepare("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                              "ON R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME WHERE R.RDB$RELATION_NAME = 'RENT' "
                              "AND R.RDB$FIELD_NAME = ?"));
        // Each pair is an edit and the RENT column its text is saved into; its maxLength must
        // equal the column's width, so typed text never exceeds it.
        for (const auto &[edit, column] : RentTextFieldColumns(*form)) {
            width.addBindValue(column);
            QVERIFY(width.exec() && width.next());
            // On failure the column name is printed.
            QVERIFY2(edit->maxLength() == width.value(0).toInt(), qPrintable(column));
        }
    }

    void oneOffCustomerPage()
    {
        open(QStringLiteral("VYPUJC"));
        // Svoboda is chosen first so the discount 5 is there to be cleared by the page switch.
        emit form->comboJmeno->activated(customerRow(Svoboda));
        QCOMPARE(form->editSleva->text(), QStringLiteral("5"));
        // The one-off page drops the register customer (ID 0), sets the discount to 0 and shows
        // the address label.
        form->PageControlZak->setCurrentIndex(1);
        QVERIFY(!form->lblAdresa->isHidden());
        QCOMPARE(form->Zakaznik.ID, 0);
        QCOMPARE(form->editSleva->text(), QStringLiteral("0"));
        form->editNovyZakJmeno->setText(QStringLiteral("Někdo"));
        // Going back to the register page empties the one-off name typed meanwhile.
        form->PageControlZak->setCurrentIndex(0);
        QVERIFY(form->lblAdresa->isHidden());
        QCOMPARE(form->editNovyZakJmeno->text(), QString());
    }

    void showCustomerWithoutCustomer()
    {
        open(QStringLiteral("VYPUJC"));
        // With the one-off entry chosen there is no register customer to show, so only the message
        // appears.
        form->btnShowZakaznikClick();
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("no customer")});
    }

    // ------------------------------------------------------------ prices

    void discount_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("finalText");
        QTest::addColumn<double>("finalTotal");
        // A 1% discount of 1000 gives 990.
        QTest::newRow("1 then 10 compound") << 1000.0 << QStringList{"1"} << "1" << 990.0;
        // Discounts act on the current total: 1% gives 990, then 10% of 990 gives 891, not 900.
        QTest::newRow("1 then 10 compound, second step") << 1000.0 << QStringList{"1", "10"} << "10" << 891.0;
        // Above 100 the text is cut to 100, which takes the whole total away.
        QTest::newRow("150 becomes 100") << 1000.0 << QStringList{"150"} << "100" << 0.0;
        // An emptied field becomes "0" and leaves the total as it was.
        QTest::newRow("emptied becomes 0, total stays") << 1000.0 << QStringList{""} << "0" << 1000.0;
        QTest::newRow("10 on 200") << 200.0 << QStringList{"10"} << "10" << 180.0;
    }
    void discount()
    {
        QFETCH(double, total);
        QFETCH(QStringList, texts);
        open(QStringLiteral("VYPUJC"));
        // The total is set first; each text then goes in turn through the discount handler.
        form->editCenaCelk->setValue(total);
        for (const QString &text : texts)
            form->editSleva->setText(text);
        QTEST(form->editSleva->text(), "finalText");
        QTEST(form->editCenaCelk->value(), "finalTotal");
    }

    void discountTyped()
    {
        open(QStringLiteral("VYPUJC"));
        form->editCenaCelk->setValue(1000);
        form->editSleva->clear(); // becomes "0" at once
        QCOMPARE(form->editSleva->text(), QStringLiteral("0"));
        form->editSleva->selectAll();
        // Types over the selection: "1" gives 990, "x" is refused, and "10" then applies 10% to
        // 990, giving 891.
        QTest::keyClicks(form->editSleva, QStringLiteral("1x0"));
        QCOMPARE(form->editSleva->text(), QStringLiteral("10"));
        QCOMPARE(form->editCenaCelk->value(), 891.0);
    }

    // Choosing a customer sets its discount; the same text again changes nothing.
    void discountFromCustomer()
    {
        open(QStringLiteral("VYPUJC"));
        form->editCenaCelk->setValue(200);
        // Svoboda's 5% of 200 gives 190.
        emit form->comboJmeno->activated(customerRow(Svoboda));
        QCOMPARE(form->editCenaCelk->value(), 190.0);
        // Dvorakova also has 5, the same text, so no second discount is taken.
        emit form->comboJmeno->activated(customerRow(Dvorakova));
        QCOMPARE(form->editCenaCelk->value(), 190.0);
        // Novak's 0 sets the text to "0" but a zero discount leaves the total at 190.
        emit form->comboJmeno->activated(customerRow(Novak));
        QCOMPARE(form->editSleva->text(), QStringLiteral("0"));
        QCOMPARE(form->editCenaCelk->value(), 190.0);
    }

    void keyFilter_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // The evidence number keeps digits only; the letter, dash and space are dropped.
        QTest::newRow("evidence number") << "editCislo" << "12a-3 4" << "1234";
        // The deposit total drops the comma and letter as well, leaving "500".
        QTest::newRow("total deposit") << "editZalohaCelk" << "5,00x" << "500";
        // A backspace in the data removes the 9 typed before it.
        QTest::newRow("evidence number, backspace") << "editCislo" << "19\b8" << "18";
    }
    void keyFilter()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        open(QStringLiteral("VYPUJC"));
        auto *edit = form->findChild<QLineEdit *>(field);
        edit->clear();
        for (const QChar c : typed) {
            // QChar(8) in the data string stands for the backspace key.
            if (c == QChar(8))
                QTest::keyClick(edit, Qt::Key_Backspace);
            else
                QTest::keyClicks(edit, QString(c));
        }
        QTEST(edit->text(), "expected");
    }

    void tariffCaptions_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("captions");
        // A named tariff shows its name with a colon added.
        QTest::newRow("names from the settings") << QStringList{"hodina", "den", "týden"}
                                                 << QStringList{"hodina:", "den:", "týden:"};
        // Empty names fall back to the frmRent ZboziCena texts.
        QTest::newRow("no names: language texts") << QStringList{"", "", ""}
                                                  << QStringList{"Tariff 1:", "Tariff 2:", "Tariff 3:"};
        // Each caption falls back on its own.
        QTest::newRow("mixed") << QStringList{"", "den", ""} << QStringList{"Tariff 1:", "den:", "Tariff 3:"};
    }
    void tariffCaptions()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, captions);
        // Set before open, because the captions are read when the form opens.
        Settings.Tariffs.Name1 = names[0];
        Settings.Tariffs.Name2 = names[1];
        Settings.Tariffs.Name3 = names[2];
        open(QStringLiteral("VYPUJC"));
        for (const auto *s : form->Slot) {
            QCOMPARE(s->lblCena1->text(), captions[0]);
            QCOMPARE(s->lblCena2->text(), captions[1]);
            QCOMPARE(s->lblCena3->text(), captions[2]);
        }
    }

    // A language file without the key gives an empty caption; the sort items come from the file.
    void languageTexts()
    {
        open(QStringLiteral("VYPUJC"));
        // test.ini has no key for the return button, so its caption is empty.
        QCOMPARE(form->btnVratit->text(), QString());
        // The four sort items come from RezeniPole1 to RezeniPole4; item 1 is "Company ID".
        QCOMPARE(form->comboRazeni->count(), 4);
        QCOMPARE(form->comboRazeni->itemText(1), QStringLiteral("Company ID"));
        QCOMPARE(form->comboRazeni->currentIndex(), 0);
    }

    // ------------------------------------------------------------ period

    void period_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("until");
        QTest::addColumn<bool>("wrongDate");
        QTest::addColumn<QDate>("endDate");
        QTest::addColumn<QString>("text");
        const QDate march1(2024, 3, 1);
        // 10:00 to 12:30 on the next day is 1 day, 2 hours and 30 minutes, with no warning.
        QTest::newRow("1 day 2 h 30 min") << QDateTime(march1, QTime(10, 0)) << QDateTime(march1.addDays(1), QTime(12, 30))
                                          << false << march1.addDays(1) << "1 day, 2 hours, 30 minutes";
        // End before start on the same date: a warning, and the end date moves to the start date
        // plus one with the end time kept, so 10:00 to 9:00 next day gives 23 hours.
        QTest::newRow("same date, end earlier") << QDateTime(march1, QTime(10, 0)) << QDateTime(march1, QTime(9, 0))
                                                << true << march1.addDays(1) << "0 days, 23 hours, 0 minutes";
        // Start date five days after the end date: the end date becomes the start date plus one,
        // six days on, and 8:00 to 18:00 next day gives 1 day and 10 hours.
        QTest::newRow("start date later") << QDateTime(march1.addDays(5), QTime(8, 0)) << QDateTime(march1, QTime(18, 0))
                                          << true << march1.addDays(6) << "1 day, 10 hours, 0 minutes";
        // An end equal to the start is accepted and gives a zero period.
        QTest::newRow("start equals end") << QDateTime(march1, QTime(10, 0)) << QDateTime(march1, QTime(10, 0))
                                          << false << march1 << "0 days, 0 hours, 0 minutes";
    }
    void period()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, until);
        QFETCH(bool, wrongDate);
        open(QStringLiteral("VYPUJC"));
        {
            // Signals are blocked so setting the four pickers runs no check on half-set values;
            // the single handler call after the block checks the whole period once.
            const QSignalBlocker b1(form->DateTimePickerOdDatum), b2(form->DateTimePickerOdCas),
                b3(form->DateTimePickerDoDatum), b4(form->DateTimePickerDoCas);
            form->DateTimePickerOdDatum->setDate(from.date());
            form->DateTimePickerOdCas->setTime(from.time());
            form->DateTimePickerDoDatum->setDate(until.date());
            form->DateTimePickerDoCas->setTime(until.time());
        }
        form->DateTimePickerDoDatumChange();
        QCOMPARE(dialogs->texts, wrongDate ? QStringList{QStringLiteral("wrong date")} : QStringList{});
        QTEST(form->DateTimePickerDoDatum->date(), "endDate");
        // Only the end date is corrected; the end time stays as set.
        QCOMPARE(form->DateTimePickerDoCas->time(), until.time());
        QTEST(form->lblDobaPujceni->text(), "text");
    }

    // The operator's change of a picker runs the check once; the period itself corrects silently.
    void pickerChangeAndSilentCorrection()
    {
        open(QStringLiteral("VYPUJC"));
        // An unblocked setDate runs the picker's own handler: one message, and the end date set to
        // the start date plus one.
        form->DateTimePickerDoDatum->setDate(form->DateTimePickerOdDatum->date().addDays(-1));
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("wrong date")});
        QCOMPARE(form->DateTimePickerDoDatum->date(), form->DateTimePickerOdDatum->date().addDays(1));

        dialogs->texts.clear();
        {
            // Changed with signals blocked, then dobaPujceni corrects the date the same way but
            // shows no message.
            const QSignalBlocker blocker(form->DateTimePickerDoDatum);
            form->DateTimePickerDoDatum->setDate(form->DateTimePickerOdDatum->date().addDays(-3));
        }
        form->dobaPujceni();
        QVERIFY(dialogs->texts.isEmpty());
        QCOMPARE(form->DateTimePickerDoDatum->date(), form->DateTimePickerOdDatum->date().addDays(1));
    }

    // ------------------------------------------------------------ slots

    void depositSum()
    {
        open(QStringLiteral("VYPUJC"));
        slot(2).checkZbozi->setChecked(true);
        // Ticking enables the slot's list, still on the no-goods entry with all values at 0.
        form->checkZboziClick(1);
        QVERIFY(slot(2).comboNazevZbozi->isEnabled());
        QCOMPARE(slot(2).comboNazevZbozi->currentText(), TDataModule_zbozi::ZadneZbozi());
        for (QLineEdit *edit : {slot(2).editCena1Zbozi, slot(2).editCena2Zbozi, slot(2).editCena3Zbozi, slot(2).editZalohaZbozi})
            QCOMPARE(edit->text(), QStringLiteral("0"));

        // Kolo fills the slot with its catalogue values 100, 150, 400 and deposit 1000; the total
        // deposit becomes 1000.
        emit slot(2).comboNazevZbozi->activated(goodsRow(Kolo));
        QCOMPARE(slot(2).editCena1Zbozi->text(), QStringLiteral("100"));
        QCOMPARE(slot(2).editCena2Zbozi->text(), QStringLiteral("150"));
        QCOMPARE(slot(2).editCena3Zbozi->text(), QStringLiteral("400"));
        QCOMPARE(slot(2).editZalohaZbozi->text(), QStringLiteral("1000"));
        QCOMPARE(form->editZalohaCelk->text(), QStringLiteral("1000"));

        // Stan's deposit 500 is added: 1000 + 500 = 1500.
        placeByName(3, Stan);
        QCOMPARE(form->editZalohaCelk->text(), QStringLiteral("1500"));
        // An edited deposit counts when the field is left; an emptied one becomes 0.
        slot(3).editZalohaZbozi->setText(QStringLiteral("200"));
        // editingFinished stands for leaving the field; the total becomes 1000 + 200 = 1200.
        emit slot(3).editZalohaZbozi->editingFinished();
        QCOMPARE(form->editZalohaCelk->text(), QStringLiteral("1200"));
        slot(2).editZalohaZbozi->clear();
        // Summing directly: slot 2's emptied deposit is rewritten as "0" and the total is 0 + 200
        // = 200.
        form->VypoctiZalohu();
        QCOMPARE(slot(2).editZalohaZbozi->text(), QStringLiteral("0"));
        QCOMPARE(form->editZalohaCelk->text(), QStringLiteral("200"));
        // Unticking empties the slot.
        slot(3).checkZbozi->setChecked(false);
        // Unticking sets the slot back to zeros and disables its list; nothing is left, total 0.
        form->checkZboziClick(2);
        QCOMPARE(slot(3).editZalohaZbozi->text(), QStringLiteral("0"));
        QVERIFY(!slot(3).comboNazevZbozi->isEnabled());
        QCOMPARE(form->editZalohaCelk->text(), QStringLiteral("0"));
    }

    void codeAndNameListsAgree()
    {
        open(QStringLiteral("VYPUJC"));
        slot(1).checkZbozi->setChecked(true);
        form->checkZboziClick(0);
        // The code list has the same rows as the name list, so Stan's row chosen by code sets the
        // name, code and deposit of Stan.
        emit slot(1).comboKod1Zbozi->activated(goodsRow(Stan));
        QCOMPARE(slot(1).comboNazevZbozi->currentText(), QStringLiteral("Stan"));
        QCOMPARE(slot(1).comboKod1Zbozi->currentText(), QStringLiteral("S-07"));
        QCOMPARE(slot(1).editZalohaZbozi->text(), QStringLiteral("500"));
        // An empty code is listed as "-".
        QCOMPARE(slot(1).comboKod1Zbozi->itemText(goodsRow(Helma)), QStringLiteral("-"));
        // By typing: the code search places the item too.
        auto *search = slot(1).comboKod1Zbozi->findChild<TComboSearch *>();
        // "k-0" matches only the code K-01, ignoring case; S-07 and V-1 do not contain it.
        search->Search(QStringLiteral("k-0"));
        QCOMPARE(search->Hits()->rowCount(), 1);
        search->Choose(0);
        // Choosing the hit sets the slot's item as a choice by code or name does.
        QCOMPARE(slot(1).Zbozi.ID, int(Kolo));
        QCOMPARE(slot(1).comboNazevZbozi->currentText(), QStringLiteral("Kolo horské"));
        QCOMPARE(slot(1).comboKod1Zbozi->currentText(), QStringLiteral("K-01"));
        QCOMPARE(slot(1).editCena3Zbozi->text(), QStringLiteral("400"));
    }

    // The newly chosen item is compared with the other slots, however it was chosen.
    void oneItemPerSlot_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("by name") << "name";
        QTest::newRow("by code") << "code";
        QTest::newRow("by typing") << "search";
    }
    void oneItemPerSlot()
    {
        QFETCH(QString, how);
        open(QStringLiteral("VYPUJC"));
        // Slot 1 holds Kolo; slot 3 then tries Kolo again by the route in the data row.
        placeByName(1, Kolo);
        slot(3).checkZbozi->setChecked(true);
        form->checkZboziClick(2);
        if (how == QLatin1String("name")) {
            emit slot(3).comboNazevZbozi->activated(goodsRow(Kolo));
        } else if (how == QLatin1String("code")) {
            emit slot(3).comboKod1Zbozi->activated(goodsRow(Kolo));
        } else {
            // "horsk" matches only Kolo's name.
            auto *search = slot(3).comboNazevZbozi->findChild<TComboSearch *>();
            search->Search(QStringLiteral("horsk"));
            search->Choose(0);
        }
        // One message, slot 3 unticked and emptied, slot 1 untouched, and the deposit only Kolo's
        // 1000.
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("only once")});
        QVERIFY(!slot(3).checkZbozi->isChecked());
        QCOMPARE(slot(3).Zbozi.ID, 0);
        QCOMPARE(slot(3).comboNazevZbozi->currentText(), TDataModule_zbozi::ZadneZbozi());
        QCOMPARE(slot(3).editZalohaZbozi->text(), QStringLiteral("0"));
        QCOMPARE(slot(1).Zbozi.ID, int(Kolo));
        QCOMPARE(slot(1).comboNazevZbozi->currentText(), QStringLiteral("Kolo horské"));
        QCOMPARE(form->editZalohaCelk->text(), QStringLiteral("1000"));
    }

    // Rented items on red, reserved ones on orange, nothing in a disabled list.
    void goodsColours()
    {
        open(QStringLiteral("VYPUJC"));
        QComboBox *list = slot(1).comboNazevZbozi;
        // Paints one row through the list's delegate on a white image and samples at (118, 1),
        // near the right edge away from the text, so the pixel is the row's background.
        auto colourOf = [list](int row) {
            QImage image(120, 16, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.initFrom(list->view());
            option.rect = image.rect();
            list->itemDelegate()->paint(&painter, option, list->model()->index(row, TDataModule_zbozi::colNazev));
            painter.end();
            return image.pixelColor(118, 1);
        };
        // While the slot's list is disabled no row is coloured.
        QCOMPARE(colourOf(goodsRow(Helma)), QColor(Qt::white)); // disabled list
        slot(1).checkZbozi->setChecked(true);
        form->checkZboziClick(0);
        // Helma, out, is red; Stan, reserved, is orange; Kolo, free, stays white.
        QCOMPARE(colourOf(goodsRow(Helma)), QColor(255, 0, 0));
        QCOMPARE(colourOf(goodsRow(Stan)), QColor(253, 134, 62));
        QCOMPARE(colourOf(goodsRow(Kolo)), QColor(Qt::white));

        // An item out is refused when chosen; the face of one reserved takes its colour.
        emit list->activated(goodsRow(Stan));
        // Choosing reserved Stan is accepted, and the list's editable face turns orange.
        QCOMPARE(list->lineEdit()->palette().color(QPalette::Base), QColor(253, 134, 62));
        emit list->activated(goodsRow(Kolo));
        // Choosing free Kolo afterwards takes the orange away.
        QVERIFY(list->lineEdit()->palette().color(QPalette::Base) != QColor(253, 134, 62));
    }

    void notePhotoAndShowButtons()
    {
        open(QStringLiteral("VYPUJC"));
        placeByName(1, Stan);
        slot(1).editPoznamkyZbozi->setText(QStringLiteral("poznámka"));
        // The note hook appends " +" and accepts, and the form copies the edited text back into
        // the slot.
        form->UpravaPoznamky(slot(1).btnPoznamkyZbozi);
        QCOMPARE(modals.size(), 1);
        QCOMPARE(slot(1).editPoznamkyZbozi->text(), QStringLiteral("poznámka +"));

        // The photo path of the item names no file.
        slot(1).btnFotoZbozi->click();
        // Stan's stored photo path names no file, so only the message appears.
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("no photo")});
        dialogs->texts.clear();
        // A path of "-" counts as no photo as well.
        form->ZobrazFoto(QStringLiteral("-"));
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("no photo")});

        // A real 40 by 20 picture in the test home; the preview must show its path and size.
        const QString picture = env->home() + QStringLiteral("stan.png");
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(picture));
        form->ZobrazFoto(picture);
        QCOMPARE(modals.size(), 2);
        QCOMPARE(modals.last().kind, QStringLiteral("preview"));
        QCOMPARE(modals.last().path, picture);
        QCOMPARE(modals.last().picture, QSize(40, 20));

        // The show button opens the program's goods editor on the slot's item, to view it;
        // an empty slot has no goods.
        Tfrm_good goodsEditor;
        // The local editor becomes the one the form opens; it is unset at the end because it is
        // destroyed when the test returns.
        SetGoodsEditor(&goodsEditor);
        QStringList opened;
        // Records the mode and goods ID of each opening of that editor and rejects it.
        goodsEditor.RunModal = [&](QDialog &dialog) {
            if (&dialog == &goodsEditor)
                opened << goodsEditor.Rezim + QLatin1Char('/') + QString::number(goodsEditor.IdZbozi);
            return int(QDialog::Rejected);
        };
        QVERIFY(slot(1).btnShowZbozi->isEnabled());
        slot(1).btnShowZbozi->click();
        // The editor opens once, in SHOW_ZVYPUJCEK mode on Stan's ID.
        QCOMPARE(opened, QStringList{QStringLiteral("SHOW_ZVYPUJCEK/%1").arg(int(Stan))});
        // An empty slot's show button is disabled.
        QVERIFY(!slot(2).btnShowZbozi->isEnabled());
        dialogs->texts.clear();
        // Called directly with ID 0: a message, and the editor does not open again.
        form->ZobrazZbozi(0);
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("no goods")});
        QCOMPARE(opened.size(), 1);
        SetGoodsEditor(nullptr);
    }

    // ------------------------------------------------------------ saved rentals

    void modes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("rentId");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("returnShown");
        QTest::addColumn<bool>("periodShown");
        // The return button shows only when editing a rental that is out; the period label shows
        // only for returned rentals.
        QTest::newRow("EDIT_VYPUJC") << "EDIT_VYPUJC" << int(RentOut) << 1 << true << true << false;
        QTest::newRow("SHOW_VYPUJC") << "SHOW_VYPUJC" << int(RentOut) << 1 << false << false << false;
        QTest::newRow("EDIT_VRAC") << "EDIT_VRAC" << int(RentReturned) << 0 << true << false << true;
        QTest::newRow("SHOW_VRAC") << "SHOW_VRAC" << int(RentReturned) << 0 << false << false << true;
    }
    void modes()
    {
        QFETCH(QString, mode);
        QFETCH(int, rentId);
        QFETCH(int, state);
        QFETCH(bool, editable);
        QFETCH(bool, returnShown);
        QFETCH(bool, periodShown);
        open(mode, rentId);

        // 1 means out and 0 returned; comboStav shows index 0 for 1 and 1 for 0, and is locked in
        // every saved mode.
        QCOMPARE(form->PuvodniStav, state);
        QCOMPARE(form->NovyStav, state);
        QCOMPARE(form->comboStav->currentIndex(), state == 1 ? 0 : 1);
        QVERIFY(!form->comboStav->isEnabled());
        QCOMPARE(!form->btnVratit->isHidden(), returnShown);
        QCOMPARE(!form->lblDobaPujceni->isHidden(), periodShown);
        // Each listed control is enabled exactly in the edit modes; its object name is printed on
        // failure.
        for (QWidget *control : std::initializer_list<QWidget *>{
                 form->editCislo, form->DateTimePickerOdDatum, form->DateTimePickerDoCas, form->editZalohaCelk,
                 form->editSleva, form->editCenaCelk, form->editZastupJmeno, form->DateTimePickerZasVydaniOP,
                 form->editNovyZakJmeno, form->DateTimePickerNovyZakDenOP, form->btnSave, slot(1).editCena1Zbozi,
                 slot(1).editZalohaZbozi})
            QVERIFY2(control->isEnabled() == editable, qPrintable(control->objectName()));
        // The saved item is fixed; its note, photo and (later) show buttons stay usable.
        QVERIFY(slot(1).checkZbozi->isChecked());
        QVERIFY(!slot(1).checkZbozi->isEnabled());
        QVERIFY(!slot(1).comboNazevZbozi->isEnabled());
        QVERIFY(slot(1).btnPoznamkyZbozi->isEnabled());
        QVERIFY(slot(1).btnFotoZbozi->isEnabled());
        // The note is typed straight into its field, except where nothing may change.
        const QString note = slot(1).editPoznamkyZbozi->text();
        // Typing at the end of the note changes it only where the form allows editing.
        slot(1).editPoznamkyZbozi->setFocus();
        slot(1).editPoznamkyZbozi->end(false);
        QTest::keyClicks(slot(1).editPoznamkyZbozi, QStringLiteral(" + remen"));
        QCOMPARE(slot(1).editPoznamkyZbozi->text(), editable ? note + QStringLiteral(" + remen") : note);
        // The customer is fixed; the sort list, show customer button and next buttons are hidden.
        QVERIFY(!form->comboJmeno->isEnabled());
        QVERIFY(form->comboRazeni->isHidden());
        QVERIFY(form->btnShowZakaznik->isHidden());
        for (QPushButton *next : form->btnNext)
            QVERIFY(next->isHidden());

        // The note dialog shows the note; only the edit modes let it be changed.
        form->UpravaPoznamky(slot(1).btnPoznamkyZbozi);
        QCOMPARE(modals.last().kind, QStringLiteral("note"));
        QCOMPARE(modals.last().editEnabled, editable);
    }

    void editRentalOfRegisterCustomer()
    {
        open(QStringLiteral("EDIT_VYPUJC"), RentOut);
        // A register customer: only the register page is shown.
        QCOMPARE(form->PageControlZak->currentIndex(), 0);
        QVERIFY(form->PageControlZak->isTabVisible(0));
        QVERIFY(!form->PageControlZak->isTabVisible(1));
        QCOMPARE(form->Zakaznik.ID, int(Dvorakova));
        QCOMPARE(form->comboJmeno->currentText(), QStringLiteral("Eva Dvořáková"));
        QCOMPARE(form->comboFirma->currentText(), QStringLiteral("Beta a.s."));
        QCOMPARE(form->editTypZak->text(), QStringLiteral("Běžný"));
        QCOMPARE(form->lblStatusZak->text(), QStringLiteral("has goods out"));

        QCOMPARE(form->editCislo->text(), QStringLiteral("7"));
        // The stored number is kept apart so the save can tell whether it changed.
        QCOMPARE(form->PuvodniEvidCislo, 7);
        QCOMPARE(form->DateTimePickerOdDatum->date(), rentFrom);
        QCOMPARE(form->DateTimePickerOdCas->time(), QTime(14, 37));
        QCOMPARE(form->DateTimePickerDoDatum->date(), rentFrom.addDays(2));
        QCOMPARE(form->DateTimePickerDoCas->time(), QTime(9, 0));
        QCOMPARE(form->editSleva->text(), QStringLiteral("5"));
        QCOMPARE(form->editCenaCelk->value(), 1500.5);
        QCOMPARE(form->editZalohaCelk->text(), QStringLiteral("1350"));
        QCOMPARE(form->editZastupJmeno->text(), QStringLiteral("Karel Zástupce"));
        QCOMPARE(form->editZastupOPVydan->text(), QStringLiteral("MÚ Brno"));
        QCOMPARE(form->DateTimePickerZasVydaniOP->date(), QDate(2020, 2, 3));

        // Slots 1 and 5 hold goods: pages 1 and 2 are shown, the agreed values replace the catalogue ones.
        for (int page = 0; page < 6; ++page)
            QCOMPARE(form->PageControlMain->isTabVisible(page), page <= 2);
        QCOMPARE(slot(1).comboNazevZbozi->currentText(), QStringLiteral("Kolo horské"));
        QCOMPARE(slot(1).editCena1Zbozi->text(), QStringLiteral("90"));
        QCOMPARE(slot(1).editZalohaZbozi->text(), QStringLiteral("900"));
        QCOMPARE(slot(1).editPoznamkyZbozi->text(), QStringLiteral("bez zvonku"));
        QCOMPARE(slot(5).comboNazevZbozi->currentText(), QStringLiteral("Stan"));
        QCOMPARE(slot(5).comboKod1Zbozi->currentText(), QStringLiteral("S-07"));
        // Slot 5's item is fixed but its prices stay editable; the agreed 240 shows instead of the
        // catalogue 250.
        QVERIFY(!slot(5).comboNazevZbozi->isEnabled());
        QVERIFY(slot(5).editCena3Zbozi->isEnabled());
        QCOMPARE(slot(5).editCena3Zbozi->text(), QStringLiteral("240"));
        // Slots with no saved goods cannot be ticked in a saved rental.
        for (int n : {2, 3, 4, 6}) {
            QVERIFY(!slot(n).checkZbozi->isChecked());
            QVERIFY(!slot(n).checkZbozi->isEnabled());
            QVERIFY(!slot(n).editZalohaZbozi->isEnabled());
        }
        // Loading a stored rental shows no message.
        QVERIFY(dialogs->texts.isEmpty());
    }

    void editReturnedRentalOfOneOffCustomer()
    {
        open(QStringLiteral("EDIT_VRAC"), RentReturned);
        // A one-off customer: only the one-off page is shown, with its address label.
        QCOMPARE(form->PageControlZak->currentIndex(), 1);
        QVERIFY(!form->PageControlZak->isTabVisible(0));
        QVERIFY(form->PageControlZak->isTabVisible(1));
        QVERIFY(!form->lblAdresa->isHidden());
        const std::pair<QLineEdit *, const char *> fields[] = {
            {form->editNovyZakJmeno, "Olga Jednorázová"}, {form->editNovyZakFirma, "Delta"},
            {form->editNovyZakIco, "555"}, {form->editNovyZakDic, "CZ555"}, {form->editNovyZakCisloOP, "OP9"},
            {form->editNovyZakOPVydan, "MÚ Olomouc"}, {form->editNovyZakRodneC, "905050/5555"},
            {form->editNovyZakUlice, "Dlouhá"}, {form->editNovyZakCislo, "12"}, {form->editNovyZakMesto, "Olomouc"},
            {form->editNovyZakPsc, "77900"}, {form->editNovyZakTel, "777 123 456"}, {form->editNovyZakOstatni, "VIP"}};
        for (const auto &[edit, text] : fields)
            QCOMPARE(edit->text(), QString::fromUtf8(text));
        QCOMPARE(form->DateTimePickerNovyZakDenOP->date(), QDate(2019, 9, 9));
        QCOMPARE(form->Zakaznik.ID, 0);
        // 10:00 to 12:30 on the next day gives 1 day, 2 hours and 30 minutes.
        QCOMPARE(form->lblDobaPujceni->text(), QStringLiteral("1 day, 2 hours, 30 minutes"));
        QCOMPARE(form->comboStav->currentIndex(), 1);
        // No representative was stored: the card date stays empty.
        QVERIFY(!form->PripravUlozeni().ZasDenVydaniOP.isValid());

        // The item of slot 1 is not in the goods list: the slot shows its own item.
        QCOMPARE(slot(1).Zbozi.ID, int(Varic));
        QCOMPARE(slot(1).comboNazevZbozi->currentText(), QStringLiteral("Vařič"));
        QCOMPARE(slot(1).comboKod1Zbozi->currentText(), QStringLiteral("V-1"));
        QCOMPARE(slot(1).editZalohaZbozi->text(), QStringLiteral("310"));
        QCOMPARE(form->editZalohaCelk->text(), QStringLiteral("310"));
    }

    // ------------------------------------------------------------ save preparation

    void savePreparationRounds_data()
    {
        QTest::addColumn<double>("roundOn");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("stored");
        // RoundOn 2 rounds to halves: 123.30 goes to 123.50.
        QTest::newRow("halves") << 2.0 << 123.30 << "123.50";
        // RoundOn 1 rounds half to even: 122.5 goes down to 122.
        QTest::newRow("whole, half to even down") << 1.0 << 122.50 << "122.00";
        // 123.5 goes up to 124, the even whole.
        QTest::newRow("whole, half to even up") << 1.0 << 123.50 << "124.00";
        // RoundOn 100 keeps hundredths: 1234.5 reads "1234.50", always with two decimals.
        QTest::newRow("hundredths") << 100.0 << 1234.5 << "1234.50";
    }
    void savePreparationRounds()
    {
        QFETCH(double, roundOn);
        QFETCH(double, total);
        Settings.RoundOn = roundOn;
        open(QStringLiteral("VYPUJC"));
        form->editCenaCelk->setValue(total);
        const TVypujckaUlozeni data = form->PripravUlozeni();
        QTEST(data.CenaCelkText, "stored");
        // The rounded total is written back into the field.
        QCOMPARE(form->editCenaCelk->value(), data.CenaCelk);
    }

    // The settings dialog's rounding choice takes effect at once in an open editor.
    void roundingChosenInTheSettingsTakesEffectAtOnce()
    {
        Settings.RoundOn = 100;
        open(QStringLiteral("VYPUJC"));
        // A settings dialog on the same module; after FormShow, RoundOn 100 shows as index 4.
        Tfrm_nastaveni settings(*module);
        settings.FormShow();
        QCOMPARE(settings.comboZaokrouhlovani->currentIndex(), 4);
        form->editCenaCelk->setValue(123.30);
        QCOMPARE(form->PripravUlozeni().CenaCelkText, QStringLiteral("123.30"));

        // Chosen as the operator does; index 1 gives halves, so the open editor now stores 123.30
        // as 123.50.
        settings.comboZaokrouhlovani->setCurrentIndex(1);
        emit settings.comboZaokrouhlovani->activated(1);
        form->editCenaCelk->setValue(123.30);
        QCOMPARE(form->PripravUlozeni().CenaCelkText, QStringLiteral("123.50"));
    }

    void savePreparationNewRental()
    {
        open(QStringLiteral("VYPUJC"));
        // Svoboda comes from the register, so its counters travel with the save data.
        emit form->comboJmeno->activated(customerRow(Svoboda));
        placeByName(1, Kolo);
        // An edited tariff is saved as typed; the cleared tariff 3 becomes 0 and its field reads
        // "0".
        slot(1).editCena2Zbozi->setText(QStringLiteral("140"));
        slot(1).editCena3Zbozi->clear();
        slot(2).checkZbozi->setChecked(true); // ticked, but no goods chosen
        form->checkZboziClick(1);
        // Tab 2 must be revealed before slot 4 can be used.
        form->btnNextClick(1);
        placeByName(4, Stan);
        slot(4).editPoznamkyZbozi->setText(QStringLiteral("celta"));
        // Emptied deposit total and discount are saved as 0.
        form->editZalohaCelk->clear();
        form->editSleva->clear();
        form->editCislo->setText(QStringLiteral("77"));
        form->editZastupJmeno->setText(QStringLiteral("Zástupce"));

        // Collects the form's values into one save record; fields emptied meanwhile are rewritten.
        const TVypujckaUlozeni data = form->PripravUlozeni();
        QCOMPARE(data.Rezim, QStringLiteral("VYPUJC"));
        QCOMPARE(data.EvidCislo, QStringLiteral("77"));
        QCOMPARE(data.ZalohaCelk, 0);
        QCOMPARE(form->editZalohaCelk->text(), QStringLiteral("0"));
        QCOMPARE(data.Sleva, 0);
        QVERIFY(data.ZakaznikZDb);
        QCOMPARE(data.Zakaznik.ID, int(Svoboda));
        // Rental count and earnings come from the customer's row, 3 and 1200.5.
        QCOMPARE(data.Zakaznik.POCET_PRONAJMU, 3);
        QCOMPARE(data.Zakaznik.VYDELANO, 1200.5);
        QCOMPARE(data.ZasJmeno, QStringLiteral("Zástupce"));
        QCOMPARE(data.PujcOd, QDateTime(form->DateTimePickerOdDatum->date(), form->DateTimePickerOdCas->time()));
        QCOMPARE(data.PujcDo.date(), Today().addDays(1));
        // Only ticked slots with goods are saved, in slot order; slot 2 is ticked but empty and
        // left out.
        QCOMPARE(data.Sloty.size(), 2);
        QCOMPARE(data.Sloty[0].Slot, 1);
        QCOMPARE(data.Sloty[0].Zbozi.ID, int(Kolo));
        QCOMPARE(data.Sloty[0].CENA1, 100);
        QCOMPARE(data.Sloty[0].CENA2, 140);
        QCOMPARE(data.Sloty[0].CENA3, 0);
        QCOMPARE(slot(1).editCena3Zbozi->text(), QStringLiteral("0"));
        QCOMPARE(data.Sloty[0].ZALOHA, 1000);
        QCOMPARE(data.Sloty[1].Slot, 4);
        QCOMPARE(data.Sloty[1].Zbozi.ID, int(Stan));
        // Stan's reserved flag comes with the item.
        QVERIFY(data.Sloty[1].Zbozi.Rezervovano);
        QCOMPARE(data.Sloty[1].POZNAMKA, QStringLiteral("celta"));
        // A new rental has no agreed line yet, so RentGoodId is 0.
        QCOMPARE(data.Sloty[1].RentGoodId, 0);
    }

    void savePreparationEditedRental()
    {
        open(QStringLiteral("EDIT_VYPUJC"), RentOut);
        // Slot 5's tariff 1 changed from the agreed 45 to 47.
        slot(5).editCena1Zbozi->setText(QStringLiteral("47"));
        const TVypujckaUlozeni data = form->PripravUlozeni();
        QCOMPARE(data.IdVypujcky, int(RentOut));
        QCOMPARE(data.PuvodniEvidCislo, 7);
        QCOMPARE(data.IdZakRadku, int(Dvorakova));
        QCOMPARE(data.RentGoodIds[0], 100);
        QCOMPARE(data.RentGoodIds[4], 101);
        QCOMPARE(data.RentGoodIds[1], 0);
        QCOMPARE(data.Sloty.size(), 2);
        QCOMPARE(data.Sloty[1].Slot, 5);
        QCOMPARE(data.Sloty[1].RentGoodId, 101);
        QCOMPARE(data.Sloty[1].CENA1, 47);
        // The unchanged deposit is the agreed 450.
        QCOMPARE(data.Sloty[1].ZALOHA, 450);
        QCOMPARE(data.CenaCelkText, QStringLiteral("1500.00")); // whole units by default: 1500.5 → 1500
        // The representative's card date is read back from the stored rental.
        QCOMPARE(data.ZasDenVydaniOP, QDate(2020, 2, 3));
        QVERIFY(data.ZakaznikZDb);
    }
};

// Creates the application and runs each private slot with init before and cleanup after it; the
// moc include supplies the Q_OBJECT code for a class declared in this source.
QTEST_MAIN(TestVypujcka)
#include "tst_vypujcka.moc"
