// The updater against a real HTTP server of the test's own on the loopback interface.
#include "fixture.h"
#include "httpserver.h"
#include "ziparchive.h"

#include "app/globalres.h"
#include "app/inifile.h"
#include "app/paths.h"
#include "app/texttemplate.h"
#include "online/messages.h"
#include "online/updatelogic.h"
#include "online/updater.h"
#include "online/updatesignature.h"

#include <QCryptographicHash>
#include <algorithm>
#include <QDirIterator>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

namespace {
// Lists five as the server's count with three sections, m5, m4 and m3, each saved under its own
// name, so an installed count of 3 makes only the two sections above it new.
const QByteArray MessageList = "[count]\ncount=5\n[m5.mes]\nSaveAs=m5.mes\n[m4.mes]\nSaveAs=m4.mes\n[m3.mes]\nSaveAs=m3.mes\n";

QByteArray message(const char *subject)
{
    // Builds a six-line message body around the subject; the refusal logged in
    // refusedMessagesFetchedAgain for "not a message" is "fewer than five lines", so this body
    // passes that line check.
    return QByteArray("czech.ini\nFalse\n") + subject + "\n12.12.2026\n-\nText of " + subject + "\n";
}

// Every file under the program directory outside "messages/" and "update/", with its content
// checksum; the error log left out, settings.ini only when asked.
QStringList outsideAllowed(const QString &home, bool withSettings)
{
    // Each entry is "relative path, space, SHA-1 hex", so a changed content shows as a changed
    // string even when the name stays.
    QStringList files;
    // Hidden and system files are included too, so a dotfile or special file written by the
    // updater still shows up in the comparison.
    QDirIterator it(home, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Paths are made relative to the program directory, so the prefix tests below match
        // "messages/x" rather than a full path.
        const QString relative = QDir(home).relativeFilePath(it.next());
        // The two allowed folders and the error log are skipped because the updater may
        // legitimately write there; settings.ini is skipped only when the caller expects the
        // stored message count or version to change.
        if (relative.startsWith(QLatin1String("messages/")) || relative.startsWith(QLatin1String("update/"))
            || relative == QLatin1String("bug.log") || (!withSettings && relative == QLatin1String("settings.ini")))
            continue;
        QFile file(it.filePath());
        file.open(QIODevice::ReadOnly);
        files << relative + QLatin1Char(' ')
                     + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
    }
    // Sorting makes two snapshots comparable with ==, whatever order QDirIterator returns the
    // files in.
    files.sort();
    return files;
}

QString sha256(const QByteArray &bytes)
{
    // Lower-case hex of the SHA-256, the form written into the update list's Sha256 keys and
    // replaced textually in the "changed list" case.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array, so comparing it with expected content
    // fails the check instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first, so paths such as "update/stale.txt" can be written into a
    // fresh directory.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // QVERIFY inside a void helper records the failure and returns from writeFile only; the
    // calling test keeps running.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// One file of a published update.
struct TPublished
{
    // The path under "/update/" the file is served at, and also the section name in the list.
    QString Section;
    // The served content; its size and SHA-256 go into the list, so serving other bytes afterwards
    // breaks the check.
    QByteArray Bytes;
    // Adds "Exe=True" to the section when set; the archive rows of the tests set it.
    bool Exe = false;
    QString SaveAs; // the section's name when empty
};

// The update list's text naming the files with their sizes and checksums.
QByteArray updateList(const QString &version, const QList<TPublished> &files)
{
    // The version section comes first; e.g. version "1.1" and {"readme.txt", "new readme"} give
    // "[version]\nversion=1.1\n[readme.txt]\nSaveAs=readme.txt\nSize=10\nSha256=<hex of the ten
    // bytes>\n".
    QByteArray list = "[version]\nversion=" + version.toUtf8() + "\n";
    for (const TPublished &file : files)
        list += "[" + file.Section.toUtf8() + "]\nSaveAs=" + (file.SaveAs.isEmpty() ? file.Section : file.SaveAs).toUtf8()
                + (file.Exe ? "\nExe=True" : "") + "\nSize=" + QByteArray::number(file.Bytes.size())
                + "\nSha256=" + sha256(file.Bytes).toLatin1() + "\n";
    // The list is returned unsigned; serveList adds the signature separately so tests can sign it
    // with either key or leave it unsigned.
    return list;
}

// An archive holding a program of that name (and the other entries given).
QByteArray programArchive(const QString &program, const QByteArray &script, const QList<TZipEntry> &more = {})
{
    // The program entry always comes first, followed by any extra entries, which refusedUpdates
    // uses to add a link, a path up, an absolute path or an oversized entry.
    return ZipArchive(QList<TZipEntry>{{program, script, TZipEntry::File, true}} + more);
}
} // namespace

// Each test builds a fresh program directory, recorded dialogs and a loopback HTTP server through
// prepare(), drives one synchronous check by calling tmrUpdaterTimer() directly, then inspects the
// server's request log, the recorded dialogs and the files; cleanup() tears the three down after
// every test.
class TestUpdater : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Records the texts, questions, errors, opened URLs and started processes, and supplies the
    // answers given to questions in order.
    std::unique_ptr<TRecordingDialogs> dialogs;
    // Serves bytes put under a path, logs each request path, and can drop, stall, trickle,
    // redirect or send endless bodies per path.
    std::unique_ptr<TTestHttpServer> server;
    // The publisher's key pair of the tests, made when they start, and another one.
    TSigningKeys keys, otherKeys;

    // Serves the list with its signature by `signer` (none when empty).
    void serveList(const QByteArray &list, const QByteArray &signer)
    {
        // The list goes to "/update/filelist.txt" and its detached signature to the same name with
        // ".sig"; put replaces what an earlier call served at that path, which is how the refusal
        // cases re-sign or swap the list.
        server->put("/update/filelist.txt", list);
        // With no signer, nothing is served at the ".sig" path by this call; a signature put there
        // earlier is not removed, which is why the "unsigned" case calls server->remove.
        if (!signer.isEmpty())
            server->put("/update/filelist.txt.sig", SignList(signer, list));
    }

    // Publishes a signed update of `version` holding the files.
    void publish(const QString &version, const QList<TPublished> &files)
    {
        // The version text, the signed list and every file are all put, so a test only has to
        // spoil the one part it checks.
        server->put("/update/currversion.txt", version.toUtf8());
        // Always signed with the tests' own key, the one set as PublicKey on every window made by
        // updater(), so a published update passes the signature check unless a test spoils it.
        serveList(updateList(version, files), keys.PrivatePem);
        for (const TPublished &file : files)
            server->put("/update/" + file.Section, file.Bytes);
    }

    // A fresh program directory, the Czech texts, a server with version 1.0 and no messages.
    void prepare()
    {
        // Each test starts from an empty directory, so files from earlier tests cannot affect the
        // snapshots taken by outsideAllowed.
        env = std::make_unique<TestEnv>(false);
        env->installLanguages();
        // Settings is a global; resetting it clears values such as Version, proxy and AllowHttp
        // that an earlier test changed.
        Settings = TSettings();
        Settings.Language = QStringLiteral("czech.ini");
        // Three messages count as installed, so only messages above count 3 are new.
        Settings.Messages = 3;
        // Written to disk so the tests can compare the stored file, not only the in-memory
        // Settings, after a check.
        WriteSettings();
        dialogs = std::make_unique<TRecordingDialogs>();
        server = std::make_unique<TTestHttpServer>();
        // A server that fails to start ends the test here, before a window could try to connect to
        // it.
        QVERIFY(server->start());
        // Version 1.0 is what a fresh installation holds, so by default no update is offered.
        server->put("/update/currversion.txt", "1.0");
        // A count equal to the installed three, so by default no message is new.
        server->put("/update/messages/filelist.txt", "[count]\ncount=3\n");
        // Points every request of the window at this loopback server.
        Settings.Update.Server = server->address();
    }

    // Builds the window the tests drive; checkVersion and downloadMessages choose which of the two
    // jobs a check runs.
    std::unique_ptr<Tfrm_updater> updater(bool checkVersion, bool downloadMessages)
    {
        // The window's own timer is stopped so a check runs only when the test calls
        // tmrUpdaterTimer(), and exactly once.
        auto window = std::make_unique<Tfrm_updater>();
        window->tmrUpdater->stop();
        // The tests' key replaces the window's key, so lists signed with keys.PrivatePem verify
        // and those signed with otherKeys do not.
        window->PublicKey = keys.PublicKey;
        window->CheckVersion = checkVersion;
        window->DownloadMessages = downloadMessages;
        // With no EndApplication callback, ending the program is only recorded in EndRequested;
        // fullUpdate sets a counting callback instead.
        window->EndApplication = nullptr;
        return window;
    }

    // Counts exact matches only, so a text that merely contains the wanted one is not counted.
    int shown(const QString &text) const { return int(dialogs->texts.count(text)); }

private slots:
    // Both key pairs are made once for the whole run; if either fails, every test that signs would
    // be meaningless, so the run stops here.
    void initTestCase()
    {
        const auto made = MakeSigningKeys();
        const auto other = MakeSigningKeys();
        QVERIFY(made && other);
        keys = *made;
        otherKeys = *other;
    }

    // Tears down in reverse order of prepare(): the server stops before the recorded dialogs and
    // the program directory go.
    void cleanup()
    {
        server.reset();
        dialogs.reset();
        env.reset();
    }

    // Installed 3, server 5 listing m5, m4, m3: only m5 and m4 come, and 5 is stored.
    void newestMessagesOnly()
    {
        // The server's list claims five messages while three are installed, so m5 and m4 are new
        // and m3 is not.
        prepare();
        server->put("/update/messages/filelist.txt", MessageList);
        for (const char *name : {"m5", "m4", "m3"})
            server->put(QStringLiteral("/update/messages/%1.mes").arg(name), message(name));
        // The one answer accepts the question about opening the new messages, which then calls
        // ShowMessages.
        dialogs->answers = {true};
        int opened = 0;
        auto window = updater(false, true);
        // Counts calls instead of opening the messages window, so the test can check it happens
        // exactly once.
        window->ShowMessages = [&opened] { ++opened; };
        window->tmrUpdaterTimer();

        // The request log proves m3 was never downloaded, not just never saved.
        QCOMPARE(server->requests, QStringList({"/update/currversion.txt", "/update/messages/filelist.txt",
                                                "/update/messages/m5.mes", "/update/messages/m4.mes"}));
        QVERIFY(QFile::exists(env->home() + "messages/m5.mes"));
        QVERIFY(QFile::exists(env->home() + "messages/m4.mes"));
        QVERIFY(!QFile::exists(env->home() + "messages/m3.mes"));
        QCOMPARE(readFile(env->home() + "messages/m5.mes"), message("m5"));
        // The stored count becomes the server's five, both in memory and in settings.ini below.
        QCOMPARE(Settings.Messages, 5);
        QCOMPARE(TIniFile(env->settingsFile()).ReadInteger("Application", "Messages", 0), 5);
        QCOMPARE(shown(window->STR_NEWMESSAGE), 1);
        // The question carries the number of new messages, "2" for m5 and m4.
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
        // The settings file is replaced by a folder of the same name, so the later write of the
        // message count fails.
        QVERIFY(QFile::remove(env->settingsFile()));
        QVERIFY(QDir().mkpath(env->settingsFile())); // a folder in its place cannot be written
        auto window = updater(false, true);
        window->tmrUpdaterTimer();
        // The failed write is reported once as an error; the messages themselves are still saved.
        QCOMPARE(dialogs->errors.size(), 1);
        QVERIFY(QFile::exists(env->home() + "messages/m4.mes"));
        QCOMPARE(window->result(), int(QDialog::Accepted));
    }

    // A list with only the count downloads nothing and keeps the stored count.
    void onlyTheCount()
    {
        prepare();
        // The count rises to five but the list has no sections, so nothing can be downloaded.
        server->put("/update/messages/filelist.txt", "[count]\ncount=5\n");
        auto window = updater(false, true);
        window->tmrUpdaterTimer();
        // Only the version text and the message list are requested.
        QCOMPARE(server->requests.size(), 2);
        // The count stays three because no message came, so the messages are looked for again next
        // time.
        QCOMPARE(Settings.Messages, 3);
        QCOMPARE(TIniFile(env->settingsFile()).ReadInteger("Application", "Messages", 0), 3);
        QCOMPARE(shown(window->STR_NOMESSAGE), 1);
    }

    // Versions are compared part by part as numbers, not as text: "1.10" is newer than "1.9"
    // though it sorts lower as a string.
    void versionCheck_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<bool>("offered");
        QTest::newRow("1.9 vs 1.10") << "1.9" << QByteArray("1.10") << true;
        QTest::newRow("2.0 vs 1.99") << "2.0" << QByteArray("1.99") << false;
        // A trailing line end on the server's text is still read as 1.1 and offered.
        QTest::newRow("server text with a line end") << "1.0" << QByteArray("1.1\r\n") << true;
        QTest::newRow("malformed server text") << "1.0" << QByteArray("<html>1.1</html>") << false;
        QTest::newRow("binary garbage") << "1.0" << QByteArray("\x00\xff\x01.\x9f", 5) << false;
        // An installed version that is not a number offers nothing, even against a well-formed
        // server version.
        QTest::newRow("malformed installed text") << "one" << QByteArray("1.1") << false;
    }
    void versionCheck()
    {
        QFETCH(QString, installed);
        QFETCH(QByteArray, server);
        QFETCH(bool, offered);
        prepare();
        // The installed version is set after prepare() wrote settings, so only the in-memory value
        // changes for this row.
        Settings.Version = installed;
        // this->server is needed because the fetched column shadows the member.
        this->server->put("/update/currversion.txt", server);
        auto window = updater(true, false);
        window->tmrUpdaterTimer();
        // An offered update shows exactly one question, the install question; otherwise the
        // not-needed text is shown once.
        QCOMPARE(dialogs->questions, offered ? QStringList{window->STR_UPD_INST} : QStringList{});
        QCOMPARE(shown(window->STR_UPD_NOTNEED), offered ? 0 : 1);
        // The installed version is never changed by the check alone, whether or not the update was
        // offered.
        QCOMPARE(Settings.Version, installed);
        QVERIFY(dialogs->started.isEmpty());
        QCOMPARE(window->result(), int(QDialog::Accepted));
    }

    // An update without an archive places its files and never starts the replacer.
    void updateWithoutArchive()
    {
        prepare();
        publish("1.1", {{"doc/readme.txt", "Čti mě", false, "readme.txt"}});
        // The second publish puts the version text and the signed list again, so the check uses
        // the list naming only "readme.txt".
        publish("1.1", {{"readme.txt", "Čti mě"}});
        // The one answer accepts installing the update.
        dialogs->answers = {true};
        auto window = updater(true, false);
        window->tmrUpdaterTimer();
        QCOMPARE(readFile(env->home() + "readme.txt"), QByteArray("Čti mě"));
        QVERIFY(dialogs->started.isEmpty());
        QVERIFY(!window->EndRequested);
        // Without an archive the version is not stored, in memory or in settings.ini, and no
        // replacer is started.
        QCOMPARE(Settings.Version, QString("1.0"));
        QCOMPARE(TIniFile(env->settingsFile()).ReadString("Application", "Version", ""), QString("1.0"));
    }

    // A signed list may replace the program and the replacer themselves as plain files.
    void programFilesInASignedList()
    {
        prepare();
        writeFile(env->home() + "lormen", "old program");
        writeFile(env->home() + "updater", "old replacer");
        // The old replacer is made executable first so the test can see that the replaced file
        // keeps that permission.
        QVERIFY(QFile::setPermissions(env->home() + "updater", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Both names arrive as plain listed files, not inside an archive, and are written directly
        // over the old ones.
        publish("1.1", {{"lormen", "new program"}, {"updater", "new replacer"}});
        dialogs->answers = {true};
        auto window = updater(true, false);
        window->tmrUpdaterTimer();
        QCOMPARE(readFile(env->home() + "lormen"), QByteArray("new program"));
        QCOMPARE(readFile(env->home() + "updater"), QByteArray("new replacer"));
        // The new replacer is still executable after it has been overwritten.
        QVERIFY(QFileInfo(env->home() + "updater").permissions() & QFile::ExeOwner);
        QVERIFY(window->memoUpdater->toPlainText().contains(window->STR_UPD_DONE));
        QVERIFY(dialogs->started.isEmpty());
    }

    // The program the system's packages installed offers the new version's package for the web
    // browser to fetch; it writes nothing of the update, replaces nothing and starts no
    // replacer, and an update asked of it directly does nothing either.
    void installedProgramOffersThePackage_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("open the download") << true;
        QTest::newRow("not now") << false;
    }
    // Runs once with each answer: accepting opens the package's URL, declining opens nothing, and
    // in both cases nothing is installed.
    void installedProgramOffersThePackage()
    {
        QFETCH(bool, answer);
        prepare();
        writeFile(env->home() + "lormen", "old program");
        publish("1.10", {{"lormen", "new program"}});
        dialogs->answers = {answer};
        auto window = updater(true, false);
        // A freshly made window does not count as a package install, so the flag is set by hand.
        QVERIFY(!window->SystemPackage); // a test program is no installed one
        window->SystemPackage = true;
        window->tmrUpdaterTimer();
        // The package name is built from the version, "1.10", between the program name and the
        // architecture.
        const QString package = QStringLiteral("lormen_1.10_amd64.deb");
        // The question is filled with the version and the package name twice.
        QCOMPARE(dialogs->questions, QStringList{FormatTemplate(window->STR_UPD_PACKAGE, {"1.10", package, package})});
        // Accepting opens the server address followed by "update/" and the package name.
        QCOMPARE(dialogs->opened, answer ? QStringList{server->address() + "update/" + package} : QStringList{});
        // A direct call to Updater with the offered version still writes nothing and downloads no
        // list.
        window->Updater("1.10");
        QCOMPARE(readFile(env->home() + "lormen"), QByteArray("old program"));
        QVERIFY(!QFileInfo::exists(UpdateFolder() + "/filelist.txt"));
        QVERIFY(dialogs->started.isEmpty());
        QVERIFY(!window->EndRequested);
        QCOMPARE(Settings.Version, QString("1.0"));
    }

    // A full update: the archive unpacked, the version stored, the replacer started; it waits
    // for the program, swaps the file keeping a backup, and starts the new one. What an earlier
    // update left in "update/" is gone first, a link there included, which is not written through.
    void fullUpdate()
    {
        prepare();
        // The new program writes this file when it runs, which proves the replacer started it.
        const QString marker = env->home() + "started.txt";
        const QString program = env->home() + "lormen-dummy";
        // The old program is a shell script whose content can be compared with its ".old" backup
        // later.
        writeFile(program, "#!/bin/sh\necho old\n");
        writeFile(env->home() + "outside.txt", "outside");
        // Leftovers of an earlier update: a stale file, a stale program, and below a link to a
        // file outside "update/".
        writeFile(env->home() + "update/stale.txt", "stale");
        writeFile(env->home() + "update/lormen-dummy", "a stale program");
        // If the updater wrote "readme.txt" through this link, outside.txt would change; the
        // checks below require that it keeps "outside".
        QVERIFY(QFile::link(env->home() + "outside.txt", env->home() + "update/readme.txt"));
        const QByteArray newScript = "#!/bin/sh\necho started > '" + marker.toUtf8() + "'\n";
        // The archive holds the new script under "bin/"; an empty result means the archive could
        // not be built and the test stops.
        const QByteArray archive = programArchive("bin/lormen-dummy", newScript);
        QVERIFY(!archive.isEmpty());
        // The archive is flagged Exe and the readme is a plain file, so both paths of the install
        // run in one check.
        publish("1.1", {{"lormen-dummy.zip", archive, true}, {"readme.txt", "new readme"}});

        // The program the replacer waits for.
        QProcess running;
        // A process that lives about one second; its pid is handed to the replacer, which must
        // wait for it to end.
        running.start(QStringLiteral("sleep"), {QStringLiteral("1")});
        QVERIFY(running.waitForStarted());
        dialogs->answers = {true};
        // Starts the replacer for real instead of only recording the start.
        dialogs->startForReal = true;
        auto window = updater(true, false);
        int ended = 0;
        window->EndApplication = [&ended] { ++ended; };
        window->ProgramPath = program;
        window->ProgramPid = running.processId();
        // The replacer binary built alongside the tests.
        window->ReplacerPath = QStringLiteral(LORMEN_BINARY_DIR "/updater");
        window->tmrUpdaterTimer();

        QCOMPARE(dialogs->started.size(), 1);
        // The replacer is started with four arguments in this order: its own path, the new program
        // under "update/", the program to replace, and the pid to wait for.
        QCOMPARE(dialogs->started.first(), QStringList({window->ReplacerPath, env->home() + "update/lormen-dummy",
                                                        program, QString::number(running.processId())}));
        // After starting the replacer the window asks the program to end, once.
        QVERIFY(window->EndRequested);
        QCOMPARE(ended, 1);
        // With an archive installed the version is stored, unlike updateWithoutArchive.
        QCOMPARE(Settings.Version, QString("1.1"));
        QCOMPARE(TIniFile(env->settingsFile()).ReadString("Application", "Version", ""), QString("1.1"));
        QCOMPARE(readFile(env->home() + "readme.txt"), QByteArray("new readme"));
        QCOMPARE(readFile(env->home() + "outside.txt"), QByteArray("outside"));
        QVERIFY(!QFile::exists(env->home() + "update/stale.txt"));
        // The link was removed and replaced by a plain file rather than followed.
        QVERIFY(!QFileInfo(env->home() + "update/readme.txt").isSymLink());

        // Waits for the one-second process to end; only then may the replacer swap the program.
        QVERIFY(running.waitForFinished(30000));
        // QTRY polls for the marker for up to 30 seconds while events are processed.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 30000);
        QCOMPARE(readFile(program), newScript);
        // The old program is kept beside the new one with ".old" appended.
        QCOMPARE(readFile(program + ".old"), QByteArray("#!/bin/sh\necho old\n"));
        QCOMPARE(readFile(marker), QByteArray("started\n"));
    }

    // Whatever does not verify installs nothing: the list's signature, the files' sizes and
    // checksums, the version the list is signed for, and the archive's entries. Each refusal
    // is told in the language's words and written into the log.
    void refusedUpdates_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QString>("message"); // the key of the text shown
        QTest::newRow("no signature") << "unsigned" << "STR_UPD_UNSIGNED";
        QTest::newRow("a signature by another key") << "other key" << "STR_UPD_BADSIGNATURE";
        QTest::newRow("the list changed after signing") << "changed list" << "STR_UPD_BADSIGNATURE";
        QTest::newRow("a signature file that is none") << "garbage signature" << "STR_UPD_BADSIGNATURE";
        QTest::newRow("a file with another checksum") << "other bytes" << "STR_UPD_CHECKSUM";
        QTest::newRow("a file shorter than listed") << "shorter" << "STR_UPD_SIZE";
        QTest::newRow("a file longer than listed") << "longer" << "STR_UPD_SIZE";
        QTest::newRow("an older signed list sent again") << "older list" << "STR_UPD_LISTVERSION";
        QTest::newRow("an archive with a link") << "link" << "STR_UPD_UNPACK_UNSAFE";
        QTest::newRow("an archive with a path up") << "up" << "STR_UPD_UNPACK_UNSAFE";
        QTest::newRow("an archive with an absolute path") << "absolute" << "STR_UPD_UNPACK_UNSAFE";
        QTest::newRow("an archive over a checked file") << "over a checked file" << "STR_UPD_UNPACK_UNSAFE";
        QTest::newRow("an archive whose headers lie about its size") << "size lie" << "STR_UPD_UNPACK_TOOLARGE";
    }
    // Each row spoils one part of an otherwise sound signed update; the same checks then show that
    // nothing was installed and that exactly one message, the row's text followed by the abandon
    // text, was shown.
    void refusedUpdates()
    {
        QFETCH(QString, spoil);
        QFETCH(QString, message);
        prepare();
        // Existing program and replacer files let the test prove neither is overwritten by a
        // refused update.
        writeFile(env->home() + "lormen", "old program");
        writeFile(env->home() + "updater", "old replacer");
        // The absolute-path target lies in the temp folder; removing it first keeps a file left by
        // an earlier run from failing the check below.
        const QString outside = QDir::tempPath() + "/lormen-26-evil.txt";
        QFile::remove(outside);
        // Extra archive entries per row; rows not listed here get no extra entry, since value()
        // returns an empty list.
        QMap<QString, QList<TZipEntry>> hostileEntries = {
            {"link", {{"updater", env->home().toUtf8() + "updater", TZipEntry::Link}}},
            {"up", {{"../../lormen-26-evil.txt", "evil"}}},
            {"absolute", {{outside, "evil"}}},
            {"over a checked file", {{"readme.txt", "not the checked readme"}}},
            {"size lie", {{"data.bin", QByteArray(300 * 1024, 'z')}}}};
        // For "size lie" the entry is 300 KiB of 'z'; the header is then rewritten to claim 100
        // bytes, well below the 200 KiB limit set below, while the real content exceeds it.
        QByteArray archive = programArchive("lormen", "#!/bin/sh\n", hostileEntries.value(spoil));
        if (spoil == "size lie")
            archive = WithClaimedSize(archive, "data.bin", 100);
        // The readme is listed first and the archive second, so "over a checked file" puts an
        // archive entry over the readme already checked.
        const QList<TPublished> files = {{"readme.txt", "new readme"}, {"lormen.zip", archive, true}};
        // The unsigned text of the same list, used to re-sign with the other key or to edit after
        // signing.
        const QByteArray list = updateList("1.1", files);
        publish("1.1", files);
        if (spoil == "unsigned")
            server->remove("/update/filelist.txt.sig");
        else if (spoil == "other key")
            serveList(list, otherKeys.PrivatePem);
        else if (spoil == "changed list") { // another readme, its checksum put into the signed list
            server->put("/update/readme.txt", "evil text!");
            server->put("/update/filelist.txt",
                        QByteArray(list).replace(sha256("new readme").toLatin1(), sha256("evil text!").toLatin1()));
        } else if (spoil == "garbage signature")
            server->put("/update/filelist.txt.sig", "not a signature\n");
        else if (spoil == "other bytes")
            server->put("/update/readme.txt", "old readme");
        else if (spoil == "shorter")
            server->put("/update/readme.txt", "new");
        else if (spoil == "longer")
            server->put("/update/readme.txt", "new readme and more");
        else if (spoil == "older list") // 1.2 offered, the list of 1.1 served
            server->put("/update/currversion.txt", "1.2");

        // settings.ini is included because a refused update must not change the stored settings
        // either.
        const QStringList before = outsideAllowed(env->home(), true);
        dialogs->answers = {true};
        auto window = updater(true, false);
        // 200 KiB is the limit the "size lie" entry of 300 KiB exceeds once unpacked.
        window->UnpackLimit = 200 * 1024;
        window->tmrUpdaterTimer();

        QVERIFY(dialogs->started.isEmpty());
        QVERIFY(!window->EndRequested);
        QCOMPARE(Settings.Version, QString("1.0"));
        // Nothing outside "messages/", "update/" and the log changed, settings.ini included.
        QCOMPARE(outsideAllowed(env->home(), true), before);
        QVERIFY(!QFile::exists(env->home() + "readme.txt"));
        QCOMPARE(readFile(env->home() + "lormen"), QByteArray("old program"));
        QCOMPARE(readFile(env->home() + "updater"), QByteArray("old replacer"));
        QVERIFY(!QFile::exists(outside));
        // The "../../" entry would land one level above the program directory if unpacked from
        // "update/"; it must not exist.
        QVERIFY(!QFile::exists(env->home() + "../lormen-26-evil.txt"));
        const QMap<QString, QString> texts = {
            {"STR_UPD_UNSIGNED", window->STR_UPD_UNSIGNED},       {"STR_UPD_BADSIGNATURE", window->STR_UPD_BADSIGNATURE},
            {"STR_UPD_CHECKSUM", window->STR_UPD_CHECKSUM},       {"STR_UPD_SIZE", window->STR_UPD_SIZE},
            {"STR_UPD_LISTVERSION", window->STR_UPD_LISTVERSION}, {"STR_UPD_UNPACK_UNSAFE", window->STR_UPD_UNPACK_UNSAFE},
            {"STR_UPD_UNPACK_TOOLARGE", window->STR_UPD_UNPACK_TOOLARGE}};
        // Only the text before the first "%s" is compared, since the rest is filled with details
        // of the refusal.
        const QString text = texts.value(message).section("%s", 0, 0);
        QVERIFY(!text.isEmpty());
        QCOMPARE(dialogs->texts.size(), 1);
        QVERIFY2(dialogs->texts.first().startsWith(text), qPrintable(dialogs->texts.first()));
        // Every refusal message ends with the abandon text, so the user sees the whole update was
        // dropped.
        QVERIFY(dialogs->texts.first().endsWith(window->STR_UPD_ABANDONED));
        // The refusal also goes to bug.log with the "Update: " prefix.
        QVERIFY(readFile(env->home() + "bug.log").contains("Update: "));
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
        // Signed lists, sound but for the names.
        QTest::newRow("update: traversal")
            << "/update/filelist.txt" << updateList("1.1", {{"readme.txt", "new readme", false, "../lormen-h17-evil.txt"}})
            << 0 << "../lormen-h17-evil.txt";
        QTest::newRow("update: absolute path") << "/update/filelist.txt"
                                               << updateList("1.1", {{"readme.txt", "new readme", false, outside}}) << 0
                                               << outside;
        QTest::newRow("update: section traversal")
            << "/update/filelist.txt" << updateList("1.1", {{"../../etc/passwd", "new readme", false, "passwd.txt"}}) << 0
            << "passwd.txt";
        QTest::newRow("update: settings") << "/update/filelist.txt"
                                          << updateList("1.1", {{"readme.txt", "new readme", false, "settings.ini"}}) << 0
                                          << "";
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
    // Each row spoils one answer of a sound update and message set; afterwards nothing may be
    // started, the version stays 1.0, nothing outside "messages/" and "update/" changes, the
    // escape target must not exist, and the refusal is logged.
    void hostileServer()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, mode);
        QFETCH(QString, escape);
        prepare();
        // A sound update and message set; the row spoils one part of it.
        const QByteArray archive = programArchive("lormen", "#!/bin/sh\n");
        // Version 1.1 with a readme and an archive, and message m5 above the installed count, all
        // sound before a row spoils one part.
        publish("1.1", {{"readme.txt", "new readme"}, {"lormen.zip", archive, true}});
        server->put("/update/messages/filelist.txt", "[count]\ncount=4\n[m5.mes]\nSaveAs=m5.mes\n");
        server->put("/update/messages/m5.mes", message("m5"));
        // Mode -1 re-publishes with the row's body as the archive, so its size and checksum match
        // and only the unpacking can refuse it; in "wrong checksum", mode 0 serves the same body
        // against the original checksum.
        if (mode == -1) // the size and checksum of what is served
            publish("1.1", {{"readme.txt", "new readme"}, {"lormen.zip", body, true}});
        else if (path == "/update/filelist.txt")
            serveList(body, keys.PrivatePem);
        else
            server->put(path, body, TTestHttpServer::Mode(mode));

        // settings.ini is left out here because a message row may store a new count.
        const QStringList before = outsideAllowed(env->home(), false);
        const bool messagesOnly = path.startsWith(QLatin1String("/update/messages/"));
        // A message path runs only the message job, a version path runs both, and any other path
        // runs only the update; e.g. "/update/lormen.zip" gives updater(true, false).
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
            // A relative escape name is resolved against each folder the updater might resolve it
            // from: the program directory, "messages/" and "update/".
            QVERIFY(!QFile::exists(QDir(env->home()).absoluteFilePath(escape)));
            QVERIFY(!QFile::exists(QDir(env->home() + "messages").absoluteFilePath(escape)));
            QVERIFY(!QFile::exists(QDir(env->home() + "update").absoluteFilePath(escape)));
        }
        // An endless body must be cut off: at most MaxArchiveBody plus 16 MiB may have been sent
        // before the updater stops reading.
        QVERIFY(server->endlessSent <= MaxArchiveBody + 16 * 1024 * 1024);
        QCOMPARE(window->result(), int(QDialog::Accepted));
        // What was refused is said in the log.
        const QString log = window->memoUpdater->toPlainText();
        // Either the refused text, up to its first "%", or the abandon text must be in the
        // window's log; which one depends on what was refused.
        QVERIFY2(log.contains(window->STR_UPD_REFUSED.section('%', 0, 0)) || log.contains(window->STR_UPD_ABANDONED),
                 qPrintable(log));
        QVERIFY(readFile(env->home() + "bug.log").contains("Update: "));
    }

    // Random answers from the server, a fixed seed: the updater never crashes or hangs, starts
    // nothing, and writes nothing outside "messages/" and "update/" but the plain files an
    // update may place beside the program under safe names.
    void fuzzServer()
    {
        // A fixed seed makes every run send the same 150 rounds, so a failure can be repeated.
        QRandomGenerator random(17);
        // Names mixing safe ones with a path up, an absolute path, "..", a folder, a drive-like
        // name, the settings and log names, a space and a non-UTF-8 byte.
        const QList<QByteArray> names = {"m5.mes", "../m.mes", "/tmp/lormen-h17-fuzz.mes", "settings.ini", "readme.txt",
                                         "lormen.zip", "..", "a/b.mes", "C:x.mes", "bug.log", "m 1.mes", "\xff.mes"};
        const auto pick = [&] { return names.at(int(random.bounded(names.size()))); };
        // Up to most-1 random bytes; e.g. noise(40) gives 0 to 39 bytes.
        const auto noise = [&](int most) {
            QByteArray bytes;
            const int length = int(random.bounded(most));
            for (int i = 0; i < length; ++i)
                bytes += char(random.bounded(256));
            return bytes;
        };
        // Each round starts from a fresh directory and server and ends with cleanup(), so rounds
        // cannot affect one another.
        for (int round = 0; round < 150; ++round) {
            prepare();
            const QStringList before = outsideAllowed(env->home(), false);
            // Half the rounds offer version "9.<round>", always newer than 1.0; the others send
            // noise.
            server->put("/update/currversion.txt", random.bounded(2) ? QByteArray("9.") + QByteArray::number(round) : noise(40));
            // Three rounds in four give a count from -2 to 9, bounded(12) minus two; the others
            // send noise as the whole message list.
            QByteArray messages = random.bounded(4) ? "[count]\ncount=" + QByteArray::number(int(random.bounded(12)) - 2) + "\n"
                                                    : noise(200);
            QByteArray update = random.bounded(2) ? "[version]\nversion=9." + QByteArray::number(round) + "\n" : QByteArray();
            // Zero to three random sections, each put into both lists under the same section and
            // SaveAs names.
            for (int i = 0, n = int(random.bounded(4)); i < n; ++i) {
                const QByteArray section = pick(), saveAs = pick();
                messages += "[" + section + "]\nSaveAs=" + saveAs + "\n";
                update += "[" + section + "]\nSaveAs=" + saveAs + (random.bounded(2) ? "\nExe=True\n" : "\n");
                const QByteArray body = noise(300);
                // 0 gives a random Sha256 that may be shorter than 64 characters, since noise(70)
                // can be short; 1 gives the true size and checksum; 2 gives neither.
                const int sums = int(random.bounded(3));
                if (sums == 0)
                    update += "Sha256=" + noise(70).toHex().left(64) + "\n";
                else if (sums == 1) // the file as served
                    update += "Size=" + QByteArray::number(body.size()) + "\nSha256=" + sha256(body).toLatin1() + "\n";
                // The message served for each section is either a well-formed message with noise
                // appended or pure noise.
                server->put("/update/messages/" + QString::fromLatin1(section),
                            random.bounded(2) ? message("fuzz") + noise(100) : noise(300));
                server->put("/update/" + QString::fromLatin1(section), body);
            }
            // One round in five appends noise to the update list before it is signed.
            if (random.bounded(5) == 0)
                update += noise(100);
            server->put("/update/messages/filelist.txt", messages);
            // Mostly signed by the publisher: the lists get past the signature to their checks.
            if (random.bounded(4) == 0)
                server->put("/update/filelist.txt", update);
            else
                serveList(update, keys.PrivatePem);
            // Two answers, so both the install question and the open-messages question can be
            // accepted.
            dialogs->answers = {true, true};
            auto window = updater(true, true);
            window->tmrUpdaterTimer();
            QVERIFY(dialogs->started.isEmpty());
            QCOMPARE(window->result(), int(QDialog::Accepted));
            // settings.ini is left out because a round may store a count or a version.
            QStringList after = outsideAllowed(env->home(), false);
            // The safe names of the pool may be plain files of an update beside the program.
            after.erase(std::remove_if(after.begin(), after.end(),
                                       [](const QString &file) {
                                           // Drops the last space-separated field, the checksum,
                                           // and keeps names with spaces whole: "m 1.mes <hex>"
                                           // gives "m 1.mes".
                                           const QString name = file.section(QLatin1Char(' '), 0, -2);
                                           return QStringList({"m5.mes", "readme.txt", "lormen.zip", "m 1.mes"}).contains(name);
                                       }),
                        after.end());
            QVERIFY2(after == before, qPrintable(after.join(", ") + " / " + before.join(", ")));
            // The absolute name from the pool must not have been written into the temp folder.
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
    // m5 arrives whole, then m4 is dropped or stalled; m5 stays, m4 is not saved, and the count
    // stays at three so both are asked for next time.
    void serverGoneMidDownload()
    {
        QFETCH(int, mode);
        prepare();
        server->put("/update/messages/filelist.txt", MessageList);
        server->put("/update/messages/m5.mes", message("m5"));
        server->put("/update/messages/m4.mes", message("m4"), TTestHttpServer::Mode(mode));
        server->put("/update/currversion.txt", "1.1");
        auto window = updater(true, true);
        // A 300 ms timeout ends the stalled row quickly.
        window->TimeoutMs = 300;
        window->tmrUpdaterTimer();
        QVERIFY(QFile::exists(env->home() + "messages/m5.mes"));
        QVERIFY(!QFile::exists(env->home() + "messages/m4.mes"));
        // The connection error is the one text shown, once, even though the version job was also
        // asked for.
        QCOMPARE(shown(window->STR_CONNECT_ERR), 1);
        QCOMPARE(dialogs->texts.size(), 1);
        // The failure stops the run before the version 1.1 put above is offered.
        QVERIFY(dialogs->questions.isEmpty());
        QCOMPARE(Settings.Messages, 3);
    }

    // No server at all: the connection error and nothing else (no "no new messages").
    void noServer()
    {
        prepare();
        // Stopped after prepare(), so the configured address points at a port nobody answers.
        server->stop();
        auto window = updater(true, true);
        window->tmrUpdaterTimer();
        // Exactly one text, the connection error; the message job adds no "no new messages".
        QCOMPARE(dialogs->texts, QStringList{window->STR_CONNECT_ERR});
        QVERIFY(dialogs->questions.isEmpty());
        QCOMPARE(window->result(), int(QDialog::Accepted));
    }

    // Stopping a stalled download ends the jobs without a connection error.
    void cancel()
    {
        prepare();
        // The stalled version text keeps the first download open until cancel is pressed.
        server->put("/update/currversion.txt", "1.1", TTestHttpServer::Stall);
        auto window = updater(true, true);
        // The cancel button is clicked as soon as the server sees the first request, while that
        // download is still running.
        connect(server.get(), &TTestHttpServer::requested, window.get(), [&window] { window->btnCancel->click(); });
        window->tmrUpdaterTimer();
        QVERIFY(window->memoUpdater->toPlainText().contains(window->STR_UPD_CANCELLED));
        QCOMPARE(shown(window->STR_CONNECT_ERR), 0);
        // Only the first request was made; the message job never started after cancelling.
        QCOMPARE(server->requests.size(), 1);
        QVERIFY(dialogs->questions.isEmpty());
    }

    // With the proxy switched on every request goes through it. A server outside this computer
    // over plain HTTP is asked only when the settings name it, with a warning in the log.
    void proxyAndPlainHttp_data()
    {
        QTest::addColumn<bool>("allowHttp");
        QTest::newRow("plain HTTP not allowed") << false;
        QTest::newRow("plain HTTP allowed") << true;
    }
    void proxyAndPlainHttp()
    {
        QFETCH(bool, allowHttp);
        prepare();
        // The proxy is this loopback server, so every request the updater makes arrives here as a
        // proxied absolute URL.
        Settings.Update.ProxyUse = true;
        Settings.Update.ProxyName = QStringLiteral("127.0.0.1");
        Settings.Update.ProxyPort = server->port();
        // A host outside this computer over plain HTTP, which must be allowed explicitly.
        Settings.Update.Server = QStringLiteral("http://update.lormen.example/");
        Settings.Update.AllowHttp = allowHttp;
        auto window = updater(true, true);
        window->tmrUpdaterTimer();
        const QString log = window->memoUpdater->toPlainText();
        const QString warning = FormatTemplate(window->STR_UPD_HTTP, {"update.lormen.example"});
        if (!allowHttp) {
            // Refused before any connection: the proxy sees no request at all.
            QVERIFY(server->requests.isEmpty());
            // The insecure-server text names the configured server, and the log records the
            // refusal.
            QCOMPARE(dialogs->texts, QStringList{FormatTemplate(window->STR_UPD_INSECURE, {Settings.Update.Server})});
            QVERIFY(readFile(env->home() + "bug.log").contains("Update: plain HTTP to update.lormen.example"));
            QVERIFY(!log.contains(warning));
            return;
        }
        // Through the proxy the request line carries the full URL, not just the path.
        QCOMPARE(server->requests.value(0), QString("http://update.lormen.example/update/currversion.txt"));
        // The proxy serves version 1.0, the installed one, so the only dialog text is that no
        // update is needed.
        QCOMPARE(shown(window->STR_UPD_NOTNEED), 1);
        // When plain HTTP is allowed the warning naming the host goes to the window's log and to
        // bug.log.
        QVERIFY2(log.contains(warning), qPrintable(log));
        QVERIFY(readFile(env->home() + "bug.log").contains(warning.toUtf8()));
    }

    // A redirect is followed on the same server only; to another host or port it is refused
    // and told, and the other server is never asked.
    void redirects_data()
    {
        QTest::addColumn<QString>("target"); // with this server's port and the other one's
        QTest::addColumn<bool>("followed");
        QTest::newRow("the same server") << "http://127.0.0.1:{this}/update/moved.txt" << true;
        QTest::newRow("a path on the same server") << "/update/moved.txt" << true;
        QTest::newRow("another host") << "http://localhost:{other}/update/moved.txt" << false;
        QTest::newRow("another port") << "http://127.0.0.1:{other}/update/moved.txt" << false;
    }
    // The version text answers with a redirect to the row's target; same-server targets must be
    // followed and read as 1.1, others refused without a request to the other server.
    void redirects()
    {
        QFETCH(QString, target);
        QFETCH(bool, followed);
        prepare();
        // A second server on another port, serving the same file, so any request to it would show
        // in its log.
        TTestHttpServer other;
        QVERIFY(other.start());
        other.put("/update/moved.txt", "1.1");
        server->put("/update/moved.txt", "1.1");
        target.replace("{this}", QString::number(server->port())).replace("{other}", QString::number(other.port()));
        server->put("/update/currversion.txt", target.toUtf8(), TTestHttpServer::Redirect);
        auto window = updater(true, false);
        window->tmrUpdaterTimer();
        QVERIFY(other.requests.isEmpty());
        if (followed) {
            // Following the redirect means the moved file is requested from this server right
            // after the version text.
            QCOMPARE(server->requests.mid(0, 2), QStringList({"/update/currversion.txt", "/update/moved.txt"}));
            // The moved file holds 1.1, so following it leads to the install question.
            QCOMPARE(dialogs->questions, QStringList{window->STR_UPD_INST});
            return;
        }
        QCOMPARE(dialogs->texts.size(), 1);
        QVERIFY2(dialogs->texts.first().startsWith(window->STR_UPD_REDIRECT.section("%s", 0, 0)),
                 qPrintable(dialogs->texts.first()));
        // The refusal text names the target, so its port appears in it.
        QVERIFY(dialogs->texts.first().contains(QString::number(other.port())));
        QVERIFY(dialogs->questions.isEmpty());
        QVERIFY(readFile(env->home() + "bug.log").contains("redirect to http://"));
    }

    // A server that sends a byte now and then never stalls long enough for the stall limit:
    // the download ends at its overall limit, told once, and nothing is installed.
    void tricklingServer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("the version text") << "/update/currversion.txt";
        QTest::newRow("a file of an update") << "/update/readme.txt";
    }
    // Bytes arrive every 50 ms, well inside the 500 ms stall timeout, yet 200 or more bytes take
    // about ten seconds, past the one-second limit on the whole download.
    void tricklingServer()
    {
        QFETCH(QString, path);
        prepare();
        const QByteArray readme(200, 'r');
        publish("1.1", {{"readme.txt", readme}});
        // The version row serves "1.1" followed by 200 spaces, 203 bytes, so at 50 ms a byte it
        // would need about 10 s.
        server->put(path, path.endsWith("readme.txt") ? readme : QByteArray("1.1") + QByteArray(200, ' '),
                    TTestHttpServer::Trickle);
        server->TrickleMs = 50;
        dialogs->answers = {true};
        auto window = updater(true, false);
        window->TimeoutMs = 500; // a byte comes ten times as often
        window->TextTimeLimitMs = 1000;
        // The same one-second limit for texts and files, so both rows end at the same point.
        window->FileTimeLimitMs = 1000;
        window->tmrUpdaterTimer();
        // The timeout text names the path; it may be shown among other texts.
        QVERIFY(dialogs->texts.join('\n').contains(FormatTemplate(window->STR_UPD_TIMEOUT, {path})));
        // A download cut by its overall limit is not shown as a connection error.
        QCOMPARE(shown(window->STR_CONNECT_ERR), 0);
        QVERIFY(!QFile::exists(env->home() + "readme.txt"));
        QVERIFY(readFile(env->home() + "bug.log").contains("not downloaded within 1000 ms"));
        QCOMPARE(window->result(), int(QDialog::Accepted));
    }

    // A refused message keeps the stored count below it: next time it is fetched again, and a
    // message already here keeps its read mark.
    void refusedMessagesFetchedAgain_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<int>("countAfterRefusal");
        QTest::addColumn<QStringList>("fetchedAgain");
        QTest::newRow("the newest refused") << "m5" << 4 << QStringList{"/update/messages/m5.mes"};
        QTest::newRow("the older refused") << "m4" << 3
                                           << QStringList{"/update/messages/m5.mes", "/update/messages/m4.mes"};
    }
    // The refused message is one line of text; the first run stores the count just below it, the
    // second run serves the real message and fetches from there up.
    void refusedMessagesFetchedAgain()
    {
        QFETCH(QString, refused);
        QFETCH(int, countAfterRefusal);
        QFETCH(QStringList, fetchedAgain);
        prepare();
        server->put("/update/messages/filelist.txt", MessageList);
        for (const char *name : {"m5", "m4"})
            server->put(QStringLiteral("/update/messages/%1.mes").arg(name),
                        refused == name ? QByteArray("not a message") : message(name));
        auto window = updater(false, true);
        window->tmrUpdaterTimer();
        // Refusing m5 stores 4, since m4 came; refusing m4 stores 3, since m5 above it does not
        // raise the count past the gap.
        QCOMPARE(Settings.Messages, countAfterRefusal);
        QCOMPARE(TIniFile(env->settingsFile()).ReadInteger("Application", "Messages", 0), countAfterRefusal);
        QVERIFY(!QFile::exists(env->home() + "messages/" + refused + ".mes"));
        // The refusal is logged with the path and the reason.
        QVERIFY(readFile(env->home() + "bug.log").contains("/update/messages/" + refused.toUtf8() + ".mes: fewer than five lines"));
        QCOMPARE(shown(window->STR_NEWMESSAGE), 1);
        // The stored one is read meanwhile.
        const QString kept = env->home() + "messages/" + (refused == "m5" ? "m4" : "m5") + ".mes";
        // The message kept from the first run is the only one stored, so it is the first one read
        // back.
        TMessage read = ReadMessages(env->home() + "messages").value(0);
        QCOMPARE(read.FileName, kept);
        // Marks it read now, so the second run can show the mark survives a download of the other
        // message.
        QVERIFY(MarkMessageRead(read));

        server->put("/update/messages/" + refused + ".mes", message(refused.toLatin1()));
        // The request log is cleared so the second run's requests can be compared alone.
        server->requests.clear();
        window = updater(false, true);
        window->tmrUpdaterTimer();
        // The first two requests, the version text and the message list, are skipped; the rest are
        // exactly the messages fetched again.
        QCOMPARE(server->requests.mid(2), fetchedAgain);
        // Both messages are now in place, so the count reaches the server's five.
        QCOMPARE(Settings.Messages, 5);
        QVERIFY(QFile::exists(env->home() + "messages/" + refused + ".mes"));
        // The message marked read keeps the mark, and the one fetched again is unread.
        QVERIFY(ReadMessages(env->home() + "messages").value(refused == "m5" ? 0 : 1).IsRead());
        QVERIFY(!ReadMessages(env->home() + "messages").value(refused == "m5" ? 1 : 0).IsRead());
    }

    // A look at the log after a check (only under a real display with LORMEN_LOOK_DIR set).
    void look()
    {
        const QString folder = qEnvironmentVariable("LORMEN_LOOK_DIR");
        // The offscreen platform has no windows to capture, so the test is skipped there as well
        // as without the folder.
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
        // Captures the whole screen with the import command into the given folder; a non-zero exit
        // fails the test.
        QCOMPARE(QProcess::execute("import", {"-window", "root", folder + "/look17-updater.png"}), 0);
    }

    // The default server is reached over HTTPS and can be set in settings.ini.
    void serverSetting()
    {
        // A local environment, not the member, since this test needs neither the server nor the
        // dialogs.
        TestEnv env(false);
        // The default settings name an HTTPS server.
        QVERIFY(TSettings().Update.Server.startsWith("https://"));
        // A server named in the settings file replaces the default when the file is read.
        env.writeSettings("[Update]\nServer=https://updates.example.org/lormen/\n");
        TSettings read;
        ReadSettingsFile(read, env.settingsFile());
        QCOMPARE(read.Update.Server, QString("https://updates.example.org/lormen/"));
    }
};

// QTEST_MAIN supplies main() for this test class, and the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
