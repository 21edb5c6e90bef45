// The connection module against real embedded databases: retries, events, backups,
// the shared routines that ask the database, and text round trips.
#include "fixture.h"

#include "app/datamod_main.h"
#include "app/dbcreate.h"
#include "app/errorlog.h"
#include "app/globalres.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

#include <memory>
#include <utime.h>

namespace {
// Runs a query that yields one number and returns the first column of its first row as an int. A
// statement that fails, or a result with no rows, aborts the whole test run through qFatal instead
// of returning a number.
int count(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        qFatal("count failed: %s", qPrintable(sql));
    return q.value(0).toInt();
}

// The goods names of another database file, read through a connection of their own.
QStringList goodsIn(const QString &file)
{
    QStringList names;
    {
        // A connection name of its own keeps the module's connections untouched. All QSqlDatabase
        // copies live in the inner block, so none is left when removeDatabase runs below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("goodsIn"));
        db.setDatabaseName(file);
        db.setUserName(Settings.Database.User);
        db.setPassword(Settings.Database.Password);
        // Asks for UTF8 text, so Czech names read back compare equal to the QStringLiteral lists
        // in the tests.
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        // If the file cannot be opened, the list stays empty, so a comparison against expected
        // names fails rather than aborting the run.
        if (db.open()) {
            QSqlQuery query(db);
            // Ordered by ID, so the list follows the inserted IDs; for example, rows 1 and 2 come
            // back as Sekačka, then Pila.
            query.exec(QStringLiteral("SELECT NAZEV FROM GOODS ORDER BY ID"));
            while (query.next())
                names << query.value(0).toString();
        }
        db.close();
    }
    // The same connection name is used on every call, so it is removed each time before the next
    // call adds it again.
    QSqlDatabase::removeDatabase(QStringLiteral("goodsIn"));
    return names;
}

// A program that stands in for gbak in the program directory.
void fakeGbak(const QString &home, const QByteArray &script)
{
    // home is joined without a separator, so it must end with '/'. The hanging-restore test
    // compares GbakPath() with the same concatenation.
    QFile file(home + QStringLiteral("gbak"));
    file.open(QIODevice::WriteOnly);
    // The script follows a shell line. With "exec sleep 600", the shell is replaced by sleep, so
    // the process the module waits on is the sleep itself.
    file.write("#!/bin/sh\n" + script + "\n");
    file.close();
    // Without the owner execute bit, the file could not be started as a program.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// Writes a one-byte file and sets both its access and modification times to secondsAgo before now.
// For example, 1000 makes a file older than one touched with 990, which is how the backup-pruning
// test orders its files.
void touch(const QString &path, qint64 secondsAgo)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
    f.close();
    const time_t t = time(nullptr) - secondsAgo;
    utimbuf times{t, t};
    utime(QFile::encodeName(path).constData(), &times);
}
} // namespace

// Every test function gets a fresh TestEnv, recording dialogs and module from init. cleanup
// destroys them in the reverse order of creation, so the module goes first and the environment
// last.
class TestDatabase : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Owned here and also handed to SetDataModule_main in init, so the registration points at a
    // live object until cleanup resets it.
    std::unique_ptr<TDataModule_main> module;
    std::unique_ptr<TRecordingDialogs> dialogs;
    // Counts how often the module's Pause hook ran. The default hook in init counts instead of
    // sleeping, so retry tests finish quickly and can assert the exact number of waits.
    int pauses = 0;

    // The program's module connected to the fixture's database, pauses counted not slept.
    void connectModule()
    {
        // QVERIFY in a helper returns only from the helper. The test is marked failed, but the
        // calling function goes on after a failed connect.
        QVERIFY(ConnectAsProgram(*module));
    }

    // A backup of the fixture's database with one goods row, made with the real gbak.
    QString backupWithOneRow()
    {
        connectModule();
        // Row 1 is inserted, committed and refreshed before gbak runs, so the backup holds exactly
        // one goods row.
        QSqlQuery insert = PrepareQuery(QStringLiteral("INSERT INTO GOODS (ID, NAZEV) VALUES (1, 'Kladivo')"));
        ExecQuery(insert);
        module->CommitWork();
        module->RefreshData();
        const QString backup = env->home() + QStringLiteral("jedna.fbk");
        // Uses whatever GbakPath() finds, so this helper must run before fakeGbak replaces gbak,
        // as in the hanging-restore test.
        const auto run = TDataModule_main::RunAndWait(TDataModule_main::GbakPath(),
                                                      TDataModule_main::BackupArguments(env->databaseFile(), backup));
        // Anything other than a Finished run with exit code 0 aborts the test run, showing gbak's
        // output.
        if (run.Ended != TDataModule_main::TRunResult::Finished || run.ExitCode != 0)
            qFatal("backup failed: %s", qPrintable(run.Output));
        // A row the restore would lose.
        QSqlQuery later = PrepareQuery(QStringLiteral("INSERT INTO GOODS (ID, NAZEV) VALUES (2, 'Pila')"));
        // After this, the live database holds rows 1 and 2 while the backup holds only row 1.
        // verifyUntouched counts 2 to tell them apart.
        ExecQuery(later);
        module->CommitWork();
        module->RefreshData();
        return backup;
    }

    // The restore changed nothing: the program is connected to the same data as before.
    void verifyUntouched()
    {
        // Expects the state backupWithOneRow left behind: still connected, with an open connection
        // and a registered listener. It also expects two goods rows, and neither a temporary
        // .restore file nor a .before-restore copy beside the database.
        QVERIFY(Settings.Database.Connected);
        QVERIFY(module->IBDatabase1().isOpen());
        QVERIFY(module->ListenerRegistered());
        QCOMPARE(count(module->IBDatabase1(), "SELECT COUNT(*) FROM GOODS"), 2);
        QVERIFY(!QFileInfo::exists(env->databaseFile() + QStringLiteral(".restore")));
        QVERIFY(!QFileInfo::exists(env->databaseFile() + QStringLiteral(".before-restore")));
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        dialogs = std::make_unique<TRecordingDialogs>();
        module = std::make_unique<TDataModule_main>();
        SetDataModule_main(module.get());
        pauses = 0;
        // This hook fails the test if a pause of any length other than 3000 ms is asked for. Tests
        // that need another behaviour replace it after init.
        module->Pause = [this](int ms) { QCOMPARE(ms, 3000); ++pauses; };
        // The language strings get short fixed texts, so dialog messages and log lines can be
        // compared literally. Tests that need further strings set them themselves.
        LanguageString.STR_WAS_BACKUP_ON = QStringLiteral("Backup started:");
        LanguageString.STR_MISTAKE_BACKUP = QStringLiteral("No backup");
        LanguageString.STR_WAS_RESTORE = QStringLiteral("Restored");
        LanguageString.STR_RESTORE_FAILED = QStringLiteral("Restore failed");
        LanguageString.STR_DB_CHARSET = QStringLiteral("Character not allowed");
        LanguageString.STR_REOPENDB_ERR = QStringLiteral("Reload failed");
    }

    void cleanup()
    {
        module.reset();
        dialogs.reset();
        env.reset();
    }

    // The path points into a directory that does not exist. The first call is expected to make
    // nine attempts with eight pauses between them. A second call then makes one more attempt
    // without any pause, raising ConnectRetries to 10.
    void unreachableDatabaseFailsAfterNineAttemptsThenTriesOnce()
    {
        Settings.Database.Path = env->home() + QStringLiteral("nowhere/");
        QVERIFY(!module->ConnectDatabase(Settings.Database.Path));
        QCOMPARE(module->ConnectRetries, 9);
        QCOMPARE(pauses, 8);
        QVERIFY(!module->ConnectDatabase(Settings.Database.Path));
        QCOMPARE(module->ConnectRetries, 10);
        QCOMPARE(pauses, 8);
    }

    void fifthAttemptSucceeds()
    {
        // The database appears while the program waits before its fifth attempt.
        const QString real = env->databaseFile();
        const QString hidden = real + QStringLiteral(".away");
        QVERIFY(QFile::rename(real, hidden));
        // The hook runs between attempts, so the fourth pause comes just before the fifth attempt.
        // Renaming the file back there makes attempt 5 the first to find it.
        module->Pause = [&](int) {
            if (++pauses == 4)
                QFile::rename(hidden, real);
        };
        QVERIFY(module->ConnectDatabase(Settings.Database.Path));
        QCOMPARE(module->ConnectRetries, 5);
        // A connect that succeeds after retries shows neither a message nor an error dialog.
        QVERIFY(dialogs->texts.isEmpty());
        QVERIFY(dialogs->errors.isEmpty());
    }

    void emptyDirectoryMeansProgramDb()
    {
        // An empty directory resolves to db/TARN07.GDB under the program directory. A non-empty
        // one is used as a prefix exactly as given, so "server:/data/" becomes
        // "server:/data/TARN07.GDB".
        QCOMPARE(TDataModule_main::DatabaseFile(QString()), env->home() + QStringLiteral("db/TARN07.GDB"));
        QCOMPARE(TDataModule_main::DatabaseFile(QStringLiteral("server:/data/")), QStringLiteral("server:/data/TARN07.GDB"));
        // Connecting with an empty path is then expected to reach the database at that default
        // place.
        QVERIFY(module->ConnectDatabase(QString()));
    }

    void onlyTheProgramsOwnDatabaseIsCreated_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("directory"); // under the program directory; "" is the default
        QTest::addColumn<bool>("created");
        // Only the default kind, and Local pointing at the program's own db directory (with or
        // without a trailing separator), create a file. Another place, a Local path elsewhere, and
        // Remote create nothing.
        QTest::newRow("first start") << "" << "" << true;
        QTest::newRow("local") << "Local" << "db/" << true;
        QTest::newRow("local, path without separator") << "Local" << "db" << true;
        QTest::newRow("other place") << "LocalOther" << "share/" << false;
        QTest::newRow("other place, default name") << "LocalOther" << "elsewhere/db/" << false;
        QTest::newRow("local with a stale path") << "Local" << "old/db/" << false;
        QTest::newRow("remote") << "Remote" << "" << false;
    }

    void onlyTheProgramsOwnDatabaseIsCreated()
    {
        QFETCH(QString, kind);
        QFETCH(QString, directory);
        QFETCH(bool, created);
        // The fixture's file is removed first, so "created" reflects only what EnsureLocalDatabase
        // did.
        QVERIFY(QFile::remove(env->databaseFile()));
        // An empty directory column stays an empty path, meaning the default. Other values are
        // placed under the program directory.
        const QString path = directory.isEmpty() ? QString() : env->home() + directory;
        QCOMPARE(TDataModule_main::EnsureLocalDatabase(kind, path), created);
        QCOMPARE(QFileInfo::exists(TDataModule_main::DatabaseFile(path)), created);
        if (!created) {
            // Not even the directory of a share that is not mounted.
            QVERIFY(!QFileInfo::exists(env->databaseFile()));
            if (!directory.isEmpty())
                QVERIFY(!QFileInfo::exists(env->home() + directory.section('/', 0, 0)));
            return;
        }
        Settings.Database.Path = path;
        connectModule();
        // A freshly created database is expected to hold exactly one admin user.
        QCOMPARE(count(module->IBDatabase1(), "SELECT COUNT(*) FROM USERS WHERE JMENO = 'admin'"), 1);
        // An existing file is left as it is.
        QVERIFY(!TDataModule_main::EnsureLocalDatabase(kind, path));
    }

    void eventReachesAnotherConnectionAndReloads()
    {
        connectModule();
        QVERIFY(module->ListenerRegistered());
        QSignalSpy events(module.get(), &TDataModule_main::DatabaseEvent);
        QSignalSpy reloads(module.get(), &TDataModule_main::DataRefreshed);

        QSqlDatabase other = env->connection(QStringLiteral("workstationB"));
        // An explicit transaction keeps the insert uncommitted until commit() below.
        QVERIFY(other.transaction());
        QSqlQuery insert(other);
        QVERIFY(insert.prepare("INSERT INTO GOODS (ID, NAZEV) VALUES (?, ?)"));
        insert.addBindValue(7);
        insert.addBindValue(QStringLiteral("Vrtačka"));
        QVERIFY(insert.exec());
        // qWait runs the event loop for 200 ms, giving any premature event time to arrive before
        // the count is checked.
        QTest::qWait(200);
        QCOMPARE(events.count(), 0); // nothing before the commit
        QVERIFY(other.commit());
        // Waits up to 5 s for the event that the commit posts.
        QVERIFY(events.wait(5000));
        QVERIFY(reloads.count() >= 1);
        // The reload started a new snapshot: the other workstation's row is visible.
        QCOMPARE(count(module->IBDatabase1(), "SELECT COUNT(*) FROM GOODS WHERE ID = 7"), 1);
    }

    void eventsCloseTogetherAreTakenInByOneReload()
    {
        connectModule();
        // A 3000 ms gap is far longer than the 50 ms between the three commits, so all of them
        // fall inside one gap.
        module->MinReloadGapMs = 3000; // the connection's reload has just ended
        QSignalSpy reloads(module.get(), &TDataModule_main::DataRefreshed);
        QSignalSpy events(module.get(), &TDataModule_main::DatabaseEvent);
        QSqlDatabase other = env->connection(QStringLiteral("workstationB"));
        for (int id = 1; id <= 3; ++id) {
            QSqlQuery insert(other);
            QVERIFY(insert.prepare("INSERT INTO GOODS (ID, NAZEV) VALUES (?, 'Pila')"));
            insert.addBindValue(id);
            QVERIFY(insert.exec()); // committed at once: one event each
            QTest::qWait(50);
        }
        // wait returns at the first signal. The counts then expect the three commits to end in a
        // single DatabaseEvent and a single DataRefreshed.
        QVERIFY(events.wait(10000));
        QCOMPARE(events.count(), 1);
        QCOMPARE(reloads.count(), 1);
        // That one reload sees all three.
        QCOMPARE(count(module->IBDatabase1(), "SELECT COUNT(*) FROM GOODS WHERE NAZEV = 'Pila'"), 3);
    }

    void pendingReloadEndsWithTheListener()
    {
        connectModule();
        module->MinReloadGapMs = 300;
        QSignalSpy reloads(module.get(), &TDataModule_main::DataRefreshed);
        // EventPosted schedules a reload after MinReloadGapMs. Unregistering before the gap ends
        // is expected to drop it, checked by waiting three gaps (900 ms) with no DataRefreshed.
        module->EventPosted();
        module->UnregisterListener();
        QTest::qWait(3 * module->MinReloadGapMs);
        QCOMPARE(reloads.count(), 0);
    }

    void eventReachesAnotherProcess()
    {
        connectModule();
        QSignalSpy events(module.get(), &TDataModule_main::DatabaseEvent);
        const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        if (isql.isEmpty())
            QSKIP("isql-fb is not installed");
        QProcess process;
        // -ch UTF8 makes isql send the Czech text of the update as UTF-8.
        process.start(isql, {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
                             QStringLiteral("-user"), Settings.Database.User, env->databaseFile()});
        QVERIFY(process.waitForStarted());
        // The commit inside the other process is what posts the event. QUIT ends isql.
        process.write("UPDATE LORMEN SET NAZEV = 'Jiná půjčovna' WHERE ID = 1;\nCOMMIT;\nQUIT;\n");
        process.closeWriteChannel();
        QVERIFY(events.wait(15000));
        // isql may have ended already while the event was taken in (waitForFinished is false then).
        QVERIFY(process.state() == QProcess::NotRunning || process.waitForFinished(15000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

    void disconnectedModuleIgnoresEvents()
    {
        connectModule();
        // SetDisconnected clears Settings.Database.Connected. Below, events still arrive as
        // DatabaseEvent, but no reload is expected to follow.
        module->SetDisconnected();
        QVERIFY(!Settings.Database.Connected);
        QSignalSpy reloads(module.get(), &TDataModule_main::DataRefreshed);
        QSignalSpy events(module.get(), &TDataModule_main::DatabaseEvent);
        QSqlDatabase other = env->connection(QStringLiteral("workstationB"));
        QSqlQuery(other).exec("UPDATE LORMEN SET MESTO = 'Brno' WHERE ID = 1");
        QVERIFY(events.wait(5000));
        QCOMPARE(reloads.count(), 0);
    }

    void textsRoundTripUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        // Each row is text that could break hand-built SQL or character-set conversion. The rows
        // cover an apostrophe, Czech diacritics, SQL-like text, an empty string, and a column
        // filled with two-byte UTF-8 letters.
        QTest::newRow("apostrophe") << QStringLiteral("O'Neill");
        QTest::newRow("czech") << QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");
        QTest::newRow("sql characters") << QStringLiteral("a \"quoted\"; DROP TABLE USERS; -- b");
        QTest::newRow("empty") << QString();
        QTest::newRow("long czech") << QString(64, QChar(0x0159)); // 64 × ř fills VARCHAR(64)
    }

    void textsRoundTripUnchanged()
    {
        QFETCH(QString, text);
        connectModule();
        {
            // The work transaction is scoped to this block, so it has committed before the select
            // reads the row back.
            TWorkTransaction work(*module);
            QSqlQuery insert = PrepareQuery(QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, ID_TYP) VALUES (?, ?, 1)"));
            // The ID is one above the highest present, so it cannot collide with rows the fixture
            // already holds.
            ExecQuery(insert, {HighestId(module->IBDatabase1(), "CUSTOMERS") + 1, text});
            work.Commit();
        }
        // The text is bound as a parameter in the lookup too. Finding the row proves the server
        // compared it equal, and the value read back must match exactly.
        QSqlQuery select = PrepareQuery(QStringLiteral("SELECT JMENO FROM CUSTOMERS WHERE JMENO = ?"));
        ExecQuery(select, {text});
        QVERIFY(select.next());
        QCOMPARE(select.value(0).toString(), text);
        // USERS still holding one row shows the "DROP TABLE USERS" text was stored as data and
        // never run.
        QCOMPARE(count(module->IBDatabase1(), "SELECT COUNT(*) FROM USERS"), 1);
    }

    void characterOutsideWin1250IsRefusedAndNothingWritten()
    {
        connectModule();
        // Both inserts share one work transaction. The second one is expected to throw
        // EDatabaseError before Commit is reached.
        try {
            TWorkTransaction work(*module);
            QSqlQuery first = PrepareQuery(QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, ID_TYP) VALUES (1, ?, 1)"));
            ExecQuery(first, {QStringLiteral("Novák")});
            QSqlQuery second = PrepareQuery(QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, ID_TYP) VALUES (2, ?, 1)"));
            ExecQuery(second, {QStringLiteral("漢字")});
            work.Commit();
            // Reached only if nothing threw.
            QFAIL("the text was accepted");
        } catch (const EDatabaseError &error) {
            QVERIFY2(error.message().startsWith(QStringLiteral("Character not allowed")), qPrintable(error.message()));
        }
        // Zero rows on the module's connection and on a separate connection show the first insert
        // was not kept either. It was neither committed nor left visible in this session after the
        // exception unwound the work transaction.
        QCOMPARE(count(module->IBDatabase1(), "SELECT COUNT(*) FROM CUSTOMERS"), 0);
        QCOMPARE(count(env->connection(), "SELECT COUNT(*) FROM CUSTOMERS"), 0);
    }

    void highestIdAndMaxIdFree()
    {
        connectModule();
        QSqlDatabase db = module->IBDatabase1();
        // HighestId of an empty table is 0.
        QCOMPARE(HighestId(db, "INVOICE"), 0);
        for (int number : {1, 2, 7}) {
            QSqlQuery insert = PrepareQuery(QStringLiteral("INSERT INTO INVOICE (ID, CIS_FAKT) VALUES (?, ?)"));
            ExecQuery(insert, {number * 10, number});
        }
        // With IDs 10, 20 and 70, HighestId uses the ID column by default. Naming CIS_FAKT gives
        // the highest invoice number, 7.
        QCOMPARE(HighestId(db, "INVOICE"), 70);
        QCOMPARE(HighestId(db, "INVOICE", "CIS_FAKT"), 7);
        // Expected MaxIdFree results: candidate 0 gives 7, candidate 7 (already taken) gives 8,
        // and candidate 5 (free) stays 5.
        QCOMPARE(MaxIdFree(0, db, "INVOICE", "CIS_FAKT"), 7);
        QCOMPARE(MaxIdFree(7, db, "INVOICE", "CIS_FAKT"), 8);
        QCOMPARE(MaxIdFree(5, db, "INVOICE", "CIS_FAKT"), 5);
        // A table name carrying extra SQL is rejected with ELormenError.
        QVERIFY_THROWS_EXCEPTION(ELormenError, HighestId(db, "INVOICE; DROP TABLE USERS"));
    }

    void backupWhileConnectedRestoresTheSameRows()
    {
        connectModule();
        QSqlQuery insert = PrepareQuery(QStringLiteral("INSERT INTO GOODS (ID, NAZEV) VALUES (?, ?)"));
        ExecQuery(insert, {1, QStringLiteral("Sekačka")});
        module->CommitWork();
        module->RefreshData();

        // With startForReal set, BackupDatabase is expected to return a positive pid that
        // WaitForPid can wait on.
        dialogs->startForReal = true;
        // The backup name holds a space, a semicolon and Czech letters, which must reach gbak as
        // one path.
        const QString backup = env->home() + QStringLiteral("záloha; 1.fbk");
        const qint64 pid = module->BackupDatabase(backup, true);
        QVERIFY(pid > 0);
        QVERIFY(WaitForPid(pid));
        QVERIFY(QFileInfo(backup).size() > 0);
        // The start message is the language string, one space, then the backup path.
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("Backup started: ") + backup});

        // A change after the backup is gone once the backup is restored.
        QSqlQuery later = PrepareQuery(QStringLiteral("INSERT INTO GOODS (ID, NAZEV) VALUES (?, ?)"));
        ExecQuery(later, {2, QStringLiteral("Pila")});
        module->CommitWork();
        // Row 2 was committed after the backup, so the restored database is expected to hold only
        // row 1.
        QVERIFY(module->RestoreDatabase(backup));
        QVERIFY(module->IBDatabase1().isOpen());
        QVERIFY(Settings.Database.Connected);
        QCOMPARE(count(module->IBDatabase1(), "SELECT COUNT(*) FROM GOODS"), 1);
        QCOMPARE(count(module->IBDatabase1(), "SELECT COUNT(*) FROM GOODS WHERE NAZEV = 'Sekačka'"), 1);
        QVERIFY(dialogs->texts.contains(QStringLiteral("Restored")));
        // The file replaced stays beside the database, with the change made after the backup.
        const QString previous = env->databaseFile() + QStringLiteral(".before-restore");
        // The replaced file is readable as a database of its own and still holds both rows.
        QCOMPARE(goodsIn(previous), QStringList({QStringLiteral("Sekačka"), QStringLiteral("Pila")}));
        QVERIFY(!QFileInfo::exists(env->databaseFile() + QStringLiteral(".restore")));

        // Until the next successful restore, which keeps the file it replaces in its place.
        QSqlQuery third = PrepareQuery(QStringLiteral("INSERT INTO GOODS (ID, NAZEV) VALUES (?, ?)"));
        ExecQuery(third, {3, QStringLiteral("Vrták")});
        module->CommitWork();
        QVERIFY(module->RestoreDatabase(backup));
        // The second restore replaces .before-restore with the file it displaced, which held rows
        // 1 and 3.
        QCOMPARE(goodsIn(previous), QStringList({QStringLiteral("Sekačka"), QStringLiteral("Vrták")}));

        // bug.log lives in the program directory. Each logged message is preceded by a tab.
        QFile log(env->home() + "bug.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        QVERIFY(logged.contains(QStringLiteral("\tBackup started: ") + backup));
        QVERIFY(logged.contains(QStringLiteral("\tRestored")));
    }

    void brokenBackupLeavesTheDatabaseAsItWas()
    {
        connectModule();
        QSqlQuery insert = PrepareQuery(QStringLiteral("INSERT INTO GOODS (ID, NAZEV) VALUES (1, 'Kladivo')"));
        ExecQuery(insert);
        module->CommitWork();
        const QString broken = env->home() + QStringLiteral("broken.fbk");
        // A one-byte file is not a backup gbak can restore.
        touch(broken, 0);
        QVERIFY(!module->RestoreDatabase(broken));
        // Exactly one message, starting with the failure text, and the committed row is still
        // there.
        QCOMPARE(dialogs->texts.size(), 1);
        QVERIFY(dialogs->texts[0].startsWith(QStringLiteral("Restore failed")));
        QCOMPARE(count(module->IBDatabase1(), "SELECT COUNT(*) FROM GOODS WHERE NAZEV = 'Kladivo'"), 1);
    }

    void restoreRefusedWhileAnotherWorkstationIsAttached()
    {
        const QString backup = backupWithOneRow();
        LanguageString.STR_RESTORE_IN_USE = QStringLiteral("Somebody is attached");

        // Another connection (as a second workstation on this machine).
        QSqlDatabase other = env->connection(QStringLiteral("workstationB"));
        // The open second connection alone is enough to refuse the restore.
        QVERIFY(!module->RestoreDatabase(backup));
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("Somebody is attached")});
        verifyUntouched();
        // The other workstation's later writes land in the database that stays.
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("INSERT INTO GOODS (ID, NAZEV) VALUES (3, 'Vrták')")));
        module->RefreshData();
        QCOMPARE(count(module->IBDatabase1(), "SELECT COUNT(*) FROM GOODS"), 3);
        // Closed here so that only isql, and later nobody, is attached besides the module.
        other.close();

        // Another program (isql) attached from its own process.
        const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        if (!isql.isEmpty()) {
            // Counted before isql starts: it may attach before it reads its first statement.
            const int before = TDataModule_main::OtherAttachments(env->databaseFile());
            QProcess process;
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), Settings.Database.User, env->databaseFile()});
            QVERIFY(process.waitForStarted());
            // The statement is sent but stdin stays open, so isql stays attached while the restore
            // is tried.
            process.write("SELECT 1 FROM RDB$DATABASE;\n");
            // Polls until one more attachment appears, for up to 30 s.
            QTRY_COMPARE_WITH_TIMEOUT(TDataModule_main::OtherAttachments(env->databaseFile()), before + 1, 30000);
            dialogs->texts.clear();
            QVERIFY(!module->RestoreDatabase(backup));
            QCOMPARE(dialogs->texts, QStringList{QStringLiteral("Somebody is attached")});
            // Closing stdin lets isql reach the end of its input and exit.
            process.closeWriteChannel();
            QVERIFY(process.waitForFinished(30000));
        }
        QCOMPARE(count(module->IBDatabase1(), "SELECT COUNT(*) FROM GOODS"), 3);
        // The refusals are expected to have written to bug.log.
        QVERIFY(QFile(env->home() + "bug.log").size() > 0);

        // Alone again, the restore goes ahead.
        dialogs->texts.clear();
        // With only the module attached, the restore succeeds and the database is back to the
        // backup's single row.
        QVERIFY(module->RestoreDatabase(backup));
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("Restored")});
        QCOMPARE(count(module->IBDatabase1(), "SELECT COUNT(*) FROM GOODS"), 1);
    }

    void foreignBackupRefusedWithTheDataIntact()
    {
        const QString mine = backupWithOneRow();
        // Only called so the database is in the state verifyUntouched expects.
        Q_UNUSED(mine);
        LanguageString.STR_RESTORE_FOREIGN = QStringLiteral("Not our database");
        // A valid backup of some other program's database.
        const QString foreignDb = env->home() + QStringLiteral("cizí.fdb");
        // The foreign database has a USERS table, which counts as one of the program's tables. So
        // exactly one fewer table than ProgramTables() is missing.
        TDatabaseCreator::Create(foreignDb,
                                 QStringLiteral("CREATE TABLE ANIMALS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20));\n"
                                                "CREATE TABLE USERS (ID INTEGER NOT NULL PRIMARY KEY);\n"),
                                 Settings.Database.User, Settings.Database.Password);
        const QString foreign = env->home() + QStringLiteral("cizí.fbk");
        const auto run = TDataModule_main::RunAndWait(TDataModule_main::GbakPath(),
                                                      TDataModule_main::BackupArguments(foreignDb, foreign));
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(TDataModule_main::MissingProgramTables(foreignDb).size(), TDataModule_main::ProgramTables().size() - 1);
        QVERIFY(TDataModule_main::MissingProgramTables(env->databaseFile()).isEmpty());

        QVERIFY(!module->RestoreDatabase(foreign));
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("Not our database")});
        verifyUntouched();
        // The live database still holds both rows in ID order.
        QCOMPARE(goodsIn(env->databaseFile()), QStringList({QStringLiteral("Kladivo"), QStringLiteral("Pila")}));
    }

    void truncatedBackupIsReportedNotWaitedFor()
    {
        const QString whole = backupWithOneRow();
        QFile source(whole);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        const QString truncated = env->home() + QStringLiteral("useknutá.fbk");
        QFile cut(truncated);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Keeps the first two thirds; for a 4500-byte backup that is 3000 bytes.
        cut.write(bytes.left(bytes.size() * 2 / 3));
        cut.close();

        // gbak asks for the next volume; with nobody to answer it gives up.
        QVERIFY(!module->RestoreDatabase(truncated));
        QCOMPARE(dialogs->texts.size(), 1);
        // gbak's own words are the detail; its question for the next volume is not.
        QVERIFY2(dialogs->texts[0].startsWith(QStringLiteral("Restore failed\n\n")), qPrintable(dialogs->texts[0]));
        QVERIFY2(dialogs->texts[0].contains(QStringLiteral("ERROR")), qPrintable(dialogs->texts[0]));
        QVERIFY2(!dialogs->texts[0].contains(QStringLiteral("Press return")), qPrintable(dialogs->texts[0]));
        verifyUntouched();
    }

    void hangingRestoreEndsAtTheTimeLimitOrOnCancel_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("time limit") << false;
        QTest::newRow("cancelled") << true;
    }

    void hangingRestoreEndsAtTheTimeLimitOrOnCancel()
    {
        QFETCH(bool, cancel);
        const QString backup = backupWithOneRow();
        LanguageString.STR_RESTORE_TIMEOUT = QStringLiteral("Too long");
        LanguageString.STR_RESTORE_CANCELLED = QStringLiteral("Cancelled");
        // A gbak that never ends and never reads its input.
        fakeGbak(env->home(), "exec sleep 600");
        // A gbak file in the program directory is the one GbakPath() picks.
        QCOMPARE(TDataModule_main::GbakPath(), env->home() + QStringLiteral("gbak"));
        int asked = 0;
        // The time-limit row ends after 300 ms. The cancel row sets -1 and relies on the callback
        // instead.
        module->RestoreTimeLimitMs = cancel ? -1 : 300;
        // In the cancel row, the callback answers true the third time it is called. In the
        // time-limit row, it always answers false.
        const bool restored = module->RestoreDatabase(backup, [&] { return cancel && ++asked == 3; });
        QVERIFY(!restored);
        // A time-limit end reports the failure text with "Too long" as its detail. A cancel
        // reports only "Cancelled".
        QCOMPARE(dialogs->texts, QStringList{cancel ? QStringLiteral("Cancelled") : QStringLiteral("Restore failed\n\nToo long")});
        verifyUntouched();
    }

    void restoreBringsBackAMissingDatabase()
    {
        const QString backup = backupWithOneRow();
        // Disconnected and closed before the file is removed, so no connection of the module holds
        // it.
        module->SetDisconnected();
        module->IBDatabase1().close();
        QVERIFY(QFile::remove(env->databaseFile()));
        // The copy an earlier restore left is all that remains of the old data: it stays.
        const QString previous = env->databaseFile() + QStringLiteral(".before-restore");
        QFile older(previous);
        // Ten bytes that are not a database, only a marker to compare afterwards.
        QVERIFY(older.open(QIODevice::WriteOnly) && older.write("older copy") == 10);
        older.close();
        QVERIFY(module->RestoreDatabase(backup));
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("Restored")});
        // The restored database holds only the row from the backup.
        QCOMPARE(goodsIn(env->databaseFile()), QStringList{QStringLiteral("Kladivo")});
        QVERIFY(!QFileInfo::exists(env->databaseFile() + QStringLiteral(".restore")));
        QVERIFY(older.open(QIODevice::ReadOnly));
        // With no database to replace, the existing .before-restore copy is left byte for byte.
        QCOMPARE(older.readAll(), QByteArray("older copy"));
    }

    void backupArgumentsAreAList()
    {
        // A password with a space shows each argument is passed as one list element, never split.
        Settings.Database.Password = QStringLiteral("pass word");
        connectModule();
        const QString backup = env->home() + QStringLiteral("my backup.fbk");
        QVERIFY(module->BackupDatabase(backup, false) > 0);
        QCOMPARE(dialogs->started.size(), 1);
        // mid(1) drops the first element of the recorded start. The rest must be exactly these
        // separate arguments, with the password and the backup path each whole.
        QCOMPARE(dialogs->started[0].mid(1),
                 (QStringList{"-B", "-user", "SYSDBA", "-pas", "pass word", env->databaseFile(), backup}));
        // Passing false asks for no messages, so none is shown.
        QVERIFY(dialogs->texts.isEmpty()); // no messages asked for
    }

    void backupRefusedOrImpossible()
    {
        connectModule();
        // An empty backup name returns 0 and shows the "No backup" message.
        QCOMPARE(module->BackupDatabase(QString(), true), 0);
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("No backup")});
        // With the Remote kind, a backup returns 0, a restore returns false, and no process is
        // started.
        Settings.Database.Kind = QStringLiteral("Remote");
        QCOMPARE(module->BackupDatabase(env->home() + "x.fbk", true), 0);
        QVERIFY(!module->RestoreDatabase(env->home() + "x.fbk"));
        QCOMPARE(dialogs->started.size(), 0);
    }

    void deleteOldBackupsKeepsNewestThirty()
    {
        const QString dir = env->home() + QStringLiteral("backups/");
        QDir().mkpath(dir);
        // 35 files, a_00 to a_34, where a_00 is the oldest at 1000 s ago and a_34 the newest at
        // 660 s.
        for (int i = 0; i < 35; ++i)
            touch(dir + QStringLiteral("a_%1.fbk").arg(i, 2, 10, QLatin1Char('0')), 1000 - i * 10);
        // Files that do not match the pattern are older than all of them and must still survive.
        for (const char *other : {"manual.fbk", "b_1.fbk", "a_1.txt"})
            touch(dir + QLatin1String(other), 5000);
        // 35 - 30 = 5 are deleted, namely the oldest ones, a_00 to a_04.
        QCOMPARE(TDataModule_main::DeleteOldBackups(30, dir, QStringLiteral("a_*.fbk")), 5);
        const QStringList left = QDir(dir).entryList({QStringLiteral("a_*.fbk")}, QDir::Files, QDir::Name);
        QCOMPARE(left.size(), 30);
        // Sorted by name, the oldest survivor is a_05.
        QCOMPARE(left.first(), QStringLiteral("a_05.fbk"));
        for (const char *other : {"manual.fbk", "b_1.fbk", "a_1.txt"})
            QVERIFY(QFile::exists(dir + QLatin1String(other)));
        // With exactly 30 left, a second call deletes nothing.
        QCOMPARE(TDataModule_main::DeleteOldBackups(30, dir, QStringLiteral("a_*.fbk")), 0);
    }

    void failedReloadDisconnects()
    {
        connectModule();
        QSignalSpy disconnected(module.get(), &TDataModule_main::Disconnected);
        // Closing the connection underneath the module makes the reload fail. One message, one
        // Disconnected signal and a cleared Connected flag are expected.
        module->IBDatabase1().close();
        module->RefreshData();
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("Reload failed")});
        QCOMPARE(disconnected.count(), 1);
        QVERIFY(!Settings.Database.Connected);
    }
};

// QTEST_MAIN supplies main for this test class. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
