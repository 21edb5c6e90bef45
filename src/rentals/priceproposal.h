#pragma once
// The price a rental's period costs by the goods' tariffs: the cheapest combination of the
// tariffs' units (hours, days, weekends, weeks) that covers the period, for every item.
// Free of widgets and of the database.
#include "app/settings.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>

// One placed item: its name and its three tariff prices (0: no price in that tariff).
struct TProposalItem
{
    QString Name;
    std::array<qint64, 3> Prices{};
};

// The words of the breakdown in the program's language (Czech until the language is read).
struct TProposalTexts
{
    // The unit of a tariff that has no name of its own, by TTariffUnit.
    std::array<QString, 5> Units = {QString(), QStringLiteral("hodina"), QStringLiteral("den"),
                                    QStringLiteral("víkend"), QStringLiteral("týden")};
    QString NoPrice = QStringLiteral("%s bez ceny"); // an item that no tariff prices
    QString Discount = QStringLiteral("sleva %s %%");
};

// What one item costs: how many of each tariff (index 0 to 2) and their price.
struct TItemProposal
{
    QString Name;
    bool Priced = false; // some tariff with a unit and a price covers the period
    qint64 Price = 0;
    std::array<int, 3> Counts{};
};

struct TPriceProposal
{
    QList<TItemProposal> Items;
    qint64 Sum = 0;       // the priced items together, before the discount
    double Total = 0;     // Sum with the discount applied
    bool Complete = true; // every item is priced
    bool TooLong = false; // the period is longer than MaxProposalDays: nothing is proposed
    // "1× týden 1 500 + 2× den 600" (each item's name before its part when there are several),
    // the items without a price, the discount.
    QString Breakdown;
};

// Longer periods get no proposal.
constexpr int MaxProposalDays = 1000;

// The proposal for the period from `from` to `until` (wall-clock times: an hour is an hour
// and a day a day on the shop's clock, whatever change of the clock lies between), the goods,
// the tariffs' names and units and the discount in percent. A tariff counts for an item when
// it has a unit and the item a price above 0 in it; of two tariffs with the same unit the
// cheaper one counts. A weekend covers Friday 12:00 to Monday 12:00 of one week. Of
// combinations that cost the same, the one with the longer units is taken.
TPriceProposal ProposePrice(const QDateTime &from, const QDateTime &until, const QList<TProposalItem> &goods,
                            const TCenSazba &tariffs, int discount, const TProposalTexts &texts = TProposalTexts());
