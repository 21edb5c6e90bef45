// The invoice book against a real database: the list with its filters and order, the totals,
// cancelling and deleting, printing, saving as ISDOC, the monthly comparison, its settings and
// the main window.
#include "app/clock.h"
#include "fixture.h"
#include "xmlcheck.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "shell/main.h"
#include "app/texttemplate.h"
#include "data/datmod_faktur.h"
#include "invoicing/isdoc.h"
#include "invoicing/knihaFakt.h"
#include "invoicing/prehledFakt.h"
#include "invoicing/repFaktura.h"
#include "invoicing/vystavFakt.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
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

void addInvoice(int id, int number, const QDate &issued, double price, const QString &company, const QString &name,
                int form = 1, int storno = 0, int rent = 0)
{
    exec(QStringLiteral("INSERT INTO INVOICE (ID, CIS_FAKT, DAT_VYSTAV, DAT_UZP, DAT_SPLAT, CENA_S_DPH, CENA_BEZ_DPH, "
                        "NAZEV, JMENO, FORMA, STORNO, ID_VYP, USER_VYSTAV) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
         {id, number, QDateTime(issued, QTime(0, 0)), QDateTime(issued, QTime(0, 0)), QDateTime(issued, QTime(0, 0)),
          price, price / 1.19, company, name, form, storno, rent});
}

QList<int> listedNumbers()
{
    TInvoiceListModel *model = DataModule_faktura().IBQKnihaFaktur();
    while (model->canFetchMore())
        model->fetchMore();
    QList<int> numbers;
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->Value(row, QStringLiteral("CIS_FAKT")).toInt();
    return numbers;
}

// The names in a folder, files and folders, hidden ones too.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The invoice numbers of ISDOC files in a folder, each checked against the schema.
QStringList savedNumbers(const QString &folder)
{
    QStringList numbers;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        const QString path = QDir(folder).filePath(name);
        const QString errors = SchemaErrors(IsdocSchemaFile(), {path});
        if (!errors.isEmpty())
            return {errors};
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {file.errorString()};
        numbers << XmlValues(file.readAll()).value(QStringLiteral("Invoice/ID")).join(QLatin1Char(','));
    }
    return numbers;
}

QString pdfText(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

class TestKnihaFakt : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TRecordingDialogs> dialogs;
    std::unique_ptr<TDataModule_main> module;
    std::unique_ptr<TDataModule_faktura> invoices;
    std::unique_ptr<Tfrm_knihaFakt> book;
    std::unique_ptr<Tfrm_vystavFakt> invoiceWindow;
    Treport_faktura report;
    Treport_prehledFakt overview;
    const QDate today = Today();

    void selectNumber(int number)
    {
        const QList<int> numbers = listedNumbers();
        const int row = numbers.indexOf(number);
        QVERIFY(row >= 0);
        book->gridInvoices->setCurrentIndex(DataModule_faktura().IBQKnihaFaktur()->index(row, 0));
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
        Settings.VatPayer = true;
        Settings.User.Id = 1;
        Settings.Users.RequireLogin = true;
        LanguageString.STR_ONLYLOGIN = QStringLiteral("login first");
        for (int m = 0; m < 12; ++m)
            LanguageString.Month[m] = QStringLiteral("M%1").arg(m + 1);

        // Last year and this year; one cancelled; two buyers with and without a company.
        addInvoice(1, 1, today.addDays(-10), 100.40, QStringLiteral("Alfa"), QStringLiteral("Jan"));
        addInvoice(2, 2, today.addDays(-5), 100.40, QString(), QStringLiteral("Jan"), 2);
        addInvoice(3, 3, today.addDays(-2), 100.40, QStringLiteral("O'Neill"), QString());
        addInvoice(4, 4, today.addDays(-3), 500, QStringLiteral("Alfa"), QStringLiteral("Jan"), 1, 1);
        addInvoice(5, 5, today.addDays(-400), 700, QStringLiteral("Alfa"), QStringLiteral("Jan"));

        book = std::make_unique<Tfrm_knihaFakt>();
        invoiceWindow = std::make_unique<Tfrm_vystavFakt>();
        book->Invoice = invoiceWindow.get();
        book->Report = &report;
        book->Overview = &overview;
        book->Jazyk(QStringLiteral("czech.ini"));
        report.Jazyk(QStringLiteral("czech.ini"));
        overview.Jazyk(QStringLiteral("czech.ini"));
        book->SetConnectedState(true);
        book->FormShow();
        book->FormActivate();
    }

    void cleanup()
    {
        TReport::SetPreviewer({});
        book.reset();
        invoiceWindow.reset();
        invoices.reset();
        module.reset();
        dialogs.reset();
        env.reset();
    }

    // The default period: the last 365 days and the next 31; cancelled invoices hidden; the
    // totals of three invoices of 100.40 are 300 (each rounded first), from one aggregate.
    void defaultList()
    {
        QCOMPARE(book->datumOd->date(), today.addDays(-365));
        QCOMPARE(book->datumDo->date(), today.addDays(31));
        QCOMPARE(listedNumbers(), QList<int>({1, 2, 3}));
        QCOMPARE(book->valPocetZobraz->text(), QStringLiteral("3"));
        QCOMPARE(book->valCelkCenaSDph->text(), QStringLiteral("300"));
        QCOMPARE(book->valPocetCelk->text(), QStringLiteral("5"));
        QCOMPARE(book->valPocetStorno->text(), QStringLiteral("1"));

        // Cancelled invoices shown: painted cream.
        book->checkStorno->setChecked(true);
        QCOMPARE(listedNumbers(), QList<int>({1, 2, 4, 3}));
        TInvoiceListModel *model = DataModule_faktura().IBQKnihaFaktur();
        QCOMPARE(model->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 251, 240));
        QCOMPARE(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        QCOMPARE(book->valCelkCenaSDph->text(), QStringLiteral("800"));
        const int price = model->record().indexOf(QStringLiteral("CENA_S_DPH"));
        QVERIFY(model->index(0, price).data().toString().contains(QStringLiteral("100")));
        QCOMPARE(model->index(0, price).data().toString().size(), 6); // two decimals
    }

    // Both bounds are exclusive; the buyer filter with an empty company filters on the name.
    void filters()
    {
        book->datumOd->setDate(today.addDays(-5));
        QCOMPARE(listedNumbers(), QList<int>({3}));
        book->datumOd->setDate(today.addDays(-6));
        book->datumDo->setDate(today.addDays(-2));
        QCOMPARE(listedNumbers(), QList<int>({2}));
        book->datumOd->setDate(today.addDays(-365));
        book->datumDo->setDate(today.addDays(31));

        const QStringList entries = [this] {
            QStringList e;
            for (int i = 0; i < book->comboOdberatel->count(); ++i)
                e << book->comboOdberatel->itemText(i);
            return e;
        }();
        QCOMPARE(entries, QStringList({book->STR_ALLCUSTOMERS, QStringLiteral("Jan"), QStringLiteral("Alfa,Jan"),
                                       QStringLiteral("O'Neill")}));
        book->comboOdberatel->setCurrentIndex(1); // only the name "Jan"
        QCOMPARE(listedNumbers(), QList<int>({1, 2}));
        book->comboOdberatel->setCurrentIndex(3);
        QCOMPARE(listedNumbers(), QList<int>({3}));
        book->comboOdberatel->setCurrentIndex(0);
        book->comboForma->setCurrentIndex(2);
        QCOMPARE(listedNumbers(), QList<int>({2}));
        QCOMPARE(book->valCelkCenaSDph->text(), QStringLiteral("100"));
    }

    // Payment forms are named in the program's language wherever they show: the book's filter
    // and column, the invoice window's choice and an invoice read for printing.
    void paymentFormsInTheProgramsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("forms");
        QTest::newRow("czech") << "czech.ini" << QStringList{"Hotově", "Převodem", "Dobírkou"};
        QTest::newRow("english") << "english.ini" << QStringList{"Cash", "Bank transfer", "Cash on delivery"};
    }
    void paymentFormsInTheProgramsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, forms);
        LanguageString.Load(TLanguageFile(language));
        book->Jazyk(language);
        book->FormyUhrady();
        QStringList offered;
        for (int i = 1; i < book->comboForma->count(); ++i)
            offered << book->comboForma->itemText(i);
        QCOMPARE(offered, forms);
        QCOMPARE(DataModule_faktura().PaymentForms(), forms);

        book->ViewInvoices();
        TInvoiceListModel *model = DataModule_faktura().IBQKnihaFaktur();
        const int column = model->FieldColumn(QStringLiteral("FORMA_UHRADY"));
        const int row = listedNumbers().indexOf(2);
        QCOMPARE(model->index(row, column).data().toString(), forms[1]);
        QCOMPARE(DataModule_faktura().ReadInvoice(2)->FORMA_UHRADY, forms[1]);
        LanguageString = TLanguageString();
    }

    // Title clicks: the same column toggles descending, another sorts ascending.
    void sorting()
    {
        book->titleClick(QStringLiteral("CIS_FAKT"));
        QCOMPARE(listedNumbers(), QList<int>({1, 2, 3}));
        book->titleClick(QStringLiteral("CIS_FAKT"));
        QCOMPARE(listedNumbers(), QList<int>({3, 2, 1}));
        book->titleClick(QStringLiteral("NAZEV"));
        QCOMPARE(listedNumbers().last(), 3);
        book->titleClick(QStringLiteral("FORMA_UHRADY"));
        QCOMPARE(listedNumbers().first(), 1);
        QVERIFY(!book->SortDesc);
    }

    // Cancelling frees the rental and keeps the invoice cancelled; deleting removes it; both
    // ask first and need a login when one is required (as editing does).
    void cancelAndDelete()
    {
        exec(QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, CIS_FAKT) VALUES (7, 107, 1, '3')"));
        exec(QStringLiteral("UPDATE INVOICE SET ID_VYP = 7 WHERE ID = 3"));
        book->ViewInvoices();
        selectNumber(3);

        Settings.User.Id = 0;
        book->btnStornovatClick();
        QCOMPARE(dialogs->texts, QStringList({QStringLiteral("login first")}));
        // Editing is refused the same way, with the message, and opens nothing.
        book->btnEditClick();
        QCOMPARE(dialogs->texts, QStringList({QStringLiteral("login first"), QStringLiteral("login first")}));
        QVERIFY(!invoiceWindow->isVisible());
        Settings.User.Id = 1;

        dialogs->answers << false;
        book->btnStornovatClick();
        QCOMPARE(value(QStringLiteral("SELECT STORNO FROM INVOICE WHERE ID = 3")).toInt(), 0);
        dialogs->answers << true;
        book->btnStornovatClick();
        QCOMPARE(dialogs->questions.last(), book->STR_STORNOVATF_TEXT);
        QCOMPARE(value(QStringLiteral("SELECT STORNO FROM INVOICE WHERE ID = 3")).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT CIS_FAKT FROM RENT WHERE ID = 7")).toString(), QString());
        QCOMPARE(listedNumbers(), QList<int>({1, 2}));
        QCOMPARE(book->valPocetStorno->text(), QStringLiteral("2"));

        selectNumber(1);
        dialogs->answers << true;
        book->btnDelClick();
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM INVOICE WHERE ID = 1")).toInt(), 0);
        QCOMPARE(listedNumbers(), QList<int>({2}));
    }

    // Printing: nothing selected is reported; the overview of an empty list is refused; the
    // overview prints the book's totals.
    void printing()
    {
        book->gridInvoices->setCurrentIndex(QModelIndex());
        book->btnTiskFakturClick();
        QCOMPARE(dialogs->texts, QStringList({book->STR_NOINVOICE_PRINT}));

        QString printedFile;
        TReport::SetPreviewer([&](const TReport &r) {
            printedFile = env->home() + QStringLiteral("p.pdf");
            r.SavePdf(printedFile);
        });
        int bookShown = 0;
        report.ShowBook = [&] { ++bookShown; };
        selectNumber(2);
        book->btnTiskFakturClick();
        QVERIFY(pdfText(printedFile).contains(QStringLiteral("Faktura")));
        QCOMPARE(bookShown, 1);

        book->btnTiskPrehledClick();
        const QString text = pdfText(printedFile);
        // The overview's totals are the book's.
        QCOMPARE(book->valCelkCenaSDph->text(), QStringLiteral("300"));
        QVERIFY(text.contains(QStringLiteral("300 Kč")));
        QVERIFY(text.contains(book->valCelkCenaBezDph->text() + QStringLiteral(" Kč")));
        QVERIFY(text.contains(QStringLiteral("O'Neill")));
        QVERIFY(!text.contains(QStringLiteral("500")));

        book->datumDo->setDate(today.addDays(-300));
        dialogs->texts.clear();
        book->btnTiskPrehledClick();
        QCOMPARE(dialogs->texts, QStringList({book->STR_NOINVOICE_OVERVIEW}));
    }

    // Saving the selected invoice as ISDOC: a valid document of that invoice in the folder
    // chosen, which the next export starts in. Nothing selected, a cancelled invoice, or no
    // folder chosen: nothing is written.
    void isdocSelected()
    {
        QTemporaryDir folder;
        const QString shown = QDir::toNativeSeparators(folder.path());
        Settings.ExportFolder.clear();
        book->gridInvoices->setCurrentIndex(QModelIndex());
        dialogs->folderNames << folder.path();
        book->mnuIsdocFaktura->trigger();
        QCOMPARE(dialogs->texts, QStringList{book->STR_NOINVOICE_ISDOC});
        QCOMPARE(dialogs->folderNames.size(), 1); // no folder asked for

        dialogs->texts.clear();
        selectNumber(2);
        book->mnuIsdocFaktura->trigger();
        QCOMPARE(savedNumbers(folder.path()), QStringList{"2"});
        QCOMPARE(entries(folder.path()), QStringList{"faktura-2.isdoc"});
        QCOMPARE(dialogs->texts, QStringList{FormatTemplate(book->STR_ISDOC_SAVED, {"1", shown})});
        QCOMPARE(Settings.ExportFolder, folder.path());

        // The folder dialog cancelled.
        dialogs->texts.clear();
        selectNumber(1);
        book->mnuIsdocFaktura->trigger();
        QCOMPARE(entries(folder.path()), QStringList{"faktura-2.isdoc"});
        QCOMPARE(dialogs->texts, QStringList());

        book->checkStorno->setChecked(true);
        selectNumber(4);
        dialogs->folderNames << folder.path();
        book->mnuIsdocFaktura->trigger();
        QCOMPARE(dialogs->texts, QStringList{book->STR_ISDOC_STORNO});
        QCOMPARE(dialogs->folderNames.size(), 1);
        QCOMPARE(entries(folder.path()), QStringList{"faktura-2.isdoc"});
    }

    // Saving every invoice the book lists: the book's period, buyer and cancelled switch, the
    // cancelled invoices left out and told of; files already there replaced only when the
    // user agrees; a file that cannot be written is told, the files before it stay whole.
    void isdocListed()
    {
        QTemporaryDir all, oneBuyer, failing;
        book->checkStorno->setChecked(true); // 1, 2, 4 (cancelled), 3; 5 is before the period
        dialogs->folderNames << all.path();
        book->mnuIsdocVse->trigger();
        QCOMPARE(savedNumbers(all.path()), QStringList({"1", "2", "3"}));
        QCOMPARE(dialogs->texts, QStringList{FormatTemplate(book->STR_ISDOC_SAVED, {"3", QDir::toNativeSeparators(all.path())})
                                             + QLatin1Char(' ') + FormatTemplate(book->STR_ISDOC_SKIPPED, {"1"})});

        dialogs->texts.clear();
        book->comboOdberatel->setCurrentIndex(3); // O'Neill
        dialogs->folderNames << oneBuyer.path();
        book->mnuIsdocVse->trigger();
        QCOMPARE(savedNumbers(oneBuyer.path()), QStringList{"3"});
        QCOMPARE(dialogs->texts, QStringList{FormatTemplate(book->STR_ISDOC_SAVED, {"1", QDir::toNativeSeparators(oneBuyer.path())})});

        // The file is there already: kept when the user says no, replaced when yes.
        const QString file = QDir(oneBuyer.path()).filePath(QStringLiteral("faktura-3.isdoc"));
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        dialogs->texts.clear();
        dialogs->folderNames << oneBuyer.path();
        dialogs->answers << false;
        book->mnuIsdocVse->trigger();
        QCOMPARE(dialogs->questions.last(),
                 FormatTemplate(book->STR_ISDOC_OVERWRITE, {QDir::toNativeSeparators(oneBuyer.path()), "1"}));
        QCOMPARE(dialogs->texts, QStringList());
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old"));
        kept.close();
        dialogs->folderNames << oneBuyer.path();
        dialogs->answers << true;
        book->mnuIsdocVse->trigger();
        QCOMPARE(savedNumbers(oneBuyer.path()), QStringList{"3"});

        // Nothing listed: told, no folder asked for.
        dialogs->texts.clear();
        book->comboOdberatel->setCurrentIndex(0);
        book->datumDo->setDate(today.addDays(-300));
        book->mnuIsdocVse->trigger();
        QCOMPARE(dialogs->texts, QStringList{book->STR_NOINVOICES_ISDOC});

        // A folder where the second file should go.
        book->datumDo->setDate(today.addDays(31));
        QVERIFY(QDir(failing.path()).mkdir(QStringLiteral("faktura-2.isdoc")));
        dialogs->texts.clear();
        dialogs->folderNames << failing.path();
        dialogs->answers << true; // replace what is there
        book->mnuIsdocVse->trigger();
        const QString second = QDir::toNativeSeparators(QDir(failing.path()).filePath(QStringLiteral("faktura-2.isdoc")));
        QCOMPARE(dialogs->errors, QStringList{FormatTemplate(book->STR_ISDOC_FAILED, {second, "1"})});
        QVERIFY(!dialogs->errorDetails.last().isEmpty());
        QCOMPARE(dialogs->texts, QStringList());
        QCOMPARE(entries(failing.path()), QStringList({"faktura-1.isdoc", "faktura-2.isdoc"}));
        QCOMPARE(savedNumbers(failing.path()), QStringList{"1"});
    }

    // The monthly comparison: this year and the one before, the chosen year first; the year
    // list from the first invoice's year to this one; the filter applied only when asked.
    void monthlyOverview()
    {
        const int year = today.year();
        QCOMPARE(book->comboRok->currentText(), QString::number(year));
        QCOMPARE(book->comboRok->itemText(0), QString::number(today.addDays(-400).year()));
        QCOMPARE(book->comboRok->itemText(book->comboRok->count() - 1), QString::number(year));

        // Without the filter cancelled invoices count too.
        qint64 sum = 0;
        for (int m = 0; m < 12; ++m)
            sum += book->StringGrid->item(m, 1)->text().toLongLong();
        qint64 expected = 0;
        for (const QPair<QDate, qint64> &inv : QList<QPair<QDate, qint64>>{{today.addDays(-10), 100}, {today.addDays(-5), 100},
                                                                         {today.addDays(-2), 100}, {today.addDays(-3), 500}})
            if (inv.first.year() == year)
                expected += inv.second;
        QCOMPARE(sum, expected);
        QCOMPARE(book->StringGrid->item(12, 1)->text().toLongLong(), expected);
        QCOMPARE(book->StringGrid->item(12, 0)->text(), LanguageString.CelkemRok);

        book->checkZohlednitFiltr->setChecked(true);
        QCOMPARE(book->StringGrid->item(12, 1)->text().toLongLong(), expected - (today.addDays(-3).year() == year ? 500 : 0));

        // The previous year's column and the chart's two series (the book's period would
        // leave that year out).
        book->checkZohlednitFiltr->setChecked(false);
        book->comboRok->setCurrentIndex(book->comboRok->findText(QString::number(today.addDays(-400).year())));
        const int month = today.addDays(-400).month() - 1;
        QVERIFY(book->StringGrid->item(month, 1)->text().toLongLong() >= 700);
        auto *series = qobject_cast<QBarSeries *>(book->DBChart1->chart()->series().first());
        QVERIFY(series);
        QCOMPARE(series->count(), 2);
        QVERIFY(series->barSets().first()->at(month) >= 700);
        book->comboTypGrafu->setCurrentIndex(1);
        series = qobject_cast<QBarSeries *>(book->DBChart1->chart()->series().first());
        QVERIFY(series->barSets().first()->at(month) >= 1);
    }

    // The "InvoicesBook" keys: dates, cancelled switch and placement are written and read back.
    void settingsKeys()
    {
        book->datumOd->setDate(QDate(2025, 2, 3));
        book->checkStorno->setChecked(true);
        TIniFile ini(env->settingsFile());
        book->WriteSettings(ini);
        ini.UpdateFile();
        const TIniFile again(env->settingsFile());
        QCOMPARE(again.ReadString(QStringLiteral("InvoicesBook"), QStringLiteral("checkStrono"), QString()),
                 QStringLiteral("True"));
        QVERIFY(!again.ReadString(QStringLiteral("InvoicesBook"), QStringLiteral("WindowState"), QString()).isEmpty());
        // A resized column is remembered for the settings file; the stored width is applied.
        const int number = DataModule_faktura().IBQKnihaFaktur()->FieldColumn(QStringLiteral("CIS_FAKT"));
        book->gridInvoices->horizontalHeader()->resizeSection(number, 77);
        QCOMPARE(Settings.InvoicesColumns.Width[0], QStringLiteral("77"));
        Tfrm_knihaFakt other;
        QCOMPARE(other.gridInvoices->horizontalHeader()->sectionSize(number), 77);
        other.ReadSettings(again);
        QCOMPARE(other.datumOd->date(), QDate(2025, 2, 3));
        QVERIFY(other.checkStorno->isChecked());
        QCOMPARE(again.ReadString(QStringLiteral("InvoicesBook"), QStringLiteral("DatumOd"), QString()),
                 QStringLiteral("03.02.2025"));

        // Dates an earlier file wrote with a two-digit year, and missing ones.
        env->writeSettings("[InvoicesBook]\nDatumOd=3.2.25\nDatumDo=\n");
        other.ReadSettings(TIniFile(env->settingsFile()));
        QVERIFY(other.datumOd->date() == QDate(2025, 2, 3) || other.datumOd->date() == today.addDays(-365));
        QCOMPARE(other.datumDo->date(), today.addDays(31));
    }

    // The main window's button and menu item: the login check, then the book shown.
    void mainWindow()
    {
        TTarnovka main({QStringLiteral("lormen")});
        auto *frame = new Tfrm_knihaFakt;
        main.SetInvoiceBook(frame);
        Settings.Database.Connected = true;
        main.SetConnectedState(true);
        QVERIFY(main.btnKnihaFaktur->isEnabled());
        Settings.User.Id = 0;
        main.btnKnihaFaktur->trigger();
        QCOMPARE(dialogs->texts, QStringList({QStringLiteral("login first")}));
        QVERIFY(!frame->isVisible());
        QVERIFY(!main.mnuWindowsKnihaFakt->isChecked());
        Settings.Users.RequireLogin = false;
        main.mnuWindowsKnihaFakt->trigger();
        QVERIFY(main.mnuWindowsKnihaFakt->isChecked());
        QVERIFY(!frame->isHidden());
        frame->parentWidget()->close();
        QVERIFY(!main.mnuWindowsKnihaFakt->isChecked());
    }
};

QTEST_MAIN(TestKnihaFakt)
#include "tst_knihaFakt.moc"
