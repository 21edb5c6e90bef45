#include "rentals/repSmlouva.h"

#include "app/localisation.h"
#include "app/amount.h"
#include "app/globalres.h"
#include "app/language.h"
#include "rentals/rentcalc.h"

#include <QFileInfo>
#include <QImage>

namespace {
QString dateText(const QDateTime &value)
{
    return value.isValid() ? value.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString timeText(const QDateTime &value)
{
    return value.isValid() ? value.time().toString(QStringLiteral("HH:mm")) : QString();
}

QString joined(const QString &street, const QString &number)
{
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
    const QString prefix = tisk >= 1 && tisk <= 3 ? QStringLiteral("DA%1_").arg(tisk) : QStringLiteral("FA_");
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
    for (int n = 0; n < 15; ++n)
        Zbozi[n] = file.Text(section, QStringLiteral("Zbozi%1").arg(n + 1));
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
    r.SetTitle(Cislo.trimmed().isEmpty() ? Title : Title + QLatin1Char(' ') + QString::number(evidCislo));
    r.SetPageText(LanguageString.STR_PAGE_OF.isEmpty() ? QStringLiteral("%1 / %2") : LanguageString.STR_PAGE_OF);
    r.BeginBand(1000);

    // Label and value side by side; the value starts `labelWidth` after the label.
    const auto field = [&](double x, double y, double width, const QString &label, const QString &value,
                           double labelWidth, const S &valueStyle) {
        r.Text({x, y, labelWidth, line}, label, normal);
        r.Text({x + labelWidth, y, width - labelWidth, line}, value, valueStyle);
    };

    // Header: logo, title and subtitles, the document number.
    if (!settings.LogoPath.isEmpty() && QFileInfo(settings.LogoPath).isFile()) {
        const QImage logo(settings.LogoPath);
        if (!logo.isNull())
            r.Picture({0, 0, 130, 80}, logo, settings.LogoStretch, settings.LogoCenter);
    }
    const S centred = TReport::Style(7.5, false, Qt::AlignHCenter | Qt::AlignTop);
    r.Text({135, 6, 445, 36}, Title, TReport::Style(10, true, Qt::AlignHCenter | Qt::AlignTop));
    r.Text({135, 44, 440, 14}, SubTitle1, centred);
    r.Text({135, 58, 440, 14}, SubTitle2, centred);
    r.Box({585, 8, W - 585, 40});
    r.Text({590, 10, W - 595, 14}, Cislo, small);
    r.Text({590, 24, W - 595, 22}, QString::number(evidCislo), TReport::Style(12, true, Qt::AlignRight | Qt::AlignVCenter));

    // A party: heading, name lines, address, and the second and third columns.
    const auto party = [&](double top, const QString &title, const QString &info, const TContractParty &p, bool lessorSide) {
        r.Text({0, top, col2 - 10, 16}, title, heading);
        double y = top + 17;
        if (!p.Company.trimmed().isEmpty()) {
            r.Text({0, y, col2 - 10, line}, p.Company, bold);
            r.Text({0, y + line, col2 - 10, line}, p.Name, normal);
            y += 2 * line;
        } else {
            r.Text({0, y, col2 - 10, line}, p.Name, bold);
            y += line;
        }
        r.Text({0, y, col2 - 10, line}, p.Street, normal);
        r.Text({0, y + line, col2 - 10, line}, p.City, normal);
        r.Text({0, y + 2 * line, col2 - 10, line}, p.Psc, normal);

        const double w2 = col3 - col2 - 10, w3 = W - col3;
        y = top + 17;
        field(col2, y, w2, Ico, p.Ico, 80, normal);
        field(col2, y + line, w2, Dic, p.Dic, 80, normal);
        field(col2, y + 2 * line, w2, Telefon, p.Tel, 80, normal);
        r.Text({col3, y, w3, line}, info, TReport::Style(8, false));
        field(col3, y + line, w3, Mobil, p.Mobil, 80, normal);
        if (lessorSide) {
            field(col2, y + 3 * line, w2, Fax, lessor.TEL3, 80, normal);
            field(col2, y + 4 * line, w2, Web, lessor.WEB, 80, normal);
            field(col3, y + 2 * line, w3, Mail, lessor.EMAIL, 80, normal);
        } else {
            field(col2, y + 3 * line, w2, CisloOP, p.CisloOP, 80, normal);
            field(col2, y + 4 * line, w2, VydalOP, p.VydalOP, 80, normal);
            field(col3, y + 2 * line, w3, RodneCis, p.RodneCis, 80, normal);
            field(col3, y + 3 * line, w3, DenVydaniOP, p.DenVydaniOP, 80, normal);
        }
    };
    const TContractParty lessorParty = ContractLessor(lessor);
    const TContractParty borrower = ContractBorrower(c);
    r.Rule(84, 0, -1, 1);
    party(89, Pronajimatel, PronajimatelInfo, lessorParty, true);
    party(190, Vypujcitel, VypujcitelInfo, borrower, false);

    // The representative. The editor stores its card date with every rental: without a
    // representative it stays unprinted.
    {
        const double y = 290;
        const QString name = c.Text("ZAS_JMENO"), card = c.Text("ZAS_CISLOOP"), issuer = c.Text("ZAS_VYSTAVOP"),
                      personal = c.Text("ZAS_RODNEC");
        const bool entered = !(name + card + issuer + personal).trimmed().isEmpty();
        field(0, y, col2 - 10, Zastoupeny, name, 80, bold);
        field(col2, y, col3 - col2 - 10, CisloOP, card, 80, normal);
        field(col2, y + line, col3 - col2 - 10, VydalOP, issuer, 80, normal);
        field(col3, y, W - col3, RodneCis, personal, 80, normal);
        field(col3, y + line, W - col3, DenVydaniOP, entered ? dateText(c.DateTime("ZAS_DENVYDANIOP")) : QString(), 80, normal);
    }

    // The rental period.
    r.Rule(330);
    r.Text({0, 340, 170, 16}, DobaVypujceni, heading);
    const QDateTime from = c.DateTime("PUJC_OD"), until = c.DateTime("PUJC_DO");
    const QPair<QString, QString> period[] = {
        {DatumVypujc, dateText(from)}, {DatumVrac, dateText(until)}, {CasVypujc, timeText(from)}, {CasVrac, timeText(until)}};
    for (int i = 0; i < 4; ++i) {
        const double x = 180 + i * 135;
        r.Text({x, 340, 130, line}, period[i].first, normal);
        r.Text({x, 355, 130, line}, period[i].second, bold);
    }

    // The fifteen goods blocks in three rows of five.
    r.Rule(380);
    r.Text({0, 386, W, 16}, PredmetNajmu, heading);
    const double blockWidth = W / 5;
    const QString dash = QStringLiteral("-");
    for (int n = 0; n < TRentContract::SlotCount; ++n) {
        const TContractSlot &slot = c.Slots[size_t(n)];
        const double x = (n % 5) * blockWidth + 2;
        const double top = 406 + (n / 5) * 122;
        const double w = blockWidth - 6;
        r.Text({x, top, w, 14}, Zbozi[n], smallBold);
        const auto price = [&](int value) { return QString::number(value) + QLatin1Char(' ') + currency; };
        const QPair<QString, QString> lines[] = {
            {ZboziNazev, slot.Used ? slot.NAZEV : dash},        {ZboziTyp, slot.Used ? slot.TYP : dash},
            {ZboziKod, slot.Used ? slot.KOD1 : dash},           {ZboziCena[0], slot.Used ? price(slot.CENA1) : dash},
            {ZboziCena[1], slot.Used ? price(slot.CENA2) : dash}, {ZboziCena[2], slot.Used ? price(slot.CENA3) : dash}};
        for (int k = 0; k < 6; ++k) {
            const double y = top + 15 + k * 15;
            r.Text({x, y, 46, 14}, lines[k].first, small);
            r.Text({x + 46, y, w - 46, 14}, lines[k].second, k == 0 ? smallBold : small);
        }
    }

    // Totals and the tariff legend.
    {
        const double y = 778;
        const S amount = TReport::Style(8, true, Qt::AlignRight | Qt::AlignTop);
        const QString total = AmountText(c.Amount("CENA_CELK")) + QLatin1Char(' ') + currency;
        const QPair<QString, QString> totals[] = {
            {settings.VatPayer ? CenaSDph : Cena, total},
            {Zaloha, QString::number(c.Number("ZALOHA_CELK")) + QLatin1Char(' ') + currency},
            {Sleva, QString::number(c.Number("SLEVA")) + QStringLiteral(" %")}};
        for (int i = 0; i < 3; ++i) {
            r.Text({0, y + i * line, 150, line}, totals[i].first, bold);
            r.Text({150, y + i * line, 150, line}, totals[i].second, amount);
        }
        r.Text({370, y, 10, line}, QStringLiteral("*"), bold);
        for (int n = 0; n < 3; ++n)
            r.Text({382, y + n * 14, W - 382, 14},
                   FormatTemplate(STR_POPIS_CENA, {QString::number(n + 1), settings.Tariff[n]}), small);
    }

    // Condition when handed over and when returned, split by a vertical line.
    const double half = W / 2;
    r.Rule(830);
    r.Box({half, 830, 0, 82}, 1);
    r.Text({0, 836, half - 10, line}, StavPrevzeti, bold);
    r.Text({half + 8, 836, half - 8, line}, StavVraceni, bold);
    r.Rule(912);

    // Signatures: on the left the hand-over (lessor, borrower), on the right the return
    // (borrower, lessor).
    const auto signatures = [&](double x, const QString &first, const QString &second) {
        r.Text({x, 921, 50, line}, Dne, normal);
        r.Rule(933, x + 50, x + 200, 0.5, Qt::DotLine);
        const double fieldWidth = half / 2 - 14;
        const QPair<QString, QString> fields[] = {{DalVuzVzalZalohu, first}, {VzalVuzDalZalohu, second}};
        for (int i = 0; i < 2; ++i) {
            const double fx = x + i * (fieldWidth + 12);
            r.Text({fx, 945, fieldWidth, 22}, fields[i].first, small);
            r.Rule(978, fx, fx + fieldWidth, 0.5, Qt::DotLine);
            r.Text({fx, 981, fieldWidth, line}, fields[i].second, TReport::Style(7.5, false, Qt::AlignHCenter | Qt::AlignTop));
        }
    };
    signatures(0, lessorParty.SignatureName(), borrower.SignatureName());
    signatures(half + 8, borrower.SignatureName(), lessorParty.SignatureName());
    return r;
}
