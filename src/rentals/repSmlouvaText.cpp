/*
 * Builds the contract text report: a footer page counter (a default "%1 / %2" when the language
 * gives none), a band with the bold heading over a rule, then the stored text flowed below it.
 */
#include "rentals/repSmlouvaText.h"

#include "app/globalres.h"
#include "app/textlimit.h"

TReport Treport_smlouvaText::Build(const QString &heading, const QString &text) const
{
    TReport r;
    r.SetTitle(heading);
    r.SetPageText(LanguageString.STR_PAGE_OF.isEmpty() ? QStringLiteral("%1 / %2") : LanguageString.STR_PAGE_OF);
    r.BeginBand(40);
    r.Text({0, 4, TReport::DesignWidth, 28}, heading, TReport::Style(13, true));
    r.Rule(34, 0, -1, 1);
    r.FlowText(ShownLines(text), TReport::Style(10));
    return r;
}
