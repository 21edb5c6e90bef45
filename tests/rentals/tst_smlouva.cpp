// Contracts against a real database: the print dialog's template rules, the contract detail
// and the contract text saved as PDF and read back with pdftotext (the rental, the lessor and
// the borrower in their places, Czech letters intact, empty slots, the borrower rules, the
// logo), a long template over two pages, and a template or rental deleted elsewhere while
// the dialog is open; both documents with every field as long as its column holds, in both
// languages: no word over another or outside the margins, none cut.
#include "fixture.h"
#include "pdfwords.h"

#include "app/amount.h"
#include "app/datamod_main.h"
#include "app/datetext.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/localisation.h"
#include "app/texttemplate.h"
#include "data/datmod_my.h"
#include "rentals/repSmlouva.h"
#include "rentals/repSmlouvaText.h"
#include "rentals/tiskSmlouvy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {
// Starts a program, waits up to 60 seconds for it to finish and returns only its standard output,
// decoded as UTF-8. Standard error is never read. If the program cannot start or does not finish
// in time, the result is whatever output was read by then, often empty, so checks on the text then
// fail rather than hang.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Counts occurrences of a plain substring with QString::count, which also counts overlapping
// matches. The detail tests use it to count how often a party's name appears: once in the name
// line plus once under each signature.
int count(const QString &text, const QString &what)
{
    return text.count(what);
}

// The rental period shared by both rentals. The detail prints it as "10.03.2026", "12.03.2026",
// "09:30" and "17:45", which detailHoldsRentalLessorAndBorrower looks for.
const QDateTime from(QDate(2026, 3, 10), QTime(9, 30));
const QDateTime until(QDate(2026, 3, 12), QTime(17, 45));
} // namespace

// Each test slot gets a fresh environment, dialog recorder and data module from init. The two
// report builders live as long as the test object, so init and language() reset the detail's
// language on them. Reports are caught in previewed by the previewer that init installs, so
// nothing is shown on screen and every printed document can be saved and read back.
class TestSmlouva : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Its texts list is what the deletion tests compare with the expected message from the
    // language file.
    std::unique_ptr<TRecordingDialogs> dialogs;
    // Registered globally in init and unregistered in cleanup before it is destroyed.
    std::unique_ptr<TDataModule_main> module;
    // Both builders are passed by reference to every dialog, and the long-value tests call Build
    // on them directly.
    Treport_smlouva detail;
    Treport_smlouvaText contractText;
    // Filled by the previewer lambda set in init, one entry per report the dialog hands over. It
    // is cleared before each print so its size counts only that print.
    QList<TReport> previewed;

    // The test's own connection, used to change rows behind the program's back.
    QSqlDatabase db() { return env->connection(); }

    // Reads the file named by Settings.Language at the time of the call, so after language() it
    // returns that language's text.
    QString text(const char *sectionName, const char *key) const
    {
        return TLanguageFile(Settings.Language).Text(QLatin1String(sectionName), QLatin1String(key));
    }

    // Saves a previewed document and reads it back (LORMEN_KEEP_PDF names a directory that
    // gets a copy for a look).
    QString pdf(const TReport &report, const QString &name)
    {
        // The PDF is written into the environment's home directory under the given name. If saving
        // fails, the empty result makes every later contains() check fail.
        const QString file = env->home() + name;
        if (!report.SavePdf(file))
            return QString();
        // A file of the same name is removed first because QFile::copy does not overwrite an
        // existing file.
        const QString keep = qEnvironmentVariable("LORMEN_KEEP_PDF");
        if (!keep.isEmpty()) {
            QFile::remove(keep + QLatin1Char('/') + name);
            QFile::copy(file, keep + QLatin1Char('/') + name);
        }
        // -layout keeps the columns on their lines, which the "Label +-" patterns rely on. The
        // final "-" makes pdftotext write the text to standard output, where run reads it; pages
        // are separated by form feeds.
        return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                 file, QStringLiteral("-")});
    }

    // A dialog for one rental, given by its ID and its evidence number, which share the module and
    // both report builders.
    std::unique_ptr<Tfrm_tiskSmlouvy> dialog(int rentId, int evidCislo)
    {
        return std::make_unique<Tfrm_tiskSmlouvy>(*module, detail, contractText, rentId, evidCislo);
    }

    // The detail of a rental printed through the dialog, as text.
    QString printDetail(int rentId, int evidCislo, const QString &name)
    {
        // Clears the earlier reports so the size check below sees only this print.
        previewed.clear();
        auto d = dialog(rentId, evidCislo);
        // Only the detail is chosen, so exactly one report is expected; any other count gives an
        // empty string.
        d->checkDetail->click();
        d->btnPrint->click();
        if (previewed.size() != 1)
            return QString();
        return pdf(previewed.first(), name);
    }

    void lessor(const QString &nazev, const QString &jmeno)
    {
        // Assumes the lessor row with ID 1 exists in the test database. Only the company and
        // person names vary between tests; the address, IDs, phones and web fields are fixed so
        // the detail test can look for them.
        ExecChecked(db(), QStringLiteral("UPDATE LORMEN SET NAZEV=?, JMENO=?, ULICE=?, CISLO=?, MESTO=?, PSC=?, ICO=?, DIC=?, "
                                         "TEL1=?, TEL2=?, TEL3=?, EMAIL=?, WEB=? WHERE ID=1"),
                    {nazev, jmeno, QStringLiteral("Náměstí"), QStringLiteral("12"), QStringLiteral("Třeboň"),
                     QStringLiteral("379 01"), QStringLiteral("12345678"), QStringLiteral("CZ12345678"),
                     QStringLiteral("777 123 456"), QStringLiteral("384 721 111"), QStringLiteral("384 721 112"),
                     QStringLiteral("info@pujcovna.cz"), QStringLiteral("www.pujcovna.cz")});
    }

    // Goods in slots 1 and 2 of rental 1 (evidence number 4711) of customer 7.
    void rental()
    {
        // Customer 7 has TISK = 2, which picks delivery address 2 ("Úzká 7", "Kůň u Brna", "602
        // 00"), as the borrowerAddress rows show. The invoice address and the other delivery
        // addresses are filled so the tests can prove they are not printed.
        ExecChecked(db(), QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ICO, DIC, TEL1, TEL2, CISLO_OP, RODNE_CIS, "
                                         "VYDANO_OP, DENVYDANI_OP, TISK, ID_TYP, FA_ULICE, FA_CISLO, FA_MESTO, FA_PSC, "
                                         "DA1_ULICE, DA1_CISLO, DA1_MESTO, DA1_PSC, DA2_ULICE, DA2_CISLO, DA2_MESTO, DA2_PSC, "
                                         "DA3_ULICE, DA3_CISLO, DA3_MESTO, DA3_PSC) "
                                         "VALUES (7, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("Jiří Ďábel"), QStringLiteral("O'Neill \"Žluťoučký\" a.s."), QStringLiteral("87654321"),
                     QStringLiteral("CZ87654321"), QStringLiteral("602 111 222"), QStringLiteral("731 333 444"),
                     QStringLiteral("OP123456"), QStringLiteral("800101/1234"), QStringLiteral("MěÚ Brno"),
                     QDateTime(QDate(2020, 5, 4), QTime(0, 0)), QStringLiteral("Fakturační"), QStringLiteral("1"),
                     QStringLiteral("Praha"), QStringLiteral("110 00"), QStringLiteral("První"), QStringLiteral("11"),
                     QStringLiteral("Jihlava"), QStringLiteral("586 01"), QStringLiteral("Úzká"), QStringLiteral("7"),
                     QStringLiteral("Kůň u Brna"), QStringLiteral("602 00"), QStringLiteral("Třetí"), QStringLiteral("33"),
                     QStringLiteral("Ostrava"), QStringLiteral("702 00")});
        // Type 1 is expected to print as "Nářadí" and type 3 as "Vozidla" in the detail test.
        ExecChecked(db(), QStringLiteral("INSERT INTO GOODS (ID, NAZEV, ID_TYP, KOD1) VALUES (11, ?, 1, ?)"),
                    {QStringLiteral("Kůň houpací"), QStringLiteral("K-001")});
        ExecChecked(db(), QStringLiteral("INSERT INTO GOODS (ID, NAZEV, ID_TYP, KOD1) VALUES (12, ?, 3, ?)"),
                    {QStringLiteral("Škoda Fabia"), QStringLiteral("1AB 2345")});
        // The three prices appear in the detail as "150 Kč", "800 Kč" and "2500 Kč", one per
        // tariff.
        ExecChecked(db(), QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA) VALUES (101, 11, 150, 800, 2500, 1000)"));
        ExecChecked(db(), QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA) VALUES (102, 12, 990, 5200, 17000, 4000)"));
        // The rental uses slots 1 and 2 only, leaving slots 3 to 15 empty. A discount of 10 is
        // printed as "10 %", the total 1234.5 through AmountText, and the representative's five
        // fields fill the representative block.
        ExecChecked(db(), QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, ZALOHA_CELK, "
                                         "SLEVA, ID_ZAK, ZAS_JMENO, ZAS_CISLOOP, ZAS_RODNEC, ZAS_VYSTAVOP, ZAS_DENVYDANIOP, "
                                         "ID_ZBOZI1, ID_ZBOZI2) VALUES (1, 4711, 1, ?, ?, 1234.5, 5000, 10, 7, ?, ?, ?, ?, ?, 101, 102)"),
                    {from, until, QStringLiteral("Karel Zástupce"), QStringLiteral("OP999"), QStringLiteral("750505/0005"),
                     QStringLiteral("MěÚ Tábor"), QDateTime(QDate(2019, 1, 2), QTime(0, 0))});
    }

    // Rental 2 (evidence number 4712) of a borrower typed in with only a name.
    void typedInRental()
    {
        // A good with no code, in slot 1 only.
        ExecChecked(db(), QStringLiteral("INSERT INTO GOODS (ID, NAZEV, ID_TYP) VALUES (13, 'Vrtačka', 1)"));
        ExecChecked(db(), QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1) VALUES (103, 13, 90)"));
        // ID_ZAK 0 links no customer record, so the borrower's name comes from ZAK_JMENO alone and
        // no other borrower field is filled.
        ExecChecked(db(), QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, ID_ZAK, "
                                         "ZAK_JMENO, ID_ZBOZI1) VALUES (2, 4712, 1, ?, ?, 90, 0, ?, 103)"),
                    {from, until, QStringLiteral("Olga Jednorázová")});
    }

    // Inserts straight into the table, bypassing the data module. templateChoice relies on a
    // template with ID 1 already being present, since it adds IDs from 2 upward.
    void addTemplate(int id, const QString &popis, const QString &body)
    {
        ExecChecked(db(), QStringLiteral("INSERT INTO TEXT_CONTRACT (ID, POPIS, TEXT) VALUES (?, ?, ?)"), {id, popis, body});
    }

    // The file name contains a space. The returned path is what the tests store as the logo's
    // path.
    QString logoFile() { return WritePicture(env->home() + QStringLiteral("logo firmy.png"), QSize(120, 80), Qt::darkGreen); }

    // Rental 1 (evidence number 2147483647) with every printed column as long as it holds:
    // the lessor, the borrower's record with its first delivery address, the representative,
    // fifteen goods with their types and the highest prices.
    void longestRental(bool unbroken)
    {
        // One helper for all the long values: the width is the column's size, and the row
        // parameter decides between one long word and several words.
        const auto text = [unbroken](int width) { return unbroken ? LongWord(width) : LongWords(width); };
        ExecChecked(db(), QStringLiteral("UPDATE LORMEN SET NAZEV=?, JMENO=?, ULICE=?, CISLO=?, MESTO=?, PSC=?, ICO=?, DIC=?, "
                                         "TEL1=?, TEL2=?, TEL3=?, EMAIL=?, WEB=? WHERE ID=1"),
                    {text(64), text(64), text(64), Filled(QStringLiteral("1234/"), 16), text(64),
                     Filled(QStringLiteral("379 01 "), 16), Filled(QStringLiteral("12345678"), 32),
                     QStringLiteral("CZ") + Filled(QStringLiteral("12345678"), 30),
                     Filled(QStringLiteral("+420 777 123 456 "), 32), Filled(QStringLiteral("+420 384 721 111 "), 32),
                     Filled(QStringLiteral("+420 384 721 112 "), 32), text(64), text(64)});
        ExecChecked(db(), QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ICO, DIC, TEL1, TEL2, CISLO_OP, RODNE_CIS, "
                                         "VYDANO_OP, DENVYDANI_OP, TISK, ID_TYP, DA1_ULICE, DA1_CISLO, DA1_MESTO, DA1_PSC) "
                                         "VALUES (7, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, ?, ?, ?, ?)"),
                    {text(64), text(64), Filled(QStringLiteral("87654321"), 34),
                     QStringLiteral("CZ") + Filled(QStringLiteral("87654321"), 32), Filled(QStringLiteral("+420 602 111 222 "), 32),
                     Filled(QStringLiteral("+420 731 333 444 "), 32), Filled(QStringLiteral("OP123456"), 32),
                     Filled(QStringLiteral("800101/1234"), 16), text(64), QDateTime(QDate(2020, 12, 24), QTime(0, 0)),
                     text(64), Filled(QStringLiteral("4321/"), 16), text(64), Filled(QStringLiteral("602 00 "), 16)});
        // All three goods types get a name of 32 characters, so every slot's type column is full
        // whichever type it has.
        for (int t = 1; t <= 3; ++t)
            ExecChecked(db(), QStringLiteral("UPDATE TYPE_GOOD SET TYP=? WHERE ID=?"), {text(32), t});
        QStringList columns;
        QVariantList ids;
        // For each slot n, the good gets ID 100 + n and the rental line ID 200 + n. The type
        // cycles as 1 + n % 3: slot 1 gets type 2, slot 2 type 3, slot 3 type 1. All three prices
        // are 2147483647, the largest 32-bit signed integer.
        for (int n = 1; n <= TRentContract::SlotCount; ++n) {
            ExecChecked(db(), QStringLiteral("INSERT INTO GOODS (ID, NAZEV, ID_TYP, KOD1) VALUES (?, ?, ?, ?)"),
                        {100 + n, text(32), 1 + n % 3, Filled(QStringLiteral("KÓD-%1-").arg(n), 32)});
            ExecChecked(db(), QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA) "
                                             "VALUES (?, ?, 2147483647, 2147483647, 2147483647, 0)"),
                        {200 + n, 100 + n});
            // The column names and the IDs are collected in the same order, so the n-th
            // placeholder below binds slot n.
            columns << QStringLiteral("ID_ZBOZI%1").arg(n);
            ids << 200 + n;
        }
        // The column list and one "?" per ID are spliced in with arg. The seven fixed values are
        // bound first, then the IDs, matching the order of the columns. A discount of 100 and a
        // total of 98765432.1 make the totals as wide as the test data allows.
        ExecChecked(db(), QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, ZALOHA_CELK, "
                                         "SLEVA, ID_ZAK, ZAS_JMENO, ZAS_CISLOOP, ZAS_RODNEC, ZAS_VYSTAVOP, ZAS_DENVYDANIOP, %1) "
                                         "VALUES (1, 2147483647, 1, ?, ?, 98765432.1, 2147483647, 100, 7, ?, ?, ?, ?, ?, %2)")
                              .arg(columns.join(QStringLiteral(", ")), QStringList(ids.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                    QVariantList{from, until, text(64), Filled(QStringLiteral("OP999"), 32),
                                 Filled(QStringLiteral("750505/0005"), 16), text(64),
                                 QDateTime(QDate(2019, 12, 31), QTime(0, 0))}
                        + ids);
    }

    // The reports' texts and the footer's in a language.
    void language(const QString &file)
    {
        // Numbers and dates in the language\'s forms, as the program shows them.
        SetProgramLocale(TLanguageFile(file).Text(QStringLiteral("Language"), QStringLiteral("Locale")));
        // Set after the locale, so text() and the report builder read the same file.
        Settings.Language = file;
        detail.Jazyk(file);
        // The page footer's pattern comes from the chosen language, not the Czech default set in
        // init.
        LanguageString.STR_PAGE_OF = text("CommonStrings", "STR_PAGE_OF");
        // A failing QVERIFY inside a helper returns only from the helper; the test is already
        // marked failed and goes on.
        QVERIFY(!LanguageString.STR_PAGE_OF.isEmpty());
    }

    // A PDF's faults of placing and the texts it does not hold whole, one line each.
    static QString faultsOf(const QString &file, const QStringList &texts)
    {
        // Layout faults and missing texts are joined one per line, so an empty string means the
        // PDF passed. The texts must be found whole among the word boxes pdfwords reads from the
        // file.
        return (PdfLayoutFaults(file) + PdfMissingTexts(PdfWordBoxes(file), texts)).join(QLatin1Char('\n'));
    }

    // Ignores the extracted text and returns the saved file's path even if saving failed. faultsOf
    // then reports the problem when it reads the file.
    QString savedPdf(const TReport &report, const QString &name)
    {
        pdf(report, name);
        return env->home() + name;
    }

private slots:
    void init()
    {
        // The environment comes first, because the languages, the module's connection and every
        // helper's paths depend on it.
        env = std::make_unique<TestEnv>();
        env->installLanguages();
        dialogs = std::make_unique<TRecordingDialogs>();
        module = std::make_unique<TDataModule_main>();
        // Registered globally before connecting, so code reached through the global data module
        // finds this instance.
        SetDataModule_main(module.get());
        QVERIFY(ConnectAsProgram(*module));
        // Defaults every test starts from: Czech texts, the three tariff names the legend prints,
        // and no logo.
        Settings.Language = QStringLiteral("czech.ini");
        Settings.Tariffs = {QStringLiteral("za hodinu"), QStringLiteral("za den"), QStringLiteral("za týden")};
        Settings.Logo.Show = false;
        // The Czech footer pattern, which gives "Strana 1 z 1" on a one-page detail.
        LanguageString.STR_PAGE_OF = QStringLiteral("Strana %1 z %2");
        detail.Jazyk(Settings.Language);
        previewed.clear();
        // The lambda captures this, so it must be removed in cleanup before the test object's
        // state goes.
        TReport::SetPreviewer([this](const TReport &report) { previewed << report; });
    }

    void cleanup()
    {
        // Resets the default QLocale so a locale chosen by a language test does not change number
        // and date formats in the next test.
        QLocale::setDefault(QLocale::c());
        TReport::SetPreviewer({});
        // Unregistered before the module is destroyed, so the global pointer never refers to a
        // freed module.
        SetDataModule_main(nullptr);
        module.reset();
        dialogs.reset();
        env.reset();
    }

    // ------------------------------------------------------------ the print dialog

    void templateChoice_data()
    {
        QTest::addColumn<int>("templates");    // templates in the database (IDs 1, 2, 3, …)
        QTest::addColumn<int>("defaultId");    // the setting
        QTest::addColumn<bool>("textChoice");  // the contract text can be chosen
        QTest::addColumn<int>("selected");
        // One template: the list has one entry, the text choice is disabled and the index is 0.
        QTest::newRow("one template: no text choice") << 1 << 1 << false << 0;
        // Three templates with default 3: the third entry, index 2, is preselected.
        QTest::newRow("the default preselected") << 3 << 3 << true << 2;
        // Default 99 matches no template, so index 0 stays selected.
        QTest::newRow("an unknown default leaves the first") << 3 << 99 << true << 0;
    }

    void templateChoice()
    {
        QFETCH(int, templates);
        QFETCH(int, defaultId);
        QFETCH(bool, textChoice);
        QFETCH(int, selected);
        // Adds templates 2 up to the row's count, next to template 1.
        for (int id = 2; id <= templates; ++id)
            addTemplate(id, QStringLiteral("Smlouva %1").arg(id), QStringLiteral("Text %1").arg(id));
        Settings.DefaultTextContract = defaultId;
        rental();
        auto d = dialog(1, 4711);
        // The list holds every template in the database.
        QCOMPARE(d->comboSmlouvy->count(), templates);
        QCOMPARE(d->comboSmlouvy->currentIndex(), selected);
        QCOMPARE(d->checkText->isEnabled(), textChoice);
        QCOMPARE(d->comboSmlouvy->isEnabled(), textChoice);
        QCOMPARE(d->lblSmlouvy->isEnabled(), textChoice);
        QVERIFY(!d->checkDetail->isChecked());
        QVERIFY(!d->checkText->isChecked());
        // Printing needs one of the two.
        QVERIFY(!d->btnPrint->isEnabled());
        // Clicking toggles the box, so two clicks enable and then disable printing again.
        d->checkDetail->click();
        QVERIFY(d->btnPrint->isEnabled());
        d->checkDetail->click();
        QVERIFY(!d->btnPrint->isEnabled());
        if (textChoice) {
            d->checkText->click();
            QVERIFY(d->btnPrint->isEnabled());
        }
        // The detail can always be printed.
        d->checkDetail->setChecked(true);
        // setChecked does not emit clicked, so the test calls checkClick itself to update the
        // print button.
        d->checkClick();
        d->btnPrint->click();
        // With a text choice the text box was clicked on above, so both the detail and the text
        // are previewed; otherwise only the detail.
        QCOMPARE(previewed.size(), textChoice ? 2 : 1);
        // A successful print accepts the dialog.
        QCOMPARE(d->result(), int(QDialog::Accepted));
    }

    // ------------------------------------------------------------ the contract detail

    void detailHoldsRentalLessorAndBorrower()
    {
        // A company and a person with Czech letters, so the count checks below can tell which of
        // the two goes under the signatures.
        lessor(QStringLiteral("Půjčovna Šťastný s.r.o."), QStringLiteral("Věra Šťastná"));
        rental();
        const QString text = printDetail(1, 4711, QStringLiteral("smlouva-detail.pdf"));
        QVERIFY2(!text.isEmpty(), "nothing printed");
        // Two used slots and thirteen empty ones still fit on one page.
        QCOMPARE(previewed.first().PageCount(), 1);
        for (const QString &expected :
             {QStringLiteral("SMLOUVA O ZAPŮJČENÍ VOZIDLA A PŘEDÁVACÍ PROTOKOL"), QStringLiteral("Číslo dokladu"),
              QStringLiteral("4711"),
              // the lessor
              QStringLiteral("Půjčovna Šťastný s.r.o."), QStringLiteral("Věra Šťastná"), QStringLiteral("Náměstí 12"),
              QStringLiteral("Třeboň"), QStringLiteral("379 01"), QStringLiteral("CZ12345678"), QStringLiteral("777 123 456"),
              QStringLiteral("384 721 111"), QStringLiteral("384 721 112"), QStringLiteral("info@pujcovna.cz"),
              QStringLiteral("www.pujcovna.cz"),
              // the borrower, with the delivery address its print choice names
              QStringLiteral("O'Neill \"Žluťoučký\" a.s."), QStringLiteral("Jiří Ďábel"), QStringLiteral("Úzká 7"),
              QStringLiteral("Kůň u Brna"), QStringLiteral("602 00"), QStringLiteral("CZ87654321"),
              QStringLiteral("602 111 222"), QStringLiteral("731 333 444"), QStringLiteral("OP123456"),
              QStringLiteral("800101/1234"), QStringLiteral("MěÚ Brno"), QStringLiteral("04.05.2020"),
              // the representative
              QStringLiteral("Karel Zástupce"), QStringLiteral("OP999"), QStringLiteral("750505/0005"),
              QStringLiteral("MěÚ Tábor"), QStringLiteral("02.01.2019"),
              // the period
              QStringLiteral("10.03.2026"), QStringLiteral("12.03.2026"), QStringLiteral("09:30"), QStringLiteral("17:45"),
              // the goods
              QStringLiteral("Kůň houpací"), QStringLiteral("Nářadí"), QStringLiteral("K-001"), QStringLiteral("150 Kč"),
              QStringLiteral("800 Kč"), QStringLiteral("2500 Kč"), QStringLiteral("Škoda Fabia"), QStringLiteral("Vozidla"),
              QStringLiteral("1AB 2345"), QStringLiteral("17000 Kč"),
              // totals and the tariff legend
              QStringLiteral("Cena celkem s DPH:"), AmountText(1234.5) + QStringLiteral(" Kč"), QStringLiteral("5000 Kč"),
              QStringLiteral("10 %"), QStringLiteral("Cena 1 = za hodinu"), QStringLiteral("Cena 2 = za den"),
              QStringLiteral("Cena 3 = za týden"),
              // condition, signatures, page
              QStringLiteral("Stav zboží při předání"), QStringLiteral("Stav zboží při vrácení"),
              QStringLiteral("Předal zboží, převzal zálohu"), QStringLiteral("Převzal zboží, předal zálohu"),
              QStringLiteral("Strana 1 z 1")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
        // Neither the invoice address nor another delivery address.
        QVERIFY(!text.contains(QStringLiteral("Fakturační")));
        // Jihlava belongs to delivery address 1, which customer 7's print choice does not name.
        QVERIFY(!text.contains(QStringLiteral("Jihlava")));
        // Slots 3 to 15 show "-" in all six places.
        for (const QString &label : {QStringLiteral("Název:"), QStringLiteral("Typ:"), QStringLiteral("Kód:"),
                                     QStringLiteral("Cena 1*:"), QStringLiteral("Cena 2*:"), QStringLiteral("Cena 3*:")})
            QCOMPARE(text.count(QRegularExpression(QRegularExpression::escape(label) + QStringLiteral(" +-( |$)"),
                                                   QRegularExpression::MultilineOption)),
                     13);
        // Each party signs twice under its name: the company, not the person.
        QCOMPARE(count(text, QStringLiteral("Půjčovna Šťastný s.r.o.")), 3);
        // 3 means the name line plus the two lessor signatures; the person appears only once, in
        // their own line.
        QCOMPARE(count(text, QStringLiteral("Věra Šťastná")), 1);
        QCOMPARE(count(text, QStringLiteral("O'Neill \"Žluťoučký\" a.s.")), 3);
        QCOMPARE(count(text, QStringLiteral("Jiří Ďábel")), 1);
    }

    // A lessor without a company: the person's name in the name line and under both lessor
    // signatures.
    void lessorWithoutCompany()
    {
        // An empty company name puts the person's name in all three places instead.
        lessor(QString(), QStringLiteral("Věra Šťastná"));
        rental();
        const QString text = printDetail(1, 4711, QStringLiteral("smlouva-bez-firmy.pdf"));
        QCOMPARE(count(text, QStringLiteral("Věra Šťastná")), 3);
    }

    // A borrower typed into the rental with only a name: that name in the name line and
    // under both borrower signatures; not a VAT payer: the price without the VAT words.
    void typedInBorrowerWithOnlyAName()
    {
        // The lessor's person name is empty, so only the borrower's name is counted.
        lessor(QStringLiteral("Půjčovna"), QString());
        typedInRental();
        // With VAT off, the total's label must be "Cena celkem:" with no "s DPH".
        Settings.VatPayer = false;
        const QString text = printDetail(2, 4712, QStringLiteral("smlouva-jen-jmeno.pdf"));
        QCOMPARE(count(text, QStringLiteral("Olga Jednorázová")), 3);
        QVERIFY(text.contains(QStringLiteral("Cena celkem:")));
        QVERIFY(!text.contains(QStringLiteral("s DPH")));
        QVERIFY(text.contains(QStringLiteral("Vrtačka")));
        // Only slot 1 is used, so 14 of the 15 name lines are empty.
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("Název: +-( |$)"), QRegularExpression::MultilineOption)), 14);
    }

    // The editor stores the representative's card date with every rental: it is printed only
    // with a representative.
    void representativeCardDateOnlyWithARepresentative_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("printed");
        // Empty name and card: no representative, so the date stays off the page.
        QTest::newRow("no representative") << "" << "" << false;
        // Blanks count as empty, so the date is still not printed.
        QTest::newRow("blanks only") << "  " << " " << false;
        // A name alone or a card number alone is enough to print the date.
        QTest::newRow("a name") << "Karel Zástupce" << "" << true;
        QTest::newRow("only a card number") << "" << "OP999" << true;
    }

    void representativeCardDateOnlyWithARepresentative()
    {
        QFETCH(QString, name);
        QFETCH(QString, card);
        QFETCH(bool, printed);
        lessor(QStringLiteral("Půjčovna"), QString());
        typedInRental();
        // The same card date, 03.03.2015, is stored for every row; only the name and the card
        // number decide whether it is printed.
        ExecChecked(db(), QStringLiteral("UPDATE RENT SET ZAS_JMENO=?, ZAS_CISLOOP=?, ZAS_DENVYDANIOP=? WHERE ID=2"),
                    {name, card, QDateTime(QDate(2015, 3, 3), QTime(0, 0))});
        const QString text = printDetail(2, 4712, QStringLiteral("smlouva-zastupce.pdf"));
        // The borrower's name proves something was printed, so a missing date is not mistaken for
        // an empty PDF.
        QVERIFY2(text.contains(QStringLiteral("Olga Jednorázová")), "nothing printed");
        QCOMPARE(text.contains(QStringLiteral("03.03.2015")), printed);
    }

    // Where the borrower's address comes from.
    void borrowerAddress_data()
    {
        QTest::addColumn<int>("idZak");
        QTest::addColumn<int>("tisk");
        QTest::addColumn<QString>("street");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("psc");
        // TISK 1, 2 and 3 pick the matching delivery address of customer 7.
        QTest::newRow("delivery address 1") << 7 << 1 << "První 11" << "Jihlava" << "586 01";
        QTest::newRow("delivery address 2") << 7 << 2 << "Úzká 7" << "Kůň u Brna" << "602 00";
        QTest::newRow("delivery address 3") << 7 << 3 << "Třetí 33" << "Ostrava" << "702 00";
        // 0 and 9 name no delivery address, so the customer's invoice address is used instead.
        QTest::newRow("no choice: the invoice address") << 7 << 0 << "Fakturační 1" << "Praha" << "110 00";
        QTest::newRow("an unknown choice: the invoice address") << 7 << 9 << "Fakturační 1" << "Praha" << "110 00";
        // ID_ZAK 0 and ID_ZAK 8, which has no customer row, both fall back to the ZAK_F* address
        // stored on the rental.
        QTest::newRow("typed in: the rental's own address") << 0 << 2 << "Dlouhá 5" << "Tábor" << "390 01";
        QTest::newRow("a customer record gone: the rental's own") << 8 << 2 << "Dlouhá 5" << "Tábor" << "390 01";
    }

    void borrowerAddress()
    {
        QFETCH(int, idZak);
        QFETCH(int, tisk);
        QFETCH(QString, street);
        QFETCH(QString, city);
        QFETCH(QString, psc);
        rental();
        ExecChecked(db(), QStringLiteral("UPDATE CUSTOMERS SET TISK = ? WHERE ID = 7"), {tisk});
        // The rental's own borrower name and address are set for every row. They may only win when
        // no customer record is linked.
        ExecChecked(db(), QStringLiteral("UPDATE RENT SET ID_ZAK = ?, ZAK_JMENO = ?, ZAK_FULICE = ?, ZAK_FCISLO = ?, "
                                         "ZAK_FMESTO = ?, ZAK_FPSC = ? WHERE ID = 1"),
                    {idZak, QStringLiteral("Petr Ručně"), QStringLiteral("Dlouhá"), QStringLiteral("5"),
                     QStringLiteral("Tábor"), QStringLiteral("390 01")});
        // Called after the direct SQL changes and before reading through a fresh TDataModule_my.
        module->RenewSnapshot();
        TDataModule_my data(*module);
        const std::optional<TRentContract> contract = data.ReadContract(1);
        QVERIFY(contract);
        // Works on the contract read from the database, without a dialog or a PDF.
        const TContractParty borrower = ContractBorrower(*contract);
        QCOMPARE(borrower.Street, street);
        QCOMPARE(borrower.City, city);
        QCOMPARE(borrower.Psc, psc);
        // The signature goes to the customer record's company when record 7 is linked, and to the
        // typed-in name otherwise.
        QCOMPARE(borrower.SignatureName(),
                 idZak == 7 ? QStringLiteral("O'Neill \"Žluťoučký\" a.s.") : QStringLiteral("Petr Ručně"));
    }

    // The logo is read from its file when printing; a file that is gone prints without it.
    void logo()
    {
        rental();
        // The logo file is written fresh and its path stored, so printing reads the file from
        // disk.
        Settings.Logo = {logoFile(), false, true, true};
        printDetail(1, 4711, QStringLiteral("smlouva-logo.pdf"));
        const QString withLogo = env->home() + QStringLiteral("smlouva-logo.pdf");
        const auto images = [](const QString &file) {
            // pdfimages -list prints two header lines and then one line per image. Trimmed and
            // split, one image gives 3 lines and no image gives 2, so subtracting 2 leaves the
            // image count.
            return run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).trimmed().split(QLatin1Char('\n')).size() - 2;
        };
        QCOMPARE(images(withLogo), 1);
        // Not to be printed: none.
        Settings.Logo.Show = false;
        printDetail(1, 4711, QStringLiteral("smlouva-bez-loga.pdf"));
        QCOMPARE(images(env->home() + QStringLiteral("smlouva-bez-loga.pdf")), 0);
        // Gone: printed all the same, without it.
        Settings.Logo.Show = true;
        // Show stays on but the file is gone, so the print must go ahead without the image.
        QVERIFY(QFile::remove(Settings.Logo.Path));
        const QString text = printDetail(1, 4711, QStringLiteral("smlouva-logo-pryc.pdf"));
        QVERIFY(text.contains(QStringLiteral("4711")));
        QCOMPARE(images(env->home() + QStringLiteral("smlouva-logo-pryc.pdf")), 0);
    }

    // ------------------------------------------------------------ the contract text

    // A template of 3,000 characters continues on a second page with its page number.
    void longContractTextOnTwoPages()
    {
        rental();
        QString body;
        // Lines have 33 characters for numbers 1 to 9 and 34 from 10 on; the loop stops once the
        // body reaches 3000 characters.
        for (int n = 1; body.size() < 3000; ++n)
            body += QStringLiteral("Článek %1: Příliš žluťoučký kůň.\r\n").arg(n);
        // The first 2990 characters hold 88 whole lines and the start of an 89th, which matches
        // the line pattern in neither the body nor the PDF. Adding "\r\nKONEC" (7 characters)
        // gives 2997.
        body = body.left(2990) + QStringLiteral("\r\nKONEC");
        QCOMPARE(body.size(), 2997);
        TDataModule_my data(*module);
        // Stored through the data module, and its returned ID made the default, so the dialog
        // preselects it.
        const int id = data.InsertTextContract(QStringLiteral("Dlouhá smlouva"), body);
        Settings.DefaultTextContract = id;
        auto d = dialog(1, 4711);
        QCOMPARE(d->comboSmlouvy->currentText(), QStringLiteral("Dlouhá smlouva"));
        d->checkText->click();
        d->btnPrint->click();
        QCOMPARE(previewed.size(), 1);
        QCOMPARE(previewed.first().PageCount(), 2);
        const QString text = pdf(previewed.first(), QStringLiteral("smlouva-text.pdf"));
        // pdftotext ends each page with a form feed. Splitting on it, and skipping the empty piece
        // after the last one, gives one string per page.
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY(pages.size() >= 2);
        QVERIFY(pages[0].contains(QStringLiteral("Smlouva o zapůjčení č. 4711")));
        QVERIFY(pages[0].contains(QStringLiteral("Článek 1: Příliš žluťoučký kůň.")));
        QVERIFY(pages[0].contains(QStringLiteral("Strana 1 z 2")));
        QVERIFY(pages[1].contains(QStringLiteral("KONEC")));
        QVERIFY(pages[1].contains(QStringLiteral("Strana 2 z 2")));
        // Every line printed once, in order.
        const QRegularExpression line(QStringLiteral("Článek \\d+: Příliš žluťoučký kůň\\."));
        // The same count in the PDF as in the body means no line was lost or repeated across the
        // page break. The lower bound keeps a near-empty body from passing.
        QCOMPARE(text.count(line), body.count(line));
        QVERIFY(body.count(line) > 80);
    }

    // The contract detail with every field as long as its column holds, in words with every
    // Czech letter and as unbroken words, with the logo, in both languages; fifteen goods with
    // the longest names the goods column holds, and with names twice as long: every text
    // whole, no word over another or outside the margins (the contract goes on to a second
    // page when it needs one).
    void longestValuesInTheDetail_data()
    {
        QTest::addColumn<QString>("languageFile");
        QTest::addColumn<bool>("unbroken");
        QTest::addColumn<int>("nameLength");
        // Two languages, two word forms and two name lengths give eight rows.
        for (const char *file : {"czech.ini", "english.ini"})
            for (const bool unbroken : {false, true})
                for (const int length : {32, 64})
                    QTest::addRow("%s %s goods names of %d", file, unbroken ? "unbroken" : "words", length)
                        << QString::fromLatin1(file) << unbroken << length;
    }

    void longestValuesInTheDetail()
    {
        QFETCH(QString, languageFile);
        QFETCH(bool, unbroken);
        QFETCH(int, nameLength);
        // The language is set before anything is built, so the detail's fixed texts and the number
        // formats belong to it.
        language(languageFile);
        longestRental(unbroken);
        Settings.Tariffs = {LongWords(32), LongWords(32), LongWords(32)};
        Settings.Logo = {logoFile(), false, true, true};
        // Refreshes the module after longestRental's direct SQL, before the contract is read.
        module->RenewSnapshot();
        TDataModule_my data(*module);
        std::optional<TRentContract> contract = data.ReadContract(1);
        QVERIFY(contract);
        // Every slot is filled, and each name has the 32 characters longestRental stored. Longer
        // names are swapped in only in memory, since the column holds no more.
        for (TContractSlot &slot : contract->Slots) {
            QVERIFY(slot.Used);
            QCOMPARE(slot.NAZEV.size(), 32);
            if (nameLength > 32)
                slot.NAZEV = (unbroken ? LongWord(nameLength) : LongWords(nameLength));
        }
        const TLessor lessor = data.ReadLessor();
        // Built directly from the contract, the lessor and the current print settings, without the
        // dialog. The file name carries the language, the word form and the name length.
        const QString file = savedPdf(detail.Build(*contract, lessor, CurrentContractPrintSettings()),
                                      QStringLiteral("contract-%1-%2-%3.pdf")
                                          .arg(languageFile.left(2), unbroken ? QStringLiteral("unbroken") : QStringLiteral("words"))
                                          .arg(nameLength));
        const TContractParty borrower = ContractBorrower(*contract);
        // Every printed value that must be found whole: both parties, the representative, the card
        // date, one price in the whole-amount format, the total in the amount format, a tariff
        // name and three of the detail's own fixed texts.
        QStringList texts = {lessor.NAZEV, lessor.JMENO, lessor.ULICE, lessor.MESTO, lessor.PSC, lessor.ICO, lessor.DIC,
                             lessor.TEL1, lessor.TEL2, lessor.TEL3, lessor.EMAIL, lessor.WEB, borrower.Company,
                             borrower.Name, borrower.Street, borrower.City, borrower.Psc, borrower.Ico, borrower.Dic,
                             borrower.Tel, borrower.Mobil, borrower.CisloOP, borrower.RodneCis, borrower.VydalOP,
                             borrower.DenVydaniOP, contract->Text("ZAS_JMENO"), contract->Text("ZAS_CISLOOP"),
                             contract->Text("ZAS_RODNEC"), contract->Text("ZAS_VYSTAVOP"), DateText(QDate(2019, 12, 31)),
                             WholeAmountText(2147483647) + QStringLiteral(" Kč"), AmountText(98765432.1), Settings.Tariffs.Name1,
                             detail.Title, detail.StavPrevzeti, detail.VzalVuzDalZalohu};
        for (const TContractSlot &slot : contract->Slots)
            texts << slot.NAZEV << slot.TYP << slot.KOD1;
        const QString faults = faultsOf(file, texts);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }

    // The contract text of the longest template, in words with line breaks and as unbroken
    // words, under the longest heading of both languages.
    void longestContractText_data()
    {
        QTest::addColumn<QString>("languageFile");
        QTest::addColumn<bool>("unbroken");
        for (const char *file : {"czech.ini", "english.ini"})
            for (const bool unbroken : {false, true})
                QTest::addRow("%s %s", file, unbroken ? "unbroken" : "words") << QString::fromLatin1(file) << unbroken;
    }

    void longestContractText()
    {
        QFETCH(QString, languageFile);
        QFETCH(bool, unbroken);
        language(languageFile);
        // A body of exactly TextMax characters, the longest a template holds.
        QString body = unbroken ? LongWord(TTextSmlouv::TextMax) : LongWords(TTextSmlouv::TextMax);
        // Every 700 characters, two characters are replaced by a CRLF of the same length, so the
        // size stays TextMax. Stopping two characters before the end keeps each break inside the
        // body.
        if (!unbroken)
            for (int at = 700; at < body.size() - 2; at += 700)
                body.replace(at, 2, QStringLiteral("\r\n"));
        TDataModule_my data(*module);
        const std::optional<TTextSmlouv> stored = data.TextContract(data.InsertTextContract(LongWords(32), body));
        QVERIFY(stored);
        // Read back at full length, so the PDF is checked against the whole stored template.
        QCOMPARE(stored->Text.size(), TTextSmlouv::TextMax);
        // The heading carries the largest evidence number, 2147483647, in the language's
        // print-number pattern.
        const QString heading = FormatTemplate(text("frmPrintInvoice", "STR_PRINT_NUM"), {QStringLiteral("2147483647")});
        const QString file = savedPdf(contractText.Build(heading, stored->Text),
                                      QStringLiteral("contract-text-%1-%2.pdf")
                                          .arg(languageFile.left(2), unbroken ? QStringLiteral("unbroken") : QStringLiteral("words")));
        const QString faults = faultsOf(file, {heading, stored->Text});
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }

    // ------------------------------------------------------------ deleted meanwhile

    // The chosen template is deleted on another workstation while the dialog is open:
    // nothing is printed, the user is told, and the dialog stays with the list read again.
    void templateDeletedWhileOpen()
    {
        rental();
        addTemplate(2, QStringLiteral("Druhá"), QStringLiteral("Text druhé"));
        Settings.DefaultTextContract = 2;
        // The dialog reads the template list when it opens, so the deletion below happens after
        // the list was read.
        auto d = dialog(1, 4711);
        QCOMPARE(d->comboSmlouvy->currentText(), QStringLiteral("Druhá"));
        d->checkDetail->click();
        d->checkText->click();
        // Deleted through the test's own connection, as another workstation would do.
        ExecChecked(db(), QStringLiteral("DELETE FROM TEXT_CONTRACT WHERE ID = 2"));
        d->btnPrint->click();
        QVERIFY(previewed.isEmpty());
        // Exactly one message is shown, the language file's text for a deleted template.
        QCOMPARE(dialogs->texts, QStringList({text("frmPrintInvoice", "STR_TEXT_DELETED")}));
        QVERIFY(d->result() != QDialog::Accepted);
        // The list is read again and only template 1 remains, which also disables the text choice.
        QCOMPARE(d->comboSmlouvy->count(), 1);
        QVERIFY(!d->checkText->isEnabled());
        // The detail is still chosen and prints.
        QVERIFY(d->checkDetail->isChecked());
        // The detail box keeps its check, so a second click prints the detail alone.
        QVERIFY(d->btnPrint->isEnabled());
        d->btnPrint->click();
        QCOMPARE(previewed.size(), 1);
    }

    void rentalDeletedWhileOpen()
    {
        rental();
        auto d = dialog(1, 4711);
        d->checkDetail->click();
        // The rental row is removed after the dialog was built for it.
        ExecChecked(db(), QStringLiteral("DELETE FROM RENT WHERE ID = 1"));
        d->btnPrint->click();
        QVERIFY(previewed.isEmpty());
        QCOMPARE(dialogs->texts, QStringList({text("frmPrintInvoice", "STR_RENT_DELETED")}));
    }

    // No rental: nothing is printed.
    void noRental()
    {
        // Rental ID 0 and evidence number 0: printing produces no report and shows no message.
        auto d = dialog(0, 0);
        d->checkDetail->click();
        d->btnPrint->click();
        QVERIFY(previewed.isEmpty());
        QVERIFY(dialogs->texts.isEmpty());
    }
};

// Generates main(), which runs every private slot with init and cleanup around each.
QTEST_MAIN(TestSmlouva)
#include "tst_smlouva.moc"
