// What the update server sends, checked before use: versions, lists, names, messages.
#include "fixture.h"

#include "app/globalres.h"
#include "online/messages.h"
#include "online/updatelogic.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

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
        const QString good = env.home() + "good.txt";
        const QByteArray sum(64, 'a');
        writeFile(good, "[lormen.zip]\nExe=True\nSaveAs=lormen.zip\nSha256=" + sum + "\n[readme.txt]\nSaveAs=readme.txt\n");
        TUpdateList list = ReadUpdateList(good);
        QVERIFY2(list.Problems.isEmpty(), qPrintable(list.Problems.join('\n')));
        QCOMPARE(list.Files.size(), 2);
        QVERIFY(list.Files[0].Exe);
        QCOMPARE(list.Files[0].Sha256, QString::fromLatin1(sum));
        QVERIFY(!list.Files[1].Exe);
        QVERIFY(list.Files[1].Sha256.isEmpty());

        struct Case { const char *name; QByteArray text; };
        const QList<Case> bad = {
            {"traversal in SaveAs", "[a.txt]\nSaveAs=../a.txt\n"},
            {"absolute SaveAs", "[a.txt]\nSaveAs=/etc/a.txt\n"},
            {"traversal in the section", "[../../secret]\nSaveAs=a.txt\n"},
            {"settings", "[s]\nSaveAs=settings.ini\n"},
            {"database", "[s]\nSaveAs=TARN07.GDB\n"},
            {"no SaveAs", "[a.txt]\nExe=False\n"},
            {"twice", "[a]\nSaveAs=a.txt\n[b]\nSaveAs=A.TXT\n"},
            {"archive without extension", "[a]\nExe=True\nSaveAs=lormen\n"},
            {"short checksum", "[a]\nSaveAs=a.txt\nSha256=abc\n"},
            {"no file", ""},
            {"a plain file in the place of the program", "[a.zip]\nExe=True\nSaveAs=lormen.zip\n[b]\nSaveAs=lormen\n"},
            {"garbage without sections", QByteArray("\x00\x01[\xff]\n\x00SaveAs=\x01", 14)},
        };
        for (const Case &c : bad) {
            writeFile(good, c.text);
            QVERIFY2(!ReadUpdateList(good).Problems.isEmpty(), c.name);
        }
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
        QCOMPARE(UnpackedSize("1 file, 3 bytes uncompressed, 3 bytes compressed:  0.0%\n"), 3);
        QCOMPARE(UnpackedSize("2 files, 734003200 bytes uncompressed, 712 bytes compressed:  100.0%"), 734003200);
        QCOMPARE(UnpackedSize("zipinfo:  cannot find zipfile directory"), -1);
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
