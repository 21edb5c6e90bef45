// The settings dialog against a real database and a real settings file: each group of
// settings written and the untouched ones left as they were, the proxy port and the background
// picture checked, the database moved and a wrong place refused with the old connection kept,
// the start-up entry, rounding and language at once, and the code lists kept through their
// dialogs with the filter panels told.
#include "fixture.h"

#include "app/autostart.h"
#include "app/codedialog.h"
#include "app/colortext.h"
#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "app/localisation.h"
#include "app/settings.h"
#include "customers/edittypyzak.h"
#include "goods/editTypStavZbozi.h"
#include "settings/editText.h"
#include "settings/nastaveni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// Each slot gets a fresh environment, an administrator user, a settings file and a shown settings
// dialog from init. Cleanup removes them, but does not reset Settings.
class TestNastaveni : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Its queues answer the next file, folder and colour choices and questions. Its lists record
    // what the dialog told and asked.
    std::unique_ptr<TRecordingDialogs> dialogs;
    std::unique_ptr<TDataModule_main> module;
    std::unique_ptr<Tfrm_nastaveni> form;
    // A temporary configuration home, so the start-up entry is written there and not into the real
    // user's one.
    std::unique_ptr<QTemporaryDir> config;
    // Each code list the dialog reports as changed, in order, through CodeListChanged.
    QList<TCodeList> changed;

    // Reads the settings file into a fresh TSettings. This shows what was written, apart from the
    // global Settings the dialog also changes.
    TSettings stored() const
    {
        TSettings s;
        ReadSettingsFile(s, env->settingsFile());
        return s;
    }

    QString storedValue(const char *sectionName, const char *key) const
    {
        return TIniFile(env->settingsFile()).ReadString(QLatin1String(sectionName), QLatin1String(key), QStringLiteral("<none>"));
    }

    // The result is set to Rejected first, so only this save's acceptance counts in accepted().
    void save()
    {
        form->setResult(QDialog::Rejected);
        form->btnSaveClick();
    }

    bool accepted() const { return form->result() == QDialog::Accepted; }

    // Whether the program's own connection still answers.
    bool connectionWorks()
    {
        QSqlQuery query(module->IBDatabase1());
        return Settings.Database.Connected && query.exec(QStringLiteral("SELECT COUNT(*) FROM TYPE_GOOD")) && query.next();
    }

    // An 8×8 blue picture at a path with a Czech letter, for the background choice.
    QString picture()
    {
        const QString path = env->home() + QStringLiteral("pozadí.png");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(path);
        return path;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        env->installLanguages();
        config = std::make_unique<QTemporaryDir>();
        // Set before anything looks up the configuration home, so the start-up entry lands in the
        // temporary directory.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config->path()));
        dialogs = std::make_unique<TRecordingDialogs>();
        module = std::make_unique<TDataModule_main>();
        SetDataModule_main(module.get());
        QVERIFY(ConnectAsProgram(*module));
        Settings.Language = QStringLiteral("czech.ini");
        // The settings are an administrator's: opened by one.
        Settings.User = {QStringLiteral("admin"), 1};
        // A file with the current settings and one key nobody here knows.
        env->writeSettings("[Mine]\nKeep=this\n");
        // Writes the current settings next to the foreign [Mine] key, so the file holds both
        // before the dialog touches it.
        WriteSettings();
        form = std::make_unique<Tfrm_nastaveni>(*module);
        // The program path holds a space, double quotes and a dollar sign, to test the quoting of
        // the start-up entry.
        form->ProgramPath = QStringLiteral("/opt/my \"rent\" $HOME/lormen");
        // Every modal code dialog is cancelled unless a test replaces this.
        form->RunModal = [](QDialog &) { return int(QDialog::Rejected); };
        form->CodeListChanged = [this](TCodeList list) { changed << list; };
        changed.clear();
        form->Jazyk(Settings.Language);
        form->FormShow();
    }

    void cleanup()
    {
        form.reset();
        Settings.User = TUser();
        ClearJazykWindows();
        SetDataModule_main(nullptr);
        module.reset();
        dialogs.reset();
        // Unset before the temporary directory it names is removed.
        qunsetenv("XDG_CONFIG_HOME");
        config.reset();
        env.reset();
    }

    // ------------------------------------------------------------ groups written, others kept

    void everyGroupWritten()
    {
        // Typed with key clicks. A text set only by setText does not count as a change, as
        // untouchedGroupsKept shows.
        QTest::keyClicks(form->editCenSazba1, QStringLiteral("Den"));
        form->comboJednotka3->setCurrentIndex(int(TTariffUnit::Weekend));
        // The index is set and activated is emitted as a user's choice would emit it. Setting the
        // index alone leaves the group untouched.
        emit form->comboJednotka3->activated(int(TTariffUnit::Weekend));
        form->editCurrency->setText(QStringLiteral("EUR"));
        form->chkAutoBackupsData->setChecked(true);
        form->chkDeleteOld->setChecked(true);
        form->editPripominkyKontrol->setValue(30);
        form->checkRemindControls->setChecked(true);
        form->checkSendBug->setChecked(false);
        // The proxy box is clicked on, so the port typed after it is checked and stored.
        form->chkProxyUse->click();
        QTest::keyClicks(form->editProxyServer, QStringLiteral("proxy.local"));
        form->editProxyPort->clear();
        QTest::keyClicks(form->editProxyPort, QStringLiteral("8080"));
        form->chkAutoCheck->click();
        const QString background = picture();
        // Queued as the answer of the background file choice.
        dialogs->fileNames << background;
        form->btnBckgSelect->click();
        form->chkBckgUse->click();
        // These three unchecked items are what writes False for Kod1, Editoval and Sleva below.
        form->chkGoodsColumn->item(7)->setCheckState(Qt::Unchecked);
        form->chkRentsColumn->item(32)->setCheckState(Qt::Unchecked);
        form->chkCustomersColumn->item(19)->setCheckState(Qt::Unchecked);
        // The connection attempts are counted so the check below can prove the save did not
        // reconnect.
        const int connects = module->ConnectRetries;

        save();
        QVERIFY(accepted());
        QVERIFY2(dialogs->texts.isEmpty(), qPrintable(dialogs->texts.join('\n')));

        const TSettings s = stored();
        QCOMPARE(s.Tariffs.Name1, QStringLiteral("Den"));
        QCOMPARE(s.Tariffs.Unit3, TTariffUnit::Weekend);
        // The unit is stored as its text, "weekend".
        QCOMPARE(storedValue("PriceType", "Jednotka3"), QStringLiteral("weekend"));
        QCOMPARE(s.Tariffs.Unit1, TTariffUnit::None);
        QCOMPARE(s.Currency, QStringLiteral("EUR"));
        QVERIFY(s.Database.AutoBackups);
        QVERIFY(s.Database.AutoDelBackups);
        QCOMPARE(s.RemindDays, 30);
        QVERIFY(s.RemindControls);
        QVERIFY(!s.SendBugReport);
        QVERIFY(s.Update.ProxyUse);
        QVERIFY(s.Update.AutoCheckVersion);
        QCOMPARE(s.Update.ProxyName, QStringLiteral("proxy.local"));
        QCOMPARE(s.Update.ProxyPort, 8080);
        QCOMPARE(s.Background.Path, background);
        // Compared with the box as the click left it.
        QCOMPARE(s.Background.Show, form->chkBckgUse->isChecked());
        QCOMPARE(storedValue("GoodsColumnView", "Kod1"), QStringLiteral("False"));
        QCOMPARE(storedValue("GoodsColumnView", "Kod2"), QStringLiteral("True"));
        QCOMPARE(storedValue("RentsColumnView", "Editoval"), QStringLiteral("False"));
        QCOMPARE(storedValue("CustomersColumnView", "Sleva"), QStringLiteral("False"));
        // Untouched: the database (no reconnection) and a key of somebody else's.
        QCOMPARE(module->ConnectRetries, connects);
        QCOMPARE(s.Database.Path, env->databaseDir());
        QCOMPARE(storedValue("Mine", "Keep"), QStringLiteral("this"));
    }

    // The colour of rentals past their return: the default until one is chosen, a cancelled
    // choice keeps it, a chosen one is stored and read back, and the custom colours are kept.
    void overdueColour()
    {
        // With no choice made, the stored and shown colour is the default.
        QCOMPARE(stored().OverdueColor, TSettings().OverdueColor);
        QCOMPARE(form->btnBarvaPoTerminu->text(), ColorToText(TSettings().OverdueColor));
        // An invalid colour queued as a cancelled choice, so the button keeps the default.
        dialogs->colors << QColor();
        form->btnBarvaPoTerminu->click();
        QCOMPARE(form->btnBarvaPoTerminu->text(), ColorToText(TSettings().OverdueColor));
        dialogs->colors << QColor(0x12, 0x34, 0x56);
        form->btnBarvaPoTerminu->click();
        // Red 0x12, green 0x34 and blue 0x56 are shown as $00, then blue 56, green 34 and red 12.
        QCOMPARE(form->btnBarvaPoTerminu->text(), QStringLiteral("$00563412"));
        save();
        QVERIFY(accepted());
        QCOMPARE(storedValue("Others", "OverdueColor"), QStringLiteral("$00563412"));
        QCOMPARE(stored().OverdueColor, QColor(0x12, 0x34, 0x56));
        QCOMPARE(Settings.OverdueColor, QColor(0x12, 0x34, 0x56));
        // Choosing a colour also stores the custom colours in their own file.
        QVERIFY(QFile::exists(TCodeDialog::ColorsFile()));
        // Put back by hand, because cleanup here does not reset Settings.
        Settings.OverdueColor = TSettings().OverdueColor;
    }

    // Groups the user did not touch keep their values, even when the controls show others.
    void untouchedGroupsKept()
    {
        // Values set in Settings directly, while the controls are changed only by setText or
        // setCurrentIndex. Nothing was typed or chosen, so all four groups keep their Settings
        // values.
        Settings.Tariffs.Name2 = QStringLiteral("Týden");
        Settings.Tariffs.Unit2 = TTariffUnit::Week;
        Settings.Update.ProxyPort = 3128;
        Settings.Background.Path = QStringLiteral("/gone.png");
        form->editCenSazba2->setText(QStringLiteral("changed without typing"));
        form->comboJednotka2->setCurrentIndex(int(TTariffUnit::Hour));
        form->editProxyPort->setText(QStringLiteral("not a port"));
        form->editBckgFile->setText(QStringLiteral("/nowhere.png"));
        save();
        QVERIFY(accepted());
        QCOMPARE(Settings.Tariffs.Name2, QStringLiteral("Týden"));
        QCOMPARE(Settings.Update.ProxyPort, 3128);
        QCOMPARE(Settings.Background.Path, QStringLiteral("/gone.png"));
        QCOMPARE(stored().Tariffs.Name2, QStringLiteral("Týden"));
        QCOMPARE(stored().Tariffs.Unit2, TTariffUnit::Week);
    }

    // Items 1 and 2 of the customer columns always stay shown: checked and disabled even when the
    // settings say False, and saved as True.
    void typeAndNameColumnsStayShown()
    {
        Settings.CustomersColumns.View[1] = QStringLiteral("False");
        Settings.CustomersColumns.View[2] = QStringLiteral("False");
        form->FormShow();
        for (int fixed : {1, 2}) {
            QCOMPARE(form->chkCustomersColumn->item(fixed)->checkState(), Qt::Checked);
            QVERIFY(!(form->chkCustomersColumn->item(fixed)->flags() & Qt::ItemIsEnabled));
        }
        QVERIFY(form->chkCustomersColumn->item(3)->flags() & Qt::ItemIsEnabled);
        save();
        QCOMPARE(storedValue("CustomersColumnView", "Typ"), QStringLiteral("True"));
        QCOMPARE(storedValue("CustomersColumnView", "Jmeno"), QStringLiteral("True"));
        // The number of items in each list of columns.
        QCOMPARE(form->chkCustomersColumn->count(), 20);
        QCOMPARE(form->chkGoodsColumn->count(), 17);
        QCOMPARE(form->chkRentsColumn->count(), 34);
    }

    // ------------------------------------------------------------ refused values

    void proxyPort_data()
    {
        QTest::addColumn<bool>("proxyUse");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("taken");
        // The value expected in Settings when the port is taken.
        QTest::addColumn<int>("stored");
        QTest::newRow("8080") << true << QStringLiteral("8080") << true << 8080;
        QTest::newRow("1") << true << QStringLiteral("1") << true << 1;
        QTest::newRow("65535") << true << QStringLiteral("65535") << true << 65535;
        // With the proxy used, 0, 65536, letters, a negative and an empty port are refused.
        // Without the proxy an empty port is taken and stored as 0.
        QTest::newRow("0 with the proxy") << true << QStringLiteral("0") << false << 0;
        QTest::newRow("65536") << true << QStringLiteral("65536") << false << 0;
        QTest::newRow("letters") << true << QStringLiteral("80a") << false << 0;
        QTest::newRow("negative") << true << QStringLiteral("-5") << false << 0;
        QTest::newRow("empty with the proxy") << true << QString() << false << 0;
        QTest::newRow("empty without the proxy") << false << QString() << true << 0;
    }

    void proxyPort()
    {
        QFETCH(bool, proxyUse);
        QFETCH(QString, port);
        QFETCH(bool, taken);
        QFETCH(int, stored);
        // A marker value, so a refused save can be shown to leave the port untouched.
        Settings.Update.ProxyPort = 77;
        form->FormShow();
        form->chkProxyUse->setChecked(proxyUse);
        // setText gets past the edit's own input check, so the save's own check is what decides.
        form->editProxyPort->setText(port); // past the edit's own check, as pasted text may be
        form->chkAutoCheckClick();
        save();
        QCOMPARE(accepted(), taken);
        QCOMPARE(dialogs->texts.size(), taken ? 0 : 1);
        // Taken, the port becomes the expected number. Refused, the marker 77 stays.
        QCOMPARE(Settings.Update.ProxyPort, taken ? stored : 77);
        if (!taken) {
            // The refusal names the upper bound of the range.
            QVERIFY(dialogs->texts.first().contains(QStringLiteral("65535")));
            QCOMPARE(form->editProxyPort->text(), port); // what was typed stays
        }
    }

    void missingBackgroundRefused()
    {
        // A chosen file that does not exist gives one message and leaves the field empty.
        dialogs->fileNames << env->home() + QStringLiteral("není.png");
        form->btnBckgSelect->click();
        QCOMPARE(dialogs->texts.size(), 1);
        QVERIFY(form->editBckgFile->text().isEmpty());

        // A typed path that does not exist refuses the whole save with a second message, and the
        // background path stays empty.
        QTest::keyClicks(form->editBckgFile, QStringLiteral("/no/such.png"));
        save();
        QVERIFY(!accepted());
        QCOMPARE(dialogs->texts.size(), 2);
        QVERIFY(Settings.Background.Path.isEmpty());
    }

    void backgroundNotShownWhenGone()
    {
        // A stored background that is gone shows an empty field and the box unchecked.
        Settings.Background.Path = env->home() + QStringLiteral("gone.png");
        Settings.Background.Show = true;
        form->FormShow();
        QVERIFY(form->editBckgFile->text().isEmpty());
        QVERIFY(!form->chkBckgUse->isChecked());
    }

    // ------------------------------------------------------------ database location

    // A folder typed without a trailing separator is stored with one, and the program is
    // connected to it.
    void localOtherFolder()
    {
        QString folder = env->databaseDir();
        // The environment's folder ends with a separator. Chopping it checks that the save adds
        // one back.
        folder.chop(1);
        // Choosing the local other folder enables its field and browse button and disables the
        // remote field.
        form->rbLocalOther->click();
        QVERIFY(form->editFolder->isEnabled());
        QVERIFY(form->btnBrowseData->isEnabled());
        QVERIFY(!form->editFolder2->isEnabled());
        form->editFolder->setText(folder);
        const int connects = module->ConnectRetries;
        save();
        QVERIFY2(accepted(), qPrintable(dialogs->texts.join('\n')));
        // Exactly one connection attempt, with no retries.
        QCOMPARE(module->ConnectRetries, connects + 1); // one attempt, no waits
        QCOMPARE(Settings.Database.Kind, QStringLiteral("LocalOther"));
        QCOMPARE(Settings.Database.Path, folder + QLatin1Char('/'));
        QCOMPARE(stored().Database.Kind, QStringLiteral("LocalOther"));
        QCOMPARE(stored().Database.Path, folder + QLatin1Char('/'));
        QVERIFY(connectionWorks());
    }

    void folderChooser()
    {
        form->rbLocalOther->click();
        // The chosen folder gets a trailing separator. A cancelled choice, queued as an empty
        // name, leaves the field as it was.
        dialogs->folderNames << QStringLiteral("/srv/data");
        form->btnBrowseData->click();
        QCOMPARE(form->editFolder->text(), QStringLiteral("/srv/data/"));
        dialogs->folderNames << QString(); // cancelled
        form->btnBrowseData->click();
        QCOMPARE(form->editFolder->text(), QStringLiteral("/srv/data/"));
    }

    // A wrong place is refused with a message; the old connection and settings stay, no
    // file is created and the dialog stays open with what was typed.
    void wrongDatabaseKeepsTheOldOne_data()
    {
        // An empty path stands for a fresh empty temporary folder, which exists but holds no
        // database. The remote row names a local address where no server answers.
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("path");
        QTest::newRow("missing folder") << false << QStringLiteral("/tmp/lormen-no-such-folder/");
        QTest::newRow("folder without the database") << false << QString();
        QTest::newRow("server not there") << true << QStringLiteral("127.0.0.1/1:/nowhere/");
    }

    void wrongDatabaseKeepsTheOldOne()
    {
        QFETCH(bool, remote);
        QFETCH(QString, path);
        // Lives until the end of the test, so the empty folder exists while saving.
        QTemporaryDir empty;
        if (path.isEmpty())
            path = empty.path() + QLatin1Char('/');
        // Read before the attempt, so the file's database entries can be compared afterwards.
        const TSettings before = stored();
        (remote ? form->rbRemote : form->rbLocalOther)->click();
        (remote ? form->editFolder2 : form->editFolder)->setText(path);
        save();
        QVERIFY(!accepted());
        QCOMPARE(dialogs->texts.size(), 1);
        QCOMPARE(Settings.Database.Path, env->databaseDir());
        QCOMPARE(stored().Database.Path, before.Database.Path);
        QCOMPARE(stored().Database.Kind, before.Database.Kind);
        QVERIFY(connectionWorks());
        // No database file was created at the refused place.
        QVERIFY(!QFile::exists(TDataModule_main::DatabaseFile(path)));
        // What was typed stays in the field.
        QCOMPARE((remote ? form->editFolder2 : form->editFolder)->text(), path);
    }

    // ------------------------------------------------------------ at once: start-up, rounding, language

    void startUpEntry()
    {
        const QString entry = config->path() + QStringLiteral("/autostart/lormen.desktop");
        // The entry's path follows the configuration home set in init.
        QCOMPARE(AutostartFile(), entry);
        // Unchecked first, so the click always turns the entry on.
        form->checkAutoRun->setChecked(false);
        form->checkAutoRun->click();
        QVERIFY(QFile::exists(entry));
        QVERIFY(Settings.AutoRun);
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The quotes and the dollar sign are escaped with a backslash, and that backslash is
        // doubled in the file, giving Exec="/opt/my \\"rent\\" \\$HOME/lormen" -m.
        QVERIFY2(text.contains(QStringLiteral("Exec=\"/opt/my \\\\\"rent\\\\\" \\\\$HOME/lormen\" -m\n")), qPrintable(text));
        file.close();
        // Storno keeps it.
        form->btnStorno->click();
        QVERIFY(QFile::exists(entry));
        form->FormShow();
        QVERIFY(form->checkAutoRun->isChecked());
        form->checkAutoRun->click();
        QVERIFY(!QFile::exists(entry));
        QVERIFY(!Settings.AutoRun);
    }

    void execLineQuoting_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << QStringLiteral("/usr/bin/lormen") << QStringLiteral("\"/usr/bin/lormen\" -m");
        QTest::newRow("space") << QStringLiteral("/home/a b/lormen") << QStringLiteral("\"/home/a b/lormen\" -m");
        // One backslash becomes four. A backquote gets two backslashes before it, a percent sign
        // is doubled, and Czech letters stay as they are.
        QTest::newRow("backslash") << QStringLiteral("/a\\b") << QStringLiteral("\"/a\\\\\\\\b\" -m");
        QTest::newRow("backquote, percent") << QStringLiteral("/a`b%c") << QStringLiteral("\"/a\\\\`b%%c\" -m");
        QTest::newRow("Czech") << QStringLiteral("/home/Příliš/lormen") << QStringLiteral("\"/home/Příliš/lormen\" -m");
    }

    void execLineQuoting()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(AutostartExecLine(program), exec);
    }

    void roundingAtOnce()
    {
        // A stored step of 1 shows as the first item.
        Settings.RoundOn = 1;
        form->FormShow();
        QCOMPARE(form->comboZaokrouhlovani->currentIndex(), 0);
        for (int item = 0; item < 5; ++item) {
            form->comboZaokrouhlovani->setCurrentIndex(item);
            // Each chosen item sets Settings.RoundOn to its step at once.
            form->comboZaokrouhlovaniChange(item);
            QCOMPARE(Settings.RoundOn, double(Tfrm_nastaveni::RoundOnSteps[item]));
        }
        form->btnStorno->click();
        // After the loop the last step, 100, is in force, and Storno does not undo it.
        QCOMPARE(Settings.RoundOn, 100.0);
        // A stored step the combo does not offer leaves it as it was.
        Settings.RoundOn = 3;
        form->FormShow();
        QCOMPARE(form->comboZaokrouhlovani->currentIndex(), 4);
    }

    // Choosing another language in the list relabels every open window at once.
    void languageSwitchRelabelsEveryWindow()
    {
        Tfrm_editText note;
        // Both windows are registered for a language switch. Cleanup clears the registrations with
        // ClearJazykWindows.
        RegisterJazyk([&note](const QString &file) { note.Jazyk(file); });
        RegisterJazyk([this](const QString &file) { form->Jazyk(file); });
        form->NastavZobrazJazyk();
        QCOMPARE(form->windowTitle(), QStringLiteral("Nastavení programu"));
        QCOMPARE(note.btnSave->text(), QStringLiteral("Uložit"));
        int english = -1;
        // The English row is found by its file name in column 3. The current language's row is
        // marked in column 0.
        for (int row = 0; row < form->lvLng->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = form->lvLng->topLevelItem(row);
            if (item->text(3) == QLatin1String("english.ini"))
                english = row;
            if (item->text(3) == QLatin1String("czech.ini"))
                QCOMPARE(item->text(0), QStringLiteral("    »"));
        }
        QVERIFY(english >= 0);
        QVERIFY(!form->lvLng->topLevelItem(english)->icon(0).isNull());

        // No to the question keeps Czech. Yes switches Settings.Language and relabels both
        // registered windows.
        dialogs->answers << false;
        form->lvLngClick(english);
        QCOMPARE(Settings.Language, QStringLiteral("czech.ini"));
        dialogs->answers << true;
        form->lvLngClick(english);
        QCOMPARE(Settings.Language, QStringLiteral("english.ini"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Program settings"));
        QCOMPARE(note.btnSave->text(), QStringLiteral("Save"));
        QCOMPARE(form->btnAddTypeGoods->text(), QStringLiteral("Add"));
    }

    // ------------------------------------------------------------ code lists through the dialog

    void codeListsThroughTheirDialogs()
    {
        // The database starts with three goods types.
        QCOMPARE(form->CodeItems(TCodeList::GoodsType).size(), 3);
        // Added through the dialog: a colour chosen.
        dialogs->colors << QColor(255, 0, 0);
        // Fills in the goods type dialog: a name, the colour switched on, a colour chosen, then
        // accepted.
        form->RunModal = [](QDialog &dialog) {
            auto &code = dynamic_cast<Tfrm_editTypStavZbozi &>(dialog);
            code.editTyp->setText(QStringLiteral("Lodě"));
            code.chkBarva->click();
            code.btnVybrat->click();
            return int(QDialog::Accepted);
        };
        form->btnAddTypeGoods->click();
        // The goods type list is reported exactly once.
        QCOMPARE(changed, QList<TCodeList>{TCodeList::GoodsType});
        const QList<TCodeItem> types = form->CodeItems(TCodeList::GoodsType);
        QCOMPARE(types.size(), 4);
        // The new type gets ID 4, after the three existing ones, and its colour is stored by name
        // as "clRed".
        QCOMPARE(types[3].ID, 4);
        QCOMPARE(types[3].Nazev, QStringLiteral("Lodě"));
        QCOMPARE(types[3].Barva, QStringLiteral("clRed"));
        QCOMPARE(form->gridZboziTypy->item(3, 1)->background().color(), QColor(Qt::red));
        QCOMPARE(form->gridZboziTypy->item(0, 1)->background().style(), Qt::NoBrush);
        // Beside the colour's text a swatch of it; none for a row without a colour.
        const QImage swatch = form->gridZboziTypy->item(3, 1)->icon().pixmap(14, 14).toImage();
        QCOMPARE(swatch.pixelColor(7, 7), QColor(Qt::red));
        QVERIFY(form->gridZboziTypy->item(0, 1)->icon().isNull());

        // A customer type edited: discount capped, colour cleared.
        form->gridTypyZakazniku->setCurrentCell(1, 0);
        form->RunModal = [](QDialog &dialog) {
            auto &code = dynamic_cast<Tfrm_edittypyzak &>(dialog);
            code.editSleva->setText(QStringLiteral("250"));
            code.btnOk->click();
            return dialog.result();
        };
        form->btnEditTypeCust->click();
        QCOMPARE(form->CodeItems(TCodeList::CustomerType)[1].Sleva, 100);
        QCOMPARE(changed.last(), TCodeList::CustomerType);

        // Deleting: the question answered No changes nothing; Yes deletes.
        form->gridZboziTypy->setCurrentCell(1, 0);
        dialogs->answers << false;
        form->btnDelTypeGoods->click();
        QCOMPARE(form->CodeItems(TCodeList::GoodsType).size(), 4);
        dialogs->answers << true;
        form->btnDelTypeGoods->click();
        QCOMPARE(form->CodeItems(TCodeList::GoodsType).size(), 3);
        QCOMPARE(form->CodeItems(TCodeList::GoodsType)[2].Nazev, QStringLiteral("Lodě"));
        QCOMPARE(form->CodeItems(TCodeList::GoodsType)[2].ID, 3);
    }

    // While the dialog that adds a code is open, the list's "Přidat" (for the goods lists also
    // "Upravit") is disabled; afterwards the buttons are enabled again, saved or cancelled.
    void addButtonsDisabledWhileTheDialogIsOpen_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("saved");
        // The button states seen while the dialog is open, in the order add, edit, delete. The
        // goods lists disable add and edit, the customer types only add.
        QTest::addColumn<QList<bool>>("enabledInside"); // add, edit, delete
        QTest::newRow("goods type, cancelled") << int(TCodeList::GoodsType) << false << QList<bool>{false, false, true};
        QTest::newRow("goods state, saved") << int(TCodeList::GoodsState) << true << QList<bool>{false, false, true};
        QTest::newRow("customer type, cancelled") << int(TCodeList::CustomerType) << false << QList<bool>{false, true, true};
        QTest::newRow("customer type, saved") << int(TCodeList::CustomerType) << true << QList<bool>{false, true, true};
    }

    void addButtonsDisabledWhileTheDialogIsOpen()
    {
        QFETCH(int, list);
        QFETCH(bool, saved);
        QFETCH(QList<bool>, enabledInside);
        const QList<QPushButton *> buttons =
            list == int(TCodeList::GoodsType)    ? QList<QPushButton *>{form->btnAddTypeGoods, form->btnEditTypeGoods, form->btnDelTypeGoods}
            : list == int(TCodeList::GoodsState) ? QList<QPushButton *>{form->btnAddStateGoods, form->btnEditStateGoods, form->btnDelStateGoods}
                                                 : QList<QPushButton *>{form->btnAddTypeCust, form->btnEditTypeCust, form->btnDelTypeCust};
        const int before = form->CodeItems(TCodeList(list)).size();
        QList<bool> seen;
        // Records the three buttons' states from inside the dialog, then types a name and answers
        // as the row says.
        form->RunModal = [&](QDialog &dialog) {
            for (QPushButton *button : buttons)
                seen << button->isEnabled();
            dynamic_cast<TCodeDialog &>(dialog).editTyp->setText(QStringLiteral("Nový"));
            return int(saved ? QDialog::Accepted : QDialog::Rejected);
        };
        buttons.first()->click();
        QCOMPARE(seen, enabledInside);
        // Afterwards all three are enabled, whether the dialog was saved or cancelled.
        for (QPushButton *button : buttons)
            QVERIFY(button->isEnabled());
        // Only a saved dialog adds a code.
        QCOMPARE(form->CodeItems(TCodeList(list)).size(), before + (saved ? 1 : 0));
    }

    void codeDeleteRefused()
    {
        // A good that uses state 1 is added and the lists are reloaded. Deleting that state is
        // refused with one message before any question, and all three states stay.
        ExecChecked(env->connection(), QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV) VALUES (1, 1, 1)"));
        form->LoadCodeLists();
        form->gridZboziStavy->setCurrentCell(0, 0);
        dialogs->answers << true;
        form->btnDelStateGoods->click();
        QVERIFY(dialogs->questions.isEmpty()); // refused before asking
        QCOMPARE(dialogs->texts.size(), 1);
        QVERIFY(dialogs->texts.last().contains(QStringLiteral("stav")));
        QCOMPARE(form->CodeItems(TCodeList::GoodsState).size(), 3);

        // All but one customer type are removed and the lists reloaded. Deleting the last one is
        // refused with a second message.
        ExecChecked(env->connection(), QStringLiteral("DELETE FROM TYPE_CUSTOMER WHERE ID>1"));
        form->LoadCodeLists();
        form->btnDelTypeCust->click();
        QCOMPARE(dialogs->texts.size(), 2);
        QCOMPARE(form->CodeItems(TCodeList::CustomerType).size(), 1);
        // At most one list change is reported for both refusals together.
        QVERIFY(changed.size() <= 1);
    }
};

// Creates the application object and runs every private slot, with init before each and cleanup
// after each.
QTEST_MAIN(TestNastaveni)
#include "tst_nastaveni.moc"
