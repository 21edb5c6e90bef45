// The real program ends cleanly on a termination signal in every state of its start.
#include "fixture.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

// Each row starts the built program as a separate process with its own home and settings, waits
// until a chosen stage of start-up, sends SIGTERM and expects the process to end by itself.
class TestTermination : public QObject
{
    Q_OBJECT
private slots:
    // The delay picks the stage that receives the signal, so it must stay shorter than that stage
    // lasts.
    void endsOnSigterm_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("signalAfterMs");
        // Nothing listens on port 1: every attempt fails at once and the next waits 3 s.
        QTest::newRow("during the connection attempts")
            << QByteArray("[Database]\nTyp=Remote\nCesta=127.0.0.1/1:/nowhere/\n") << QStringList() << 2000;
        QTest::newRow("start-up picture") << QByteArray() << QStringList() << 1000;
        // After the picture's 4 s the login window waits for a user.
        QTest::newRow("login window at start") << QByteArray("[UsersSettings]\nViewLogScreen=True\n") << QStringList() << 7000;
        QTest::newRow("running in the tray") << QByteArray() << QStringList{QStringLiteral("-m")} << 3000;
        QTest::newRow("running") << QByteArray() << QStringList() << 7000;
    }

    void endsOnSigterm()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, arguments);
        QFETCH(int, signalAfterMs);
        TestEnv env(false);
        // Rows with empty settings write no file, so the program starts from its defaults.
        if (!settings.isEmpty())
            env.writeSettings(settings);

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LORMEN_HOME"), env.home());
        // The offscreen platform lets the program open its windows without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(LORMEN_BINARY_DIR "/lormen"), arguments);
        QVERIFY(program.waitForStarted());
        // If the program ended within the delay, it ended before any signal, and its merged output
        // shows why.
        QVERIFY2(!program.waitForFinished(signalAfterMs), qPrintable(program.readAll()));

        ::kill(pid_t(program.processId()), SIGTERM);
        // A program still running after 8 s is killed so that no process outlives the test, and
        // the check below then fails.
        const bool ended = program.waitForFinished(8000);
        if (!ended)
            program.kill();
        QVERIFY2(ended, "the program ran on after SIGTERM");
        // NormalExit means the program left by its own exit and was not ended by the signal.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        const QByteArray output = program.readAll();
        // "terminate called" is what the C++ runtime writes when std::terminate ends the program,
        // for example after an uncaught exception.
        QVERIFY2(!output.contains("terminate called"), output.constData());
    }
};

QTEST_MAIN(TestTermination)
#include "tst_termination.moc"
