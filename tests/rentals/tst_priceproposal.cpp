// The price the tariffs propose for a period: the cheapest cover of the period by each item's
// tariff units, the sum, the discount and the breakdown.
#include "app/amount.h"
#include "app/settings.h"
#include "rentals/priceproposal.h"

#include <QLocale>
#include <QtTest>

namespace {
using U = TTariffUnit;

// Hour, day, week: the usual tariffs of a shop.
TCenSazba hourDayWeek()
{
    // The three names and units are in tariff order, and every item's three prices follow the same
    // order: prices[0] is the hour, prices[1] the day and prices[2] the week. Counts[k] and
    // Name(k) use the same index.
    return {QStringLiteral("hodina"), QStringLiteral("den"), QStringLiteral("týden"), U::Hour, U::Day, U::Week};
}
// Hour, day, weekend.
TCenSazba hourDayWeekend()
{
    // Same as hourDayWeek, but the third tariff is a weekend. The rows below expect a weekend unit
    // to cover Friday noon to Monday noon.
    return {QStringLiteral("hodina"), QStringLiteral("den"), QStringLiteral("víkend"), U::Hour, U::Day, U::Weekend};
}

// Builds a date-time with zero seconds from the constructor's default time zone. The clock-change
// rows depend on that zone.
QDateTime at(int y, int m, int d, int h, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// "2× den + 1× týden": the counts of the tariffs that are used, in tariff order.
QString countsText(const TItemProposal &item, const TCenSazba &tariffs)
{
    // Goes through the tariffs by index 0..2 and skips zero counts, so the text follows tariff
    // order rather than unit length. For example, Counts {1, 1, 0} gives "1× hodina + 1× den". The
    // proposal's own Breakdown orders the other way.
    QStringList parts;
    for (int k = 0; k < 3; ++k)
        if (item.Counts[size_t(k)] > 0)
            parts << QStringLiteral("%1× %2").arg(item.Counts[size_t(k)]).arg(tariffs.Name(k));
    return parts.join(QStringLiteral(" + "));
}
} // namespace

// Needed so TCenSazba can be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(TCenSazba)

class TestPriceProposal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Makes WholeAmountText group digits the Czech way; breakdownText relies on this grouping.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    }

    // One item with the prices 100 an hour (50 where noted), 300 a day, 1 500 a week or 500 a
    // weekend; 2 March 2027 is a Tuesday, 5 March a Friday.
    void oneItem_data()
    {
        // from and until bound the period. prices are the item's three prices in tariff order, and
        // discount is a percentage. sum is the undiscounted whole amount; total is the amount
        // after the discount.
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("until");
        QTest::addColumn<TCenSazba>("tariffs");
        QTest::addColumn<QList<qint64>>("prices");
        QTest::addColumn<int>("discount");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<qint64>("sum");
        QTest::addColumn<double>("total");

        const QList<qint64> standard = {100, 300, 1500};
        const QList<qint64> weekendItem = {100, 300, 500};
        // 2 h × 100 = 200, which is cheaper than a 300 day.
        QTest::newRow("2 h") << at(2027, 3, 2, 10) << at(2027, 3, 2, 12) << hourDayWeek() << standard << 0
                             << "2× hodina" << qint64(200) << 200.0;
        // One minute past two hours is billed as a whole third hour: 3 × 50 = 150.
        QTest::newRow("2 h and a minute: 3 h") << at(2027, 3, 2, 10) << at(2027, 3, 2, 12, 1) << hourDayWeek()
                                               << QList<qint64>{50, 300, 1500} << 0 << "3× hodina" << qint64(150)
                                               << 150.0;
        // 3 h × 100 = 300 ties with the day, and the row expects the day on a tie.
        QTest::newRow("3 h cost a day: the day") << at(2027, 3, 2, 10) << at(2027, 3, 2, 13) << hourDayWeek()
                                                 << standard << 0 << "1× den" << qint64(300) << 300.0;
        QTest::newRow("4 h cost more than a day") << at(2027, 3, 2, 10) << at(2027, 3, 2, 14) << hourDayWeek()
                                                  << standard << 0 << "1× den" << qint64(300) << 300.0;
        QTest::newRow("1 day") << at(2027, 3, 2, 10) << at(2027, 3, 3, 10) << hourDayWeek() << standard << 0
                               << "1× den" << qint64(300) << 300.0;
        // 25 h: one day plus one hour, 300 + 100 = 400, is cheaper than two days at 600.
        QTest::newRow("1 day and 1 h") << at(2027, 3, 2, 10) << at(2027, 3, 3, 11) << hourDayWeek() << standard
                                       << 0 << "1× hodina + 1× den" << qint64(400) << 400.0;
        QTest::newRow("3 days") << at(2027, 3, 2, 10) << at(2027, 3, 5, 10) << hourDayWeek() << standard << 0
                                << "3× den" << qint64(900) << 900.0;
        // Six days as days cost 1 800, so the week at 1 500 wins even though it covers more time.
        QTest::newRow("6 days cost more than a week") << at(2027, 3, 2, 10) << at(2027, 3, 8, 10) << hourDayWeek()
                                                      << standard << 0 << "1× týden" << qint64(1500) << 1500.0;
        QTest::newRow("4 days as days, a week dearer") << at(2027, 3, 2, 10) << at(2027, 3, 6, 10) << hourDayWeek()
                                                       << standard << 0 << "4× den" << qint64(1200) << 1200.0;
        // 5 days × 300 = 1 500 ties with the week, and the week is expected.
        QTest::newRow("5 days cost a week: the week") << at(2027, 3, 2, 10) << at(2027, 3, 7, 10) << hourDayWeek()
                                                      << standard << 0 << "1× týden" << qint64(1500) << 1500.0;
        // 8 days: week plus day is 1 500 + 300 = 1 800, against 3 000 for two weeks.
        QTest::newRow("8 days") << at(2027, 3, 2, 10) << at(2027, 3, 10, 10) << hourDayWeek() << standard << 0
                                << "1× den + 1× týden" << qint64(1800) << 1800.0;
        QTest::newRow("15 days: 2 weeks + 1 day") << at(2027, 3, 2, 10) << at(2027, 3, 17, 10) << hourDayWeek()
                                                  << standard << 0 << "1× den + 2× týden" << qint64(3300) << 3300.0;
        // Friday 5 March noon to Monday noon: one weekend at 500 beats three days at 900.
        QTest::newRow("a weekend, Fri noon to Mon noon") << at(2027, 3, 5, 12) << at(2027, 3, 8, 12)
                                                         << hourDayWeekend() << weekendItem << 0 << "1× víkend"
                                                         << qint64(500) << 500.0;
        // Saturday 9:00 to Sunday 18:00 is 33 h; the weekend (500) is cheaper than two days (600).
        QTest::newRow("within a weekend") << at(2027, 3, 6, 9) << at(2027, 3, 7, 18) << hourDayWeekend()
                                          << weekendItem << 0 << "1× víkend" << qint64(500) << 500.0;
        // 22 hours, from Sunday 14:00 to Monday 12:00, still fit in one weekend. At 250 it
        // undercuts the 300 day.
        QTest::newRow("from Sunday afternoon to Monday noon: the weekend")
            << at(2027, 3, 7, 14) << at(2027, 3, 8, 12) << hourDayWeekend() << QList<qint64>{100, 300, 250} << 0
            << "1× víkend" << qint64(250) << 250.0;
        // The weekend covers up to Monday noon, and the rest up to Tuesday noon is one day: 250 +
        // 300 = 550, against 600 for two days.
        QTest::newRow("Sunday evening to Tuesday: the weekend and a day")
            << at(2027, 3, 7, 18) << at(2027, 3, 9, 12) << hourDayWeekend() << QList<qint64>{100, 300, 250} << 0
            << "1× den + 1× víkend" << qint64(550) << 550.0;
        // Saturday 9:00 to Sunday 9:00 is 24 h, so a 300 day beats the 500 weekend.
        QTest::newRow("a day of a weekend is cheaper as a day") << at(2027, 3, 6, 9) << at(2027, 3, 7, 9)
                                                                << hourDayWeekend() << weekendItem << 0 << "1× den"
                                                                << qint64(300) << 300.0;
        // Thursday noon to Friday noon is one day, and the weekend covers the rest: 300 + 500 =
        // 800.
        QTest::newRow("Thu noon to Mon noon: a day and a weekend") << at(2027, 3, 4, 12) << at(2027, 3, 8, 12)
                                                                   << hourDayWeekend() << weekendItem << 0
                                                                   << "1× den + 1× víkend" << qint64(800) << 800.0;
        // Ten days from Friday 5 to Monday 15, noon to noon. Two weekends cover six days and the
        // four weekdays between go as days: 2 × 500 + 4 × 300 = 2 200.
        QTest::newRow("two weekends and the week between") << at(2027, 3, 5, 12) << at(2027, 3, 15, 12)
                                                            << hourDayWeekend() << weekendItem << 0
                                                            << "4× den + 2× víkend" << qint64(2200) << 2200.0;
        // A zero price makes that tariff unusable, so the weekend is covered by three days at 300.
        QTest::newRow("no weekend price: days") << at(2027, 3, 5, 12) << at(2027, 3, 8, 12) << hourDayWeekend()
                                                << QList<qint64>{100, 300, 0} << 0 << "3× den" << qint64(900)
                                                << 900.0;
        // With only the hour priced, 48 h × 100 = 4 800, however long the period.
        QTest::newRow("only hours priced") << at(2027, 3, 2, 10) << at(2027, 3, 4, 10) << hourDayWeek()
                                           << QList<qint64>{100, 0, 0} << 0 << "48× hodina" << qint64(4800)
                                           << 4800.0;
        // A zero price is never chosen, even though it would cost nothing. The one-day period
        // therefore takes a whole week.
        QTest::newRow("only weeks priced: a day is a week") << at(2027, 3, 2, 10) << at(2027, 3, 3, 10)
                                                            << hourDayWeek() << QList<qint64>{0, 0, 1500} << 0
                                                            << "1× týden" << qint64(1500) << 1500.0;
        // Two tariffs share the Day unit and the cheaper one (250) is used twice. The third tariff
        // has unit None and is never used, despite its price of 10.
        QTest::newRow("the cheaper of two day tariffs")
            << at(2027, 3, 2, 10) << at(2027, 3, 4, 10)
            << TCenSazba{QStringLiteral("den"), QStringLiteral("den firmy"), QString(), U::Day, U::Day, U::None}
            << QList<qint64>{300, 250, 10} << 0 << "2× den firmy" << qint64(500) << 500.0;
        // The discount touches only Total: 900 × 0.9 = 810, while Sum stays 900.
        QTest::newRow("discount 10 %") << at(2027, 3, 2, 10) << at(2027, 3, 5, 10) << hourDayWeek() << standard
                                       << 10 << "3× den" << qint64(900) << 810.0;
        QTest::newRow("discount 100 %") << at(2027, 3, 2, 10) << at(2027, 3, 5, 10) << hourDayWeek() << standard
                                        << 100 << "3× den" << qint64(900) << 0.0;
        // 27 to 28 March 2027: the clock moves forward in the night (23 real hours).
        QTest::newRow("a day across the spring change") << at(2027, 3, 27, 10) << at(2027, 3, 28, 10)
                                                        << hourDayWeek() << standard << 0 << "1× den"
                                                        << qint64(300) << 300.0;
        // Three wall-clock hours, from 01:00 to 04:00, cross the night the clock jumps. They are
        // still billed as 3 × 50, so hours are counted on the wall clock.
        QTest::newRow("hours across the spring change")
            << at(2027, 3, 28, 1) << at(2027, 3, 28, 4) << hourDayWeek() << QList<qint64>{50, 300, 1500} << 0
            << "3× hodina" << qint64(150) << 150.0;
        // 24 to 25 October 2026: the clock moves back (25 real hours).
        QTest::newRow("a day across the autumn change") << at(2026, 10, 24, 10) << at(2026, 10, 25, 10)
                                                        << hourDayWeek() << standard << 0 << "1× den"
                                                        << qint64(300) << 300.0;
    }

    void oneItem()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, until);
        QFETCH(TCenSazba, tariffs);
        QFETCH(QList<qint64>, prices);
        QFETCH(int, discount);
        QFETCH(QString, counts);
        QFETCH(qint64, sum);
        QFETCH(double, total);

        // The item gets the row's prices in tariff order, matching the columns.
        const TProposalItem item{QStringLiteral("Vrtačka"), {prices[0], prices[1], prices[2]}};
        const TPriceProposal p = ProposePrice(from, until, {item}, tariffs, discount);
        QCOMPARE(p.Items.size(), 1);
        QVERIFY(p.Complete);
        QVERIFY(p.Items[0].Priced);
        QCOMPARE(countsText(p.Items[0], tariffs), counts);
        QCOMPARE(p.Items[0].Price, sum);
        QCOMPARE(p.Sum, sum);
        QCOMPARE(p.Total, total);
        // Cross-check: the counts times the row's prices must rebuild the sum. For "1× den + 2×
        // týden" that is 300 + 2 × 1 500 = 3 300.
        qint64 fromCounts = 0;
        for (int k = 0; k < 3; ++k)
            fromCounts += p.Items[0].Counts[size_t(k)] * prices[k];
        QCOMPARE(fromCounts, sum);
    }

    // The breakdown names the tariffs from the longest unit to the shortest with what each
    // costs, in the program's number form.
    void breakdownText()
    {
        const TCenSazba tariffs = hourDayWeek();
        const TProposalItem item{QStringLiteral("Vrtačka"), {100, 300, 1500}};
        // 2 March 10:00 to 11 March 11:00 is nine days and one hour: week 1 500, two days 600 and
        // one hour 100, for a sum of 2 200.
        const TPriceProposal p = ProposePrice(at(2027, 3, 2, 10), at(2027, 3, 11, 11), {item}, tariffs, 0);
        // Each part is the count, the tariff name and that tariff's subtotal, longest unit first.
        // With a single item the breakdown has no item-name prefix.
        QCOMPARE(p.Breakdown, QStringLiteral("1× týden %1 + 2× den 600 + 1× hodina 100").arg(WholeAmountText(1500)));
        // Without this check, a formatter that skipped the grouping would still pass the
        // comparison above.
        QVERIFY(WholeAmountText(1500) != QStringLiteral("1500")); // the Czech digit groups

        // A tariff without a name is called by its unit, in the language's words.
        TCenSazba unnamed = tariffs;
        // Name2 is the day tariff's name. Clearing it makes the breakdown use the day unit's word
        // from the texts passed in.
        unnamed.Name2.clear();
        TProposalTexts english;
        // One word per unit, with the first entry left empty.
        english.Units = {QString(), QStringLiteral("hour"), QStringLiteral("day"), QStringLiteral("weekend"),
                         QStringLiteral("week")};
        // In this format %s receives the percentage and %% prints a literal percent sign, giving
        // "discount 5 %".
        english.Discount = QStringLiteral("discount %s %%");
        // Two days at 300 give 600, and the discount part follows after "; ".
        QCOMPARE(ProposePrice(at(2027, 3, 2, 10), at(2027, 3, 4, 10), {item}, unnamed, 5, english).Breakdown,
                 QStringLiteral("2× day 600; discount 5 %"));
    }

    // Several items: each priced by its own tariffs, an item without any usable price named
    // as such, the proposal incomplete, the sum over the priced ones with the discount.
    void severalItems()
    {
        const TCenSazba tariffs = hourDayWeek();
        // Žebřík has no non-zero price, so it cannot be priced; Pila has only an hourly price.
        const QList<TProposalItem> goods = {{QStringLiteral("Vrtačka"), {100, 300, 1500}},
                                            {QStringLiteral("Žebřík"), {0, 0, 0}},
                                            {QStringLiteral("Pila"), {20, 0, 0}}};
        // For 48 h, Vrtačka costs two days (600) and Pila 48 × 20 = 960. The sum is 1 560, and the
        // 20 % discount leaves 1 248.
        const TPriceProposal p = ProposePrice(at(2027, 3, 2, 10), at(2027, 3, 4, 10), goods, tariffs, 20);
        QVERIFY(!p.Complete);
        QCOMPARE(p.Items.size(), 3);
        QVERIFY(p.Items[0].Priced);
        QVERIFY(!p.Items[1].Priced);
        QVERIFY(p.Items[2].Priced);
        QCOMPARE(p.Sum, qint64(600 + 48 * 20));
        QCOMPARE(p.Total, (600 + 48 * 20) * 0.8);
        // With several items, each part starts with the item's name and an unpriced item reads
        // "bez ceny". The discount comes last.
        QCOMPARE(p.Breakdown, QStringLiteral("Vrtačka: 2× den 600; Žebřík bez ceny; Pila: 48× hodina %1; sleva 20 %")
                                  .arg(WholeAmountText(960)));
    }

    // Prices without a unit: nothing is proposed, every item is named as without a price.
    void unitsNone()
    {
        // Built from names only, so no tariff carries a unit that can be used.
        const TCenSazba none{QStringLiteral("hodina"), QStringLiteral("den"), QStringLiteral("týden")};
        const TPriceProposal p = ProposePrice(at(2027, 3, 2, 10), at(2027, 3, 4, 10),
                                              {{QStringLiteral("Vrtačka"), {100, 300, 1500}}}, none, 0);
        // Nothing is priced, and with a zero discount the breakdown holds no discount part.
        QVERIFY(!p.Complete);
        QVERIFY(!p.Items[0].Priced);
        QCOMPARE(p.Sum, qint64(0));
        QCOMPARE(p.Total, 0.0);
        QCOMPARE(p.Breakdown, QStringLiteral("Vrtačka bez ceny"));
    }

    // No goods, an empty period, and a period too long to propose for.
    void edges()
    {
        const TCenSazba tariffs = hourDayWeek();
        // An empty list of goods gives no items, a zero sum and an empty breakdown.
        const TPriceProposal nothing = ProposePrice(at(2027, 3, 2, 10), at(2027, 3, 4, 10), {}, tariffs, 0);
        QVERIFY(nothing.Items.isEmpty());
        QCOMPARE(nothing.Sum, qint64(0));
        QVERIFY(nothing.Breakdown.isEmpty());

        const TProposalItem item{QStringLiteral("Vrtačka"), {100, 300, 1500}};
        // A zero-length period costs nothing and still counts as complete.
        const TPriceProposal empty = ProposePrice(at(2027, 3, 2, 10), at(2027, 3, 2, 10), {item}, tariffs, 0);
        QCOMPARE(empty.Sum, qint64(0));
        QVERIFY(empty.Complete);

        // Exactly MaxProposalDays days is accepted. One hour more, below, sets TooLong, clears
        // Complete and leaves Sum at 0.
        const TPriceProposal longest =
            ProposePrice(at(2027, 1, 1, 10), at(2027, 1, 1, 10).addDays(MaxProposalDays), {item}, tariffs, 0);
        QVERIFY(!longest.TooLong);
        QVERIFY(longest.Sum > 0);
        const TPriceProposal tooLong =
            ProposePrice(at(2027, 1, 1, 10), at(2027, 1, 1, 11).addDays(MaxProposalDays), {item}, tariffs, 0);
        QVERIFY(tooLong.TooLong);
        QVERIFY(!tooLong.Complete);
        QCOMPARE(tooLong.Sum, qint64(0));
    }
};

// Runs the test with a QCoreApplication and no GUI, which is enough here because no widgets are
// involved.
QTEST_GUILESS_MAIN(TestPriceProposal)
#include "tst_priceproposal.moc"
