// The updater against a real HTTP server of the test's own on the loopback interface.
#include "fixture.h"
#include "httpserver.h"

#include "app/globalres.h"
#include "app/inifile.h"
#include "app/paths.h"
#include "app/texttemplate.h"
#include "online/updatelogic.h"
#include "online/updater.h"

#include <QCryptographicHash>
#include <algorithm>
#include <QDirIterator>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

namespace {
const QByteArray MessageList = "[count]\ncount=5\n[m5.mes]\nSaveAs=m5.mes\n[m4.mes]\nSaveAs=m4.mes\n[m3.mes]\nSaveAs=m3.mes\n";

QByteArray message(const char *subject)
{
    return QByteArray("czech.ini\nFalse\n") + subject + "\n12.12.2026\n-\nText of " + subject + "\n";
}

// Every file under the program directory outside "messages/" and "update/", with its content
// checksum; the error log left out, settings.ini only when asked.
QStringList outsideAllowed(const QString &home, bool withSettings)
{
    QStringList files;
    QDirIterator it(home, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = QDir(home).relativeFilePath(it.next());
        if (relative.startsWith(QLatin1String("messages/")) || relative.startsWith(QLatin1String("update/"))
            || relative == QLatin1String("bug.log") || (!withSettings && relative == QLatin1String("settings.ini")))
            continue;
        QFile file(it.filePath());
        file.open(QIODevice::ReadOnly);
        files << relative + QLatin1Char(' ')
                     + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
    }
    files.sort();
    return files;
}

QByteArray zipOf(const QString &folder, const QString &file)
{
    const QString archive = folder + QStringLiteral("/made.zip");
    QFile::remove(archive);
    QProcess zip;
    zip.start(QStringLiteral("zip"), {QStringLiteral("-j"), QStringLiteral("-q"), archive, file});
    if (!zip.waitForFinished(30000) || zip.exitCode() != 0)
        return {};
    QFile made(archive);
    made.open(QIODevice::ReadOnly);
    return made.readAll();
}

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestUpdater : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TRecordingDialogs> dialogs;
    std::unique_ptr<TTestHttpServer> server;

    // A fresh program directory, the Czech texts, a server with version 1.0 and no messages.
    void prepare()
    {
        env = std::make_unique<TestEnv>(false);
        env->installLanguages();
        Settings = TSettings();
        Settings.Language = QStringLiteral("czech.ini");
        Settings.Messages = 3;
        WriteSettings();
        dialogs = std::make_unique<TRecordingDialogs>();
        server = std::make_unique<TTestHttpServer>();
        QVERIFY(server->start());
        server->put("/update/currversion.txt", "1.0");
        server->put("/update/messages/filelist.txt", "[count]\ncount=3\n");
        Settings.Update.Server = server->address();
    }

    std::unique_ptr<Tfrm_updater> updater(bool checkVersion, bool downloadMessages)
    {
        auto window = std::make_unique<Tfrm_updater>();
        window->tmrUpdater->stop();
        window->CheckVersion = checkVersion;
        window->DownloadMessages = downloadMessages;
        window->EndApplication = nullptr;
        return window;
    }

    int shown(const QString &text) const { return int(dialogs->texts.count(text)); }

private slots:
    void cleanup()
    {
        server.reset();
        dialogs.reset();
        env.reset();
    }

    // Installed 3, server 5 listing m5, m4, m3: only m5 and m4 come, and 5 is stored.
    void newestMessagesOnly()
    {
        prepare();
        server->put("/update/messages/filelist.txt", MessageList);
        for (const char *name : {"m5", "m4", "m3"})
            server->put(QStringLiteral("/update/messages/%1.mes").arg(name), message(name));
        dialogs->answers = {true};
        int opened = 0;
        auto window = updater(false, true);
        window->ShowMessages = [&opened] { ++opened; };
        window->tmrUpdaterTimer();

        QCOMPARE(server->requests, QStringList({"/update/currversion.txt", "/update/messages/filelist.txt",
                                                "/update/messages/m5.mes", "/update/messages/m4.mes"}));
        QVERIFY(QFile::exists(env->home() + "messages/m5.mes"));
        QVERIFY(QFile::exists(env->home() + "messages/m4.mes"));
        QVERIFY(!QFile::exists(env->home() + "messages/m3.mes"));
        QCOMPARE(readFile(env->home() + "messages/m5.mes"), message("m5"));
        QCOMPARE(Settings.Messages, 5);
        QCOMPARE(TIniFile(env->settingsFile()).ReadInteger("Application", "Messages", 0), 5);
        QCOMPARE(shown(window->STR_NEWMESSAGE), 1);
        QCOMPARE(dialogs->questions, QStringList{FormatTemplate(window->STR_OPENMESSAGES1, {"2"})});
        QCOMPARE(opened, 1);
        QCOMPARE(window->result(), int(QDialog::Accepted));
    }

    // Settings that cannot be written are reported; the window closes as always.
    void settingsNotWritable()
    {
        prepare();
        server->put("/update/messages/filelist.txt", MessageList);
        for (const char *name : {"m5", "m4"})
            server->put(QStringLiteral("/update/messages/%1.mes").arg(name), message(name));
        QVERIFY(QFile::remove(env->settingsFile()));
        QVERIFY(QDir().mkpath(env->settingsFile())); // a folder in its place cannot be written
        auto window = updater(false, true);
        window->tmrUpdaterTimer();
        QCOMPARE(dialogs->errors.size(), 1);
        QVERIFY(QFile::exists(env->home() + "messages/m4.mes"));
        QCOMPARE(window->result(), int(QDialog::Accepted));
    }

    // A list with only the count downloads nothing and keeps the stored count.
    void onlyTheCount()
    {
        prepare();
        server->put("/update/messages/filelist.txt", "[count]\ncount=5\n");
        auto window = updater(false, true);
        window->tmrUpdaterTimer();
        QCOMPARE(server->requests.size(), 2);
        QCOMPARE(Settings.Messages, 3);
        QCOMPARE(TIniFile(env->settingsFile()).ReadInteger("Application", "Messages", 0), 3);
        QCOMPARE(shown(window->STR_NOMESSAGE), 1);
    }

    void versionCheck_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<bool>("offered");
        QTest::newRow("1.9 vs 1.10") << "1.9" << QByteArray("1.10") << true;
        QTest::newRow("2.0 vs 1.99") << "2.0" << QByteArray("1.99") << false;
        QTest::newRow("server text with a line end") << "1.0" << QByteArray("1.1\r\n") << true;
        QTest::newRow("malformed server text") << "1.0" << QByteArray("<html>1.1</html>") << false;
        QTest::newRow("binary garbage") << "1.0" << QByteArray("\x00\xff\x01.\x9f", 5) << false;
        QTest::newRow("malformed installed text") << "one" << QByteArray("1.1") << false;
    }
    void versionCheck()
    {
        QFETCH(QString, installed);
        QFETCH(QByteArray, server);
        QFETCH(bool, offered);
        prepare();
        Settings.Version = installed;
        this->server->put("/update/currversion.txt", server);
        auto window = updater(true, false);
        window->tmrUpdaterTimer();
        QCOMPARE(dialogs->questions, offered ? QStringList{window->STR_UPD_INST} : QStringList{});
        QCOMPARE(shown(window->STR_UPD_NOTNEED), offered ? 0 : 1);
        QCOMPARE(Settings.Version, installed);
        QVERIFY(dialogs->started.isEmpty());
        QCOMPARE(window->result(), int(QDialog::Accepted));
    }

    // An update without an archive places its files and never starts the replacer.
    void updateWithoutArchive()
    {
        prepare();
        server->put("/update/currversion.txt", "1.1");
        server->put("/update/filelist.txt", "[doc/readme.txt]\nSaveAs=readme.txt\n");
        server->put("/update/filelist.txt", "[readme.txt]\nSaveAs=readme.txt\n");
        server->put("/update/readme.txt", "Čti mě");
        dialogs->answers = {true};
        auto window = updater(true, false);
        window->tmrUpdaterTimer();
        QCOMPARE(readFile(env->home() + "readme.txt"), QByteArray("Čti mě"));
        QVERIFY(dialogs->started.isEmpty());
        QVERIFY(!window->EndRequested);
        QCOMPARE(Settings.Version, QString("1.0"));
        QCOMPARE(TIniFile(env->settingsFile()).ReadString("Application", "Version", ""), QString("1.0"));
    }

    // A full update: the archive unpacked, the version stored, the replacer started; it waits
    // for the program, swaps the file keeping a backup, and starts the new one.
    void fullUpdate()
    {
        prepare();
        const QString marker = env->home() + "started.txt";
        const QString program = env->home() + "lormen-dummy";
        {
            QFile old(program);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("#!/bin/sh\necho old\n");
        }
        QTemporaryDir source;
        const QByteArray newScript = "#!/bin/sh\necho started > '" + marker.toUtf8() + "'\n";
        {
            QFile fresh(source.filePath("lormen-dummy"));
            QVERIFY(fresh.open(QIODevice::WriteOnly));
            fresh.write(newScript);
            fresh.setPermissions(fresh.permissions() | QFile::ExeOwner);
        }
        const QByteArray archive = zipOf(source.path(), source.filePath("lormen-dummy"));
        QVERIFY(!archive.isEmpty());
        server->put("/update/currversion.txt", "1.1");
        server->put("/update/filelist.txt", "[lormen-dummy.zip]\nExe=True\nSaveAs=lormen-dummy.zip\nSha256="
                                                + sha256(archive).toLatin1() + "\n[readme.txt]\nSaveAs=readme.txt\n");
        server->put("/update/lormen-dummy.zip", archive);
        server->put("/update/readme.txt", "new readme");

        // The program the replacer waits for.
        QProcess running;
        running.start(QStringLiteral("sleep"), {QStringLiteral("1")});
        QVERIFY(running.waitForStarted());
        dialogs->answers = {true};
        dialogs->startForReal = true;
        auto window = updater(true, false);
        int ended = 0;
        window->EndApplication = [&ended] { ++ended; };
        window->ProgramPath = program;
        window->ProgramPid = running.processId();
        window->ReplacerPath = QStringLiteral(LORMEN_BINARY_DIR "/updater");
        window->tmrUpdaterTimer();

        QCOMPARE(dialogs->started.size(), 1);
        QCOMPARE(dialogs->started.first(), QStringList({window->ReplacerPath, env->home() + "update/lormen-dummy",
                                                        program, QString::number(running.processId())}));
        QVERIFY(window->EndRequested);
        QCOMPARE(ended, 1);
        QCOMPARE(Settings.Version, QString("1.1"));
        QCOMPARE(TIniFile(env->settingsFile()).ReadString("Application", "Version", ""), QString("1.1"));
        QCOMPARE(readFile(env->home() + "readme.txt"), QByteArray("new readme"));

        QVERIFY(running.waitForFinished(30000));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 30000);
        QCOMPARE(readFile(program), newScript);
        QCOMPARE(readFile(program + ".old"), QByteArray("#!/bin/sh\necho old\n"));
        QCOMPARE(readFile(marker), QByteArray("started\n"));
    }

    // Hostile or broken answers change nothing outside "messages/" and "update/", start
    // nothing, and are reported.
    void hostileServer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("escape"); // a file that must not appear
        const QString outside = QDir::tempPath() + QStringLiteral("/lormen-h17-evil.txt");
        QTest::newRow("update: traversal") << "/update/filelist.txt"
                                           << QByteArray("[readme.txt]\nSaveAs=../lormen-h17-evil.txt\n") << 0
                                           << "../lormen-h17-evil.txt";
        QTest::newRow("update: absolute path") << "/update/filelist.txt"
                                               << ("[readme.txt]\nSaveAs=" + outside.toUtf8() + "\n") << 0 << outside;
        QTest::newRow("update: section traversal") << "/update/filelist.txt"
                                                   << QByteArray("[../../etc/passwd]\nSaveAs=passwd.txt\n") << 0
                                                   << "passwd.txt";
        QTest::newRow("update: settings") << "/update/filelist.txt" << QByteArray("[readme.txt]\nSaveAs=settings.ini\n")
                                          << 0 << "";
        QTest::newRow("update: binary garbage list") << "/update/filelist.txt"
                                                     << QByteArray("\x00\x01[\xff]\n\x00SaveAs=\x01\x02", 16) << 0 << "";
        QTest::newRow("update: 100 MB archive")
            << "/update/lormen.zip" << QByteArray() << int(TTestHttpServer::EndlessLength) << "";
        QTest::newRow("update: endless archive without length")
            << "/update/lormen.zip" << QByteArray() << int(TTestHttpServer::EndlessNoLength) << "";
        QTest::newRow("update: wrong checksum") << "/update/lormen.zip" << QByteArray("PK not the archive") << 0 << "";
        QTest::newRow("update: not an archive") << "/update/lormen.zip" << QByteArray("PK not the archive") << -1 << "";
        QTest::newRow("messages: traversal")
            << "/update/messages/filelist.txt"
            << QByteArray("[count]\ncount=5\n[m5.mes]\nSaveAs=../../lormen-h17-evil.mes\n") << 0 << "../../lormen-h17-evil.mes";
        QTest::newRow("messages: not a message name")
            << "/update/messages/filelist.txt" << QByteArray("[count]\ncount=5\n[m5.mes]\nSaveAs=lormen\n") << 0 << "lormen";
        QTest::newRow("messages: binary garbage message") << "/update/messages/m5.mes" << QByteArray("\x00\x01\x02\x03", 4)
                                                          << 0 << "";
        QTest::newRow("messages: 100 MB message") << "/update/messages/m5.mes" << QByteArray()
                                                  << int(TTestHttpServer::EndlessLength) << "";
        QTest::newRow("messages: garbage list") << "/update/messages/filelist.txt"
                                                << QByteArray("\xff\xfe[count\n=\x00", 9) << 0 << "";
        QTest::newRow("version: 100 MB") << "/update/currversion.txt" << QByteArray()
                                         << int(TTestHttpServer::EndlessNoLength) << "";
    }
    void hostileServer()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, mode);
        QFETCH(QString, escape);
        prepare();
        // A sound update and message set; the row spoils one part of it.
        QTemporaryDir source;
        {
            QFile fresh(source.filePath("lormen"));
            QVERIFY(fresh.open(QIODevice::WriteOnly));
            fresh.write("#!/bin/sh\n");
        }
        const QByteArray archive = zipOf(source.path(), source.filePath("lormen"));
        server->put("/update/currversion.txt", "1.1");
        server->put("/update/filelist.txt", "[readme.txt]\nSaveAs=readme.txt\n[lormen.zip]\nExe=True\nSaveAs=lormen.zip\nSha256="
                                                + sha256(archive).toLatin1() + "\n");
        server->put("/update/readme.txt", "new readme");
        server->put("/update/lormen.zip", archive);
        server->put("/update/messages/filelist.txt", "[count]\ncount=4\n[m5.mes]\nSaveAs=m5.mes\n");
        server->put("/update/messages/m5.mes", message("m5"));
        if (mode == -1) // the checksum of what is served
            server->put("/update/filelist.txt", "[readme.txt]\nSaveAs=readme.txt\n[lormen.zip]\nExe=True\nSaveAs=lormen.zip\nSha256="
                                                    + sha256(body).toLatin1() + "\n");
        server->put(path, body, TTestHttpServer::Mode(qMax(0, mode)));

        const QStringList before = outsideAllowed(env->home(), false);
        const bool messagesOnly = path.startsWith(QLatin1String("/update/messages/"));
        const bool updateOnly = !messagesOnly && !path.endsWith(QLatin1String("currversion.txt"));
        dialogs->answers = {true};
        auto window = updater(!messagesOnly, !updateOnly);
        window->tmrUpdaterTimer();

        QVERIFY(dialogs->started.isEmpty());
        QVERIFY(!window->EndRequested);
        QCOMPARE(Settings.Version, QString("1.0"));
        QCOMPARE(TIniFile(env->settingsFile()).ReadString("Application", "Version", ""), QString("1.0"));
        QCOMPARE(outsideAllowed(env->home(), false), before);
        QVERIFY(!QFile::exists(env->home() + "readme.txt"));
        if (!escape.isEmpty()) {
            QVERIFY(!QFile::exists(QDir(env->home()).absoluteFilePath(escape)));
            QVERIFY(!QFile::exists(QDir(env->home() + "messages").absoluteFilePath(escape)));
            QVERIFY(!QFile::exists(QDir(env->home() + "update").absoluteFilePath(escape)));
        }
        QVERIFY(server->endlessSent <= MaxArchiveBody + 16 * 1024 * 1024);
        QCOMPARE(window->result(), int(QDialog::Accepted));
        // What was refused is said in the log.
        const QString log = window->memoUpdater->toPlainText();
        QVERIFY2(log.contains(window->STR_UPD_REFUSED.section('%', 0, 0)) || log.contains(window->STR_UPD_ABANDONED),
                 qPrintable(log));
        QVERIFY(readFile(env->home() + "bug.log").contains("Update: "));
    }

    // Random answers from the server, a fixed seed: the updater never crashes or hangs, starts
    // nothing, and writes nothing outside "messages/" and "update/" but the plain files an
    // update may place beside the program under safe names.
    void fuzzServer()
    {
        QRandomGenerator random(17);
        const QList<QByteArray> names = {"m5.mes", "../m.mes", "/tmp/lormen-h17-fuzz.mes", "settings.ini", "readme.txt",
                                         "lormen.zip", "..", "a/b.mes", "C:x.mes", "bug.log", "m 1.mes", "\xff.mes"};
        const auto pick = [&] { return names.at(int(random.bounded(names.size()))); };
        const auto noise = [&](int most) {
            QByteArray bytes;
            const int length = int(random.bounded(most));
            for (int i = 0; i < length; ++i)
                bytes += char(random.bounded(256));
            return bytes;
        };
        for (int round = 0; round < 150; ++round) {
            prepare();
            const QStringList before = outsideAllowed(env->home(), false);
            server->put("/update/currversion.txt", random.bounded(2) ? QByteArray("9.") + QByteArray::number(round) : noise(40));
            QByteArray messages = random.bounded(4) ? "[count]\ncount=" + QByteArray::number(int(random.bounded(12)) - 2) + "\n"
                                                    : noise(200);
            QByteArray update;
            for (int i = 0, n = int(random.bounded(4)); i < n; ++i) {
                const QByteArray section = pick(), saveAs = pick();
                messages += "[" + section + "]\nSaveAs=" + saveAs + "\n";
                update += "[" + section + "]\nSaveAs=" + saveAs + (random.bounded(2) ? "\nExe=True\n" : "\n");
                if (random.bounded(3) == 0)
                    update += "Sha256=" + noise(70).toHex().left(64) + "\n";
                server->put("/update/messages/" + QString::fromLatin1(section),
                            random.bounded(2) ? message("fuzz") + noise(100) : noise(300));
                server->put("/update/" + QString::fromLatin1(section), noise(300));
            }
            if (random.bounded(5) == 0)
                update += noise(100);
            server->put("/update/messages/filelist.txt", messages);
            server->put("/update/filelist.txt", update);
            dialogs->answers = {true, true};
            auto window = updater(true, true);
            window->tmrUpdaterTimer();
            QVERIFY(dialogs->started.isEmpty());
            QCOMPARE(window->result(), int(QDialog::Accepted));
            QStringList after = outsideAllowed(env->home(), false);
            // The safe names of the pool may be plain files of an update beside the program.
            after.erase(std::remove_if(after.begin(), after.end(),
                                       [](const QString &file) {
                                           const QString name = file.section(QLatin1Char(' '), 0, -2);
                                           return QStringList({"m5.mes", "readme.txt", "lormen.zip", "m 1.mes"}).contains(name);
                                       }),
                        after.end());
            QVERIFY2(after == before, qPrintable(after.join(", ") + " / " + before.join(", ")));
            QVERIFY(!QFile::exists(QDir::tempPath() + "/lormen-h17-fuzz.mes"));
            QVERIFY(!QFile::exists(env->home() + "../m.mes"));
            cleanup();
        }
    }

    // The server gone in the middle: what came stays, the error is shown once, the count is
    // not stored, so the rest comes next time.
    void serverGoneMidDownload_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("connection dropped") << int(TTestHttpServer::Drop);
        QTest::newRow("connection stalled past the timeout") << int(TTestHttpServer::Stall);
    }
    void serverGoneMidDownload()
    {
        QFETCH(int, mode);
        prepare();
        server->put("/update/messages/filelist.txt", MessageList);
        server->put("/update/messages/m5.mes", message("m5"));
        server->put("/update/messages/m4.mes", message("m4"), TTestHttpServer::Mode(mode));
        server->put("/update/currversion.txt", "1.1");
        auto window = updater(true, true);
        window->TimeoutMs = 300;
        window->tmrUpdaterTimer();
        QVERIFY(QFile::exists(env->home() + "messages/m5.mes"));
        QVERIFY(!QFile::exists(env->home() + "messages/m4.mes"));
        QCOMPARE(shown(window->STR_CONNECT_ERR), 1);
        QCOMPARE(dialogs->texts.size(), 1);
        QVERIFY(dialogs->questions.isEmpty());
        QCOMPARE(Settings.Messages, 3);
    }

    // No server at all: the connection error and nothing else (no "no new messages").
    void noServer()
    {
        prepare();
        server->stop();
        auto window = updater(true, true);
        window->tmrUpdaterTimer();
        QCOMPARE(dialogs->texts, QStringList{window->STR_CONNECT_ERR});
        QVERIFY(dialogs->questions.isEmpty());
        QCOMPARE(window->result(), int(QDialog::Accepted));
    }

    // Stopping a stalled download ends the jobs without a connection error.
    void cancel()
    {
        prepare();
        server->put("/update/currversion.txt", "1.1", TTestHttpServer::Stall);
        auto window = updater(true, true);
        connect(server.get(), &TTestHttpServer::requested, window.get(), [&window] { window->btnCancel->click(); });
        window->tmrUpdaterTimer();
        QVERIFY(window->memoUpdater->toPlainText().contains(window->STR_UPD_CANCELLED));
        QCOMPARE(shown(window->STR_CONNECT_ERR), 0);
        QCOMPARE(server->requests.size(), 1);
        QVERIFY(dialogs->questions.isEmpty());
    }

    // With the proxy switched on every request goes through it.
    void proxy()
    {
        prepare();
        Settings.Update.ProxyUse = true;
        Settings.Update.ProxyName = QStringLiteral("127.0.0.1");
        Settings.Update.ProxyPort = server->port();
        Settings.Update.Server = QStringLiteral("http://update.lormen.example/");
        auto window = updater(true, false);
        window->tmrUpdaterTimer();
        QCOMPARE(server->requests.value(0), QString("http://update.lormen.example/update/currversion.txt"));
        QCOMPARE(shown(window->STR_UPD_NOTNEED), 1);
    }

    // A look at the log after a check (only under a real display with LORMEN_LOOK_DIR set).
    void look()
    {
        const QString folder = qEnvironmentVariable("LORMEN_LOOK_DIR");
        if (folder.isEmpty() || QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("a look needs a display and LORMEN_LOOK_DIR");
        prepare();
        server->put("/update/currversion.txt", "1.1");
        server->put("/update/messages/filelist.txt", MessageList);
        for (const char *name : {"m5", "m4", "m3"})
            server->put(QStringLiteral("/update/messages/%1.mes").arg(name), message(name));
        auto window = updater(true, true);
        window->tmrUpdaterTimer();
        window->move(60, 60);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
        QCOMPARE(QProcess::execute("import", {"-window", "root", folder + "/look17-updater.png"}), 0);
    }

    // The default server is reached over HTTPS and can be set in settings.ini.
    void serverSetting()
    {
        TestEnv env(false);
        QVERIFY(TSettings().Update.Server.startsWith("https://"));
        env.writeSettings("[Update]\nServer=https://updates.example.org/lormen/\n");
        TSettings read;
        ReadSettingsFile(read, env.settingsFile());
        QCOMPARE(read.Update.Server, QString("https://updates.example.org/lormen/"));
    }
};

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
