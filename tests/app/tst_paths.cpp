// Where the program keeps its data: an installed program (its executable in the bin directory
// the build was configured for) in the user's XDG directories, whatever LORMEN_HOME names,
// and a program run from its build tree beside itself, as before. The last case starts the
// installed program on a temporary home and finds its database, engine and settings there.
#include "fixture.h"

#include "app/globalres.h"
#include "app/paths.h"
#include "app/settings.h"
#include "shell/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <memory>

class TestPaths : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home;
    QByteArray m_home;

    QString beside() const { return QDir(QCoreApplication::applicationDirPath()).canonicalPath() + '/'; }
    QString in(const QString &relative) const { return QDir(home->path()).canonicalPath() + '/' + relative; }

    // This test program counts as installed from now on.
    void install() { SetInstalledBinDir(QCoreApplication::applicationDirPath()); }

private slots:
    void initTestCase() { m_home = qgetenv("HOME"); }

    void init()
    {
        home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lormen-home-XXXXXX"));
        qputenv("HOME", QFile::encodeName(home->path()));
        for (const char *name : {"LORMEN_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            qunsetenv(name);
        SetInstalledBinDir(QString());
    }

    void cleanup()
    {
        SetInstalledBinDir(QString());
        for (const char *name : {"LORMEN_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            qunsetenv(name);
        qputenv("HOME", m_home);
        home.reset();
    }

    void installedRule_data()
    {
        QTest::addColumn<QString>("executableDir");
        QTest::addColumn<QString>("binDir");
        QTest::addColumn<bool>("installed");
        QTest::newRow("the bin directory") << "bin" << "bin" << true;
        QTest::newRow("the bin directory with a slash") << "bin/" << "bin" << true;
        QTest::newRow("through a link") << "link-to-bin" << "bin" << true;
        QTest::newRow("a build tree") << "build" << "bin" << false;
        QTest::newRow("below the bin directory") << "bin/sub" << "bin" << false;
        QTest::newRow("no bin directory configured") << "bin" << "" << false;
        QTest::newRow("a bin directory that is not there") << "build" << "missing" << false;
    }
    void installedRule()
    {
        QFETCH(QString, executableDir);
        QFETCH(QString, binDir);
        QFETCH(bool, installed);
        for (const char *dir : {"bin/sub", "build"})
            QVERIFY(QDir().mkpath(in(dir)));
        QVERIFY(QFile::link(in("bin"), in("link-to-bin")));
        QCOMPARE(IsInstalledPath(in(executableDir), binDir.isEmpty() ? QString() : in(binDir)), installed);
    }

    // The Debian package's build says /usr/bin; a test build says the same prefix's bin.
    void configuredBinDir()
    {
        QVERIFY(QDir::isAbsolutePath(InstalledBinDir()));
        QVERIFY(InstalledBinDir().endsWith(QLatin1String("/bin")));
        QVERIFY(!IsInstalledProgram());
    }

    // Run from its build tree the program keeps everything beside itself, as it always did.
    void buildTreeAsBefore()
    {
        QCOMPARE(ProgramDir(), beside());
        QCOMPARE(SettingsFilePath(), beside() + "settings.ini");
        QCOMPARE(HelperProgram("sendbug"), beside() + "sendbug");
        QVERIFY(!QDir(in(".local")).exists());
        QVERIFY(!QDir(in(".config")).exists());
    }

    // Installed: the data under XDG_DATA_HOME, the settings under XDG_CONFIG_HOME (or the
    // defaults under the home directory; a relative value counts as unset), both made when
    // missing; the helpers are the ones beside the program with its name in front.
    void installedDataFolders_data()
    {
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("configHome");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("config");
        QTest::newRow("defaults") << "" << "" << ".local/share/lormen/" << ".config/lormen/";
        QTest::newRow("XDG directories") << "@xdg/data" << "@xdg/conf" << "xdg/data/lormen/" << "xdg/conf/lormen/";
        QTest::newRow("relative XDG values") << "data" << "conf" << ".local/share/lormen/" << ".config/lormen/";
    }
    void installedDataFolders()
    {
        QFETCH(QString, dataHome);
        QFETCH(QString, configHome);
        QFETCH(QString, data);
        QFETCH(QString, config);
        const auto value = [this](const QString &text) {
            return text.startsWith('@') ? QDir(home->path()).filePath(text.mid(1)) : text;
        };
        if (!dataHome.isEmpty())
            qputenv("XDG_DATA_HOME", QFile::encodeName(value(dataHome)));
        if (!configHome.isEmpty())
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(value(configHome)));
        install();
        QVERIFY(IsInstalledProgram());
        QCOMPARE(ProgramDir(), in(data));
        QCOMPARE(ProgramFile("db/"), in(data) + "db/");
        QCOMPARE(SettingsFilePath(), in(config) + "settings.ini");
        QVERIFY(QFileInfo(in(data)).isDir());
        QVERIFY(QFileInfo(in(config)).isDir());
        // Made for the user alone: other users of the machine see no customer's data.
        const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                            | QFile::WriteOther | QFile::ExeOther;
        for (const QString &dir : {in(data), in(config)}) {
            QCOMPARE(QFile::permissions(dir) & owner, owner);
            QCOMPARE(QFile::permissions(dir) & others, QFile::Permissions());
        }
        QCOMPARE(HelperProgram("sendbug"), beside() + "lormen-sendbug");
        // What the program ships still comes from beside it (or the data directory installed).
        QCOMPARE(QFileInfo(ShippedFile("lng/czech.ini")).canonicalFilePath(), beside() + "lng/czech.ini");
        Settings = TSettings();
        Settings.VatRate = 15;
        WriteSettings();
        QVERIFY(QFileInfo(in(config) + "settings.ini").isFile());
        QVERIFY(!QFileInfo::exists(in(data) + "settings.ini"));
        Settings = TSettings();
    }

    // LORMEN_HOME still names one folder for everything, settings included.
    void lormenHomeWins()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(in("xdg/data")));
        qputenv("LORMEN_HOME", QFile::encodeName(in("shop")));
        install();
        QCOMPARE(ProgramDir(), in("shop/"));
        QCOMPARE(SettingsFilePath(), in("shop/settings.ini"));
        QVERIFY(!QDir(in("xdg")).exists());
        QVERIFY(!QDir(in(".config")).exists());
    }

    // The installed program started on a temporary home: the private engine, the database and
    // (after the set-up was offered) the settings are under that home, nothing beside it.
    void installedProgramStarts()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(in("xdg/data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(in("xdg/conf")));
        install();
        TRecordingDialogs dialogs;
        Settings = TSettings();
        {
            TProgram program({QStringLiteral("lormen")});
            program.Create();
            QVERIFY(PrepareDatabaseEngine());
            QVERIFY(program.Start(0));
            QVERIFY(Settings.Database.Connected);
            QCOMPARE(Settings.Database.Path, in("xdg/data/lormen/db/"));
            WriteSettings();
        }
        QCOMPARE(QString::fromLocal8Bit(qgetenv("FIREBIRD")), in("xdg/data/lormen/firebird"));
        QVERIFY(QFileInfo(in("xdg/data/lormen/firebird/firebird.conf")).isFile());
        QVERIFY(QFileInfo(in("xdg/data/lormen/db/TARN07.GDB")).size() > 0);
        QVERIFY(QFileInfo(in("xdg/conf/lormen/settings.ini")).isFile());
        QCOMPARE(dialogs.dialogsRun, QStringList{"frm_firstStart"});
        Settings = TSettings();
    }
};

QTEST_MAIN(TestPaths)
#include "tst_paths.moc"
