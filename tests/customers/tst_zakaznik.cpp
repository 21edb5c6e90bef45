// The customer editor and the customers data module against a real database: a new customer
// and what it stores, texts going in as typed and within their columns, the discount, the
// types, the input aids, the rental history with its counts and overdue rentals, the yearly
// overview, deleting a customer, and the ways the program opens the editor.
#include "app/clock.h"
#include "fixture.h"
#include "rentalsfixture.h"
#include "hostile.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "app/leadingrowmodel.h"
#include "shell/main.h"
#include "customers/zakaznik.h"
#include "data/datm_zakaznik.h"
#include "data/datmod_vypujka.h"
#include "data/datmod_znozi.h"
#include "rentals/vypujcka.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {
// IDs of the three customers that insertRows writes. Novak has five rentals, Firma has one and
// Prazdny has none. Prazdny is the highest fixture ID, so Prazdny + 1 and Prazdny + 2 are the next
// IDs a new customer can take.
enum Customers { Novak = 1, Firma = 2, Prazdny = 3 };
// The fixture's rentals lie in this year's spring and the tests compare the overview's years:
// a fixed day in the middle of a year, whatever day the tests run on.
const QDateTime fixedDay(QDate(2027, 6, 15), QTime(10, 0));
// Evaluates to 2027, so the March rentals fall in the year the overview opens on. The offered
// years run from 2000 to 2027, which makes 28 entries.
const int thisYear = fixedDay.date().year();

// Builds a time on the full hour, 9 o'clock by default. The identity card date passes hour 0 so
// that it is a bare midnight date.
QDateTime at(int year, int month, int day, int hour = 9)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}
} // namespace

// Each test gets fresh modules, a rewritten data set, a language file and a new editor from init.
// Tests that register the editor with other windows through SetCustomerEditor unregister it before
// they end.
class TestZakaznik : public QObject, private TRentalsFixture
{
    Q_OBJECT

    const TFixedClock clock{fixedDay};
    // The editor under test. Tests that need a window freshly loaded from the database replace it
    // with newForm(). cleanup destroys it before the modules stop, so it never outlives them.
    std::unique_ptr<Tfrm_zakaznik> form;

    // Writes the frmCustomer texts that the editor loads through Jazyk("test.ini"). The tests
    // compare dialogs and labels against these strings after the placeholders are filled. For
    // example, check1 "out (%d)" reads "out (2)" for Novák, and STR_SLEVA becomes "discount 0 to
    // 100, not 999".
    void writeLanguageFile()
    {
        QDir().mkpath(env->home() + QStringLiteral("lng"));
        TIniFile ini(env->home() + QStringLiteral("lng/test.ini"));
        const std::pair<const char *, const char *> texts[] = {
            {"NeniVyplneno", "name or company"}, {"STR_SLEVA", "discount 0 to 100, not %s"},
            {"STR_CUSTOMER_NOT_FOUND", "customer gone"}, {"STR_ERROR", "not saved"},
            {"check1", "out (%d)"}, {"check2", "returned (%d)"}, {"Zadny", "none"},
            {"TiskFakturacni", "invoice"}, {"TiskDodaci", "delivery %d"}};
        for (const auto &[key, text] : texts)
            ini.WriteString(QStringLiteral("frmCustomer"), QLatin1String(key), QString::fromUtf8(text));
        ini.UpdateFile();
    }

    void insertRows()
    {
        // Empties the five tables this file writes, so every test starts from the same rows
        // regardless of what an earlier test inserted or deleted.
        for (const char *table : {"TYPE_CUSTOMER", "CUSTOMERS", "GOODS", "RENT", "RENT_GOOD"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Three customer types with discounts 0, 10 and 25. comboTyp lists them in this order, so
        // index 2 is VIP with its 25.
        for (const auto &[id, name, discount] : {std::tuple{1, "Běžný", 0}, {2, "Stálý", 10}, {3, "VIP", 25}})
            exec(QStringLiteral("INSERT INTO TYPE_CUSTOMER (ID, TYP, SLEVA, BARVA) VALUES (?, ?, ?, '-')"),
                 {id, QString::fromUtf8(name), discount});
        const QString customer = QStringLiteral(
            "INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ICO, DIC, TEL1, CISLO_OP, VYDANO_OP, RODNE_CIS, DENVYDANI_OP, "
            "FA_ULICE, FA_CISLO, FA_MESTO, FA_PSC, ID_TYP, SLEVA, AKT_PUJC, POCET_PRONAJMU, VYDELANO, TISK) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Novák: type 2, whose discount is 10, but a stored discount of 7, one rental out and TISK
        // 2. The edit tests check that these stored values are shown and kept. All the identity
        // and invoice fields are filled so that deleting him has something to copy into the
        // rentals.
        exec(customer, {Novak, QStringLiteral("Jan Novák"), QString(), QString(), QString(), QStringLiteral("+420 777"),
                        QStringLiteral("OP-1"), QStringLiteral("MÚ Brno"), QStringLiteral("800101/1234"),
                        at(2015, 5, 6, 0), QStringLiteral("Dlouhá"), QStringLiteral("5"), QStringLiteral("Brno"),
                        QStringLiteral("602 00"), 2, 7, 1, 3, 450.0, 2});
        // Firma has only a company name. Its 34-character ICO is longer than the rental copy's
        // column, and deleteKeepsTheRentalsReadable expects it cut to 32 characters there.
        exec(customer, {Firma, QString(), QStringLiteral("Čermák s.r.o."), QStringLiteral("12345678901234567890123456789012AB"),
                        QStringLiteral("CZ123"), QString(), QString(), QString(), QString(), QVariant(QMetaType(QMetaType::QDateTime)),
                        QString(), QString(), QString(), QString(), 1, 0, 0, 1, 100.0, 0});
        // Prazdny: type 3 with discount 25, AKT_PUJC -1 and no rentals. These are the same start
        // values a newly saved customer must get.
        exec(customer, {Prazdny, QStringLiteral("Eva"), QString(), QString(), QString(), QString(), QString(), QString(),
                        QString(), QVariant(QMetaType(QMetaType::QDateTime)), QString(), QString(), QString(), QString(), 3,
                        25, -1, 0, 0.0, 0});

        exec(QStringLiteral("INSERT INTO GOODS (ID, NAZEV, ID_TYP, ID_STAV, PUJCENI) VALUES (1, 'Kolo', 1, 1, 0)"));
        // One RENT_GOOD row per rental, each matching the ID_ZBOZI1 that the rentals below point
        // to.
        for (int slot = 1; slot <= 6; ++slot)
            exec(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1) VALUES (?, 1, 0)"), {slot});
        // Novák: one out past its end, one out until next week, two returned this March
        // (100.50 and 101.50), one returned in 1995; Firma: one returned this March.
        const QString rent = QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, "
                                            "ID_ZAK, ID_ZBOZI1, ZAK_JMENO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '')");
        // The two rentals still out (STAV_PUJC 1) are placed relative to Now(). Rental 1 ended two
        // days ago, so it is overdue; rental 2 ends in a week. The returned ones (STAV_PUJC 0)
        // have fixed dates.
        const QDateTime now = Now();
        exec(rent, {1, 101, 1, now.addDays(-5), now.addDays(-2), 300.0, Novak, 1});
        exec(rent, {2, 102, 1, now.addDays(-1), now.addDays(7), 200.0, Novak, 2});
        exec(rent, {3, 103, 0, at(thisYear, 3, 2), at(thisYear, 3, 4), 100.5, Novak, 3});
        exec(rent, {4, 104, 0, at(thisYear, 3, 10), at(thisYear, 3, 12), 101.5, Novak, 4});
        // This 1995 rental lies before 2000, so no year in comboRok shows it. CustomerYear still
        // counts it when asked for 1995 directly.
        exec(rent, {5, 105, 0, at(1995, 6, 1), at(1995, 6, 2), 50.0, Novak, 5});
        exec(rent, {6, 106, 0, at(thisYear, 3, 20), at(thisYear, 3, 21), 80.0, Firma, 6});
    }

    std::unique_ptr<Tfrm_zakaznik> newForm()
    {
        // RunModal is replaced so that any modal dialog the editor starts returns Rejected at once
        // instead of waiting for a user.
        auto editor = std::make_unique<Tfrm_zakaznik>();
        editor->RunModal = [](QDialog &) { return int(QDialog::Rejected); };
        editor->Jazyk(QStringLiteral("test.ini"));
        return editor;
    }

    // Resets the result to Rejected before FormActivate, so saved() reflects only a save made
    // after this opening. When used on a form that already exists, it reopens that same window in
    // the new mode.
    void open(const QString &mode, int id = 0)
    {
        form->Rezim = mode;
        form->IdZakaznika = id;
        form->setResult(QDialog::Rejected);
        QVERIFY(form->FormActivate());
    }

    // True only after btnSaveClick has stored the customer and closed the dialog as Accepted.
    bool saved() const { return form->result() == QDialog::Accepted; }

    int historyRows()
    {
        // The history model may fetch rows lazily, and rowCount counts only the rows fetched so
        // far. Fetching everything first makes the count complete.
        while (form->IBQVypujckyZakaznika->canFetchMore())
            form->IBQVypujckyZakaznika->fetchMore();
        return form->IBQVypujckyZakaznika->rowCount();
    }

    QList<int> historyEvid()
    {
        // EVID_CISLO of each history row in display order, so one comparison checks both the
        // filter and the sort.
        QList<int> numbers;
        for (int r = 0; r < historyRows(); ++r)
            numbers << form->IBQVypujckyZakaznika->Value(r, QStringLiteral("EVID_CISLO")).toInt();
        return numbers;
    }

    // The width of a text column as the database holds it.
    int columnWidth(const QString &table, const QString &column)
    {
        // Reads the declared character length from Firebird's system tables. The result is -1 when
        // the query fails or the column does not exist, which the width > 0 check in
        // textsStayWithinTheirColumns turns into a failure that names the column.
        QSqlQuery q(check());
        q.prepare(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                                 "ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = ? "
                                 "AND R.RDB$FIELD_NAME = ?"));
        q.addBindValue(table);
        q.addBindValue(column);
        if (!q.exec() || !q.next())
            return -1;
        return q.value(0).toInt();
    }

    // The text edits of the editor and their columns.
    QList<std::pair<QLineEdit *, QString>> textColumns() const
    {
        // 17 single edits plus 4 edits for each of the three delivery addresses, 29 pairs in all.
        // The notes field is left out because it is a plain text edit and has no maxLength.
        QList<std::pair<QLineEdit *, QString>> list = {
            {form->editJmeno, "JMENO"},   {form->editIcq, "ICQ"},        {form->editTel1, "TEL1"},
            {form->editTel2, "TEL2"},     {form->editTel3, "TEL3"},      {form->editEmail, "EMAIL"},
            {form->editWeb, "WEB"},       {form->editFirma, "FIRMA"},    {form->editIco, "ICO"},
            {form->editDic, "DIC"},       {form->editRodneCis, "RODNE_CIS"}, {form->editCisloOP, "CISLO_OP"},
            {form->editVystaveniOP, "VYDANO_OP"}, {form->editFUlice, "FA_ULICE"}, {form->editFCislo, "FA_CISLO"},
            {form->editFMesto, "FA_MESTO"}, {form->editFPsc, "FA_PSC"}};
        for (int n = 0; n < 3; ++n) {
            // Delivery address n (0 to 2) maps to columns DA1_ to DA3_.
            const QString prefix = QStringLiteral("DA%1_").arg(n + 1);
            list.append({form->editDUlice[n], prefix + "ULICE"});
            list.append({form->editDCislo[n], prefix + "CISLO"});
            list.append({form->editDMesto[n], prefix + "MESTO"});
            list.append({form->editDPsc[n], prefix + "PSC"});
        }
        return list;
    }

private slots:
    void init()
    {
        startModules();
        // Saving needs a logged-in user while the settings require a login.
        Settings.User = {QStringLiteral("admin"), 1};
        // The rows are written before the program connects. Tests that add rows the program must
        // list afterwards call RenewSnapshot.
        insertRows();
        QVERIFY(ConnectAsProgram(*module));
        writeLanguageFile();
        Settings.Currency = QStringLiteral("Kč");
        form = newForm();
    }

    void cleanup()
    {
        // The editor goes first because it still holds models of the modules that stopModules
        // shuts down.
        form.reset();
        stopModules();
    }

    // ------------------------------------------------------------ a new customer

    void newCustomerStoresWhatWasTypedAndItsStartValues_data()
    {
        // Texts that must reach the database and come back unchanged: a single quote, Czech
        // diacritics, and SQL quote and comment characters.
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe") << QStringLiteral("O'Neill");
        QTest::newRow("czech") << QStringLiteral("Příliš žluťoučký kůň");
        QTest::newRow("sql punctuation") << QStringLiteral("\"x\"; -- 'y'");
    }

    void newCustomerStoresWhatWasTypedAndItsStartValues()
    {
        QFETCH(QString, text);
        // Another workstation added a customer after the window opened: the new ID follows it.
        open(QStringLiteral("INSERT"));
        // Another writer takes ID 7 while the window is open. The expected new ID 8 shows that the
        // editor picks the highest ID plus one at save time, not when the window opened (that
        // would have been 4).
        exec(QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, ID_TYP) VALUES (7, 'Jiný', 1)"));
        QVERIFY(form->editJmeno->text().isEmpty());
        QCOMPARE(form->comboTyp->count(), 3);
        QCOMPARE(form->comboTyp->currentIndex(), 0);
        QCOMPARE(form->editSleva->text(), QStringLiteral("0"));
        // A new customer's identity card date defaults to one year before Today().
        QCOMPARE(form->dtDenVydaniOP->date(), Today().addDays(-365));
        // The history and yearly overview tabs (indexes 2 and 3) are hidden for a customer who has
        // no ID yet.
        QVERIFY(!form->PageControl->isTabVisible(2) && !form->PageControl->isTabVisible(3));
        QVERIFY(form->btnSave->isEnabled());

        form->editJmeno->setText(text);
        form->editFirma->setText(text + QStringLiteral(" a.s."));
        form->editIco->setText(QStringLiteral("12345678"));
        form->editTel1->setText(QStringLiteral("+420 603/123"));
        form->editEmail->setText(QStringLiteral("jan@example.cz"));
        form->editVystaveniOP->setText(text);
        form->editFUlice->setText(QStringLiteral("Fakturační"));
        form->editDUlice[0]->setText(QStringLiteral("První"));
        form->editDMesto[1]->setText(QStringLiteral("Druhé Město"));
        form->editDPsc[2]->setText(QStringLiteral("739 11"));
        form->comboTisk->setCurrentIndex(3);
        form->comboTyp->setCurrentIndex(2);
        // setCurrentIndex does not emit activated; only a user's choice does. Emitting it by hand
        // runs the editor's handler that copies the chosen type's discount, here VIP's 25.
        emit form->comboTyp->activated(2);
        QCOMPARE(form->editSleva->text(), QStringLiteral("25"));
        form->richPoznamky->setPlainText(text + QStringLiteral("\n") + text);
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());

        // The customer's new ID is written back into IdZakaznika after the save.
        QCOMPARE(form->IdZakaznika, 8);
        const QSqlRecord stored = row(QStringLiteral("CUSTOMERS"), 8);
        QCOMPARE(stored.value("JMENO").toString(), text);
        QCOMPARE(stored.value("FIRMA").toString(), text + QStringLiteral(" a.s."));
        QCOMPARE(stored.value("VYDANO_OP").toString(), text);
        QCOMPARE(stored.value("ICO").toString(), QStringLiteral("12345678"));
        QCOMPARE(stored.value("TEL1").toString(), QStringLiteral("+420 603/123"));
        QCOMPARE(stored.value("TEL2").toString(), QString());
        // An empty edit is stored as an empty string, not as NULL.
        QVERIFY(!stored.value("TEL2").isNull());
        QCOMPARE(stored.value("EMAIL").toString(), QStringLiteral("jan@example.cz"));
        QCOMPARE(stored.value("FA_ULICE").toString(), QStringLiteral("Fakturační"));
        QCOMPARE(stored.value("DA1_ULICE").toString(), QStringLiteral("První"));
        QCOMPARE(stored.value("DA2_MESTO").toString(), QStringLiteral("Druhé Město"));
        QCOMPARE(stored.value("DA3_PSC").toString(), QStringLiteral("739 11"));
        QCOMPARE(stored.value("TISK").toInt(), 3);
        QCOMPARE(stored.value("ID_TYP").toInt(), 3);
        QCOMPARE(stored.value("SLEVA").toInt(), 25);
        QCOMPARE(stored.value("DENVYDANI_OP").toDateTime().date(), Today().addDays(-365));
        // The notes are stored with CR LF line ends, and the editor turns them back into a single
        // newline when it loads them again.
        QCOMPARE(stored.value("POZNAMKY").toString(), text + QStringLiteral("\r\n") + text);
        // The start values of a customer who never rented.
        QCOMPARE(stored.value("AKT_PUJC").toInt(), -1);
        QCOMPARE(stored.value("POCET_PRONAJMU").toInt(), 0);
        QCOMPARE(stored.value("VYDELANO").toDouble(), 0.0);

        // Opened again it shows what was stored.
        form = newForm();
        open(QStringLiteral("EDIT"), 8);
        QCOMPARE(form->editJmeno->text(), text);
        QCOMPARE(form->editVystaveniOP->text(), text);
        QCOMPARE(form->richPoznamky->toPlainText(), text + QStringLiteral("\n") + text);
        QCOMPARE(form->comboTisk->currentIndex(), 3);
        QCOMPARE(form->editDMesto[1]->text(), QStringLiteral("Druhé Město"));
    }

    void nameOrCompanyIsNeeded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("company");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("neither") << QString() << QString() << false;
        // Text made only of blanks counts as empty for this rule.
        QTest::newRow("blanks only") << QStringLiteral("  ") << QStringLiteral(" ") << false;
        QTest::newRow("name only") << QStringLiteral("Eva Malá") << QString() << true;
        QTest::newRow("company only") << QString() << QStringLiteral("Šťastná s.r.o.") << true;
    }

    void nameOrCompanyIsNeeded()
    {
        QFETCH(QString, name);
        QFETCH(QString, company);
        QFETCH(bool, accepted);
        // Counting rows before and after shows that a refused save writes nothing at all.
        const int before = CountOf(check(), QStringLiteral("CUSTOMERS"));
        open(QStringLiteral("INSERT"));
        form->editJmeno->setText(name);
        form->editFirma->setText(company);
        form->editTel1->setText(QStringLiteral("123"));
        form->btnSaveClick();
        QCOMPARE(saved(), accepted);
        QCOMPARE(CountOf(check(), QStringLiteral("CUSTOMERS")), before + (accepted ? 1 : 0));
        if (!accepted) {
            // Exactly one message, taken from NeniVyplneno.
            QCOMPARE(dialogs->texts, QStringList{QStringLiteral("name or company")});
            // What was typed stays.
            QCOMPARE(form->editTel1->text(), QStringLiteral("123"));
            // After the refusal the editor shows the first tab, where the name and company edits
            // are.
            QCOMPARE(form->PageControl->currentIndex(), 0);
        } else {
            verifyNothingShown();
        }
    }

    // Every text edit holds at most what its column holds (the company and VAT IDs what a
    // rental's copy holds), so a save never fails on length.
    void textsStayWithinTheirColumns()
    {
        open(QStringLiteral("INSERT"));
        // 200 characters is more than any of these columns holds. Seven is a digit, so even the
        // phone and ICQ edits, which drop other characters, take the full text. QLineEdit cuts
        // setText to maxLength, so each edit ends up exactly at its limit.
        const QString longText(200, QLatin1Char('7'));
        for (const auto &[edit, column] : textColumns()) {
            const int width = columnWidth(QStringLiteral("CUSTOMERS"), column);
            QVERIFY2(width > 0, qPrintable(column));
            QVERIFY2(edit->maxLength() <= width, qPrintable(column));
            edit->setText(longText);
        }
        // The birth number edit is pinned at 16 characters exactly, not merely within its column.
        QCOMPARE(form->editRodneCis->maxLength(), 16);
        // ICO and DIC are copied into a rental when a customer is deleted, so their edits must
        // also fit the rental's narrower copy columns.
        QVERIFY(form->editIco->maxLength() <= columnWidth(QStringLiteral("RENT"), QStringLiteral("ZAK_ICO")));
        QVERIFY(form->editDic->maxLength() <= columnWidth(QStringLiteral("RENT"), QStringLiteral("ZAK_DIC")));
        // The notes have no length limit in the widget. The stored text is still cut to
        // PoznamkyMax, as the last check shows.
        form->richPoznamky->setPlainText(QString(3000, QLatin1Char('x')));
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());
        const QSqlRecord stored = row(QStringLiteral("CUSTOMERS"), form->IdZakaznika);
        for (const auto &[edit, column] : textColumns())
            QCOMPARE(stored.value(column).toString(), longText.left(edit->maxLength()));
        QCOMPARE(stored.value("POZNAMKY").toString().size(), TZakaznikUdaje::PoznamkyMax);
    }

    // A character the database cannot hold: a message, nothing written, the window open
    // with what was typed.
    void textTheDatabaseCannotHold()
    {
        const int before = CountOf(check(), QStringLiteral("CUSTOMERS"));
        open(QStringLiteral("INSERT"));
        // An omega and a snowman, characters the database cannot hold.
        form->editJmeno->setText(QStringLiteral("Ωmega ☃"));
        form->btnSaveClick();
        QVERIFY(!saved());
        QCOMPARE(dialogs->errors.size(), 1);
        // The message starts with STR_ERROR's text, and details may follow it. The row count is
        // unchanged and the typed text is still in the edit.
        QVERIFY(dialogs->errors.first().startsWith(QStringLiteral("not saved")));
        QCOMPARE(CountOf(check(), QStringLiteral("CUSTOMERS")), before);
        QCOMPARE(form->editJmeno->text(), QStringLiteral("Ωmega ☃"));
        // Corrected, it saves.
        form->editJmeno->setText(QStringLiteral("Omega"));
        form->btnSaveClick();
        QVERIFY(saved());
    }

    void discountIsAWholeNumberUpTo100_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("typed 50") << QStringLiteral("50") << QString() << QStringLiteral("50");
        QTest::newRow("typed 100") << QStringLiteral("100") << QString() << QStringLiteral("100");
        // Keystrokes go one at a time through the edit's own check. Typing "101" leaves "10"
        // because the last 1 would go past 100. Letters and the minus sign are dropped in the same
        // way.
        QTest::newRow("typed 101 stops at 10") << QStringLiteral("101") << QString() << QStringLiteral("10");
        QTest::newRow("letters typed") << QStringLiteral("a1b2") << QString() << QStringLiteral("12");
        QTest::newRow("minus typed") << QStringLiteral("-5") << QString() << QStringLiteral("5");
        // insert() checks the pasted string as a whole. A refused paste into the cleared field
        // leaves it empty, and an empty discount is saved as 0.
        QTest::newRow("pasted text") << QString() << QStringLiteral("abc") << QString();
        QTest::newRow("pasted decimal") << QString() << QStringLiteral("7.5") << QString();
        QTest::newRow("pasted 250") << QString() << QStringLiteral("250") << QString();
        QTest::newRow("pasted 30") << QString() << QStringLiteral("30") << QStringLiteral("30");
    }

    void discountIsAWholeNumberUpTo100()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        open(QStringLiteral("EDIT"), Novak);
        // Cleared first, so the typed or pasted text is the whole value and not appended to the
        // stored 7.
        form->editSleva->clear();
        QTest::keyClicks(form->editSleva, typed);
        if (!pasted.isEmpty())
            form->editSleva->insert(pasted);
        QCOMPARE(form->editSleva->text(), shown);
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());
        // An empty discount is stored as 0.
        QCOMPARE(row(QStringLiteral("CUSTOMERS"), Novak).value("SLEVA").toInt(), shown.isEmpty() ? 0 : shown.toInt());
    }

    void discountOutOfRangeIsRefused()
    {
        // A value put in past the field's own check (the field is cut at three characters).
        open(QStringLiteral("EDIT"), Novak);
        // setText is not checked by the edit, so this is how 999 gets in. The check made at save
        // time refuses it, puts 999 into the %s of STR_SLEVA, and leaves the stored 7 in place.
        form->editSleva->setText(QStringLiteral("999"));
        form->btnSaveClick();
        QVERIFY(!saved());
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("discount 0 to 100, not 999")});
        QCOMPARE(row(QStringLiteral("CUSTOMERS"), Novak).value("SLEVA").toInt(), 7);
    }

    // Every type is offered, beyond the tenth too; a chosen type brings its discount, opening
    // keeps the stored one.
    void everyTypeIsOffered()
    {
        // Each new type's ID equals its discount, so type 12 brings discount 12. RenewSnapshot
        // lets the program see types added after it connected.
        for (int id = 4; id <= 12; ++id)
            exec(QStringLiteral("INSERT INTO TYPE_CUSTOMER (ID, TYP, SLEVA) VALUES (?, ?, ?)"),
                 {id, QStringLiteral("Typ %1").arg(id), id});
        module->RenewSnapshot();
        open(QStringLiteral("EDIT"), Novak);
        QCOMPARE(form->comboTyp->count(), 12);
        QCOMPARE(form->comboTyp->currentText(), QStringLiteral("Stálý"));
        QCOMPARE(form->editSleva->text(), QStringLiteral("7")); // stored, not the type's 10
        // Index 11 holds type 12, the last of the twelve.
        form->comboTyp->setCurrentIndex(11);
        emit form->comboTyp->activated(11);
        QCOMPARE(form->editSleva->text(), QStringLiteral("12"));
        form->btnSaveClick();
        QVERIFY(saved());
        const QSqlRecord stored = row(QStringLiteral("CUSTOMERS"), Novak);
        QCOMPARE(stored.value("ID_TYP").toInt(), 12);
        QCOMPARE(stored.value("SLEVA").toInt(), 12);
    }

    void typeNoLongerListedShowsTheFirst()
    {
        // Type 9 does not exist. The editor falls back to the first entry, while the discount
        // field keeps the customer's stored 25 rather than that type's 0.
        exec(QStringLiteral("UPDATE CUSTOMERS SET ID_TYP = 9 WHERE ID = ?"), {Prazdny});
        module->RenewSnapshot();
        open(QStringLiteral("SHOW"), Prazdny);
        QCOMPARE(form->comboTyp->currentIndex(), 0);
        QCOMPARE(form->editSleva->text(), QStringLiteral("25"));
    }

    // Saving a customer never writes the rental counters, which the rentals keep.
    void editKeepsTheCountersOfTheRentals()
    {
        open(QStringLiteral("EDIT"), Novak);
        // The counters are changed by another writer after the window opened. Saving must keep 2,
        // 9 and 999.5 rather than write back the values the window loaded.
        exec(QStringLiteral("UPDATE CUSTOMERS SET AKT_PUJC = 2, POCET_PRONAJMU = 9, VYDELANO = 999.5 WHERE ID = ?"), {Novak});
        form->editJmeno->setText(QStringLiteral("Jan Novák ml."));
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());
        const QSqlRecord stored = row(QStringLiteral("CUSTOMERS"), Novak);
        QCOMPARE(stored.value("JMENO").toString(), QStringLiteral("Jan Novák ml."));
        QCOMPARE(stored.value("AKT_PUJC").toInt(), 2);
        QCOMPARE(stored.value("POCET_PRONAJMU").toInt(), 9);
        QCOMPARE(stored.value("VYDELANO").toDouble(), 999.5);
        // The identity card date and TISK are untouched fields whose stored values must survive
        // the save unchanged.
        QCOMPARE(stored.value("DENVYDANI_OP").toDateTime().date(), QDate(2015, 5, 6));
        QCOMPARE(stored.value("TISK").toInt(), 2);
    }

    void customerDeletedMeanwhile()
    {
        open(QStringLiteral("EDIT"), Prazdny);
        // The row disappears after opening. The save then finds no customer, shows
        // STR_CUSTOMER_NOT_FOUND's text and keeps what was typed.
        exec(QStringLiteral("DELETE FROM CUSTOMERS WHERE ID = ?"), {Prazdny});
        form->editJmeno->setText(QStringLiteral("Eva Nová"));
        form->btnSaveClick();
        QVERIFY(!saved());
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("customer gone")});
        QCOMPARE(form->editJmeno->text(), QStringLiteral("Eva Nová"));

        form = newForm();
        form->Rezim = QStringLiteral("SHOW_ZVYPUJCEK");
        form->IdZakaznika = Prazdny;
        // Opening a missing customer fails outright: FormActivate returns false.
        QVERIFY(!form->FormActivate());
    }

    // ------------------------------------------------------------ input aids

    void emailAtSign()
    {
        open(QStringLiteral("INSERT"));
        // Tabbing through an empty field leaves it empty.
        form->editEmailEnter();
        QCOMPARE(form->editEmail->text(), QStringLiteral("@"));
        QCOMPARE(form->editEmail->cursorPosition(), 0);
        form->editEmailExit();
        QCOMPARE(form->editEmail->text(), QString());
        // Text typed on entering goes before the at sign.
        form->editEmailEnter();
        QTest::keyClicks(form->editEmail, QStringLiteral("jan"));
        QCOMPARE(form->editEmail->text(), QStringLiteral("jan@"));
        // End moves past the at sign so that the domain is typed after it.
        QTest::keyClick(form->editEmail, Qt::Key_End);
        QTest::keyClicks(form->editEmail, QStringLiteral("firma.cz"));
        form->editEmailExit();
        QCOMPARE(form->editEmail->text(), QStringLiteral("jan@firma.cz"));
        // A filled-in address is left as it is.
        form->editEmailEnter();
        QCOMPARE(form->editEmail->text(), QStringLiteral("jan@firma.cz"));
        // A lone at sign is never stored.
        form->editJmeno->setText(QStringLiteral("X"));
        // A lone at sign set directly, bypassing the exit handler. It is still stored as an empty
        // string.
        form->editEmail->setText(QStringLiteral("@"));
        form->btnSaveClick();
        QVERIFY(saved());
        QCOMPARE(row(QStringLiteral("CUSTOMERS"), form->IdZakaznika).value("EMAIL").toString(), QString());
    }

    void emailAtSignThroughTheFocus()
    {
        open(QStringLiteral("INSERT"));
        // Real focus events reach the same handling. Qt normally selects all text when an edit
        // gets focus by Tab; the check shows the cursor ends before the at sign with nothing
        // selected.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(form->editEmail, &in);
        QCOMPARE(form->editEmail->text(), QStringLiteral("@"));
        QVERIFY(!form->editEmail->hasSelectedText());
        QCOMPARE(form->editEmail->cursorPosition(), 0);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(form->editEmail, &out);
        QCOMPARE(form->editEmail->text(), QString());
    }

    void phoneCharacters()
    {
        open(QStringLiteral("INSERT"));
        for (QLineEdit *edit : {form->editTel1, form->editTel2, form->editTel3, form->editIcq}) {
            // Keystrokes keep digits, the plus sign, spaces and slashes. Letters, hyphens and dots
            // are dropped, so "+420 a/60-3.x9" leaves "+420 /6039". ICQ follows the same rule as
            // the phones.
            QTest::keyClicks(edit, QStringLiteral("+420 a/60-3.x9"));
            QCOMPARE(edit->text(), QStringLiteral("+420 /6039"));
            // A pasted text containing refused characters is refused as a whole, leaving the field
            // as it was.
            edit->insert(QStringLiteral("abc"));
            QCOMPARE(edit->text(), QStringLiteral("+420 /6039"));
        }
    }

    // ------------------------------------------------------------ viewing

    void showModesAreReadOnly_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("SHOW") << QStringLiteral("SHOW");
        QTest::newRow("SHOW_ZVYPUJCEK") << QStringLiteral("SHOW_ZVYPUJCEK");
    }

    void showModesAreReadOnly()
    {
        QFETCH(QString, mode);
        open(mode, Novak);
        QVERIFY(!form->btnSave->isEnabled());
        QVERIFY(!form->editJmeno->isEnabled());
        QVERIFY(!form->comboTyp->isEnabled());
        QVERIFY(!form->editSleva->isEnabled());
        // The labels are disabled together with their edits.
        QVERIFY(!form->lblJmeno->isEnabled());
        QVERIFY(form->richPoznamky->isReadOnly());
        QCOMPARE(form->editJmeno->text(), QStringLiteral("Jan Novák"));
        QCOMPARE(form->editFUlice->text(), QStringLiteral("Dlouhá"));
        QCOMPARE(form->dtDenVydaniOP->date(), QDate(2015, 5, 6));
        // The history and yearly overview tabs are shown for an existing customer, the reverse of
        // the new-customer case.
        QVERIFY(form->PageControl->isTabVisible(2) && form->PageControl->isTabVisible(3));
        // Called directly, even though the button is disabled; in a viewing mode it still saves
        // nothing.
        form->btnSaveClick();
        QVERIFY(!saved());
        // Edit again after viewing: everything can be changed.
        open(QStringLiteral("EDIT"), Novak);
        QVERIFY(form->btnSave->isEnabled() && form->editJmeno->isEnabled() && !form->richPoznamky->isReadOnly());
    }

    void rentalEditorShowsItsCustomer()
    {
        // Registers this editor as the one other windows open for a customer. It is unregistered
        // at the end, because cleanup destroys the form.
        SetCustomerEditor(form.get());
        QString mode;
        int id = 0;
        // Captures the mode and ID at the moment the dialog would be shown, then rejects it.
        form->RunModal = [&](QDialog &) {
            mode = form->Rezim;
            id = form->IdZakaznika;
            return int(QDialog::Rejected);
        };
        Tfrm_vypujcka rental;
        // ShowCustomer is a callable that must already be set on a newly created rental editor.
        QVERIFY(rental.ShowCustomer);
        rental.ShowCustomer(Novak);
        QCOMPARE(mode, QStringLiteral("SHOW_ZVYPUJCEK"));
        QCOMPARE(id, int(Novak));
        SetCustomerEditor(nullptr);
    }

    void mainWindowOpensANewCustomer()
    {
        SetCustomerEditor(form.get());
        QStringList opened;
        // Other windows may also run modal dialogs. Only openings of this editor are recorded, as
        // "mode/ID".
        form->RunModal = [&](QDialog &dialog) {
            if (&dialog == form.get())
                opened << form->Rezim + QLatin1Char('/') + QString::number(form->IdZakaznika);
            return int(QDialog::Rejected);
        };
        TTarnovka window({QStringLiteral("lormen")});
        window.SetConnectedState(true);
        QVERIFY(window.btnNovyZakaznik->isEnabled());

        // A login is required and nobody is logged in: refused.
        LanguageString.STR_ONLYLOGIN = QStringLiteral("log in first");
        // A required login with user ID 0 means nobody is logged in. Any opening recorded in this
        // state would show up in opened.
        Settings.Users.RequireLogin = true;
        Settings.User.Id = 0;
        window.btnNovyZakaznik->trigger();
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("log in first")});
        QVERIFY(opened.isEmpty());

        Settings.User.Id = 1;
        window.btnNovyZakaznik->trigger();
        // A new customer opens in INSERT mode with ID 0. The user ID is set back to 0 afterwards
        // so the logged-in user does not leak into other tests.
        QCOMPARE(opened, QStringList{QStringLiteral("INSERT/0")});
        Settings.User.Id = 0;
        SetCustomerEditor(nullptr);
    }

    void newIdTakenMeanwhileIsTriedAgain()
    {
        // Another workstation saves a customer with the ID ours is about to take, after our
        // snapshot began (once): our insert clashes and is tried again with a fresh ID.
        exec(QStringLiteral("CREATE TRIGGER CUSTOMERS_OTHER FOR CUSTOMERS ACTIVE BEFORE INSERT POSITION 5 AS BEGIN "
                            "IF (NEW.JMENO <> 'Jinde' AND NOT EXISTS (SELECT 1 FROM CUSTOMERS WHERE JMENO='Jinde')) THEN "
                            "IN AUTONOMOUS TRANSACTION DO INSERT INTO CUSTOMERS (ID, JMENO, ID_TYP) VALUES (NEW.ID, 'Jinde', 1); "
                            "END"));
        open(QStringLiteral("INSERT"));
        form->editJmeno->setText(QStringLiteral("Naše"));
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());
        QCOMPARE(row(QStringLiteral("CUSTOMERS"), Prazdny + 1).value("JMENO").toString(), QStringLiteral("Jinde"));
        QCOMPARE(form->IdZakaznika, Prazdny + 2);
        QCOMPARE(row(QStringLiteral("CUSTOMERS"), Prazdny + 2).value("JMENO").toString(), QStringLiteral("Naše"));
        // The retried insert still sets the start values of a customer who never rented.
        QCOMPARE(row(QStringLiteral("CUSTOMERS"), Prazdny + 2).value("AKT_PUJC").toInt(), -1);
    }

    // ------------------------------------------------------------ rental history

    void historyCountsBoxesAndOverdueRentals()
    {
        open(QStringLiteral("SHOW"), Novak);
        // Novák has rentals 1 and 2 out and rentals 3, 4 and 5 returned. The counts fill the %d of
        // check1 and check2.
        QCOMPARE(form->checkVypujcene->text(), QStringLiteral("out (2)"));
        QCOMPARE(form->checkVracene->text(), QStringLiteral("returned (3)"));
        form->PageControl->setCurrentIndex(2);
        QCOMPARE(historyRows(), 0); // both boxes start clear
        form->checkVypujcene->click();
        // Only the rentals out: 101 and 102, in EVID_CISLO order.
        QCOMPARE(historyEvid(), (QList<int>{101, 102}));
        // The rental out past its end is red, the other one is not.
        QVERIFY(form->IBQVypujckyZakaznika->PoTerminu(0));
        QVERIFY(!form->IBQVypujckyZakaznika->PoTerminu(1));
        const QModelIndex first = form->IBQVypujckyZakaznika->index(0, 0);
        QCOMPARE(form->IBQVypujckyZakaznika->data(first, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        QVERIFY(!form->IBQVypujckyZakaznika->data(form->IBQVypujckyZakaznika->index(1, 0), Qt::ForegroundRole).isValid());
        form->checkVracene->click();
        // Both boxes checked: all five of Novák's rentals. Rental 106 belongs to Firma and never
        // appears.
        QCOMPARE(historyEvid(), (QList<int>{101, 102, 103, 104, 105}));
        form->checkVypujcene->click();
        QCOMPARE(historyEvid(), (QList<int>{103, 104, 105}));
        // A title click sorts by its column, a second one turns the order round.
        const int column = RentsColumnFields.indexOf(QStringLiteral("CENA_CELK"));
        // Ascending by total price gives 50 (105), 100.50 (103) and 101.50 (104); the second click
        // reverses that order.
        form->gridRentCustTitleClick(column);
        QCOMPARE(historyEvid(), (QList<int>{105, 103, 104}));
        form->gridRentCustTitleClick(column);
        QCOMPARE(historyEvid(), (QList<int>{104, 103, 105}));
        // The sort stays for the next opening.
        open(QStringLiteral("SHOW"), Firma);
        // After the check the sort is set back to a default TRentSort.
        QVERIFY(form->HistorieSort.Desc);
        form->HistorieSort = TRentSort();
    }

    // ------------------------------------------------------------ yearly overview

    void yearlyOverviewRoundsEachRentalAndCompares()
    {
        open(QStringLiteral("SHOW"), Novak);
        form->PageControl->setCurrentIndex(3);
        // Years from the first with returned rentals, not before 2000, to this one; this one chosen.
        QCOMPARE(form->comboRok->itemText(0), QStringLiteral("2000"));
        // The 1995 rental would make the first year 1995, but the list starts no earlier than
        // 2000. From 2000 to 2027 gives 28 entries.
        QCOMPARE(form->comboRok->count(), thisYear - 2000 + 1);
        QCOMPARE(form->comboRok->currentText(), QString::number(thisYear));
        // 100.50 adds 100 and 101.50 adds 102, both in March.
        QCOMPARE(form->grpFinance->Own.Sums[2], 202);
        QCOMPARE(form->grpFinance->Own.Counts[2], 2);
        QCOMPARE(form->StringGrid->item(2, 1)->text(), QStringLiteral("202"));
        QCOMPARE(form->StringGrid->item(2, 2)->text(), QStringLiteral("2"));
        // Row 12, after the twelve months, holds the year's totals. Column 1 is the sum and column
        // 2 the count.
        QCOMPARE(form->StringGrid->item(12, 1)->text(), QStringLiteral("202"));
        QCOMPARE(form->StringGrid->item(2, 3)->text(), QStringLiteral("-"));
        // Without a customer to compare with, the comparison column holds "-" and is hidden.
        QVERIFY(form->StringGrid->isColumnHidden(3));

        // Compared with the company: its 80 in March.
        form->comboAllCustomersChange(Firma);
        QVERIFY(!form->StringGrid->isColumnHidden(3));
        // Each compared cell shows the other customer's value, then in brackets that value minus
        // our own: 80 - 202 = -122, and 1 - 2 = -1 rental. January's 0 gives "0  (0)".
        QCOMPARE(form->StringGrid->item(2, 3)->text(), QStringLiteral("80  (-122)"));
        QCOMPARE(form->StringGrid->item(2, 4)->text(), QStringLiteral("1  (-1)"));
        QCOMPARE(form->StringGrid->item(0, 3)->text(), QStringLiteral("0  (0)"));
        // Compared with itself: no differences.
        form->comboAllCustomersChange(Novak);
        QCOMPARE(form->StringGrid->item(2, 3)->text(), QStringLiteral("202  (0)"));
        QCOMPARE(form->StringGrid->item(12, 4)->text(), QStringLiteral("2  (0)"));

        // Another year; the returned rental of 1995 belongs to no year offered.
        form->comboRok->setCurrentIndex(0);
        QCOMPARE(form->grpFinance->Own.TotalCount(), 0);

        // The comparison list offers every customer after "none".
        QCOMPARE(form->comboAllCustomers->itemText(0), QStringLiteral("none"));
        QCOMPARE(form->comboAllCustomers->itemText(1), QStringLiteral("Jan Novák"));
        // Firma has no name, so its entry shows the company. The customers follow the "none" entry
        // in ID order.
        QCOMPARE(form->comboAllCustomers->itemText(2), QStringLiteral("Čermák s.r.o."));
    }

    void yearlyOverviewSums()
    {
        // The data module's sums, without the editor. Month indexes start at 0, so Sums[2] is
        // March and Sums[5] is June.
        const TZakaznikRok year = customers->CustomerYear(Novak, thisYear);
        QCOMPARE(year.TotalSum(), 202);
        QCOMPARE(year.TotalCount(), 2);
        // Years before 2000 still return their sums when asked for directly.
        QCOMPARE(customers->CustomerYear(Novak, 1995).Sums[5], 50);
        QCOMPARE(customers->CustomerYear(Firma, thisYear).Sums[2], 80);
        QCOMPARE(customers->CustomerYear(Prazdny, thisYear).TotalCount(), 0);
    }

    // ------------------------------------------------------------ deleting

    void deleteKeepsTheRentalsReadable()
    {
        // The fields to be copied are given a quote, SQL punctuation and a 34-character ICO, so
        // the copy must keep such text intact.
        exec(QStringLiteral("UPDATE CUSTOMERS SET JMENO = ?, FIRMA = ?, ICO = ?, DIC = ? WHERE ID = ?"),
             {QStringLiteral("O'Neill Příliš"), QStringLiteral("\"Kůň\"; --"), QStringLiteral("12345678901234567890123456789012AB"),
              QStringLiteral("CZ8001"), Novak});
        QVERIFY(customers->DeleteCustomer(Novak));
        QVERIFY(row(QStringLiteral("CUSTOMERS"), Novak).isEmpty());
        for (int id : {1, 2, 3, 4, 5}) {
            const QSqlRecord rental = row(QStringLiteral("RENT"), id);
            // Each of Novák's rentals now points at customer 0 and carries its own copy of his
            // details.
            QCOMPARE(rental.value("ID_ZAK").toInt(), 0);
            QCOMPARE(rental.value("ZAK_JMENO").toString(), QStringLiteral("O'Neill Příliš"));
            QCOMPARE(rental.value("ZAK_FIRMA").toString(), QStringLiteral("\"Kůň\"; --"));
            // The ICO copy keeps only its first 32 characters.
            QCOMPARE(rental.value("ZAK_ICO").toString(), QStringLiteral("12345678901234567890123456789012"));
            QCOMPARE(rental.value("ZAK_DIC").toString(), QStringLiteral("CZ8001"));
            QCOMPARE(rental.value("ZAK_CISLOOP").toString(), QStringLiteral("OP-1"));
            QCOMPARE(rental.value("ZAK_VYSTAVOP").toString(), QStringLiteral("MÚ Brno"));
            QCOMPARE(rental.value("ZAK_RODNEC").toString(), QStringLiteral("800101/1234"));
            QCOMPARE(rental.value("ZAK_FULICE").toString(), QStringLiteral("Dlouhá"));
            QCOMPARE(rental.value("ZAK_FCISLO").toString(), QStringLiteral("5"));
            QCOMPARE(rental.value("ZAK_FMESTO").toString(), QStringLiteral("Brno"));
            QCOMPARE(rental.value("ZAK_FPSC").toString(), QStringLiteral("602 00"));
            QCOMPARE(rental.value("ZAK_TEL").toString(), QStringLiteral("+420 777"));
            QCOMPARE(rental.value("ZAK_DENVYDANIOP").toDateTime().date(), QDate(2015, 5, 6));
        }
        // Other customers' rentals are untouched.
        QCOMPARE(row(QStringLiteral("RENT"), 6).value("ID_ZAK").toInt(), int(Firma));
        QCOMPARE(row(QStringLiteral("RENT"), 6).value("ZAK_JMENO").toString(), QString());
        // The rentals lists' borrower search finds them by the copied name.
        QSqlQuery q(check());
        // RENT_NAME, read for rental 3 with POLE 1, must give the copied name.
        QVERIFY(q.exec(QStringLiteral("SELECT JMENO FROM RENT_NAME WHERE ID_VYP = 3 AND POLE = 1")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("O'Neill Příliš"));
        // A customer who is gone already: nothing to delete.
        QVERIFY(!customers->DeleteCustomer(Novak));
    }

    // ID 0 stands for no customer: a stray row with it is never "deleted" over the rentals of
    // typed-in customers.
    // Hostile texts through every free-text field of a new customer: stored exactly as the
    // fields show them, or refused with a message and the editor keeping what was typed.
    void hostileTextsThroughEveryField()
    {
        QSqlQuery highest(check());
        // The highest fixture ID marks where the hostile inserts start. forget deletes everything
        // above it, so each text is tried against the fixture rows alone.
        QVERIFY(highest.exec(QStringLiteral("SELECT MAX(ID) FROM CUSTOMERS")) && highest.next());
        const int fixtureRows = highest.value(0).toInt();
        int stored = 0, refused = 0;
        // The lambdas below tell TypeHostileTexts how to open a new editor, save it, tell whether
        // it saved, read the row it stored and map each free-text widget to its column.
        THostileWindow window;
        window.open = [&]() -> QWidget * {
            form = newForm();
            open(QStringLiteral("INSERT"));
            return form.get();
        };
        window.skip = [&](QWidget *) {
            // The discount and the two yearly overview combos take no free text, so they are left
            // out.
            return QList<QWidget *>{form->editSleva, form->comboAllCustomers, form->comboRok};
        };
        window.save = [&](QWidget *) { form->btnSaveClick(); };
        window.saved = [&](QWidget *) { return saved(); };
        window.savedRow = [&] {
            QSqlQuery query(check());
            // New customers take the highest ID plus one, so the latest save is the row with the
            // highest ID.
            query.exec(QStringLiteral("SELECT * FROM CUSTOMERS WHERE ID = (SELECT MAX(ID) FROM CUSTOMERS)"));
            query.next();
            return query.record();
        };
        window.columns = [&](QWidget *) {
            QHash<QWidget *, QString> columns = {
                {form->editJmeno, "JMENO"},          {form->editFirma, "FIRMA"},         {form->editIco, "ICO"},
                {form->editDic, "DIC"},              {form->editIcq, "ICQ"},             {form->editTel1, "TEL1"},
                {form->editTel2, "TEL2"},            {form->editTel3, "TEL3"},           {form->editEmail, "EMAIL"},
                {form->editWeb, "WEB"},              {form->editRodneCis, "RODNE_CIS"},  {form->editCisloOP, "CISLO_OP"},
                {form->editVystaveniOP, "VYDANO_OP"}, {form->editFUlice, "FA_ULICE"},    {form->editFCislo, "FA_CISLO"},
                {form->editFMesto, "FA_MESTO"},      {form->editFPsc, "FA_PSC"},         {form->richPoznamky, "POZNAMKY"}};
            for (int n = 0; n < 3; ++n) {
                columns.insert(form->editDUlice[n], QStringLiteral("DA%1_ULICE").arg(n + 1));
                columns.insert(form->editDCislo[n], QStringLiteral("DA%1_CISLO").arg(n + 1));
                columns.insert(form->editDMesto[n], QStringLiteral("DA%1_MESTO").arg(n + 1));
                columns.insert(form->editDPsc[n], QStringLiteral("DA%1_PSC").arg(n + 1));
            }
            return columns;
        };
        window.forget = [&] { ExecChecked(check(), QStringLiteral("DELETE FROM CUSTOMERS WHERE ID > ?"), {fixtureRows}); };
        const QStringList failures = TypeHostileTexts(window, *dialogs, stored, refused);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        // Most of the texts must make it into the database; a run where nearly everything is
        // refused fails here.
        QVERIFY(stored > 50);
        qInfo("customer editor: %d texts stored as typed, %d refused with a message", stored, refused);
    }

    void deleteOfNoCustomerTouchesNothing()
    {
        // A stray customer row with ID 0, and Firma's rental moved to ID 0 with a typed-in name.
        exec(QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, ID_TYP) VALUES (0, 'Nikdo', 1)"));
        exec(QStringLiteral("UPDATE RENT SET ID_ZAK = 0, ZAK_JMENO = 'Ručně' WHERE ID = 6"));
        // DeleteCustomer(0) returns false and changes neither the rental's name nor the stray row.
        QVERIFY(!customers->DeleteCustomer(0));
        QCOMPARE(row(QStringLiteral("RENT"), 6).value("ZAK_JMENO").toString(), QStringLiteral("Ručně"));
        QCOMPARE(row(QStringLiteral("CUSTOMERS"), 0).value("JMENO").toString(), QStringLiteral("Nikdo"));
    }

    void deleteThatFailsAtTheEndChangesNothing()
    {
        exec(QStringLiteral("CREATE EXCEPTION E_INJECTED 'injected failure'"));
        // The exception fires when the customer row itself is deleted, after any copying into the
        // rentals has happened.
        exec(QStringLiteral("CREATE TRIGGER CUSTOMERS_FAIL FOR CUSTOMERS ACTIVE BEFORE DELETE POSITION 5 AS "
                            "BEGIN EXCEPTION E_INJECTED; END"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, customers->DeleteCustomer(Novak));
        QCOMPARE(row(QStringLiteral("CUSTOMERS"), Novak).value("JMENO").toString(), QStringLiteral("Jan Novák"));
        // Rentals 1 to 5 still point at Novák and have no copied name. The copying was rolled back
        // together with the failed delete.
        for (int id : {1, 2, 3, 4, 5}) {
            const QSqlRecord rental = row(QStringLiteral("RENT"), id);
            QCOMPARE(rental.value("ID_ZAK").toInt(), int(Novak));
            QCOMPARE(rental.value("ZAK_JMENO").toString(), QString());
        }
        // The program goes on working on the same connection.
        open(QStringLiteral("EDIT"), Novak);
        form->editJmeno->setText(QStringLiteral("Jan"));
        form->btnSaveClick();
        QVERIFY(saved());
    }
};

// Provides main() for this test class. The moc include is needed because the class with Q_OBJECT
// is declared in this .cpp file.
QTEST_MAIN(TestZakaznik)
#include "tst_zakaznik.moc"
