#include "invoicing/repFaktura.h"
#include "invoicing/fakturacalc.h"
#include "invoicing/qrplatba.h"

#include "app/amount.h"
#include "app/datamod_main.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/qrcode.h"

#include <QFileInfo>
#include <QImage>

TInvoicePrintSettings CurrentInvoicePrintSettings()
{
    TInvoicePrintSettings s;
    s.VatPayer = Settings.VatPayer;
    s.VatRate = Settings.VatRate;
    s.Currency = Settings.Currency;
    if (Settings.Logo.Show)
        s.LogoPath = Settings.Logo.Path;
    s.LogoStretch = Settings.Logo.Stretch;
    s.LogoCenter = Settings.Logo.Center;
    return s;
}

bool ReadInvoiceDocument(int invoiceId, TInvoiceRow &invoice, TLessor &lessor)
{
    std::optional<TInvoiceRow> read;
    if (!RunDatabaseWork([&] {
            read = DataModule_faktura().ReadInvoice(invoiceId);
            lessor = DataModule_faktura().ReadLessor();
        }))
        return false;
    if (!read)
        return false;
    invoice = *read;
    return true;
}

void Treport_faktura::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const QString section = QStringLiteral("reportFaktura");
    struct Key { const char *name; QString *text; };
    const Key keys[] = {
        {"Title", &Title}, {"Dodavatel", &Dodavatel}, {"Ico", &Ico}, {"Dic", &Dic}, {"Ucet", &Ucet},
        {"Tel1", &Tel1}, {"Tel2", &Tel2}, {"Tel3", &Tel3}, {"Mail", &Mail}, {"Web", &Web},
        {"Odberatel", &Odberatel}, {"DatumVys", &DatumVys}, {"DatumUzp", &DatumUzp}, {"DatumSplat", &DatumSplat},
        {"Forma", &Forma}, {"Celkem", &Celkem}, {"Celkem2", &Celkem2}, {"Prijal", &Prijal}, {"Vydal", &Vydal},
        {"QrPlatba", &QrPlatba},
        {"STR_CISLO_FAKT", &STR_CISLO_FAKT}, {"STR_NODPH", &STR_NODPH}, {"STR_ZAKLAD", &STR_ZAKLAD},
        {"STR_DPH", &STR_DPH}, {"STR_SAVE_FAKT_TEXT", &STR_SAVE_FAKT_TEXT}, {"STR_SAVE_FAKT_CAPT", &STR_SAVE_FAKT_CAPT},
    };
    for (const Key &key : keys)
        *key.text = file.Text(section, QLatin1String(key.name));
}

namespace {
QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// "IČO: 123  DIČ: CZ123" with the parts that are there.
QString idsText(const QString &icoLabel, const QString &ico, const QString &dicLabel, const QString &dic)
{
    QStringList parts;
    if (!ico.trimmed().isEmpty())
        parts << icoLabel + QLatin1Char(' ') + ico;
    if (!dic.trimmed().isEmpty())
        parts << dicLabel + QLatin1Char(' ') + dic;
    return parts.join(QStringLiteral("    "));
}
} // namespace

TReport Treport_faktura::Build(const TInvoiceRow &invoice, const TLessor &lessor,
                               const TInvoicePrintSettings &settings) const
{
    using S = TReport::TStyle;
    const S normal = TReport::Style(9);
    const S bold = TReport::Style(9, true);
    const S large = TReport::Style(12, true);
    const double W = TReport::DesignWidth;
    const double right = 400; // the right column
    const QString currency = QLatin1Char(' ') + settings.Currency;

    TReport r;
    r.SetTitle(STR_CISLO_FAKT + QLatin1Char(' ') + QString::number(invoice.CIS_FAKT));
    r.SetPageText(LanguageString.STR_PAGE_OF.isEmpty() ? QStringLiteral("%1 / %2") : LanguageString.STR_PAGE_OF);

    // Head: title, supplier and number, the two parties, bank, contacts, dates, standing text.
    r.BeginBand(500);
    r.Text({0, 8, W, 26}, Title, TReport::Style(14, true));
    r.Rule(36, 0, -1, 1.5);
    r.Text({0, 44, right - 10, 18}, Dodavatel + QStringLiteral("   ") + idsText(Ico, lessor.ICO, Dic, lessor.DIC), bold);
    r.Box({right, 40, W - right, 40});
    r.Text({right + 8, 40, W - right - 16, 40},
           STR_CISLO_FAKT + QLatin1Char(' ') + QString::number(invoice.CIS_FAKT),
           TReport::Style(14, true, Qt::AlignRight | Qt::AlignVCenter));

    // The lessor, beside the logo when there is one for printing.
    double x = 0;
    if (!settings.LogoPath.isEmpty() && QFileInfo::exists(settings.LogoPath)) {
        const QImage logo(settings.LogoPath);
        if (!logo.isNull()) {
            r.Picture({0, 80, 130, 90}, logo, settings.LogoStretch, settings.LogoCenter);
            x = 140;
        }
    }
    const double nameWidth = right - 10 - x;
    if (!lessor.NAZEV.trimmed().isEmpty()) {
        r.Text({x, 80, nameWidth, 22}, lessor.NAZEV, large);
        r.Text({x, 102, nameWidth, 18}, lessor.JMENO, bold);
    } else {
        r.Text({x, 80, nameWidth, 40}, lessor.JMENO, large);
    }
    r.Text({x, 122, nameWidth, 18}, QStringList({lessor.ULICE, lessor.CISLO}).join(QLatin1Char(' ')).trimmed(), normal);
    r.Text({x, 140, nameWidth, 18}, lessor.MESTO, normal);
    r.Text({x, 158, nameWidth, 18}, lessor.PSC, normal);

    // The buyer, boxed.
    r.Box({right, 88, W - right, 144});
    const double bx = right + 8, bw = W - right - 16;
    r.Text({bx, 92, bw, 18}, Odberatel + QStringLiteral("   ") + idsText(Ico, invoice.ICO, Dic, invoice.DIC), bold);
    if (!invoice.NAZEV.trimmed().isEmpty()) {
        r.Text({bx, 114, bw, 22}, invoice.NAZEV, large);
        r.Text({bx, 136, bw, 18}, invoice.JMENO, normal);
    } else {
        r.Text({bx, 114, bw, 40}, invoice.JMENO, large);
    }
    r.Text({bx, 158, bw, 18}, QStringList({invoice.ULICE, invoice.CISLO}).join(QLatin1Char(' ')).trimmed(), normal);
    r.Text({bx, 176, bw, 18}, invoice.MESTO, normal);
    r.Text({bx, 194, bw, 18}, invoice.PSC, normal);

    // The bank account for a payment by transfer: its number, and its description while the
    // lessor still has that account.
    if (invoice.FORMA == 2) {
        QString description;
        for (int i = 0; i < 3; ++i)
            if (!invoice.UCET.isEmpty() && lessor.UCET_CISLO[i] == invoice.UCET && !lessor.UCET_POPIS[i].isEmpty())
                description = QLatin1Char('(') + lessor.UCET_POPIS[i] + QLatin1Char(')');
        r.Text({0, 236, 130, 18}, Ucet, bold);
        r.Text({130, 236, right - 140, 18}, invoice.UCET, bold);
        r.Text({130, 254, right - 140, 18}, description, normal);
    }

    // Contacts of the lessor.
    const QList<QPair<QString, QString>> contacts = {
        {Tel1, lessor.TEL1}, {Tel2, lessor.TEL2}, {Tel3, lessor.TEL3}, {Mail, lessor.EMAIL}, {Web, lessor.WEB}};
    double y = 280;
    for (const auto &contact : contacts) {
        if (contact.second.trimmed().isEmpty())
            continue;
        r.Text({0, y, 80, 18}, contact.first, normal);
        r.Text({80, y, right - 90, 18}, contact.second, normal);
        y += 18;
    }

    // Dates and payment form.
    const QList<QPair<QString, QString>> dates = {
        {DatumVys, dateText(invoice.DAT_VYSTAV)},
        {settings.VatPayer ? DatumUzp : QString(), settings.VatPayer ? dateText(invoice.DAT_UZP) : STR_NODPH},
        {DatumSplat, dateText(invoice.DAT_SPLAT)},
        {Forma, invoice.FORMA_UHRADY}};
    y = 304;
    for (const auto &line : dates) {
        r.Text({right, y, 180, 18}, line.first, normal);
        r.Text({right + 180, y, W - right - 180, 18}, line.second, bold);
        y += 18;
    }

    r.Rule(418);
    r.Text({0, 424, W, 72}, lessor.TEXT, TReport::Style(8));

    // The invoice text may be long: it continues on the next page.
    r.FlowText(invoice.TEXT, normal, 0, -1, 12);

    // Amounts: base + VAT = total, the VAT being the difference of the stored amounts.
    r.BeginBand(260);
    const qint64 totalCents = qRound64(invoice.CENA_S_DPH * 100);
    const qint64 baseCents = qRound64(invoice.CENA_BEZ_DPH * 100);
    const QString total = AmountText(totalCents / 100.0) + currency;
    const S head = TReport::Style(9, true, Qt::AlignRight | Qt::AlignTop);
    const S amount = TReport::Style(9, false, Qt::AlignRight | Qt::AlignTop);
    if (settings.VatPayer) {
        r.Text({150, 0, 190, 18}, STR_ZAKLAD, head);
        r.Text({340, 0, 170, 18}, STR_DPH, head);
        r.Text({510, 0, 208, 18}, Celkem, head);
        r.Rule(20, 0, -1, 0.5);
        r.Text({0, 24, 150, 18}, QString::number(settings.VatRate) + QStringLiteral(" %"), normal);
        r.Text({150, 24, 190, 18}, AmountText(baseCents / 100.0) + currency, amount);
        r.Text({340, 24, 170, 18}, AmountText((totalCents - baseCents) / 100.0) + currency, amount);
        r.Text({510, 24, 208, 18}, total, amount);
    } else {
        r.Text({510, 0, 208, 18}, Celkem, head);
        r.Rule(20, 510, -1, 0.5);
        r.Text({510, 24, 208, 18}, total, amount);
    }
    r.Text({300, 90, 210, 20}, Celkem2, TReport::Style(11, true));
    r.Text({510, 90, 208, 20}, total, TReport::Style(11, true, Qt::AlignRight | Qt::AlignTop));
    r.Rule(112, 300, -1, 1, Qt::DotLine);

    // A payment by transfer: the payment QR code a banking app scans.
    if (invoice.FORMA == 2) {
        const std::optional<QString> payment =
            InvoicePaymentText(invoice.UCET, totalCents / 100.0, settings.Currency, invoice.CIS_FAKT, invoice.DAT_SPLAT,
                               STR_CISLO_FAKT + QLatin1Char(' ') + QString::number(invoice.CIS_FAKT));
        if (payment) {
            // Sharp modules whatever the viewer does with scaled pictures.
            const QImage module = QrCodeImage(*payment);
            const QImage code = module.scaled(module.size() * 8, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            if (!code.isNull()) {
                r.Picture({0, 56, 120, 120}, code, true, false);
                r.Text({0, 178, 120, 16}, QrPlatba, TReport::Style(8, true, Qt::AlignHCenter | Qt::AlignTop));
            }
        }
    }

    // Signatures.
    r.Rule(228, 0, 250, 0.5, Qt::DotLine);
    r.Rule(228, W - 250, -1, 0.5, Qt::DotLine);
    r.Text({0, 232, 250, 18}, Prijal, normal);
    r.Text({W - 250, 232, 250, 18}, Vydal, normal);
    return r;
}

void Treport_faktura::Preview(const QString &mode, int invoiceId, int rentId, QWidget *parent)
{
    Mode = mode;
    IdFakt = invoiceId;
    IdVyp = rentId;
    TInvoiceRow invoice;
    TLessor lessor;
    if (!ReadInvoiceDocument(invoiceId, invoice, lessor))
        return; // nothing to print or to ask about
    Build(invoice, lessor, CurrentInvoicePrintSettings()).Preview(parent);
    AfterPreview();
}

void Treport_faktura::AfterPreview()
{
    if (Mode != QLatin1String("create")) {
        if (ShowBook)
            ShowBook();
        return;
    }
    if (!Dialogs().Ask(STR_SAVE_FAKT_TEXT, STR_SAVE_FAKT_CAPT)) {
        // The new invoice goes, and its rental may be invoiced again: one transaction.
        try {
            DataModule_faktura().DeleteInvoice(IdFakt);
        } catch (const EDatabaseError &error) {
            ShowFailure(LanguageString.STR_SAVE_FAILED, error);
        }
        return;
    }
    if (ShowBook)
        ShowBook();
}
