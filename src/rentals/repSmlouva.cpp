/*
 * Produces the printed rental contract. The two parties' details come from the rental row or the
 * lessor record, the print settings are a snapshot of the global Settings, and the captions come
 * from the language file. Build then lays out a TReport as a stack of bands: header, lessor,
 * borrower, representative, period, three rows of goods, totals, condition and signatures. Jazyk
 * must fill the captions before Build, because Build reads them as members.
 */
#include "rentals/repSmlouva.h"
#include "app/datetext.h"

#include "app/localisation.h"
#include "app/amount.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/texttemplate.h"

#include <QFileInfo>
#include <QImage>

namespace {
QString dateText(const QDateTime &value)
{
    return DateText(value.date());
}

QString timeText(const QDateTime &value)
{
    return TimeText(value.time());
}

QString joined(const QString &street, const QString &number)
{
    // Both parts are trimmed and so is the result: " Main " and "12" give "Main 12", while "" and
    // "12" give "12" with no leading space.
    return QStringList({street.trimmed(), number.trimmed()}).join(QLatin1Char(' ')).trimmed();
}
} // namespace

TContractParty ContractBorrower(const TRentContract &c)
{
    TContractParty p;
    // A customer record that no longer exists leaves the names typed into the rental.
    const bool record = c.Number("ID_ZAK") >= 1 && !c.Row.value(QStringLiteral("X_ID")).isNull();
    if (!record) {
        p.Company = c.Text("ZAK_FIRMA");
        p.Name = c.Text("ZAK_JMENO");
        p.Street = joined(c.Text("ZAK_FULICE"), c.Text("ZAK_FCISLO"));
        p.City = c.Text("ZAK_FMESTO");
        p.Psc = PostcodeText(c.Text("ZAK_FPSC"));
        p.Ico = c.Text("ZAK_ICO");
        p.Dic = c.Text("ZAK_DIC");
        p.Tel = c.Text("ZAK_TEL");
        p.CisloOP = c.Text("ZAK_CISLOOP");
        p.RodneCis = c.Text("ZAK_RODNEC");
        p.VydalOP = c.Text("ZAK_VYSTAVOP");
        p.DenVydaniOP = dateText(c.DateTime("ZAK_DENVYDANIOP"));
        return p;
    }
    p.Company = c.Text("FIRMA");
    p.Name = c.Text("JMENO");
    const int tisk = c.Number("TISK");
    // A TISK of 1 to 3 selects that delivery address, for example 2 reads "DA2_ULICE"; any other
    // value reads the invoicing columns "FA_…".
    const QString prefix = tisk >= 1 && tisk <= 3 ? QStringLiteral("DA%1_").arg(tisk) : QStringLiteral("FA_");
    // The column name is built at run time; a column absent from the row yields an empty string.
    const auto address = [&](const char *column) { return c.Row.value(prefix + QLatin1String(column)).toString(); };
    p.Street = joined(address("ULICE"), address("CISLO"));
    p.City = address("MESTO");
    p.Psc = PostcodeText(address("PSC"));
    p.Ico = c.Text("ICO");
    p.Dic = c.Text("DIC");
    p.Tel = c.Text("TEL1");
    p.Mobil = c.Text("TEL2");
    p.CisloOP = c.Text("CISLO_OP");
    p.RodneCis = c.Text("RODNE_CIS");
    p.VydalOP = c.Text("VYDANO_OP");
    p.DenVydaniOP = dateText(c.DateTime("DENVYDANI_OP"));
    return p;
}

TContractParty ContractLessor(const TLessor &lessor)
{
    TContractParty p;
    p.Company = lessor.NAZEV;
    p.Name = lessor.JMENO;
    p.Street = joined(lessor.ULICE, lessor.CISLO);
    p.City = lessor.MESTO;
    p.Psc = PostcodeText(lessor.PSC);
    p.Ico = lessor.ICO;
    p.Dic = lessor.DIC;
    p.Tel = lessor.TEL2;
    p.Mobil = lessor.TEL1;
    return p;
}

TContractPrintSettings CurrentContractPrintSettings()
{
    TContractPrintSettings s;
    s.VatPayer = Settings.VatPayer;
    s.Currency = Settings.Currency;
    s.Tariff[0] = Settings.Tariffs.Name1;
    s.Tariff[1] = Settings.Tariffs.Name2;
    s.Tariff[2] = Settings.Tariffs.Name3;
    // LogoPath stays empty when the logo is switched off, and Build then draws no picture.
    if (Settings.Logo.Show)
        s.LogoPath = Settings.Logo.Path;
    s.LogoStretch = Settings.Logo.Stretch;
    s.LogoCenter = Settings.Logo.Center;
    return s;
}

void Treport_smlouva::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const QString section = QStringLiteral("reportSmlouva");
    struct Key { const char *name; QString *text; };
    // Each entry binds a key of section "reportSmlouva" to the member it fills; a new caption
    // needs a member and an entry here.
    const Key keys[] = {
        {"Title", &Title}, {"SubTitle1", &SubTitle1}, {"SubTitle2", &SubTitle2}, {"Cislo", &Cislo},
        {"Pronajimatel", &Pronajimatel}, {"PronajimatelInfo", &PronajimatelInfo}, {"Dic", &Dic}, {"Ico", &Ico},
        {"Adresa", &Adresa}, {"Telefon", &Telefon}, {"Mobil", &Mobil}, {"Fax", &Fax}, {"Mail", &Mail}, {"Web", &Web},
        {"Vypujcitel", &Vypujcitel}, {"VypujcitelInfo", &VypujcitelInfo}, {"CisloOP", &CisloOP}, {"VydalOP", &VydalOP},
        {"RodneCis", &RodneCis}, {"DenVydaniOP", &DenVydaniOP}, {"Zastoupeny", &Zastoupeny},
        {"DobaVypujceni", &DobaVypujceni}, {"DatumVypujc", &DatumVypujc}, {"DatumVrac", &DatumVrac},
        {"CasVypujc", &CasVypujc}, {"CasVrac", &CasVrac}, {"PredmetNajmu", &PredmetNajmu},
        {"ZboziNazev", &ZboziNazev}, {"ZboziTyp", &ZboziTyp}, {"ZboziKod", &ZboziKod}, {"CenaSDph", &CenaSDph},
        {"Cena", &Cena}, {"Zaloha", &Zaloha}, {"Sleva", &Sleva}, {"StavPrevzeti", &StavPrevzeti},
        {"StavVraceni", &StavVraceni}, {"Dne", &Dne}, {"DalVuzVzalZalohu", &DalVuzVzalZalohu},
        {"VzalVuzDalZalohu", &VzalVuzDalZalohu}, {"STR_POPIS_CENA", &STR_POPIS_CENA},
    };
    for (const Key &key : keys)
        *key.text = file.Text(section, QLatin1String(key.name));
    // The title has a text of its own when the language file lacks one.
    if (Title.isEmpty())
        Title = QStringLiteral("SMLOUVA O ZAPŮJČENÍ VOZIDLA A PŘEDÁVACÍ PROTOKOL");
    // Build indexes Zbozi by slot number, so these captions, keys "Zbozi1" to "Zbozi15", must
    // cover TRentContract::SlotCount.
    for (int n = 0; n < 15; ++n)
        Zbozi[n] = file.Text(section, QStringLiteral("Zbozi%1").arg(n + 1));
    // One caption for each of the three tariff prices shown in every goods block.
    for (int n = 0; n < 3; ++n)
        ZboziCena[n] = file.Text(section, QStringLiteral("ZboziCena%1").arg(n + 1));
}

TReport Treport_smlouva::Build(const TRentContract &c, const TLessor &lessor, const TContractPrintSettings &settings) const
{
    using S = TReport::TStyle;
    const S normal = TReport::Style(8);
    const S bold = TReport::Style(8, true);
    const S small = TReport::Style(7);
    const S smallBold = TReport::Style(7, true);
    const S heading = TReport::Style(9, true);
    const double W = TReport::DesignWidth;
    const double col2 = 270, col3 = 500; // the second and third columns of the parties
    const double line = 15;
    const QString currency = settings.Currency;
    const int evidCislo = c.Number("EVID_CISLO");

    TReport r;
    // The evidence number is added to the title only when the "Cislo" caption is non-blank.
    r.SetTitle(Cislo.trimmed().isEmpty() ? Title : Title + QLatin1Char(' ') + QString::number(evidCislo));
    r.SetPageText(LanguageString.STR_PAGE_OF.isEmpty() ? QStringLiteral("%1 / %2") : LanguageString.STR_PAGE_OF);

    // The contract is a stack of bands, each growing with its longest texts: a contract whose
    // texts need more than a page continues on the next one between two bands.

    // Header: logo, title and subtitles, the document number.
    r.BeginBand(89);
    // The logo is drawn only when the file exists and decodes; otherwise its area stays empty.
    if (!settings.LogoPath.isEmpty() && QFileInfo(settings.LogoPath).isFile()) {
        const QImage logo(settings.LogoPath);
        if (!logo.isNull())
            r.Picture({0, 0, 130, 80}, logo, settings.LogoStretch, settings.LogoCenter);
    }
    const S centred = TReport::Style(7.5, false, Qt::AlignHCenter | Qt::AlignTop);
    r.Text({135, 6, 445, 36}, Title, TReport::Style(10, true, Qt::AlignHCenter | Qt::AlignTop));
    r.Text({135, 44, 440, 14}, SubTitle1, centred);
    r.Text({135, 58, 440, 14}, SubTitle2, centred);
    // The document-number box runs from x 585 to the right edge of the design width.
    r.Box({585, 8, W - 585, 40});
    r.Text({590, 10, W - 595, 14}, Cislo, small);
    r.Text({590, 24, W - 595, 22}, QString::number(evidCislo),
           TReport::Style(12, true, Qt::AlignRight | Qt::AlignVCenter).SingleLine());
    r.Rule(84, 0, -1, 1);

    // A party in a band of its own: heading, name lines, address, and the second and third
    // columns.
    const double w2 = col3 - col2 - 10, w3 = W - col3;
    const auto party = [&](double height, const QString &title, const QString &info, const TContractParty &p,
                           bool lessorSide) {
        r.BeginBand(height);
        r.Text({0, 0, col2 - 10, 16}, title, heading);
        // The company in bold with the person under it, or the person alone in bold.
        QStringList lines = {p.Name, p.Street, p.City, p.Psc};
        // With a company, the company is the bold first line and the person follows; without one
        // the name is bold. Five lines sit at y 17, 32, 47, 62 and 77.
        if (!p.Company.trimmed().isEmpty())
            lines.prepend(p.Company);
        for (int k = 0; k < lines.size(); ++k)
            r.Text({0, 17 + k * line, col2 - 10, line}, lines[k], k == 0 ? bold : normal);

        // The second column starts at the heading's next line, while the third column starts one
        // line lower, under the info text.
        QList<QPair<QString, QString>> second = {{Ico, p.Ico}, {Dic, p.Dic}, {Telefon, p.Tel}};
        QList<QPair<QString, QString>> third = {{Mobil, p.Mobil}};
        // The fax, web and mail values come from the captured lessor record, not from the party p.
        if (lessorSide) {
            second << qMakePair(Fax, lessor.TEL3) << qMakePair(Web, lessor.WEB);
            third << qMakePair(Mail, lessor.EMAIL);
        } else {
            second << qMakePair(CisloOP, p.CisloOP) << qMakePair(VydalOP, p.VydalOP);
            third << qMakePair(RodneCis, p.RodneCis) << qMakePair(DenVydaniOP, p.DenVydaniOP);
        }
        for (int k = 0; k < second.size(); ++k)
            r.Field({col2, 17 + k * line, w2, line}, 80, second[k].first, second[k].second, normal, normal);
        r.Text({col3, 17, w3, line}, info, normal);
        for (int k = 0; k < third.size(); ++k)
            r.Field({col3, 17 + (k + 1) * line, w3, line}, 80, third[k].first, third[k].second, normal, normal);
    };
    const TContractParty lessorParty = ContractLessor(lessor);
    const TContractParty borrower = ContractBorrower(c);
    party(101, Pronajimatel, PronajimatelInfo, lessorParty, true);
    party(100, Vypujcitel, VypujcitelInfo, borrower, false);

    // The representative. The editor stores its card date with every rental: without a
    // representative it stays unprinted.
    {
        r.BeginBand(40);
        const QString name = c.Text("ZAS_JMENO"), card = c.Text("ZAS_CISLOOP"), issuer = c.Text("ZAS_VYSTAVOP"),
                      personal = c.Text("ZAS_RODNEC");
        // Any non-blank text among the four fields counts as an entered representative.
        const bool entered = !(name + card + issuer + personal).trimmed().isEmpty();
        r.Field({0, 0, col2 - 10, line}, 80, Zastoupeny, name, normal, bold);
        r.Field({col2, 0, w2, line}, 80, CisloOP, card, normal, normal);
        r.Field({col2, line, w2, line}, 80, VydalOP, issuer, normal, normal);
        r.Field({col3, 0, w3, line}, 80, RodneCis, personal, normal, normal);
        // The stored card date is printed only for an entered representative.
        r.Field({col3, line, w3, line}, 80, DenVydaniOP, entered ? dateText(c.DateTime("ZAS_DENVYDANIOP")) : QString(),
                normal, normal);
    }

    // The rental period.
    r.BeginBand(50);
    r.Rule(0);
    r.Text({0, 10, 170, 16}, DobaVypujceni, heading);
    const QDateTime from = c.DateTime("PUJC_OD"), until = c.DateTime("PUJC_DO");
    const QPair<QString, QString> period[] = {
        {DatumVypujc, dateText(from)}, {DatumVrac, dateText(until)}, {CasVypujc, timeText(from)}, {CasVrac, timeText(until)}};
    for (int i = 0; i < 4; ++i) {
        // Four columns, 130 wide, at x 180, 315, 450 and 585.
        const double x = 180 + i * 135;
        r.Text({x, 10, 130, line}, period[i].first, normal);
        r.Text({x, 25, 130, line}, period[i].second, bold.SingleLine());
    }

    // The fifteen goods blocks in three rows of five, each row a band.
    r.BeginBand(26);
    r.Rule(0);
    r.Text({0, 6, W, 16}, PredmetNajmu, heading);
    const double blockWidth = W / 5;
    const QString dash = QStringLiteral("-");
    for (int n = 0; n < TRentContract::SlotCount; ++n) {
        // Slots 0, 5 and 10 each open a new band, giving three rows of five blocks.
        if (n % 5 == 0)
            r.BeginBand(122);
        const TContractSlot &slot = c.Slots[size_t(n)];
        // Slot 7, for example, is in column 2, at x = 2 × W / 5 + 2.
        const double x = (n % 5) * blockWidth + 2;
        const double w = blockWidth - 6;
        r.Text({x, 0, w, 14}, Zbozi[n], smallBold);
        const auto price = [&](int value) { return WholeAmountText(value) + QLatin1Char(' ') + currency; };
        // An unused slot prints a dash in each of its six lines.
        const QPair<QString, QString> lines[] = {
            {ZboziNazev, slot.Used ? slot.NAZEV : dash},        {ZboziTyp, slot.Used ? slot.TYP : dash},
            {ZboziKod, slot.Used ? slot.KOD1 : dash},           {ZboziCena[0], slot.Used ? price(slot.CENA1) : dash},
            {ZboziCena[1], slot.Used ? price(slot.CENA2) : dash}, {ZboziCena[2], slot.Used ? price(slot.CENA3) : dash}};
        for (int k = 0; k < 6; ++k)
            r.Field({x, 15 + k * 15.0, w, 14}, 46, lines[k].first, lines[k].second, small,
                    k == 0 ? smallBold : k < 3 ? small : small.SingleLine());
    }

    // Totals and the tariff legend.
    {
        r.BeginBand(58);
        const double y = 6;
        const S amount = TReport::Style(8, true, Qt::AlignRight | Qt::AlignTop).SingleLine();
        // The total is formatted with AmountText, the deposit with WholeAmountText.
        const QString total = AmountText(c.Amount("CENA_CELK")) + QLatin1Char(' ') + currency;
        const QPair<QString, QString> totals[] = {
            {settings.VatPayer ? CenaSDph : Cena, total},
            {Zaloha, WholeAmountText(c.Number("ZALOHA_CELK")) + QLatin1Char(' ') + currency},
            {Sleva, QString::number(c.Number("SLEVA")) + QStringLiteral(" %")}};
        for (int i = 0; i < 3; ++i)
            r.Field({0, y + i * line, 300, line}, 150, totals[i].first, totals[i].second, bold, amount);
        r.Text({370, y, 10, line}, QStringLiteral("*"), bold);
        for (int n = 0; n < 3; ++n)
            r.Text({382, y + n * 14, W - 382, 14},
                   FormatTemplate(STR_POPIS_CENA, {QString::number(n + 1), settings.Tariff[n]}), small);
    }

    // Condition when handed over and when returned, split by a vertical line.
    const double half = W / 2;
    r.BeginBand(91);
    r.Rule(0);
    // A zero-width box at the page's middle draws the 82-high vertical line that separates the two
    // columns.
    r.Box({half, 0, 0, 82}, 1);
    r.Text({0, 6, half - 10, line}, StavPrevzeti, bold.SingleLine());
    r.Text({half + 8, 6, half - 8, line}, StavVraceni, bold.SingleLine());
    r.Rule(82);

    // Signatures: on the left the hand-over (lessor, borrower), on the right the return
    // (borrower, lessor).
    r.BeginBand(79);
    const auto signatures = [&](double x, const QString &first, const QString &second) {
        r.Text({x, 0, 50, line}, Dne, normal.SingleLine());
        r.Rule(12, x + 50, x + 200, 0.5, Qt::DotLine);
        // Each side holds two signature fields of half / 2 − 14, the second 12 to the right of the
        // first.
        const double fieldWidth = half / 2 - 14;
        const QPair<QString, QString> fields[] = {{DalVuzVzalZalohu, first}, {VzalVuzDalZalohu, second}};
        for (int i = 0; i < 2; ++i) {
            const double fx = x + i * (fieldWidth + 12);
            r.Text({fx, 24, fieldWidth, 22}, fields[i].first, small);
            r.Rule(57, fx, fx + fieldWidth, 0.5, Qt::DotLine);
            r.Text({fx, 60, fieldWidth, line}, fields[i].second, TReport::Style(7.5, false, Qt::AlignHCenter | Qt::AlignTop));
        }
    };
    // Hand-over: the lessor signs as giver and the borrower as taker.
    signatures(0, lessorParty.SignatureName(), borrower.SignatureName());
    // Return: the roles swap, so the borrower is first and the lessor second.
    signatures(half + 8, borrower.SignatureName(), lessorParty.SignatureName());
    return r;
}
