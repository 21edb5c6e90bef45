// Issuing, editing, cancelling and deleting invoices against a real database: the invoice
// window in its modes, the invoices data module's writes, and the money rules.
#include "app/clock.h"
#include "fixture.h"
#include "hostile.h"

#include "app/amount.h"
#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/texttemplate.h"
#include "data/datmod_faktur.h"
#include "invoicing/fakturacalc.h"
#include "invoicing/vystavFakt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {
enum Customer { Zlutoucky = 1, ONeill = 2 };
const QString Weird = QStringLiteral("O'Neill \"; -- Příliš žluťoučký kůň");

void exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = PrepareQuery(sql);
    ExecQuery(query, values);
    DataModule_main().CommitWork();
}

QVariant value(const QString &sql, const QVariantList &values = {})
{
    DataModule_main().RenewSnapshot();
    QSqlQuery query = PrepareQuery(sql);
    ExecQuery(query, values);
    return query.next() ? query.value(0) : QVariant();
}

void addRent(int id, int customer, double price, int discount)
{
    exec(QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, SLEVA, ID_ZAK, "
                        "ZAK_JMENO, ZAK_FIRMA, ZAK_ICO, ZAK_FULICE, ZAK_FMESTO, USER_PUJC, USER_EDIT, CIS_FAKT) "
                        "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, '555', 'Dlouhá', 'Brno', 1, 1, '')"),
         {id, 100 + id, QDateTime(QDate(2026, 3, 1), QTime(8, 30)), QDateTime(QDate(2026, 3, 4), QTime(17, 0)), price,
          discount, customer, QStringLiteral("Jan Ručně"), QStringLiteral("")});
}

QSqlRecord rentRecord(int id)
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT * FROM RENT WHERE ID = ?"));
    ExecQuery(query, {id});
    query.next();
    return query.record();
}

TInvoiceRow invoice(int number, const QString &company = QStringLiteral("Firma"), int rent = 0)
{
    TInvoiceRow row;
    row.CIS_FAKT = number;
    row.NAZEV = company;
    row.ID_VYP = rent;
    row.FORMA = 1;
    row.DAT_VYSTAV = row.DAT_UZP = row.DAT_SPLAT = QDate(2026, 3, 10);
    row.CENA_S_DPH = 1190;
    row.CENA_BEZ_DPH = 1000;
    row.SAZBA_DPH = 19;
    return row;
}
} // namespace

class TestVystavFakt : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TRecordingDialogs> dialogs;
    std::unique_ptr<TDataModule_main> module;
    std::unique_ptr<TDataModule_faktura> invoices;
    std::unique_ptr<Tfrm_vystavFakt> form;
    QList<QPair<int, int>> printed;

    // A new invoice without a rental, the buyer typed in.
    void openClear(double price = 0)
    {
        form->Rezim = QStringLiteral("INSERT_CLEAR");
        form->Odberatel = TOdberatel();
        form->OdberatelEvidovan = false;
        form->Cena = price;
        form->Sleva = 0;
        form->IdVyp = 0;
        form->TextFaktury.clear();
        form->FormActivate();
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        env->installLanguages();
        dialogs = std::make_unique<TRecordingDialogs>();
        module = std::make_unique<TDataModule_main>();
        SetDataModule_main(module.get());
        invoices = std::make_unique<TDataModule_faktura>(*module);
        SetDataModule_faktura(invoices.get());
        invoices->WriteTurnWaitSeconds = 0;
        QVERIFY(ConnectAsProgram(*module));
        Settings.VatRate = 19;
        Settings.VatPayer = true;
        Settings.RoundOn = 1.0;
        Settings.DueDays = 30;
        Settings.User.Id = 1;
        LanguageString.STR_MANUAL_CUSTOMER = QStringLiteral("ručně");
        LanguageString.STR_WRONG_AMOUNT = QStringLiteral("amount %s wrong");
        exec(QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ICO, FA_ULICE, FA_MESTO, ID_TYP) VALUES (?, ?, ?, ?, ?, ?, 1)"),
             {Zlutoucky, QStringLiteral("Žluťoučký Kůň"), QStringLiteral(""), QStringLiteral("111"),
              QStringLiteral("Polní"), QStringLiteral("Kolín")});
        exec(QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ICO, ID_TYP) VALUES (?, ?, ?, ?, 2)"),
             {ONeill, QStringLiteral("Petr"), QStringLiteral("O'Neill s.r.o."), QStringLiteral("222")});
        exec(QStringLiteral("UPDATE LORMEN SET UCET1_CISLO = ?, UCET1_POPIS = ?, UCET2_CISLO = ?, UCET2_POPIS = ? WHERE ID = 1"),
             {QStringLiteral("19-2000145399/0800"), QStringLiteral("Česká spořitelna"),
              QStringLiteral("CZ6508000000192000145399"), QStringLiteral("Hlavní IBAN")});
        form = std::make_unique<Tfrm_vystavFakt>();
        form->Jazyk(QStringLiteral("czech.ini"));
        printed.clear();
        form->PrintNewInvoice = [this](int id, int rent) { printed.append({id, rent}); };
    }

    void cleanup()
    {
        form.reset();
        invoices.reset();
        module.reset();
        dialogs.reset();
        env.reset();
    }

    // Base + VAT = total to the cent, from the rounded price.
    void prices_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("roundOn");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("vat");
        QTest::newRow("1190") << 1190.0 << 19 << 1.0 << 1190.0 << 1000.0 << 190.0;
        QTest::newRow("1000") << 1000.0 << 19 << 1.0 << 1000.0 << 840.0 << 160.0;
        QTest::newRow("half to even") << 1000.5 << 19 << 1.0 << 1000.0 << 840.0 << 160.0;
        QTest::newRow("tenths") << 99.99 << 21 << 10.0 << 100.0 << 82.6 << 17.4;
        QTest::newRow("tens") << 1234.0 << 19 << 0.1 << 1230.0 << 1030.0 << 200.0;
        QTest::newRow("zero") << 0.0 << 19 << 1.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("no VAT rate") << 500.0 << 0 << 1.0 << 500.0 << 500.0 << 0.0;
    }
    void prices()
    {
        QFETCH(double, price);
        QFETCH(int, rate);
        QFETCH(double, roundOn);
        QFETCH(double, total);
        QFETCH(double, base);
        QFETCH(double, vat);
        const TInvoicePrices p = InvoicePrices(price, rate, roundOn);
        QCOMPARE(p.WithVat, total);
        QCOMPARE(p.WithoutVat, base);
        QCOMPARE(p.Vat, vat);
        QCOMPARE(qRound64(p.WithoutVat * 100) + qRound64(p.Vat * 100), qRound64(p.WithVat * 100));
    }

    void rules()
    {
        // Discounts replace each other instead of compounding.
        QCOMPARE(RediscountedPrice(1000, 0, 10), 900.0);
        QCOMPARE(RediscountedPrice(900, 10, 15), 850.0);
        QCOMPARE(RediscountedPrice(900, 10, 0), 1000.0);
        QCOMPARE(RediscountedPrice(1000, 0, 150), 1000.0);
        QCOMPARE(DiscountFromText(QStringLiteral("abc")), 0);
        QCOMPARE(DiscountFromText(QStringLiteral("101")), 0);
        QCOMPARE(DiscountFromText(QStringLiteral(" 15")), 15);
        QCOMPARE(InvoiceBuyerText(QStringLiteral("Alfa"), QStringLiteral("Jan")), QStringLiteral("Alfa,Jan"));
        QCOMPARE(InvoiceBuyerText(QStringLiteral("Alfa"), QString()), QStringLiteral("Alfa"));
        QCOMPARE(InvoiceBuyerText(QString(), QStringLiteral("Jan")), QStringLiteral("Jan"));
        QCOMPARE(InvoiceYears(0, 2026), QList<int>({2026}));
        QCOMPARE(InvoiceYears(1995, 2001), QList<int>({2000, 2001}));
        QCOMPARE(InvoiceYears(2024, 2026), QList<int>({2024, 2025, 2026}));
        QCOMPARE(InvoiceYears(2030, 2026), QList<int>({2026}));
        QCOMPARE(PreviousYearText(5000, 3000), QStringLiteral("5000  (+2000)"));
        QCOMPARE(PreviousYearText(1000, 3000), QStringLiteral("1000  (-2000)"));
        QCOMPARE(PreviousYearText(0, 0), QStringLiteral("0  (0)"));
        QCOMPARE(WholeTotalText(0.4), QStringLiteral("0"));
        QCOMPARE(WholeTotalText(301.2), QStringLiteral("301"));
    }

    // Hostile texts through every free-text field of a new invoice with a typed-in buyer:
    // stored exactly as the fields show them, or refused with a message and the window
    // keeping what was typed.
    void hostileTextsThroughEveryField()
    {
        int stored = 0, refused = 0;
        auto invoiceCount = [&] {
            QSqlQuery query(env->connection(QStringLiteral("check")));
            query.exec(QStringLiteral("SELECT COUNT(*) FROM INVOICE"));
            query.next();
            return query.value(0).toInt();
        };
        const int before = invoiceCount();
        THostileWindow window;
        window.open = [&]() -> QWidget * {
            openClear(1190);
            return form.get();
        };
        // A cleared window saves its typed-in buyer's tab; the register buyer's tab (its lists
        // and address) is not saved then.
        window.skip = [&](QWidget *) {
            return QList<QWidget *>{form->editCisloFakt, form->editDph, form->editSleva, form->comboJmenoZak,
                                    form->comboFirmaZak, form->editIco, form->editDic, form->editUlice,
                                    form->editCislo, form->editMesto, form->editPsc};
        };
        window.save = [&](QWidget *) { form->btnSaveClick(); };
        window.saved = [&](QWidget *) { return invoiceCount() > before; };
        window.savedRow = [&] {
            QSqlQuery query(env->connection(QStringLiteral("check")));
            query.exec(QStringLiteral("SELECT * FROM INVOICE WHERE ID = (SELECT MAX(ID) FROM INVOICE)"));
            query.next();
            return query.record();
        };
        window.columns = [&](QWidget *) -> QHash<QWidget *, QString> {
            return {{form->editNovyZakJmeno, "JMENO"}, {form->editNovyZakFirma, "NAZEV"}, {form->editNovyZakIco, "ICO"},
                    {form->editNovyZakDic, "DIC"},     {form->editNovyZakUlice, "ULICE"}, {form->editNovyZakCislo, "CISLO"},
                    {form->editNovyZakMesto, "MESTO"}, {form->editNovyZakPsc, "PSC"},     {form->memoText, "TEXT"}};
        };
        window.forget = [&] { ExecChecked(env->connection(QStringLiteral("check")), QStringLiteral("DELETE FROM INVOICE")); };
        const QStringList failures = TypeHostileTexts(window, *dialogs, stored, refused);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QVERIFY(stored > 50);
        qInfo("invoice window: %d texts stored as typed, %d refused with a message", stored, refused);
    }

    // The first invoice ever gets number 1 and ID 1; 1190 is 1000 without VAT; a typed-in buyer
    // with only a company is accepted; quotes and Czech letters are stored as typed.
    void firstInvoice()
    {
        openClear(1190);
        QCOMPARE(form->editCisloFakt->text(), QStringLiteral("1"));
        QCOMPARE(form->editCena->value(), 1190.0);
        QCOMPARE(form->editCenaBez->value(), 1000.0);
        QCOMPARE(form->pageZakaznik->currentIndex(), 1);
        form->editNovyZakFirma->setText(Weird);
        form->memoText->setPlainText(Weird + QStringLiteral("\nřádek 2"));
        form->btnSaveClick();
        QVERIFY2(dialogs->texts.isEmpty() && dialogs->errors.isEmpty(), qPrintable((dialogs->texts + dialogs->errors).join('|')));
        QCOMPARE(printed, (QList<QPair<int, int>>{{1, 0}}));
        const std::optional<TInvoiceRow> row = invoices->ReadInvoice(1);
        QVERIFY(row);
        QCOMPARE(row->CIS_FAKT, 1);
        QCOMPARE(row->NAZEV, Weird);
        QCOMPARE(row->JMENO, QString());
        QCOMPARE(row->CENA_S_DPH, 1190.0);
        QCOMPARE(row->CENA_BEZ_DPH, 1000.0);
        QCOMPARE(row->USER_VYSTAV, 1);
        QCOMPARE(row->STORNO, 0);
        QCOMPARE(row->TEXT, Weird + QStringLiteral("\r\nřádek 2"));
        QCOMPARE(row->DAT_VYSTAV, Today());
        QCOMPARE(row->UCET, QString());
    }

    // An invoice keeps the VAT rate of the settings its amounts were counted with; a lessor
    // who is not a VAT payer issues invoices without VAT.
    void vatRateKept_data()
    {
        QTest::addColumn<bool>("payer");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("stored");
        QTest::newRow("payer 19 %") << true << 19 << 19;
        QTest::newRow("payer 21 %") << true << 21 << 21;
        QTest::newRow("not a payer") << false << 21 << 0;
    }
    void vatRateKept()
    {
        QFETCH(bool, payer);
        QFETCH(int, rate);
        QFETCH(int, stored);
        Settings.VatPayer = payer;
        Settings.VatRate = rate;
        openClear(1210);
        form->editNovyZakJmeno->setText(QStringLiteral("Jan"));
        form->btnSaveClick();
        const std::optional<TInvoiceRow> row = invoices->ReadInvoice(1);
        QVERIFY(row);
        QCOMPARE(row->SAZBA_DPH, stored);
        // An edit keeps the invoice's own rate, whatever the settings say now.
        Settings.VatRate = 12;
        form->Rezim = QStringLiteral("EDIT");
        form->IdFakt = 1;
        form->CisFakt = 1;
        form->Odberatel.Jmeno = QStringLiteral("Jan");
        form->FormActivate();
        form->btnSaveClick();
        QCOMPARE(dialogs->texts, QStringList());
        QCOMPARE(invoices->ReadInvoice(1)->SAZBA_DPH, stored);
    }

    // 1000 is 840 without VAT; amounts typed with "," or "." are read alike; a text that is not
    // an amount is refused with the window left open.
    void typedAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("base");
        QTest::newRow("1000") << "1000" << 1000.0 << 840.0;
        QTest::newRow("comma") << "1190,00" << 1190.0 << 1000.0;
        QTest::newRow("point") << "1190.4" << 1190.0 << 1000.0;
        QTest::newRow("groups") << "1 190,60" << 1191.0 << 1001.0;
        QTest::newRow("not an amount") << "12x" << -1.0 << -1.0;
    }
    void typedAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(double, total);
        QFETCH(double, base);
        openClear();
        form->editNovyZakJmeno->setText(QStringLiteral("Jan"));
        form->editCena->setText(typed);
        form->editCenaExit();
        form->btnSaveClick();
        if (total < 0) {
            QCOMPARE(dialogs->texts, QStringList({QStringLiteral("amount 12x wrong")}));
            QCOMPARE(CountOf(env->connection(), QStringLiteral("INVOICE")), 0);
            QCOMPARE(form->editNovyZakJmeno->text(), QStringLiteral("Jan"));
            return;
        }
        const std::optional<TInvoiceRow> row = invoices->ReadInvoice(1);
        QVERIFY(row);
        QCOMPARE(row->CENA_S_DPH, total);
        QCOMPARE(row->CENA_BEZ_DPH, base);
    }

    // A number another invoice has is refused and a free one put back; a lower free number is
    // accepted.
    void numbers()
    {
        invoices->InsertInvoice(invoice(5), 1);
        openClear(100);
        QCOMPARE(form->editCisloFakt->text(), QStringLiteral("6"));
        form->editNovyZakJmeno->setText(QStringLiteral("Jan"));
        form->editCisloFakt->setText(QStringLiteral("5"));
        form->btnSaveClick();
        QCOMPARE(dialogs->texts.size(), 1);
        QVERIFY(dialogs->texts.first().contains(QStringLiteral("5")));
        QCOMPARE(form->editCisloFakt->text(), QStringLiteral("6"));
        QCOMPARE(CountOf(env->connection(), QStringLiteral("INVOICE")), 1);
        QCOMPARE(form->editNovyZakJmeno->text(), QStringLiteral("Jan"));

        form->editCisloFakt->setText(QStringLiteral("3"));
        form->btnSaveClick();
        QCOMPARE(dialogs->texts.size(), 1);
        QCOMPARE(value(QStringLiteral("SELECT CIS_FAKT FROM INVOICE WHERE ID = 2")).toInt(), 3);
        // The next proposal is above the highest number.
        openClear();
        QCOMPARE(form->editCisloFakt->text(), QStringLiteral("6"));
    }

    // The second payment form shows the accounts, due date 30 days on; the invoice keeps the
    // account's number; another form sets the due date to the issue date.
    void paymentForms()
    {
        openClear(100);
        form->editNovyZakJmeno->setText(QStringLiteral("Jan"));
        form->datumVystaveni->setDate(QDate(2026, 1, 20));
        form->comboForma->setCurrentIndex(1);
        form->comboFormaChange();
        QCOMPARE(form->datumSplatnosti->date(), QDate(2026, 2, 19));
        QCOMPARE(form->datumUzp->date(), QDate(2026, 1, 20));
        QVERIFY(!form->comboUcty->isHidden());
        QCOMPARE(form->comboUcty->count(), 2);
        QCOMPARE(form->editCisloUctu->text(), QStringLiteral("Česká spořitelna"));
        form->comboUcty->setCurrentIndex(1);
        form->comboUctyChange();
        QCOMPARE(form->editCisloUctu->text(), QStringLiteral("Hlavní IBAN"));
        form->btnSaveClick();
        std::optional<TInvoiceRow> row = invoices->ReadInvoice(1);
        QVERIFY(row);
        QCOMPARE(row->FORMA, 2);
        QCOMPARE(row->UCET, QStringLiteral("CZ6508000000192000145399"));

        // Without an account a payment by transfer is refused.
        exec(QStringLiteral("UPDATE LORMEN SET UCET1_CISLO = '', UCET2_CISLO = '' WHERE ID = 1"));
        openClear(100);
        form->editNovyZakJmeno->setText(QStringLiteral("Eva"));
        form->comboForma->setCurrentIndex(1);
        form->comboFormaChange();
        form->btnSaveClick();
        QCOMPARE(dialogs->texts, QStringList({form->STR_NO_ACCOUNT}));
        QCOMPARE(CountOf(env->connection(), QStringLiteral("INVOICE")), 1);
        exec(QStringLiteral("UPDATE LORMEN SET UCET2_CISLO = 'CZ6508000000192000145399' WHERE ID = 1"));

        form->comboForma->setCurrentIndex(2);
        form->comboFormaChange();
        QCOMPARE(form->datumSplatnosti->date(), form->datumVystaveni->date());
        QVERIFY(form->comboUcty->isHidden());

        // Editing shows the stored account even when the lessor no longer has it.
        exec(QStringLiteral("UPDATE LORMEN SET UCET2_CISLO = '' WHERE ID = 1"));
        form->Rezim = QStringLiteral("EDIT");
        form->IdFakt = 1;
        form->CisFakt = 1;
        form->FormActivate();
        QCOMPARE(form->comboUcty->currentText(), QStringLiteral("CZ6508000000192000145399"));
        QCOMPARE(form->comboForma->currentIndex(), 1);
        QCOMPARE(form->editNovyZakJmeno->text(), QStringLiteral("Jan"));
        dialogs->texts.clear();
        form->btnSaveClick();
        QVERIFY(dialogs->texts.isEmpty());

        // An account kept from before the check that is no valid number: the invoice is
        // issued, and the user is told at once that it carries no QR payment.
        exec(QStringLiteral("UPDATE LORMEN SET UCET1_CISLO = '2000145398/0800' WHERE ID = 1"));
        openClear(100);
        form->editNovyZakJmeno->setText(QStringLiteral("Ota"));
        form->comboForma->setCurrentIndex(1);
        form->comboFormaChange();
        form->btnSaveClick();
        QCOMPARE(CountOf(env->connection(), QStringLiteral("INVOICE")), 2);
        QCOMPARE(dialogs->texts, QStringList({FormatTemplate(form->STR_NO_QR, {QStringLiteral("2000145398/0800")})}));
    }

    void noBuyer()
    {
        openClear(100);
        form->btnSaveClick();
        QCOMPARE(dialogs->texts, QStringList({form->STR_NOFILL_CUSTOMERS}));
        form->pageZakaznik->setCurrentIndex(0);
        dialogs->texts.clear();
        form->btnSaveClick();
        QCOMPARE(dialogs->texts, QStringList({form->STR_NOFILL_CUSTOMERS}));
        QCOMPARE(CountOf(env->connection(), QStringLiteral("INVOICE")), 0);
        QVERIFY(printed.isEmpty());
    }

    // From a rental: buyer from the customer's record, price, discount (not applied again) and
    // text; saving gives the rental the invoice's number.
    void fromRent()
    {
        addRent(7, Zlutoucky, 1190, 10);
        form->SetFromRent(rentRecord(7));
        form->FormActivate();
        QCOMPARE(form->pageZakaznik->currentIndex(), 0);
        QCOMPARE(form->comboJmenoZak->currentText(), QStringLiteral("Žluťoučký Kůň"));
        QCOMPARE(form->comboFirmaZak->currentText(), QStringLiteral("-"));
        QCOMPARE(form->editIco->text(), QStringLiteral("111"));
        QCOMPARE(form->editUlice->text(), QStringLiteral("Polní"));
        QCOMPARE(form->editCena->value(), 1190.0);
        QCOMPARE(form->editSleva->text(), QStringLiteral("10"));
        QVERIFY2(form->memoText->toPlainText().contains(QStringLiteral("01.03.2026")), qPrintable(form->memoText->toPlainText()));
        // A new discount replaces the rental's: 1190 / 0.9 × 0.8.
        form->editSleva->setText(QStringLiteral("20"));
        form->VypoctiCenu();
        QCOMPARE(form->editCena->value(), 1058.0);
        form->editSleva->setText(QStringLiteral("10"));
        form->VypoctiCenu();
        QCOMPARE(form->editCena->value(), 1190.0);
        form->btnSaveClick();
        QVERIFY(dialogs->texts.isEmpty());
        QCOMPARE(value(QStringLiteral("SELECT CIS_FAKT FROM RENT WHERE ID = 7")).toString(), QStringLiteral("1"));
        const std::optional<TInvoiceRow> row = invoices->ReadInvoice(1);
        QCOMPARE(row->ID_VYP, 7);
        QCOMPARE(row->JMENO, QStringLiteral("Žluťoučký Kůň"));
        QCOMPARE(row->NAZEV, QString());
        QCOMPARE(row->SLEVA, 10);
        QCOMPARE(printed, (QList<QPair<int, int>>{{1, 7}}));

        // A rental with a typed-in buyer fills the second tab.
        addRent(8, 0, 500, 0);
        form->SetFromRent(rentRecord(8));
        form->FormActivate();
        QCOMPARE(form->pageZakaznik->currentIndex(), 1);
        QCOMPARE(form->editNovyZakJmeno->text(), QStringLiteral("Jan Ručně"));
        QCOMPARE(form->editNovyZakIco->text(), QStringLiteral("555"));
        QCOMPARE(form->editNovyZakMesto->text(), QStringLiteral("Brno"));
    }

    // A failure at the last statement of an issue leaves the rental and the invoices as they were.
    void failureRollsBackEverything()
    {
        addRent(7, Zlutoucky, 1000, 0);
        invoices->BeforeLastInsertStatement = [] { throw EDatabaseError(QStringLiteral("injected")); };
        form->SetFromRent(rentRecord(7));
        form->FormActivate();
        form->btnSaveClick();
        QCOMPARE(dialogs->errors.size(), 1);
        QVERIFY(dialogs->errorDetails.first().contains(QStringLiteral("injected")));
        QCOMPARE(value(QStringLiteral("SELECT CIS_FAKT FROM RENT WHERE ID = 7")).toString(), QString());
        QCOMPARE(CountOf(env->connection(), QStringLiteral("INVOICE")), 0);
        QVERIFY(printed.isEmpty());
        // The window stays as it was; the next try goes through.
        invoices->BeforeLastInsertStatement = {};
        form->btnSaveClick();
        QCOMPARE(value(QStringLiteral("SELECT CIS_FAKT FROM RENT WHERE ID = 7")).toString(), QStringLiteral("1"));
    }

    // A rental invoiced meanwhile elsewhere is not invoiced twice.
    void rentInvoicedMeanwhile()
    {
        addRent(7, Zlutoucky, 1000, 0);
        form->SetFromRent(rentRecord(7));
        form->FormActivate();
        invoices->InsertInvoice(invoice(40, QStringLiteral("Jinde"), 7), 1);
        form->editCisloFakt->setText(QStringLiteral("41"));
        form->btnSaveClick();
        QCOMPARE(dialogs->texts, QStringList({form->STR_RENT_INVOICED}));
        QCOMPARE(CountOf(env->connection(), QStringLiteral("INVOICE")), 1);
        QCOMPARE(value(QStringLiteral("SELECT CIS_FAKT FROM RENT WHERE ID = 7")).toString(), QStringLiteral("40"));
    }

    // Cancelling and deleting free the rental (each in one transaction) only while it still
    // carries that invoice's number; editing the number carries it to the rental.
    void cancelDeleteEdit()
    {
        addRent(7, Zlutoucky, 1000, 0);
        const int first = invoices->InsertInvoice(invoice(1, QStringLiteral("A"), 7), 1);
        invoices->CancelInvoice(first);
        QCOMPARE(value(QStringLiteral("SELECT CIS_FAKT FROM RENT WHERE ID = 7")).toString(), QString());
        QCOMPARE(value(QStringLiteral("SELECT STORNO FROM INVOICE WHERE ID = ?"), {first}).toInt(), 1);
        const int second = invoices->InsertInvoice(invoice(2, QStringLiteral("A"), 7), 1);
        invoices->DeleteInvoice(first);
        QCOMPARE(value(QStringLiteral("SELECT CIS_FAKT FROM RENT WHERE ID = 7")).toString(), QStringLiteral("2"));
        QCOMPARE(CountOf(env->connection(), QStringLiteral("INVOICE")), 1);

        form->Rezim = QStringLiteral("EDIT");
        form->IdFakt = second;
        form->CisFakt = 2;
        form->FormActivate();
        QCOMPARE(form->editCena->value(), 1190.0);
        QCOMPARE(form->editNovyZakFirma->text(), QStringLiteral("A"));
        form->editCisloFakt->setText(QStringLiteral("9"));
        form->editNovyZakFirma->setText(Weird);
        form->btnSaveClick();
        QVERIFY(dialogs->texts.isEmpty());
        QCOMPARE(value(QStringLiteral("SELECT CIS_FAKT FROM RENT WHERE ID = 7")).toString(), QStringLiteral("9"));
        QCOMPARE(invoices->ReadInvoice(second)->NAZEV, Weird);
        QVERIFY(printed.isEmpty());

        invoices->DeleteInvoice(second);
        QCOMPARE(value(QStringLiteral("SELECT CIS_FAKT FROM RENT WHERE ID = 7")).toString(), QString());
        invoices->DeleteInvoice(12345); // nothing there: no error
    }

    // An invoice keeps its rate: after the rate setting changed from 19 to 21 %, editing its
    // text, dates or buyer leaves its amounts as stored; a new price is split by its own rate.
    // A new invoice takes today's rate, and none when the lessor is not a VAT payer.
    void invoiceKeepsItsRate()
    {
        const int id = invoices->InsertInvoice(invoice(3), 1);
        Settings.VatRate = 21;
        form->Rezim = QStringLiteral("EDIT");
        form->IdFakt = id;
        form->CisFakt = 3;
        form->FormActivate();
        QCOMPARE(form->editDph->text(), QStringLiteral("19"));
        QCOMPARE(form->editCenaBez->value(), 1000.0);
        form->memoText->setPlainText(QStringLiteral("Jen jiný text"));
        form->datumSplatnosti->setDate(QDate(2026, 4, 30));
        form->editNovyZakFirma->setText(QStringLiteral("Nová firma"));
        form->btnSaveClick();
        QVERIFY(dialogs->texts.isEmpty());
        TInvoiceRow stored = *invoices->ReadInvoice(id);
        QCOMPARE(stored.CENA_S_DPH, 1190.0);
        QCOMPARE(stored.CENA_BEZ_DPH, 1000.0);
        QCOMPARE(stored.SAZBA_DPH, 19);
        QCOMPARE(stored.TEXT, QStringLiteral("Jen jiný text"));

        form->FormActivate();
        form->editCena->setText(QStringLiteral("2380"));
        form->editCenaExit();
        form->btnSaveClick();
        stored = *invoices->ReadInvoice(id);
        QCOMPARE(stored.CENA_S_DPH, 2380.0);
        QCOMPARE(stored.CENA_BEZ_DPH, 2000.0);
        QCOMPARE(stored.SAZBA_DPH, 19);

        openClear(1210);
        QCOMPARE(form->editDph->text(), QStringLiteral("21"));
        QCOMPARE(form->editCenaBez->value(), 1000.0);
        Settings.VatPayer = false;
        openClear(1210);
        form->editNovyZakJmeno->setText(QStringLiteral("Kupující"));
        form->btnSaveClick();
        const int newest = value(QStringLiteral("SELECT MAX(ID) FROM INVOICE")).toInt();
        QCOMPARE(invoices->ReadInvoice(newest)->SAZBA_DPH, 0);
        QCOMPARE(invoices->ReadInvoice(newest)->CENA_BEZ_DPH, 1210.0);
    }

    // "SHOW" disables every input and writes nothing.
    void showMode()
    {
        const int id = invoices->InsertInvoice(invoice(3), 1);
        form->Rezim = QStringLiteral("SHOW");
        form->IdFakt = id;
        form->CisFakt = 3;
        form->FormActivate();
        QVERIFY(!form->editCena->isEnabled());
        QVERIFY(!form->btnSave->isEnabled());
        QCOMPARE(form->editCisloFakt->text(), QStringLiteral("3"));
        form->Rezim = QStringLiteral("EDIT");
        form->FormActivate();
        QVERIFY(form->btnSave->isEnabled());
    }

    // Two workstations issuing at once: the database refuses the second use of a number and
    // the window offers a fresh one; a clash of new IDs is tried again.
    void twoWorkstations()
    {
        TDataModule_main other(QStringLiteral("other"));
        QVERIFY(other.ConnectDatabase(Settings.Database.Path));
        TDataModule_faktura otherInvoices(other);
        otherInvoices.WriteTurnWaitSeconds = 0;

        // Both windows proposed 1; the other workstation saves first.
        openClear(100);
        form->editNovyZakJmeno->setText(QStringLiteral("Jan"));
        QCOMPARE(form->editCisloFakt->text(), QStringLiteral("1"));
        otherInvoices.InsertInvoice(invoice(1, QStringLiteral("Jinde")), 2);
        // The window's own check sees it already: refused with a fresh number.
        form->btnSaveClick();
        QCOMPARE(dialogs->texts.size(), 1);
        QCOMPARE(form->editCisloFakt->text(), QStringLiteral("2"));

        // The unique index refuses a number taken between the check and the write.
        QVERIFY_THROWS_EXCEPTION(EInvoiceSaveError, invoices->InsertInvoice(invoice(1), 1));
        try {
            invoices->InsertInvoice(invoice(1), 1);
        } catch (const EInvoiceSaveError &error) {
            QCOMPARE(error.Kind, EInvoiceSaveError::NumberUsed);
        }

        // The other workstation takes the next ID while this one writes: tried again.
        int attempts = 0;
        invoices->BeforeLastInsertStatement = [&] {
            if (++attempts == 1)
                otherInvoices.InsertInvoice(invoice(3, QStringLiteral("Jinde")), 2);
        };
        const int id = invoices->InsertInvoice(invoice(4), 1);
        invoices->BeforeLastInsertStatement = {};
        QCOMPARE(attempts, 2);
        QCOMPARE(id, 3);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(DISTINCT CIS_FAKT) FROM INVOICE")).toInt(), 3);
        other.IBDatabase1().close();
    }
};

QTEST_MAIN(TestVystavFakt)
#include "tst_vystavFakt.moc"
