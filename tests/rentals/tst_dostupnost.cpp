// The availability marks of the rental editor's goods lists against a real database: rentals
// and reservations another workstation committed, the period the editor shows, the rental
// itself, and an item out or reserved chosen in a slot.
#include "fixture.h"
#include "rentalsfixture.h"

#include "app/clock.h"
#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "data/datmod_vypujka.h"
#include "data/datmod_znozi.h"
#include "rentals/vypujcka.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTimeEdit>
#include <QtTest>

#include <memory>

namespace {
enum Goods { Kolo = 1, Helma = 2, Stan = 3, Lano = 4 };
// The rental another workstation has out: Helma until 20.6.2030 10:00.
enum Rent { OtherRent = 20, ReturnedRent = 21 };
const QDateTime otherFrom(QDate(2030, 6, 10), QTime(9, 0));
const QDateTime otherUntil(QDate(2030, 6, 20), QTime(10, 0));
// Stan is reserved from 1.7.2030 8:00 to 3.7.2030 18:00.
const QDateTime reservedFrom(QDate(2030, 7, 1), QTime(8, 0));
const QDateTime reservedUntil(QDate(2030, 7, 3), QTime(18, 0));
} // namespace

class TestDostupnost : public QObject, private TRentalsFixture
{
    Q_OBJECT

    std::unique_ptr<Tfrm_vypujcka> form;

    void writeLanguageFile()
    {
        QDir().mkpath(env->home() + QStringLiteral("lng"));
        TIniFile ini(env->home() + QStringLiteral("lng/test.ini"));
        const std::pair<const char *, const char *> rent[] = {
            {"STR_GOOD_ISRENTED", "slot %d is out"}, {"STR_DEL_REZERV_TEXT", "slot %d (%s) reserved for %s"},
            {"STR_ZBOZI_VOLNE", "free"}, {"STR_ZBOZI_VYPUJCENO_DO", "out until %s"},
            {"STR_ZBOZI_REZERVOVANO", "reserved"}, {"STR_GOODONLY1", "only once"}};
        for (const auto &[key, text] : rent)
            ini.WriteString(QStringLiteral("frmRent"), QLatin1String(key), QString::fromUtf8(text));
        ini.UpdateFile();
    }

    // The rows another workstation wrote and committed: the goods, its rental out with Helma,
    // a returned rental with Kolo, and the reservation of Stan.
    void writeOtherWorkstation()
    {
        exec(QStringLiteral("DELETE FROM TYPE_GOOD"));
        exec(QStringLiteral("DELETE FROM STATE_GOOD"));
        exec(QStringLiteral("INSERT INTO TYPE_GOOD (ID, TYP) VALUES (1, 'Sport')"));
        exec(QStringLiteral("INSERT INTO STATE_GOOD (ID, STAV) VALUES (1, 'OK')"));
        const QString item = QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV, KOD1, PUJCENI, REZERVACE) "
                                            "VALUES (?, 1, 1, ?, ?, 0, 0)");
        exec(item, {Kolo, QStringLiteral("Kolo"), QStringLiteral("K1")});
        exec(item, {Helma, QStringLiteral("Helma"), QStringLiteral("H1")});
        exec(item, {Stan, QStringLiteral("Stan"), QStringLiteral("S1")});
        exec(item, {Lano, QStringLiteral("Lano"), QStringLiteral("L1")});
        exec(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI) VALUES (200, ?)"), {Helma});
        exec(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI) VALUES (201, ?)"), {Kolo});
        exec(QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, ZAK_JMENO, ID_ZBOZI1) "
                            "VALUES (?, 1, 1, ?, ?, 'Jiná stanice', 200)"),
             {OtherRent, otherFrom, otherUntil});
        markOut(Helma, otherFrom, otherUntil);
        exec(QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, ZAK_JMENO, ID_ZBOZI1) "
                            "VALUES (?, 2, 0, ?, ?, 'Vráceno', 201)"),
             {ReturnedRent, otherFrom, otherUntil});
        exec(QStringLiteral("INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, VLASTNIK, TEXT, ID_ZBOZI) VALUES (1, ?, ?, 'Marek', '', ?)"),
             {reservedFrom, reservedUntil, Stan});
    }

    // The item marked out for a period, as the save of a rental marks it.
    void markOut(int goodsId, const QDateTime &from, const QDateTime &until)
    {
        exec(QStringLiteral("UPDATE GOODS SET PUJCENI = 1, PUJCENO_OD = ?, PUJCENO_DO = ? WHERE ID = ?"),
             {from, until, goodsId});
    }

    int goodsRow(int id) const
    {
        return RowOfId(form->Slot[0]->comboNazevZbozi->model(), TDataModule_zbozi::colId, id);
    }

    void setPeriod(const QDateTime &from, const QDateTime &until)
    {
        form->DateTimePickerOdCas->setTime(from.time());
        form->DateTimePickerDoDatum->setDate(until.date());
        form->DateTimePickerDoCas->setTime(until.time());
        form->DateTimePickerOdDatum->setDate(from.date());
    }

    void place(int n, int goodsId)
    {
        form->Slot[n - 1]->checkZbozi->setChecked(true);
        form->checkZboziClick(n - 1);
        emit form->Slot[n - 1]->comboNazevZbozi->activated(goodsRow(goodsId));
    }

private slots:
    void initTestCase()
    {
        startModules();
        QVERIFY(ConnectAsProgram(*module));
        writeOtherWorkstation();
        module->RefreshData();
        writeLanguageFile();
        SetNow(QDateTime(QDate(2030, 6, 15), QTime(12, 0)));
        // An administrator at the counter: deleting a reservation needs one.
        Settings.User.Id = 1;
        Settings.User.Administrator = true;
    }

    void cleanupTestCase()
    {
        form.reset();
        SetNow(QDateTime());
        stopModules();
    }

    void init()
    {
        dialogs->texts.clear();
        dialogs->questions.clear();
        dialogs->answers.clear();
        form = std::make_unique<Tfrm_vypujcka>();
        form->RunModal = [](QDialog &) { return int(QDialog::Rejected); };
        form->Jazyk(QStringLiteral("test.ini"));
        form->Rezim = QStringLiteral("VYPUJC");
        form->show(); // opened as the program opens it
    }

    void cleanup()
    {
        form.reset();
    }

    // Each item's mark for a period: the rental out and the reservation come from another
    // workstation's committed rows; a returned rental marks nothing.
    void marksForPeriod_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("until");
        QTest::addColumn<QStringList>("marks"); // Kolo, Helma, Stan, Lano

        const QStringList outside = {"free", "out until 20.06.2030", "free", "free"};
        const QStringList reserved = {"free", "out until 20.06.2030", "reserved", "free"};
        QTest::newRow("before the reservation") << QDateTime(QDate(2030, 6, 28), QTime(8, 0))
                                                << QDateTime(QDate(2030, 7, 1), QTime(7, 59)) << outside;
        QTest::newRow("ends at its start") << QDateTime(QDate(2030, 6, 28), QTime(8, 0))
                                           << reservedFrom << reserved;
        QTest::newRow("inside it") << QDateTime(QDate(2030, 7, 2), QTime(8, 0))
                                   << QDateTime(QDate(2030, 7, 2), QTime(9, 0)) << reserved;
        QTest::newRow("starts at its end") << reservedUntil << QDateTime(QDate(2030, 7, 5), QTime(8, 0)) << reserved;
        QTest::newRow("after it") << QDateTime(QDate(2030, 7, 3), QTime(18, 1))
                                  << QDateTime(QDate(2030, 7, 5), QTime(8, 0)) << outside;
    }
    void marksForPeriod()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, until);
        QFETCH(QStringList, marks);
        setPeriod(from, until);
        QStringList shown;
        for (int id : {Kolo, Helma, Stan, Lano})
            shown << form->Znacky().Text(id);
        QCOMPARE(shown, marks);
        QCOMPARE(dialogs->texts, QStringList());
    }

    // The lists draw the mark after the name, out on red and reserved on orange.
    void listsShowTheMarks()
    {
        setPeriod(reservedFrom, reservedUntil);
        form->Slot[0]->checkZbozi->setChecked(true);
        form->checkZboziClick(0);
        QComboBox *list = form->Slot[0]->comboNazevZbozi;
        const auto drawn = [&](int id) {
            QStyleOptionViewItem option;
            option.initFrom(list->view());
            QImage image(400, 16, QImage::Format_RGB32);
            image.fill(Qt::white);
            option.rect = image.rect();
            QPainter painter(&image);
            list->itemDelegate()->paint(&painter, option, list->model()->index(goodsRow(id), TDataModule_zbozi::colNazev));
            painter.end();
            return image.pixelColor(398, 1);
        };
        QCOMPARE(drawn(Helma), QColor(255, 0, 0));
        QCOMPARE(drawn(Stan), QColor(253, 134, 62));
        QCOMPARE(drawn(Kolo), QColor(Qt::white));
        const QModelIndex helma = list->model()->index(goodsRow(Helma), TDataModule_zbozi::colNazev);
        QCOMPARE(form->Slot[0]->TextZnacky(helma), QStringLiteral("out until 20.06.2030"));
        QCOMPARE(form->Slot[0]->TextZnacky(list->model()->index(0, TDataModule_zbozi::colNazev)), QString());
    }

    // A rental committed by another workstation while the editor is open is marked after
    // the reload its event brings; returning it frees the item again.
    void marksFollowOtherWorkstation()
    {
        setPeriod(QDateTime(QDate(2030, 8, 1), QTime(8, 0)), QDateTime(QDate(2030, 8, 2), QTime(8, 0)));
        QCOMPARE(form->Znacky().Text(Lano), QStringLiteral("free"));
        exec(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI) VALUES (300, ?)"), {Lano});
        exec(QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, ZAK_JMENO, ID_ZBOZI1) "
                            "VALUES (30, 3, 1, ?, ?, 'Druhá', 300)"),
             {otherFrom, QDateTime(QDate(2030, 9, 9), QTime(9, 0))});
        markOut(Lano, otherFrom, QDateTime(QDate(2030, 9, 9), QTime(9, 0)));
        module->RefreshData();
        QCOMPARE(form->Znacky().Text(Lano), QStringLiteral("out until 09.09.2030"));
        exec(QStringLiteral("UPDATE RENT SET STAV_PUJC = 0 WHERE ID = 30"));
        exec(QStringLiteral("UPDATE GOODS SET PUJCENI = 0, PUJCENO_OD = NULL, PUJCENO_DO = NULL WHERE ID = ?"), {Lano});
        module->RefreshData();
        QCOMPARE(form->Znacky().Text(Lano), QStringLiteral("free"));
        exec(QStringLiteral("DELETE FROM RENT WHERE ID = 30"));
        exec(QStringLiteral("DELETE FROM RENT_GOOD WHERE ID = 300"));
        module->RefreshData();
    }

    // The rental being edited does not count against its own goods.
    void ownRentalDoesNotCount()
    {
        form->Rezim = QStringLiteral("EDIT_VYPUJC");
        form->IdVypujcky = OtherRent;
        form->FormActivate();
        QCOMPARE(form->Znacky().Text(Helma), QStringLiteral("free"));
        form->Rezim = QStringLiteral("VYPUJC");
        form->IdVypujcky = 0;
        form->FormActivate();
        QCOMPARE(form->Znacky().Text(Helma), QStringLiteral("out until 20.06.2030"));
    }

    // An item out is refused in the slot at once with the save's text, and the slot emptied.
    void outItemRefusedAtOnce()
    {
        place(2, Kolo);
        place(1, Helma);
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("slot 1 is out")});
        QVERIFY(!form->Slot[0]->checkZbozi->isChecked());
        QCOMPARE(form->Slot[0]->Zbozi.ID, 0);
        QCOMPARE(form->Slot[0]->comboNazevZbozi->currentText(), TDataModule_zbozi::ZadneZbozi());
        QCOMPARE(form->Slot[1]->Zbozi.ID, int(Kolo));
    }

    // An item reserved in the period is asked about at once; "yes" deletes the reservation,
    // "no" keeps it, and the item stays in the slot either way.
    void reservedItemWarnedAtOnce_data()
    {
        QTest::addColumn<bool>("deleteIt");
        QTest::newRow("kept") << false;
        QTest::newRow("deleted") << true;
    }
    void reservedItemWarnedAtOnce()
    {
        QFETCH(bool, deleteIt);
        setPeriod(reservedFrom.addDays(-1), reservedFrom.addSecs(3600));
        dialogs->answers << deleteIt;
        place(3, Stan);
        QCOMPARE(dialogs->questions, QStringList{QStringLiteral("slot 3 (Stan) reserved for Marek")});
        QCOMPARE(dialogs->texts, QStringList());
        QCOMPARE(form->Slot[2]->Zbozi.ID, int(Stan));
        QCOMPARE(count(QStringLiteral("RESERVE")), deleteIt ? 0 : 1);
        module->RefreshData(); // the event of the deletion
        QCOMPARE(form->Znacky().Text(Stan), deleteIt ? QStringLiteral("free") : QStringLiteral("reserved"));
        if (deleteIt)
            exec(QStringLiteral("INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, VLASTNIK, TEXT, ID_ZBOZI) "
                                "VALUES (1, ?, ?, 'Marek', '', ?)"),
                 {reservedFrom, reservedUntil, Stan});
        module->RefreshData();
    }

    // A free item is placed without a word.
    void freeItemPlacedSilently()
    {
        setPeriod(QDateTime(QDate(2030, 8, 1), QTime(8, 0)), QDateTime(QDate(2030, 8, 2), QTime(8, 0)));
        place(1, Stan);
        QCOMPARE(form->Slot[0]->Zbozi.ID, int(Stan));
        QCOMPARE(dialogs->texts, QStringList());
        QCOMPARE(dialogs->questions, QStringList());
    }

    // With LORMEN_SCREENSHOTS set: the editor's slot page with the name list open, for the
    // documentation.
    void screenshot()
    {
        const QString folder = screenshotFolder();
        if (folder.isEmpty())
            QSKIP("LORMEN_SCREENSHOTS is not set");
        form->Jazyk(QStringLiteral("czech.ini"));
        form->resize(900, 640);
        setPeriod(reservedFrom.addDays(-1), reservedFrom.addDays(1));
        form->PageControlMain->setCurrentIndex(1);
        form->Slot[0]->checkZbozi->setChecked(true);
        form->checkZboziClick(0);
        QComboBox *list = form->Slot[0]->comboNazevZbozi;
        list->showPopup();
        QWidget *popup = list->view()->window();
        QImage picture = form->grab().toImage();
        QPainter painter(&picture);
        painter.drawPixmap(popup->mapToGlobal(QPoint()) - form->mapToGlobal(QPoint()), popup->grab());
        painter.end();
        list->hidePopup();
        QVERIFY(picture.save(folder + QStringLiteral("/rental-editor-availability.png")));
    }
};

QTEST_MAIN(TestDostupnost)
#include "tst_dostupnost.moc"
