// The rental editor's money and time rules on their own.
#include "fixture.h"
#include "app/controls.h"
#include "rentals/rentcalc.h"

#include <QtTest>

// Each slot checks one rule function directly with plain values; no form or database is involved.
class TestRentCalc : public QObject
{
    Q_OBJECT

private slots:
    void discountText_data()
    {
        QTest::addColumn<QString>("text");
        // The corrected text, or empty when the function returns no value.
        QTest::addColumn<QString>("corrected"); // empty: stays as it is
        // Empty text is corrected to "0"; anything above 100 is clamped to "100" and negative
        // values to "0".
        QTest::newRow("empty becomes 0") << "" << "0";
        QTest::newRow("0 stays") << "0" << "";
        QTest::newRow("100 stays") << "100" << "";
        QTest::newRow("101 becomes 100") << "101" << "100";
        QTest::newRow("150 becomes 100") << "150" << "100";
        QTest::newRow("999 becomes 100") << "999" << "100";
        QTest::newRow("negative becomes 0") << "-5" << "0";
        // A leading zero is left alone, so values are checked, not normalised.
        QTest::newRow("leading zero stays") << "07" << "";
    }
    void discountText()
    {
        QFETCH(QString, text);
        QFETCH(QString, corrected);
        const auto result = CorrectedDiscountText(text);
        QCOMPARE(result.has_value(), !corrected.isEmpty());
        if (result)
            QCOMPARE(*result, corrected);
    }

    // Each change applies the factor to the total the field holds at that moment.
    void discountCompounds()
    {
        // Each call multiplies by (100 − percent) / 100: 1 000 gives 990 at 1 %, and 990 gives 891
        // at 10 %. Discounts therefore compound instead of adding up to 11 %.
        double total = 1000.0;
        total = ApplyDiscount(total, 1);
        QCOMPARE(total, 990.0);
        total = ApplyDiscount(total, 10);
        QCOMPARE(total, 891.0);
        QCOMPARE(ApplyDiscount(891.0, 100), 0.0);
        QCOMPARE(ApplyDiscount(200.0, 0), 200.0);
        QCOMPARE(ApplyDiscount(200.0, 5), 190.0);
    }

    void period_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("until");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        const QDate march1(2024, 3, 1);
        QTest::newRow("1 day 2 h 30 min") << QDateTime(march1, QTime(10, 0)) << QDateTime(march1.addDays(1), QTime(12, 30))
                                          << 1 << 2 << 30;
        QTest::newRow("start equals end") << QDateTime(march1, QTime(10, 0)) << QDateTime(march1, QTime(10, 0)) << 0 << 0 << 0;
        QTest::newRow("23 hours") << QDateTime(march1, QTime(10, 0)) << QDateTime(march1.addDays(1), QTime(9, 0)) << 0 << 23 << 0;
        // Seconds are dropped: 1 min 59 s counts as 1 minute.
        QTest::newRow("part of a minute dropped") << QDateTime(march1, QTime(10, 0, 0)) << QDateTime(march1, QTime(10, 1, 59))
                                                  << 0 << 0 << 1;
        // Order does not matter: 3 March 10:00 back to 1 March 9:15 is 2 days and 45 minutes.
        QTest::newRow("reversed: absolute") << QDateTime(march1.addDays(2), QTime(10, 0)) << QDateTime(march1, QTime(9, 15))
                                            << 2 << 0 << 45;
        // Days are not folded into months or years, so the period stays 400 days.
        QTest::newRow("over a year") << QDateTime(march1, QTime(0, 0)) << QDateTime(march1.addDays(400), QTime(0, 1))
                                     << 400 << 0 << 1;
        // Counted on the wall clock as staff read it, across the shop's clock changes.
        QTest::newRow("spring change: Saturday to Sunday 10:00")
            << QDateTime(QDate(2027, 3, 27), QTime(10, 0)) << QDateTime(QDate(2027, 3, 28), QTime(10, 0)) << 1 << 0 << 0;
        // The autumn night has 25 real hours, but 10:00 to 10:00 is still exactly one day.
        QTest::newRow("autumn change: Saturday to Sunday 10:00")
            << QDateTime(QDate(2026, 10, 24), QTime(10, 0)) << QDateTime(QDate(2026, 10, 25), QTime(10, 0)) << 1 << 0 << 0;
        // Two wall-clock hours, although the skipped hour makes only one of them real.
        QTest::newRow("spring night 01:30 to 03:30")
            << QDateTime(QDate(2027, 3, 28), QTime(1, 30)) << QDateTime(QDate(2027, 3, 28), QTime(3, 30)) << 0 << 2 << 0;
        QTest::newRow("a year with both changes")
            << QDateTime(QDate(2026, 3, 1), QTime(0, 0)) << QDateTime(QDate(2026, 3, 1).addDays(400), QTime(0, 1))
            << 400 << 0 << 1;
        QTest::newRow("spring change, reversed")
            << QDateTime(QDate(2027, 3, 29), QTime(8, 0)) << QDateTime(QDate(2027, 3, 26), QTime(8, 0)) << 3 << 0 << 0;
    }
    void period()
    {
        const TShopTimeZone prague;
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, until);
        const TRentalPeriod p = RentalPeriod(from, until);
        // QTEST compares against the current row's column of that name.
        QTEST(p.Days, "days");
        QTEST(p.Hours, "hours");
        QTEST(p.Minutes, "minutes");
    }

    void endDate_data()
    {
        QTest::addColumn<QDate>("fromDate");
        QTest::addColumn<QTime>("fromTime");
        QTest::addColumn<QDate>("untilDate");
        QTest::addColumn<QTime>("untilTime");
        // An invalid date means the end is expected to stay uncorrected.
        QTest::addColumn<QDate>("corrected"); // invalid: no correction
        const QDate may5(2024, 5, 5);
        // The end is moved to the day after the start date: 5 May 10:00 to 5 May 9:00 becomes an
        // end on 6 May.
        QTest::newRow("same date, later start time") << may5 << QTime(10, 0) << may5 << QTime(9, 0) << may5.addDays(1);
        // The correction is the start date plus one, 9 May, even though 18:00 on 8 May would
        // already come after 8:00.
        QTest::newRow("later start date") << may5.addDays(3) << QTime(8, 0) << may5 << QTime(18, 0) << may5.addDays(4);
        QTest::newRow("equal moments are accepted") << may5 << QTime(10, 0) << may5 << QTime(10, 0) << QDate();
        QTest::newRow("valid period") << may5 << QTime(14, 37) << may5.addDays(1) << QTime(14, 37) << QDate();
        // The whole moment is compared, not the time alone, so 23:00 to 1:00 the next day stands.
        QTest::newRow("next day, earlier time is valid") << may5 << QTime(23, 0) << may5.addDays(1) << QTime(1, 0) << QDate();
    }
    void endDate()
    {
        QFETCH(QDate, fromDate);
        QFETCH(QTime, fromTime);
        QFETCH(QDate, untilDate);
        QFETCH(QTime, untilTime);
        QFETCH(QDate, corrected);
        const auto result = CorrectedEndDate(fromDate, fromTime, untilDate, untilTime);
        QCOMPARE(result.has_value(), corrected.isValid());
        if (result)
            QCOMPARE(*result, corrected);
    }

    void depositSum()
    {
        // Fifteen deposit texts. Those set to "0" and those left empty add nothing: 500 + 200 =
        // 700.
        QStringList deposits(15, QStringLiteral("0"));
        deposits[0] = QStringLiteral("500");
        deposits[2] = QStringLiteral("200");
        QCOMPARE(DepositSum(deposits), 700);
        deposits[2] = QString();
        QCOMPARE(DepositSum(deposits), 500);
    }

    void customerStatus_data()
    {
        QTest::addColumn<int>("rentalsOut");
        QTest::addColumn<QString>("key");
        // Values of −5 and below, including the −10 used for a one-off customer, get no status
        // key. −4 to −1 mean never rented, 0 means nothing out, and any positive count means goods
        // are out.
        QTest::newRow("one-off entry -10") << -10 << "";
        QTest::newRow("-5") << -5 << "";
        QTest::newRow("-4") << -4 << "STR_CUSTOMERS_NORENTYET";
        QTest::newRow("never rented -1") << -1 << "STR_CUSTOMERS_NORENTYET";
        QTest::newRow("nothing out 0") << 0 << "STR_CUSTOMERS_NORENTNOW";
        QTest::newRow("one out") << 1 << "STR_CUSTOMERS_RENTNOW";
        QTest::newRow("two out") << 2 << "STR_CUSTOMERS_RENTNOW";
    }
    void customerStatus()
    {
        QFETCH(int, rentalsOut);
        QTEST(CustomerStatusKey(rentalsOut), "key");
    }

    void goodsColour_data()
    {
        QTest::addColumn<bool>("rented");
        QTest::addColumn<bool>("reserved");
        QTest::addColumn<bool>("enabled");
        // An invalid colour means no value is returned and the list keeps its own background.
        QTest::addColumn<QColor>("colour"); // invalid: the list's own background
        QTest::newRow("free") << false << false << true << QColor();
        QTest::newRow("reserved: orange") << false << true << true << QColor(253, 134, 62);
        QTest::newRow("rented: red") << true << false << true << QColor(255, 0, 0);
        // Rented wins over reserved.
        QTest::newRow("rented and reserved: red") << true << true << true << QColor(255, 0, 0);
        // A disabled list shows no colour, even for rented goods.
        QTest::newRow("disabled list: none") << true << true << false << QColor();
    }
    void goodsColour()
    {
        QFETCH(bool, rented);
        QFETCH(bool, reserved);
        QFETCH(bool, enabled);
        QFETCH(QColor, colour);
        const auto result = GoodsItemBackground(rented, reserved, enabled);
        QCOMPARE(result.has_value(), colour.isValid());
        if (result)
            QCOMPARE(*result, colour);
    }

    void keyFilter_data()
    {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("passes");
        // Only '0' to '9' and backspace (code 8) pass, so minus signs, decimal commas, spaces and
        // letters cannot be typed.
        QTest::newRow("0") << QChar('0') << true;
        QTest::newRow("9") << QChar('9') << true;
        QTest::newRow("backspace") << QChar(8) << true;
        QTest::newRow("letter") << QChar('a') << false;
        QTest::newRow("minus") << QChar('-') << false;
        QTest::newRow("comma") << QChar(',') << false;
        QTest::newRow("space") << QChar(' ') << false;
        QTest::newRow("superscript two") << QChar(0x00B2) << false;
    }
    void keyFilter()
    {
        QFETCH(QChar, key);
        QTEST(DigitKeyPasses(key), "passes");
    }
};

// No application object is created, so every function under test must work without one.
QTEST_APPLESS_MAIN(TestRentCalc)
#include "tst_rentcalc.moc"
