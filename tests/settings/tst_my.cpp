// The lessor window and the contract text editor against a real database and settings file:
// the lessor's row written in one statement with every text as typed, the VAT rate and due
// period (defaults, refusals with nothing written), the VAT switch at once, the logo, and the
// templates added, edited and deleted with the last one kept and the default one stored.
#include "fixture.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "app/localisation.h"
#include "shell/main.h"
#include "app/settings.h"
#include "data/datmod_faktur.h"
#include "data/datmod_my.h"
#include "invoicing/knihaFakt.h"
#include "rentals/textSmlouvy.h"
#include "settings/my.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <memory>

// Each slot gets a fresh environment, database connection, settings file and lessor window from
// init, and cleanup removes them again, so no slot sees another's rows, settings or recorded
// messages.
class TestMy : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Records what the windows said and answered. The tests queue file names and answers in it for
    // the next file choice or question, and read back its texts, errors, details and questions.
    std::unique_ptr<TRecordingDialogs> dialogs;
    // Created before the window, which is built on it, and made the global main data module so the
    // code under test reaches it.
    std::unique_ptr<TDataModule_main> module;
    // Reset first in cleanup, because it is built on the module and must go before it does.
    std::unique_ptr<Tfrm_my> form;
    // What the next template editor gets typed into it (then "Uložit"); empty: "Storno".
    std::function<void(Tfrm_TextSmlouvy &)> typeIntoEditor;
    // Filled after the editor's save click with the recorder's whole text and error lists, not
    // just the newest messages. A test that opens the editor again must clear the recorder in
    // between.
    QStringList editorMessages; // what the editor said while it was open

    // The checks query through the test environment's connection rather than the module's.
    QSqlDatabase check() { return env->connection(); }

    QString storedValue(const char *sectionName, const char *key) const
    {
        return TIniFile(env->settingsFile()).ReadString(QLatin1String(sectionName), QLatin1String(key), QStringLiteral("<none>"));
    }

    // The result is set to Rejected first, so an Accepted left by an earlier save cannot count.
    // True means the save handler accepted the dialog.
    bool save()
    {
        form->setResult(QDialog::Rejected);
        form->btnSaveClick();
        return form->result() == QDialog::Accepted;
    }

    // Each row becomes "ID|POPIS|TEXT" in ID order, so a whole table can be compared as one list,
    // for example "2|Roční|Jiný text".
    QStringList templates()
    {
        QStringList rows;
        QSqlQuery query(check());
        query.exec(QStringLiteral("SELECT ID, POPIS, TEXT FROM TEXT_CONTRACT ORDER BY ID"));
        while (query.next())
            rows << query.value(0).toString() + '|' + query.value(1).toString() + '|' + query.value(2).toString();
        return rows;
    }

    // Writes a solid red picture of the given size into the test home and returns its path. The
    // 40×20 default is the size the logo test expects when the logo is not stretched.
    QString picture(const QString &name, QSize size = QSize(40, 20))
    {
        const QString path = env->home() + name;
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path);
        return path;
    }

    // Hiding before showing makes the show handler run again, so the window reloads the lessor's
    // row, the templates and the settings.
    void open()
    {
        form->hide();
        form->show();
    }

private slots:
    // The settings file gets a [Mine] section with a key this window does not know. Later checks
    // confirm that saving leaves it alone.
    void init()
    {
        env = std::make_unique<TestEnv>();
        env->installLanguages();
        dialogs = std::make_unique<TRecordingDialogs>();
        module = std::make_unique<TDataModule_main>();
        SetDataModule_main(module.get());
        QVERIFY(ConnectAsProgram(*module));
        Settings.Language = QStringLiteral("czech.ini");
        env->writeSettings("[Mine]\nKeep=this\n");
        form = std::make_unique<Tfrm_my>(*module);
        // Cleared for every test, so an editor that a test opens without setting this is
        // cancelled.
        typeIntoEditor = nullptr;
        editorMessages.clear();
        // Stands in for the modal run of the template editor. With nothing to type it answers
        // Storno. Otherwise it types, resets the result to Rejected and clicks "Uložit", so the
        // window only sees Accepted when the editor's own save accepted.
        form->RunEditor = [this](Tfrm_TextSmlouvy &editor) {
            if (!typeIntoEditor)
                return int(QDialog::Rejected);
            typeIntoEditor(editor);
            editor.setResult(QDialog::Rejected);
            editor.btnSaveClick();
            // Copies texts before errors, and copies the recorder's full lists.
            editorMessages = dialogs->texts + dialogs->errors;
            return editor.result();
        };
        open();
    }

    // Tears down in the reverse order of init. The window goes before the module it uses, and
    // Settings goes back to its defaults, so the next slot starts from the same VAT rate, logo and
    // default template.
    void cleanup()
    {
        form.reset();
        ClearJazykWindows();
        SetDataModule_main(nullptr);
        module.reset();
        dialogs.reset();
        env.reset();
        Settings = TSettings();
    }

    // The main window's item shows the window, not modally, to a user who may change data.
    void mainWindowItem()
    {
        // Hidden first, so that being visible after the menu item fires proves the item showed it.
        form->hide();
        TTarnovka window({QStringLiteral("lormen")});
        // The main window loads the settings file, which holds none of the test's.
        Settings.Language = QStringLiteral("czech.ini");
        Settings.Database.Connected = true;
        // With Connected set this asserts that the item is disabled. It only becomes enabled
        // through SetConnectedState below.
        QVERIFY(!window.mnuToolsOur->isEnabled() || !Settings.Database.Connected);
        // Lets the main window show this form. It is taken back at the end, so the window does not
        // keep a pointer to a form that cleanup destroys.
        window.SetLessorWindow(form.get());
        window.SetConnectedState(true);
        QVERIFY(window.mnuToolsOur->isEnabled());

        // The language is loaded so the expected refusal text is not empty. Otherwise comparing
        // against an empty message would prove nothing.
        LanguageString.Load(TLanguageFile(Settings.Language));
        QVERIFY(!LanguageString.STR_ONLYLOGIN.isEmpty());
        // Login is required and no user is logged in, so the item only tells STR_ONLYLOGIN and
        // does not show the window.
        Settings.Users.RequireLogin = true;
        Settings.User = TUser();
        window.mnuToolsOur->trigger();
        QCOMPARE(dialogs->texts, QStringList(LanguageString.STR_ONLYLOGIN));
        QVERIFY(!form->isVisible());

        // Without the login requirement the item shows the window modeless, already filled from
        // the database's lessor row.
        Settings.Users.RequireLogin = false;
        window.mnuToolsOur->trigger();
        QVERIFY(form->isVisible());
        QVERIFY(!form->isModal());
        QCOMPARE(form->editFirma->text(), QStringLiteral("Moje půjčovna"));
        window.SetLessorWindow(nullptr);
    }

    // ------------------------------------------------------------ the lessor's row

    void everyTextAsTyped()
    {
        // Mixes quotes, a semicolon, an SQL comment marker and Czech diacritics. Each edit gets
        // its own index appended, so a text written to the wrong column is caught.
        const QString tricky = QStringLiteral("O'Neill \"Příliš žluťoučký kůň\" ; -- ");
        // This array and columns below run in parallel: edits[i] must be stored in columns[i].
        // Both hold 19 entries, the bound of the two loops.
        QLineEdit *edits[] = {form->editFirma, form->editJmeno, form->editIco, form->editDic, form->editUlice,
                              form->editCislo, form->editMesto, form->editPsc, form->editTel1, form->editTel2,
                              form->editTel3, form->editEmail, form->editWeb, form->editPopisU1, form->editPopisU2,
                              form->editPopisU3, form->editCisloU1, form->editCisloU2, form->editCisloU3};
        const char *columns[] = {"NAZEV", "JMENO", "ICO", "DIC", "ULICE", "CISLO", "MESTO", "PSC", "TEL1", "TEL2",
                                 "TEL3", "EMAIL", "WEB", "UCET1_POPIS", "UCET2_POPIS", "UCET3_POPIS",
                                 "UCET1_CISLO", "UCET2_CISLO", "UCET3_CISLO"};
        for (int i = 0; i < 19; ++i)
            edits[i]->setText((tricky + QString::number(i)).left(edits[i]->maxLength()));
        // Account numbers are checked: valid ones, as typed.
        form->editCisloU1->setText(QStringLiteral("19-2000145399/0800"));
        form->editCisloU2->setText(QStringLiteral("CZ65 0800 0000 1920 0014 5399"));
        form->editCisloU3->setText(QStringLiteral("2000145399/0800"));
        // The newline typed here is stored as CR LF and shown again as LF, as the two comparisons
        // further down check.
        form->memoTextZakon->setPlainText(QStringLiteral("Zapsáno v OR\n'oddíl' \"C\"; --"));
        QVERIFY(save());
        QVERIFY(dialogs->errors.isEmpty());
        const QSqlRecord row = RowOf(check(), QStringLiteral("LORMEN"), 1);
        for (int i = 0; i < 19; ++i)
            QCOMPARE(row.value(QLatin1String(columns[i])).toString(), edits[i]->text());
        QCOMPARE(row.value(QStringLiteral("TEXT")).toString(), QStringLiteral("Zapsáno v OR\r\n'oddíl' \"C\"; --"));
        // Not edited here: kept.
        QCOMPARE(row.value(QStringLiteral("STAT")).toString(), QStringLiteral("Česká republika"));
        // Still exactly one row, so saving updated the lessor's row and did not insert another.
        QCOMPARE(CountOf(check(), QStringLiteral("LORMEN")), 1);

        // The next showing reads it back.
        form->editFirma->clear();
        open();
        QCOMPARE(form->editFirma->text(), edits[0]->text());
        QCOMPARE(form->memoTextZakon->toPlainText(), QStringLiteral("Zapsáno v OR\n'oddíl' \"C\"; --"));
    }

    // No edit takes more than its column holds, so nothing is ever cut or refused for length.
    void editsKeepToTheColumns()
    {
        // Each pair is an edit and the width of its column. Typing ten more characters than the
        // width must leave exactly the width.
        const QList<QPair<QLineEdit *, int>> limits = {
            {form->editFirma, 64}, {form->editCislo, 16}, {form->editPsc, 16}, {form->editIco, 32},
            {form->editTel1, 32}, {form->editEmail, 64}, {form->editCisloU1, 34}, {form->editPopisU3, 32}};
        for (const auto &[edit, width] : limits) {
            edit->setText(QString(width + 10, u'ř'));
            QCOMPARE(edit->text().size(), width);
        }
        // The legal text is capped at 512 characters, so 600 typed leave 512.
        form->memoTextZakon->setPlainText(QString(600, u'ž'));
        QCOMPARE(form->memoTextZakon->toPlainText().size(), 512);
        // Emptied because 34 copies of 'ř' are no valid account number. An empty account is taken.
        form->editCisloU1->clear();
        QVERIFY(save());
        // The postcode's full 16 characters arrive in PSC uncut.
        QCOMPARE(RowOf(check(), QStringLiteral("LORMEN"), 1).value(QStringLiteral("PSC")).toString(), QString(16, u'ř'));
    }

    // An account number an invoice could not be paid to is refused with a clear message and
    // nothing is written; Czech numbers with and without a prefix and IBANs pass.
    void accountNumbersAreChecked_data()
    {
        // Each row is a text typed into the second account field and whether the save must take
        // it.
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("valid");
        QTest::newRow("number and bank") << "2000145399/0800" << true;
        QTest::newRow("prefix, number and bank") << "19-2000145399/0800" << true;
        QTest::newRow("IBAN with spaces") << "CZ65 0800 0000 1920 0014 5399" << true;
        QTest::newRow("foreign IBAN") << "DE89370400440532013000" << true;
        QTest::newRow("number's check digit wrong") << "2000145398/0800" << false;
        QTest::newRow("prefix's check digit wrong") << "18-2000145399/0800" << false;
        QTest::newRow("bank code of three digits") << "2000145399/080" << false;
        QTest::newRow("no bank code") << "2000145399" << false;
        QTest::newRow("IBAN check digits wrong") << "CZ66 0800 0000 1920 0014 5399" << false;
        QTest::newRow("text") << "účet u banky" << false;
    }
    void accountNumbersAreChecked()
    {
        QFETCH(QString, account);
        QFETCH(bool, valid);
        // Only the second account field changes, so any refusal comes from this value alone.
        form->editCisloU2->setText(account);
        QCOMPARE(save(), valid);
        // When refused, the stored value is still the one the database started with, which differs
        // from each invalid row's text.
        const QString stored = RowOf(check(), QStringLiteral("LORMEN"), 1).value(QStringLiteral("UCET2_CISLO")).toString();
        QCOMPARE(stored == account, valid);
        if (!valid) {
            // A refusal gives exactly one message that names the rejected text, and puts the focus
            // back on the field.
            QCOMPARE(dialogs->texts.size(), 1);
            QVERIFY(dialogs->texts.first().contains(account));
            QCOMPARE(form->focusWidget(), form->editCisloU2);
        }
    }

    // A character the database cannot hold: told, nothing written, the window stays open.
    void characterTheDatabaseCannotHold()
    {
        // Replaced so the expected box text does not depend on the language file's wording.
        LanguageString.STR_SAVE_FAILED = QStringLiteral("refused, nothing changed");
        form->editFirma->setText(QStringLiteral("Жуков"));
        // A new VAT rate typed at the same time must not be applied when the row is refused.
        form->editDPH->setText(QStringLiteral("10"));
        QVERIFY(!save());
        // The box says it in the language's words; the database's own text is the detail.
        QCOMPARE(dialogs->errors, QStringList{QStringLiteral("refused, nothing changed")});
        // The detail carries the database's own error text. The message is printed when the check
        // fails.
        QVERIFY2(dialogs->errorDetails.first().contains(QStringLiteral("transliterate")),
                 qPrintable(dialogs->errorDetails.first()));
        QCOMPARE(RowOf(check(), QStringLiteral("LORMEN"), 1).value(QStringLiteral("NAZEV")).toString(),
                 QStringLiteral("Moje půjčovna"));
        // 19 is the default rate, so the typed 10 was not taken over either.
        QCOMPARE(Settings.VatRate, 19);
        QCOMPARE(form->editFirma->text(), QStringLiteral("Жуков"));
    }

    // ------------------------------------------------------------ VAT rate and due period

    void vatAndDuePeriod_data()
    {
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("due");
        // -1 marks a row the save must refuse. storedDue is then unused and set to 0.
        QTest::addColumn<int>("storedVat"); // -1: refused
        QTest::addColumn<int>("storedDue");
        // Empty fields fall back to 19 and 30. An out-of-range rate such as 150 or -5 falls back
        // to 19, while the valid due period of 14 is still taken.
        QTest::newRow("empty VAT: 19, empty due period: 30") << "" << "" << 19 << 30;
        QTest::newRow("150: 19") << "150" << "14" << 19 << 14;
        QTest::newRow("below 0: 19") << "-5" << "14" << 19 << 14;
        QTest::newRow("0 and 100 stay") << "0" << "0" << 0 << 0;
        // The blanks around the numbers are trimmed before checking, so " 100 " gives 100.
        QTest::newRow("100, blanks around") << " 100 " << " 60 " << 100 << 60;
        QTest::newRow("a rate with a fraction is refused") << "21,5" << "14" << -1 << 0;
        QTest::newRow("letters are refused") << "dvacet" << "14" << -1 << 0;
        QTest::newRow("a due period with a fraction is refused") << "21" << "14.5" << -1 << 0;
        QTest::newRow("a negative due period is refused") << "21" << "-3" << -1 << 0;
        QTest::newRow("a due period beyond reason is refused") << "21" << "100000" << -1 << 0;
    }

    void vatAndDuePeriod()
    {
        QFETCH(QString, vat);
        QFETCH(QString, due);
        QFETCH(int, storedVat);
        QFETCH(int, storedDue);
        form->editFirma->setText(QStringLiteral("Nová firma"));
        form->editDPH->setText(vat);
        form->editSplatnostFakt->setText(due);
        const bool saved = save();
        if (storedVat < 0) {
            // Told, nothing written, everything typed still there.
            QVERIFY(!saved);
            QCOMPARE(dialogs->texts.size(), 1);
            // For rows where the rate is "21" the due period is the bad value, otherwise the rate
            // is. The message must name whichever one was refused.
            QVERIFY(dialogs->texts.first().contains(vat == QLatin1String("21") ? due : vat));
            QCOMPARE(RowOf(check(), QStringLiteral("LORMEN"), 1).value(QStringLiteral("NAZEV")).toString(),
                     QStringLiteral("Moje půjčovna"));
            // The file still holds no DPH key at all, so nothing was written to it.
            QCOMPARE(storedValue("Others", "DPH"), QStringLiteral("<none>"));
            QCOMPARE(Settings.VatRate, 19);
            QCOMPARE(Settings.DueDays, 30);
            QCOMPARE(form->editDPH->text(), vat);
            QCOMPARE(form->editFirma->text(), QStringLiteral("Nová firma"));
            return;
        }
        QVERIFY(saved);
        QVERIFY(dialogs->texts.isEmpty());
        QCOMPARE(Settings.VatRate, storedVat);
        QCOMPARE(Settings.DueDays, storedDue);
        QCOMPARE(storedValue("Others", "DPH"), QString::number(storedVat));
        QCOMPARE(storedValue("Others", "DatumSplatnosti"), QString::number(storedDue));
        // The foreign [Mine] key written in init survives the rewrite.
        QCOMPARE(storedValue("Mine", "Keep"), QStringLiteral("this"));
        QCOMPARE(RowOf(check(), QStringLiteral("LORMEN"), 1).value(QStringLiteral("NAZEV")).toString(),
                 QStringLiteral("Nová firma"));
    }

    // The VAT switch counts at once, also when the window is cancelled: the invoice book
    // shows its price caption for the new state.
    void vatSwitchAtOnce()
    {
        // An invoice data module is made global for the book and taken back at the end, before it
        // goes out of scope.
        TDataModule_faktura invoices(*module);
        SetDataModule_faktura(&invoices);
        Tfrm_knihaFakt book;
        book.Jazyk(Settings.Language);
        book.FormShow();
        const TLanguageFile file(Settings.Language);
        // The two captions come from the language file, so the checks follow its wording.
        const QString withVat = file.Text(QStringLiteral("frmInvoices"), QStringLiteral("CelkCenaSDph"));
        const QString withoutVat = file.Text(QStringLiteral("frmInvoices"), QStringLiteral("CelkCena"));
        QCOMPARE(book.lblCelkCenaSDph->text(), withVat);
        int changes = 0;
        // The hook runs the book's show handler again, which is how its caption follows the
        // switch. The counter proves the hook fires exactly once per click.
        form->VatPayerChanged = [&] {
            ++changes;
            book.FormShow();
        };
        QVERIFY(form->checkPlatceDPH->isChecked());
        // One click already turns Settings.VatPayer off, before any save.
        form->checkPlatceDPH->click();
        QCOMPARE(Settings.VatPayer, false);
        QCOMPARE(changes, 1);
        QCOMPARE(book.lblCelkCenaSDph->text(), withoutVat);
        // Cancelling the window does not undo the switch.
        form->btnCancel->click();
        QCOMPARE(Settings.VatPayer, false);
        // Reopening reads the switch back as off. Clicking it again restores the caption with VAT
        // through the same hook.
        open();
        QVERIFY(!form->checkPlatceDPH->isChecked());
        form->checkPlatceDPH->click();
        QCOMPARE(book.lblCelkCenaSDph->text(), withVat);
        SetDataModule_faktura(nullptr);
    }

    // ------------------------------------------------------------ logo

    void logo()
    {
        // The file name has a space and a Czech letter, so the path must be used as it stands.
        const QString path = picture(QStringLiteral("logo č.1.png"));
        Settings.Logo = {path, true, true, true};
        open();
        QVERIFY(!form->imgLogo->isHidden());
        QVERIFY(form->checkUse->isChecked());
        // Stretched to the box, or at its own size.
        QCOMPARE(form->imgLogo->pixmap().size(), QSize(130, 90));
        form->checkStretch->click();
        QCOMPARE(form->imgLogo->pixmap().size(), QSize(40, 20));
        QCOMPARE(form->imgLogo->alignment(), Qt::Alignment(Qt::AlignCenter));
        form->checkCenter->click();
        QCOMPARE(form->imgLogo->alignment(), Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));

        // A file that is no picture is refused; a picture is shown at once and kept on saving.
        const QString notPicture = env->home() + QStringLiteral("text.png");
        {
            QFile f(notPicture);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        }
        // Queued as the answer to the next file choice.
        dialogs->fileNames << notPicture;
        form->btnVybrat->click();
        // The non-picture gives one message and the pending logo path stays the old one.
        QCOMPARE(dialogs->texts.size(), 1);
        QCOMPARE(form->PendingLogoPath(), path);
        const QString other = picture(QStringLiteral("jiné logo.png"), QSize(300, 300));
        dialogs->fileNames << other;
        form->btnVybrat->click();
        QCOMPARE(form->PendingLogoPath(), other);
        // 300×300 scaled by the smaller of 130/300 and 90/300, that is 0.3, gives 90×90.
        QCOMPARE(form->imgLogo->pixmap().size(), QSize(90, 90)); // shrunk to fit, proportions kept
        // The pending choice reaches Settings only when the window is saved.
        QCOMPARE(Settings.Logo.Path, path);
        QVERIFY(save());
        QCOMPARE(Settings.Logo.Path, other);
        // Stretch and Center are saved as the two clicks above left them, and written to the file
        // as "False"/"True" texts.
        QCOMPARE(Settings.Logo.Stretch, false);
        QCOMPARE(Settings.Logo.Center, false);
        QCOMPARE(storedValue("Logo", "Cesta"), other);
        QCOMPARE(storedValue("Logo", "Stretch"), QStringLiteral("False"));
        QCOMPARE(storedValue("Logo", "Use"), QStringLiteral("True"));
    }

    // A logo file that is gone: no picture, and the use flag is saved unchecked unless the
    // user checks it again.
    void vanishedLogo()
    {
        const QString path = picture(QStringLiteral("logo.png"));
        Settings.Logo = {path, true, true, true};
        // The picture is removed before the window opens, so the window finds the path pointing
        // nowhere.
        QVERIFY(QFile::remove(path));
        open();
        QVERIFY(form->imgLogo->isHidden());
        QVERIFY(!form->checkUse->isChecked());
        QVERIFY(save());
        // The path is kept while the use flag is saved off.
        QCOMPARE(Settings.Logo.Show, false);
        QCOMPARE(Settings.Logo.Path, path);
        QCOMPARE(storedValue("Logo", "Use"), QStringLiteral("False"));
        open();
        // Checking the flag again is honoured even though the file is still gone.
        form->checkUse->click();
        QVERIFY(save());
        QCOMPARE(Settings.Logo.Show, true);
    }

    // ------------------------------------------------------------ templates

    void addEditAndDeleteTemplates()
    {
        // The database starts with one template, and its row is kept to compare against later.
        QCOMPARE(form->comboPopisSmlouvy->count(), 1);
        const QString first = templates().first();

        // Added: an empty description is refused with a message and nothing written.
        typeIntoEditor = [](Tfrm_TextSmlouvy &editor) {
            QCOMPARE(editor.Mode, QStringLiteral("INSERT"));
            editor.editTyp->setText(QStringLiteral("   "));
            editor.richText->setPlainText(QStringLiteral("Text bez popisu"));
        };
        form->btnNovaSmlouva->click();
        QCOMPARE(editorMessages.size(), 1);
        QCOMPARE(editorMessages.first(),
                 TLanguageFile(Settings.Language).Text(QStringLiteral("frmTextIvoice"), QStringLiteral("STR_POPIS_EMPTY")));
        QCOMPARE(templates().size(), 1);
        // Cleared because editorMessages copies the recorder's whole list.
        dialogs->texts.clear();

        // The description keeps to its column's 32 characters; the text is stored with CR LF.
        typeIntoEditor = [](Tfrm_TextSmlouvy &editor) {
            editor.editTyp->setText(QStringLiteral("O'Neill \"dlouhodobá\" ; -- smlouva na celý rok"));
            QCOMPARE(editor.editTyp->text().size(), 32);
            editor.richText->setPlainText(QStringLiteral("1. Příliš žluťoučký kůň\n2. O'Neill \"; --"));
        };
        form->btnNovaSmlouva->click();
        QVERIFY(editorMessages.isEmpty());
        // The new row gets ID 2, after the existing 1. The description is cut at "smlouv", and the
        // text's newline is stored as CR LF.
        QCOMPARE(templates(), QStringList({first, QStringLiteral("2|O'Neill \"dlouhodobá\" ; -- smlouv|"
                                                                 "1. Příliš žluťoučký kůň\r\n2. O'Neill \"; --")}));
        // The new template is the one shown.
        QCOMPARE(form->comboPopisSmlouvy->count(), 2);
        // The new template is selected, and its text is shown read-only with LF.
        QCOMPARE(form->comboPopisSmlouvy->currentIndex(), 1);
        QCOMPARE(form->richTextSmlouvy->toPlainText(), QStringLiteral("1. Příliš žluťoučký kůň\n2. O'Neill \"; --"));
        QVERIFY(form->richTextSmlouvy->isReadOnly());

        // Edited: the editor gets the shown template.
        typeIntoEditor = [](Tfrm_TextSmlouvy &editor) {
            QCOMPARE(editor.Mode, QStringLiteral("EDIT"));
            QCOMPARE(editor.Id, 2);
            QCOMPARE(editor.richText->toPlainText(), QStringLiteral("1. Příliš žluťoučký kůň\n2. O'Neill \"; --"));
            editor.editTyp->setText(QStringLiteral("Roční"));
            editor.richText->setPlainText(QStringLiteral("Jiný text"));
        };
        form->btnUpravSmlouvu->click();
        // Updated in place: still ID 2, with the new description and text.
        QCOMPARE(templates().last(), QStringLiteral("2|Roční|Jiný text"));
        QCOMPARE(form->comboPopisSmlouvy->currentText(), QStringLiteral("Roční"));

        // Two equal descriptions: each shows its own text.
        typeIntoEditor = [](Tfrm_TextSmlouvy &editor) {
            editor.editTyp->setText(QStringLiteral("Roční"));
            editor.richText->setPlainText(QStringLiteral("Třetí"));
        };
        form->btnNovaSmlouva->click();
        form->comboPopisSmlouvy->setCurrentIndex(1);
        QCOMPARE(form->richTextSmlouvy->toPlainText(), QStringLiteral("Jiný text"));
        form->comboPopisSmlouvy->setCurrentIndex(2);
        QCOMPARE(form->richTextSmlouvy->toPlainText(), QStringLiteral("Třetí"));

        // Deleted after Yes, the chosen one; No deletes nothing.
        form->btnSmazSmlouvu->click();
        QCOMPARE(templates().size(), 3);
        dialogs->answers << true;
        // Index 1 is ID 2. After it is deleted ID 3 moves to index 1, so the next delete removes
        // ID 3 and only the first template is left.
        form->comboPopisSmlouvy->setCurrentIndex(1);
        form->btnSmazSmlouvu->click();
        QCOMPARE(templates().size(), 2);
        QCOMPARE(templates().last(), QStringLiteral("3|Roční|Třetí"));
        dialogs->answers << true;
        form->comboPopisSmlouvy->setCurrentIndex(1);
        form->btnSmazSmlouvu->click();
        QCOMPARE(templates(), QStringList({first}));
        QCOMPARE(form->comboPopisSmlouvy->count(), 1);
        // No message was shown along the way.
        QVERIFY(dialogs->texts.isEmpty());

        // The last one is refused, without a question.
        dialogs->questions.clear();
        dialogs->answers << true;
        form->btnSmazSmlouvu->click();
        QCOMPARE(templates(), QStringList({first}));
        QCOMPARE(dialogs->questions.size(), 0);
        // The shared text of "CommonStrings"; the window's own section has none.
        const TLanguageFile language(Settings.Language);
        // The window's own language section has no such text, so the message must come from
        // CommonStrings.
        QVERIFY(language.Text(QStringLiteral("frmOurCompany"), QStringLiteral("STR_MINONERECORD")).isEmpty());
        const QString minOneRecord = language.Text(QStringLiteral("CommonStrings"), QStringLiteral("STR_MINONERECORD"));
        QVERIFY(!minOneRecord.isEmpty());
        QCOMPARE(dialogs->texts, QStringList({minOneRecord}));
    }

    // The window's list says two, but another workstation deleted one meanwhile: the delete
    // is still refused for the last template.
    void lastTemplateKeptWhateverTheListShows()
    {
        // A second template is added behind the window's back, so reopening lists two.
        ExecChecked(check(), QStringLiteral("INSERT INTO TEXT_CONTRACT (ID, POPIS, TEXT) VALUES (2, 'Druhá', 'x')"));
        open();
        QCOMPARE(form->comboPopisSmlouvy->count(), 2);
        // Deleted behind the window's back, so the list still shows two.
        ExecChecked(check(), QStringLiteral("DELETE FROM TEXT_CONTRACT WHERE ID = 2"));
        form->comboPopisSmlouvy->setCurrentIndex(0);
        dialogs->answers << true;
        // The refusal goes by the table's count, not by the stale list. One row stays, one message
        // is shown, and the list is reloaded to one.
        form->btnSmazSmlouvu->click();
        QCOMPARE(CountOf(check(), QStringLiteral("TEXT_CONTRACT")), 1);
        QCOMPARE(dialogs->texts, QStringList{TLanguageFile(Settings.Language).Text(QStringLiteral("CommonStrings"),
                                                                                    QStringLiteral("STR_MINONERECORD"))});
        QVERIFY(!dialogs->texts.first().isEmpty());
        QCOMPARE(form->comboPopisSmlouvy->count(), 1);
    }

    // A template deleted elsewhere while it is being edited: told, and saving again adds it.
    void editedTemplateDeletedElsewhere()
    {
        // The template's row is deleted from inside the editor, just before it saves.
        ExecChecked(check(), QStringLiteral("INSERT INTO TEXT_CONTRACT (ID, POPIS, TEXT) VALUES (2, 'Druhá', 'x')"));
        open();
        form->comboPopisSmlouvy->setCurrentIndex(1);
        int saves = 0;
        typeIntoEditor = [&](Tfrm_TextSmlouvy &editor) {
            ExecChecked(check(), QStringLiteral("DELETE FROM TEXT_CONTRACT WHERE ID = 2"));
            editor.richText->setPlainText(QStringLiteral("Opravený text"));
            // This first save finds the row gone. It tells so, keeps the editor open (result still
            // Rejected) and switches it to INSERT mode.
            editor.btnSaveClick();
            ++saves;
            QCOMPARE(editor.result(), int(QDialog::Rejected));
            QCOMPARE(dialogs->texts.size(), 1);
            QCOMPARE(editor.Mode, QStringLiteral("INSERT"));
        };
        form->btnUpravSmlouvu->click();
        // The lambda counts only its own click. RunEditor's click after it then saves in INSERT
        // mode and re-adds the row under ID 2 with its description and the new text.
        QCOMPARE(saves, 1);
        QCOMPARE(templates().last(), QStringLiteral("2|Druhá|Opravený text"));
    }

    // The template offered first: the setting's one when the window opens (the first when
    // it names none), the chosen one stored on saving, a cancelled choice not.
    void defaultTemplate()
    {
        // IDs 1, 2 and 5 leave a gap, so the default template must be found by ID and not by
        // position.
        ExecChecked(check(), QStringLiteral("INSERT INTO TEXT_CONTRACT (ID, POPIS, TEXT) VALUES (2, 'Druhá', 'x')"));
        ExecChecked(check(), QStringLiteral("INSERT INTO TEXT_CONTRACT (ID, POPIS, TEXT) VALUES (5, 'Pátá', 'y')"));
        Settings.DefaultTextContract = 5;
        open();
        // The setting's template 5 is preselected in the default list, while the editing list
        // stays on its first entry.
        QCOMPARE(form->comboPopisSmlouvy2->currentText(), QStringLiteral("Pátá"));
        QCOMPARE(form->comboPopisSmlouvy->currentIndex(), 0);
        // ID 4 does not exist, so the default list falls back to its first entry.
        Settings.DefaultTextContract = 4;
        open();
        QCOMPARE(form->comboPopisSmlouvy2->currentIndex(), 0);

        form->comboPopisSmlouvy2->setCurrentIndex(1);
        // Cancelling keeps the stored default at 4.
        form->btnCancel->click();
        QCOMPARE(Settings.DefaultTextContract, 4);
        open();
        // In ID order 1, 2, 5, index 1 is ID 2 "Druhá".
        form->comboPopisSmlouvy2->setCurrentIndex(1);
        // Adding a template keeps the choice.
        typeIntoEditor = [](Tfrm_TextSmlouvy &editor) { editor.editTyp->setText(QStringLiteral("Nová")); };
        form->btnNovaSmlouva->click();
        QCOMPARE(form->comboPopisSmlouvy2->currentText(), QStringLiteral("Druhá"));
        QVERIFY(save());
        // What is stored is the ID, 2, not the list index.
        QCOMPARE(Settings.DefaultTextContract, 2);
        QCOMPARE(storedValue("Others", "DefaultTextContract"), QStringLiteral("2"));
    }

    // The editor's text keeps to the column: a long contract fits, more is left out.
    void longTemplateText()
    {
        // The editor caps its text at TTextSmlouv::TextMax, so 100 more characters are left out
        // before saving.
        typeIntoEditor = [](Tfrm_TextSmlouvy &editor) {
            editor.editTyp->setText(QStringLiteral("Dlouhá"));
            editor.richText->setPlainText(QString(TTextSmlouv::TextMax + 100, u'ř'));
            QCOMPARE(editor.richText->toPlainText().size(), TTextSmlouv::TextMax);
        };
        form->btnNovaSmlouva->click();
        QVERIFY(editorMessages.isEmpty());
        // The row, ID 2 after the existing 1, holds all TextMax characters.
        QCOMPARE(templates().last(), QStringLiteral("2|Dlouhá|") + QString(TTextSmlouv::TextMax, u'ř'));
    }
};

// Creates the application object and runs every private slot, with init before each and cleanup
// after each.
QTEST_MAIN(TestMy)
#include "tst_my.moc"
