#include "rentals/priceproposal.h"

#include "app/amount.h"
#include "app/clock.h"
#include "app/texttemplate.h"
#include "rentals/rentcalc.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <vector>

namespace {
constexpr qint64 Unpriced = std::numeric_limits<qint64>::max() / 4;

// A tariff that prices a unit of time for an item.
struct TUnitPrice
{
    int Tariff = -1; // 0 to 2; -1: no tariff prices the unit
    qint64 Price = 0;
    int Hours = 0;   // the length of the unit, for the units of a fixed length
};

// The cheapest of the item's tariffs with this unit and a price.
TUnitPrice unitPrice(const TProposalItem &item, const TCenSazba &tariffs, TTariffUnit unit, int hours)
{
    TUnitPrice best;
    best.Hours = hours;
    for (int k = 0; k < 3; ++k)
        if (tariffs.Unit(k) == unit && item.Prices[k] > 0 && (best.Tariff < 0 || item.Prices[k] < best.Price)) {
            best.Tariff = k;
            best.Price = item.Prices[k];
        }
    return best;
}

// A part of the period inside one weekend (Friday 12:00 to Monday 12:00) or between two.
struct TSegment
{
    qint64 Secs = 0;
    bool Weekend = false;
};

// The period cut at the weekends' bounds; both ends are wall-clock readings taken as UTC.
QList<TSegment> segments(const QDateTime &from, const QDateTime &until)
{
    QList<TSegment> result;
    QDateTime at = from;
    while (at < until) {
        const QDate lastFriday = at.date().addDays(-((at.date().dayOfWeek() - Qt::Friday + 7) % 7));
        QDateTime weekendStart(lastFriday, QTime(12, 0), Qt::UTC);
        if (weekendStart > at)
            weekendStart = weekendStart.addDays(-7);
        const QDateTime weekendEnd = weekendStart.addDays(3);
        const bool weekend = at < weekendEnd;
        const QDateTime next = std::min(weekend ? weekendEnd : weekendStart.addDays(7), until);
        result << TSegment{at.secsTo(next), weekend};
        at = next;
    }
    return result;
}

qint64 wholeHours(qint64 secs)
{
    return (secs + 3599) / 3600;
}

// The cheapest cover of 0 … `hours` hours by the units of a fixed length placed anywhere:
// its cost and the unit (index into `units`) taken last.
struct TCover
{
    std::vector<qint64> Cost;
    std::vector<int> Last;
};

TCover cover(qint64 hours, const std::vector<TUnitPrice> &units)
{
    TCover c;
    c.Cost.assign(size_t(hours) + 1, Unpriced);
    c.Last.assign(size_t(hours) + 1, -1);
    c.Cost[0] = 0;
    for (qint64 h = 1; h <= hours; ++h)
        // Longest unit first: on equal cost the longer one stays.
        for (int u = 0; u < int(units.size()); ++u) {
            const qint64 before = c.Cost[size_t(std::max<qint64>(0, h - units[u].Hours))];
            if (before < Unpriced && before + units[u].Price < c.Cost[size_t(h)]) {
                c.Cost[size_t(h)] = before + units[u].Price;
                c.Last[size_t(h)] = u;
            }
        }
    return c;
}

TItemProposal proposeItem(const TProposalItem &item, const QList<TSegment> &parts, qint64 totalHours,
                          const TCenSazba &tariffs)
{
    TItemProposal result;
    result.Name = item.Name;
    std::vector<TUnitPrice> units;
    for (const TUnitPrice &u : {unitPrice(item, tariffs, TTariffUnit::Week, 7 * 24),
                                unitPrice(item, tariffs, TTariffUnit::Day, 24),
                                unitPrice(item, tariffs, TTariffUnit::Hour, 1)})
        if (u.Tariff >= 0)
            units.push_back(u);
    const TUnitPrice weekend = unitPrice(item, tariffs, TTariffUnit::Weekend, 0);
    if (units.empty() && weekend.Tariff < 0)
        return result;
    const TCover fixed = cover(totalHours, units);

    // best[i]: the cheapest cover of the first i parts; the last step either the weekend of
    // part i − 1 (from[i] = -1) or the units of fixed length over parts from[i] … i − 1.
    const int n = int(parts.size());
    std::vector<qint64> best(size_t(n) + 1, Unpriced);
    std::vector<int> from(size_t(n) + 1, 0);
    best[0] = 0;
    for (int i = 1; i <= n; ++i) {
        if (parts[i - 1].Weekend && weekend.Tariff >= 0 && best[size_t(i - 1)] < Unpriced) {
            best[size_t(i)] = best[size_t(i - 1)] + weekend.Price;
            from[size_t(i)] = -1;
        }
        qint64 secs = 0;
        for (int j = i - 1; j >= 0; --j) {
            secs += parts[j].Secs;
            const qint64 run = fixed.Cost[size_t(wholeHours(secs))];
            if (best[size_t(j)] < Unpriced && run < Unpriced && best[size_t(j)] + run < best[size_t(i)]) {
                best[size_t(i)] = best[size_t(j)] + run;
                from[size_t(i)] = j;
            }
        }
    }
    if (best[size_t(n)] >= Unpriced)
        return result;

    result.Priced = true;
    result.Price = best[size_t(n)];
    for (int i = n; i > 0;) {
        if (from[size_t(i)] < 0) {
            ++result.Counts[size_t(weekend.Tariff)];
            --i;
            continue;
        }
        const int j = from[size_t(i)];
        qint64 secs = 0;
        for (int p = j; p < i; ++p)
            secs += parts[p].Secs;
        for (qint64 h = wholeHours(secs); h > 0;) {
            const TUnitPrice &u = units[size_t(fixed.Last[size_t(h)])];
            ++result.Counts[size_t(u.Tariff)];
            h = std::max<qint64>(0, h - u.Hours);
        }
        i = j;
    }
    return result;
}

// "1× týden 1 500 + 2× den 600": the tariffs from the longest unit to the shortest.
QString itemText(const TItemProposal &item, const TProposalItem &prices, const TCenSazba &tariffs,
                 const TProposalTexts &texts)
{
    QStringList parts;
    for (const TTariffUnit unit : {TTariffUnit::Week, TTariffUnit::Weekend, TTariffUnit::Day, TTariffUnit::Hour})
        for (int k = 0; k < 3; ++k)
            if (tariffs.Unit(k) == unit && item.Counts[size_t(k)] > 0) {
                const QString name = tariffs.Name(k).isEmpty() ? texts.Units[size_t(unit)] : tariffs.Name(k);
                parts << QStringLiteral("%1× %2 %3")
                             .arg(item.Counts[size_t(k)])
                             .arg(name, WholeAmountText(item.Counts[size_t(k)] * prices.Prices[size_t(k)]));
            }
    return parts.join(QStringLiteral(" + "));
}
} // namespace

TPriceProposal ProposePrice(const QDateTime &from, const QDateTime &until, const QList<TProposalItem> &goods,
                            const TCenSazba &tariffs, int discount, const TProposalTexts &texts)
{
    TPriceProposal proposal;
    const qint64 secs = std::max<qint64>(0, WallSecsTo(from, until));
    if (secs > qint64(MaxProposalDays) * 24 * 3600) {
        proposal.TooLong = true;
        proposal.Complete = false;
        return proposal;
    }
    const QList<TSegment> parts = segments(QDateTime(from.date(), from.time(), Qt::UTC),
                                           QDateTime(from.date(), from.time(), Qt::UTC).addSecs(secs));
    QStringList breakdown;
    for (const TProposalItem &item : goods) {
        const TItemProposal priced = proposeItem(item, parts, wholeHours(secs), tariffs);
        proposal.Items << priced;
        if (!priced.Priced) {
            proposal.Complete = false;
            breakdown << FormatTemplate(texts.NoPrice, {item.Name});
            continue;
        }
        proposal.Sum += priced.Price;
        const QString text = itemText(priced, item, tariffs, texts);
        if (goods.size() == 1)
            breakdown << text;
        else if (!text.isEmpty())
            breakdown << item.Name + QStringLiteral(": ") + text;
    }
    if (discount > 0 && proposal.Sum > 0)
        breakdown << FormatTemplate(texts.Discount, {QString::number(discount)});
    proposal.Total = ApplyDiscount(double(proposal.Sum), discount);
    breakdown.removeAll(QString());
    proposal.Breakdown = breakdown.join(QStringLiteral("; "));
    return proposal;
}
