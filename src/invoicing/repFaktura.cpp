#include "invoicing/repFaktura.h"
#include "app/datetext.h"
#include "invoicing/fakturacalc.h"
#include "invoicing/qrplatba.h"

#include "app/localisation.h"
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
    s.Currency = Settings.Currency;
    if (Settings.Logo.Show)
        s.LogoPath = Settings.Logo.Path;
    s.LogoStretch = Settings.Logo.Stretch;
    s.LogoCenter = Settings.Logo.Center;
    return s;
}

bool ReadInvoiceDocument(int invoiceId, TInvoiceRow &invoice, TLessor &lessor, QString *buyerEmail)
{
    std::optional<TInvoiceRow> read;
    if (!RunDatabaseWork([&] {
            read = DataModule_faktura().ReadInvoice(invoiceId);
            lessor = DataModule_faktura().ReadLessor();
            if (buyerEmail)
                *buyerEmail = DataModule_faktura().BuyerEmail(invoiceId);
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
        {"QrPlatba", &QrPlatba}, {"TitleNoVat", &TitleNoVat}, {"VarSymbol", &VarSymbol},
        {"STR_MAIL_FILE", &STR_MAIL_FILE},
        {"STR_CISLO_FAKT", &STR_CISLO_FAKT}, {"STR_NODPH", &STR_NODPH}, {"STR_ZAKLAD", &STR_ZAKLAD},
        {"STR_DPH", &STR_DPH}, {"STR_SAVE_FAKT_TEXT", &STR_SAVE_FAKT_TEXT}, {"STR_SAVE_FAKT_CAPT", &STR_SAVE_FAKT_CAPT},
    };
    for (const Key &key : keys)
        *key.text = file.Text(section, QLatin1String(key.name));
}

namespace {
QString dateText(const QDate &date)
{
    return DateText(date);
}

// "IČO: 123  DIČ: CZ123" with the parts that are there; a line break falls between the parts,
// never inside a label or between a label and its number.
QString idsText(const QString &icoLabel, const QString &ico, const QString &dicLabel, const QString &dic)
{
    const auto together = [](const QString &label, const QString &value) {
        return QString(label + QLatin1Char(' ') + value).replace(QLatin1Char(' '), QChar(0x00A0));
    };
    QStringList parts;
    if (!ico.trimmed().isEmpty())
        parts << together(icoLabel, ico);
    if (!dic.trimmed().isEmpty())
        parts << together(dicLabel, dic);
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

    // Head: title, supplier and number, the two parties, bank, contacts, dates.
    r.BeginBand(424);
    // Only a VAT payer issues a tax document.
    r.Text({0, 8, W, 26}, settings.VatPayer ? Title : TitleNoVat, TReport::Style(14, true));
    r.Rule(36, 0, -1, 1.5);
    r.Text({0, 44, right - 10, 18}, Dodavatel + QStringLiteral("   ") + idsText(Ico, lessor.ICO, Dic, lessor.DIC), bold);
    r.Box({right, 40, W - right, 40});
    r.Text({right + 8, 40, W - right - 16, 40},
           STR_CISLO_FAKT + QLatin1Char(' ') + QString::number(invoice.CIS_FAKT),
           TReport::Style(14, true, Qt::AlignRight | Qt::AlignVCenter).SingleLine());

    // The lessor, beside the logo when there is one for printing. Long names wrap and push
    // what is under them down; the buyer's box grows with its texts.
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
    r.Text({x, 158, nameWidth, 18}, PostcodeText(lessor.PSC), normal);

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
    r.Text({bx, 194, bw, 18}, PostcodeText(invoice.PSC), normal);

    // The bank account for a payment by transfer: its number, and its description while the
    // lessor still has that account.
    if (invoice.FORMA == 2) {
        QString description;
        for (int i = 0; i < 3; ++i)
            if (!invoice.UCET.isEmpty() && lessor.UCET_CISLO[i] == invoice.UCET && !lessor.UCET_POPIS[i].isEmpty())
                description = QLatin1Char('(') + lessor.UCET_POPIS[i] + QLatin1Char(')');
        r.Field({0, 236, right - 10, 18}, 150, Ucet, invoice.UCET, bold, bold);
        r.Text({150, 254, right - 160, 18}, description, normal);
        r.Field({0, 272, right - 10, 18}, 150, VarSymbol, QString::number(invoice.CIS_FAKT), bold, bold);
    }

    // Contacts of the lessor.
    const QList<QPair<QString, QString>> contacts = {
        {Tel1, lessor.TEL1}, {Tel2, lessor.TEL2}, {Tel3, lessor.TEL3}, {Mail, lessor.EMAIL}, {Web, lessor.WEB}};
    double y = 296;
    for (const auto &contact : contacts) {
        if (contact.second.trimmed().isEmpty())
            continue;
        r.Field({0, y, right - 10, 18}, 80, contact.first, contact.second, normal, normal);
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
        r.Field({right, y, W - right, 18}, 180, line.first, line.second, normal, bold);
        y += 18;
    }

    r.Rule(418);

    // The lessor's standing text and the invoice text may be long (and have many lines): they
    // continue on the next page.
    r.FlowText(lessor.TEXT, TReport::Style(8), 0, -1, 12);

    r.FlowText(invoice.TEXT, normal, 0, -1, 12);

    // Amounts: base + VAT = total, the VAT being the difference of the stored amounts.
    r.BeginBand(200);
    const qint64 totalCents = qRound64(invoice.CENA_S_DPH * 100);
    const qint64 baseCents = qRound64(invoice.CENA_BEZ_DPH * 100);
    const QString total = AmountText(totalCents / 100.0) + currency;
    // Column heads and amounts keep to their columns on one line.
    const S head = TReport::Style(9, true, Qt::AlignRight | Qt::AlignTop).SingleLine();
    const S amount = TReport::Style(9, false, Qt::AlignRight | Qt::AlignTop).SingleLine();
    if (settings.VatPayer) {
        r.Text({150, 0, 190, 18}, STR_ZAKLAD, head);
        r.Text({340, 0, 170, 18}, STR_DPH, head);
        r.Text({510, 0, 208, 18}, Celkem, head);
        r.Rule(20, 0, -1, 0.5);
        r.Text({0, 24, 150, 18}, QString::number(invoice.SAZBA_DPH) + QStringLiteral(" %"), normal);
        r.Text({150, 24, 190, 18}, AmountText(baseCents / 100.0) + currency, amount);
        r.Text({340, 24, 170, 18}, AmountText((totalCents - baseCents) / 100.0) + currency, amount);
        r.Text({510, 24, 208, 18}, total, amount);
    } else {
        r.Text({510, 0, 208, 18}, Celkem, head);
        r.Rule(20, 510, -1, 0.5);
        r.Text({0, 24, 500, 18}, STR_NODPH, normal);
        r.Text({510, 24, 208, 18}, total, amount);
    }
    r.Text({300, 90, 210, 20}, Celkem2, TReport::Style(11, true));
    r.Text({510, 90, 208, 20}, total, TReport::Style(11, true, Qt::AlignRight | Qt::AlignTop).SingleLine());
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

    // Signatures, in a band of their own: the amounts stay on the page of the texts above
    // them while there is room for them.
    r.BeginBand(60);
    r.Rule(28, 0, 250, 0.5, Qt::DotLine);
    r.Rule(28, W - 250, -1, 0.5, Qt::DotLine);
    r.Text({0, 32, 250, 18}, Prijal, normal);
    r.Text({W - 250, 32, 250, 18}, Vydal, normal);
    return r;
}

void Treport_faktura::Preview(const QString &mode, int invoiceId, int rentId, QWidget *parent)
{
    Mode = mode;
    IdFakt = invoiceId;
    IdVyp = rentId;
    TInvoiceRow invoice;
    TLessor lessor;
    QString email;
    if (!ReadInvoiceDocument(invoiceId, invoice, lessor, &email))
        return; // deleted meanwhile elsewhere: nothing to print or to ask about
    TReport report = Build(invoice, lessor, CurrentInvoicePrintSettings());
    const QString title = STR_CISLO_FAKT + QLatin1Char(' ') + QString::number(invoice.CIS_FAKT);
    report.SetMail(email, title, STR_MAIL_FILE.arg(invoice.CIS_FAKT) + QStringLiteral(".pdf"));
    report.Preview(parent);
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
