// The goods item editor against a real database: a new item and what it stores, the
// whole-number fields, text limits, control-date colours, codes beyond the lists, the
// photo, the rental history with its counts, the monthly overview with its comparison,
// and the ways the program opens the editor.
#include "app/clock.h"
#include "fixture.h"
#include "rentalsfixture.h"
#include "hostile.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "shell/main.h"
#include "app/searchcombo.h"
#include "app/textlimit.h"
#include "data/datm_zakaznik.h"
#include "data/datmod_vypujka.h"
#include "data/datmod_znozi.h"
#include "goods/imagepreview.h"
#include "goods/monthplanner.h"
#include "goods/zbozi.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {
// IDs of the four items insertRows writes. Kajak is the highest, so a new item is expected to get
// Kajak + 1 (5), and Kajak + 2 when the first ID is taken by another row.
enum Goods { Kolo = 1, Stan = 2, Helma = 3, Kajak = 4 };
// The fixture's rentals lie in this year's spring and the tests compare the overview's years:
// a fixed day in the middle of a year, whatever day the tests run on.
const QDateTime fixedDay(QDate(2027, 6, 15), QTime(10, 0));
// Gives 2027. Rentals, reservations and the overview's expected current year are all built from
// this value, so they agree with each other whatever the real date is.
const int thisYear = fixedDay.date().year();
} // namespace

// Each test runs between init and cleanup, so it starts from the rows insertRows writes and a
// freshly made editor. TRentalsFixture supplies env, module, dialogs, exec, row and count, which
// are used throughout.
class TestZbozi : public QObject, private TRentalsFixture
{
    Q_OBJECT

    const TFixedClock clock{fixedDay};
    // The editor under test. Assigning a new one from newForm destroys the previous editor, which
    // lets a test open a stored item again from scratch.
    std::unique_ptr<Tfrm_good> form;

    // Writes the frmGood section that newForm loads through Jazyk, so the messages and captions
    // the tests expect come from here. Placeholders are filled by the editor: STR_WHOLE_NUMBER
    // with "Price 1", "2147483647" and "12a" gives "Price 1 takes 0 to 2147483647, not 12a". The
    // expected texts show that the caption's trailing colon is dropped.
    void writeLanguageFile()
    {
        // The lng folder may not exist in a fresh home, and the ini file is written inside it.
        QDir().mkpath(env->home() + QStringLiteral("lng"));
        TIniFile ini(env->home() + QStringLiteral("lng/test.ini"));
        const std::pair<const char *, const char *> texts[] = {
            {"Cena1", "Price 1:"}, {"Zaloha", "Deposit:"}, {"RokVyroby", "Year:"},
            {"STR_NOFILL", "no name"}, {"STR_WHOLE_NUMBER", "%s takes 0 to %s, not %s"},
            {"STR_FOTO_LONG", "path %s longer than %d"}, {"STR_FOTO_FORMAT", "%s is no picture"},
            {"STR_GOOD_NOT_FOUND", "item gone"}, {"STR_ERROR", "not saved"}, {"BezFotky", "no photo"},
            {"VypujckyPujcene", "out (%d)"}, {"VypujckyVracene", "returned (%d)"}, {"PocetRezerv", "%d reservations"},
            {"Zadny", "none"}, {"Vypujcene", "Rented"}};
        for (const auto &[key, text] : texts)
            ini.WriteString(QStringLiteral("frmGood"), QLatin1String(key), QString::fromUtf8(text));
        // Writes the collected entries to the file before any editor loads the language.
        ini.UpdateFile();
    }

    // Empties the six tables, then writes 3 types, 2 states, 4 items, 6 rental slots, 4 rentals
    // and 2 reservations. Every count and month the history and overview tests expect is traced
    // from these rows.
    void insertRows()
    {
        for (const char *table : {"TYPE_GOOD", "STATE_GOOD", "GOODS", "RENT", "RENT_GOOD", "RESERVE"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Type IDs 1 to 3 give comboTyp its three entries and make Stan's type 7 fall outside the
        // list.
        for (const auto &[id, name] : {std::pair{1, "Kola"}, {2, "Stany"}, {3, "Lodě"}})
            exec(QStringLiteral("INSERT INTO TYPE_GOOD (ID, TYP) VALUES (?, ?)"), {id, QString::fromUtf8(name)});
        for (const auto &[id, name] : {std::pair{1, "OK"}, {2, "Servis"}})
            exec(QStringLiteral("INSERT INTO STATE_GOOD (ID, STAV) VALUES (?, ?)"), {id, QString::fromUtf8(name)});
        // Every item gets prices 100/150/400, deposit 1000, year 2019 and FOTO '-', the value the
        // tests treat as no photo. The placeholders take ID, name, code, type, state, PUJCENI, the
        // two rental dates, reservations, rental count and earnings, in that order.
        const QString item = QStringLiteral(
            "INSERT INTO GOODS (ID, NAZEV, KOD1, ID_TYP, ID_STAV, CENA1, CENA2, CENA3, ZALOHA, ROK_PORIZENI, PUJCENI, "
            "PUJCENO_OD, PUJCENO_DO, REZERVACE, POCET_PUJC, VYDELANO, FOTO) VALUES (?, ?, ?, ?, ?, 100, 150, 400, 1000, "
            "2019, ?, ?, ?, ?, ?, ?, '-')");
        // A null value of date-time type, so the unused rental date columns are bound as typed
        // nulls.
        const QVariant noDate(QMetaType(QMetaType::QDateTime));
        // Kolo: type 1, state 1, not out (PUJCENI 0), 3 rentals, 500 earned.
        exec(item, {Kolo, QStringLiteral("Kolo"), QStringLiteral("K-1"), 1, 1, 0, noDate, noDate, 0, 3, 500.0});
        // Stan: type 7 lies beyond the three types; state 2 is the second state entry. Used by
        // codeBeyondTheListOpensOnTheFirst.
        exec(item, {Stan, QStringLiteral("Stan"), QStringLiteral("S-1"), 7, 2, 0, noDate, noDate, 0, 0, 0.0});
        // Helma is out (PUJCENI 1, from 1 to 3 April) and has REZERVACE 2, matching its two
        // RESERVE rows. editWritesOnlyTheItemsOwnFields checks that a save leaves all these
        // counters alone.
        exec(item, {Helma, QStringLiteral("Helma"), QStringLiteral("H-1"), 1, 1, 1,
                    QDateTime(QDate(thisYear, 4, 1), QTime(9, 0)), QDateTime(QDate(thisYear, 4, 3), QTime(17, 0)), 2, 5,
                    900.0});
        // Kajak has Czech letters in name and code and PUJCENI -1, the same start value a newly
        // saved item gets. The search for "sarka" has to find it without the diacritics.
        exec(item, {Kajak, QStringLiteral("Šárka kajak"), QStringLiteral("Č-7"), 3, 1, -1, noDate, noDate, 0, 0, 0.0});

        // Kolo: returned in 2019 holding it in slots 1 and 3, returned this March with Helma,
        // and out now; Helma alone returned this March once more.
        const QString slot = QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1) VALUES (?, ?, 0)");
        // Slots 1, 2, 3 and 5 hold Kolo; slots 4 and 6 hold Helma.
        for (const auto &[id, goodsId] : {std::pair{1, Kolo}, {2, Kolo}, {3, Kolo}, {4, Helma}, {5, Kolo}, {6, Helma}})
            exec(slot, {id, goodsId});
        // ID_ZBOZI1..3 point at RENT_GOOD slot IDs, and 0 fills a column with no slot. STAV_PUJC
        // is 0 for the returned rentals and 1 for the one still out, as the history counts below
        // show.
        const QString rent = QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, "
                                            "ID_ZBOZI1, ID_ZBOZI2, ID_ZBOZI3) VALUES (?, ?, ?, ?, ?, 100, ?, ?, ?)");
        // Rental 101 uses slots 1 and 2, both Kolo, so Kolo's history must show it once, not
        // twice.
        exec(rent, {1, 101, 0, QDateTime(QDate(2019, 3, 8), QTime(9, 0)), QDateTime(QDate(2019, 3, 10), QTime(9, 0)), 1, 0, 2});
        // Rental 102 uses slot 3 (Kolo) and slot 4 (Helma): returned this March by both.
        exec(rent, {2, 102, 0, QDateTime(QDate(thisYear, 3, 14), QTime(9, 0)), QDateTime(QDate(thisYear, 3, 15), QTime(9, 0)),
                    3, 4, 0});
        // Rental 103, slot 5 (Kolo), is still out. That gives Kolo "out (1)" next to "returned
        // (2)" from 101 and 102.
        exec(rent, {3, 103, 1, QDateTime(QDate(thisYear, 1, 2), QTime(9, 0)), QDateTime(QDate(thisYear, 1, 3), QTime(9, 0)),
                    5, 0, 0});
        // Rental 104, slot 6, is Helma's second March return. Helma therefore has 2 March rentals
        // against Kolo's 1.
        exec(rent, {4, 104, 0, QDateTime(QDate(thisYear, 3, 20), QTime(9, 0)), QDateTime(QDate(thisYear, 3, 21), QTime(9, 0)),
                    6, 0, 0});

        // Two April reservations for Helma, matching its REZERVACE counter of 2.
        const QString reservation = QStringLiteral("INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, VLASTNIK, TEXT, ID_ZBOZI) "
                                                   "VALUES (?, ?, ?, ?, '', ?)");
        exec(reservation, {1, QDateTime(QDate(thisYear, 4, 10), QTime(8, 0)), QDateTime(QDate(thisYear, 4, 12), QTime(18, 0)),
                           QStringLiteral("Novák"), Helma});
        exec(reservation, {2, QDateTime(QDate(thisYear, 4, 20), QTime(8, 0)), QDateTime(QDate(thisYear, 4, 21), QTime(18, 0)),
                           QStringLiteral("Čermák"), Helma});
    }

    // RunModal is replaced so every dialog the editor would run modally returns Rejected at once
    // instead of waiting for a user. Tests that must see which dialog opened replace it again.
    std::unique_ptr<Tfrm_good> newForm()
    {
        auto editor = std::make_unique<Tfrm_good>();
        editor->RunModal = [](QDialog &) { return int(QDialog::Rejected); };
        editor->Jazyk(QStringLiteral("test.ini"));
        return editor;
    }

    // The result is reset to Rejected so saved() reports only a save made after this call.
    // FormActivate returns false when the item cannot be loaded; the QVERIFY then records a
    // failure. itemGoneMeanwhile calls FormActivate directly because it expects false.
    void open(const QString &mode, int id = 0)
    {
        form->Rezim = mode;
        form->IdZbozi = id;
        form->setResult(QDialog::Rejected);
        QVERIFY(form->FormActivate());
    }

    // True only when the dialog's result has become Accepted, which the tests read as a successful
    // save.
    bool saved() const { return form->result() == QDialog::Accepted; }

    // The query model fetches rows in batches. Fetching everything first keeps rowCount from
    // stopping at the first batch.
    int historyRows()
    {
        while (form->IBQVypujckyZbozi->canFetchMore())
            form->IBQVypujckyZbozi->fetchMore();
        return form->IBQVypujckyZbozi->rowCount();
    }

    // Writes a 40×20 dark green image in the given format into the test home. qFatal stops the
    // whole run if the image cannot be written, because no photo test could run without it.
    QString picture(const char *format)
    {
        const QString path = env->home() + QStringLiteral("foto.") + QLatin1String(format);
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        if (!image.save(path, format))
            qFatal("cannot write %s", format);
        return path;
    }

private slots:
    // The editor is made last so that it loads test.ini, written just before it. RemindDays 14 is
    // the "N" of the control date colour rows.
    void init()
    {
        startModules();
        // Saving needs a logged-in user while the settings require a login.
        Settings.User = {QStringLiteral("admin"), 1};
        insertRows();
        QVERIFY(ConnectAsProgram(*module));
        writeLanguageFile();
        Settings.RemindDays = 14;
        form = newForm();
    }

    // The editor is destroyed first, while the modules it was built on still exist.
    void cleanup()
    {
        form.reset();
        stopModules();
    }

    // ------------------------------------------------------------ a new item

    void newItemStartsEmptyAndStoresItsStartValues()
    {
        // INSERT mode with no ID.
        open(QStringLiteral("INSERT"));
        QVERIFY(form->editNazev->text().isEmpty());
        QVERIFY(form->editCena1->text().isEmpty());
        // One entry per TYPE_GOOD row; the first entry is preselected for a new item.
        QCOMPARE(form->comboTyp->count(), 3);
        QCOMPARE(form->comboTyp->currentIndex(), 0);
        QCOMPARE(form->comboStav->currentIndex(), 0);
        // A new item's control dates default to Today() plus 365 days. They are stored as midnight
        // of that day.
        const QDate inYear = Today().addDays(365);
        QCOMPARE(form->dateKontrola1->date(), inYear);
        QCOMPARE(form->dateKontrola2->date(), inYear);
        // "-" is the no-photo value, and it is also what gets stored below.
        QCOMPARE(form->lblCesta->text(), QStringLiteral("-"));
        QVERIFY(!form->FotoZobrazena());
        // Tabs 2 to 4 stay hidden for a new item. viewModesChangeNothing shows they are visible
        // for a stored one.
        for (int tab = 2; tab <= 4; ++tab)
            QVERIFY(!form->PageControl->isTabVisible(tab));
        QVERIFY(form->btnSave->isEnabled());

        // Texts with quotes, SQL punctuation and Czech letters go in as typed.
        const QString name = QStringLiteral("O'Neill \"x\"; --");
        // Quotes, a semicolon and a comment marker must come back from the database character for
        // character.
        form->editNazev->setText(name);
        form->editPopis->setText(QStringLiteral("Příliš žluťoučký kůň"));
        form->editKod1->setText(QStringLiteral("Č-9"));
        form->comboTyp->setCurrentIndex(2);
        form->comboStav->setCurrentIndex(1);
        form->editCena1->setText(QStringLiteral("120"));
        // The space inside "1 500" is accepted; the value is stored as 1500 and shown back without
        // the space.
        form->editZaloha->setText(QStringLiteral("1 500"));
        form->editRokVyroby->setText(QStringLiteral("2021"));
        form->editKontrola1->setPlainText(QStringLiteral("STK"));
        form->richPoznamky->setPlainText(QStringLiteral("první řádek\ndruhý řádek"));
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());

        // One above the highest existing ID: Kajak 4 gives 5.
        QCOMPARE(form->IdZbozi, Kajak + 1);
        const QSqlRecord item = row(QStringLiteral("GOODS"), Kajak + 1);
        QCOMPARE(item.value("NAZEV").toString(), name);
        QCOMPARE(item.value("POPIS").toString(), QStringLiteral("Příliš žluťoučký kůň"));
        QCOMPARE(item.value("KOD1").toString(), QStringLiteral("Č-9"));
        QCOMPARE(item.value("KOD2").toString(), QString());
        QCOMPARE(item.value("ID_TYP").toInt(), 3);
        QCOMPARE(item.value("ID_STAV").toInt(), 2);
        QCOMPARE(item.value("CENA1").toInt(), 120);
        QCOMPARE(item.value("ZALOHA").toInt(), 1500);
        QCOMPARE(item.value("ROK_PORIZENI").toInt(), 2021);
        QCOMPARE(item.value("KONTROLA1").toDateTime(), QDateTime(inYear, QTime(0, 0)));
        QCOMPARE(item.value("KONTROLA2").toDateTime(), QDateTime(inYear, QTime(0, 0)));
        QCOMPARE(item.value("KONTROLA1_POPIS").toString(), QStringLiteral("STK"));
        // The editor's "\n" is stored as CR LF and turned back into "\n" when the item is
        // reopened.
        QCOMPARE(item.value("POZNAMKY").toString(), QStringLiteral("první řádek\r\ndruhý řádek"));
        QCOMPARE(item.value("FOTO").toString(), QStringLiteral("-"));
        // The start values of an item never rented.
        QCOMPARE(item.value("PUJCENI").toInt(), -1);
        QCOMPARE(item.value("REZERVACE").toInt(), 0);
        QCOMPARE(item.value("POCET_PUJC").toInt(), 0);
        QCOMPARE(item.value("VYDELANO").toDouble(), 0.0);
        QVERIFY(item.value("PUJCENO_OD").isNull());

        // Opened again it shows what was stored.
        form = newForm();
        open(QStringLiteral("EDIT"), Kajak + 1);
        QCOMPARE(form->editNazev->text(), name);
        QCOMPARE(form->richPoznamky->toPlainText(), QStringLiteral("první řádek\ndruhý řádek"));
        QCOMPARE(form->comboTyp->currentIndex(), 2);
        // Shown back as stored, without the space that was typed.
        QCOMPARE(form->editZaloha->text(), QStringLiteral("1500"));
    }

    void emptyPricesAreStoredAsZero()
    {
        // Only the name is filled, so every numeric field is left empty.
        open(QStringLiteral("INSERT"));
        form->editNazev->setText(QStringLiteral("Bez cen"));
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());
        const QSqlRecord item = row(QStringLiteral("GOODS"), form->IdZbozi);
        // Empty numeric fields become 0, not NULL. The loop also checks ROK_PORIZENI.
        for (const char *column : {"CENA1", "CENA2", "CENA3", "ZALOHA", "ROK_PORIZENI"}) {
            QVERIFY2(!item.value(column).isNull(), column);
            QCOMPARE(item.value(column).toInt(), 0);
        }
    }

    void nameIsRequired()
    {
        open(QStringLiteral("INSERT"));
        // A name of spaces only counts as no name.
        form->editNazev->setText(QStringLiteral("   "));
        form->editCena1->setText(QStringLiteral("55"));
        // Comparing the row count before and after proves no row was written.
        const int before = count(QStringLiteral("GOODS"));
        form->btnSaveClick();
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("no name")});
        QVERIFY(!saved());
        QCOMPARE(count(QStringLiteral("GOODS")), before);
        // The refused save leaves the typed price in place.
        QCOMPARE(form->editCena1->text(), QStringLiteral("55"));
    }

    // Pasted text is not a whole number: a message names the field, nothing is written and
    // the window keeps what was typed.
    void wholeNumbersOnly_data()
    {
        // Each row names the edit by its objectName, which findChild matches, together with the
        // pasted text and the exact refusal.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // 2147483647 is the largest 32-bit signed integer; the year's bound is 9999 instead.
        QTest::newRow("letters in a price") << "editCena1" << "12a" << "Price 1 takes 0 to 2147483647, not 12a";
        QTest::newRow("decimals in the deposit") << "editZaloha" << "1,5" << "Deposit takes 0 to 2147483647, not 1,5";
        QTest::newRow("a negative price") << "editCena1" << "-3" << "Price 1 takes 0 to 2147483647, not -3";
        QTest::newRow("a price beyond the column") << "editCena1" << "99999999999"
                                                   << "Price 1 takes 0 to 2147483647, not 99999999999";
        QTest::newRow("a year of five digits") << "editRokVyroby" << "20245" << "Year takes 0 to 9999, not 20245";
    }
    void wholeNumbersOnly()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        open(QStringLiteral("EDIT"), Kolo);
        // Found by objectName, so the data rows must use the editor's own object names.
        auto *edit = form->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        // Typing lets only digits in; pasting puts in any text.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("1x2"));
        QCOMPARE(edit->text(), QStringLiteral("12"));
        edit->selectAll();
        edit->insert(text);
        QCOMPARE(edit->text(), text);
        form->editNazev->setText(QStringLiteral("Kolo nové"));
        form->btnSaveClick();
        // QTEST compares the first message shown with the row's "message" column.
        QTEST(dialogs->texts.value(0), "message");
        // The refusal is a plain message, not an error.
        QVERIFY(dialogs->errors.isEmpty());
        QVERIFY(!saved());
        // The stored name is still the old one, so nothing from the typed changes reached the
        // database.
        QCOMPARE(row(QStringLiteral("GOODS"), Kolo).value("NAZEV").toString(), QStringLiteral("Kolo"));
        QCOMPARE(edit->text(), text);
        QCOMPARE(form->editNazev->text(), QStringLiteral("Kolo nové"));
    }

    // Texts fit their columns: a longest text is stored whole, more is not taken.
    void textsFitTheirColumns()
    {
        // Each insert overshoots its field's limit to show that the extra characters are cut at
        // typing time. The stored row then shows exactly the limit.
        open(QStringLiteral("INSERT"));
        form->editNazev->insert(QString(40, QLatin1Char('N')));
        // 40 Ns become NazevMax characters; the stored value below shows that is 32.
        QCOMPARE(form->editNazev->text().size(), TZboziUdaje::NazevMax);
        // 300 "ž" characters are cut to PopisMax (256). A multi-byte letter still counts as one
        // character.
        form->editPopis->insert(QString(300, QChar(0x17E))); // ž
        QCOMPARE(form->editPopis->text().size(), TZboziUdaje::PopisMax);
        form->editKod1->insert(QString(40, QLatin1Char('1')));
        form->editKod2->insert(QString(40, QLatin1Char('2')));
        form->editKontrola1->setPlainText(QString(70, QLatin1Char('k')));
        QCOMPARE(form->editKontrola1->toPlainText().size(), TZboziUdaje::KontrolaPopisMax);
        // Line breaks are stored as two characters.
        QString notes;
        for (int i = 0; i < 300; ++i)
            notes += QStringLiteral("ab\n");
        form->richPoznamky->setPlainText(notes);
        QVERIFY(StoredLines(form->richPoznamky->toPlainText()).size() <= TZboziUdaje::PoznamkyMax);
        QVERIFY(StoredLines(form->richPoznamky->toPlainText()).size() >= TZboziUdaje::PoznamkyMax - 1);
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());
        const QSqlRecord item = row(QStringLiteral("GOODS"), form->IdZbozi);
        // Stored whole at its limit of 32.
        QCOMPARE(item.value("NAZEV").toString(), QString(32, QLatin1Char('N')));
        QCOMPARE(item.value("POPIS").toString(), QString(256, QChar(0x17E)));
        QCOMPARE(item.value("KOD2").toString(), QString(32, QLatin1Char('2')));
        QCOMPARE(item.value("POZNAMKY").toString(), StoredLines(form->richPoznamky->toPlainText()));
    }

    // ------------------------------------------------------------ editing and viewing

    void editWritesOnlyTheItemsOwnFields()
    {
        // Helma is out, so the rental state loaded into Pujceni reports it as rented.
        open(QStringLiteral("EDIT"), Helma);
        QCOMPARE(form->editNazev->text(), QStringLiteral("Helma"));
        QCOMPARE(form->editCena3->text(), QStringLiteral("400"));
        QCOMPARE(form->editRokVyroby->text(), QStringLiteral("2019"));
        QVERIFY(form->Pujceni.Pujceno);
        form->editNazev->setText(QStringLiteral("Helma L"));
        form->editCena2->setText(QStringLiteral("160"));
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());
        const QSqlRecord item = row(QStringLiteral("GOODS"), Helma);
        QCOMPARE(item.value("NAZEV").toString(), QStringLiteral("Helma L"));
        QCOMPARE(item.value("CENA2").toInt(), 160);
        // The rental and reservation counters stay as the rentals and reservations left them.
        QCOMPARE(item.value("PUJCENI").toInt(), 1);
        QCOMPARE(item.value("REZERVACE").toInt(), 2);
        QCOMPARE(item.value("POCET_PUJC").toInt(), 5);
        QCOMPARE(item.value("VYDELANO").toDouble(), 900.0);
        QCOMPARE(item.value("PUJCENO_OD").toDateTime(), QDateTime(QDate(thisYear, 4, 1), QTime(9, 0)));
        // No control date stays no control date.
        QVERIFY(item.value("KONTROLA1").isNull());
    }

    // The two view modes must show Helma without letting anything change; EDIT is the contrasting
    // row.
    void viewModesChangeNothing_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("editable");
        QTest::newRow("SHOW") << "SHOW" << false;
        QTest::newRow("SHOW_ZVYPUJCEK") << "SHOW_ZVYPUJCEK" << false;
        QTest::newRow("EDIT") << "EDIT" << true;
    }
    // Each listed control's enabled state must match the mode. Memos stay enabled but read-only,
    // so they can still be scrolled.
    void viewModesChangeNothing()
    {
        QFETCH(QString, mode);
        QFETCH(bool, editable);
        open(mode, Helma);
        QCOMPARE(form->editNazev->text(), QStringLiteral("Helma"));
        for (QWidget *control : QList<QWidget *>{form->editNazev, form->comboTyp, form->editCena1, form->dateKontrola1,
                                                 form->btnFotoAdd, form->btnFotoClear, form->btnSave,
                                                 form->btnNewRezerv, form->btnEditRezerv, form->btnDelRezerv})
            QCOMPARE(control->isEnabled(), editable);
        // Notes are read, and scrolled, but not changed.
        for (QPlainTextEdit *memo : {form->richPoznamky, form->editKontrola1, form->editKontrola2}) {
            QVERIFY(memo->isEnabled());
            QCOMPARE(memo->isReadOnly(), !editable);
        }
        // For a stored item the history and overview tabs are visible in every mode.
        for (int tab = 2; tab <= 4; ++tab)
            QVERIFY(form->PageControl->isTabVisible(tab));
        // A save click in a view mode must not save. In EDIT either outcome passes, since nothing
        // was changed.
        form->btnSaveClick();
        QVERIFY(!saved() || editable);
    }

    // There is no item 99. FormActivate refuses with "item gone", so the test calls it directly
    // instead of using open().
    void itemGoneMeanwhile()
    {
        form->Rezim = QStringLiteral("SHOW_ZVYPUJCEK");
        form->IdZbozi = 99;
        QVERIFY(!form->FormActivate());
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("item gone")});
    }

    void codeBeyondTheListOpensOnTheFirst()
    {
        // Stan's type 7 matches no entry and opens on the first, "Kola". State 2 opens on index 1.
        open(QStringLiteral("EDIT"), Stan); // type 7 of 3, state 2
        QCOMPARE(form->comboTyp->currentIndex(), 0);
        QCOMPARE(form->comboTyp->currentText(), QStringLiteral("Kola"));
        QCOMPARE(form->comboStav->currentIndex(), 1);
    }

    // ------------------------------------------------------------ control dates

    void controlDateColours_data()
    {
        // Against RemindDays 14: a date up to today is red, one from tomorrow to 14 days ahead is
        // orange, and 15 days ahead is white.
        QTest::addColumn<int>("daysAhead");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("yesterday") << -1 << QColor(255, 0, 0);
        QTest::newRow("today") << 0 << QColor(255, 0, 0);
        QTest::newRow("tomorrow") << 1 << QColor(253, 134, 62);
        QTest::newRow("N days ahead") << 14 << QColor(253, 134, 62);
        QTest::newRow("N + 1 days ahead") << 15 << QColor(Qt::white);
    }
    void controlDateColours()
    {
        QFETCH(int, daysAhead);
        QFETCH(QColor, colour);
        // Only the date decides the colour. Times of 00:00:01 and 23:59 on the same day give the
        // same result.
        const QDate date = Today().addDays(daysAhead);
        // Any time of the day but its first moment.
        QCOMPARE(BarvaKontroly(date, QDateTime(Today(), QTime(0, 0, 1)), 14), colour);
        QCOMPARE(BarvaKontroly(date, QDateTime(Today(), QTime(23, 59)), 14), colour);

        open(QStringLiteral("EDIT"), Kolo);
        // Setting a picker's date recolours its Base palette, so the colour follows edits and not
        // only loading.
        form->dateKontrola2->setDate(date);
        QCOMPARE(form->dateKontrola2->palette().color(QPalette::Base), colour);
        // The other picker has no date: white.
        QCOMPARE(form->dateKontrola1->palette().color(QPalette::Base), QColor(Qt::white));
        // An invalid date is white, whatever now is.
        QCOMPARE(BarvaKontroly(QDate(), Now(), 14), QColor(Qt::white));
    }

    // ------------------------------------------------------------ photo

    void pictureFormats_data()
    {
        // Qt Test pairs this with pictureFormats by name, so the test placed between them is not
        // affected.
        QTest::addColumn<QString>("format");
        QTest::newRow("JPEG") << "jpg";
        QTest::newRow("PNG") << "png";
        QTest::newRow("BMP") << "bmp";
    }
    // The large view opens at the picture's own size (a small one is not blown up), as far as
    // the screen has room, and its button closes it.
    void largeViewAtThePicturesSize()
    {
        // The images are written into a temporary folder that is removed when dir goes out of
        // scope.
        QTemporaryDir dir;
        const QString small = dir.filePath(QStringLiteral("malá.png")), large = dir.filePath(QStringLiteral("velká.png"));
        QVERIFY(QImage(200, 100, QImage::Format_RGB32).save(small));
        QVERIFY(QImage(3000, 2000, QImage::Format_RGB32).save(large));
        Tfrm_imagePreview preview;
        // The Czech language file gives the close button its caption.
        env->installLanguages();
        preview.Jazyk(QStringLiteral("czech.ini"));
        QCOMPARE(preview.btnStorno->text(), QStringLiteral("Zavřít"));
        QVERIFY(preview.NactiFoto(small));
        // The 200×100 picture is shown at 200×100, not scaled up.
        QCOMPARE(preview.imageZbozi->pixmap().size(), QSize(200, 100));

        // The window is limited to the screen's available area. The picture is scaled to fill its
        // label in one dimension, keeping its proportions.
        QVERIFY(preview.NactiFoto(large));
        const QRect screen = preview.screen()->availableGeometry();
        QVERIFY(preview.width() <= screen.width() && preview.height() <= screen.height());
        QVERIFY(preview.width() > 560 || preview.height() > 480); // larger than the window used to be
        const QSize shown = preview.imageZbozi->pixmap().size();
        const QSize room = preview.imageZbozi->size();
        QVERIFY2(shown.width() == room.width() || shown.height() == room.height(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(shown.width()).arg(shown.height()).arg(room.width()).arg(room.height())));

        // Once on screen, a picture that fits is shown at its own size, not at the size its
        // place had before the window was laid out.
        const QString medium = dir.filePath(QStringLiteral("střední.png"));
        // Half the screen in each dimension, so it fits once the window is laid out.
        QVERIFY(QImage(screen.width() / 2, screen.height() / 2, QImage::Format_RGB32).save(medium));
        Tfrm_imagePreview onScreen;
        QVERIFY(onScreen.NactiFoto(medium));
        onScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&onScreen));
        QCOMPARE(onScreen.imageZbozi->pixmap().size(), QSize(screen.width() / 2, screen.height() / 2));
    }

    // The queued file name is the answer given to the editor's file chooser.
    void pictureFormats()
    {
        QFETCH(QString, format);
        const QString path = picture(qPrintable(format));
        open(QStringLiteral("EDIT"), Kolo);
        dialogs->fileNames << path;
        form->btnFotoAddClick();
        verifyNothingShown();
        QCOMPARE(form->lblCesta->text(), path);
        QVERIFY(form->FotoZobrazena());
        // A click on the picture shows it large.
        QString shown;
        // Records the path the large view shows when the picture is clicked.
        form->RunModal = [&shown](QDialog &dialog) {
            if (auto *preview = qobject_cast<Tfrm_imagePreview *>(&dialog))
                shown = preview->lblCesta->text();
            return int(QDialog::Rejected);
        };
        form->imageZboziClick();
        QCOMPARE(shown, path);
        form->btnSaveClick();
        QVERIFY(saved());
        // FOTO stores the chosen path as it was chosen.
        QCOMPARE(row(QStringLiteral("GOODS"), Kolo).value("FOTO").toString(), path);
    }

    void removingThePhotoStoresADash()
    {
        // A real picture stored directly in GOODS, so the editor opens with a photo shown.
        const QString path = picture("png");
        exec(QStringLiteral("UPDATE GOODS SET FOTO=? WHERE ID=?"), {path, Kolo});
        // Refreshes the module after GOODS is changed directly, before the editor opens the item.
        module->RefreshData();
        open(QStringLiteral("EDIT"), Kolo);
        QVERIFY(form->FotoZobrazena());
        // Clearing restores "-" and the "no photo" caption; the file itself is not touched.
        form->btnFotoClearClick();
        QCOMPARE(form->lblCesta->text(), QStringLiteral("-"));
        QVERIFY(!form->FotoZobrazena());
        QCOMPARE(form->imageZbozi->text(), QStringLiteral("no photo"));
        form->btnSaveClick();
        QVERIFY(saved());
        QCOMPARE(row(QStringLiteral("GOODS"), Kolo).value("FOTO").toString(), QStringLiteral("-"));
    }

    void missingPhotoFileShowsNoPhoto()
    {
        // A path to a file that is never written.
        const QString gone = env->home() + QStringLiteral("smazaná.jpg");
        exec(QStringLiteral("UPDATE GOODS SET FOTO=? WHERE ID=?"), {gone, Kolo});
        module->RefreshData();
        open(QStringLiteral("SHOW"), Kolo);
        // No message is shown: the stored path is kept and the no-photo caption appears.
        verifyNothingShown();
        QCOMPARE(form->lblCesta->text(), gone);
        QVERIFY(!form->FotoZobrazena());
        QCOMPARE(form->imageZbozi->text(), QStringLiteral("no photo"));
    }

    void choosingAPhotoThatCannotBeStored()
    {
        open(QStringLiteral("EDIT"), Kolo);
        // Not a picture.
        const QString text = env->home() + QStringLiteral("poznámka.jpg");
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no picture");
        file.close();
        dialogs->fileNames << text;
        form->btnFotoAddClick();
        QCOMPARE(dialogs->texts, QStringList{text + QStringLiteral(" is no picture")});
        QCOMPARE(form->lblCesta->text(), QStringLiteral("-"));
        // A path longer than the column.
        dialogs->texts.clear();
        // Home plus 130 characters is longer than FOTO's 128, which the message names.
        const QString deep = env->home() + QString(130, QLatin1Char('d')) + QStringLiteral(".png");
        dialogs->fileNames << deep;
        form->btnFotoAddClick();
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("path %1 longer than 128").arg(deep)});
        QCOMPARE(form->lblCesta->text(), QStringLiteral("-"));
    }

    // ------------------------------------------------------------ rental history

    void historyCountsEachRentalOnce()
    {
        // Kolo has rentals 101 and 102 returned and 103 out, so the captions count 1 and 2.
        open(QStringLiteral("SHOW"), Kolo);
        // Both boxes start clear: no rows, while the captions count both.
        QVERIFY(!form->checkVypujcene->isChecked());
        QVERIFY(!form->checkVracene->isChecked());
        QCOMPARE(historyRows(), 0);
        QCOMPARE(form->checkVypujcene->text(), QStringLiteral("out (1)"));
        QCOMPARE(form->checkVracene->text(), QStringLiteral("returned (2)"));

        // Toggling a box alone does not requery; the tests call checkVypujceneClick after each
        // change.
        form->checkVracene->setChecked(true);
        form->checkVypujceneClick();
        // 101 and 102; 101 first in the default order by EVID_CISLO.
        QCOMPARE(historyRows(), 2); // the rental holding it in two slots once
        QCOMPARE(form->IBQVypujckyZbozi->Value(0, QStringLiteral("EVID_CISLO")).toInt(), 101);
        form->checkVypujcene->setChecked(true);
        form->checkVypujceneClick();
        QCOMPARE(historyRows(), 3);
        form->checkVracene->setChecked(false);
        form->checkVypujceneClick();
        // Out only: rental 103.
        QCOMPARE(historyRows(), 1);
        QCOMPARE(form->IBQVypujckyZbozi->Value(0, QStringLiteral("EVID_CISLO")).toInt(), 103);

        // Title clicks sort by the column, the same one again the other way.
        form->checkVracene->setChecked(true);
        form->checkVypujceneClick();
        const int evid = RentsColumnFields.indexOf(QStringLiteral("EVID_CISLO"));
        // The list was already sorted by EVID_CISLO ascending, so clicking it again turns it
        // descending and puts 103 first. A different column, PUJC_DO, starts ascending, which puts
        // 2019's rental 101 first.
        form->gridRentGoodTitleClick(evid);
        QVERIFY(form->HistorieSort.Desc);
        QCOMPARE(form->IBQVypujckyZbozi->Value(0, QStringLiteral("EVID_CISLO")).toInt(), 103);
        form->gridRentGoodTitleClick(RentsColumnFields.indexOf(QStringLiteral("PUJC_DO")));
        QVERIFY(!form->HistorieSort.Desc);
        QCOMPARE(form->IBQVypujckyZbozi->Value(0, QStringLiteral("EVID_CISLO")).toInt(), 101);

        // The same in the monthly overview: the 2019 rental once in March.
        form->PageControl->setCurrentIndex(4);
        // Years are stored as item data, so 2019 is found by its value.
        const int year2019 = form->comboRok->findData(2019);
        QVERIFY(year2019 >= 0);
        form->comboRok->setCurrentIndex(year2019);
        // Counts are indexed by month from 0, so [2] is March. StringGrid row 12 holds the year's
        // total.
        QCOMPARE(form->grpMesicni->Own.Counts[2], 1);
        QCOMPARE(form->StringGrid->item(2, 1)->text(), QStringLiteral("1"));
        QCOMPARE(form->StringGrid->item(12, 1)->text(), QStringLiteral("1"));
    }

    // ------------------------------------------------------------ monthly overview

    void yearsRunFromTheFirstYearWithData()
    {
        // Kolo's overview tab.
        open(QStringLiteral("SHOW"), Kolo);
        form->PageControl->setCurrentIndex(4);
        // Years start at the earliest rental year (2019) and run to thisYear: 2027 − 2019 + 1 = 9
        // entries, with the current year selected.
        QCOMPARE(form->comboRok->itemText(0), QStringLiteral("2019"));
        QCOMPARE(form->comboRok->currentText(), QString::number(thisYear));
        QCOMPARE(form->comboRok->count(), thisYear - 2019 + 1);
        // Data from the last century start the years at 2000.
        exec(QStringLiteral("UPDATE RENT SET PUJC_DO=? WHERE ID=1"), {QDateTime(QDate(1995, 5, 5), QTime(9, 0))});
        // A new editor and a refreshed module read the changed row.
        form = newForm();
        module->RefreshData();
        open(QStringLiteral("SHOW"), Kolo);
        form->PageControl->setCurrentIndex(4);
        QCOMPARE(form->comboRok->itemText(0), QStringLiteral("2000"));
        QCOMPARE(form->comboRok->currentText(), QString::number(thisYear));
    }

    void comparison()
    {
        // With nothing chosen, the comparison column is hidden and the comparison ID is 0.
        open(QStringLiteral("SHOW"), Kolo);
        form->PageControl->setCurrentIndex(4);
        QCOMPARE(form->grpMesicni->PorovnaniId, 0);
        QCOMPARE(form->comboAllGoods->currentText(), QStringLiteral("none"));
        QVERIFY(form->StringGrid->isColumnHidden(2));
        QCOMPARE(form->grpMesicni->Own.Counts[2], 1);

        // The combo offers every item, a code beyond the lists included.
        auto *list = form->comboAllGoods->model();
        // "none" plus all four items, Stan's unknown type included, sorted by name in column 1.
        QCOMPARE(list->rowCount(), 5);
        QCOMPARE(list->index(0, 1).data().toString(), QStringLiteral("none"));
        QStringList names;
        for (int r = 1; r < list->rowCount(); ++r)
            names << list->index(r, 1).data().toString();
        QCOMPARE(names, (QStringList{QStringLiteral("Helma"), QStringLiteral("Kolo"), QStringLiteral("Stan"),
                                     QStringLiteral("Šárka kajak")}));

        // Compared with itself every difference is 0.
        form->grpMesicni->PorovnaniNazev = QStringLiteral("Kolo");
        form->comboAllGoodsChange(Kolo);
        QVERIFY(!form->StringGrid->isColumnHidden(2));
        for (int month = 0; month < 12; ++month)
            QCOMPARE(form->StringGrid->item(month, 2)->text(),
                     QStringLiteral("%1  (0)").arg(form->grpMesicni->Own.Counts[month]));
        QCOMPARE(form->StringGrid->item(12, 2)->text(), QStringLiteral("1  (0)"));

        // Found by typing (no diacritics, or by code) and chosen from the hits.
        form->hledatPorovnani->Search(QStringLiteral("sarka"));
        QCOMPARE(form->hledatPorovnani->Hits()->rowCount(), 1);
        // A barcode in the second code finds its item as the first code does.
        exec(QStringLiteral("UPDATE GOODS SET KOD2='8594001234567' WHERE ID=?"), {Helma});
        module->RefreshData();
        form->hledatPorovnani->Search(QStringLiteral("8594001234567"));
        QCOMPARE(form->hledatPorovnani->Hits()->rowCount(), 1);
        QCOMPARE(form->hledatPorovnani->Hits()->item(0, 0)->text(), QStringLiteral("Helma"));
        // Lower-case "h-1" matches Helma's code H-1.
        form->hledatPorovnani->Search(QStringLiteral("h-1"));
        QCOMPARE(form->hledatPorovnani->Hits()->rowCount(), 1);
        // Choosing the hit sets the comparison ID and the combo text as the combo itself would.
        form->hledatPorovnani->Choose(0);
        QCOMPARE(form->grpMesicni->PorovnaniId, int(Helma));
        QCOMPARE(form->comboAllGoods->currentText(), QStringLiteral("Helma"));
        // Helma was returned twice in March, Kolo once: one more; no month has fewer.
        QCOMPARE(form->StringGrid->item(2, 2)->text(), QStringLiteral("2  (+1)"));
        // Only returned rentals are counted. Kolo's rental 103, out since January, leaves January
        // at 0, so the difference there is 0.
        QCOMPARE(form->StringGrid->item(0, 2)->text(), QStringLiteral("0  (0)"));
        QCOMPARE(form->StringGrid->item(12, 2)->text(), QStringLiteral("2  (+1)"));
        // PorovnaniText(own, other) shows other, then other − own with its sign: own 3 and other 1
        // give "1  (-2)".
        QCOMPARE(PorovnaniText(3, 1), QStringLiteral("1  (-2)"));

        // The list's first entry ends the comparison.
        emit form->comboAllGoods->activated(0);
        QCOMPARE(form->grpMesicni->PorovnaniId, 0);
        QVERIFY(form->StringGrid->isColumnHidden(2));
    }

    // ------------------------------------------------------------ the ways in

    void mainWindowOpensANewItem()
    {
        // Makes the main window use this editor, so its RunModal replacement sees the window
        // opening it.
        SetGoodsEditor(form.get());
        QStringList opened;
        form->RunModal = [&](QDialog &dialog) {
            // Records mode and ID only when the window runs this editor, ignoring any other
            // dialog.
            if (&dialog == form.get())
                opened << form->Rezim + QLatin1Char('/') + QString::number(form->IdZbozi);
            return int(QDialog::Rejected);
        };
        TTarnovka window({QStringLiteral("lormen")});
        window.SetConnectedState(true);
        QVERIFY(window.btnNoveZbozi->isEnabled());

        // A login is required and nobody is logged in: refused.
        LanguageString.STR_ONLYLOGIN = QStringLiteral("log in first");
        // With login required and user ID 0, the new-item action must refuse before opening the
        // editor.
        Settings.Users.RequireLogin = true;
        Settings.User.Id = 0;
        window.btnNoveZbozi->trigger();
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("log in first")});
        QVERIFY(opened.isEmpty());

        Settings.User.Id = 1;
        window.btnNoveZbozi->trigger();
        // A logged-in user opens the editor in INSERT mode with ID 0.
        QCOMPARE(opened, QStringList{QStringLiteral("INSERT/0")});
        // Clears the editor from the main window before cleanup destroys the form.
        SetGoodsEditor(nullptr);
    }

    // Hostile texts through every free-text field of a new item: stored exactly as typed,
    // or refused with a message and the editor keeping what was typed.
    void hostileTextsThroughEveryField()
    {
        // TypeHostileTexts drives the editor through these callbacks and counts each text as
        // stored or refused. Any other outcome it reports comes back in failures.
        int stored = 0, refused = 0;
        THostileWindow window;
        // Each attempt gets a new editor in INSERT mode, so earlier texts do not carry over.
        window.open = [&]() -> QWidget * {
            form = newForm();
            open(QStringLiteral("INSERT"));
            return form.get();
        };
        // Numeric fields and the overview combos are left out; they take no free text.
        window.skip = [&](QWidget *) {
            return QList<QWidget *>{form->editCena1, form->editCena2, form->editCena3, form->editZaloha,
                                    form->editRokVyroby, form->comboAllGoods, form->comboRok};
        };
        window.save = [&](QWidget *) { form->btnSaveClick(); };
        window.saved = [&](QWidget *) { return saved(); };
        // Reads the newest GOODS row through a separate "check" connection.
        window.savedRow = [&] {
            QSqlQuery query(env->connection(QStringLiteral("check")));
            query.exec(QStringLiteral("SELECT * FROM GOODS WHERE ID = (SELECT MAX(ID) FROM GOODS)"));
            query.next();
            return query.record();
        };
        // Maps each free-text field to the column its text must reach unchanged.
        window.columns = [&](QWidget *) -> QHash<QWidget *, QString> {
            return {{form->editNazev, "NAZEV"},
                    {form->editPopis, "POPIS"},
                    {form->editKod1, "KOD1"},
                    {form->editKod2, "KOD2"},
                    {form->editKontrola1, "KONTROLA1_POPIS"},
                    {form->editKontrola2, "KONTROLA2_POPIS"},
                    {form->richPoznamky, "POZNAMKY"}};
        };
        window.forget = [&] { exec(QStringLiteral("DELETE FROM GOODS WHERE ID > 100")); };
        const QStringList failures = TypeHostileTexts(window, *dialogs, stored, refused);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        // At least 51 texts must have been stored as typed, not only refused.
        QVERIFY(stored > 50);
        qInfo("goods editor: %d texts stored as typed, %d refused with a message", stored, refused);
    }

    // An autonomous transaction commits the trigger's 'Jinde' row on its own, with the ID our
    // insert carries. Our insert then clashes on that ID. NOT EXISTS makes the trigger act once,
    // so the retry succeeds.
    void newIdTakenMeanwhileIsTriedAgain()
    {
        // Another workstation saves an item with the ID ours is about to take, after our
        // snapshot began (once): our insert clashes and is tried again with a fresh ID.
        exec(QStringLiteral("CREATE TRIGGER GOODS_OTHER FOR GOODS ACTIVE BEFORE INSERT POSITION 5 AS BEGIN "
                            "IF (NEW.NAZEV <> 'Jinde' AND NOT EXISTS (SELECT 1 FROM GOODS WHERE NAZEV='Jinde')) THEN "
                            "IN AUTONOMOUS TRANSACTION DO INSERT INTO GOODS (ID, NAZEV) VALUES (NEW.ID, 'Jinde'); END"));
        open(QStringLiteral("INSERT"));
        form->editNazev->setText(QStringLiteral("Naše"));
        form->btnSaveClick();
        verifyNothingShown();
        QVERIFY(saved());
        // The other row keeps ID 5; ours is stored with 6 and the start value PUJCENI -1.
        QCOMPARE(row(QStringLiteral("GOODS"), Kajak + 1).value("NAZEV").toString(), QStringLiteral("Jinde"));
        QCOMPARE(form->IdZbozi, Kajak + 2);
        QCOMPARE(row(QStringLiteral("GOODS"), Kajak + 2).value("NAZEV").toString(), QStringLiteral("Naše"));
        QCOMPARE(row(QStringLiteral("GOODS"), Kajak + 2).value("PUJCENI").toInt(), -1);
    }
};

// The test class is declared in this .cpp, so its moc output is included at the end.
QTEST_MAIN(TestZbozi)
#include "tst_zbozi.moc"
