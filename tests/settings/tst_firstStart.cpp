// The shop's set-up on the first start on a new database, against a real database and settings
// file: when it comes, what each step stores (the lessor's row and the administrator's password
// in one transaction, then the settings), steps left for later, the checks that keep a step
// open with what was typed, and its place before the main window.
#include "fixture.h"
#include "faults.h"

#include "app/companyid.h"
#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "shell/main.h"
#include "app/passwordhash.h"
#include "shell/startup.h"
#include "data/datmod_my.h"
#include "data/datmod_user.h"
#include "settings/firstStart.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {
// Ten characters long, it passes the set-up's password checks, while the seven-character "Kopec-1"
// in refusedValues is refused as too short and "admin" as the initial password.
const QString NewPassword = QStringLiteral("Kopec-2026");
} // namespace

// Each test slot gets a fresh environment from init and tears it down in cleanup, so no slot sees
// the database, settings file or global pointers another slot left behind.
class TestFirstStart : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Records which dialogs ran and which texts and errors were shown. beforeTheMainWindow
    // replaces its runDialog to drive the set-up itself.
    std::unique_ptr<TRecordingDialogs> dialogs;
    // users and wizard are built on *module, so cleanup destroys them first and clears the global
    // pointers before each object goes.
    std::unique_ptr<TDataModule_main> module;
    std::unique_ptr<TDataModule_user> users;
    std::unique_ptr<Tfrm_firstStart> wizard;

    // Direct access to the test database, used to read rows back and to change them before the
    // program connects.
    QSqlDatabase check() { return env->connection(); }
    // Row 1 of LORMEN is the lessor's row that the set-up fills and that IsFirstStart inspects.
    QSqlRecord lessorRow() { return RowOf(check(), QStringLiteral("LORMEN"), 1); }
    QString lessor(const char *column) { return lessorRow().value(QLatin1String(column)).toString(); }
    QString stored(const char *sectionName, const char *key) const
    {
        return TIniFile(env->settingsFile()).ReadString(QLatin1String(sectionName), QLatin1String(key), QStringLiteral("<none>"));
    }
    // Checks the typed password against the stored HESLO through VerifyPassword, so the tests
    // never depend on the text of the hash.
    bool adminPasswordIs(const QString &password)
    {
        return VerifyPassword(password, RowOf(check(), QStringLiteral("USERS"), 1).value("HESLO").toString());
    }

    // Connects as the program does (which also hashes the initial password) and opens the set-up.
    void connectAndOpen()
    {
        module = std::make_unique<TDataModule_main>();
        // Registered globally before connecting; cleanup clears this pointer before the module is
        // destroyed.
        SetDataModule_main(module.get());
        QVERIFY(ConnectAsProgram(*module));
        users = std::make_unique<TDataModule_user>(*module);
        SetDataModule_user(users.get());
        // The QCOMPARE below proves the window opens on the lessor page and nowhere else.
        wizard = std::make_unique<Tfrm_firstStart>(*module, 1);
        wizard->show();
        QCOMPARE(wizard->currentId(), int(Tfrm_firstStart::PageLessor));
    }

    // The IČO 25596641 passes the check digit (see icoCheckDigit_data), and the DIČ is "CZ"
    // followed by that IČO.
    void fillLessor()
    {
        wizard->editFirma->setText(QStringLiteral("Půjčovna Na Kopci s.r.o."));
        wizard->editJmeno->setText(QStringLiteral("Jan Novák"));
        wizard->editIco->setText(QStringLiteral("25596641"));
        wizard->editDic->setText(QStringLiteral("CZ25596641"));
    }
    void fillContact()
    {
        wizard->editUlice->setText(QStringLiteral("Dlouhá"));
        wizard->editCislo->setText(QStringLiteral("12"));
        wizard->editMesto->setText(QStringLiteral("Třebíč"));
        wizard->editPsc->setText(QStringLiteral("674 01"));
        wizard->editTel->setText(QStringLiteral("+420 568 000 111"));
        wizard->editEmail->setText(QStringLiteral("pujcovna@example.cz"));
    }
    // Marks the lessor as a VAT payer; stepsLeftForLater clears the mark again so that a stored
    // "False" can only come from saving this page.
    void fillVat()
    {
        wizard->checkPlatceDPH->setChecked(true);
        wizard->editUcet->setText(QStringLiteral("19-2000145399/0800"));
        wizard->editMena->setText(QStringLiteral("CZK"));
    }
    void fillPassword(const QString &password, const QString &again)
    {
        wizard->editNewPass->setText(password);
        wizard->editNewPassConfirm->setText(again);
    }
    // True only if the wizard both accepted and closed; a refused value keeps it open, so this
    // returns false.
    bool finish()
    {
        wizard->button(QWizard::FinishButton)->click();
        return wizard->result() == QDialog::Accepted && !wizard->isVisible();
    }

private slots:
    // Every slot starts from a new database and a settings file that holds only a [Mine] section,
    // which everyStep checks is kept when the set-up writes its own keys.
    void init()
    {
        env = std::make_unique<TestEnv>();
        env->installLanguages();
        dialogs = std::make_unique<TRecordingDialogs>();
        // refusedValues reads its expected messages from this same language file.
        Settings.Language = QStringLiteral("czech.ini");
        env->writeSettings("[Mine]\nKeep=this\n");
    }

    void cleanup()
    {
        wizard.reset();
        SetDataModule_user(nullptr);
        users.reset();
        SetDataModule_main(nullptr);
        module.reset();
        dialogs.reset();
        env.reset();
        // Resets the global settings so values stored by one slot, such as VatRate or
        // Database.Connected, do not leak into the next.
        Settings = TSettings();
    }

    // The row names give the remainder mod 11 of the first seven digits, weighted 8 down to 2. For
    // 25596641 the sum is 16+35+30+45+24+18+8 = 176, and 176 mod 11 = 0, so the check digit is 1.
    // For 10000020 the sum is 8+4 = 12, remainder 1, check digit 0. For 45678901 the sum is 197,
    // remainder 10, check digit 1. The "177041" row shows that missing leading zeros are accepted
    // as in "00177041".
    void icoCheckDigit_data()
    {
        QTest::addColumn<QString>("ico");
        QTest::addColumn<bool>("valid");
        QTest::newRow("remainder 0, check digit 1") << "25596641" << true;
        QTest::newRow("remainder 1, check digit 0") << "10000020" << true;
        QTest::newRow("remainder 10, check digit 1") << "45678901" << true;
        QTest::newRow("leading zeros") << "00177041" << true;
        QTest::newRow("leading zeros left out") << "177041" << true;
        QTest::newRow("with spaces") << "255 96 641" << true;
        QTest::newRow("wrong check digit") << "25596642" << false;
        QTest::newRow("two digits swapped") << "25596614" << false;
        QTest::newRow("nine digits") << "255966410" << false;
        QTest::newRow("letter") << "2559664l" << false;
        QTest::newRow("empty") << "" << false;
    }
    void icoCheckDigit()
    {
        QFETCH(QString, ico);
        QFETCH(bool, valid);
        QCOMPARE(IsValidIco(ico), valid);
    }

    // A first start: the lessor's row as a new database has it and the initial password.
    void whenItComes_data()
    {
        // An empty statement leaves the database as it was created.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("first");
        QTest::newRow("new database") << "" << true;
        // Changing the country or clearing the name still counts as a first start. Naming the
        // lessor, or typing an IČO, a second account or a third telephone, does not. Neither does
        // changing the administrator's password or user name.
        QTest::newRow("the country changed") << "UPDATE LORMEN SET STAT = 'Slovensko'" << true;
        QTest::newRow("no name at all") << "UPDATE LORMEN SET NAZEV = NULL" << true;
        QTest::newRow("the lessor named") << "UPDATE LORMEN SET NAZEV = 'Půjčovna U Lípy'" << false;
        QTest::newRow("an IČO typed") << "UPDATE LORMEN SET ICO = '25596641'" << false;
        QTest::newRow("an account typed") << "UPDATE LORMEN SET UCET2_CISLO = '19-2000145399/0800'" << false;
        QTest::newRow("a telephone typed") << "UPDATE LORMEN SET TEL3 = '123'" << false;
        QTest::newRow("the password changed") << "UPDATE USERS SET HESLO = 'other-password'" << false;
        QTest::newRow("no administrator") << "UPDATE USERS SET JMENO = 'Admin'" << false;
    }
    void whenItComes()
    {
        QFETCH(QString, statement);
        QFETCH(bool, first);
        // The change goes in before the program connects, so ConnectAsProgram and IsFirstStart see
        // it.
        if (!statement.isEmpty())
            ExecChecked(check(), statement);
        module = std::make_unique<TDataModule_main>();
        SetDataModule_main(module.get());
        QVERIFY(ConnectAsProgram(*module));
        users = std::make_unique<TDataModule_user>(*module);
        QCOMPARE(IsFirstStart(TDataModule_my(*module), *users), first);
        // The set-up runs only then, through the dialog seam.
        QCOMPARE(RunFirstStart(*module, *users), false);
        QCOMPARE(dialogs->dialogsRun, first ? QStringList{"frm_firstStart"} : QStringList{});
    }

    // Every step filled in: the lessor's row and the password in the database, VAT and
    // currency in the settings, which keep what else they held; the next start is no first one.
    void everyStep()
    {
        connectAndOpen();
        // The row holds NewDatabaseLessorName (see stepsLeftForLater), yet the name field starts
        // empty.
        QCOMPARE(wizard->editFirma->text(), QString()); // not the name a new database gives
        // The VAT rate starts filled with 21 and is stored unchanged, both to Others/DPH and to
        // Settings.VatRate.
        QCOMPARE(wizard->editDPH->text(), QStringLiteral("21"));
        fillLessor();
        wizard->next();
        fillContact();
        wizard->next();
        QCOMPARE(wizard->currentId(), int(Tfrm_firstStart::PageVat));
        fillVat();
        wizard->next();
        QCOMPARE(wizard->currentId(), int(Tfrm_firstStart::PagePassword));
        fillPassword(NewPassword, NewPassword);
        QVERIFY(finish());
        // A run where every value is accepted shows no message and no error.
        QCOMPARE(dialogs->texts + dialogs->errors, QStringList());

        QCOMPARE(lessor("NAZEV"), QStringLiteral("Půjčovna Na Kopci s.r.o."));
        QCOMPARE(lessor("JMENO"), QStringLiteral("Jan Novák"));
        QCOMPARE(lessor("ICO"), QStringLiteral("25596641"));
        QCOMPARE(lessor("DIC"), QStringLiteral("CZ25596641"));
        QCOMPARE(lessor("ULICE"), QStringLiteral("Dlouhá"));
        QCOMPARE(lessor("CISLO"), QStringLiteral("12"));
        QCOMPARE(lessor("MESTO"), QStringLiteral("Třebíč"));
        QCOMPARE(lessor("PSC"), QStringLiteral("674 01"));
        // The telephone is stored in TEL2 and the account in UCET1_CISLO. whenItComes shows that
        // TEL3 and UCET2_CISLO also count as typed data.
        QCOMPARE(lessor("TEL2"), QStringLiteral("+420 568 000 111"));
        QCOMPARE(lessor("EMAIL"), QStringLiteral("pujcovna@example.cz"));
        QCOMPARE(lessor("UCET1_CISLO"), QStringLiteral("19-2000145399/0800"));
        // No step here types a country, and the row ends with Česká republika.
        QCOMPARE(lessor("STAT"), QStringLiteral("Česká republika"));
        QVERIFY(adminPasswordIs(NewPassword));
        QCOMPARE(stored("Others", "DPH"), QStringLiteral("21"));
        QCOMPARE(stored("Others", "PlatceDPH"), QStringLiteral("True"));
        QCOMPARE(stored("PriceType", "CURRENCY"), QStringLiteral("CZK"));
        QCOMPARE(stored("Mine", "Keep"), QStringLiteral("this"));
        QCOMPARE(Settings.VatRate, 21);
        // The next-start check is made only after the module commits its work.
        module->CommitWork();
        QVERIFY(!IsFirstStart(TDataModule_my(*module), *users));
    }

    // A step left for later stores nothing of what was typed on it; the others are stored.
    // The password cannot be left for later.
    void stepsLeftForLater_data()
    {
        // Each row lists the page ids on which Later (CustomButton1) is pressed instead of Next.
        QTest::addColumn<QList<int>>("later");
        using W = Tfrm_firstStart;
        QTest::newRow("the lessor") << QList<int>{W::PageLessor};
        QTest::newRow("address and contact") << QList<int>{W::PageContact};
        QTest::newRow("VAT, account and currency") << QList<int>{W::PageVat};
        QTest::newRow("all but the password") << QList<int>{W::PageLessor, W::PageContact, W::PageVat};
    }
    void stepsLeftForLater()
    {
        QFETCH(QList<int>, later);
        connectAndOpen();
        // The steps are visited in a fixed order: lessor, contact, VAT. The loop checks that each
        // press of Later or Next moves to the next page.
        for (int page : {int(Tfrm_firstStart::PageLessor), int(Tfrm_firstStart::PageContact), int(Tfrm_firstStart::PageVat)}) {
            QCOMPARE(wizard->currentId(), page);
            if (page == Tfrm_firstStart::PageLessor) {
                fillLessor();
            } else if (page == Tfrm_firstStart::PageContact) {
                fillContact();
            } else {
                fillVat();
                // Unticked after fillVat, so a saved VAT page stores "False" while a page left for
                // later gives "True".
                wizard->checkPlatceDPH->setChecked(false);
            }
            if (later.contains(page))
                wizard->button(QWizard::CustomButton1)->click();
            else
                wizard->next();
        }
        QCOMPARE(wizard->currentId(), int(Tfrm_firstStart::PagePassword));
        // Later is disabled on the password page, and calling its slot directly does not leave the
        // page either, so the password can only be finished.
        QVERIFY(!wizard->button(QWizard::CustomButton1)->isEnabled());
        wizard->btnLaterClick();
        QCOMPARE(wizard->currentId(), int(Tfrm_firstStart::PagePassword));
        fillPassword(NewPassword, NewPassword);
        QVERIFY(finish());
        // LeftForLater must report exactly the pages that were skipped, with no duplicates and no
        // extras.
        QCOMPARE(QSet<int>(later.cbegin(), later.cend()), wizard->LeftForLater());

        const bool lessorLater = later.contains(Tfrm_firstStart::PageLessor);
        // A lessor page left for later keeps the name a new database gives and stores no IČO.
        QCOMPARE(lessor("NAZEV"), lessorLater ? NewDatabaseLessorName : QStringLiteral("Půjčovna Na Kopci s.r.o."));
        QCOMPARE(lessor("ICO"), lessorLater ? QString() : QStringLiteral("25596641"));
        QCOMPARE(lessor("MESTO"), later.contains(Tfrm_firstStart::PageContact) ? QString() : QStringLiteral("Třebíč"));
        const bool vatLater = later.contains(Tfrm_firstStart::PageVat);
        QCOMPARE(lessor("UCET1_CISLO"), vatLater ? QString() : QStringLiteral("19-2000145399/0800"));
        QCOMPARE(stored("Others", "PlatceDPH"), vatLater ? QStringLiteral("True") : QStringLiteral("False"));
        // Left for later, the VAT page yields "True" and "Kč" rather than the typed "CZK" and the
        // unticked payer flag.
        QCOMPARE(stored("PriceType", "CURRENCY"), vatLater ? QStringLiteral("Kč") : QStringLiteral("CZK"));
        QVERIFY(adminPasswordIs(NewPassword));
    }

    // A refused value is told, keeps its step open with what was typed, and writes nothing.
    void refusedValues_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("again"); // the password's second typing
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        using W = Tfrm_firstStart;
        // Refusals on the wizard's own pages come from the frmFirstStart section of the language
        // file, password refusals from frmNewPassword.
        const QString own = QStringLiteral("frmFirstStart"), password = QStringLiteral("frmNewPassword");
        QTest::newRow("IČO check digit") << int(W::PageLessor) << "editIco" << "25596642" << "" << own << "STR_ICO_WRONG";
        QTest::newRow("IČO letters") << int(W::PageLessor) << "editIco" << "IČO 1" << "" << own << "STR_ICO_WRONG";
        QTest::newRow("VAT rate not a number") << int(W::PageVat) << "editDPH" << "2 %" << "" << own << "STR_DPH_WRONG";
        // The rate must be a plain number no greater than 100 and not empty; "2 %", "121" and ""
        // are each refused.
        QTest::newRow("VAT rate over 100") << int(W::PageVat) << "editDPH" << "121" << "" << own << "STR_DPH_WRONG";
        QTest::newRow("VAT rate empty") << int(W::PageVat) << "editDPH" << "" << "" << own << "STR_DPH_WRONG";
        QTest::newRow("account check digit") << int(W::PageVat) << "editUcet" << "19-2000145398/0800" << "" << own << "STR_UCET_WRONG";
        QTest::newRow("account without bank") << int(W::PageVat) << "editUcet" << "2000145399" << "" << own << "STR_UCET_WRONG";
        QTest::newRow("passwords differ") << int(W::PagePassword) << "editNewPass" << NewPassword << "Kopec-2027" << password << "STR_PASS_DIFERENT";
        // "admin" is the initial password that beforeTheMainWindow puts back to make a database
        // look new again.
        QTest::newRow("initial password") << int(W::PagePassword) << "editNewPass" << "admin" << "admin" << password << "STR_PASS_INITIAL";
        QTest::newRow("password too short") << int(W::PagePassword) << "editNewPass" << "Kopec-1" << "Kopec-1" << password << "STR_PASS_SHORT";
        QTest::newRow("no password") << int(W::PagePassword) << "editNewPass" << "" << "" << password << "STR_PASS_SHORT";
    }
    void refusedValues()
    {
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, again);
        QFETCH(QString, section);
        QFETCH(QString, key);
        connectAndOpen();
        // Both snapshots are taken before anything is typed; an unreadable settings file compares
        // as an empty byte array.
        const QStringList before = DumpTables(check());
        const QByteArray settingsBefore = [this] {
            QFile file(env->settingsFile());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        fillLessor();
        // The VAT page is filled whenever it is passed or tested, so on that page the refused
        // field is the only bad value.
        while (wizard->currentId() != page) {
            if (wizard->currentId() == Tfrm_firstStart::PageVat)
                fillVat();
            wizard->next();
        }
        if (page == Tfrm_firstStart::PageVat)
            fillVat();
        auto *edit = wizard->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setText(value);
        // The password page refuses on Finish, the other pages on Next; either way the current
        // page must stay the same.
        if (page == Tfrm_firstStart::PagePassword) {
            wizard->editNewPassConfirm->setText(again);
            QVERIFY(!finish());
            QVERIFY(wizard->isVisible());
        } else {
            wizard->next();
        }
        QCOMPARE(wizard->currentId(), page);
        QCOMPARE(edit->text(), value);
        // The language file's text up to its first value.
        const QString expected = TLanguageFile(QStringLiteral("czech.ini")).Text(section, key);
        // The text is cut at its first '%' so values filled in at run time do not matter. With no
        // '%', indexOf returns -1 and left(-1) keeps the whole text. The empty check catches a key
        // that is missing or starts with '%'.
        const QString start = expected.left(expected.indexOf(QLatin1Char('%')));
        QVERIFY(!start.isEmpty());
        // Exactly one message is shown per refusal, and it is told through texts, not errors.
        QCOMPARE(dialogs->texts.size(), 1);
        QVERIFY2(dialogs->texts.first().startsWith(start), qPrintable(dialogs->texts.first()));
        QCOMPARE(DumpTables(check()), before);
        QFile file(env->settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), settingsBefore);
    }

    // The lessor's row and the administrator's password go in one transaction: a refusal at
    // any step leaves both as they were, the window open with what was typed and the settings
    // unwritten; the run that is not refused stores both.
    void oneTransaction()
    {
        connectAndOpen();
        fillLessor();
        wizard->next();
        // The contact and VAT pages are passed unchanged, so only the lessor's IČO and the
        // password distinguish the stored rows.
        wizard->next();
        wizard->next();
        fillPassword(NewPassword, NewPassword);
        const QStringList before = DumpTables(check());
        QStringList refused;
        // The first lambda is the action to retry; the second is called for each refused step with
        // its number and statement. The returned count of steps is checked below.
        const int steps = FailEachStep(
            [&] {
                // Cleared before each click, so the count of one message checked below refers to
                // that attempt alone.
                dialogs->errors.clear();
                dialogs->texts.clear();
                wizard->button(QWizard::FinishButton)->click();
            },
            [&](int step, const QString &statement) {
                refused << statement;
                const QString where = QStringLiteral("step %1: %2").arg(step).arg(statement.left(60));
                QVERIFY2(DumpTables(check()) == before, qPrintable(where));
                QVERIFY2(wizard->isVisible(), qPrintable(where));
                QCOMPARE(dialogs->errors.size() + dialogs->texts.size(), 1);
                QCOMPARE(wizard->editIco->text(), QStringLiteral("25596641"));
                QCOMPARE(wizard->editNewPass->text(), NewPassword);
                QCOMPARE(stored("Others", "DPH"), QStringLiteral("<none>"));
                // If a refused step dropped the connection, it is reopened and marked connected,
                // so the next attempt runs against a live database.
                if (!Settings.Database.Connected) {
                    QVERIFY(module->ConnectDatabase(Settings.Database.Path));
                    Settings.Database.Connected = true;
                }
            });
        // Both writes (the lessor's row, the password) and then their commit were among the steps
        // refused together.
        const auto writes = std::count_if(refused.cbegin(), refused.cend(),
                                          [](const QString &s) { return s.startsWith(QLatin1String("UPDATE ")); });
        // At least two UPDATEs were refused before the final COMMIT, so the lessor's row and the
        // password are written before a single commit.
        QVERIFY2(writes >= 2 && refused.last() == QLatin1String("COMMIT"), qPrintable(refused.join(" / ")));
        QVERIFY2(steps >= 3, qPrintable(QString::number(steps)));
        // After the last, unrefused run the window closes and both writes and the settings are
        // stored.
        QVERIFY(!wizard->isVisible());
        QCOMPARE(lessor("ICO"), QStringLiteral("25596641"));
        QVERIFY(adminPasswordIs(NewPassword));
        QCOMPARE(stored("Others", "DPH"), QStringLiteral("21"));
    }

    // A normal start on a new database runs the set-up before the main window shows; once it
    // is done, the next start goes straight on. A start hidden in the tray does not run it.
    void beforeTheMainWindow()
    {
        bool mainWindowShown = true;
        // Notes whether a visible TTarnovka top-level window exists at the moment the set-up runs.
        // It then fills only the IČO and the password and finishes.
        dialogs->runDialog = [&](QDialog &dialog) {
            auto &setUp = dynamic_cast<Tfrm_firstStart &>(dialog);
            mainWindowShown = false;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->inherits("TTarnovka") && top->isVisible())
                    mainWindowShown = true;
            setUp.show();
            setUp.editIco->setText(QStringLiteral("25596641"));
            setUp.next();
            setUp.next();
            setUp.next();
            setUp.editNewPass->setText(NewPassword);
            setUp.editNewPassConfirm->setText(NewPassword);
            setUp.button(QWizard::FinishButton)->click();
            return setUp.result();
        };
        {
            // The program lives only in this block, so the next start begins from a new program
            // object.
            TProgram program({QStringLiteral("lormen")});
            program.Create();
            QVERIFY(program.Start(0));
            QCOMPARE(dialogs->dialogsRun, QStringList{"frm_firstStart"});
            QVERIFY(!mainWindowShown);
            QVERIFY(program.Tarnovka->isVisible());
        }
        QCOMPARE(lessor("ICO"), QStringLiteral("25596641"));
        QVERIFY(adminPasswordIs(NewPassword));
        {
            TProgram program({QStringLiteral("lormen")});
            program.Create();
            QVERIFY(program.Start(0));
            // The recorded dialog list still holds one entry, so the second start did not run the
            // set-up again.
            QCOMPARE(dialogs->dialogsRun.size(), 1);
        }
        // Clearing the IČO and restoring the initial password makes the rows match a new database
        // again, since this run typed only the IČO and the password.
        ExecChecked(check(), QStringLiteral("UPDATE LORMEN SET ICO = NULL"));
        ExecChecked(check(), QStringLiteral("UPDATE USERS SET HESLO = 'admin'"));
        {
            TProgram program({QStringLiteral("lormen"), QStringLiteral("-m")});
            program.Create();
            QVERIFY(program.Start(0));
            QCOMPARE(dialogs->dialogsRun.size(), 1);
        }
    }
};

// Builds the application object that the wizard widgets and the program windows need.
QTEST_MAIN(TestFirstStart)
#include "tst_firstStart.moc"
