// The main window: tray states, panels, closing, title, background, help, login at start
// and the language switch, against a real database, offscreen.
#include "fixture.h"
#include "httpserver.h"

#include "app/autostart.h"
#include "app/datamod_main.h"
#include "app/floatpanel.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "app/localisation.h"
#include "shell/main.h"
#include "shell/startup.h"
#include "app/dbcreate.h"
#include "data/datmod_user.h"
#include "online/updater.h"
#include "users/login.h"
#include "goods/goods.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QSqlQuery>
#include <QToolBar>
#include <QtTest>

#include <memory>

// init gives each test function a fresh environment and a fresh dialog recorder, and cleanup
// removes them. makeWindow wires a main window, its data modules and an events panel. The members
// below carry that state between the helpers and the test bodies.
class TestMain : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Queues the answers and file names the program asks for, and records the texts, questions,
    // errors, opened addresses and started processes the tests compare.
    std::unique_ptr<TRecordingDialogs> dialogs;
    std::unique_ptr<TTarnovka> window;
    std::unique_ptr<TFloatingPanel> events;
    // The module is created with the window as parent, so it goes with window.reset(). It is never
    // deleted here directly.
    TDataModule_main *module = nullptr;
    // Counts LoginDialog calls; no login window is shown in its place.
    int loginWindows = 0;
    // Read through the TrayAvailable lambda each time it is called, so a test can set it before or
    // after makeWindow.
    bool trayAvailable = true;

    // A main window with its data modules and an events panel; connected unless asked not to.
    void makeWindow(bool connect = true, const QStringList &arguments = {QStringLiteral("lormen")})
    {
        window = std::make_unique<TTarnovka>(arguments);
        window->TrayAvailable = [this] { return trayAvailable; };
        module = new TDataModule_main(QStringLiteral("lormen"), window.get());
        SetDataModule_main(module);
        module->Pause = [](int) {};
        SetDataModule_user(new TDataModule_user(*module, module));
        events = std::make_unique<TFloatingPanel>();
        events->resize(190, 200);
        // Only the events panel is given to the window; the other three panel slots are null.
        window->SetPanels(nullptr, nullptr, nullptr, events.get());
        window->LoginDialog = [this] { ++loginWindows; };
        // Callbacks registered earlier are cleared so that a language switch reaches only this
        // window, and never one that has already been destroyed.
        ClearJazykWindows();
        RegisterJazyk([this](const QString &file) { window->Jazyk(file); });
        // Applies the current language to the registered window.
        NastavZobrazJazyk();
        if (connect) {
            // Connects to the fixture's database. ConnectRetries starts at zero, so a test can
            // count the attempts.
            Settings.Database.Path = env->databaseDir();
            module->ConnectRetries = 0;
            window->ConnectOpenDB();
            // A failing QVERIFY here returns only from makeWindow. The test is still marked as
            // failed, and the caller goes on.
            QVERIFY(Settings.Database.Connected);
        }
    }

    QString settingsFile() const { return env->settingsFile(); }

    // Callbacks are cleared first so none reaches a dead window. The panel goes before the window,
    // and the global module pointer is cleared because the module dies with the window.
    void closeWindow()
    {
        ClearJazykWindows();
        events.reset();
        window.reset();
        SetDataModule_main(nullptr);
    }

    // A backup of the fixture's database made with the real gbak.
    QString makeBackup()
    {
        const QString backup = env->home() + QStringLiteral("záloha.fbk");
        // gbak is run directly through RunAndWait, so no dialog or recorder is involved.
        const auto run = TDataModule_main::RunAndWait(TDataModule_main::GbakPath(),
                                                      TDataModule_main::BackupArguments(env->databaseFile(), backup));
        // qFatal stops the whole run, because every later check would rest on a backup that does
        // not exist.
        if (run.ExitCode != 0)
            qFatal("backup failed: %s", qPrintable(run.Output));
        return backup;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        env->installLanguages();
        dialogs = std::make_unique<TRecordingDialogs>();
        loginWindows = 0;
        trayAvailable = true;
        // Each test starts with no user logged in.
        Settings.User = TUser();
    }

    void cleanup()
    {
        closeWindow();
        dialogs.reset();
        env.reset();
    }

    // Only "-m" as the first argument after the program name starts in the tray. "-M", "-mx", and
    // "-m" in second place do not.
    void trayStartArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("tray");
        QTest::newRow("none") << QStringList{"lormen"} << false;
        QTest::newRow("-m") << QStringList{"lormen", "-m"} << true;
        QTest::newRow("-M") << QStringList{"lormen", "-M"} << false;
        QTest::newRow("-m second") << QStringList{"lormen", "x", "-m"} << false;
        QTest::newRow("-mx") << QStringList{"lormen", "-mx"} << false;
    }

    void trayStartArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, tray);
        QCOMPARE(IsTrayStart(arguments), tray);
        makeWindow(false, arguments);
        QCOMPARE(Settings.TrayState, tray ? QStringLiteral("hide") : QStringLiteral("show"));
        // The tray menu's panel switch is visible only when the program starts hidden in the tray.
        QCOMPARE(window->Zobrazovatpaneludlost1->isVisible(), tray);
    }

    void hidingAndShowingThroughTheTray()
    {
        makeWindow();
        window->show();
        // PanelEvents means the events panel stays shown while the window is hidden in the tray.
        Settings.PanelEvents = true;

        // Hiding with the toolbar button: the events panel stays on screen.
        window->btnMinimalizedClick();
        QCOMPARE(Settings.TrayState, QStringLiteral("hide"));
        QVERIFY(!window->isVisible());
        QVERIFY(events->isVisible());
        // The tray item N11 offers opening while the window is hidden, and hiding while it is
        // shown.
        QCOMPARE(window->N11->text(), LanguageString.popOpenSW);
        QVERIFY(window->Zobrazovatpaneludlost1->isVisible());
        QVERIFY(window->Zobrazovatpaneludlost1->isChecked());

        // Closing it by hand in the tray switches the tray panel off.
        events->close();
        QVERIFY(!Settings.PanelEvents);
        QVERIFY(!window->Zobrazovatpaneludlost1->isChecked());

        // The tray menu's switch brings it back and on.
        window->Zobrazovatpaneludlost1->setChecked(true);
        window->Zobrazovatpaneludlost1Click();
        QVERIFY(Settings.PanelEvents);
        QVERIFY(events->isVisible());
        QCOMPARE(Settings.TrayState, QStringLiteral("hide"));

        // Opening from the tray: the panel closes unless it was shown in the window too.
        Settings.EventsPanel.Visible = false;
        window->N11Click();
        QCOMPARE(Settings.TrayState, QStringLiteral("show"));
        QVERIFY(window->isVisible());
        QVERIFY(!events->isVisible());
        QCOMPARE(window->N11->text(), LanguageString.popHideSW);
        QVERIFY(!window->Zobrazovatpaneludlost1->isVisible());
        QVERIFY(Settings.PanelEvents); // re-opening is not a user's close

        // Hiding through the tray menu ends as the toolbar button does.
        window->N11Click();
        QCOMPARE(Settings.TrayState, QStringLiteral("hide"));
        QVERIFY(events->isVisible());

        // While shown, closing the panel only records it as hidden.
        window->N11Click();
        // The window is shown again, then the events panel is opened from the Windows menu.
        window->mnuWindowsViewEventsClick();
        QVERIFY(events->isVisible());
        QVERIFY(Settings.EventsPanel.Visible);
        events->close();
        QVERIFY(!window->mnuWindowsViewEvents->isChecked());
        QVERIFY(!Settings.EventsPanel.Visible);
        QVERIFY(Settings.PanelEvents);
    }

    void panelsPlacedOnlyOnFirstShowing()
    {
        // Set again after makeWindow, so the first showing uses 300,50 whatever the setup left in
        // Settings.
        Settings.EventsPanel = {true, 300, 50};
        makeWindow();
        Settings.EventsPanel = {true, 300, 50};
        window->show();
        QCOMPARE(events->geometry().topLeft(), QPoint(300, 50));
        QVERIFY(events->isVisible());
        QVERIFY(window->mnuWindowsViewEvents->isChecked());
        // Once the panel has been moved by hand, hiding and reopening through the tray must leave
        // it there instead of placing it at 300,50 again.
        events->move(400, 300);
        const QPoint moved = events->geometry().topLeft();
        window->btnMinimalizedClick();
        window->N11Click();
        QCOMPARE(events->geometry().topLeft(), moved);
    }

    // A panel never covers a modal dialog: it steps aside while one is open and comes back
    // after, unless it was closed meanwhile; saving the settings meanwhile keeps it as shown.
    void panelsStepAsideForModalDialogs()
    {
        makeWindow();
        Settings.EventsPanel = {true, 300, 50};
        window->show();
        QVERIFY(events->isVisible());

        bool hiddenDuringDialog = false, showingDuringDialog = false;
        // A zero-delay timer fires inside dialog.exec(), so the checks run while the dialog is
        // modal. Closing the active modal widget ends that exec.
        QTimer::singleShot(0, window.get(), [&] {
            hiddenDuringDialog = !events->isVisible();
            showingDuringDialog = events->Showing();
            window->SaveSettings();
            QApplication::activeModalWidget()->close();
        });
        QDialog dialog(window.get());
        dialog.exec();
        QVERIFY(hiddenDuringDialog);
        QVERIFY(showingDuringDialog);
        QVERIFY(TIniFile(settingsFile()).ReadBoolT("panelEvents", "Visible"));
        QVERIFY(events->isVisible());
        QCOMPARE(events->geometry().topLeft(), QPoint(300, 50));

        // Closed by the program while the dialog was open: it stays closed.
        QTimer::singleShot(0, window.get(), [&] {
            events->close();
            QApplication::activeModalWidget()->close();
        });
        QDialog second(window.get());
        second.exec();
        QVERIFY(!events->isVisible());
        QVERIFY(!window->mnuWindowsViewEvents->isChecked());
    }

    void disconnectedFirstShowLeavesPanelsHidden()
    {
        // Without a connection, the first showing opens no panel, disables the menu item and asks
        // for no login.
        makeWindow(false);
        window->show();
        QVERIFY(!events->isVisible());
        QVERIFY(!window->mnuWindowsViewEvents->isChecked());
        QVERIFY(!window->mnuWindowsViewEvents->isEnabled());
        QCOMPARE(loginWindows, 0);
    }

    void closingWithAutomaticBackups_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected") << true;
        QTest::newRow("disconnected") << false;
    }

    void closingWithAutomaticBackups()
    {
        QFETCH(bool, connected);
        makeWindow(connected);
        Settings.Database.AutoBackups = true;
        Settings.Database.AutoDelBackups = false;
        dialogs->startForReal = true;
        // FormClose always writes the settings file. With a connection it also starts one
        // automatic backup; without one it starts nothing.
        window->FormClose();
        const QString dir = env->home() + QStringLiteral("backups");
        QCOMPARE(QFileInfo::exists(settingsFile()), true);
        if (!connected) {
            QVERIFY(!QFileInfo::exists(dir));
            QVERIFY(dialogs->started.isEmpty());
            return;
        }
        QCOMPARE(dialogs->started.size(), 1);
        // The backup file name is the last argument of the started process, a_ followed by 8
        // digits, an underscore and 6 digits, as in a_05012008_143005.fbk.
        const QString backup = dialogs->started[0].last();
        QVERIFY2(QRegularExpression(QStringLiteral("/backups/a_\\d{8}_\\d{6}\\.fbk$")).match(backup).hasMatch(),
                 qPrintable(backup));
        // The backup really runs, so its file is polled for up to 30 seconds until it has content.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(backup).size() > 0, 30000);
        QCOMPARE(QDir(dir).entryList({QStringLiteral("a_*.fbk")}).size(), 1);
    }

    void backupAndRestoreCommands()
    {
        makeWindow();
        // ".fbk" is always added to the chosen name.
        dialogs->fileNames << env->home() + "data" << env->home() + "data.fbk";
        window->mnuDataBackupClick();
        window->mnuDataBackupClick();
        QCOMPARE(dialogs->started.size(), 2);
        QCOMPARE(dialogs->started[0].last(), env->home() + "data.fbk");
        QCOMPARE(dialogs->started[1].last(), env->home() + "data.fbk.fbk");
        // A restore the user does not confirm changes nothing.
        dialogs->fileNames << env->home() + "data.fbk";
        dialogs->answers << false;
        // Restoring is an administrator's command.
        Settings.User = {QStringLiteral("admin"), 1};
        window->mnuDataRestoreClick();
        // The answer queued as false declines the restore, so only the confirmation question is
        // asked and the connection stays.
        QCOMPARE(dialogs->questions, QStringList{LanguageString.STR_RESTOREDB_TEXT});
        QVERIFY(Settings.Database.Connected);
        // The file choosers offer backups in the program's language.
        QCOMPARE(dialogs->fileFilters, QStringList(3, QStringLiteral("Záloha databáze (*.fbk)")));
        // A remote database is refused at once.
        Settings.Database.Kind = QStringLiteral("Remote");
        dialogs->texts.clear();
        window->mnuDataBackupClick();
        window->mnuDataRestoreClick();
        QCOMPARE(dialogs->texts, (QStringList{LanguageString.STR_BACKUP_ONLYLOCALDB, LanguageString.STR_RESTORE_ONLYLOCALDB}));
        QCOMPARE(dialogs->started.size(), 2);
    }

    // A missing database is created only at the program's own place: kind Local at db/, or an
    // empty kind and path on a first start. LocalOther, or Local pointing elsewhere, must not be
    // created.
    void missingDatabaseElsewhereIsNotCreated_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<bool>("created");
        QTest::newRow("own database") << "Local" << "db/" << true;
        QTest::newRow("first start") << "" << "" << true;
        QTest::newRow("share not mounted") << "LocalOther" << "mnt/share/" << false;
        QTest::newRow("stale local path") << "Local" << "old/db/" << false;
    }

    void missingDatabaseElsewhereIsNotCreated()
    {
        QFETCH(QString, kind);
        QFETCH(QString, directory);
        QFETCH(bool, created);
        // The fixture's database file is removed, so every row starts with none.
        QVERIFY(QFile::remove(env->databaseFile()));
        makeWindow(false);
        Settings.Database.Kind = kind;
        // An empty directory leaves Path empty, as on a first start.
        Settings.Database.Path = directory.isEmpty() ? QString() : env->home() + directory;
        module->ConnectRetries = 0;
        window->ConnectOpenDB();
        QCOMPARE(Settings.Database.Connected, created);
        QCOMPARE(QFileInfo::exists(TDataModule_main::DatabaseFile(Settings.Database.Path)), created);
        if (created) {
            QVERIFY(dialogs->texts.isEmpty());
            return;
        }
        // Every attempt made, then the message; nothing made at the missing place.
        QCOMPARE(module->ConnectRetries, TDataModule_main::MaxConnectAttempts);
        QCOMPARE(dialogs->texts, QStringList{LanguageString.STR_DB_NOTCONNECT});
        QVERIFY(dialogs->errors.isEmpty());
        // section('/', 0, 0) takes the first path component, for example "mnt" from "mnt/share/",
        // so not even the top folder may have been made.
        QVERIFY(!QFileInfo::exists(env->home() + directory.section('/', 0, 0)));
        QVERIFY(!QFileInfo::exists(env->databaseFile()));
    }

    void restoreCommandCanBeCancelled()
    {
        makeWindow();
        const QString backup = makeBackup();
        // A gbak that never ends: only the cancel button ends the wait.
        QFile gbak(env->home() + QStringLiteral("gbak"));
        QVERIFY(gbak.open(QIODevice::WriteOnly));
        // The script replaces itself with a 600-second sleep, so the restore can end only through
        // cancelling.
        gbak.write("#!/bin/sh\nexec sleep 600\n");
        gbak.close();
        gbak.setPermissions(gbak.permissions() | QFileDevice::ExeOwner);
        QString button;
        QTimer clicker;
        // Every 50 ms the timer looks for the window's progress dialog and clicks its first push
        // button once that button is visible, recording the button's text.
        connect(&clicker, &QTimer::timeout, this, [&] {
            auto *progress = window->findChild<QProgressDialog *>();
            auto *cancel = progress ? progress->findChild<QPushButton *>() : nullptr;
            if (cancel && cancel->isVisible()) {
                button = cancel->text();
                cancel->click();
            }
        });
        clicker.start(50);
        dialogs->fileNames << backup;
        dialogs->answers << true;
        // Restoring is an administrator's command.
        Settings.User = {QStringLiteral("admin"), 1};
        window->mnuDataRestoreClick();
        clicker.stop();
        QCOMPARE(button, LanguageString.btnStorno);
        QVERIFY(!button.isEmpty());
        QCOMPARE(dialogs->texts, (QStringList{LanguageString.STR_RESTOREDB_INFO, LanguageString.STR_RESTORE_CANCELLED}));
        QVERIFY(Settings.Database.Connected);
        QVERIFY(window->mnuDataBackup->isEnabled());
        // A cancelled restore leaves no .restore file beside the database, and backups stay
        // enabled.
        QVERIFY(!QFileInfo::exists(env->databaseFile() + QStringLiteral(".restore")));
    }

    void restoreCommandBringsBackAMissingDatabase()
    {
        // The database was kept elsewhere, and that file is gone: the start is left disconnected.
        const QString backup = makeBackup();
        const QString other = env->home() + QStringLiteral("jinde/");
        QVERIFY(QDir().mkpath(other));
        makeWindow(false);
        Settings.Database.Kind = QStringLiteral("LocalOther");
        Settings.Database.Path = other;
        module->ConnectRetries = 0;
        window->ConnectOpenDB();
        QVERIFY(!Settings.Database.Connected);
        QVERIFY(!QFileInfo::exists(other + QStringLiteral("TARN07.GDB")));

        // Restoring from the backup puts the database back and connects to it; the progress
        // window is gone by the time the result is told.
        struct TWatchingDialogs : TRecordingDialogs
        {
            QStringList progressShown;
            // Records a text only when it is shown while a visible progress dialog is the active
            // modal widget. The list must stay empty, so the result is told after the progress
            // window has closed.
            void ShowText(const QString &text) override
            {
                const auto *progress = QApplication::activeModalWidget();
                if (qobject_cast<const QProgressDialog *>(progress) && progress->isVisible())
                    progressShown << text;
                TRecordingDialogs::ShowText(text);
            }
        };
        // The old recorder is destroyed before the watching one is created.
        dialogs.reset();
        auto *watching = new TWatchingDialogs;
        dialogs.reset(watching);
        dialogs->fileNames << backup;
        dialogs->answers << true;
        // Restoring is an administrator's command.
        Settings.User = {QStringLiteral("admin"), 1};
        window->mnuDataRestoreClick();
        QCOMPARE(dialogs->texts, (QStringList{LanguageString.STR_RESTOREDB_INFO, LanguageString.STR_WAS_RESTORE}));
        QCOMPARE(watching->progressShown, QStringList());
        QVERIFY(QFileInfo::exists(other + QStringLiteral("TARN07.GDB")));
        QVERIFY(Settings.Database.Connected);
        // The whole text in the tip; the panel shows as much of it as fits.
        const QString state = LanguageString.STR_CONNECT_DB_ON + ' ' + other + QStringLiteral("TARN07.GDB");
        // The tooltip holds the full status text. The label may shorten it, but it must end with
        // the file name and fit within the label's maximum width.
        QCOMPARE(window->StatusPanel[0]->toolTip(), state);
        const QLabel *panel = window->StatusPanel[0];
        QVERIFY(panel->text().endsWith(QStringLiteral("TARN07.GDB")));
        QVERIFY(panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->maximumWidth());
        QSqlQuery users(module->IBDatabase1());
        QVERIFY(users.exec(QStringLiteral("SELECT COUNT(*) FROM USERS")) && users.next());
        // The restored USERS table has exactly one row, the one from the backup.
        QCOMPARE(users.value(0).toInt(), 1);
    }

    void engineFailureIsToldInTheLanguage()
    {
        makeWindow(false);
        QVERIFY(!LanguageString.STR_FIREBIRD_FAILED.isEmpty());
        // A file where the engine's directory should be: it cannot be made (whoever runs this).
        QFile blocker(env->home() + QStringLiteral("firebird"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!PrepareDatabaseEngine());
        QCOMPARE(dialogs->errors, QStringList{LanguageString.STR_FIREBIRD_FAILED});
        QCOMPARE(dialogs->errorDetails, QStringList{env->home() + QStringLiteral("firebird")});
    }

    void programStart_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("panelEvents");
        QTest::addColumn<bool>("trayAvailable");
        QTest::newRow("normal") << false << true << true;
        QTest::newRow("tray with events panel") << true << true << true;
        QTest::newRow("tray without events panel") << true << false << true;
        // Without a notification area "-m" starts minimised: never invisible for good.
        QTest::newRow("-m without a notification area") << true << true << false;
    }

    void programStart()
    {
        QFETCH(bool, tray);
        QFETCH(bool, panelEvents);
        QFETCH(bool, trayAvailable);
        // The stored panel place 321,123 is what a tray start must apply to the events panel.
        env->writeSettings(QStringLiteral("[Application]\nPanelEvents=%1\n[panelEvents]\nLeft=321\nTop=123\n")
                               .arg(panelEvents ? "True" : "False").toUtf8());
        TProgram program(tray ? QStringList{"lormen", "-m"} : QStringList{"lormen"});
        program.Create();
        program.Tarnovka->TrayAvailable = [trayAvailable] { return trayAvailable; };
        // The start-up picture exists only when the program does not start in the tray.
        QCOMPARE(program.Screen != nullptr, !tray);
        QElapsedTimer clock;
        clock.start();
        // The argument is the picture's minimum time in milliseconds: 300 for a normal start, 0
        // for a tray start.
        QVERIFY(program.Start(tray ? 0 : 300));
        if (!tray)
            QVERIFY(clock.elapsed() >= 300); // the start-up picture stays its minimum time
        QVERIFY(Settings.Database.Connected);
        QVERIFY(!program.Screen);
        // Without a notification area, a tray start shows the window minimised, and the tray state
        // stays "show".
        if (!trayAvailable) {
            QVERIFY(program.Tarnovka->isVisible());
            QVERIFY(program.Tarnovka->isMinimized());
            QCOMPARE(Settings.TrayState, QStringLiteral("show"));
            return;
        }
        QCOMPARE(program.Tarnovka->isVisible(), !tray);
        QCOMPARE(Settings.TrayState, tray ? QStringLiteral("hide") : QStringLiteral("show"));
        if (tray) {
            QCOMPARE(program.PanelEvents->isVisible(), panelEvents);
            QCOMPARE(program.PanelEvents->geometry().topLeft(), QPoint(321, 123));
        }
    }

    // The login window asked for at start-up opens over the main window already on screen,
    // before the update check; logging in there keeps the version in the title.
    void loginWindowAtStart()
    {
        TTestHttpServer server;
        QVERIFY(server.start());
        env->writeSettings("[UsersSettings]\nViewLogScreen=True\n[Update]\nAutoDownloadMessages=True\nServer="
                           + server.address().toUtf8() + "\n");
        TProgram program({QStringLiteral("lormen")});
        program.Create();
        QStringList order;
        // Replaces the login window. It records whether the main window is already visible and
        // whether an updater exists at that moment, then logs in as admin and refreshes the title.
        program.Tarnovka->LoginDialog = [&] {
            const QWindow *shown = program.Tarnovka->windowHandle();
            order << (shown && shown->isVisible() ? QStringLiteral("login over window") : QStringLiteral("login alone"));
            if (program.Tarnovka->Updater)
                order << QStringLiteral("updater");
            LogIn(1, QStringLiteral("admin"));
            program.Tarnovka->ShowTitle();
        };
        QVERIFY(program.Start(0));
        // The updater is recorded after Start returns, so the expected order shows it came after
        // the login.
        if (program.Tarnovka->Updater)
            order << QStringLiteral("updater");
        QCoreApplication::processEvents();
        QCOMPARE(order, (QStringList{"login over window", "updater"}));
        QVERIFY2(program.Tarnovka->windowTitle().startsWith(QStringLiteral("Lormen 1.0 [admin]")),
                 qPrintable(program.Tarnovka->windowTitle()));
        Settings.User = {};
    }

    // A first start in a program directory without a settings file leaves the error log empty.
    void firstStartLogsNothing()
    {
        QVERIFY(!QFile::exists(settingsFile()));
        TProgram program({QStringLiteral("lormen")});
        program.Create();
        QVERIFY(program.Start(0));
        QVERIFY(Settings.Database.Connected);
        QCOMPARE(Settings.Language, QStringLiteral("czech.ini"));
        QFile log(env->home() + QStringLiteral("bug.log"));
        // The log may not exist at all. If it does, it must be empty.
        if (log.open(QIODevice::ReadOnly))
            QVERIFY2(log.size() == 0, log.readAll().constData());
    }

    // The start opens the updater with the jobs the settings switch on, beside the program's
    // windows: the start does not wait for the server, the jobs run in the program's event loop
    // and the window closes itself; an update it starts ends the program. The goods reminder
    // counts the downloaded messages.
    void programStartUpdater_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("download");
        QTest::newRow("both off") << "False" << "False";
        QTest::newRow("messages only") << "False" << "True";
        QTest::newRow("version only") << "True" << "False";
    }
    void programStartUpdater()
    {
        QFETCH(QString, check);
        QFETCH(QString, download);
        TTestHttpServer server;
        QVERIFY(server.start());
        server.put("/update/currversion.txt", "1.0");
        // Zero messages on the server, so the one message placed below is the only one counted.
        server.put("/update/messages/filelist.txt", "[count]\ncount=0\n");
        env->writeSettings(QStringLiteral("[Update]\nAutoCheckVersion=%1\nAutoDownloadMessages=%2\nServer=%3\n")
                               .arg(check, download, server.address()).toUtf8());
        QDir().mkpath(env->home() + "messages");
        QFile message(env->home() + "messages/1.mes");
        QVERIFY(message.open(QIODevice::WriteOnly));
        // A single message file in the program directory's messages folder; the goods reminder
        // must count it as one.
        message.write("czech.ini\nFalse\nSubject\n1.1.2027\n-\nBody\n");
        message.close();
        TProgram program({"lormen"});
        program.Create();
        int modalUpdaters = 0;
        // Counts modal updater windows. It must stay zero, because while the updater started at
        // launch is working, the menu items only bring that window forward.
        program.Tarnovka->UpdaterDialog = [&](bool, bool) {
            ++modalUpdaters;
            return false;
        };
        QVERIFY(program.Start(0));
        QVERIFY(program.Tarnovka->frmGoods->NewMessageCount);
        QCOMPARE(program.Tarnovka->frmGoods->NewMessageCount(), 1);
        QVERIFY(program.Tarnovka->frmGoods->ShowMessages);
        const QPointer<Tfrm_updater> updater = program.Tarnovka->Updater;
        if (check == "False" && download == "False") {
            QVERIFY(!updater);
            return;
        }
        QVERIFY(updater);
        QVERIFY(updater->isVisible());
        QVERIFY(!updater->isModal());
        QCOMPARE(updater->CheckVersion, check == "True");
        QCOMPARE(updater->DownloadMessages, download == "True");
        QVERIFY(updater->EndApplication);
        // No request has reached the server by the time Start returns, so the start did not wait
        // for the updater.
        QVERIFY(server.requests.isEmpty()); // the start did not wait for it
        // While it works, the menu items bring it up instead of opening another.
        program.Tarnovka->mnuDataAktualizaceSW->trigger();
        program.Tarnovka->mnuDataZpravyAkt->trigger();
        QCOMPARE(modalUpdaters, 0);
        // The QPointer becomes null when the updater closes itself, which is polled for up to 30
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!updater, 30000);
        // In both rows that start an updater, the first request is the version file.
        QCOMPARE(server.requests.value(0), QStringLiteral("/update/currversion.txt"));
        QCOMPARE(dialogs->texts.size(), 1); // no new version, or no new messages
    }

    // Without a notification area every way of hiding only minimises: the program stays
    // reachable from the task bar.
    void withoutATrayNothingIsHiddenForGood()
    {
        // Set before makeWindow, so the window sees no notification area from the start.
        trayAvailable = false;
        makeWindow();
        window->show();
        Settings.PanelEvents = true;
        window->btnMinimalizedClick();
        QVERIFY(window->isVisible());
        QVERIFY(window->isMinimized());
        QCOMPARE(Settings.TrayState, QStringLiteral("show"));
        window->showNormal();
        window->N11Click();
        QVERIFY(window->isVisible());
        QVERIFY(window->isMinimized());
        window->showNormal();
        window->HideApplication();
        QVERIFY(window->isVisible());
        QVERIFY(!window->HiddenInTray());
    }

    // The main window and a panel reopen exactly where they were left, restart after restart
    // (the window frame must not move them).
    void placesSurviveRestarts()
    {
        env->writeSettings("[Application]\nPanelEvents=True\n[panelEvents]\nVisible=True\nLeft=391\nTop=171\n"
                           "[MainForm]\nWindowState=wsNormal\nLeft=40\nTop=30\nWidth=500\nHeight=400\n");
        // Three rounds of show, save and close. Any offset the frame added on a round would be
        // stored and show up on the next.
        for (int restart = 0; restart < 3; ++restart) {
            makeWindow();
            window->show();
            QCOMPARE(events->geometry().topLeft(), QPoint(391, 171));
            QCOMPARE(window->geometry(), QRect(40, 30, 500, 400));
            window->SaveSettings();
            closeWindow();
        }
        const TIniFile ini(settingsFile());
        QCOMPARE(ini.ReadInteger("panelEvents", "Left", 0), 391);
        QCOMPARE(ini.ReadInteger("panelEvents", "Top", 0), 171);
        QCOMPARE(ini.ReadInteger("MainForm", "Left", 0), 40);
    }

    // Stored places and sizes that no screen can show come back onto the screen.
    void absurdGeometryIsKeptOnTheScreen()
    {
        // Places far off screen and sizes at the largest int value, for both the panel and the
        // main window.
        env->writeSettings("[Application]\nPanelEvents=True\n[panelEvents]\nVisible=True\nLeft=-99999\nTop=-99999\n"
                           "[MainForm]\nWindowState=wsNormal\nLeft=5000\nTop=20\nWidth=2147483647\nHeight=2147483647\n");
        makeWindow();
        window->show();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // On the screen and no larger than it (a window frame may add its few pixels).
        QVERIFY(screen.contains(window->geometry().topLeft()));
        QVERIFY(window->width() <= screen.width() && window->height() <= screen.height());
        QVERIFY(screen.contains(events->geometry()));
        // A panel stored off screen falls back to the default place in TPanelState.
        const TPanelState defaults;
        QCOMPARE(events->geometry().topLeft(), QPoint(defaults.Left, defaults.Top));
    }

    // "Arrange minimised" lines up only the minimised child windows.
    void arrangeMinimizedLeavesOtherWindows()
    {
        makeWindow(false);
        window->resize(700, 500);
        window->show();
        QMdiSubWindow *normal = window->mdiArea->addSubWindow(new QWidget);
        QMdiSubWindow *minimised = window->mdiArea->addSubWindow(new QWidget);
        normal->setGeometry(50, 40, 300, 200);
        normal->show();
        minimised->setGeometry(200, 100, 300, 200);
        minimised->show();
        minimised->showMinimized();
        const QRect before = normal->geometry();
        window->mnuWindowsArrange->trigger();
        QCOMPARE(normal->geometry(), before);
        QVERIFY(!normal->isMinimized());
        const QRect area = window->mdiArea->viewport()->rect();
        // The minimised child ends at the viewport's bottom-left corner, and the normal child
        // keeps its geometry.
        QCOMPARE(minimised->geometry().left(), area.left());
        QCOMPARE(minimised->geometry().bottom(), area.bottom());
    }

    void automaticBackupName()
    {
        // The name is a_ followed by ddMMyyyy, an underscore and HHmmss: 5 January 2008 at
        // 14:30:05 gives a_05012008_143005.fbk.
        QCOMPARE(TTarnovka::AutomaticBackupName(QDateTime(QDate(2008, 1, 5), QTime(14, 30, 5))),
                 QStringLiteral("a_05012008_143005.fbk"));
    }

    void trayEndItemSkipsSaving()
    {
        makeWindow();
        QVERIFY(!QFileInfo::exists(settingsFile()));
        Settings.Database.AutoBackups = true;
        // The tray's end item closes without writing settings, starting a backup or asking
        // anything, even with automatic backups on.
        window->Koecn1Click();
        QVERIFY(!QFileInfo::exists(settingsFile()));
        QVERIFY(dialogs->started.isEmpty());
        QVERIFY(dialogs->questions.isEmpty());
    }

    void exitAsksFirst()
    {
        makeWindow(false);
        window->show();
        // The first answer, false, keeps the window open and unsaved. The second, true, closes it
        // and writes the settings.
        dialogs->answers << false;
        window->btnAppCloseClick();
        QVERIFY(window->isVisible());
        QVERIFY(!QFileInfo::exists(settingsFile()));
        dialogs->answers << true;
        window->btnAppCloseClick();
        QVERIFY(!window->isVisible());
        QVERIFY(QFileInfo::exists(settingsFile()));
        QCOMPARE(dialogs->questions.size(), 2);
    }

    void titleWithAndWithoutUser()
    {
        makeWindow(false);
        Settings.Version = QStringLiteral("1.0");
        window->ShowTitle();
        QCOMPARE(window->windowTitle(), QStringLiteral("Lormen 1.0"));
        Settings.User = {QStringLiteral("admin"), 1};
        window->ShowTitle();
        QCOMPARE(window->windowTitle(), QStringLiteral("Lormen 1.0 [admin]"));
        Settings.User = {};
    }

    // The stored "start with the system" and the settings dialog's box follow the autostart
    // entry: a first start (no settings, no entry) stores False; an entry made earlier reads True.
    void startWithTheSystemFollowsTheEntry()
    {
        QTemporaryDir config;
        const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
        // XDG_CONFIG_HOME points at a temporary directory, so the autostart entry is written there
        // instead of the user's own configuration.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        makeWindow(false);
        QVERIFY(!Settings.AutoRun);
        WriteSettings();
        QCOMPARE(TIniFile(settingsFile()).ReadString("Application", "AutoRun", ""), QStringLiteral("False"));
        closeWindow();

        env->writeSettings("[Application]\nAutoRun=False\n");
        // The settings say False, but an autostart entry exists, so the window must read AutoRun
        // as true.
        QVERIFY(SetAutostart(true, QStringLiteral("/usr/bin/lormen")));
        makeWindow(false);
        const bool entryRead = Settings.AutoRun;
        // The variable is restored before the QVERIFY below, because a failing QVERIFY returns at
        // once and would leave it changed.
        if (wasSet)
            qputenv("XDG_CONFIG_HOME", previous);
        else
            qunsetenv("XDG_CONFIG_HOME");
        QVERIFY(entryRead);
    }

    void vanishedBackgroundSwitchesOff()
    {
        makeWindow(false);
        const QString picture = env->home() + QStringLiteral("pozadí.png");
        QImage(40, 30, QImage::Format_RGB32).save(picture);
        Settings.Background.Show = true;
        Settings.Background.Path = picture;
        window->showBackground();
        QVERIFY(window->mdiArea->HasPicture());
        // Once the picture file is gone, the next call must drop the picture, switch the
        // background off and clear its path.
        QFile::remove(picture);
        window->showBackground();
        QVERIFY(!window->mdiArea->HasPicture());
        QVERIFY(!Settings.Background.Show);
        QVERIFY(Settings.Background.Path.isEmpty());
    }

    void helpAddressGetsTheTitle()
    {
        makeWindow(false);
        Settings.User = {QStringLiteral("eva"), 2};
        window->ShowTitle();
        // %s in the address is replaced with the window title, including the user name in
        // brackets.
        QCOMPARE(window->HelpAddress(QStringLiteral("https://example.org/bug?v=%s")),
                 QStringLiteral("https://example.org/bug?v=Lormen 1.0 [eva]"));
        window->mnuHlpBug->trigger();
        QCOMPARE(dialogs->opened, QStringList{window->HelpAddress(LanguageString.STR_MAIN_BUG)});
        Settings.User = {};
    }

    void automaticLoginAtShow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("viewLogScreen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("windows");
        // Only an exact name and id log in automatically. "Admin" is refused and, with
        // ViewLogScreen on, the login window opens once. A wrong id with ViewLogScreen off logs
        // nobody in and opens nothing.
        QTest::newRow("exact") << "admin" << 1 << true << "Lormen 1.0 [admin]" << 0;
        QTest::newRow("wrong case") << "Admin" << 1 << true << "Lormen 1.0" << 1;
        QTest::newRow("wrong id") << "admin" << 2 << false << "Lormen 1.0" << 0;
    }

    void automaticLoginAtShow()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        QFETCH(bool, viewLogScreen);
        QFETCH(QString, title);
        QFETCH(int, windows);
        makeWindow();
        Settings.Users.AutoLoginName = name;
        Settings.Users.AutoLoginId = id;
        Settings.Users.ViewLogScreen = viewLogScreen;
        window->show();
        // Lets whatever show queued run before the title and the login count are checked.
        QCoreApplication::processEvents();
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(loginWindows, windows);
        const bool in = Settings.User.Id > 0;
        // Log-in and log-out are enabled opposite to each other, depending on whether a user is
        // logged in.
        QCOMPARE(window->Prihlas->isEnabled(), !in);
        QCOMPARE(window->Odhlas->isEnabled(), in);
        Settings.User = {};
    }

    void languageSwitchChangesTextsAtOnce()
    {
        makeWindow(false);
        QCOMPARE(Settings.Language, QStringLiteral("czech.ini"));
        QCOMPARE(window->btnAppClose->text(), QStringLiteral("Konec"));
        QCOMPARE(LanguageString.Month[0], QStringLiteral("Leden"));
        Settings.Language = QStringLiteral("english.ini");
        // Changing Settings.Language and calling NastavZobrazJazyk updates the registered window's
        // texts and the month names without reopening anything.
        const QList<TLanguageItem> items = NastavZobrazJazyk();
        QCOMPARE(window->btnAppClose->text(), QStringLiteral("Exit"));
        QCOMPARE(window->mnuHlp->title(), QStringLiteral("&Help"));
        QCOMPARE(LanguageString.Month[0], QStringLiteral("January"));
        QCOMPARE(items.size(), 2);
        for (const TLanguageItem &item : items) {
            QCOMPARE(item.Current, item.FileName == QLatin1String("english.ini"));
            QVERIFY(!item.Icon.isNull());
        }
    }

    void brokenOrMissingLanguageFiles()
    {
        makeWindow(false);
        // A file without a key and without months.
        QFile partial(env->home() + QStringLiteral("lng/partial.ini"));
        QVERIFY(partial.open(QIODevice::WriteOnly));
        partial.write("[frmMain]\ntbClose=Zavřít\n");
        partial.close();
        Settings.Language = QStringLiteral("partial.ini");
        NastavZobrazJazyk();
        QCOMPARE(window->btnAppClose->text(), QStringLiteral("Zavřít"));
        // A key the file lacks gives an empty text and an empty tooltip.
        QCOMPARE(window->btnReload->text(), QString());
        QCOMPARE(window->btnReload->toolTip(), QString());
        // Without month names, each month is shown as its number, from "1" to "12".
        for (int i = 0; i < 12; ++i)
            QCOMPARE(LanguageString.Month[i], QString::number(i + 1));

        // A file that is not there falls back to English.
        Settings.Language = QStringLiteral("klingon.ini");
        NastavZobrazJazyk();
        QCOMPARE(Settings.Language, QStringLiteral("english.ini"));
        QCOMPARE(window->btnAppClose->text(), QStringLiteral("Exit"));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestMain)
#include "tst_main.moc"
