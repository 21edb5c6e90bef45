// What the update server sends, checked before use: versions, lists, names, messages.
#include "fixture.h"
#include "ziparchive.h"

#include "app/globalres.h"
#include "online/messages.h"
#include "online/updatelogic.h"
#include "online/updatesignature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

Q_DECLARE_METATYPE(TZipEntry)

namespace {
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every file under the folder with its size, relative to it.
QStringList listing(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files << QDir(folder).relativeFilePath(it.filePath()) + QLatin1Char(' ') + QString::number(it.fileInfo().size());
    }
    files.sort();
    return files;
}

// Random bytes, sometimes shaped like the texts the parsers expect.
QByteArray randomText(QRandomGenerator &random)
{
    static const QList<QByteArray> pieces = {
        "[", "]", "count", "=", "\n", "\r\n", "SaveAs", "Exe", "Sha256", "True", "False", ".", "..", "/", "\\",
        "C:", "m5.mes", "1", "10", "-3", "99999999999", " ", "\t", "settings.ini", "\xc5\x99", "\xff\xfe", "\0",
        "czech.ini", "\x0b", "lormen.zip", "%2e%2e", "bug.log"};
    QByteArray text;
    const int parts = int(random.bounded(60));
    for (int i = 0; i < parts; ++i) {
        if (random.bounded(4) == 0) {
            const int length = int(random.bounded(12));
            for (int j = 0; j < length; ++j)
                text += char(random.bounded(256));
        } else {
            text += pieces.at(int(random.bounded(pieces.size())));
        }
    }
    return text;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A list section for a file of three bytes, with its right size and checksum.
QByteArray listed(const QByteArray &section, const QByteArray &saveAs, const QByteArray &extra = QByteArray())
{
    return "[" + section + "]\nSaveAs=" + saveAs + "\nSize=3\nSha256="
           + QCryptographicHash::hash("abc", QCryptographicHash::Sha256).toHex() + "\n" + extra;
}
} // namespace

class TestUpdateLogic : public QObject
{
    Q_OBJECT
private slots:
    void versions_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("newer");
        QTest::newRow("1.9 vs 1.10: the minor is a number") << "1.9" << "1.10" << true;
        QTest::newRow("2.0 vs 1.99: the major decides") << "2.0" << "1.99" << false;
        QTest::newRow("same") << "1.10" << "1.10" << false;
        QTest::newRow("newer major") << "1.99" << "2.0" << true;
        QTest::newRow("older server") << "1.10" << "1.9" << false;
        QTest::newRow("blanks and a line end around it") << "1.0" << " 1.1\r\n" << true;
    }
    void versions()
    {
        QFETCH(QString, installed);
        QFETCH(QString, server);
        QFETCH(bool, newer);
        const auto a = ParseVersion(installed);
        const auto b = ParseVersion(server);
        QVERIFY(a && b);
        QCOMPARE(IsNewerVersion(*a, *b), newer);
    }

    void malformedVersions_data()
    {
        QTest::addColumn<QString>("text");
        for (const char *text : {"", "1", "1.", ".1", "1.2.3", "1.x", "a.b", "-1.2", "1.-2", "1,2", "1 .2",
                                 "1234567890.1", "1.1e3", "<html>", "１.２"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void malformedVersions()
    {
        QFETCH(QString, text);
        QVERIFY(!ParseVersion(text));
    }

    void serverNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "m5.mes" << true;
        QTest::newRow("Czech letters, blank, dash") << "zpráva č-1 (nová).mes" << true;
        QTest::newRow("traversal") << "../../etc/passwd" << false;
        QTest::newRow("dots only") << ".." << false;
        QTest::newRow("dots inside") << "a..b" << false;
        QTest::newRow("folder part") << "sub/m5.mes" << false;
        QTest::newRow("backslash") << "..\\settings.ini" << false;
        QTest::newRow("absolute") << "/tmp/x" << false;
        QTest::newRow("drive") << "C:lormen.exe" << false;
        QTest::newRow("hidden") << ".bashrc" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("control character") << "m\n5.mes" << false;
        QTest::newRow("URL escape") << "%2e%2e" << false;
        QTest::newRow("query") << "a?b" << false;
        QTest::newRow("too long") << QString(MaxServerNameLength + 1, QLatin1Char('a')) << false;
    }
    void serverNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QString reason;
        QCOMPARE(IsSafeServerName(name, &reason), safe);
        QCOMPARE(reason.isEmpty(), safe);
    }

    void programData()
    {
        for (const char *own : {"settings.ini", "SETTINGS.INI", "bug.log", "TARN07.GDB", "x.fdb", "a_1.fbk", "lng", "db",
                                "messages", "update", "firebird", "english.ini"})
            QVERIFY2(IsProgramData(QLatin1String(own)), own);
        for (const char *other : {"lormen", "readme.txt", "libextra.so", "m5.mes"})
            QVERIFY2(!IsProgramData(QLatin1String(other)), other);
    }

    void updateList()
    {
        TestEnv env(false);
        const QString path = env.home() + "list.txt";
        writeFile(path, "[version]\nversion=1.10\n" + listed("lormen.zip", "lormen.zip", "Exe=True\n")
                            + listed("doc.txt", "readme.txt"));
        const TUpdateList list = ReadUpdateList(path);
        QVERIFY2(list.Problems.isEmpty(), qPrintable(list.Problems.join('\n')));
        QCOMPARE(list.Version, QString("1.10"));
        QCOMPARE(list.Files.size(), 2);
        QVERIFY(list.Files[0].Exe);
        QCOMPARE(list.Files[0].Size, 3);
        QVERIFY(MatchesListedFile("abc", list.Files[0]));
        bool sizeDiffers = false;
        QVERIFY(!MatchesListedFile("abd", list.Files[0], &sizeDiffers));
        QVERIFY(!sizeDiffers);
        QVERIFY(!MatchesListedFile("abcd", list.Files[0], &sizeDiffers));
        QVERIFY(sizeDiffers);
        QCOMPARE(list.Files[1].Section, QString("doc.txt"));
        QCOMPARE(list.Files[1].SaveAs, QString("readme.txt"));
        QVERIFY(!list.Files[1].Exe);
    }

    // Each list is sound but for one thing, which the problems name.
    void badUpdateLists_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem");
        const QByteArray version = "[version]\nversion=1.1\n";
        const QByteArray sum = QCryptographicHash::hash("abc", QCryptographicHash::Sha256).toHex();
        QTest::newRow("no version") << listed("a.txt", "a.txt") << "[version]";
        QTest::newRow("a version that is not one") << "[version]\nversion=1.1.1\n" + listed("a.txt", "a.txt") << "[version]";
        QTest::newRow("no size") << version + "[a.txt]\nSaveAs=a.txt\nSha256=" + sum + "\n" << "Size";
        QTest::newRow("a size that is no number") << version + "[a.txt]\nSaveAs=a.txt\nSize=3 B\nSha256=" + sum + "\n"
                                                  << "Size";
        QTest::newRow("a negative size") << version + "[a.txt]\nSaveAs=a.txt\nSize=-3\nSha256=" + sum + "\n" << "Size";
        QTest::newRow("a size past the limit")
            << version + "[a.txt]\nSaveAs=a.txt\nSize=" + QByteArray::number(MaxArchiveBody + 1) + "\nSha256=" + sum + "\n"
            << "Size";
        QTest::newRow("no checksum") << version + "[a.txt]\nSaveAs=a.txt\nSize=3\n" << "Sha256";
        QTest::newRow("a short checksum") << version + "[a.txt]\nSaveAs=a.txt\nSize=3\nSha256=abc\n" << "Sha256";
        QTest::newRow("traversal in SaveAs") << version + listed("a.txt", "../a.txt") << "SaveAs";
        QTest::newRow("absolute SaveAs") << version + listed("a.txt", "/etc/a.txt") << "SaveAs";
        QTest::newRow("traversal in the section") << version + listed("../../secret", "a.txt") << "..";
        QTest::newRow("settings") << version + listed("s", "settings.ini") << "own data";
        QTest::newRow("database") << version + listed("s", "TARN07.GDB") << "own data";
        QTest::newRow("no SaveAs") << version + "[a.txt]\nExe=False\nSize=3\nSha256=" + sum + "\n" << "no SaveAs";
        QTest::newRow("twice") << version + listed("a", "a.txt") + listed("b", "A.TXT") << "twice";
        QTest::newRow("archive without extension") << version + listed("a", "lormen", "Exe=True\n") << "extension";
        QTest::newRow("no file") << version << "no file";
        QTest::newRow("a plain file in the place of the program")
            << version + listed("a.zip", "lormen.zip", "Exe=True\n") + listed("b", "lormen") << "program of";
        QTest::newRow("garbage without sections") << QByteArray("\x00\x01[\xff]\n\x00SaveAs=\x01", 14) << "no file";
    }
    void badUpdateLists()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        TestEnv env(false);
        writeFile(env.home() + "list.txt", text);
        const QStringList problems = ReadUpdateList(env.home() + "list.txt").Problems;
        QVERIFY2(problems.join('\n').contains(problem), qPrintable(problems.join('\n')));
    }

    // Ed25519 over the whole list: any change to the list, another key or a damaged signature
    // fails; a line end after the base64 does not matter.
    void signatures()
    {
        const auto keys = MakeSigningKeys();
        const auto other = MakeSigningKeys();
        QVERIFY(keys && other);
        QCOMPARE(keys->PublicKey.size(), 32);
        QCOMPARE(PublicKeyOf(keys->PrivatePem), keys->PublicKey);
        QVERIFY(keys->PrivatePem.startsWith("-----BEGIN PRIVATE KEY-----"));
        const QByteArray list = "[version]\nversion=1.1\n" + listed("a.txt", "a.txt");
        const QByteArray signature = SignList(keys->PrivatePem, list);
        QVERIFY(signature.endsWith('\n'));
        QString reason;
        QVERIFY2(VerifyListSignature(list, signature, keys->PublicKey, &reason), qPrintable(reason));
        QVERIFY(VerifyListSignature(list, signature.trimmed() + "\r\n", keys->PublicKey));

        QByteArray changed = list;
        changed[changed.indexOf("1.1") + 2] = '2';
        QVERIFY(!VerifyListSignature(changed, signature, keys->PublicKey, &reason));
        QVERIFY(reason.contains("does not match"));
        QVERIFY(!VerifyListSignature(list + "\n", signature, keys->PublicKey));
        QVERIFY(!VerifyListSignature(list, SignList(other->PrivatePem, list), keys->PublicKey));
        QByteArray damaged = QByteArray::fromBase64(signature);
        damaged[10] = char(damaged[10] ^ 1);
        QVERIFY(!VerifyListSignature(list, damaged.toBase64(), keys->PublicKey));
        for (const QByteArray &broken : {QByteArray(), QByteArray("not base64 !"), signature.left(40),
                                         QByteArray::fromBase64(signature)}) {
            QVERIFY(!VerifyListSignature(list, broken, keys->PublicKey, &reason));
            QVERIFY(!reason.isEmpty());
        }
        QVERIFY(!VerifyListSignature(list, signature, keys->PublicKey.left(31)));
        QVERIFY(SignList("-----BEGIN PRIVATE KEY-----\nnonsense\n-----END PRIVATE KEY-----\n", list).isEmpty());
        QVERIFY(PublicKeyOf("nonsense").isEmpty());
        // The compiled-in key is a key.
        QCOMPARE(PublisherKey().size(), 32);
        QCOMPARE(SignatureFileName("filelist.txt"), QString("filelist.txt.sig"));
    }

    // The publisher's command: a key pair, then a signature the program accepts with that key;
    // a list that does not match the files beside it is not signed, a key file not overwritten.
    void signingCommand()
    {
        TestEnv env(false);
        const auto run = [](const QStringList &arguments, QByteArray *output = nullptr) {
            QProcess sign;
            sign.start(QStringLiteral(LORMEN_BINARY_DIR "/lormen-sign"), arguments);
            if (!sign.waitForFinished(30000))
                return -1;
            if (output)
                *output = sign.readAllStandardOutput();
            return sign.exitCode();
        };
        const QString key = env.home() + "publisher.pem";
        QByteArray printed;
        QCOMPARE(run({"keygen", key}, &printed), 0);
        const QByteArray publicKey = QByteArray::fromBase64(printed.trimmed());
        QCOMPARE(PublicKeyOf(readFile(key)), publicKey);
        QCOMPARE(QFileInfo(key).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QCOMPARE(run({"public", key}, &printed), 0);
        QCOMPARE(QByteArray::fromBase64(printed.trimmed()), publicKey);
        const QByteArray pem = readFile(key);
        QCOMPARE(run({"keygen", key}), 1);
        QCOMPARE(readFile(key), pem);

        writeFile(env.home() + "release/lormen.zip", "abc");
        QCOMPARE(run({"entry", env.home() + "release/lormen.zip"}, &printed), 0);
        const QByteArray list = "[version]\nversion=1.1\n[lormen.zip]\nSaveAs=lormen.zip\nExe=True\n" + printed;
        writeFile(env.home() + "release/filelist.txt", list);
        QCOMPARE(run({"sign", key, env.home() + "release/filelist.txt"}), 0);
        QString reason;
        QVERIFY2(VerifyListSignature(list, readFile(env.home() + "release/filelist.txt.sig"), publicKey, &reason),
                 qPrintable(reason));
        QVERIFY(!VerifyListSignature(list, readFile(env.home() + "release/filelist.txt.sig"), PublisherKey()));

        QVERIFY(QFile::remove(env.home() + "release/filelist.txt.sig"));
        writeFile(env.home() + "release/lormen.zip", "abd");
        QCOMPARE(run({"sign", key, env.home() + "release/filelist.txt"}), 1);
        writeFile(env.home() + "release/filelist.txt", "[lormen.zip]\nSaveAs=lormen.zip\n");
        QCOMPARE(run({"sign", key, env.home() + "release/filelist.txt"}), 1);
        QVERIFY(!QFile::exists(env.home() + "release/filelist.txt.sig"));
        QCOMPARE(run({"sign", env.home() + "release/lormen.zip", env.home() + "release/filelist.txt"}), 1);
        QCOMPARE(run({"nonsense"}), 1);
    }

    void serverAddresses_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("allowHttp");
        QTest::addColumn<QString>("address"); // empty: refused
        QTest::addColumn<bool>("warned");
        QTest::newRow("HTTPS") << "https://update.example.org/lormen/" << false << "https://update.example.org/lormen/" << false;
        QTest::newRow("no scheme means HTTPS") << "update.example.org/lormen/" << false << "https://update.example.org/lormen/"
                                               << false;
        QTest::newRow("blanks around it") << "  update.example.org  " << false << "https://update.example.org" << false;
        QTest::newRow("HTTP to loopback") << "http://127.0.0.1:8080/" << false << "http://127.0.0.1:8080/" << false;
        QTest::newRow("HTTP to another loopback address") << "http://127.3.4.5/" << false << "http://127.3.4.5/" << false;
        QTest::newRow("HTTP to IPv6 loopback") << "http://[::1]:99/" << false << "http://[::1]:99/" << false;
        QTest::newRow("HTTP outside") << "http://update.example.org/" << false << "" << false;
        QTest::newRow("HTTP to a name that looks local") << "http://127.0.0.1.example.org/" << false << "" << false;
        QTest::newRow("HTTP to localhost by name") << "http://localhost/" << false << "" << false;
        QTest::newRow("HTTP outside, allowed") << "http://update.example.org/" << true << "http://update.example.org/"
                                               << true;
        QTest::newRow("another scheme") << "ftp://update.example.org/" << true << "" << false;
        QTest::newRow("a file") << "file:///etc/passwd" << true << "" << false;
        QTest::newRow("empty") << "" << false << "" << false;
        QTest::newRow("no host") << "https:///update/" << false << "" << false;
        QTest::newRow("with a user") << "https://me@update.example.org/" << false << "" << false;
        QTest::newRow("with a query") << "https://update.example.org/?a=b" << false << "" << false;
    }
    void serverAddresses()
    {
        QFETCH(QString, setting);
        QFETCH(bool, allowHttp);
        QFETCH(QString, address);
        QFETCH(bool, warned);
        QString reason;
        const QUrl url = UpdateServerUrl(setting, allowHttp, &reason);
        QCOMPARE(url.toString(), address);
        QCOMPARE(reason.isEmpty(), !address.isEmpty());
        QCOMPARE(IsPlainHttpOutside(url), warned);
    }

    void redirects_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("followed");
        QTest::newRow("same server, another path") << "https://update.example.org/update/b.txt" << true;
        QTest::newRow("same server, port spelled out") << "https://UPDATE.example.org:443/a" << true;
        QTest::newRow("another host") << "https://evil.example.org/update/a.txt" << false;
        QTest::newRow("a subdomain") << "https://cdn.update.example.org/update/a.txt" << false;
        QTest::newRow("down to HTTP") << "http://update.example.org/update/a.txt" << false;
        QTest::newRow("another port") << "https://update.example.org:8443/update/a.txt" << false;
    }
    void redirects()
    {
        QFETCH(QString, to);
        QFETCH(bool, followed);
        QCOMPARE(IsSameOrigin(QUrl("https://update.example.org/update/a.txt"), QUrl(to)), followed);
    }

    void messageListAndFetch_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("installed");
        QTest::addColumn<QStringList>("fetched");
        QTest::newRow("3 here, 5 published: the newest two")
            << QByteArray("[count]\ncount=5\n[m5.mes]\nSaveAs=m5.mes\n[m4.mes]\nSaveAs=m4.mes\n[m3.mes]\nSaveAs=m3.mes\n")
            << 3 << QStringList{"m5.mes", "m4.mes"};
        QTest::newRow("only the count") << QByteArray("[count]\ncount=5\n") << 3 << QStringList{};
        QTest::newRow("nothing new") << QByteArray("[count]\ncount=3\n[m3.mes]\nSaveAs=m3.mes\n") << 3 << QStringList{};
        QTest::newRow("more new than listed")
            << QByteArray("[count]\ncount=9\n[m9.mes]\nSaveAs=m9.mes\n") << 0 << QStringList{"m9.mes"};
        QTest::newRow("unsafe sections left out")
            << QByteArray("[count]\ncount=2\n[../x]\nSaveAs=x.mes\n[m2.mes]\nSaveAs=m2.mes\n") << 0 << QStringList{"m2.mes"};
        QTest::newRow("count not a number") << QByteArray("[count]\ncount=five\n[m1.mes]\nSaveAs=m1.mes\n") << 0
                                            << QStringList{};
        QTest::newRow("negative count") << QByteArray("[count]\ncount=-4\n[m1.mes]\nSaveAs=m1.mes\n") << 0 << QStringList{};
        QTest::newRow("installed above the count") << QByteArray("[count]\ncount=1\n[m1.mes]\n") << 7 << QStringList{};
    }
    void messageListAndFetch()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, installed);
        QFETCH(QStringList, fetched);
        TestEnv env(false);
        writeFile(env.home() + "filelist.txt", text);
        QCOMPARE(MessagesToFetch(ReadMessageList(env.home() + "filelist.txt"), installed), fetched);
    }

    // Installed 3, the server 5 (m5, m4, m3 listed newest first): the count rises to the
    // newest message up to which every new one is here.
    void storedMessageCount_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("installed");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("count");
        const QByteArray five = "[count]\ncount=5\n[m5.mes]\n[m4.mes]\n[m3.mes]\n";
        QTest::newRow("both stored") << five << 3 << QStringList{"m5.mes", "m4.mes"} << 5;
        QTest::newRow("the newest refused") << five << 3 << QStringList{"m4.mes"} << 4;
        QTest::newRow("the older refused") << five << 3 << QStringList{"m5.mes"} << 3;
        QTest::newRow("none stored") << five << 3 << QStringList{} << 3;
        QTest::newRow("more new than listed: the unlisted do not hold it back")
            << QByteArray("[count]\ncount=9\n[m9.mes]\n") << 0 << QStringList{"m9.mes"} << 9;
        QTest::newRow("more new than listed, the listed one refused")
            << QByteArray("[count]\ncount=9\n[m9.mes]\n") << 0 << QStringList{} << 8;
        QTest::newRow("nothing new") << five << 5 << QStringList{} << 5;
        QTest::newRow("installed above the count") << five << 7 << QStringList{} << 7;
    }
    void storedMessageCount()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, installed);
        QFETCH(QStringList, stored);
        QFETCH(int, count);
        TestEnv env(false);
        writeFile(env.home() + "filelist.txt", text);
        const QSet<QString> here(stored.begin(), stored.end());
        QCOMPARE(StoredMessageCount(ReadMessageList(env.home() + "filelist.txt"), installed, here), count);
    }

    // Hostile archives are refused whole: nothing of them stays in the folder, nothing is
    // written outside it, nothing there is overwritten and no link is followed.
    void unpackArchive_data()
    {
        QTest::addColumn<QList<TZipEntry>>("entries");
        QTest::addColumn<int>("claimedSize"); // -1: the headers tell the truth
        QTest::addColumn<int>("fault");
        QTest::addColumn<QStringList>("unpacked");
        const TZipEntry program{"lormen", "#!/bin/sh\n", TZipEntry::File, true};
        const QByteArray big(2 * 1024 * 1024, 'z');
        const auto row = [&](const char *name, const QList<TZipEntry> &entries, TUnpackFault fault, int claimed = -1,
                             const QStringList &unpacked = {}) {
            QTest::newRow(name) << entries << claimed << int(fault) << unpacked;
        };
        row("sound, its folders dropped", {{"bin/", {}, TZipEntry::Folder}, {"bin/lormen", "#!/bin/sh\n"}, {"doc/read me.txt", "r"}},
            TUnpackFault::None, -1, {"lormen", "read me.txt"});
        row("a link", {program, {"passwd", "/etc/passwd", TZipEntry::Link}}, TUnpackFault::UnsafeEntry);
        row("a link to a folder outside", {{"up", "..", TZipEntry::Link}, program}, TUnpackFault::UnsafeEntry);
        row("a path up and out", {program, {"../lormen-evil.txt", "x"}}, TUnpackFault::UnsafeEntry);
        row("a path up inside a path", {program, {"a/../../lormen-evil.txt", "x"}}, TUnpackFault::UnsafeEntry);
        row("an absolute path", {program, {"/tmp/lormen-evil.txt", "x"}}, TUnpackFault::UnsafeEntry);
        row("a drive", {program, {"C:/lormen-evil.txt", "x"}}, TUnpackFault::UnsafeEntry);
        row("a backslash path", {program, {"..\\lormen-evil.txt", "x"}}, TUnpackFault::UnsafeEntry);
        row("a folder outside", {{"../outside/", {}, TZipEntry::Folder}, program}, TUnpackFault::UnsafeEntry);
        row("a hidden file", {program, {".bashrc", "x"}}, TUnpackFault::UnsafeEntry);
        row("two entries for one file", {program, {"other/lormen", "second"}}, TUnpackFault::Exists);
        row("a file already there", {program, {"filelist.txt", "replaced"}}, TUnpackFault::Exists);
        row("a link already there", {program, {"linked.txt", "through the link"}}, TUnpackFault::Exists);
        row("more than the limit", {program, {"big.bin", big}}, TUnpackFault::TooLarge);
        row("headers that lie about the size", {program, {"big.bin", big}}, TUnpackFault::TooLarge, 100);
    }
    void unpackArchive()
    {
        QFETCH(QList<TZipEntry>, entries);
        QFETCH(int, claimedSize);
        QFETCH(int, fault);
        QFETCH(QStringList, unpacked);
        TestEnv env(false);
        const QString folder = env.home() + "update";
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + "/filelist.txt", "checked");
        writeFile(env.home() + "outside.txt", "outside");
        QVERIFY(QFile::link(env.home() + "outside.txt", folder + "/linked.txt"));
        QByteArray archive = ZipArchive(entries);
        QVERIFY(!archive.isEmpty());
        if (claimedSize >= 0)
            archive = WithClaimedSize(archive, "big.bin", quint32(claimedSize));
        writeFile(folder + "/lormen.zip", archive);
        const QStringList before = listing(env.home());
        const qint64 limit = 1024 * 1024;

        const TUnpackResult result = UnpackArchive(folder + "/lormen.zip", folder, limit);
        QVERIFY2(int(result.Fault) == fault, qPrintable(result.Reason));
        QVERIFY(result.Unpacked <= limit + 64 * 1024); // stopped as soon as the limit was passed
        QCOMPARE(readFile(folder + "/filelist.txt"), QByteArray("checked"));
        QCOMPARE(readFile(env.home() + "outside.txt"), QByteArray("outside"));
        QVERIFY(QFileInfo(folder + "/linked.txt").isSymLink());
        QVERIFY(!QFile::exists(QDir::tempPath() + "/lormen-evil.txt"));
        QVERIFY(!QFile::exists(env.home() + "lormen-evil.txt"));
        if (fault != int(TUnpackFault::None)) {
            QVERIFY(!result.Reason.isEmpty());
            QVERIFY(result.Files.isEmpty());
            QCOMPARE(listing(env.home()), before);
            return;
        }
        QStringList written;
        for (const QString &file : result.Files)
            written << QFileInfo(file).fileName();
        QCOMPARE(written, unpacked);
        QCOMPARE(readFile(folder + "/lormen"), QByteArray("#!/bin/sh\n"));
        QVERIFY(!QFileInfo(folder + "/lormen").isSymLink());
    }

    void brokenArchives()
    {
        TestEnv env(false);
        for (const QByteArray &bytes : {QByteArray(), QByteArray("PK not an archive"), ZipArchive({{"a.txt", "abc"}}).left(30)}) {
            writeFile(env.home() + "a.zip", bytes);
            QCOMPARE(UnpackArchive(env.home() + "a.zip", env.home(), 1000).Fault, TUnpackFault::Broken);
            QVERIFY(!QFile::exists(env.home() + "a.txt"));
        }
        writeFile(env.home() + "a.zip", ZipArchive({{"a.txt", "abc"}, {"b.txt", "def"}}));
        int asked = 0;
        const TUnpackResult stopped = UnpackArchive(env.home() + "a.zip", env.home(), 1000, [&asked] { return ++asked > 1; });
        QCOMPARE(stopped.Fault, TUnpackFault::Stopped);
        QVERIFY(!QFile::exists(env.home() + "a.txt"));
    }

    // "update/" is emptied without following a link out of it; files are read and replaced
    // without going through links.
    void filesWithoutLinks()
    {
        TestEnv env(false);
        const QString folder = env.home() + "update";
        writeFile(env.home() + "outside/kept.txt", "kept");
        writeFile(folder + "/old/stale.txt", "stale");
        writeFile(folder + "/stale.txt", "stale");
        QVERIFY(QFile::link(env.home() + "outside", folder + "/folderlink"));
        QVERIFY(QFile::link(env.home() + "outside/kept.txt", folder + "/filelink"));
        QVERIFY(EmptyFolder(folder));
        QVERIFY(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
        QCOMPARE(readFile(env.home() + "outside/kept.txt"), QByteArray("kept"));
        // The folder itself a link: the link goes, what it points to stays.
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::link(env.home() + "outside", folder));
        QVERIFY(EmptyFolder(folder));
        QVERIFY(QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink());
        QCOMPARE(readFile(env.home() + "outside/kept.txt"), QByteArray("kept"));

        writeFile(folder + "/plain.txt", "plain");
        QVERIFY(QFile::link(env.home() + "outside/kept.txt", folder + "/link.txt"));
        QCOMPARE(ReadRegularFile(folder + "/plain.txt", 100).value_or("none"), QByteArray("plain"));
        QVERIFY(!ReadRegularFile(folder + "/link.txt", 100));
        QVERIFY(!ReadRegularFile(folder + "/plain.txt", 4));
        QVERIFY(!ReadRegularFile(folder, 100));
        QVERIFY(!ReadRegularFile(folder + "/missing.txt", 100));

        // A link in the target's place is replaced, not written through; a file there keeps its
        // permissions.
        QVERIFY(QFile::link(env.home() + "outside/kept.txt", env.home() + "target.txt"));
        QVERIFY(ReplaceFile(env.home() + "target.txt", "new"));
        QVERIFY(!QFileInfo(env.home() + "target.txt").isSymLink());
        QCOMPARE(readFile(env.home() + "target.txt"), QByteArray("new"));
        QCOMPARE(readFile(env.home() + "outside/kept.txt"), QByteArray("kept"));
        writeFile(env.home() + "tool", "old");
        QVERIFY(QFile::setPermissions(env.home() + "tool", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(ReplaceFile(env.home() + "tool", "new tool"));
        QCOMPARE(readFile(env.home() + "tool"), QByteArray("new tool"));
        QVERIFY(QFileInfo(env.home() + "tool").permissions() & QFile::ExeOwner);
        QVERIFY(!QFile::exists(env.home() + "tool.new"));
    }

    void messageTexts()
    {
        QVERIFY(IsMessageText("czech.ini\nFalse\nSubject\n1.1.2027\nx\nbody"));
        QVERIFY(IsMessageText("czech.ini\nFalse\nSubject\n1.1.2027\n"));
        QVERIFY(!IsMessageText("czech.ini\nFalse\nSubject"));
        QVERIFY(!IsMessageText(QByteArray("czech.ini\nFalse\n\0\n\n\n", 17)));
        QVERIFY(!IsMessageText(QByteArray(MaxTextBody + 1, '\n')));
        QVERIFY(MatchesSha256("abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"));
        QVERIFY(!MatchesSha256("abd", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        QCOMPARE(ProgramInArchive("lormen.zip"), QString("lormen"));
        QCOMPARE(ProgramInArchive("lormen.1.zip"), QString("lormen.1"));
        QVERIFY(ProgramInArchive("lormen").isEmpty());
    }

    // A message in Windows-1250 reads as such; marking it read keeps every line and its body.
    void messageFileRoundTrip()
    {
        TestEnv env(false);
        const QString path = env.home() + "messages/a.mes";
        writeFile(path, QByteArray("czech.ini\r\nFalse\r\nP\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2\r\n"
                                   "12.12.2026\r\nextra\r\nfirst line\r\nO'Neill \"; --\r\n"));
        QList<TMessage> messages = ReadMessages(env.home() + "messages");
        QCOMPARE(messages.size(), 1);
        TMessage &message = messages[0];
        QCOMPARE(message.Subject, QString("Příliš žluťoučký kůň"));
        QCOMPARE(message.Body, QString("first line\vO'Neill \"; --\v"));
        QCOMPARE(message.BodyText(), QString("first line\nO'Neill \"; --"));
        QVERIFY(!message.IsRead());
        QVERIFY(MarkMessageRead(message));
        const TMessage again = ReadMessages(env.home() + "messages").value(0);
        QVERIFY(again.IsRead());
        QCOMPARE(again.Subject, message.Subject);
        QCOMPARE(again.Date, QString("12.12.2026"));
        QCOMPARE(again.Extra, QString("extra"));
        QCOMPARE(again.Body, message.Body);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count('\n'), 6);
    }

    // Messages for another language are neither listed nor counted; a missing folder is empty.
    void unreadCountByLanguage()
    {
        TestEnv env(false);
        QCOMPARE(ReadMessages(env.home() + "messages").size(), 0);
        writeFile(env.home() + "messages/1.mes", "czech.ini\nFalse\nA\nd\nx\nbody\n");
        writeFile(env.home() + "messages/2.mes", "czech.ini\nTrue\nB\nd\nx\nbody\n");
        writeFile(env.home() + "messages/3.mes", "english.ini\nFalse\nC\nd\nx\nbody\n");
        writeFile(env.home() + "messages/4.txt", "czech.ini\nFalse\nD\nd\nx\nbody\n");
        const QList<TMessage> messages = ReadMessages(env.home() + "messages");
        QCOMPARE(messages.size(), 3);
        QCOMPARE(UnreadCount(messages, "czech.ini"), 1);
        QCOMPARE(UnreadCount(messages, "english.ini"), 1);
        Settings.Language = QStringLiteral("czech.ini");
        QCOMPARE(NewMessageCount(), 1);
    }

    void vanishedMessageIsNotRewritten()
    {
        TestEnv env(false);
        writeFile(env.home() + "messages/1.mes", "czech.ini\nFalse\nA\nd\nx\nbody\n");
        TMessage message = ReadMessages(env.home() + "messages").value(0);
        QVERIFY(QFile::remove(message.FileName));
        QVERIFY(!MarkMessageRead(message));
        QVERIFY(!QFile::exists(message.FileName));
    }

    // Random input never crashes or hangs a parser and writes nothing; the parsers' results
    // keep their promises.
    void fuzzParsers()
    {
        TestEnv env(false);
        const QString path = env.home() + "update/filelist.txt";
        const QString messagePath = env.home() + "messages/fuzz.mes";
        QRandomGenerator random(20261212);
        for (int i = 0; i < 1500; ++i) {
            const QByteArray text = randomText(random);
            const QString decoded = QString::fromUtf8(text);
            if (const auto version = ParseVersion(decoded)) {
                QVERIFY(version->Major >= 0 && version->Minor >= 0);
                QVERIFY(decoded.contains(QLatin1Char('.')));
            }

            writeFile(path, text);
            writeFile(messagePath, text);
            const QStringList before = listing(env.home());
            const TUpdateList list = ReadUpdateList(path);
            if (list.Problems.isEmpty())
                for (const TUpdateFile &file : list.Files) {
                    QVERIFY(IsSafeServerName(file.Section));
                    QVERIFY(IsSafeServerName(file.SaveAs));
                    QVERIFY(!IsProgramData(file.SaveAs));
                }
            const TMessageList messages = ReadMessageList(path);
            QVERIFY(messages.Count >= 0);
            const QStringList fetched = MessagesToFetch(messages, int(random.bounded(10)));
            QVERIFY(fetched.size() <= messages.Sections.size());
            for (const QString &section : fetched)
                QVERIFY(IsSafeServerName(section));

            const QList<TMessage> read = ReadMessages(env.home() + "messages");
            QCOMPARE(read.size(), 1);
            const TMessage again = ParseMessage(MessageFileBytes(read.first()));
            QCOMPARE(again.Language, read.first().Language);
            QCOMPARE(again.Subject, read.first().Subject);
            QCOMPARE(again.Body, read.first().Body);
            IsMessageText(text);
            QCOMPARE(listing(env.home()), before);
        }
    }
};

QTEST_GUILESS_MAIN(TestUpdateLogic)
#include "tst_updatelogic.moc"
