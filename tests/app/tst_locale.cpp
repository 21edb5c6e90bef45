// A program directory with Czech letters under a locale that is not UTF-8 (CTest runs this
// test with LANG=C and LC_ALL=C): the database is created, opened, listened to, backed up
// and restored there, as on a first start.
#include "fixture.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/paths.h"
#include "shell/startup.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <langinfo.h>
#include <memory>

// The slots share one database, one program directory and one data module. QtTest runs slots in
// declaration order, so the backup slot relies on the connection and the row with ID 1 that the
// first slot leaves behind.
class TestLocale : public QObject
{
    Q_OBJECT

    QTemporaryDir base{QDir::tempPath() + QStringLiteral("/lormen-locale-XXXXXX")};
    // The Czech-named program directory inside base, ending with a slash, as ProgramDir returns
    // it.
    QString home;
    std::unique_ptr<TRecordingDialogs> dialogs;
    std::unique_ptr<TDataModule_main> module;

    // Counts the rows in GOODS, or returns -1 when the query yields no row.
    int goodsCount()
    {
        QSqlQuery query = PrepareQuery(QStringLiteral("SELECT COUNT(*) FROM GOODS"));
        ExecQuery(query);
        return query.next() ? query.value(0).toInt() : -1;
    }

private slots:
    void initTestCase()
    {
        // The test means something only where the locale cannot hold Czech letters.
        const QByteArray codeset = nl_langinfo(CODESET);
        // Under a UTF-8 locale the test fails rather than skips, so running it outside its CTest
        // environment is reported here.
        QVERIFY2(codeset != "UTF-8", codeset.constData());

        // base is a QTemporaryDir, so the directory and everything created in it are removed when
        // the test object is destroyed.
        home = base.path() + QStringLiteral("/Půjčovna žluťoučký kůň/");
        QVERIFY(QDir().mkpath(home));
        // LORMEN_HOME must point ProgramDir at this directory, which the next line checks.
        qputenv("LORMEN_HOME", home.toUtf8());
        QCOMPARE(ProgramDir(), home);
        dialogs = std::make_unique<TRecordingDialogs>();
        // The engine's root inside the Czech directory, as the program makes it.
        QVERIFY(PrepareDatabaseEngine());
        QVERIFY(dialogs->errors.isEmpty());
        // Settings is reset, so Database.Kind and Database.Path are empty, which is the state the
        // first-start slot passes to EnsureLocalDatabase.
        Settings = TSettings();
        module = std::make_unique<TDataModule_main>();
        SetDataModule_main(module.get());
        // Pause becomes a no-op, so any wait the module makes through it returns at once.
        module->Pause = [](int) {};
    }

    void cleanupTestCase()
    {
        // Objects are destroyed in reverse order of creation: the module before the dialogs.
        module.reset();
        dialogs.reset();
        qunsetenv("LORMEN_HOME");
    }

    void firstStartCreatesAndOpensTheDatabase()
    {
        // First start: no kind and no path yet.
        QVERIFY(TDataModule_main::EnsureLocalDatabase(Settings.Database.Kind, Settings.Database.Path));
        QVERIFY(QFileInfo::exists(home + QStringLiteral("db/TARN07.GDB")));
        QVERIFY(ConnectAsProgram(*module));
        QVERIFY(module->ListenerRegistered());
        // One connection attempt is counted: the connection worked the first time.
        QCOMPARE(module->ConnectRetries, 1);

        // The spy is made before the insert commits, so the database event raised by that commit
        // is caught. wait allows up to 10 seconds.
        QSignalSpy events(module.get(), &TDataModule_main::DatabaseEvent);
        {
            TWorkTransaction work(*module);
            QSqlQuery insert = PrepareQuery(QStringLiteral("INSERT INTO GOODS (ID, NAZEV) VALUES (?, ?)"));
            ExecQuery(insert, {1, QStringLiteral("Příliš žluťoučký kůň")});
            work.Commit();
        }
        QVERIFY(events.wait(10000));
        QSqlQuery select = PrepareQuery(QStringLiteral("SELECT NAZEV FROM GOODS WHERE ID = ?"));
        ExecQuery(select, {1});
        QVERIFY(select.next());
        // The Czech text must survive the round trip through the database in the non-UTF-8 locale.
        QCOMPARE(select.value(0).toString(), QStringLiteral("Příliš žluťoučký kůň"));
    }

    void backupAndRestoreWithGbak()
    {
        QVERIFY(Settings.Database.Connected);
        // With startForReal set, the backup actually runs a process, and BackupDatabase returns
        // its pid.
        dialogs->startForReal = true;
        const QString backup = home + QStringLiteral("zálohy/první.fbk");
        QVERIFY(QDir().mkpath(home + QStringLiteral("zálohy")));
        const qint64 pid = module->BackupDatabase(backup, false);
        QVERIFY(pid > 0);
        QVERIFY(WaitForPid(pid));
        QVERIFY(QFileInfo(backup).size() > 0);

        {
            TWorkTransaction work(*module);
            QSqlQuery insert = PrepareQuery(QStringLiteral("INSERT INTO GOODS (ID, NAZEV) VALUES (?, ?)"));
            ExecQuery(insert, {2, QStringLiteral("Úl")});
            work.Commit();
        }
        // Two rows: ID 1 from the first slot, which is in the backup, and ID 2, which is added
        // only after the backup.
        QCOMPARE(goodsCount(), 2);
        // A known text replaces the restore message, so the comparison does not depend on language
        // files.
        LanguageString.STR_WAS_RESTORE = QStringLiteral("Restored");
        QVERIFY2(module->RestoreDatabase(backup), qPrintable(dialogs->texts.join('|')));
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("Restored")});
        QVERIFY(Settings.Database.Connected);
        // Only ID 1 is left after the restore, and the replaced file is kept beside it as
        // TARN07.GDB.before-restore.
        QCOMPARE(goodsCount(), 1);
        QVERIFY(QFileInfo::exists(home + QStringLiteral("db/TARN07.GDB.before-restore")));
    }
};

QTEST_MAIN(TestLocale)
#include "tst_locale.moc"
