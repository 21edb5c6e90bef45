// The events panel: the remaining-time text, the counts of reservations and rentals from a
// real embedded database, and what the panel shows connected and disconnected.
#include "fixture.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "online/eventcounts.h"
#include "online/panelUdalosti.h"
#include "online/remainingtime.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
// Each unit is given as its singular, its five-and-over plural and its two-to-four plural, in that
// order; the remainingTime rows pick among them, e.g. 2 dny, 5 dnů and 21 minut.
const TTimeUnits CzechUnits{QStringLiteral("den"), QStringLiteral("dnů"), QStringLiteral("dny"),
                            QStringLiteral("hodina"), QStringLiteral("hodin"), QStringLiteral("hodiny"),
                            QStringLiteral("minuta"), QStringLiteral("minut"), QStringLiteral("minuty")};
// The colours the rows expect: green from one whole day up, orange from one hour to under a day,
// red with blinking under an hour.
const QColor Green(0, 128, 0);
const QColor Orange(253, 134, 62);
const QColor Red(255, 0, 0);

// A fixed moment in the middle of a day.
const QDateTime Noon(QDate(2024, 5, 15), QTime(12, 0));

// One reservation start or rental end together with the holder text that the nearest-event tooltip
// is expected to name.
struct Event
{
    QVariant at; // null: no time
    QString holder;
};
using Events = QList<Event>;

// Minutes and seconds after noon.
Event at(int minutes, int seconds = 0, const QString &holder = QString())
{
    // Seconds are added to Noon, so at(61, 59) is 13:01:59 and at(-12 * 60, -1) is 23:59:59 of the
    // previous day.
    return {Noon.addSecs(minutes * 60 + seconds), holder};
}
} // namespace
// Registers Event with the metatype system so that QList<Event> can be stored as a QTest data
// column.
Q_DECLARE_METATYPE(Event)

class TestPanelUdalosti : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Registered globally in init through SetDataModule_main so that panels created in a test read
    // from this module.
    std::unique_ptr<TDataModule_main> module;
    // Supplies IDs for both RESERVE and RENT rows; init resets it, so every test starts again from
    // 1.
    int nextId = 1;

    // Inserts one reservation on item 1 that ends one day after it starts; a null start stores
    // null for both times. A failing QVERIFY here returns only from this helper, but the test is
    // still marked failed.
    void addReservation(const QVariant &start, const QString &holder)
    {
        QSqlQuery insert(env->connection());
        QVERIFY(insert.prepare("INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, VLASTNIK, ID_ZBOZI) VALUES (?, ?, ?, ?, 1)"));
        insert.addBindValue(nextId++);
        // A null of date-time type, so the driver binds a typed null rather than an untyped one.
        insert.addBindValue(start.isNull() ? QVariant(QMetaType(QMetaType::QDateTime)) : start);
        insert.addBindValue(start.isNull() ? QVariant(QMetaType(QMetaType::QDateTime)) : start.toDateTime().addDays(1));
        insert.addBindValue(holder);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }

    // Inserts one rental that began ten days before Noon; the rental tests treat state 1 as still
    // out and state 0 as returned.
    void addRental(const QVariant &end, int evidCislo, int state = 1)
    {
        QSqlQuery insert(env->connection());
        QVERIFY(insert.prepare("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO) VALUES (?, ?, ?, ?, ?)"));
        insert.addBindValue(nextId++);
        insert.addBindValue(evidCislo);
        insert.addBindValue(state);
        insert.addBindValue(Noon.addDays(-10));
        insert.addBindValue(end.isNull() ? QVariant(QMetaType(QMetaType::QDateTime)) : end);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }

    void connectModule()
    {
        QVERIFY(ConnectAsProgram(*module));
    }

    // Reads the eight count labels and the two nearest-event labels in a fixed order, so the
    // disconnected tests can compare all ten against "0" at once.
    static QStringList texts(const Tpanel_udalosti &panel)
    {
        QStringList result;
        for (QLabel *label : {panel.lblCelkRez, panel.lblDnesRez, panel.lblNaslRez, panel.lblVypRez,
                              panel.lblCelkPujc, panel.lblDnesPujc, panel.lblNaslPujc, panel.lblVypPujc,
                              panel.lblNejRez, panel.lblNejPujc})
            result << label->text();
        return result;
    }

private slots:
    // Each test gets a fresh environment and data module, so the tables start empty.
    void init()
    {
        env = std::make_unique<TestEnv>();
        module = std::make_unique<TDataModule_main>();
        SetDataModule_main(module.get());
        nextId = 1;
    }

    // The module is unregistered before it is destroyed, and the environment is released last.
    void cleanup()
    {
        SetDataModule_main(nullptr);
        module.reset();
        env.reset();
    }

    // The expected text always ends with a space after the last unit, and blinking goes with red
    // only.
    void remainingTime_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("blink");

        // 1500 minutes is 1440 + 60, so the text reads one day, one hour and zero minutes.
        QTest::newRow("day, hour, no minutes") << 1500 << "1 den 1 hodina 0 minut " << Green << false;
        QTest::newRow("under an hour") << 59 << "59 minut " << Red << true;
        QTest::newRow("just over an hour") << 61 << "1 hodina 1 minuta " << Orange << false;
        // Zero minutes gives an invalid QColor and no blinking, unlike every other row.
        QTest::newRow("nothing left") << 0 << "0 minut " << QColor() << false;
        QTest::newRow("one minute") << 1 << "1 minuta " << Red << true;
        QTest::newRow("two minutes") << 2 << "2 minuty " << Red << true;
        QTest::newRow("four minutes") << 4 << "4 minuty " << Red << true;
        QTest::newRow("five minutes") << 5 << "5 minut " << Red << true;
        // 21 takes the five-and-over form, not the singular, so only exactly 1 gives minuta.
        QTest::newRow("21 minutes") << 21 << "21 minut " << Red << true;
        QTest::newRow("exactly an hour") << 60 << "1 hodina 0 minut " << Orange << false;
        QTest::newRow("two to four hours") << 4 * 60 + 3 << "4 hodiny 3 minuty " << Orange << false;
        QTest::newRow("five hours") << 5 * 60 + 59 << "5 hodin 59 minut " << Orange << false;
        QTest::newRow("23 hours") << 23 * 60 << "23 hodin 0 minut " << Orange << false;
        QTest::newRow("exactly a day") << 1440 << "1 den 0 hodin 0 minut " << Green << false;
        // 2 * 1440 + 2 * 60 + 2 shows the two-to-four form for all three units.
        QTest::newRow("two days") << 2 * 1440 + 2 * 60 + 2 << "2 dny 2 hodiny 2 minuty " << Green << false;
        QTest::newRow("four days") << 4 * 1440 + 1 << "4 dny 0 hodin 1 minuta " << Green << false;
        QTest::newRow("five days") << 5 * 1440 + 5 * 60 + 5 << "5 dnů 5 hodin 5 minut " << Green << false;
        QTest::newRow("many days") << 40 * 1440 << "40 dnů 0 hodin 0 minut " << Green << false;
    }

    // Each row's minute count is passed through ZobrazZbyvajiciCas with the Czech units, and its
    // three result fields are checked against the columns of the same name.
    void remainingTime()
    {
        QFETCH(int, minutes);
        const TZbyvajiciCas left = ZobrazZbyvajiciCas(minutes, CzechUnits);
        QTEST(left.Text, "text");
        QTEST(left.Color, "color");
        QTEST(left.Blink, "blink");
    }

    void reservationCounts_data()
    {
        QTest::addColumn<Events>("events");
        // Counts are compared as one list in this order, so a swapped field still fails with both
        // lists shown.
        QTest::addColumn<QList<int>>("counts"); // total, today, not yet, started
        QTest::addColumn<int>("nearest");       // -1: none
        QTest::addColumn<QString>("holder");

        QTest::newRow("none") << Events{} << QList<int>{0, 0, 0, 0} << -1 << QString();
        // 11:59, 23:00 of the day before and a null start all count as started; only 11:59 falls
        // today; none of them is nearest.
        QTest::newRow("only started")
            << Events{at(-1), at(-13 * 60), {QVariant(), "no start"}} << QList<int>{3, 1, 0, 3} << -1 << QString();
        // A start equal to now counts as today and not yet, but is not taken as the nearest event.
        QTest::newRow("starting exactly now")
            << Events{at(0, 0, "Now")} << QList<int>{1, 1, 1, 0} << -1 << QString();
        // Thirty seconds ahead does become nearest, at 0 minutes, because part-minutes are
        // dropped.
        QTest::newRow("half a minute ahead")
            << Events{at(0, 0, "Now"), at(0, 30, "Soon")} << QList<int>{2, 2, 2, 0} << 0 << "Soon";
        // 13:01:59 gives 61 minutes, not 62, so Next beats After; Later, three days on, is not
        // today, and Begun is the only started one.
        QTest::newRow("nearest of several, whole minutes truncated")
            << Events{at(3 * 1440, 0, "Later"), at(61, 59, "Next"), at(62, 0, "After"), at(-5, 0, "Begun")}
            << QList<int>{4, 3, 3, 1} << 61 << "Next";
        // Today runs from midnight inclusive to the next midnight exclusive: Midnight and Last are
        // today and Yesterday and Tomorrow are not; Last, 719 minutes and 59 seconds ahead, is
        // nearest at 719.
        QTest::newRow("day bounds")
            << Events{at(-12 * 60, -1, "Yesterday"), at(-12 * 60, 0, "Midnight"), at(12 * 60 - 1, 59, "Last"),
                      at(12 * 60, 0, "Tomorrow")}
            << QList<int>{4, 2, 2, 2} << 719 << "Last";
    }

    void reservationCounts()
    {
        QFETCH(Events, events);
        QFETCH(QList<int>, counts);
        QFETCH(int, nearest);
        for (const Event &event : std::as_const(events))
            addReservation(event.at, event.holder);

        // Noon is passed explicitly, so this path needs no fixed clock.
        const TEventCounts result = ReadReservationEvents(env->connection(), Noon);
        QCOMPARE((QList<int>{result.Total, result.Today, result.NotYet, result.Started}), counts);
        // HasNearest must be false exactly when the row gives -1, and the minutes and holder are
        // then left unchecked.
        QCOMPARE(result.HasNearest, nearest >= 0);
        if (nearest >= 0) {
            QCOMPARE(result.NearestMinutes, nearest);
            QTEST(result.NearestHolder, "holder");
        }
    }

    // Of the seven rentals, the two in state 0 are left out. That leaves 5 in total; 101, 102 and
    // 103 end today; 102, 103 and 104 are not yet over; 101 and 107 are overdue. Rental 102, 90
    // minutes 30 seconds ahead, is nearest at 90, and its EVID_CISLO is the holder text.
    void rentalCountsTakeOnlyRentalsOut()
    {
        addRental(at(-30).at, 101);            // overdue, today
        addRental(at(90, 30).at, 102);          // ending today
        addRental(at(0).at, 103);               // ending exactly now
        addRental(at(2 * 1440).at, 104);        // ending later
        addRental(at(10).at, 105, 0);           // returned: ignored
        addRental(at(5).at, 106, 0);            // returned: ignored
        addRental(at(-3 * 1440).at, 107);       // overdue for days

        const TEventCounts result = ReadRentalEvents(env->connection(), Noon);
        QCOMPARE((QList<int>{result.Total, result.Today, result.NotYet, result.Started}), (QList<int>{5, 3, 3, 2}));
        QVERIFY(result.HasNearest);
        QCOMPARE(result.NearestMinutes, 90);
        QCOMPARE(result.NearestHolder, QStringLiteral("102"));
    }

    void panelShowsCountsWhenConnected()
    {
        // Now() is read while the fixed clock exists, so the inserted times lie at fixed offsets
        // from what the panel counts from.
        const TFixedClock clock(Noon);
        const QDateTime now = Now();
        addReservation(now.addSecs(30 * 60), QStringLiteral("Novák"));
        addReservation(now.addSecs(-60), QStringLiteral("Begun"));
        addRental(now.addDays(3), 77);
        // The module is connected after the rows are inserted, so the first count already sees
        // them.
        connectModule();

        Tpanel_udalosti panel;
        // Showing the panel does the first count and starts the 6000 ms main timer.
        panel.show();
        QVERIFY(panel.TimerMain->isActive());
        QCOMPARE(panel.TimerMain->interval(), 6000);
        // Two reservations, 12:30 not yet and 11:59 started, and one rental ending in three days
        // and not yet over.
        QCOMPARE(panel.lblCelkRez->text(), QStringLiteral("2"));
        QCOMPARE(panel.lblNaslRez->text(), QStringLiteral("1"));
        QCOMPARE(panel.lblVypRez->text(), QStringLiteral("1"));
        QCOMPARE(panel.lblCelkPujc->text(), QStringLiteral("1"));
        QCOMPARE(panel.lblNaslPujc->text(), QStringLiteral("1"));
        QCOMPARE(panel.lblVypPujc->text(), QStringLiteral("0"));

        // Thirty minutes is under an hour, so the reservation label blinks; the rental's three
        // days does not.
        QCOMPARE(panel.lblNejRez->text(), QStringLiteral("30 minut "));
        QCOMPARE(panel.lblNejRez->toolTip(), QStringLiteral("Rezervace na jméno: Novák"));
        QVERIFY(panel.TimerRezervaceBlink->isActive());
        QCOMPARE(panel.lblNejPujc->text(), QStringLiteral("3 dny 0 hodin 0 minut "));
        QCOMPARE(panel.lblNejPujc->toolTip(), QStringLiteral("Vypůjčka číslo: 77"));
        QVERIFY(!panel.TimerVypujckaBlink->isActive());

        // The blink timer hides and shows the label in turn.
        QVERIFY(panel.lblNejRez->isVisible());
        // Emitting timeout directly toggles the label without waiting for the blink interval.
        QVERIFY(QMetaObject::invokeMethod(panel.TimerRezervaceBlink, "timeout"));
        QVERIFY(!panel.lblNejRez->isVisible());
        QVERIFY(QMetaObject::invokeMethod(panel.TimerRezervaceBlink, "timeout"));
        QVERIFY(panel.lblNejRez->isVisible());
        // A third toggle leaves the label hidden, so the check after the refresh shows that
        // stopping the blink makes the label visible again.
        QVERIFY(QMetaObject::invokeMethod(panel.TimerRezervaceBlink, "timeout"));

        // Once the reservation is gone the label shows "-" again, steady.
        QSqlQuery remove(env->connection());
        QVERIFY(remove.exec("DELETE FROM RESERVE"));
        // The module is refreshed before the main timer's handler is called by hand; the handler
        // is run directly instead of waiting six seconds.
        module->RefreshData();
        panel.TimerMainTimer();
        QCOMPARE(panel.lblCelkRez->text(), QStringLiteral("0"));
        QCOMPARE(panel.lblNejRez->text(), QStringLiteral("-"));
        QVERIFY(!panel.TimerRezervaceBlink->isActive());
        QVERIFY(panel.lblNejRez->isVisible());

        // Hidden, nothing runs.
        addReservation(now.addSecs(10 * 60), QStringLiteral("Again"));
        // A reservation ten minutes ahead starts blinking again, so the close below has a running
        // blink timer to stop.
        module->RefreshData();
        panel.TimerMainTimer();
        QVERIFY(panel.TimerRezervaceBlink->isActive());
        // Closing stops the main timer and both blink timers.
        panel.close();
        QVERIFY(!panel.TimerMain->isActive());
        QVERIFY(!panel.TimerRezervaceBlink->isActive());
        QVERIFY(!panel.TimerVypujckaBlink->isActive());
    }

    // The time left is counted on the shop's wall clock: from Saturday 22:00 to Sunday 10:00
    // across the spring change is 12 hours (11 elapsed), to Monday 22:00 two days; across the
    // autumn change likewise.
    void remainingTimeAcrossTheClockChanges_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("reservation");
        QTest::addColumn<QDateTime>("rentalEnd");
        QTest::addColumn<QString>("reservationText");
        QTest::addColumn<QString>("rentalText");
        QTest::newRow("spring") << QDateTime(QDate(2027, 3, 27), QTime(22, 0)) << QDateTime(QDate(2027, 3, 28), QTime(10, 0))
                                << QDateTime(QDate(2027, 3, 29), QTime(22, 0)) << QStringLiteral("12 hodin 0 minut ")
                                << QStringLiteral("2 dny 0 hodin 0 minut ");
        QTest::newRow("autumn") << QDateTime(QDate(2026, 10, 24), QTime(22, 0)) << QDateTime(QDate(2026, 10, 25), QTime(10, 0))
                                << QDateTime(QDate(2026, 10, 26), QTime(22, 0)) << QStringLiteral("12 hodin 0 minut ")
                                << QStringLiteral("2 dny 0 hodin 0 minut ");
        QTest::newRow("spring night, 01:50 to 03:10")
            << QDateTime(QDate(2027, 3, 28), QTime(1, 50)) << QDateTime(QDate(2027, 3, 28), QTime(3, 10))
            << QDateTime(QDate(2027, 3, 29), QTime(1, 50)) << QStringLiteral("1 hodina 20 minut ")
            << QStringLiteral("1 den 0 hodin 0 minut ");
    }
    void remainingTimeAcrossTheClockChanges()
    {
        // Kept for the whole test, while now and the row times are rebuilt below.
        const TShopTimeZone prague;
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, reservation);
        QFETCH(QDateTime, rentalEnd);
        // Made again in the shop's zone (the rows' values were made in the machine's).
        now = QDateTime(now.date(), now.time());
        const TFixedClock clock(now);
        // The reservation and the rental end are rebuilt from date and time in the same way as
        // now.
        addReservation(QDateTime(reservation.date(), reservation.time()), QStringLiteral("Jarní"));
        addRental(QDateTime(rentalEnd.date(), rentalEnd.time()), 9);
        connectModule();
        Tpanel_udalosti panel;
        panel.show();
        QTEST(panel.lblNejRez->text(), "reservationText");
        QTEST(panel.lblNejPujc->text(), "rentalText");
        // The one reservation is counted as not yet begun in every row.
        QCOMPARE(panel.lblNaslRez->text(), QStringLiteral("1"));
    }

    // The module is never connected and the connected flag is cleared, so showing the panel must
    // not read the row inserted first.
    void panelShowsZerosWhenDisconnected()
    {
        // No fixed clock here; the row only has to exist for the panel to ignore it.
        addReservation(Now().addSecs(3600), QStringLiteral("Ignored"));
        Settings.Database.Connected = false;
        Tpanel_udalosti panel;
        // A non-zero value set beforehand shows that show() overwrites every label with 0, not
        // only labels still empty.
        panel.lblCelkRez->setText(QStringLiteral("9"));
        panel.show();
        QCOMPARE(texts(panel), QStringList(10, QStringLiteral("0")));
        QVERIFY(!panel.TimerMain->isActive());
    }

    // A panel that was counting and blinking must, on its next tick after a disconnect, stop every
    // timer and fall back to zeros.
    void recountAfterDisconnectStops()
    {
        const TFixedClock clock(Noon);
        addReservation(Now().addSecs(600), QStringLiteral("Soon"));
        connectModule();
        Tpanel_udalosti panel;
        panel.show();
        QVERIFY(panel.TimerRezervaceBlink->isActive());
        module->SetDisconnected();
        panel.TimerMainTimer();
        QVERIFY(!panel.TimerMain->isActive());
        QVERIFY(!panel.TimerRezervaceBlink->isActive());
        QCOMPARE(texts(panel), QStringList(10, QStringLiteral("0")));
    }

    void languageTexts()
    {
        // The language file is written under the test home's lng folder and named later by file
        // name only.
        QDir().mkpath(env->home() + "lng");
        QFile file(env->home() + "lng/test.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each plural form has its own marker text, so the expected strings show which form was
        // picked for each number.
        file.write("[panEvents]\nCaption=Events\nPocetRezerv=Reservations\nPocetPujc=Rentals\n"
                   "NejRezerv=Next reservation in\nNejPujc=Next return in\n"
                   "STR_HINT_REZERV=For: \nSTR_HINT_PUJC=No. \n"
                   "STR_DEN=day\nSTR_DNU=days5\nSTR_DNY=days2\nSTR_HODINA=hour\nSTR_HODIN=hours5\n"
                   "STR_HODINY=hours2\nSTR_MINUTA=minute\nSTR_MINUT=minutes5\nSTR_MINUTY=minutes2\n");
        file.close();

        const TFixedClock clock(Noon);
        // Two days and three hours ahead gives days2, hours2 and minutes5 for the zero minutes;
        // the rental, one day and one minute ahead, gives day, hours5 and minute.
        addReservation(Noon.addDays(2).addSecs(3 * 3600), QStringLiteral("Eva"));
        addRental(Noon.addDays(1).addSecs(60), 5);
        connectModule();
        Tpanel_udalosti panel;
        // Jazyk is called before show and sets the captions at once; the remaining times and
        // tooltips, checked after show, also take their words and prefixes from the file.
        panel.Jazyk(QStringLiteral("test.ini"));
        QCOMPARE(panel.windowTitle(), QStringLiteral("Events"));
        QCOMPARE(panel.labPocetRezerv->text(), QStringLiteral("Reservations"));
        QCOMPARE(panel.labPocetPujc->text(), QStringLiteral("Rentals"));
        QCOMPARE(panel.labNejRezerv->text(), QStringLiteral("Next reservation in"));
        QCOMPARE(panel.labNejPujc->text(), QStringLiteral("Next return in"));
        panel.show();
        QCOMPARE(panel.lblNejRez->text(), QStringLiteral("2 days2 3 hours2 0 minutes5 "));
        QCOMPARE(panel.lblNejRez->toolTip(), QStringLiteral("For: Eva"));
        QCOMPARE(panel.lblNejPujc->text(), QStringLiteral("1 day 0 hours5 1 minute "));
        QCOMPARE(panel.lblNejPujc->toolTip(), QStringLiteral("No. 5"));
    }
};

// Creates the application object that the panels need and runs every private slot above as a test.
QTEST_MAIN(TestPanelUdalosti)
#include "tst_panelUdalosti.moc"
