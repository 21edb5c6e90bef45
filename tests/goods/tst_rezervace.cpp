// Reservations against a real database: the period rules, the clash with the item's
// rental and with its other reservations, the count on the item changed with the
// reservation in one transaction, the list, its sorting and the month calendar.
#include "app/clock.h"
#include "fixture.h"
#include "rentalsfixture.h"
#include "hostile.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "app/searchcombo.h"
#include "app/textlimit.h"
#include "data/datm_zakaznik.h"
#include "data/datmod_vypujka.h"
#include "data/datmod_znozi.h"
#include "data/rezervace.h"
#include "goods/monthplanner.h"
#include "goods/rezerv.h"
#include "goods/zbozi.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
// IDs of the two GOODS rows that insertRows creates; they are also the ID_ZBOZI values of the
// fixture reservations.
enum Goods { Kolo = 1, Helma = 2 };
// IDs of the two RESERVE rows from insertRows, both on Kolo, so the first reservation a test
// writes is expected to get ID 3.
enum Reservation { Novak = 1, Cermak = 2 };
// Builds a local wall-clock time in 2030, so every fixture period falls in one year; for example,
// at(5, 10, 10) is 10 May 2030 10:00 and the minute defaults to 0.
QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2030, month, day), QTime(hour, minute));
}
// Helma is out from 1 May 9:00 until 3 May 17:00; Kolo is not out. Kolo is reserved
// 10 May 10:00 – 12 May 10:00 (Novák) and 20 May 8:00 – 21 May 18:00 (Čermák).
const QDateTime rentFrom = at(5, 1, 9), rentUntil = at(5, 3, 17);
} // namespace

// Members such as env, module, dialogs, exec, row, startModules and stopModules are used here
// without being declared in this class; each test gets a freshly started module and a reset
// database from init.
class TestRezervace : public QObject, private TRentalsFixture
{
    Q_OBJECT


    QSqlDatabase check() { return env->connection(QStringLiteral("check")); }

    // Reads the GOODS.REZERVACE counter of one item through the fixture's row lookup; the tests
    // compare it before and after a write to show that the counter moves with the reservation
    // rows.
    int rezervace(int goodsId) { return row(QStringLiteral("GOODS"), goodsId).value("REZERVACE").toInt(); }

    // Every reservation and every goods count, to compare before and after.
    QStringList dump()
    {
        QStringList rows;
        QSqlQuery query(check());
        // Ordered by ID, so two dumps compare equal only when the same rows hold the same values.
        query.exec(QStringLiteral("SELECT ID, OD_CAS, DO_CAS, VLASTNIK, TEXT, ID_ZBOZI FROM RESERVE ORDER BY ID"));
        while (query.next()) {
            QStringList values;
            // The bound of 6 matches the six columns selected above.
            for (int i = 0; i < 6; ++i)
                values << query.value(i).toString();
            rows << values.join('|');
        }
        // The goods counters are appended to the reservation rows, so a write that changed only
        // one of the two tables still makes the dump differ.
        query.exec(QStringLiteral("SELECT ID, REZERVACE FROM GOODS ORDER BY ID"));
        while (query.next())
            rows << QStringLiteral("GOODS %1: %2").arg(query.value(0).toInt()).arg(query.value(1).toInt());
        return rows;
    }

    // Writes a language file whose short, distinct texts let the tests compare messages exactly;
    // dialogs and the goods editor load it by calling Jazyk("test.ini"). The %s markers are filled
    // with the start date and time and the end date and time, for example "out 01.05.2030 09:00 -
    // 03.05.2030 17:00".
    void writeLanguageFile()
    {
        QDir().mkpath(env->home() + QStringLiteral("lng"));
        TIniFile ini(env->home() + QStringLiteral("lng/test.ini"));
        const std::pair<const char *, const char *> texts[] = {
            {"STR_NO_FILL", "for whom?"}, {"STR_WRONG_TIME", "inverted"}, {"STR_WRONG_TIME2", "reserved %s %s - %s %s"},
            {"STR_WRONG_TIME3", "rented"}, {"STR_PUJCENO_TIME", "out %s %s - %s %s"}, {"STR_IS_PUJCENO", "is out"},
            {"STR_NO_PUJCENO", "is in"}, {"STR_ERROR", "not written"}, {"STR_REZERV_DELETED", "reservation gone"},
            {"STR_GOOD_DELETED", "item gone"}};
        // One key per entry in the frmRezervation section, which the reservation dialog reads.
        for (const auto &[key, text] : texts)
            ini.WriteString(QStringLiteral("frmRezervation"), QLatin1String(key), QString::fromUtf8(text));
        // The goods editor's texts: the delete question, the error, the counter label with %d, the
        // calendar label for a rental and the list's holder column title.
        const std::pair<const char *, const char *> good[] = {
            {"STR_DEL_REZERV_TEXT", "delete it?"}, {"STR_DEL_REZERV_CAPT", "delete"}, {"STR_ERROR", "not written"},
            {"PocetRezerv", "%d reservations"}, {"Vypujcene", "Rented"}, {"gridRezervS3", "For"}};
        for (const auto &[key, text] : good)
            ini.WriteString(QStringLiteral("frmGood"), QLatin1String(key), QString::fromUtf8(text));
        // Called once, after all keys of both sections are set.
        ini.UpdateFile();
    }

    void insertRows()
    {
        // Clears the fixture tables first, so each test starts from the same rows whatever an
        // earlier test wrote.
        for (const char *table : {"TYPE_GOOD", "STATE_GOOD", "GOODS", "RESERVE", "CUSTOMERS", "TYPE_CUSTOMER"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        exec(QStringLiteral("INSERT INTO TYPE_GOOD (ID, TYP) VALUES (1, 'Kola')"));
        exec(QStringLiteral("INSERT INTO STATE_GOOD (ID, STAV) VALUES (1, 'OK')"));
        // A null QVariant of the QDateTime type, so PUJCENO_OD and PUJCENO_DO are bound as NULL
        // dates for the item that is not out.
        const QVariant noDate(QMetaType(QMetaType::QDateTime));
        const QString item = QStringLiteral("INSERT INTO GOODS (ID, NAZEV, ID_TYP, ID_STAV, PUJCENI, PUJCENO_OD, PUJCENO_DO, "
                                            "REZERVACE) VALUES (?, ?, 1, 1, ?, ?, ?, ?)");
        // Kolo has REZERVACE = 2, matching its two RESERVE rows; Helma is out (PUJCENI = 1) for
        // rentFrom–rentUntil and has no reservations.
        exec(item, {Kolo, QStringLiteral("Kolo"), 0, noDate, noDate, 2});
        exec(item, {Helma, QStringLiteral("Helma"), 1, rentFrom, rentUntil, 0});
        const QString reservation = QStringLiteral("INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, VLASTNIK, TEXT, ID_ZBOZI) "
                                                   "VALUES (?, ?, ?, ?, ?, ?)");
        // Both reservations are on Kolo; the Cermak row has an empty note, and the Novak row keeps
        // its note for the editing test.
        exec(reservation, {Novak, at(5, 10, 10), at(5, 12, 10), QStringLiteral("Novák"), QStringLiteral("stan"), Kolo});
        exec(reservation, {Cermak, at(5, 20, 8), at(5, 21, 18), QStringLiteral("Čermák"), QStringLiteral(""), Kolo});

        // Three customers cover the three display forms: company and name, name only, and company
        // only.
        exec(QStringLiteral("INSERT INTO TYPE_CUSTOMER (ID, TYP, SLEVA) VALUES (1, 'Běžný', 0)"));
        const QString customer = QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ICO, ID_TYP) VALUES (?, ?, ?, ?, 1)");
        exec(customer, {1, QStringLiteral("Jan Novák"), QStringLiteral("Alfa s.r.o."), QStringLiteral("111")});
        exec(customer, {2, QStringLiteral("Šárka Malá"), QStringLiteral(""), QStringLiteral("")});
        exec(customer, {3, QStringLiteral(""), QStringLiteral("Beta a.s."), QStringLiteral("333")});
    }

    // Opens the reservation dialog the way the program would. It sets the mode, item and
    // reservation, passes the item's rental when the lookup yields one, and returns nullptr when
    // FormActivate refuses, as it does for a reservation deleted meanwhile.
    std::unique_ptr<Tfrm_rezerv> newDialog(const QString &mode, int goodsId, int reservationId = 0)
    {
        auto dialog = std::make_unique<Tfrm_rezerv>();
        dialog->Jazyk(QStringLiteral("test.ini"));
        dialog->Rezim = mode;
        dialog->IdZbozi = goodsId;
        dialog->IdRezervace = reservationId;
        // Pujceni is set only when the lookup yields a value; otherwise it keeps its default,
        // which marks the item as not out.
        if (const auto rental = PujceniZbozi(goodsId))
            dialog->Pujceni = *rental;
        // Starting from Rejected means a save that refuses leaves result() different from
        // Accepted, which is what the tests check.
        dialog->setResult(QDialog::Rejected);
        if (!dialog->FormActivate())
            return nullptr;
        return dialog;
    }

    // Date and time are set on four separate editors; from and until are split into date() and
    // time() so the dialog sees exactly the given minute.
    void setPeriod(Tfrm_rezerv &dialog, const QDateTime &from, const QDateTime &until)
    {
        dialog.datumOd->setDate(from.date());
        dialog.casOd->setTime(from.time());
        dialog.datumDo->setDate(until.date());
        dialog.casDo->setTime(until.time());
    }

    // Saves a new reservation of the item for the period; returns whether it was written.
    bool reserve(int goodsId, const QDateTime &from, const QDateTime &until, const QString &owner = QStringLiteral("Zákazník"))
    {
        // The dialog is used without a null check, so this helper suits only items and new
        // reservations that FormActivate accepts.
        auto dialog = newDialog(QStringLiteral("INSERT"), goodsId);
        setPeriod(*dialog, from, until);
        // The default holder is non-empty, so the missing-holder check never refuses here and only
        // the period rules decide.
        dialog->comboVlastnik->setEditText(owner);
        dialog->btnSaveClick();
        // Accepted is the only result that counts as written; any refusal keeps the preset
        // Rejected.
        return dialog->result() == QDialog::Accepted;
    }

    // Creates a database exception and a BEFORE trigger on RESERVE for the given event (INSERT or
    // DELETE) that raises it, so that statement fails inside the program's write with "injected
    // failure" in the error details.
    void failReserveStatement(const QString &event)
    {
        exec(QStringLiteral("CREATE EXCEPTION E_INJECTED 'injected failure'"));
        exec(QStringLiteral("CREATE TRIGGER RESERVE_FAIL FOR RESERVE ACTIVE BEFORE %1 POSITION 5 AS BEGIN EXCEPTION E_INJECTED; END")
                 .arg(event));
    }

    // Opens the goods editor on one item in EDIT mode. RunModal is replaced so any modal window
    // the editor opens returns Rejected at once without being shown; addingFromTheEditor replaces
    // it again to drive the reservation dialog.
    std::unique_ptr<Tfrm_good> openEditor(int goodsId)
    {
        auto editor = std::make_unique<Tfrm_good>();
        editor->Jazyk(QStringLiteral("test.ini"));
        editor->RunModal = [](QDialog &) { return int(QDialog::Rejected); };
        editor->Rezim = QStringLiteral("EDIT");
        editor->IdZbozi = goodsId;
        if (!editor->FormActivate())
            return nullptr;
        return editor;
    }

    // Selects the reservation with this ID in the editor's list.
    void select(Tfrm_good &editor, int id)
    {
        // Scans every row of the list and puts the current index on the row whose ID matches;
        // column 1 is used because the ID column is hidden.
        for (int r = 0; r < editor.IBQRezervace->rowCount(); ++r)
            if (editor.IBQRezervace->Value(r, QStringLiteral("ID")).toInt() == id)
                editor.gridReserve->setCurrentIndex(editor.IBQRezervace->index(r, 1));
        // Confirms the editor reports that reservation as current; on a mismatch QCOMPARE records
        // the failure and returns from this helper.
        QCOMPARE(editor.AktualniRezervace(), id);
    }

private slots:
    // Runs before each test function: start the modules, set the user, reset the rows, connect,
    // then write the language file the dialogs load.
    void init()
    {
        startModules();
        // Saving needs a logged-in user while the settings require a login.
        Settings.User = {QStringLiteral("admin"), 1};
        insertRows();
        // The rows are already in place when the program's connection opens; QVERIFY stops the
        // test if connecting fails.
        QVERIFY(ConnectAsProgram(*module));
        writeLanguageFile();
    }

    void cleanup()
    {
        // Runs after each test function, so the next init starts from stopped modules.
        stopModules();
    }

    // ------------------------------------------------------------ the rules

    void periodRules_data()
    {
        // Each row is a period that is valid on its own, plus whether it overlaps the Novak
        // reservation and whether it clashes with Helma's rental.
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("until");
        QTest::addColumn<bool>("overlapsNovak"); // 10 May 10:00 – 12 May 10:00
        QTest::addColumn<bool>("clashesRental"); // 1 May 9:00 – 3 May 17:00, ends included
        QTest::newRow("equal") << at(5, 10, 10) << at(5, 12, 10) << true << false;
        QTest::newRow("inside") << at(5, 11, 8) << at(5, 11, 9) << true << false;
        QTest::newRow("around") << at(5, 9, 0) << at(5, 13, 0) << true << false;
        QTest::newRow("over the start") << at(5, 9, 0) << at(5, 10, 11) << true << false;
        QTest::newRow("over the end") << at(5, 12, 9) << at(5, 14, 0) << true << false;
        // Touching a reservation's end is not an overlap: the period 8 May 0:00–10 May 10:00 ends
        // exactly when Novak starts.
        QTest::newRow("ends as it starts") << at(5, 8, 0) << at(5, 10, 10) << false << false;
        QTest::newRow("starts as it ends") << at(5, 12, 10) << at(5, 13, 0) << false << false;
        // Touching the rental's end is a clash: starting at 3 May 17:00, the rental's last minute,
        // is expected to be refused.
        QTest::newRow("starts as the rental ends") << at(5, 3, 17) << at(5, 4, 0) << false << true;
        QTest::newRow("ends as the rental starts") << at(4, 30, 0) << at(5, 1, 9) << false << true;
        QTest::newRow("inside the rental") << at(5, 2, 0) << at(5, 2, 1) << false << true;
        // 1 April–1 June also covers 10–12 May, so both flags are true.
        QTest::newRow("around the rental") << at(4, 1, 0) << at(6, 1, 0) << true << true;
        // Starting at 17:01, one minute after the rental ends, no longer clashes, so the rental's
        // ends are included at minute resolution.
        QTest::newRow("a minute after the rental") << at(5, 3, 17, 1) << at(5, 4, 0) << false << false;
    }
    void periodRules()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, until);
        // Every row must be a valid period, while the reversed period and a zero-length one must
        // not be valid.
        QVERIFY(RezervaceObdobiPlatne(from, until));
        QTEST(RezervaceSePrekryvaji(from, until, at(5, 10, 10), at(5, 12, 10)), "overlapsNovak");
        // The same check with the arguments swapped expects the same answer, so overlap is
        // required to be symmetric.
        QTEST(RezervaceSePrekryvaji(at(5, 10, 10), at(5, 12, 10), from, until), "overlapsNovak");
        // A rental flagged as out with the fixture period decides the clash; a default TPujceni,
        // an item that is in, never clashes.
        QTEST(RezervaceKolidujeSVypujckou(from, until, TPujceni{true, rentFrom, rentUntil}), "clashesRental");
        QVERIFY(!RezervaceKolidujeSVypujckou(from, until, TPujceni{}));
        QVERIFY(!RezervaceObdobiPlatne(until, from));
        QVERIFY(!RezervaceObdobiPlatne(from, from));
    }

    // ------------------------------------------------------------ saving

    void newReservationIsStoredAndCounted()
    {
        // Setting the counter to 5, not the real 2, shows that a save adds one to the stored value
        // (5 → 6) instead of recounting the rows, which would give 3.
        exec(QStringLiteral("UPDATE GOODS SET REZERVACE=5 WHERE ID=?"), {Kolo}); // the count as it stands
        // Taking the time before and after the dialog opens allows the default start to fall in
        // either minute if the clock turns over in between.
        const QDateTime before(Today(), TimeWithoutSeconds());
        auto dialog = newDialog(QStringLiteral("INSERT"), Kolo);
        const QDateTime after(Today(), TimeWithoutSeconds());
        // A new one starts now and ends a day later, for nobody yet.
        QVERIFY(dialog->Od() == before || dialog->Od() == after);
        QCOMPARE(dialog->Do(), dialog->Od().addDays(1));
        QCOMPARE(dialog->comboVlastnik->currentText(), QString());
        QCOMPARE(dialog->lblVypujceno1->text(), QStringLiteral("is in"));

        // The holder is left empty, so the first save is expected to be refused with STR_NO_FILL
        // and nothing written.
        setPeriod(*dialog, at(6, 1, 8), at(6, 2, 18));
        dialog->btnSaveClick();
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("for whom?")});
        QVERIFY(dialog->result() != QDialog::Accepted);

        dialogs->texts.clear();
        // Quotes, a semicolon and a comment marker in the holder must come back exactly as typed
        // from the stored row.
        const QString owner = QStringLiteral("O'Neill \"s.r.o.\"; --");
        dialog->comboVlastnik->setEditText(owner);
        // The note's \n is expected to be stored as \r\n, as the comparison with TEXT below shows.
        dialog->memoPoznamka->setPlainText(QStringLiteral("Příliš žluťoučký\nkůň"));
        dialog->btnSaveClick();
        QVERIFY2(dialogs->texts.isEmpty(), qPrintable(dialogs->texts.join('\n')));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // ID 3 follows the fixture's IDs 1 and 2.
        QCOMPARE(dialog->IdRezervace, 3);
        const QSqlRecord stored = row(QStringLiteral("RESERVE"), 3);
        QCOMPARE(stored.value("OD_CAS").toDateTime(), at(6, 1, 8));
        QCOMPARE(stored.value("DO_CAS").toDateTime(), at(6, 2, 18));
        QCOMPARE(stored.value("VLASTNIK").toString(), owner);
        QCOMPARE(stored.value("TEXT").toString(), QStringLiteral("Příliš žluťoučký\r\nkůň"));
        QCOMPARE(stored.value("ID_ZBOZI").toInt(), int(Kolo));
        // 5 + 1: one new reservation raises the counter by one.
        QCOMPARE(rezervace(Kolo), 6);
    }

    void partyListAndSearch()
    {
        // The holder combo lists the three customers in ID order, formatted as "company, name" or
        // just whichever of the two is non-empty.
        auto dialog = newDialog(QStringLiteral("INSERT"), Kolo);
        // The customers as "company, name", just one of them when the other is empty.
        QCOMPARE(dialog->comboVlastnik->count(), 3);
        QCOMPARE(dialog->comboVlastnik->itemText(0), QStringLiteral("Alfa s.r.o., Jan Novák"));
        QCOMPARE(dialog->comboVlastnik->itemText(1), QStringLiteral("Šárka Malá"));
        QCOMPARE(dialog->comboVlastnik->itemText(2), QStringLiteral("Beta a.s."));
        // Typing finds by company or name, without diacritics; a hit chosen becomes the text.
        dialog->hledatVlastnika->Search(QStringLiteral("sarka"));
        QCOMPARE(dialog->hledatVlastnika->Hits()->rowCount(), 1);
        dialog->hledatVlastnika->Choose(0);
        QCOMPARE(dialog->comboVlastnik->currentText(), QStringLiteral("Šárka Malá"));
        // A text typed by hand that is no customer is stored as typed, within its width.
        dialog->comboVlastnik->setEditText(QString(200, QLatin1Char('x')));
        QCOMPARE(dialog->comboVlastnik->currentText().size(), RezervaceVlastnikMax);
        dialog->memoPoznamka->setPlainText(QString(300, QLatin1Char('y')));
        // A 300-character note is limited so that StoredLines of it has exactly RezervaceTextMax
        // entries.
        QCOMPARE(StoredLines(dialog->memoPoznamka->toPlainText()).size(), RezervaceTextMax);
        setPeriod(*dialog, at(7, 1, 8), at(7, 2, 8));
        dialog->btnSaveClick();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // The clipped holder is stored as typed even though it matches no customer.
        QCOMPARE(row(QStringLiteral("RESERVE"), 3).value("VLASTNIK").toString(), QString(128, QLatin1Char('x')));
    }

    void invertedPeriodRefused_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("until");
        // Both a period that ends before it starts and a zero-length period are expected to be
        // refused with STR_WRONG_TIME.
        QTest::newRow("ends before it starts") << at(6, 2, 8) << at(6, 1, 8);
        QTest::newRow("ends as it starts") << at(6, 2, 8) << at(6, 2, 8);
    }
    void invertedPeriodRefused()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, until);
        // The dump is taken before saving, so equality afterwards shows that neither a reservation
        // nor the counter was written.
        const QStringList before = dump();
        QVERIFY(!reserve(Kolo, from, until));
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("inverted")});
        QCOMPARE(dump(), before);
        // Also for an item that is not out, and when asked of the data module directly.
        QCOMPARE(UlozRezervaci({0, Kolo, from, until, QStringLiteral("X"), QString()}).Vysledek,
                 TRezervaceUlozeni::ObraceneObdobi);
        QCOMPARE(dump(), before);
    }

    void clashWithTheRentalIncludesItsEnds_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("until");
        QTest::addColumn<bool>("stored");
        // Helma is out from 1 May 9:00 to 3 May 17:00; starting exactly at its end or ending
        // exactly at its start is refused, while a minute either side is stored.
        QTest::newRow("starts as the rental ends") << rentUntil << at(5, 4, 0) << false;
        QTest::newRow("ends as the rental starts") << at(4, 30, 0) << rentFrom << false;
        QTest::newRow("inside") << at(5, 2, 0) << at(5, 2, 3) << false;
        QTest::newRow("around") << at(4, 1, 0) << at(6, 1, 0) << false;
        QTest::newRow("a minute after") << rentUntil.addSecs(60) << at(5, 4, 0) << true;
        QTest::newRow("before") << at(4, 1, 0) << rentFrom.addSecs(-60) << true;
    }
    void clashWithTheRentalIncludesItsEnds()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, until);
        QFETCH(bool, stored);
        auto dialog = newDialog(QStringLiteral("INSERT"), Helma);
        // The dialog for an item that is out shows STR_IS_PUJCENO in red and the rental period
        // formatted as dd.MM.yyyy HH:mm.
        QCOMPARE(dialog->lblVypujceno1->text(), QStringLiteral("is out"));
        QCOMPARE(dialog->lblVypujceno1->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(dialog->lblVypujceno2->text(), QStringLiteral("out 01.05.2030 09:00 - 03.05.2030 17:00"));
        setPeriod(*dialog, from, until);
        dialog->comboVlastnik->setEditText(QStringLiteral("Někdo"));
        const QStringList before = dump();
        dialog->btnSaveClick();
        QCOMPARE(dialog->result() == QDialog::Accepted, stored);
        if (stored) {
            QVERIFY(dialogs->texts.isEmpty());
            // Helma started with a counter of 0, so one stored reservation makes it 1.
            QCOMPARE(rezervace(Helma), 1);
            return;
        }
        // The refusal joins STR_WRONG_TIME3 and the filled STR_PUJCENO_TIME with a newline into
        // one message.
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("rented\nout 01.05.2030 09:00 - 03.05.2030 17:00")});
        QCOMPARE(dump(), before);
        // After a refusal the typed holder stays in the dialog.
        QCOMPARE(dialog->comboVlastnik->currentText(), QStringLiteral("Někdo"));
    }

    // Another reservation of the item may not overlap, whether or not the item is out.
    void overlapRefused_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("until");
        QTest::addColumn<QString>("message");
        // The expected message names the clashing reservation's period; a row with an empty
        // message is expected to be stored.
        const QString novak = QStringLiteral("reserved 10.05.2030 10:00 - 12.05.2030 10:00");
        QTest::newRow("equal") << at(5, 10, 10) << at(5, 12, 10) << novak;
        QTest::newRow("inside") << at(5, 11, 0) << at(5, 11, 5) << novak;
        QTest::newRow("around") << at(5, 9, 0) << at(5, 13, 0) << novak;
        QTest::newRow("over the start") << at(5, 9, 0) << at(5, 10, 11) << novak;
        // 11 May–21 May overlaps both reservations, yet only the Novak message is expected.
        QTest::newRow("over both") << at(5, 11, 0) << at(5, 21, 0) << novak;
        // Starting at 21 May 17:00 falls before Cermak ends at 18:00, so this row is refused by
        // the second reservation.
        QTest::newRow("over the end of the second") << at(5, 21, 17) << at(5, 25, 0)
                                                    << QStringLiteral("reserved 20.05.2030 08:00 - 21.05.2030 18:00");
        // 12 May 10:00–20 May 8:00 fits exactly between the two reservations, touching both ends,
        // and is stored: the counter goes from 2 to 3.
        QTest::newRow("touching both") << at(5, 12, 10) << at(5, 20, 8) << QString();
    }
    void overlapRefused()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, until);
        QFETCH(QString, message);
        const QStringList before = dump();
        const bool stored = reserve(Kolo, from, until);
        QCOMPARE(stored, message.isEmpty());
        if (stored) {
            QCOMPARE(rezervace(Kolo), 3);
            return;
        }
        QCOMPARE(dialogs->texts, QStringList{message});
        QCOMPARE(dump(), before);
    }

    void editingNeverClashesWithItself()
    {
        // The edit dialog is filled from the stored Novak row: its period, holder and note.
        auto dialog = newDialog(QStringLiteral("EDIT"), Kolo, Novak);
        QCOMPARE(dialog->Od(), at(5, 10, 10));
        QCOMPARE(dialog->Do(), at(5, 12, 10));
        QCOMPARE(dialog->comboVlastnik->currentText(), QStringLiteral("Novák"));
        QCOMPARE(dialog->memoPoznamka->toPlainText(), QStringLiteral("stan"));
        // Unchanged: stored.
        dialog->btnSaveClick();
        QVERIFY2(dialogs->texts.isEmpty(), qPrintable(dialogs->texts.join('\n')));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // Longer, over its own old period: stored; the count stays.
        dialog = newDialog(QStringLiteral("EDIT"), Kolo, Novak);
        setPeriod(*dialog, at(5, 9, 0), at(5, 13, 0));
        dialog->comboVlastnik->setEditText(QStringLiteral("Nováková"));
        dialog->btnSaveClick();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(row(QStringLiteral("RESERVE"), Novak).value("DO_CAS").toDateTime(), at(5, 13, 0));
        QCOMPARE(row(QStringLiteral("RESERVE"), Novak).value("VLASTNIK").toString(), QStringLiteral("Nováková"));
        // Editing changes no row count, so REZERVACE stays at 2.
        QCOMPARE(rezervace(Kolo), 2);
        // Over the other one: refused.
        dialog = newDialog(QStringLiteral("EDIT"), Kolo, Novak);
        // The new end, 20 May 9:00, is past Cermak's start at 8:00, so the edit is refused and the
        // end stored by the previous edit, 13 May, stays.
        setPeriod(*dialog, at(5, 9, 0), at(5, 20, 9));
        dialog->btnSaveClick();
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("reserved 20.05.2030 08:00 - 21.05.2030 18:00")});
        QVERIFY(dialog->result() != QDialog::Accepted);
        QCOMPARE(row(QStringLiteral("RESERVE"), Novak).value("DO_CAS").toDateTime(), at(5, 13, 0));
    }

    // In the shop's time zone a start or end in the hour the clock skips on the spring night is
    // refused with a message and nothing is written; the autumn hour that occurs twice is stored
    // as typed.
    void periodInTheClockChangeHours()
    {
        // Kept alive until the end of this test, so the saves below run in the shop's time zone.
        const TShopTimeZone prague;
        // The missing-time message is set directly on LanguageString rather than through the
        // language file; its %s receives the date and time that do not exist.
        LanguageString.STR_MISSING_TIME = QStringLiteral("no such time %s");
        const QStringList before = dump();
        auto dialog = newDialog(QStringLiteral("INSERT"), Kolo);
        dialog->comboVlastnik->setEditText(QStringLiteral("Jarní"));
        dialog->datumOd->setDate(QDate(2027, 3, 27));
        dialog->casOd->setTime(QTime(9, 0));
        dialog->datumDo->setDate(QDate(2027, 3, 28));
        // Only the end, 28 March 2027 02:15, falls in the skipped hour; the message names that end
        // and not the valid start.
        dialog->casDo->setTime(QTime(2, 15));
        dialog->btnSaveClick();
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("no such time 28.03.2027 02:15")});
        QVERIFY(dialog->result() != QDialog::Accepted);
        QCOMPARE(dump(), before);
        dialogs->texts.clear();

        // The same dialog is used again after the refusal, now with both ends in the repeated
        // autumn hour of 25 October 2026.
        dialog->datumOd->setDate(QDate(2026, 10, 25));
        dialog->casOd->setTime(QTime(2, 15));
        dialog->datumDo->setDate(QDate(2026, 10, 25));
        dialog->casDo->setTime(QTime(2, 45));
        dialog->btnSaveClick();
        QVERIFY2(dialogs->texts.isEmpty(), qPrintable(dialogs->texts.join('\n')));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // Reads through the separate check connection, by the holder set above, to compare the
        // stored wall-clock times and date.
        QSqlQuery stored(check());
        QVERIFY(stored.exec(QStringLiteral("SELECT OD_CAS, DO_CAS FROM RESERVE WHERE VLASTNIK = 'Jarní'")) && stored.next());
        QCOMPARE(stored.value(0).toDateTime().time(), QTime(2, 15));
        QCOMPARE(stored.value(1).toDateTime().time(), QTime(2, 45));
        QCOMPARE(stored.value(1).toDateTime().date(), QDate(2026, 10, 25));
    }

    void editedReservationGoneMeanwhile()
    {
        // The reservation is deleted after the dialog has loaded it, so only the save can notice
        // that it is gone.
        auto dialog = newDialog(QStringLiteral("EDIT"), Kolo, Novak);
        exec(QStringLiteral("DELETE FROM RESERVE WHERE ID=?"), {Novak});
        dialog->btnSaveClick();
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("reservation gone")});
        QVERIFY(dialog->result() != QDialog::Accepted);
        QVERIFY(row(QStringLiteral("RESERVE"), Novak).isEmpty());
        dialogs->texts.clear();
        // Opening an edit dialog for the deleted reservation fails in FormActivate with the same
        // message.
        QVERIFY(!newDialog(QStringLiteral("EDIT"), Kolo, Novak));
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("reservation gone")});
    }

    // ------------------------------------------------------------ in the goods editor

    void listSortingAndCalendar()
    {
        auto editor = openEditor(Kolo);
        QVERIFY(editor);
        // The editor lists Kolo's two reservations and shows the count through PocetRezerv.
        QCOMPARE(editor->IBQRezervace->rowCount(), 2);
        QCOMPARE(editor->lblPocetRezerv->text(), QStringLiteral("2 reservations"));
        QCOMPARE(editor->IBQRezervace->headerData(editor->IBQRezervace->FieldColumn(QStringLiteral("VLASTNIK")),
                                                  Qt::Horizontal).toString(),
                 QStringLiteral("For"));
        // The ID column stays in the model, as select and the sort checks read it, but it is
        // hidden in the grid.
        QVERIFY(editor->gridReserve->isColumnHidden(editor->IBQRezervace->FieldColumn(QStringLiteral("ID"))));
        // By the party in Czech order (Č after C, before N); the same title again: the other way.
        editor->gridReserveTitleClick(QStringLiteral("VLASTNIK"));
        QCOMPARE(editor->IBQRezervace->Value(0, QStringLiteral("VLASTNIK")).toString(), QStringLiteral("Čermák"));
        editor->gridReserveTitleClick(QStringLiteral("VLASTNIK"));
        QVERIFY(editor->RezervaceDesc);
        QCOMPARE(editor->IBQRezervace->Value(0, QStringLiteral("VLASTNIK")).toString(), QStringLiteral("Novák"));
        // Clicking another title sorts ascending again by that field: Novak ends 12 May, before
        // Cermak's 21 May.
        editor->gridReserveTitleClick(QStringLiteral("DO_CAS"));
        QVERIFY(!editor->RezervaceDesc);
        QCOMPARE(editor->IBQRezervace->Value(0, QStringLiteral("ID")).toInt(), int(Novak));

        // The calendar: both reservations in blue, no rental for an item that is in.
        QCOMPARE(editor->planner->Month(), QDate(Today().year(), Today().month(), 1));
        QCOMPARE(editor->planner->Items().size(), 2);
        // 11 May lies inside Novak's 10–12 May and 15 May lies between the two reservations.
        QCOMPARE(editor->planner->ItemsOn(QDate(2030, 5, 11)).size(), 1);
        QCOMPARE(editor->planner->ItemsOn(QDate(2030, 5, 11)).first().Text, QStringLiteral("Novák"));
        QCOMPARE(editor->planner->ItemsOn(QDate(2030, 5, 11)).first().Color, QColor(0, 0, 255));
        QVERIFY(editor->planner->ItemsOn(QDate(2030, 5, 15)).isEmpty());

        // An item out now: its rental in red beside its reservations.
        exec(QStringLiteral("UPDATE GOODS SET PUJCENI=1, PUJCENO_OD=?, PUJCENO_DO=? WHERE ID=?"),
             {at(5, 1, 9), at(5, 3, 17), Kolo});
        module->RefreshData();
        editor = openEditor(Kolo);
        QCOMPARE(editor->planner->Items().size(), 3);
        // 3 May is the rental's last day and comes before any reservation, so only the rental is
        // on it; From is a date, 1 May.
        const QList<TPlannerItem> rented = editor->planner->ItemsOn(QDate(2030, 5, 3));
        QCOMPARE(rented.size(), 1);
        QCOMPARE(rented.first().Text, QStringLiteral("Rented"));
        QCOMPARE(rented.first().Color, QColor(255, 0, 0));
        QCOMPARE(rented.first().From, QDate(2030, 5, 1));
    }

    void monthPlanner()
    {
        // Kept alive for the whole test, so ShowToday and the today button both land on May 2030.
        const TFixedClock clock(QDateTime(QDate(2030, 5, 15), QTime(12, 0)));
        TMonthPlanner planner;
        planner.ShowToday();
        QCOMPARE(planner.Month(), QDate(2030, 5, 1));
        // May 2030 begins on a Wednesday: the weeks start on Monday 29 April.
        QCOMPARE(planner.FirstShownDay(), QDate(2030, 4, 29));
        planner.NextMonth();
        QCOMPARE(planner.Month(), QDate(2030, 6, 1));
        QCOMPARE(planner.FirstShownDay(), QDate(2030, 5, 27));
        planner.PreviousMonth();
        planner.PreviousMonth();
        QCOMPARE(planner.Month(), QDate(2030, 4, 1));
        // Any day of December selects that month, and NextMonth then rolls over to January 2031.
        planner.SetMonth(QDate(2030, 12, 31));
        planner.NextMonth();
        QCOMPARE(planner.Month(), QDate(2031, 1, 1));
        planner.btnToday->click();
        QCOMPARE(planner.Month(), QDate(2030, 5, 1));
        // Month names, an empty second list and the text for today; May, the fifth name, is used
        // in the title with the year.
        planner.SetTexts({QStringLiteral("Leden"), QStringLiteral("Únor"), QStringLiteral("Březen"), QStringLiteral("Duben"),
                          QStringLiteral("Květen")},
                         {}, QStringLiteral("Dnes"));
        QCOMPARE(planner.lblTitle->text(), QStringLiteral("Květen 2030"));

        // Days under points of the grid: the first cell is the first day shown.
        planner.resize(700, 500);
        planner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&planner));
        const QWidget *grid = planner.Grid();
        // With six weeks of seven days, the bottom-left cell is 35 days after 29 April and the
        // bottom-right cell is 41 days after it.
        QCOMPARE(planner.DayAt(QPoint(5, grid->height() - 5)), QDate(2030, 4, 29).addDays(35));
        QCOMPARE(planner.DayAt(QPoint(grid->width() - 5, grid->height() - 5)), QDate(2030, 4, 29).addDays(41));
        // The top of the grid holds the weekday names, so no day is found there and an invalid
        // QDate comes back.
        QCOMPARE(planner.DayAt(QPoint(5, 1)), QDate()); // the weekday names
    }

    void deleteLowersTheCountByOne()
    {
        auto editor = openEditor(Kolo);
        select(*editor, Cermak);
        // The queued answer "no" is given to the delete question: the question is asked, but
        // nothing is deleted and the counter stays at 2.
        dialogs->answers << false;
        editor->btnDeleteRezervClick();
        QCOMPARE(dialogs->questions, QStringList{QStringLiteral("delete it?")});
        QVERIFY(!row(QStringLiteral("RESERVE"), Cermak).isEmpty());
        QCOMPARE(rezervace(Kolo), 2);

        // With "yes", only Cermak's row goes and the counter drops by one, from 2 to 1.
        dialogs->answers << true;
        editor->btnDeleteRezervClick();
        QVERIFY(row(QStringLiteral("RESERVE"), Cermak).isEmpty());
        QCOMPARE(rezervace(Kolo), 1);
        QVERIFY(!row(QStringLiteral("RESERVE"), Novak).isEmpty());
        // The list and the calendar follow.
        QCOMPARE(editor->IBQRezervace->rowCount(), 1);
        // The list, the count label and the calendar are refreshed after the delete.
        QCOMPARE(editor->lblPocetRezerv->text(), QStringLiteral("1 reservations"));
        QCOMPARE(editor->planner->Items().size(), 1);
    }

    void addingFromTheEditor()
    {
        // Helma is out, so the editor holds the rental that the dialog is expected to receive.
        auto editor = openEditor(Helma);
        QVERIFY(editor->Pujceni.Pujceno);
        QString shownRental;
        // Replaces the modal run with code that drives the reservation dialog the editor opens:
        // load the texts, activate it, record the rental label, enter a June period and a holder,
        // save, and return the dialog's result.
        editor->RunModal = [&](QDialog &dialog) {
            auto *window = qobject_cast<Tfrm_rezerv *>(&dialog);
            // Any other modal window is answered with Rejected.
            if (!window)
                return int(QDialog::Rejected);
            window->Jazyk(QStringLiteral("test.ini"));
            window->FormActivate();
            shownRental = window->lblVypujceno2->text();
            setPeriod(*window, at(6, 1, 8), at(6, 3, 8));
            window->comboVlastnik->setEditText(QStringLiteral("Dvořák"));
            window->btnSaveClick();
            return window->result();
        };
        editor->btnAddRerezvClick();
        QCOMPARE(shownRental, QStringLiteral("out 01.05.2030 09:00 - 03.05.2030 17:00"));
        QCOMPARE(rezervace(Helma), 1);
        QCOMPARE(editor->IBQRezervace->rowCount(), 1);
        // 2 June lies inside the new 1–3 June reservation, so the calendar shows it after the
        // editor reloads.
        QCOMPARE(editor->planner->ItemsOn(QDate(2030, 6, 2)).size(), 1);
    }

    // A failure in the second statement of a write leaves both rows as they were.
    // Hostile texts as the reservation's holder and note: stored exactly as typed, or
    // refused with a message and the dialog keeping what was typed.
    void hostileTextsThroughEveryField()
    {
        // Counters that TypeHostileTexts fills with the number of texts stored and the number
        // refused.
        int stored = 0, refused = 0;
        std::unique_ptr<Tfrm_rezerv> dialog;
        THostileWindow window;
        // A fresh dialog on Kolo with a valid September period is opened for each text, so only
        // the typed field decides the outcome.
        window.open = [&]() -> QWidget * {
            dialog = newDialog(QStringLiteral("INSERT"), Kolo);
            setPeriod(*dialog, at(9, 1, 8), at(9, 2, 8));
            return dialog.get();
        };
        window.skip = [](QWidget *) { return QList<QWidget *>(); };
        window.save = [&](QWidget *) { dialog->btnSaveClick(); };
        window.saved = [&](QWidget *) { return dialog->result() == QDialog::Accepted; };
        // Reads the newest RESERVE row, the one with the highest ID, so what was typed can be
        // compared with what was stored.
        window.savedRow = [&] {
            QSqlQuery query(check());
            query.exec(QStringLiteral("SELECT * FROM RESERVE WHERE ID = (SELECT MAX(ID) FROM RESERVE)"));
            query.next();
            return query.record();
        };
        // The holder combo and the note are the two fields filled with the texts, mapped to their
        // RESERVE columns.
        window.columns = [&](QWidget *) -> QHash<QWidget *, QString> {
            return {{dialog->comboVlastnik, "VLASTNIK"}, {dialog->memoPoznamka, "TEXT"}};
        };
        // Removes the stored row by its start time and lowers Kolo's counter again, so each text
        // starts from the same state.
        window.forget = [&] {
            exec(QStringLiteral("DELETE FROM RESERVE WHERE OD_CAS = ?"), {at(9, 1, 8)});
            exec(QStringLiteral("UPDATE GOODS SET REZERVACE = REZERVACE - 1 WHERE ID = ?"), {int(Kolo)});
        };
        // Returns one description per text that was neither stored as typed nor refused with a
        // message; an empty list passes.
        const QStringList failures = TypeHostileTexts(window, *dialogs, stored, refused);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        // More than 50 stored texts are required, so refusals alone cannot pass the test.
        QVERIFY(stored > 50);
        qInfo("reservation dialog: %d texts stored as typed, %d refused with a message", stored, refused);
    }

    void failureInTheSecondStatement_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("insert") << "insert";
        QTest::newRow("delete") << "delete";
    }
    void failureInTheSecondStatement()
    {
        QFETCH(QString, operation);
        // The trigger makes the RESERVE statement of an insert or a delete fail, while the update
        // of the goods counter is the write's other statement.
        failReserveStatement(operation == QLatin1String("insert") ? QStringLiteral("INSERT") : QStringLiteral("DELETE"));
        const QStringList before = dump();
        if (operation == QLatin1String("insert")) {
            auto dialog = newDialog(QStringLiteral("INSERT"), Kolo);
            setPeriod(*dialog, at(8, 1, 8), at(8, 2, 8));
            dialog->comboVlastnik->setEditText(QStringLiteral("Někdo"));
            dialog->btnSaveClick();
            // The dialog stays open with the typed holder, so the entry can be saved again.
            QVERIFY(dialog->result() != QDialog::Accepted);
            QCOMPARE(dialog->comboVlastnik->currentText(), QStringLiteral("Někdo"));
        } else {
            auto editor = openEditor(Kolo);
            select(*editor, Novak);
            dialogs->answers << true;
            editor->btnDeleteRezervClick();
        }
        // Exactly one error is expected, with STR_ERROR as its text and the database's message in
        // its details.
        QCOMPARE(dialogs->errors.size(), 1);
        QCOMPARE(dialogs->errors.first(), QStringLiteral("not written"));
        QVERIFY2(dialogs->errorDetails.first().contains(QStringLiteral("injected failure")), qPrintable(dialogs->errorDetails.first()));
        // An unchanged dump and a counter still at 2 show that the reservation change and the
        // counter change were undone together.
        QCOMPARE(dump(), before);
        QCOMPARE(rezervace(Kolo), 2);
    }

    void newIdTakenMeanwhileIsTriedAgain()
    {
        // Another workstation stores a reservation with the ID ours is about to take, after
        // our snapshot began (once): ours clashes and is tried again with a fresh ID.
        exec(QStringLiteral("CREATE TRIGGER GOODS_OTHER FOR GOODS ACTIVE AFTER UPDATE POSITION 5 AS BEGIN "
                            "IF (NOT EXISTS (SELECT 1 FROM RESERVE WHERE VLASTNIK='Jinde')) THEN "
                            "IN AUTONOMOUS TRANSACTION DO INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, VLASTNIK, ID_ZBOZI) "
                            "SELECT MAX(ID) + 1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 'Jinde', 0 FROM RESERVE; END"));
        // The trigger fires on the counter update of the GOODS row and, in its own autonomous
        // transaction, inserts a row with MAX(ID)+1; its NOT EXISTS guard lets it run only once.
        QVERIFY(reserve(Kolo, at(9, 1, 8), at(9, 2, 8), QStringLiteral("Naše")));
        // The retry is invisible to the user: no error is shown.
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join('\n')));
        // The other row takes ID 3 after the fixture's 1 and 2, and its ID_ZBOZI of 0 puts it on
        // no fixture item, so ours is retried as ID 4 and the counter goes from 2 to 3.
        QCOMPARE(row(QStringLiteral("RESERVE"), 3).value("VLASTNIK").toString(), QStringLiteral("Jinde"));
        QCOMPARE(row(QStringLiteral("RESERVE"), 4).value("VLASTNIK").toString(), QStringLiteral("Naše"));
        QCOMPARE(rezervace(Kolo), 3); // counted once, not once per attempt
    }
};

// Creates the application and runs each private slot as a test, with init before and cleanup after
// each one, and each _data slot supplying rows for the test of the same name.
QTEST_MAIN(TestRezervace)
#include "tst_rezervace.moc"
